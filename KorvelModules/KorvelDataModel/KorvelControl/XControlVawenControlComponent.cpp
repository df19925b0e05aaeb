#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelControl/XControlVawenControlComponent.h"
#include "KorvelDataModel/KorvelControl/XControlKeyRows.h"
#include "KorvelDataModel/KorvelDrawingComponent/XPictureData.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLUtility.h"

const String XControlVawenControlComponent::C_vawenControlIDTag (" CONTROLLER_ID=\"");
const String XControlVawenControlComponent::C_vawenLabelTag (" VAWEN_LABEL=\"");
const String XControlVawenControlComponent::C_vawenInvertTag (" REVERSE=\"");
const String XControlVawenControlComponent::C_vawenActionTag (" ACTION_TYPE=\"");
const String XControlVawenControlComponent::C_vawenOnTextTag (" TOGGLE_ON_TEXT=\"");
const String XControlVawenControlComponent::C_vawenOffTextTag (" TOGGLE_OFF_TEXT=\"");
const String XControlVawenControlComponent::C_vawenAdvanceTag (" ADVANCE=\"");
const String XControlVawenControlComponent::C_vawenOptionStringTag (" OPT_STR=\"");
const String XControlVawenControlComponent::C_vawenLabelImageTag (" LABEL_IMAGE=\"");
const String XControlVawenControlComponent::C_vawenImageNameTag (" IMAGE=\"");
const String XControlVawenControlComponent::C_vawenImageDataTag (" IMAGE_DATA=\"");
const String XControlVawenControlComponent::C_vawenSliderTimeoutTag (" SLIDER_TIMEOUT=\"");

namespace
{
    constexpr auto C_vawenUIMaxRow = static_cast<KorvelPropertyID> (23);
    constexpr auto C_vawenUIMinRow = static_cast<KorvelPropertyID> (24);
    constexpr auto C_vawenUIStepRow = static_cast<KorvelPropertyID> (25);
    constexpr auto C_vawenLabelRow = static_cast<KorvelPropertyID> (33);
    constexpr auto C_vawenOnLabelRow = static_cast<KorvelPropertyID> (78);
    constexpr auto C_vawenOffLabelRow = static_cast<KorvelPropertyID> (79);
    constexpr auto C_vawenShowUnitRow = static_cast<KorvelPropertyID> (95);
    constexpr auto C_vawenControlTypeRow = static_cast<KorvelPropertyID> (178);
    constexpr auto C_vawenTimeoutRow = static_cast<KorvelPropertyID> (179);
    constexpr auto C_vawenAdvanceRow = static_cast<KorvelPropertyID> (183);

    constexpr XLiteralID C_vawenListTooLongMessage = 425;
    constexpr XLiteralID C_vawenLabelTooLongMessage = 473;
    constexpr XLiteralID C_vawenLabelEmptyMessage = 474;
}

//==============================================================================
void XControlVawenControlComponent::XobjectInitialize()
{
    controllerID = 0;
    vawenLabel.clear();
    reverse = 0;
    actionType = KorvelVawenActionTypeNone;
    onText.clear();
    offText.clear();
    optionTexts.clear();
    advance = false;
    labelIsImage = false;
    imageFileName.clear();
    imageData.reset();
    sliderTimeout = 0;

    XControlBaseComponent::XobjectInitialize();
}

void XControlVawenControlComponent::XobjectClone (XBaseObject* target, bool flag)
{
    XControlBaseComponent::XobjectClone (target, flag);

    auto* item = dynamic_cast<XControlVawenControlComponent*> (target);
    if (item == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XControlVawenControlComponent::XobjectClone: Invalid object type!");
        return;
    }

    item->controllerID = controllerID;
    item->vawenLabel = vawenLabel;
    item->reverse = reverse;
    item->actionType = actionType;
    item->onText = onText;
    item->offText = offText;
    item->optionTexts = optionTexts;
    item->advance = advance;
    item->labelIsImage = labelIsImage;
    item->imageFileName = imageFileName;
    item->imageData = imageData;
    item->sliderTimeout = sliderTimeout;
}

//==============================================================================
void XControlVawenControlComponent::XsetLabelIsImage (bool flag)
{
    labelIsImage = flag;
    XpropagateParentModifiedState (true);
}

void XControlVawenControlComponent::XsetLabelImageFileName (const String& name)
{
    imageFileName = name;
    XpropagateParentModifiedState (true);
}

void XControlVawenControlComponent::XsetImageData (const MemoryBlock& data)
{
    imageData = data;
    XpropagateParentModifiedState (true);
}

void XControlVawenControlComponent::XsetGenericControlOptionStringList (const String& text)
{
    optionTexts.clear();
    if (text.isNotEmpty())
        optionTexts.addTokens (text, C_optionSeparator, C_optionQuote);
}

