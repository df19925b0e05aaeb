/*
 * Runs the converter blocks through the pass driver and checks what a pass writes to the outputs
 * and which reports it makes, in their order. A test makes a block with a channel count and
 * settings, starts it, sets input points, runs a pass, then compares the output points and the
 * list of reports. Tables of cases drive the parameterised suites, while the plain tests cover
 * channel selection, short or missing streams, network settings and the life cycle. Settings and
 * current values go in before the start, inputs before the pass, and taking the reports empties
 * the list, so the next check sees later passes alone.
 */
#include "XCTLBlockTestRig.h"
#include "KorvelDataModel/KorvelCTL/XCTLConverterComponents.h"
#include <cmath>
#include <limits>

using namespace korveltest;
using namespace XCTLBlockTestRig;

/*  The converter blocks, made by the object factory from the embedded catalogue and run by the
    pass driver: per channel, the input is reported when it changed and the converted output is
    written and reported whenever the channel takes part. */
namespace XCTLConverterBlockTest
{
    constexpr KorvelObjectID C_lton = 800501;
    constexpr KorvelObjectID C_ltob = 800502;
    constexpr KorvelObjectID C_ntol = 800503;
    constexpr KorvelObjectID C_ntob = 800504;
    constexpr KorvelObjectID C_ntobs = 800505;
    constexpr KorvelObjectID C_btol = 800506;
    constexpr KorvelObjectID C_bton = 800507;
    constexpr KorvelObjectID C_bston = 800508;
    // The network paths in this suite spell the same 5 after the block name, so a change here must
    // be followed in C_lton5 and in the path of the format settings test.
    constexpr uint16 C_componentID = 5;

    // A NaN compares unequal to everything, itself included, so it can't match the kept start
    // value and its cases expect an input report.
    const double C_nan = std::numeric_limits<double>::quiet_NaN();

    using Settings = std::vector<std::pair<uint8, var>>;

    var xchars (const std::string& text)
    {
        // The length comes from the string, so no terminating zero gets into the stream: "0.1"
        // becomes the three bytes 30 2e 31.
        return var (MemoryBlock (text.data(), text.size()));
    }

    // The value a point holds, as a comparable text of its kind; a wrong kind shows as such.
    String xshow (const var& value)
    {
        // An empty stream still has a block, so it shows as "bytes:" and stays distinct from a
        // value that holds no stream. The group size 0 keeps spaces out of the hex digits.
        if (const auto* block = value.getBinaryData())
            return "bytes:" + String::toHexString (block->getData(), (int) block->getSize(), 0);
        // The kind is asked before the cast because var converts freely between kinds; an integer
        // 1 would pass as true, but here it ends up as "other:1".
        if (value.isBool())
            return String ("bool:") + (value ? "1" : "0");
        // Ten fixed decimals make the text predictable and still show a value that went through
        // single precision: 0.1f gives 0.1000000015, not 0.1000000000.
        if (value.isDouble())
            return "double:" + String ((double) value, 10);
        return "other:" + value.toString();
    }

    // A parameterised case's test name: its label with every character but letters and digits as '_'.
    template <typename Case>
    std::string xlabelName (const testing::TestParamInfo<Case>& info)
    {
        // Test names can't hold spaces or punctuation, so "lton true" becomes "lton_true".
        std::string name;
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // may hold.
        for (const char* p = info.param.label; *p != 0; ++p)
            name += std::isalnum ((unsigned char) *p) ? *p : '_';
        return name;
    }

    // The helpers here hide the ones of the same name in XBlockFixture, so they reach those by the
    // qualified name; without it xstart would call itself.
    class ConverterBlocks : public XBlockFixture
    {
    protected:
        ConverterBlocks() : XBlockFixture (C_componentID) {}

        // A block of the kind with `channels` channels: input c on buffer 2 + c, output c on
        // buffer 2 + channels + c; the catalogue's values, then the given module-wide settings.
        XCTLConverterBlock* xmake (KorvelObjectID id, int channels, const Settings& settings)
        {
            std::vector<CurrentValue> values;
            // The settings travel as current values of the module-wide channel, in the order
            // given, and are handed over together with the channel count before the block is
            // started.
            for (auto [parameter, value] : settings)
                values.push_back ({ XCTLModuleComponent::C_settingModuleType, C_module, parameter, value });
            // A null result is passed on to the caller, because a test may want to name the kind
            // that could not be made.
            auto* block = XBlockFixture::xmake<XCTLConverterBlock> (id, channels, values);
            if (block != nullptr)
            {
                // The buffer layout needs exactly one input and one output for a channel. With 3
                // channels the inputs lie on buffers 2 to 4 and the outputs on 5 to 7; another
                // count would make xout address the wrong point.
                EXPECT_EQ (inputs, channels);
                EXPECT_EQ (outputs, channels);
            }
            return block;
        }

