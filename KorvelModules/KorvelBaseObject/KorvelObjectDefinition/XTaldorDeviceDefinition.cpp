/*
 * Loads a device definition from one XML element, then answers questions about the device's
 * limits, versions and IDs. Loading runs the base class first, copies the element's attributes
 * into members, and last asks the library manager for two other definitions, one by boot ID and
 * one by processor name. The getters after the loader keep no figures of their own: each forwards
 * to one of those two links or, when it is null, returns a fixed fallback. The links are looked up
 * only during loading, so both definitions must already be in the manager by then.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDeviceModelDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDeviceProcessorDefinition.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"

const String XTaldorDeviceDefinition::C_noProcessorString ("NO_PROCESSOR");
const Array<KorvelDSPSamplingRate> XTaldorDeviceDefinition::C_emptySamplingArray;
const unsigned int XTaldorDeviceDefinition::C_emptyDeviceMemory[KorvelDSPMemoryTypeCount] = {};

unsigned int XTaldorDeviceDefinition::XloadXML (XmlElement* element)
{
    const unsigned int id = XCardBasedDeviceDefinition::XloadXML (element);
    // An ID of 0 from the base ends the load before any member declared in this class is set.
    if (id == 0)
        return 0;

    // A missing PROCESSOR attribute gives the non-empty name NO_PROCESSOR, so the lookup further
    // down still runs for it; only an attribute that is present but empty skips that lookup.
    processorName = element->getStringAttribute ("PROCESSOR", C_noProcessorString);
    networkGPIOAvailable = xreadFlag (*element, "NETWORK_GPIO_AVAILABLE");
    networkLogicCardName = element->getStringAttribute ("NETWORK_LOGIC_TYPE");
    networkControlCardName = element->getStringAttribute ("NETWORK_VOLTAGE_TYPE");

    // addTokens appends, so without the clear a second load would add to the first one's models.
    // The text is split at white space with quoted parts kept whole, and doubled spaces leave
    // empty tokens that are dropped afterwards.
    seriesModels.clear();
    seriesModels.addTokens (element->getStringAttribute ("SERIES_MODEL"), true);
    seriesModels.removeEmptyStrings();

    childTemplate = element->getStringAttribute ("CHILD");

    // The names stand in the order of the Count enumerators, because a name's index is also its
    // slot in counts: MAX_PHANTOM is at index 13, the slot XgetMaxPhantom reads. Inserting a name
    // in one list only would shift values between getters.
    static const char* const countAttributes[CountCount] = {
        "NUM_IN", "NUM_OUT", "NUM_NET_IN", "NUM_NET_OUT", "NUM_LOG_IN", "NUM_LOG_OUT", "MAX_HW_MIC_PRE_CHNL",
        "MAX_HW_LOGIC_OUT_CHNL", "MAX_HW_CHNL", "MAX_SYS_CHNL", "MAX_CPU_CHNL", "MAX_ANALOG_IN", "MAX_ANALOG_OUT", "MAX_PHANTOM"
    };
    // A missing attribute counts as 0. The cast keeps the low 16 bits, so 65537 would be stored as
    // 1.
    for (int i = 0; i < CountCount; ++i)
        counts[i] = static_cast<uint16> (element->getIntAttribute (countAttributes[i], 0));

    hwPanelName = element->getStringAttribute ("HW_PANEL_NAME");
    sysPanelName = element->getStringAttribute ("SYS_PANEL_NAME");
    cpuPanelName = element->getStringAttribute ("CPU_PANEL_NAME");
    childDragType = element->getStringAttribute ("DEVICE_CHILD_DRAG_TYPE");
    xloadFeatureFlags (*element, true);
    dspDeviceType = element->getIntAttribute ("DSP_D_TYPE", 0);
    excludedProjectKinds = element->getStringAttribute ("EXCLUDE_PROJECT_TYPE");

    auto* manager = XDefinitionLibraryManager::XgetInstance();

    // Boot ID 0 stands for no device model, so it skips the lookup and logs nothing.
    if (XgetBootID() != 0)
    {
        deviceModel = manager->XgetDeviceModelDefinition (XgetBootID());
        if (deviceModel == nullptr)
            XLogger::Xlog (XLogLevelWarning, "XTaldorDeviceDefinition->XloadXML: cannot locate BootID for device= " + String (id)
                                                 + " ID=" + String (XgetBootID()));
    }

    if (processorName.isNotEmpty())
    {
        // The name may belong to a definition of another kind; the cast then gives null and ends
        // in the same warning as an unknown name. The member takes its own reference, so the
        // processor stays alive after the local pointer is gone.
        const auto found = manager->XgetDefinition (processorName);
        if (found != nullptr)
            processor = dynamic_cast<XDeviceProcessorDefinition*> (found.get());

        if (processor == nullptr || found == nullptr)
            XLogger::Xlog (XLogLevelWarning, "XTaldorDeviceDefinition->XloadXML: cannot locate Device Processor for device. Processor="
                                                 + processorName);
    }

    // A missing link does not fail the load.
    return id;
}

//==============================================================================
const Array<KorvelDSPSamplingRate>& XTaldorDeviceDefinition::XgetSupportedSamplingRate() const noexcept
{
    // The result is a reference, so the fallback must be a static array and not a temporary.
    return processor != nullptr ? processor->XgetSupportedSamplingRate() : C_emptySamplingArray;
}

unsigned int XTaldorDeviceDefinition::XgetDeviceNumberOfDSPCore() const noexcept
{
    return processor != nullptr ? processor->XgetNumberOfDSPCore() : 1;
}

unsigned int XTaldorDeviceDefinition::XgetDeviceMIPs() const noexcept
{
    return processor != nullptr ? processor->XgetDeviceMIPs() : 0;
}

const unsigned int* XTaldorDeviceDefinition::XgetDeviceMemory() const noexcept
{
    // The fallback has one zero for each memory type, so it can be indexed like a real table.
    return processor != nullptr ? processor->XgetDeviceMemory() : C_emptyDeviceMemory;
}

// A 0 from these getters can also be the processor's own figure; XgetProcessorDefinition tells
// whether one is linked.
uint16 XTaldorDeviceDefinition::XgetMaxAudioIO() const noexcept           { return processor != nullptr ? processor->XgetMaxAudioIO() : 0; }
uint16 XTaldorDeviceDefinition::XgetMaxNetworkIO() const noexcept         { return processor != nullptr ? processor->XgetMaxNetworkIO() : 0; }
uint16 XTaldorDeviceDefinition::XgetMaxReservedIO() const noexcept        { return processor != nullptr ? processor->XgetMaxReservedIO() : 0; }
uint16 XTaldorDeviceDefinition::XgetMaxLogicIO() const noexcept           { return processor != nullptr ? processor->XgetMaxLogicIO() : 0; }
uint16 XTaldorDeviceDefinition::XgetMaxControlIO() const noexcept         { return processor != nullptr ? processor->XgetMaxControlIO() : 0; }
uint16 XTaldorDeviceDefinition::XgetMaxTriggerIO() const noexcept         { return processor != nullptr ? processor->XgetMaxTriggerIO() : 0; }
uint16 XTaldorDeviceDefinition::XgetHWModuleID() const noexcept           { return processor != nullptr ? processor->XgetHWModuleID() : 0; }
uint16 XTaldorDeviceDefinition::XgetHWModuleDefinition() const noexcept   { return processor != nullptr ? processor->XgetHWModuleDefinition() : 0; }
uint16 XTaldorDeviceDefinition::XgetSysModuleID() const noexcept          { return processor != nullptr ? processor->XgetSysModuleID() : 0; }
uint16 XTaldorDeviceDefinition::XgetSysModuleDefinition() const noexcept  { return processor != nullptr ? processor->XgetSysModuleDefinition() : 0; }
uint16 XTaldorDeviceDefinition::XgetCPUModuleID() const noexcept          { return processor != nullptr ? processor->XgetCPUModuleID() : 0; }
uint16 XTaldorDeviceDefinition::XgetCPUModuleDefinition() const noexcept  { return processor != nullptr ? processor->XgetCPUModuleDefinition() : 0; }

const String& XTaldorDeviceDefinition::XgetMinimumFWVersion() const noexcept
{
    return deviceModel != nullptr ? deviceModel->XgetExpectedCPUFWVersion() : XUtility::C_stringEmpty;
}

const String& XTaldorDeviceDefinition::XgetMinimumMainBoardFWVersion() const noexcept
{
    return deviceModel != nullptr ? deviceModel->XgetExpectedAnalogFWVersion() : XUtility::C_stringEmpty;
}

int XTaldorDeviceDefinition::XgetDeviceProxyObjectID() const noexcept
{
    return deviceModel != nullptr ? deviceModel->XgetProxyObjectID() : 0;
}

int XTaldorDeviceDefinition::XgetDeviceNetworkViewObjectID() const noexcept
{
    return deviceModel != nullptr ? deviceModel->XgetNetworkViewObjectID() : C_defaultNetworkViewObjectID;
}

int XTaldorDeviceDefinition::XgetBoardObjectIDFromType (int boardType) const noexcept
{
    // Without a model the board type is not looked at: each one gives the same ID.
    return deviceModel != nullptr ? deviceModel->XgetBoardObjectIDFromType (boardType) : C_noBoardObjectID;
}
