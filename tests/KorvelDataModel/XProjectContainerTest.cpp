#include "KorvelDataModel/XProjectTestSupport.h"
#include "KorvelDataModel/KorvelContainer/XControlSchematicContainer.h"
#include "KorvelDataModel/KorvelDevice/X3rdPartyDevice.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelID/XPropertyDataList.h"

// The project document: its element PROJECT read and written, its owned lists, the options of
// the processors it is given, the power-on preset and its property.
using namespace XProjectTest;

namespace
{
    constexpr auto C_powerOnPresetProperty = static_cast<KorvelPropertyID> (113);

    class XProjectElement : public ProjectFixture
    {
    protected:
        // Reads a PROJECT element (the text inside <PROJECT DEF_ID="130001" ...>) into `of`.
        bool read (XProjectContainer& of, const String& attributes, const String& children = {})
        {
            const auto element = parseElement ("<PROJECT DEF_ID=\"130001\" NAME=\"Hall\"" + attributes + ">" + children + "</PROJECT>");
            return element != nullptr && of.XloadXML (element.get());
        }
    };
}

//==============================================================================
// The element's text, case by case: what is written, what is read, what is left out.
TEST_F (XProjectElement, ElementTextsAsATable)
{
    struct Row
    {
        const char* what;
        const char* attributes;
        const char* children;
        std::function<void (XProjectContainer&, const String& written)> check;
    };

    const Row rows[] = {
        { "a new project writes PROJECT_TYPE 0 and no other project attribute", nullptr, "",
          [] (XProjectContainer& p, const String& text)
          {
              const String tag = startTag (text);
              EXPECT_TRUE (tag.contains (" PROJECT_TYPE=\"0\"")) << tag;
              for (auto* name : { "COMPANY_NAME", "PROJECT_ID", "COMPANY_ADDRESS", "AUTHOR", "DESC", "NOTE", "KEY", "POWERON_PRESET" })
                  EXPECT_FALSE (tag.contains (String (" ") + name + "=")) << name;
              EXPECT_EQ (p.XgetProjectPowerOnPreset(), 1000);
          } },
        { "POWERON_PRESET 7 is the last attribute and reads back", " PROJECT_TYPE=\"1\" KEY=\"k&amp;1\" POWERON_PRESET=\"7\" "
          "COMPANY_NAME=\"A &lt;B&gt;\" NOTE=\"n\"", "",
          [] (XProjectContainer& p, const String& text)
          {
              EXPECT_EQ (p.XgetProjectPowerOnPreset(), 7);
              const String tag = startTag (text);
              EXPECT_TRUE (tag.endsWith (" KEY=\"k&amp;1\" POWERON_PRESET=\"7\">")) << tag;
              EXPECT_TRUE (tag.contains (" COMPANY_NAME=\"A &lt;B&gt;\" PROJECT_TYPE=\"1\" NOTE=\"n\"")) << tag;
          } },
        { "without POWERON_PRESET the power-on preset is 1000", " PROJECT_TYPE=\"1\"", "",
          [] (XProjectContainer& p, const String& text)
          {
              EXPECT_EQ (p.XgetProjectPowerOnPreset(), 1000);
              EXPECT_FALSE (text.contains ("POWERON_PRESET"));
          } },
        { "of two PROJECT_PRESET_LIST only the first is read", "",
          "<PROJECT_PRESET_LIST><PROJECT_PRESET ID=\"1\" NAME=\"one\"/></PROJECT_PRESET_LIST>"
          "<PROJECT_PRESET_LIST><PROJECT_PRESET ID=\"2\" NAME=\"two\"/></PROJECT_PRESET_LIST>",
          [this] (XProjectContainer& p, const String&)
          {
              EXPECT_EQ (presetsOf (p).reads, 1);
              EXPECT_EQ (presetsOf (p).XgetNumberOfChild(), 1);
              EXPECT_EQ (presetsOf (p).names[1], "one");
              EXPECT_EQ (presetsOf (p).names[2], "");
          } },
        { "three bare PROJECT_PRESET become three presets", "",
          "<PROJECT_PRESET DEF_ID=\"78101\" ID=\"0\" NAME=\"a\"/><PROJECT_PRESET DEF_ID=\"78101\" ID=\"4\" NAME=\"b\"/>"
          "<PROJECT_PRESET DEF_ID=\"78101\" ID=\"9\" NAME=\"c\"/>",
          [this] (XProjectContainer& p, const String& text)
          {
              EXPECT_EQ (presetsOf (p).reads, 0);
              EXPECT_EQ (presetsOf (p).XgetNumberOfChild(), 3);
              EXPECT_EQ (presetsOf (p).names[4], "b");
              // Written back in the present layout, inside the list.
              EXPECT_TRUE (text.contains ("<PROJECT_PRESET_LIST DEF_ID=\"78100\">\n<PROJECT_PRESET DEF_ID=\"78101\" ID=\"0\""));
          } },
        { "of two SCHEDULER the second wins", "",
          "<SCHEDULER><SCHEDULE NAME=\"first\"/></SCHEDULER><SCHEDULER><SCHEDULE NAME=\"second\"/><SCHEDULE NAME=\"third\"/></SCHEDULER>",
          [this] (XProjectContainer& p, const String&)
          {
              EXPECT_EQ (schedulesOf (p).entries, StringArray ({ "second", "third" }));
          } },
        { "a SCHEMATIC child is not created", "",
          "<SCHEMATIC DEF_ID=\"130005\" LABEL=\"stray\"></SCHEMATIC>",
          [] (XProjectContainer& p, const String& text)
          {
              EXPECT_EQ (p.XgetNumberOfChild(), 0);
              EXPECT_FALSE (text.contains ("<SCHEMATIC"));
          } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        auto fresh = newProject();
        ASSERT_NE (fresh, nullptr);
        if (row.attributes != nullptr)
            ASSERT_TRUE (read (*fresh, row.attributes, row.children));
        const String text = elementText (*fresh);
        EXPECT_TRUE (text.startsWith ("\n<PROJECT DEF_ID=\"130001\"")) << text;
        EXPECT_TRUE (text.endsWith ("\n</PROJECT>")) << text;
        row.check (*fresh, text);
        EXPECT_FALSE (fresh->XisModified());
    }
}

// The owned parts follow the devices, in their order: presets, schedules, control schematic.
TEST_F (XProjectElement, AWholeProjectReadsBackEqual)
{
    ASSERT_TRUE (read (*project, " DOC_TITLE=\"Plan\" PROJECT_TYPE=\"1\" PROJECT_ID=\"1600000000000\" COMPANY_NAME=\"C&amp;D\" "
                                 "COMPANY_ADDRESS=\"1 &quot;Road&quot;\" AUTHOR=\"me\" DESC=\"d\" NOTE=\"n\" KEY=\"secret\" POWERON_PRESET=\"3\"",
                      "<PROJECT_PRESET_LIST><PROJECT_PRESET ID=\"3\" NAME=\"Evening\"/></PROJECT_PRESET_LIST>"
                      "<SCHEDULER><SCHEDULE NAME=\"daily\"/></SCHEDULER>"));
    addProcessor (*project).XsetName ("Rack");

    const String first = elementText (*project);
    const int presets = first.indexOf ("<PROJECT_PRESET_LIST"), schedules = first.indexOf ("<SCHEDULER"),
              schematic = first.indexOf ("<CTL_SCHEMATIC"), device = first.indexOf ("<TALDOR_DSP_DEVICE");
    EXPECT_TRUE (device > 0 && device < presets && presets < schedules && schedules < schematic) << first;

    auto copy = newProject();
    ASSERT_NE (copy, nullptr);
    const auto element = parseElement (first);
    ASSERT_NE (element, nullptr);
    ASSERT_TRUE (copy->XloadXML (element.get()));

    // The project's own part reads back as written; the devices settle on their first read
    // (a processor records that its channel offsets are converted), and from then on the whole
    // text reads back equal.
    const String second = elementText (*copy);
    EXPECT_EQ (startTag (second), startTag (first));
    EXPECT_EQ (second.fromFirstOccurrenceOf ("</TALDOR_DSP_DEVICE>", true, false),
               first.fromFirstOccurrenceOf ("</TALDOR_DSP_DEVICE>", true, false));
    auto third = newProject();
    const auto secondElement = parseElement (second);
    ASSERT_NE (secondElement, nullptr);
    ASSERT_TRUE (third->XloadXML (secondElement.get()));
    EXPECT_EQ (elementText (*third).toStdString(), second.toStdString());
    EXPECT_EQ (copy->XgetProjectKey(), "secret");
    EXPECT_EQ (copy->XgetProjectCompanyAddress(), "1 \"Road\"");
    EXPECT_EQ (copy->XgetProjectPowerOnPreset(), 3);
    EXPECT_EQ (copy->XgetNumberOfChild(), 1);
    EXPECT_FALSE (copy->XisModified());
}

// A power-on preset reaches the image of every processor: only a preset ID (0 to 199) or one
// of the two IDs that mean none (200, 1000) is taken; anything else reads as none and is logged.
TEST_F (XProjectElement, PowerOnPresetOutsideThePresetIDsReadsAsNone)
{
    struct Row { const char* text; int expected; bool logged; };
    const Row rows[] = {
        { "0", 0, false }, { "7", 7, false }, { "199", 199, false }, { "200", 200, false }, { "1000", 1000, false },
        { "65543", 1000, true }, { "201", 1000, true }, { "999", 1000, true }, { "1001", 1000, true },
        { "-1", 1000, true }, { "7x", 1000, true }, { "", 1000, true }, { " 7 ", 7, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.text);
        auto fresh = newProject();
        XLogCapture log;
        ASSERT_TRUE (read (*fresh, String (" POWERON_PRESET=\"") + row.text + "\""));
        EXPECT_EQ (fresh->XgetProjectPowerOnPreset(), row.expected);
        EXPECT_EQ (log.XcountErrorLines (String ("XProjectContainer::XloadXMLAttribute: POWERON_PRESET out of range, read as 1000:")
                                         + row.text), row.logged ? 1 : 0);
    }
}

//==============================================================================
// The project options go to the first processor that supports them, and never to a second.
TEST_F (XProjectElement, NewProcessorsTakeTheOptionsOnlyWhileNoOtherHoldsThem)
{
    auto& first = addProcessor (*project);
    auto& second = addProcessor (*project);
    auto& plain = addProcessor (*project, C_plainProcessorID);

    EXPECT_TRUE (first.XhasScheduleOption());
    EXPECT_TRUE (first.XhasControllerOption());
    EXPECT_FALSE (second.XhasScheduleOption());
    EXPECT_FALSE (second.XhasControllerOption());
    EXPECT_FALSE (plain.XhasScheduleOption());
    EXPECT_EQ (project->XgetProjectOptionMasterDevicePermID (0), first.XgetComponentID());
    EXPECT_TRUE (project->XcheckProjectOptionComponentExists (1));

    project->XclearAllProjectOptinoComponent (0);
    EXPECT_FALSE (first.XhasScheduleOption());
    EXPECT_TRUE (first.XhasControllerOption());
    EXPECT_EQ (project->XgetProjectOptionMasterDevicePermID (0), 0);

    // The scheduler is free again: the next new processor takes it, the controller stays taken.
    auto& third = addProcessor (*project);
    EXPECT_TRUE (third.XhasScheduleOption());
    EXPECT_FALSE (third.XhasControllerOption());

    // A site master takes the scheduler from every processor, and keeps it from new ones.
    auto* siteMaster = XBaseObject::XcreateObject (700070, project.get(), nullptr);
    ASSERT_NE (siteMaster, nullptr);
    project->XaddChild (siteMaster);
    EXPECT_TRUE (project->XcheckSiteManagerDeviceExists());
    EXPECT_FALSE (third.XhasScheduleOption());
    EXPECT_TRUE (first.XhasControllerOption());
    EXPECT_FALSE (addProcessor (*project).XhasScheduleOption());
}

// A controller that leaves the project leaves the processors it was associated with.
TEST_F (XProjectElement, ARemovedControllerLeavesItsProcessors)
{
    auto& processor = addProcessor (*project);
    auto* controller = dynamic_cast<XTaldorControlDevice*> (XBaseObject::XcreateObject (XTaldorControlDevice::C_defaultObjectID,
                                                                                         project.get(), nullptr));
    ASSERT_NE (controller, nullptr);
    project->XaddChild (controller);
    ASSERT_TRUE (processor.XaddAssociatedControlDevice (controller));

    project->XremoveChild (controller);
    EXPECT_TRUE (processor.XgetAssociatedControlDeviceIDList().isEmpty());
    EXPECT_EQ (project->XgetNumberOfChild(), 1);
}

//==============================================================================
// The power-on preset is offered for project type 1 only, chosen by name, and falls back to
// none when its preset is removed.
TEST_F (XProjectElement, PowerOnPresetPropertyAndItsPreset)
{
    auto& presets = presetsOf (*project);
    presets.add (2, "Morning");
    presets.add (5, "Evening");

    XPropertyDataList list;
    ASSERT_TRUE (project->XloadPropertyAttributes (list, true, true));
    EXPECT_FALSE (list.XhasData (C_powerOnPresetProperty));

    project->XsetProjectType (1);
    list.XclearAll();
    ASSERT_TRUE (project->XloadPropertyAttributes (list, true, true));
    ASSERT_TRUE (list.XhasData (C_powerOnPresetProperty));
    EXPECT_EQ (list.XgetData (C_powerOnPresetProperty).toString(), "Last Power Off Value");
    EXPECT_EQ (list.XgetPropertyDataObject (C_powerOnPresetProperty).optionValues, Array<int> ({ 201, 3, 6 }));

    project->XpropagateChildModifiedState (false);
    var chosen ("Evening");
    EXPECT_TRUE (project->XupdatePropertyAttributes (C_powerOnPresetProperty, chosen));
    EXPECT_EQ (project->XgetProjectPowerOnPreset(), 5);
    EXPECT_TRUE (project->XisModified());
    EXPECT_FALSE (project->XupdatePropertyAttributes (C_powerOnPresetProperty, chosen));

    presets.XremoveChild (presets.XgetProjectPreset (2));
    EXPECT_EQ (project->XgetProjectPowerOnPreset(), 5);
    presets.XremoveChild (presets.XgetProjectPreset (5));
    EXPECT_EQ (project->XgetProjectPowerOnPreset(), 1000);
}

// The key marks the project modified; the other setters only store.
TEST_F (XProjectElement, SettingTheKeyMarksTheProjectModified)
{
    project->XpropagateChildModifiedState (false);
    project->XsetProjectAuthor ("someone");
    EXPECT_FALSE (project->XisModified());
    project->XsetProjectKey ("1234");
    EXPECT_TRUE (project->XisModified());
    EXPECT_EQ (project->XgetProjectKey(), "1234");
}

// A 3rd-party device of the device library (model 701005) is written as THIRD_PARTY_DEVICE: the
// project reads it back with its points, and it writes the same again, rather than dropping it
// on every reopen.
TEST_F (XProjectElement, AThirdPartyDeviceReadsBack)
{
    XLogCapture log;
    ASSERT_TRUE (read (*project, {}, "<THIRD_PARTY_DEVICE DEF_ID=\"701005\" COMP_ID=\"4\" NAME=\"Amp Rack\" MAPPED_CONTROL_IP=\"10.0.0.9\"/>"));
    ASSERT_EQ (project->XgetNumberOfChild(), 1);
    auto* device = dynamic_cast<X3rdPartyDevice*> (project->XgetAllChildrenArray()[0]);
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->XgetComponentName(), "Amp Rack");
    EXPECT_EQ (device->XgetControlDeviceIP(), "10.0.0.9");
    EXPECT_EQ (log.XcountLinesContaining ("Skipping element"), 0) << log.XgetText();

    const String first = elementText (*project);
    EXPECT_TRUE (first.contains ("\n<THIRD_PARTY_DEVICE ")) << first;
    auto copy = newProject();
    const auto element = parseElement (first);
    ASSERT_NE (element, nullptr);
    ASSERT_TRUE (copy->XloadXML (element.get()));
    ASSERT_EQ (copy->XgetNumberOfChild(), 1);
    EXPECT_EQ (elementText (*copy), first);
}

