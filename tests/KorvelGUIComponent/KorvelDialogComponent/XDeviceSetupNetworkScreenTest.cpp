/*
 * Each test binds a fake unit through the shared fixture, activates the page on it, presses the
 * page's real buttons and compares three kinds of evidence: component state, the message texts
 * gathered in responder, and the frames the unit recorded. Button handlers finish inside the
 * press, so component state is checked directly, whereas frames, the loop test and dialogs arrive
 * later and are waited for by pumping messages. Painting is checked by the exact colour of chosen
 * pixels. Tests that bind a second unit first take down the dialog fixture and the host, because
 * page, host, entry and unit are shared by all steps of one test.
 */
#include "XDeviceSetupNetworkTestSupport.h"

#include "KorvelID/XCabrelonDeviceID.h"
#include "KorvelUtility/XTooltips.h"

#include <gtest/gtest.h>
#include <limits>

// The network page of the device setup dialogs against a fake Taldor unit: what it shows for the
// unit's features, the enabling rules of its editors, the address checks and what an accepted
// Apply sends, the time zones, the loop statistic with its interface choice and chart, the
// processor's clock, and the work that ends before the page lets go of the unit.
using namespace XDeviceSetupNetworkTest;

namespace
{
    // Adds to the shared fixture what these tests need for filling in addresses and measuring
    // painted areas. The unit, processor, entry, host, screen and responder used below are
    // inherited.
    class XDeviceSetupNetworkScreenTest : public XNetworkScreenFixture
    {
    protected:
        // Component::isEnabled also takes the parents into account, so a field counts as enabled
        // here just when it and everything above it are. The Component parameter lets one helper
        // serve editors and toggles.
        static bool xenabled (Component& field)    { return field.isEnabled(); }

        // Types into the editor and presses Apply of its block in one step.
        void xtypeAddresses (const String& ip, const String& mask, const String& gateway)
        {
            // Fills the three editors silently, with no text-changed callback, and leaves pressing
            // Apply to the caller. What Apply then checks has to come from the editors' text.
            screen->XgetIPEditor().setText (ip, dontSendNotification);
            screen->XgetSubnetMaskEditor().setText (mask, dontSendNotification);
            screen->XgetGatewayEditor().setText (gateway, dontSendNotification);
        }

        // Counts exact ARGB matches, so the blended edge pixels of antialiased text are left out.
        // That makes it precise for solid bars and a lower bound for coloured text.
        int xcountPixels (const Image& image, Rectangle<int> area, Colour colour) const
        {
            int count = 0;
            // Clipping keeps the reads inside the image. An area wholly outside it becomes empty
            // and counts 0, so an expected 0 proves something just when the area really lies on
            // the page.
            area = area.getIntersection (image.getBounds());
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    if (image.getPixelAt (x, y).getARGB() == colour.getARGB())
                        ++count;
            return count;
        }
    };
}

