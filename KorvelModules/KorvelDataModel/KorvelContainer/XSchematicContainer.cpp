#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XSchematicContainer.h"
#include "KorvelDataModel/KorvelBaseComponent/XCardConnectivityComponent.h"
#include "KorvelDataModel/KorvelAWDSP/XAWDSPModuleComponent.h"
#include "KorvelDataModel/KorvelDSP/XDSPCompilableComponent.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingComponent.h"
#include "KorvelDataModel/KorvelDSP/XDSPIOModuleComponent.h"
#include "KorvelDataModel/KorvelDSP/XDSPPhysicalIOCardComponent.h"
#include "KorvelID/XPropertyDataList.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XXMLUtility.h"

const String XSchematicContainer::C_allowedXMLNode[1] = { "COMPONENT" };
const String XSchematicContainer::C_schematicTag ("SCHEMATIC");
const String XSchematicContainer::C_cpuModuleTag ("CPU_COMP");
const String XSchematicContainer::C_hardwareModuleTag ("HW_COMP");
const String XSchematicContainer::C_systemModuleTag ("SYS_COMP");
const String XSchematicContainer::C_systemModuleCore2Tag ("SYS_COMP_CORE2");
const String XSchematicContainer::C_fixedModuleTags[4] = { C_cpuModuleTag, C_hardwareModuleTag, C_systemModuleTag,
                                                          C_systemModuleCore2Tag };
const String XSchematicContainer::C_schematicDSPTypeTag (" DSP_TYPE=\"");
const String XSchematicContainer::C_schematicNumOfDSPCoreTag (" NUM_DSP_CORE=\"");
const String XSchematicContainer::C_schematicSamplingRate (" SAMPLING_RATE=\"");
const String XSchematicContainer::C_compileMIPSTag (" MIPS=\"");
const String XSchematicContainer::C_compileMemoryTags[C_memoryKindCount] = {
    " Memory1=\"", " Memory2=\"", " Memory3=\"", " Memory4=\"", " Memory5=\"", " Memory6=\"", " Memory7=\""
};
const String XSchematicContainer::C_compilePhatomTag (" Phatom=\"");
const String XSchematicContainer::C_compileAudioIOBufferTag (" AUDIO_IO_BUFFER=\"");
const String XSchematicContainer::C_compileLogicIOBufferTag (" LOGIC_IO_BUFFER=\"");
const String XSchematicContainer::C_modelTag (" MODEL=\"");
const String XSchematicContainer::C_fileHashTag (" FILE_HASH=\"");
const String XSchematicContainer::C_memoryKindNames[C_memoryKindCount] = {
    "Data Mem A", "Data Mem B", "Program Mem A", "Program Mem B", "Instruction Mem A", "Instruction Mem B", "External Mem"
};

namespace
{
    // The fixed modules by wrapper, in the order their wrappers are written.
    enum XFixedModule
    {
        XFixedCPU = 0,
        XFixedHardware = 1,
        XFixedSystem = 2,
        XFixedSystemCore2 = 3
    };

    const char* const C_fixedModuleLoadErrors[] = {
        "XSchematicContainer::XloadXML: Error loading in cpu module.",
        "XSchematicContainer::XloadXML: Error loading in hardward module.",
        "XSchematicContainer::XloadXML: Error loading in system module.",
        "XSchematicContainer::XloadXML: Error loading in system module core2."
    };

    // The property rows of the figures: MIPS of core 1 and 2, then each memory kind of core 1
    // and 2, alternating.
    constexpr int C_mipsPropertyRow = 44;
    constexpr int C_memoryPropertyRow = 46;
    constexpr int C_phantomPropertyRow = 210;
    constexpr int C_samplingRatePropertyRow = 43;
    const String C_samplingRateNames[] = { "48KHz", "96KHz", "192KHz" };

    // The unsigned attribute of a file: a negative or non-numeric text reads as 0 rather than
    // wrapping round to a huge count.
    unsigned int xreadCount (const XmlElement& element, const char* name, unsigned int fallback)
    {
        if (! element.hasAttribute (name))
            return fallback;
        const int64 value = element.getStringAttribute (name).trim().getLargeIntValue();
        return (unsigned int) jlimit ((int64) 0, (int64) std::numeric_limits<unsigned int>::max(), value);
    }
}

