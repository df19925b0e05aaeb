/*
 * Drives the Dante routing editors with simulated clicks, real pointer moves and direct handler
 * calls, and checks what comes out on the other side. A click on a crossing goes from the
 * receiver's row to the receiving unit's entry, which records the command and answers yes or no;
 * the row's model holds the position of the pending marker, and the view draws it later from the
 * message loop. For that reason model values are mostly checked at once, while markers, fills and
 * pixels are checked after pumping messages. Warnings are collected in boxes.texts, and log lines
 * are counted through XLogCapture.
 */
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XDanteRoutingTestSupport.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XDantePhysicalDevice.h"

using namespace XDanteRoutingTest;

namespace XGUIDanteDetailPointHelpers
{
    // The warning is compared as a whole text, both for a recording entry told to refuse and for
    // the real proxy, so the two paths must keep the same wording.
    const String C_refused ("Operation not supported by this device type.");

    // Moves the real pointer to a point of the component (xdotool).
    bool xmoveTo (Component& component, Point<int> position)
    {
        // xdotool works in screen coordinates, so the component's own point has to be converted
        // first.
        const auto screen = component.localPointToGlobal (position);
        return GuiTestSupport::runXdotool ({ "mousemove", String (screen.x), String (screen.y) });
    }

    // Move and click go out in one xdotool call, so the click lands on the given point. Buttons
    // are numbered as in X11: 1 is left, 3 is right.
    bool xclickAt (Component& component, Point<int> position, int button)
    {
        const auto screen = component.localPointToGlobal (position);
        return GuiTestSupport::runXdotool ({ "mousemove", String (screen.x), String (screen.y), "click", String (button) });
    }

    // Gives null for a null view and for a model of another type, so the result of xpoint can be
    // passed in directly.
    XSystemDanteConnectionDetailIO* xmodel (XGUISystemDanteConnectionDetailIO* view)
    {
        return view != nullptr ? dynamic_cast<XSystemDanteConnectionDetailIO*> (view->XgetDataModel()) : nullptr;
    }

    XGUISystemDanteConnectionDetailLink* xfirstLink (Component& editor)
    {
        // Looks at direct children only, in child order; the test that uses it has made a single
        // link.
        for (auto* child : editor.getChildren())
            if (auto* link = dynamic_cast<XGUISystemDanteConnectionDetailLink*> (child))
                return link;
        return nullptr;
    }
}

using namespace XGUIDanteDetailPointHelpers;

// Holds plain pointers into what the base fixture's container and editors keep. They stay valid
// only as long as the device or editor behind them, so a test that removes a device must stop
// using its pointers.
class XGUIDanteDetailPointTest : public XRoutingFixture
{
protected:
    // A (8/8) then B (2/16) in the matrix editor.
    void xmakeMatrix()
    {
        // The matrix editor has to exist before the views are looked up, because xviewOf searches
        // in *matrix.
        xmatrix();
        a = &xunit ("A", 8, 8);
        b = &xunit ("B", 2, 16);
        deviceA = xadd (*a);
        deviceB = xadd (*b);
        viewA = xviewOf<XDVDanteDetailGUIComponent> (*matrix, deviceA);
        viewB = xviewOf<XDVDanteDetailGUIComponent> (*matrix, deviceB);
        // A fatal assertion leaves only this function; the calling test carries on with the
        // failure recorded.
        ASSERT_NE (viewA, nullptr);
        ASSERT_NE (viewB, nullptr);
    }

    XDanteRouting::XUnit* a = nullptr;
    XDanteRouting::XUnit* b = nullptr;
    XDanteConnectionDetailDevice* deviceA = nullptr;
    XDanteConnectionDetailDevice* deviceB = nullptr;
    XDVDanteDetailGUIComponent* viewA = nullptr;
    XDVDanteDetailGUIComponent* viewB = nullptr;
};