        void xstart (XCTLConverterBlock* block)
        {
            // A failed ASSERT returns from this helper alone, not from the test that called it,
            // and it needs a function returning void.
            ASSERT_NE (block, nullptr);
            XBlockFixture::xstart (block);
        }

        // The report target of a converter's channel.
        String xtarget (const char* name, int channel, int parameter) const
        {
            // The module type is fixed to the state type since both reports of a channel belong
            // there: parameter 0 is the input, parameter 1 the output.
            return XBlockFixture::xtarget (name, C_state, channel, parameter);
        }
    };

    //==============================================================================
    // One channel, one input, one pass: the output written with its flags and the reports.
    struct ConversionCase
    {
        const char* label;
        KorvelObjectID id;
        const char* name;
        Settings settings;
        // Its kind matters as well as its value: logic, number or stream, to suit the converter of
        // the row.
        var input;
        String inputReport;     // empty: the input equals the kept start value, so no report
        String output;          // as xshow gives it
        // The report text can be coarser than the value: 16777216 is written to the output in full
        // but reported as 1.67772e+07.
        String outputReport;
    };

    // Found by googletest through the argument's namespace; without it a failing case would be
    // printed as the raw bytes of the struct.
    void PrintTo (const ConversionCase& c, std::ostream* os)    { *os << c.label; }

    // Adds the case parameter to the fixture. Googletest makes a new fixture object for each case,
    // so a case can't lean on the block or driver of the one before.
    class Conversions : public ConverterBlocks, public testing::WithParamInterface<ConversionCase> {};