//==============================================================================
XSchematicContainer::XSchematicContainer()
{
    allowedChildTags = C_allowedXMLNode;
    allowedChildTagCount = 1;
    logsSkippedChildElements = true;
    ownPartTags = C_fixedModuleTags;
    ownPartTagCount = (int) std::size (C_fixedModuleTags);
    treeType = static_cast<KorvelSelectionPanelTreeItems> (2);
    autoExpandable = true;
    childPrintable = true;
}

XSchematicContainer::~XSchematicContainer()
{
    // The children stay registered with this listener until the bases release them.
    for (auto* child : XgetAllChildrenArray())
        if (auto* module = dynamic_cast<XDSPModuleComponent*> (child))
            module->XremoveResourceChangedListener (this);

    hardwareModule.reset();
    systemModule.reset();
    systemModuleCore2.reset();
    cpuModule.reset();
}

//==============================================================================
// Children and look-up.
bool XSchematicContainer::xacceptsChildObject (const XBaseObject& child) const
{
    return dynamic_cast<const XDSPModuleComponent*> (&child) != nullptr || dynamic_cast<const XAWDSPModuleComponent*> (&child) != nullptr
        || dynamic_cast<const XDrawingComponent*> (&child) != nullptr;
}

void XSchematicContainer::XaddChild (XBaseObject* child)
{
    auto* module = dynamic_cast<XDSPModuleComponent*> (child);
    if (module != nullptr)
        module->XsetDSPDeviceType (dspType);

    XDocumentContainer::XaddChild (child);

    if (module != nullptr)
    {
        module->XaddResourceChangedListener (this);
        if (auto* compilable = dynamic_cast<XDSPCompilableComponent*> (module))
            compilable->XcalculateModuleResource (deviceMIPS, deviceMemory, samplingRate);
    }
    resourceChanged = true;
}

void XSchematicContainer::XremoveChild (XBaseObject* child)
{
    auto* module = dynamic_cast<XDSPModuleComponent*> (child);
    if (module != nullptr)
        module->Xremove3rdPartyConfigRequest (-1);

    XDocumentContainer::XremoveChild (child);

    if (module != nullptr)
        module->XremoveResourceChangedListener (this);
    resourceChanged = true;
}

XBaseObject* XSchematicContainer::XgetChildComponent (unsigned short componentID)
{
    if (auto* child = XDocumentContainer::XgetChildComponent (componentID))
        return child;

    switch (componentID)
    {
        case 1: return cpuModule.get();
        case 2: return hardwareModule.get();
        case 3: return systemModule.get();
        case 4: return systemModuleCore2.get();
        default: return nullptr;
    }
}

const String& XSchematicContainer::XgetChildComponentName (unsigned short componentID)
{
    if (XDocumentContainer::XgetChildComponent (componentID) != nullptr)
        return XDocumentContainer::XgetChildComponentName (componentID);

    if (auto* module = dynamic_cast<XDSPCompilableComponent*> (XgetChildComponent (componentID)))
        return module->XgetComponentName();

    static const String empty;
    return empty;
}

bool XSchematicContainer::XallowComponentPaste (unsigned int allowedContainerMask)
{
    return (allowedContainerMask & XDSPModuleComponent::C_schematicContainerBit) != 0;
}

bool XSchematicContainer::XcreateObjectEditor (XBaseObject* owner, KorvelEditingPanelType& panelType, Array<XBaseObject*>& editors)
{
    panelType = KorvelEditingPanelSingle;
    auto* editor = XBaseObject::XcreateObject (C_schematicEditorObjectID, owner, static_cast<XBaseObject*> (this));
    if (editor == nullptr)
        return false;
    editors.add (editor);
    return true;
}

XBaseObject* XSchematicContainer::XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child)
{
    if (child == nullptr || ! XgetAllChildrenArray().contains (child))
    {
        XLogger::Xlog (XLogLevelError, "XSchematicContainer->XcreateObjectEditorForChild: Child not found!");
        return nullptr;
    }
    return XBaseObject::XcreateObject (C_schematicEditorObjectID, owner, static_cast<XBaseObject*> (this));
}

