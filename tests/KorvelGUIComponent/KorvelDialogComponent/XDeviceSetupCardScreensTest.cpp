#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupCardTestSupport.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupCardConfigScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupResourceScreen.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelUtility/XLiteral.h"

// The card and resource pages of the setup dialogs, bound to the registry entry of a Taldor DSP
// unit on the network (a fake device answering the real Taldor service): their sections, fields
// and heights as the unit's model and reports decide, the rate change the card page sends, the
// resource read the resource page asks for, and their pixels on the display.
using namespace XDeviceSetupCardTest;

namespace
{

    class XDeviceSetupCardScreens : public XWidgetTest::XModalDialogFixture
    {
    protected:
        void SetUp() override
        {
            PALVET_REQUIRE_DISPLAY();
            XWidgetTest::XModalDialogFixture::SetUp();
            ASSERT_TRUE (definitions.loaded);
        }

        // The unit, ready, or a failed assertion.
        // A unit made after another with the same MAC meets the first one's connection, which
        // waits in the client's pool until its tick retires it; a send in that time fails.
        XTaldorUnit& makeUnit (const XUnitReport& report, const std::string& mac = "02-7A-01-00-00-11")
        {
            unit.reset();
            unit = std::make_unique<XTaldorUnit> (report, mac);
            EXPECT_TRUE (unit->ready());
            return *unit;
        }

        void show (Component& screen, int width = 700, int height = 500)
        {
            host = std::make_unique<XScreenHost> (screen, width, height);
            screen.setSize (width - 20, screen.getHeight());
            xshow (*host, "Device Setup");
        }

        void TearDown() override
        {
            XWidgetTest::XModalDialogFixture::TearDown();
            host.reset();
        }

        // What the unit got as "/Dev/SamplingRate" once the workers had the time to send it.
        std::vector<std::string> rateSets (size_t expected)
        {
            GuiTestSupport::pumpUntil ([&] { return unit->sets ("/Dev/SamplingRate").size() >= expected; }, expected > 0 ? C_faultWaitMs : 300);
            return unit->sets ("/Dev/SamplingRate");
        }

        XCardDefinitions definitions;
        std::unique_ptr<XTaldorUnit> unit;
        std::unique_ptr<XScreenHost> host;
    };
}

//==============================================================================
// Sections by model: a processor without card options shows the rate alone (75 high); a model of
// 16 slots puts the IO section at 75, 450 high, and the Dante section at 535.
TEST_F (XDeviceSetupCardScreens, SectionsFollowTheModel)
{
    struct Row { const char* model; bool io; int ioTop, ioHeight; bool dante; int danteTop; int height; };
    const Row rows[] = {
        { C_modelNoCards, false, 0, 0, false, 0, 75 },
        { C_model16, true, 75, 450, true, 535, 600 },
        { C_model4, true, 75, 150, true, 235, 300 },
    };

    XDeviceSetupCardConfigScreen screen;
    screen.setSize (680, 100);

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.model);
        XUnitReport report;
        report.model = row.model;
        auto& found = makeUnit (report);
        ASSERT_TRUE (found.ready());

        screen.XactivateScreen (&found.physical());
        EXPECT_TRUE (screen.XgetRateSection().shown);
        EXPECT_EQ (10, screen.XgetRateSection().top);
        EXPECT_EQ (row.io, screen.XgetIOSection().shown);
        EXPECT_EQ (row.dante, screen.XgetDanteSection().shown);
        if (row.io)
            EXPECT_EQ (std::make_pair (row.ioTop, row.ioHeight), std::make_pair (screen.XgetIOSection().top, screen.XgetIOSection().height));
        if (row.dante)
            EXPECT_EQ (row.danteTop, screen.XgetDanteSection().top);
        EXPECT_EQ (row.height, screen.getHeight());
        EXPECT_TRUE (screen.XgetRateCombo().isVisible());
        EXPECT_EQ (row.dante, screen.XgetDanteField().isVisible());

        for (int slot = 0; slot < 24; ++slot)
            EXPECT_EQ (slot < (row.io ? (row.ioHeight - 50) / 25 : 0), screen.XgetSlotField (slot).isVisible()) << slot;

        screen.XdeActivateScreen();
        unit.reset();
    }

    // Unbound, or bound to no Taldor unit: the notice alone, 45 high.
    XPhysicalDevice none (nullptr);
    screen.XactivateScreen (&none);
    EXPECT_FALSE (screen.XgetRateSection().shown || screen.XgetIOSection().shown || screen.XgetDanteSection().shown);
    EXPECT_EQ (45, screen.getHeight());
    EXPECT_FALSE (screen.XgetRateCombo().isVisible());
}

