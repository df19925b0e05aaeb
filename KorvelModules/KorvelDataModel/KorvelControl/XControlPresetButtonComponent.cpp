#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelControl/XControlPresetButtonComponent.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelControl/XControlKindSupport.h"
#include "KorvelID/XPropertyDataList.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLUtility.h"

const String XControlPresetButtonComponent::C_presetButtonNameTag (" PRESET_NAME=\"");
const String XControlPresetButtonComponent::C_presetButtonIDTag (" PRESET_ID=\"");

namespace
{
    // The rows of the range, which a preset button does not offer: its value is its preset ID.
    constexpr auto C_presetUIMaxProperty = static_cast<KorvelPropertyID> (23);
    constexpr auto C_presetUIMinProperty = static_cast<KorvelPropertyID> (24);
    constexpr auto C_presetUIStepProperty = static_cast<KorvelPropertyID> (25);
}

XControlPresetButtonComponent::~XControlPresetButtonComponent()
{
    if (registeredPresetList != nullptr)
        registeredPresetList->XremoveProjectPresetModifiedListener (this);
}

XProjectPresetContainer* XControlPresetButtonComponent::xgetProjectPresetList()
{
    auto* project = dynamic_cast<XProjectContainer*> (XgetContainerProject());
    return project != nullptr ? project->XgetProjectPresetContainer() : nullptr;
}

//==============================================================================
void XControlPresetButtonComponent::XobjectInitialize()
{
    presetName.clear();
    presetID = XProjectPresetContainer::C_lastPowerOffPresetID;

    XControlBaseComponent::XobjectInitialize();

    // Every press is sent, even of the preset already recalled.
    writeUnchanged = true;
    deviceOnline = false;
    XsetComponentSize (80, 40);

    // Inside a project the button follows the project's presets; on the controller's own pages
    // there is no project and nothing to follow.
    auto* presets = xgetProjectPresetList();
    if (presets == registeredPresetList)
        return;

    if (registeredPresetList != nullptr)
        registeredPresetList->XremoveProjectPresetModifiedListener (this);

    registeredPresetList = presets;

    if (registeredPresetList != nullptr)
        registeredPresetList->XaddProjectPresetModifiedListener (this);
}

void XControlPresetButtonComponent::XobjectClone (XBaseObject* target, bool flag)
{
    XControlBaseComponent::XobjectClone (target, flag);

    auto* button = dynamic_cast<XControlPresetButtonComponent*> (target);
    if (button == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XControlPresetButtonComponent::XobjectClone: Invalid object type!");
        return;
    }

    button->presetName = presetName;
    button->presetID = presetID;
}

void XControlPresetButtonComponent::XpresetModified (XBaseObject* source)
{
    auto* presets = xgetProjectPresetList();

    if (presets != nullptr && source == presets)
        presetName = presets->XgetPresetName (presetID);
    else
        presetName.clear();

    XinvokeDataModelUpdatedCallback();
}

//==============================================================================
bool XControlPresetButtonComponent::XloadXMLAttribute (XmlElement* element)
{
    if (! XControlBaseComponent::XloadXMLAttribute (element))
        return false;

    presetName = element->getStringAttribute ("PRESET_NAME");
    presetID = (uint16) element->getIntAttribute ("PRESET_ID", XProjectPresetContainer::C_lastPowerOffPresetID);
    return true;
}

bool XControlPresetButtonComponent::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    if (! XControlBaseComponent::XupdateXMLAttribute (stream, second, third))
        return false;

    return (presetName.isEmpty()
            || XXMLUtility::XappendText (stream, C_presetButtonNameTag + XXMLUtility::XconvertTextForXML (presetName) + C_endQuote))
        && XXMLUtility::XappendText (stream, C_presetButtonIDTag + String ((unsigned int) presetID) + C_endQuote);
}

bool XControlPresetButtonComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool arranging)
{
    if (! XControlBaseComponent::XloadPropertyAttributes (list, editing, arranging))
        return false;

    list.XremovePropertyData (C_presetUIMaxProperty);
    list.XremovePropertyData (C_presetUIMinProperty);
    list.XremovePropertyData (C_presetUIStepProperty);
    return true;
}

//==============================================================================
bool XControlPresetButtonComponent::XgenerateWebFiles (FileOutputStream* html, FileOutputStream* script,
                                                       XWebControlMap& parameterPages, int& pageIndex, int& objectCounter)
{
    const int id = XgetComponentID();

    bool written = XXMLUtility::XappendText (script, XControlKindSupport::xwebEntryHead (objectCounter++, "PresetButton", id));

    // Without the common members the page is abandoned: the entry stays open.
    if (! XControlBaseComponent::XgenerateWebFiles (html, script, parameterPages, pageIndex, objectCounter))
        return false;

    // A preset button recalls nothing without the parameter that selects presets.
    if (parameterList.isEmpty())
    {
        XLogger::Xlog (XLogLevelError, "XControlPresetButtonComponent::XgenerateWebFiles: Preset button " + String (id)
                                           + " has no parameter; the page cannot be exported");
        return false;
    }

    String members (",\n");

    if (toAllDevices && ! allDeviceIDs.isEmpty())
    {
        StringArray devices;
        for (const auto device : allDeviceIDs)
            devices.add ("0x" + String::formatted ("%012llX", (unsigned long long) device));
        members << "toAllDevice:true, deviceList:[" << devices.joinIntoString (", ") << "],\n";
    }

    members << "presetID:" << (int) presetID << ", presetNameString:\"" << XconvertTextForScript (presetName) << "\"\n"
            << "\n};\n";

    written = XXMLUtility::XappendText (script, members) && written;

    using XControlKindSupport::xwebDivLine;
    const String block = String ("   <!-- Preset Button -->\n")
                       + xwebDivLine ("XPresetObject", id, "_Obj", "\" >\n")
                       + xwebDivLine ("XPresetNumber", id, "_Number", "\"></div>\n")
                       + xwebDivLine ("XPresetName", id, "_Name", "\"></div>\n")
                       + xwebDivLine ("XPresetAction", id, "_Action", "\"></div>\n   </div>\n");

    written = XXMLUtility::XappendText (html, block) && written;

    if (! written)
        XLogger::Xlog (XLogLevelError, "XControlPresetButtonComponent::XgenerateWebFiles: Error writing the web entry of object "
                                           + String (id));

    return written;
}
