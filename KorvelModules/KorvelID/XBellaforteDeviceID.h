#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XDeviceID.h"
#include "KorvelID/XDeviceDantePort.h"

// The identity record of one Bellaforte-family processor: the base record plus the network
// settings of its two Dante ports, which only the element reader fills. Comparison and copy are
// the base record's: they leave the Dante ports alone.
class XBellaforteDeviceID : public XDeviceID
{
public:
    XBellaforteDeviceID() = default;
    ~XBellaforteDeviceID() override = default;

    // A new record equal to this one in every field.
    std::unique_ptr<XDeviceID> XcloneDeviceID() const override;

    KORVEL_DANTE_PORT_ACCESSORS (1, dantePorts[0])
    KORVEL_DANTE_PORT_ACCESSORS (2, dantePorts[1])

    // Element DEVICE_BELLAFORTE: the base attributes, then DANTE_MAC_1 to DANTE_DHCP_1 and
    // DANTE_MAC_2 to DANTE_DHCP_2.
    bool XloadDeviceIDXMLAttribute (const XmlElement* element) override;
    bool XupdateDeviceIDXML (FileOutputStream* stream) override;
    bool XupdateDeviceIDXMLAttribute (FileOutputStream* stream) override;

    static const String C_elementName;  // "DEVICE_BELLAFORTE"

private:
    XDeviceDantePort dantePorts[2];

    // The whole record, for XcloneDeviceID.
    XBellaforteDeviceID (const XBellaforteDeviceID&) = default;
    XBellaforteDeviceID& operator= (const XBellaforteDeviceID&) = delete;

    JUCE_LEAK_DETECTOR (XBellaforteDeviceID)
};
