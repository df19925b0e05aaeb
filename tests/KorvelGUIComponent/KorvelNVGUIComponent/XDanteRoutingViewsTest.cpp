/*
 * Feeds hand-made Dante units to the transmitter, receiver and matrix editors and checks what the
 * view of each device shows. A test opens its editors first, prepares a unit's counts and texts,
 * adds a device for it, then looks up that device's view in the editor and reads its texts, bounds
 * or painting. The editors and the container belong to the fixture and are shared by a test's
 * steps, so an editor has to go before the container or device it shows. The last test runs the
 * fuzz section on fixed and seeded inputs.
 */
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XDanteRoutingTestSupport.h"
#include "support/RecordingDanteEntry.h"
#include "fuzz/DanteRoutingViewsSection.h"

using namespace XDanteRoutingTest;

namespace XDanteRoutingViewsHelpers
{
    // A unit that reports channel counts but has no channel tables at all.
    class XTablelessEntry : public korveltest::RecordingDanteEntry
    {
    public:
        using korveltest::RecordingDanteEntry::RecordingDanteEntry;
        // With all three tables null, only the counts in the record still speak of channels, so a
        // strip cannot take a count as proof that a table exists.
        const XTextChannels* XgetDanteTransmitChannelNames() const override     { return nullptr; }
        const XTextChannels* XgetDanteTransmitChannelLabels() const override    { return nullptr; }
        const XTextChannels* XgetDanteReceiveChannelNames() const override      { return nullptr; }
    };

    // True when one of the texts equals the guard text of the test tables, meaning a strip picked
    // up a guard entry instead of a channel's. An empty list gives false.
    bool xanyGuardText (const XDVDanteIOLabelGUIComponent::XTexts& texts)
    {
        for (const auto& text : texts)
            if (text == korveltest::DanteChannelTables::C_guardText)
                return true;
        return false;
    }
}

using namespace XDanteRoutingViewsHelpers;

class XDanteRoutingViewsTest : public XRoutingFixture {};

//==============================================================================
TEST_F (XDanteRoutingViewsTest, StripsReadAtMostTheTablesEntries)
{
    // The reported count and the rows expected from it, held to 0..128: -1 gives 0 rows, 129 gives
    // 128.
    struct Case { int count; int shown; };
    for (const Case c : { Case { -1, 0 }, Case { 0, 0 }, Case { 5, 5 }, Case { 128, 128 }, Case { 129, 128 }, Case { 1000, 128 } })
    {
        SCOPED_TRACE (c.count);
        // Both editors go before the container is replaced, so neither outlives the one it was
        // showing.
        transmitters.reset();
        receivers.reset();
        container = std::make_unique<XDanteConnectionDetailContainer>();
        auto& transmitEditor = xtransmitters();
        auto& receiveEditor = xreceivers();
        auto& unit = xunit ("U", 4, 4);
        // Overrides the 4 and 4 given above, before xadd, so the device is added with the count
        // under test while the tables keep their size.
        unit.entry->inputs = c.count;
        unit.entry->outputs = c.count;
        for (int i = 0; i < 128; ++i)
            unit.tables.receiveNames.channels[(size_t) i] = "r" + String (i);
        auto* device = xadd (unit);

        auto* transmitStrip = xviewOf<XDVDanteHorTransmitterGUIComponent> (transmitEditor, device);
        auto* receiveStrip = xviewOf<XDVDanteVerReceiverGUIComponent> (receiveEditor, device);
        ASSERT_NE (transmitStrip, nullptr);
        ASSERT_NE (receiveStrip, nullptr);
        // The casts to the shared base give the braced list one element type, so one loop checks
        // both strips.
        for (XDVDanteIOLabelGUIComponent* strip : { (XDVDanteIOLabelGUIComponent*) transmitStrip, (XDVDanteIOLabelGUIComponent*) receiveStrip })
        {
            ASSERT_NE (strip->XgetChannelList(), nullptr);
            EXPECT_EQ (strip->XgetChannelList()->XgetItemCount(), c.shown);
            EXPECT_FALSE (xanyGuardText (strip->XgetItemTexts()));
            EXPECT_FALSE (xanyGuardText (strip->XgetOverrideTexts()));
        }
        // For 0 rows the unsigned index would wrap round to a huge value. For 129 reported
        // channels it is 127, which holds "r127".
        if (c.shown > 0)
            EXPECT_EQ (receiveStrip->XgetItemTexts()[(size_t) c.shown - 1], "r" + String (c.shown - 1));

        // Painting every count stays inside the tables.
        GuiTestSupport::snapshot (transmitEditor);
        GuiTestSupport::snapshot (receiveEditor);
    }
}