//==============================================================================
TEST_F (XGUIDanteDetailPointTest, AClickOnACrossingRequestsTheSubscriptionAndMarksIt)
{
    xmakeMatrix();
    // The crossing is the top left corner of a 12 by 12 square, so adding 6 and 6 hits its middle.
    const auto crossing = xcrossing (*viewA, 3, *viewB, 5);
    GuiTestSupport::click (*matrix, crossing + Point<int> (6, 6));

    // The receiving channel is sent as an index from 0, the transmitting one by its name, which
    // counts from 1: column 5 is 'B-t6'. Only the receiver's entry is asked. take() also empties
    // the record, so later checks see new calls only.
    EXPECT_EQ (a->entry->take(), std::vector<String> ({ "XconfigConnectDeviceReceiveChannel 3 'B-t6' 'B'" }));
    EXPECT_TRUE (b->entry->take().empty());
    auto* row = xpoint (viewA, false, 3);
    // The model has the position straight after the click; the marker component itself has to be
    // waited for.
    EXPECT_EQ (xmodel (row)->XgetPendingLinkIndicatorPosX(), crossing.x);
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([row] { return row->XgetPendingMarker() != nullptr; }));
    // The square with its outline of one pixel.
    EXPECT_EQ (row->XgetPendingMarker()->getDrawableBounds().reduced (0.5f), Rectangle<float> ((float) crossing.x, 0.0f, 12.0f, 12.0f));
    EXPECT_TRUE (boxes.texts.isEmpty());

    // On the screen: A's row, the marker, and B's column over it; a row alone beside it.
    const auto image = xsnapshotWindow();
    const auto stripe = XGUISystemDanteConnectionDetailIO::XgetStripeColour();
    // The layers are translucent, so the expected colour depends on blending them in the order in
    // which they are painted.
    const auto marked = Colours::black.overlaidWith (stripe).overlaidWith (XGUIConstant::C_danteConnectionLinkInProgressColour).overlaidWith (stripe);
    EXPECT_TRUE (xnear (GuiTestSupport::pixelAt (image, crossing.x + 6, crossing.y + 6), marked))
        << String::toHexString ((int) GuiTestSupport::pixelAt (image, crossing.x + 6, crossing.y + 6));
    EXPECT_TRUE (xnear (GuiTestSupport::pixelAt (image, 5, 15), xoverBlack (stripe)))
        << String::toHexString ((int) GuiTestSupport::pixelAt (image, 5, 15));
    // A's own block carries the notice.
    EXPECT_EQ (GuiTestSupport::pixelAt (image, 12, 12), Colours::darkgrey.getARGB());
    // An alpha of 102 out of 255 is 40 percent, which lets the stripes show through the marker.
    EXPECT_EQ (XGUIConstant::C_danteConnectionLinkInProgressColour, Colours::red.withAlpha ((uint8) 102));

    // Inside A's own block nothing is found, so nothing is asked.
    GuiTestSupport::click (*matrix, { 20, 20 });
    EXPECT_TRUE (a->entry->take().empty());
}

TEST_F (XGUIDanteDetailPointTest, ARefusedRequestTakesItsMarkerAwayAndWarns)
{
    xmakeMatrix();
    // The entry still records the call when it answers false, hence the one call expected below.
    a->entry->answer = false;
    const auto crossing = xcrossing (*viewA, 2, *viewB, 0);
    GuiTestSupport::click (*matrix, crossing + Point<int> (6, 6));

    EXPECT_EQ (a->entry->take().size(), 1u);
    auto* row = xpoint (viewA, false, 2);
    EXPECT_EQ (xmodel (row)->XgetPendingLinkIndicatorPosX(), XSystemDanteConnectionDetailIO::C_noPendingLink);
    EXPECT_EQ (boxes.texts, StringArray (C_refused));
    // Pending view updates get their turn first; without this a null marker could just mean that
    // it had not been made yet.
    GuiTestSupport::pumpMessages (30);
    EXPECT_EQ (row->XgetPendingMarker(), nullptr);
}

TEST_F (XGUIDanteDetailPointTest, TheRealDanteProxyRefusesAndTheMarkerGoes)
{
    xmatrix();
    b = &xunit ("B", 2, 4);
    deviceB = xadd (*b);
    // A unit whose entry hands the command to its Dante proxy, which takes no configuration.
    auto record = korveltest::RecordingDanteEntry::record (0x001DC10000F1ll, "R", 4, 4);
    // The proxy points to the record and the unit to the proxy; locals are destroyed in reverse
    // order, so none outlives what it points to. The fixture's container outlives all three, which
    // is why the device is removed at the end.
    XDanteDeviceProxy proxy (record.get());
    XDantePhysicalDevice unit (&proxy);
    auto* receiving = xaddDeviceFor (unit, 4);
    ASSERT_NE (receiving, nullptr);

    auto* viewR = xviewOf<XDVDanteDetailGUIComponent> (*matrix, receiving);
    viewB = xviewOf<XDVDanteDetailGUIComponent> (*matrix, deviceB);
    ASSERT_NE (viewR, nullptr);
    GuiTestSupport::click (*matrix, xcrossing (*viewR, 1, *viewB, 1) + Point<int> (6, 6));

    EXPECT_EQ (xmodel (xpoint (viewR, false, 1))->XgetPendingLinkIndicatorPosX(), XSystemDanteConnectionDetailIO::C_noPendingLink);
    EXPECT_EQ (boxes.texts, StringArray (C_refused));
    container->XremoveChild (receiving);   // which deletes it, before its unit goes
}

