#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelContainer/XControlSchematicContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectSiteMasterContainers.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonSMDevice.h"
#include "KorvelDataModel/KorvelDevice/XTaldorControlDevice.h"
#include "KorvelDataModel/KorvelDevice/XTaldorDSPDevice.h"
#include "KorvelID/XPropertyDataList.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLUtility.h"

namespace
{
    const String C_projectTag ("PROJECT");
    const String C_presetListTag ("PROJECT_PRESET_LIST");
    const String C_presetTag ("PROJECT_PRESET");
    const String C_schedulerTag ("SCHEDULER");
    const String C_controlSchematicTag ("CTL_SCHEMATIC");

    constexpr KorvelObjectID C_presetListID = 78100;
    constexpr KorvelObjectID C_presetID = 78101;
    constexpr KorvelObjectID C_controlSchematicID = 130022;
    constexpr KorvelObjectID C_projectEditorID = 220000;

    constexpr KorvelPropertyID C_powerOnPresetProperty = static_cast<KorvelPropertyID> (113);
    constexpr int C_projectTypeWithPowerOnPreset = 1;
    constexpr KorvelSelectionPanelTreeItems C_projectTreeType = static_cast<KorvelSelectionPanelTreeItems> (1);
    // The project's bit among the container kinds a pasted component may go to.
    constexpr unsigned int C_projectPasteBit = 1;
}

// The 3rd-party device of the device library is written as THIRD_PARTY_DEVICE: without the tag
// here it would be dropped, with its points and wires, on every reopen.
const String XProjectContainer::C_allowedXMLNode[16] = {
    "COMPONENT", "CABRELON_DEVICE", "OZKPANEL_MINI_DEVICE", "OZKPANEL_TOUCH_DEVICE", "OZKPANEL_PC_DEVICE",
    "CABRELON_SITE_MASTER_DEVICE", "DANTE_DEVICE", "GENERIC_DEVICE", "OZKCONSOLE_DEVICE", "TALDOR_DSP_DEVICE",
    "TALDOR_CONTROL_DEVICE", "VAWEN_DEVICE", "TALDOR_QVD_IO_DEVICE", "QVD_MERLA_DEVICE", "BELLAFORTE_DSP_DEVICE",
    "THIRD_PARTY_DEVICE"
};
const String XProjectContainer::C_ownPartTags[4] = { C_presetListTag, C_presetTag, C_schedulerTag, C_controlSchematicTag };
const String XProjectContainer::C_powerOnPresetTag (" POWERON_PRESET=\"");

//==============================================================================
XProjectContainer::XProjectContainer()
{
    allowedChildTags = C_allowedXMLNode;
    allowedChildTagCount = (int) std::size (C_allowedXMLNode);
    logsSkippedChildElements = true;
    ownPartTags = C_ownPartTags;
    ownPartTagCount = (int) std::size (C_ownPartTags);
    treeType = C_projectTreeType;
    projectType = 0;

    presetList.reset (dynamic_cast<XProjectPresetContainer*> (XcreateObject (C_presetListID, this, nullptr)));
    if (presetList != nullptr)
        presetList->XaddProjectPresetModifiedListener (this);
    powerOnPreset = C_noPowerOnPreset;

    xcheckAndCreateDefaultChild();

    childPrintable = true;
    autoExpandable = true;
}

XProjectContainer::~XProjectContainer()
{
    // The preset buttons on the controllers' pages listen to the preset list, those taken out of
    // the project included (the project's and the pages' undo histories keep them): every one of
    // them goes first, while the list is still there to unregister from.
    XclearUndoBuffer();
    xdestroyAllChildren();

    if (presetList != nullptr)
        presetList->XremoveProjectPresetModifiedListener (this);
    presetList.reset();
    scheduleList.reset();
    controlSchematic.reset();
    configListeners.clear();
}

void XProjectContainer::xcheckAndCreateDefaultChild()
{
    if (scheduleList == nullptr)
        scheduleList.reset (dynamic_cast<XProjectScheduleContainer*> (
            XcreateObject (XProjectScheduleContainer::C_objectID, this, nullptr)));
    if (controlSchematic == nullptr)
        controlSchematic.reset (dynamic_cast<XControlSchematicContainer*> (XcreateObject (C_controlSchematicID, this, nullptr)));
}

void XProjectContainer::XsetProjectKey (const String& text)
{
    key = text;
    XpropagateParentModifiedState (true);
}

//==============================================================================
XBaseObject* XProjectContainer::XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child)
{
    if (child == nullptr || ! XgetAllChildrenArray().contains (child))
    {
        XLogger::Xlog (XLogLevelError, "XProjectContainer->XcreateObjectEditorForChild: Child not found!");
        return nullptr;
    }

    return XcreateObject (C_projectEditorID, owner, static_cast<XBaseObject*> (this));
}

