#include "KorvelDataModel/XTaldorDSPDeviceTestSupport.h"
#include "KorvelDataModel/XModelTestClasses.h"
#include "KorvelDataModel/KorvelContainer/XCANControllerContainer.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"

// The Taldor DSP processor's model: its element with the options, the controllers it serves and
// its CAN controller, the controller associations in a project, copies, the option rows of the
// property grid, point labels, editors and its drawing block.
using namespace XTaldorDSPDeviceTest;

namespace
{
    // Adds to the processor fixture a way to load a device from text and a form of its ID list
    // that can be compared with a literal array.
    class XTaldorDSPDeviceModel : public ProcessorFixture
    {
    protected:
        // Reads a device element into a new processor of the project; null when it does not read.
        XTaldorDSPDevice* read (const String& attributes, const String& children = {}, KorvelObjectID id = C_processorID)
        {
            // The schematic comes before the extra children and carries the label "read", so a
            // test can tell that the schematic's content was really loaded and did not come from a
            // template.
            const auto element = parseElement ("<TALDOR_DSP_DEVICE DEF_ID=\"" + String (id) + "\" " + attributes + ">"
                                               + "<SCHEMATIC DEF_ID=\"130005\" LABEL=\"read\"></SCHEMATIC>" + children
                                               + "</TALDOR_DSP_DEVICE>");
            // The object is held by a unique_ptr until it has loaded, so a failed read deletes it
            // and the project never receives a half-read device.
            std::unique_ptr<XTaldorDSPDevice> device (dynamic_cast<XTaldorDSPDevice*> (XBaseObject::XcreateObject (id, &project, nullptr)));
            if (device == nullptr || element == nullptr || ! device->XloadXML (element.get()))
                return nullptr;
            project.XaddChild (device.get());
            // Released after it was added, so the pointer handed out is a borrowed one: tests use
            // it but must not delete it.
            return device.release();
        }

        // Copies the IDs into an array of int in their stored order, so comparisons check order as
        // well as content.
        static Array<int> ids (const XTaldorDSPDevice& device)
        {
            Array<int> list;
            for (auto id : device.XgetAssociatedControlDeviceIDList())
                list.add (id);
            return list;
        }
    };
}

//==============================================================================
TEST_F (XTaldorDSPDeviceModel, AttributesAreWrittenOnlyWhenTheyApply)
{
    auto& device = addProcessor (false);
    auto& first = addController ("Lobby");
    auto& second = addController ("Bar");

    // "OPTION" is part of all three option attribute names, so this one test shows that none of
    // them is written while they are off.
    EXPECT_FALSE (elementText (device).contains ("OPTION"));
    EXPECT_FALSE (elementText (device).contains ("PALVET_ID"));

    device.XsetWebOption (true);
    device.XsetControllerOption (true);
    ASSERT_TRUE (device.XaddAssociatedControlDevice (&first));
    ASSERT_TRUE (device.XaddAssociatedControlDevice (&second));

    const String text = elementText (device);
    EXPECT_TRUE (text.startsWith ("\n<TALDOR_DSP_DEVICE DEF_ID=\"701008\""));
    // The text runs from the first option to the closing bracket, which pins the attribute order,
    // the single space between the IDs and PALVET_ID as the last attribute. An extra attribute in
    // between would break the match.
    EXPECT_TRUE (text.contains (" WEB_OPTION=\"TRUE\" CONTROLLER_OPTION=\"TRUE\" PALVET_ID=\""
                                + String (first.XgetComponentID()) + " " + String (second.XgetComponentID()) + "\">"));
    EXPECT_FALSE (text.contains ("SCHEDULE_OPTION"));
    EXPECT_TRUE (text.contains ("<SCHEMATIC DEF_ID=\"130005\""));
    EXPECT_TRUE (text.endsWith ("\n</TALDOR_DSP_DEVICE>"));
}