// The cards the unit reports, with their versions; an empty or unknown slot reads "Empty Slot"
// on the enabled-field colour, a card on the disabled one; the page shows it all on screen.
TEST_F (XDeviceSetupCardScreens, CardsShowTheirDescriptionsAndVersions)
{
    XUnitReport report;
    report.model = C_model16;
    report.cardTypes = { { 0, C_typeAnalogIn2 }, { 1, C_typeAnalogOut2 }, { 3, 17 } };
    report.cardVersions = { { 0, "1.2" }, { 2, "9.9" } };
    report.danteType = C_typeDante48;
    auto& found = makeUnit (report);
    ASSERT_TRUE (found.ready());

    XDeviceSetupCardConfigScreen screen;
    show (screen);
    screen.XactivateScreen (&found.physical());

    struct Row { int slot; const char* text; uint32 colour; };
    for (const auto& row : { Row { 0, "Analog Input 2 Channel ( Version: 1.2)", C_disabledField }, Row { 1, "Analog Output 2 Channel", C_disabledField },
                             Row { 2, "Empty Slot", C_enabledField }, Row { 3, "Empty Slot", C_enabledField } })
    {
        SCOPED_TRACE (row.slot);
        auto& field = screen.XgetSlotField (row.slot);
        EXPECT_EQ (String (row.text), field.getText());
        EXPECT_FALSE (field.isEnabled());
        EXPECT_EQ (Rectangle<int> (195, 75 + 45 + 25 * row.slot, screen.getWidth() - 265, 20), field.getBounds());
        EXPECT_EQ (row.colour, field.findColour (TextEditor::backgroundColourId).getARGB());
    }
    EXPECT_EQ (String ("Dante 64x64 (48kHz)"), screen.XgetDanteField().getText());

    // A unit whose next report changes its cards: the entry's change message fills the page again.
    report.cardTypes = { { 2, C_typeAnalogIn8 } };
    report.cardVersions = {};
    report.danteType = 0;
    ASSERT_TRUE (found.reportAgain (report));
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return screen.XgetSlotField (2).getText() == "Analog Input 8 Channel"; }));
    EXPECT_EQ (String ("Empty Slot"), screen.XgetSlotField (0).getText());
    EXPECT_EQ (String ("Empty Slot"), screen.XgetDanteField().getText());

    report.cardTypes = { { 0, C_typeAnalogIn2 }, { 1, C_typeAnalogOut2 } };
    ASSERT_TRUE (found.reportAgain (report));
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return screen.XgetSlotField (1).getText() == "Analog Output 2 Channel"; }));

    // Pixels: the background, the IO frame's left edge, a card field, an empty field.
    const int fieldY = 75 + 45 + 10;
    const auto pixels = xscreenshotPixels (screen, "device-setup-card-screen", { { 20, 300 }, { 50, 200 }, { 600, fieldY }, { 600, fieldY + 50 } });
    EXPECT_EQ (C_background, pixels[0]);
    EXPECT_EQ (C_frame, pixels[1]);
    EXPECT_EQ (C_disabledField, pixels[2]);
    EXPECT_EQ (C_enabledField, pixels[3]);
}

