#include "KorvelJuceHeader.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelID/XGenericProtocolDescription.h"
#include "KorvelNetwork/KorvelGenericProtocol/XGenericMessage.h"
#include "KorvelUtility/XXMLReader.h"
#include "FuzzCheck.h"

#include <cstdint>
#include <cstdlib>

// The content of a generic protocol's DEFINITION element as a protocol file holds it, read into
// a protocol description; then the hard-coded key entries of every proxy field of every message
// are written into a parameter address as a write's dynamic values are made. Whatever the file
// says: messages are filed under IDs of 1 and up only, once each; every proxy field is listed
// once, in field order; no entry is kept without a key number or bytes; and writing the entries
// never adds, removes or retypes a key attribute.
namespace
{
    // An address with one key attribute of every type.
    void xfillKeys (XDSPGenericParameterID& address)
    {
        const unsigned char bytes[] = { 1, 2, 3 };
        address.XaddKeyAttr (bytes, 3u);
        address.XaddKeyAttr ((unsigned char) 1);
        address.XaddKeyAttr ((unsigned short) 2);
        address.XaddKeyAttr ((unsigned int) 3);
        address.XaddKeyAttr ((unsigned long long) 4);
        address.XaddKeyAttr ((signed char) 5);
        address.XaddKeyAttr ((short) 6);
        address.XaddKeyAttr ((int) 7);
        address.XaddKeyAttr ((long long) 8);
        address.XaddKeyAttr (9.5);
        address.XaddKeyAttr (true);
        address.XaddKeyAttr (String ("ten"));
        address.XaddKeyAttr (11.5f);
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    String error;
    const auto element = XXMLReader::XparseText (data, size, error);

    if (element == nullptr)
        return 0;

    XGenericProtocolDescription description;
    description.XloadXML (element.get());

    int filed = 0;
    for (auto* child : element->getChildWithTagNameIterator ("MSG"))
    {
        const int id = child->getIntAttribute ("ID");
        const auto* message = id >= 1 ? description.XgetMessageDefinition ((unsigned int) id) : nullptr;

        if (message == nullptr)
            continue;

        xcheck (message->XgetMessageID() == id);
        ++filed;
    }

    xcheck (filed >= description.XgetNumberOfMessages());
    xcheck (description.XgetMessageDefinition (0) == nullptr);

    XDSPGenericParameterID address;
    xfillKeys (address);
    const auto count = address.XgetNumberOfKeyAttributes();
    Array<KorvelGenericParamType> types;
    for (unsigned int index = 0; index < count; ++index)
        types.add (address.XgetKeyAttributes().XgetAttrType (index));

    for (auto* child : element->getChildWithTagNameIterator ("MSG"))
    {
        const auto* message = description.XgetMessageDefinition ((unsigned int) jmax (0, child->getIntAttribute ("ID")));

        if (message == nullptr)
            continue;

        unsigned int proxies = 0;
        for (unsigned int index = 0; index < message->XgetNumOfFields(); ++index)
            if (message->XgetFieldDesc (index)->XisProxyField())
                xcheck (message->XgetDynamicProxyField (proxies++) == message->XgetFieldDesc (index));

        xcheck (proxies == message->XgetNumOfDynamicProxyData());
        xcheck (message->XgetDynamicProxyField (proxies) == nullptr);

        for (unsigned int index = 0; index < proxies; ++index)
            if (const auto* hardCoded = message->XgetDynamicProxyField (index)->XgetProxyFieldDescription())
                for (const auto& entry : hardCoded->XgetEntries())
                {
                    xcheck (entry.keyNumber >= 0 && entry.bytes.getSize() > 0);
                    XGenericMessage::XreplaceParamIDKeyAttribute (&address, entry.dataType, (unsigned int) entry.keyNumber,
                                                                  static_cast<const unsigned char*> (entry.bytes.getData()),
                                                                  (unsigned int) entry.bytes.getSize());
                }
    }

    xcheck (address.XgetNumberOfKeyAttributes() == count);
    for (unsigned int index = 0; index < count; ++index)
        xcheck (address.XgetKeyAttributes().XgetAttrType (index) == types[(int) index]);

    address.XregenerateProxyKey();
    return 0;
}
