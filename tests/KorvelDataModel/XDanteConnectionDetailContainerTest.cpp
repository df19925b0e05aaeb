#include "XDanteRoutingSupport.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelDataModel/KorvelBaseComponent/XLink.h"
#include "KorvelDataModel/KorvelSystem/XSystemDanteConnectionDetailIO.h"
#include "KorvelDataModel/KorvelSystem/XSystemDanteConnectionDetailLink.h"
#include "KorvelID/XLogCapture.h"
#include <gtest/gtest.h>
#include <limits>

// Named, not file-local: the unity batches put these beside other tests' helpers.
namespace XDanteRoutingContainerTest
{
    constexpr int64 C_idA = 0x001DC10000A1ll;
    constexpr int64 C_idB = 0x001DC10000B1ll;
    constexpr int64 C_idC = 0x001DC10000C1ll;

    const String C_routingLogPrefix ("XDanteConnectionDetailContainer::");

    // The container with its internal rewiring steps reachable.
    class XRoutingContainer : public XDanteConnectionDetailContainer
    {
    public:
        using XDanteConnectionDetailContainer::xgetDanteInputLinkObj;
        using XDanteConnectionDetailContainer::xreConstructDanteInputConnection;
        using XDanteConnectionDetailContainer::xreConstructDanteOutputConnection;
    };

    // Every routing link of the container as "source.channel>destination.channel" by Dante name,
    // sorted.
    StringArray xlinks (XDanteConnectionDetailContainer& container)
    {
        StringArray links;
        for (auto* child : container.XgetAllChildrenArray())
        {
            auto* source = dynamic_cast<XDanteConnectionDetailDevice*> (child);
            for (int output = 0; source != nullptr && output < source->XgetNumberOfOutputConnection(); ++output)
                for (auto* link : source->XgetOutputPoint (output)->XgetOutputLinks())
                {
                    auto* input = link->XgetDestinationIOObject();
                    auto* destination = input != nullptr ? dynamic_cast<XDanteConnectionDetailDevice*> (input->XgetParent()) : nullptr;
                    const bool routing = dynamic_cast<XSystemDanteConnectionDetailLink*> (link) != nullptr;
                    links.add (source->XgetDanteDeviceName() + "." + String (output) + ">"
                               + (destination != nullptr ? destination->XgetDanteDeviceName() + "." + String (link->XgetDestIndex()) : "?")
                               + (routing ? "" : " (not a routing link)"));
                }
        }
        links.sort (false);
        return links;
    }
}

using namespace XDanteRoutingContainerTest;

class XDanteConnectionDetailContainerTest : public testing::Test
{
protected:
    using XSubscriptionTextRecorder = XDanteRouting::XSubscriptionTextRecorder;

    // Adds the unit's device with `recorder` listening to its receive point `channel`.
    XDanteConnectionDetailDevice* xaddWatched (XDanteRouting::XUnit& unit, XSubscriptionTextRecorder& recorder, int channel)
    {
        auto device = unit.xmakeDevice (*container);
        device->XgetInputPoint (channel)->XaddIOListener (&recorder);
        container->XaddChild (device.get());
        return device.release();
    }

    XDanteRouting::XEmbeddedTables tables;
    XDanteRouting::XUnit a { C_idA, "A", 4, 4 };
    XDanteRouting::XUnit b { C_idB, "B", 4, 4 };
    XDanteRouting::XUnit c { C_idC, "C", 4, 4 };
    // Made after the units: its devices leave the units' entries before the entries go.
    std::unique_ptr<XRoutingContainer> container = std::make_unique<XRoutingContainer>();
};

//==============================================================================
TEST_F (XDanteConnectionDetailContainerTest, ASubscriptionIsDrawnByTheTransmitChannelsNameOrLabel)
{
    struct Case { const char* name; const char* transmitName; const char* transmitLabel; bool transmitterFirst; };
    for (const Case c : { Case { "by name", "01", "", false }, Case { "by label", "Ch1", "01", false },
                          Case { "by name, transmitter added first", "01", "", true } })
    {
        SCOPED_TRACE (c.name);
        container = std::make_unique<XRoutingContainer>();
        a.xsubscribe (0, "01@B");
        b.xnameTransmit (0, c.transmitName, c.transmitLabel);
        b.xnameTransmit (1, "02");

        XSubscriptionTextRecorder shown;
        XLogCapture log;
        XDanteConnectionDetailDevice* deviceA = nullptr;
        if (c.transmitterFirst)
            b.xaddDevice (*container);
        deviceA = xaddWatched (a, shown, 0);
        if (! c.transmitterFirst)
            b.xaddDevice (*container);

        EXPECT_EQ (xlinks (*container), StringArray ("B.0>A.0"));
        auto* link = deviceA->XgetInputPoint (0)->XgetInputLink();
        ASSERT_NE (dynamic_cast<XSystemDanteConnectionDetailLink*> (link), nullptr);
        EXPECT_EQ (container->xgetDanteInputLinkObj (deviceA, 0), link);
        EXPECT_EQ (container->xgetDanteInputLinkObj (deviceA, 1), nullptr);
        EXPECT_EQ (shown.calls, StringArray ("add 01@B")) << "shown once";
        EXPECT_TRUE (deviceA->XgetInputPoint (0)->XisModified());
        EXPECT_EQ (log.XcountErrorLines ("Adding Device :A numIn:4 numOut:4"), 1);
        EXPECT_EQ (log.XcountErrorLines ("Adding Device :B numIn:4 numOut:4"), 1);
        EXPECT_FALSE (log.XgetText().contains ("XIO::")) << log.XgetText();

        deviceA->XgetInputPoint (0)->XremoveIOListener (&shown);
    }
}

