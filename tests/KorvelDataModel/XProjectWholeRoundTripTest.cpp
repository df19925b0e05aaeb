#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelDataModel/KorvelContainer/XControlSchematicContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelBaseComponent/XConnectivityComponent.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelDataModel/KorvelCTL/XCTLModuleComponent.h"
#include "KorvelDataModel/KorvelDevice/XBaseDevice.h"
#include "KorvelDataModel/KorvelDevice/XBellaforteBasedDevice.h"
#include "KorvelDataModel/KorvelDevice/XTaldorBaseDevice.h"
#include "KorvelDataModel/KorvelSystem/XSystemComponent.h"
#include "KorvelDataModel/XCardTestSupport.h"
#include "KorvelDataModel/XModelTestClasses.h"
#include "KorvelDataModel/XTaldorDSPDeviceTestSupport.h"
#include "KorvelID/XLogCapture.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <vector>

// A whole project as the designer makes one: every device model of the device library dropped in
// with its default children, and one of every control-logic block in the project's logic. Saved,
// read and saved again, the file is the same to the byte, and nothing is skipped on the way.
namespace
{
    class XWholeProjectRoundTrip : public ::testing::Test
    {
    protected:
        static std::unique_ptr<XProjectContainer> newProject()
        {
            std::unique_ptr<XProjectContainer> made (dynamic_cast<XProjectContainer*> (
                XBaseObject::XcreateObject (XProjectContainer::C_objectID, nullptr, nullptr)));
            EXPECT_NE (made, nullptr);
            return made;
        }

        // A model dropped into the project as the project editor places it.
        static bool drop (XProjectContainer& project, KorvelObjectID id)
        {
            std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (id, &project, nullptr));
            if (dynamic_cast<XBaseDevice*> (made.get()) == nullptr)
                return false;

            if (auto* device = dynamic_cast<XTaldorBaseDevice*> (made.get()))
            {
                device->XreConstructIOPointsFromDefinition();
                if (device->XgetNumberOfChild() == 0)
                    device->XcreateDefaultChild();
            }
            else if (auto* bellaforte = dynamic_cast<XBellaforteBasedDevice*> (made.get()))
            {
                if (bellaforte->XgetNumberOfChild() == 0)
                    bellaforte->XcreateDefaultChild();
            }
            else if (auto* system = dynamic_cast<XSystemComponent*> (made.get()))
            {
                system->XreConstructIOPointsFromDefinition();
            }
            project.XaddChild (made.release());
            return true;
        }

        // A block placed in the logic as the control-logic editor places it.
        static bool place (XControlSchematicContainer& logic, KorvelObjectID id)
        {
            std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (id, &logic, nullptr));
            auto* block = dynamic_cast<XCTLModuleComponent*> (made.get());
            if (block == nullptr)
                return false;
            block->XreConstructIOPointsFromDefinition();
            logic.XaddChild (made.release());
            return true;
        }

        // What marks a log line of the level.
        static String xmarker (XLogLevel level)    { return " *" + String (XLogger::C_logName[level]) + "* "; }

        // The designer's library mode with the program's embedded tables.
        XCardTest::XEmbeddedDefinitions definitions;
        XTaldorDSPDeviceTest::DataFolder data;
        XModelTest::XScriptedResponder boxes;
    };
}

