#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XManufacturerDefinition.h"
#include "KorvelID/XGenericProtocolDescription.h"
#include <memory>

/*  A user-described protocol for other makers' devices as a definition of the catalogue: the
    catalogue's identity fields, the custom flag of user-made protocols, and the protocol
    description, whose attributes and children sit on the same DEFINITION element.
    Custom protocols have IDs above 2500000.

    The description is kept here as the element content it was read from (its own attributes
    and child elements) and written back unchanged, so that reading and writing the custom
    protocol file loses nothing; the protocol engine works on its own parsed form of it. The
    definition also keeps one parsed form, read with the element, for the devices that register
    with the protocol and take its device parameters. */
class XGenericProtocolDefinition : public XManufacturerDefinition
{
public:
    XGenericProtocolDefinition() = default;
    ~XGenericProtocolDefinition() override = default;

    // The catalogue's attributes, CUSTOM, then the description's content; the definition ID,
    // 0 when the element is refused.
    unsigned int XloadXML (XmlElement* element) override;

    // The whole DEFINITION element: a line break, the start tag with the catalogue's attributes,
    // CUSTOM for a custom protocol and the description's attributes, the description's
    // children, a line break and the end tag. False at the first write the stream refuses.
    bool XupdateXML (FileOutputStream* stream) override;

    // The catalogue's fields; for a generic protocol target also the custom flag and the description.
    void XcloneObject (XObjectDefinition* target) override;

    bool XisCustomProtocol() const noexcept    { return custom; }
    void XsetCustomProtocol() noexcept         { custom = true; }

    // The description's element content as read (its attributes and children), or null.
    const XmlElement* XgetProtocolDescriptionElement() const noexcept    { return description.get(); }

    // The parsed description (empty until an element is read); never null.
    const XGenericProtocolDescription* XgetProtocolDescription() const noexcept    { return parsedDescription.get(); }
    // The device parameters of the description, and the device attributes reset to their defaults.
    const OwnedArray<XGenericParameterIDDescription>& XgetDeviceIDDescription() const noexcept
    {
        return parsedDescription->XgetDeviceIDDescription();
    }
    void XinitializeDeviceParameterIDData (XDeviceGenericParameterID* attributes) const
    {
        parsedDescription->XinitializeDeviceParameterIDData (attributes);
    }

    static unsigned int XgetMaxCustomProtocolID() noexcept;
    static unsigned int XupdateMaxCustomProtocolID (unsigned int id) noexcept;

    static constexpr unsigned int C_initialMaxCustomProtocolID = 2500000;

private:
    static bool xisCatalogueAttribute (const String& attribute);
    void xparseDescription();

    bool custom = false;
    std::unique_ptr<XmlElement> description;
    std::unique_ptr<XGenericProtocolDescription> parsedDescription = std::make_unique<XGenericProtocolDescription>();

    static std::atomic<unsigned int> C_maxCustomProtocolID;

    JUCE_LEAK_DETECTOR (XGenericProtocolDefinition)
};