//==============================================================================
bool XControlVawenControlComponent::XloadXMLAttribute (XmlElement* element)
{
    if (! XControlBaseComponent::XloadXMLAttribute (element))
        return false;

    controllerID = (unsigned char) element->getIntAttribute ("CONTROLLER_ID", 0);
    vawenLabel = element->getStringAttribute ("VAWEN_LABEL");
    reverse = (unsigned char) element->getIntAttribute ("REVERSE", 0);
    actionType = element->getIntAttribute ("ACTION_TYPE", KorvelVawenActionTypeNone);
    onText = element->getStringAttribute ("TOGGLE_ON_TEXT");
    offText = element->getStringAttribute ("TOGGLE_OFF_TEXT");
    advance = element->getStringAttribute ("ADVANCE") == XXMLUtility::C_strue;
    XsetGenericControlOptionStringList (element->getStringAttribute ("OPT_STR"));
    labelIsImage = element->getStringAttribute ("LABEL_IMAGE") == XXMLUtility::C_strue;
    imageFileName = element->getStringAttribute ("IMAGE");

    // A missing, dotless or refused block leaves the picture as it was; the decoder logs a refusal.
    if (element->hasAttribute ("IMAGE_DATA"))
        XPictureData::XdecodeMemoryBlock (element->getStringAttribute ("IMAGE_DATA"), imageData,
                                          "XControlVawenControlComponent::XloadXMLAttribute");

    sliderTimeout = element->getIntAttribute ("SLIDER_TIMEOUT", 0);

    // An action key sends its value at every press, even when the device already holds it.
    writeUnchanged = actionType == KorvelVawenActionTypeAction;
    return true;
}

bool XControlVawenControlComponent::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    if (! XControlBaseComponent::XupdateXMLAttribute (stream, second, third))
        return false;

    // Only what differs from the initial values, so that reading it back gives them again.
    auto writeIf = [stream] (bool condition, const String& tag, const String& value)
    {
        return ! condition || XXMLUtility::XappendText (stream, tag + value + C_endQuote);
    };

    return writeIf (controllerID != 0, C_vawenControlIDTag, String ((int) controllerID))
        && writeIf (vawenLabel.isNotEmpty(), C_vawenLabelTag, XXMLUtility::XconvertTextForXML (vawenLabel))
        && writeIf (reverse == 1, C_vawenInvertTag, "1")
        && writeIf (actionType != KorvelVawenActionTypeNone, C_vawenActionTag, String (actionType))
        && writeIf (onText.isNotEmpty(), C_vawenOnTextTag, XXMLUtility::XconvertTextForXML (onText))
        && writeIf (offText.isNotEmpty(), C_vawenOffTextTag, XXMLUtility::XconvertTextForXML (offText))
        && writeIf (advance, C_vawenAdvanceTag, XXMLUtility::C_strue)
        && writeIf (labelIsImage, C_vawenLabelImageTag, XXMLUtility::C_strue)
        && writeIf (imageFileName.isNotEmpty(), C_vawenImageNameTag, XXMLUtility::XconvertTextForXML (imageFileName))
        && writeIf (imageData.getSize() > 0, C_vawenImageDataTag, XPictureData::XencodeMemoryBlock (imageData))
        && writeIf (sliderTimeout != 0, C_vawenSliderTimeoutTag, String (sliderTimeout))
        // The texts may hold quotes, ampersands and angle brackets like any other text.
        && writeIf (! optionTexts.isEmpty(), C_vawenOptionStringTag,
                    XXMLUtility::XconvertTextForXML (optionTexts.joinIntoString (C_optionSeparator)));
}

//==============================================================================
bool XControlVawenControlComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool arranging)
{
    if (! XControlBaseComponent::XloadPropertyAttributes (list, editing, arranging))
        return false;

    const bool readOnly = ! (editing && arranging);

    list.XremovePropertyData (C_vawenShowUnitRow);

    if (XhasData())
    {
        // The row offers the types from 1 on; a type read as the largest integer stays as it is.
        const int shownType = actionType < std::numeric_limits<int>::max() ? actionType + 1 : actionType;
        list.XaddPropertyData (C_vawenControlTypeRow, readOnly, shownType);
        list.XaddPropertyData (C_vawenAdvanceRow, readOnly, advance);
    }

    if (actionType == KorvelVawenActionTypeSlider)
    {
        list.XaddPropertyData (C_vawenTimeoutRow, readOnly, sliderTimeout == 0 ? C_noSliderTimeoutShown : sliderTimeout);
    }
    else
    {
        list.XremovePropertyData (C_vawenUIMaxRow);
        list.XremovePropertyData (C_vawenUIMinRow);
        list.XremovePropertyData (C_vawenUIStepRow);
    }

    if (actionType == KorvelVawenActionTypeAction)
        XControlKeyRows::XaddActionValueRow (*this, list, readOnly);

    if (actionType == KorvelVawenActionTypeToggle || actionType == KorvelVawenActionTypeMomentary)
    {
        XControlKeyRows::XaddInvertRow (list, readOnly, reverse);
        list.XaddPropertyData (C_vawenOnLabelRow, readOnly, onText);
        list.XaddPropertyData (C_vawenOffLabelRow, readOnly, offText);
    }

    return true;
}

