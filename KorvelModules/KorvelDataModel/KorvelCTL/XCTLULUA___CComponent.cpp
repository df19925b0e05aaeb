/*
 * Runs a user's Lua script as a block of the control logic. A pass gathers the updated inputs and,
 * if there was one, hands all input values to the script in a table; the script returns a table of
 * outputs and a debug string, and only outputs that differ from their last value go to the
 * buffers. The Lua blocks share one state behind one lock, taken inside the block's own module
 * lock, so their scripts run one after another. The Lua stack has to be empty between runs, and
 * each way out of a run that finds a state empties it. Pins are numbered logic first, then
 * numeric, then binary, and the names, the loops and the buffers all rely on that order.
 */
#include "KorvelDataModel/KorvelCTL/XCTLULUA___CComponent.h"

#include "KorvelLuaDriver/XLuaSandbox.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"

#include <lua.hpp>

#include <cstring>
#include <limits>

// These texts reach the user through `failure`, which a failed pass reports as the debug text. The
// load and call texts are followed by Lua's own message.
const String XCTLULUA___CComponent::C_stackErrorText =
    "Error : Lua stack error! Stack not empty when starting the script!\n\nScript aborted!";
const String XCTLULUA___CComponent::C_loadErrorText =
    "Error : Lua LoadString error detected in Script!\n\nScript aborted!\n";
const String XCTLULUA___CComponent::C_callErrorText =
    "Error : Lua pcall error detected in Script!\n\nScript aborted!\n";
// Followed by one of the next two texts, depending on which of the two results was missing.
const String XCTLULUA___CComponent::C_shapeErrorText =
    "Error : Expecting script to return a table and a debug string!\n";
const String XCTLULUA___CComponent::C_noDebugStringText = "Debug string not found!";
const String XCTLULUA___CComponent::C_noTableText = "Table not found!";
const String XCTLULUA___CComponent::C_noStateText =
    "Error : Lua state could not be made!\n\nScript aborted!";

namespace
{
    // The state all Lua blocks share, its lock and the bounds of the next state made. Made at
    // first use, so that no other static's initialisation can meet it unmade.
    struct XSharedLua
    {
        CriticalSection lock;
        std::unique_ptr<XLuaSandbox> sandbox;
        XLuaDriverSettings settings = XCTLULUA___CComponent::XgetDefaultLuaSettings();
    };

    XSharedLua& xsharedLua()
    {
        // A function's static is made once even when several threads come here first.
        static XSharedLua shared;
        return shared;
    }

    const char* const C_luaLogicSuffix = "_Logic";
    const char* const C_luaNumericSuffix = "_Numeric";
    const char* const C_luaBinarySuffix = "_Binary";

    // The names of one direction's pins: the place among that direction's pins and the kind.
    void xbuildLuaPinNames (StringArray& names, int logic, int numeric, int binary)
    {
        // The number runs on across the kinds: two logic pins, one numeric and one binary give
        // 1_Logic, 2_Logic, 3_Numeric and 4_Binary. So the name of the pin at zero-based place p
        // is names[p].
        names.clear();
        int k = 1;

        for (int j = 0; j < logic; ++j)
            names.add (String (k++) + C_luaLogicSuffix);

        for (int j = 0; j < numeric; ++j)
            names.add (String (k++) + C_luaNumericSuffix);

        for (int j = 0; j < binary; ++j)
            names.add (String (k++) + C_luaBinarySuffix);
    }

    // A name as the bytes the script sees.
    void xpushLuaName (lua_State* state, const String& name)
    {
        // lua_pushlstring copies the bytes, so the name's text need not outlive the call.
        const char* text = name.toRawUTF8();
        lua_pushlstring (state, text, std::strlen (text));
    }

    // The blocks' points are few; a count past this is a damaged file, not a block.
    constexpr int C_maxLuaPinCount = 256;

    int xluaPinCount (int count)
    {
        // -3 becomes 0 and 300 becomes 256. A negative count would turn into a huge size in the
        // casts to size_t at initialisation.
        return jlimit (0, C_maxLuaPinCount, count);
    }
}

XCTLULUA___CComponent::XCTLULUA___CComponent() = default;

XCTLULUA___CComponent::~XCTLULUA___CComponent()
{
    xcleanup();
}