//==============================================================================
// Cloning and modified state.
void XSchematicContainer::XcontainerClone (XBaseContainer* target)
{
    XDocumentContainer::XcontainerClone (target);

    auto* other = dynamic_cast<XSchematicContainer*> (target);
    if (other == nullptr)
        return;

    other->dspType = dspType;

    const auto cloneInto = [other] (XDSPModuleComponent* source, auto& field)
    {
        using Module = typename std::remove_reference_t<decltype (field)>::element_type;
        if (source == nullptr)
            return;

        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (source->XgetObjectID(), other, nullptr));
        auto* module = dynamic_cast<Module*> (made.get());
        if (module == nullptr)
        {
            XLogger::Xlog (XLogLevelError, "XSchematicContainer::XcontainerClone: Fixed module " + String (source->XgetObjectID())
                                               + " cannot be copied");
            return;
        }
        made.release();
        field.reset (module);
        source->XobjectClone (module, true);
    };

    cloneInto (hardwareModule.get(), other->hardwareModule);
    cloneInto (systemModule.get(), other->systemModule);
    cloneInto (systemModuleCore2.get(), other->systemModuleCore2);
    cloneInto (cpuModule.get(), other->cpuModule);

    other->xrenewCardSystemModules();
}

bool XSchematicContainer::XpropagateChildModifiedState (bool modified)
{
    XDocumentContainer::XpropagateChildModifiedState (modified);

    for (XComponent* module : { (XComponent*) hardwareModule.get(), (XComponent*) systemModule.get(),
                                (XComponent*) systemModuleCore2.get(), (XComponent*) cpuModule.get() })
        if (module != nullptr)
            module->XpropagateChildModifiedState (modified);

    return true;
}

void XSchematicContainer::xrenewCardSystemModules()
{
    for (auto* child : XgetAllChildrenArray())
        if (auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (child))
            card->XsetSystemModules (hardwareModule.get(), systemModule.get(), cpuModule.get());
}

//==============================================================================
// Module listener.
void XSchematicContainer::XcurrentValueUpdatedHandler (unsigned int, bool) {}
void XSchematicContainer::XnumOfFrequencyBandUpdatedHandler (unsigned int) {}

void XSchematicContainer::XmoduleResourceUpdateRequestHandler (XBaseObject* module)
{
    if (auto* compilable = dynamic_cast<XDSPCompilableComponent*> (module))
        compilable->XcalculateModuleResource (deviceMIPS, deviceMemory, samplingRate);
    resourceChanged = true;
}

//==============================================================================
// Device facts.
void XSchematicContainer::XsetDSPDeviceType (KorvelDSPType type, unsigned int coreCount)
{
    dspType = type;
    numberOfDSPCore = coreCount;

    for (XCompilableComponent* module : { (XCompilableComponent*) hardwareModule.get(), (XCompilableComponent*) systemModule.get(),
                                          (XCompilableComponent*) systemModuleCore2.get(), (XCompilableComponent*) cpuModule.get() })
        if (module != nullptr)
            module->XsetDSPDeviceType (type);

    for (auto* child : XgetAllChildrenArray())
        if (auto* module = dynamic_cast<XDSPModuleComponent*> (child))
            module->XsetDSPDeviceType (type);
}

void XSchematicContainer::XsetHardwareModuleNumberOfIO (uint16 hardware, uint16 system, uint16 cpu, uint16 micPre, uint16 logicOut)
{
    if (hardwareModule != nullptr)
    {
        hardwareModule->XsetNumberOfInGroup (hardware);
        hardwareModule->XsetModuleHardwareChannels (micPre, logicOut);
    }
    if (systemModule != nullptr)
        systemModule->XsetNumberOfInGroup (system);
    if (systemModuleCore2 != nullptr)
        systemModuleCore2->XsetNumberOfInGroup (system);
    if (cpuModule != nullptr)
        cpuModule->XsetNumberOfInGroup (cpu);
}

void XSchematicContainer::XsetDeviceResource (unsigned int mips, const unsigned int* memory, uint16 maxAudio, uint16 maxNetwork,
                                              const Array<KorvelDSPSamplingRate>& rates)
{
    deviceMIPS = mips;
    for (int k = 0; k < C_memoryKindCount; ++k)
        deviceMemory[k] = memory != nullptr ? memory[k] : 0;

    supportedSamplingRates = rates;
    if (! rates.isEmpty() && ! rates.contains (samplingRate))
        samplingRate = rates.getFirst();

    maxAudioIO = maxAudio;
    maxNetworkIO = maxNetwork;

    unsigned int mipsUsed = 0;
    unsigned int memoryUsed[C_memoryKindCount] = {};
    xreGenerateSchematicResource (true, 0, 0, mipsUsed, memoryUsed);
}