TEST_F (XGUIDanteDetailPointTest, DifferentSamplingRatesAskNothing)
{
    struct Case { const char* name; unsigned long long transmitRate, receiveRate; bool asked; };
    // A receives and B transmits. A rate of 0 counts as unknown and does not block the request;
    // only two known, different rates do.
    for (const Case c : { Case { "48000 against 96000", 48000, 96000, false }, Case { "receiver unknown", 48000, 0, true },
                          Case { "equal", 96000, 96000, true } })
    {
        SCOPED_TRACE (c.name);
        // The old editor goes before its container is replaced, so no view is left over devices
        // that are already deleted.
        matrix.reset();
        container = std::make_unique<XDanteConnectionDetailContainer>();
        boxes.texts.clear();
        xmatrix();
        a = &xunit ("A", 8, 8);
        b = &xunit ("B", 2, 16);
        xrate (*a, c.receiveRate);
        xrate (*b, c.transmitRate);
        deviceA = xadd (*a);
        deviceB = xadd (*b);
        viewA = xviewOf<XDVDanteDetailGUIComponent> (*matrix, deviceA);
        viewB = xviewOf<XDVDanteDetailGUIComponent> (*matrix, deviceB);

        // Starting the capture just before the click keeps the lines of the set-up and of earlier
        // cases out of the count.
        XLogCapture log;
        GuiTestSupport::click (*matrix, xcrossing (*viewA, 0, *viewB, 0) + Point<int> (6, 6));
        EXPECT_EQ (a->entry->take().size(), c.asked ? 1u : 0u);
        if (! c.asked)
        {
            // The transmitter's rate comes first, in the direction of the signal: B's 48000, then
            // A's 96000.
            EXPECT_EQ (log.XcountErrorLines ("XGUISystemDanteConnectionDetailIO::XhandleDropItem: mismatch on sampling rate :48000->96000"), 1);
            EXPECT_EQ (boxes.texts, StringArray ("Detected mis-match of Dante sampling rate :48000 -- 96000"));
            EXPECT_EQ (xmodel (xpoint (viewA, false, 0))->XgetPendingLinkIndicatorPosX(), XSystemDanteConnectionDetailIO::C_noPendingLink);
        }
    }
}