bool XProjectContainer::XallowComponentPaste (unsigned int allowedContainerMask)
{
    return (allowedContainerMask & C_projectPasteBit) != 0;
}

void XProjectContainer::XaddChild (XBaseObject* child)
{
    XDocumentContainer::XaddChild (child);

    // A site master schedules the whole project: the processors give the scheduler up.
    if (dynamic_cast<XCabrelonSMDevice*> (child) != nullptr)
    {
        XclearAllProjectOptinoComponent (C_schedulerOption);
        return;
    }

    auto* device = dynamic_cast<XTaldorDSPDevice*> (child);
    if (device == nullptr || ! device->XneedToCheckCreateOption())
        return;

    // A new device takes a project option only while no other device holds it, and the
    // scheduler only while no site master schedules the project.
    auto heldByAnother = [this, device] (int option)
    {
        for (auto* other : XgetAllChildrenArray())
            if (auto* taldor = dynamic_cast<XTaldorDSPDevice*> (other); taldor != nullptr && taldor != device
                                                                           && xhasProjectOption (*taldor, option))
                return true;
        return false;
    };

    device->XsetScheduleOption (device->XisSupportScheduler() && ! heldByAnother (C_schedulerOption)
                                && ! XcheckSiteManagerDeviceExists());
    device->XsetControllerOption (device->XisSupportController() && ! heldByAnother (C_controllerOption));
}

void XProjectContainer::XremoveChild (XBaseObject* child)
{
    if (auto* controller = dynamic_cast<XTaldorControlDevice*> (child))
        for (auto* other : XgetAllChildrenArray())
            if (auto* taldor = dynamic_cast<XTaldorDSPDevice*> (other))
                taldor->XremoveAssoicatedControlDevice (controller);

    XDocumentContainer::XremoveChild (child);
}

bool XProjectContainer::XpropagateChildModifiedState (bool modified)
{
    XDocumentContainer::XpropagateChildModifiedState (modified);

    if (auto* presets = dynamic_cast<XComponent*> (presetList.get()))
        presets->XpropagateChildModifiedState (modified);
    if (scheduleList != nullptr)
        scheduleList->XpropagateChildModifiedState (modified);
    if (controlSchematic != nullptr)
        controlSchematic->XpropagateChildModifiedState (modified);
    return true;
}

void XProjectContainer::XregenerateTaldorDSPAssocaitedPalvetDevice()
{
    for (auto* child : XgetAllChildrenArray())
        if (auto* taldor = dynamic_cast<XTaldorDSPDevice*> (child))
            taldor->XreGenerateAssociatedControlDeviceObject();
}

//==============================================================================
void XProjectContainer::XaddProject3rdPartyConfigModifiedListener (XProject3rdPartyConfigListener* listener)
{
    jassert (listener != nullptr);
    configListeners.addIfNotAlreadyThere (listener);
}

void XProjectContainer::XremoveProject3rdPartyConfigModifiedListener (XProject3rdPartyConfigListener* listener)
{
    jassert (listener != nullptr);
    configListeners.removeFirstMatchingValue (listener);
}

void XProjectContainer::xinvoke3rdPartyConfigModifiedCallback()
{
    // A copy: a listener may remove itself while it is told.
    const auto listeners = configListeners;
    for (auto* listener : listeners)
        listener->X3rdPartyConfigModified();
}

void XProjectContainer::XpresetModified (XBaseObject* source)
{
    if (powerOnPreset == C_noPowerOnPreset || presetList == nullptr || source != presetList.get())
        return;

    if (presetList->XgetProjectPreset (powerOnPreset) == nullptr)
        powerOnPreset = C_noPowerOnPreset;
}

//==============================================================================
bool XProjectContainer::XloadXMLAttribute (XmlElement* element)
{
    if (! XDocumentContainer::XloadXMLAttribute (element))
        return false;

    projectType = element->getIntAttribute ("PROJECT_TYPE", 0);
    projectID = element->getStringAttribute ("PROJECT_ID");
    companyName = element->getStringAttribute ("COMPANY_NAME");
    companyAddress = element->getStringAttribute ("COMPANY_ADDRESS");
    author = element->getStringAttribute ("AUTHOR");
    description = element->getStringAttribute ("DESC");
    note = element->getStringAttribute ("NOTE");
    key = element->getStringAttribute ("KEY");
    // The power-on preset reaches every processor's image: anything but a preset ID or one of the
    // IDs that mean none reads as none.
    powerOnPreset = XProjectPresetContainer::XreadPresetIDAttribute (*element, "POWERON_PRESET", C_noPowerOnPreset,
                                                                     "XProjectContainer::XloadXMLAttribute");
    return true;
}

