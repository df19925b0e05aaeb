#pragma once

#include "KorvelJuceCoreHeader.h"

class XNumberAttributes;

// Which parameter of a DSP module: module type, channel, aux index and parameter number, with
// the 32-bit parameter key made of them (type << 24 | channel << 16 | aux << 8 | parameter).
// Module values use this record alone, keyed by that key.
//
// The key is cached: XgenerateParamKey computes it only while none is cached (-1), and neither
// the setters nor the copy reset it, so a holder that changes the bytes calls
// XregenerateParamKey.
class XDSPParameterDescription
{
public:
    XDSPParameterDescription() = default;

    //==============================================================================
    // Attributes MT, C, A and P. The reader never fails: a missing attribute reads 0 and every
    // number keeps its low 8 bits. The older names (MOD_TYPE, CHNL_ID, AUX_ID, PARAM_ID) are
    // read when olderForm is set, never written.
    bool XloadDSPParamDescriptionXMLAttribute (const XmlElement* element, bool olderForm = false);
    bool XupdateDSPParamDescriptionXMLAttribute (FileOutputStream* stream) const;
    // The same attributes added to a run of number attributes being put together.
    bool XappendDSPParamDescriptionXMLAttribute (XNumberAttributes& run) const;
    // The same attributes put at `into`, in a writer's own buffer with room for
    // C_longestAttributes bytes there; the end.
    char* XputDSPParamDescriptionXMLAttribute (char* into) const noexcept;
    static constexpr size_t C_longestAttributes = (5 + 3 + 1) + 3 * (4 + 3 + 1);

    //==============================================================================
    bool XisSimilarModuleParamType (const XDSPParameterDescription* other) const;
    bool XisTheSameChannel (const XDSPParameterDescription* other) const;
    bool XisTheSameAux (const XDSPParameterDescription* other) const;
    bool XisTheSameParamID (const XDSPParameterDescription* other) const;
    bool XisTheSame (const XDSPParameterDescription* other) const;

    // Module types 1 and 9 are status values that the device reports by itself.
    bool XisPeriodicBroadcastFromNetwork() const;

    // Copies the four bytes; the cached key stays as it is.
    void XcopyFromIDObject (const XDSPParameterDescription* other);

    //==============================================================================
    unsigned char XgetDSPModType() const                { return moduleType; }
    unsigned char XgetDSPChannelID() const              { return channel; }
    unsigned char XgetDSPAuxID() const                  { return aux; }
    unsigned char XgetDSPParamID() const                { return parameter; }
    void XsetDSPModType (unsigned char value)           { moduleType = value; }
    void XsetDSPChannelID (unsigned char value)         { channel = value; }
    void XsetDSPAuxID (unsigned char value)             { aux = value; }
    void XsetDSPParamID (unsigned char value)           { parameter = value; }

    int XgenerateParamKey();
    int XregenerateParamKey();
    // Sets the four bytes from a key; the cached key stays as it is.
    void XdecodeKeyValueToObject (int key);

    static const String C_moduleTypeTag;      // "MT"
    static const String C_channelTag;         // "C"
    static const String C_auxTag;             // "A"
    static const String C_parameterTag;       // "P"

private:
    int xcomputeParamKey() const;

    unsigned char moduleType = 0;
    unsigned char channel = 0;
    unsigned char aux = 0;
    unsigned char parameter = 0;
    int parameterKey = -1;

    JUCE_LEAK_DETECTOR (XDSPParameterDescription)
};
