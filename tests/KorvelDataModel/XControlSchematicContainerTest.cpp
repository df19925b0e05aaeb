/*
 * Tests a control schematic container from its XML element through saving and loading its file to
 * validation, compile and netlist parameters. The base fixture installs a test object maker and
 * gives each test a new schematic and an empty temporary folder; the test blocks leave their steps
 * in a shared journal that tests compare as text. A second fixture adds the maps, status and
 * message that a compile takes and fills. The maker, the journal and the editor switches are
 * global, so SetUp resets them and TearDown drops the maker, and some table tests call both
 * between rows. The comparator test at the end has no fixture and sets the maker itself.
 */
#include "XCTLTestBlocks.h"
#include "KorvelDataModel/KorvelContainer/XControlSchematicContainer.h"
#include "KorvelID/XDSPTaldorNetlist.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XSystemSetting.h"
#include "support/FileSizeLimit.h"
#include "support/FileWriting.h"
#include <gtest/gtest.h>

namespace
{
    using namespace XCTLTest;

    // The log says nothing while it lives.
    struct XLogQuiet
    {
        // The initializer of saved runs before this body, so the old level is taken before it is
        // overwritten.
        XLogQuiet()     { XLogger::C_CurrentLogLevel = (int) XLogLevelNone; }
        // Being a destructor, this also puts the level back when a failed ASSERT leaves the scope
        // early.
        ~XLogQuiet()    { XLogger::C_CurrentLogLevel = saved; }
        const int saved = XLogger::C_CurrentLogLevel.load();
    };

    const String C_invalidFileText ("Invalid Project File. Cannot Open. Please retry with a different file.");
    // The two prefixes of the error lines. The case tables below hold just the part that follows.
    const String C_saveLog ("XControlSchematicContainer::XsaveControlSchematicXML: ");
    const String C_loadLog ("XControlSchematicContainer::XloadControlSchematicXML: ");

    // A leaf whose element cannot be written: the stream refuses it half-way.
    class XUnwritableLeaf : public XTestLeaf
    {
    public:
        // Part of an element is already in the stream when this reports failure. A save that wrote
        // straight into its target would leave a broken file behind.
        bool XupdateXML (FileOutputStream* s, bool, bool, bool) override
        {
            XXMLUtility::XappendText (s, "\n<COMPONENT");
            return false;
        }
    };

    // A leaf that looks, while it is written, for the file the save writes into.
    class XTempWatchingLeaf : public XTestLeaf
    {
    public:
        // Adds one answer for each watched file in the same order, so seen[i] belongs to
        // watched[i]. It then writes itself as a normal leaf, so that the save can succeed. A
        // second save would append another set of answers.
        bool XupdateXML (FileOutputStream* s, bool a, bool b, bool c) override
        {
            // Which of the watched targets the file being written is a temporary file of.
            const File written = korveltest::fileBeingWritten (*s);
            for (const auto& file : watched)
                seen.add (korveltest::isTempOf (written, file));
            return XTestLeaf::XupdateXML (s, a, b, c);
        }
        Array<File> watched;
        Array<bool> seen;
    };

    // The editor the factory makes for the schematic, and the creation data it was given.
    const void* lastEditorData = nullptr;
    // When false, the maker gives null for the editor, which is how a test makes the creation
    // fail.
    bool makesEditors = true;

    // Answers the editor's ID itself and passes the others on to the shared maker. The data is
    // recorded before the switch is looked at, so a refused editor leaves its trace too.
    XBaseObject* xmakeObject (KorvelObjectID id, const void* data, KorvelObjectID& gui, bool& names, bool& ids)
    {
        if (id == XControlSchematicContainer::C_controlSchematicEditorObjectID)
        {
            lastEditorData = data;
            return makesEditors ? new XTestLeaf() : nullptr;
        }
        return xmakeCTLTestObject (id, data, gui, names, ids);
    }

    class XControlSchematicFixture : public testing::Test
    {
    protected:
        void SetUp() override
        {
            XBaseObject::XsetTestObjectMaker (&xmakeObject, { C_blockID, C_ioBlockID,
                                                              XControlSchematicContainer::C_controlSchematicEditorObjectID });
            // Globals outlive a test. Without this reset, journal lines or a switched-off editor
            // from an earlier test would leak into the next.
            xjournal().clear();
            makesEditors = true;
            lastEditorData = nullptr;
            // createTempFile merely picks an unused name, so the folder still has to be made under
            // it.
            folder = File::createTempFile ("ctlschematic");
            ASSERT_TRUE (folder.createDirectory());
            schematic = xnewSchematic();
            ASSERT_NE (schematic, nullptr);
        }

        // The schematic goes first, while the test maker is still installed. Table tests call this
        // in mid-test and then SetUp again, so pointers to blocks or files of the old row must not
        // be used afterwards.
        void TearDown() override
        {
            schematic.reset();
            XBaseObject::XsetTestObjectMaker (nullptr);
            folder.deleteRecursively();
        }

    public:
        // The helpers from here on are public because the lambdas in the failed-save table reach
        // them through a reference to this base class, where protected access would not compile.
        static std::unique_ptr<XControlSchematicContainer> xnewSchematic()
        {
            return std::unique_ptr<XControlSchematicContainer> (dynamic_cast<XControlSchematicContainer*> (
                XBaseObject::XcreateObject (XControlSchematicContainer::C_controlSchematicContainerObjectID, nullptr, nullptr)));
        }

        // The points are added before the block joins the schematic, inputs first. The schematic
        // takes the block over, so the caller borrows the pointer and does not delete it. A null
        // result means that the factory gave no test block.
        XTestCTLBlock* xblock (const String& name, int inputs, int outputs)
        {
            auto* block = dynamic_cast<XTestCTLBlock*> (XBaseObject::XcreateObject (C_blockID, schematic.get(), nullptr));
            if (block == nullptr)
                return nullptr;
            block->XsetName (name);
            for (int i = 0; i < inputs; ++i)
                block->xaddPoint (280000, KorvelIOBehaviorInput);
            for (int i = 0; i < outputs; ++i)
                block->xaddPoint (280000, KorvelIOBehaviorOutput);
            schematic->XaddChild (block);
            return block;
        }

