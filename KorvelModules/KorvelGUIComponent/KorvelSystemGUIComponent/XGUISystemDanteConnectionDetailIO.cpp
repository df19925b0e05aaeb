#include "KorvelGUIComponent/KorvelSystemGUIComponent/XGUISystemDanteConnectionDetailIO.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConnectivityComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelDataModel/KorvelDevice/XDanteConnectionDetailDevice.h"
#include "KorvelDataModel/KorvelSystem/XSystemDanteConnectionDetailIO.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XMessageBox.h"

XGUISystemDanteConnectionDetailIO::XGUISystemDanteConnectionDetailIO (XComponent* model)
    : XGUISystemIO (model)
{
    XsetIOPointSize (C_defaultPointWidth, C_defaultPointHeight);
}

XGUISystemDanteConnectionDetailIO::~XGUISystemDanteConnectionDetailIO()
{
    if (listeningToFilter)
        XMouseMoveEventFilter::XgetInstance()->XremoveMouseEventListener (this);
    if (pendingMarker != nullptr)
        removeChildComponent (pendingMarker.get());
}

Colour XGUISystemDanteConnectionDetailIO::XgetStripeColour()
{
    return XGUIConnectivityComponent::XcolourWithAlpha (Colour (0xff84a0e8), C_stripeAlpha);
}

XSystemDanteConnectionDetailIO* XGUISystemDanteConnectionDetailIO::xgetChannelModel() const
{
    return dynamic_cast<XSystemDanteConnectionDetailIO*> (XgetDataModel());
}

//==============================================================================
void XGUISystemDanteConnectionDetailIO::XsetConnectionReadyHighlight (bool on)
{
    if (auto* point = xgetChannelModel())
        point->XsetConnectionReadyHighlight (on);
}

void XGUISystemDanteConnectionDetailIO::XsetPendingLinkIndicator (int x)
{
    if (auto* point = xgetChannelModel())
        point->XsetPendingLinkIndicator (x);
}

void XGUISystemDanteConnectionDetailIO::XclearPendingLinkIndicator()
{
    if (auto* point = xgetChannelModel())
        point->XclearPendingLinkIndicator();
}

//==============================================================================
void XGUISystemDanteConnectionDetailIO::XobtainDataFromModel()
{
    XGUISystemIO::XobtainDataFromModel();

    auto* point = xgetChannelModel();
    if (! xisStripe() || point == nullptr || point->XgetPointBehavior() != KorvelIOBehaviorInput)
        return;

    const int x = point->XgetPendingLinkIndicatorPosX();
    if (x > 0)
    {
        Path square;
        square.addRoundedRectangle ((float) x, 0.0f, (float) C_markerSize, (float) C_markerSize, C_markerCorner);
        if (pendingMarker != nullptr)
        {
            pendingMarker->setPath (square);
            return;
        }

        pendingMarker = std::make_unique<DrawablePath>();
        pendingMarker->setFill (XGUIConstant::C_danteConnectionLinkInProgressColour);
        pendingMarker->setStrokeThickness (1.0f);
        pendingMarker->setInterceptsMouseClicks (true, false);
        pendingMarker->setMouseCursor (MouseCursor::PointingHandCursor);
        pendingMarker->setPath (square);
        addAndMakeVisible (pendingMarker.get());
        pendingMarker->toFront (false);
    }
    else if (pendingMarker != nullptr)
    {
        removeChildComponent (pendingMarker.get());
        pendingMarker.reset();
    }

    XGUIIO::XrefreshGUIObject();
}

bool XGUISystemDanteConnectionDetailIO::XisDropOkay (XIODescription* offered)
{
    if (! XGUIIO::XisDropOkay (offered))
        return false;
    return XgetIOBehavior() != KorvelIOBehaviorInput || connectionNames.isEmpty();
}

