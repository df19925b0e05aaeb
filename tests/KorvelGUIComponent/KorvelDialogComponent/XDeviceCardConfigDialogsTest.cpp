#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupCardTestSupport.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceCardConfigDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceCardConfigWarningDialog.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelContainer/XSchematicContainer.h"
#include "KorvelDataModel/KorvelDevice/XTaldorDSPDevice.h"
#include "KorvelUtility/XLiteral.h"

// The card configuration dialog on Taldor DSP devices of a real project, and the warning dialog
// comparing a project device with a unit on the network, each in a modal window: sections and
// heights by model, choices applied to the device and its schematic, refusals that show the
// device's value again, the role move, the marked mismatches and their pixels.
using namespace XDeviceSetupCardTest;

namespace
{

    class XDeviceCardConfigDialogs : public XWidgetTest::XModalDialogFixture
    {
    protected:
        void SetUp() override
        {
            PALVET_REQUIRE_DISPLAY();
            XWidgetTest::XModalDialogFixture::SetUp();
            ASSERT_TRUE (definitions.loaded);
            project.reset (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (XProjectContainer::C_objectID, nullptr, nullptr)));
            ASSERT_NE (project, nullptr);
        }

        void TearDown() override
        {
            XWidgetTest::XModalDialogFixture::TearDown();
            XDeviceCardConfigDialog::XclearInstance();
            XDeviceCardConfigWarningDialog::XclearInstance();
            project.reset();
            unit.reset();
        }

        // A processor of the project as the designer drops it, with its default schematic when asked.
        XTaldorDSPDevice& addProcessor (KorvelObjectID model, bool withSchematic = true)
        {
            auto* device = dynamic_cast<XTaldorDSPDevice*> (XBaseObject::XcreateObject (model, project.get(), nullptr));
            EXPECT_NE (device, nullptr);
            project->XaddChild (device);
            EXPECT_TRUE (device->XreConstructIOPointsFromDefinition());
            if (withSchematic)
                EXPECT_NE (device->XcreateDefaultChild(), nullptr);
            return *device;
        }

        static XSchematicContainer* schematicOf (XTaldorDSPDevice& device)
        {
            for (auto* child : device.XgetAllChildrenArray())
                if (auto* schematic = dynamic_cast<XSchematicContainer*> (child))
                    return schematic;
            return nullptr;
        }

        // The user's pick of an option of the box.
        static void pick (XStringComboBox& box, const String& text)
        {
            const int option = box.XgetOptionTexts().indexOf (text);
            ASSERT_GE (option, 0) << text;
            box.XgetComboBox().setSelectedItemIndex (option + 1, sendNotificationSync);
        }

        XCardDefinitions definitions;
        std::unique_ptr<XProjectContainer> project;
        std::unique_ptr<XTaldorUnit> unit;
    };
}

//==============================================================================
// A model of 8 slots: rows "Card Slot 1" to 8 at 105 + 25 i, the IO section 230 high, the Dante
// section 10 below it, then the project roles; Ok closes the window with 0.
TEST_F (XDeviceCardConfigDialogs, SectionsOfAnEightSlotModel)
{
    auto& device = addProcessor (C_model8ID);
    auto* dialog = XDeviceCardConfigDialog::XgetInstance();
    EXPECT_EQ (dialog, XDeviceCardConfigDialog::XgetInstance());
    dialog->XsetupDialog (&device);
    auto& screen = dialog->XgetScreen();

    EXPECT_EQ (8, screen.XgetSlotCount());
    EXPECT_EQ (80, screen.XgetIOSection().top);
    EXPECT_EQ (230, screen.XgetIOSection().height);
    EXPECT_EQ (320, screen.XgetDanteSection().top);
    EXPECT_EQ (385, screen.XgetProjectSection().top);
    EXPECT_EQ (180, screen.XgetProjectSection().height);
    EXPECT_EQ (575, screen.getHeight());
    for (int slot = 0; slot < 24; ++slot)
        EXPECT_EQ (slot < 8, screen.XgetSlotCombo (slot).XgetPropertyUI()->isVisible()) << slot;
    EXPECT_EQ (114 + 7, screen.XgetSlotCombo (7).XgetPropertyID());

    xshow (*dialog, XLabelText::XgetLabel (674));
    EXPECT_EQ (Rectangle<int> (195, 80 + 25 + 25 * 7, dialog->getWidth() - 265, 20), screen.XgetSlotCombo (7).XgetPropertyUI()->getBounds());
    const auto pixels = xscreenshotPixels (screen, "device-card-config-dialog", { { 20, 200 }, { 50, 200 } });
    EXPECT_EQ (C_background, pixels[0]);
    EXPECT_EQ (C_frame, pixels[1]);

    GuiTestSupport::click (dialog->XgetOkButton());
    EXPECT_EQ (0, xresult());
}