void XSchematicContainer::XgetSchematicMicPreModules (String& name, XDSPModuleComponent*& micPre, XDSPModuleComponent*& hardware,
                                                      XDSPModuleComponent*& cpu, XDSPModuleComponent*& system)
{
    name = hardwarePanelName;
    micPre = nullptr;
    for (auto* child : XgetAllChildrenArray())
        if (auto* module = dynamic_cast<XDSPIOModuleComponent*> (child); module != nullptr && module->XgetObjectID() == 3)
        {
            micPre = module;
            break;
        }

    hardware = hardwareModule.get();
    cpu = cpuModule.get();
    system = systemModule.get();
}

void XSchematicContainer::XgetSchematicMIPsModules (XDSPCompilableComponent*& system, XDSPModuleComponent*& systemCore2)
{
    system = systemModule.get();
    systemCore2 = systemModuleCore2.get();
}

void XSchematicContainer::xrecomputeResource (bool recalculate)
{
    unsigned int mipsUsed = 0;
    unsigned int memoryUsed[C_memoryKindCount] = {};
    xreGenerateSchematicResource (recalculate, (int) audioIOBuffer, (int) logicIOBuffer, mipsUsed, memoryUsed);
}

double XSchematicContainer::XgetMIPSUsage (int core) const noexcept
{
    return isPositiveAndBelow (core, C_maxResourceCore) ? mipsUsage[core] : 0.0;
}

double XSchematicContainer::XgetMemoryUsage (int core, int kind) const noexcept
{
    return isPositiveAndBelow (core, C_maxResourceCore) && isPositiveAndBelow (kind, C_memoryKindCount) ? memoryUsage[core][kind]
                                                                                                         : 0.0;
}

//==============================================================================
// The SCHEMATIC element.
String XSchematicContainer::xresourceFigureText (const std::function<double (int core)>& valueOf) const
{
    StringArray values;
    for (int core = 0; core < (int) jmin (numberOfDSPCore, (unsigned int) C_maxResourceCore); ++core)
        values.add (xformatResourceFigure (valueOf (core)));
    return values.joinIntoString (" ");
}

bool XSchematicContainer::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    if (! XDocumentContainer::XupdateXMLAttribute (stream, second, third))
        return false;

    if (resourceChanged)
        xrecomputeResource (false);

    const auto write = [stream] (const String& tag, const String& value)
    {
        return XXMLUtility::XappendText (stream, tag + value + C_endQuote);
    };

    if (! (write (C_schematicDSPTypeTag, String ((int) dspType)) && write (C_schematicNumOfDSPCoreTag, String (numberOfDSPCore))
           && write (C_schematicSamplingRate, String ((int) samplingRate))
           && write (C_compileMIPSTag, xresourceFigureText ([this] (int core) { return mipsUsage[core]; }))))
        return false;

    for (int k = 0; k < C_memoryKindCount; ++k)
        if (! write (C_compileMemoryTags[k], xresourceFigureText ([this, k] (int core) { return memoryUsage[core][k]; })))
            return false;

    if (! (write (C_compileAudioIOBufferTag, String (audioIOBuffer)) && write (C_compileLogicIOBufferTag, String (logicIOBuffer))))
        return false;

    if (phantomPower >= 0.0 && ! write (C_compilePhatomTag, xformatResourceFigure (phantomPower)))
        return false;

    // The signature slot stays exactly 32 characters wide: a signed copy carries the digest there.
    return write (C_modelTag, "Generic") && write (C_fileHashTag, String::repeatedString (" ", 32));
}

