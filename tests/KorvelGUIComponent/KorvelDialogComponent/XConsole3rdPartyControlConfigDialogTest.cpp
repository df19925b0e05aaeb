#include "KorvelJuceHeader.h"
#include "KorvelUtility/XLabelText.h"
#include "PalvetDialogTestSupport.h"
#include "KorvelGUIComponent/XControlViewTestSupport.h"
#include "KorvelDataModel/XControlBaseTestKind.h"
#include "KorvelDataModel/XProjectTestSupport.h"
#include "KorvelDataModel/KorvelContainer/XSchematicContainer.h"
#include "KorvelDataModel/KorvelDSP/XDSP3rdPartyControlList.h"
#include "KorvelDataModel/KorvelDSP/XDSPModuleComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsole3rdPartyControlConfigDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsole3rdPartyControlConfigScreen.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelUtility/KorvelGUIUtility/XModalDialog.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XMessageBox.h"

#include <gtest/gtest.h>
#include <vector>

using namespace GuiTestSupport;

/*  The 3rd-party control object name dialog in its modal window, for a control bound to a module
    of a Taldor DSP processor in a real project: the processor's default schematic, its "Input"
    module and that module's gain on one channel. The names the dialog sets climb through the
    module, the schematic, the processor and the project and come back down to the module, where
    the schematic keeps them and the project lists them. */
namespace
{
    // The default schematic's "Input" module: its component ID, its definition's name and the
    // gain it has per channel (a parameter that takes a 3rd-party name).
    constexpr uint16 C_inputModuleID = 10;
    const char* const C_inputDefinitionName = "InAVkr_0";
    constexpr uint8 C_gainParameter = 0;
    constexpr uint8 C_muteParameter = 1;
    constexpr uint8 C_gainChannel = 2;
    constexpr int C_createID = 2;

    class X3rdPartyNameDialogTest : public XProjectTest::ProjectFixture
    {
    protected:
        void SetUp() override
        {
            PALVET_REQUIRE_DISPLAY();
            looks = std::make_unique<PalvetDialogTest::ScopedTouchLooks>();
            XGUIConstant::XinitializeConstant();
            XMessageBox::XsetResponder (&responder);
            XModalDialog::XaddDialogResultListener (&owner);

            useRealSchematics();
            device = &addProcessor (*project);
            device->XsetName ("Rack 7");
            schematic = device->XgetSchematic();
            ASSERT_NE (schematic, nullptr);
            module = dynamic_cast<XDSPModuleComponent*> (schematic->XgetChildComponent (C_inputModuleID));
            ASSERT_NE (module, nullptr);
            ASSERT_EQ (module->XgetModuleDefinitionName(), C_inputDefinitionName);
        }

        void TearDown() override
        {
            closeModalComponents();
            XModalDialog::XremoveDialogResultListener (&owner);
            XConsole3rdPartyControlConfigDialog::XclearInstance();
            controls.clear();
            XMessageBox::XsetResponder (nullptr);
            looks.reset();
        }

        // A control of the module's gain on the channel, offline on the module, its address of
        // the DSP family.
        XControlBaseComponent& xcontrol (KorvelDSPType family = KorvelDSPTypeTaldor)
        {
            auto* address = new XDSPKorvelParameterID();
            address->XsetDSPDeviceType (family);
            address->XsetModuleDefinitionName (C_inputDefinitionName);
            address->XsetModulePermID (C_inputModuleID);
            address->XsetDSPModType (0);
            address->XsetDSPChannelID (C_gainChannel);
            address->XsetDSPAuxID (0);
            address->XsetDSPParamID (C_gainParameter);
            address->XregenerateProxyKey();
            address->XregenerateParamKey();
            auto control = std::make_unique<XControlBaseTest::XTestControlKind>();
            EXPECT_TRUE (control->XaddDSPParameter (address));
            control->XconnectOfflineDataValueMode (module);
            controls.push_back (std::move (control));
            return *controls.back();
        }

        XConsole3rdPartyControlConfigScreen& xopen (XControlBaseComponent& control)
        {
            dialog = dynamic_cast<XConsole3rdPartyControlConfigDialog*> (XConsole3rdPartyControlConfigDialog::Xsetup3rdPartyControlConfigDialog (&control));
            EXPECT_NE (dialog, nullptr);
            XModalDialog::XdisplayModalDialog (dialog, XLabelText::XgetLabel (477), true, true, C_createID);
            EXPECT_TRUE (pumpUntil ([this] { return dialog->isShowing(); }));
            pumpMessages (30);
            return *XConsole3rdPartyControlConfigDialog::XgetScreen();
        }