        // A test can bring its own kind of leaf, such as one that refuses to be written; with
        // null, a plain one is made. Either way the leaf is handed to the schematic.
        XTestLeaf* xleaf (const String& name, XTestLeaf* leaf = nullptr)
        {
            if (leaf == nullptr)
                leaf = dynamic_cast<XTestLeaf*> (XBaseObject::XcreateObject (C_leafID, schematic.get(), nullptr));
            leaf->XsetName (name);
            schematic->XaddChild (leaf);
            return leaf;
        }

        // The text after the container's last base attribute up to the end of its start tag.
        static String xownAttributes (XControlSchematicContainer& container)
        {
            const String text = xwriteAttributes (container);
            // The marker itself is kept in the result, and the search is case-sensitive. Were the
            // attribute missing, the result would be empty and not the whole text.
            return text.fromFirstOccurrenceOf (" MAX_IO_BUF=", true, false);
        }

        // The names of the files in a folder, sorted.
        static StringArray xfileNames (const File& where)
        {
            // The folder gives its files in no fixed order, hence the sort. Subfolders are left
            // out but hidden files count, so a temporary file whose name starts with a dot would
            // be noticed as well.
            StringArray names;
            for (const auto& file : where.findChildFiles (File::findFiles, false))
                names.add (file.getFileName());
            names.sort (false);
            return names;
        }

        File xwrite (const String& name, const String& text)
        {
            // EXPECT and not ASSERT, as the function has to return the file in either case.
            const File file = folder.getChildFile (name);
            EXPECT_TRUE (file.replaceWithText (text));
            return file;
        }

        // Wraps a body in the header that a project-family file carries. Type 1 is what a saved
        // schematic has, and the refusal test uses 4 for a project file. The root's name can be
        // changed, as one test needs a foreign root.
        static String xfile (int type, const String& body, const char* root = "KORVEL")
        {
            return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<" + String (root) + ">\n<KORVEL_HEADER XML_TYPE=\""
                   + String (type) + "\"/>" + body + "\n</" + String (root) + ">";
        }

        std::unique_ptr<XControlSchematicContainer> schematic;
        File folder;
    };

    //==============================================================================
    // The element and its attributes.

    TEST_F (XControlSchematicFixture, TheOwnAttributesReadAndWriteBackAndEachReadStartsFromAnEmptyDriverList)
    {
        EXPECT_EQ (xownAttributes (*schematic), " MAX_IO_BUF=\"0\"") << "a new schematic";

        struct Case
        {
            const char* attributes;
            int maxIOBuffer;
            const char* written;
        };
        // Read one after another into the same schematic: a list never survives into the next read.
        const Case cases[] = {
            { " MAX_IO_BUF=\"12\" INSTALLED_DRIVERS=\"5 5 7\"", 12, " MAX_IO_BUF=\"12\" INSTALLED_DRIVERS=\"5 5 7\"" },
            { " INSTALLED_DRIVERS=\"\"", 0, " MAX_IO_BUF=\"0\"" },
            { " INSTALLED_DRIVERS=\"9\"", 0, " MAX_IO_BUF=\"0\" INSTALLED_DRIVERS=\"9\"" },
            { "", 0, " MAX_IO_BUF=\"0\"" },
            { " MAX_IO_BUF=\"-3\" INSTALLED_DRIVERS=\"  3 x&#9;9 \"", -3, " MAX_IO_BUF=\"-3\" INSTALLED_DRIVERS=\"3 0 9\"" },
            { " INSTALLED_DRIVERS=\"4294967295 12\"", 0, " MAX_IO_BUF=\"0\" INSTALLED_DRIVERS=\"4294967295 12\"" },
        };

        // Traced for "  3 x&#9;9 ": spaces and the tab both separate, empty pieces fall away and x
        // reads as 0, which gives "3 0 9". Duplicates from a file stay, as in "5 5 7". 4294967295
        // is the largest unsigned 32-bit number and must not turn into -1. A missing MAX_IO_BUF
        // sets the value back to 0 and does not keep the 12 of the first row.
        for (const auto& c : cases)
        {
            const auto element = xparse ("<CTL_SCHEMATIC DEF_ID=\"130022\"" + String (c.attributes) + "></CTL_SCHEMATIC>");
            ASSERT_TRUE (schematic->XloadXML (element.get())) << c.attributes;
            EXPECT_EQ (schematic->XgetMaxIOBuffer(), c.maxIOBuffer) << c.attributes;
            EXPECT_EQ (xownAttributes (*schematic), c.written) << c.attributes;
        }
    }

    TEST_F (XControlSchematicFixture, TheElementHoldsItsChildrenInOrderAndReadsBackIntoTheSameText)
    {
        // The title holds characters that XML must escape, so the round trip below covers escaping
        // too.
        schematic->XsetDocumentTitle ("Logic & <more>");
        schematic->XaddLocallyInstalledLuaDriverID (21);
        xblock ("first", 0, 0);
        xblock ("second", 0, 0);

        const String text = xwriteToText (*schematic);
        EXPECT_TRUE (text.startsWith ("\n<CTL_SCHEMATIC DEF_ID=\"130022\"")) << text;
        EXPECT_TRUE (text.endsWith ("\n</CTL_SCHEMATIC>")) << text;
        EXPECT_LT (text.indexOf ("NAME=\"first\""), text.indexOf ("NAME=\"second\"")) << text;
        EXPECT_TRUE (text.contains (" DOC_TITLE=\"Logic &amp; &lt;more&gt;\" MAX_IO_BUF=\"0\" INSTALLED_DRIVERS=\"21\">")) << text;

        auto copy = xnewSchematic();
        ASSERT_TRUE (copy->XloadXML (xparse (text).get()));
        EXPECT_EQ (copy->XgetNumberOfChild(), 2);
        // Comparing the whole text catches any attribute or child that changes on the way, not
        // just those checked above.
        EXPECT_EQ (xwriteToText (*copy), text);
    }

