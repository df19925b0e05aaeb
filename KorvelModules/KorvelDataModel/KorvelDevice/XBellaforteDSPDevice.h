#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDevice/XBellaforteBasedDevice.h"

/*  The Bellaforte DSP processor of a project, stored as the element BELLAFORTE_DSP_DEVICE; its
    content is a DSP schematic. The factory makes it with the physical device to map to at
    once, or none. */
class XBellaforteDSPDevice : public XBellaforteBasedDevice
{
public:
    explicit XBellaforteDSPDevice (XPhysicalDevice* physicalDevice = nullptr);
    ~XBellaforteDSPDevice() override;

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXML (XmlElement* element) override;
    bool XloadXMLAttribute (XmlElement* element) override;
    // A line feed and the start tag, the connectivity body (attributes, children, IO points), a
    // line feed and the end tag; false at the first step that fails.
    bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable) override;
    bool XupdatePropertyAttributes (KorvelPropertyID id, var& value) override;

    // Makes a DSP schematic, loads it from the embedded resource that the definition names and
    // adds it as the device's child; null, logged, with no child added, when that fails.
    XBaseObject* XcreateDefaultChild() override;

    static const String C_bellaforteDSPDeviceTag;     // "BELLAFORTE_DSP_DEVICE"

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XBellaforteDSPDevice)
};