// The rates: items of rates the processor lacks are disabled; 192 kHz with a Dante card is
// refused with message 400 and nothing is sent; Cancel sends nothing; Yes sends the rate; the
// rate in force sends nothing; an offline unit takes no choice.
TEST_F (XDeviceSetupCardScreens, RateChoicesReachTheUnitOnlyWhenConfirmed)
{
    {
        XUnitReport twoRates;
        twoRates.model = C_model8;
        auto& found = makeUnit (twoRates);
        ASSERT_TRUE (found.ready());
        XDeviceSetupCardConfigScreen screen;
        screen.setSize (680, 100);
        screen.XactivateScreen (&found.physical());
        EXPECT_TRUE (screen.XgetRateCombo().isItemEnabled (1));
        EXPECT_TRUE (screen.XgetRateCombo().isItemEnabled (2));
        EXPECT_FALSE (screen.XgetRateCombo().isItemEnabled (3));
        EXPECT_EQ (1, screen.XgetRateCombo().getSelectedId());
        screen.XdeActivateScreen();
        unit.reset();
    }

    XUnitReport report;
    report.model = C_model16;
    report.danteType = C_typeDante48;
    auto& found = makeUnit (report, "02-7A-01-00-00-12");
    ASSERT_TRUE (found.ready());

    XDeviceSetupCardConfigScreen screen;
    show (screen);
    screen.XactivateScreen (&found.physical());
    auto& combo = screen.XgetRateCombo();
    ASSERT_TRUE (combo.isEnabled());
    EXPECT_TRUE (combo.isItemEnabled (3));

    combo.setSelectedId (3, sendNotificationSync);
    EXPECT_EQ (StringArray (XLiteral::XgetString (400)), responder.texts);
    EXPECT_EQ (std::vector<KorvelMessageBoxKind> { KorvelMessageBoxWarning }, responder.kinds);
    EXPECT_EQ (1, combo.getSelectedId());

    responder.answer = false;
    combo.setSelectedId (2, sendNotificationSync);
    EXPECT_EQ (XLiteral::XgetString (371), responder.texts[1]);
    EXPECT_EQ (1, combo.getSelectedId());

    combo.setSelectedId (1, sendNotificationSync);
    EXPECT_EQ (2, responder.texts.size());
    EXPECT_TRUE (rateSets (0).empty());

    responder.answer = true;
    combo.setSelectedId (2, sendNotificationSync);
    EXPECT_EQ (3, responder.texts.size());
    EXPECT_EQ (std::vector<std::string> { "1" }, rateSets (1)) << [&] { std::string all; for (auto& f : found.device->frames()) all += f.command + " "; return all; }();

    // Offline: the next filling disables the box, and a choice made anyway is ignored.
    found.proxy->XsetProxyOnlineStatus (false);
    GuiTestSupport::pumpMessages (20);
    screen.xupdateCardDescription();
    EXPECT_FALSE (combo.isEnabled());
    combo.setSelectedId (3, sendNotificationSync);
    EXPECT_EQ (3, responder.texts.size());
}

// The rate question runs a nested message loop, in which the unit's entry may go: it goes while
// the question is up, and a Yes then sends nothing; the page has let go of the unit.
TEST_F (XDeviceSetupCardScreens, AnEntryThatGoesWhileTheRateQuestionIsUpIsNotUsed)
{
    XUnitReport report;
    report.model = C_model8;
    auto& found = makeUnit (report);
    ASSERT_TRUE (found.ready());

    XDeviceSetupCardConfigScreen screen;
    show (screen);
    screen.XactivateScreen (&found.physical());
    ASSERT_TRUE (screen.XgetRateCombo().isEnabled());

    responder.answer = true;
    responder.onBox = [&] (KorvelMessageBoxKind, const String&) { found.entry.reset(); };
    screen.XgetRateCombo().setSelectedId (2, sendNotificationSync);
    responder.onBox = nullptr;

    EXPECT_EQ (StringArray (XLiteral::XgetString (371)), responder.texts);
    EXPECT_EQ (nullptr, screen.XgetDevice());
    EXPECT_TRUE (rateSets (0).empty());
}

