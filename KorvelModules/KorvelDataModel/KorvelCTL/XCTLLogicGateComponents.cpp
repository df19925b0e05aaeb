#include "KorvelDataModel/KorvelCTL/XCTLLogicGateComponents.h"

//==============================================================================
bool XCTLLogicValues::XreadState (XCTLModuleComponent& block, uint8 moduleType, uint8 channel, uint8 parameterID)
{
    // A fresh read per state: a state the block holds no value for takes its default, never the
    // value the state read before it left behind.
    const var value = block.XreadSetting (moduleType, channel, 0, parameterID);
    return value.isString() ? XCTLModuleComponent::XlogicValueFromText (value.toString()) : (bool) value;
}

bool XCTLLogicValues::XinputTruth (var** valueTable, int buffer) noexcept
{
    const var* value = buffer >= 0 ? valueTable[buffer] : nullptr;
    return value != nullptr && (bool) *value;
}

int XCTLLogicValues::XoutputBuffer (const XCTLCompilableComponent& block, int point) noexcept
{
    return isPositiveAndBelow (point, block.XgetOutputIOBufferCount()) ? block.XgetOutputIOBuffer (point) : -1;
}

void XCTLLogicValues::XwriteOutput (var** valueTable, bool* validFlags, bool* updatedFlags, int buffer, bool value)
{
    if (buffer < 0)
        return;

    if (valueTable[buffer] != nullptr)
        *valueTable[buffer] = value;

    validFlags[buffer] = true;
    updatedFlags[buffer] = true;
}

void XCTLLogicValues::XbuildChannelTargets (XCTLModuleComponent& block, OwnedArray<String>& targets, int channels,
                                            uint8 moduleType, uint8 parameterID)
{
    targets.clear();
    for (int channel = 0; channel < channels; ++channel)
        targets.add (new String (block.XgenerateTargetString (moduleType, (uint8) channel, 0, parameterID)));
}

void XCTLLogicValues::Xreport (Array<String*>& reportTargets, StringArray& reportValues, String* target, bool value)
{
    reportTargets.add (target);
    reportValues.add (XCTLModuleComponent::XlogicValueText (value));
}

//==============================================================================
XCTLLogicGateComponent::XCTLLogicGateComponent (Combination kind)
    : combination (kind)
{
}

XCTLLogicGateComponent::~XCTLLogicGateComponent()
{
    XCTLLogicGateComponent::XcleanupProcessControl();
}

void XCTLLogicGateComponent::XinitializeProcessControl()
{
    XCTLLogicGateComponent::XcleanupProcessControl();

    const int inputs = XgetNumberOfInputConnection();
    inputStates.assign ((size_t) inputs, false);
    for (int i = 0; i < inputs; ++i)
        inputStates[(size_t) i] = XCTLLogicValues::XreadState (*this, C_stateModuleType, (uint8) i, XCTLLogicValues::C_inState);

    XCTLLogicValues::XbuildChannelTargets (*this, inputTargets, inputs, C_stateModuleType, XCTLLogicValues::C_inState);
    outputTarget = XgenerateTargetString (C_stateModuleType, C_moduleChannel, 0, XCTLLogicValues::C_outState);

    XCTLCompilableComponent::XinitializeProcessControl();
}

void XCTLLogicGateComponent::XcleanupProcessControl()
{
    inputTargets.clear();
    inputStates.clear();
    XCTLCompilableComponent::XcleanupProcessControl();
}