    // A parameter number has its own meaning in each kind: NTOB takes the type in 2 and the byte
    // swap in 3, BTON the swap in 2 and the type in 3. Worked rows: 258.7 as 16 bit is cut to 258,
    // hex 0102, which goes out low byte first as 0201 and swapped as 0102. 300 as 8 bit is hex 12c
    // and keeps 2c, while 1.0e12 as 32 bit is held to 7fffffff and goes out as ffffff7f. An
    // unknown type still writes: an empty stream from NTOB, zero from BTON and BSTON.
    const ConversionCase C_conversionCases[] = {
        // Logic to number and to bytes.
        { "lton true", C_lton, "LTON___C", { { 2, 10.0 }, { 3, 0.0 } }, true, "1", "double:10.0000000000", "10" },
        { "lton false", C_lton, "LTON___C", { { 2, 10.0 }, { 3, -2.5 } }, false, "", "double:-2.5000000000", "-2.5" },
        { "ltob true", C_ltob, "LTOB___C", { { 2, xhexStream ("0a0b") }, { 3, xhexStream ("ff") } }, true, "1", "bytes:0a0b", "0a0b" },
        { "ltob false", C_ltob, "LTOB___C", { { 2, xhexStream ("0a0b") }, { 3, xhexStream ("ff") } }, false, "", "bytes:ff", "ff" },
        // Number to logic, in thousandths.
        { "ntol equal within a thousandth", C_ntol, "NTOL___C", { { 2, 0 }, { 3, 1.0005 } }, 1.0009, "1.001", "bool:1", "1" },
        { "ntol equal at the constant", C_ntol, "NTOL___C", { { 2, 0 }, { 3, 1.0005 } }, 1.0005, "1.000", "bool:1", "1" },
        { "ntol equal below", C_ntol, "NTOL___C", { { 2, 0 }, { 3, 1.0005 } }, 0.9999, "1.000", "bool:0", "0" },
        { "ntol three decimals", C_ntol, "NTOL___C", { { 2, 2 }, { 3, 1.0 } }, 2.5, "2.500", "bool:1", "1" },
        { "ntol not equal", C_ntol, "NTOL___C", { { 2, 1 }, { 3, 1.0 } }, 2.0, "2.000", "bool:1", "1" },
        { "ntol greater or equal", C_ntol, "NTOL___C", { { 2, 3 }, { 3, 2.0 } }, 2.0, "2.000", "bool:1", "1" },
        { "ntol less", C_ntol, "NTOL___C", { { 2, 4 }, { 3, 2.0 } }, 2.0, "2.000", "bool:0", "0" },
        { "ntol less or equal", C_ntol, "NTOL___C", { { 2, 5 }, { 3, 2.0 } }, -3.0, "-3.000", "bool:1", "1" },
        { "ntol unknown operator", C_ntol, "NTOL___C", { { 2, 6 }, { 3, 1.0 } }, 1.0, "1.000", "bool:0", "0" },
        { "ntol NaN is not unequal", C_ntol, "NTOL___C", { { 2, 1 }, { 3, 1.0 } }, C_nan, "nan", "bool:0", "0" },
        { "ntol beyond thousandths is not less", C_ntol, "NTOL___C", { { 2, 4 }, { 3, 1.0 } }, -1.0e16, "-10000000000000000.000", "bool:0", "0" },
        { "ntol NaN constant matches nothing", C_ntol, "NTOL___C", { { 2, 1 }, { 3, C_nan } }, 2.0, "2.000", "bool:0", "0" },
        // Number to binary encoding.
        { "ntob 16 bit", C_ntob, "NTOB___C", { { 2, 1 }, { 3, 0 } }, 258.7, "258.7", "bytes:0201", "0201" },
        { "ntob 16 bit swapped", C_ntob, "NTOB___C", { { 2, 1 }, { 3, 1 } }, 258.7, "258.7", "bytes:0102", "0102" },
        { "ntob 8 bit low byte", C_ntob, "NTOB___C", { { 2, 0 }, { 3, 0 } }, 300.0, "300", "bytes:2c", "2c" },
        { "ntob 8 bit negative", C_ntob, "NTOB___C", { { 2, 0 }, { 3, 0 } }, -1.0, "-1", "bytes:ff", "ff" },
        { "ntob 32 bit saturated high", C_ntob, "NTOB___C", { { 2, 2 }, { 3, 0 } }, 1.0e12, "1e+12", "bytes:ffffff7f", "ffffff7f" },
        { "ntob 32 bit saturated low", C_ntob, "NTOB___C", { { 2, 2 }, { 3, 1 } }, -1.0e12, "-1e+12", "bytes:80000000", "80000000" },
        { "ntob 32 bit NaN", C_ntob, "NTOB___C", { { 2, 2 }, { 3, 0 } }, C_nan, "nan", "bytes:00000000", "00000000" },
        { "ntob float", C_ntob, "NTOB___C", { { 2, 3 }, { 3, 0 } }, 1.0, "1", "bytes:0000803f", "0000803f" },
        { "ntob float beyond range", C_ntob, "NTOB___C", { { 2, 3 }, { 3, 1 } }, -1.0e300, "-1e+300", "bytes:ff800000", "ff800000" },
        { "ntob double swapped", C_ntob, "NTOB___C", { { 2, 4 }, { 3, 1 } }, 1.0, "1", "bytes:3ff0000000000000", "3ff0000000000000" },
        { "ntob unknown type", C_ntob, "NTOB___C", { { 2, 5 }, { 3, 0 } }, 1.0, "1", "bytes:", "" },
        // Number to text bytes.
        { "ntobs two decimals", C_ntobs, "NTOBS__C", { { 2, 2 }, { 3, 0 }, { 4, false } }, 3.14159, "3.14159", "bytes:332e3134", "332e3134" },
        { "ntobs width left", C_ntobs, "NTOBS__C", { { 2, 2 }, { 3, 6 }, { 4, true } }, 3.14159, "3.14159", "bytes:332e31342020", "332e31342020" },
        { "ntobs width right", C_ntobs, "NTOBS__C", { { 2, 2 }, { 3, 8 }, { 4, false } }, 3.14159, "3.14159", "bytes:20202020332e3134", "20202020332e3134" },
        { "ntobs width is a minimum", C_ntobs, "NTOBS__C", { { 2, 1 }, { 3, 2 }, { 4, false } }, -123.45, "-123.45", "bytes:2d3132332e35", "2d3132332e35" },
        { "ntobs decimals held to ten", C_ntobs, "NTOBS__C", { { 2, 99 }, { 3, 0 }, { 4, false } }, 0.5, "0.5", "bytes:302e35303030303030303030", "302e35303030303030303030" },
        { "ntobs negative decimals none", C_ntobs, "NTOBS__C", { { 2, -4 }, { 3, 0 }, { 4, false } }, 7.0, "7", "bytes:37", "37" },
        { "ntobs width held to twenty", C_ntobs, "NTOBS__C", { { 2, 0 }, { 3, 1000 }, { 4, true } }, 7.0, "7", "bytes:3720202020202020202020202020202020202020", "3720202020202020202020202020202020202020" },
        // Bytes to logic.
        { "btol empty constant, empty input", C_btol, "BTOL___C", { { 2, xhexStream ("") } }, xhexStream (""), "", "bool:1", "1" },
        { "btol empty constant, bytes", C_btol, "BTOL___C", { { 2, xhexStream ("") } }, xhexStream ("01"), "01", "bool:0", "0" },
        { "btol equal bytes", C_btol, "BTOL___C", { { 2, xhexStream ("0102") } }, xhexStream ("0102"), "0102", "bool:1", "1" },
        { "btol same length other bytes", C_btol, "BTOL___C", { { 2, xhexStream ("0102") } }, xhexStream ("0103"), "0103", "bool:0", "0" },
        // Binary decoding.
        { "bton 32 bit", C_bton, "BTON___C", { { 2, 0 }, { 3, 2 } }, xhexStream ("01000000"), "01000000", "double:1.0000000000", "1" },
        { "bton 32 bit swapped", C_bton, "BTON___C", { { 2, 1 }, { 3, 2 } }, xhexStream ("01000000"), "01000000", "double:16777216.0000000000", "1.67772e+07" },
        { "bton 8 bit signed", C_bton, "BTON___C", { { 2, 0 }, { 3, 0 } }, xhexStream ("ff7f"), "ff7f", "double:-1.0000000000", "-1" },
        { "bton 16 bit swapped", C_bton, "BTON___C", { { 2, 1 }, { 3, 1 } }, xhexStream ("0102"), "0102", "double:258.0000000000", "258" },
        { "bton float", C_bton, "BTON___C", { { 2, 0 }, { 3, 3 } }, xhexStream ("0000c03f"), "0000c03f", "double:1.5000000000", "1.5" },
        { "bton double", C_bton, "BTON___C", { { 2, 0 }, { 3, 4 } }, xhexStream ("000000000000f0bf"), "000000000000f0bf", "double:-1.0000000000", "-1" },
        { "bton unknown type", C_bton, "BTON___C", { { 2, 0 }, { 3, 9 } }, xhexStream ("01"), "01", "double:0.0000000000", "0" },
        // Text decoding.
        { "bston integer", C_bston, "BSTON__C", { { 2, 0 } }, xchars ("12.7xyz"), "31322e3778797a", "double:12.0000000000", "12" },
        { "bston double", C_bston, "BSTON__C", { { 2, 4 } }, xchars ("12.7xyz"), "31322e3778797a", "double:12.7000000000", "12.7" },
        { "bston float", C_bston, "BSTON__C", { { 2, 3 } }, xchars ("0.1"), "302e31", "double:" + String ((double) 0.1f, 10), "0.1" },
        { "bston 8 bit type is not limited", C_bston, "BSTON__C", { { 2, 0 } }, xchars ("-300"), "2d333030", "double:-300.0000000000", "-300" },
        { "bston integer held to 32 bits", C_bston, "BSTON__C", { { 2, 2 } }, xchars ("99999999999"), "3939393939393939393939", "double:2147483647.0000000000", "2.14748e+09" },
        { "bston no number", C_bston, "BSTON__C", { { 2, 4 } }, xchars ("xyz"), "78797a", "double:0.0000000000", "0" },
        { "bston ends at a zero byte", C_bston, "BSTON__C", { { 2, 1 } }, xhexStream ("3400370a"), "3400370a", "double:4.0000000000", "4" },
        { "bston unknown type", C_bston, "BSTON__C", { { 2, 5 } }, xchars ("8"), "38", "double:0.0000000000", "0" },
    };

