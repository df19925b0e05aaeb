#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDSP/XDSPPhysicalIO.h"
#include "KorvelDataModel/KorvelCompilableComponent/XCompilableLink.h"
#include "KorvelUtility/XLogger.h"

namespace
{
    // A physical point's wires are the local wires of its signal kind.
    const XDSPPhysicalIO::XKind C_audioPointKind   { "XDSPPhysicalAudioIO", KorvelIOTypeHWAudio, "PA", 290000, XIO::XPinRectangle };
    const XDSPPhysicalIO::XKind C_logicPointKind   { "XDSPPhysicalLogicIO", KorvelIOTypeHWLogic, "PL", 290001, XIO::XPinTriangle };
    const XDSPPhysicalIO::XKind C_controlPointKind { "XDSPPhysicalControlIO", KorvelIOTypeHWControl, "PC", 290006, XIO::XPinControl };
}

XDSPPhysicalAudioIO::XDSPPhysicalAudioIO()        : XDSPPhysicalIO (C_audioPointKind) {}
XDSPPhysicalLogicIO::XDSPPhysicalLogicIO()        : XDSPPhysicalIO (C_logicPointKind) {}
XDSPPhysicalControlIO::XDSPPhysicalControlIO()    : XDSPPhysicalIO (C_controlPointKind) {}

//==============================================================================
void XDSPPhysicalIO::XobjectInitialize()
{
    XIO::XobjectInitialize();
    XgetIOIDPtr().XsetPointType (kind.ioType);
}

KorvelObjectID XDSPPhysicalIO::XgetLinkObjectID()
{
    return kind.linkObjectID;
}

XIO::XOwnPointType XDSPPhysicalIO::XgetOwnPointType() const noexcept
{
    // The point type picks the card buffer and the device points its label reaches: an element
    // never makes this point another kind.
    return { kind.className, (int) kind.ioType };
}

String XDSPPhysicalIO::XgetElementName()
{
    return xgetElementName (kind.elementPrefix);
}

bool XDSPPhysicalIO::XupdateXML (FileOutputStream* stream, bool first, bool second, bool third)
{
    return xupdatePointElement (stream, kind.elementPrefix, false, first, second, third);
}

bool XDSPPhysicalIO::XloadXML (XmlElement* element)
{
    if (! XIO::XloadXML (element))
        return false;

    // The wires inside the element are checked for their kind before any is made, and every
    // refusal is logged, as for the other point kinds.
    return XCompilableLink::XloadLinkElements (*this, element, kind.linkObjectID, kind.className);
}

bool XDSPPhysicalIO::XprintDXFAttribute (FileOutputStream* stream, Point<int>* origin, Point<int>* extent, unsigned int& handle,
                                         unsigned int)
{
    if (! XIO::XprintDXFAttribute (stream, origin, extent, handle, C_labelColour))
        return false;

    // The pin is decoration: the point is drawn once its label is.
    xdrawPin (stream, handle, *origin, kind.pin, XisConnected() ? C_connectedColour : C_freeColour);
    return true;
}

//==============================================================================
uint16 XDSPPhysicalIO::XgetOutputLinkPhysicalCardIOBuffer()
{
    if (XgetPointBehavior() != KorvelIOBehaviorOutput || XgetOutputLinks().isEmpty())
        return C_noIOBuffer;

    auto* wire = dynamic_cast<XCompilableLink*> (XgetOutputLinks().getFirst());
    return wire != nullptr ? wire->XgetLinkDestPhysicalCardIOBuffer() : C_noIOBuffer;
}

uint16 XDSPPhysicalIO::XgetInputLinkPhysicalCardIOBuffer()
{
    if (XgetPointBehavior() != KorvelIOBehaviorInput)
        return C_noIOBuffer;

    auto* wire = dynamic_cast<XCompilableLink*> (XgetInputLink());
    return wire != nullptr ? wire->XgetLinkSourcePhysicalCardIOBuffer() : C_noIOBuffer;
}
