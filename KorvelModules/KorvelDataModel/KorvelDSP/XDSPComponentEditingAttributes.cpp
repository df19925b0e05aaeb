#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDSP/XDSPComponentEditingAttributes.h"
#include "KorvelUtility/XXMLUtility.h"

const String XDSPComponentEditingAttributes::C_graphMaxTag (" GRAPH_MAX=\"");
// The files spell the minimum's name this way, in reading and in writing.
const String XDSPComponentEditingAttributes::C_graphMinTag (" GARPH_MIN=\"");
const String XDSPComponentEditingAttributes::C_graphShowMagTag (" GRAPH_SHOW_MAG=\"");
const String XDSPComponentEditingAttributes::C_graphShowPhaseTag (" GRAPH_SHOW_PHASE=\"");

bool XDSPComponentEditingAttributes::XloadXMLAttribute (XmlElement* element)
{
    if (! XComponentEditingAttributes::XloadXMLAttribute (element))
        return false;

    graphMax = element->getDoubleAttribute ("GRAPH_MAX", C_defaultGraphMax);
    graphMin = element->getDoubleAttribute ("GARPH_MIN", C_defaultGraphMin);
    showMagnitude = (KorvelBooleanAttribute) element->getIntAttribute ("GRAPH_SHOW_MAG", 0);
    showPhase = (KorvelBooleanAttribute) element->getIntAttribute ("GRAPH_SHOW_PHASE", 0);
    return true;
}

bool XDSPComponentEditingAttributes::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    if (! XComponentEditingAttributes::XupdateXMLAttribute (stream, second, third))
        return false;

    auto write = [stream] (bool atDefault, const String& tag, const String& value)
    {
        return atDefault || XXMLUtility::XappendText (stream, tag + value + C_endQuote);
    };

    return write (graphMax == C_defaultGraphMax, C_graphMaxTag, String (graphMax))
        && write (graphMin == C_defaultGraphMin, C_graphMinTag, String (graphMin))
        && write (showMagnitude == KorvelBooleanAttributeFalse, C_graphShowMagTag, String ((int) showMagnitude))
        && write (showPhase == KorvelBooleanAttributeFalse, C_graphShowPhaseTag, String ((int) showPhase));
}

void XDSPComponentEditingAttributes::XgetGraphAttributes (double& max, double& min, KorvelBooleanAttribute& showMag,
                                                          KorvelBooleanAttribute& phase) const noexcept
{
    max = graphMax;
    min = graphMin;
    showMag = showMagnitude;
    phase = showPhase;
}

bool XDSPComponentEditingAttributes::XsetGraphAttributes (double max, double min, KorvelBooleanAttribute showMag,
                                                          KorvelBooleanAttribute phase)
{
    if (max == graphMax && min == graphMin && showMag == showMagnitude && phase == showPhase)
        return false;

    graphMax = max;
    graphMin = min;
    showMagnitude = showMag;
    showPhase = phase;
    return true;
}
