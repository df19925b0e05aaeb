#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XManufacturerDefinition.h"
#include "KorvelID/XGenericProtocolDescription.h"
#include <memory>

/*  A user-described protocol for other makers' devices as a definition of the catalogue: the
    catalogue's identity fields, the custom flag of user-made protocols, and the one protocol
    description of the protocol, whose attributes and children sit on the same DEFINITION element.
    Custom protocols have IDs above 2500000.

    The definition owns its description, built with it and deleted with it; everything that
    works with the protocol (proxies, registrations, connections) holds the counted definition
    and uses this description, so that two users of one protocol hold the same description. A
    filed definition is never changed: a re-read files new definitions beside the held ones. */
class XGenericProtocolDefinition : public XManufacturerDefinition
{
public:
    XGenericProtocolDefinition() = default;
    ~XGenericProtocolDefinition() override = default;

    // The catalogue's attributes, CUSTOM, then the description; the definition ID, 0 when the
    // element is refused.
    unsigned int XloadXML (XmlElement* element) override;

    // The whole DEFINITION element: a line break, the start tag with the catalogue's attributes,
    // CUSTOM for a custom protocol, then what the description writes, a line break and the end
    // tag. False at the first write the stream refuses.
    bool XupdateXML (FileOutputStream* stream) override;

    // The catalogue's fields; for a generic protocol target also the custom flag and a copy of
    // the description.
    void XcloneObject (XObjectDefinition* target) override;

    bool XisCustomProtocol() const noexcept    { return custom; }
    void XsetCustomProtocol() noexcept         { custom = true; }

    // The description; never null. The changeable one is for a builder's own working copy only.
    const XGenericProtocolDescription* XgetProtocolDescription() const noexcept    { return &description; }
    XGenericProtocolDescription* XgetProtocolDescription() noexcept                { return &description; }

    // Forwarded to the description.
    const XGenericMessageDescription* XgetMessageDefinition (unsigned int messageID) const
    {
        return description.XgetMessageDefinition (messageID);
    }
    const XGenericFieldDescription* XgetFieldDefinition (unsigned int messageID, unsigned int fieldIndex) const
    {
        return description.XgetFieldDefinition (messageID, fieldIndex);
    }
    void XgetMessageDescriptionList (Array<int>& ids, StringArray& texts) const    { description.XgetMessageDescriptionList (ids, texts); }
    const OwnedArray<XGenericParameterIDDescription>& XgetKeyParamDescription() const noexcept
    {
        return description.XgetKeyParamDescription();
    }
    const OwnedArray<XGenericParameterIDDescription>& XgetDeviceIDDescription() const noexcept
    {
        return description.XgetDeviceIDDescription();
    }
    void XinitializeParameterIDData (XDSPGenericParameterID* address) const          { description.XinitializeParameterIDData (address); }
    void XinitializeDeviceParameterIDData (XDeviceGenericParameterID* attributes) const
    {
        description.XinitializeDeviceParameterIDData (attributes);
    }

    // The value table of the ID, null when the description has none.
    const XGenericValueTable* XgetLookupTable (unsigned int tableID) const;
    // The value table that governs a parameter's values: that of the first of the write, read,
    // write-reply and read-reply messages (an ID of 0 skipped) that names a table the
    // description holds; null when none does.
    const XGenericValueTable* XgetLookupTable (unsigned int writeID, unsigned int writeReplyID,
                                               unsigned int readID, unsigned int readReplyID) const;

    static unsigned int XgetMaxCustomProtocolID() noexcept;
    static unsigned int XupdateMaxCustomProtocolID (unsigned int id) noexcept;

    static constexpr unsigned int C_initialMaxCustomProtocolID = 2500000;

private:
    bool custom = false;
    XGenericProtocolDescription description;

    static std::atomic<unsigned int> C_maxCustomProtocolID;

    JUCE_LEAK_DETECTOR (XGenericProtocolDefinition)
};