    TEST_P (Conversions, ConvertOneChannelInOnePass)
    {
        const auto& param = GetParam();
        // One channel keeps the expected list to two reports at most.
        auto* block = xmake (param.id, 1, param.settings);
        xstart (block);

        // Set after the start and before the pass, so that the first pass finds a valid input.
        driver.XsetValue (xin (0), param.input);
        driver.XrunPass();

        // An output turns valid when the block writes it, so this tells a written zero, as in
        // "bston no number", from no write at all.
        EXPECT_TRUE (driver.XisValid (xout (0)));
        EXPECT_EQ (xshow (driver.XgetValue (xout (0))), param.output);

        // The whole list is compared, so an extra report or the output ahead of the input fails
        // the case. The output report is expected in each row, also where its text is empty.
        Reports expected;
        if (param.inputReport.isNotEmpty())
            expected.push_back ({ xtarget (param.name, 0, 0), param.inputReport });
        expected.push_back ({ xtarget (param.name, 0, 1), param.outputReport });
        EXPECT_EQ (driver.XtakeReports(), expected);
    }

    // Labels must stay distinct after their other characters became '_', as googletest refuses
    // duplicate names. The first row runs as
    // Converters/Conversions.ConvertOneChannelInOnePass/lton_true.
    INSTANTIATE_TEST_SUITE_P (Converters, Conversions, testing::ValuesIn (C_conversionCases),
                              &xlabelName<ConversionCase>);

