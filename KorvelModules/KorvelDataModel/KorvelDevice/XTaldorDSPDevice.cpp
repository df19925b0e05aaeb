/*
 * Implements a DSP processor as part of a project: its schematic, its project options, the
 * controllers it serves and its CAN controller. Associated controllers live in two lists:
 * associatedDeviceIDs is what gets saved, and associatedDevices holds plain pointers that
 * XreGenerateAssociatedControlDeviceObject rebuilds from those IDs through the parent, so the
 * pointers mean nothing until that has run after a load. The default controller is owned here and
 * has a reserved ID at the front of the list. Card and point changes flow down into the schematic,
 * while labels travel both ways. Most hardware facts come from the device definition, which may be
 * null.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDevice/XTaldorDSPDevice.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XIOBoardDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelDataModel/KorvelContainer/XCANControllerContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelContainer/XSchematicContainer.h"
#include "KorvelDataModel/KorvelDevice/XTaldorControlDevice.h"
#include "KorvelID/XPropertyDataList.h"
#include "KorvelUtility/XDxfDocWriter.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLUtility.h"

const String XTaldorDSPDevice::C_allowedXMLNode[] = { "SCHEMATIC" };
const String XTaldorDSPDevice::C_taldorDSPDeviceTag ("TALDOR_DSP_DEVICE");
// The tags for writing carry a leading space and an opening quote, and C_endQuoteTag closes the
// value. Loading looks the same attributes up by the bare names further down, so a renamed
// attribute has to change in both places or saved options are lost on reading.
const String XTaldorDSPDevice::C_webOptionTag (" WEB_OPTION=\"");
const String XTaldorDSPDevice::C_scheduleOptionTag (" SCHEDULE_OPTION=\"");
const String XTaldorDSPDevice::C_controllerOptionTag (" CONTROLLER_OPTION=\"");
const String XTaldorDSPDevice::C_palvetAssocTag (" PALVET_ID=\"");
const String XTaldorDSPDevice::C_controllerConfigFileName ("PalvetConfig.xml");
const String XTaldorDSPDevice::C_schematicWorkingFileName ("Schematic.xml");
const String XTaldorDSPDevice::C_genericProtocolFileName ("ControlGenericProtocol.xml");

namespace
{
    const String C_webOptionName ("WEB_OPTION");
    const String C_scheduleOptionName ("SCHEDULE_OPTION");
    const String C_controllerOptionName ("CONTROLLER_OPTION");
    const String C_palvetIDName ("PALVET_ID");
    // Index 0 is the controller and index 1 the scheduler. xupdateProjectOption numbers its
    // options the other way round, 0 for the scheduler and 1 for the controller, so the two
    // indexes must not be mixed.
    const String C_optionBoxes[] = { "Project Controller", "Project Scheduler" };
    // The option boxes drawn under a processor: their size and the gap between two.
    constexpr int C_optionBoxWidth = 90;
    constexpr int C_optionBoxHeight = 15;
    constexpr int C_optionBoxGap = 2;

    // The enable label is both shown in the property grid and compared with the text that comes
    // back from it, so one ID has to serve both directions.
    constexpr XLabelTextID C_enableAsMasterLabel = 721;
    constexpr XLabelTextID C_disableLabel = 269;
    constexpr XLiteralID C_siteManagerSchedulerLiteral = 286;
    constexpr XLiteralID C_switchSchedulerLiteral = 282;
    constexpr XLiteralID C_switchControllerLiteral = 283;

    // The definition's sampling-rate classes are the three rates; any other rate counts as the first.
    int xrateClass (KorvelDSPSamplingRate rate)
    {
        // The result picks a Dante default card from the definition, so a rate outside the known
        // range must still give a usable index; it falls back to 0.
        return rate >= KorvelDSPSamplingRate48K && rate < KorvelDSPSamplingRateCount ? (int) rate : 0;
    }

    // The count clamped to the board's range of points.
    int xclampToBoard (const XIOBoardDefinition& board, int count)
    {
        // With a board of 4 to 64 points, a count of 2 gives 4, a count of 80 gives 64 and a count
        // of 16 stays 16. Callers compare the result with the count they passed in to learn
        // whether the stored property needs correcting.
        const int minimum = (int) board.XgetMinNumberOfPoints();
        const int maximum = (int) board.XgetNumberOfPoints();
        if (count < minimum)
            return minimum;
        return count > maximum ? maximum : count;
    }
}

//==============================================================================
XTaldorDSPDevice::XTaldorDSPDevice (XPhysicalDevice* physicalDevice)
    : XTaldorDevice (physicalDevice)
{
    // The table and its length are handed to the base as a pair, so a tag added to the table needs
    // the count to follow.
    allowedChildTags = C_allowedXMLNode;
    allowedChildTagCount = C_allowedXMLNodeCount;
}

XTaldorDSPDevice::~XTaldorDSPDevice()
{
    // The controllers of the project are not this device's; only its own go with it.
    associatedDevices.clear();
    // The pointer list has already been emptied, so nothing in it can point at the controller
    // destroyed here.
    defaultControlDevice.reset();
    canController.reset();
}

//==============================================================================
void XTaldorDSPDevice::XobjectInitialize()
{
    // This device's own state is cleared before the base initialises, and the pointer list is
    // emptied before the default controller it may refer to is destroyed.
    xreleaseCompiledImages();
    thirdPartyNames.Xcleanup();
    thirdPartyCount = 0;
    webOption = scheduleOption = controllerOption = false;
    // Stays true for a newly initialised device; XloadXMLAttribute sets it to false once the
    // options have been read from an element.
    createOptionCheck = true;
    associatedDeviceIDs.clear();
    associatedDevices.clear();
    defaultControlDevice.reset();
    canController.reset();

    XTaldorDevice::XobjectInitialize();

    // Asked after the base has initialised, because the answer depends on the device definition.
    // Without a definition, or with one that lacks CAN control, canController stays null, which
    // the other methods allow for.
    if (XhasCANControlOption())
        canController.reset (dynamic_cast<XCANControllerContainer*> (XBaseObject::XcreateObject (C_canControllerObjectID, this, nullptr)));
}

bool XTaldorDSPDevice::XhasCANControlOption() const
{
    const auto* definition = xgetDeviceDefinition();
    return definition != nullptr && definition->XisSupportCANControl();
}

bool XTaldorDSPDevice::XisDSPDevice()
{
    return true;
}

bool XTaldorDSPDevice::xacceptsChildObjectID (KorvelObjectID id) const
{
    // The element comes from a file or a unit: its SCHEMATIC child makes a schematic and nothing else.
    return id == XSchematicContainer::C_schematicContainerObjectID;
}

//==============================================================================
void XTaldorDSPDevice::XsetWebOption (bool on)
{
    // The three option setters write their own flag and mark the project modified even when the
    // value is unchanged. They neither ask the user nor clear the option on other devices; that
    // exclusive switch is done by xupdateProjectOption.
    webOption = on;
    XpropagateParentModifiedState (true);
}

void XTaldorDSPDevice::XsetScheduleOption (bool on)
{
    scheduleOption = on;
    XpropagateParentModifiedState (true);
}

void XTaldorDSPDevice::XsetControllerOption (bool on)
{
    controllerOption = on;
    XpropagateParentModifiedState (true);
}

//==============================================================================
// Copying.
void XTaldorDSPDevice::XobjectClone (XBaseObject* target, bool flag)
{
    // The base part is copied before the type of the target is checked, so a target of the wrong
    // type has already been through the base copy when the error is logged.
    XTaldorDevice::XobjectClone (target, flag);

    auto* other = dynamic_cast<XTaldorDSPDevice*> (target);
    if (other == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XTaldorDSPDevice::XobjectClone: Invalid object type!");
        return;
    }

    other->webOption = webOption;
    other->scheduleOption = scheduleOption;
    other->controllerOption = controllerOption;
    // The target drops its own controllers first, so if the source has none, or a copy cannot be
    // made, the target ends up without one rather than with a stale one.
    other->xsetDefaultControlDevice (nullptr);
    other->canController.reset();

    if (defaultControlDevice != nullptr)
    {
        // The copy is created with the same object ID as the source's controller, so it has the
        // same concrete kind, and with the target as its parent.
        std::unique_ptr<XTaldorControlDevice> copy (dynamic_cast<XTaldorControlDevice*> (
            XBaseObject::XcreateObject (defaultControlDevice->XgetObjectID(), other, nullptr)));
        if (copy != nullptr)
        {
            defaultControlDevice->XobjectClone (copy.get(), true);
            // The cloned content comes from the source device, so the control objects are pointed
            // at the target's component ID before the copy is installed.
            copy->XupdateTaldorControlObjectTargetDeviceID (other->XgetComponentID(), 0);
            other->xsetDefaultControlDevice (std::move (copy));
        }
        else
        {
            XLogger::Xlog (XLogLevelError, "XTaldorDSPDevice::XobjectClone: Cannot create the default control device copy");
        }
    }

    // Brings the reserved ID in line with whether the target now has a default controller: added
    // when the copy succeeded, removed when there is none.
    other->xaddDefaultControlDeviceToAssociateList();
    xregenerateProjectAssociatedControlDevices();

    if (! other->XhasCANControlOption())
        return;

    // The support test is made on the target, which gets a CAN controller of its own even when the
    // source has none to copy from.
    other->canController.reset (dynamic_cast<XCANControllerContainer*> (XBaseObject::XcreateObject (C_canControllerObjectID, other, nullptr)));
    if (other->canController == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XTaldorDSPDevice::XobjectClone: Cannot create the CAN controller copy");
        return;
    }

    if (canController != nullptr)
    {
        // Both steps are needed: the first copies the object's own data and the second what it
        // contains.
        canController->XobjectClone (other->canController.get(), true);
        canController->XcontainerClone (other->canController.get());
    }
}

void XTaldorDSPDevice::XcontainerClone (XBaseContainer* target)
{
    auto* other = dynamic_cast<XTaldorDSPDevice*> (target);
    if (other == nullptr)
        return;

    XTaldorDevice::XcontainerClone (target);

    // Relies on XobjectClone having given the target its default controller; if either side has
    // none, there is nothing to copy into and the step is skipped.
    if (defaultControlDevice != nullptr && other->defaultControlDevice != nullptr)
        defaultControlDevice->XcontainerClone (other->defaultControlDevice.get());
}

//==============================================================================
// The element.
bool XTaldorDSPDevice::XloadXML (XmlElement* element)
{
    // The base reads its share first. A false from any later step also fails the load, and what
    // was read up to then stays in the device.
    if (element == nullptr || ! XTaldorDevice::XloadXML (element))
        return false;

    xrecount3rdPartyControlConfigs();

    if (auto* controllerElement = element->getChildByName (XTaldorControlDevice::C_elementTag))
        if (! xloadDefaultControlDevice (*controllerElement))
            return false;

    // The saved ID text never contains the reserved ID, so it has to be put back here, after the
    // controller itself was loaded or found absent.
    xaddDefaultControlDeviceToAssociateList();

    // Any earlier CAN controller is dropped first, so an element without one leaves the device
    // without one. If the element has several, each load replaces the one before and the last
    // stands.
    canController.reset();
    if (XhasCANControlOption())
        for (auto* canElement : element->getChildWithTagNameIterator ("CAN_CONTROLLER"))
            if (! xloadCANController (*canElement))
                return false;

    return true;
}

bool XTaldorDSPDevice::xloadDefaultControlDevice (XmlElement& element)
{
    // The element comes from a file or a unit: only a Palvet controller may be made from it,
    // whatever its DEF_ID names.
    const KorvelObjectID id = XBaseObject::XgetXMLObjectType (&element);
    if (! XTaldorControlDevice::XisControlDeviceObjectID (id))
    {
        XLogger::Xlog (XLogLevelError, "XTaldorDSPDevice::XloadXML: The default control device element names object "
                                           + String (id) + ", which is no control device");
        return false;
    }

    // The new controller is held locally until it has loaded completely; on failure it is
    // destroyed and the current default controller remains in place.
    std::unique_ptr<XTaldorControlDevice> device (dynamic_cast<XTaldorControlDevice*> (XBaseObject::XcreateObject (id, this, nullptr)));
    if (device == nullptr || ! device->XloadXML (&element))
    {
        XLogger::Xlog (XLogLevelError, "XTaldorDSPDevice::XloadXML: Cannot load the default control device");
        return false;
    }

    // The controller's control objects must target this device under the component ID it has now,
    // whatever the element held. The physical device ID is passed as 0 here;
    // xretargetDefaultControlDevice passes one from its caller.
    device->XupdateTaldorControlObjectTargetDeviceID (XgetComponentID(), 0);
    xsetDefaultControlDevice (std::move (device));
    return true;
}

bool XTaldorDSPDevice::xloadCANController (XmlElement& element)
{
    std::unique_ptr<XCANControllerContainer> controller (dynamic_cast<XCANControllerContainer*> (
        XBaseObject::XcreateObject (C_canControllerObjectID, this, nullptr)));
    if (controller == nullptr || ! controller->XloadXML (&element))
    {
        XLogger::Xlog (XLogLevelError, "XTaldorDSPDevice::XloadXML: Cannot load the CAN controller");
        return false;
    }

    // Replaces the member only after a successful load, so a failed element cannot leave a
    // half-read controller behind.
    canController = std::move (controller);
    return true;
}

bool XTaldorDSPDevice::XloadXMLAttribute (XmlElement* element)
{
    if (element == nullptr || ! XTaldorDevice::XloadXMLAttribute (element))
        return false;

    // An option is on only when its text equals the stored true word. A missing attribute reads as
    // an empty string and so as off, which is why XupdateXMLAttribute can leave out options that
    // are off.
    webOption = element->getStringAttribute (C_webOptionName) == XXMLUtility::C_strue;
    scheduleOption = element->getStringAttribute (C_scheduleOptionName) == XXMLUtility::C_strue;
    controllerOption = element->getStringAttribute (C_controllerOptionName) == XXMLUtility::C_strue;
    xreadAssociatedIDText (element->getStringAttribute (C_palvetIDName));
    createOptionCheck = false;
    return true;
}

void XTaldorDSPDevice::xreadAssociatedIDText (const String& text)
{
    // The new text replaces the old IDs completely. The pointer list is not touched, so it has to
    // be regenerated before it matches these IDs.
    associatedDeviceIDs.clear();

    // The attribute comes from a file or a unit: a token that is no component ID is left out
    // rather than read as some other controller's ID.
    for (const auto& token : StringArray::fromTokens (text, false))
    {
        // Two spaces in a row produce an empty token, which is skipped without a log entry.
        if (token.isEmpty())
            continue;

        // 65535 stands for the default controller, which the element carries itself.
        const bool digits = token.containsOnly ("0123456789") && token.length() <= 5;
        const int id = digits ? token.getIntValue() : -1;
        if (id < 0 || id >= (int) C_defaultControlDeviceID)
        {
            XLogger::Xlog (XLogLevelError, "XTaldorDSPDevice::XloadXMLAttribute: Skipped PALVET_ID entry \"" + token.substring (0, 32)
                                               + "\": not a component ID");
            continue;
        }
        // The range check above guarantees that the cast to 16 bits loses nothing.
        associatedDeviceIDs.add ((uint16) id);
    }
}

String XTaldorDSPDevice::xgetAssociatedIDText() const
{
    // Leaves out the reserved ID, because the default controller is saved as a child element and
    // its presence restores the ID on loading. A list of 65535, 12, 7 is written as "12 7", and a
    // list with just 65535 gives an empty text.
    StringArray ids;
    for (auto id : associatedDeviceIDs)
        if (id != C_defaultControlDeviceID)
            ids.add (String ((int) id));
    return ids.joinIntoString (" ");
}

bool XTaldorDSPDevice::XupdateXML (FileOutputStream* stream, bool first, bool second, bool third)
{
    // The start tag is left without its closing bracket, since the attributes still have to go
    // inside it. The base must therefore come next, then the two controllers, then the end tag. A
    // failed write stops at once and leaves the element unfinished in the stream.
    if (! XXMLUtility::XappendText (stream, "\n<" + C_taldorDSPDeviceTag))
        return false;

    if (! XTaldorDevice::XupdateXML (stream, first, second, third))
        return false;

    if (defaultControlDevice != nullptr && ! defaultControlDevice->XupdateXML (stream, first, second, third))
        return false;

    // Writes the CAN controller under the same support test that XloadXML uses, so an element is
    // not written that loading would ignore.
    if (XhasCANControlOption() && canController != nullptr && ! canController->XupdateXML (stream, first, second, third))
        return false;

    return XXMLUtility::XappendText (stream, "\n</" + C_taldorDSPDeviceTag + ">");
}

bool XTaldorDSPDevice::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    if (! XTaldorDevice::XupdateXMLAttribute (stream, second, third))
        return false;

    // An option that is off counts as written successfully without touching the stream; its
    // absence is how loading recognises it.
    const auto writeOption = [stream] (bool on, const String& tag)
    {
        return ! on || XXMLUtility::XappendText (stream, tag + XXMLUtility::C_strue + C_endQuoteTag);
    };

    if (! writeOption (webOption, C_webOptionTag) || ! writeOption (scheduleOption, C_scheduleOptionTag)
        || ! writeOption (controllerOption, C_controllerOptionTag))
        return false;

    // With no IDs besides the reserved one, the attribute is left out altogether, which reads back
    // as an empty list.
    const String ids = xgetAssociatedIDText();
    return ids.isEmpty() || XXMLUtility::XappendText (stream, C_palvetAssocTag + ids + C_endQuoteTag);
}

//==============================================================================
// Controllers served.
void XTaldorDSPDevice::xsetDefaultControlDevice (std::unique_ptr<XTaldorControlDevice> device)
{
    // The object list may point at the old controller until it is rebuilt.
    if (defaultControlDevice != nullptr)
        associatedDevices.removeAllInstancesOf (defaultControlDevice.get());
    // The move destroys the old controller, so its pointer has to be out of the list by now. The
    // new one is not entered in either list here: callers follow up with
    // xaddDefaultControlDeviceToAssociateList for the ID and a regeneration for the pointer.
    defaultControlDevice = std::move (device);
}

void XTaldorDSPDevice::xaddDefaultControlDeviceToAssociateList()
{
    // Can be called repeatedly without adding a second entry. With a default controller, 12, 7
    // becomes 65535, 12, 7; once the controller is gone, the next call turns it back into 12, 7.
    const bool listed = associatedDeviceIDs.contains (C_defaultControlDeviceID);
    if (defaultControlDevice != nullptr && ! listed)
        associatedDeviceIDs.insert (0, C_defaultControlDeviceID);
    else if (defaultControlDevice == nullptr && listed)
        associatedDeviceIDs.removeFirstMatchingValue (C_defaultControlDeviceID);
}

void XTaldorDSPDevice::xretargetDefaultControlDevice (int64 physicalDeviceID)
{
    if (defaultControlDevice != nullptr)
        defaultControlDevice->XupdateTaldorControlObjectTargetDeviceID (XgetComponentID(), physicalDeviceID);
}

bool XTaldorDSPDevice::XhasAssociatedControlDevice() const noexcept
{
    // Both lists must have entries. Just after a load the IDs may be there while the pointers are
    // not yet rebuilt, and the answer is then false.
    return ! associatedDeviceIDs.isEmpty() && ! associatedDevices.isEmpty();
}

bool XTaldorDSPDevice::XcheckIncludedControlDevice (XBaseDevice* device) const
{
    // The null test matters because the list can hold null entries for IDs that found no device;
    // without it, a null argument could count as included.
    return device != nullptr && associatedDevices.contains (device);
}

bool XTaldorDSPDevice::XaddAssociatedControlDevice (XBaseDevice* device)
{
    auto* controller = dynamic_cast<XTaldorControlDevice*> (device);
    // A null pointer or a device of another kind fails the cast. The controller is refused if
    // either list already has it, so neither list gains a duplicate even when the pointers have
    // not been rebuilt.
    if (controller == nullptr || associatedDevices.contains (device) || associatedDeviceIDs.contains (controller->XgetComponentID()))
        return false;

    // Pointer and ID are added together, at the end of both lists, so matching positions stay
    // matched.
    associatedDevices.add (device);
    associatedDeviceIDs.add (controller->XgetComponentID());
    XinvokeDataModelUpdatedCallback();
    XpropagateParentModifiedState (true);
    return true;
}

bool XTaldorDSPDevice::XremoveAssoicatedControlDevice (XBaseDevice* device)
{
    auto* controller = dynamic_cast<XTaldorControlDevice*> (device);
    // Both lists must know the controller; if one does not, nothing is removed from either and no
    // update is announced.
    if (controller == nullptr || ! associatedDevices.contains (device) || ! associatedDeviceIDs.contains (controller->XgetComponentID()))
        return false;

    associatedDevices.removeFirstMatchingValue (device);
    associatedDeviceIDs.removeFirstMatchingValue (controller->XgetComponentID());
    XinvokeDataModelUpdatedCallback();
    XpropagateParentModifiedState (true);
    return true;
}

void XTaldorDSPDevice::XreGenerateAssociatedControlDeviceObject()
{
    // The IDs are looked up among the children of the direct parent. A device without a container
    // as its parent keeps the pointer list it had.
    auto* project = dynamic_cast<XBaseContainer*> (XgetParent());
    if (project == nullptr)
        return;

    associatedDevices.clear();
    for (auto id : associatedDeviceIDs)
    {
        // The reserved ID is no component of the project, so it is resolved to the owned
        // controller instead of being looked up.
        if (id == C_defaultControlDeviceID)
            associatedDevices.add (defaultControlDevice.get());
        else
            associatedDevices.add (dynamic_cast<XBaseDevice*> (project->XgetChildComponent (id)));
    }
}

void XTaldorDSPDevice::xregenerateProjectAssociatedControlDevices()
{
    if (auto* project = dynamic_cast<XProjectContainer*> (XgetContainerProject()))
        project->XregenerateTaldorDSPAssocaitedPalvetDevice();
}

bool XTaldorDSPDevice::XpropagateChildModifiedState (bool modified)
{
    // Both calls are made into locals before they are combined. Written as one expression with ||,
    // a true from the base would keep the default controller from ever being told.
    const bool base = XTaldorDevice::XpropagateChildModifiedState (modified);
    const bool controller = defaultControlDevice != nullptr && defaultControlDevice->XpropagateChildModifiedState (modified);
    return base || controller;
}

//==============================================================================
// Schematic and project.
XSchematicContainer* XTaldorDSPDevice::XgetSchematic() const
{
    // Just the first child is considered: if it is not a schematic the result is null, even if a
    // later child is one. The cast is there because the child array is reached through a non-const
    // method.
    auto& children = const_cast<XTaldorDSPDevice*> (this)->XgetAllChildrenArray();
    return children.isEmpty() ? nullptr : dynamic_cast<XSchematicContainer*> (children.getFirst());
}

KorvelDSPSamplingRate XTaldorDSPDevice::XgetSchematicSamplingRate() const
{
    auto* schematic = XgetSchematic();
    // A device without a schematic reports 48K, so callers such as xplaceDanteCard have a rate to
    // work with at any time.
    return schematic != nullptr ? schematic->XgetDSPSamplingRate() : KorvelDSPSamplingRate48K;
}

void XTaldorDSPDevice::XsetSchematicSamplingRate (KorvelDSPSamplingRate rate)
{
    if (auto* schematic = XgetSchematic())
        schematic->XsetDSPSamplingRate (rate);
}

KorvelDSPSamplingRate XTaldorDSPDevice::XgetComponentSamplingRate()
{
    return XgetSchematicSamplingRate();
}

String XTaldorDSPDevice::XgetCompiledDSPNetlistHash() const
{
    return compiledNetlist != nullptr ? compiledNetlist->XgetHash() : String();
}

void XTaldorDSPDevice::XregenerateProjectMissingPresetEntry()
{
    if (auto* project = dynamic_cast<XProjectContainer*> (XgetContainerProject()))
        project->XregenerateMissingPresetEntry();
}

void XTaldorDSPDevice::xreleaseCompiledImages()
{
    compiledNetlist = nullptr;
    compiledPreset = nullptr;
    compiledSchematic = nullptr;
    compiledConfiguration = nullptr;
}

//==============================================================================
// Editors.
bool XTaldorDSPDevice::XcreateObjectEditor (XBaseObject* owner, KorvelEditingPanelType& panelType, Array<XBaseObject*>& editors)
{
    // The panel type is set before the schematic is looked for, so the caller sees it changed even
    // when false is returned.
    panelType = KorvelEditingPanelSingle;
    auto* schematic = XgetSchematic();
    if (schematic == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XTaldorDSPDevice::XcreateObjectEditor: Not able to obtain schematic for device");
        return false;
    }

    // The editor reads its data as an object root, which is not where the container part lies.
    auto* editor = XBaseObject::XcreateObject (C_schematicEditorObjectID, owner, static_cast<XBaseObject*> (schematic));
    if (editor == nullptr)
        return false;
    editors.add (editor);
    return true;
}

XBaseObject* XTaldorDSPDevice::XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child)
{
    // The child must be in this device's own list and be a schematic. Unlike XcreateObjectEditor,
    // which opens the first child, this accepts a schematic at any position.
    if (child == nullptr || ! XgetAllChildrenArray().contains (child) || dynamic_cast<XSchematicContainer*> (child) == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XTaldorDSPDevice->XcreateObjectEditorForChild: Child not found!");
        return nullptr;
    }
    return XBaseObject::XcreateObject (C_schematicEditorObjectID, owner, child);
}

//==============================================================================
// Default children and the hardware description.
XSchematicContainer* XTaldorDSPDevice::xcreateTemplateSchematic (const String& logText)
{
    const auto* definition = xgetDeviceDefinition();
    // The schematic is held here until its template has loaded, so on the failure path it is
    // destroyed and the child list is unchanged.
    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (XSchematicContainer::C_schematicContainerObjectID, this, nullptr));
    auto* schematic = dynamic_cast<XSchematicContainer*> (made.get());

    // The checks run left to right: the definition is known to exist before its template name is
    // read, and an empty name fails without trying the resource.
    if (schematic == nullptr || definition == nullptr || definition->XgetChildContainerTemplate().isEmpty()
        || ! schematic->XloadContainerXMLFromResource (definition->XgetChildContainerTemplate().toRawUTF8()))
    {
        XLogger::Xlog (XLogLevelError, logText);
        return nullptr;
    }

    // Ownership is given up only now, as the schematic joins the children. The hardware figures
    // have to wait for that too, because xupdateSchematicPhysicalIO finds schematics by walking
    // the child list.
    made.release();
    XaddChild (schematic);
    xupdateSchematicPhysicalIO();
    return schematic;
}

void XTaldorDSPDevice::xplaceDanteCard (XSchematicContainer& schematic)
{
    const auto* definition = xgetDeviceDefinition();
    // A model on which Dante is an option gets no card placed from here; the default card is for
    // the others.
    if (definition == nullptr || definition->XisDanteOptionAvailable())
        return;

    // The default card depends on the sampling rate, which is read from the schematic, so the
    // schematic must already be among the children.
    const auto* board = xfindBoard (definition->XgetDanteDefaultCardName (xrateClass (XgetComponentSamplingRate())));
    if (board == nullptr)
        return;

    const int points = xclampToBoard (*board, XgetDantePointCount());
    // If the stored count does not fit the board, the clamped one is written back to the property
    // before the card is placed, so that property and schematic agree. With a board of 8 to 64
    // points, a stored 0 becomes 8 in both.
    if (points != XgetDantePointCount())
    {
        var value (points);
        XupdateIOCardConfigPropertyAttributes ((KorvelPropertyID) C_dantePointsRow, value);
    }

    // A fixed architecture keeps the card of its template, but its point count has still been
    // corrected above.
    if (! definition->XisFixedArchitecture())
        schematic.XreplaceNetworkCardModuleToSchematic (board->XgetCardModuleID(), C_danteCardSlot, points);
}

void XTaldorDSPDevice::xplaceNetworkGPIOCards (XSchematicContainer& schematic)
{
    const auto* definition = xgetDeviceDefinition();
    if (definition == nullptr || definition->XisFixedArchitecture() || ! definition->XisNetworkGPIOAvailable())
        return;

    // Handles one network card: it finds the board by name, clamps the count, writes a corrected
    // count back to the given property row and places the card. An unknown board skips that card
    // alone, so the logic card can be missing while the control card is placed.
    const auto place = [this, &schematic] (const String& name, int row, int count, int slot)
    {
        const auto* board = xfindBoard (name);
        if (board == nullptr)
            return;

        const int points = xclampToBoard (*board, count);
        if (points != count)
        {
            var value (points);
            XupdateIOCardConfigPropertyAttributes ((KorvelPropertyID) row, value);
        }
        schematic.XreplaceNetworkCardModuleToSchematic (board->XgetCardModuleID(), slot, points);
    };

    place (definition->XgetNetworkLogicCardName(), C_networkLogicPointsRow, XgetNetworkLogicPointCount(), C_networkLogicCardSlot);
    place (definition->XgetNetworkControlCardName(), C_networkControlPointsRow, XgetNetworkControlPointCount(), C_networkControlCardSlot);
}

void XTaldorDSPDevice::xplacePresetTriggerCard (XSchematicContainer& schematic)
{
    const auto* definition = xgetDeviceDefinition();
    // This goes by fixed modules, not by the fixed architecture that the network cards depend on,
    // and it uses the ordinary card call with a set number of points.
    if (definition != nullptr && ! definition->XisFixedModules() && definition->XisSupportPresetTrigger())
        schematic.XreplaceCardModuleToSchematic (C_triggerActionCardObjectID, C_presetTriggerCardSlot, C_triggerActionCardPoints);
}

XBaseObject* XTaldorDSPDevice::XcreateDefaultChild()
{
    // The template must be loaded and added first, since the card steps change its contents and
    // read the sampling rate through the device. A null result means that no child was added.
    auto* schematic = xcreateTemplateSchematic ("XCabrelonDSPDevice::XcreateDefaultChild: Error creating child schematic");
    if (schematic == nullptr)
        return nullptr;

    xplaceDanteCard (*schematic);
    xplaceNetworkGPIOCards (*schematic);
    xplacePresetTriggerCard (*schematic);
    return schematic;
}

void XTaldorDSPDevice::xupdateSchematicPhysicalIO()
{
    const auto* definition = xgetDeviceDefinition();
    if (definition == nullptr)
        return;

    // Goes through all children, not just the first, so that every schematic here gets the limits
    // of the hardware.
    for (auto* child : XgetAllChildrenArray())
    {
        auto* schematic = dynamic_cast<XSchematicContainer*> (child);
        if (schematic == nullptr)
            continue;

        schematic->XsetHardwarePanelName (definition->XgetHWPanelName());
        schematic->XsetHardwareModuleNumberOfIO (definition->XgetMaxHWChannel(), definition->XgetMaxSysChannel(),
                                                 definition->XgetMaxCPUChannel(), definition->XgetMaxHWMicPreChannel(),
                                                 definition->XgetMaxHWLogicOutChannel());
        schematic->XsetDSPDeviceType ((KorvelDSPType) definition->XgetKorvelDSPDeviceType(), definition->XgetDeviceNumberOfDSPCore());
        schematic->XsetDeviceResource (definition->XgetDeviceMIPs(), definition->XgetDeviceMemory(), definition->XgetMaxAudioIO(),
                                       definition->XgetMaxNetworkIO(), definition->XgetSupportedSamplingRate());
    }
}

bool XTaldorDSPDevice::xconstructCardPoints (XDeviceIOCard* card, unsigned int maxPoints, int slotNumber,
                                             KorvelIOCardAvailableType kind, KorvelIOType type, KorvelIOBehavior behaviour,
                                             Array<XIO*>& oldPoints, Array<XIO*>& newPoints, int& oldIndex, int& newIndex)
{
    if (! XTaldorDevice::xconstructCardPoints (card, maxPoints, slotNumber, kind, type, behaviour, oldPoints, newPoints, oldIndex,
                                               newIndex))
        return false;

    // The schematic's hardware figures are refreshed after card points were rebuilt, and skipped
    // if the base could not build them.
    xupdateSchematicPhysicalIO();
    return true;
}

//==============================================================================
// Card slot changes.
void XTaldorDSPDevice::xpostCardSlotChangedAction (unsigned int slotNumber, KorvelObjectID cardModuleID, int numberOfPoints)
{
    // Ordinary cards go straight into the schematic; the check for a fixed architecture applies to
    // the three network slots, which pass through xplaceNetworkCard.
    if (auto* schematic = XgetSchematic())
        schematic->XreplaceCardModuleToSchematic (cardModuleID, (int) slotNumber, numberOfPoints);
}

void XTaldorDSPDevice::xpostDanteCardSlotChangedAction (KorvelObjectID cardModuleID, int numberOfPoints)
{
    xplaceNetworkCard (cardModuleID, C_danteCardSlot, numberOfPoints);
}

void XTaldorDSPDevice::xpostNetworkLogicCardSlotChangedAction (KorvelObjectID cardModuleID, int numberOfPoints)
{
    xplaceNetworkCard (cardModuleID, C_networkLogicCardSlot, numberOfPoints);
}

void XTaldorDSPDevice::xpostNetworkControlCardSlotChangedAction (KorvelObjectID cardModuleID, int numberOfPoints)
{
    xplaceNetworkCard (cardModuleID, C_networkControlCardSlot, numberOfPoints);
}

void XTaldorDSPDevice::xplaceNetworkCard (KorvelObjectID cardModuleID, int slot, int numberOfPoints)
{
    // A model with a fixed architecture keeps the network cards of its template.
    const auto* definition = xgetDeviceDefinition();
    auto* schematic = XgetSchematic();
    if (definition != nullptr && schematic != nullptr && ! definition->XisFixedArchitecture())
        schematic->XreplaceNetworkCardModuleToSchematic (cardModuleID, slot, numberOfPoints);
}

//==============================================================================
// Property grid.
bool XTaldorDSPDevice::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable)
{
    if (! XTaldorDevice::XloadPropertyAttributes (list, editing, movable))
        return false;

    // The rows can be edited only when both flags are set and the device itself is editable; in
    // any other case they are read only.
    const bool readOnly = editing && movable ? ! XisEditable() : true;
    const auto optionText = [] (bool on) { return XLabelText::XgetLabel (on ? C_enableAsMasterLabel : C_disableLabel); };

    // A row appears only on devices that support the option, so others show neither of them.
    if (XisSupportScheduler())
        list.XaddPropertyData ((KorvelPropertyID) C_schedulerPropertyID, readOnly, optionText (scheduleOption));
    if (XisSupportController())
        list.XaddPropertyData ((KorvelPropertyID) C_controllerPropertyID, readOnly, optionText (controllerOption));
    return true;
}

bool XTaldorDSPDevice::XupdatePropertyAttributes (KorvelPropertyID id, var& value)
{
    // The base gets the first try, and a property it has handled ends here.
    if (XTaldorDevice::XupdatePropertyAttributes (id, value))
        return true;

    // The grid returns the displayed text, not a flag. Only the enable label counts as on; any
    // other text means off.
    const bool wanted = value.toString() == XLabelText::XgetLabel (C_enableAsMasterLabel);
    if (id == C_schedulerPropertyID)
        return xupdateProjectOption (0, wanted);
    if (id == C_controllerPropertyID)
        return xupdateProjectOption (1, wanted);
    return false;
}

bool XTaldorDSPDevice::xupdateProjectOption (int option, bool wanted)
{
    // Option 0 is the scheduler and 1 the controller. The reference lets the code below handle
    // either flag without repeating itself.
    bool& field = option == 0 ? scheduleOption : controllerOption;
    auto* project = dynamic_cast<XProjectContainer*> (XgetContainerProject());
    // Choosing the present value again returns false without a prompt, and without a project there
    // is nowhere to enforce that one device holds the option.
    if (wanted == field || project == nullptr)
        return false;

    if (wanted)
    {
        // A site manager device rules out the scheduler only; the controller option is not
        // affected by it. The user is told and the flag stays as it was.
        if (option == 0 && project->XcheckSiteManagerDeviceExists())
        {
            xshowWarningMessage (XLiteral::XgetString (C_siteManagerSchedulerLiteral));
            return false;
        }

        // The question is asked only when some component of the project already holds the option,
        // and answering no leaves everything unchanged. Switching off needs no question.
        if (project->XcheckProjectOptionComponentExists (option)
            && ! xshowYesNoMessage (XLiteral::XgetString (option == 0 ? C_switchSchedulerLiteral : C_switchControllerLiteral)))
            return false;
    }

    // Clearing must come before the assignment: it covers the whole project, and the value set
    // afterwards then stands for this device whatever the clearing did to it.
    project->XclearAllProjectOptinoComponent (option);
    field = wanted;
    XpropagateParentModifiedState (true);
    return true;
}

//==============================================================================
// IO point labels.
XIO* XTaldorDSPDevice::xfindDevicePoint (XComponent* schematicPoint, bool byOrdinal) const
{
    // Finds the device point that belongs to a point of the schematic. Null comes back for
    // something that is no point, for a behaviour other than input or output, and for an index
    // without a match.
    auto* point = dynamic_cast<XIO*> (schematicPoint);
    if (point == nullptr)
        return nullptr;

    const auto& description = point->XgetIOIDPtr();
    const int behaviour = description.XgetPointBehavior();
    if (behaviour != KorvelIOBehaviorInput && behaviour != KorvelIOBehaviorOutput)
        return nullptr;

    auto* self = const_cast<XTaldorDSPDevice*> (this);
    const auto& list = behaviour == KorvelIOBehaviorInput ? self->xgetInputPoints() : self->xgetOutputPoints();
    const int wanted = description.XgetPointIndex();

    // Without byOrdinal the index is a position in the whole input or output list, and one out of
    // range gives null.
    if (! byOrdinal)
        return isPositiveAndBelow (wanted, list.size()) ? list[wanted] : nullptr;

    int ordinal = 0;
    for (auto* candidate : list)
    {
        if (candidate == nullptr)
            continue;
        auto& other = candidate->XgetIOIDPtr();
        // The ordinal rises only for points of the same type and behaviour, because it is the last
        // condition tested. In a list of types A, B, A, A, an index of 2 for type A skips the B
        // and finds the fourth entry.
        if (other.XgetPointType() == description.XgetPointType() && other.XgetPointBehavior() == behaviour && ordinal++ == wanted)
            return candidate;
    }
    return nullptr;
}

bool XTaldorDSPDevice::XtriggerConnectivityComponentLabelChange (bool, XComponent* point, XComponent*, bool byOrdinal, String& label)
{
    // Carries a label from the schematic to the device;
    // XtriggerConnectivityComponentPostLabelChangeProcessing is the opposite direction. False
    // means no matching device point was found and nothing changed.
    auto* devicePoint = xfindDevicePoint (point, byOrdinal);
    if (devicePoint == nullptr)
        return false;

    devicePoint->XsetPointLabel (label);
    XinvokeDataModelUpdatedCallback();
    return true;
}

bool XTaldorDSPDevice::XtriggerConnectivityComponentPostLabelChangeProcessing (bool, XComponent* point, XComponent*, String& label)
{
    auto* devicePoint = dynamic_cast<XIO*> (point);
    auto* schematic = XgetSchematic();
    // Having nothing to pass on is not a failure here: without a device point or a schematic the
    // result is still true.
    if (devicePoint == nullptr || schematic == nullptr)
        return true;

    const auto& description = devicePoint->XgetIOIDPtr();
    const int behaviour = description.XgetPointBehavior();
    if (behaviour != KorvelIOBehaviorInput && behaviour != KorvelIOBehaviorOutput)
        return true;

    const auto& list = behaviour == KorvelIOBehaviorInput ? xgetInputPoints() : xgetOutputPoints();
    // Counts the points of the same type and behaviour ahead of this one, the reverse of the
    // ordinal search in xfindDevicePoint. In a list of types A, B, A, A, the last entry gets 2,
    // which that search would turn back into the same entry.
    int before = 0;
    for (auto* candidate : list)
    {
        // Stops before counting the point itself, so the first of its type gets 0.
        if (candidate == devicePoint)
            break;
        if (candidate != nullptr && candidate->XgetIOIDPtr().XgetPointType() == description.XgetPointType()
            && candidate->XgetIOIDPtr().XgetPointBehavior() == behaviour)
            ++before;
    }

    schematic->XsetPhysicalIOCardModulePointLabel ((KorvelIOType) description.XgetPointType(), (KorvelIOBehavior) behaviour, before,
                                                   label);
    return true;
}

//==============================================================================
// Requests that climb from the modules.
bool XTaldorDSPDevice::XpropagateParentCheck3rdPartyControlConfigNameRequest (unsigned short, String& configName)
{
    // The component ID that arrives is ignored and replaced by this device's own, so the base
    // handles the request in the name of the device. The other three requests below do the same.
    return XTaldorDevice::XpropagateParentCheck3rdPartyControlConfigNameRequest (XgetComponentID(), configName);
}

int XTaldorDSPDevice::XpropagateParentCheck3rdPartyControlConfigCountRequest (unsigned short)
{
    return XTaldorDevice::XpropagateParentCheck3rdPartyControlConfigCountRequest (XgetComponentID());
}

bool XTaldorDSPDevice::XpropagateParentSet3rdPartyControlConfigRequest (int parameter, unsigned short, unsigned short moduleComponentID,
                                                                        String& configName)
{
    return XTaldorDevice::XpropagateParentSet3rdPartyControlConfigRequest (parameter, XgetComponentID(), moduleComponentID, configName);
}

bool XTaldorDSPDevice::XpropagateParentRemove3rdPartyControlConfigRequest (int parameter, unsigned short,
                                                                           unsigned short moduleComponentID)
{
    return XTaldorDevice::XpropagateParentRemove3rdPartyControlConfigRequest (parameter, XgetComponentID(), moduleComponentID);
}

//==============================================================================
// Drawing.
bool XTaldorDSPDevice::XprintDXFAttribute (FileOutputStream* stream, Point<int>* origin, Point<int>* extent, unsigned int& handle,
                                           unsigned int)
{
    // The last argument from the caller is ignored; the base is given a fixed value instead.
    if (! XTaldorDevice::XprintDXFAttribute (stream, origin, extent, handle, 0xFF000000u))
        return false;

    // Without an origin there is nothing to place the boxes against, and the base drawing alone
    // counts as success.
    if (origin == nullptr)
        return true;

    // Centres the box across the device: with an origin of 100, a component x of 10 and a width of
    // 150, the left edge is 100 + 10 + (150 - 90) / 2 = 140.
    Point<int> box (origin->x + XgetComponentX() + (XgetComponentWidth() - C_optionBoxWidth) / 2,
                    origin->y - XgetComponentY() - XgetComponentHeight() + 29);

    // A box needs both support and the option switched on. As the position moves on only after a
    // box is drawn, a device that is scheduler but not controller has its box in the first place,
    // with no gap.
    if (XisSupportController() && controllerOption && ! xprintOptionBox (stream, handle, box, C_optionBoxes[0]))
        return false;
    if (XisSupportScheduler() && scheduleOption && ! xprintOptionBox (stream, handle, box, C_optionBoxes[1]))
        return false;
    return true;
}

bool XTaldorDSPDevice::xprintOptionBox (FileOutputStream* stream, unsigned int& handle, Point<int>& box, const String& text)
{
    if (! XDxfDocWriter::XwriteFillRectangle (stream, handle, box, C_optionBoxWidth, C_optionBoxHeight, (unsigned short) 2, 0x808080u)
        || ! XDxfDocWriter::XwriteString (stream, handle, text, box, C_optionBoxWidth, C_optionBoxHeight, 5.0f,
                                          KorvelDXFStringMiddleCentre, 0x0A0A0Au))
        return false;

    // The caller's position is changed for the next box, by 15 + 2 = 17, and only when both the
    // rectangle and its text were written.
    box.y += C_optionBoxHeight + C_optionBoxGap;
    return true;
}