        TextEditor& xname()    { return XConsole3rdPartyControlConfigDialog::XgetScreen()->XgetNameEditor(); }

        // Types into the name field, its text selected first, as the user does.
        // With Return pressed before any message is delivered: a late focus-loss notice of the
        // window would otherwise take the name and move the focus before Return arrives.
        void xtype (const String& text, bool pressReturn = false)
        {
            ASSERT_TRUE (takeFocus (xname()));
            xname().selectAll();
            if (text.isEmpty())
                pressKey (xname(), KeyPress (KeyPress::deleteKey));
            else
                typeText (xname(), text);
            if (pressReturn)
                pressKey (xname(), KeyPress (KeyPress::returnKey));
            ASSERT_TRUE (pumpPosted());
        }

        static int xkey (uint8 parameter = C_gainParameter)
        {
            return XDSP3rdPartyControlList::XmakeKey (0, C_gainChannel, 0, parameter);
        }

        // The gain's name as the schematic's module keeps it; the project's list of every
        // 3rd-party control shows the same.
        String xstored()
        {
            String kept;
            module->Xget3rdPartyConfigName (xkey(), kept);
            EXPECT_EQ (xlisted(), kept);
            return kept;
        }

        // The gain's entry in the project's list, tagged with the processor and the module.
        String xlisted()
        {
            Array<XDSP3rdPartyConfigData*> list;
            project->XfillProject3rdPartyControlConfigList (list);
            for (auto* entry : list)
            {
                const auto& listing = entry->XgetListing();
                if (listing.deviceComponentID == device->XgetComponentID() && listing.moduleComponentID == C_inputModuleID
                    && entry->XgenerateParamKey() == xkey())
                {
                    EXPECT_EQ (*listing.deviceName, "Rack 7");
                    return entry->Xget3rdPartyName();
                }
            }
            return {};
        }

        // Names parameters of the schematic's modules through the project, as the dialog's
        // requests do, until the processor holds `count` names; the control's gain stays free.
        void xfillNames (int count)
        {
            int made = 0;
            for (int channel = 0; channel < 256 && made < count; ++channel)
                for (auto* child : schematic->XgetAllChildrenArray())
                    if (auto* each = dynamic_cast<XDSPModuleComponent*> (child))
                        for (uint8 parameter = 0; parameter < 3 && made < count; ++parameter)
                        {
                            const int key = XDSP3rdPartyControlList::XmakeKey (0, (uint8) channel, 0, parameter);
                            if (each == module && key == xkey())
                                continue;
                            String name ("N" + String (made));
                            ASSERT_TRUE (project->XpropagateParentSet3rdPartyControlConfigRequest (key, device->XgetComponentID(),
                                                                                                each->XgetComponentID(), name))
                                << made;
                            ++made;
                        }
            ASSERT_EQ (made, count);
        }

        bool xclosed()    { return pumpUntil ([] { return ModalComponentManager::getInstance()->getNumModalComponents() == 0; }); }

        std::unique_ptr<PalvetDialogTest::ScopedTouchLooks> looks;
        XControlViewTest::XRecordingResponder responder;
        PalvetDialogTest::XModalResults owner;
        XTaldorDSPDevice* device = nullptr;
        XSchematicContainer* schematic = nullptr;
        XDSPModuleComponent* module = nullptr;
        std::vector<std::unique_ptr<XControlBaseTest::XTestControlKind>> controls;
        XConsole3rdPartyControlConfigDialog* dialog = nullptr;
    };
}