TEST_F (XTaldorDSPDeviceModel, DefaultControllerAndProjectControllersReadBackInOrder)
{
    auto* device = read ("WEB_OPTION=\"TRUE\" SCHEDULE_OPTION=\"true\" PALVET_ID=\"12 40\"", controllerElement ("Panel"));
    ASSERT_NE (device, nullptr);

    // The attribute names just 12 and 40; the leading 65535 comes from the controller child
    // element. Code that walks this list must expect that entry when a default controller is
    // present.
    EXPECT_EQ (ids (*device), Array<int> ({ 65535, 12, 40 }));
    EXPECT_TRUE (device->XhasWebOption());
    EXPECT_FALSE (device->XhasScheduleOption());     // only "TRUE" turns an option on
    EXPECT_FALSE (device->XneedToCheckCreateOption());
    ASSERT_NE (device->XgetDefaultControlDevice(), nullptr);
    EXPECT_EQ (device->XgetDefaultControlDevice()->XgetComponentName(), "Panel");
    EXPECT_EQ (schematicOf (*device).state.label, "read");

    // Written again: the default controller is in the element, not in PALVET_ID.
    const String text = elementText (*device);
    // The quote directly before 12 matters: had 65535 been written too, the value would start with
    // it and this would not match.
    EXPECT_TRUE (text.contains (" PALVET_ID=\"12 40\""));
    EXPECT_TRUE (text.contains ("<TALDOR_CONTROL_DEVICE"));
    EXPECT_LT (text.indexOf ("<SCHEMATIC"), text.indexOf ("<TALDOR_CONTROL_DEVICE"));
}

TEST_F (XTaldorDSPDeviceModel, OnlyTheDefaultControllerWritesNoIDList)
{
    auto* device = read ("", controllerElement ("Panel"));
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (ids (*device), Array<int> ({ 65535 }));
    EXPECT_FALSE (elementText (*device).contains ("PALVET_ID"));
}

// A PALVET_ID token that is no component ID is left out with a log line; it is not read as
// 0 nor cut to 16 bits, which would name another controller of the project.
TEST_F (XTaldorDSPDeviceModel, IDListTokensThatAreNoComponentIDAreSkipped)
{
    // One attribute text, the IDs that must survive in order, and the number of log lines expected
    // for the tokens left out.
    struct Row { const char* text; Array<int> expected; int skipped; };
    // Worked cases: 70000 cut to 16 bits would be 4464 and -1 would be 65535, so both must be
    // refused before any narrowing. 3.5 and 4e2 must not be read as 3 and 4 by stopping at the
    // first odd character. 0 is a valid ID and stays. Tabs and repeated spaces separate tokens
    // without making empty ones.
    const Row rows[] = {
        { "12 40", { 12, 40 }, 0 },
        { "  7\t9 ", { 7, 9 }, 0 },
        { "12 x 40", { 12, 40 }, 1 },
        { "70000 5", { 5 }, 1 },
        // 65535 stands for the default controller, which the element carries itself.
        { "-1 65535 0", { 0 }, 2 },
        { "3.5 4e2 99999999999999999999", {}, 3 },
    };

    for (const auto& row : rows)
    {
        // Created anew for each row, so the count below covers this row's tokens and not those of
        // earlier rows.
        XLogCapture log;
        auto* device = read ("PALVET_ID=\"" + String (row.text) + "\"");
        // A bad token costs that token and not the load: even the last row, where nothing
        // survives, must give a device.
        ASSERT_NE (device, nullptr) << row.text;
        EXPECT_EQ (ids (*device), row.expected) << row.text;
        const String& text = log.XgetText();
        int skipped = 0;
        // Each search starts one character after the last hit, and the loop ends when indexOf
        // gives -1, so the result is the number of log lines with this text.
        for (int at = text.indexOf ("Skipped PALVET_ID"); at >= 0; at = text.indexOf (at + 1, "Skipped PALVET_ID"))
            ++skipped;
        EXPECT_EQ (skipped, row.skipped) << row.text;
    }
}