bool XControlVawenControlComponent::XupdatePropertyAttributes (KorvelPropertyID id, var& value)
{
    if (XControlBaseComponent::XupdatePropertyAttributes (id, value))
        return true;

    bool changed = XControlKeyRows::XisKeyRow (id) && XControlKeyRows::XupdateKeyRow (*this, reverse, id, value);

    switch (static_cast<int> (id))
    {
        case C_vawenLabelRow:
        {
            const String label = value.toString();
            if (label.isEmpty())
                xshowWarningMessage (XLiteral::XgetString (C_vawenLabelEmptyMessage));
            else if (label.length() > C_maxLabelLength)
                xshowWarningMessage (XLiteral::XgetString (C_vawenLabelTooLongMessage) + String (C_maxLabelLength));
            else
            {
                vawenLabel = label;
                changed = true;
            }
            break;
        }

        case C_vawenOnLabelRow:
            onText = value.toString();
            changed = true;
            break;

        case C_vawenOffLabelRow:
            offText = value.toString();
            changed = true;
            break;

        case C_vawenControlTypeRow:
        {
            // Only the offered choices: the types 1 to 5; type 0 (an empty key) is never chosen.
            const int64 type = static_cast<int64> (value) - 1;
            if (type < KorvelVawenActionTypeToggle || type > KorvelVawenActionTypeMomentary)
                break;

            String message;
            if (! xverifyNewActionType ((int) type, message))
            {
                xshowWarningMessage (message);
                break;
            }

            if (type == actionType)
                break;

            // The force-write flag follows the type when the item is read again.
            actionType = (int) type;
            uiRawTargetValue = actionType == KorvelVawenActionTypeAction ? XgetUIRawMinValue() : C_unsetUIRawTarget;
            changed = true;
            break;
        }

        case C_vawenTimeoutRow:
        {
            const int timeout = static_cast<int> (value);
            sliderTimeout = timeout == C_noSliderTimeoutShown ? 0 : timeout;
            changed = true;
            break;
        }

        case C_vawenAdvanceRow:
            advance = static_cast<bool> (value);
            changed = true;
            break;

        default:
            break;
    }

    if (changed)
        XpropagateParentModifiedState (true);
    return changed;
}

bool XControlVawenControlComponent::xverifyNewActionType (int type, String& message) const
{
    if (type != KorvelVawenActionTypeList)
        return true;

    // A step below 1 counts no values; the count is formed in 64 bits, as the whole 32-bit
    // range spans more than 32 bits hold.
    const int64 step = XgetUIRawStep();
    if (step < 1)
        return true;

    const int64 count = ((int64) XgetUIRawMaxValue() - (int64) XgetUIRawMinValue()) / step;
    if (count <= C_maxListItems)
        return true;

    message = XLiteral::XgetString (C_vawenListTooLongMessage) + String (C_maxListItems);
    return false;
}

//==============================================================================
int XControlVawenControlComponent::xoptionIndexOf (int raw) const
{
    // Without a step of its own (unset, or below 1) the range names no option.
    const int64 step = XgetUIRawStep();
    const int64 minimum = XgetUIRawMinValue();
    if (step < 1 || step == C_unsetUIRawStep || raw < minimum || raw > XgetUIRawMaxValue())
        return -1;

    const int64 index = ((int64) raw - minimum) / step;
    return index < optionTexts.size() ? (int) index : -1;
}

const StringArray& XControlVawenControlComponent::XgetParameterStringList()
{
    return XisGenericControl() ? optionTexts : XControlBaseComponent::XgetParameterStringList();
}

String XControlVawenControlComponent::XgetDSPDisplayStirngFromDisplayRawValue (int raw)
{
    if (XisGenericControl())
    {
        const int index = xoptionIndexOf (raw);
        if (index >= 0)
            return optionTexts[index];
    }

    return XControlBaseComponent::XgetDSPDisplayStirngFromDisplayRawValue (raw);
}

String XControlVawenControlComponent::XgetDSPDisplayStringFromDSPValue (int raw)
{
    if (! XisGenericControl())
        return XControlBaseComponent::XgetDSPDisplayStringFromDSPValue (raw);

    return XgetDSPDisplayStirngFromDisplayRawValue (XconvertDisplayDoubleToDisplayRawValue (XconvertDSPtoDoubleDisplayValue (raw)));
}
