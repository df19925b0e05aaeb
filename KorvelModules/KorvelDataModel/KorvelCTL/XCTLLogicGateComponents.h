#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelCTL/XCTLCompilableComponent.h"
#include <vector>

// The state parameters the logic blocks share (their reading and writing is XCTLBlockValues').
struct XCTLLogicValues
{
    // The parameters of a gate's input and output states.
    static constexpr uint8 C_inState = 0;
    static constexpr uint8 C_outState = 1;
};

/*  AND, OR and exclusive OR: 2 to 64 logic inputs reduced to one output. The output is written
    and reported in every pass in which every input is valid and at least one was updated; each
    input whose value differs from the last one seen is reported first, in point order. */
class XCTLLogicGateComponent : public XCTLCompilableComponent
{
public:
    ~XCTLLogicGateComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    void XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                Array<String*>& reportTargets, StringArray& reportValues) override;

protected:
    enum class Combination { all, any, odd };
    explicit XCTLLogicGateComponent (Combination combination);

private:
    const Combination combination;
    OwnedArray<String> inputTargets;
    String outputTarget;
    std::vector<bool> inputStates;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCTLLogicGateComponent)
};

class XCTLAND____CComponent : public XCTLLogicGateComponent
{
public:
    XCTLAND____CComponent();
    ~XCTLAND____CComponent() override;
};

class XCTLOR_____CComponent : public XCTLLogicGateComponent
{
public:
    XCTLOR_____CComponent();
    ~XCTLOR_____CComponent() override;
};

class XCTLXOR____CComponent : public XCTLLogicGateComponent
{
public:
    XCTLXOR____CComponent();
    ~XCTLXOR____CComponent() override;
};

/*  NOT: 1 to 64 channels, each inverting its input onto its own output in every pass in which
    the input is valid and updated; per channel the changed input is reported, then the output. */
class XCTLNOT____CComponent : public XCTLCompilableComponent
{
public:
    XCTLNOT____CComponent();
    ~XCTLNOT____CComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    void XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                Array<String*>& reportTargets, StringArray& reportValues) override;

private:
    OwnedArray<String> inputTargets;
    OwnedArray<String> outputTargets;
    std::vector<bool> inputStates;
    std::vector<bool> outputStates;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCTLNOT____CComponent)
};