TEST_F (X3rdPartyNameDialogTest, TheScreenShowsWhat3rdPartyControlMayDoWithTheParameter)
{
    auto& control = xcontrol();
    auto& screen = xopen (control);

    EXPECT_EQ (screen.getHeight(), 325);
    EXPECT_EQ (xname().getText(), "");
    // The input gain as the program's module table gives it: data type 2, written by the
    // processor's users, -1000 to 120 raw, increments but no toggle.
    EXPECT_EQ (screen.XgetField (0).getText(), "String");
    EXPECT_EQ (screen.XgetField (1).getText(), "Read and Write");
    EXPECT_EQ (screen.XgetField (4).getText(), "120");
    EXPECT_EQ (screen.XgetField (5).getText(), "-1000");
    EXPECT_EQ (screen.XgetField (2).getText(), control.XgetDSPDisplayStirngFromDisplayRawValue (120));
    EXPECT_EQ (screen.XgetField (6).getText(), "No");
    EXPECT_EQ (screen.XgetField (7).getText(), "Yes");
    EXPECT_FALSE (screen.XgetField (0).isEnabled());
    EXPECT_EQ (screen.XgetField (7).getBounds(), Rectangle<int> (175, 95 + 7 * 25, screen.getWidth() - 260, 20));

    PalvetDialogTest::xsaveScreenshot (snapshot (*dialog), "3rd-party-object-name-dialog.png");
    const auto image = snapshot (screen);
    EXPECT_EQ (pixelAt (image, 20, 200), XGUIConstant::C_dialogScreenBackgroundColour.getARGB());
    EXPECT_EQ (pixelAt (image, screen.getWidth() - 100, 95 + 10), XGUIConstant::C_fieldDisabledColour.getARGB());
}

TEST_F (X3rdPartyNameDialogTest, InvalidCharactersAndLongNamesRevertTheField)
{
    auto& control = xcontrol();
    xopen (control);

    struct Case { const char* typed; String warning; };
    const Case cases[] = {
        { "Main gain", XLiteral::XgetString (154) + " " },
        { "Main=gain", XLiteral::XgetString (154) + "=" },
        { "Main\"gain", XLiteral::XgetString (154) + "\"" },
        { "abcdefghijabcdefghijabcdefghijabc", XLiteral::XgetString (280) },
    };
    for (const auto& c : cases)
    {
        responder.texts.clear();
        xtype (c.typed);
        EXPECT_EQ (xname().getText(), "") << c.typed;
        ASSERT_FALSE (responder.texts.isEmpty()) << c.typed;
        EXPECT_EQ (responder.texts[0], c.warning) << c.typed;
    }

    // 32 characters are taken.
    responder.texts.clear();
    xtype ("abcdefghijabcdefghijabcdefghijab");
    EXPECT_TRUE (responder.texts.isEmpty()) << responder.texts.joinIntoString ("|");
    click (dialog->XgetOkButton());
    ASSERT_TRUE (xclosed());
    EXPECT_EQ (xstored(), "abcdefghijabcdefghijabcdefghijab");
    ASSERT_TRUE (pumpUntil ([this] { return ! owner.calls.empty(); }));
    EXPECT_EQ (owner.calls.back(), std::make_pair (C_createID, 1));
}

TEST_F (X3rdPartyNameDialogTest, OkNamesChangesAndRemovesAndStaysOpenWhenNothingChanged)
{
    auto& control = xcontrol();
    xopen (control);

    click (dialog->XgetOkButton());   // nothing typed: stays open
    pumpMessages (50);
    EXPECT_TRUE (dialog->isShowing());

    xtype ("Gain");
    click (dialog->XgetOkButton());
    ASSERT_TRUE (xclosed());
    EXPECT_EQ (xstored(), "Gain");
    EXPECT_EQ (device->Xget3rdPartyControlConfigCount(), 1u);
    EXPECT_FALSE (device->Xcheck3rdPartyControlConfigName ("GAIN"));   // the processor's registry holds it

    auto& screen = xopen (control);
    EXPECT_EQ (screen.XgetStoredName(), "Gain");
    EXPECT_EQ (xname().getText(), "Gain");
    click (dialog->XgetOkButton());   // unchanged: stays open
    pumpMessages (50);
    EXPECT_TRUE (dialog->isShowing());

    xtype ("Level");
    click (dialog->XgetOkButton());
    ASSERT_TRUE (xclosed());
    EXPECT_EQ (xstored(), "Level");
    EXPECT_EQ (device->Xget3rdPartyControlConfigCount(), 1u);
    EXPECT_TRUE (device->Xcheck3rdPartyControlConfigName ("Gain"));

    xopen (control);
    xtype ("");
    click (dialog->XgetOkButton());
    ASSERT_TRUE (xclosed());
    EXPECT_EQ (xstored(), "");
    EXPECT_EQ (device->Xget3rdPartyControlConfigCount(), 0u);
    EXPECT_TRUE (device->Xcheck3rdPartyControlConfigName ("Level"));
    String name;
    EXPECT_FALSE (control.Xget3rdPartyConfigName (name));
    EXPECT_TRUE (responder.texts.isEmpty()) << responder.texts.joinIntoString ("|");
}

