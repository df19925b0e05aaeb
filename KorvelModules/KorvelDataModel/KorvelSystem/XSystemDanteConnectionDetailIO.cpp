#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelSystem/XSystemDanteConnectionDetailIO.h"
#include "KorvelDataModel/KorvelSystem/XSystemDanteConnectionDetailLink.h"
#include "KorvelUtility/XLogger.h"

namespace
{
    constexpr KorvelObjectID C_routingLinkID = 290013;

    // The element is DD_IN, DD_OUT or DD_INOUT by direction, with no line feed before the end tag,
    // and the links it creates are routing links. The point reads its links itself (DD_LNK): no system
    // view holds them.
    const XSystemIO::XKind C_channelKind { "XSystemDanteConnectionDetailIO", KorvelIOTypeDanteDetail, "DD",
                                           XSystemDanteConnectionDetailLink::C_elementName, C_routingLinkID, false,
                                           XSystemIO::XSymbolRectangle, nullptr };
}

XSystemDanteConnectionDetailIO::XSystemDanteConnectionDetailIO() : XSystemIO (C_channelKind) {}

void XSystemDanteConnectionDetailIO::XobjectInitialize()
{
    connectionState = KorvelDanteConnectionIOStateIdle;
    readyHighlight = false;
    pendingLinkX = C_noPendingLink;
    XSystemIO::XobjectInitialize();   // the point's own initialisation, then the kind's IO type
    XsetNonEditable (true);
}

void XSystemDanteConnectionDetailIO::XobjectClone (XBaseObject*, bool)
{
    XLogger::Xlog (XLogLevelError,
                   "XSystemDanteConnectionDetailIO::XobjectClone: Does NOT support object clone for Dante Connection Detail IO!");
}

//==============================================================================
bool XSystemDanteConnectionDetailIO::xloadCables (XmlElement* element)
{
    // An input's links are written inside the points they come from.
    const int behaviour = XgetPointBehavior();
    if (behaviour == KorvelIOBehaviorInput)
        return true;

    for (auto* child : element->getChildWithTagNameIterator (C_channelKind.cableElement))
    {
        const KorvelObjectID id = XgetXMLObjectType (child);
        if (id == C_noObjectID)
            continue;

        // The file names the link's class: only a routing link is made. Any other object would be
        // written back as another element, or, not being a link, be lost or never freed.
        if (id != C_routingLinkID)
        {
            XLogger::Xlog (XLogLevelError, "XSystemDanteConnectionDetailIO::XloadXML: link object ID " + String (id)
                                               + " is not a routing link");
            return false;
        }

        std::unique_ptr<XLink> link (dynamic_cast<XLink*> (XcreateObject (id, this, nullptr)));
        if (link == nullptr)
            return false;

        if (! link->XloadXML (child))
        {
            XLogger::Xlog (XLogLevelError, "XSystemDanteConnectionDetailIO::XloadXML: Error loading link.");
            return false;
        }

        if (! (behaviour == KorvelIOBehaviorOutput ? XaddOutputLink (link.get()) : XaddInOutSourceLink (link.get())))
        {
            XLogger::Xlog (XLogLevelError, "XSystemDanteConnectionDetailIO::XloadXML: Error Adding Link.");
            return false;
        }
        link.release();
    }

    return true;
}

//==============================================================================
void XSystemDanteConnectionDetailIO::XclearConnectionName()
{
    // Copied: a view may stop listening while it is told.
    for (auto* listener : Array<XIOListener*> (xgetIOListeners()))
        listener->XIOClearDanteConnectionName();
}

void XSystemDanteConnectionDetailIO::XaddConnectionName (const String& name)
{
    for (auto* listener : Array<XIOListener*> (xgetIOListeners()))
        listener->XIOAddDanteConnectionName (name);
}

void XSystemDanteConnectionDetailIO::XsetConnectionReadyHighlight (bool on)
{
    if (on == readyHighlight)
        return;

    readyHighlight = on;
    XinvokeDataModelUpdatedCallback();
}

void XSystemDanteConnectionDetailIO::XsetPendingLinkIndicator (int x)
{
    pendingLinkX = x;
    XinvokeDataModelUpdatedCallback();
}

void XSystemDanteConnectionDetailIO::XclearPendingLinkIndicator()
{
    XsetPendingLinkIndicator (C_noPendingLink);
}
