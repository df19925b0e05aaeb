#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelControl/XControlMiniControlComponent.h"
#include "KorvelDataModel/KorvelControl/XControlKeyRows.h"
#include "KorvelID/XCabrelonPanelConfig.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLUtility.h"

const String XControlMiniControlComponent::C_miniControlIDTag (" CONTROLLER_ID=\"");
const String XControlMiniControlComponent::C_miniLabelTag (" MINI_LABEL=\"");
const String XControlMiniButtonComponent::C_miniInvertTag (" REVERSE=\"");
const String XControlMiniButtonComponent::C_miniAsActionTag (" AS_ACTION=\"");

namespace
{
    constexpr auto C_miniUIMaxRow = static_cast<KorvelPropertyID> (23);
    constexpr auto C_miniUIMinRow = static_cast<KorvelPropertyID> (24);
    constexpr auto C_miniUIStepRow = static_cast<KorvelPropertyID> (25);
    constexpr auto C_miniActAsActionRow = static_cast<KorvelPropertyID> (28);
    constexpr auto C_miniLabelRow = static_cast<KorvelPropertyID> (33);
    constexpr auto C_miniShowUnitRow = static_cast<KorvelPropertyID> (95);

    constexpr XLabelTextID C_miniActAsActionLabel = 780;
    constexpr XLabelTextID C_miniActAsToggleLabel = 781;

    // One attribute when its condition holds: the tag, the value and the closing quote.
    bool xwriteMiniAttribute (FileOutputStream* stream, bool condition, const String& tag, const String& value)
    {
        return ! condition || XXMLUtility::XappendText (stream, tag + value + XBaseObject::C_endQuote);
    }
}

//==============================================================================
void XControlMiniControlComponent::XobjectInitialize()
{
    reverse = 0;
    controllerID = 0;
    XControlBaseComponent::XobjectInitialize();
}

void XControlMiniControlComponent::XobjectClone (XBaseObject* target, bool flag)
{
    XControlBaseComponent::XobjectClone (target, flag);

    auto* item = dynamic_cast<XControlMiniControlComponent*> (target);
    if (item == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XControlMiniControlComponent::XobjectClone: Invalid object type!");
        return;
    }

    item->reverse = reverse;
    item->controllerID = controllerID;
    item->miniLabel = miniLabel;
}

bool XControlMiniControlComponent::XloadXMLAttribute (XmlElement* element)
{
    if (! XControlBaseComponent::XloadXMLAttribute (element))
        return false;

    controllerID = (unsigned char) element->getIntAttribute ("CONTROLLER_ID", 0);
    miniLabel = element->getStringAttribute ("MINI_LABEL");
    return true;
}

bool XControlMiniControlComponent::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    return XControlBaseComponent::XupdateXMLAttribute (stream, second, third)
        && xwriteMiniAttribute (stream, controllerID != 0, C_miniControlIDTag, String ((int) controllerID))
        && xwriteMiniAttribute (stream, miniLabel.isNotEmpty(), C_miniLabelTag, XXMLUtility::XconvertTextForXML (miniLabel));
}

bool XControlMiniControlComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool arranging)
{
    if (! XControlBaseComponent::XloadPropertyAttributes (list, editing, arranging))
        return false;

    list.XaddPropertyData (C_miniLabelRow, ! (editing && arranging), miniLabel);
    list.XremovePropertyData (C_miniShowUnitRow);
    return true;
}

bool XControlMiniControlComponent::XupdatePropertyAttributes (KorvelPropertyID id, var& value)
{
    if (XControlBaseComponent::XupdatePropertyAttributes (id, value))
        return true;

    if (id != C_miniLabelRow)
        return false;

    // The panel's labels have no length limit of their own.
    miniLabel = value.toString();
    XpropagateParentModifiedState (true);
    return true;
}