void XGUISystemDanteConnectionDetailIO::XhandleDropItem (XGUIIO* other)
{
    auto* ownModel = xgetChannelModel();
    auto* otherView = dynamic_cast<XGUISystemDanteConnectionDetailIO*> (other);
    if (ownModel == nullptr || otherView == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XGUISystemDanteConnectionDetailIO::XhandleDropItem: Invalid IO point");
        return;
    }

    XGUISystemDanteConnectionDetailIO* receiver = nullptr;
    XGUISystemDanteConnectionDetailIO* transmitter = nullptr;
    switch (ownModel->XgetPointBehavior())
    {
        case KorvelIOBehaviorInput:  receiver = this; transmitter = otherView; break;
        case KorvelIOBehaviorOutput: receiver = otherView; transmitter = this; break;
        default: return;
    }

    auto* receivePoint = receiver->xgetChannelModel();
    auto* transmitPoint = transmitter->xgetChannelModel();
    auto* receiving = receivePoint != nullptr ? dynamic_cast<XDanteConnectionDetailDevice*> (receivePoint->XgetParent()) : nullptr;
    auto* transmitting = transmitPoint != nullptr ? dynamic_cast<XDanteConnectionDetailDevice*> (transmitPoint->XgetParent()) : nullptr;
    if (receiving == nullptr || transmitting == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XGUISystemDanteConnectionDetailIO::XhandleDropItem: Error obtaining IO information. Dante Config Abort!");
        return;
    }

    // A transmitter-strip pin marks the crossing by its place in the editor; a matrix column by
    // its place in its view, which spans the editor from its corner.
    int markerX = transmitter->getX();
    if (transmitter->XgetGUIIOBehavior() == KorvelGUIIOBehaviorTallPoint)
    {
        int containerY = 0;
        transmitter->XgetContainerBasedPosition (markerX, containerY);
    }
    receiver->XsetPendingLinkIndicator (markerX);

    const auto transmitRate = transmitting->XgetDanteDeviceSRate();
    const auto receiveRate = receiving->XgetDanteDeviceSRate();
    if (transmitRate != 0 && receiveRate != 0 && transmitRate != receiveRate)
    {
        XLogger::Xlog (XLogLevelError, "XGUISystemDanteConnectionDetailIO::XhandleDropItem: mismatch on sampling rate :"
                                           + String ((uint64) transmitRate) + "->" + String ((uint64) receiveRate));
        XMessageBox::XshowWarningMessage (XLiteral::XgetString (C_rateMismatchMessage) + String ((uint64) transmitRate)
                                          + " -- " + String ((uint64) receiveRate));
        XclearPendingLinkIndicator();
        otherView->XclearPendingLinkIndicator();
        return;
    }

    const int transmitChannel = transmitter->XgetPointIndex();
    const bool taken = receiving->XconfigConnectDeviceReceiveChannel ((unsigned int) receiver->XgetPointIndex(),
                                                                      transmitting->XgetDanteDeviceName(),
                                                                      transmitting->XgetDanteTransmitChannelName (transmitChannel));
    // The marker stands for a request under way: one the device refused never gets its link.
    if (! taken)
    {
        receiver->XclearPendingLinkIndicator();
        XMessageBox::XshowWarningMessage (XLiteral::XgetString (C_refusedMessage));
    }
}

//==============================================================================
// Links are drawn in the matrix only: the pins leave them to the stripes.
void XGUISystemDanteConnectionDetailIO::XIONewInputAndOutputSourceLinkCreatedHandler (XLink* link, unsigned short sourceID, int sourceIndex,
                                                                                      unsigned short destID, int destIndex)
{
    if (xisStripe())
        XGUIIO::XIONewInputAndOutputSourceLinkCreatedHandler (link, sourceID, sourceIndex, destID, destIndex);
}

void XGUISystemDanteConnectionDetailIO::XIONewOutputSourceLinkCreatedHandler (XLink* link, unsigned short sourceID, int sourceIndex,
                                                                              unsigned short destID, int destIndex)
{
    if (xisStripe())
        XGUIIO::XIONewOutputSourceLinkCreatedHandler (link, sourceID, sourceIndex, destID, destIndex);
}

void XGUISystemDanteConnectionDetailIO::XIOInputAndOutputSourceLinkDeletedHandler (XLink* link)
{
    if (xisStripe())
        XGUIIO::XIOInputAndOutputSourceLinkDeletedHandler (link);
}

void XGUISystemDanteConnectionDetailIO::XIOOutputSourceLinkDeletedHandler (XLink* link)
{
    if (xisStripe())
        XGUIIO::XIOOutputSourceLinkDeletedHandler (link);
}

void XGUISystemDanteConnectionDetailIO::XIOClearDanteConnectionName()
{
    connectionNames.clear();
    repaint();
}

void XGUISystemDanteConnectionDetailIO::XIOAddDanteConnectionName (const String& name)
{
    if (connectionNames.isNotEmpty())
        connectionNames << "\n";
    connectionNames << name;
    repaint();
}

bool XGUISystemDanteConnectionDetailIO::isInterestedInDragSource (const SourceDetails& details)
{
    return ! xisStripe() && XGUIIO::isInterestedInDragSource (details);
}