//==============================================================================
TEST_F (XDeviceSetupNetworkScreenTest, AProcessorShowsTheThreeBlocksWithItsDNSInTheNetworkBlockAndGreyFieldsUntilChange)
{
    xbindProcessor();
    xshowScreen();

    EXPECT_TRUE (screen->XisNetworkBlockShown() && screen->XisTimeBlockShown() && screen->XisTestBlockShown());
    // The blocks are stacked without gaps: 10 + 190 = 200 for the time block, 200 + 215 = 415 for
    // the test block and 415 + 250 = 665 for the page height. A change to one block's height moves
    // each number after it.
    EXPECT_EQ (10, screen->XgetNetworkTop());
    EXPECT_EQ (200, screen->XgetTimeTop());
    EXPECT_EQ (415, screen->XgetTestTop());
    EXPECT_EQ (665, screen->getHeight());
    EXPECT_EQ (C_screenWidth, screen->getWidth());
    EXPECT_EQ (processor, screen->XgetProcessorProxy());

    // A Taldor unit edits its DNS server with its address; the values are the unit's.
    EXPECT_TRUE (screen->XgetNetworkDNSEditor().isVisible());
    EXPECT_FALSE (screen->XgetTimeDNSEditor().isVisible());
    EXPECT_EQ (String ("10.77.0.2"), screen->XgetIPEditor().getText());
    EXPECT_EQ (String ("255.255.255.0"), screen->XgetSubnetMaskEditor().getText());
    EXPECT_EQ (String ("10.77.0.254"), screen->XgetGatewayEditor().getText());
    EXPECT_EQ (String ("10.77.0.53"), screen->XgetNetworkDNSEditor().getText());
    // Bounds are relative to the page, so they depend on the block tops above: the statistic
    // button at y 485 sits 70 below the test block's top at 415.
    EXPECT_EQ (Rectangle<int> (195, 30, 411, 20), screen->XgetIPEditor().getBounds());
    EXPECT_EQ (Rectangle<int> (263, 155, 150, 25), screen->XgetChangeNetworkButton().getBounds());
    EXPECT_EQ (Rectangle<int> (75, 485, 100, 20), screen->XgetStatisticButton().getBounds());
    EXPECT_EQ (String ("Start Network Statistic"), screen->XgetStatisticButton().getButtonText());

    EXPECT_TRUE (screen->XgetChangeNetworkButton().isVisible() && screen->XgetChangeNetworkButton().isEnabled());
    EXPECT_FALSE (screen->XgetNetworkApplyButton().isVisible() || screen->XgetNetworkCancelButton().isVisible());
    EXPECT_FALSE (xenabled (screen->XgetIPEditor()) || xenabled (screen->XgetNetworkDNSEditor()));

    // Background, group frame and a disabled field; after Change the address field is enabled.
    const auto before = xscreenshotPixels (*screen, "network-screen-viewing",
                                           { { 20, 20 }, { 50, 100 }, { 600, 35 }, { 600, 135 } });
    EXPECT_EQ (0xFFBFC6CDu, before[0]);
    EXPECT_EQ (0xFFDDDDDDu, before[1]);
    EXPECT_EQ (0xFFAAAAAAu, before[2]);
    EXPECT_EQ (0xFFAAAAAAu, before[3]);

    // Change swaps the buttons: it hides itself and shows Apply and Cancel. The statistic button
    // is disabled for as long as the network is being edited and comes back with Cancel.
    xpress (screen->XgetChangeNetworkButton());
    EXPECT_TRUE (screen->XisEditingNetwork());
    EXPECT_FALSE (screen->XgetChangeNetworkButton().isVisible());
    EXPECT_TRUE (screen->XgetNetworkApplyButton().isVisible() && screen->XgetNetworkCancelButton().isVisible());
    EXPECT_FALSE (screen->XgetStatisticButton().isEnabled());
    GuiTestSupport::pumpMessages (50);
    // x 600 is near the right end of the address field, which spans 195 to 606, so the sample hits
    // the field's fill and not the short address at its left.
    const auto after = xscreenshotPixels (*screen, "network-screen-editing", { { 600, 35 }, { 600, 135 } });
    EXPECT_EQ (0xFFEDEDEDu, after[0]);
    EXPECT_EQ (0xFFEDEDEDu, after[1]);

    xpress (screen->XgetNetworkCancelButton());
    EXPECT_FALSE (screen->XisEditingNetwork());
    EXPECT_TRUE (screen->XgetChangeNetworkButton().isVisible());
    EXPECT_TRUE (screen->XgetStatisticButton().isEnabled());
}

// The address fields need both conditions, editing on and DHCP off, while the DNS editor needs
// editing alone.
TEST_F (XDeviceSetupNetworkScreenTest, WithDHCPOnChangeEnablesOnlyTheToggleAndTheDNSEditorAndDHCPOffOpensTheAddresses)
{
    xbindProcessor (true);
    xshowScreen();
    EXPECT_TRUE (screen->XgetDHCPToggle().getToggleState());

    xpress (screen->XgetChangeNetworkButton());
    EXPECT_TRUE (xenabled (screen->XgetDHCPToggle()));
    EXPECT_TRUE (xenabled (screen->XgetNetworkDNSEditor()));
    for (auto* editor : { &screen->XgetIPEditor(), &screen->XgetSubnetMaskEditor(), &screen->XgetGatewayEditor() })
        EXPECT_FALSE (xenabled (*editor));

    xpress (screen->XgetDHCPToggle());
    // The working setting follows the toggle at once, before any Apply, and the enabling of the
    // editors changes in the same step.
    EXPECT_FALSE (screen->XgetWorkingSetting().dhcp);
    for (auto* editor : { &screen->XgetIPEditor(), &screen->XgetSubnetMaskEditor(), &screen->XgetGatewayEditor() })
        EXPECT_TRUE (xenabled (*editor));
}