// The controller element comes from a file or a unit: an object ID that names no controller
// fails the read before the factory is asked for anything.
TEST_F (XTaldorDSPDeviceModel, ControllerElementOfAnotherKindFailsBeforeTheFactory)
{
    int asked = 0;
    // Both makers return null, so a read that did ask them would fail as well. The counter is what
    // tells a refusal by ID from a failed creation.
    schematics.add (6200999, [&asked]() -> XBaseObject* { ++asked; return nullptr; });
    schematics.add (130020, [&asked]() -> XBaseObject* { ++asked; return nullptr; });

    // The constant is cast because the braced list needs one element type, and the other entries
    // are plain int literals.
    for (const KorvelObjectID id : { 6200999, 130020, (int) C_processorID, 9999999 })
    {
        XLogCapture log;
        EXPECT_EQ (read ("", controllerElement ("Panel", id)), nullptr) << id;
        EXPECT_TRUE (log.XgetText().contains ("which is no control device")) << id;
    }
    EXPECT_EQ (asked, 0);

    // The other side of the check: these IDs must pass, so a test that refused everything would
    // not go unnoticed.
    for (const KorvelObjectID id : { 700165, 701003, 701012, 701015, 701029, 701032 })
        EXPECT_NE (read ("", controllerElement ("Panel", id)), nullptr) << id;
}

TEST_F (XTaldorDSPDeviceModel, ControllerThatDoesNotReadFailsTheLoad)
{
    XLogCapture log;
    // The controller's own ID, 701003, is among the accepted ones, so the kind check passes. The
    // load fails on the page inside it, and that failure has to travel up to the device.
    const String page ("<TALDOR_PANEL DEF_ID=\"6200998\"/>");
    EXPECT_EQ (read ("", "<TALDOR_CONTROL_DEVICE DEF_ID=\"701003\">" + page + "</TALDOR_CONTROL_DEVICE>"), nullptr);
    EXPECT_TRUE (log.XgetText().contains ("Cannot load the default control device"));
}

TEST_F (XTaldorDSPDeviceModel, CANControllerFollowsTheModel)
{
    const String can ("<CAN_CONTROLLER DEF_ID=\"130025\" NAME=\"Bus\"></CAN_CONTROLLER>");

    auto* withCAN = read ("", can);
    ASSERT_NE (withCAN, nullptr);
    ASSERT_NE (withCAN->XgetAssociatedCANControllerContainer(), nullptr);
    EXPECT_TRUE (elementText (*withCAN).contains ("<CAN_CONTROLLER"));

    // Same model, no element: after a load the element decides, so the container is absent here
    // although a newly added device of this model has one.
    auto* withoutElement = read ("");
    ASSERT_NE (withoutElement, nullptr);
    EXPECT_EQ (withoutElement->XgetAssociatedCANControllerContainer(), nullptr);

    // The same element given to a model without CAN is ignored, not an error: the device loads,
    // has no container and does not write the element back.
    auto* withoutCAN = read ("", can, C_plainProcessorID);
    ASSERT_NE (withoutCAN, nullptr);
    EXPECT_EQ (withoutCAN->XgetAssociatedCANControllerContainer(), nullptr);
    EXPECT_FALSE (elementText (*withoutCAN).contains ("CAN_CONTROLLER"));

    // A new device of a CAN model has its (empty) controller at once.
    EXPECT_NE (addProcessor (false).XgetAssociatedCANControllerContainer(), nullptr);
    EXPECT_EQ (addProcessor (false, C_plainProcessorID).XgetAssociatedCANControllerContainer(), nullptr);
}

TEST_F (XTaldorDSPDeviceModel, SchematicElementMakesOnlyASchematic)
{
    XLogCapture log;
    // The schematic element carries the device's own ID, which names an object that can be created
    // but is no schematic. Being creatable must not be enough for the load to take it.
    const auto element = parseElement ("<TALDOR_DSP_DEVICE DEF_ID=\"701008\"><SCHEMATIC DEF_ID=\"701008\"></SCHEMATIC></TALDOR_DSP_DEVICE>");
    std::unique_ptr<XTaldorDSPDevice> device (dynamic_cast<XTaldorDSPDevice*> (XBaseObject::XcreateObject (C_processorID, nullptr, nullptr)));
    ASSERT_NE (device, nullptr);
    EXPECT_FALSE (device->XloadXML (element.get()));
}

