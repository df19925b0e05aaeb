#include "XDanteSetupPageTestSupport.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDanteDeviceSetupChannelScreen.h"
#include "KorvelID/XLogCapture.h"

// The "Dante Channel Setup" page on the display, attached to a live detail device of a Dante unit
// fed through its proxy's updates: the rows it shows for the unit's channel counts, what the
// user's renames and mute clicks send, the rows following the unit's reports, a refused command
// putting the row back, and a unit reporting more channels than its tables hold.
using namespace XDanteSetupPageTest;

namespace
{
    class DanteChannelPageTest : public XDantePageFixture
    {
    protected:
        // A unit with these counts, its receive channels named "Rx n", its transmit channels
        // "Tx n" labelled "Label n", channel 3 muted.
        void xfeedUnit (int inputs, int outputs)
        {
            unit.proxy->XdeviceNumberOfDanteIOUpdate (inputs, outputs);
            for (int channel = 0; channel < inputs; ++channel)
                unit.proxy->XdeviceDanteReceiveChannelNameChanged (channel, "Rx " + String (channel));
            for (int channel = 0; channel < outputs; ++channel)
            {
                unit.proxy->XdeviceDanteTransmitChannelNameChanged (channel, "Tx " + String (channel), "Label " + String (channel));
                unit.proxy->XdeviceDanteTransmitChannelInfoChanged (channel, 48000, true, channel == 3);
            }
            xdeliver();
        }

        void xopen()
        {
            xshowPage (page, 900);
            page.XactivateScreen (device.get(), true);
            xdeliver();
        }

        static void xpress (Button& button)
        {
            GuiTestSupport::click (button);
            GuiTestSupport::pumpPosted();
        }

        bool xisChild (Component& part)    { return part.getParentComponent() == &page && part.isVisible(); }

        XDanteDeviceSetupChannelScreen page;
    };
}

//==============================================================================
TEST_F (DanteChannelPageTest, EightReceiveAndSixteenTransmitChannelsShowTheirRowsAndTheAllButtons)
{
    xfeedUnit (8, 16);
    xopen();

    EXPECT_EQ (page.XgetReceiveRowsShown(), 8);
    EXPECT_EQ (page.XgetTransmitRowsShown(), 16);
    EXPECT_EQ (page.getHeight(), 16 * 23 + 115);
    EXPECT_EQ (page.getHeight(), 483);
    EXPECT_TRUE (xisChild (page.XgetMuteAllButton()));
    EXPECT_TRUE (xisChild (page.XgetUnmuteAllButton()));
    EXPECT_TRUE (xisChild (*page.XgetReceiveNameBox (7).XgetPropertyUI()));
    EXPECT_FALSE (xisChild (*page.XgetReceiveNameBox (8).XgetPropertyUI()));
    EXPECT_TRUE (xisChild (page.XgetMuteButton (15)));
    EXPECT_FALSE (xisChild (page.XgetMuteButton (16)));

    EXPECT_EQ (page.XgetReceiveNameBox (2).XgetEditor().getText(), "Rx 2");
    EXPECT_EQ (page.XgetTransmitNameLabel (5).getText(), "Tx 5");
    EXPECT_EQ (page.XgetTransmitLabelBox (5).XgetEditor().getText(), "Label 5");
    EXPECT_EQ (page.XgetMuteButton (3).getButtonText(), "UnMute");
    EXPECT_EQ (page.XgetMuteButton (4).getButtonText(), "Mute");

    // Rows 23 apart from 95; with W 880: left 352, right 528, col 184.
    EXPECT_EQ (page.XgetReceiveNameBox (2).XgetPropertyUI()->getBounds(), Rectangle<int> (90, 141, 232, 20));
    EXPECT_EQ (page.XgetTransmitNameLabel (1).getBounds(), Rectangle<int> (442, 118, 184, 20));
    EXPECT_EQ (page.XgetTransmitLabelBox (1).XgetPropertyUI()->getBounds(), Rectangle<int> (636, 118, 184, 20));
    EXPECT_EQ (page.XgetMuteButton (1).getBounds(), Rectangle<int> (820, 118, 40, 20));
    EXPECT_EQ (page.XgetMuteAllButton().getBounds(), Rectangle<int> (760, 30, 100, 20));

    // The frames of both sides in the group colour.
    const auto shown = xscreenshotPixels (page, "dante-channels", { { 10, 200 }, { 362, 200 } });
    EXPECT_EQ (shown[0], 0xFFDDDDDDu);
    EXPECT_EQ (shown[1], 0xFFDDDDDDu);
    EXPECT_TRUE (unit.entry->take().empty());
}