// Every child element of PROJECT is read or named in the log: one of a tag the project does not
// read, one without an object ID, a second preset list and presets of the older layout beside a
// list. Its own parts and the devices are read without a word.
TEST_F (XProjectElement, EverySkippedChildElementIsLogged)
{
    XLogCapture log;
    ASSERT_TRUE (read (*project, {},
                       "<SCHEMATIC DEF_ID=\"130005\"/>"
                       "<THIRD_PARTY_DEVICE NAME=\"no ID\"/>"
                       "<PROJECT_PRESET_LIST><PROJECT_PRESET ID=\"3\" NAME=\"Evening\"/></PROJECT_PRESET_LIST>"
                       "<PROJECT_PRESET_LIST><PROJECT_PRESET ID=\"4\" NAME=\"Night\"/></PROJECT_PRESET_LIST>"
                       "<PROJECT_PRESET ID=\"5\" NAME=\"Old\"/>"
                       "<SCHEDULER/><CTL_SCHEMATIC DEF_ID=\"130022\"/>"));
    const StringArray expected {
        "XBaseContainer->XloadContainerXML: Skipping element SCHEMATIC in PROJECT, which this container does not read",
        "XBaseContainer->XloadContainerXML: Skipping element THIRD_PARTY_DEVICE in PROJECT, which names no object ID",
        "XProjectContainer::XloadXML: Skipping element PROJECT_PRESET_LIST in PROJECT, as only the first preset list is read",
        "XProjectContainer::XloadXML: Skipping element PROJECT_PRESET in PROJECT, as the presets are read from the preset list",
    };
    for (const auto& line : expected)
        EXPECT_EQ (log.XcountErrorLines (line), 1) << line << "\n" << log.XgetText();
    EXPECT_EQ (log.XcountLinesContaining ("Skipping element"), expected.size()) << log.XgetText();
    EXPECT_EQ (project->XgetNumberOfChild(), 0);
}