//==============================================================================
TEST_F (XTaldorDSPDeviceModel, AssociationTakesEachProjectControllerOnce)
{
    auto& device = addProcessor (false);
    auto& other = addProcessor (false);
    auto& controller = addController ("Lobby");

    // Wrong kind and null are refused by return value and leave no entry behind, as the single ID
    // expected further down shows.
    EXPECT_FALSE (device.XaddAssociatedControlDevice (&other));
    EXPECT_FALSE (device.XaddAssociatedControlDevice (nullptr));
    EXPECT_TRUE (device.XaddAssociatedControlDevice (&controller));
    EXPECT_FALSE (device.XaddAssociatedControlDevice (&controller));
    EXPECT_TRUE (device.XcheckIncludedControlDevice (&controller));
    EXPECT_TRUE (device.XhasAssociatedControlDevice());
    EXPECT_EQ (ids (device), Array<int> ({ (int) controller.XgetComponentID() }));

    EXPECT_FALSE (device.XremoveAssoicatedControlDevice (&other));
    EXPECT_TRUE (device.XremoveAssoicatedControlDevice (&controller));
    EXPECT_FALSE (device.XremoveAssoicatedControlDevice (&controller));
    EXPECT_FALSE (device.XhasAssociatedControlDevice());
    // Removal leaves a truly empty list; without a default controller there is no 65535 entry
    // either.
    EXPECT_TRUE (ids (device).isEmpty());
}

TEST_F (XTaldorDSPDeviceModel, RegenerationKeepsAnEmptyEntryForAMissingController)
{
    auto& kept = addController ("Lobby");
    // The IDs are 65535, the kept controller's and 40, and the last one matches no controller
    // added to the project.
    auto* device = read ("PALVET_ID=\"" + String (kept.XgetComponentID()) + " 40\"", controllerElement ("Panel"));
    ASSERT_NE (device, nullptr);

    device->XreGenerateAssociatedControlDeviceObject();
    // The object list keeps the positions of the ID list, so a missing controller is a null entry
    // and not a shorter list. Whoever walks it has to test each pointer.
    const auto list = device->XgetAssociatedControlDeviceList();
    ASSERT_EQ (list.size(), 3);
    EXPECT_EQ (list[0], device->XgetDefaultControlDevice());
    EXPECT_EQ (list[1], &kept);
    EXPECT_EQ (list[2], nullptr);
}

TEST_F (XTaldorDSPDeviceModel, CloneCopiesOptionsAndDefaultControllerButNotTheAssociations)
{
    // Source and target differ in option, controller name and IDs, so every value checked after
    // the clone shows which side it came from.
    auto* source = read ("CONTROLLER_OPTION=\"TRUE\" PALVET_ID=\"12 40\"", controllerElement ("Panel"));
    auto* target = read ("PALVET_ID=\"7\"", controllerElement ("Old"));
    ASSERT_NE (source, nullptr);
    ASSERT_NE (target, nullptr);

    source->XobjectClone (target, true);

    EXPECT_TRUE (target->XhasControllerOption());
    ASSERT_NE (target->XgetDefaultControlDevice(), nullptr);
    EXPECT_EQ (target->XgetDefaultControlDevice()->XgetComponentName(), "Panel");
    // The copy is an object of its own, not a pointer shared by both devices.
    EXPECT_NE (target->XgetDefaultControlDevice(), source->XgetDefaultControlDevice());
    // The target keeps its own 7 and takes neither 12 nor 40, while 65535 stays in front for the
    // replaced default controller.
    EXPECT_EQ (ids (*target), Array<int> ({ 65535, 7 }));
    // Neither element had a CAN_CONTROLLER, so both devices were loaded without a container; the
    // clone leaves the target with one.
    EXPECT_NE (target->XgetAssociatedCANControllerContainer(), nullptr);
    EXPECT_TRUE (project.calls.contains ("regenerate controllers"));

    // A source without a default controller takes the target's away, and its entry with it.
    auto* bare = read ("");
    ASSERT_NE (bare, nullptr);
    bare->XobjectClone (target, true);
    EXPECT_EQ (target->XgetDefaultControlDevice(), nullptr);
    EXPECT_EQ (ids (*target), Array<int> ({ 7 }));
}

