#include "KorvelJuceHeader.h"
#include "XControlBaseTestKind.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelProxy/XDSPProxy.h"
#include "KorvelProxy/XDSPProxyManager.h"

#include <gtest/gtest.h>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

// What a control bound to a parameter shows for each value it takes: its text with the unit (or
// without, as set), its user value and the value rounded to its decimals, checked against the
// plain arithmetic they have always come from (printf's "%.*f" of raw / pow (10, precision)),
// whether the value comes from the device through the control's proxy or is set and refreshed.
// A text the control showed before and that a view still holds stays what it was.

namespace XControlDisplayTextTest
{
    using namespace XControlBaseTest;

    constexpr KorvelObjectID C_textModuleID = 6100907;
    constexpr long long C_textDevice = 0x001C2B000077ll;

    // 1 whole dB, 2 tenths of a dB, 3 thousandths shown in tenths of a microsecond, 4 hundredths
    // shown in tenths without a unit, 5 mapped texts, 6 five decimals shown in three, in percent.
    const char* const C_textModule =
        "<DEFINITION ID=\"6100907\" NAME=\"CTLTEXT\">"
        "<DSP_PARAMETER ID=\"1\" NAME=\"P0\" MODTYPE=\"2\" D_MIN=\"-100\" D_MAX=\"100\" D_STEP=\"1\" PRECISION=\"0\" UNIT=\"dB\"/>"
        "<DSP_PARAMETER ID=\"2\" NAME=\"P1\" MODTYPE=\"2\" D_MIN=\"-1000\" D_MAX=\"1000\" D_STEP=\"1\" PRECISION=\"1\" UNIT=\"dB\"/>"
        "<DSP_PARAMETER ID=\"3\" NAME=\"P3\" MODTYPE=\"2\" D_MIN=\"-40000\" D_MAX=\"40000\" D_STEP=\"100\" PRECISION=\"3\" UNIT=\"&#181;s\"/>"
        "<DSP_PARAMETER ID=\"4\" NAME=\"P2\" MODTYPE=\"2\" D_MIN=\"-10000\" D_MAX=\"10000\" D_STEP=\"10\" PRECISION=\"2\"/>"
        "<DSP_PARAMETER ID=\"5\" NAME=\"MODE\" MODTYPE=\"2\" D_MIN=\"0\" D_MAX=\"3\" D_STEP=\"1\" MAP_STR=\"TRUE\" UNIT=\"x\""
        " STR_0=\"Off\" STR_1=\"On\" STR_3=\"Both\"/>"
        "<DSP_PARAMETER ID=\"6\" NAME=\"P5\" MODTYPE=\"2\" D_MIN=\"-2000000000\" D_MAX=\"2000000000\" D_STEP=\"1\" PRECISION=\"5\" UNIT=\"%\"/>"
        "</DEFINITION>";

    struct XTextParameter
    {
        int number, precision, decimals;
        const char* unit;
    };

    const XTextParameter C_textParameters[] = {
        { 1, 0, 0, "dB" }, { 2, 1, 1, "dB" }, { 3, 3, 1, "\xc2\xb5s" }, { 4, 2, 1, "" }, { 6, 5, 3, "%" },
    };

    String xplainText (const XTextParameter& parameter, int raw)
    {
        char buffer[352];
        const int length = std::snprintf (buffer, sizeof (buffer), "%.*f", parameter.decimals, raw / std::pow (10.0, parameter.precision));
        return String (CharPointer_ASCII (buffer), (size_t) length);
    }

    double xplainRounded (const XTextParameter& parameter, int raw)
    {
        const double value = raw / std::pow (10.0, parameter.precision);
        const double factor = std::pow (10.0, parameter.decimals);
        return value < 0 ? std::ceil (value * factor - 0.5) / factor : std::floor (value * factor + 0.5) / factor;
    }

    bool xsameBits (double a, double b)
    {
        return std::memcmp (&a, &b, sizeof (double)) == 0;
    }

    std::vector<int> xtextValues()
    {
        std::vector<int> values { 0, 1, -1, 5, -5, 15, -15, 25, -25, 49, 50, 51, -49, -50, -51, 99, 100, -100, 125, -125, 149, 150,
                                  -150, 151, 250, -250, 1250, -1250, 1350, -1350, 12345, -12345, 39950, -39950, 40000, -40000,
                                  INT_MAX, INT_MIN, INT_MIN + 1, 1999999999, -1999999999 };
        for (int value = -1000; value <= 1000; value += 7)
            values.push_back (value);
        return values;
    }