// The two refusals have separate messages, so each row checks which rule fired as well as that
// Apply was refused.
TEST_F (XDeviceSetupNetworkScreenTest, ApplyRefusesAZeroOrForeignGatewayKeepsEditingAndSendsNothing)
{
    xbindProcessor();
    xshowScreen();

    struct Row { const char* name; const char* ip; const char* mask; const char* gateway; XLiteralID message; };
    const Row rows[] = {
        { "zero gateway", "192.168.1.10", "255.255.255.0", "0.0.0.0", 351 },
        { "gateway on another segment", "192.168.1.10", "255.255.255.0", "192.168.2.1", 352 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // The responder keeps adding texts, so without this the second row would compare against
        // two messages.
        responder.texts.clear();
        xpress (screen->XgetChangeNetworkButton());
        xtypeAddresses (row.ip, row.mask, row.gateway);
        xpress (screen->XgetNetworkApplyButton());

        EXPECT_EQ (StringArray (XLiteral::XgetString (row.message)), responder.texts);
        EXPECT_TRUE (screen->XisEditingNetwork());
        EXPECT_TRUE (screen->XgetNetworkApplyButton().isVisible() && screen->XgetNetworkCancelButton().isVisible());
        EXPECT_FALSE (screen->XgetChangeNetworkButton().isVisible());
        // The refused text stays in the editor, so the user can correct it instead of typing it
        // again.
        EXPECT_EQ (String (row.gateway), screen->XgetGatewayEditor().getText());

        // Cancel puts the unit's values back.
        xpress (screen->XgetNetworkCancelButton());
        EXPECT_EQ (String ("10.77.0.254"), screen->XgetGatewayEditor().getText());
    }

    // An upload would reach the unit with a delay. Checking without this wait could pass before a
    // wrongly sent frame had arrived.
    GuiTestSupport::pumpMessages (200);
    EXPECT_TRUE (xcontrolFrames ("Upload").empty());
}

// Covers the whole way from the editors to the bytes on the wire. The DNS editor is filled
// separately because xtypeAddresses covers just the address, mask and gateway.
TEST_F (XDeviceSetupNetworkScreenTest, AnAcceptedApplyReachesTheUnitAsItsNetworkConfigurationImage)
{
    xbindProcessor();
    xshowScreen();

    xpress (screen->XgetChangeNetworkButton());
    xtypeAddresses ("10.77.0.9", "255.255.255.0", "10.77.0.254");
    screen->XgetNetworkDNSEditor().setText ("10.77.0.60", dontSendNotification);
    xpress (screen->XgetNetworkApplyButton());

    // Message 54 and the end of editing follow directly from the press, while the frame has to be
    // waited for.
    EXPECT_EQ (StringArray (XLiteral::XgetString (54)), responder.texts);
    EXPECT_FALSE (screen->XisEditingNetwork());
    EXPECT_TRUE (screen->XgetChangeNetworkButton().isVisible());

    ASSERT_TRUE (xwaitForFrames ("Upload", unit->controlPort(), 1));
    const auto frames = xcontrolFrames ("Upload");
    // The wait shows that an upload arrived; the exact count shows that the four addresses travel
    // in one frame and not in one each.
    ASSERT_EQ (1u, frames.size());
    // Address, gateway, mask, DHCP and DNS server, in the unit's order.
    const std::string image { 10, 77, 0, 9, 10, 77, 0, (char) 254, (char) 255, (char) 255, (char) 255, 0, 0, 10, 77, 0, 60 };
    // The expected image goes through the same stuffing as data on the wire, so the comparison
    // covers the complete frame with its leading escape byte, target and closing return.
    EXPECT_EQ (std::string ("\x1bUpload ") + xtarget (KorvelSystemTargetSysNetworkConfig) + ":" + TaldorWire::stuff (image) + "\r", frames[0].bytes);
}

TEST_F (XDeviceSetupNetworkScreenTest, ReturnWithAnInvalidAddressWarnsAndPutsTheUnitsValueBack)
{
    xbindProcessor();
    xshowScreen();
    xpress (screen->XgetChangeNetworkButton());

    // Three parts instead of four make the text invalid. The editor must fall back to the unit's
    // mask and not keep the half-typed one.
    xtype (screen->XgetSubnetMaskEditor(), "255.255.255");
    EXPECT_EQ (StringArray (XLiteral::XgetString (53)), responder.texts);
    EXPECT_EQ (String ("255.255.255.0"), screen->XgetSubnetMaskEditor().getText());

    // A valid text only changes the working setting; nothing is sent.
    responder.texts.clear();
    xtype (screen->XgetGatewayEditor(), "10.77.0.1");
    EXPECT_TRUE (responder.texts.isEmpty());
    // The working setting keeps an address as raw bytes, so it is turned back into text for the
    // comparison.
    EXPECT_EQ (String ("10.77.0.1"), XUtility::XconvertIpAddressToString (screen->XgetWorkingSetting().gateway.data()));
    EXPECT_TRUE (xcontrolFrames ("Upload").empty());
}

TEST_F (XDeviceSetupNetworkScreenTest, TimeZonesFromTheUnitSelectTheirRowAndAnUnknownOneStaysTheCustomValueThatApplySends)
{
    struct Row { const char* zone; int itemID; bool daylightSaving; };
    // The order matters: the unknown zone is last because the steps after the loop go on with the
    // unit bound in the final pass. Of the three, the first names a second zone, PDT, and is the
    // one that turns the daylight saving toggle on.
    for (const auto& row : { Row { "PST+08:00:00PDT+07:00:00", 6, true }, Row { "MST+07:00:00", 8, false }, Row { "XYZ-3", 1, false } })
    {
        SCOPED_TRACE (row.zone);
        xbindProcessor (false, row.zone);
        screen->XactivateScreen (entry.get());
        GuiTestSupport::pumpPosted();

        EXPECT_EQ (row.itemID, screen->XgetTimeZoneBox().getSelectedId());
        EXPECT_EQ (String (row.zone), screen->XgetWorkingSetting().timeZoneValue);
        // The custom editor shows the zone's value for known rows too, so it holds the unit's text
        // whichever row is selected.
        EXPECT_EQ (String (row.zone), screen->XgetCustomZoneEditor().getText());
        EXPECT_EQ (row.daylightSaving, screen->XgetDaylightSavingToggle().getToggleState());
        EXPECT_FALSE (xenabled (screen->XgetDaylightSavingToggle()));
    }

    // The unknown zone: the custom editor opens with time editing, and Apply sends the zone as
    // the unit had it, never an empty one.
    xshowScreen();
    xpress (screen->XgetChangeTimeButton());
    EXPECT_TRUE (xenabled (screen->XgetCustomZoneEditor()));
    xpress (screen->XgetTimeApplyButton());
    EXPECT_EQ (StringArray (XLiteral::XgetString (486)), responder.texts);

    ASSERT_TRUE (xwaitForFrames ("SetStr", unit->controlPort(), 1));
    const auto frames = xcontrolFrames ("SetStr");
    ASSERT_EQ (1u, frames.size());
    // The zone travels as a string of its own through SetStr, not inside the network configuration
    // image.
    EXPECT_EQ ("XYZ-3", TaldorWire::valueOf (frames[0].bytes, TaldorWire::Kind::string, xtarget (KorvelSystemTargetSysTimeZone)));
}

// The copying goes both ways: a known row writes its value into the custom editor, and row 1 takes
// its value from that editor.
TEST_F (XDeviceSetupNetworkScreenTest, ChoosingARowTakesItsValueAndTheCustomRowTakesTheEditorsText)
{
    xbindProcessor (false, "MST+07:00:00");
    xshowScreen();
    xpress (screen->XgetChangeTimeButton());
    EXPECT_FALSE (xenabled (screen->XgetCustomZoneEditor()));

    // The synchronous notification runs the page's handler inside this call, so the results can be
    // checked on the next line without pumping.
    screen->XgetTimeZoneBox().setSelectedId (5, sendNotificationSync);
    // Item IDs are one above the table index, so ID 5 shows the value at index 4. ID 1 is the
    // custom row.
    EXPECT_EQ (XTimeZone::XgetTimeZoneValue (4), screen->XgetCustomZoneEditor().getText());
    EXPECT_TRUE (screen->XgetDaylightSavingToggle().getToggleState());
    EXPECT_TRUE (screen->XgetWorkingSetting().daylightSaving);

    // Set silently, so that it is the choice of row 1, and not the typing, that brings ABC+1 into
    // the working setting. The text names no second zone, so the toggle goes off.
    screen->XgetCustomZoneEditor().setText ("ABC+1", dontSendNotification);
    screen->XgetTimeZoneBox().setSelectedId (1, sendNotificationSync);
    EXPECT_EQ (String ("ABC+1"), screen->XgetWorkingSetting().timeZoneValue);
    EXPECT_FALSE (screen->XgetDaylightSavingToggle().getToggleState());
    EXPECT_TRUE (xenabled (screen->XgetCustomZoneEditor()));
}

//==============================================================================
TEST_F (XDeviceSetupNetworkScreenTest, OneInterfaceStartsTheLoopTestAtOnceAndDeactivationStopsItBeforeLettingGo)
{
    xbindProcessor();
    // With a single host interface there is nothing to choose, so the press starts the statistic
    // without opening the selection dialog.
    xsetHostInterfaces ({ PeerNetwork::C_controllerAddress });
    xshowScreen();

    xpress (screen->XgetStatisticButton());
    EXPECT_TRUE (screen->XisStatisticRunning());
    EXPECT_EQ (String ("Stop Network Statistic"), screen->XgetStatisticButton().getButtonText());
    EXPECT_TRUE (xwaitForFrames ("Run", unit->udpPort(), 1));
    // The page reports a running statistic right after the press, but the processor's loop starts
    // on a worker. Deactivating before it runs would not test stopping it.
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([this] { return processor->isLoopTestRunning(); }));

    screen->XdeActivateScreen();
    // The page's pointers are null as soon as the call returns. The loop's end is waited for
    // separately, as it may be seen a little later.
    EXPECT_EQ (nullptr, screen->XgetDevice());
    EXPECT_EQ (nullptr, screen->XgetProcessorProxy());
    EXPECT_FALSE (screen->XisStatisticRunning());
    EXPECT_TRUE (GuiTestSupport::pumpUntil ([this] { return ! processor->isLoopTestRunning(); }));
}