    //==============================================================================
    TEST_F (ConverterBlocks, TheFactoryMakesEveryKindWithItsCatalogueName)
    {
        // A block's definition name is also the name in its report targets and network paths, so a
        // mismatch here would break those tests as well.
        const std::pair<KorvelObjectID, const char*> kinds[] = {
            { C_lton, "LTON___C" }, { C_ltob, "LTOB___C" }, { C_ntol, "NTOL___C" }, { C_ntob, "NTOB___C" },
            { C_ntobs, "NTOBS__C" }, { C_btol, "BTOL___C" }, { C_bton, "BTON___C" }, { C_bston, "BSTON__C" },
        };
        for (auto [id, name] : kinds)
        {
            // No settings are given, so the blocks hold the catalogue's values alone.
            auto* block = xmake (id, 2, {});
            ASSERT_NE (block, nullptr) << id;
            EXPECT_EQ (block->XgetModuleDefinitionName(), String (name)) << id;
            // The count belongs to the initialised block, not to the group size given to xmake: it
            // is 0 before initialisation, 2 while initialised and 0 again after the clean-up.
            EXPECT_EQ (block->XgetChannelCount(), 0) << id;
            block->XinitializeProcessControl();
            EXPECT_EQ (block->XgetChannelCount(), 2) << id;
            // Initialisation raises the pending flag, which lets the first pass take inputs that
            // are valid without being updated.
            EXPECT_TRUE (block->XisProcessPending()) << id;
            // These blocks were initialised directly instead of by xstart, so the test cleans them
            // up itself.
            block->XcleanupProcessControl();
            EXPECT_EQ (block->XgetChannelCount(), 0) << id;
        }
    }

    // The first pass takes every valid input (pending); later a channel takes part only when
    // updated; a repeated value is written and reported again without its input report.
    TEST_F (ConverterBlocks, ChannelsTakePartWhenValidAndUpdatedOrPendingInChannelOrder)
    {
        // Parameter 2 is the output for true and 3 the one for false, so the three channels can
        // give 10 or 0.
        auto* block = xmake (C_lton, 3, { { 2, 10.0 }, { 3, 0.0 } });
        xstart (block);

        // Channel 1 is left without a value: pending alone must not make an invalid input take
        // part.
        driver.XsetValue (xin (0), true);
        driver.XsetValue (xin (2), false);
        driver.XrunPass();
        // Channel 2 reports its output alone, because false equals the kept start value of its
        // input.
        EXPECT_EQ (driver.XtakeReports(), (Reports { { xtarget ("LTON___C", 0, 0), "1" }, { xtarget ("LTON___C", 0, 1), "10" },
                                                     { xtarget ("LTON___C", 2, 1), "0" } }));
        EXPECT_FALSE (driver.XisValid (xout (1)));
        EXPECT_EQ ((double) driver.XgetValue (xout (2)), 0.0);

        // Nothing updated, nothing pending: no channel takes part.
        driver.XrunPass();
        // The points are still valid here, so an empty list shows that validity without an update
        // or the pending flag isn't enough.
        EXPECT_TRUE (driver.XtakeReports().empty());

        // Channel 0 gets the value it already has, channel 1 its first one. Both are updated, but
        // just channel 1 has a changed input to report.
        driver.XsetValue (xin (0), true);
        driver.XsetValue (xin (1), true);
        driver.XrunPass();
        // The reports go channel by channel, input before output, not all inputs first.
        EXPECT_EQ (driver.XtakeReports(), (Reports { { xtarget ("LTON___C", 0, 1), "10" }, { xtarget ("LTON___C", 1, 0), "1" },
                                                     { xtarget ("LTON___C", 1, 1), "10" } }));
        EXPECT_EQ ((double) driver.XgetValue (xout (1)), 10.0);
    }

