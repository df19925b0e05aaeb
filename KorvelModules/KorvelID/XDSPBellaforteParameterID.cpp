#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XDSPBellaforteParameterID.h"
#include "KorvelUtility/XXMLUtility.h"
#include <cstdio>

const String XDSPBellaforteParameterID::C_instanceTag (" INST=\"");
const String XDSPBellaforteParameterID::C_moduleNameTag (" MOD=\"");
const String XDSPBellaforteParameterID::C_handleNameTag (" HANDLE=\"");
const String XDSPBellaforteParameterID::C_offsetTag (" OFFSET=\"");
const String XDSPBellaforteParameterID::C_elementName ("BELLAFORTE_CONTROL");

//==============================================================================
bool XDSPBellaforteParameterID::XloadDSPParamXMLAttribute (const XmlElement* element)
{
    XDSPParameterID::XloadDSPParamXMLAttribute (element);

    instance = (int) xreadNumberAttribute (element, "INST");
    moduleName = element->getStringAttribute ("MOD");
    handle = element->getStringAttribute ("HANDLE");
    offset = (int) xreadNumberAttribute (element, "OFFSET");
    module.XloadDSPModuleDescriptionXML (element);
    return true;
}

bool XDSPBellaforteParameterID::XupdateDSPParamXML (FileOutputStream* stream)
{
    return xupdateDSPParamXMLElement (stream, C_elementName);
}

bool XDSPBellaforteParameterID::XupdateDSPParamXMLAttribute (FileOutputStream* stream)
{
    if (instance != 0 && ! xappendTaggedAttribute (stream, C_instanceTag, String (instance)))
        return false;
    if (moduleName.isNotEmpty() && ! xappendTaggedAttribute (stream, C_moduleNameTag, XXMLUtility::XconvertTextForXML (moduleName)))
        return false;
    if (handle.isNotEmpty() && ! xappendTaggedAttribute (stream, C_handleNameTag, XXMLUtility::XconvertTextForXML (handle)))
        return false;
    if (offset != 0 && ! xappendTaggedAttribute (stream, C_offsetTag, String (offset)))
        return false;
    return module.XupdateDSPModuleDescriptionXMLAttribute (stream);
}

//==============================================================================
bool XDSPBellaforteParameterID::XisTheSame (const XDSPParameterID* other) const
{
    return xcompareSameKind<XDSPBellaforteParameterID> (other, [this] (const XDSPBellaforteParameterID& bellaforte)
    {
        return moduleName == bellaforte.moduleName && handle == bellaforte.handle && offset == bellaforte.offset
            && module.XisTheSame (&bellaforte.module);
    });
}

bool XDSPBellaforteParameterID::XisTheSameDevice (const XDSPParameterID* other) const
{
    return xcompareSameKind<XDSPBellaforteParameterID> (other, [this] (const XDSPBellaforteParameterID& bellaforte)
                                                        { return module.XisTheSameDevice (&bellaforte.module); });
}

void XDSPBellaforteParameterID::XcopyFromIDObject (const XDSPParameterID* other)
{
    XDSPParameterID::XcopyFromIDObject (other);

    const auto* bellaforte = dynamic_cast<const XDSPBellaforteParameterID*> (other);
    if (bellaforte == nullptr || bellaforte == this)
        return;

    moduleName = bellaforte->moduleName;
    handle = bellaforte->handle;
    offset = bellaforte->offset;
    targetString = bellaforte->targetString;
    module.XcopyFromIDObject (&bellaforte->module);
}

unsigned long long XDSPBellaforteParameterID::XgetDevicePhysicalID() const   { return module.XgetDevicePhysicalID(); }
unsigned short XDSPBellaforteParameterID::XgetDeviceProjectPermID() const    { return module.XgetDeviceProjectPermID(); }
String XDSPBellaforteParameterID::XgetModuleDefinitionName() const           { return module.XgetModuleDefinitionName(); }
void XDSPBellaforteParameterID::XsetDevicePhysicalID (unsigned long long id) { module.XsetDevicePhysicalID (id); }
void XDSPBellaforteParameterID::XsetDeviceProjectPermID (unsigned short id)  { module.XsetDeviceProjectPermID (id); }

//==============================================================================
int64 XDSPBellaforteParameterID::XgenerateProxyKey()
{
    if (proxyKey == -1)
        return XregenerateProxyKey();
    return proxyKey;
}

int64 XDSPBellaforteParameterID::XregenerateProxyKey()
{
    XupdateBellaforteControlString();
    proxyKey = targetString.hashCode64();
    return proxyKey;
}

int XDSPBellaforteParameterID::XgenerateParamKey()     { return targetString.hashCode(); }
int XDSPBellaforteParameterID::XregenerateParamKey()   { return targetString.hashCode(); }

//==============================================================================
void XDSPBellaforteParameterID::XsetAWModuleName (const String& name)
{
    if (name == moduleName)
        return;
    moduleName = name;
    XupdateBellaforteControlString();
}

void XDSPBellaforteParameterID::XsetAWHandle (const String& name)
{
    if (name == handle)
        return;
    handle = name;
    XupdateBellaforteControlString();
}

void XDSPBellaforteParameterID::XsetAWOffset (int value)
{
    if (value == offset)
        return;
    offset = value;
    XupdateBellaforteControlString();
}

void XDSPBellaforteParameterID::XupdateBellaforteControlString()
{
    targetString = XgenerateProtocolTargetString (instance, moduleName, handle, offset);
}

String XDSPBellaforteParameterID::XgenerateProtocolTargetString (int instanceNumber, const String& module,
                                                                 const String& handleName, int offsetNumber)
{
    String text ("/dspcName/");
    text << instanceNumber << "/" << module << "/" << handleName << "/" << offsetNumber << "/1";
    return text;
}

String XDSPBellaforteParameterID::XconvertRawValueToDisplayString (int raw)
{
    char text[32] = {};
    std::snprintf (text, sizeof (text), "%g", (double) raw);
    return String (text);
}