TEST_F (XDeviceSetupNetworkScreenTest, AnEntryDestroyedOrAScreenDeletedWhileTheLoopRunsStillStopsIt)
{
    xsetHostInterfaces ({ PeerNetwork::C_controllerAddress });

    // Two ways to lose the page's hold without calling XdeActivateScreen: the entry goes while the
    // page is shown, or the page itself goes.
    for (const bool deleteEntry : { true, false })
    {
        SCOPED_TRACE (deleteEntry ? "entry destroyed" : "screen deleted");
        xbindProcessor();
        xshowScreen();
        xpress (screen->XgetStatisticButton());
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([this] { return processor->isLoopTestRunning(); }));

        if (deleteEntry)
        {
            // The page must notice that its entry is gone and clear its pointer, otherwise it
            // would keep the address of a destroyed object.
            entry.reset();
            EXPECT_EQ (nullptr, screen->XgetDevice());
        }
        else
        {
            // The qualified names run the base class's TearDown and SetUp directly and bypass any
            // override in a derived fixture. The processor has to stay usable, since the loop's
            // end is read from it below.
            XConsoleDialogFixture::TearDown();
            XConsoleDialogFixture::SetUp();
            host.reset();
            // The new page is complete before the assignment deletes one that is still held, so
            // both can exist for a moment.
            screen = std::make_unique<XDeviceSetupNetworkScreen>();
            // The 10 is just a starting height; activation gives the page its own, 665 with three
            // blocks or 200 with one.
            screen->setSize (C_screenWidth, 10);
        }
        EXPECT_TRUE (GuiTestSupport::pumpUntil ([this] { return ! processor->isLoopTestRunning(); }));

        // Clears the dialog state and the host, so the next pass binds and shows from a fresh
        // start.
        XConsoleDialogFixture::TearDown();
        XConsoleDialogFixture::SetUp();
        host.reset();
    }
}