TEST_F (X3rdPartyNameDialogTest, ReturnOnAFreeNameAcceptsAndOnAUsedNameWarns)
{
    // The mute of the same channel already carries the name.
    String taken ("Taken");
    ASSERT_TRUE (project->XpropagateParentSet3rdPartyControlConfigRequest (xkey (C_muteParameter), device->XgetComponentID(),
                                                                        C_inputModuleID, taken));
    auto& control = xcontrol();
    xopen (control);

    xtype ("taken", true);   // the registry ignores letter case
    EXPECT_EQ (responder.texts, StringArray (XLiteral::XgetString (155)));
    EXPECT_EQ (xname().getText(), "");
    EXPECT_TRUE (dialog->isShowing());

    xtype ("Free", true);
    ASSERT_TRUE (xclosed());
    EXPECT_EQ (xstored(), "Free");
    EXPECT_EQ (device->Xget3rdPartyControlConfigCount(), 2u);
    ASSERT_TRUE (pumpUntil ([this] { return ! owner.calls.empty(); }));
    EXPECT_EQ (owner.calls.back(), std::make_pair (C_createID, 1));
}

TEST_F (X3rdPartyNameDialogTest, TheDevicesLimitRefusesANewNameWithTheFamilysLimit)
{
    // A Taldor processor holds at most 1000 names; the warning names the limit of the control's
    // DSP family.
    xfillNames (XConsole3rdPartyControlConfigScreen::C_nameLimit);
    ASSERT_EQ (device->Xget3rdPartyControlConfigCount(), (unsigned int) XConsole3rdPartyControlConfigScreen::C_nameLimit);

    struct Case { KorvelDSPType family; int limit; };
    for (const auto& c : { Case { KorvelDSPTypeTaldor, 1000 }, Case { KorvelDSPTypeCabrelon, 100 } })
    {
        responder.texts.clear();
        auto& control = xcontrol (c.family);
        xopen (control);
        xtype ("OneMore");
        click (dialog->XgetOkButton());
        pumpMessages (50);
        EXPECT_TRUE (dialog->isShowing());
        EXPECT_EQ (responder.texts, StringArray (XLiteral::XgetString (156) + String (c.limit)));
        EXPECT_EQ (xname().getText(), "");
        EXPECT_EQ (xstored(), "");
        EXPECT_EQ (device->Xget3rdPartyControlConfigCount(), (unsigned int) XConsole3rdPartyControlConfigScreen::C_nameLimit);
        click (dialog->XgetCancelButton());
        ASSERT_TRUE (xclosed());
    }
}

TEST_F (X3rdPartyNameDialogTest, TheCloseButtonAndEscapeEndWithCancelAndChangeNothing)
{
    auto& control = xcontrol();

    xopen (control);
    xtype ("Gain");
    ASSERT_TRUE (closeLikeWindowManager (*dialog->getTopLevelComponent()));
    ASSERT_TRUE (xclosed());
    ASSERT_TRUE (pumpUntil ([this] { return owner.calls.size() == 1; }));
    EXPECT_EQ (owner.calls[0], std::make_pair (C_createID, 0));

    xopen (control);
    xtype ("Gain");
    ASSERT_TRUE (xdotoolKey (xname(), "Escape"));
    ASSERT_TRUE (xclosed());
    ASSERT_TRUE (pumpUntil ([this] { return owner.calls.size() == 2; }));
    EXPECT_EQ (owner.calls[1], std::make_pair (C_createID, 0));

    xopen (control);
    click (dialog->XgetCancelButton());
    ASSERT_TRUE (xclosed());
    ASSERT_TRUE (pumpUntil ([this] { return owner.calls.size() == 3; }));
    EXPECT_EQ (owner.calls.back(), std::make_pair (C_createID, 0));
    EXPECT_EQ (xstored(), "");
    EXPECT_EQ (device->Xget3rdPartyControlConfigCount(), 0u);
}