TEST_F (DanteChannelPageTest, AUnitWithoutTransmitChannelsHasNoAllButtonsAndCountsRelayTheRows)
{
    xfeedUnit (4, 0);
    xopen();
    EXPECT_FALSE (xisChild (page.XgetMuteAllButton()));
    EXPECT_FALSE (xisChild (page.XgetUnmuteAllButton()));
    EXPECT_EQ (page.getHeight(), 4 * 23 + 115);

    // New counts lay the rows again; the same counts leave them and refresh the texts.
    xfeedUnit (2, 3);
    page.XactivateScreen (device.get(), true);
    EXPECT_EQ (page.XgetReceiveRowsShown(), 2);
    EXPECT_FALSE (xisChild (*page.XgetReceiveNameBox (2).XgetPropertyUI()));
    EXPECT_TRUE (xisChild (page.XgetMuteAllButton()));

    unit.proxy->XdeviceDanteReceiveChannelNameChanged (1, "Choir");
    xdeliver();
    page.XactivateScreen (device.get(), true);
    EXPECT_EQ (page.XgetReceiveNameBox (1).XgetEditor().getText(), "Choir");
    EXPECT_TRUE (unit.entry->take().empty());
}

TEST_F (DanteChannelPageTest, ARenameIsSentOnceAndAnUnchangedNameIsNot)
{
    xfeedUnit (8, 4);
    xopen();

    xtype (page.XgetReceiveNameBox (2).XgetEditor(), "Vocals");
    EXPECT_EQ (unit.entry->take(), (std::vector<String> { "XconfigSetDeviceReceiveChannelName 2 'Vocals'" }));

    xtype (page.XgetReceiveNameBox (4).XgetEditor(), "Rx 4");
    xtype (page.XgetTransmitLabelBox (0).XgetEditor(), "Lead");
    EXPECT_EQ (unit.entry->take(), (std::vector<String> { "XconfigSetDeviceTransmitChannelLabel 0 'Lead'" }));

    // The unit's report of the new name shows in the row.
    unit.proxy->XdeviceDanteReceiveChannelNameChanged (2, "Vocals");
    xdeliver();
    EXPECT_EQ (page.XgetReceiveNameBox (2).XgetEditor().getText(), "Vocals");
    EXPECT_EQ (xrefusalWarnings(), 0);
}

TEST_F (DanteChannelPageTest, MuteClicksSendTheOppositeStateAndTheTextWaitsForTheReport)
{
    xfeedUnit (2, 6);
    xopen();

    xpress (page.XgetMuteButton (3));
    EXPECT_EQ (unit.entry->take(), (std::vector<String> { "XconfigSetDeviceTransmitChannelMute 3 false" }));
    EXPECT_EQ (page.XgetMuteButton (3).getButtonText(), "UnMute");

    unit.proxy->XdeviceDanteTransmitChannelInfoChanged (3, 48000, true, false);
    xdeliver();
    EXPECT_EQ (page.XgetMuteButton (3).getButtonText(), "Mute");

    xpress (page.XgetMuteAllButton());
    EXPECT_EQ (unit.entry->take().size(), 6u);
    xpress (page.XgetUnmuteAllButton());
    const auto unmuted = unit.entry->take();
    ASSERT_EQ (unmuted.size(), 6u);
    EXPECT_EQ (unmuted.front(), "XconfigSetDeviceTransmitChannelMute 0 false");
    EXPECT_EQ (unmuted.back(), "XconfigSetDeviceTransmitChannelMute 5 false");
}

// Each refused command: sent, the row shows the unit's value again, one warning.
TEST_F (DanteChannelPageTest, ARefusedCommandPutsTheRowBackWithTheWarning)
{
    xfeedUnit (4, 4);
    xopen();
    unit.entry->answer = false;

    xtype (page.XgetReceiveNameBox (2).XgetEditor(), "Vocals");
    EXPECT_EQ (unit.entry->take(), (std::vector<String> { "XconfigSetDeviceReceiveChannelName 2 'Vocals'" }));
    EXPECT_EQ (page.XgetReceiveNameBox (2).XgetEditor().getText(), "Rx 2");
    EXPECT_EQ (xrefusalWarnings(), 1);

    xtype (page.XgetTransmitLabelBox (1).XgetEditor(), "Keys");
    EXPECT_EQ (unit.entry->take(), (std::vector<String> { "XconfigSetDeviceTransmitChannelLabel 1 'Keys'" }));
    EXPECT_EQ (page.XgetTransmitLabelBox (1).XgetEditor().getText(), "Label 1");
    EXPECT_EQ (xrefusalWarnings(), 2);

    xpress (page.XgetMuteButton (0));
    EXPECT_EQ (page.XgetMuteButton (0).getButtonText(), "Mute");
    EXPECT_EQ (xrefusalWarnings(), 3);

    // The first refusal ends a mute-all: the unit does not support the operation.
    unit.entry->take();
    xpress (page.XgetMuteAllButton());
    EXPECT_EQ (unit.entry->take(), (std::vector<String> { "XconfigSetDeviceTransmitChannelMute 0 true" }));
    EXPECT_EQ (xrefusalWarnings(), 4);

    // The same text again is no rename: the row holds the unit's name, nothing is sent.
    xtype (page.XgetReceiveNameBox (2).XgetEditor(), "Rx 2");
    EXPECT_TRUE (unit.entry->take().empty());
}