TEST_F (XTaldorDSPDeviceModel, CloneIntoAnotherKindIsRefused)
{
    auto& device = addProcessor (false);
    auto& controller = addController ("Lobby");
    XLogCapture log;
    device.XobjectClone (&controller, true);
    EXPECT_TRUE (log.XgetText().contains ("XTaldorDSPDevice::XobjectClone: Invalid object type!"));
}

//==============================================================================
TEST_F (XTaldorDSPDeviceModel, OptionRowsFollowTheModel)
{
    auto& device = addProcessor (false);
    auto& plain = addProcessor (false, C_plainProcessorID);
    device.XsetScheduleOption (true);

    XPropertyDataList list, plainList;
    ASSERT_TRUE (device.XloadPropertyAttributes (list, false, false));
    ASSERT_TRUE (plain.XloadPropertyAttributes (plainList, false, false));

    // Row 166 is the schedule option and row 167 the controller option; label 721 is the text for
    // on and 269 for off. Just the first was switched on, so the two rows must differ. On the
    // plain model both values are void, meaning the rows are not offered.
    EXPECT_EQ (list.XgetData ((KorvelPropertyID) 166).toString(), XLabelText::XgetLabel (721));
    EXPECT_EQ (list.XgetData ((KorvelPropertyID) 167).toString(), XLabelText::XgetLabel (269));
    EXPECT_TRUE (plainList.XgetData ((KorvelPropertyID) 166).isVoid());
    EXPECT_TRUE (plainList.XgetData ((KorvelPropertyID) 167).isVoid());
}

TEST_F (XTaldorDSPDeviceModel, OptionEditsAskTheProjectFirst)
{
    auto& device = addProcessor (false);
    auto& other = addProcessor (false);
    // Answers "no" to each question until the answer is changed, and keeps the shown texts in
    // order.
    XModelTest::XScriptedResponder boxes (false);
    var on (XLabelText::XgetLabel (721)), off (XLabelText::XgetLabel (269));

    // Already off: nothing to do, nothing shown.
    EXPECT_FALSE (device.XupdatePropertyAttributes ((KorvelPropertyID) 166, off));
    EXPECT_TRUE (boxes.texts.isEmpty());

    // A site manager with a scheduler forbids it.
    project.siteManager = true;
    EXPECT_FALSE (device.XupdatePropertyAttributes ((KorvelPropertyID) 166, on));
    // Comparing the whole array also proves that one message was shown and no question about
    // another processor followed.
    EXPECT_EQ (boxes.texts, StringArray (XLiteral::XgetString (286)));
    EXPECT_FALSE (device.XhasScheduleOption());
    // Must be reset, or the next edit would stop at the site manager again and never reach the
    // question about the other processor.
    project.siteManager = false;

    // Another processor has it: asked, and "no" changes nothing.
    other.XsetScheduleOption (true);
    EXPECT_FALSE (device.XupdatePropertyAttributes ((KorvelPropertyID) 166, on));
    // Index 1, because the site manager's message is still at index 0.
    EXPECT_EQ (boxes.texts[1], XLiteral::XgetString (282));
    EXPECT_TRUE (other.XhasScheduleOption());

    // "Yes" moves it here.
    boxes.answer = true;
    EXPECT_TRUE (device.XupdatePropertyAttributes ((KorvelPropertyID) 166, on));
    EXPECT_TRUE (device.XhasScheduleOption());
    EXPECT_FALSE (other.XhasScheduleOption());

    // The controller option has no site-manager test and its own question.
    project.siteManager = true;
    other.XsetControllerOption (true);
    EXPECT_TRUE (device.XupdatePropertyAttributes ((KorvelPropertyID) 167, on));
    EXPECT_EQ (boxes.texts.strings.getLast(), XLiteral::XgetString (283));
    EXPECT_TRUE (device.XhasControllerOption());
    EXPECT_FALSE (other.XhasControllerOption());

    var anything ("x");
    EXPECT_FALSE (device.XupdatePropertyAttributes ((KorvelPropertyID) 9001, anything));
}