//==============================================================================
XLuaDriverSettings XCTLULUA___CComponent::XgetDefaultLuaSettings()
{
    // The driver scripts' bounds: a pass is one call into the script.
    return XLuaDriverSettings();
}

void XCTLULUA___CComponent::XsetLuaSettings (const XLuaDriverSettings& settings)
{
    // A state that exists already is not remade here; for new bounds to take hold, XcleanupLua has
    // to drop it first.
    auto& shared = xsharedLua();
    const ScopedLock guard (shared.lock);
    shared.settings = settings;
}

void XCTLULUA___CComponent::XinitializeLua()
{
    // Makes the state ahead of the first pass. The result is not needed: after a failure the
    // pointer is null again, and the next run tries once more.
    auto& shared = xsharedLua();
    const ScopedLock guard (shared.lock);
    xobtainSandbox();
}

void XCTLULUA___CComponent::XcleanupLua()
{
    // Waits for a running script, since xrunScript holds this lock for its whole run. A later run
    // makes a new state.
    auto& shared = xsharedLua();
    const ScopedLock guard (shared.lock);
    shared.sandbox.reset();
}

XLuaSandbox* XCTLULUA___CComponent::xobtainSandbox()
{
    // Called with the shared lock held.
    auto& shared = xsharedLua();

    // The pointer returned is good only while the caller holds the lock, because XcleanupLua may
    // delete the sandbox as soon as it is free.
    if (shared.sandbox == nullptr)
    {
        shared.sandbox = std::make_unique<XLuaSandbox> (shared.settings, nullptr);

        // A sandbox without a state is dropped at once, so null is the one sign of failure for
        // callers.
        if (shared.sandbox->XgetState() == nullptr)
        {
            XLogger::Xlog (XLogLevelError, "XCTLULUA___CComponent::XinitializeLua: the Lua state could not be made");
            shared.sandbox.reset();
        }
    }

    return shared.sandbox.get();
}

//==============================================================================
void XCTLULUA___CComponent::XinitializeProcessControl()
{
    // xcleanup takes this lock again, which JUCE's CriticalSection allows on the same thread.
    const ScopedLock guard (xgetModuleLock());
    xcleanup();

    logicInputCount = xluaPinCount (XgetUserInputCount (KorvelIOTypeCTLLogic));
    numericInputCount = xluaPinCount (XgetUserInputCount (KorvelIOTypeCTLNumeric));
    binaryInputCount = xluaPinCount (XgetUserInputCount (KorvelIOTypeCTLByteStream));
    logicOutputCount = xluaPinCount (XgetUserOutputCount (KorvelIOTypeCTLLogic));
    numericOutputCount = xluaPinCount (XgetUserOutputCount (KorvelIOTypeCTLNumeric));
    binaryOutputCount = xluaPinCount (XgetUserOutputCount (KorvelIOTypeCTLByteStream));

    // The start values matter for the outputs: a run writes only what differs from them, so a
    // script whose first result for a numeric output is 0 writes nothing, while 5 is written and
    // marked as updated.
    logicInputs.assign ((size_t) logicInputCount, false);
    numericInputs.assign ((size_t) numericInputCount, 0.0);
    binaryInputs.assign ((size_t) binaryInputCount, MemoryBlock());
    logicOutputs.assign ((size_t) logicOutputCount, false);
    numericOutputs.assign ((size_t) numericOutputCount, 0.0);
    binaryOutputs.assign ((size_t) binaryOutputCount, MemoryBlock());

    // Needs the limited counts from above, so that there is one name for each entry of the value
    // arrays.
    xbuildLuaPinNames (inputNames, logicInputCount, numericInputCount, binaryInputCount);
    xbuildLuaPinNames (outputNames, logicOutputCount, numericOutputCount, binaryOutputCount);

    errorTarget = XgenerateTargetString (C_stateModuleType, C_moduleChannel, 0, C_scriptErrorParameter);
    debugTarget = XgenerateTargetString (C_stateModuleType, C_moduleChannel, 0, C_debugLogParameter);

    // The stored text carries its line breaks escaped; they are put back before Lua sees the
    // script.
    script = XUtility::XreplaceEscapedCRtoStringCR (XreadTextSetting (C_settingModuleType, C_scriptBodyParameter));
    scriptError = false;
    debugText.clear();

    XCTLCompilableUserDefinedComponent::XinitializeProcessControl();
}