    // The schematic takes control-logic blocks and drawing elements only: any other object a
    // COMPONENT names (a device, a DSP module, a page) would be written back under its own tag or
    // as a kind no logic compile knows, and the file read again would hold less. The read is
    // refused with a log line naming the object ID; a child element of another tag is skipped
    // with a line of its own.
    TEST_F (XControlSchematicFixture, ReadingTakesControlLogicBlocksOnly)
    {
        // read stands for two things at once: the object is taken, and the whole load reports
        // success.
        struct Row { KorvelObjectID id; bool read; };
        const Row rows[] = { { C_blockID, true }, { 70010, true }, { C_leafID, false }, { 701002, false }, { 116, false },
                             { 130005, false } };
        for (const auto& row : rows)
        {
            SCOPED_TRACE (String (row.id).toStdString());
            auto copy = xnewSchematic();
            XLogCapture log;
            EXPECT_EQ (copy->XloadXML (xparse ("<CTL_SCHEMATIC DEF_ID=\"130022\"><COMPONENT DEF_ID=\"" + String (row.id)
                                               + "\" NAME=\"one\"/><PROJECT_PRESET/></CTL_SCHEMATIC>").get()),
                       row.read);
            // A refused object must not stay behind as a child, even though the schematic was
            // empty before.
            EXPECT_EQ (copy->XgetNumberOfChild(), row.read ? 1 : 0);
            EXPECT_EQ (log.XcountErrorLines ("XBaseContainer->XloadContainerXML: Object ID " + String (row.id)
                                              + " cannot be placed in this container"), row.read ? 0 : 1);
            // The unknown element comes after the component. A refused component ends the read
            // before that element is reached, so its skip line appears in the accepted rows alone.
            EXPECT_EQ (log.XcountErrorLines ("XBaseContainer->XloadContainerXML: Skipping element PROJECT_PRESET in CTL_SCHEMATIC, which this "
                                              "container does not read"), row.read ? 1 : 0);
        }
    }

    // The children's component IDs are 16 bits. Once every one is taken, a further block read from
    // a file is refused with a log line (it would share ID 0 with the next), and the read fails;
    // a child let go frees an ID again.
    TEST_F (XControlSchematicFixture, ABlockPastTheComponentIDsIsRefused)
    {
        // Builds the element in memory, without a trip through text, which matters with 65,535
        // children. The numbers make the names differ: elementOf (1, 0) gives a single block named
        // n0.
        const auto elementOf = [] (int blocks, int firstNumber)
        {
            auto element = std::make_unique<XmlElement> ("CTL_SCHEMATIC");
            element->setAttribute ("DEF_ID", 130022);
            for (int i = 0; i < blocks; ++i)
            {
                auto* block = element->createNewChildElement ("COMPONENT");
                block->setAttribute ("DEF_ID", (int) C_blockID);
                block->setAttribute ("NAME", "n" + String (firstNumber + i));
            }
            return element;
        };

        EXPECT_TRUE (schematic->XhasFreeComponentID());
        {
            // Quiet: the test blocks have no module definition to list their values from.
            const XLogQuiet quiet;
            // Sixteen bits hold 65,536 values, and 0 is not a valid ID, so 65,535 blocks use them
            // up exactly.
            ASSERT_TRUE (schematic->XloadXML (elementOf (65535, 1).get()));
        }
        ASSERT_EQ (schematic->XgetNumberOfChild(), 65535);
        EXPECT_FALSE (schematic->XhasFreeComponentID());

        const auto oneMore = elementOf (1, 0);
        {
            XLogCapture log;
            // Loading adds to the children already there and does not replace them. That is why
            // one more element runs out of IDs here and the count below stays at 65,535.
            EXPECT_FALSE (schematic->XloadXML (oneMore.get()));
            EXPECT_EQ (log.XcountLinesContaining ("XBaseContainer->XloadContainerXML: No component ID left for element COMPONENT of object ID"), 1);
        }
        EXPECT_EQ (schematic->XgetNumberOfChild(), 65535);
        // ASSERT stops at the first bad child. EXPECT could print a failure for each of thousands.
        for (auto* child : schematic->XgetAllChildrenArray())
            ASSERT_NE (child->XgetComponentID(), 0);

        // Frees a single ID, so the next block must be given that one and must not fall back to 0.
        schematic->XremoveChild (schematic->XgetAllChildrenArray().getLast());
        EXPECT_TRUE (schematic->XhasFreeComponentID());
        const XLogQuiet quiet;
        ASSERT_TRUE (schematic->XloadXML (oneMore.get()));
        EXPECT_EQ (schematic->XgetNumberOfChild(), 65535);
        EXPECT_NE (schematic->XgetAllChildrenArray().getLast()->XgetComponentID(), 0);
    }

    TEST_F (XControlSchematicFixture, TheDriverListKeepsEachAddedIDOnceAndHandsOnlyNewOnesToTheCaller)
    {
        // The second 5 is dropped, which leaves 5 and 7. This differs from reading a file, where
        // repeated IDs are kept.
        for (unsigned int id : { 5u, 7u, 5u })
            schematic->XaddLocallyInstalledLuaDriverID (id);

        Array<KorvelObjectID> callers { 7 };
        // The caller's list is added to and not replaced: 7 is there already, so just 5 is
        // appended, behind it. The schematic's own order stays 5, 7, as the next check shows.
        schematic->XgetListOfLocallyInstalledLuaDriverID (callers);
        EXPECT_EQ (callers, (Array<KorvelObjectID> { 7, 5 }));
        EXPECT_EQ (xownAttributes (*schematic), " MAX_IO_BUF=\"0\" INSTALLED_DRIVERS=\"5 7\"");

        schematic->XclearLocallyInstalledLuaDriverID();
        EXPECT_EQ (xownAttributes (*schematic), " MAX_IO_BUF=\"0\"");
    }

    TEST_F (XControlSchematicFixture, BlocksJoinAsTaldorBlocksAndReportTheSchematicAsTheirDevice)
    {
        auto* block = dynamic_cast<XTestCTLBlock*> (XBaseObject::XcreateObject (C_blockID, schematic.get(), nullptr));
        ASSERT_NE (block, nullptr);
        // Set to another type first, so the check below proves that joining the schematic changes
        // it.
        block->XsetDSPDeviceType (KorvelDSPTypeCabrelon);
        schematic->XaddChild (block);
        EXPECT_EQ (block->XgetDSPDeviceType(), KorvelDSPTypeTaldor);
        EXPECT_EQ (block->XgetAssociatedDeviceProjectID(), 0xFFFE);
        EXPECT_EQ (schematic->XgetAssociatedDeviceProjectID(), 0xFFFE);

        // A leaf may join when it is added directly, although the same kind is refused when read
        // from a file.
        auto* leaf = xleaf ("other");
        EXPECT_EQ (schematic->XgetNumberOfChild(), 2);
        EXPECT_EQ (leaf->XgetParent(), schematic.get());
    }