TEST_F (XWholeProjectRoundTrip, EveryModelAndEveryBlockSavesReadsAndSavesTheSameBytes)
{
    ASSERT_TRUE (definitions.loaded);
    auto* libraries = XDefinitionLibraryManager::XgetInstance();
    auto project = newProject();
    ASSERT_NE (project, nullptr);

    StringArray notDevices, notBlocks;
    for (int id : libraries->XgetDefinitionIDList (KorvelDefintionLibraryTaldorDevice))
        if (! drop (*project, (KorvelObjectID) id))
            notDevices.add (String (id));

    auto* logic = project->XgetProjectControlSchematicContainer();
    ASSERT_NE (logic, nullptr);
    // The blocks the palette offers: a hidden definition stands for no block.
    for (int id : libraries->XgetDefinitionIDList (KorvelDefintionLibraryControlLogic))
    {
        const auto definition = libraries->XgetDefinition ((unsigned int) id);
        if (definition == nullptr || definition->XisHidden() || definition->XisMarkedDeleted())
            continue;
        if (! place (*logic, (KorvelObjectID) id))
            notBlocks.add (String (id));
    }

    EXPECT_TRUE (notDevices.isEmpty()) << "models the factory makes no device of: " << notDevices.joinIntoString (" ");
    EXPECT_TRUE (notBlocks.isEmpty()) << "blocks the factory makes no block of: " << notBlocks.joinIntoString (" ");
    EXPECT_GT (project->XgetNumberOfChild(), 0);
    EXPECT_GT (logic->XgetNumberOfChild(), 0);

    const File first = data.file ("First.xml");
    ASSERT_TRUE (project->XsaveProjectXML (first)) << boxes.texts.joinIntoString ("\n");

    auto copy = newProject();
    ASSERT_NE (copy, nullptr);
    String message;
    XLogCapture log (XLogLevelWarning);
    ASSERT_TRUE (copy->XloadProjectXML (first.getFullPathName(), message)) << message;
    EXPECT_EQ (log.XcountLinesContaining ("Skipping element"), 0) << log.XgetText();
    EXPECT_EQ (copy->XgetNumberOfChild(), project->XgetNumberOfChild());
    EXPECT_EQ (copy->XgetProjectControlSchematicContainer()->XgetNumberOfChild(), logic->XgetNumberOfChild());

    const File second = data.file ("Second.xml");
    ASSERT_TRUE (copy->XsaveProjectXML (second)) << boxes.texts.joinIntoString ("\n");
    const String firstText = first.loadFileAsString(), secondText = second.loadFileAsString();
    // The 3rd-party device of the library is among them.
    EXPECT_TRUE (firstText.contains ("\n<THIRD_PARTY_DEVICE "));
    if (firstText != secondText)
    {
        const auto a = StringArray::fromLines (firstText), b = StringArray::fromLines (secondText);
        int line = 0;
        while (line < a.size() && line < b.size() && a[line] == b[line])
            ++line;
        ADD_FAILURE() << "the second save differs from line " << line + 1 << ":\n" << a[line] << "\n" << b[line];
    }
}

// A schematic point that gives another kind's IO type (a logic input that says PT="0", audio)
// costs only that type: the project opens, the point keeps its own type with a line of the log,
// and the project saves and reads back to the same bytes as a file that gives the point's own
// type, or none. Before, the foreign type failed the point, its component and the whole project,
// with an empty message.
TEST_F (XWholeProjectRoundTrip, APointOfAnotherKindsTypeCostsOnlyItsType)
{
    ASSERT_TRUE (definitions.loaded);
    const auto projectText = [] (const String& pointType)
    {
        return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KORVEL>\n"
               "  <KORVEL_HEADER XML_TYPE=\"4\" XML_CONSOLE_APP=\"TaldorConsole\" XML_APP_VERSION=\"4.6.0\" XML_OEM_ID=\"0\"></KORVEL_HEADER>\n"
               "<PROJECT DEF_ID=\"130001\" NAME=\"Venue\" PROJECT_TYPE=\"1\">\n"
               "<TALDOR_DSP_DEVICE DEF_ID=\"701008\" COMP_ID=\"1\" NAME=\"Processor 1\" NUM_IN_IO=\"0\" NUM_OUT_IO=\"0\">\n"
               "<SCHEMATIC DEF_ID=\"130005\" COMP_ID=\"1\" NAME=\"Taldor 1U Schematic\" DSP_TYPE=\"1\" NUM_DSP_CORE=\"1\" AUDIO_IO_BUFFER=\"4\" LOGIC_IO_BUFFER=\"3\">\n"
               "<COMPONENT DEF_ID=\"119\" COMP_ID=\"10\" NAME=\"Logic Output\" NUM_IN_IO=\"1\" NUM_OUT_IO=\"1\" CH_OFFSET_DONE=\"TRUE\" NUM_IN=\"1\" DSP_TYPE=\"1\">\n"
               "<LL_IN DEF_ID=\"280001\" BLBL=\" 1\" GT=\"1\"" + pointType + "></LL_IN>\n"
               "<PL_OUT DEF_ID=\"280015\" BLBL=\" 1\" GT=\"1\" PT=\"15\" IO=\"1\"></PL_OUT>\n"
               "</COMPONENT>\n</SCHEMATIC>\n</TALDOR_DSP_DEVICE>\n</PROJECT></KORVEL>\n";
    };

    struct Row { const char* what; const char* pointType; bool logged; };
    const Row rows[] = {
        { "the audio type", " PT=\"0\"", true },
        { "the control type", " PT=\"6\"", true },
        { "its own type", " PT=\"1\"", false },
        { "no type", "", false },
    };

    const String refusal = "XLocalLogicIO::XloadXMLAttribute: IO type ";
    String saved;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        const File input = data.file ("Input.xml");
        ASSERT_TRUE (input.replaceWithText (projectText (row.pointType)));

        auto project = newProject();
        ASSERT_NE (project, nullptr);
        String message;
        XLogCapture log (XLogLevelWarning);
        ASSERT_TRUE (project->XloadProjectXML (input.getFullPathName(), message)) << message << "\n" << log.XgetText();
        EXPECT_EQ (log.XcountLinesContaining (xmarker (XLogLevelWarning) + refusal), row.logged ? 1 : 0) << log.XgetText();
        EXPECT_EQ (log.XcountLinesContaining ("Error loading point"), 0) << log.XgetText();

        // The point is there, of its own kind's type.
        auto* device = dynamic_cast<XBaseContainer*> (project->XgetChildComponent (1));
        auto* schematic = device != nullptr ? dynamic_cast<XBaseContainer*> (device->XgetChildComponent (1)) : nullptr;
        auto* module = schematic != nullptr ? dynamic_cast<XConnectivityComponent*> (schematic->XgetChildComponent (10)) : nullptr;
        ASSERT_NE (module, nullptr);
        ASSERT_NE (module->XgetInputPoint (0), nullptr);
        EXPECT_EQ (module->XgetInputPoint (0)->XgetIOIDPtr().XgetPointType(), (int) KorvelIOTypeLocalLogic);

        // Read, write, read, write: the same bytes, and the same for every row.
        const File first = data.file ("First.xml"), second = data.file ("Second.xml");
        ASSERT_TRUE (project->XsaveProjectXML (first)) << boxes.texts.joinIntoString ("\n");
        auto copy = newProject();
        ASSERT_TRUE (copy->XloadProjectXML (first.getFullPathName(), message)) << message;
        ASSERT_TRUE (copy->XsaveProjectXML (second));
        const String firstText = first.loadFileAsString();
        EXPECT_EQ (second.loadFileAsString(), firstText);
        EXPECT_TRUE (firstText.contains ("<LL_IN DEF_ID=\"280001\" BLBL=\" 1\" GT=\"1\" PT=\"1\"")) << firstText;
        if (saved.isEmpty())
            saved = firstText;
        EXPECT_EQ (firstText, saved);
    }
}

