#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XNamedComponent.h"
#include "KorvelDataModel/KorvelDevice/KorvelDeviceTypes.h"
#include "KorvelID/XDSPKorvelParameterID.h"

/*  One entry of a 3rd-party control table: a DSP parameter of one of the project's processors
    that outside controllers reach by the entry's name (its control name), with the number of
    decimals of its value. Element THIRD_PARTY_CONTROL_OBJECT; one DSP line of the translator
    file. Message thread only. */
class XProjectThirdPartyControlComponent : public XNamedComponent
{
public:
    XProjectThirdPartyControlComponent();
    ~XProjectThirdPartyControlComponent() override;

    //==============================================================================
    // Precision 0, then the named part's own.
    void XobjectInitialize() override;
    // The named part, then the address and precision; a target of another class is logged.
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXML (XmlElement* element) override;
    // The named attributes, the address's and PRECISION (0 when missing).
    bool XloadXMLAttribute (XmlElement* element) override;
    bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;

    //==============================================================================
    // The entry's own address; the entry keeps it.
    XDSPKorvelParameterID* XgetParameterIDObject() noexcept     { return &parameter; }
    const XDSPKorvelParameterID* XgetParameterIDObject() const noexcept    { return &parameter; }
    // Copies every field of `source` into the entry's address.
    void XsetParameterIDData (const XDSPParameterID* source);
    int XgetPrecision() const noexcept                          { return precision; }
    void XsetPrecision (int decimals) noexcept                  { precision = decimals; }

    //==============================================================================
    // Binds the address to the physical device that `deviceIDs` maps its device project ID to;
    // false, unchanged, for project ID 0 or a device the map lacks.
    virtual bool XcompileComponent (XDeviceIDMap& deviceIDs);
    // The entry's line of the translator file; false when the stream refuses it.
    virtual bool XgenerateThirdPartyConfigFile (FileOutputStream& stream);
    // That line, built whole: the name and module name escaped for XML, the name padded with
    // blanks to 32 characters (a longer one whole).
    String XgenerateThirdPartyConfigLine() const;

    static constexpr KorvelObjectID C_objectID = 78105;
    static constexpr KorvelObjectID C_otherObjectID = 114000;   // the same class under its second ID
    static constexpr int C_controlNameWidth = 32;
    static const String C_elementTag;   // "THIRD_PARTY_CONTROL_OBJECT"

private:
    XDSPKorvelParameterID parameter;
    int precision = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XProjectThirdPartyControlComponent)
};

// The editor's two orders of a 3rd-party table: by device project ID, and by name
// (case-sensitive text order). Each gives 0 when either entry is null and has no second key.
class X3rdPartyDeviceComparator
{
public:
    static int compareElements (const XProjectThirdPartyControlComponent* first, const XProjectThirdPartyControlComponent* second);
};

class X3rdPartyNameComparator
{
public:
    static int compareElements (const XProjectThirdPartyControlComponent* first, const XProjectThirdPartyControlComponent* second);
};
