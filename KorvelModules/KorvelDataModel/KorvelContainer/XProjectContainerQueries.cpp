#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonDSPDevice.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonSMDevice.h"
#include "KorvelDataModel/KorvelDevice/XOzkConsoleDevice.h"
#include "KorvelDataModel/KorvelDevice/XTaldorDSPDevice.h"
#include "KorvelDataModel/KorvelSystem/XSystemComponent.h"
#include "KorvelID/XBOMData.h"
#include "KorvelUtility/XDxfDocWriter.h"
#include "KorvelUtility/XPrefetch.h"

// What the rest of the system asks of the project about its devices, and the requests its
// children send up to it. Every walk goes through the children in child order, so the first
// device of a kind is the one that answers.

//==============================================================================
bool XProjectContainer::xhasProjectOption (XTaldorDSPDevice& device, int option)
{
    return option == C_schedulerOption ? device.XhasScheduleOption()
         : option == C_controllerOption ? device.XhasControllerOption()
         : false;
}

XDSPBaseDevice* XProjectContainer::xgetProjectDSPDevice (XBaseObject* child)
{
    if (auto* cabrelon = dynamic_cast<XCabrelonDSPDevice*> (child))
        return cabrelon;
    if (auto* console = dynamic_cast<XOzkConsoleDevice*> (child))
        return console;
    if (auto* taldor = dynamic_cast<XTaldorDSPDevice*> (child))
        return taldor;
    return nullptr;
}

XDSPBaseDevice* XProjectContainer::xgetProjectDSPDeviceByID (unsigned short deviceComponentID)
{
    for (auto* child : XgetAllChildrenArray())
    {
        auto* device = dynamic_cast<XBaseDevice*> (child);
        auto* dsp = dynamic_cast<XDSPBaseDevice*> (child);
        if (device != nullptr && dsp != nullptr && device->XisDSPDevice() && child->XgetComponentID() == deviceComponentID)
            return dsp;
    }
    return nullptr;
}

//==============================================================================
// Modules and parameters.
String XProjectContainer::XgetProjectDeviceModuleName (unsigned short deviceID, unsigned short moduleID)
{
    auto* device = xgetProjectDSPDevice (XgetChildComponent (deviceID));
    return device != nullptr ? device->XgetDSPModuleName (moduleID) : String();
}

String XProjectContainer::XgetProjectDeviceModuleParamName (unsigned short deviceID, unsigned short moduleID,
                                                            unsigned char parameter)
{
    auto* device = xgetProjectDSPDevice (XgetChildComponent (deviceID));
    return device != nullptr ? device->XgetDSPModuleParamName (moduleID, parameter) : String();
}

void XProjectContainer::XgetProjectDeviceModuleParamRange (unsigned short deviceID, unsigned short moduleID, unsigned char parameter,
                                                           double& maximum, double& minimum, int& maximumRaw, int& minimumRaw,
                                                           String& unit)
{
    // Only the site master's 3rd-party table asks, and only the Cabrelon family's processors
    // take part in it: a Taldor processor's range is not offered.
    auto* child = XgetChildComponent (deviceID);
    XDSPBaseDevice* device = dynamic_cast<XCabrelonDSPDevice*> (child);
    if (device == nullptr)
        device = dynamic_cast<XOzkConsoleDevice*> (child);
    if (device != nullptr)
        device->XgetDSPModuleParameterRange (moduleID, parameter, maximum, minimum, maximumRaw, minimumRaw, unit);
}

//==============================================================================
// Devices and the project options.
bool XProjectContainer::XgetProjectTaldorDSPDeviceList (Array<XTaldorDSPDevice*>& list)
{
    bool appended = false;
    for (auto* child : XgetAllChildrenArray())
        if (auto* taldor = dynamic_cast<XTaldorDSPDevice*> (child))
        {
            list.add (taldor);
            appended = true;
        }
    return appended;
}

bool XProjectContainer::XcheckSiteManagerDeviceExists()
{
    for (auto* child : XgetAllChildrenArray())
        if (auto* console = dynamic_cast<XOzkConsoleDevice*> (child); (console != nullptr && console->XisSMDevice())
                                                                         || dynamic_cast<XCabrelonSMDevice*> (child) != nullptr)
            return true;
    return false;
}

XBaseDevice* XProjectContainer::XgetProjectOptionComponentDevice (int option)
{
    for (auto* child : XgetAllChildrenArray())
        if (auto* taldor = dynamic_cast<XTaldorDSPDevice*> (child); taldor != nullptr && xhasProjectOption (*taldor, option))
            return taldor;
    return nullptr;
}

unsigned short XProjectContainer::XgetProjectOptionMasterDevicePermID (int option)
{
    auto* master = dynamic_cast<XTaldorDSPDevice*> (XgetProjectOptionComponentDevice (option));
    return master != nullptr ? (unsigned short) master->XgetComponentID() : (unsigned short) 0;
}

bool XProjectContainer::XcheckProjectOptionComponentExists (int option)
{
    return XgetProjectOptionComponentDevice (option) != nullptr;
}