void XCTLULUA___CComponent::XcleanupProcessControl()
{
    xcleanup();
}

void XCTLULUA___CComponent::xcleanup()
{
    const ScopedLock guard (xgetModuleLock());

    logicInputs.clear();
    numericInputs.clear();
    binaryInputs.clear();
    logicOutputs.clear();
    numericOutputs.clear();
    binaryOutputs.clear();
    // Cleared together with the arrays they bound. A pass after a cleanup therefore finds no
    // inputs and does not run the script.
    logicInputCount = numericInputCount = binaryInputCount = 0;
    logicOutputCount = numericOutputCount = binaryOutputCount = 0;
    script.clear();
    debugText.clear();
    scriptError = false;
    inputNames.clear();
    outputNames.clear();

    XCTLCompilableUserDefinedComponent::XcleanupProcessControl();
}

void XCTLULUA___CComponent::XupdateModuleParamFromNetwork (uint8 channel, uint8 aux, uint8 parameterID, String& valueText)
{
    if (channel != C_moduleChannel || parameterID != C_scriptBodyParameter)
        return;

    const ScopedLock guard (xgetModuleLock());
    // Only stored here. The text is loaded anew at each run, so a new script first takes effect in
    // the next pass that has an updated input.
    script = XUtility::XreplaceEscapedCRtoStringCR (valueText);
    XCTLCompilableUserDefinedComponent::XupdateModuleParamFromNetwork (channel, aux, parameterID, valueText);
}

//==============================================================================
void XCTLULUA___CComponent::XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags,
                                                   int passArgument, Array<String*>& reportTargets,
                                                   StringArray& reportValues)
{
    // Held for the whole pass, the script's run included, so neither the script text nor the
    // arrays can change under xrunScript.
    const ScopedLock guard (xgetModuleLock());

    // Only the updated flag says whether an input is taken; a byte-stream input whose value holds
    // no byte block is passed over.
    bool any = false;
    // Counts on through all three loops and moves for each input, taken or not. With two logic
    // inputs and one numeric, the numeric one is point 2.
    int point = 0;

    const auto updatedValue = [&] (int inputPoint) -> var*
    {
        const int buffer = XgetInputIOBuffer (inputPoint);

        // A null result means "nothing new", whether the input has no buffer, was not updated, or
        // has no value behind it.
        if (buffer < 0 || ! updatedFlags[buffer])
            return nullptr;

        return valueTable[buffer];
    };

    for (int j = 0; j < logicInputCount; ++j)
        if (auto* value = updatedValue (point++))
        {
            // An input that is not updated keeps its earlier value in the array, so the script
            // gets a full set and not just the changes.
            logicInputs[(size_t) j] = (bool) *value;
            any = true;
        }

    for (int j = 0; j < numericInputCount; ++j)
        if (auto* value = updatedValue (point++))
        {
            numericInputs[(size_t) j] = (double) *value;
            any = true;
        }

    for (int j = 0; j < binaryInputCount; ++j)
        if (auto* value = updatedValue (point++))
            if (auto* bytes = value->getBinaryData())
            {
                binaryInputs[(size_t) j] = *bytes;
                any = true;
            }

    if (! any)
    {
        // Without new input the script is not run, and the outputs keep their values and flags.
        XCTLCompilableUserDefinedComponent::XprocessControlModule (valueTable, validFlags, updatedFlags, passArgument,
                                                                   reportTargets, reportValues);
        return;
    }

    // The outputs the script changed: the place among the outputs and the new value.
    Array<std::pair<int, var>> written;
    String failure, debug;

    if (! xrunScript (failure, debug, written))
    {
        // The pending flag keeps its value: the base step does not run.
        debugText = failure;
        scriptError = true;
        // Reported at each failing pass, even when the text is the same as before. The output
        // buffers are left as they were.
        xreport (reportTargets, reportValues, errorTarget, XUtility::C_string1);
        xreport (reportTargets, reportValues, debugTarget, debugText);
        return;
    }

    for (const auto& output : written)
    {
        const int buffer = XgetOutputIOBuffer (output.first);

        if (buffer < 0 || valueTable[buffer] == nullptr)
            continue;

        *valueTable[buffer] = output.second;
        // Only outputs that changed are marked as updated, so blocks that go by the updated flag
        // do not react to a repeated value.
        validFlags[buffer] = true;
        updatedFlags[buffer] = true;
    }

    // The error parameter goes back only in the first good run after a failure; good runs after
    // that do not report it again.
    if (scriptError)
    {
        scriptError = false;
        xreport (reportTargets, reportValues, errorTarget, XUtility::C_string0);
    }

    // After a failure `debugText` holds the error text, so the script's own string is reported
    // again even if it is the one from before the failure.
    if (debug != debugText)
    {
        debugText = debug;
        xreport (reportTargets, reportValues, debugTarget, debugText);
    }

    XCTLCompilableUserDefinedComponent::XprocessControlModule (valueTable, validFlags, updatedFlags, passArgument,
                                                               reportTargets, reportValues);
}

