/*
 * Checks which modules a schematic accepts for a device's processor and sampling rate, and what a
 * validation run reports. Three module kinds with different restrictions are installed, modules of
 * them are added in a known order, and the checks run against the fixture's device or against a
 * processor name. The tests compare the return value, the valid flag of the modules and the exact
 * message text, which most checks extend and do not replace. Null devices, an unknown rate,
 * exclusive IDs, card settings and an overloaded core are covered as edge cases.
 */
#include "KorvelDataModel/XSchematicCompileTestSupport.h"

// The checks a schematic makes of its modules against its device, and the validation run.
using namespace XSchematicTest;

namespace
{
    class XSchematicValidation : public XSchematicFixture
    {
    protected:
        // Three kinds: one for every processor and rate, one for processor SHARC_B only, one
        // without the 96 and 192 kHz rates.
        void installKinds()
        {
            install ({ C_blockID, "Anywhere Block" });
            // The source and output IDs serve only as two more distinct IDs here. These kinds
            // carry no signal flags, so they behave as plain blocks.
            install ({ C_sourceID, "Sharc B Block", XModuleKind().io, 0, "0 0 0 0 0 0 0", "SUPPORTED_PROCESSOR=\"(SHARC_B)\"" });
            install ({ C_outputID, "Slow Block", XModuleKind().io, 0, "0 0 0 0 0 0 0", "EXCLUDED_SAMPLING_RATE=\"1 2\"" });
        }

        // Both helpers build the line of one failing module, instance name first and the kind's
        // description after it. They share their opening literal and differ in the end: a rate
        // line closes with the name of the rate.
        static String processorLine (const String& name, const String& description)
        {
            return "\"" + name + "\" -- " + XLiteral::XgetString (122) + "\"" + description + "\"" + XLiteral::XgetString (123) + "\n";
        }

        static String rateLine (const String& name, const String& description, const String& rate)
        {
            return "\"" + name + "\" -- " + XLiteral::XgetString (122) + "\"" + description + "\"" + XLiteral::XgetString (373) + rate + "\n";
        }
    };
}

