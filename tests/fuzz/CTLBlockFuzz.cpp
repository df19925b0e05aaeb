#include "KorvelJuceHeader.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XConnectivityObjectDefinition.h"
#include "KorvelDataModel/KorvelCTL/XCTLCompilableComponent.h"
#include "../support/CTLPassDriver.h"
#include "FuzzDefinitions.h"
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>

// The logic, timing, user-interface, numeric, byte-stream, converter, feedback and storage
// blocks of the control logic, each run by the pass driver on values and network writes of the
// input's choosing:
// - byte 0 picks the kind from the table below (modulo its size); bytes 1 and 2 pick its input
//   and output group counts among those its definition offers;
// - byte 3 gives a number of start settings (modulo 8), each a module type (bit 0 of its first
//   byte: 0 setting, 1 state), channel, parameter and a value, stored as the block's current
//   values before it is initialised;
// - then records, each an operation byte and its operands: a value with its valid and updated
//   flags into one buffer, a write from the network (any channel, aux, parameter and text), a step
//   of the blocks' clock (forward, or a little backward as a wall clock may), a pass, or a repeated
//   initialisation.
// Values come as every kind the table may hold: booleans, doubles (raw bits, so NaN, infinities
// and huge ones, and a table of edges), small integers, byte streams, texts and empty values.
// Passes are bounded; two more run at the end with the clock stepped between. Kinds whose
// factory row is not built make no object and are skipped.
namespace
{
    const KorvelObjectID C_kinds[] = {
        800100, 800101, 800102, 800103, 800104, 800105, 800106, 800107, 800108,    // gates, timing
        800300, 800301, 800302, 800303, 800304, 800305, 800306, 800307, 800309,    // numbers
        800311, 800312, 800313, 800314,
        800400, 800401, 800402, 800403, 800404, 800405, 800406, 800407, 800408, 800409,   // bytes
        800501, 800502, 800503, 800504, 800505, 800506, 800507, 800508,    // converters
        800600, 800601, 800602, 800603, 800604, 800605,                    // feedback
        800700, 800701, 800702, 800703,                                    // storage
    };
    constexpr int C_kindCount = (int) (sizeof (C_kinds) / sizeof (C_kinds[0]));
    constexpr int C_maxPasses = 12;
    constexpr int C_maxRecords = 400;
    constexpr int64 C_clockStart = 1700000000000;

    std::atomic<int64> fuzzClock { C_clockStart };
    int64 xfuzzTime()    { return fuzzClock.load(); }

    // The recorded buffers of a block are set as a compile sets them.
    struct XBufferAccess : XCTLCompilableComponent
    {
        static void xsetInput (XCTLCompilableComponent& block, int point, int buffer)
        {
            (block.*(&XBufferAccess::xsetInputIOBuffer)) (point, buffer);
        }
        static void xsetOutput (XCTLCompilableComponent& block, int point, int buffer)
        {
            (block.*(&XBufferAccess::xsetOutputIOBuffer)) (point, buffer);
        }
    };

    class XReader
    {
    public:
        XReader (const uint8_t* d, size_t s) : data (d), size (s) {}
        bool XatEnd() const noexcept    { return at >= size; }
        uint8_t XnextByte() noexcept    { return at < size ? data[at++] : 0; }
        // Any bytes, decoded as the network's texts are before they reach a block (JUCE's strings
        // require valid UTF-8: a stray lead byte at the end makes their readers step over the
        // terminator).
        String XnextBytesAsText()
        {
            const size_t length = jmin ((size_t) (XnextByte() % 48), size - jmin (at, size));
            const char* start = (const char*) data + at;
            at += length;
            return XUtility::XdecodeUTF8 (start, (int) length);
        }
        MemoryBlock XnextBytes()
        {
            const size_t length = jmin ((size_t) (XnextByte() % 40), size - jmin (at, size));
            MemoryBlock block (data + at, length);
            at += length;
            return block;
        }

    private:
        const uint8_t* data;
        size_t size;
        size_t at = 0;
    };

    const double C_edges[] = {
        std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(), 1.0e300, -1.0e300, 0.0, -0.0, 0.5, -0.5, 1.0005, 258.7,
        2147483647.0, 2147483648.0, -2147483649.0, 4294967295.0, 9.3e15, 9.3e18, -9.3e18, 1.0e-300, 255.0, 65536.0,
    };