TEST_F (XDanteRoutingViewsTest, AUnitWithoutTablesShowsNoLabels)
{
    auto& transmitEditor = xtransmitters();
    // Record, proxy and entry are locals, each built on the one before, and are destroyed in
    // reverse order when the test ends.
    auto record = korveltest::RecordingDanteEntry::record (0x001DC10000E1ll, "T", 6, 6);
    XDanteDeviceProxy proxy (record.get());
    XTablelessEntry entry (&proxy);
    auto* device = xaddDeviceFor (entry, 6);
    ASSERT_NE (device, nullptr);

    auto* strip = xviewOf<XDVDanteHorTransmitterGUIComponent> (transmitEditor, device);
    ASSERT_NE (strip, nullptr);
    EXPECT_EQ (strip->XgetChannelList()->XgetItemCount(), 0);
    GuiTestSupport::snapshot (transmitEditor);
    // The strip goes with its editor before its device is deleted.
    transmitters.reset();
    container->XremoveChild (device);   // which deletes it, before its unit goes
}

TEST_F (XDanteRoutingViewsTest, ATransmitChannelShowsItsLabelElseItsName)
{
    auto& transmitEditor = xtransmitters();
    auto& unit = xunit ("U", 2, 3);
    unit.xnameTransmit (0, "01", "Vocal");
    unit.xnameTransmit (1, "02");
    auto* device = xadd (unit);
    device->XsetDanteDeviceNameDescription ("Stage box");
    // Sent synchronously, so listeners have run before the checks below without pumping messages.
    device->sendSynchronousChangeMessage();

    auto* strip = xviewOf<XDVDanteHorTransmitterGUIComponent> (transmitEditor, device);
    ASSERT_NE (strip, nullptr);
    EXPECT_EQ (strip->XgetNameLabel()->XgetLabelText(), "Stage box");
    EXPECT_EQ (strip->XgetNameLabel()->getBounds(), Rectangle<int> (1, 1, strip->getWidth() - 2, 29));
    EXPECT_EQ (strip->XgetChannelList()->XgetItemCount(), 3);
    EXPECT_EQ (strip->XgetItemTexts()[0], "01");
    EXPECT_EQ (strip->XgetOverrideTexts()[0], "Vocal");
    EXPECT_EQ (strip->XgetOverrideTexts()[1], String());
    EXPECT_EQ (strip->XgetChannelList()->XgetDirection(), 1);

    // Its pins sit along the bottom; the strip draws only its frame.
    EXPECT_EQ (xpoint (strip, true, 1)->getBounds(), Rectangle<int> (23, strip->getHeight() - 23, 12, 20));
}

TEST_F (XDanteRoutingViewsTest, AMatrixViewOfADeviceWithoutTransmitChannelsHasANarrowNotice)
{
    auto& editor = xmatrix();
    auto* device = xadd (xunit ("R", 3, 0));
    auto* view = xviewOf<XDVDanteDetailGUIComponent> (editor, device);
    ASSERT_NE (view, nullptr);
    GuiTestSupport::snapshot (editor);
    EXPECT_EQ (view->XgetSameDeviceNotice()->getBounds(), Rectangle<int> (10, 10, 0, 39));
    // Dragging does nothing.
    const auto before = view->getBounds();
    view->mouseDrag (MouseEvent (Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f }, ModifierKeys::leftButtonModifier,
                                 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, view, view, Time::getCurrentTime(), { 0.0f, 0.0f },
                                 Time::getCurrentTime(), 1, false));
    EXPECT_EQ (view->getBounds(), before);
}

// The fuzz target's routing section holds its checks (they abort) for inputs of every shape.
TEST_F (XDanteRoutingViewsTest, TheFuzzSectionHoldsOnSampleInputs)
{
    std::vector<std::vector<uint8_t>> inputs { {}, std::vector<uint8_t> (64, 0xff), std::vector<uint8_t> (300, 0x00) };
    // The fixed seed yields the same six inputs on every run, so a failure can be repeated.
    Random random (71);
    for (int n = 0; n < 6; ++n)
    {
        // The range's end is excluded: 16 to 599 bytes.
        std::vector<uint8_t> bytes ((size_t) random.nextInt ({ 16, 600 }));
        for (auto& byte : bytes)
            byte = (uint8_t) random.nextInt (256);
        inputs.push_back (bytes);
    }
    for (const auto& input : inputs)
    {
        XFuzzByteReader reader (input.data(), input.size());
        XDanteRoutingViewsSection::XrunSection (reader);
        // Lets messages posted during this input run before the next one starts.
        GuiTestSupport::pumpMessages (5);
    }
}
