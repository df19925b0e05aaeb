#include "KorvelJuceHeader.h"
#include "PalvetDialogTestSupport.h"
#include "KorvelGUIComponent/XControlViewTestSupport.h"
#include "KorvelDataModel/XCompilableStandIn.h"
#include "KorvelDataModel/XControlBaseTestKind.h"
#include "KorvelDataModel/XTaldorDSPDeviceTestSupport.h"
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
    of a Taldor DSP processor of a project: the names it sets climb through the module, the
    processor and the project and come back down to the processor's schematic. */
namespace
{
    constexpr KorvelObjectID C_nameModuleID = 6100952;
    constexpr uint16 C_moduleComponentID = 21;
    constexpr int C_createID = 2;

    const char* const C_nameModuleDefinition =
        "<DEFINITION ID=\"6100952\" NAME=\"NAMEMOD\">"
        "<DSP_PARAMETER ID=\"1\" NAME=\"GAIN\" MODTYPE=\"2\" DUPLICATE_POLICY=\"MODULE\" D_MIN=\"0\" D_MAX=\"10000\" PRECISION=\"2\""
        " DEFAULT=\"10\" THIRD_TYPE=\"3\" THIRD_TOGGLE=\"TRUE\"/>"
        "</DEFINITION>";

    // A block of the processor's schematic: its names are those the schematic keeps for it.
    class XNamedModule : public XCompilableStandIn<XDSPModuleComponent>
    {
    public:
        explicit XNamedModule (korveltest::FakeSchematicContainer& owner) : schematic (owner)
        {
            XreMapObjectID (C_nameModuleID);
            XobjectInitialize();
            XsetComponentID (C_moduleComponentID);
            xsetAuxCount (0);
        }

        bool Xget3rdPartyConfigName (int key, String& name) const override
        {
            const auto found = schematic.configurations.find ({ C_moduleComponentID, key });
            name = found != schematic.configurations.end() ? found->second : String();
            return found != schematic.configurations.end();
        }

        korveltest::FakeSchematicContainer& schematic;
    };

    class X3rdPartyNameDialogTest : public XTaldorDSPDeviceTest::ProcessorFixture
    {
    protected:
        void SetUp() override
        {
            PALVET_REQUIRE_DISPLAY();
            looks = std::make_unique<PalvetDialogTest::ScopedTouchLooks>();
            XGUIConstant::XinitializeConstant();
            XDSPTest::xinstallDSPDefinition (C_nameModuleDefinition);
            XMessageBox::XsetResponder (&responder);
            XModalDialog::XaddDialogResultListener (&owner);

            project.realThirdPartyRequests = true;
            device = &addProcessor();
            schematic = &schematicOf (*device);
            schematic->state.modules = { C_moduleComponentID };
            module = std::make_unique<XNamedModule> (*schematic);
            module->xreParentObject (schematic);
        }

        void TearDown() override
        {
            closeModalComponents();
            XModalDialog::XremoveDialogResultListener (&owner);
            XConsole3rdPartyControlConfigDialog::XclearInstance();
            controls.clear();
            module.reset();
            XMessageBox::XsetResponder (nullptr);
            XDSPTest::xremoveDSPDefinition (C_nameModuleID);
            looks.reset();
        }

        // A control of the module's gain, offline on the module, its address of the DSP family.
        XControlBaseComponent& xcontrol (KorvelDSPType family = KorvelDSPTypeTaldor)
        {
            auto* address = new XDSPKorvelParameterID();
            address->XsetDSPDeviceType (family);
            address->XsetModuleDefinitionName ("NAMEMOD");
            address->XsetModulePermID (3);
            address->XsetDSPModType (2);
            address->XsetDSPChannelID (255);
            address->XsetDSPAuxID (0);
            address->XsetDSPParamID (1);
            address->XregenerateProxyKey();
            address->XregenerateParamKey();
            auto control = std::make_unique<XControlBaseTest::XTestControlKind>();
            EXPECT_TRUE (control->XaddDSPParameter (address));
            control->XconnectOfflineDataValueMode (module.get());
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

        String xstored() const
        {
            const auto found = schematic->configurations.find ({ C_moduleComponentID, (int) xkey() });
            return found != schematic->configurations.end() ? found->second : String();
        }

        unsigned int xkey() const    { return 2u << 24 | 255u << 16 | 1u; }

        bool xclosed()    { return pumpUntil ([] { return ModalComponentManager::getInstance()->getNumModalComponents() == 0; }); }

        std::unique_ptr<PalvetDialogTest::ScopedTouchLooks> looks;
        XControlViewTest::XRecordingResponder responder;
        PalvetDialogTest::XModalResults owner;
        XTaldorDSPDevice* device = nullptr;
        korveltest::FakeSchematicContainer* schematic = nullptr;
        std::unique_ptr<XNamedModule> module;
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
    EXPECT_EQ (screen.XgetField (0).getText(), "Number");
    EXPECT_EQ (screen.XgetField (1).getText(), "Read and Write");
    EXPECT_EQ (screen.XgetField (4).getText(), String (control.XgetUIRawMaxValue()));
    EXPECT_EQ (screen.XgetField (5).getText(), String (control.XgetUIRawMinValue()));
    EXPECT_EQ (screen.XgetField (6).getText(), "Yes");
    EXPECT_EQ (screen.XgetField (7).getText(), "No");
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

    xopen (control);
    xtype ("");
    click (dialog->XgetOkButton());
    ASSERT_TRUE (xclosed());
    EXPECT_EQ (xstored(), "");
    String name;
    EXPECT_FALSE (control.Xget3rdPartyConfigName (name));
    EXPECT_TRUE (responder.texts.isEmpty()) << responder.texts.joinIntoString ("|");
}

TEST_F (X3rdPartyNameDialogTest, ReturnOnAFreeNameAcceptsAndOnAUsedNameWarns)
{
    ASSERT_TRUE (device->Xset3rdPartyControlConfig (7, C_moduleComponentID, "Taken"));
    auto& control = xcontrol();
    xopen (control);

    xtype ("taken", true);   // the registry ignores letter case
    EXPECT_EQ (responder.texts, StringArray (XLiteral::XgetString (155)));
    EXPECT_EQ (xname().getText(), "");
    EXPECT_TRUE (dialog->isShowing());

    xtype ("Free", true);
    ASSERT_TRUE (xclosed());
    EXPECT_EQ (xstored(), "Free");
    ASSERT_TRUE (pumpUntil ([this] { return ! owner.calls.empty(); }));
    EXPECT_EQ (owner.calls.back(), std::make_pair (C_createID, 1));
}

TEST_F (X3rdPartyNameDialogTest, TheDevicesLimitRefusesANewNameWithTheFamilysLimit)
{
    for (int i = 0; i < XConsole3rdPartyControlConfigScreen::C_nameLimit; ++i)
        ASSERT_TRUE (device->Xset3rdPartyControlConfig (1000 + i, C_moduleComponentID, "N" + String (i)));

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
