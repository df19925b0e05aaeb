/*
 * Publishes the control's settings as rows of a property list and applies the edits that come back
 * under the same IDs. Both directions look at the control kind and at the class of the first
 * address, and both let the component base go first. Settings offered as choices travel as the
 * stored number plus 1, and range ends travel as display text, so a change to how a row is
 * published needs the matching change in its edit. An edit reports whether something was taken,
 * and only then is the parent marked as modified.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelControl/XControlPresetButtonComponent.h"
#include "KorvelID/XDSP3rdPartyParameterID.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelID/XPropertyDataList.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"

/*  The control's rows of the designer's property sheet and the edits of them. What a control
    publishes depends on its kind and on the class of its first address; rows of a kind whose
    address is missing or of another class are simply left out. */

namespace
{
    // The rows of the control base.
    constexpr auto C_deviceNameProperty = static_cast<KorvelPropertyID> (13);
    constexpr auto C_moduleNameProperty = static_cast<KorvelPropertyID> (14);
    constexpr auto C_parameterNameProperty = static_cast<KorvelPropertyID> (15);
    constexpr auto C_moduleTypeProperty = static_cast<KorvelPropertyID> (16);
    constexpr auto C_channelProperty = static_cast<KorvelPropertyID> (17);
    constexpr auto C_auxProperty = static_cast<KorvelPropertyID> (18);
    constexpr auto C_controlListProperty = static_cast<KorvelPropertyID> (19);
    constexpr auto C_uiMaxProperty = static_cast<KorvelPropertyID> (23);
    constexpr auto C_uiMinProperty = static_cast<KorvelPropertyID> (24);
    constexpr auto C_uiStepProperty = static_cast<KorvelPropertyID> (25);
    constexpr auto C_showUnitProperty = static_cast<KorvelPropertyID> (95);
    constexpr auto C_descriptionNameProperty = static_cast<KorvelPropertyID> (138);
    constexpr auto C_deviceIPProperty = static_cast<KorvelPropertyID> (139);
    constexpr auto C_portProperty = static_cast<KorvelPropertyID> (140);
    constexpr auto C_protocolProperty = static_cast<KorvelPropertyID> (141);
    constexpr auto C_keepConnectedProperty = static_cast<KorvelPropertyID> (142);
    constexpr auto C_periodicReadProperty = static_cast<KorvelPropertyID> (143);
    constexpr auto C_numOfDecimalProperty = static_cast<KorvelPropertyID> (144);
    constexpr auto C_displayUnitProperty = static_cast<KorvelPropertyID> (145);
    constexpr auto C_networkDelayProperty = static_cast<KorvelPropertyID> (160);
    constexpr auto C_nonControllableProperty = static_cast<KorvelPropertyID> (161);
    constexpr auto C_controlDescriptionProperty = static_cast<KorvelPropertyID> (163);
    constexpr auto C_luaObjectNameProperty = static_cast<KorvelPropertyID> (202);

    // The warnings of refused edits.
    constexpr XLiteralID C_invalidIPLiteral = 53;
    constexpr XLiteralID C_removeParameterLiteral = 63;
    constexpr XLiteralID C_invalidPortLiteral = 143;
    constexpr XLiteralID C_maxBelowMinLiteral = 145;
    constexpr XLiteralID C_minAboveMaxLiteral = 146;

    const String C_unknownLuaObjectName ("Unknown object name");

    // The choices offered for the number of decimals ("None", 1 to 3) and the transport (TCP,
    // UDP): each row carries its setting plus 1.
    constexpr int C_numOfDecimalChoiceMax = 5;
    constexpr int C_transportChoiceMax = 2;

    // The name of a project device; no name for device 0, which is none.
    String xprojectDeviceName (XProjectContainer& project, unsigned short device)
    {
        return device != 0 ? project.XgetChildComponentName (device) : String();
    }

    // One entry of a control list: the device, then the parameter indented below it.
    String xcontrolListEntry (const String& deviceName, const String& parameter)
    {
        return deviceName + "\n" + "  " + parameter;
    }
}