// Every kind of point a project holds (the schematic's points, the physical card points, the
// system view's ports), each in turn given a foreign PT in a project the program wrote: the
// project opens, the point keeps its own kind's type with one line of the log that names the
// element, and read, write, read, write gives the same bytes as the project without the change.
// An out-of-range PT refuses the project, and its message names the element and why.
namespace
{
    const char* const C_corpusProject = PALVET_FUZZ_CORPUS_DIR "/project_file/taldor_dsp_presets_schedules.xml";

    // The first opening tag of each point element (…_IN, …_OUT, …_INOUT), by tag, in file order.
    struct XPointElement
    {
        String tag;
        int start = 0, end = 0;     // the opening tag, '<' to '>'
        int ownType = 0;            // its PT, 0 (audio) when it writes none
    };

    std::vector<XPointElement> xfirstPointElements (const String& text)
    {
        std::vector<XPointElement> found;
        for (int at = text.indexOfChar ('<'); at >= 0; at = text.indexOfChar (at + 1, '<'))
        {
            const int nameEnd = text.indexOfAnyOf (" >/", at + 1);
            if (nameEnd < 0)
                break;
            const String tag = text.substring (at + 1, nameEnd);
            if (! (tag.endsWith ("_IN") || tag.endsWith ("_OUT") || tag.endsWith ("_INOUT")) || tag.endsWith ("LNK"))
                continue;
            if (std::any_of (found.begin(), found.end(), [&tag] (const XPointElement& e) { return e.tag == tag; }))
                continue;
            XPointElement element { tag, at, text.indexOfChar (at, '>') };
            const String opening = text.substring (element.start, element.end);
            const int pt = opening.indexOf (" PT=\"");
            element.ownType = pt >= 0 ? opening.substring (pt + 5).getIntValue() : 0;
            found.push_back (element);
        }
        return found;
    }

    // The first line where two texts differ, both ways, or the text itself when it is a short note ("!…").
    String xfirstDifference (const String& a, const String& b)
    {
        if (a.startsWith ("!"))
            return a;
        const auto left = StringArray::fromLines (a), right = StringArray::fromLines (b);
        for (int line = 0; line < jmax (left.size(), right.size()); ++line)
            if (left[line] != right[line])
                return "line " + String (line + 1) + ":\n" + left[line] + "\n" + right[line];
        return {};
    }