void XProjectContainer::XclearAllProjectOptinoComponent (int option)
{
    for (auto* child : XgetAllChildrenArray())
        if (auto* taldor = dynamic_cast<XTaldorDSPDevice*> (child); taldor != nullptr && xhasProjectOption (*taldor, option))
        {
            if (option == C_schedulerOption)
                taldor->XsetScheduleOption (false);
            else
                taldor->XsetControllerOption (false);
        }
}

//==============================================================================
// Lists for the dialogs and the exports.
void XProjectContainer::XfillProject3rdPartyControlConfigList (Array<XDSP3rdPartyConfigData*>& list)
{
    for (auto* child : XgetAllChildrenArray())
        if (auto* device = dynamic_cast<XBaseDevice*> (child); device != nullptr && device->XisDSPDevice())
            if (auto* dsp = dynamic_cast<XDSPBaseDevice*> (child))
                dsp->XfillDevice3rdPartyControlConfigList (list);
}

void XProjectContainer::XfillProjectPresetList (Array<XModuleValue*>& list, uint16 presetID)
{
    for (auto* child : XgetAllChildrenArray())
        if (auto* device = dynamic_cast<XBaseDevice*> (child); device != nullptr && device->XisDSPDevice())
            if (auto* dsp = dynamic_cast<XDSPBaseDevice*> (child))
                dsp->XfillDevicePresetList (list, presetID);
}

void XProjectContainer::XfillProjectBOMList (Array<XBOMData*>& list)
{
    constexpr int C_childrenAhead = 4;

    // The counters and the flag run over all children, so the lines are numbered through.
    int mainCount = 0, subCount = 0;
    bool added = false;

    const auto& children = XgetAllChildrenArray();
    for (int index = 0; index < children.size(); ++index)
    {
        // The children lie scattered over the heap: the next ones are asked for while this one
        // files its lines.
        if (index + C_childrenAhead < children.size())
            XPrefetch::XprefetchObject (children.getUnchecked (index + C_childrenAhead), XPrefetch::C_objectHeadBytes);
        // Devices and system components file lines; a child knows itself whether it is a
        // component, so only the kind is searched for.
        auto* child = children.getUnchecked (index);
        auto* component = child->XgetComponent();
        if (component == nullptr
            || (dynamic_cast<XBaseDevice*> (child) == nullptr && dynamic_cast<XSystemComponent*> (component) == nullptr))
            continue;

        // A child that does not file its line leaves it here, to be deleted. Children only
        // append, so the line can only be among the ones this child added.
        auto entry = std::make_unique<XBOMData>();
        const int before = list.size();
        component->XfillBOMList (entry.get(), true, added, list, true, mainCount, subCount);
        for (int i = list.size(); --i >= before;)
            if (list.getUnchecked (i) == entry.get())
            {
                entry.release();
                break;
            }
    }
}

//==============================================================================
// Requests of the children.
bool XProjectContainer::XpropagateParentCheck3rdPartyControlConfigNameRequest (unsigned short deviceComponentID, String& configName)
{
    auto* device = xgetProjectDSPDeviceByID (deviceComponentID);
    return device != nullptr && device->Xcheck3rdPartyControlConfigName (configName);
}

int XProjectContainer::XpropagateParentCheck3rdPartyControlConfigCountRequest (unsigned short deviceComponentID)
{
    auto* device = xgetProjectDSPDeviceByID (deviceComponentID);
    return device != nullptr ? (int) device->Xget3rdPartyControlConfigCount() : 0;
}

bool XProjectContainer::XpropagateParentSet3rdPartyControlConfigRequest (int parameter, unsigned short deviceComponentID,
                                                                         unsigned short moduleComponentID, String& configName)
{
    auto* device = xgetProjectDSPDeviceByID (deviceComponentID);
    if (device == nullptr || ! device->Xset3rdPartyControlConfig (parameter, moduleComponentID, configName))
        return false;

    xinvoke3rdPartyConfigModifiedCallback();
    return true;
}

bool XProjectContainer::XpropagateParentRemove3rdPartyControlConfigRequest (int parameter, unsigned short deviceComponentID,
                                                                            unsigned short moduleComponentID)
{
    auto* device = xgetProjectDSPDeviceByID (deviceComponentID);
    if (device == nullptr || ! device->Xremove3rdPartyControlConfig (parameter, moduleComponentID))
        return false;

    xinvoke3rdPartyConfigModifiedCallback();
    return true;
}

bool XProjectContainer::XpropagateParentCheckConfigIPUsedRequest (String& ipAddress, String& deviceName)
{
    for (auto* child : XgetAllChildrenArray())
        if (auto* device = dynamic_cast<XBaseDevice*> (child); device != nullptr && device->XisSupportControlMapping()
                                                                  && device->XcheckConfigIPUsed (ipAddress, deviceName))
            return true;
    return false;
}

//==============================================================================
// The drawing: the document's own, whose title block has no colour of its own whatever it is given.
bool XProjectContainer::XprintDXFAttribute (FileOutputStream* stream, Point<int>* origin, Point<int>* extent,
                                            unsigned int& handle, unsigned int)
{
    return XDocumentContainer::XprintDXFAttribute (stream, origin, extent, handle, XDxfDocWriter::C_noColour);
}
