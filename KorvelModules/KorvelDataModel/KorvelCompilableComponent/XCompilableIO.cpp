#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelCompilableComponent/XCompilableIO.h"
#include "KorvelDataModel/KorvelCompilableComponent/XCompilableComponent.h"
#include "KorvelDataModel/KorvelCompilableComponent/XCompilableLink.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLUtility.h"

namespace
{
    // The controller kinds' wires do not follow their IO type: 290014 to 290016.
    const XCompilableIO::XKind C_localAudioKind    { "XLocalAudioIO", KorvelIOTypeLocalAudio, "LA", 290000, XIO::XPinRectangle };
    const XCompilableIO::XKind C_localLogicKind    { "XLocalLogicIO", KorvelIOTypeLocalLogic, "LL", 290001, XIO::XPinTriangle };
    const XCompilableIO::XKind C_localControlKind  { "XLocalControlIO", KorvelIOTypeLocalControl, "LC", 290006, XIO::XPinControl };
    const XCompilableIO::XKind C_ctlLogicKind      { "XCtlLogicIO", KorvelIOTypeCTLLogic, "CL", 290014, XIO::XPinTriangle };
    const XCompilableIO::XKind C_ctlNumericKind    { "XCtlNumericIO", KorvelIOTypeCTLNumeric, "CN", 290015, XIO::XPinTriangle };
    const XCompilableIO::XKind C_ctlByteStreamKind { "XCtlByteStreamIO", KorvelIOTypeCTLByteStream, "CB", 290016, XIO::XPinTriangle };

    XCompilableLink* xcompilableLink (XLink* link) noexcept
    {
        return link != nullptr ? link->XasCompilableLink() : nullptr;
    }
}

XLocalAudioIO::XLocalAudioIO()          : XCompilableIO (C_localAudioKind) {}
XLocalLogicIO::XLocalLogicIO()          : XCompilableIO (C_localLogicKind) {}
XLocalControlIO::XLocalControlIO()      : XCompilableIO (C_localControlKind) {}
XCtlLogicIO::XCtlLogicIO()              : XCompilableIO (C_ctlLogicKind) {}
XCtlNumericIO::XCtlNumericIO()          : XCompilableIO (C_ctlNumericKind) {}
XCtlByteStreamIO::XCtlByteStreamIO()    : XCompilableIO (C_ctlByteStreamKind) {}

//==============================================================================
void XCompilableIO::XobjectInitialize()
{
    XIO::XobjectInitialize();
    if (kind != nullptr)
        XgetIOIDPtr().XsetPointType (kind->ioType);
}

KorvelObjectID XCompilableIO::XgetLinkObjectID()
{
    return kind != nullptr ? kind->linkObjectID : XIO::XgetLinkObjectID();
}

String XCompilableIO::XgetElementName()
{
    return kind != nullptr ? xgetElementName (kind->elementPrefix) : String();
}

XIO::XOwnPointType XCompilableIO::XgetOwnPointType() const noexcept
{
    return kind != nullptr ? XOwnPointType { kind->className, (int) kind->ioType } : XOwnPointType {};
}

bool XCompilableIO::XloadXML (XmlElement* element)
{
    if (! XIO::XloadXML (element))
        return false;

    return kind == nullptr || XCompilableLink::XloadLinkElements (*this, element, kind->linkObjectID, kind->className);
}

bool XCompilableIO::XupdateXML (FileOutputStream* stream, bool first, bool second, bool third)
{
    if (kind == nullptr)
        return XIO::XupdateXML (stream, first, second, third);
    return xupdatePointElement (stream, kind->elementPrefix, false, first, second, third);
}

bool XCompilableIO::XprintDXFAttribute (FileOutputStream* stream, Point<int>* origin, Point<int>* extent, unsigned int& handle,
                                        unsigned int colour)
{
    if (! XIO::XprintDXFAttribute (stream, origin, extent, handle, colour))
        return false;

    // The pin is decoration: the point is drawn once its label is.
    if (kind != nullptr)
        xdrawPin (stream, handle, *origin, kind->pin, XisConnected() ? C_connectedColour : C_freeColour);
    return true;
}

