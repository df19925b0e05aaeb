#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XLink.h"

/*  A cable between two system ports. Beside the wire it carries five documentation texts: cable
    ID, type, length, description and colour name, which are edited in the property grid, saved
    with the project, drawn as a label beside the cable and listed in the cable sheet of the bill
    of materials. The kinds differ only in their element name; the plain cable writes none. */
class XSystemLink : public XLink
{
public:
    XSystemLink() = default;
    ~XSystemLink() override = default;

    static const String C_cableIDTag;
    static const String C_cableTypeTag;
    static const String C_cableLengthTag;
    static const String C_cableDescTag;
    static const String C_cableColorTag;

    static constexpr KorvelPropertyID C_cableIDProperty = static_cast<KorvelPropertyID> (34);
    static constexpr KorvelPropertyID C_cableTypeProperty = static_cast<KorvelPropertyID> (38);
    static constexpr KorvelPropertyID C_cableLengthProperty = static_cast<KorvelPropertyID> (39);
    static constexpr KorvelPropertyID C_cableDescProperty = static_cast<KorvelPropertyID> (40);
    static constexpr KorvelPropertyID C_cableColorProperty = static_cast<KorvelPropertyID> (41);

    // The wire colour of a cable without a colour name (opaque RGB 32, 32, 160); the label's fill.
    static constexpr unsigned int C_defaultWireColour = 0xFF2020A0u;
    static constexpr unsigned int C_labelFillColour = 0xFFFF00u;

    //==============================================================================
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXMLAttribute (XmlElement* element) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;
    bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable) override;
    bool XupdatePropertyAttributes (KorvelPropertyID id, var& value) override;
    bool XprintDXFAttribute (FileOutputStream* stream, Point<int>* origin, Point<int>* extent, unsigned int& handle,
                             unsigned int colour) override;
    void XfillBOMList (XBOMData* entry, bool addToList, bool& added, Array<XBOMData*>& list, bool mainItem, int& mainCount,
                       int& subCount) override;

    const String& XgetCableID() const noexcept            { return cableID; }
    const String& XgetCableType() const noexcept          { return cableType; }
    const String& XgetCableColourName() const noexcept    { return cableColour; }
    // Empty for the plain cable.
    String XgetCableElementName() const                   { return elementName; }

    // The label beside the cable: the type, then "ID:" and the ID (after a blank when there is a
    // type); empty when both are empty.
    String XgetCableLabel() const;
    // The named colour of the cable as an ARGB word (transparent black for a name that the colour
    // table does not know); `defaultColour` when it has no colour name.
    uint32 XgetCableColour (uint32 defaultColour) const;

protected:
    explicit XSystemLink (const char* element) noexcept : elementName (element) {}

private:
    const char* elementName = "";
    String cableID;
    String cableType;
    String cableLength;
    String cableDescription;
    String cableColour;

    JUCE_LEAK_DETECTOR (XSystemLink)
};

//==============================================================================
class XSystemAudioLink : public XSystemLink       { public: XSystemAudioLink()    : XSystemLink ("SA_LNK") {} };
class XSystemLogicLink : public XSystemLink       { public: XSystemLogicLink()    : XSystemLink ("SL_LNK") {} };
class XSystemControlLink : public XSystemLink     { public: XSystemControlLink()  : XSystemLink ("SC_LNK") {} };
class XSystemEthernetLink : public XSystemLink    { public: XSystemEthernetLink() : XSystemLink ("SE_LNK") {} };
class XSystemRS232Link : public XSystemLink       { public: XSystemRS232Link()    : XSystemLink ("S232_LNK") {} };
class XSystemRS485Link : public XSystemLink       { public: XSystemRS485Link()    : XSystemLink ("S485_LNK") {} };
class XSystemPotLink : public XSystemLink         { public: XSystemPotLink()      : XSystemLink ("SPOT_LNK") {} };
class XSystemUSBLink : public XSystemLink         { public: XSystemUSBLink()      : XSystemLink ("SUSB_LNK") {} };

// The network cables answer the look-ups by which a device finds the source feeding one of its
// network inputs: only a source port of the cable's own kind answers.
class XSystemNetworkAudioLink : public XSystemLink
{
public:
    XSystemNetworkAudioLink() : XSystemLink ("NA_LNK") {}
    void XgetConnectedDanteSourceInfo (String& deviceName, String& channelName);
};

class XSystemNetworkLogicLink : public XSystemLink
{
public:
    XSystemNetworkLogicLink() : XSystemLink ("NL_LNK") {}
    void XgetConnectedNetworkGPIOInfo (uint64& deviceID, int& pointIndex);
};

class XSystemNetworkControlLink : public XSystemLink
{
public:
    XSystemNetworkControlLink() : XSystemLink ("NC_LNK") {}
    void XgetConnectedNetworkGPIOInfo (uint64& deviceID, int& pointIndex);
};