TEST_F (XDeviceSetupNetworkScreenTest, ThreeInterfacesOpenTheSelectionDialogAndOkStartsTheTestOnTheChoice)
{
    xbindProcessor();
    const StringArray interfaces { PeerNetwork::C_controllerAddress, "127.0.0.1", "10.77.0.3" };
    xsetHostInterfaces (interfaces);
    xshowScreen();

    xpress (screen->XgetStatisticButton());
    auto* dialog = XNetworkInterfaceSelectionDialog::XgetInstance();
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([dialog] { return dialog->isShowing(); }));
    // The open dialog alone changes nothing: the page neither runs the statistic nor switches the
    // button's caption until the choice is confirmed.
    EXPECT_FALSE (screen->XisStatisticRunning());
    EXPECT_EQ (String ("Start Network Statistic"), screen->XgetStatisticButton().getButtonText());

    auto& box = dialog->XgetScreen().XgetInterfaceBox();
    ASSERT_EQ (3, box.getNumItems());
    for (int i = 0; i < 3; ++i)
    {
        // IDs start at 1 because a ComboBox uses 0 for no selection. The items keep the order of
        // the host's interface list, and the first is selected beforehand.
        EXPECT_EQ (i + 1, box.getItemId (i));
        EXPECT_EQ (interfaces[i], box.getItemText (i));
    }
    EXPECT_EQ (1, dialog->XgetScreen().XgetSelectedId());
    EXPECT_EQ (XLiteral::XgetString (366), dialog->XgetScreen().XgetPromptLabel().getText());
    EXPECT_EQ (Rectangle<int> (195, 210, 70, 30), dialog->XgetOkButton().getBounds());
    const auto pixels = xscreenshotPixels (*dialog, "network-interface-selection", { { 5, 5 } });
    EXPECT_EQ (0xFFBFC6CDu, pixels[0]);

    xpress (dialog->XgetOkButton());
    // The choice reaches the page after the dialog's button was handled, so the start is waited
    // for and not expected at once.
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([this] { return screen->XisStatisticRunning(); }));
    EXPECT_EQ (String ("Stop Network Statistic"), screen->XgetStatisticButton().getButtonText());
    EXPECT_TRUE (xwaitForFrames ("Run", unit->udpPort(), 1));
    EXPECT_TRUE (responder.texts.isEmpty());
}

TEST_F (XDeviceSetupNetworkScreenTest, ClosingTheSelectionWindowIsNoChoiceAndStartsNothing)
{
    xbindProcessor();
    xsetHostInterfaces ({ PeerNetwork::C_controllerAddress, "127.0.0.1" });
    xshowScreen();

    xpress (screen->XgetStatisticButton());
    auto* dialog = XNetworkInterfaceSelectionDialog::XgetInstance();
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([dialog] { return dialog->isShowing(); }));
    ASSERT_TRUE (xcloseButton (*dialog));

    // The message comes after the window has closed, hence the wait. Requiring exactly one text,
    // number 365, also shows that closing is reported and not silently dropped.
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([this] { return responder.texts.size() == 1; }));
    EXPECT_EQ (XLiteral::XgetString (365), responder.texts[0]);
    EXPECT_FALSE (screen->XisStatisticRunning());
    EXPECT_FALSE (processor->isLoopTestRunning());
}