void XCTLULUA___CComponent::xreport (Array<String*>& reportTargets, StringArray& reportValues, String& target,
                                     const String& value)
{
    // The list holds the address of a member string, not a copy, so the block must outlive the use
    // of the lists. Both lists grow together: entry i of one belongs to entry i of the other.
    reportTargets.add (&target);
    reportValues.add (value);
}

bool XCTLULUA___CComponent::xrunScript (String& failure, String& debug, Array<std::pair<int, var>>& written)
{
    // Held until the results have been read, since they lie on the stack that all blocks share.
    auto& shared = xsharedLua();
    const ScopedLock sharedGuard (shared.lock);

    // Made here when no one made it before the first pass.
    auto* sandbox = xobtainSandbox();

    if (sandbox == nullptr)
    {
        failure = C_noStateText;
        return false;
    }

    auto* state = sandbox->XgetState();

    // Values left on the stack would shift the places of the results. This run is given up, but
    // the emptied stack lets the next one start.
    if (lua_gettop (state) != 0)
    {
        failure = C_stackErrorText;
        lua_settop (state, 0);
        return false;
    }

    // The whole run is one call into the script: its deadline starts before the load, and a
    // bound met anywhere in it is this run's own.
    const int outerHostWork = sandbox->XsuspendHostWork();
    sandbox->XbeginCall();

    // Text only: a precompiled chunk never reaches the interpreter. Named by its own text, as a
    // string chunk is.
    const char* text = script.toRawUTF8();
    bool ran = false;
    String message;

    // Leaves one value on the stack either way: the compiled chunk, or the error message.
    if (luaL_loadbufferx (state, text, std::strlen (text), text, "t") != LUA_OK)
    {
        const XLuaSandbox::XHostWork reading (state);
        xgetStringFromStack (state, message);
        failure = C_loadErrorText + message;
    }
    else
    {
        // The stack goes from chunk to function, chunk, block. The input table is built inside
        // this function, under lua_pcall, so that an error raised while pushing comes back as a
        // result and does not reach Lua's panic handler.
        lua_pushcfunction (state, &XCTLULUA___CComponent::xcallWithInputs);
        lua_insert (state, -2);
        lua_pushlightuserdata (state, this);

        if (lua_pcall (state, 2, 2, 0) != LUA_OK)
        {
            const XLuaSandbox::XHostWork reading (state);
            xgetStringFromStack (state, message);
            // The message stays empty when the script raised something other than a string or a
            // number, such as a table.
            failure = C_callErrorText + message;
        }
        else
        {
            ran = true;
        }
    }

    sandbox->XendCall();
    // An error of the host's own pushing may have jumped past the end of its host work.
    sandbox->XresumeHostWork (outerHostWork);

    if (! ran)
    {
        // A bound that ended the run says so in its own line after Lua's message.
        if (sandbox->XgetBoundError().isNotEmpty())
            failure << "\n" << sandbox->XgetBoundError().trimEnd();

        // Also drops whatever the failed load or call left behind.
        lua_settop (state, 0);
        return false;
    }

    // Read as the host's work: nothing here runs script code (the table is read raw), and no
    // allocation is refused, so nothing raises an error outside protection.
    bool shaped = false;
    {
        const XLuaSandbox::XHostWork reading (state);

        // Two results are always there, because Lua fills missing ones with nil. A number passes
        // as the debug string: 42 is read as "42".
        shaped = lua_gettop (state) == 2 && lua_type (state, -2) == LUA_TTABLE && lua_isstring (state, -1) != 0;

        if (! shaped)
        {
            // When both results are wrong, the missing table is the one named.
            failure = C_shapeErrorText + (lua_type (state, -2) == LUA_TTABLE ? C_noDebugStringText : C_noTableText);
        }
        else
        {
            // Takes the string off the stack, which puts the table on top, where the field readers
            // below expect it. They must not run before this.
            xgetStringFromStack (state, debug);
            debug = XUtility::XreplaceEscapedCRtoStringCR (debug);

            int point = 0;

            for (int j = 0; j < logicOutputCount; ++j, ++point)
            {
                bool value = false;

                // A field that is missing or of another type leaves its output alone: the number 1
                // under 1_Logic is not taken for true.
                if (xgetLogicFieldFromTable (state, outputNames[point], value) && value != logicOutputs[(size_t) j])
                {
                    // The comparison is with the last value the script gave, so this has to be
                    // kept along with the written list.
                    logicOutputs[(size_t) j] = value;
                    written.add ({ point, var (value) });
                }
            }

            for (int j = 0; j < numericOutputCount; ++j, ++point)
            {
                double value = 0.0;

                // A NaN differs from everything, itself included.
                if (xgetNumericFieldFromTable (state, outputNames[point], value) && ! (value == numericOutputs[(size_t) j]))
                {
                    // As a result, a script that returns NaN has this output written at each run,
                    // while an unchanged ordinary number is written once.
                    numericOutputs[(size_t) j] = value;
                    written.add ({ point, var (value) });
                }
            }

            for (int j = 0; j < binaryOutputCount; ++j, ++point)
            {
                MemoryBlock value;

                if (xgetBinaryFieldFromTable (state, outputNames[point], value) && value != binaryOutputs[(size_t) j])
                {
                    binaryOutputs[(size_t) j] = value;
                    written.add ({ point, var (value) });
                }
            }
        }

        lua_settop (state, 0);
    }

    return shaped;
}

