#include "KorvelJuceHeader.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLReader.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelID/XDSPBellaforteParameterID.h"
#include "KorvelID/XControlGraphID.h"
#include "FuzzCheck.h"
#include <cstdint>
#include <cstdlib>

// Parameter addresses from outside text. The first byte chooses what the rest is:
// - 0 (and any value above 3): a processor target string, as netlist and preset images hold
//   them. A parsed target is rebuilt in the form the address writes, which parses again to the
//   same fields and the same string; a refused one changes nothing but the processor type and
//   the leading fields, and never a number-addressed address.
// - 1, 2, 3: the attribute text of a DSP_CONTROL, BELLAFORTE_CONTROL or GRAPH_CONTROL element,
//   read through the system's XML reader into an address, whose keys and target are then built.
namespace
{
    struct Fields
    {
        XTaldorProcessType processor;
        String name;
        unsigned short id;
        unsigned char type, channel, aux, param;

        explicit Fields (const XDSPKorvelParameterID& a)
            : processor (a.XgetTaldorProcessorType()), name (a.XgetModuleDefinitionName()), id (a.XgetModulePermID()),
              type (a.XgetDSPModType()), channel (a.XgetDSPChannelID()), aux (a.XgetDSPAuxID()), param (a.XgetDSPParamID()) {}

        bool operator== (const Fields& o) const
        {
            return processor == o.processor && name == o.name && id == o.id && type == o.type && channel == o.channel
                && aux == o.aux && param == o.param;
        }
    };

    void xfuzzTarget (const String& text)
    {
        XDSPKorvelParameterID numbered;
        numbered.XsetModuleDefinitionName (String ("Keep"));
        xcheck (! numbered.XdecodeParameterFromControlString (text));
        xcheck (numbered.XgetModuleDefinitionName() == "Keep" && numbered.XgetProtocolTargetString().isEmpty());

        XDSPKorvelParameterID address;
        address.XsetDSPDeviceType (KorvelDSPTypeTaldor);
        if (! address.XdecodeParameterFromControlString (text))
            return;

        const Fields parsed (address);
        const String target = address.XgetProtocolTargetString();
        xcheck (target == XDSPKorvelParameterID::XgenerateProtocolTargetString (parsed.processor, parsed.name, parsed.id, parsed.type,
                                                                                 parsed.channel, parsed.aux, parsed.param));

        // A parsed name never holds "/", so the built target reads back as it was built.
        XDSPKorvelParameterID again;
        again.XsetDSPDeviceType (KorvelDSPTypeTaldor);
        xcheck (again.XdecodeParameterFromControlString (target));
        xcheck (Fields (again) == parsed);
        xcheck (again.XgetProtocolTargetString() == target);
        xcheck (address.XregenerateProxyKey() == target.hashCode64());
    }

    void xfuzzElement (int kind, const String& attributes)
    {
        static const char* const tags[] = { "DSP_CONTROL", "BELLAFORTE_CONTROL", "GRAPH_CONTROL" };
        String error;
        const auto element = XXMLReader::XparseText ("<" + String (tags[kind]) + " " + attributes + "/>", error);
        if (element == nullptr)
            return;

        if (kind == 0)
        {
            XDSPKorvelParameterID address;
            xcheck (address.XloadDSPParamXML (element.get()));
            address.XregenerateProxyKey();
            address.XdescribeParameterID();
        }
        else if (kind == 1)
        {
            XDSPBellaforteParameterID address;
            xcheck (address.XloadDSPParamXML (element.get()));
            address.XregenerateProxyKey();
            xcheck (address.XgetProtocolTargetString().startsWith ("/dspcName/"));
        }
        else
        {
            XControlGraphID binding;
            xcheck (binding.XloadControlGraphParamXML (element.get()));
            xcheck (isPositiveAndBelow ((int) binding.XgetGraphType(), (int) KorvelControlGraphTypeCount));
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size == 0 || size > 8192)
        return 0;

    const String text = XUtility::XdecodeUTF8 (data + 1, (int) size - 1);
    if (data[0] >= 1 && data[0] <= 3)
        xfuzzElement (data[0] - 1, text);
    else
        xfuzzTarget (text);
    return 0;
}