//==============================================================================
void XGUISystemDanteConnectionDetailIO::paint (Graphics& g)
{
    if (xisStripe())
    {
        g.fillAll (XgetStripeColour());
        return;
    }

    auto* point = xgetChannelModel();
    if (point == nullptr)
    {
        XGUISystemIO::paint (g);
        return;
    }

    Colour colour = XGUIConstant::C_danteConnectionIOColour;
    if (showAllowDrop)
        colour = XGUIConstant::C_danteConnectionIOHighlightColour;
    else if (point->XisReadyHighlight())
        colour = Colours::red;
    else if (XisSelected())
        colour = XGUIConstant::C_danteConnectionIOHighlightColour;
    else if (point->XisConnected())
        colour = XGUIConstant::C_datneConnectionIOConnectedColour;

    const int behaviour = point->XgetPointBehavior();
    const Path* shape = behaviour == KorvelIOBehaviorInput ? XGUIConstant::C_danteDetailReceivePath
                        : behaviour == KorvelIOBehaviorOutput ? XGUIConstant::C_danteDetailTransmitPath : nullptr;
    if (shape == nullptr)
    {
        XGUISystemIO::paint (g);
        return;
    }

    g.setColour (colour);
    g.fillPath (*shape);

    if (connectionNames.isNotEmpty() && behaviour == KorvelIOBehaviorInput)
    {
        const float w = (float) getWidth(), h = (float) getHeight();
        g.setColour (Colours::lightgrey);
        g.drawArrow (Line<float> (w, h / 2.0f, w / 3.0f, h / 2.0f), 1.0f, h / 2.0f, w / 3.0f);
    }
}

//==============================================================================
XGUISystemDanteConnectionDetailIO* XGUISystemDanteConnectionDetailIO::xlocate (int containerX, int containerY)
{
    auto* owner = XgetOwnerView();
    if (owner == nullptr)
        return nullptr;

    XBaseObject* found = nullptr;
    owner->XguiIODanteLocateIOObjectRequestHandler (this, containerX, containerY, found);
    return dynamic_cast<XGUISystemDanteConnectionDetailIO*> (found);
}

void XGUISystemDanteConnectionDetailIO::mouseDown (const MouseEvent& event)
{
    if (! xisStripe())
    {
        XGUISystemIO::mouseDown (event);
        return;
    }

    int x = 0, y = 0;
    XgetContainerBasedPosition (x, y);
    XBaseObject* found = nullptr;
    if (auto* owner = XgetOwnerView())
        owner->XguiIODanteLocateIOObjectRequestHandler (this, x + event.x, y + event.y, found);
    if (auto* point = dynamic_cast<XGUIIO*> (found))
        XhandleDropItem (point);
}

void XGUISystemDanteConnectionDetailIO::mouseDrag (const MouseEvent& event)
{
    if (! xisStripe())
        XGUISystemIO::mouseDrag (event);
}

void XGUISystemDanteConnectionDetailIO::xsetPartner (XGUISystemDanteConnectionDetailIO* partner)
{
    if (partner == highlightedPartner.getComponent())
        return;
    if (auto* old = highlightedPartner.getComponent())
        old->XsetConnectionReadyHighlight (false);
    highlightedPartner = partner;
    if (partner != nullptr)
        partner->XsetConnectionReadyHighlight (true);
}

void XGUISystemDanteConnectionDetailIO::mouseEnter (const MouseEvent& event)
{
    if (! xisStripe())
        return;

    XsetConnectionReadyHighlight (true);
    int x = 0, y = 0;
    XgetContainerBasedPosition (x, y);
    if (auto* partner = xlocate (x + event.x, y + event.y))
        xsetPartner (partner);

    XMouseMoveEventFilter::XgetInstance()->XaddMouseEventListener (this);
    listeningToFilter = true;
}

void XGUISystemDanteConnectionDetailIO::mouseMove (const MouseEvent& event)
{
    if (! xisStripe())
        return;

    int x = 0, y = 0;
    XgetContainerBasedPosition (x, y);
    XMouseMoveEventFilter::XgetInstance()->XaddEvent (1, x + event.x, y + event.y, 0, 0);
}

void XGUISystemDanteConnectionDetailIO::XmouseFilterEventHandler (KorvelMouseEventType, int x, int y, int, int)
{
    if (! xisStripe())
        return;
    xsetPartner (xlocate (x, y));
}

void XGUISystemDanteConnectionDetailIO::mouseExit (const MouseEvent&)
{
    if (! xisStripe())
        return;

    auto* filter = XMouseMoveEventFilter::XgetInstance();
    filter->XclearEvents();
    filter->XremoveMouseEventListener (this);
    listeningToFilter = false;
    XsetConnectionReadyHighlight (false);
    xsetPartner (nullptr);
}

String XGUISystemDanteConnectionDetailIO::getTooltip()
{
    return guiIOBehavior == KorvelGUIIOBehaviorWidePoint ? connectionNames : String();
}