    class XControlDisplayTextFixture : public XDefinitionFixture
    {
    protected:
        XControlDisplayTextFixture() : XDefinitionFixture (C_textModule, C_textModuleID) {}

        void TearDown() override
        {
            controls.clear();
            XDSPProxyManager::XclearInstance();
            XDefinitionFixture::TearDown();
        }

        XTestControlKind& read (int parameter, bool showUnit)
        {
            const String child = "<DSP_CONTROL DSP_TYPE=\"1\" MN=\"CTLTEXT\" MID=\"3\" MT=\"2\" C=\"0\" A=\"0\" P=\"" + String (parameter) + "\"/>";
            controls.push_back (xread (xcontrolElement (showUnit ? "" : "SHOW_UNIT=\"FALSE\"", child)));
            return *controls.back();
        }

        std::vector<std::unique_ptr<XTestControlKind>> controls;
    };

    //==============================================================================
    TEST_F (XControlDisplayTextFixture, AControlShowsThePlainTextWithItsUnitForEveryValue)
    {
        for (const auto& parameter : C_textParameters)
            for (bool showUnit : { true, false })
            {
                auto& control = read (parameter.number, showUnit);
                const String unit = showUnit ? String::fromUTF8 (parameter.unit) : String();
                for (int raw : xtextValues())
                {
                    const String before = control.XgetDisplayString();
                    const String kept = before;
                    control.dspRawValue = raw;
                    control.xforceUpdateDisplayString();

                    const String where = String (parameter.number) + (showUnit ? " with unit" : " without unit") + " raw " + String (raw);
                    EXPECT_EQ (control.XgetDisplayString(), xplainText (parameter, raw) + unit) << where;
                    EXPECT_TRUE (xsameBits (control.XgetUIValue(), raw / std::pow (10.0, parameter.precision))) << where;
                    EXPECT_TRUE (xsameBits (control.XgetUIValueWithCorrectDecimal(), xplainRounded (parameter, raw))) << where;
                    EXPECT_EQ (control.XgetUIRawValue(), raw) << where;
                    // The unit always follows the text a control makes of another value.
                    EXPECT_EQ (control.XgetDSPDisplayStirngFromDisplayRawValue (raw), xplainText (parameter, raw) + String::fromUTF8 (parameter.unit))
                        << where;
                    EXPECT_EQ (kept, before) << where;
                }
            }
    }

    TEST_F (XControlDisplayTextFixture, AMappedControlShowsItsTextsAndNumbersElsewhere)
    {
        auto& control = read (5, true);
        auto& bare = read (5, false);
        struct Case { int raw; const char* text; };
        const Case cases[] = { { 0, "Off" }, { 1, "On" }, { 2, "2" }, { 3, "Both" }, { 4, "4" }, { -7, "-7" } };
        for (const auto& c : cases)
        {
            for (auto* each : { &control, &bare })
            {
                each->dspRawValue = c.raw;
                each->xforceUpdateDisplayString();
            }
            EXPECT_EQ (control.XgetDisplayString(), String (c.text) + "x") << c.raw;
            EXPECT_EQ (bare.XgetDisplayString(), String (c.text)) << c.raw;
        }
    }

