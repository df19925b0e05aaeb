#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XDSPParameterID.h"
#include "KorvelID/XDSPModuleDescription.h"
#include "KorvelID/XDSPParameterDescription.h"
#include "KorvelBaseObject/KorvelObjectDefinition/KorvelDefinitionTypes.h"
#include <string>

// Which processing part of a Taldor processor a target string addresses.
enum XTaldorProcessType : int
{
    XTaldorProcessTypeDSP = 0,      // "/DSP/"
    XTaldorProcessTypeControl = 1,  // "/CTL/"
    XTaldorProcessTypeBinary = 2    // "/D_B/"
};

// A parameter of a DSP module or control-logic block in one of our processors. The Cabrelon
// family (DSP type 0) names it by numbers; the Taldor family (DSP type 1) by a target string
// such as "/DSP/MixA/12/1/2/0/5": tag, module definition name, module permanent ID, module type,
// channel, aux and parameter number.
//
// The target string is kept as last built, with the fields it was built from, and is rebuilt
// only by a refresh: on load, on parse, on key generation (DSP types other than 0) and on
// XupdateKorvelControlString. A refresh rebuilds when the string is marked stale (new address,
// DSP or processor type changed, parse) or when a module or parameter field differs from the
// one it was built from.
//
// Proxy key: DSP type 0: (the 64-bit string hash of module name + module ID) << 32 plus the
// sign-extended parameter key, so the device's IDs take no part; other DSP types: the 64-bit
// string hash of the target string, the same hash the Taldor service gives received values.
// Element DSP_CONTROL.
class XDSPKorvelParameterID : public XDSPParameterID
{
public:
    XDSPKorvelParameterID() = default;
    ~XDSPKorvelParameterID() override = default;

    //==============================================================================
    bool XloadDSPParamXMLAttribute (const XmlElement* element) override;
    bool XupdateDSPParamXML (FileOutputStream* stream) override;
    bool XupdateDSPParamXMLAttribute (FileOutputStream* stream) override;
    bool XgatherDSPParamXML (XXMLPieces& pieces, FileOutputStream* stream) override;

    // The device pushes status values (module type 1) by itself; the others are queried.
    bool XisPeriodicBroadcastFromNetwork() const override;
    bool XneedPeriodicQueryFromNetwork() const override;

    bool XisTheSame (const XDSPParameterID* other) const override;
    bool XisSimilarModuleType (const XDSPParameterID* other) const override;
    bool XisTheSameDevice (const XDSPParameterID* other) const override;
    bool XisTheSameModulePermID (const XDSPParameterID* other) const override;
    bool XisSimilarModuleParamType (const XDSPParameterID* other) const override;
    bool XisTheSameChannel (const XDSPParameterID* other) const override;
    bool XisTheSameAux (const XDSPParameterID* other) const override;
    bool XisTheSameParamID (const XDSPParameterID* other) const override;

    // From a Korvel address: every field, the target string with its stale mark and built-from
    // fields included; never the keys.
    void XcopyFromIDObject (const XDSPParameterID* other) override;

    //==============================================================================
    // These only store: they neither mark the target stale nor touch a key.
    unsigned long long XgetDevicePhysicalID() const override;
    unsigned short XgetDeviceProjectPermID() const override;
    unsigned short XgetModulePermID() const override;
    String XgetModuleDefinitionName() const override;
    unsigned char XgetDSPModType() const override;
    unsigned char XgetDSPChannelID() const override;
    unsigned char XgetDSPAuxID() const override;
    unsigned char XgetDSPParamID() const override;

    void XsetDevicePhysicalID (unsigned long long id) override;
    void XsetDeviceProjectPermID (unsigned short id) override;
    void XsetModulePermID (unsigned short id) override;
    void XsetModuleDefinitionName (const String& name) override;
    void XsetModuleDefinitionName (const char* name) override;
    void XsetDSPModType (unsigned char type) override;
    void XsetDSPChannelID (unsigned char channel) override;
    void XsetDSPAuxID (unsigned char aux) override;
    void XsetDSPParamID (unsigned char param) override;