    TEST_F (XControlSchematicFixture, PasteIsAllowedExactlyForTheControlLogicBit)
    {
        // Bit 0x100 alone decides. 0x1FF and 0x300 contain it among others and pass; 0xFF and
        // 0x200 lack it and fail.
        const std::pair<unsigned int, bool> cases[] = { { 0x100, true }, { 0x1FF, true }, { 0xFFFFFFFF, true },
                                                         { 0x300, true }, { 2, false }, { 0, false },
                                                         { 0xFF, false }, { 0x200, false } };
        for (const auto& [flags, allowed] : cases)
            EXPECT_EQ (schematic->XallowComponentPaste (flags), allowed) << flags;
    }

    TEST_F (XControlSchematicFixture, TheEditorIsMadeForTheSchematicOnThePanelOfItsOwnKind)
    {
        XTestLeaf owner;
        Array<XBaseObject*> editors;
        KorvelEditingPanelType panel = KorvelEditingPanelSingle;

        ASSERT_TRUE (schematic->XcreateObjectEditor (&owner, panel, editors));
        EXPECT_EQ ((int) panel, 4);
        ASSERT_EQ (editors.size(), 1);
        EXPECT_EQ (editors[0]->XgetParent(), &owner);
        // The factory takes its data as an untyped pointer, so the address must be that of the
        // XBaseObject part. A derived pointer can have another address when there are several
        // bases, hence the cast to the base before the cast to void.
        EXPECT_EQ (lastEditorData, static_cast<const void*> (static_cast<XBaseObject*> (schematic.get())));
        // Takes the editor over so that it is freed at the end. The array still holds the bare
        // pointer, which is used below just for its count.
        std::unique_ptr<XBaseObject> made (editors[0]);

        makesEditors = false;
        EXPECT_FALSE (schematic->XcreateObjectEditor (&owner, panel, editors));
        // The failed call must append nothing, not even a null, so the one entry from before is
        // all there is.
        EXPECT_EQ (editors.size(), 1);
    }

    //==============================================================================
    // Its own file.

    TEST_F (XControlSchematicFixture, ASavedSchematicIsAWholeSchematicFileWhoseHashIsItsMD5AndReadsBack)
    {
        schematic->XaddLocallyInstalledLuaDriverID (5);
        // Marked as modified so that the check after the save can show that saving clears the
        // mark.
        xblock ("first", 0, 0)->XsetModifiedState (true);
        const File target = folder.getChildFile ("logic.xml");

        // Starts with a wrong value, so a save that forgot to set the hash would be caught.
        String hash ("stale");
        ASSERT_TRUE (schematic->XsaveControlSchematicXML (target.getFullPathName(), hash, false));
        // Taken over the finished file on disk, so the XML declaration and the header count as
        // well as the element.
        EXPECT_EQ (hash, MD5 (target).toHexString());
        EXPECT_EQ (xfileNames (folder), StringArray ("logic.xml"));
        EXPECT_FALSE (dynamic_cast<XTestCTLBlock*> (schematic->XgetAllChildrenArray()[0])->XisModified());

        const String text = target.loadFileAsString();
        EXPECT_TRUE (text.startsWith ("<?xml")) << text;
        EXPECT_TRUE (text.contains ("XML_TYPE=\"1\"")) << text;
        // The element inside the file is the same text that the schematic writes by itself.
        EXPECT_TRUE (text.contains (xwriteToText (*schematic))) << text;

        auto copy = xnewSchematic();
        ASSERT_TRUE (copy->XloadControlSchematicXML (target.getFullPathName()));
        EXPECT_EQ (xwriteToText (*copy), xwriteToText (*schematic));
    }

    TEST_F (XControlSchematicFixture, TheSaveWritesBesideItsTargetAndLeavesNoTemporaryFile)
    {
        // Two separate folders tell apart a temporary file made beside the target and one made in
        // the system data folder.
        const File data = folder.getChildFile ("data"), elsewhere = folder.getChildFile ("elsewhere");
        ASSERT_TRUE (data.createDirectory() && elsewhere.createDirectory());
        // This setting is global. It is put back right after the save and before the next ASSERT,
        // which could leave the test early.
        const String savedFolder = XSystemSetting::XgetInstance()->systemDataFolder.XgetCopy();
        XSystemSetting::XgetInstance()->systemDataFolder = data.getFullPathName();

        auto* watcher = dynamic_cast<XTempWatchingLeaf*> (xleaf ("watcher", new XTempWatchingLeaf()));
        const File target = elsewhere.getChildFile ("ProjectControlSchematic.xml");
        // The order matters for the result below: the target is first and must give true, the file
        // in the data folder second and must give false.
        watcher->watched = { target, data.getChildFile ("ControlSchematic.xml") };

        String hash;
        const bool saved = schematic->XsaveControlSchematicXML (target, hash, false);
        XSystemSetting::XgetInstance()->systemDataFolder = savedFolder;

        ASSERT_TRUE (saved);
        EXPECT_EQ (watcher->seen, (Array<bool> { true, false }));
        EXPECT_EQ (xfileNames (elsewhere), StringArray ("ProjectControlSchematic.xml"));
        EXPECT_TRUE (xfileNames (data).isEmpty());
    }

    TEST_F (XControlSchematicFixture, AFailedSaveLeavesTheTargetAsItWasWithALogLineAndAnEmptyHash)
    {
        struct Case
        {
            const char* what;
            // Brings the schematic or the folder into the failing state. It takes the fixture as
            // an argument because the table is built once, while schematic and folder are replaced
            // after each row.
            std::function<File (XControlSchematicFixture&)> prepare;   // gives the target
            const char* logLine;
        };
        const Case cases[] = {
            { "a block that cannot be written",
              [] (XControlSchematicFixture& f) { f.xleaf ("broken", new XUnwritableLeaf()); return f.folder.getChildFile ("target.xml"); },
              "Error writing schematic XML" },
            { "a folder that does not exist",
              [] (XControlSchematicFixture& f) { return f.folder.getChildFile ("missing/target.xml"); },
              "Error creating temp file" },
            { "a folder as the target",
              [] (XControlSchematicFixture& f) { const File d = f.folder.getChildFile ("dir.xml"); d.createDirectory(); return d; },
              "Error creating temp file" },
        };

        for (const auto& c : cases)
        {
            // Written before prepare runs. In the first row this is the target itself; in the
            // others it is a neighbour that the failed save must leave alone.
            const File existing = xwrite ("target.xml", "the old file");
            const File target = c.prepare (*this);

            String hash ("stale");
            bool saved = true;
            XLogCapture log;
            saved = schematic->XsaveControlSchematicXML (target, hash, false);

            EXPECT_FALSE (saved) << c.what;
            EXPECT_TRUE (hash.isEmpty()) << c.what;
            EXPECT_EQ (log.XcountErrorLines (C_saveLog + c.logLine), 1) << c.what << log.XgetText();
            EXPECT_EQ (existing.loadFileAsString(), "the old file") << c.what;
            // The listing covers files only, so the folder made in the third row does not count. A
            // temporary file left beside the target would.
            EXPECT_EQ (xfileNames (folder), StringArray ("target.xml")) << c.what;
            // A new schematic and folder for the next row; otherwise the broken leaf of the first
            // row would make the others fail for the wrong reason.
            TearDown();
            SetUp();
        }
    }

