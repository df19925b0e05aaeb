#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelCTL/XCTLULUA___CComponent.h"
#include "CTLLuaFuzzBounds.h"
#include "FuzzDefinitions.h"
#include "KorvelUtility/XUtility.h"
#include <cstdint>
#include <string>
#include <vector>

// Bytes as the "Script Body" of a Lua script block, as a schematic file or a network write may
// bring one: the block with two pins of each kind in and out runs it for three passes with
// changing inputs (the second pass after the script came again from the network). Whatever the
// script does, every pass either succeeds or reports exactly the error flag and a text, and the
// shared state then still runs a plain script.
//
// The input may end with a line "--bytes--" and the bytes after it: the value of the first
// byte-stream input.
namespace
{
    // The block with its buffers set as a compile sets them: inputs from buffer 2, then outputs.
    class XFuzzLuaBlock : public XCTLULUA___CComponent
    {
    public:
        int XsetBuffers()
        {
            int buffer = 2;

            for (int i = 0; i < XgetNumberOfInputConnection(); ++i)
                xsetInputIOBuffer (i, buffer++);

            for (int i = 0; i < XgetNumberOfOutputConnection(); ++i)
                xsetOutputIOBuffer (i, buffer++);

            return buffer;
        }
    };

    constexpr int C_pinsPerKind = 2;
    const int C_kinds[] = { KorvelIOTypeCTLLogic, KorvelIOTypeCTLNumeric, KorvelIOTypeCTLByteStream };

    void xprepareOnce()
    {
        static const bool ready = []
        {
            xloadDefinitionsOnce();
            // The factory makes the block of the catalogue row as this kind, whose buffers can be set.
            XBaseObject::XsetTestObjectMaker ([] (KorvelObjectID, const void*, KorvelObjectID&, bool&, bool&) -> XBaseObject*
                                              { return new XFuzzLuaBlock(); },
                                              { 800800 });
            return true;
        }();
        xcheck (ready);
    }

    // One pass with the given inputs updated; checks the shape of what the block reported.
    void xpass (XFuzzLuaBlock& block, std::vector<var>& values, bool* valid, bool* updated,
                const std::vector<std::pair<int, var>>& inputs)
    {
        const int size = (int) values.size();
        std::vector<var*> table;

        for (auto& value : values)
            table.push_back (&value);

        std::fill (updated, updated + size, false);

        for (const auto& input : inputs)
        {
            values[(size_t) input.first] = input.second;
            valid[input.first] = updated[input.first] = true;
        }

        Array<String*> targets;
        StringArray reported;

        if (block.XneedToProcessModule (updated))
            block.XprocessControlModule (table.data(), valid, updated, 0, targets, reported);

        xcheck (targets.size() == reported.size());

        if (block.XhasScriptError())
            xcheck (reported.size() == 2 && reported[0] == "1" && reported[1] == block.XgetDebugText());
        else
            xcheck (reported.size() <= 2);
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    xprepareOnce();

    const std::string input (reinterpret_cast<const char*> (data), size);
    const std::string marker ("\n--bytes--\n");
    const auto split = input.find (marker);
    const std::string scriptBytes = input.substr (0, split);
    const std::string inputBytes = split == std::string::npos ? std::string ("\x01\x00\xff", 3)
                                                              : input.substr (split + marker.size());

    // The script as the model holds it: text decoded as the file reader and the network decode
    // it, invalid sequences replaced.
    const String script = XUtility::XdecodeUTF8 (scriptBytes.data(), (int) scriptBytes.size());

    xstartCTLLuaFuzzInput();
    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (800800, nullptr, nullptr));
    auto* madeBlock = dynamic_cast<XFuzzLuaBlock*> (made.get());
    xcheck (madeBlock != nullptr);
    auto& block = *madeBlock;

    for (int kind : C_kinds)
    {
        xcheck (block.XsetUserInputCount (kind, C_pinsPerKind));
        xcheck (block.XsetUserOutputCount (kind, C_pinsPerKind));
    }

    xcheck (block.XreConstructIOPointsFromDefinition());
    const int tableSize = block.XsetBuffers();

    var body (script);
    block.XsetCurrentValue (XCTLModuleComponent::C_settingModuleType, XCompilableComponent::C_moduleChannel, 0,
                            XCTLULUA___CComponent::C_scriptBodyParameter, body);

    std::vector<var> values ((size_t) tableSize);
    std::unique_ptr<bool[]> valid (new bool[(size_t) tableSize]());
    std::unique_ptr<bool[]> updated (new bool[(size_t) tableSize]());

    block.XinitializeProcessControl();
    const MemoryBlock bytes (inputBytes.data(), inputBytes.size());

    // Inputs 2-3 logic, 4-5 numeric, 6-7 byte streams.
    xpass (block, values, valid.get(), updated.get(), { { 2, var (true) }, { 4, var (1.5) }, { 6, var (bytes) } });

    String again (script);
    block.XupdateModuleParamFromNetwork (255, 0, 0, again);
    xpass (block, values, valid.get(), updated.get(), { { 3, var (true) }, { 5, var (-1.0e300) }, { 7, var (MemoryBlock()) } });
    xpass (block, values, valid.get(), updated.get(), { { 2, var (false) }, { 6, var (MemoryBlock (bytes.getData(), bytes.getSize() / 2)) } });

    // Whatever the script left behind in the shared state, a plain script still runs, unless the
    // globals it left fill the state's memory.
    String plain ("return {}, 'alive'");
    block.XupdateModuleParamFromNetwork (255, 0, 0, plain);
    xpass (block, values, valid.get(), updated.get(), { { 4, var (2.0) } });
    xcheck (block.XhasScriptError() ? block.XgetDebugText().contains ("memory bound") : block.XgetDebugText() == "alive");

    block.XcleanupProcessControl();
    return 0;
}