    var xnextValue (XReader& in)
    {
        switch (in.XnextByte() % 8)
        {
            case 0: return var ((in.XnextByte() & 1) != 0);
            case 1:
            {
                uint64 bits = 0;
                for (int i = 0; i < 8; ++i)
                    bits = (bits << 8) | in.XnextByte();
                double value = 0.0;
                std::memcpy (&value, &bits, sizeof (value));
                return var (value);
            }
            case 2: return var (C_edges[in.XnextByte() % (sizeof (C_edges) / sizeof (C_edges[0]))]);
            case 3: return var ((double) (int8) in.XnextByte());
            case 4: return var (in.XnextBytes());
            case 5: return var (in.XnextBytesAsText());
            case 6: return var ((int64) (int8) in.XnextByte() * 1000003);
            default: return var();
        }
    }

    // One of the counts the definition offers for the groups, or none.
    int xgroupCount (const Array<int>& offered, uint8_t choice)
    {
        return offered.isEmpty() ? -1 : offered[(int) choice % offered.size()];
    }

    void xrun (KorvelObjectID id, XReader& in)
    {
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (id, nullptr, nullptr));
        auto* block = dynamic_cast<XCTLCompilableComponent*> (object.get());
        if (block == nullptr)
            return;

        const uint8_t inChoice = in.XnextByte(), outChoice = in.XnextByte();
        if (auto* definition = dynamic_cast<XConnectivityObjectDefinition*> (block->XgetObjectDefinitionCache()))
        {
            if (const int count = xgroupCount (definition->XgetPossibleInGroups(), inChoice); count >= 0)
                block->XsetNumberOfInGroup (count);
            if (const int count = xgroupCount (definition->XgetPossibleOutGroups(), outChoice); count >= 0)
                block->XsetNumberOfOutGroup (count);
        }
        block->XreConstructIOPointsFromDefinition();

        // Inputs on buffers 2 upward, outputs after them; 0 and 1 stay the unconnected ones.
        const int inputs = block->XgetNumberOfInputConnection(), outputs = block->XgetNumberOfOutputConnection();
        for (int i = 0; i < inputs; ++i)
            XBufferAccess::xsetInput (*block, i, 2 + i);
        for (int o = 0; o < outputs; ++o)
            XBufferAccess::xsetOutput (*block, o, 2 + inputs + o);
        const int largestBuffer = 2 + inputs + outputs;

        block->XapplyDefaultValueToModule();
        for (int settings = in.XnextByte() % 8; settings > 0; --settings)
        {
            const uint8 moduleType = (in.XnextByte() & 1) != 0 ? 9 : 0;
            const uint8 channel = in.XnextByte(), parameter = in.XnextByte();
            var value = xnextValue (in);
            block->XsetCurrentValue (moduleType, channel, 0, parameter, value);
        }

        fuzzClock = C_clockStart;
        XCTLModuleComponent::XsetTimeSource (&xfuzzTime);

        korveltest::XCTLPassDriver driver;
        Array<XCTLCompilableComponent*> blocks;
        blocks.add (block);
        xcheck (driver.Xstart (blocks, largestBuffer));
        xcheck (driver.XgetTableSize() == largestBuffer + 1);

        const String prefix ("/CTL/" + block->XgetModuleDefinitionName() + "/" + String (block->XgetComponentID()) + "/");
        int passes = 0;
        const auto runPass = [&]
        {
            driver.XrunPass();
            ++passes;
            for (const auto& report : driver.XtakeReports())
                xcheck (report.target.startsWith (prefix));
        };

        for (int records = 0; ! in.XatEnd() && records < C_maxRecords && passes < C_maxPasses; ++records)
        {
            const uint8_t operation = in.XnextByte();
            switch (operation % 6)
            {
                case 0:
                case 1:
                {
                    const int buffer = (int) in.XnextByte() % (2 + jmax (1, inputs));
                    const var value = xnextValue (in);
                    const uint8_t flags = in.XnextByte();
                    driver.XsetValue (buffer, value, (flags & 1) != 0, (flags & 2) != 0);
                    break;
                }
                case 2:
                {
                    const uint8 channel = in.XnextByte(), aux = in.XnextByte(), parameter = in.XnextByte();
                    String text = in.XnextBytesAsText();
                    block->XupdateModuleParamFromNetwork (channel, aux, parameter, text);
                    break;
                }
                case 3:
                {
                    const int64 step = ((int64) in.XnextByte() << 8) | in.XnextByte();
                    fuzzClock += (operation & 0x80) != 0 ? -(step % 1000) : step * 7;
                    break;
                }
                case 4:
                    runPass();
                    break;
                default:
                    if ((operation & 0xF0) == 0xF0)
                        block->XinitializeProcessControl();
                    break;
            }
        }

        fuzzClock += 1000;
        runPass();
        fuzzClock += 60000;
        runPass();

        driver.Xstop();
        XCTLModuleComponent::XsetTimeSource (nullptr);
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    xloadDefinitionsOnce();
    if (size == 0)
        return 0;

    XReader in (data + 1, size - 1);
    xrun (C_kinds[data[0] % C_kindCount], in);
    return 0;
}