TEST_F (XDanteConnectionDetailContainerTest, OnlyATextWithChannelAndDeviceMakesALink)
{
    b.xnameTransmit (0, "01");

    // Added with the text, then reported as a change from the drawn subscription "01@B".
    struct Case { const char* text; const char* linksWhenAdded; StringArray shownOnChange; };
    const Case cases[] = {
        { "01@B", "B.0>A.0", StringArray ({ "clear", "add 01@B" }) },
        { "B", "", StringArray ({ "clear", "add B" }) },        // a device without a channel
        { "@B", "", StringArray ("clear") },                    // no device part
        { "", "", StringArray ("clear") },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (String ("'") + c.text + "'");
        container = std::make_unique<XRoutingContainer>();
        a.xsubscribe (0, c.text);
        XSubscriptionTextRecorder shown;
        auto* deviceA = xaddWatched (a, shown, 0);
        b.xaddDevice (*container);
        EXPECT_EQ (xlinks (*container).joinIntoString (","), String (c.linksWhenAdded));
        EXPECT_EQ (shown.take(), StringArray ("add " + String (c.text)));

        a.xsubscribe (0, "01@B");
        deviceA->XdeviceDanteReceiveConnectionChanged (false, 0, "01@B");
        ASSERT_EQ (xlinks (*container), StringArray ("B.0>A.0"));
        shown.take();

        a.xsubscribe (0, c.text);
        deviceA->XdeviceDanteReceiveConnectionChanged (false, 0, c.text);
        EXPECT_EQ (xlinks (*container).joinIntoString (","), String (c.linksWhenAdded)) << "the old link goes";
        EXPECT_EQ (shown.take(), c.shownOnChange);

        deviceA->XgetInputPoint (0)->XremoveIOListener (&shown);
    }
}

TEST_F (XDanteConnectionDetailContainerTest, ASubscriptionToAnAbsentDeviceRemovesTheOldLinkAndShowsTheText)
{
    a.xsubscribe (0, "01@B");
    b.xnameTransmit (0, "01");
    XSubscriptionTextRecorder shown;
    auto* deviceA = xaddWatched (a, shown, 0);
    b.xaddDevice (*container);
    shown.take();

    a.xsubscribe (0, "01@C");
    deviceA->XdeviceDanteReceiveConnectionChanged (false, 0, "01@C");
    EXPECT_TRUE (xlinks (*container).isEmpty());
    EXPECT_EQ (deviceA->XgetInputPoint (0)->XgetInputLink(), nullptr);
    EXPECT_EQ (shown.take(), StringArray ({ "clear", "add 01@C" }));
    deviceA->XgetInputPoint (0)->XremoveIOListener (&shown);
}

TEST_F (XDanteConnectionDetailContainerTest, AConfirmationKeepsTheLinkAndTheText)
{
    a.xsubscribe (2, "03@B");
    b.xnameTransmit (3, "Ch4", "03");
    XSubscriptionTextRecorder shown;
    auto* deviceA = xaddWatched (a, shown, 2);
    b.xaddDevice (*container);
    auto* link = deviceA->XgetInputPoint (2)->XgetInputLink();
    ASSERT_NE (link, nullptr);
    shown.take();

    deviceA->XdeviceDanteReceiveConnectionChanged (true, 2, "03@B");
    EXPECT_EQ (deviceA->XgetInputPoint (2)->XgetInputLink(), link) << "the same link";
    EXPECT_EQ (xlinks (*container), StringArray ("B.3>A.2"));
    EXPECT_EQ (shown.take(), StringArray ({ "clear", "add 03@B" }));
    deviceA->XgetInputPoint (2)->XremoveIOListener (&shown);
}

