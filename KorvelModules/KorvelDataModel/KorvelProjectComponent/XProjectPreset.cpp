#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelProjectComponent/XProjectPreset.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XNumberParser.h"
#include "KorvelUtility/XXMLUtility.h"

const String XProjectPreset::C_elementTag ("PROJECT_PRESET");

namespace
{
    const String C_presetIDTag (" ID=\"");
    const String C_presetNameTag (" NAME=\"");
    const String C_presetNoMuteTag (" NOMUTE=\"");
}

void XProjectPreset::XobjectInitialize()
{
    XComponent::XobjectInitialize();
    presetID = C_unsetPresetID;
    presetName = {};
    noMute = true;
}

void XProjectPreset::XobjectClone (XBaseObject* target, bool flag)
{
    XComponent::XobjectClone (target, flag);

    auto* preset = dynamic_cast<XProjectPreset*> (target);
    if (preset == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XProjectPreset::XobjectClone: Invalid object type!");
        return;
    }

    preset->presetID = presetID;
    preset->presetName = presetName;
    preset->noMute = noMute;
}

bool XProjectPreset::XloadXMLAttribute (XmlElement* element)
{
    if (! XComponent::XloadXMLAttribute (element))
        return false;

    presetID = C_noPresetID;
    if (element->hasAttribute ("ID"))
    {
        // The file may hold any number: one outside the preset numbers would wrap into one of
        // them when kept in 16 bits, so it reads as no preset.
        const String text = element->getStringAttribute ("ID");
        const int64 number = XNumberParser::XparseInteger (text);
        if (number >= 0 && number <= C_highestPresetID)
            presetID = (uint16) number;
        else if (number != C_noPresetID)
            XLogger::Xlog (XLogLevelError, "XProjectPreset::XloadXMLAttribute: Invalid preset ID, read as no preset:" + text);
    }

    presetName = element->getStringAttribute ("NAME");
    noMute = element->getStringAttribute ("NOMUTE") == XXMLUtility::C_strue;
    return true;
}

bool XProjectPreset::XupdateXML (FileOutputStream* stream, bool first, bool second, bool third)
{
    return XXMLUtility::XappendText (stream, "\n<" + C_elementTag)
        && XComponent::XupdateXML (stream, first, second, third)
        && XXMLUtility::XappendText (stream, "</" + C_elementTag + ">");
}

bool XProjectPreset::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    if (! XComponent::XupdateXMLAttribute (stream, second, third))
        return false;

    if (presetID == C_noPresetID)
        return true;

    return XXMLUtility::XappendText (stream, C_presetIDTag + String (presetID) + C_endQuote
                                                 + C_presetNameTag + XXMLUtility::XconvertTextForXML (presetName) + C_endQuote
                                                 + C_presetNoMuteTag + (noMute ? XXMLUtility::C_strue : XXMLUtility::C_sfalse)
                                                 + C_endQuote);
}

//==============================================================================
int XProjectPresetIDOrderComparator::compareElements (XProjectPreset* first, XProjectPreset* second)
{
    if (first == nullptr || second == nullptr)
        return 0;

    if (first->XgetPresetID() < second->XgetPresetID())
        return -1;

    return first->XgetPresetID() > second->XgetPresetID() ? 1 : 0;
}
