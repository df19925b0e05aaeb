/*
 * Connects a logic block to one device parameter through a reference-counted value proxy, and
 * keeps the UI and DSP ranges stored with the block. The binding methods turn the parameter's
 * project device into physical IDs, attributes and protocol or driver IDs, and
 * XinitializeProcessControl builds the target string that reports point to. In a pass,
 * XprocessControlModule holds the module lock while it runs the overridable write step, the read
 * step and then the base class. XsetDSPProxy and XsetRanges take the same lock, so neither can
 * change the proxy or the ranges in the middle of a pass.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelCTL/XCTLIOModuleComponent.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelProxy/XDSPProxy.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLUtility.h"

// Each tag starts with a space and ends with the opening quote, so a tag, a number and C_endQuote
// join into one attribute: a dspMax of 255 is saved as DSP_MAX="255". The names must match those
// that XloadXMLAttribute reads.
const String XCTLIOModuleComponent::C_uiMaxTag (" UI_MAX=\"");
const String XCTLIOModuleComponent::C_uiMinTag (" UI_MIN=\"");
const String XCTLIOModuleComponent::C_uiStepTag (" UI_STEP=\"");
const String XCTLIOModuleComponent::C_dspMaxTag (" DSP_MAX=\"");
const String XCTLIOModuleComponent::C_dspMinTag (" DSP_MIN=\"");

XCTLIOModuleComponent::XCTLIOModuleComponent() = default;

XCTLIOModuleComponent::~XCTLIOModuleComponent()
{
    // Gives back the reference still held on the proxy; without this its user count would never
    // drop for this module.
    XsetDSPProxy (nullptr);
}

//==============================================================================
void XCTLIOModuleComponent::XobjectInitialize()
{
    XsetDSPProxy (nullptr);
    XsetRanges (C_defaultUIMax, C_defaultUIMin, C_defaultUIStep, C_defaultDSPMax, C_defaultDSPMin);
    XCTLCompilableComponent::XobjectInitialize();
}

void XCTLIOModuleComponent::XobjectClone (XBaseObject* target, bool flag)
{
    // The base copies its part before the type check, so a target of another type misses only the
    // ranges. The proxy is not handed over here.
    XCTLCompilableComponent::XobjectClone (target, flag);

    auto* module = dynamic_cast<XCTLIOModuleComponent*> (target);
    if (module == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XCTLIOModuleComponent::XobjectClone: Invalid object type!");
        return;
    }

    // Undo restores a block by cloning it, so the ranges travel with every other stored field.
    module->XsetRanges (uiMax, uiMin, uiStep, dspMax, dspMin);
}

bool XCTLIOModuleComponent::XloadXMLAttribute (XmlElement* element)
{
    // When the base fails, the ranges keep their present values. Otherwise all five are replaced,
    // and an attribute absent from the element takes its default rather than the old value.
    if (! XCTLCompilableComponent::XloadXMLAttribute (element))
        return false;

    XsetRanges (element->getDoubleAttribute ("UI_MAX", C_defaultUIMax),
                element->getDoubleAttribute ("UI_MIN", C_defaultUIMin),
                element->getDoubleAttribute ("UI_STEP", C_defaultUIStep),
                element->getIntAttribute ("DSP_MAX", C_defaultDSPMax),
                element->getIntAttribute ("DSP_MIN", C_defaultDSPMin));
    return true;
}

bool XCTLIOModuleComponent::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    // The chain stops at the first failed append, so a false result can leave some of the
    // attributes already in the stream.
    return XCTLCompilableComponent::XupdateXMLAttribute (stream, second, third)
        && XXMLUtility::XappendText (stream, C_uiMaxTag + String (uiMax) + C_endQuote)
        && XXMLUtility::XappendText (stream, C_uiMinTag + String (uiMin) + C_endQuote)
        && XXMLUtility::XappendText (stream, C_uiStepTag + String (uiStep) + C_endQuote)
        && XXMLUtility::XappendText (stream, C_dspMaxTag + String (dspMax) + C_endQuote)
        && XXMLUtility::XappendText (stream, C_dspMinTag + String (dspMin) + C_endQuote);
}

bool XCTLIOModuleComponent::XneedToProcessModule (bool*)
{
    return true;
}

void XCTLIOModuleComponent::XsetRanges (double newUIMax, double newUIMin, double newUIStep, int newDSPMax, int newDSPMin)
{
    // One lock around all five assignments keeps a pass from seeing a new maximum beside an old
    // minimum. The values are stored as given, with no check of their order.
    const ScopedLock lock (xgetModuleLock());
    uiMax = newUIMax;
    uiMin = newUIMin;
    uiStep = newUIStep;
    dspMax = newDSPMax;
    dspMin = newDSPMin;
}

//==============================================================================
bool XCTLIOModuleComponent::XcheckDSPRange (XControlBaseComponent*)
{
    return false;
}

bool XCTLIOModuleComponent::XupdateDSPRange (XControlBaseComponent*)
{
    return false;
}

//==============================================================================
// Compile-time look-ups of the bound parameter.
XDSPGenericParameterID* XCTLIOModuleComponent::xboundGenericParameter() const
{
    // Null both when no parameter is bound and when the bound one is of another kind; callers
    // treat either as nothing to do.
    return dynamic_cast<XDSPGenericParameterID*> (XgetDSPParameterID());
}

void XCTLIOModuleComponent::XupdateDSPParameterPhysicalDeviceID (XDeviceIDMap& deviceIDs, XDeviceIDMap&,
                                                                 XDeviceGenericParameterMap& genericAttributes)
{
    auto* parameter = XgetDSPParameterID();
    if (parameter == nullptr)
        return;

    // Project ID 0 counts as no device: the parameter is then left exactly as it was.
    const auto projectDevice = (short) parameter->XgetDeviceProjectPermID();
    if (projectDevice == 0)
        return;

    // A device absent from the map overwrites the physical ID with 0, so an ID from an earlier
    // binding does not linger.
    parameter->XsetDevicePhysicalID (deviceIDs.contains (projectDevice) ? (unsigned long long) deviceIDs[projectDevice] : 0ull);

    if (auto* generic = xboundGenericParameter())
        if (genericAttributes.contains (projectDevice))
            generic->XcopyFromDeviceIDObject (genericAttributes[projectDevice]);
}

void XCTLIOModuleComponent::xcollectProtocol (Array<KorvelObjectID>& protocolIDs)
{
    if (auto* generic = xboundGenericParameter())
        protocolIDs.addIfNotAlreadyThere ((KorvelObjectID) generic->XgetProtocolID());
}

void XCTLIOModuleComponent::xcollectDevice (StringArray& deviceAddresses, Array<KorvelObjectID>& protocolIDs,
                                            Array<XDeviceGenericParameterID*>& devices)
{
    // The address alone decides whether a device is new. Protocol IDs may therefore repeat, which
    // keeps the three lists parallel: two addresses that share protocol 5 add 5 twice, once beside
    // each address.
    auto* generic = xboundGenericParameter();
    if (generic == nullptr || deviceAddresses.contains (generic->XgetDeviceIPString()))
        return;

    deviceAddresses.add (generic->XgetDeviceIPString());
    protocolIDs.add ((KorvelObjectID) generic->XgetProtocolID());
    devices.add (generic);
}

void XCTLIOModuleComponent::XdetermineGenericProtocol (Array<KorvelObjectID>& protocolIDs)
{
    xcollectProtocol (protocolIDs);
}

void XCTLIOModuleComponent::XdetermineGenericProtocol (StringArray& deviceAddresses, Array<KorvelObjectID>& protocolIDs,
                                                       Array<XDeviceGenericParameterID*>& devices)
{
    xcollectDevice (deviceAddresses, protocolIDs, devices);
}

void XCTLIOModuleComponent::XdetermineLuaDriverProtocol (Array<KorvelObjectID>& protocolIDs)
{
    xcollectProtocol (protocolIDs);
}

void XCTLIOModuleComponent::XdetermineLuaDriverProtocol (StringArray& deviceAddresses, Array<KorvelObjectID>& protocolIDs,
                                                         Array<XDeviceGenericParameterID*>& devices)
{
    xcollectDevice (deviceAddresses, protocolIDs, devices);
}

void XCTLIOModuleComponent::XupdateUIObjectLuaDriverIDFromDeviceID (const HashMap<short, KorvelObjectID>& driverOfDevice)
{
    auto* generic = xboundGenericParameter();
    if (generic == nullptr)
        return;

    const auto projectDevice = (short) generic->XgetDeviceProjectPermID();
    if (driverOfDevice.contains (projectDevice))
    {
        // XsetProtocolID needs this flag as an argument; its result is not used here.
        bool changed = false;
        generic->XsetProtocolID ((unsigned int) driverOfDevice[projectDevice], changed);
    }
}

void XCTLIOModuleComponent::XdetermineTaldorDeviceList (Array<uint64>& deviceIDs)
{
    if (auto* korvel = dynamic_cast<XDSPKorvelParameterID*> (XgetDSPParameterID()))
        deviceIDs.addIfNotAlreadyThere ((uint64) korvel->XgetDevicePhysicalID());
}

//==============================================================================
// Run time.
void XCTLIOModuleComponent::XsetDSPProxy (XDSPProxy* newProxy)
{
    // Carries the replaced proxy out of the locked block, so that its reference can be released
    // after the lock is gone.
    XDSPProxy* previous = nullptr;
    {
        const ScopedLock lock (xgetModuleLock());
        // Setting the same proxy again must not touch the count, as the module holds just one
        // reference.
        if (newProxy == proxy)
            return;
        // The reference is taken before the pointer is stored, so a pass cannot meet a proxy that
        // the module does not yet hold.
        if (newProxy != nullptr)
            newProxy->XaddReference();
        previous = std::exchange (proxy, newProxy);
    }

    // Runs outside the lock, so whatever the release sets off does not hold up a pass or nest
    // inside the module lock.
    if (previous != nullptr)
        previous->XremoveReference();
}

XDSPProxy* XCTLIOModuleComponent::XgetDSPProxy()
{
    // The lock covers only the reading of the pointer. No reference is added for the caller, so
    // the module's own one is all that backs the result.
    const ScopedLock lock (xgetModuleLock());
    return proxy;
}

void XCTLIOModuleComponent::XsynchronizeWithRemoteDSPValue()
{
    const ScopedLock lock (xgetModuleLock());
    if (proxy != nullptr)
        proxy->XreadProxyDSPValueFromNetwork();
}

void XCTLIOModuleComponent::XinitializeProcessControl()
{
    {
        // Reports carry the address of targetText, not a copy, so the text is set under the lock
        // that passes hold. The lock is released before the base initialises.
        const ScopedLock lock (xgetModuleLock());
        targetText = XgenerateTargetString (C_stateModuleType, 255, 0, 0);
    }
    XCTLCompilableComponent::XinitializeProcessControl();
}

void XCTLIOModuleComponent::XPass::xsetOutput (const var& value, bool markUpdated)
{
    if (out <= 0)
        return;

    *values[out] = value;
    // The updated flag is only ever raised here; with markUpdated false it keeps whatever value it
    // had.
    valid[out] = true;
    if (markUpdated)
        updated[out] = true;
}

void XCTLIOModuleComponent::XPass::xreport (String* target, const String& value)
{
    // Both lists grow together, so entry n of the targets belongs to entry n of the values.
    reportTargets.add (target);
    reportValues.add (value);
}

void XCTLIOModuleComponent::XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                                   Array<String*>& reportTargets, StringArray& reportValues)
{
    const ScopedLock lock (xgetModuleLock());

    if (proxy != nullptr)
    {
        String debug (xdebugPrefix() + " I/O module : " + String (XgetCompiledDynamicID()));
        // The pass refers to the local debug text and the caller's lists, so it must not be kept
        // beyond this call.
        XPass pass { valueTable, validFlags, updatedFlags, XgetInputIOBuffer (0), XgetOutputIOBuffer (0),
                     reportTargets, reportValues, debug };

        // The connection test comes first because pass.in then serves as an index into both flag
        // arrays.
        if (pass.in <= 0)
            debug << " ---> No input connection. Skipping write to remote!!!";
        else if (! validFlags[pass.in])
            debug << " --> Invalid Output. SKIPPING!!!";
        else if (! updatedFlags[pass.in])
            debug << " --> Value Not updated. Skipping!!!";
        else
            xwriteStep (pass);

        // Runs whatever became of the write, so a device's value can reach the output even when
        // the input is unconnected or unchanged.
        xreadStep (pass);

        XCTLCompilableComponent::XprocessControlModule (valueTable, validFlags, updatedFlags, passArgument,
                                                        reportTargets, reportValues);
        XLogger::XdebugOutput (debug);
        return;
    }

    XCTLCompilableComponent::XprocessControlModule (valueTable, validFlags, updatedFlags, passArgument,
                                                    reportTargets, reportValues);
}

void XCTLIOModuleComponent::xwriteToDevice (var value, String& debug)
{
    if (proxy != nullptr && proxy->XgetProxyOnlineStatus())
        proxy->XupdateNetwork (value, false);
    else
        debug << " *** Output device NOT available!";
}

bool XCTLIOModuleComponent::xreadConfirmedValue (var& value)
{
    // On false the caller's value is left untouched, so it must not be used as a reading.
    if (proxy == nullptr || ! proxy->XgetProxyValueValidatedState())
        return false;

    value = proxy->XgetProxyDSPValue();
    return true;
}