    // From the device: each new value through the control's proxy, as a page's controls get them;
    // a view's copy of the text shown before keeps its characters.
    TEST_F (XControlDisplayTextFixture, ValuesFromTheDeviceShowThePlainTextAndAKeptCopyStays)
    {
        const auto& parameter = C_textParameters[2];
        auto& control = read (parameter.number, true);
        auto& bare = read (parameter.number, false);
        control.XconnectOnlineDSPProxyMode (C_textDevice, nullptr);
        bare.XconnectOnlineDSPProxyMode (C_textDevice, nullptr);
        auto* proxy = control.proxyList[0];
        ASSERT_NE (proxy, nullptr);
        ASSERT_EQ (bare.proxyList[0], proxy);

        XRecordingControlListener listener;
        control.XaddControlComponentListener (&listener);

        auto* address = dynamic_cast<XDSPKorvelParameterID*> (control.parameterList[0]);
        ASSERT_NE (address, nullptr);
        XDSPProxyManager::XgetInstance()->XDSPTaldorDataUpdated (C_textDevice, address->XgenerateProxyKey(), "7");
        for (int wait = 0; wait < 200 && control.XgetUIRawValue() != 7; ++wait)
            MessageManager::getInstance()->runDispatchLoopUntil (5);
        ASSERT_EQ (control.XgetUIRawValue(), 7);
        ASSERT_TRUE (control.XisOnline());

        String previous = control.XgetDisplayString();
        for (int raw : xtextValues())
        {
            if (raw == control.XgetUIRawValue())
                continue;
            const String kept = control.XgetDisplayString();
            const auto callsBefore = listener.calls.size();
            var value (raw);
            proxy->XupdateUIObject (value);
            proxy->sendSynchronousChangeMessage();

            EXPECT_EQ (control.XgetDisplayString(), xplainText (parameter, raw) + String::fromUTF8 (parameter.unit)) << raw;
            EXPECT_EQ (bare.XgetDisplayString(), xplainText (parameter, raw)) << raw;
            EXPECT_TRUE (xsameBits (control.XgetUIValueWithCorrectDecimal(), xplainRounded (parameter, raw))) << raw;
            EXPECT_EQ (kept, previous) << raw;
            EXPECT_EQ (listener.calls.size(), callsBefore + 1) << raw;
            previous = control.XgetDisplayString();

            // The same value again is no change: nothing is told and nothing is made again.
            proxy->sendSynchronousChangeMessage();
            EXPECT_EQ (listener.calls.size(), callsBefore + 1) << raw;
            EXPECT_EQ (control.XgetDisplayString(), previous) << raw;
        }
        control.XremoveControlComponentListener (&listener);
        MessageManager::getInstance()->runDispatchLoopUntil (20);
    }

    // Values that nobody reads the text of in between: the text read later is that of the last
    // value, made as the control stood when the value came (its unit setting then), also when the
    // control's parameter has lost its definition since. Each row: the values taken, what
    // happens before the text is read, the text.
    TEST_F (XControlDisplayTextFixture, ATextReadAfterUnreadValuesIsThatOfTheLastValueAsItCame)
    {
        enum class XThen { nothing, unitOff, unitOn, definitionLost, definitionLostThenUnitOff };
        struct XRow
        {
            bool showUnit;
            std::vector<int> values;
            XThen then;
            const char* text;
        };
        const XRow rows[] = {
            { true, { 5, 120, -33 }, XThen::nothing, "-3.3dB" },
            { false, { 5, 120, -33 }, XThen::nothing, "-3.3" },
            { true, { 15 }, XThen::unitOff, "1.5dB" },
            { false, { 15 }, XThen::unitOn, "1.5" },
            { true, { 7, 15 }, XThen::definitionLost, "1.5dB" },
            { true, { 15 }, XThen::definitionLostThenUnitOff, "1.5dB" },
        };

        for (const auto& row : rows)
        {
            auto& control = read (2, row.showUnit);
            control.XconnectOnlineDSPProxyMode (C_textDevice, nullptr);
            auto* proxy = control.proxyList[0];
            ASSERT_NE (proxy, nullptr);
            const String where = String (row.text) + " after " + String ((int) row.then);

            // The text of the value before, read: the later values find it written.
            var first (1);
            proxy->XupdateUIObject (first);
            proxy->sendSynchronousChangeMessage();
            ASSERT_EQ (control.XgetDisplayString(), row.showUnit ? "0.1dB" : "0.1") << where;

            for (int raw : row.values)
            {
                var value (raw);
                proxy->XupdateUIObject (value);
                proxy->sendSynchronousChangeMessage();
            }
            ASSERT_EQ (control.XgetUIRawValue(), row.values.back()) << where;

            if (row.then == XThen::unitOff || row.then == XThen::definitionLostThenUnitOff)
                control.showUnit = false;
            if (row.then == XThen::unitOn)
                control.showUnit = true;
            if (row.then == XThen::definitionLost || row.then == XThen::definitionLostThenUnitOff)
            {
                // A parameter the module does not have: the control keeps no definition.
                control.parameterList[0]->XsetDSPParamID (99);
                control.XupdateDSPParameterCache();
                ASSERT_EQ (control.XgetPrecision(), 0) << where;
            }
            if (row.then == XThen::definitionLostThenUnitOff)
                control.showUnit = false;

            EXPECT_EQ (control.XgetDisplayString(), String (row.text)) << where;
            // Read again, it stays.
            EXPECT_EQ (control.XgetDisplayString(), String (row.text)) << where;
            control.XdisconnectOnlineDSPProxyMode();
        }
        MessageManager::getInstance()->runDispatchLoopUntil (20);
    }
} // namespace XControlDisplayTextTest