//==============================================================================
// The resource page: an online processor is asked once on activation and shows the figures when
// its status changes; temperature with "C"; the core 2 column of a 645-wide page at x 445; 310
// high whatever the height before.
TEST_F (XDeviceSetupCardScreens, ResourcePageShowsWhatAnOnlineProcessorReports)
{
    XUnitReport report;
    report.usage = { 41, 3, 11, 12, 21, 22, 31, 32 };
    auto& found = makeUnit (report);
    ASSERT_TRUE (found.ready());

    XDeviceSetupResourceScreen screen;
    screen.setSize (645, 90);
    show (screen, 665, 400);
    screen.setSize (645, 90);
    screen.XactivateScreen (&found.physical());
    EXPECT_EQ (310, screen.getHeight());
    EXPECT_TRUE (screen.XisTaldorDSPDevice());

    using V = XDeviceSetupResourceScreen;
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return screen.XgetValueLabel (V::XValueTemperature).getText() == "41C"; }));
    EXPECT_EQ (1, found.resourceReads());

    struct Row { V::XValue value; const char* text; int x, y; };
    for (const auto& row : { Row { V::XValueWriteErrors, "3", 245, 95 }, Row { V::XValueDataMemory1, "11", 245, 185 },
                             Row { V::XValueDataMemory2, "12", 445, 185 }, Row { V::XValueProgramMemory1, "21", 245, 210 },
                             Row { V::XValueProgramMemory2, "22", 445, 210 }, Row { V::XValueExternalMemory1, "31", 245, 235 },
                             Row { V::XValueExternalMemory2, "32", 445, 235 }, Row { V::XValueTemperature, "41C", 245, 30 } })
    {
        const auto& label = screen.XgetValueLabel (row.value);
        EXPECT_EQ (String (row.text), label.getText()) << row.text;
        EXPECT_EQ (Rectangle<int> (row.x, row.y, 100, 18), label.getBounds()) << row.text;
        EXPECT_TRUE (label.isVisible());
    }

    const auto pixels = xscreenshotPixels (screen, "device-setup-resource-screen", { { 20, 20 }, { 50, 100 }, { 338, 38 } });
    EXPECT_EQ (C_background, pixels[0]);
    EXPECT_EQ (C_frame, pixels[1]);
    EXPECT_EQ (C_disabledField, pixels[2]);

    // Offline: activation asks nothing and shows what was last reported.
    found.proxy->XsetProxyOnlineStatus (false);
    GuiTestSupport::pumpMessages (20);
    screen.setSize (645, 500);
    screen.XactivateScreen (&found.physical());
    EXPECT_EQ (310, screen.getHeight());
    GuiTestSupport::pumpMessages (100);
    EXPECT_EQ (1, found.resourceReads());
    EXPECT_EQ (String ("41C"), screen.XgetValueLabel (V::XValueTemperature).getText());
}

// A device that is no Taldor DSP processor: the labels hidden, the red line alone; without a
// proxy a processor entry shows zeros and "0C".
TEST_F (XDeviceSetupCardScreens, ResourcePageOfOtherDevices)
{
    XUnitReport report;
    auto& found = makeUnit (report);
    ASSERT_TRUE (found.ready());
    XTaldorPhysicalDevice notAProcessor (found.proxy);

    XDeviceSetupResourceScreen screen;
    show (screen);
    screen.XactivateScreen (&notAProcessor);
    EXPECT_FALSE (screen.XisTaldorDSPDevice());
    EXPECT_FALSE (screen.XgetValueLabel (XDeviceSetupResourceScreen::XValueTemperature).isVisible());
    GuiTestSupport::pumpMessages (50);
    EXPECT_GT (xcountReddish (screen, { 55, 22, 400, 15 }), 20);
    EXPECT_EQ (0, xcountScreenPixels (screen, { 40, 5, 600, 300 }, Colour (C_frame)));
    screen.XdeActivateScreen();

    XTaldorDSPPhysicalDevice unbound (nullptr);
    screen.XactivateScreen (&unbound);
    EXPECT_TRUE (screen.XisTaldorDSPDevice());
    EXPECT_EQ (String ("0C"), screen.XgetValueLabel (XDeviceSetupResourceScreen::XValueTemperature).getText());
    EXPECT_EQ (String ("0"), screen.XgetValueLabel (XDeviceSetupResourceScreen::XValueExternalMemory2).getText());
}