TEST_F (XGUIDanteDetailPointTest, PinsShowSubscriptionsAndASubscribedPinRefusesDrops)
{
    auto& receiveEditor = xreceivers();
    auto& transmitEditor = xtransmitters();
    transmitEditor.setTopLeftPosition (0, 300);
    a = &xunit ("A", 4, 4);
    b = &xunit ("B", 4, 4);
    deviceA = xadd (*a);
    deviceB = xadd (*b);
    auto* pin = xpoint (xviewOf<XDVDanteVerReceiverGUIComponent> (receiveEditor, deviceA), false, 1);
    auto* transmitPin = xpoint (xviewOf<XDVDanteHorTransmitterGUIComponent> (transmitEditor, deviceB), true, 2);
    ASSERT_NE (pin, nullptr);
    ASSERT_NE (transmitPin, nullptr);
    EXPECT_EQ (pin->getBounds().getWidth(), 20);
    const int stripHeight = transmitPin->getParentComponent()->getHeight();
    // Pins start at 10 and repeat every 13 pixels, so channel 2 is at 10 + 26 = 36. The pin is 20
    // high and starts 23 above the strip's lower edge, leaving 3 pixels below it.
    EXPECT_EQ (transmitPin->getBounds(), Rectangle<int> (10 + 13 * 2, stripHeight - 23, 12, 20));

    EXPECT_TRUE (pin->XisDropOkay (transmitPin->XgetIOIDPtr()));
    // The names go straight into the model, so the tooltip and the drop rule are tested without a
    // report from a device.
    xmodel (pin)->XaddConnectionName ("B-t1@B");
    xmodel (pin)->XaddConnectionName ("B-t2@B");
    EXPECT_EQ (pin->getTooltip(), "B-t1@B\nB-t2@B");
    EXPECT_EQ (transmitPin->getTooltip(), String());
    EXPECT_FALSE (pin->XisDropOkay (transmitPin->XgetIOIDPtr()));
    // The refusal is one-sided: a Dante transmit channel can feed several receivers, so the
    // transmitting pin looks at its own state and still accepts.
    EXPECT_TRUE (transmitPin->XisDropOkay (pin->XgetIOIDPtr()));

    xmodel (pin)->XclearConnectionName();
    EXPECT_EQ (pin->getTooltip(), String());
    EXPECT_TRUE (pin->XisDropOkay (transmitPin->XgetIOIDPtr()));

    // A drop of B's pin on A's pin asks A, with the marker at the pin's place in its editor
    // (B's strip is the second, 250 pixels in).
    pin->XhandleDropItem (transmitPin);
    EXPECT_EQ (a->entry->take(), std::vector<String> ({ "XconfigConnectDeviceReceiveChannel 1 'B-t3' 'B'" }));
    // That is 286: the strip's 250, the lead of 10 and two pins of 13.
    EXPECT_EQ (xmodel (pin)->XgetPendingLinkIndicatorPosX(), 250 + 10 + 13 * 2);

    // A point that is no Dante channel view is refused with the log line.
    XLogCapture log;
    pin->XhandleDropItem (nullptr);
    EXPECT_TRUE (a->entry->take().empty());
    EXPECT_EQ (log.XcountErrorLines ("XGUISystemDanteConnectionDetailIO::XhandleDropItem: Invalid IO point"), 1);
}

TEST_F (XGUIDanteDetailPointTest, ALeftClickOnALinkClearsItARightClickNothing)
{
    xmakeMatrix();
    // A reports its subscription: the container makes the link and B's column shows it.
    GuiTestSupport::click (*matrix, xcrossing (*viewA, 0, *viewB, 0) + Point<int> (6, 6));
    // Drops the connect command from the click above, so that the check after the right click sees
    // only what that click caused.
    a->entry->take();
    xsubscribe (*a, 0, "B-t1@B");
    deviceA->XdeviceDanteReceiveConnectionChanged (false, 0, "B-t1@B");
    GuiTestSupport::pumpMessages (30);

    auto* link = xfirstLink (*matrix);
    ASSERT_NE (link, nullptr);
    const auto crossing = xcrossing (*viewA, 0, *viewB, 0);
    EXPECT_TRUE (link->getBounds().contains (crossing + Point<int> (6, 6)));
    EXPECT_EQ (link->XgetMarkerFill(), Colours::lime);
    // The translucent marker would tint the link's green, so the exact pixel check has to wait
    // until it is gone.
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([this] { return xpoint (viewA, false, 0)->XgetPendingMarker() == nullptr; }));
    EXPECT_EQ (GuiTestSupport::pixelAt (xsnapshotWindow(), crossing.x + 6, crossing.y + 6), 0xff00ff00u);

    ASSERT_TRUE (xclickAt (*matrix, crossing + Point<int> (6, 6), 3));
    // Gives a wrongly sent command time to arrive before the record is checked for being empty.
    GuiTestSupport::pumpMessages (60);
    EXPECT_TRUE (a->entry->take().empty());
    // A modal component opened by the right click would keep the next click from reaching the
    // link.
    GuiTestSupport::closeModalComponents();

    ASSERT_TRUE (xclickAt (*matrix, crossing + Point<int> (6, 6), 1));
    // A real click comes back through the X server, so it must be waited for. The condition reads
    // calls without taking them, leaving the command for the next check.
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([this] { return ! a->entry->calls.empty(); }));
    EXPECT_EQ (a->entry->take(), std::vector<String> ({ "XconfigClearDeviceReceiveChannel 0" }));
    auto* model = dynamic_cast<XSystemDanteConnectionDetailLink*> (link->XgetDataModel());
    ASSERT_NE (model, nullptr);
    EXPECT_EQ (model->XgetLinkConnectionState(), KorvelDanteConnectionLinkStateDisconnecting);
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([link] { return link->XgetMarkerFill() == XGUIConstant::C_danteConnectionLinkInProgressColour; }));

    // A refused clear leaves the link standing and says so.
    model->XsetLinkConnectionState (KorvelDanteConnectionLinkStateConnected);
    a->entry->answer = false;
    GuiTestSupport::click (*link, { 6, 6 });
    EXPECT_EQ (model->XgetLinkConnectionState(), KorvelDanteConnectionLinkStateConnected);
    // The comparison covers the whole list, so it also shows that the accepted clear above raised
    // no warning.
    EXPECT_EQ (boxes.texts, StringArray (C_refused));
}