TEST_F (XDanteConnectionDetailContainerTest, ASelfSubscriptionIsDrawnWhenTheUnitReportsIt)
{
    a.xnameTransmit (1, "02");
    a.xsubscribe (1, "02@A");
    auto* deviceA = a.xaddDevice (*container);
    b.xaddDevice (*container);
    EXPECT_TRUE (xlinks (*container).isEmpty()) << "not when the device is added";

    deviceA->XdeviceDanteReceiveConnectionChanged (false, 1, "02@A");
    EXPECT_EQ (xlinks (*container), StringArray ("A.1>A.1"));

    // A later report replaces the self-subscription like any other: the old link goes, so the
    // receive point (which holds one link) can take the new one.
    b.xnameTransmit (0, "01");
    a.xsubscribe (1, "01@B");
    deviceA->XdeviceDanteReceiveConnectionChanged (false, 1, "01@B");
    EXPECT_EQ (xlinks (*container), StringArray ("B.0>A.1"));

    a.xsubscribe (1, "02@A");
    deviceA->XdeviceDanteReceiveConnectionChanged (false, 1, "02@A");
    a.xsubscribe (1, "");
    deviceA->XdeviceDanteReceiveConnectionChanged (false, 1, "");
    EXPECT_TRUE (xlinks (*container).isEmpty()) << "a cleared self-subscription leaves no link";
}

TEST_F (XDanteConnectionDetailContainerTest, ANewTransmitNameAddsTheLinksItCompletes)
{
    a.xsubscribe (0, "Out9@B");
    a.xsubscribe (3, "Out9@B");
    b.xnameTransmit (0, "01");
    a.xaddDevice (*container);
    auto* deviceB = b.xaddDevice (*container);
    EXPECT_TRUE (xlinks (*container).isEmpty());

    b.xnameTransmit (0, "Out9");
    deviceB->XdeviceDanteTransmitNameChanged (false, 0, "Out9");
    EXPECT_EQ (xlinks (*container), StringArray ({ "B.0>A.0", "B.0>A.3" }));

    // Links that no longer match stay until the receiving unit reports its subscription.
    b.xnameTransmit (0, "01", "Out9x");
    deviceB->XdeviceDanteTransmitNameChanged (false, 0, "01");
    deviceB->XdeviceDanteTransmitLabelChanged (false, 0, "Out9x");
    EXPECT_EQ (xlinks (*container), StringArray ({ "B.0>A.0", "B.0>A.3" }));
}

TEST_F (XDanteConnectionDetailContainerTest, AChangeTypeOfTheOtherSideIsLogged)
{
    auto* deviceA = a.xaddDevice (*container);
    struct Case { bool input; int type; bool logged; };
    for (const Case c : { Case { true, 9, true }, Case { true, 16, true }, Case { true, -1, true }, Case { true, 0, false },
                          Case { true, 5, false }, Case { false, 3, true }, Case { false, 6, true }, Case { false, 16, true },
                          Case { false, 8, false }, Case { false, 15, false } })
    {
        const auto type = static_cast<KorvelDanteConnectionChangeType> (c.type);
        XLogCapture log;
        if (c.input)
            container->XdanteConnectionInputModifiedHandler (type, deviceA, 0);
        else
            container->XdanteConnectionOutputModifiedHandler (type, deviceA, 0);

        const String line = C_routingLogPrefix + (c.input ? "XdanteConnectionInputModifiedHandler" : "XdanteConnectionOutputModifiedHandler")
                          + ": Invalid event type:" + String (c.type);
        EXPECT_EQ (log.XcountErrorLines (line), c.logged ? 1 : 0) << line;
        EXPECT_EQ (log.XgetText().contains ("Invalid event type"), c.logged) << c.input << " " << c.type;
    }

    // A device of another kind is not the container's concern.
    std::unique_ptr<XBaseObject> plain (XBaseObject::XcreateObject (701002, nullptr, nullptr));
    XLogCapture log;
    container->XdanteConnectionInputModifiedHandler (static_cast<KorvelDanteConnectionChangeType> (99),
                                                     dynamic_cast<XBaseDevice*> (plain.get()), 0);
    EXPECT_TRUE (log.XgetText().isEmpty());
}

TEST_F (XDanteConnectionDetailContainerTest, AMissingDeviceIsLoggedByEachStep)
{
    XLogCapture log;
    container->XreConstructDanteIOConnection (nullptr);
    container->xreConstructDanteInputConnection (nullptr, 0);
    container->xreConstructDanteOutputConnection (nullptr, 0);
    EXPECT_EQ (container->xgetDanteInputLinkObj (nullptr, 0), nullptr);
    for (const char* step : { "XreConstructDanteIOConnection", "xreConstructDanteInputConnection", "xreConstructDanteOutputConnection",
                              "xgetDanteInputLinkObj" })
        EXPECT_EQ (log.XcountErrorLines (C_routingLogPrefix + step + ": Invalid object type passed in!"), 1) << step;
}