//==============================================================================
TEST_F (XDeviceSetupNetworkScreenTest, ChartBarsAndSharesNeedAPositiveTotalAndStayInsideTheChart)
{
    struct Row { int64 count; int64 total; int height; const char* share; };
    // A full bar is 98 pixels: 1 of 3 gives 98 / 3 = 32.67, cut to 32. Counts above the total stop
    // at 98 in height while the text still says 233.3%. A count or total of zero or less gives no
    // bar and no text, but a tiny positive share still reads 0.0%. The largest int times 100 would
    // overflow 32 bits.
    const Row rows[] = {
        { 1, 3, 32, "33.3%" }, { 3, 3, 98, "100.0%" }, { 0, 3, 0, "" }, { 5, 0, 0, "" }, { 5, -2, 0, "" },
        { -4, 3, 0, "" }, { 7, 3, 98, "233.3%" }, { std::numeric_limits<int>::max(), 1, 98, "214748364700.0%" },
        { 1, std::numeric_limits<int>::max(), 0, "0.0%" },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (String (row.count) + " of " + String (row.total));
        EXPECT_EQ (row.height, XDeviceSetupNetworkScreen::XgetChartBarHeight (row.count, row.total));
        EXPECT_EQ (String (row.share), XDeviceSetupNetworkScreen::XgetChartShareText (row.count, row.total));
    }
}

TEST_F (XDeviceSetupNetworkScreenTest, TheRunningStatisticDrawsLightBlueAndRedBarsOfItsShares)
{
    xbindProcessor();
    xsetHostInterfaces ({ PeerNetwork::C_controllerAddress });
    xshowScreen();
    xpress (screen->XgetStatisticButton());
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([this] { return processor->isLoopTestRunning(); }));
    // The worker that starts the loop counts its first packet around the send: the statistic
    // set below must come after that, or the count ends as 1 of 4.
    ASSERT_TRUE (xwaitForFrames ("Run", unit->udpPort(), 1));
    // The frame can be seen at the unit before the worker has raised its counter, so waiting for
    // the frame alone would not be enough.
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([this] { return processor->loopPacketsSent() >= 1; }));

    // One of three answers in the fastest column, one in column 10, one failed.
    std::array<int, XCabrelonDeviceProxy::C_udpBucketCount> buckets {};
    buckets[0] = buckets[10] = buckets[12] = 1;
    processor->setLoopStatistic (3, 1, buckets);
    screen->repaint();
    GuiTestSupport::pumpMessages (50);

    const int top = screen->XgetTestTop();
    // The chart has 13 columns, so buckets 0 to 12 each have one, and the integer division drops
    // the remainder. These three values repeat the page's own layout and must change with it.
    const int column = (C_screenWidth - 265) / 13;
    const int base = top + 209;
    // Gives the middle of column i at a height above the base line. A bar of 32 pixels covers base
    // - 32 to base - 1, so 2 and 16 both fall inside it.
    auto barMiddle = [&] (int i, int fromBase) { return Point<int> (195 + i * column + column / 2, base - fromBase); };
    const auto pixels = xscreenshotPixels (*screen, "network-screen-statistic",
                                           { barMiddle (0, 2), barMiddle (10, 16), barMiddle (12, 16), barMiddle (5, 16) });
    EXPECT_EQ (Colours::lightblue.getARGB(), pixels[0]);
    EXPECT_EQ (Colours::red.getARGB(), pixels[1]);
    EXPECT_EQ (Colours::red.getARGB(), pixels[2]);
    EXPECT_EQ (Colours::white.getARGB(), pixels[3]);         // no answer in that column

    // The bar of 1 in 3 is 32 pixels high and column - 2 wide; the share stands above it.
    const auto drawn = GuiTestSupport::snapshot (*screen);
    const int barX = 195 + 1;
    // Equality with the full area means the bar is solid. The next check finds the row at the base
    // line free of it, so the bar ends one pixel above.
    EXPECT_EQ ((column - 2) * 32, xcountPixels (drawn, { barX, base - 32, column - 2, 32 }, Colours::lightblue));
    EXPECT_EQ (0, xcountPixels (drawn, { barX, base, column - 2, 1 }, Colours::lightblue));
    // The eight rows above the bar hold the share's text. Less than half of them in the bar's
    // colour shows that the bar does not go on upwards, without tying the test to the glyphs.
    EXPECT_LT (xcountPixels (drawn, { barX, base - 40, column - 2, 8 }, Colours::lightblue), (column - 2) * 4);

    // Without a positive total no bar and no share.
    processor->setLoopStatistic (0, 0, buckets);
    screen->repaint();
    const auto image = GuiTestSupport::snapshot (*screen);
    EXPECT_EQ (0, xcountPixels (image, { 195, top + 95, 411, 115 }, Colours::lightblue));
}

