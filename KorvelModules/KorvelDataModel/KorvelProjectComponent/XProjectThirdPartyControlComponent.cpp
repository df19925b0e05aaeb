#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelProjectComponent/XProjectThirdPartyControlComponent.h"
#include "KorvelDataModel/KorvelProjectComponent/XProjectEntryNaming.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLUtility.h"

const String XProjectThirdPartyControlComponent::C_elementTag ("THIRD_PARTY_CONTROL_OBJECT");

namespace
{
    const String C_thirdPartyPrecisionTag ("PRECISION");
}

XProjectThirdPartyControlComponent::XProjectThirdPartyControlComponent() = default;

XProjectThirdPartyControlComponent::~XProjectThirdPartyControlComponent() = default;

//==============================================================================
void XProjectThirdPartyControlComponent::XobjectInitialize()
{
    precision = 0;
    XNamedComponent::XobjectInitialize();
}

void XProjectThirdPartyControlComponent::XobjectClone (XBaseObject* target, bool flag)
{
    XNamedComponent::XobjectClone (target, flag);

    auto* other = dynamic_cast<XProjectThirdPartyControlComponent*> (target);
    if (other == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XProjectThirdPartyControlComponent::XobjectClone: Invalid object type!");
        return;
    }

    if (other != this)
        other->parameter.XcopyFromIDObject (&parameter);
    other->precision = precision;
}

bool XProjectThirdPartyControlComponent::XloadXML (XmlElement* element)
{
    return XNamedComponent::XloadXML (element);
}

bool XProjectThirdPartyControlComponent::XloadXMLAttribute (XmlElement* element)
{
    if (! XNamedComponent::XloadXMLAttribute (element))
        return false;

    parameter.XloadDSPParamXMLAttribute (element);
    precision = element->getIntAttribute (C_thirdPartyPrecisionTag, 0);
    return true;
}

bool XProjectThirdPartyControlComponent::XupdateXML (FileOutputStream* stream, bool first, bool second, bool third)
{
    return XXMLUtility::XappendText (stream, "\n<" + C_elementTag)
        && XNamedComponent::XupdateXML (stream, first, second, third)
        && XXMLUtility::XappendText (stream, "\n</" + C_elementTag + ">");
}

bool XProjectThirdPartyControlComponent::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    return XNamedComponent::XupdateXMLAttribute (stream, second, third)
        && XXMLUtility::XappendAttribute (stream, C_thirdPartyPrecisionTag, String (precision))
        && parameter.XupdateDSPParamXMLAttribute (stream);
}

//==============================================================================
void XProjectThirdPartyControlComponent::XsetParameterIDData (const XDSPParameterID* source)
{
    if (source != nullptr && source != &parameter)
        parameter.XcopyFromIDObject (source);
}

bool XProjectThirdPartyControlComponent::XcompileComponent (XDeviceIDMap& deviceIDs)
{
    const auto device = (short) parameter.XgetDeviceProjectPermID();
    if (device == 0 || ! deviceIDs.contains (device))
        return false;

    parameter.XsetDevicePhysicalID ((unsigned long long) deviceIDs[device]);
    return true;
}

String XProjectThirdPartyControlComponent::XgenerateThirdPartyConfigLine() const
{
    // The names are the user's and the module library's texts: escaped, neither can end the
    // attribute or the element and make the translator file unreadable.
    const String& name = XgetComponentName();
    const String controlName = name.length() >= C_controlNameWidth ? name : name.paddedRight (' ', C_controlNameWidth);

    String line;
    line << "<DSP CONTROL_ID=\"" << XXMLUtility::XconvertTextForXML (controlName)
         << "\" DEV=\"0x" << String::formatted ("%012llX", (unsigned long long) parameter.XgetDevicePhysicalID())
         << "\" NAME=\"" << XXMLUtility::XconvertTextForXML (parameter.XgetModuleDefinitionName())
         << "\" MT=\"" << (int) parameter.XgetDSPModType()
         << "\" MOD=\"" << (int) parameter.XgetModulePermID()
         << "\" CH=\"" << (int) parameter.XgetDSPChannelID()
         << "\" AUX=\"" << (int) parameter.XgetDSPAuxID()
         << "\" PARAM=\"" << (int) parameter.XgetDSPParamID()
         << "\" PRECISION=\"" << precision
         << "\"></DSP>\n";
    return line;
}

bool XProjectThirdPartyControlComponent::XgenerateThirdPartyConfigFile (FileOutputStream& stream)
{
    return XXMLUtility::XappendText (&stream, XgenerateThirdPartyConfigLine());
}

//==============================================================================
int X3rdPartyDeviceComparator::compareElements (const XProjectThirdPartyControlComponent* first,
                                                const XProjectThirdPartyControlComponent* second)
{
    if (first == nullptr || second == nullptr)
        return 0;

    return XProjectEntryNaming::XcompareNumbers (first->XgetParameterIDObject()->XgetDeviceProjectPermID(),
                                                 second->XgetParameterIDObject()->XgetDeviceProjectPermID());
}

int X3rdPartyNameComparator::compareElements (const XProjectThirdPartyControlComponent* first,
                                              const XProjectThirdPartyControlComponent* second)
{
    return XProjectEntryNaming::XcompareNames (first, second);
}