//==============================================================================
bool XControlMiniControlComponent::XfillMiniPanelConfigBuffer (const Array<int64>& deviceIDs, XCabrelonMiniPanelConfig& config)
{
    recordsLeftOut = 0;

    if (parameterList.isEmpty())
    {
        if (config.XcheckMiniPanelBufferFull())
        {
            recordsLeftOut = 1;
            return true;
        }
        return config.XwriteBlankControlItem() && config.XcommitDataPosition();
    }

    const int deviceCount = toAllDevices ? deviceIDs.size() : 1;

    for (int device = 0; device < deviceCount; ++device)
    {
        for (auto* address : parameterList)
        {
            if (address == nullptr)
                continue;

            // The panel holds a fixed number of records: the rest is left out, but counted.
            if (config.XcheckMiniPanelBufferFull())
            {
                ++recordsLeftOut;
                continue;
            }

            // The compile binds an item for all devices first, which gives it one address per
            // processor, each of its own device and family: such an address stands for its own
            // device alone. Written for every listed device, the page would fill with copies,
            // the family's module name under the other family's devices among them.
            if (toAllDevices && address->XgetDevicePhysicalID() != (uint64) deviceIDs.getUnchecked (device)
                && deviceIDs.contains ((int64) address->XgetDevicePhysicalID()))
                continue;

            const uint64 deviceID = toAllDevices ? (uint64) deviceIDs.getUnchecked (device) : address->XgetDevicePhysicalID();

            if (! (config.XwriteDeviceID (deviceID)
                   && config.XwriteModuleData (address->XgetModulePermID(), address->XgetDSPModType(), address->XgetModuleDefinitionName())
                   && config.XwriteParamData (address->XgetDSPChannelID(), address->XgetDSPAuxID(), address->XgetDSPParamID())
                   && config.XwriteDSPData (XgetUIRawMaxValue(), XgetUIRawMinValue(), XgetUIRawStep(), XgetUIRawTargetValue())
                   && config.XwriteControllerID (controllerID)
                   && config.XwriteReverseStatus (reverse != 0)
                   && config.XcommitDataPosition()))
                return false;
        }
    }

    return true;
}

//==============================================================================
void XControlMiniButtonComponent::XobjectClone (XBaseObject* target, bool flag)
{
    XControlMiniControlComponent::XobjectClone (target, flag);

    // Undo restores a button by cloning a kept copy into it: the key's manner goes along.
    if (auto* button = dynamic_cast<XControlMiniButtonComponent*> (target))
        button->actAsAction = actAsAction;
}

bool XControlMiniButtonComponent::XloadXMLAttribute (XmlElement* element)
{
    if (! XControlMiniControlComponent::XloadXMLAttribute (element))
        return false;

    reverse = (unsigned char) element->getIntAttribute ("REVERSE", 0);
    actAsAction = element->getStringAttribute ("AS_ACTION") == XXMLUtility::C_strue;
    return true;
}

bool XControlMiniButtonComponent::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    return XControlMiniControlComponent::XupdateXMLAttribute (stream, second, third)
        && xwriteMiniAttribute (stream, reverse != 0, C_miniInvertTag, String ((int) reverse))
        && xwriteMiniAttribute (stream, actAsAction, C_miniAsActionTag, XXMLUtility::C_strue);
}

bool XControlMiniButtonComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool arranging)
{
    if (! XControlMiniControlComponent::XloadPropertyAttributes (list, editing, arranging))
        return false;

    const bool readOnly = ! (editing && arranging);

    XControlKeyRows::XaddInvertRow (list, readOnly, reverse);
    list.XaddPropertyData (C_miniActAsActionRow, readOnly,
                           XLabelText::XgetLabel (actAsAction ? C_miniActAsActionLabel : C_miniActAsToggleLabel));
    if (actAsAction)
        XControlKeyRows::XaddActionValueRow (*this, list, readOnly);

    list.XremovePropertyData (C_miniUIMaxRow);
    list.XremovePropertyData (C_miniUIMinRow);
    list.XremovePropertyData (C_miniUIStepRow);
    return true;
}

bool XControlMiniButtonComponent::XupdatePropertyAttributes (KorvelPropertyID id, var& value)
{
    if (XControlMiniControlComponent::XupdatePropertyAttributes (id, value))
        return true;

    bool changed = XControlKeyRows::XisKeyRow (id) && XControlKeyRows::XupdateKeyRow (*this, reverse, id, value);

    // An action key starts at the lowest value; a toggle key has no target.
    if (id == C_miniActAsActionRow)
    {
        const bool action = value.toString() == XLabelText::XgetLabel (C_miniActAsActionLabel);
        changed = action != actAsAction;
        if (changed)
        {
            actAsAction = action;
            uiRawTargetValue = action ? XgetUIRawMinValue() : C_unsetUIRawTarget;
        }
    }

    if (changed)
        XpropagateParentModifiedState (true);
    return changed;
}
