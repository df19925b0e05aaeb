#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XDSPParameterID.h"
#include "KorvelID/XDSPModuleDescription.h"

// A value in the DSP design of a Bellaforte processor, read and written over HTTP at its path
// on the device, the target string "/dspcName/" instance "/" module "/" handle "/" offset "/1".
// The module description holds the device's IDs (and, when loaded, a module ID and name).
//
// The target string is rebuilt by the module name, handle and offset setters when the value
// changes, and by key regeneration; loading rebuilds neither it nor the key. The proxy key is
// the 64-bit string hash of the target string; the parameter key its 32-bit hash, not cached.
// Element BELLAFORTE_CONTROL.
class XDSPBellaforteParameterID : public XDSPParameterID
{
public:
    XDSPBellaforteParameterID() = default;
    ~XDSPBellaforteParameterID() override = default;

    //==============================================================================
    bool XloadDSPParamXMLAttribute (const XmlElement* element) override;
    bool XupdateDSPParamXML (FileOutputStream* stream) override;
    bool XupdateDSPParamXMLAttribute (FileOutputStream* stream) override;

    // Same: equal module name, handle and offset and the same module part (definition names
    // set and equal, same device, same module ID); the instance is not compared.
    bool XisTheSame (const XDSPParameterID* other) const override;
    bool XisTheSameDevice (const XDSPParameterID* other) const override;
    // From a Bellaforte address: module name, handle, offset, target string and module part;
    // not the instance and never the keys.
    void XcopyFromIDObject (const XDSPParameterID* other) override;

    unsigned long long XgetDevicePhysicalID() const override;
    unsigned short XgetDeviceProjectPermID() const override;
    String XgetModuleDefinitionName() const override;
    void XsetDevicePhysicalID (unsigned long long id) override;
    void XsetDeviceProjectPermID (unsigned short id) override;

    int64 XgenerateProxyKey() override;
    int XgenerateParamKey() override;
    int64 XregenerateProxyKey() override;
    int XregenerateParamKey() override;

    //==============================================================================
    const String& XgetAWModuleName() const                  { return moduleName; }
    const String& XgetAWHandle() const                      { return handle; }
    int XgetAWOffset() const                                { return offset; }
    int XgetAWInstance() const                              { return instance; }
    // A different value is stored and rebuilds the target string; none touches the keys.
    void XsetAWModuleName (const String& name);
    void XsetAWHandle (const String& name);
    void XsetAWOffset (int value);

    // The target string as stored (not rebuilt), and its rebuild.
    const String& XgetProtocolTargetString() const          { return targetString; }
    void XupdateBellaforteControlString();
    static String XgenerateProtocolTargetString (int instance, const String& moduleName, const String& handle, int offset);

    // The raw value as a number in the general format with six significant digits.
    static String XconvertRawValueToDisplayString (int raw);

    static const String C_instanceTag;     // blank, INST, "=", double quote
    static const String C_moduleNameTag;   // blank, MOD, "=", double quote
    static const String C_handleNameTag;   // blank, HANDLE, "=", double quote
    static const String C_offsetTag;       // blank, OFFSET, "=", double quote
    static const String C_elementName;     // "BELLAFORTE_CONTROL"

private:
    XDSPModuleDescription module;
    String targetString;
    int instance = 0;
    String moduleName;
    String handle;
    int offset = 0;

    JUCE_LEAK_DETECTOR (XDSPBellaforteParameterID)
};
