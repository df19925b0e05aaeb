/*
 * Draws one crossing of the routing matrix as a rounded marker and turns a left click on it into a
 * request to the receiving device to clear its channel. The colour follows the model's connection
 * state, which xupdateFill reads on initialisation and on each refresh. XupdatePathPosition joins
 * the source view's x with the destination view's y, and paint shifts that editor-based path into
 * the view's own area. mouseUp changes the device and the model state but leaves markerFill to the
 * next xupdateFill.
 */
#include "KorvelGUIComponent/KorvelSystemGUIComponent/XGUISystemDanteConnectionDetailLink.h"
#include "KorvelGUIComponent/KorvelSystemGUIComponent/XGUISystemDanteConnectionDetailIO.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConnectivityComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelDataModel/KorvelDevice/XDanteConnectionDetailDevice.h"
#include "KorvelDataModel/KorvelSystem/XSystemDanteConnectionDetailIO.h"
#include "KorvelDataModel/KorvelSystem/XSystemDanteConnectionDetailLink.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XMessageBox.h"

XGUISystemDanteConnectionDetailLink::XGUISystemDanteConnectionDetailLink (XComponent* model)
    : XGUISystemLink (model), markerFill (XGUIConstant::C_danteConnectionLinkColour)
{
}

// Null when the model is missing or of another kind; each caller tests for that before using the
// link.
XSystemDanteConnectionDetailLink* XGUISystemDanteConnectionDetailLink::xgetRoutingModel() const
{
    return dynamic_cast<XSystemDanteConnectionDetailLink*> (XgetDataModel());
}

void XGUISystemDanteConnectionDetailLink::xupdateFill()
{
    // Any state but Connected, such as Disconnecting, takes the in-progress colour. Without a link
    // model the last colour stays.
    if (auto* link = xgetRoutingModel())
        markerFill = link->XgetLinkConnectionState() == KorvelDanteConnectionLinkStateConnected
                         ? XGUIConstant::C_danteConnectionLinkColour
                         : XGUIConstant::C_danteConnectionLinkInProgressColour;
    repaint();
}

void XGUISystemDanteConnectionDetailLink::XobjectInitialize()
{
    XGUISystemLink::XobjectInitialize();
    if (xgetRoutingModel() == nullptr)
        return;

    xupdateFill();
    setStrokeThickness (1.0f);
    setInterceptsMouseClicks (true, false);
    setMouseCursor (MouseCursor::PointingHandCursor);
    linkType = (KorvelLinkType) C_markerLinkType;
}

void XGUISystemDanteConnectionDetailLink::XrefreshGUIObject()
{
    xupdateFill();
    XGUISystemLink::XrefreshGUIObject();
}

void XGUISystemDanteConnectionDetailLink::XsetSelectState (bool selected)
{
    // Compared before the base call, which receives the new state. XGUILink is called directly,
    // past XGUISystemLink, whose version would style the selection with the cable colour instead
    // of the two link colours used here.
    const bool changed = selected != XisSelected();
    XGUILink::XsetSelectState (selected);
    if (! changed)
        return;

    setStrokeFill (selected ? XGUIConstant::C_highlightedLinkColour : XGUIConstant::C_networkLinkColour);
    setStrokeThickness (selected ? C_selectedThickness : 1.0f);
    repaint();
}

bool XGUISystemDanteConnectionDetailLink::XreConnectGUILinks()
{
    // The row's pending indicator is cleared only once the base reports the link connected; a
    // failed reconnect leaves it alone.
    const bool connected = XGUILink::XreConnectGUILinks();
    if (connected && destComponentView != nullptr)
        if (auto* row = dynamic_cast<XGUISystemDanteConnectionDetailIO*> (destComponentView->XgetInputGUIPointObject (destIndex)))
            row->XclearPendingLinkIndicator();
    return connected;
}