    // An empty stream ends the walk of the pass after its input report; a stream shorter than
    // the type writes nothing for its own channel only; a value without a stream does nothing.
    TEST_F (ConverterBlocks, BinaryDecodingSkipsShortStreamsAndStopsAtAnEmptyOne)
    {
        // No byte swap and the 32 bit type, so a stream needs four bytes to be decoded.
        auto* block = xmake (C_bton, 3, { { 2, 0 }, { 3, 2 } });
        xstart (block);

        // One byte short of the type. The input report still comes, since the input is reported
        // before its length matters.
        driver.XsetValue (xin (0), xhexStream ("010203"));
        driver.XsetValue (xin (1), xhexStream ("02000000"));
        // A number holds no stream, so channel 2 gives neither an input report nor an output.
        driver.XsetValue (xin (2), 7.0);
        driver.XrunPass();
        EXPECT_EQ (driver.XtakeReports(), (Reports { { xtarget ("BTON___C", 0, 0), "010203" },
                                                     { xtarget ("BTON___C", 1, 0), "02000000" },
                                                     { xtarget ("BTON___C", 1, 1), "2" } }));
        EXPECT_FALSE (driver.XisValid (xout (0)));
        EXPECT_FALSE (driver.XisValid (xout (2)));

        // This time the empty stream comes first, with a decodable one behind it on channel 1.
        driver.XsetValue (xin (0), xhexStream (""));
        driver.XsetValue (xin (1), xhexStream ("03000000"));
        driver.XrunPass();
        EXPECT_EQ (driver.XtakeReports(), (Reports { { xtarget ("BTON___C", 0, 0), "" } }));
        // Still the 2 of the first pass: the walk ended at channel 0, so the waiting 3 was not
        // decoded or reported.
        EXPECT_EQ ((double) driver.XgetValue (xout (1)), 2.0);
    }

    TEST_F (ConverterBlocks, AStreamInputWithoutAStreamDoesNothing)
    {
        for (auto [id, name] : { std::pair<KorvelObjectID, const char*> { C_btol, "BTOL___C" }, { C_bston, "BSTON__C" } })
        {
            auto* block = xmake (id, 1, {});
            xstart (block);
            // A text value is not a stream, even for BSTON, which decodes text: its characters
            // must arrive as bytes, as xchars makes them.
            driver.XsetValue (xin (0), "12");
            driver.XrunPass();
            EXPECT_TRUE (driver.XtakeReports().empty()) << name;
            EXPECT_FALSE (driver.XisValid (xout (0))) << name;
            // The driver is stopped before the next kind is made and started on it.
            driver.Xstop();
        }
    }

    //==============================================================================
    // The kept input starts from the block's value of parameter 0 of its channel: an input equal
    // to it is not reported in the first pass, another one is.
    struct StartCase
    {
        KorvelObjectID id;
        const char* name;
        // Stored as parameter 0 of both channels before the start; "same" then goes to channel 0
        // and "other" to channel 1.
        var start;
        var same;
        var other;
        // The text for one value depends on the kind: NTOL reports 3.0 as "3.000", NTOB and NTOBS
        // as "3".
        String otherReport;
    };

    void PrintTo (const StartCase& c, std::ostream* os)    { *os << c.name; }

    class KeptInputs : public ConverterBlocks, public testing::WithParamInterface<StartCase> {};

    const StartCase C_startCases[] = {
        { C_lton, "LTON___C", true, true, false, "0" },
        { C_ltob, "LTOB___C", true, true, false, "0" },
        { C_ntol, "NTOL___C", 2.5, 2.5, 3.0, "3.000" },
        { C_ntob, "NTOB___C", 2.5, 2.5, 3.0, "3" },
        { C_ntobs, "NTOBS__C", -7.25, -7.25, 3.0, "3" },
        { C_btol, "BTOL___C", xhexStream ("0a0b"), xhexStream ("0a0b"), xhexStream ("0a"), "0a" },
    };

    TEST_P (KeptInputs, StartFromTheChannelsCurrentValue)
    {
        const auto& param = GetParam();
        // No settings are given, so the converted values depend on the catalogue.
        auto* block = xmake (param.id, 2, {});
        ASSERT_NE (block, nullptr);
        for (int c = 0; c < 2; ++c)
        {
            // A non-const copy for the call, as the case itself is const.
            var start = param.start;
            // This must come before xstart, because the kept input is loaded from the current
            // value at initialisation.
            ASSERT_TRUE (block->XsetCurrentValue (XCTLModuleComponent::C_stateModuleType, (uint8) c, 0, 0, start));
        }
        xstart (block);

        driver.XsetValue (xin (0), param.same);
        driver.XsetValue (xin (1), param.other);
        driver.XrunPass();
        const auto reports = driver.XtakeReports();
        // One report from channel 0, whose input is unchanged, and two from channel 1. Asserted
        // before the list is indexed, as a shorter one would be read past its end.
        ASSERT_EQ (reports.size(), 3u);
        // Just the target is compared for the outputs, as their values come from the catalogue.
        EXPECT_EQ (reports[0].target, xtarget (param.name, 0, 1));
        EXPECT_EQ (reports[1], (XCTLPassDriver::Report { xtarget (param.name, 1, 0), param.otherReport }));
        EXPECT_EQ (reports[2].target, xtarget (param.name, 1, 1));
    }