bool XProjectContainer::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    if (! XDocumentContainer::XupdateXMLAttribute (stream, second, third))
        return false;

    auto text = [stream] (const char* name, const String& value)
    {
        return value.isEmpty() || XXMLUtility::XappendAttribute (stream, name, XXMLUtility::XconvertTextForXML (value));
    };

    return text ("COMPANY_NAME", companyName)
        && XXMLUtility::XappendAttribute (stream, "PROJECT_TYPE", String (projectType))
        && text ("PROJECT_ID", projectID)
        && text ("COMPANY_ADDRESS", companyAddress)
        && text ("AUTHOR", author)
        && text ("DESC", description)
        && text ("NOTE", note)
        && text ("KEY", key)
        && (powerOnPreset == C_noPowerOnPreset
            || XXMLUtility::XappendText (stream, C_powerOnPresetTag + String (powerOnPreset) + "\""));
}

bool XProjectContainer::XupdateXML (FileOutputStream* stream, bool first, bool second, bool third)
{
    auto owned = [=] (XBaseObject* part) { return part == nullptr || part->XupdateXML (stream, first, second, third); };

    return XXMLUtility::XappendText (stream, "\n<" + C_projectTag)
        && XDocumentContainer::XupdateXML (stream, first, second, third)
        && owned (presetList.get())
        && owned (scheduleList.get())
        && owned (controlSchematic.get())
        && XXMLUtility::XappendText (stream, "\n</" + C_projectTag + ">");
}

bool XProjectContainer::XloadXML (XmlElement* element)
{
    if (element == nullptr || ! XDocumentContainer::XloadXML (element))
        return false;

    const auto logSkipped = [] (const XmlElement& skipped, const char* why)
    {
        XLogger::Xlog (XLogLevelError, "XProjectContainer::XloadXML: Skipping element " + skipped.getTagName() + " in "
                                           + C_projectTag + ", " + why);
    };

    // The framework finds child elements by their tag whatever its case, the container reads its
    // children by the exact tag: the project's own parts are found as the container finds
    // children, so that an element whose tag differs from a part's only in case is skipped once,
    // by the container, rather than read as that part (and written back under the part's tag).
    const auto children = [element] (const String& tag)
    {
        Array<XmlElement*> found;
        for (auto* child : element->getChildIterator())
            if (child->getTagName() == tag)
                found.add (child);
        return found;
    };

    if (const auto lists = children (C_presetListTag); ! lists.isEmpty())
    {
        if (presetList == nullptr || ! presetList->XloadXML (lists.getFirst()))
            return false;

        for (int i = 1; i < lists.size(); ++i)
            logSkipped (*lists[i], "as only the first preset list is read");
        for (auto* presetElement : children (C_presetTag))
            logSkipped (*presetElement, "as the presets are read from the preset list");
    }
    else
    {
        // Files of earlier versions hold the presets directly under the project.
        for (auto* presetElement : children (C_presetTag))
        {
            auto* list = dynamic_cast<XBaseContainer*> (presetList.get());
            if (list == nullptr)
                return false;
            std::unique_ptr<XBaseObject> preset (XcreateObject (C_presetID, presetList.get(), nullptr));
            if (preset == nullptr || ! preset->XloadXML (presetElement))
                return false;
            list->XaddChild (preset.release());
        }
    }

    for (auto* scheduleElement : children (C_schedulerTag))
    {
        if (scheduleList == nullptr)
            return false;
        scheduleList->XclearContainer();
        if (! scheduleList->XloadXML (scheduleElement))
            return false;
    }

    for (auto* schematicElement : children (C_controlSchematicTag))
    {
        if (controlSchematic == nullptr)
            return false;
        controlSchematic->XclearContainer();
        if (! controlSchematic->XloadXML (schematicElement))
            return false;
    }

    XregenerateTaldorDSPAssocaitedPalvetDevice();
    XpropagateChildModifiedState (false);
    return true;
}

//==============================================================================
bool XProjectContainer::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable)
{
    if (! XDocumentContainer::XloadPropertyAttributes (list, editing, movable))
        return false;

    auto* presets = XgetProjectPresetContainer();
    if (projectType != C_projectTypeWithPowerOnPreset || presets == nullptr)
        return true;

    list.XaddPropertyData (C_powerOnPresetProperty, (editing && movable) ? ! XisEditable() : true,
                           presets->XgetPresetName (powerOnPreset));
    list.XsetPropertyOptions (C_powerOnPresetProperty, presets->XgetpresetOptionNameList(),
                              presets->XgetpresetOptionIDList());
    return true;
}

bool XProjectContainer::XupdatePropertyAttributes (KorvelPropertyID id, var& value)
{
    if (XDocumentContainer::XupdatePropertyAttributes (id, value))
        return true;

    auto* presets = XgetProjectPresetContainer();
    if (id != C_powerOnPresetProperty || presets == nullptr)
        return false;

    const uint16 chosen = presets->XgetPresetIDByName (value.toString());
    if (chosen == powerOnPreset)
        return false;

    powerOnPreset = chosen;
    XpropagateParentModifiedState (true);
    return true;
}
