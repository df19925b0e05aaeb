#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelCompilableComponent/XCompilableComponent.h"
#include "KorvelDataModel/KorvelDevice/KorvelDeviceTypes.h"

class XDSPKorvelNetlist;
class XDeviceGenericParameterID;

/*  A control-logic block: the compilable module of the project's control-logic schematic. The
    schematic drives the steps of a compile over its blocks in a fixed order (initialise, take
    hop counts, sequence level by level, number, write parameters); each block kind supplies its
    own part of every step from its module definition. */
class XCTLCompilableComponent : public XCompilableComponent
{
public:
    ~XCTLCompilableComponent() override = default;

    // A block that is both a source and an output (a network receiver that drives a device, say)
    // still runs after everything else; only the feedback block kind, which says so itself,
    // keeps its place.
    bool XisFeedback() override    { return false; }

    //==============================================================================
    // Added virtual operations, in slot order.

    // Resets the block for one compile: counts itself into the module count and its points into
    // the pin count, takes hop count -1, clears its sequence flags and readies its points. False
    // (logged, nothing counted) when the block has no module definition.
    virtual bool XcompileInitialization (uint16& moduleCount, uint16& pinCount) = 0;
    // At its own hop count: counts itself as sequenced, marks itself ready, appends itself and
    // takes its logic IO buffers, raising highestBuffer to the largest it got. `spare` is the
    // DSP modules' audio counter and is left alone. False when a buffer could not be given: a
    // block that shares the no-buffer number with another would corrupt the logic.
    virtual bool XfillInSequenceArray (int hopCount, Array<XCTLCompilableComponent*>& sequence, int& sequenced,
                                       uint16& spare, uint16& highestBuffer) = 0;
    // Takes the counter as its compiled dynamic ID, advances it and records its points' buffers.
    virtual bool XupdateNetlistData (uint16& counter) = 0;
    // Writes its current-value parameters into the netlist, raising the two counts. False without
    // a definition or netlist, when the netlist refuses an entry or a count passes its bound.
    virtual bool XwriteNetlistParam (unsigned int& parameterCount, unsigned int& meterCount,
                                     XDSPKorvelNetlist* netlist) = 0;

protected:
    XCTLCompilableComponent() = default;

private:
    JUCE_LEAK_DETECTOR (XCTLCompilableComponent)
};

/*  A control-logic block bound to one parameter address of a device of the project (a DSP
    parameter, a generic-protocol or Lua-driven device's value). */
class XCTLIOModuleComponent : public XCTLCompilableComponent
{
public:
    ~XCTLIOModuleComponent() override = default;

    //==============================================================================
    // Added virtual operations, in slot order.

    // Binds the address to the project's devices, by device project ID: its physical device ID
    // (0 when the map lacks the device) and, for a generic-protocol address, the device's
    // attribute list when the map holds one.
    virtual void XupdateDSPParameterPhysicalDeviceID (XDeviceIDMap& deviceIDs, XDeviceIDMap& dspDeviceIDs,
                                                      XDeviceGenericParameterMap& genericAttributes) = 0;
    // The protocol of a generic-protocol address, unless listed already; the three-list forms
    // add the protocol's name, ID and the address's device attributes (not owned) once per name.
    virtual void XdetermineGenericProtocol (Array<KorvelObjectID>& protocolIDs) = 0;
    virtual void XdetermineGenericProtocol (StringArray& names, Array<KorvelObjectID>& protocolIDs,
                                            Array<XDeviceGenericParameterID*>& attributeLists) = 0;
    virtual void XdetermineLuaDriverProtocol (Array<KorvelObjectID>& protocolIDs) = 0;
    virtual void XdetermineLuaDriverProtocol (StringArray& names, Array<KorvelObjectID>& protocolIDs,
                                              Array<XDeviceGenericParameterID*>& attributeLists) = 0;
    // A generic-protocol address of a device in the map takes that device's driver ID.
    virtual void XupdateUIObjectLuaDriverIDFromDeviceID (const HashMap<short, KorvelObjectID>& driverOfDevice) = 0;

protected:
    XCTLIOModuleComponent() = default;

private:
    JUCE_LEAK_DETECTOR (XCTLIOModuleComponent)
};

// Orders blocks by compiled dynamic ID for a sorted insert: -1, 0 or 1; a null block compares
// equal to anything.
struct XCTLComponentDynamicIDComparator
{
    static int compareElements (XCTLCompilableComponent* first, XCTLCompilableComponent* second) noexcept
    {
        if (first == nullptr || second == nullptr)
            return 0;

        const uint16 a = first->XgetCompiledDynamicID(), b = second->XgetCompiledDynamicID();
        return a < b ? -1 : (a > b ? 1 : 0);
    }
};
