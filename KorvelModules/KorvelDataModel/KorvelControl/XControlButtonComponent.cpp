/*
 * Keeps the state of one button and carries it between three outside forms: XML attributes,
 * property sheet rows and picture bytes. The static kind tests at the top steer the rest: the XML
 * writer and the sheet both ask them which attributes or rows a kind has. Loading, saving, cloning
 * and the sheet call the control base first and add the button's own part afterwards. The kind is
 * tied to writeUnchanged, uiRawTargetValue and the raw range, which belong to the base, so a
 * change of kind has to keep them in step.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelControl/XControlButtonComponent.h"
#include "KorvelDataModel/KorvelDrawingComponent/XPictureData.h"
#include "KorvelID/XPropertyDataList.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLUtility.h"

// These openers are used for writing only. XloadXMLAttribute spells the same attribute names as
// plain literals, so a name changed here must be changed there too, or saved values are no longer
// found on loading.
const String XControlButtonComponent::C_buttonOffTextTag (" BUTTON_TEXT=\"");
const String XControlButtonComponent::C_buttonOnTextTag (" BUTTON_ON_TEXT=\"");
const String XControlButtonComponent::C_buttonImageNameTag (" BUTTON_IMG_NAME=\"");
const String XControlButtonComponent::C_buttonOnImageNameTag (" BUTTON_ON_IMG_NAME=\"");
const String XControlButtonComponent::C_buttonOffColorTag (" BUTTON_OFF_COLOR=\"");
const String XControlButtonComponent::C_buttonImageDataTag (" BUTTON_IMG_DATA=\"");
const String XControlButtonComponent::C_buttonOnImageDataTag (" BUTTON_ON_IMG_DATA=\"");
const String XControlButtonComponent::C_buttonImgLocationTag (" IMG_SYS=\"");
const String XControlButtonComponent::C_buttonOnImgLocationTag (" ON_IMG_SYS=\"");
const String XControlButtonComponent::C_buffonTypeTag (" BUTTON_TYPE=\"");
// NAME is written from the on label and read back only as a fallback for both labels.
const String XControlButtonComponent::C_buttonNameTag (" NAME=\"");
const String XControlButtonComponent::C_buttonReverseTag (" REVERSE=\"");
const String XControlButtonComponent::C_buttonMomentaryMinHoldTimeTag (" BUTTON_MIN_HOLD_TIME=\"");
const String XControlButtonComponent::C_buttonMomentaryRepeatTimeTag (" BUTTON_REPEAT_TIME=\"");
const String XControlButtonComponent::C_ozkconsoleButtonTypeTag (" DEF_NAME=\"");

namespace
{
    // Serves both directions: flags are written with this text, and REVERSE is compared with it on
    // loading.
    const String C_buttonTrueText ("TRUE");
    // The off colour the property sheet offers for "the object colour".
    const String C_buttonDefaultColorText ("DEFAULT");

    // The kinds that older files name only by their definition name.
    struct XButtonDefinitionNameKind
    {
        const char* name;
        KorvelControlButtonType type;
    };

    // XloadXMLAttribute searches this table only when BUTTON_TYPE gives no kind. The match is
    // exact, including case; a name that is not listed leaves the kind at KorvelControlButtonNone.
    const XButtonDefinitionNameKind C_buttonDefinitionNameKinds[] = {
        { "ActionButton", KorvelControlButtonAction },
        { "ActionColourButton", KorvelControlButtonColourAction },
        { "ActionRoundButton", KorvelControlButtonRoundColourAction },
        { "ToggleButton", KorvelControlButtonToggle },
        { "ToggleColorButton", KorvelControlButtonColourToggle },
        { "ToggleRoundButton", KorvelControlButtonRoundColourToggle },
    };

    // The web object type of each kind, by kind.
    const char* const C_buttonWebObjectTypes[] = {
        "", "ActionButton", "ToggleColorButton", "ToggleRoundButton", "ToggleButton", "ToggleColorButton",
        "ToggleRoundButton", "ActionImageButton", "ToggleImageButton", "ActionSimpleButton", "ToggleSimpleButton",
        "ToggleRoundButton", "ToggleImageButton", "ToggleSimpleButton",
    };

    bool xwriteButtonAttribute (XXMLPieces& pieces, const XXMLOpener& opener, StringRef value)
    {
        // The value goes in without escaping, unlike in xwriteButtonText. The callers pass only
        // the fixed TRUE text or the result of XencodeMemoryBlock; text from a user or a file
        // belongs in xwriteButtonText.
        return pieces.appendTagged (opener, value);
    }

    // A text attribute, escaped for XML, only when the text is not empty.
    bool xwriteButtonText (XXMLPieces& pieces, const XXMLOpener& opener, const String& text)
    {
        // Empty text counts as success, so the && chain in xgatherControlAttributes goes on to the
        // next attribute.
        return text.isEmpty() || pieces.appendTaggedEscaped (opener, text);
    }

    // The bytes of a picture unless its name finds the picture among the embedded resources.
    bool xwriteButtonPictureData (XXMLPieces& pieces, const XXMLOpener& opener, XDrawingPicture& picture)
    {
        const MemoryBlock& bytes = *picture.XgetImageDataPtr();
        // The first two tests return true without writing anything: an embedded picture can be
        // found again by its name, and an empty block has nothing to store. Only the last part can
        // fail.
        return XUtility::XisInternalResource (picture.XgetImageName()) || bytes.isEmpty()
            || xwriteButtonAttribute (pieces, opener, XPictureData::XencodeMemoryBlock (bytes));
    }

    // Takes a differing value into the field; whether it did.
    template <typename Field, typename Value>
    bool xtakeButtonValue (Field& field, const Value& value)
    {
        // Comparing first lets the caller tell a real edit from a value entered again, so that the
        // page is not marked as modified for nothing.
        if (field == value)
            return false;
        field = value;
        return true;
    }
}

//==============================================================================
bool XControlButtonComponent::XisActionType (int type) noexcept
{
    return type == KorvelControlButtonAction || type == KorvelControlButtonColourAction
        || type == KorvelControlButtonRoundColourAction || type == KorvelControlButtonImageAction
        || type == KorvelControlButtonCustomAction;
}

bool XControlButtonComponent::XisMomentaryType (int type) noexcept
{
    // A range test: it relies on the momentary kinds standing next to each other in the enum, 11
    // to 13. A new kind numbered between them would become momentary as well.
    return type >= KorvelControlButtonRoundColourMomentary && type <= KorvelControlButtonCustomMomentary;
}

bool XControlButtonComponent::XisToggleType (int type) noexcept
{
    return type == KorvelControlButtonToggle || type == KorvelControlButtonColourToggle
        || type == KorvelControlButtonRoundColourToggle || type == KorvelControlButtonImageToggle
        || type == KorvelControlButtonCustomToggle;
}

bool XControlButtonComponent::XisImageType (int type) noexcept
{
    // Every kind with an on picture also has an off picture, so this group is the image action
    // kind plus the XhasOnImage kinds: 7, 8 and 12.
    return type == KorvelControlButtonImageAction || XhasOnImage (type);
}

bool XControlButtonComponent::XhasOnImage (int type) noexcept
{
    return type == KorvelControlButtonImageToggle || type == KorvelControlButtonImageMomentary;
}

bool XControlButtonComponent::XhasOnText (int type) noexcept
{
    // The plain toggle has two labels but no off colour, which is the only difference from
    // XhasOffColor. Image kinds are in neither group, as they show pictures in place of labels.
    return XhasOffColor (type) || type == KorvelControlButtonToggle;
}

bool XControlButtonComponent::XhasOffColor (int type) noexcept
{
    return type == KorvelControlButtonColourToggle || type == KorvelControlButtonRoundColourToggle
        || type == KorvelControlButtonCustomToggle || type == KorvelControlButtonRoundColourMomentary
        || type == KorvelControlButtonCustomMomentary;
}

String XControlButtonComponent::XgetWebObjectType (int type)
{
    // The table is indexed by the enum value, so its order must follow KorvelControlButtonType,
    // and a new kind needs an entry at its own position. It holds 14 entries: kind 13 gives
    // "ToggleSimpleButton", while 14 or -1, which a file may contain, gives an empty string
    // instead of a read outside the table.
    return isPositiveAndBelow (type, (int) std::size (C_buttonWebObjectTypes)) ? String (C_buttonWebObjectTypes[type]) : String();
}

//==============================================================================
void XControlButtonComponent::XobjectInitialize()
{
    buttonType = KorvelControlButtonAction;
    offText.clear();
    onText.clear();
    offColorName.clear();
    offPicture.XinitializePicture();
    onPicture.XinitializePicture();
    offPicture.XclearImageData();
    onPicture.XclearImageData();
    reverse = false;
    minHoldTime = C_defaultMinHoldTime;
    repeatTime = 0;

    // The base runs before the two assignments below, so that their values stand whatever the base
    // sets for these members.
    XControlBaseComponent::XobjectInitialize();

    // A press is sent even when the value is unchanged; a button is offline until a proxy
    // says otherwise.
    writeUnchanged = true;
    deviceOnline = false;
}

void XControlButtonComponent::XobjectClone (XBaseObject* target, bool flag)
{
    // The base part is copied before the target's type is checked. With a target that is no
    // button, the base copy has already been asked for, and only the button's fields are left out.
    XControlBaseComponent::XobjectClone (target, flag);

    auto* button = dynamic_cast<XControlButtonComponent*> (target);
    if (button == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XControlButtonComponent::XobjectClone: Invalid object type!");
        return;
    }

    // The definition name stays the target's own.
    button->buttonType = buttonType;
    button->offText = offText;
    button->onText = onText;
    button->offColorName = offColorName;
    // XcopyTo works from source to target, the opposite direction to the assignments around it.
    offPicture.XcopyTo (button->offPicture);
    onPicture.XcopyTo (button->onPicture);
    button->reverse = reverse;
    button->minHoldTime = minHoldTime;
    button->repeatTime = repeatTime;
}

void XControlButtonComponent::XsetButtonType (KorvelControlButtonType type)
{
    // Only an action kind touches writeUnchanged here; it is never switched off. The property
    // sheet's change of kind differs: it sets the flag both ways and also adjusts the action value
    // and the raw range.
    buttonType = type;
    if (XisActionType (type))
        writeUnchanged = true;
}

//==============================================================================
bool XControlButtonComponent::XloadXMLAttribute (XmlElement* element)
{
    // When the base refuses the element, the button's own fields keep their former values.
    if (! XControlBaseComponent::XloadXMLAttribute (element))
        return false;

    offText = element->getStringAttribute ("BUTTON_TEXT");
    onText = element->getStringAttribute ("BUTTON_ON_TEXT");
    offColorName = element->getStringAttribute ("BUTTON_OFF_COLOR");

    // Picture bytes are outside input: a block count past the picture size limit is refused
    // before anything is allocated, and the block stays as it was.
    offPicture.XloadXMLAttribute (*element, "XControlButtonComponent::XloadXMLAttribute", "BUTTON_IMG_NAME",
                                  "BUTTON_IMG_DATA", "IMG_SYS");
    onPicture.XloadXMLAttribute (*element, "XControlButtonComponent::XloadXMLAttribute", "BUTTON_ON_IMG_NAME",
                                 "BUTTON_ON_IMG_DATA", "ON_IMG_SYS");

    // Older files name the button once, for both states.
    if (offText.isEmpty() && onText.isEmpty())
    {
        // Used only when both labels are empty. NAME="Mute" alone gives "Mute" for both states,
        // but with BUTTON_TEXT="Off" present NAME is ignored and the on label stays empty.
        offText = element->getStringAttribute ("NAME");
        onText = offText;
    }

    // The comparison is case-sensitive: "TRUE" sets the flag, while "true", "1" or a missing
    // attribute clears it.
    reverse = element->getStringAttribute ("REVERSE") == C_buttonTrueText;
    // The defaults for missing attributes here and below match what the writer leaves out: 50 for
    // the hold time, 0 for the repeat time and KorvelControlButtonNone for the kind. Change one
    // side only together with the other.
    minHoldTime = element->getIntAttribute ("BUTTON_MIN_HOLD_TIME", C_defaultMinHoldTime);
    repeatTime = element->getIntAttribute ("BUTTON_REPEAT_TIME", 0);
    // The number is cast without a range check, so a kind outside the enum can be held from here
    // on. Code that uses the kind as an index must check it first, as XgetWebObjectType does.
    buttonType = static_cast<KorvelControlButtonType> (element->getIntAttribute ("BUTTON_TYPE", KorvelControlButtonNone));
    definitionName = element->getStringAttribute ("DEF_NAME");

    // Older files give the kind only by the definition name.
    if (buttonType == KorvelControlButtonNone && definitionName.isNotEmpty())
        for (const auto& kind : C_buttonDefinitionNameKinds)
            if (definitionName == kind.name)
                buttonType = kind.type;

    // This must follow the definition name lookup, so that an action kind found by its name also
    // sends on every press.
    if (XisActionType (buttonType))
        writeUnchanged = true;

    return true;
}

bool XControlButtonComponent::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    XXMLPieces pieces;
    // The attributes are collected first, and writeTo is reached only when every one of them could
    // be gathered.
    return xgatherControlAttributes (pieces, stream, second, third) && pieces.writeTo (stream);
}

bool XControlButtonComponent::xgatherControlAttributes (XXMLPieces& pieces, FileOutputStream* stream, bool second, bool third)
{
    if (! xgatherBaseControlAttributes (pieces, stream, second, third))
        return false;

    // Openers kept ready-made, in one object made sure of once a call: every button of a panel
    // file passes here.
    struct XOpeners
    {
        const XXMLOpener offText { C_buttonOffTextTag }, onText { C_buttonOnTextTag }, offColour { C_buttonOffColorTag },
            imageName { C_buttonImageNameTag }, onImageName { C_buttonOnImageNameTag }, imageData { C_buttonImageDataTag },
            onImageData { C_buttonOnImageDataTag }, imageLocation { C_buttonImgLocationTag },
            onImageLocation { C_buttonOnImgLocationTag }, type { C_buffonTypeTag }, name { C_buttonNameTag },
            reverse { C_buttonReverseTag }, minHoldTime { C_buttonMomentaryMinHoldTimeTag },
            repeatTime { C_buttonMomentaryRepeatTimeTag }, definitionName { C_ozkconsoleButtonTypeTag };
    };
    // A local static is built at the first call and then kept. By that time the String constants
    // it is made from exist, as long as nothing calls this during static initialisation.
    static const XOpeners openers;

    const int type = buttonType;
    // Only this form carries NAME and DEF_NAME.
    const bool panelDeviceForm = third;

    // Each link either skips its attribute and yields true or writes it and yields the result, so
    // the first failed write ends the chain and the method returns false. The links also fix the
    // order of the attributes. For example, a kind 7 button with a hold time of 50 and no reverse
    // writes its off picture's name but no on picture, and neither REVERSE nor
    // BUTTON_MIN_HOLD_TIME; a hold time of 80 would be written.
    return xwriteButtonText (pieces, openers.offText, offText)
        && xwriteButtonText (pieces, openers.onText, onText)
        && xwriteButtonText (pieces, openers.offColour, offColorName)
        && (! XisImageType (type) || xwriteButtonText (pieces, openers.imageName, offPicture.XgetImageName()))
        && (! XhasOnImage (type) || xwriteButtonText (pieces, openers.onImageName, onPicture.XgetImageName()))
        && (! XisImageType (type) || xwriteButtonPictureData (pieces, openers.imageData, offPicture))
        && (! XhasOnImage (type) || xwriteButtonPictureData (pieces, openers.onImageData, onPicture))
        && (! XisImageType (type) || ! offPicture.XisImageLocation() || xwriteButtonAttribute (pieces, openers.imageLocation, C_buttonTrueText))
        && (! XhasOnImage (type) || ! onPicture.XisImageLocation() || xwriteButtonAttribute (pieces, openers.onImageLocation, C_buttonTrueText))
        && (type == KorvelControlButtonNone || pieces.appendTaggedNumber (openers.type, type))
        && (! panelDeviceForm || xwriteButtonText (pieces, openers.name, onText))
        && (! reverse || xwriteButtonAttribute (pieces, openers.reverse, C_buttonTrueText))
        && (minHoldTime <= C_defaultMinHoldTime || pieces.appendTaggedNumber (openers.minHoldTime, minHoldTime))
        && (repeatTime <= 0 || pieces.appendTaggedNumber (openers.repeatTime, repeatTime))
        // The definition name comes from a file as well: escaped like every other text.
        && (! panelDeviceForm || xwriteButtonText (pieces, openers.definitionName, definitionName));
}

//==============================================================================
bool XControlButtonComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool arranging)
{
    // The base adds its rows first, which the removal of the object colour row further down
    // depends on.
    if (! XControlBaseComponent::XloadPropertyAttributes (list, editing, arranging))
        return false;

    // The rows take the flag of the control base's own rows.
    const bool readOnly = (editing && arranging) ? ! XisEditable() : true;
    const int type = buttonType;

    // The sheet gets the kind as its number, and XupdatePropertyAttributes reads it back as an
    // int.
    list.XaddPropertyData (C_buttonTypeProperty, readOnly, type);

    if (XisImageType (type))
    {
        if (XhasOnImage (type))
            list.XaddPropertyData (C_onImageNameProperty, readOnly, onPicture.XgetImageName());
        list.XaddPropertyData (C_offImageNameProperty, readOnly, offPicture.XgetImageName());
    }
    else
    {
        if (XhasOnText (type))
            list.XaddPropertyData (C_onLabelProperty, readOnly, onText);
        list.XaddPropertyData (C_offLabelProperty, readOnly, offText);
    }

    list.XaddPropertyData (C_invertProperty, readOnly, reverse);

    // Only action kinds have a value of their own to send. It appears as exactly one of two rows:
    // free entry when the parameter has no list of texts, or a choice from that list.
    if (XisActionType (type))
    {
        const String actionText = XgetDSPDisplayStirngFromDisplayRawValue (uiRawTargetValue);
        const StringArray& options = XgetParameterStringList();

        if (options.isEmpty())
        {
            list.XaddPropertyData (C_controlActionValueProperty, readOnly, actionText);
        }
        else
        {
            list.XaddPropertyData (C_controlActionOptionProperty, readOnly, actionText);
            // The texts and values are matched by position; XupdatePropertyAttributes looks up a
            // text's index and takes the value at the same index.
            list.XsetPropertyOptions (C_controlActionOptionProperty, options, XgetParameterValueList());
        }
    }

    if (XhasOffColor (type))
        list.XaddPropertyData (C_offColorProperty, readOnly, offColorName);

    // These kinds are drawn in the look-and-feel's own colours.
    if (type == KorvelControlButtonAction || type == KorvelControlButtonToggle)
        list.XremovePropertyData (KorvelPropertyObjectColor);

    if (XisMomentaryType (type))
    {
        list.XaddPropertyData (C_minHoldTimeProperty, readOnly, minHoldTime);
        list.XaddPropertyData (C_repeatTimeProperty, readOnly, repeatTime);
    }

    return true;
}

bool XControlButtonComponent::XupdatePropertyAttributes (KorvelPropertyID id, var& value)
{
    // The base is asked first, and an id it answers with true never reaches the switch below.
    if (XControlBaseComponent::XupdatePropertyAttributes (id, value))
        return true;

    bool changed = false;

    switch (static_cast<int> (id))
    {
        case C_controlActionValueProperty:
        {
            const String text = value.toString();
            // Text that is not a number is ignored: the old action value stays and the method
            // returns false.
            if (XUtility::XisDoubleNumberString (text))
                changed = xtakeButtonValue (uiRawTargetValue, XconvertDisplayDoubleToDisplayRawValue (text.getDoubleValue()));
            break;
        }

        case C_controlActionOptionProperty:
        {
            // The option's value stands one above the action value it selects; 0 selects none.
            const Array<int>& values = XgetParameterValueList();
            const int index = XgetParameterStringList().indexOf (value.toString());
            // An unknown text gives index -1 and so entry 0. A value list shorter than the text
            // list also gives 0, because a JUCE Array returns a default value for an index outside
            // it.
            const int entry = index >= 0 ? values[index] : 0;
            // With entry 5 the action value becomes 4; if it is 4 already, 5 equals 4 + 1 and
            // nothing changes. Comparing in int64 keeps the + 1 from overflowing at the int limit.
            if (entry > 0 && (int64) entry != (int64) uiRawTargetValue + 1)
                changed = xtakeButtonValue (uiRawTargetValue, entry - 1);
            break;
        }

        case C_invertProperty:         changed = xtakeButtonValue (reverse, (bool) value); break;
        case C_onLabelProperty:        changed = xtakeButtonValue (onText, value.toString()); break;
        case C_offLabelProperty:       changed = xtakeButtonValue (offText, value.toString()); break;

        case C_onImageNameProperty:
        case C_offImageNameProperty:
        {
            // The view loads the picture by its new name; the old bytes stay until then.
            auto& picture = id == C_onImageNameProperty ? onPicture : offPicture;
            // Entering the same name again must not mark the bytes as outdated, since they still
            // belong to that name.
            if (picture.XgetImageName() != value.toString())
            {
                picture.XsetImageName (value.toString());
                picture.XsetImageDataOutdated (true);
                changed = true;
            }
            break;
        }

        case C_offColorProperty:
        {
            const String colour = value.toString();
            // The sheet's DEFAULT text is stored as an empty name, so it never reaches the file as
            // a colour. Choosing DEFAULT when the name is already empty counts as no change.
            changed = xtakeButtonValue (offColorName, colour == C_buttonDefaultColorText ? String() : colour);
            break;
        }

        case C_buttonTypeProperty:
        {
            const int newType = (int) value;
            // Choosing the present kind again ends here, before the action value and the raw range
            // below are reset.
            if (newType == (int) buttonType)
                break;

            const bool wasAction = XisActionType (buttonType);
            const bool isAction = XisActionType (newType);

            // The action value has a meaning only for action kinds. Going from kind 1 to 4 unsets
            // it, going from 4 to 1 starts it at the raw minimum, and going from 1 to 2 keeps it.
            // The minimum is read here, before the range is unset further down.
            if (wasAction && ! isAction)
                uiRawTargetValue = C_unsetUIRawTarget;
            else if (! wasAction && isAction)
                uiRawTargetValue = XgetUIRawMinValue();

            buttonType = static_cast<KorvelControlButtonType> (newType);
            // Set in both directions: a button that stops being an action kind no longer sends
            // unchanged values.
            writeUnchanged = isAction;

            // An action value may be any number the parameter takes.
            if (isAction)
            {
                // This also happens on a change from one action kind to another, where the action
                // value itself is kept. Leaving the action kinds does not touch the range.
                uiRawMax = C_unsetUIRawMax;
                uiRawMin = C_unsetUIRawMin;
                uiRawStep = C_unsetUIRawStep;
            }

            changed = true;
            break;
        }

        case C_minHoldTimeProperty:
            // An entry below 50 is raised to 50: 20 gives 50, 80 stays 80. If the time is 50
            // already, entering 20 changes nothing and returns false.
            changed = xtakeButtonValue (minHoldTime, jmax (C_defaultMinHoldTime, (int) value));
            break;

        case C_repeatTimeProperty:
            // Unlike the hold time, the number is taken as entered, without a lower limit.
            changed = xtakeButtonValue (repeatTime, (int) value);
            break;

        // An id that is not handled returns false just like an unchanged value, so callers cannot
        // tell the two apart by the result.
        default:
            return false;
    }

    // Reached by every handled row, but the modified state is passed to the parents only after a
    // real change.
    if (changed)
        XpropagateParentModifiedState (true);

    return changed;
}

//==============================================================================
bool XControlButtonComponent::XloadButtonImageDataFromImageName (String& message)
{
    // The bytes are loaded straight into the picture's own block, so a pointer from
    // XgetButtonImageDataPtr refers to the block being filled.
    return XPictureData::XloadFromName (offPicture.XgetImageName(), *offPicture.XgetImageDataPtr(), message);
}

bool XControlButtonComponent::XloadButtonOnImageDataFromImageName (String& message)
{
    return XPictureData::XloadFromName (onPicture.XgetImageName(), *onPicture.XgetImageDataPtr(), message);
}

bool XControlButtonComponent::XloadButtonImageDataFromFile (const String& path, String& message)
{
    return offPicture.XloadImageDataFromFile (path, message);
}

bool XControlButtonComponent::XloadButtonOnImageDataFromFile (const String& path, String& message)
{
    return onPicture.XloadImageDataFromFile (path, message);
}

bool XControlButtonComponent::XgenerateImageList (XCabrelonPanelImageConfig& imageConfig, KorvelResultStatus& status,
                                                  String& message)
{
    // Both pictures share one status and one message, and the second call is made whatever the
    // first reported. As the result is always true, callers must look at the status to learn of a
    // problem.
    offPicture.XgenerateImageList (imageConfig, status, message);
    onPicture.XgenerateImageList (imageConfig, status, message);
    return true;
}