//==============================================================================
bool XCompilableIO::xcheckBehaviour (int wanted, const char* message)
{
    if (XgetPointBehavior() == wanted)
        return true;

    XLogger::Xlog (XLogLevelError, message);
    return false;
}

bool XCompilableIO::XcompileInitialization()
{
    hopCount = -1;
    pointIOBuffer = C_noIOBuffer;
    released = true;
    destinationsCompiled = false;

    for (auto* link : XgetOutputLinks())
    {
        auto* wire = xcompilableLink (link);
        if (wire == nullptr || ! wire->XcompileInitialization())
        {
            XLogger::Xlog (XLogLevelError, "XCompilableIO::XcompileInitialization: Error initialize link object");
            return false;
        }
    }

    return true;
}

int XCompilableIO::XgetInputHopCount()
{
    if (! xcheckBehaviour (KorvelIOBehaviorInput, "XCompilableIO::XgetInputHopCount: Invalid IO point behaviour!"))
        return -1;
    return hopCount;
}

void XCompilableIO::XsetInputHopCount (int count)
{
    if (xcheckBehaviour (KorvelIOBehaviorInput, "XCompilableIO::XsetInputHopCount: Invalid IO point behaviour!"))
        hopCount = count;
}

void XCompilableIO::XsetOutputHopCount (int count)
{
    if (! xcheckBehaviour (KorvelIOBehaviorOutput, "XCompilableIO::XsetOutputHopCount: Invalid IO point behaviour!"))
        return;

    hopCount = count;
    for (auto* link : XgetOutputLinks())
        if (auto* wire = xcompilableLink (link))
            wire->XsetDestInputHopCount (count);
}

bool XCompilableIO::XcompileDestinationObject (Array<uint16>& visited)
{
    if (destinationsCompiled)
        return true;

    destinationsCompiled = true;
    for (auto* link : XgetOutputLinks())
    {
        auto* wire = xcompilableLink (link);
        if (wire == nullptr)
            continue;

        const uint16 destination = wire->XgetDestCompID();
        if (visited.contains (destination))
            continue;

        visited.add (destination);
        if (! wire->XcompileDestinationObject())
            destinationsCompiled = false;
    }

    return destinationsCompiled;
}

void XCompilableIO::XassignPointAndLinkIOBuffer (uint16 buffer)
{
    pointIOBuffer = buffer;
    released = false;

    if (XgetPointBehavior() != KorvelIOBehaviorOutput)
        return;

    for (auto* link : XgetOutputLinks())
        if (auto* wire = xcompilableLink (link))
            wire->XsetLinkIOBuffer (buffer);
}

bool XCompilableIO::XisAllOutputLinkReleased()
{
    if (! xcheckBehaviour (KorvelIOBehaviorOutput, "XCompilableIO::XisAllOutputLinkReleased: Invalid IO point behaviour!"))
        return true;

    for (auto* link : XgetOutputLinks())
        if (auto* wire = xcompilableLink (link); wire != nullptr && ! wire->XisLinkIOBufferReleased())
            return false;

    return true;
}

void XCompilableIO::XreleasePointIOBuffer()
{
    if (XgetPointBehavior() == KorvelIOBehaviorInput)
    {
        if (auto* wire = xcompilableLink (XgetInputLink()))
            wire->XreleaseLinkIOBuffer();
        return;
    }

    if (auto* module = dynamic_cast<XCompilableComponent*> (XgetParent()))
        module->XreleaseAllInputPointIOBuffers();
}

bool XCompilableIO::XisConnectedToDifferentCore (unsigned int core)
{
    if (! xcheckBehaviour (KorvelIOBehaviorOutput, "XCompilableIO::XisConnectedToDifferentCore: Invalid IO point behaviour!"))
        return false;

    for (auto* link : XgetOutputLinks())
        if (auto* wire = xcompilableLink (link); wire != nullptr && wire->XgetRemoteModuleCoreNumber() != core)
            return true;

    return false;
}
