#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelSystem/XSystemIO.h"
#include "KorvelDataModel/KorvelSystem/XMappedDevice.h"
#include "KorvelDataModel/KorvelSystem/XSystemLink.h"
#include "KorvelUtility/XDxfDocWriter.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLUtility.h"

namespace
{
    constexpr KorvelObjectID C_plainCableID = 90002;
    constexpr int C_maxDanteIndex = 255;   // a position among at most 256 ports

    using XKind = XSystemIO::XKind;

    const XKind C_networkAudioKind  { "XSystemNetworkAudioIO", KorvelIOTypeNetworkAudio, "NA", "NA_LNK", 290002, true, XSystemIO::XSymbolRectangle, nullptr };
    const XKind C_networkLogicKind  { "XSystemNetworkLogicIO", KorvelIOTypeNetworkLogic, "NL", "NL_LNK", 290003, true, XSystemIO::XSymbolTriangle, nullptr };
    const XKind C_audioKind         { "XSystemAudioIO", KorvelIOTypeSystemAudio, "SA", "SA_LNK", 290004, false, XSystemIO::XSymbolRectangle, nullptr };
    const XKind C_logicKind         { "XSystemLogicIO", KorvelIOTypeSystemLogic, "SL", "SL_LNK", 290005, false, XSystemIO::XSymbolTriangle, nullptr };
    const XKind C_networkControlKind { "XSystemNetworkControlIO", KorvelIOTypeNetworkControl, "NC", "NC_LNK", 290007, true, XSystemIO::XSymbolTriangle, nullptr };
    const XKind C_controlKind       { "XSystemControlIO", KorvelIOTypeSystemControl, "SC", "SC_LNK", 290008, false, XSystemIO::XSymbolControl, nullptr };
    const XKind C_ethernetKind      { "XSystemEthernetIO", KorvelIOTypeSystemEthernet, "SE", "SE_LNK", 290009, false, XSystemIO::XSymbolPicture, "NetworkInterface_png" };
    const XKind C_rs232Kind         { "XSystemRS232IO", KorvelIOTypeSystemRS232, "S232", "S232_LNK", 290010, false, XSystemIO::XSymbolPicture, "RS232_png" };
    const XKind C_rs485Kind         { "XSystemRS485IO", KorvelIOTypeSystemRS485, "S485", "S485_LNK", 290011, false, XSystemIO::XSymbolPicture, "RS485_png" };
    const XKind C_potKind           { "XSystemPotIO", KorvelIOTypeSystemPot, "SPOT", "SPOT_LNK", 290012, false, XSystemIO::XSymbolPicture, "Pot_png" };
    const XKind C_usbKind           { "XSystemUSBIO", KorvelIOTypeSystemUSB, "SUSB", "SUSB_LNK", 290017, false, XSystemIO::XSymbolPicture, "Usb_png" };

    const XKind* const C_kinds[] = { &C_networkAudioKind, &C_networkLogicKind, &C_audioKind, &C_logicKind, &C_networkControlKind,
                                     &C_controlKind, &C_ethernetKind, &C_rs232Kind, &C_rs485Kind, &C_potKind, &C_usbKind };
}

XSystemAudioIO::XSystemAudioIO()                  : XSystemIO (C_audioKind) {}
XSystemLogicIO::XSystemLogicIO()                  : XSystemIO (C_logicKind) {}
XSystemControlIO::XSystemControlIO()              : XSystemIO (C_controlKind) {}
XSystemEthernetIO::XSystemEthernetIO()            : XSystemIO (C_ethernetKind) {}
XSystemRS232IO::XSystemRS232IO()                  : XSystemIO (C_rs232Kind) {}
XSystemRS485IO::XSystemRS485IO()                  : XSystemIO (C_rs485Kind) {}
XSystemPotIO::XSystemPotIO()                      : XSystemIO (C_potKind) {}
XSystemUSBIO::XSystemUSBIO()                      : XSystemIO (C_usbKind) {}
XSystemNetworkAudioIO::XSystemNetworkAudioIO()    : XSystemIO (C_networkAudioKind) {}
XSystemNetworkLogicIO::XSystemNetworkLogicIO()    : XSystemIO (C_networkLogicKind) {}
XSystemNetworkControlIO::XSystemNetworkControlIO() : XSystemIO (C_networkControlKind) {}