// A device taken out of the container must not rewire it any more.
TEST_F (XDanteConnectionDetailContainerTest, ARemovedDeviceNoLongerReportsToTheContainer)
{
    a.xsubscribe (0, "01@B");
    b.xnameTransmit (0, "01");
    auto* deviceA = a.xaddDevice (*container);
    auto* deviceB = b.xaddDevice (*container);
    ASSERT_EQ (xlinks (*container), StringArray ("B.0>A.0"));

    // Kept alive by the undo stack, as a device removed in an editor is.
    deviceB->XsetManagedByUndoSystem (true);
    container->XremoveChild (deviceB);
    std::unique_ptr<XDanteConnectionDetailDevice> removed (deviceB);
    EXPECT_EQ (deviceA->XgetInputPoint (0)->XgetInputLink(), nullptr) << "its links went with it";

    removed->XdeviceDanteTransmitNameChanged (false, 0, "01");
    EXPECT_EQ (deviceA->XgetInputPoint (0)->XgetInputLink(), nullptr);
    EXPECT_TRUE (removed->XgetOutputPoint (0)->XgetOutputLinks().isEmpty());
}

//==============================================================================
// A unit tells its channel counts and hands out tables of 128 entries: a channel past a table
// has no text, and a channel past the points has nothing to rewire.
TEST_F (XDanteConnectionDetailContainerTest, ChannelsPastTheUnitsTablesCountAsEmpty)
{
    a.entry->inputs = 200;
    a.entry->outputs = 200;
    b.entry->outputs = 200;
    a.xsubscribe (0, korveltest::DanteChannelTables::C_guardText + "@B");
    b.xnameTransmit (0, "01");

    XSubscriptionTextRecorder pastTable;
    auto* deviceA = xaddWatched (a, pastTable, 130);
    auto* deviceB = b.xaddDevice (*container);
    ASSERT_EQ (deviceA->XgetNumberOfInputConnection(), 200);
    ASSERT_EQ (deviceB->XgetNumberOfOutputConnection(), 200);
    EXPECT_EQ (pastTable.take(), StringArray ("add "));
    EXPECT_TRUE (xlinks (*container).isEmpty());

    // Reported channels past the tables, inside the points.
    deviceA->XdeviceDanteReceiveConnectionChanged (false, 130, {});
    deviceB->XdeviceDanteTransmitNameChanged (false, 130, {});
    EXPECT_EQ (pastTable.take(), StringArray ("clear"));
    EXPECT_TRUE (xlinks (*container).isEmpty());

    // Reported channels past the points.
    XLogCapture log;
    for (const int channel : { 200, 1000, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max() })
    {
        deviceA->XdeviceDanteReceiveConnectionChanged (false, channel, {});
        deviceA->XdeviceDanteReceiveConnectionChanged (true, channel, {});
        deviceB->XdeviceDanteTransmitNameChanged (false, channel, {});
        EXPECT_EQ (container->xgetDanteInputLinkObj (deviceA, channel), nullptr);
    }
    EXPECT_TRUE (xlinks (*container).isEmpty());
    EXPECT_TRUE (pastTable.take().isEmpty());
    EXPECT_TRUE (log.XgetText().isEmpty()) << log.XgetText();

    // A real subscription inside the tables still links.
    a.xsubscribe (5, "01@B");
    deviceA->XdeviceDanteReceiveConnectionChanged (false, 5, "01@B");
    EXPECT_EQ (xlinks (*container), StringArray ("B.0>A.5"));
    deviceA->XgetInputPoint (130)->XremoveIOListener (&pastTable);
}

TEST_F (XDanteConnectionDetailContainerTest, ChannelCountsNoPointListHoldsAreWalkedWithinTheTables)
{
    c.entry->inputs = std::numeric_limits<int>::max();
    c.entry->outputs = std::numeric_limits<int>::max();
    c.xsubscribe (127, "01@B");
    c.xnameTransmit (127, "01");
    a.xsubscribe (0, "01@C");
    b.xnameTransmit (0, "01");

    a.xaddDevice (*container);
    b.xaddDevice (*container);
    XLogCapture log;
    auto* deviceC = c.xaddDevice (*container);
    EXPECT_EQ (deviceC->XgetNumberOfInputConnection(), 0) << "the count was refused";
    EXPECT_EQ (deviceC->XgetNumberOfOutputConnection(), 0);
    EXPECT_TRUE (xlinks (*container).isEmpty()) << "no points to link";
    EXPECT_FALSE (log.XgetText().contains ("XLink::")) << "no link is tried into a missing point";
}