int XCTLULUA___CComponent::xcallWithInputs (lua_State* state)
{
    // Stack: the chunk, the block.
    auto* block = static_cast<XCTLULUA___CComponent*> (lua_touserdata (state, 2));
    // Drops the block's pointer, leaving the chunk alone so that the input table pushed next
    // becomes its one argument.
    lua_settop (state, 1);

    {
        // The scope ends before lua_call, so that only the pushing counts as the host's work and
        // the script itself runs under its bounds.
        const XLuaSandbox::XHostWork pushing (state);
        block->xpushInputTable (state);
    }

    // Not protected here: an error in the script goes up to the lua_pcall in xrunScript. Extra
    // results are cut and missing ones become nil.
    lua_call (state, 1, 2);
    return 2;
}

void XCTLULUA___CComponent::xpushInputTable (lua_State* state)
{
    // The table stays on top throughout, as each setter removes the value it pushed. With one
    // logic and one numeric input, the script sees the keys 1_Logic and 2_Numeric, holding false
    // and 0 until an update has been taken.
    lua_createtable (state, 0, 0);
    int point = 0;

    for (int j = 0; j < logicInputCount; ++j)
        xsetLogicFieldToTable (state, inputNames[point++], logicInputs[(size_t) j]);

    for (int j = 0; j < numericInputCount; ++j)
        xsetNumericFieldToTable (state, inputNames[point++], numericInputs[(size_t) j]);

    for (int j = 0; j < binaryInputCount; ++j)
        xsetBinaryFieldToTable (state, inputNames[point++], binaryInputs[(size_t) j]);
}

//==============================================================================
// The table lies just below the pushed value; a fresh table without a metatable, so the store
// runs no script code.
void XCTLULUA___CComponent::xsetLogicFieldToTable (lua_State* state, const String& name, bool value)
{
    lua_pushboolean (state, value ? 1 : 0);
    // lua_setfield removes the value, so the table is on top again for the next field.
    lua_setfield (state, -2, name.toRawUTF8());
}