    TEST_F (XControlSchematicFixture, ASaveThatRunsOutOfDiskLeavesTheOldFileWholeAndNoTemporaryFile)
    {
        // Even at 26 bytes a leaf, forty of them come to 1,040 and pass the limit of 1,024, so the
        // write breaks off part-way.
        for (int i = 0; i < 40; ++i)
            xleaf ("leaf " + String (i));
        const File target = xwrite ("target.xml", "the old file");

        String hash;
        const int result = korveltest::underFileSizeLimit (1024, [&] { return schematic->XsaveControlSchematicXML (target, hash, false); });

        EXPECT_EQ (result, 0);
        EXPECT_EQ (target.loadFileAsString(), "the old file");
        EXPECT_EQ (xfileNames (folder), StringArray ("target.xml"));
    }

    TEST_F (XControlSchematicFixture, ReadingRefusesFilesThatAreNoControlLogicSchematicAndKeepsTheSchematic)
    {
        // The schematic starts with a value and a child. A load that emptied it before it had
        // checked the file would show up in the comparison at the end of each row.
        ASSERT_TRUE (schematic->XloadXML (xparse ("<CTL_SCHEMATIC DEF_ID=\"130022\" MAX_IO_BUF=\"7\">"
                                                  "<COMPONENT DEF_ID=\"" + String (C_blockID) + "\" NAME=\"kept\"/></CTL_SCHEMATIC>").get()));
        const String before = xwriteToText (*schematic);
        const String element ("\n<CTL_SCHEMATIC DEF_ID=\"130022\" MAX_IO_BUF=\"1\"></CTL_SCHEMATIC>");

        struct Case
        {
            const char* what;
            String content;        // empty: no file at all
            bool byPath;
            const char* logLine;   // by file: the error line; by path: none, the warning instead
        };
        // Dropping 20 characters takes the newline and </KORVEL>, which are 10, and 10 more of
        // </CTL_SCHEMATIC>. The file then ends in "</CTL_" and cannot be parsed.
        const Case cases[] = {
            { "a project file", xfile (4, element), true, nullptr },
            { "a missing file", {}, true, nullptr },
            { "a cut file", xfile (1, element).dropLastCharacters (20), true, nullptr },
            { "no header", "<KORVEL>" + element + "</KORVEL>", true, nullptr },
            { "a missing file", {}, false, "Schematic file does not exists!" },
            { "a file without the element", xfile (1, "<SCHEMATIC/>"), false, "Schematic Node not found, Invalid XML file!" },
            { "a file that does not parse", xfile (1, element).dropLastCharacters (20), false, "Cannot parse " },
        };

        for (const auto& c : cases)
        {
            const File file = folder.getChildFile ("in.xml");
            // Removes the file of the row before, which would otherwise be found by a row that
            // needs it missing.
            file.deleteFile();
            if (c.content.isNotEmpty())
                xwrite ("in.xml", c.content);

            XScriptedResponder responder;
            XLogCapture log;
            // The two overloads report differently. A path given as text shows the user one fixed
            // message, whatever the cause; a File stays silent towards the user and logs the exact
            // cause.
            const bool loaded = c.byPath ? schematic->XloadControlSchematicXML (file.getFullPathName())
                                         : schematic->XloadControlSchematicXML (file);
            const String logText = log.XgetText();

            EXPECT_FALSE (loaded) << c.what;
            if (c.byPath)
                EXPECT_EQ (responder.texts, StringArray (C_invalidFileText)) << c.what;
            else
            {
                EXPECT_TRUE (responder.texts.isEmpty()) << c.what;
                EXPECT_TRUE (logText.contains ("*ERROR  * " + C_loadLog + c.logLine)) << c.what << logText;
            }
            EXPECT_EQ (xwriteToText (*schematic), before) << c.what;
        }
    }

    TEST_F (XControlSchematicFixture, TheElementIsFoundUnderAnyRoot)
    {
        // The header still has type 1 and just the root's name differs, so the element has to be
        // searched for and not expected under KORVEL.
        const File file = xwrite ("other.xml", xfile (1, "\n<CTL_SCHEMATIC DEF_ID=\"130022\" MAX_IO_BUF=\"4\"></CTL_SCHEMATIC>", "OTHER"));
        ASSERT_TRUE (schematic->XloadControlSchematicXML (file));
        EXPECT_EQ (schematic->XgetMaxIOBuffer(), 4);
    }

    //==============================================================================
    // Validation and compile.

    class XControlLogicCompileFixture : public XControlSchematicFixture
    {
    protected:
        // Passes the fixture's own maps, status and message, so a test prepares them before the
        // call and reads them after it.
        bool xcompile (const File& target, String& hash)
        {
            return schematic->XcompileSchematic (target.getFullPathName(), deviceIDs, dspDeviceIDs, attributes, dspTypes,
                                                  hash, status, message);
        }

        XDeviceIDMap deviceIDs, dspDeviceIDs;
        XDeviceGenericParameterMap attributes;
        XDeviceDSPTypeMap dspTypes;
        // Nothing here resets status or message between two calls in one test. The message is
        // appended to, so a test that wants a clean start clears it itself.
        KorvelResultStatus status = KorvelResultStatusOK;
        String message;
    };