bool XSchematicContainer::xwriteFixedModules (FileOutputStream* stream, bool first, bool second, bool third)
{
    const std::pair<XComponent*, const String*> wrappers[] = { { cpuModule.get(), &C_cpuModuleTag },
                                                               { hardwareModule.get(), &C_hardwareModuleTag },
                                                               { systemModule.get(), &C_systemModuleTag },
                                                               { systemModuleCore2.get(), &C_systemModuleCore2Tag } };
    for (const auto& [module, tag] : wrappers)
        if (module != nullptr
            && ! (XXMLUtility::XappendText (stream, "\n<" + *tag + ">") && module->XupdateXML (stream, first, second, third)
                  && XXMLUtility::XappendText (stream, "\n</" + *tag + ">")))
            return false;
    return true;
}

bool XSchematicContainer::XupdateXML (FileOutputStream* stream, bool first, bool second, bool third)
{
    return XXMLUtility::XappendText (stream, "\n<" + C_schematicTag) && XSizableComponent::XupdateXML (stream, first, second, third)
        && xwriteFixedModules (stream, first, second, third) && XXMLUtility::XappendText (stream, "\n</" + C_schematicTag + ">");
}

bool XSchematicContainer::XloadXMLAttribute (XmlElement* element)
{
    if (! XDocumentContainer::XloadXMLAttribute (element))
        return false;

    dspType = (KorvelDSPType) element->getIntAttribute ("DSP_TYPE", 0);
    numberOfDSPCore = xreadCount (*element, "NUM_DSP_CORE", 1);

    const int rate = element->getIntAttribute ("SAMPLING_RATE", 0);
    if (! isPositiveAndBelow (rate, (int) KorvelDSPSamplingRateCount))
    {
        XLogger::Xlog (XLogLevelError, "XSchematicContainer::XloadXMLAttribute: Invalid sampling rate " + String (rate)
                                           + ", read as 48KHz");
        samplingRate = KorvelDSPSamplingRate48K;
    }
    else
    {
        samplingRate = (KorvelDSPSamplingRate) rate;
    }

    const auto readFigures = [element] (const String& name, const std::function<void (int core, double value)>& store)
    {
        StringArray tokens;
        tokens.addTokens (element->getStringAttribute (name), " \t\r\n", "");
        tokens.removeEmptyStrings();
        for (int core = 0; core < jmin (tokens.size(), (int) C_maxResourceCore); ++core)
            store (core, tokens[core].getDoubleValue());
    };

    readFigures ("MIPS", [this] (int core, double value) { mipsUsage[core] = value; });
    for (int k = 0; k < C_memoryKindCount; ++k)
        readFigures ("Memory" + String (k + 1), [this, k] (int core, double value) { memoryUsage[core][k] = value; });

    phantomPower = element->getDoubleAttribute ("Phatom", -1.0);
    audioIOBuffer = xreadCount (*element, "AUDIO_IO_BUFFER", 0);
    logicIOBuffer = xreadCount (*element, "LOGIC_IO_BUFFER", 0);
    return true;
}

bool XSchematicContainer::xloadFixedModule (XmlElement& wrapper, int which)
{
    for (auto* element : wrapper.getChildWithTagNameIterator ("COMPONENT"))
    {
        XBaseObject* existing = nullptr;
        switch (which)
        {
            case XFixedCPU:         existing = cpuModule.get(); break;
            case XFixedHardware:    existing = hardwareModule.get(); break;
            case XFixedSystem:      existing = systemModule.get(); break;
            default:                existing = systemModuleCore2.get(); break;
        }

        if (existing == nullptr)
        {
            const int id = element->getIntAttribute ("DEF_ID", (int) C_noCardObjectID);
            std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject ((KorvelObjectID) id, this, nullptr));

            // The compile writes the fixed modules' netlist words as compilable modules; anything
            // else in their place would be written as one.
            XBaseObject* accepted = which == XFixedSystemCore2 ? (XBaseObject*) dynamic_cast<XDSPModuleComponent*> (made.get())
                                                               : (XBaseObject*) dynamic_cast<XDSPCompilableComponent*> (made.get());
            if (accepted == nullptr)
            {
                XLogger::Xlog (XLogLevelError, String (C_fixedModuleLoadErrors[which]) + " Object ID " + String (id)
                                                   + " is not a fixed module kind");
                return false;
            }

            switch (which)
            {
                case XFixedCPU:         cpuModule.reset (dynamic_cast<XDSPCompilableComponent*> (made.release())); break;
                case XFixedHardware:    hardwareModule.reset (dynamic_cast<XDSPCompilableComponent*> (made.release())); break;
                case XFixedSystem:      systemModule.reset (dynamic_cast<XDSPCompilableComponent*> (made.release())); break;
                default:                systemModuleCore2.reset (dynamic_cast<XDSPModuleComponent*> (made.release())); break;
            }
            existing = accepted;
        }

        if (! existing->XloadXML (element))
        {
            XLogger::Xlog (XLogLevelError, C_fixedModuleLoadErrors[which]);
            return false;
        }
    }
    return true;
}