void XGUISystemDanteConnectionDetailLink::XupdatePathPosition()
{
    // The base version is not called, so xupdateCableLabel does not run from here.
    if (sourceComponentView == nullptr || destComponentView == nullptr)
        return;

    int x = 0, unusedY = 0, unusedX = 0, y = 0;
    // Column x comes from the source and row y from the destination. If either is unavailable, the
    // former path and bounds stay.
    if (! sourceComponentView->XgetOutputPointContainerStartPosition (sourceIndex, x, unusedY)
        || ! destComponentView->XgetInputPointContainerStartPosition (destIndex, unusedX, y))
        return;

    startX = endX = x;
    startY = endY = y;
    path.clear();
    // For x 100 and y 40 the marker covers 100 to 112 by 40 to 52, and the bounds become 99, 39,
    // 14, 14.
    path.addRoundedRectangle ((float) x, (float) y, (float) C_markerSize, (float) C_markerSize, C_markerCorner);
    // The view covers the marker and its outline; paint moves the editor-based path by it.
    setBounds (x - 1, y - 1, C_markerSize + 2, C_markerSize + 2);
    repaint();
}

void XGUISystemDanteConnectionDetailLink::paint (Graphics& g)
{
    // With the bounds at 99, 39 this moves a path that starts at 100, 40 to 1, 1, which leaves one
    // pixel around it for the outline.
    g.addTransform (AffineTransform::translation ((float) -getX(), (float) -getY()));
    g.setColour (markerFill);
    g.fillPath (path);
    g.setFillType (strokeFill);
    g.strokePath (path, strokeType);
}

void XGUISystemDanteConnectionDetailLink::mouseDown (const MouseEvent&) {}
void XGUISystemDanteConnectionDetailLink::mouseDrag (const MouseEvent&) {}
// The full bounds take the mouse, including the corners outside the rounded path.
bool XGUISystemDanteConnectionDetailLink::hitTest (int, int)    { return true; }

void XGUISystemDanteConnectionDetailLink::mouseUp (const MouseEvent& event)
{
    if (! event.mods.isLeftButtonDown())
        return;

    auto* link = xgetRoutingModel();
    auto* destination = link != nullptr ? dynamic_cast<XSystemDanteConnectionDetailIO*> (link->XgetDestinationIOObject()) : nullptr;
    auto* device = destination != nullptr ? dynamic_cast<XDanteConnectionDetailDevice*> (destination->XgetParent()) : nullptr;
    // A device found here proves that the link and the destination exist too, so the link is used
    // below without another test.
    if (device == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XGUISystemDanteConnectionDetailLink::mouseUp: Cannot obtain dante information to remove link. Abort!");
        return;
    }

    // A refused clear never ends in a report: the marker would stay red for good.
    if (device->XconfigClearDeviceReceiveChannel ((unsigned int) link->XgetDestIndex()))
    {
        link->XsetLinkConnectionState (KorvelDanteConnectionLinkStateDisconnecting);
        return;
    }

    link->XsetLinkConnectionState (KorvelDanteConnectionLinkStateConnected);
    XMessageBox::XshowWarningMessage (XLiteral::XgetString (XGUISystemDanteConnectionDetailIO::C_refusedMessage));
}

void XGUISystemDanteConnectionDetailLink::xhighlightEnds (bool on)
{
    // Each end is looked up on its own, so an end of another type does not keep the other one from
    // being highlighted.
    auto* link = xgetRoutingModel();
    if (link == nullptr)
        return;
    if (auto* source = dynamic_cast<XSystemDanteConnectionDetailIO*> (link->XgetSourceIOObject()))
        source->XsetConnectionReadyHighlight (on);
    if (auto* destination = dynamic_cast<XSystemDanteConnectionDetailIO*> (link->XgetDestinationIOObject()))
        destination->XsetConnectionReadyHighlight (on);
}

void XGUISystemDanteConnectionDetailLink::mouseEnter (const MouseEvent&)    { xhighlightEnds (true); }
void XGUISystemDanteConnectionDetailLink::mouseExit (const MouseEvent&)     { xhighlightEnds (false); }