// Cards chosen reach the device and its schematic's card modules; "None" empties the slot and
// takes its card module out of the schematic.
TEST_F (XDeviceCardConfigDialogs, SlotChoicesReachTheDeviceAndItsSchematic)
{
    auto& device = addProcessor (C_model8ID);
    auto* schematic = schematicOf (device);
    ASSERT_NE (schematic, nullptr);
    auto* dialog = XDeviceCardConfigDialog::XgetInstance();
    dialog->XsetupDialog (&device);
    xshow (*dialog, XLabelText::XgetLabel (674));
    auto& screen = dialog->XgetScreen();

    KorvelObjectID module = 0;
    bool input = false;
    int points = 0, x = 0, y = 0;

    pick (screen.XgetSlotCombo (0), "Analog Input 8 Channel");
    pick (screen.XgetSlotCombo (1), "Analog Input 8 Channel");
    EXPECT_EQ (String ("CARDTEST_ANALOG_IN_8"), device.XgetOptionCardName (1));
    EXPECT_TRUE (schematic->XgetCardModuleDetail (1, module, input, points, x, y));
    pick (screen.XgetSlotCombo (2), "Analog Output 2 Channel");
    EXPECT_EQ (String ("CARD_ANALOG_OUT_2"), device.XgetOptionCardName (2));
    EXPECT_TRUE (responder.texts.isEmpty());

    pick (screen.XgetSlotCombo (0), "None");
    EXPECT_TRUE (device.XgetOptionCardName (0).isEmpty());
    EXPECT_FALSE (schematic->XgetCardModuleDetail (1, module, input, points, x, y));
    EXPECT_EQ (String ("None"), screen.XgetSlotCombo (0).XgetComboBox().getText());
}

// The model takes at most 16 analog inputs: two 8-input cards fill it, and a third is refused
// with a warning naming the limit; the slot shows its card again and neither the device, its IO
// points nor its schematic changed.
TEST_F (XDeviceCardConfigDialogs, AnalogInputLimitRefusesAThirdEightInputCard)
{
    auto& device = addProcessor (C_model8ID);
    auto* schematic = schematicOf (device);
    ASSERT_NE (schematic, nullptr);
    auto* dialog = XDeviceCardConfigDialog::XgetInstance();
    dialog->XsetupDialog (&device);
    xshow (*dialog, XLabelText::XgetLabel (674));
    auto& screen = dialog->XgetScreen();

    pick (screen.XgetSlotCombo (0), "Analog Input 8 Channel");
    pick (screen.XgetSlotCombo (1), "Analog Input 8 Channel");
    ASSERT_TRUE (responder.texts.isEmpty());
    EXPECT_EQ (8, device.XgetNumberOfIOPointsForType (0, KorvelIOCardAudio, true));
    EXPECT_EQ (8, device.XgetNumberOfIOPointsForType (1, KorvelIOCardAudio, true));
    const int inputsBefore = device.XgetNumberOfInputConnection();

    pick (screen.XgetSlotCombo (2), "Analog Input 8 Channel");
    ASSERT_EQ (1, responder.texts.size());
    EXPECT_EQ (std::vector<KorvelMessageBoxKind> { KorvelMessageBoxWarning }, responder.kinds);
    EXPECT_EQ (XLiteral::XgetString (412) + "16" + XLiteral::XgetString (414), responder.texts[0]);
    EXPECT_TRUE (responder.texts[0].endsWith ("16."));

    EXPECT_EQ (String ("None"), screen.XgetSlotCombo (2).XgetComboBox().getText());
    EXPECT_TRUE (device.XgetOptionCardName (2).isEmpty());
    EXPECT_EQ (0, device.XgetNumberOfIOPointsForType (2, KorvelIOCardAudio, true));
    EXPECT_EQ (inputsBefore, device.XgetNumberOfInputConnection());
    KorvelObjectID module = 0;
    bool input = false;
    int points = 0, x = 0, y = 0;
    EXPECT_FALSE (schematic->XgetCardModuleDetail (3, module, input, points, x, y));
    EXPECT_TRUE (schematic->XgetCardModuleDetail (2, module, input, points, x, y));

    // An output card is outside the input limit.
    pick (screen.XgetSlotCombo (2), "Analog Output 2 Channel");
    EXPECT_EQ (1, responder.texts.size());
    EXPECT_EQ (String ("CARD_ANALOG_OUT_2"), device.XgetOptionCardName (2));
}

// Without a schematic the 48 kHz lists are offered: the 48 kHz Dante card, not the 96 kHz one.
// A device whose card is not among a slot's choices shows no choice there, not the card of the
// device shown before.
TEST_F (XDeviceCardConfigDialogs, ListsAtTheSchematicRateAndNoStaleChoice)
{
    auto& first = addProcessor (C_model8ID);
    auto& second = addProcessor (C_model4ID, false);
    auto* dialog = XDeviceCardConfigDialog::XgetInstance();
    auto& screen = dialog->XgetScreen();

    dialog->XsetupDialog (&first);
    pick (screen.XgetSlotCombo (0), "Analog Input 8 Channel");
    EXPECT_EQ (String ("Analog Input 8 Channel"), screen.XgetSlotCombo (0).XgetComboBox().getText());

    ASSERT_TRUE (second.XupdateCardSlotFromCardID (0, C_dante48ID));
    dialog->XsetupDialog (&second);
    EXPECT_TRUE (screen.XgetDanteCombo().XgetOptionTexts().contains ("Dante 64x64 (48kHz)"));
    EXPECT_FALSE (screen.XgetDanteCombo().XgetOptionTexts().contains ("Dante 32x32 (96kHz)"));
    EXPECT_FALSE (screen.XgetSlotCombo (0).XgetOptionTexts().contains (XDeviceCardScreenParts::XgetBoardDescription (C_dante48ID)));
    EXPECT_EQ (String(), screen.XgetSlotCombo (0).XgetComboBox().getText());
    EXPECT_EQ (String ("None"), screen.XgetSlotCombo (1).XgetComboBox().getText());
    EXPECT_FALSE (screen.XgetProjectSection().shown);
}

