#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDevice/XTaldorBaseDevice.h"

/*  The base of the card-based device kinds of the Cabrelon family (the DSP processor and the
    touch, PC, mini and site-manager devices) and, through XTaldorDevice, of the Taldor DSP
    processor device: it gives them their block size and their vendor. It writes no element
    tag of its own; each kind wraps the body in its element. */
class XCabrelonDevice : public XTaldorBaseDevice
{
public:
    // Mapped at once to `physicalDevice` when one is given; size 250 x 120.
    explicit XCabrelonDevice (XPhysicalDevice* physicalDevice = nullptr);
    ~XCabrelonDevice() override;

    bool XloadXML (XmlElement* element) override;
    bool XloadXMLAttribute (XmlElement* element) override;
    // The card-connectivity body only: no element tag is written here.
    bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;

    // The definition's manufacturer, or "Korvel" without a device definition.
    String XgetDeviceVendor() override;

    static constexpr int C_deviceWidth = 250;
    static constexpr int C_deviceHeight = 120;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCabrelonDevice)
};

/*  The base of the Taldor DSP device kinds; it is a Cabrelon-family device in every respect. */
class XTaldorDevice : public XCabrelonDevice
{
public:
    explicit XTaldorDevice (XPhysicalDevice* physicalDevice = nullptr);
    ~XTaldorDevice() override;

    bool XloadXML (XmlElement* element) override;
    bool XloadXMLAttribute (XmlElement* element) override;
    bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTaldorDevice)
};