//==============================================================================
TEST_F (XTaldorDSPDeviceModel, EditorNeedsASchematic)
{
    auto& device = addProcessor (false);
    // The last argument leaves this processor without a schematic, which is the case the failing
    // calls below need.
    auto& bare = addProcessor (false, C_processorID, false);
    int made = 0;
    schematics.add (220001, [&made]() -> XBaseObject* { ++made; return new XModelTest::XTestDocument(); });

    Array<XBaseObject*> editors;
    // Starts with a different value, so that finding the single type afterwards proves the call
    // set it.
    KorvelEditingPanelType type = KorvelEditingPanelMultiPage;
    EXPECT_TRUE (device.XcreateObjectEditor (&project, type, editors));
    EXPECT_EQ (type, KorvelEditingPanelSingle);
    EXPECT_EQ (editors.size(), 1);

    String logged;
    {
        // The inner scope ends the capture after the two failing calls; the text is copied out
        // first because it is checked later.
        XLogCapture log;
        EXPECT_FALSE (bare.XcreateObjectEditor (&project, type, editors));
        std::unique_ptr<XBaseObject> none (device.XcreateObjectEditorForChild (&project, &bare));
        EXPECT_EQ (none, nullptr);
        logged = log.XgetText();
    }
    EXPECT_TRUE (logged.contains ("XTaldorDSPDevice::XcreateObjectEditor: Not able to obtain schematic for device"));
    EXPECT_TRUE (logged.contains ("XTaldorDSPDevice->XcreateObjectEditorForChild: Child not found!"));

    std::unique_ptr<XBaseObject> editor (device.XcreateObjectEditorForChild (&project, device.XgetSchematic()));
    EXPECT_NE (editor, nullptr);
    // One document from the first editor call and one from the child editor. The two refused calls
    // must not have made any.
    EXPECT_EQ (made, 2);
    // Editors put into the array belong to the caller, so they are deleted here; the one made for
    // the child is held by a unique_ptr.
    for (auto* e : editors)
        delete e;
}

TEST_F (XTaldorDSPDeviceModel, DefaultChildIsTheModelsTemplateSchematic)
{
    auto& device = addProcessor (false, C_processorID, false);
    auto* made = dynamic_cast<FakeSchematicContainer*> (device.XcreateDefaultChild());
    ASSERT_NE (made, nullptr);
    // The new schematic is already the device's child, so the returned pointer is borrowed and not
    // deleted here.
    EXPECT_EQ (device.XgetSchematic(), made);
    EXPECT_TRUE (made->journal->calls.contains ("resource processor_schematic_xml"));
    EXPECT_TRUE (made->journal->calls.contains ("panel HW"));
    EXPECT_TRUE (made->journal->calls.contains ("dsp type 1 1"));

    // A template that does not load leaves the device without a child.
    auto& failing = addProcessor (false, C_processorID, false);
    // Set after the first device has its schematic, so just the second creation meets a template
    // that fails to load.
    schematics.journal->script.failResource = true;
    XLogCapture log;
    EXPECT_EQ (failing.XcreateDefaultChild(), nullptr);
    EXPECT_EQ (failing.XgetNumberOfChild(), 0);
    EXPECT_TRUE (log.XgetText().contains ("XCabrelonDSPDevice::XcreateDefaultChild: Error creating child schematic"));
}