bool XSchematicContainer::XloadXML (XmlElement* element)
{
    if (element == nullptr || ! XSizableComponent::XloadXML (element))
        return false;

    // The cards learn the fixed modules once the element's fixed modules are all read: renewing
    // them after every child element made a schematic's read grow with the square of its modules.
    bool anyChild = false;
    for (auto* child : element->getChildIterator())
    {
        anyChild = true;
        const String& tag = child->getTagName();
        int which = -1;
        if (tag == C_cpuModuleTag)                  which = XFixedCPU;
        else if (tag == C_hardwareModuleTag)        which = XFixedHardware;
        else if (tag == C_systemModuleTag)          which = XFixedSystem;
        else if (tag == C_systemModuleCore2Tag)     which = XFixedSystemCore2;

        if (which >= 0 && ! xloadFixedModule (*child, which))
        {
            xrenewCardSystemModules();
            return false;
        }
    }

    if (anyChild)
        xrenewCardSystemModules();
    return true;
}

//==============================================================================
// Properties.
bool XSchematicContainer::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable)
{
    if (! XDocumentContainer::XloadPropertyAttributes (list, editing, movable))
        return false;

    if (resourceChanged)
        xrecomputeResource (false);

    const bool readOnly = (editing && movable) ? ! XisEditable() : true;
    for (int core = 0; core < C_maxResourceCore; ++core)
    {
        if (numberOfDSPCore <= (unsigned int) core)
            break;
        list.XaddPropertyData ((KorvelPropertyID) (C_mipsPropertyRow + core), readOnly, mipsUsage[core]);
        for (int k = 0; k < C_memoryKindCount; ++k)
            list.XaddPropertyData ((KorvelPropertyID) (C_memoryPropertyRow + 2 * k + core), readOnly, memoryUsage[core][k]);
    }

    if (phantomPower >= 0.0)
        list.XaddPropertyData ((KorvelPropertyID) C_phantomPropertyRow, readOnly, phantomPower);

    if (! supportedSamplingRates.isEmpty())
    {
        StringArray names;
        Array<int> values;
        for (auto rate : supportedSamplingRates)
            if (isPositiveAndBelow ((int) rate, (int) KorvelDSPSamplingRateCount))
            {
                names.add (C_samplingRateNames[(int) rate]);
                values.add ((int) rate + 1);
            }
        list.XaddPropertyData ((KorvelPropertyID) C_samplingRatePropertyRow, readOnly, (int) samplingRate + 1);
        list.XsetPropertyOptions ((KorvelPropertyID) C_samplingRatePropertyRow, names, values);
    }

    if (dspType == KorvelDSPTypeTaldor)
        if (auto* device = dynamic_cast<XCardConnectivityComponent*> (XgetParent()))
            device->XloadIOCardConfigPropertyAttributes (list, editing, movable);

    return true;
}

bool XSchematicContainer::XupdatePropertyAttributes (KorvelPropertyID id, var& value)
{
    if (XDocumentContainer::XupdatePropertyAttributes (id, value))
        return true;

    bool changed = false;
    if ((int) id == C_samplingRatePropertyRow)
    {
        const int rate = (int) value - 1;
        if (rate != (int) samplingRate && isPositiveAndBelow (rate, (int) KorvelDSPSamplingRateCount))
        {
            samplingRate = (KorvelDSPSamplingRate) rate;
            resourceChanged = true;
            xrecomputeResource (true);
            changed = true;
        }
    }
    else if (dspType == KorvelDSPTypeTaldor)
    {
        if (auto* device = dynamic_cast<XCardConnectivityComponent*> (XgetParent()))
            changed = device->XupdateIOCardConfigPropertyAttributes (id, value);
    }

    if (changed)
        XpropagateParentModifiedState (true);
    return changed;
}
