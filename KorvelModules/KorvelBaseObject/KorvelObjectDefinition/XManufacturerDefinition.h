#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XObjectDefinition.h"

/*  A definition with its maker and the editions and regions it is offered in. Base of the
    draggable, device-model and generic-protocol definitions. */
class XManufacturerDefinition : public XObjectDefinition
{
public:
    XManufacturerDefinition() = default;
    ~XManufacturerDefinition() override = default;

    // The root attributes, then MANUFACTURER, OEM and REGION.
    unsigned int XloadXML (XmlElement* element) override;

    // The root attributes, then MANUFACTURER, OEM and REGION (written also when empty).
    bool XupdateXML (FileOutputStream* stream) override;

    // The root's copy; the three texts too when the target is a manufacturer definition.
    void XcloneObject (XObjectDefinition* target) override;

    // The root's preparation; the manufacturer becomes "User Defined".
    void XinitDefinitionForLuaDriver() override;

    const String& XgetManufacturer() const noexcept    { return manufacturer; }
    const String& XgetOEMName() const noexcept         { return oemNames; }
    const String& XgetRegionName() const noexcept      { return regionNames; }
    void XsetManufacturer (const String& text)         { manufacturer = text; }

private:
    String manufacturer;
    String oemNames;
    String regionNames;

    JUCE_LEAK_DETECTOR (XManufacturerDefinition)
};
