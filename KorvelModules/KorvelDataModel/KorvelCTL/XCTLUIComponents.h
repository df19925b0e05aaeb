#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelCTL/XCTLCompilableComponent.h"

/*  The blocks that tie the logic to a control of a panel. Each holds the control's state as a
    module-wide parameter, set from the network; an updated input moves the control (and, unless
    the block is set to "Input update UI only", the output), and without one the control's state
    moves to the output.

    Every parameter is module-wide: writes to any channel but 255 are not theirs. */

/*  Toggle on/off button. */
class XCTLUIBTN__CComponent : public XCTLCompilableComponent
{
public:
    XCTLUIBTN__CComponent() = default;
    ~XCTLUIBTN__CComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    void XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                Array<String*>& reportTargets, StringArray& reportValues) override;
    void XupdateModuleParamFromNetwork (uint8 channel, uint8 aux, uint8 parameterID, String& valueText) override;

private:
    String inputTarget, outputTarget, currentTarget;
    bool inputState = false, outputState = false, currentState = false;
    int buttonType = 0;   // kept for the panel; a pass does not use it
    bool uiOnly = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCTLUIBTN__CComponent)
};

/*  Momentary on/off button: no input; the current state set from the network goes to the output. */
class XCTLUIMBTN_CComponent : public XCTLCompilableComponent
{
public:
    XCTLUIMBTN_CComponent() = default;
    ~XCTLUIMBTN_CComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    void XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                Array<String*>& reportTargets, StringArray& reportValues) override;
    void XupdateModuleParamFromNetwork (uint8 channel, uint8 aux, uint8 parameterID, String& valueText) override;

private:
    String outputTarget, currentTarget;
    bool outputState = false, currentState = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCTLUIMBTN_CComponent)
};

/*  What the slider and the radio button share: a number mapped onto a position 0 to 1000
    between the zero end ("Range High Value") and the full end ("Range Low Value"). */
class XCTLUIPositionBlock : public XCTLCompilableComponent
{
public:
    ~XCTLUIPositionBlock() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    void XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                Array<String*>& reportTargets, StringArray& reportValues) override;
    void XupdateModuleParamFromNetwork (uint8 channel, uint8 aux, uint8 parameterID, String& valueText) override;

    // The position of v: 0 at or below the zero end, 1000 at or past the full end, linear
    // between; a value without a position (NaN, or ends that give none) is at 0.
    static int XpositionOf (double v, double zeroEnd, double fullEnd) noexcept;

protected:
    // With `onlyWhenPending` the control's state moves to the output only in a pass that a
    // network write or an initialisation asked for.
    explicit XCTLUIPositionBlock (bool onlyWhenPending) : stateOnlyWhenPending (onlyWhenPending) {}

private:
    const bool stateOnlyWhenPending;
    String inputTarget, outputTarget, currentTarget;
    double inputValue = 0.0, outputValue = 0.0;
    double zeroEnd = 0.0, fullEnd = 0.0;
    int position = 0;
    bool uiOnly = false;

    JUCE_DECLARE_NON_COPYABLE (XCTLUIPositionBlock)
};

/*  Slider: without an updated input, every pass it is given moves the control's state to the
    output when the output's value is not at the control's position. */
class XCTLUISLID_CComponent : public XCTLUIPositionBlock
{
public:
    XCTLUISLID_CComponent() : XCTLUIPositionBlock (false) {}

    JUCE_LEAK_DETECTOR (XCTLUISLID_CComponent)
};

/*  Radio button: the slider, except that a pass without an updated input of its own moves
    nothing unless a network write or an initialisation asked for it. */
class XCTLUIRBTN_CComponent : public XCTLUIPositionBlock
{
public:
    XCTLUIRBTN_CComponent() : XCTLUIPositionBlock (true) {}

    JUCE_LEAK_DETECTOR (XCTLUIRBTN_CComponent)
};