//==============================================================================
const XSystemIO::XKind* XSystemIO::XfindKindOfCable (KorvelObjectID cableObjectID) noexcept
{
    for (const auto* candidate : C_kinds)
        if (candidate->cableObjectID == cableObjectID)
            return candidate;
    return nullptr;
}

const XSystemIO::XKind* XSystemIO::XfindKindOfCableElement (const String& elementName) noexcept
{
    for (const auto* candidate : C_kinds)
        if (elementName == candidate->cableElement)
            return candidate;
    return nullptr;
}

void XSystemIO::XobjectInitialize()
{
    XIO::XobjectInitialize();
    if (kind != nullptr)
        XgetIOIDPtr().XsetPointType (kind->ioType);
}

KorvelObjectID XSystemIO::XgetLinkObjectID()
{
    return kind != nullptr ? kind->cableObjectID : C_plainCableID;
}

XIO::XOwnPointType XSystemIO::XgetOwnPointType() const noexcept
{
    return kind != nullptr ? XOwnPointType { kind->className, (int) kind->ioType } : XOwnPointType {};
}

String XSystemIO::XgetElementName()
{
    return kind != nullptr ? xgetElementName (kind->elementPrefix) : String();
}

XMappedDevice* XSystemIO::XgetMappedDevice() const
{
    return dynamic_cast<XMappedDevice*> (XgetParent());
}

//==============================================================================
bool XSystemIO::XloadXML (XmlElement* element)
{
    // The plain port writes no element of its own: one that a file names could not be saved again.
    if (kind == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XSystemIO::XloadXML: the plain port is not read from a file");
        return false;
    }

    if (! XIO::XloadXML (element))
        return false;

    // The component files a port by its element's name and the port writes itself back by its
    // behaviour: a name and an IO attribute that name different directions would move the port to
    // the other list on the next read.
    const String& tag = element->getTagName();
    const int named = tag.endsWith ("_INOUT") ? KorvelIOBehaviorInOut
                    : tag.endsWith ("_OUT")   ? KorvelIOBehaviorOutput
                    : tag.endsWith ("_IN")    ? KorvelIOBehaviorInput : -1;
    if (named >= 0 && named != XgetPointBehavior())
    {
        XLogger::Xlog (XLogLevelError, "XSystemIO::XloadXML: element " + tag + " holds a port of behaviour " + String (XgetPointBehavior()));
        return false;
    }

    return xloadCables (element);
}

bool XSystemIO::xloadCables (XmlElement* element)
{
    // An input port's cables are written inside the ports they come from.
    const int behaviour = XgetPointBehavior();
    if (behaviour != KorvelIOBehaviorOutput && behaviour != KorvelIOBehaviorInOut)
        return true;

    // The file names each cable's class, which writes its own kind's element: every cable element
    // is read, so that a cable of another kind is not lost on the next read.
    for (auto* child : element->getChildIterator())
    {
        if (XfindKindOfCableElement (child->getTagName()) == nullptr)
            continue;

        const KorvelObjectID id = XgetXMLObjectType (child);
        if (id == C_noObjectID)
            continue;

        // The file names the cable's class. Only a cable kind is made: any other object would
        // either be written back without an element or not be a wire at all.
        std::unique_ptr<XSystemLink> cable;
        if (XfindKindOfCable (id) != nullptr)
            cable.reset (dynamic_cast<XSystemLink*> (XcreateObject (id, this, nullptr)));

        if (cable == nullptr || ! cable->XloadXML (child))
        {
            XLogger::Xlog (XLogLevelError, String (kind->className) + "::XloadXML: Error loading cable " + String (id));
            return false;
        }

        if (! (behaviour == KorvelIOBehaviorOutput ? XaddOutputLink (cable.get()) : XaddInOutSourceLink (cable.get())))
        {
            XLogger::Xlog (XLogLevelError, String (kind->className) + "::XloadXML: Error Adding OLD Link.");
            return false;
        }
        cable.release();
    }

    return true;
}