TEST_F (DanteChannelPageTest, NotificationsPastTheRowsAreLoggedAndOtherKindsIgnored)
{
    xfeedUnit (4, 4);
    xopen();

    XLogCapture log (XLogLevelError);
    device->XdeviceDanteReceiveNameChanged (false, 128, "Far");
    device->XdeviceDanteTransmitLabelChanged (false, 128, "Far");
    // A subscription is not shown here.
    unit.proxy->XdeviceDanteReceiveChannelConnectionChanged (1, "01@Other");
    xdeliver();

    EXPECT_EQ (log.XcountErrorLines ("XDanteDeviceSetupChannelScreen::XdanteConnectionInputModifiedHandler: channel number too large:128"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XDanteDeviceSetupChannelScreen::XdanteConnectionOutputModifiedHandler: channel number too large:128"), 1);
    EXPECT_EQ (page.XgetReceiveNameBox (1).XgetEditor().getText(), "Rx 1");
    EXPECT_EQ (page.XgetReceiveNameBox (127).XgetEditor().getText(), "");

    XLogCapture invalid (XLogLevelError);
    var text ("x");
    page.XpropertyDataChangedHandler (3000, text);
    EXPECT_EQ (invalid.XcountErrorLines ("XDanteDeviceSetupChannelScreen::XpropertyDataChangedHandler: Invalid Property ID:3000"), 1);
    EXPECT_TRUE (unit.entry->take().empty());
}

// A unit reporting 200 channels a side against its tables of 128: 128 rows, the last of them
// channel 127's, and nothing read from past the tables.
TEST_F (DanteChannelPageTest, TwoHundredChannelsShow128RowsAndNothingPastTheTables)
{
    unit.entry->tables = &unit.tables;
    unit.entry->inputs = 200;
    unit.entry->outputs = 200;
    for (int channel = 0; channel < XDanteDeviceSetupChannelScreen::C_maxRows; ++channel)
    {
        unit.tables.receiveNames.channels[(size_t) channel] = "In " + String (channel);
        unit.xnameTransmit (channel, "Out " + String (channel), "Lab " + String (channel));
    }

    XLogCapture log (XLogLevelWarning);
    xopen();
    EXPECT_EQ (page.XgetReceiveRowsShown(), 128);
    EXPECT_EQ (page.XgetTransmitRowsShown(), 128);
    EXPECT_EQ (page.getHeight(), 128 * 23 + 115);
    EXPECT_EQ (page.XgetReceiveNameBox (127).XgetEditor().getText(), "In 127");
    EXPECT_EQ (page.XgetTransmitNameLabel (127).getText(), "Out 127");
    EXPECT_EQ (page.XgetTransmitLabelBox (127).XgetEditor().getText(), "Lab 127");
    for (int row = 0; row < 128; ++row)
        ASSERT_FALSE (page.XgetReceiveNameBox (row).XgetEditor().getText().contains (korveltest::DanteChannelTables::C_guardText)
                      || page.XgetTransmitNameLabel (row).getText().contains (korveltest::DanteChannelTables::C_guardText)) << row;
    EXPECT_EQ (log.XcountLinesContaining ("200 receive channels, the first 128 are shown"), 1);
    EXPECT_EQ (log.XcountLinesContaining ("200 transmit channels, the first 128 are shown"), 1);

    xpress (page.XgetMuteAllButton());
    const auto sent = unit.entry->take();
    ASSERT_EQ (sent.size(), 128u);
    EXPECT_EQ (sent.back(), "XconfigSetDeviceTransmitChannelMute 127 true");

    // The device going away while the page is attached: the page lets go of it.
    device.reset();
    EXPECT_EQ (page.XgetDevice(), nullptr);
}