TEST_F (XSchematicValidation, EveryFailingModuleGetsOneLineInChildOrder)
{
    struct Case
    {
        const char* name;
        KorvelDSPType type;
        KorvelDSPSamplingRate rate;
        bool againstDevice;   // the device check, else the re-check against a processor name
        StringArray failing;
    };
    // The device's processor is SHARC_A.
    const Case cases[] = {
        { "Taldor at 48 kHz", KorvelDSPTypeTaldor, KorvelDSPSamplingRate48K, true, { "Sharc 1", "Sharc 2" } },
        { "Taldor at 96 kHz", KorvelDSPTypeTaldor, KorvelDSPSamplingRate96K, true, { "Sharc 1", "Slow", "Sharc 2" } },
        { "Cabrelon at 96 kHz: the rate is not checked", KorvelDSPTypeCabrelon, KorvelDSPSamplingRate96K, true, { "Sharc 1", "Sharc 2" } },
        { "Cabrelon re-check at 96 kHz", KorvelDSPTypeCabrelon, KorvelDSPSamplingRate96K, false, { "Sharc 1", "Slow", "Sharc 2" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SetUp();
        describe (c.type, 1, 0);
        // The rate has to be set before the check, which reads it from the schematic and not from
        // an argument.
        schematic->XsetDSPSamplingRate (c.rate);
        installKinds();
        auto* any = add (C_blockID, "Any");
        auto* sharc1 = add (C_sourceID, "Sharc 1");
        auto* slow = add (C_outputID, "Slow");
        auto* sharc2 = add (C_sourceID, "Sharc 2");
        any->XsetModuleValid (false);   // a check sets every flag anew

        String message = "Earlier line\n";
        // Both paths append to the message and return false if one module fails. They differ for
        // Cabrelon at 96 kHz: the device check lets "Slow" pass, the re-check by processor name
        // does not.
        const bool passed = c.againstDevice ? schematic->XvalidateDSPModules (&device, nullptr, message)
                                            : schematic->XreValidateDSPModule ("SHARC_A", message);
        String expected = "Earlier line\n";
        // The expected text follows the order of the failing list, which is the order in which the
        // modules were added. At 96 kHz on Taldor the line of "Slow" therefore stands between
        // those of the two Sharc modules.
        for (const auto& name : c.failing)
            expected << (name == "Slow" ? rateLine (name, "Slow Block", XSystemSetting::C_samplingRateName[(int) c.rate])
                                        : processorLine (name, "Sharc B Block"));
        EXPECT_FALSE (passed);
        EXPECT_EQ (message, expected);
        EXPECT_TRUE (any->XisValidModule());
        EXPECT_FALSE (sharc1->XisValidModule());
        EXPECT_FALSE (sharc2->XisValidModule());
        // "Slow" stays valid wherever the rate is accepted or not checked, so its flag depends on
        // the case, unlike those of the other three modules.
        EXPECT_EQ (slow->XisValidModule(), ! c.failing.contains ("Slow"));
        TearDown();
    }
}

TEST_F (XSchematicValidation, ASchematicOfSupportedModulesPassesAndAMissingDeviceIsAnError)
{
    describe (KorvelDSPTypeTaldor, 1, 0);
    installKinds();
    add (C_blockID, "Any");
    String message;
    EXPECT_TRUE (schematic->XvalidateDSPModules (&device, nullptr, message));
    EXPECT_TRUE (schematic->XreValidateDSPModule ("SHARC_A", message));
    EXPECT_EQ (message, String());

    // Capturing starts only after the passing checks, so the counts below belong to the two calls
    // with a null device.
    XLogCapture log;
    EXPECT_FALSE (schematic->XvalidateDSPModules (nullptr, nullptr, message));
    // Starts as OK so that the error status below can only come from the call.
    KorvelResultStatus status = KorvelResultStatusOK;
    EXPECT_FALSE (schematic->XvalidateSchematic (nullptr, status, message));
    // Both calls append to the same text, which is why their codes stand in call order. SCH0007
    // appears once, so the validation run stops at its own null check before it gets to the module
    // check.
    EXPECT_EQ (message, XLiteral::XgetString (71) + "SCH0007\n" + XLiteral::XgetString (71) + "SCH0004\n");
    EXPECT_EQ (status, KorvelResultStatusError);
    EXPECT_EQ (log.XcountErrorLines ("XSchematicContainer::XvalidateDSPModules: Null device passed in. Abort!"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XSchematicContainer::XvalidateSchematic: Null device passed in. Abort!"), 1);
}

TEST_F (XSchematicValidation, ARateOutsideTheTableIsLoggedAndCheckedAs48kHz)
{
    describe (KorvelDSPTypeTaldor, 1, 0);
    // Excludes rate 0 only. Falling back to rate 0 therefore makes the module fail, which shows
    // which rate was really used.
    install ({ C_outputID, "Fast Only", XModuleKind().io, 0, "0 0 0 0 0 0 0", "EXCLUDED_SAMPLING_RATE=\"0\"" });
    add (C_outputID, "Fast");
    // No entry of the rate table belongs to 7, so using it as an index would read past the names.
    // The check logs it and goes on with 0, which is why the line below says 48KHz.
    schematic->XsetDSPSamplingRate ((KorvelDSPSamplingRate) 7);

    XLogCapture log;
    String message;
    EXPECT_FALSE (schematic->XreValidateDSPModule ("SHARC_A", message));
    EXPECT_EQ (message, rateLine ("Fast", "Fast Only", "48KHz"));
    EXPECT_EQ (log.XcountErrorLines ("XSchematicContainer::xvalidateModules: Invalid sampling rate :7, taken as 0"), 1);
}

TEST_F (XSchematicValidation, ExclusiveIDsEndAtTheFirstListedModule)
{
    describe (KorvelDSPTypeTaldor, 1, 0);
    installKinds();
    add (C_blockID, "Any");
    add (C_sourceID, "Sharc 1");
    add (C_outputID, "Slow");

    String message = "kept";
    // An empty list and an ID that no module has both pass and leave the message alone.
    EXPECT_TRUE (schematic->XvalidateDSPModuleExclusiveID ({}, message));
    EXPECT_TRUE (schematic->XvalidateDSPModuleExclusiveID ({ 99 }, message));
    EXPECT_EQ (message, "kept");
    // The list names the output ID first, but the modules are searched in child order: "Sharc 1"
    // comes before "Slow", so its description is reported. On failure the text replaces "kept" and
    // is not appended to it.
    EXPECT_FALSE (schematic->XvalidateDSPModuleExclusiveID ({ (int) C_outputID, (int) C_sourceID }, message));
    EXPECT_EQ (message, "Sharc B Block");
}

TEST_F (XSchematicValidation, CardChecksOnlyConcernACardBasedTaldorParent)
{
    // The family is tried first without Taldor and then with Taldor but no parent device. Neither
    // has a card configuration to compare with 192 kHz, so the check passes and the removal leaves
    // the message as it was.
    describe (KorvelDSPTypeCabrelon, 1, 0);
    String message = "kept";
    EXPECT_TRUE (schematic->XcheckParentDeviceCardConfig (KorvelDSPSamplingRate192K, message));
    describe (KorvelDSPTypeTaldor, 1, 0);
    EXPECT_TRUE (schematic->XcheckParentDeviceCardConfig (KorvelDSPSamplingRate192K, message));   // no parent
    schematic->XremoveInvalidParentDeviceCardConfig (KorvelDSPSamplingRate192K);
    EXPECT_EQ (message, "kept");
}

TEST_F (XSchematicValidation, ValidationNeverAsksAboutTheLimits)
{
    describe (KorvelDSPTypeTaldor, 1, 10000);
    // One module asks for twice the capacity of the core. Together with the family's share the
    // load is 21,500 of 10,000, or 215 percent.
    install ({ C_sourceID, "Heavy", "<IO G_2_T_0_OUT=\"1\" OUT_1=\"TRUE\"/>", 20000, "0 0 0 0 0 0 0", "IS_SIGNAL_SOURCE=\"TRUE\"" });
    add (C_sourceID, "Heavy");
    const auto outcome = validate (device);
    EXPECT_TRUE (outcome.result) << outcome.message;
    EXPECT_EQ (outcome.status, KorvelResultStatusOK);
    // An overload neither fails the validation nor opens a box; the figure is still computed and
    // can be read afterwards.
    EXPECT_TRUE (boxes.kinds.isEmpty());
    EXPECT_EQ (schematic->XgetMIPSUsage (0), (1500 + 20000) * 100.0 / 10000);
    EXPECT_GT (schematic->XgetAudioIOBuffer(), 0u);
}