//==============================================================================
TEST_F (XDeviceSetupNetworkScreenTest, OnlyATaldorProcessorHasItsClockReadAndAnUnsynchronisedClockIsRed)
{
    // A processor: a clock read a second, answered with a clock far from the computer's.
    const auto clockTarget = xtarget (KorvelSystemTargetSysClock);
    unit->setResponder ([clockTarget] (const TaldorFrame& request, std::string& reply)
    {
        // Returning false leaves the request unanswered by this lambda. The target is captured by
        // value because the unit keeps the lambda beyond this statement.
        if (request.command != "GetStr" || request.bytes.find (clockTarget) == std::string::npos)
            return false;
        reply = TaldorWire::frame ("Ok", { { clockTarget, "2001-01-01 00:00:00" } }, TaldorWire::Kind::string);
        return true;
    });

    xbindProcessor();
    xshowScreen();
    ASSERT_TRUE (xwaitForFrames ("GetStr", unit->controlPort(), 2));
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([this] { return processor->XgetDeviceClock() == "2001-01-01 00:00:00"; }));
    GuiTestSupport::pumpMessages (100);

    const int row = screen->XgetTimeTop() + 20;
    const auto image = GuiTestSupport::snapshot (*screen);
    // An output stream on an existing file continues at its end, so the picture of an earlier run
    // has to go first. If the stream cannot be opened the picture is skipped, and the pixel check
    // still runs.
    GuiTestSupport::outputFolder().getChildFile ("network-screen-clock.png").deleteFile();
    if (auto stream = GuiTestSupport::outputFolder().getChildFile ("network-screen-clock.png").createOutputStream())
        PNGImageFormat().writeImageToStream (image, *stream);
    // Just fully red pixels are counted, so a low threshold is used instead of an exact number
    // that would depend on the font.
    EXPECT_GT (xcountPixels (image, { 195, row, 411, 20 }, Colours::red), 20);

    // A Taldor unit that is no processor: no clock row and no read, however long it is shown.
    screen->XdeActivateScreen();
    XConsoleDialogFixture::TearDown();
    XConsoleDialogFixture::SetUp();
    host.reset();
    xbindUnit (XUnitKind::wallPlate, xunitRecord(), xdefinition (true, true, true));
    // Taken before the page is shown and compared afterwards, so reads already recorded do not
    // count against the wall plate.
    const int readsBefore = (int) xcontrolFrames ("GetStr").size();
    xshowScreen();
    EXPECT_TRUE (screen->XisTimeBlockShown());
    EXPECT_EQ (nullptr, screen->XgetProcessorProxy());
    // Longer than two of the processor's one-second read periods, so a clock timer running by
    // mistake would have sent something.
    GuiTestSupport::pumpMessages (2500);
    EXPECT_EQ (readsBefore, (int) xcontrolFrames ("GetStr").size());
    const auto plate = GuiTestSupport::snapshot (*screen);
    EXPECT_EQ (0, xcountPixels (plate, { 195, screen->XgetTimeTop() + 20, 411, 20 }, Colours::red));
}

TEST_F (XDeviceSetupNetworkScreenTest, AUnitWithoutTheFeaturesShowsOnlyItsNetworkBlockWithTheChangeButtonDisabled)
{
    xbindUnit (XUnitKind::processor, xunitRecord(), xdefinition (false, false, false));
    xshowScreen();

    EXPECT_TRUE (screen->XisNetworkBlockShown());
    EXPECT_FALSE (screen->XisTimeBlockShown() || screen->XisTestBlockShown());
    // 200 is where the time block would begin: without the other blocks the page ends right below
    // the network block.
    EXPECT_EQ (200, screen->getHeight());
    // The block stays readable, but it cannot be edited, and the tooltip on the disabled button
    // gives the reason.
    EXPECT_FALSE (screen->XgetChangeNetworkButton().isEnabled());
    EXPECT_EQ (XTooltips::XgetString (177), screen->XgetChangeNetworkButton().getTooltip());
    EXPECT_FALSE (screen->XgetTimeZoneBox().isVisible() || screen->XgetStatisticButton().isVisible());
}