void XCTLULUA___CComponent::xsetNumericFieldToTable (lua_State* state, const String& name, double value)
{
    lua_pushnumber (state, (lua_Number) value);
    lua_setfield (state, -2, name.toRawUTF8());
}

void XCTLULUA___CComponent::xsetBinaryFieldToTable (lua_State* state, const String& name, const MemoryBlock& bytes)
{
    // Pushed with its length, so zero bytes inside the block reach the script.
    lua_pushlstring (state, static_cast<const char*> (bytes.getData()), bytes.getSize());
    lua_setfield (state, -2, name.toRawUTF8());
}

// The table lies at the top. Read raw: a metatable that the script gave the table it returned
// (an __index that raises or never returns) is never consulted.
bool XCTLULUA___CComponent::xgetLogicFieldFromTable (lua_State* state, const String& name, bool& value)
{
    xpushLuaName (state, name);
    // The key is on top, so the table is at -2; lua_rawget replaces the key with the field's value
    // and returns its type, nil for a missing field.
    const bool found = lua_rawget (state, -2) == LUA_TBOOLEAN;

    if (found)
        value = lua_toboolean (state, -1) != 0;

    // Removes the value, found or not, and brings the table back to the top for the next reader.
    lua_settop (state, -2);
    return found;
}

bool XCTLULUA___CComponent::xgetNumericFieldFromTable (lua_State* state, const String& name, double& value)
{
    xpushLuaName (state, name);
    // The type has to be a number: the string "5" is not converted. Lua integers are accepted and
    // become doubles.
    const bool found = lua_rawget (state, -2) == LUA_TNUMBER;

    if (found)
        value = (double) lua_tonumberx (state, -1, nullptr);

    lua_settop (state, -2);
    return found;
}

bool XCTLULUA___CComponent::xgetBinaryFieldFromTable (lua_State* state, const String& name, MemoryBlock& bytes)
{
    xpushLuaName (state, name);
    const bool found = lua_rawget (state, -2) == LUA_TSTRING;

    if (found)
    {
        size_t length = 0;
        const char* data = lua_tolstring (state, -1, &length);
        // Copied before the value leaves the stack, as Lua may free the string's bytes after that.
        bytes.replaceAll (data, length);
    }

    lua_settop (state, -2);
    return found;
}

bool XCTLULUA___CComponent::xgetStringFromStack (lua_State* state, String& text)
{
    if (lua_gettop (state) == 0)
        return false;

    bool found = false;

    if (lua_isstring (state, -1) != 0)
    {
        // lua_tolstring turns a number into a string in place, which can allocate; the callers
        // therefore read within host work.
        size_t length = 0;
        const char* bytes = lua_tolstring (state, -1, &length);
        // UTF-8 with each invalid sequence replaced, up to the first zero byte.
        text = XUtility::XdecodeUTF8 (bytes, (int) jmin (length, (size_t) std::numeric_limits<int>::max()));
        found = true;
    }

    // Takes the value off even when it was no string, in which case `text` is left unchanged.
    lua_settop (state, -2);
    return found;
}

//==============================================================================
bool XCTLULUA___CComponent::XhasScriptError() const
{
    // The cast is needed because the lock is reached through a non-const method. The call waits
    // for a pass in progress, its script included.
    const ScopedLock guard (const_cast<XCTLULUA___CComponent*> (this)->xgetModuleLock());
    return scriptError;
}

String XCTLULUA___CComponent::XgetDebugText() const
{
    // The copy to return is made before the lock is released.
    const ScopedLock guard (const_cast<XCTLULUA___CComponent*> (this)->xgetModuleLock());
    return debugText;
}

String XCTLULUA___CComponent::XgetScript() const
{
    // This is the text as it is run, with its line breaks restored.
    const ScopedLock guard (const_cast<XCTLULUA___CComponent*> (this)->xgetModuleLock());
    return script;
}

StringArray XCTLULUA___CComponent::XgetInputNames() const
{
    // In pin order, so entry p names the input at point p; empty after a cleanup.
    const ScopedLock guard (const_cast<XCTLULUA___CComponent*> (this)->xgetModuleLock());
    return inputNames;
}

StringArray XCTLULUA___CComponent::XgetOutputNames() const
{
    const ScopedLock guard (const_cast<XCTLULUA___CComponent*> (this)->xgetModuleLock());
    return outputNames;
}