    TEST_F (XControlLogicCompileFixture, ASchematicWithoutBlocksCompilesIntoAnEmptyElementWhoseHashIsTheFilesMD5)
    {
        // Starts with a buffer count and a driver, to show that the compile works both out anew
        // and does not carry over what was read.
        schematic->XloadXML (xparse ("<CTL_SCHEMATIC DEF_ID=\"130022\" MAX_IO_BUF=\"9\" INSTALLED_DRIVERS=\"3\"/>").get());
        // A leaf is no logic block, so the schematic still counts as having none.
        xleaf ("note");
        EXPECT_TRUE (schematic->XvalidateSchematic (status, message));

        const File target = folder.getChildFile ("ProjectControlSchematic.xml");
        String hash;
        ASSERT_TRUE (xcompile (target, hash));
        EXPECT_EQ (hash, MD5 (target).toHexString());
        EXPECT_EQ (status, KorvelResultStatusOK);
        EXPECT_TRUE (message.isEmpty());
        EXPECT_EQ (schematic->XgetMaxIOBuffer(), 0);
        EXPECT_TRUE (target.loadFileAsString().contains (" MAX_IO_BUF=\"0\">")) << target.loadFileAsString();
        EXPECT_FALSE (target.loadFileAsString().contains ("INSTALLED_DRIVERS"));
        // This pointer is static, so a value left over from one compile would still be there for
        // the next. The failing compiles below check it as well.
        EXPECT_EQ (XCompilableComponent::C_logicIOBufferSequencePtr, nullptr);
    }

    // The blocks count into 16 bits. A count past them (two blocks standing for 65,536) would
    // count round to 0: the sequencing did nothing and the compile reported success with no
    // block numbered. It fails with its own code instead, and writes nothing.
    TEST_F (XControlLogicCompileFixture, ABlockCountPastSixteenBitsFailsWithItsCodeAndWritesNothing)
    {
        auto* a = xblock ("a", 0, 0);
        auto* b = xblock ("b", 0, 0);
        // 40,000 and 25,536 make 65,536, which is one more than 16 bits can hold and wraps to 0.
        // The two blocks merely claim these sizes, so the limit is reached without building that
        // many.
        a->countsAs = 40000;
        b->countsAs = 65536 - 40000;

        XLogCapture log;
        EXPECT_FALSE (schematic->XvalidateSchematic (status, message));
        EXPECT_EQ (status, KorvelResultStatusError);
        EXPECT_EQ (message, "Internal Error. Code=CTL0004\n");

        const File target = xwrite ("ProjectControlSchematic.xml", "the old file");
        String hash ("stale");
        // Set back to OK, so that the error checked below must come from the compile and not from
        // the validation before it.
        status = KorvelResultStatusOK;
        EXPECT_FALSE (xcompile (target, hash));
        EXPECT_EQ (status, KorvelResultStatusError);
        EXPECT_TRUE (hash.isEmpty());
        EXPECT_EQ (target.loadFileAsString(), "the old file");
        // Two lines, as the validation and the compile each ran into the limit once.
        EXPECT_EQ (log.XcountErrorLines ("XControlSchematicContainer::xpreCompileSchematic: Too many blocks: 65536"), 2);
        EXPECT_EQ (XCompilableComponent::C_logicIOBufferSequencePtr, nullptr);

        // One short of the limit still counts.
        b->countsAs = 65535 - 40000;
        // 40,000 and 25,535 make 65,535, the largest number 16 bits hold. The return value is not
        // looked at, since the point is just that this code is absent.
        message.clear();
        schematic->XvalidateSchematic (status, message);
        EXPECT_FALSE (message.contains ("CTL0004")) << message;
    }

    TEST_F (XControlLogicCompileFixture, ALoopWithoutASourceFailsWithItsCodeAndWritesNothing)
    {
        auto* a = xblock ("a", 1, 1);
        auto* b = xblock ("b", 1, 1);
        // Each block waits for the other and neither is marked as a source, so the hop count has
        // nowhere to start and stays at -1 for both.
        xconnect (a, 0, b, 0);
        xconnect (b, 0, a, 0);
        // The message may hold lines of earlier devices. Failing must add its line behind them and
        // not replace them.
        message = "an earlier device's line\n";

        XLogCapture log;
        EXPECT_FALSE (schematic->XvalidateSchematic (status, message));
        EXPECT_EQ (status, KorvelResultStatusError);
        EXPECT_EQ (message, "an earlier device's line\nInternal Error. Code=CTL0002\n");
        EXPECT_EQ (a->xhopCount(), -1);
        EXPECT_EQ (b->xhopCount(), -1);

        const File target = xwrite ("ProjectControlSchematic.xml", "the old file");
        String hash ("stale");
        EXPECT_FALSE (xcompile (target, hash));
        EXPECT_TRUE (hash.isEmpty());
        EXPECT_EQ (target.loadFileAsString(), "the old file");
        EXPECT_EQ (log.XcountErrorLines ("XControlSchematicContainer::xpreCompileSchematic: Invalid Sequence!"), 2);
        EXPECT_EQ (XCompilableComponent::C_logicIOBufferSequencePtr, nullptr);
    }

    TEST_F (XControlLogicCompileFixture, AnExhaustedBufferPoolFailsWithItsOwnCodeAndWritesNothing)
    {
        auto* a = xblock ("a", 0, 1);
        auto* b = xblock ("b", 1, 0);
        xconnect (a, 0, b, 0);
        a->poolExhausted = true;

        XLogCapture log;
        EXPECT_FALSE (schematic->XvalidateSchematic (status, message));
        EXPECT_EQ (status, KorvelResultStatusError);
        EXPECT_EQ (message, "Internal Error. Code=CTL0003\n");
        EXPECT_EQ (log.XcountErrorLines ("XControlSchematicContainer::xpreCompileSchematic: No IO buffer left!"), 1);
        // Running out of buffers must not be reported as a bad sequence. The two causes have their
        // own codes, CTL0003 and CTL0002.
        EXPECT_EQ (log.XcountErrorLines ("XControlSchematicContainer::xpreCompileSchematic: Invalid Sequence!"), 0);

        const File target = xwrite ("ProjectControlSchematic.xml", "the old file");
        String hash;
        EXPECT_FALSE (xcompile (target, hash));
        EXPECT_EQ (target.loadFileAsString(), "the old file");
    }