// A Cabrelon unit outside the Taldor family edits its DNS server in the time block and has no
// clock row; the page only reads its record here, so nothing is sent.
TEST_F (XDeviceSetupNetworkScreenTest, ACabrelonUnitShowsItsDNSServerInTheTimeBlockAndNoClock)
{
    XCabrelonDeviceID cabrelonRecord;
    const unsigned char ip[4] = { 10, 77, 0, 7 }, mask[4] = { 255, 255, 0, 0 }, gateway[4] = { 10, 77, 0, 1 }, dns[4] = { 8, 8, 4, 4 };
    cabrelonRecord.XsetDeviceIP (ip);
    cabrelonRecord.XsetDeviceSubnetMask (mask);
    cabrelonRecord.XsetDeviceGateway (gateway);
    cabrelonRecord.XsetDeviceDNSIP (dns);
    cabrelonRecord.XsetDeviceNTPEnabled (true);
    cabrelonRecord.XsetDeviceTimeZone ("MST+07:00:00");
    // The proxy points to the record and the device to the proxy, so the declaration order
    // matters: locals are destroyed in reverse, and each object outlives the one that points to
    // it.
    XCabrelonDeviceProxy cabrelonProxy (&cabrelonRecord);
    cabrelonProxy.XsetDeviceDefinitionCache (xdefinition (true, true, true).get());
    cabrelonProxy.XsetProxyOnlineStatus (true);
    auto cabrelon = std::make_unique<XCabrelonPhysicalDevice> (&cabrelonProxy);

    screen->XactivateScreen (cabrelon.get());
    GuiTestSupport::pumpPosted();
    EXPECT_EQ (665, screen->getHeight());
    EXPECT_EQ (nullptr, screen->XgetProcessorProxy());
    EXPECT_FALSE (screen->XgetNetworkDNSEditor().isVisible());
    EXPECT_TRUE (screen->XgetTimeDNSEditor().isVisible());
    // The DNS editor takes a row of the time block, 45 below its top, and the network block's
    // editor is hidden, so one of the two is visible at a time.
    EXPECT_EQ (screen->XgetTimeTop() + 45, screen->XgetTimeDNSEditor().getY());
    EXPECT_EQ (String ("8.8.4.4"), screen->XgetTimeDNSEditor().getText());
    EXPECT_EQ (String ("255.255.0.0"), screen->XgetSubnetMaskEditor().getText());
    EXPECT_TRUE (screen->XgetNTPToggle().getToggleState());
    EXPECT_EQ (8, screen->XgetTimeZoneBox().getSelectedId());

    // An invalid DNS text on Return puts the unit's server back and leaves the addresses alone.
    screen->XgetTimeDNSEditor().setText ("8.8.4.400", dontSendNotification);
    // Calls the listener method directly, so no key press or keyboard focus is needed. The text is
    // invalid because its last part, 400, is above 255.
    screen->textEditorReturnKeyPressed (screen->XgetTimeDNSEditor());
    EXPECT_EQ (StringArray (XLiteral::XgetString (53)), responder.texts);
    EXPECT_EQ (String ("8.8.4.4"), screen->XgetTimeDNSEditor().getText());
    EXPECT_EQ (String ("10.77.0.7"), XUtility::XconvertIpAddressToString (screen->XgetWorkingSetting().ip.data()));

    // The page lets go of the device before it is destroyed. The proxy is a local of this test, so
    // the test must not return while it is still pinned.
    screen->XdeActivateScreen();
    cabrelon.reset();
    EXPECT_TRUE (GuiTestSupport::pumpUntil ([&] { return ! cabrelonProxy.XisPinned(); }));
}

//==============================================================================
// The time block's long captions are read whole in their 120-pixel column: each ends in its own
// colon (two dots one above the other in its last glyph), not in an ellipsis (dots on the
// baseline only), and no ink runs past the column into the controls at x 195.
TEST_F (XDeviceSetupNetworkScreenTest, LongTimeCaptionsEndInTheirColon)
{
    xbindUnit (XUnitKind::wallPlate, xunitRecord(), xdefinition (true, true, true));
    xshowScreen();
    ASSERT_TRUE (screen->XisTimeBlockShown());
    const auto image = GuiTestSupport::snapshot (*screen);
    const float background = XGUIConstant::C_dialogScreenBackgroundColour.getBrightness();
    // Ink is whatever is at least a quarter darker in brightness than the dialog background, which
    // leaves out the faint edges of the antialiased letters.
    const auto ink = [&image, background] (int x, int y) { return image.getPixelAt (x, y).getBrightness() < background - 0.25f; };

    for (const auto& [text, offset] : { std::make_pair ("Network Time Enable :", 70), std::make_pair ("Custom Time Zone :", 120) })
    {
        SCOPED_TRACE (text);
        const Rectangle<int> box (75, screen->XgetTimeTop() + offset, 120, 20);
        const auto inkInColumn = [&] (int x)
        {
            for (int y = box.getY(); y < box.getBottom(); ++y)
                if (ink (x, y))
                    return true;
            return false;
        };
        // The column covers x 75 to 194, so this looks at 195 to 199, where the controls begin and
        // no caption may reach.
        for (int x = box.getRight(); x < box.getRight() + 5; ++x)
            EXPECT_FALSE (inkInColumn (x)) << "x " << x;

        // The last glyph: the columns of ink that end the caption.
        int right = box.getRight() - 1;
        // Walks left from x 194 to the last column with ink, then on to the first blank column
        // before it. That gap separates the last glyph from its neighbour.
        while (right > box.getX() && ! inkInColumn (right))
            --right;
        int left = right;
        while (left > box.getX() && inkInColumn (left - 1))
            --left;
        // The caption must end beyond x 135, more than halfway across the column. This also
        // catches an empty caption, for which the search stops at x 75.
        ASSERT_GT (right, box.getX() + 60);

        // Its rows of ink, counted as separate runs from top to bottom.
        int runs = 0;
        bool inRun = false;
        for (int y = box.getY(); y < box.getBottom(); ++y)
        {
            bool inked = false;
            for (int x = left; x <= right; ++x)
                inked = inked || ink (x, y);
            // A run is counted where ink follows a blank row. A colon gives dot, gap, dot and so
            // 2, while the last dot of an ellipsis gives 1.
            runs += (inked && ! inRun) ? 1 : 0;
            inRun = inked;
        }
        EXPECT_EQ (runs, 2);
    }
}