// Turning the scheduler on while another device holds it asks first; No keeps both roles and the
// box shows "Disable" again.
TEST_F (XDeviceCardConfigDialogs, ARoleMoveAnsweredNoKeepsBoth)
{
    auto& holder = addProcessor (C_model8ID);
    auto& other = addProcessor (C_model8ID);
    holder.XsetScheduleOption (true);
    ASSERT_TRUE (holder.XhasScheduleOption());

    auto* dialog = XDeviceCardConfigDialog::XgetInstance();
    dialog->XsetupDialog (&other);
    auto& screen = dialog->XgetScreen();
    EXPECT_EQ (String ("Disable"), screen.XgetSchedulerCombo().XgetComboBox().getText());

    responder.answer = false;
    pick (screen.XgetSchedulerCombo(), "Enable as Master");
    EXPECT_EQ (StringArray (XLiteral::XgetString (282)), responder.texts);
    EXPECT_TRUE (holder.XhasScheduleOption());
    EXPECT_FALSE (other.XhasScheduleOption());
    EXPECT_EQ (String ("Disable"), screen.XgetSchedulerCombo().XgetComboBox().getText());
}

//==============================================================================
// The warning: a 4-slot unit against its design; slot 3 carded in the design only is red with
// pink fields; a reported board that lists the design's card as affiliated matches; the IO
// section is 175 high and the Dante section starts at 195.
TEST_F (XDeviceCardConfigDialogs, WarningMarksTheSlotsThatDiffer)
{
    XUnitReport report;
    report.model = C_model4;
    report.cardTypes = { { 0, C_typeAnalogIn2Plus } };
    unit = std::make_unique<XTaldorUnit> (report);
    ASSERT_TRUE (unit->ready());

    auto& design = addProcessor (C_model4ID);
    ASSERT_TRUE (design.XupdateCardSlotFromCardID (0, C_analogIn2ID));
    ASSERT_TRUE (design.XupdateCardSlotFromCardID (2, C_analogIn2ID));

    auto* dialog = XDeviceCardConfigWarningDialog::XgetInstance();
    dialog->XsetupDialog (&design, &unit->physical());
    auto& screen = dialog->XgetScreen();
    EXPECT_EQ (175, screen.XgetIOSection().height);
    EXPECT_EQ (195, screen.XgetDanteSection().top);
    EXPECT_EQ (305, screen.getHeight());

    EXPECT_TRUE (screen.XisMatching (0));
    EXPECT_TRUE (screen.XisMatching (1));
    EXPECT_FALSE (screen.XisMatching (2));
    EXPECT_TRUE (screen.XisMatching (3));
    EXPECT_TRUE (screen.XisMatching (XDeviceCardConfigWarningScreen::C_danteRow));
    EXPECT_EQ (String ("Empty Slot"), screen.XgetPhysicalField (2).getText());
    EXPECT_EQ (String ("Analog Input 2 Channel"), screen.XgetDesignField (2).getText());
    EXPECT_EQ (String ("Analog Input 2 Plus"), screen.XgetPhysicalField (0).getText());
    EXPECT_EQ (String ("Empty Slot"), screen.XgetDesignField (1).getText());
    EXPECT_FALSE (screen.XgetPhysicalField (4).isVisible());

    xshow (*dialog, XLabelText::XgetLabel (700));
    const int a = (screen.getWidth() - 265) / 2;
    const int row2 = screen.XgetSlotRowTop (2), row0 = screen.XgetSlotRowTop (0);
    const uint32 pink = Colours::pink.getARGB();
    const auto pixels = xscreenshotPixels (screen, "device-card-config-warning", { { 195 + a - 4, row2 + 10 }, { a + 205 + a - 4, row2 + 10 },
                                                                                  { 195 + a - 4, row0 + 10 }, { 20, 100 }, { 50, 100 } });
    EXPECT_EQ (pink, pixels[0]);
    EXPECT_EQ (pink, pixels[1]);
    EXPECT_EQ (C_disabledField, pixels[2]);
    EXPECT_EQ (C_background, pixels[3]);
    EXPECT_EQ (C_frame, pixels[4]);
    EXPECT_GT (xcountReddish (screen, { 75, row2, 120, 20 }), 10);
    EXPECT_EQ (0, xcountReddish (screen, { 75, row0, 120, 20 }));

    GuiTestSupport::click (dialog->XgetOkButton());
    EXPECT_EQ (0, xresult());
}