TEST_F (XGUIDanteDetailPointTest, TheRedHighlightFollowsTheMouseAlongARow)
{
    auto& transmitEditor = xtransmitters();
    transmitEditor.setTopLeftPosition (0, 400);
    xmakeMatrix();
    GuiTestSupport::pumpMessages (20);
    // This is a second view of B, in another editor; hovering in the matrix must reach it too.
    auto* transmitStripB = xviewOf<XDVDanteHorTransmitterGUIComponent> (transmitEditor, deviceB);
    ASSERT_NE (transmitStripB, nullptr);
    const auto lit = [] (XGUISystemDanteConnectionDetailIO* point) { return xmodel (point)->XisReadyHighlight(); };
    auto* row3 = xpoint (viewA, false, 3);
    auto* row5 = xpoint (viewA, false, 5);

    ASSERT_TRUE (xmoveTo (*matrix, xcrossing (*viewA, 3, *viewB, 2) + Point<int> (6, 6)));
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return lit (xpoint (viewB, true, 2)) && lit (row3); }));

    ASSERT_TRUE (xmoveTo (*matrix, xcrossing (*viewA, 3, *viewB, 7) + Point<int> (6, 6)));
    // Both halves are needed: the new column must light up and the old one go dark, while the row
    // stays lit throughout.
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return lit (xpoint (viewB, true, 7)) && ! lit (xpoint (viewB, true, 2)); }));
    EXPECT_TRUE (lit (row3));

    // The pin of the same channel under the transmitter strip turns red.
    auto* pin7 = xpoint (transmitStripB, true, 7);
    GuiTestSupport::pumpMessages (20);
    // Converts from the pin to its editor, then adds the editor's place in the window, because the
    // snapshot is of the whole window.
    const auto pinCentre = transmitEditor.getLocalPoint (pin7, Point<int> (6, 6)) + transmitEditor.getPosition();
    EXPECT_EQ (GuiTestSupport::pixelAt (xsnapshotWindow(), pinCentre.x, pinCentre.y), 0xffff0000u);

    // Down the column: the filtered moves switch the row.
    ASSERT_TRUE (xmoveTo (*matrix, xcrossing (*viewA, 5, *viewB, 7) + Point<int> (6, 6)));
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return lit (row5) && ! lit (row3); }));

    // Leaving the matrix clears both.
    ASSERT_TRUE (xmoveTo (window, { C_windowWidth - 10, C_windowHeight - 10 }));
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return ! lit (row5) && ! lit (xpoint (viewB, true, 7)); }));
}

// The partner a row has lit may go with its device while the mouse is still over the row: the
// next filtered move must not reach it.
TEST_F (XGUIDanteDetailPointTest, APartnerWhoseDeviceGoesIsForgotten)
{
    xmakeMatrix();
    auto* row = xpoint (viewA, false, 3);
    const auto crossing = xcrossing (*viewA, 3, *viewB, 2) + Point<int> (6, 6);
    // Calls the handler directly, so the sequence does not depend on where the real pointer is or
    // when its events arrive.
    row->XmouseFilterEventHandler (1, crossing.x, crossing.y, 0, 0);
    ASSERT_EQ (row->XgetHighlightedPartner(), xpoint (viewB, true, 2));
    EXPECT_TRUE (xmodel (xpoint (viewB, true, 2))->XisReadyHighlight());

    // Deletes B's device, and its views go with it; deviceB and viewB must not be used after this.
    container->XremoveChild (deviceB);
    GuiTestSupport::pumpMessages (10);
    EXPECT_EQ (row->XgetHighlightedPartner(), nullptr);
    // At x = 5 there is only the row and no column of B, so the handler has to deal with the
    // former partner without finding a new one.
    row->XmouseFilterEventHandler (1, 5, crossing.y, 0, 0);
    EXPECT_EQ (row->XgetHighlightedPartner(), nullptr);
}