    // Five characters are needed to keep NTOB_ and NTOBS apart; four would give two cases the same
    // name.
    INSTANTIATE_TEST_SUITE_P (Converters, KeptInputs, testing::ValuesIn (C_startCases),
                              [] (const testing::TestParamInfo<StartCase>& info) { return std::string (info.param.name).substr (0, 5); });

    //==============================================================================
    // Writes from the network: taken ones raise the pending flag and change what the next pass
    // does; writes to a channel the block lacks, per-channel writes to 255, parameters the block
    // does not take and writes before initialisation change nothing.
    struct WriteCase
    {
        const char* label;
        String target;
        String text;
        // Whether the write raises the pending flag, which is how the test sees that the block
        // accepted it.
        bool taken;
        String outputAfter;    // channel 0's output report in the next pass ("" when none)
    };

    void PrintTo (const WriteCase& c, std::ostream* os)    { *os << c.label; }

    class NetworkWrites : public ConverterBlocks, public testing::WithParamInterface<WriteCase> {};

    // The cases append module type, channel, a zero and the parameter: 0/255/0/2 is setting 2
    // module-wide, 9/0/0/0 the kept input of channel 0. It must be defined before the table, since
    // objects in a file are initialised in the order they are defined.
    const String C_lton5 = "/CTL/LTON___C/5/";

    // The block has channels 0 to 3, so 3 is the last one accepted and 4 the first refused. A
    // setting sent to channel 3 changes the output of channel 0 too: it is module-wide whichever
    // present channel is named. "7 volts" counts as 7, the number at its start.
    const WriteCase C_writeCases[] = {
        { "on value module wide", C_lton5 + "0/255/0/2", "25.5", true, "25.5" },
        { "on value on a present channel", C_lton5 + "0/3/0/2", "7 volts", true, "7" },
        { "on value past the channels", C_lton5 + "0/4/0/2", "7", false, "" },
        { "on value on channel 200", C_lton5 + "0/200/0/2", "7", false, "" },
        { "kept input on channel 0", C_lton5 + "9/0/0/0", "0", true, "10" },
        { "kept input on 255", C_lton5 + "9/255/0/0", "0", false, "" },
        { "kept output on 255", C_lton5 + "9/255/0/1", "3", false, "" },
        { "kept output on channel 4", C_lton5 + "9/4/0/1", "3", false, "" },
        { "a parameter not taken", C_lton5 + "0/255/0/4", "1", false, "" },
        { "a parameter not taken on a channel", C_lton5 + "9/0/0/5", "1", false, "" },
    };

    TEST_P (NetworkWrites, AreTakenOnlyWhereTheBlockHasThem)
    {
        const auto& param = GetParam();
        auto* block = xmake (C_lton, 4, { { 2, 10.0 }, { 3, 0.0 } });
        xstart (block);
        driver.XsetValue (xin (0), true);
        // This pass uses up the pending flag of the start, and its reports are dropped below, so
        // what follows comes from the network write alone.
        driver.XrunPass();
        driver.XtakeReports();
        ASSERT_FALSE (block->XisProcessPending());

        // The driver returns true for refused writes too, so this says nothing about whether the
        // block took the value; the pending flag does.
        ASSERT_TRUE (driver.XwriteFromNetwork (param.target, param.text));
        EXPECT_EQ (block->XisProcessPending(), param.taken);

        driver.XrunPass();
        const auto reports = driver.XtakeReports();
        // A refused write leaves nothing to do, so the pass must not even repeat the old output.
        if (param.outputAfter.isEmpty())
        {
            EXPECT_TRUE (reports.empty());
            return;
        }
        // Pending: the valid input of channel 0 takes part although it was not updated.
        ASSERT_FALSE (reports.empty());
        // The last report is compared, not the whole list: writing 0 to the kept input makes the
        // true on channel 0 count as changed, so an input report comes ahead of the output.
        EXPECT_EQ (reports.back(), (XCTLPassDriver::Report { xtarget ("LTON___C", 0, 1), param.outputAfter }));
    }

    INSTANTIATE_TEST_SUITE_P (Converters, NetworkWrites, testing::ValuesIn (C_writeCases),
                              &xlabelName<WriteCase>);