//==============================================================================
bool XControlBaseComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool arranging)
{
    if (! XDragableComponent::XloadPropertyAttributes (list, editing, arranging))
        return false;

    // Outside editing with arranging everything counted here is read-only. Within it, the details
    // also depend on XisEditable while the range rows do not: a control that is not editable still
    // offers its range, step and unit switch.
    const bool detailReadOnly = (editing && arranging) ? ! XisEditable() : true;
    const bool rangeReadOnly = ! (editing && arranging);
    const bool superUser = XSystemSetting::XgetInstance()->SUPER_USER;
    auto* project = dynamic_cast<XProjectContainer*> (XgetContainerProject());
    // Null for an empty list, and the three casts below then give null as well. No kind's rows are
    // added in that case, but the range rows at the end still are.
    auto* first = parameterList[0];
    const int count = parameterList.size();

    auto* thirdParty = dynamic_cast<XDSP3rdPartyParameterID*> (first);
    auto* generic = dynamic_cast<XDSPGenericParameterID*> (first);
    auto* own = dynamic_cast<XDSPKorvelParameterID*> (first);

    const auto addDecimalsAndUnit = [&list] (bool readOnly, int decimals, const String& unit)
    {
        // Zero decimals are published as choice 1 and two decimals as choice 3;
        // XupdatePropertyAttributes takes the 1 off again.
        list.XaddPropertyData (C_numOfDecimalProperty, readOnly, decimals + 1);
        list.XaddPropertyData (C_displayUnitProperty, readOnly, unit);
    };

    // Kinds 3 and 4: every generic address of the list under its device's name.
    const auto addGenericControlList = [this, &list, project]
    {
        // Uses project without a test, so it may be called only from branches that have found it
        // non-null.
        StringArray entries;
        for (auto* address : parameterList)
            if (dynamic_cast<XDSPGenericParameterID*> (address) != nullptr)
                entries.add (xcontrolListEntry (xprojectDeviceName (*project, address->XgetDeviceProjectPermID()),
                                                address->XgetParameterDescriptionName()));
        list.XaddPropertyData (C_controlListProperty, false, entries);
    };

    if (controlType == C_controlType3rdParty && thirdParty != nullptr)
    {
        addDecimalsAndUnit (detailReadOnly, thirdParty->XgetNumOfDecimal(), thirdParty->XgetDisplayUnit());
        list.XaddPropertyData (C_descriptionNameProperty, detailReadOnly, thirdParty->XgetParameterDescriptionName());
        list.XaddPropertyData (C_deviceIPProperty, detailReadOnly, thirdParty->ipAddress);
        list.XaddPropertyData (C_portProperty, detailReadOnly, (int) thirdParty->port);
        // TCP is stored as 0 and published as 1, UDP as 1 and 2.
        list.XaddPropertyData (C_protocolProperty, detailReadOnly, thirdParty->transport + 1);
        // Keeping a connection open means something only for TCP, so the row is missing for UDP
        // and appears once the transport is TCP when the rows are loaded again.
        if (thirdParty->transport == 0)
            list.XaddPropertyData (C_keepConnectedProperty, detailReadOnly, thirdParty->keepTCPConnection);
        list.XaddPropertyData (C_periodicReadProperty, detailReadOnly, thirdParty->periodicRead);
    }
    else if (controlType == C_controlTypeGeneric && generic != nullptr && project != nullptr)
    {
        // The protocol's details are the definition's business: only a super user changes them.
        addDecimalsAndUnit (! superUser, generic->XgetNumOfDecimal(), generic->XgetDisplayUnit());

        // With one address its device and description are shown directly. With several, those rows
        // would speak for the first address only, so a list with an entry for each generic address
        // replaces them.
        if (count == 1)
        {
            list.XaddPropertyData (C_deviceNameProperty, true, xprojectDeviceName (*project, generic->XgetDeviceProjectPermID()));
            list.XaddPropertyData (C_controlDescriptionProperty, ! superUser, controlDescription);

            // Here the rows themselves are left out for other users, unlike the decimals and the
            // unit, which they see but cannot edit.
            if (superUser)
            {
                list.XaddPropertyData (C_deviceIPProperty, detailReadOnly, generic->XgetDeviceIPString());
                list.XaddPropertyData (C_periodicReadProperty, detailReadOnly, generic->XisPeriodicRead());
                list.XaddPropertyData (C_networkDelayProperty, detailReadOnly, networkDelay);
                list.XaddPropertyData (C_nonControllableProperty, detailReadOnly, nonControllable);
            }
        }
        else
        {
            addGenericControlList();
        }
    }
    else if (controlType == C_controlTypeLuaDriver && generic != nullptr && count == 1)
    {
        addDecimalsAndUnit (detailReadOnly, generic->XgetNumOfDecimal(), generic->XgetDisplayUnit());
        list.XaddPropertyData (C_controlDescriptionProperty, detailReadOnly, controlDescription);
        list.XaddPropertyData (C_nonControllableProperty, detailReadOnly, nonControllable);

        String objectName;
        // A failed read is not an error for the sheet: the row is still published, with a
        // placeholder as its text. Key 0 is also the one the edit of this row replaces.
        if (! generic->XreadKeyAttr (0, objectName))
            objectName = C_unknownLuaObjectName;
        list.XaddPropertyData (C_luaObjectNameProperty, detailReadOnly, objectName);

        // Only this row needs the project, so a single Lua control outside one still publishes its
        // other rows. The branch for several addresses needs the project for its list and
        // therefore asks for it up front.
        if (project != nullptr)
            list.XaddPropertyData (C_deviceNameProperty, true, xprojectDeviceName (*project, generic->XgetDeviceProjectPermID()));
    }
    else if (controlType == C_controlTypeLuaDriver && generic != nullptr && count > 1 && project != nullptr)
    {
        // Decimals and unit are those of the first address, although the list below names them
        // all.
        addDecimalsAndUnit (detailReadOnly, generic->XgetNumOfDecimal(), generic->XgetDisplayUnit());
        addGenericControlList();
    }
    else if (controlType == C_controlTypeOwnProcessor && own != nullptr && project != nullptr)
    {
        const auto device = own->XgetDeviceProjectPermID();
        const auto module = own->XgetModulePermID();
        const auto parameter = own->XgetDSPParamID();

        list.XaddPropertyData (C_moduleTypeProperty, true, (int) own->XgetDSPModType());
        // The ID is put after the name, as in "Gain (12)", so that parameters with equal names can
        // be told apart.
        list.XaddPropertyData (C_parameterNameProperty, true, project->XgetProjectDeviceModuleParamName (device, module, parameter)
                                                                  + " (" + String ((int) parameter) + ")");

        // A preset button describes its first address in separate rows; other controls of this
        // kind list every address, even if there is only one.
        if (dynamic_cast<XControlPresetButtonComponent*> (this) != nullptr)
        {
            list.XaddPropertyData (C_deviceNameProperty, true, project->XgetChildComponentName (device));
            list.XaddPropertyData (C_moduleNameProperty, true, project->XgetProjectDeviceModuleName (device, module)
                                                                   + " (" + String ((int) module) + ")");
            // Channel and aux are stored from 0 and shown from 1, so channel 0 reads as 1.
            list.XaddPropertyData (C_channelProperty, true, (int) own->XgetDSPChannelID() + 1);
            list.XaddPropertyData (C_auxProperty, true, (int) own->XgetDSPAuxID() + 1);
        }
        else
        {
            StringArray entries;
            for (auto* address : parameterList)
            {
                // Other classes and null entries are left out. The calls below still go through
                // the base pointer, as the cast serves only as a test.
                if (dynamic_cast<XDSPKorvelParameterID*> (address) == nullptr)
                    continue;

                const auto addressDevice = address->XgetDeviceProjectPermID();
                const auto addressModule = address->XgetModulePermID();
                // For channel 0 and aux 0 of module 5 the second line of the entry reads like
                // "Mixer (5): Ch 1 Aux 1", indented below the device name.
                entries.add (xcontrolListEntry (project->XgetChildComponentName (addressDevice),
                                                project->XgetProjectDeviceModuleName (addressDevice, addressModule)
                                                    + " (" + String ((int) addressModule) + "): Ch "
                                                    + String ((int) address->XgetDSPChannelID() + 1) + " Aux "
                                                    + String ((int) address->XgetDSPAuxID() + 1)));
            }
            list.XaddPropertyData (C_controlListProperty, false, entries);
        }
    }

    list.XaddPropertyData (C_showUnitProperty, rangeReadOnly, showUnit);
    // Published as display text made from the raw number. The edit takes a typed number and turns
    // it back into a raw value, so the two conversions have to stay each other's inverse.
    list.XaddPropertyData (C_uiMaxProperty, rangeReadOnly, XgetDSPDisplayStirngFromDisplayRawValue (XgetUIRawMaxValue()));
    list.XaddPropertyData (C_uiMinProperty, rangeReadOnly, XgetDSPDisplayStirngFromDisplayRawValue (XgetUIRawMinValue()));
    list.XaddPropertyData (C_uiStepProperty, rangeReadOnly, XgetDSPDisplayStirngFromDisplayRawValue (XgetUIRawStep()));
    return true;
}

