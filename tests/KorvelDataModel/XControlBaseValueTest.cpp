/*
 * Checks how a control turns display numbers into raw values, raw values into numbers and texts,
 * and UI values into DSP values. Some controls find their range, step and precision in a module
 * definition that the fixture installs; others carry a third-party address with a range and
 * decimals of its own. Tests that start from the DSP side write dspRawValue and then call
 * xforceUpdateDisplayString, which derives the UI value from it. The expected numbers pin
 * rounding, truncation and refusal exactly.
 */
#include "KorvelJuceHeader.h"
#include "XControlBaseTestKind.h"
#include "XDSPTestDefinitions.h"
#include "XModelTestClasses.h"
#include "KorvelID/XDSP3rdPartyParameterID.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelID/XDSPKorvelParameterID.h"

#include <gtest/gtest.h>
#include <memory>

using namespace XControlBaseTest;

namespace
{
    // Teardown removes the definition by this number, so it has to equal the ID inside the text
    // below.
    constexpr KorvelObjectID C_valueModuleID = 6100903;

    const char* const C_valueModuleDefinition =
        "<DEFINITION ID=\"6100903\" NAME=\"CTLVAL\">"
        "<DSP_PARAMETER ID=\"1\" NAME=\"GAIN\" D_MIN=\"0\" D_MAX=\"100\" D_STEP=\"1\" UNIT=\"dB\"/>"
        "<DSP_PARAMETER ID=\"3\" NAME=\"P1\" D_MIN=\"-1000\" D_MAX=\"1000\" D_STEP=\"1\" PRECISION=\"1\"/>"
        "<DSP_PARAMETER ID=\"4\" NAME=\"P2\" D_MIN=\"-10000\" D_MAX=\"10000\" D_STEP=\"10\" PRECISION=\"2\"/>"
        "<DSP_PARAMETER ID=\"5\" NAME=\"P1S\" D_MIN=\"-100\" D_MAX=\"100\" D_STEP=\"10\" PRECISION=\"1\"/>"
        "<DSP_PARAMETER ID=\"8\" NAME=\"P2Z\" D_MIN=\"0\" D_MAX=\"100\" D_STEP=\"0\" PRECISION=\"2\"/>"
        "</DEFINITION>";

    class XControlBaseValueFixture : public XDefinitionFixture
    {
    protected:
        XControlBaseValueFixture() : XDefinitionFixture (C_valueModuleDefinition, C_valueModuleID) {}

        // Binds a fresh control to one parameter of the installed definition, found by module name
        // and parameter number. The address is handed over to the control and not deleted here.
        static std::unique_ptr<XTestControlKind> xownControl (unsigned char parameter)
        {
            auto* address = new XDSPKorvelParameterID();
            address->XsetModuleDefinitionName ("CTLVAL");
            address->XsetDSPParamID (parameter);
            auto control = std::make_unique<XTestControlKind>();
            EXPECT_TRUE (control->XaddDSPParameter (address));
            return control;
        }
    };
}

// Display numbers to raw values and raw values to display numbers through a definition.
TEST_F (XControlBaseValueFixture, DefinitionConversions)
{
    struct XCase { unsigned char parameter; double number; int raw; };
    // Halves go up, toward positive infinity: 2.25 at one decimal is 22.5 and gives 23, while
    // -2.25 is -22.5 and gives -22. The double 1.005 lies just under its decimal value, so times
    // 100 it gives 100.
    const XCase toRaw[] = {
        { 3, -12.35, -123 }, { 3, 2.25, 23 }, { 3, -2.25, -22 }, { 3, -0.05, 0 }, { 4, 1.005, 100 },
    };
    for (const auto& c : toRaw)
        EXPECT_EQ (xownControl (c.parameter)->XconvertDisplayDoubleToDisplayRawValueWithoutMaxMinCheck (c.number), c.raw)
            << (int) c.parameter << " " << c.number;

    struct XBack { unsigned char parameter; int raw; double shown; };
    // Here halves go away from zero, counted in steps: 1235 over step 10 is 123.5, rounds to 124
    // and shows as 12.4, and -1235 mirrors it.
    const XBack toShown[] = {
        { 4, 1235, 12.4 }, { 4, -1235, -12.4 }, { 4, 1234, 12.3 }, { 5, -5, -1.0 }, { 5, 5, 1.0 }, { 5, 15, 2.0 },
    };
    for (const auto& c : toShown)
        EXPECT_DOUBLE_EQ (xownControl (c.parameter)->XconvertDisplayRawValueToDisplayDouble (c.raw), c.shown)
            << (int) c.parameter << " " << c.raw;

    auto control = xownControl (4);
    control->dspRawValue = 1235;
    control->xforceUpdateDisplayString();
    EXPECT_DOUBLE_EQ (control->XgetUIValue(), 12.35);
    EXPECT_DOUBLE_EQ (control->XgetUIValueWithCorrectDecimal(), 12.4);
}