    TEST_F (XControlLogicCompileFixture, BlocksAreSequencedByHopCountInChildOrderWithOutputsLastAndNumberedInThatOrder)
    {
        // The output that is also a source is placed first among the children and still runs last.
        auto* out = xblock ("out", 1, 0);
        out->source = out->output = true;
        // Made before the block called first, so that the expected order can come only from the
        // children's order and not from the names.
        auto* second = xblock ("second", 0, 1);
        second->source = true;
        auto* first = xblock ("first", 0, 1);
        first->source = true;
        auto* mix = xblock ("mix", 2, 1);
        xconnect (second, 0, mix, 0);
        xconnect (first, 0, mix, 1);
        xconnect (mix, 0, out, 0);

        const File target = folder.getChildFile ("ProjectControlSchematic.xml");
        String hash;
        ASSERT_TRUE (xcompile (target, hash)) << message;

        // Three orders meet in this text. Sequencing goes by hop count, with the sources at 1, mix
        // at 2 and the output last. Numbers 0 to 3 follow that order. Writing goes by child order
        // again, so out, which is numbered last, is written first.
        EXPECT_EQ (xjournal().joinIntoString ("; "),
                   "sequence second at 1; sequence first at 1; sequence mix at 2; sequence out at 4; "
                   "number second 0; number first 1; number mix 2; number out 3; "
                   "out writes with values; second writes with values; first writes with values; mix writes with values");
        // Buffers are given out in running order, so the block sequenced earlier holds the lower
        // number.
        EXPECT_LT (second->xoutputBuffer (0), first->xoutputBuffer (0));
        // The stored maximum is the highest buffer number among the outputs, not the count of
        // buffers.
        EXPECT_EQ (schematic->XgetMaxIOBuffer(), (int) jmax (second->xoutputBuffer (0), first->xoutputBuffer (0), mix->xoutputBuffer (0)));
        EXPECT_TRUE (target.loadFileAsString().contains (" MAX_IO_BUF=\"" + String (schematic->XgetMaxIOBuffer()) + "\""));

        Array<XCTLCompilableComponent*> sorted;
        // Asked for after the compile, because the order rests on the numbers that the compile
        // gave the blocks.
        schematic->XgenerateSortedProcessingModules (sorted);
        EXPECT_EQ (sorted, (Array<XCTLCompilableComponent*> { second, first, mix, out }));
    }

    TEST_F (XControlLogicCompileFixture, AnOutputThatIsASourceIsSequencedAtTheLastHop)
    {
        auto* source = xblock ("source", 0, 1);
        source->source = true;
        auto* gate = xblock ("gate", 1, 0);
        xconnect (source, 0, gate, 0);
        // Nothing is connected to this output, so its place cannot come from the wiring. The
        // source runs at 1 and the gate at 2, and the output is put one past them, at 3.
        auto* out = xblock ("out", 0, 0);
        out->source = out->output = true;

        ASSERT_TRUE (schematic->XvalidateSchematic (status, message)) << message;
        EXPECT_EQ (out->xhopCount(), 3);
        EXPECT_TRUE (xjournal().contains ("sequence out at 3"));
    }

    TEST_F (XControlLogicCompileFixture, TheCompileBindsTheIOBlocksAndRecordsTheirLuaDriversOnce)
    {
        // The first and third blocks share device 3 and driver 9, so each list built from the
        // blocks below has a duplicate to leave out.
        const short deviceOf[] = { 3, 4, 3 };
        const KorvelObjectID driverOf[] = { 9, 4, 9 };
        Array<XTestCTLBlock*> blocks;
        for (int i = 0; i < 3; ++i)
        {
            auto* block = xblock ("io " + String (i), 0, 0);
            block->deviceProjectID = deviceOf[i];
            block->luaDriverID = driverOf[i];
            block->genericProtocolID = 100 + driverOf[i];
            blocks.add (block);
        }
        // The map keeps just the address, so this object must live until the last check that
        // compares it.
        XDeviceGenericParameterID deviceAttributes;
        // Device 3 alone is entered. The block of device 4 finds nothing in either map and must
        // end with ID 0 and a null pointer, as checked below.
        deviceIDs.set (3, 0x1122334455LL);
        attributes.set (3, &deviceAttributes);

        String hash;
        const File target = folder.getChildFile ("ProjectControlSchematic.xml");
        ASSERT_TRUE (xcompile (target, hash)) << message;

        EXPECT_EQ (blocks[0]->boundDeviceID, 0x1122334455LL);
        EXPECT_EQ (blocks[0]->boundAttributes, &deviceAttributes);
        EXPECT_EQ (blocks[1]->boundDeviceID, 0);
        EXPECT_EQ (blocks[1]->boundAttributes, nullptr);
        // Drivers are recorded in the order the blocks are met, and the second 9 is dropped.
        EXPECT_TRUE (target.loadFileAsString().contains (" INSTALLED_DRIVERS=\"9 4\">"));

        // The blocks use 109, 104 and 109. The caller has 104 already, so 109 is appended, and
        // only once.
        Array<KorvelObjectID> protocols { 104 };
        schematic->XdetermineGenericProtocol (protocols);
        EXPECT_EQ (protocols, (Array<KorvelObjectID> { 104, 109 }));

        StringArray names;
        Array<KorvelObjectID> ids;
        Array<XDeviceGenericParameterID*> lists;
        schematic->XdetermineLuaDriverProtocol (names, ids, lists);
        EXPECT_EQ (ids, (Array<KorvelObjectID> { 9, 4 }));
        // For a driver used by several blocks the first block's attributes count: driver 9 gives
        // those of block 0, and block 2 adds nothing.
        EXPECT_EQ (lists, (Array<XDeviceGenericParameterID*> { &blocks[0]->attributes, &blocks[1]->attributes }));

        // Names device 4 alone. A block whose device is not in the map keeps the driver it has, so
        // block 0 stays at 9.
        HashMap<short, KorvelObjectID> driverOfDevice;
        driverOfDevice.set (4, 77);
        schematic->XupdateUIObjectLuaDriverIDFromDeviceID (driverOfDevice);
        EXPECT_EQ (blocks[1]->luaDriverID, 77);
        EXPECT_EQ (blocks[0]->luaDriverID, 9);
    }

    TEST_F (XControlLogicCompileFixture, ABlockThatCannotRecordItsNetlistDataStopsTheCompileBeforeTheFile)
    {
        auto* block = xblock ("block", 0, 0);
        block->failNetlistData = true;
        const File target = folder.getChildFile ("ProjectControlSchematic.xml");
        message = "an earlier line\n";

        XLogCapture log;
        String hash ("stale");
        EXPECT_FALSE (xcompile (target, hash));
        EXPECT_EQ (message, "an earlier line\nError generating project controller data\n");
        EXPECT_EQ (status, KorvelResultStatusError);
        EXPECT_TRUE (hash.isEmpty());
        // The netlist data is recorded before the file is opened, so a failure there leaves no
        // file at all.
        EXPECT_FALSE (target.exists());
        EXPECT_EQ (log.XcountErrorLines ("XControlSchematicContainer::XsaveCompiledSchematic: Netlist generation error"), 1);
        EXPECT_EQ (XCompilableComponent::C_logicIOBufferSequencePtr, nullptr);
    }