//==============================================================================
bool XControlBaseComponent::XupdatePropertyAttributes (KorvelPropertyID id, var& value)
{
    // True means the base has taken the edit, and nothing more is done here. False leads on to the
    // switch, where an ID that is not listed changes nothing.
    if (XDragableComponent::XupdatePropertyAttributes (id, value))
        return true;

    auto* first = parameterList[0];
    // The casts are tied to the control kind, so that a case only has to test the pointer:
    // thirdParty and generic are never both set. Apart from the removal of a listed parameter,
    // edits of an address reach the first one only.
    auto* thirdParty = controlType == C_controlType3rdParty ? dynamic_cast<XDSP3rdPartyParameterID*> (first) : nullptr;
    auto* generic = (controlType == C_controlTypeGeneric || controlType == C_controlTypeLuaDriver)
                        ? dynamic_cast<XDSPGenericParameterID*> (first) : nullptr;

    // A flag or number that differs from the stored one is taken.
    const auto take = [] (auto& field, auto newValue)
    {
        // An equal value gives false, so that confirming a row without changing it does not mark
        // the project as modified.
        if (field == newValue)
            return false;
        field = newValue;
        return true;
    };

    // A typed range end or step: a decimal number in display units, as a UI raw value.
    const auto typedRawValue = [this, &value] (int& raw)
    {
        const String text = value.toString();
        // Text that is no number is dropped without a warning, and raw keeps the caller's value.
        if (! XUtility::XisDoubleNumberString (text))
            return false;
        // The number must not be limited to the present range at this point, or a maximum could
        // never be raised above the current one; the caller does the checking.
        raw = XconvertDisplayDoubleToDisplayRawValueWithoutMaxMinCheck (text.getDoubleValue());
        return true;
    };

    // A refused edit shows its warning and changes nothing.
    const auto warn = [this] (XLiteralID literal)
    {
        xshowWarningMessage (XLiteral::XgetString (literal));
        return false;
    };

    // A typed range end is compared with the stored range, not the definition-limited one: the
    // maximum stays strictly above the minimum.
    const auto editRangeEnd = [&] (int& end, bool maximum)
    {
        int raw = 0;
        // An unchanged end leaves before the comparison, so it never raises a warning.
        if (! typedRawValue (raw) || raw == end)
            return false;
        // With a stored range of 0 to 100, a maximum of raw 0 is refused and 1 is taken; a minimum
        // of 100 is refused and 99 is taken. To move the whole range upwards past its old maximum,
        // the maximum has to be edited first.
        if (maximum ? raw <= uiRawMin : raw >= uiRawMax)
            return warn (maximum ? C_maxBelowMinLiteral : C_minAboveMaxLiteral);

        end = raw;
        xupdateLuaControlParameterMaxMinFromUI();
        return true;
    };

    bool changed = false;

    switch (static_cast<int> (id))
    {
        case C_controlListProperty:
        {
            const int index = static_cast<int> (value);
            // The value is an index into parameterList. The last remaining parameter cannot be
            // removed through this row; with two of them, 0 and 1 are accepted and 2 is ignored.
            if (parameterList.size() < 2 || ! isPositiveAndBelow (index, parameterList.size()))
                break;

            // The warning runs only if the removal failed, and its false then becomes the result.
            // After a removal, first may point to the address that was taken out, so it must not
            // be used from here on.
            changed = XremoveDSPParameter (parameterList[index]) || warn (C_removeParameterLiteral);
            if (changed)
                XupdateDSPParameterCache();
            break;
        }

        case C_uiMaxProperty:
            changed = editRangeEnd (uiRawMax, true);
            break;

        case C_uiMinProperty:
            changed = editRangeEnd (uiRawMin, false);
            break;

        case C_uiStepProperty:
        {
            int raw = 0;
            // The step is compared and stored only after the text has been read as a number, as
            // raw means nothing before that.
            changed = typedRawValue (raw) && take (uiRawStep, raw);
            break;
        }

        case C_showUnitProperty:
            changed = take (showUnit, static_cast<bool> (value));
            // The unit is part of the display text, which therefore has to be built anew.
            if (changed)
                xforceUpdateDisplayString();
            break;

        case C_descriptionNameProperty:
            if (thirdParty != nullptr)
            {
                // Not compared with the old name: entering the same one again still counts as a
                // change.
                thirdParty->XsetParameterDescriptionName (value.toString());
                changed = true;
            }
            break;

        case C_deviceIPProperty:
        {
            if (thirdParty == nullptr && generic == nullptr)
                break;

            const String ip = value.toString();
            // A conversion result of 0 is taken as an address that cannot be used, and the stored
            // one stays.
            if (XUtility::XconvertStringToIPAddress (ip) == 0)
            {
                warn (C_invalidIPLiteral);
                break;
            }

            // The address's device ID and proxy key are made from its IP: they follow it.
            if (thirdParty != nullptr)
                changed = take (thirdParty->ipAddress, ip);
            else if (ip != generic->XgetDeviceIPString())
            {
                generic->XsetDeviceIPString (ip);
                changed = true;
            }
            // One of the two casts has succeeded at this point, so first is not null. An unchanged
            // address keeps its key.
            if (changed)
                first->XregenerateProxyKey();
            break;
        }

        case C_portProperty:
        {
            if (thirdParty == nullptr)
                break;

            // Read as 64 bits so that the range check sees the full number: 4294967376 cut down to
            // 32 bits would be 80 and pass as a valid port.
            const int64 port = static_cast<int64> (value);
            if (port == (int64) thirdParty->port)
                break;

            // 1 and 65535 are accepted, 0 and 65536 are refused with the warning. The unchanged
            // port has already left above.
            if (port < 1 || port > 65535)
            {
                warn (C_invalidPortLiteral);
                break;
            }

            // Stored before the key is regenerated, so that the address is complete with its new
            // port when the key is made.
            thirdParty->port = (unsigned int) port;
            thirdParty->XregenerateProxyKey();
            changed = true;
            break;
        }

        case C_protocolProperty:
        {
            // Only the offered choices: 1 TCP, 2 UDP.
            const int choice = static_cast<int> (value);
            // Another number is ignored without a warning. Choice 2 is stored as transport 1.
            if (thirdParty != nullptr && choice >= 1 && choice <= C_transportChoiceMax)
                changed = take (thirdParty->transport, choice - 1);
            break;
        }

        case C_keepConnectedProperty:
            if (thirdParty != nullptr)
                changed = take (thirdParty->keepTCPConnection, static_cast<bool> (value));
            break;

        // A generic address is edited only for the generic kind, in line with the rows: a Lua
        // control publishes no periodic read row.
        case C_periodicReadProperty:
            if (thirdParty != nullptr)
                changed = take (thirdParty->periodicRead, static_cast<bool> (value));
            else if (generic != nullptr && controlType == C_controlTypeGeneric && generic->XisPeriodicRead() != static_cast<bool> (value))
            {
                generic->XsetPeriodicRead (static_cast<bool> (value));
                changed = true;
            }
            break;

        case C_numOfDecimalProperty:
        {
            // Only the offered choices: 1 ("None") to 5; the address refuses more than 4 decimals.
            const int choice = static_cast<int> (value);
            bool differs = false;
            // Checked before 1 is taken off, so that choice 0 cannot reach the address as -1
            // decimals.
            if (choice < 1 || choice > C_numOfDecimalChoiceMax)
                break;
            if (thirdParty != nullptr)
                changed = thirdParty->XsetNumOfDecimal (choice - 1, differs);
            else if (generic != nullptr)
                changed = generic->XsetNumOfDecimal (choice - 1, differs);
            break;
        }

        case C_displayUnitProperty:
        {
            const String unit = value.toString();
            bool differs = false;
            // Written once for two address classes. The text is rebuilt from the unchanged
            // uiRawValue right after the unit is set, so the shown value does not keep the old
            // one.
            const auto applyUnit = [this, &unit, &differs] (auto& address)
            {
                address.XsetDisplayUnit (unit, differs);
                xsetDisplayStringFromAddress (address, uiRawValue);
            };

            if (thirdParty != nullptr)
                applyUnit (*thirdParty);
            else if (generic != nullptr)
                applyUnit (*generic);
            changed = thirdParty != nullptr || generic != nullptr;
            break;
        }

        case C_networkDelayProperty:
            // Used by xhandOnUserValue, which passes it along with each write to a proxy, so a new
            // delay counts from the next user value on.
            changed = take (networkDelay, static_cast<int> (value));
            break;

        case C_nonControllableProperty:
            changed = take (nonControllable, static_cast<bool> (value));
            break;

        case C_controlDescriptionProperty:
            if (controlType == C_controlTypeGeneric || controlType == C_controlTypeLuaDriver)
            {
                controlDescription = value.toString();
                changed = true;
            }
            break;

        case C_luaObjectNameProperty:
            // The result of the replacement decides whether the edit counts as a change.
            if (generic != nullptr && controlType == C_controlTypeLuaDriver)
                changed = generic->XreplaceKeyAttr (0, value.toString());
            break;

        default:
            break;
    }

    // Marked in one place after the switch, so that each case only has to set changed; refused and
    // repeated values leave the parent's state alone.
    if (changed)
        XpropagateParentModifiedState (true);
    return changed;
}