TEST_F (XTaldorDSPDeviceModel, PresetTriggerCardGoesInUnlessTheModulesAreFixed)
{
    const String card ("card 65520 32 8");
    ASSERT_NE (addProcessor (false, C_triggerProcessorID, false).XcreateDefaultChild(), nullptr);
    EXPECT_TRUE (schematics.journal->calls.contains (card));

    // The journal still holds the card of the trigger processor; without clearing it the check at
    // the end would find that old entry.
    schematics.journal->calls.clear();
    // Requiring a schematic from both models shows that the card is missing by rule and not
    // because the creation failed.
    ASSERT_NE (addProcessor (false, C_fixedProcessorID, false).XcreateDefaultChild(), nullptr);
    ASSERT_NE (addProcessor (false, C_plainProcessorID, false).XcreateDefaultChild(), nullptr);
    EXPECT_FALSE (schematics.journal->calls.contains (card));
}

TEST_F (XTaldorDSPDeviceModel, ModuleRequestsClimbWithTheDevicesComponentID)
{
    auto& device = addProcessor (false);
    String name ("Volume");
    const String id (device.XgetComponentID());

    device.XgetSchematic();
    // The 999 passed in is replaced on the way up by the device's component ID: set with 3, 999,
    // 17 and Volume arrives at the project as "set 3", the device's ID, "17 Volume". The 3 and the
    // 17 pass through unchanged.
    EXPECT_TRUE (device.XpropagateParentCheck3rdPartyControlConfigNameRequest (999, name));
    project.countAnswer = 4;
    EXPECT_EQ (device.XpropagateParentCheck3rdPartyControlConfigCountRequest (999), 4);
    EXPECT_TRUE (device.XpropagateParentSet3rdPartyControlConfigRequest (3, 999, 17, name));
    EXPECT_TRUE (device.XpropagateParentRemove3rdPartyControlConfigRequest (3, 999, 17));

    const StringArray expected { String ("check name " + id + " Volume"), String ("check count " + id),
                                 String ("set 3 " + id + " 17 Volume"), String ("remove 3 " + id + " 17") };
    // Comparing the full list checks the order too, and that no request reached the project twice.
    EXPECT_EQ (project.calls, expected);
}

TEST_F (XTaldorDSPDeviceModel, DrawingShowsABoxPerOptionThatIsOn)
{
    auto& device = addProcessor (false);
    // Every drawing starts with the same origin, extent and handle in a file of its own, so two
    // results differ just by the options set between the calls.
    const auto draw = [&device]
    {
        const File file (File::createTempFile ("dxf"));
        {
            // The stream lives in an inner block so that it is closed, and its buffer written out,
            // before the file is read back.
            FileOutputStream stream (file);
            Point<int> origin (0, 500), extent;
            unsigned int handle = 100;
            EXPECT_TRUE (device.XprintDXFAttribute (&stream, &origin, &extent, handle, 0));
        }
        const String text = file.loadFileAsString();
        file.deleteFile();
        return text;
    };

    // Each box is a filled rounded rectangle and its text.
    const auto count = [] (const String& text, const String& entity)
    {
        int found = 0;
        for (int at = text.indexOf ("\n" + entity + "\n"); at >= 0; at = text.indexOf (at + 1, "\n" + entity + "\n"))
            ++found;
        return found;
    };

    // The drawing without options is the baseline, since it may hold such entities of its own.
    // With both options on, each count must be exactly two higher.
    const String plain = draw();
    device.XsetControllerOption (true);
    const String one = draw();
    device.XsetScheduleOption (true);
    const String two = draw();
    EXPECT_EQ (count (one, "MTEXT"), count (plain, "MTEXT") + 1);
    EXPECT_EQ (count (one, "HATCH"), count (plain, "HATCH") + 1);
    EXPECT_EQ (count (two, "MTEXT"), count (plain, "MTEXT") + 2);
    EXPECT_EQ (count (two, "HATCH"), count (plain, "HATCH") + 2);
}