    TEST_F (ConverterBlocks, WritesBeforeInitialisationOrAfterCleanUpAreIgnored)
    {
        auto* block = xmake (C_ntol, 2, {});
        ASSERT_NE (block, nullptr);
        String text ("1");
        for (uint8 parameter : { 0, 1, 2, 3 })
        {
            // Parameters 0 and 1 go to channel 0 and the settings 2 and 3 to the module-wide
            // channel, so a refusal can't be put down to a setting sent to a single channel.
            block->XupdateModuleParamFromNetwork (parameter < 2 ? 0 : 255, 0, parameter, text);
            EXPECT_FALSE (block->XisProcessPending()) << (int) parameter;
        }

        block->XinitializeProcessControl();
        block->XcleanupProcessControl();
        // Tables of a single point, neither valid nor updated, to call the process function by
        // hand.
        var none;
        bool valid = false, updated = false;
        var* table = &none;
        Array<String*> targets;
        StringArray values;
        // A block that still believed in its two channels would look for inputs beyond this
        // one-entry table; with no channels left it must return without touching it.
        block->XprocessControlModule (&table, &valid, &updated, 0, targets, values);
        block->XupdateModuleParamFromNetwork (0, 0, 2, text);
        EXPECT_FALSE (block->XisProcessPending());
        // The list takes pointers to strings; being empty, it leaves none behind to release.
        EXPECT_TRUE (targets.isEmpty());
    }

    // Network settings of the text formatting are held to the offered ranges; texts are read by
    // the number at their start.
    TEST_F (ConverterBlocks, FormatSettingsFromTheNetworkAreHeldToTheirRanges)
    {
        struct Step { uint8 parameter; const char* text; const char* output; };
        // The steps build on each other, as one block keeps its settings through the loop. With
        // 2.5 as input: "40" is held to 10 decimals and "-1" to none, giving "2". The huge width
        // is held to 20, so "2" gets 19 spaces behind it; turning left alignment off moves them to
        // the front. "junk" reads as 0, which ends the padding.
        const Step steps[] = {
            { 2, "3", "322e353030" },                       // 2.500
            { 2, "40", "322e35303030303030303030" },        // 10 decimals
            { 2, "-1", "32" },                              // no decimals: the half rounds to even
            { 3, "5000000000000", "3220202020202020202020202020202020202020" },
            { 4, "0", "2020202020202020202020202020202020202032" },
            { 3, "junk", "32" },
        };

        // Starts with no decimals, no width and left alignment.
        auto* block = xmake (C_ntobs, 1, { { 2, 0 }, { 3, 0 }, { 4, true } });
        xstart (block);
        driver.XsetValue (xin (0), 2.5);
        driver.XrunPass();
        driver.XtakeReports();

        for (const auto& step : steps)
        {
            ASSERT_TRUE (driver.XwriteFromNetwork ("/CTL/NTOBS__C/5/0/255/0/" + String (step.parameter), step.text));
            // The input isn't set again; the pending flag raised by the write makes the valid
            // channel take part.
            driver.XrunPass();
            const auto reports = driver.XtakeReports();
            // A single report, the output: the input is still 2.5 and so not reported.
            ASSERT_EQ (reports.size(), 1u) << step.text;
            EXPECT_EQ (reports[0].value, String (step.output)) << step.text;
        }
    }

    // Re-initialisation takes the new channel count; the destructor of a running block cleans up.
    TEST_F (ConverterBlocks, ReinitialisationFollowsTheChannelCount)
    {
        auto* block = xmake (C_ntob, 1, { { 2, 0 }, { 3, 0 } });
        xstart (block);
        driver.XsetValue (xin (0), 65.0);
        driver.XrunPass();
        // 65 is hex 41, a single byte in the 8 bit type.
        EXPECT_EQ (xshow (driver.XgetValue (xout (0))), "bytes:41");

        ASSERT_TRUE (block->XsetNumberOfInGroup (3));
        // There is no clean-up in between, so initialisation itself has to replace the one-channel
        // state.
        block->XinitializeProcessControl();
        EXPECT_EQ (block->XgetChannelCount(), 3);

        // Made without the fixture, so the test owns the block and decides when it is destroyed.
        auto lone = std::unique_ptr<XCTLConverterBlock> (dynamic_cast<XCTLConverterBlock*> (XBaseObject::XcreateObject (C_bston, nullptr, nullptr)));
        ASSERT_NE (lone, nullptr);
        ASSERT_TRUE (lone->XsetNumberOfInGroup (2));
        lone->XinitializeProcessControl();
        EXPECT_EQ (lone->XgetChannelCount(), 2);
        // Destroyed while initialised, with no clean-up call before it.
        lone.reset();
    }
}
