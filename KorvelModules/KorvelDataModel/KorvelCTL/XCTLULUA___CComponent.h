#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelCTL/XCTLCompilableUserDefinedComponent.h"
#include "KorvelLuaDriver/XLuaDriverSettings.h"

#include <memory>
#include <utility>
#include <vector>

struct lua_State;
class XLuaSandbox;

/*  The user-programmable block of a control schematic: its user chooses how many logic, numeric
    and byte-stream inputs and outputs it has, and a Lua script computes the outputs from the
    inputs. A pass in which an input was updated hands every input value to the script in one
    table (keys "1_Logic", "2_Numeric", "3_Binary" ...: the pin's place among the inputs and its
    kind), runs it, and writes the values of the table it returns to the outputs; the debug text
    it returns and an error flag are reported as parameters of the block.

    The script comes from the schematic file and from the network, so it runs in a sandbox (the
    Lua driver scripts' one: no io, no os.execute, no require, bounded in time and memory) and
    never with the full standard libraries. Everything the host does with the state after the
    script returned reads raw and allocates as host work, so neither a metamethod of the script
    nor a refused allocation can raise an error outside protection.

    All Lua blocks share one interpreter state, made on demand at the first pass that needs it;
    scripts may leave globals there for each other. The state is guarded by a lock of its own,
    held for the whole script run of a pass, so passes of different blocks on different threads
    take turns. A pass takes its module lock first and the state's lock second; nothing takes
    them in the other order. */
class XCTLULUA___CComponent : public XCTLCompilableUserDefinedComponent
{
public:
    XCTLULUA___CComponent();
    ~XCTLULUA___CComponent() override;

    //==============================================================================
    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    void XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                Array<String*>& reportTargets, StringArray& reportValues) override;
    void XupdateModuleParamFromNetwork (uint8 channel, uint8 aux, uint8 parameterID, String& valueText) override;

    //==============================================================================
    // The shared state. XinitializeLua makes it unless there is one; XcleanupLua closes it, after
    // which the next XinitializeLua (or the next pass) makes a fresh one. Both wait for a script
    // run in progress to end.
    static void XinitializeLua();
    static void XcleanupLua();
    // The bounds of the next state made (time of one script run, memory of the whole state).
    static void XsetLuaSettings (const XLuaDriverSettings& settings);
    // The bounds a state has unless a test sets others.
    static XLuaDriverSettings XgetDefaultLuaSettings();

    //==============================================================================
    // The parameters of the block (module-wide, aux 0).
    static constexpr uint8 C_scriptBodyParameter = 0;    // module type 0
    static constexpr uint8 C_scriptErrorParameter = 1;   // module type 9
    static constexpr uint8 C_debugLogParameter = 2;      // module type 9

    static const String C_stackErrorText;
    static const String C_loadErrorText;
    static const String C_callErrorText;
    static const String C_shapeErrorText;
    static const String C_noDebugStringText;
    static const String C_noTableText;
    static const String C_noStateText;

    // What the pass keeps; for tests and the block's view.
    bool XhasScriptError() const;
    String XgetDebugText() const;
    String XgetScript() const;
    StringArray XgetInputNames() const;
    StringArray XgetOutputNames() const;

private:
    // The block's own clean-up; the destructor runs it too.
    void xcleanup();

    // Table and stack operations on the shared state; the table lies just below the top.
    void xsetLogicFieldToTable (lua_State* state, const String& name, bool value);
    void xsetNumericFieldToTable (lua_State* state, const String& name, double value);
    void xsetBinaryFieldToTable (lua_State* state, const String& name, const MemoryBlock& bytes);
    bool xgetLogicFieldFromTable (lua_State* state, const String& name, bool& value);
    bool xgetNumericFieldFromTable (lua_State* state, const String& name, double& value);
    bool xgetBinaryFieldFromTable (lua_State* state, const String& name, MemoryBlock& bytes);
    static bool xgetStringFromStack (lua_State* state, String& text);

    // Runs the script with the input table; answers false with the failure text in `failure`,
    // else the debug text the script returned and the outputs it changed (place among the
    // outputs, new value), which the output arrays hold already.
    bool xrunScript (String& failure, String& debug, Array<std::pair<int, var>>& written);
    // The protected entry: builds the input table as host work and calls the chunk with it.
    static int xcallWithInputs (lua_State* state);
    void xpushInputTable (lua_State* state);
    void xreport (Array<String*>& reportTargets, StringArray& reportValues, String& target, const String& value);

    static XLuaSandbox* xobtainSandbox();

    String errorTarget;
    String debugTarget;
    String script;
    bool scriptError = false;
    String debugText;

    std::vector<bool> logicInputs, logicOutputs;
    std::vector<double> numericInputs, numericOutputs;
    std::vector<MemoryBlock> binaryInputs, binaryOutputs;
    StringArray inputNames, outputNames;

    int logicInputCount = 0, numericInputCount = 0, binaryInputCount = 0;
    int logicOutputCount = 0, numericOutputCount = 0, binaryOutputCount = 0;

    JUCE_LEAK_DETECTOR (XCTLULUA___CComponent)
};