void XCTLLogicGateComponent::XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                                    Array<String*>& reportTargets, StringArray& reportValues)
{
    const ScopedLock pass (xgetModuleLock());

    bool allValid = true, anyUpdated = false;
    bool result = combination == Combination::all;
    // The states are sized at initialisation; points added since wait for the next one.
    const int inputs = jmin (XgetNumberOfInputConnection(), (int) inputStates.size(), inputTargets.size());

    for (int i = 0; i < inputs; ++i)
    {
        const int buffer = XgetInputIOBuffer (i);

        if (buffer < 0 || ! validFlags[buffer])
        {
            allValid = false;
            continue;
        }

        anyUpdated = anyUpdated || updatedFlags[buffer];
        const bool x = XCTLLogicValues::XinputTruth (valueTable, buffer);

        switch (combination)
        {
            case Combination::all: result = result && x; break;
            case Combination::any: result = result || x; break;
            case Combination::odd: result = result != x; break;
        }

        if (x != inputStates[(size_t) i])
        {
            inputStates[(size_t) i] = x;
            XCTLLogicValues::Xreport (reportTargets, reportValues, inputTargets[i], x);
        }
    }

    if (allValid && anyUpdated && inputs > 0)
    {
        XCTLLogicValues::XwriteOutput (valueTable, validFlags, updatedFlags, XCTLLogicValues::XoutputBuffer (*this, 0), result);
        XCTLLogicValues::Xreport (reportTargets, reportValues, &outputTarget, result);
    }

    XCTLCompilableComponent::XprocessControlModule (valueTable, validFlags, updatedFlags, passArgument, reportTargets, reportValues);
}

//==============================================================================
XCTLAND____CComponent::XCTLAND____CComponent() : XCTLLogicGateComponent (Combination::all) {}
XCTLAND____CComponent::~XCTLAND____CComponent() = default;

XCTLOR_____CComponent::XCTLOR_____CComponent() : XCTLLogicGateComponent (Combination::any) {}
XCTLOR_____CComponent::~XCTLOR_____CComponent() = default;

XCTLXOR____CComponent::XCTLXOR____CComponent() : XCTLLogicGateComponent (Combination::odd) {}
XCTLXOR____CComponent::~XCTLXOR____CComponent() = default;

//==============================================================================
XCTLNOT____CComponent::XCTLNOT____CComponent() = default;

XCTLNOT____CComponent::~XCTLNOT____CComponent()
{
    XCTLNOT____CComponent::XcleanupProcessControl();
}

void XCTLNOT____CComponent::XinitializeProcessControl()
{
    XCTLNOT____CComponent::XcleanupProcessControl();

    const int channels = XgetNumberOfInputConnection();
    inputStates.assign ((size_t) channels, false);
    outputStates.assign ((size_t) channels, false);
    for (int i = 0; i < channels; ++i)
    {
        inputStates[(size_t) i] = XCTLLogicValues::XreadState (*this, C_stateModuleType, (uint8) i, XCTLLogicValues::C_inState);
        outputStates[(size_t) i] = XCTLLogicValues::XreadState (*this, C_stateModuleType, (uint8) i, XCTLLogicValues::C_outState);
    }

    XCTLLogicValues::XbuildChannelTargets (*this, inputTargets, channels, C_stateModuleType, XCTLLogicValues::C_inState);
    XCTLLogicValues::XbuildChannelTargets (*this, outputTargets, channels, C_stateModuleType, XCTLLogicValues::C_outState);

    XCTLCompilableComponent::XinitializeProcessControl();
}

void XCTLNOT____CComponent::XcleanupProcessControl()
{
    inputTargets.clear();
    outputTargets.clear();
    inputStates.clear();
    outputStates.clear();
    XCTLCompilableComponent::XcleanupProcessControl();
}

void XCTLNOT____CComponent::XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                                   Array<String*>& reportTargets, StringArray& reportValues)
{
    const ScopedLock pass (xgetModuleLock());

    const int channels = jmin (XgetNumberOfInputConnection(), XgetNumberOfOutputConnection(), (int) inputStates.size());

    for (int i = 0; i < channels; ++i)
    {
        const int buffer = XgetInputIOBuffer (i);
        if (buffer < 0 || ! validFlags[buffer] || ! updatedFlags[buffer])
            continue;

        const bool x = XCTLLogicValues::XinputTruth (valueTable, buffer);
        if (x != inputStates[(size_t) i])
        {
            inputStates[(size_t) i] = x;
            XCTLLogicValues::Xreport (reportTargets, reportValues, inputTargets[i], x);
        }

        outputStates[(size_t) i] = ! x;
        XCTLLogicValues::XwriteOutput (valueTable, validFlags, updatedFlags, XCTLLogicValues::XoutputBuffer (*this, i), ! x);
        XCTLLogicValues::Xreport (reportTargets, reportValues, outputTargets[i], ! x);
    }

    XCTLCompilableComponent::XprocessControlModule (valueTable, validFlags, updatedFlags, passArgument, reportTargets, reportValues);
}
