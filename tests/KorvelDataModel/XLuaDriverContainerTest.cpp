/*
 * Exercises an XLuaDriverContainer through its whole life: filling, saving as XML, loading back,
 * installing in the driver library, editing and cloning. The fixture points the process-wide data
 * folder setting at a fresh temporary folder, and tests that touch files go through it, while the
 * plain tests at the end work in memory. Documents and pages come from the object factory by ID,
 * so callers check for null before use. Refused loads and failed saves are judged by three things
 * together: the return value, the captured log lines and what is left in the document or on disk.
 */
#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XLuaDeviceDriverDefinitionLibrary.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelLuaContainer.h"
#include "KorvelDataModel/KorvelContainer/XLuaDriverContainer.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XLuaDriverEditor.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XLuaDriverScriptEditor.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelID/XPropertyDataList.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLReader.h"
#include "KorvelDataModel/XModelTestClasses.h"
#include "support/FileSizeLimit.h"
#include "support/FileWriting.h"
#include "support/FullFileSystem.h"
#include <gtest/gtest.h>

namespace
{
    constexpr KorvelObjectID C_documentObjectID = 130026;
    // The same number appears as DEF_ID="130027" in the hand-written XML below, where it makes a
    // LUA_PANEL load as a page of this kind.
    constexpr KorvelObjectID C_luaPageObjectID = 130027;

    // The factory hands back a base pointer, and the cast yields null when the object is of
    // another class. The caller owns the result, so the document is destroyed when its test ends.
    std::unique_ptr<XLuaDriverContainer> xmakeDocument()
    {
        return std::unique_ptr<XLuaDriverContainer> (dynamic_cast<XLuaDriverContainer*> (
            XBaseObject::XcreateObject (C_documentObjectID, nullptr, nullptr)));
    }

    // Names the page and hands it to the document. The returned pointer is for looking at or
    // extending the page: callers never delete it, and it must not be used after the document is
    // gone. On null the document is left as it was.
    XControlPanelLuaContainer* xaddPage (XLuaDriverContainer& document, const String& name)
    {
        auto* page = dynamic_cast<XControlPanelLuaContainer*> (XBaseObject::XcreateObject (C_luaPageObjectID, &document, nullptr));
        if (page != nullptr)
        {
            page->XsetName (name);
            document.XaddChild (page);
        }
        return page;
    }

    // A fresh data folder (the temporary file of a save lies there) and the driver files of a test.
    class XLuaDriverDocumentTest : public ::testing::Test
    {
    protected:
        // getNonexistentChildFile picks a name that is not taken yet, so leftovers of an earlier
        // run cannot mix with this one. Creating LuaDriverCache also creates its parent, which is
        // why the folder itself is not created separately.
        void SetUp() override
        {
            folder = File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("lua-document", "");
            ASSERT_TRUE (folder.getChildFile ("LuaDriverCache").createDirectory().wasOk());
            // The setting lives in a singleton shared by the whole process, so its old value must
            // be copied before the next line overwrites it.
            previous = XSystemSetting::XgetInstance()->systemDataFolder.XgetCopy();
            XSystemSetting::XgetInstance()->systemDataFolder = folder.getFullPathName();
        }

        // Undoes what outlives a test. The setting is restored before the folder is deleted, so it
        // never names a folder that is gone. The two checkers are static members of the definition
        // class and would otherwise carry their state into the next test.
        void TearDown() override
        {
            XSystemSetting::XgetInstance()->systemDataFolder = previous;
            XLuaDeviceDriverDefinition::C_nameChecker.Xcleanup();
            XLuaDeviceDriverDefinition::C_descriptionChecker.Xcleanup();
            folder.deleteRecursively();
        }