    // The text with the element's PT given as `type`.
    String xwithPointType (const String& text, const XPointElement& element, const String& type)
    {
        String opening = text.substring (element.start, element.end);
        const int pt = opening.indexOf (" PT=\"");
        if (pt >= 0)
            opening = opening.substring (0, pt) + " PT=\"" + type + "\"" + opening.substring (opening.indexOfChar (pt + 5, '"') + 1);
        else
            opening = opening.substring (0, element.tag.length() + 1) + " PT=\"" + type + "\"" + opening.substring (element.tag.length() + 1);
        return text.substring (0, element.start) + opening + text.substring (element.end);
    }
}

TEST_F (XWholeProjectRoundTrip, EveryPointKindGivenAForeignTypeKeepsItsOwnAndTheProjectOpens)
{
    ASSERT_TRUE (definitions.loaded);
    const String corpus = File (C_corpusProject).loadFileAsString();
    ASSERT_TRUE (corpus.contains ("<PROJECT ")) << C_corpusProject;
    const auto elements = xfirstPointElements (corpus);

    // The kinds of the corpus project: local schematic points, physical card points, the system
    // view's network logic, network control, Ethernet and RS232 ports.
    StringArray tags;
    for (const auto& element : elements)
        tags.add (element.tag);
    for (const char* tag : { "LA_IN", "LA_OUT", "LL_IN", "LL_OUT", "PA_IN", "PA_OUT", "PL_IN", "PL_OUT", "PC_IN", "PC_OUT",
                             "NL_IN", "NL_OUT", "NC_IN", "NC_OUT", "SE_INOUT", "S232_INOUT" })
        EXPECT_TRUE (tags.contains (tag)) << tag << " not in " << tags.joinIntoString (" ");

    // What the program writes of the project as it stands.
    const auto readWriteReadWrite = [this] (const String& text, String& message, String& logText)
    {
        const File input = data.file ("Input.xml"), first = data.file ("First.xml"), second = data.file ("Second.xml");
        if (! input.replaceWithText (text))
            return String ("!input not written");
        auto project = newProject();
        XLogCapture log (XLogLevelWarning);
        const bool read = project->XloadProjectXML (input.getFullPathName(), message);
        logText = log.XgetText();
        if (! read)
            return String ("!refused");
        auto copy = newProject();
        String again;
        if (! project->XsaveProjectXML (first) || ! copy->XloadProjectXML (first.getFullPathName(), again) || ! copy->XsaveProjectXML (second))
            return String ("!round trip failed ") + again;
        const String firstText = first.loadFileAsString();
        return second.loadFileAsString() == firstText ? firstText : String ("!second save differs");
    };

    String message, logText;
    const String expected = readWriteReadWrite (corpus, message, logText);
    ASSERT_FALSE (expected.startsWith ("!")) << expected << "\n" << message << "\n" << logText;

    int rows = 0;
    for (const auto& element : elements)
    {
        // Another kind's type, and the audio type 0 (the local logic type 1 for an audio point).
        const int otherKind = element.ownType == (int) KorvelIOTypeHWLogic ? (int) KorvelIOTypeHWControl : (int) KorvelIOTypeHWLogic;
        for (const int foreign : { element.ownType == 0 ? 1 : 0, otherKind })
        {
            SCOPED_TRACE (element.tag + " PT=" + String (foreign) + " (its own " + String (element.ownType) + ")");
            ++rows;
            const String written = readWriteReadWrite (xwithPointType (corpus, element, String (foreign)), message, logText);
            EXPECT_TRUE (written == expected) << xfirstDifference (written, expected) << "\n" << message << "\n" << logText.substring (0, 2000);
            // One warning: only the type is lost.
            const String line = "::XloadXMLAttribute: IO type " + String (foreign) + " of element " + element.tag
                              + " is not the point's own (" + String (element.ownType) + "), kept as its own";
            const auto lines = StringArray::fromLines (logText);
            EXPECT_EQ (std::count_if (lines.begin(), lines.end(), [&line] (const String& l) { return l.contains (line); }), 1)
                << logText.substring (0, 2000);
            EXPECT_EQ (std::count_if (lines.begin(), lines.end(), [&line] (const String& l) { return l.contains (line) && l.contains (xmarker (XLogLevelWarning)); }), 1)
                << logText.substring (0, 2000);
            EXPECT_EQ (std::count_if (lines.begin(), lines.end(), [&line] (const String& l) { return l.contains (line) && l.contains (xmarker (XLogLevelError)); }), 0)
                << logText.substring (0, 2000);
            EXPECT_FALSE (logText.contains ("Error loading")) << logText.substring (0, 2000);
        }
    }
    EXPECT_EQ (rows, 2 * (int) elements.size());

    // Out of range: the project is refused, and says which element and why, with the value as the
    // file holds it. A number past the int range is out of range however it would wrap (2^32 + 1
    // wrapped to the local logic type 1).
    for (const auto& element : elements)
    {
        for (const char* type : { "-1", "99999999999", "4294967297" })
        {
            SCOPED_TRACE (element.tag + " PT=" + type);
            message = {};
            EXPECT_EQ (readWriteReadWrite (xwithPointType (corpus, element, type), message, logText), "!refused");
            EXPECT_TRUE (message.contains ("element " + element.tag + " refused, point attributes out of range")) << message;
            EXPECT_TRUE (message.contains ("PT=\"" + String (type) + "\"")) << message;
        }
    }
}