    TEST_F (XControlLogicCompileFixture, AFailedSaveOfTheCompiledFileGivesFalseAndLeavesStatusAndMessage)
    {
        xblock ("block", 0, 0);
        String hash ("stale");
        // The compile itself succeeds and only the save fails, which touches neither status nor
        // message. A caller has to look at the return value, since a status of OK does not prove
        // that a file was written.
        EXPECT_FALSE (xcompile (folder.getChildFile ("missing/ProjectControlSchematic.xml"), hash));
        EXPECT_TRUE (hash.isEmpty());
        EXPECT_EQ (status, KorvelResultStatusOK);
        EXPECT_TRUE (message.isEmpty());
    }

    //==============================================================================
    // Netlist parameters.

    TEST_F (XControlLogicCompileFixture, NetlistParametersAreClassifiedOnlyWhenABlockFailsAndEarlierLinesStay)
    {
        struct Case
        {
            const char* what;
            // failAt counts within the second block: with 100 parameters before it, a value of 1
            // stops the run at 101. With -1 it does not fail.
            int firstParameters, firstMeters, failAt;   // the second block fails once failAt are counted
            int parameterLimit, meterLimit;
            bool written;
            const char* message;
            int parameterCount, meterCount;
        };
        // The limits do not stop the counting; they choose the message once a block has failed.
        // The first row reaches 150 against a limit of 100 and still succeeds. In the third, 90
        // and 11 give 101 of each kind, which is within 200 for parameters but past 100 for
        // meters. In the last, 15 and 5 break neither limit, so the internal code is given.
        const Case cases[] = {
            { "150 parameters that all write", 100, 0, -1, 100, 100, true, "", 150, 50 },
            { "a failure at 101 parameters", 100, 0, 1, 100, 100, false,
              "Parameter count exceed system limit. Count is: 101\n has reached the maximum: 100\n", 101, 1 },
            { "a failure at 101 meters", 90, 90, 11, 200, 100, false,
              "Meter count exceed system limit. Count is: 101\n has reached the maximum: 100\n", 101, 101 },
            { "a failure within both limits", 10, 0, 5, 100, 100, false, "Internal Error. Code=SCH0006\n", 15, 5 },
        };

        for (const auto& c : cases)
        {
            auto* first = xblock ("first", 0, 0);
            first->parameters = c.firstParameters;
            first->meters = c.firstMeters;
            auto* second = xblock ("second", 0, 0);
            second->parameters = 50;
            second->meters = 50;
            second->failAtParameter = c.failAt;
            xblock ("third", 0, 0);

            XDSPTaldorNetlist netlist;
            int parameters = 0, meters = 0;
            // Starts as a warning from an earlier device: success must leave it alone, and failure
            // must raise it to an error.
            status = KorvelResultStatusWarning;
            message = "an earlier device's line\n";
            EXPECT_EQ (schematic->XgenerateNetlistParam (parameters, meters, c.parameterLimit, c.meterLimit, &netlist, status, message),
                       c.written) << c.what;
            EXPECT_EQ (message, "an earlier device's line\n" + String (c.message)) << c.what;
            EXPECT_EQ (status, c.written ? KorvelResultStatusWarning : KorvelResultStatusError) << c.what;
            EXPECT_EQ (parameters, c.parameterCount) << c.what;
            EXPECT_EQ (meters, c.meterCount) << c.what;
            // The third block shows whether the loop went on. After a failure in the second it
            // must not be asked at all.
            EXPECT_EQ (xjournal().contains ("parameters third"), c.written) << c.what;
            TearDown();
            SetUp();
        }
    }

    TEST_F (XControlLogicCompileFixture, NetlistParameterCountsRunOnFromTheCallersValues)
    {
        xblock ("block", 0, 0)->parameters = 3;
        XDSPTaldorNetlist netlist;
        // The counts are running totals handed in by the caller: 40 and the block's 3 make 43,
        // while the meters stay at 2 because the block has none.
        int parameters = 40, meters = 2;
        EXPECT_TRUE (schematic->XgenerateNetlistParam (parameters, meters, 100, 100, &netlist, status, message));
        EXPECT_EQ (parameters, 43);
        EXPECT_EQ (meters, 2);

        // Without a netlist the block cannot write its parameters. Both counts are within the
        // limits, so the internal code is the answer.
        EXPECT_FALSE (schematic->XgenerateNetlistParam (parameters, meters, 100, 100, nullptr, status, message));
        EXPECT_EQ (message, "Internal Error. Code=SCH0006\n");
    }

    TEST (XCTLComponentDynamicIDComparatorTest, OrdersByDynamicIDAndTakesNullAsEqual)
    {
        XBaseObject::XsetTestObjectMaker (&xmakeCTLTestObject, { C_blockID });
        std::unique_ptr<XTestCTLBlock> low (dynamic_cast<XTestCTLBlock*> (XBaseObject::XcreateObject (C_blockID, nullptr, nullptr)));
        std::unique_ptr<XTestCTLBlock> high (dynamic_cast<XTestCTLBlock*> (XBaseObject::XcreateObject (C_blockID, nullptr, nullptr)));
        // Cleared before the ASSERT below, so that a failure there cannot leave the maker
        // installed for later tests.
        XBaseObject::XsetTestObjectMaker (nullptr);
        ASSERT_TRUE (low != nullptr && high != nullptr);
        low->XsetComponentDynamicModuleID (3);
        // 0x8001 is 32,769, but -32,767 as a signed 16-bit number. The comparison must treat it as
        // unsigned, or it would sort before 3.
        high->XsetComponentDynamicModuleID (0x8001);

        EXPECT_EQ (XCTLComponentDynamicIDComparator::compareElements (low.get(), high.get()), -1);
        EXPECT_EQ (XCTLComponentDynamicIDComparator::compareElements (high.get(), low.get()), 1);
        EXPECT_EQ (XCTLComponentDynamicIDComparator::compareElements (low.get(), low.get()), 0);
        // Null on either side gives 0, so the comparator has to test both pointers before it reads
        // an ID.
        EXPECT_EQ (XCTLComponentDynamicIDComparator::compareElements (nullptr, high.get()), 0);
        EXPECT_EQ (XCTLComponentDynamicIDComparator::compareElements (low.get(), nullptr), 0);
    }
}