    //==============================================================================
    int64 XgenerateProxyKey() override;
    int XgenerateParamKey() override;
    int64 XregenerateProxyKey() override;
    int XregenerateParamKey() override;

    //==============================================================================
    // A change marks the target stale; in every case the proxy key is regenerated.
    KorvelDSPType XgetDSPDeviceType() const                   { return dspType; }
    void XsetDSPDeviceType (KorvelDSPType type);
    XTaldorProcessType XgetTaldorProcessorType() const        { return processorType; }
    void XsetTaldorProcessorType (XTaldorProcessType type);

    // The target string as stored (not rebuilt).
    const String& XgetProtocolTargetString() const            { return targetString; }
    // Rebuilds the target string when the DSP type is 1 and it is stale or its fields changed.
    void XupdateKorvelControlString();

    static String XgenerateProtocolTargetString (XTaldorProcessType type, const String& moduleName,
                                                 unsigned short modulePermID, unsigned char moduleType,
                                                 unsigned char channel, unsigned char aux, unsigned char param);

    // The target strings of one module, as XgenerateProtocolTargetString gives them: the tag,
    // module name and permanent ID are put together once, for a writer that makes one string
    // per parameter instance of the module.
    class XTargetStrings
    {
    public:
        XTargetStrings (XTaldorProcessType type, const String& moduleName, unsigned short modulePermID);
        String Xmake (unsigned char moduleType, unsigned char channel, unsigned char aux, unsigned char param) const;
        // The same text into `text`, which keeps its storage from call to call.
        void Xmake (std::string& text, unsigned char moduleType, unsigned char channel, unsigned char aux, unsigned char param) const;

    private:
        std::string prefix;
    };

    // Fills the address from a target string; only for DSP type 1. False for another DSP type
    // or an unknown tag (nothing changed), or fewer than six fields after the tag: then the
    // processor type and the fields read before the failure stay set. The parameter number is
    // the whole rest after the fifth field, read as a number. The keys are left to the caller.
    bool XdecodeParameterFromControlString (const String& text);

    // DSP type 1 and a module type (1 or 9) whose changes the processor pushes to subscribers.
    bool XsupportUpdateSubscription() const;

    // One error-level log line describing the address.
    void XdumpParameterID() const;
    String XdescribeParameterID() const;

    XDSPModuleDescription& XgetModuleDescription()            { return module; }
    XDSPParameterDescription& XgetParameterDescription()      { return parameter; }

    static const String C_dspStringStartTag;        // "/DSP/"
    static const String C_dspBinaryStringStartTag;  // "/D_B/"
    static const String C_ctlStringStartTag;        // "/CTL/"
    static const String C_stringSepTag;             // "/"
    static const String C_emptyProtocolString;      // ""
    static const String C_dspPrototypTypeTag;       // blank, DSP_TYPE, "=", double quote
    static const String C_taldorProcessTypeTag;     // blank, VKR_PROC_T, "=", double quote
    static const String C_elementName;              // "DSP_CONTROL"

private:
    int64 xcomputeProxyKey (bool recomputeParamKey);
    // The attributes of XupdateDSPParamXMLAttribute, added to an element being gathered.
    bool xappendDSPParamXMLAttribute (XXMLPieces& pieces) const;
    // The same attributes put at `into` in a buffer of the writer's own, `text`, with room for
    // C_longestKorvelAttributes bytes (see the writer) from `into` on, as XDSPModuleDescription puts its own; the end
    // of what is in the buffer, or nullptr when the gathering refused.
    char* xputDSPParamXMLAttribute (XXMLPieces& pieces, char* text, char* into) const;

    XDSPModuleDescription module;
    XDSPParameterDescription parameter;
    KorvelDSPType dspType = KorvelDSPTypeCabrelon;
    XTaldorProcessType processorType = XTaldorProcessTypeDSP;

    String targetString;
    bool targetStale = true;
    unsigned short builtModulePermID = 0;
    String builtModuleName;
    unsigned char builtModuleType = 0;
    unsigned char builtChannel = 0;
    unsigned char builtAux = 0;
    unsigned char builtParam = 0;

    JUCE_LEAK_DETECTOR (XDSPKorvelParameterID)
};