// Every way a project file is refused tells the caller which part and why, through either way in
// (a path, a file): a file not there, one cut short, one expat does not take, one that is no
// project file, a project element missing, a point out of range, every point out of range.
TEST_F (XWholeProjectRoundTrip, ARefusedProjectSaysWhatAndWhyThroughEitherWayIn)
{
    ASSERT_TRUE (definitions.loaded);
    const String corpus = File (C_corpusProject).loadFileAsString();
    ASSERT_TRUE (corpus.contains ("<PROJECT ")) << C_corpusProject;
    const auto elements = xfirstPointElements (corpus);
    ASSERT_FALSE (elements.empty());

    // Every point element that writes a type out of range (its own kept after, as an attribute no
    // reader takes).
    const String everyPointBad = corpus.replace (" PT=\"", " PT=\"-1\" OLD_PT=\"");
    ASSERT_GT (everyPointBad.length(), corpus.length() + 100);

    // Every logic point given the control type (each costs only its type and a line of the log),
    // and then the last audio input out of range: the refusal still tells its reason.
    String manyLinesThenRefused = corpus.replace (" PT=\"15\"", " PT=\"16\"");
    const String logicType (" PT=\"15\"");
    const int keptTypes = (corpus.length() - corpus.replace (logicType, "").length()) / logicType.length();
    ASSERT_GT (keptTypes, XLogger::XErrorLines::C_maxLines) << "more kept types than a message keeps lines";
    {
        const int at = manyLinesThenRefused.lastIndexOf ("<LA_IN ");
        ASSERT_GT (at, 0);
        manyLinesThenRefused = xwithPointType (manyLinesThenRefused, { "LA_IN", at, manyLinesThenRefused.indexOfChar (at, '>') }, "-1");
    }

    struct Case
    {
        const char* what;
        String text;            // empty: no file at all
        const char* reason;     // a part of the message
        const char* fileReason = nullptr;   // when read as a file, if another
    };
    const Case cases[] = {
        { "missing", {}, "does not exist" },
        { "cut short", corpus.substring (0, corpus.length() / 2), "Cannot parse" },
        { "malformed", corpus.replaceFirstOccurrenceOf ("<PROJECT ", "<PROJECT <"), "Cannot parse" },
        { "not a project file", "<?xml version=\"1.0\"?>\n<SOMETHING/>\n", "is not a project file", "Project Node not found" },
        { "no project element", corpus.replaceFirstOccurrenceOf ("<PROJECT ", "<PROJEKT ").replaceFirstOccurrenceOf ("</PROJECT>", "</PROJEKT>"),
          "Project Node not found" },
        { "a point out of range", xwithPointType (corpus, elements.front(), "-1"), "refused, point attributes out of range" },
        { "every point out of range", everyPointBad, "refused, point attributes out of range" },
        { "many kept types, then a point out of range", manyLinesThenRefused, "element LA_IN refused, point attributes out of range" },
    };

    for (const auto& c : cases)
        for (const bool byPath : { true, false })
        {
            SCOPED_TRACE (String (c.what) + (byPath ? " (path)" : " (file)"));
            const File input = data.file ("Refused.xml");
            input.deleteFile();
            if (c.text.isNotEmpty())
                ASSERT_TRUE (input.replaceWithText (c.text));
            auto project = newProject();
            String message;
            const bool read = byPath ? project->XloadProjectXML (input.getFullPathName(), message) : project->XloadProjectXML (input, message);
            EXPECT_FALSE (read);
            // The reason leads the message, however many points gave up only their type before.
            EXPECT_TRUE (StringArray::fromLines (message)[0].contains (byPath || c.fileReason == nullptr ? c.reason : c.fileReason))
                << message.substring (0, 2000);
        }
}