bool XSystemIO::XupdateXML (FileOutputStream* stream, bool first, bool second, bool third)
{
    if (kind == nullptr)
        return XIO::XupdateXML (stream, first, second, third);
    return xupdateXMLElement (stream, kind->elementPrefix, kind->network, first, second, third);
}

//==============================================================================
bool XSystemIO::XprintDXFAttribute (FileOutputStream* stream, Point<int>* origin, Point<int>* extent, unsigned int& handle,
                                    unsigned int colour)
{
    if (! XIO::XprintDXFAttribute (stream, origin, extent, handle, colour))
        return false;

    return kind == nullptr || xdrawSymbol (stream, *origin, handle);
}

bool XSystemIO::xdrawSymbol (FileOutputStream* stream, Point<int> corner, unsigned int& handle)
{
    const bool connected = XisConnected();
    const unsigned int fill = kind->network ? (connected ? C_networkConnectedColour : C_networkFreeColour)
                                            : (connected ? C_connectedColour : C_freeColour);
    switch (kind->symbol)
    {
        case XSymbolRectangle:  return xdrawPin (stream, handle, corner, XPinRectangle, fill);
        case XSymbolTriangle:   return xdrawPin (stream, handle, corner, XPinTriangle, fill);
        case XSymbolControl:    return xdrawPin (stream, handle, corner, XPinControl, fill);

        case XSymbolPicture:
        {
            auto* image = XDxfDocWriter::XgetInstance()->XaddImage (kind->pictureName, handle);
            return XDxfDocWriter::XwriteImage (stream, handle, corner, C_ioWidth, C_ioHeight, *image);
        }
    }

    return false;
}

//==============================================================================
void XSystemIO::xgetNetworkGPIOInfo (uint64& deviceID, int& pointIndex)
{
    auto* device = XgetMappedDevice();
    deviceID = device != nullptr ? device->XgetMappedDeviceID() : 0;
    pointIndex = device != nullptr ? XgetPointTypeIndex() : 0;
}

void XSystemNetworkLogicIO::XgetConnectedNetworkGPIOInfo (uint64& deviceID, int& pointIndex)
{
    xgetConnectedGPIOInfo<XSystemNetworkLogicLink> (deviceID, pointIndex);
}

void XSystemNetworkControlIO::XgetConnectedNetworkGPIOInfo (uint64& deviceID, int& pointIndex)
{
    xgetConnectedGPIOInfo<XSystemNetworkControlLink> (deviceID, pointIndex);
}

//==============================================================================
const String XSystemNetworkAudioIO::C_danteIndexTag (" DANTE_IDX=\"");

void XSystemNetworkAudioIO::XobjectInitialize()
{
    danteIndex = 0;
    XSystemIO::XobjectInitialize();
}

bool XSystemNetworkAudioIO::XloadXMLAttribute (XmlElement* element)
{
    if (! XSystemIO::XloadXMLAttribute (element))
        return false;

    // The index picks a channel of the owner's Dante interface: one from a file is checked here.
    const int index = element->getIntAttribute ("DANTE_IDX", 0);
    if (index < 0 || index > C_maxDanteIndex)
    {
        XLogger::Xlog (XLogLevelError, "XSystemNetworkAudioIO::XloadXMLAttribute: DANTE_IDX out of range :" + String (index));
        return false;
    }

    danteIndex = index;
    return true;
}

bool XSystemNetworkAudioIO::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    return XSystemIO::XupdateXMLAttribute (stream, second, third)
        && (danteIndex == 0 || XXMLUtility::XappendText (stream, C_danteIndexTag + String (danteIndex) + C_endQuote));
}

void XSystemNetworkAudioIO::XgetConnectedDanteSourceInfo (String& deviceName, String& channelName)
{
    deviceName.clear();
    channelName.clear();
    if (XgetPointBehavior() == KorvelIOBehaviorInput)
        if (auto* cable = dynamic_cast<XSystemNetworkAudioLink*> (XgetInputLink()))
            cable->XgetConnectedDanteSourceInfo (deviceName, channelName);
}

void XSystemNetworkAudioIO::XgetDanteInfo (String& deviceName, String& channelName)
{
    auto* device = XgetMappedDevice();
    deviceName = device != nullptr ? device->XgetDanteDeviceName() : String();
    channelName = device != nullptr ? XgetPointLabel() : String();
}