        // A document with a filled definition and two named pages.
        std::unique_ptr<XLuaDriverContainer> xmakeFilledDocument()
        {
            auto document = xmakeDocument();
            if (document == nullptr)
                return nullptr;

            document->XsetDriverID (4500042);
            document->XsetDriverName ("Projector");
            // The ampersand and angle brackets are characters that XML must escape, so the round
            // trip fails if the writer puts them out raw or the reader does not turn them back.
            document->XsetDriverDescription ("Projector & <Screen>");
            document->XsetDriverManufacturer ("Acme");
            document->XsetDriverVersion ("1.2");
            // The script mixes newlines, a tab, both kinds of quote, a tag-like string and an
            // ampersand. Line breaks and tabs matter because XML parsers may normalise them in
            // attribute values, which would change the script without an error.
            document->XsetScriptBody ("-- projector\nfunction LuaTimerCallback()\n\tx = \"a\" .. '<b>' -- & more\nend\n");
            document->XsetNumNetInput (2);
            int index = -1;
            document->XnewDeviceIDParameterDescription (index)->XsetName ("Port");
            // The order of the two pages matters: the round trip expects "Main" at index 0 and
            // "Setup" at index 1.
            xaddPage (*document, "Main");
            xaddPage (*document, "Setup");
            return document;
        }

        // Returns the full path because XloadDriverXML is given absolute paths; a bare
        // "relative.xml" is refused below. Existing text is replaced, so a test can reuse one file
        // name for several cases.
        String xwrite (const String& relativePath, const String& text) const
        {
            const File file = folder.getChildFile (relativePath);
            file.replaceWithText (text);
            return file.getFullPathName();
        }

        File folder;
        String previous;
    };

    // Leaves the KORVEL element open. Text built on it has to append its own closing tag, and the
    // broken.xml case gets its parse error by leaving that out.
    const String C_header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KORVEL>\n<KORVEL_HEADER XML_TYPE=\"15\"/>\n";
}

//==============================================================================
TEST_F (XLuaDriverDocumentTest, ASavedDocumentLoadsBackAndInstallsAsACacheFile)
{
    auto document = xmakeFilledDocument();
    ASSERT_NE (document, nullptr);
    EXPECT_TRUE (document->XisModified());

    // The target path comes from the definition class and not from a literal, so the save goes
    // where the cached file for ID 4500042 is expected.
    const String path = XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileFullName (4500042);
    ASSERT_TRUE (document->XsaveDriverXML (path));
    EXPECT_FALSE (document->XisModified());
    // The signature is a hash over the UTF-8 bytes of description, manufacturer, author and
    // creation date, joined in that order without separators. Driver ID, name, version and script
    // are not part of it. The length is in bytes, not characters, and excludes the terminating
    // null.
    EXPECT_EQ (document->XgetDriverSignature(), XUtility::XgenerateArrayHashCode (
        (document->XgetDriverDescription() + "Acme" + document->XgetDriverAuthor() + document->XgetDriverCreateDate()).toRawUTF8(),
        (int) (document->XgetDriverDescription() + "Acme" + document->XgetDriverAuthor() + document->XgetDriverCreateDate()).getNumBytesAsUTF8()));
    // Saving goes through a "temp_" file, so a finished save must not leave one beside the target.
    EXPECT_FALSE (File (path).getSiblingFile ("temp_" + File (path).getFileName()).exists());

    // The file's layout.
    const String text = File (path).loadFileAsString();
    // Newlines are part of the expected pieces, so a change in line layout fails here even if the
    // XML still means the same. Each piece is searched for on its own; their order relative to one
    // another is not checked.
    for (const char* part : { "XML_TYPE=\"15\"", "\n<LIBRARY>\n", "\n<DRIVER_DEF>\n\n<DEFINITION ID=\"4500042\"",
                              "\n</DEFINITION>\n</DRIVER_DEF>\n", "\n<LUA_INTERFACE_DEF", "\n<LUA_PANEL",
                              "\n</LUA_INTERFACE_DEF>\n\n</LIBRARY>\n" })
        EXPECT_TRUE (text.contains (part)) << part;
    EXPECT_FALSE (text.contains ("DL_URL"));

    // A second, empty document does the loading, so the values checked below can only have come
    // from the file.
    auto loaded = xmakeDocument();
    ASSERT_NE (loaded, nullptr);
    ASSERT_TRUE (loaded->XloadDriverXML (path));
    // Loading fills the document with the same kind of data as the setters do, yet it must end
    // unmodified, since content and file agree at that point.
    EXPECT_FALSE (loaded->XisModified());
    EXPECT_EQ (loaded->XgetDriverID(), 4500042u);
    EXPECT_EQ (loaded->XgetDriverName(), "Projector");
    EXPECT_EQ (loaded->XgetDriverDescription(), "Projector & <Screen>");
    EXPECT_EQ (loaded->XgetDriverSignature(), document->XgetDriverSignature());
    EXPECT_EQ (loaded->XgetDriverModifiedDate(), document->XgetDriverModifiedDate());
    EXPECT_EQ (loaded->XgetScriptBody(), document->XgetScriptBody());
    EXPECT_EQ (loaded->XgetNumNetInput(), 2);
    EXPECT_EQ (loaded->XgetNumberOfDeviceParameters(), 1);
    // The control protocol ID is not set by the test itself; it has to follow the driver ID
    // through saving and loading.
    EXPECT_EQ (loaded->XgetDriverDefinition().XgetControlProtocolID(), (KorvelObjectID) 4500042);
    ASSERT_EQ (loaded->XgetNumberOfChild(), 2);
    EXPECT_EQ (dynamic_cast<XControlPanelLuaContainer*> (loaded->XgetAllChildrenArray()[0])->XgetComponentName(), "Main");
    EXPECT_EQ (dynamic_cast<XControlPanelLuaContainer*> (loaded->XgetAllChildrenArray()[1])->XgetComponentName(), "Setup");

    // The library installs it as it installs any cache file.
    XLuaDeviceDriverDefinitionLibrary library;
    ASSERT_TRUE (library.XreInstallLuaDriverXML (path));
    // A raw pointer into what the library holds, so it is read only before XcleanupLibraries at
    // the end of the test.
    const auto* installed = dynamic_cast<XLuaDeviceDriverDefinition*> (library.XgetDefinition (4500042u).get());
    ASSERT_NE (installed, nullptr);
    EXPECT_EQ (installed->XgetLuaScript(), document->XgetScriptBody());
    EXPECT_TRUE (installed->XisDriverCached());
    // Looks up in the opposite direction, from signature to ID, which works only if the installed
    // definition carries the same signature as the saved document.
    EXPECT_EQ (library.XsearchDefinitionIDWithSignature (document->XgetDriverSignature()), 4500042);
    library.XcleanupLibraries();
}

