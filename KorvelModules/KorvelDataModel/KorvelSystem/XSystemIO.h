#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"

class XMappedDevice;

/*  A connector of a unit on the system view: a processor or panel of the model, or a piece of
    outside equipment. The kinds differ only in their IO type, their element names, the cable
    kind they create and the symbol they draw; everything else is the IO point's. The plain
    port writes no element name of its own, so only its kinds are saved. */
class XSystemIO : public XIO
{
public:
    XSystemIO() = default;
    ~XSystemIO() override = default;

    enum XSymbol
    {
        XSymbolRectangle,   // a filled rectangle
        XSymbolTriangle,    // a filled triangle pointing the way the signal goes
        XSymbolControl,     // a rectangle with a triangle at the signal's far side
        XSymbolPicture      // a connector picture
    };

    // What sets one kind of port apart.
    struct XKind
    {
        const char* className;
        KorvelIOType ioType;
        const char* elementPrefix;      // "SA": elements SA_IN, SA_OUT, SA_INOUT
        const char* cableElement;       // the element of the cables written inside the port
        KorvelObjectID cableObjectID;   // the cable kind the port creates
        bool network;                   // end tag on a line of its own, grey symbol colours
        XSymbol symbol;
        const char* pictureName;        // XSymbolPicture only
    };

    // Symbol colours, 24-bit RGB words.
    static constexpr unsigned int C_connectedColour = 0x2020A0;
    static constexpr unsigned int C_freeColour = 0x8F8FD1;
    static constexpr unsigned int C_networkConnectedColour = 0x202020;
    static constexpr unsigned int C_networkFreeColour = 0x787878;

    //==============================================================================
    void XobjectInitialize() override;
    bool XloadXML (XmlElement* element) override;
    bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XprintDXFAttribute (FileOutputStream* stream, Point<int>* origin, Point<int>* extent, unsigned int& handle,
                             unsigned int colour) override;
    KorvelObjectID XgetLinkObjectID() override;
    // A kind's own IO type; none for the plain port.
    XOwnPointType XgetOwnPointType() const noexcept override;

    // Null for the plain port.
    const XKind* XgetKind() const noexcept    { return kind; }
    // The prefix with _IN, _OUT or (any other behaviour) _INOUT; empty for the plain port.
    String XgetElementName() override;
    // The kind whose cables carry this object ID; null when no port kind creates it.
    static const XKind* XfindKindOfCable (KorvelObjectID cableObjectID) noexcept;
    // The kind whose cables are written under this element name; null for any other name.
    static const XKind* XfindKindOfCableElement (const String& elementName) noexcept;

    // The device of the model that owns the port; null for any other owner.
    XMappedDevice* XgetMappedDevice() const;

protected:
    explicit XSystemIO (const XKind& kindOfPort) noexcept : kind (&kindOfPort) {}

    // The source look-up of the network kinds: the same-kind cable arriving at an input port
    // answers; every other case gives 0 and 0.
    template <typename CableKind>
    void xgetConnectedGPIOInfo (uint64& deviceID, int& pointIndex)
    {
        deviceID = 0;
        pointIndex = 0;
        if (XgetPointBehavior() == KorvelIOBehaviorInput)
            if (auto* cable = dynamic_cast<CableKind*> (XgetInputLink()))
                cable->XgetConnectedNetworkGPIOInfo (deviceID, pointIndex);
    }
    // The owning device's mapped ID and this port's position among the ports of its type; 0 and 0
    // without a device.
    void xgetNetworkGPIOInfo (uint64& deviceID, int& pointIndex);

    // Reads the cables written inside an output or in/out port's element, after its attributes
    // were read and checked; a kind whose cables no system view holds reads them itself.
    virtual bool xloadCables (XmlElement* element);

private:
    const XKind* kind = nullptr;

    bool xdrawSymbol (FileOutputStream* stream, Point<int> corner, unsigned int& handle);

    JUCE_LEAK_DETECTOR (XSystemIO)
};

//==============================================================================
class XSystemAudioIO : public XSystemIO           { public: XSystemAudioIO(); };
class XSystemLogicIO : public XSystemIO           { public: XSystemLogicIO(); };
class XSystemControlIO : public XSystemIO         { public: XSystemControlIO(); };
class XSystemEthernetIO : public XSystemIO        { public: XSystemEthernetIO(); };
class XSystemRS232IO : public XSystemIO           { public: XSystemRS232IO(); };
class XSystemRS485IO : public XSystemIO           { public: XSystemRS485IO(); };
class XSystemPotIO : public XSystemIO             { public: XSystemPotIO(); };
class XSystemUSBIO : public XSystemIO             { public: XSystemUSBIO(); };

/*  A network-audio port stands for one channel of its owner's Dante interface: the Dante index
    is its position among the network-audio ports on the same side of its owner, which the owner
    sets after building or reading its ports. */
class XSystemNetworkAudioIO : public XSystemIO
{
public:
    XSystemNetworkAudioIO();

    static const String C_danteIndexTag;

    void XobjectInitialize() override;
    bool XloadXMLAttribute (XmlElement* element) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;

    int XgetPointDanteIndex() const noexcept        { return danteIndex; }
    void XsetPointDanteIndex (int index) noexcept   { danteIndex = index; }

    // For an input port fed by a network-audio cable: the Dante device and channel of its source
    // port; otherwise two empty texts.
    void XgetConnectedDanteSourceInfo (String& deviceName, String& channelName);
    // The owning device's Dante name and this port's label; two empty texts without a device.
    void XgetDanteInfo (String& deviceName, String& channelName);

private:
    int danteIndex = 0;
};

// The network logic and network control ports tell a device that pushes its configuration
// which physical device and point feed each of its inputs.
class XSystemNetworkLogicIO : public XSystemIO
{
public:
    XSystemNetworkLogicIO();
    void XgetConnectedNetworkGPIOInfo (uint64& deviceID, int& pointIndex);
    void XgetNetworkGPIOInfo (uint64& deviceID, int& pointIndex)    { xgetNetworkGPIOInfo (deviceID, pointIndex); }
};

class XSystemNetworkControlIO : public XSystemIO
{
public:
    XSystemNetworkControlIO();
    void XgetConnectedNetworkGPIOInfo (uint64& deviceID, int& pointIndex);
    void XgetNetworkGPIOInfo (uint64& deviceID, int& pointIndex)    { xgetNetworkGPIOInfo (deviceID, pointIndex); }
};
