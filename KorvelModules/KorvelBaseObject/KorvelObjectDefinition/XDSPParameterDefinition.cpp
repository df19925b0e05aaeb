/*
 * Reads the DSP-only attributes of a parameter element after the base class has read its own, and
 * writes the parameter's range and value texts as script lines for the web-panel export. The two
 * halves are independent: the export uses the inherited range, mapping flag and display
 * conversion, not the fields loaded here.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDSPParameterDefinition.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLUtility.h"

unsigned int XDSPParameterDefinition::XloadXML (XmlElement* element)
{
    // The base result is passed on unchanged, so an ID of 0 does not stop the reads below. A null
    // element does, because each read dereferences it.
    const unsigned int id = XParameterDefinition::XloadXML (element);
    if (element == nullptr)
        return id;

    micPreamp = xreadFlag (*element, "MIC_PRE_PARAM");
    logicOut = xreadFlag (*element, "HW_LOGIC_OUT_PARAM");
    usbControl = xreadFlag (*element, "USB_CTL_PARAM");
    limitedOn = xreadFlag (*element, "LIMIT");

    const String mini = element->getStringAttribute ("MINI_CONTROL_TYPE");
    // A missing attribute or an unknown text ends in the last branch, so a second load also resets
    // an earlier type.
    miniControlType = mini == "MINI_CONTROL_DIAL"          ? KorvelDSPParameterMiniControlDial
                    : mini == "MINI_CONTROL_BUTTON"        ? KorvelDSPParameterMiniControlButton
                    : mini == "MINI_CONTROL_DIAL_BUTTON"   ? KorvelDSPParameterMiniControlDialButton
                                                           : KorvelDSPParameterMiniControlNone;

    // The cast keeps the low eight bits: 256 in the XML would be stored as 0.
    thirdDataType = static_cast<uint8> (element->getIntAttribute ("THIRD_TYPE", 0));
    thirdStringType = static_cast<uint8> (element->getIntAttribute ("THIRD_STRING_TYPE", 0));
    thirdToggle = xreadFlag (*element, "THIRD_TOGGLE");
    thirdIncrement = xreadFlag (*element, "THIRD_INC");
    return id;
}

bool XDSPParameterDefinition::XgenerateWebFiles (FileOutputStream* stream, int count, const StringArray& controlStrings)
{
    if (! XXMLUtility::XappendText (stream, "max:" + String (XgetMaxRawValue()) + ", min:" + String (XgetMinRawValue())
                                                + ", step:" + String (XgetStepRawValue()) + ",\n"))
        return false;

    if (! XisMapString())
        return true;

    // The value texts come from definition tables and from the user: each is a script string.
    const auto quoted = [] (const String& text) { return "\"" + XUtility::XescapeJavaScriptString (text) + "\""; };

    String line ("mapStr:true, str:[");
    if (count <= 0)
    {
        // The 64-bit counter can step past a maximum of 2147483647 and end the loop, where an int
        // would overflow. A range of 0 to 2 gives three texts.
        for (int64 v = XgetMinRawValue(); v <= XgetMaxRawValue(); ++v)
            line << (v > XgetMinRawValue() ? ", " : "") << quoted (XconvertRawValueToDisplayString (static_cast<int> (v)));
    }
    else
    {
        // Both limits are needed: a count of 5 with three strings writes three texts, with no
        // padding.
        for (int i = 0; i < count && i < controlStrings.size(); ++i)
            line << (i > 0 ? ", " : "") << quoted (controlStrings[i]);
    }
    line << "],\n";

    return XXMLUtility::XappendText (stream, line);
}