TEST_F (XControlBaseValueFixture, DefinitionRangeRefusesOutsideValues)
{
    auto control = xownControl (1);
    control->XsetUIRawMaxValue (80);
    const int current = control->XgetUIRawValue();
    // 90 fits the definition's 0 to 100 but exceeds the UI maximum of 80. The refusal returns the
    // control's present value and does not clamp to 80.
    EXPECT_EQ (control->XconvertDisplayDoubleToDisplayRawValue (90), current);
    EXPECT_EQ (control->XconvertDisplayDoubleToDisplayRawValueWithoutMaxMinCheck (90), 90);
    const var before = control->XgetDSPRawValue();
    EXPECT_EQ (control->XconvertDisplayDoubleToDSPRawValue (90), before);
    EXPECT_EQ ((int) control->XconvertDisplayDoubleToDSPRawValue (40), 40);
    EXPECT_EQ (control->XgetNumOfDecimal(), 0);
    EXPECT_EQ (xownControl (8)->XgetNumOfDecimal(), 3);
    // Step 10 takes away one of the two decimals.
    EXPECT_EQ (xownControl (4)->XgetNumOfDecimal(), 1);
}

TEST_F (XControlBaseValueFixture, AddressConversions)
{
    auto control = xthirdPartyControl (0, 255, 0, 0, 100);
    // Both directions truncate: 50 of 100 is 127.5 of 255 and gives 127, and 127 goes back as 49.8
    // and gives 49, so a round trip can lose one.
    EXPECT_EQ ((int) control->XconvertDisplayDoubleToDSPRawValue (50), 127);
    control->dspRawValue = 127;
    control->xforceUpdateDisplayString();
    EXPECT_EQ (control->XgetUIRawValue(), 49);

    auto decimals = xthirdPartyControl (0, 100000, 2, 0, 100000);
    EXPECT_EQ (decimals->XconvertDisplayDoubleToDisplayRawValue (1.234), 123);
    EXPECT_EQ (decimals->XgetDSPDisplayStirngFromDisplayRawValue (123), "1.23");

    auto four = xthirdPartyControl (0, 100000, 4, 0, 100000);
    EXPECT_EQ (four->XgetDSPDisplayStirngFromDisplayRawValue (12345), "12345");
    EXPECT_DOUBLE_EQ (four->XconvertDisplayRawValueToDisplayDouble (12345), 1.2345);

    XTestControlKind none;
    EXPECT_EQ (none.XgetDSPDisplayStirngFromDisplayRawValue (5), "");
    EXPECT_DOUBLE_EQ (none.XconvertDisplayRawValueToDisplayDouble (5), 0.0);
    EXPECT_EQ (none.XgetDSPDeviceType(), 2);
    EXPECT_EQ (control->XgetDSPDeviceType(), 2);
    EXPECT_EQ (control->XgetDSPTaldorProcessType(), 3);
}

// A range read from a file that maps nothing (its ends equal) leaves the value, and a span
// beyond 32 bits maps without overflow.
TEST_F (XControlBaseValueFixture, EmptyAndWideRangesNeitherDivideByZeroNorOverflow)
{
    auto emptyUI = xthirdPartyControl (0, 255, 0, 10, 10);
    emptyUI->dspRawValue = 42;
    // The UI span is 10 - 10 = 0, which leaves nothing to scale by, so the present DSP value 42
    // comes back.
    EXPECT_EQ ((int) emptyUI->XconvertDisplayDoubleToDSPRawValue (10), 42);

    auto emptyDSP = xthirdPartyControl (5, 5, 0, 0, 100);
    emptyDSP->uiRawValue = 33;
    emptyDSP->dspRawValue = 5;
    emptyDSP->xforceUpdateDisplayString();
    EXPECT_EQ (emptyDSP->XgetUIRawValue(), 33);

    // The span is 4294967294, too large for a 32-bit int. Zero lies in its middle, so it maps to
    // 127.5 and truncates to 127.
    auto wide = xthirdPartyControl (0, 255, 0, -2147483647, 2147483647);
    EXPECT_EQ ((int) wide->XconvertDisplayDoubleToDSPRawValue (0), 127);
    wide->dspRawValue = 255;
    wide->xforceUpdateDisplayString();
    EXPECT_EQ (wide->XgetUIRawValue(), 2147483647);
}

// Names are looked up with the raw value as an index from 0. An empty name, an index past the end
// such as 3, and a negative one fall back to the number with its unit.
TEST_F (XControlBaseValueFixture, DynamicNamesStandForTheirValues)
{
    auto control = xownControl (1);
    control->XsetDynamicDisplayNames (StringArray { "first", "", "third" });
    EXPECT_EQ (control->XgetDSPDisplayStirngFromDisplayRawValue (0), "first");
    EXPECT_EQ (control->XgetDSPDisplayStirngFromDisplayRawValue (1), "1dB");
    EXPECT_EQ (control->XgetDSPDisplayStringFromDSPValue (2), "third");
    EXPECT_EQ (control->XgetDSPDisplayStirngFromDisplayRawValue (3), "3dB");
    EXPECT_EQ (control->XgetDSPDisplayStirngFromDisplayRawValue (-1), "-1dB");
}
