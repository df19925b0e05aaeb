#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDevice/XTaldorBaseDevice.h"

/*  A device of another maker that a project places as a block with IO points and cards; it has
    no behaviour of its own beyond its element, THIRD_PARTY_DEVICE. The factory makes it with
    the physical device to map to at once, or none. */
class X3rdPartyDevice : public XTaldorBaseDevice
{
public:
    explicit X3rdPartyDevice (XPhysicalDevice* physicalDevice = nullptr);
    ~X3rdPartyDevice() override;

    bool XloadXML (XmlElement* element) override;
    bool XloadXMLAttribute (XmlElement* element) override;
    // A line break and the start tag, the card-connectivity body, a line break and the end tag.
    bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;

    static const String C_3rdPartyDeviceTag;     // "THIRD_PARTY_DEVICE"
    static constexpr int C_deviceWidth = 250;
    static constexpr int C_deviceHeight = 120;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (X3rdPartyDevice)
};