TEST_F (XLuaDriverDocumentTest, FilesThatCannotBeReadAreRefusedWithTheirLogLine)
{
    // A minimal definition that reads successfully. Its name "Read" serves as the marker for
    // whether the loader got as far as taking the definition.
    const String definition = "<DEFINITION ID=\"4500050\" NAME=\"Read\"/>";
    struct Case
    {
        const char* name;
        String text;
        const char* logLine;        // the error ending, or null for none
        bool definitionRead;        // the document's name is "Read" afterwards
    };
    // The definition is taken before the interface part is examined, so a refused load can still
    // leave the document partly filled: the rows without an interface part and with a page of
    // another kind end with the name "Read". The latter has an interface tag, but its page DEF_ID
    // 130015 gives the same "Interface tag not found" line. A missing library or a different root
    // is refused earlier, before the definition is looked at.
    const Case cases[] = {
        { "no interface part", C_header + "<LIBRARY><DRIVER_DEF>" + definition + "</DRIVER_DEF></LIBRARY></KORVEL>",
          "XLuaDriverContainer::XloadXML: Interface tag not found!", true },
        { "no definition part", C_header + "<LIBRARY><LUA_INTERFACE_DEF/></LIBRARY></KORVEL>",
          "XLuaDriverContainer::XloadXML: Driver tag not found!", false },
        { "a definition without ID", C_header + "<LIBRARY><DRIVER_DEF><DEFINITION NAME=\"x\"/></DRIVER_DEF><LUA_INTERFACE_DEF/></LIBRARY></KORVEL>",
          "XLuaDriverContainer::XloadXML: Driver tag not found!", false },
        { "a page of another kind", C_header + "<LIBRARY><DRIVER_DEF>" + definition + "</DRIVER_DEF>"
          "<LUA_INTERFACE_DEF><LUA_PANEL DEF_ID=\"130015\"/></LUA_INTERFACE_DEF></LIBRARY></KORVEL>",
          "XLuaDriverContainer::XloadXML: Interface tag not found!", true },
        { "no library", C_header + "</KORVEL>", "XLuaDriverContainer::XloadDriverXML: No driver library in file:case.xml", false },
        { "another root", "<OTHER><LIBRARY><DRIVER_DEF>" + definition + "</DRIVER_DEF><LUA_INTERFACE_DEF/></LIBRARY></OTHER>",
          "XLuaDriverContainer::XloadDriverXML: No driver library in file:case.xml", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each row gets a new document, otherwise the name "Read" left by one row would falsify
        // the check of the next. The log capture is also per row, so a count of 1 belongs to that
        // row alone.
        auto document = xmakeDocument();
        ASSERT_NE (document, nullptr);
        XLogCapture log;
        EXPECT_FALSE (document->XloadDriverXML (xwrite ("case.xml", c.text)));
        if (c.logLine != nullptr)
            EXPECT_EQ (log.XcountErrorLines (c.logLine), 1);
        EXPECT_EQ (document->XgetDriverName() == "Read", c.definitionRead);
    }

    auto document = xmakeDocument();
    ASSERT_NE (document, nullptr);
    // One capture spans the three refusals below, which is why each expected line names its own
    // file.
    XLogCapture log;
    const String missing = folder.getChildFile ("missing.xml").getFullPathName();
    EXPECT_FALSE (document->XloadDriverXML (missing));
    EXPECT_FALSE (document->XloadDriverXML ("relative.xml"));
    // Neither LIBRARY nor KORVEL is closed, so this fails in the parser, before the checks for a
    // library or definition can apply.
    EXPECT_FALSE (document->XloadDriverXML (xwrite ("broken.xml", C_header + "<LIBRARY>")));
    EXPECT_EQ (log.XcountErrorLines ("XLuaDriverContainer::XloadDriverXML: Driver file does not exists :" + missing), 1);
    EXPECT_EQ (log.XcountErrorLines ("XLuaDriverContainer::XloadDriverXML: Driver file does not exists :relative.xml"), 1);
    // The message ends with details from the parser, so only its fixed beginning is matched. It
    // names the file without its folder, whereas the lines for files that do not exist repeat the
    // path as it was passed in.
    EXPECT_EQ (log.XcountLinesContaining ("XLuaDriverContainer::XloadDriverXML: Cannot Parse XML from file:broken.xml *** Error : line "), 1);
}

TEST_F (XLuaDriverDocumentTest, TheFirstDefinitionThatReadsIsTakenAndLaterOnesSkipped)
{
    // The first definition has no ID and is passed over, 4500061 is the first that reads, and
    // 4500062 is left alone. A definition without ID therefore fails the load only when no usable
    // one follows it, as the refusal test above shows.
    const String text = C_header + "<LIBRARY><DRIVER_DEF><DEFINITION NAME=\"NoID\"/><DEFINITION ID=\"4500061\" NAME=\"Second\"/>"
                                   "<DEFINITION ID=\"4500062\" NAME=\"Third\"/></DRIVER_DEF>"
                                   "<LUA_INTERFACE_DEF><LUA_PANEL DEF_ID=\"130027\" NAME=\"P\"/></LUA_INTERFACE_DEF></LIBRARY></KORVEL>";
    auto document = xmakeDocument();
    ASSERT_NE (document, nullptr);
    ASSERT_TRUE (document->XloadDriverXML (xwrite ("two.xml", text)));
    EXPECT_EQ (document->XgetDriverID(), 4500061u);
    EXPECT_EQ (document->XgetDriverName(), "Second");
    EXPECT_EQ (document->XgetNumberOfChild(), 1);
}

TEST_F (XLuaDriverDocumentTest, AFailedSaveLeavesTheTargetUntouched)
{
    auto document = xmakeFilledDocument();
    ASSERT_NE (document, nullptr);

    XLogCapture log;
    // The parent folders do not exist. The expected log line speaks of copying the temporary file,
    // so this failure comes at the last step, after the content was written elsewhere.
    const File unreachable = folder.getChildFile ("no/such/folder/Lua.xml");
    EXPECT_FALSE (document->XsaveDriverXML (unreachable.getFullPathName()));
    EXPECT_EQ (log.XcountErrorLines ("XLuaDriverContainer::XsaveDriverXML: Error copying temp file"), 1);
    EXPECT_FALSE (unreachable.exists());
    // The changes have not reached the disk, so the flag must stay set; clearing it would make the
    // document look saved.
    EXPECT_TRUE (document->XisModified());

    // No temporary file can be made beside the target (a process that may open no more files).
    const File target = folder.getChildFile ("LuaDriverCache/Lua_4500042.xml");
    target.getParentDirectory().createDirectory();
    // Known old content makes damage visible: a truncated, emptied or replaced target would no
    // longer read "before".
    target.replaceWithText ("before");
    EXPECT_EQ (korveltest::withoutFreeDescriptor ([&] { return document->XsaveDriverXML (target.getFullPathName()); }), 0);
    EXPECT_EQ (target.loadFileAsString(), "before");
    // An empty list means that the failed attempt left no temporary file beside the target.
    EXPECT_EQ (korveltest::tempsBeside (target), StringArray());
}

// A driver saved onto a full file system of its own, under a file-size limit, or whose page's
// writing throws: the old file stays and no copy of the script is left anywhere.
TEST_F (XLuaDriverDocumentTest, ASaveThatCannotBeWrittenWholeLeavesTheOldFileAndNoScript)
{
    auto document = xmakeFilledDocument();
    ASSERT_NE (document, nullptr);
    // A third page, kept by pointer so that the callback below can put a failing child into it.
    // The pointer stays valid as long as the document does.
    auto* page = xaddPage (*document, "Throwing");
    ASSERT_NE (page, nullptr);

    // The helper receives the save as a callback for a file of its choosing, and a second callback
    // that adds the throwing leaf. Adding the leaf from a callback, not here, leaves the document
    // writable until the helper asks for the throwing case. That leaf hands some output to the
    // stream first, so the exception arrives in the middle of a page.
    korveltest::checkWriterOnEveryFault ({ "the Lua driver save",
                                           [&] (const File& file) { return document->XsaveDriverXML (file.getFullPathName()); },
                                           [page] { page->XaddChild (new XModelTest::XThrowingLeaf()); }, false },
                                         folder, "Lua_4500042.xml");
}

//==============================================================================
TEST (XLuaDriverContainer, SettersMarkTheDocumentChangedOnlyWhenTheValueDiffers)
{
    // No fixture is needed here: nothing is saved or loaded, so the data folder setting plays no
    // part.
    auto document = xmakeDocument();
    ASSERT_NE (document, nullptr);

    struct Setter
    {
        const char* name;
        std::function<void (XLuaDriverContainer&, const String&)> set;
        std::function<String (const XLuaDriverContainer&)> get;
    };
    // Wraps a setter and getter, given as member function pointers, into a pair of functions that
    // work on String. This lets a single loop drive all the properties.
    auto text = [] (void (XLuaDriverContainer::*set) (const String&), const String& (XLuaDriverContainer::*get) () const noexcept)
    {
        return std::make_pair (std::function<void (XLuaDriverContainer&, const String&)> ([set] (XLuaDriverContainer& d, const String& v) { (d.*set) (v); }),
                               std::function<String (const XLuaDriverContainer&)> ([get] (const XLuaDriverContainer& d) { return (d.*get)(); }));
    };
    // Gives the numeric properties the same String interface: "7" is converted to the uint16 7 for
    // the setter, and the getter's 7 is turned back into "7" for comparison.
    auto number = [] (void (XLuaDriverContainer::*set) (uint16), uint16 (XLuaDriverContainer::*get) () const noexcept)
    {
        return std::make_pair (std::function<void (XLuaDriverContainer&, const String&)> ([set] (XLuaDriverContainer& d, const String& v) { (d.*set) ((uint16) v.getIntValue()); }),
                               std::function<String (const XLuaDriverContainer&)> ([get] (const XLuaDriverContainer& d) { return String ((d.*get)()); }));
    };

    // The decltype operand is never evaluated, so the null pointers are not used; it merely names
    // the pair type. Both lambdas return that same type, which is what allows text and number
    // properties in one array.
    const std::pair<const char*, decltype (text (nullptr, nullptr))> setters[] = {
        { "name", text (&XLuaDriverContainer::XsetDriverName, &XLuaDriverContainer::XgetDriverName) },
        { "description", text (&XLuaDriverContainer::XsetDriverDescription, &XLuaDriverContainer::XgetDriverDescription) },
        { "manufacturer", text (&XLuaDriverContainer::XsetDriverManufacturer, &XLuaDriverContainer::XgetDriverManufacturer) },
        { "version", text (&XLuaDriverContainer::XsetDriverVersion, &XLuaDriverContainer::XgetDriverVersion) },
        { "category 1", text (&XLuaDriverContainer::XsetDriverCat1, &XLuaDriverContainer::XgetDriverCat1) },
        { "category 2", text (&XLuaDriverContainer::XsetDriverCat2, &XLuaDriverContainer::XgetDriverCat2) },
        { "author", text (&XLuaDriverContainer::XsetDriverAuthor, &XLuaDriverContainer::XgetDriverAuthor) },
        { "script", text (&XLuaDriverContainer::XsetScriptBody, &XLuaDriverContainer::XgetScriptBody) },
        { "inputs", number (&XLuaDriverContainer::XsetNumInput, &XLuaDriverContainer::XgetNumInput) },
        { "outputs", number (&XLuaDriverContainer::XsetNumOutput, &XLuaDriverContainer::XgetNumOutput) },
        { "network inputs", number (&XLuaDriverContainer::XsetNumNetInput, &XLuaDriverContainer::XgetNumNetInput) },
        { "network outputs", number (&XLuaDriverContainer::XsetNumNetOutput, &XLuaDriverContainer::XgetNumNetOutput) },
    };

    for (const auto& [name, access] : setters)
    {
        SCOPED_TRACE (name);
        const auto& [set, get] = access;
        const bool numeric = get (*document).containsOnly ("0123456789");
        const String value = numeric ? "7" : "Value";

        // The flag is cleared before each step that must leave it clear, as it would otherwise
        // still be set from the previous change. The steps are: write back the current value,
        // write a new one, then write that new one again. Only the middle step may mark the
        // document.
        document->XsetModifiedState (false);
        set (*document, get (*document));
        EXPECT_FALSE (document->XisModified());

        set (*document, value);
        EXPECT_EQ (get (*document), value);
        EXPECT_TRUE (document->XisModified());

        document->XsetModifiedState (false);
        set (*document, value);
        EXPECT_FALSE (document->XisModified());

        if (! numeric)
        {
            // Goes from "Value" to "VALUE", which a comparison ignoring case would take for no
            // change and so fail to mark the document.
            set (*document, "VALUE");       // a change of case is a change
            EXPECT_TRUE (document->XisModified());
        }
    }

    // The network counts reach the definition's own setters, which switch CONF_MAP.
    EXPECT_TRUE (document->XgetDriverDefinition().XisSupportConfigMapping());
    // The loop above left both network counts at 7, which is why mapping was reported as supported
    // just before. Setting both to 0 has to switch it off again.
    document->XsetNumNetInput (0);
    document->XsetNumNetOutput (0);
    EXPECT_FALSE (document->XgetDriverDefinition().XisSupportConfigMapping());

    // The ID is also the protocol the pages' controls name.
    document->XsetDriverID (4500077);
    EXPECT_EQ (document->XgetDriverID(), 4500077u);
    EXPECT_EQ (document->XgetDriverDefinition().XgetControlProtocolID(), (KorvelObjectID) 4500077);

    // Device parameters do not mark the document.
    document->XsetModifiedState (false);
    int index = -1;
    EXPECT_NE (document->XnewDeviceIDParameterDescription (index), nullptr);
    // The parameter is added and removed again with the flag cleared beforehand, so a mark set by
    // either call would show in the check that follows.
    EXPECT_TRUE (document->XdeleteDeviceIDParameterDescription (index));
    EXPECT_FALSE (document->XisModified());
}

TEST (XLuaDriverContainer, PropertiesEditorsAndClone)
{
    auto document = xmakeDocument();
    ASSERT_NE (document, nullptr);
    auto* page = xaddPage (*document, "Main");
    ASSERT_NE (page, nullptr);

    XPropertyDataList list;
    ASSERT_TRUE (document->XloadPropertyAttributes (list, true, true));
    ASSERT_TRUE (list.XhasData (XLuaDriverContainer::C_propertyAvailableUINames));
    // The property is offered for display but cannot be edited.
    EXPECT_TRUE (list.XgetPropertyDataObject (XLuaDriverContainer::C_propertyAvailableUINames).readOnly);
    EXPECT_EQ (list.XgetData (XLuaDriverContainer::C_propertyAvailableUINames).toString(), "");
    // These general component properties must be absent from the list, since a driver document is
    // not something placed and styled on a page.
    for (auto id : { KorvelPropertyName, KorvelPropertyX, KorvelPropertyY, KorvelPropertyWidth, KorvelPropertyHeight,
                     KorvelPropertyObjectColor, KorvelPropertyBorderColor, KorvelPropertyTextColor, KorvelPropertyFontSize })
        EXPECT_FALSE (list.XhasData (id)) << (int) id;

    // The definition editor, the script editor, then the page's editor over the page itself;
    // the first two over the document.
    KorvelEditingPanelType panelType = KorvelEditingPanelSingle;
    // The array is both input and output: it goes in holding the document and comes back holding
    // the three editors in its place. The panel type starts as single so that the change to
    // multi-page is visible.
    Array<XBaseObject*> editors { document.get() };
    EXPECT_TRUE (document->XcreateObjectEditor (nullptr, panelType, editors));
    EXPECT_EQ (panelType, KorvelEditingPanelMultiPage);
    ASSERT_EQ (editors.size(), 3);
    // The test takes ownership of the editors here. Being declared after the document, the
    // pointers are destroyed before it, so the editors go away while the object they show still
    // exists.
    std::unique_ptr<XBaseObject> definitionEditor (editors[0]);
    std::unique_ptr<XBaseObject> scriptEditor (editors[1]);
    std::unique_ptr<XBaseObject> pageEditor (editors[2]);
    EXPECT_EQ (definitionEditor->XgetObjectID(), XLuaDriverContainer::C_definitionEditorObjectID);
    EXPECT_EQ (scriptEditor->XgetObjectID(), XLuaDriverContainer::C_scriptEditorObjectID);
    EXPECT_EQ (pageEditor->XgetObjectID(), XLuaDriverContainer::C_pageEditorObjectID);
    auto* definitionView = dynamic_cast<XLuaDriverEditor*> (definitionEditor.get());
    auto* scriptView = dynamic_cast<XLuaDriverScriptEditor*> (scriptEditor.get());
    ASSERT_NE (definitionView, nullptr);
    ASSERT_NE (scriptView, nullptr);
    // The cast gives both sides the same pointer type, so the comparison is about object identity:
    // the editor must work on this very document, not on a copy.
    EXPECT_EQ (definitionView->XgetDataModelContainerObject(), static_cast<XBaseContainer*> (document.get()));
    EXPECT_EQ (scriptView->XgetDataModelContainerObject(), static_cast<XBaseContainer*> (document.get()));

    XLogCapture log;
    // A valid page that was never added to the document. Its class alone must not earn it an
    // editor; being a child is what counts.
    XControlPanelLuaContainer stranger;
    EXPECT_EQ (document->XcreateObjectEditorForChild (nullptr, &stranger), nullptr);
    EXPECT_EQ (log.XcountErrorLines ("XLuaDriverContainer::XcreateObjectEditorForChild: Child not found!"), 1);

    document->XsetScriptBody ("x = 1");
    document->XsetDriverID (4500080);
    // The clone is written into an existing document, so the target has to be created first. It
    // starts without pages, and the count of 1 below therefore comes from the cloning.
    auto copy = xmakeDocument();
    ASSERT_NE (copy, nullptr);
    document->XcontainerClone (copy.get());
    EXPECT_EQ (copy->XgetScriptBody(), "x = 1");
    EXPECT_EQ (copy->XgetDriverID(), 4500080u);
    ASSERT_EQ (copy->XgetNumberOfChild(), 1);
    // The copied page must be a new object. If the pointer were shared, an edit in one document
    // would show up in the other.
    EXPECT_NE (copy->XgetAllChildrenArray()[0], page);
}
