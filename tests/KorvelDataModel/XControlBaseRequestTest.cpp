/*
 * Puts a control in front of a schematic block and checks what its requests do there, what it
 * reports about itself and whom it notifies. A control holds parameter addresses; once connected
 * offline to XRequestModule, its preset requests end in that block, while 3rd-party requests climb
 * on to XRecordingDevice, the block's parent, which journals them. Address and block meet in the
 * parameter key that xrequestKey computes, so both have to use the same type, channel and
 * parameter number. The set-up order matters: definition, block, parent, then the addresses on the
 * control, then the offline connection. Tooltips also need a project as parent.
 */
#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelDSP/XDSPModuleComponent.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "XCompilableStandIn.h"
#include "XControlBaseTestKind.h"
#include "XModuleValueTestSupport.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>

using namespace XControlBaseTest;

/*  What the designer asks of a control bound to a schematic block: presets and 3rd-party
    configurations reach the block (and through it the device), the texts of 3rd-party control,
    the tooltip, and the control's listeners. */
namespace
{
    // Must equal the ID attribute in the definition text below, since the block finds its
    // definition by this number.
    constexpr KorvelObjectID C_requestModuleID = 6100951;

    // 1 a gain kept in presets, 2 a level only read from the device and left out of presets,
    // 3 a value of five decimals, 4 a second gain. All are module-wide (channel 255, aux 0).
    const char* const C_requestModuleDefinition =
        "<DEFINITION ID=\"6100951\" NAME=\"REQMOD\">"
        "<DSP_PARAMETER ID=\"1\" NAME=\"GAIN\" MODTYPE=\"2\" DUPLICATE_POLICY=\"MODULE\" D_MIN=\"0\" D_MAX=\"10000\" PRECISION=\"2\""
        " DEFAULT=\"10\" THIRD_TYPE=\"3\" THIRD_TOGGLE=\"TRUE\"/>"
        "<DSP_PARAMETER ID=\"2\" NAME=\"LEVEL\" MODTYPE=\"1\" DUPLICATE_POLICY=\"MODULE\" NO_PRESET=\"TRUE\" THIRD_INC=\"TRUE\"/>"
        "<DSP_PARAMETER ID=\"3\" NAME=\"FINE\" MODTYPE=\"2\" DUPLICATE_POLICY=\"MODULE\" PRECISION=\"5\"/>"
        "<DSP_PARAMETER ID=\"4\" NAME=\"GAIN2\" MODTYPE=\"2\" DUPLICATE_POLICY=\"MODULE\"/>"
        "</DEFINITION>";

    // The module type of each parameter of the definition above; 9 is a parameter it lacks.
    uint8 xrequestModType (uint8 parameter)
    {
        // Has to match MODTYPE in the definition, because the type is part of the key. Parameter 9
        // gets 2 as well, so its key is well formed but belongs to no parameter of the block.
        return parameter == 2 ? 1 : 2;
    }

    // Returns a heap object that the caller owns until a control accepts it through
    // XaddDSPParameter. Another module name gives an address for which no definition is found,
    // with everything else unchanged.
    XDSPKorvelParameterID* xrequestAddress (uint8 parameter, const String& module = "REQMOD")
    {
        auto* address = new XDSPKorvelParameterID();
        address->XsetDSPDeviceType (KorvelDSPTypeTaldor);
        address->XsetModuleDefinitionName (module);
        address->XsetModulePermID (3);
        address->XsetDSPModType (xrequestModType (parameter));
        address->XsetDSPChannelID (255);
        address->XsetDSPAuxID (0);
        address->XsetDSPParamID (parameter);
        // The keys are regenerated last, once the fields above hold their final values; moved up,
        // they would be built from an address that is half filled.
        address->XregenerateProxyKey();
        address->XregenerateParamKey();
        return address;
    }

    unsigned int xrequestKey (uint8 parameter)
    {
        // The type goes into the top byte, the channel into bits 16 to 23 and the parameter into
        // the low byte; bits 8 to 15 stay zero, which is aux 0. Parameter 1 gives 2 << 24 | 255 <<
        // 16 | 1 = 0x02FF0001, parameter 2 gives 0x01FF0002. With 1 or 2 on top the value also
        // fits a signed int, so the casts to int in the tests lose nothing.
        return (unsigned int) xrequestModType (parameter) << 24 | 255u << 16 | (unsigned int) parameter;
    }

    // A block of a schematic whose 3rd-party configurations the test gives.
    class XRequestModule : public XCompilableStandIn<XDSPModuleComponent>
    {
    public:
        XRequestModule()
        {
            // The ID has to be in place before the later steps, as the values built at the end of
            // this constructor come from the definition it selects.
            XreMapObjectID (C_requestModuleID);
            XobjectInitialize();
            // This number comes back as the module field of the "set" and "remove" records that
            // the device journals.
            XsetComponentID (21);
            xsetAuxCount (0);   // builds the current values from the definition
        }

        bool Xhas3rdPartyConfigDefined (int key) const override    { return names.count (key) != 0; }
        // Overwrites the caller's text even when no name is found, so a false answer comes with an
        // empty string and not with what the caller had in it before.
        bool Xget3rdPartyConfigName (int key, String& name) const override
        {
            const auto found = names.find (key);
            name = found != names.end() ? found->second : String();
            return found != names.end();
        }

        // Keyed by the parameter key of xrequestKey, not by the parameter number. An empty map
        // means that no parameter has a configuration.
        std::map<int, String> names;
    };

    // The device that owns the block: records the requests that climb to it.
    class XRecordingDevice : public XModelTest::XTestLeaf
    {
    public:
        // One journal entry. Fields that a kind of request does not carry are filled with 0 or an
        // empty text, so that entries of different kinds can be compared whole.
        struct XRequest
        {
            String kind;
            int key;
            unsigned short device, module;
            String name;
            // Needed for comparing two vectors of requests in one expectation, which also checks
            // their number and order.
            bool operator== (const XRequest& other) const
            {
                return kind == other.kind && key == other.key && device == other.device && module == other.module && name == other.name;
            }
        };

        bool XpropagateParentCheck3rdPartyControlConfigNameRequest (unsigned short device, String& name) override
        {
            requests.push_back ({ "name", 0, device, 0, name });
            return answer;
        }
        // Answers with the number held, not with yes or no. The comparison with the maximum is
        // made below this level, so the answer flag has no effect here.
        int XpropagateParentCheck3rdPartyControlConfigCountRequest (unsigned short device) override
        {
            requests.push_back ({ "count", 0, device, 0, {} });
            return count;
        }
        bool XpropagateParentSet3rdPartyControlConfigRequest (int key, unsigned short device, unsigned short module, String& name) override
        {
            requests.push_back ({ "set", key, device, module, name });
            return answer;
        }
        bool XpropagateParentRemove3rdPartyControlConfigRequest (int key, unsigned short device, unsigned short module) override
        {
            requests.push_back ({ "remove", key, device, module, {} });
            return answer;
        }

        std::vector<XRequest> requests;
        // Shared answer of the name, set and remove handlers. A test sets it to false to play a
        // device that refuses.
        bool answer = true;
        int count = 7;
    };

    // The test kind with the tooltip step and the aux flag in reach.
    class XRequestControl : public XTestControlKind
    {
    public:
        using XControlBaseComponent::xupdateToolTips;
        using XControlBaseComponent::useAux;
    };

    // The order of the list counts: the first address is the one that decides questions about the
    // control as a whole, such as whether its value is kept in presets.
    std::unique_ptr<XRequestControl> xrequestControl (std::initializer_list<uint8> parameters, const String& module = "REQMOD")
    {
        auto control = std::make_unique<XRequestControl>();
        // EXPECT is used because this function returns a value, and the ASSERT macros of
        // GoogleTest work only in functions returning void. A refused address therefore marks the
        // test as failed but the loop goes on.
        for (auto parameter : parameters)
            EXPECT_TRUE (control->XaddDSPParameter (xrequestAddress (parameter, module)));
        return control;
    }

    class XControlRequestFixture : public XDefinitionFixture
    {
    protected:
        XControlRequestFixture() : XDefinitionFixture (C_requestModuleDefinition, C_requestModuleID) {}

        void SetUp() override
        {
            // The base goes first, since the constructor of the block reads the definition that
            // the base was given.
            XDefinitionFixture::SetUp();
            module = std::make_unique<XRequestModule>();
            module->xreParentObject (&device);
            var value;
            // Proves that the block really built its values from the definition. Without this
            // check a broken definition would show up later as puzzling preset failures.
            ASSERT_TRUE (module->XgetCurrentValue (xrequestKey (1), value));
            ASSERT_TRUE (module->XgetCurrentValue (xrequestKey (4), value));
        }

        void TearDown() override
        {
            // Reverse order of SetUp: the block goes while its definition and its parent device
            // still exist.
            module.reset();
            XDefinitionFixture::TearDown();
        }

        // The control in offline mode on the block.
        std::unique_ptr<XRequestControl> xofflineControl (std::initializer_list<uint8> parameters)
        {
            // Addresses first, connection second. The block is handed over as a bare pointer that
            // later requests still use, so the control must not outlive it; controls are locals of
            // the tests and are gone before TearDown runs.
            auto control = xrequestControl (parameters);
            control->XconnectOfflineDataValueMode (module.get());
            return control;
        }

        XRecordingDevice device;
        std::unique_ptr<XRequestModule> module;
    };
}

//==============================================================================
// Presets of the offline module.

TEST_F (XControlRequestFixture, PresetRequestsNeedAnOfflineModule)
{
    // A row holds a function that builds the control, so that the loop gets a fresh one for each
    // case and no state passes from row to row.
    struct XCase
    {
        const char* name;
        std::function<std::unique_ptr<XRequestControl>()> make;
        bool has, store, remove;
    };
    // Storing reports success where there is nothing to keep, which is so for a 3rd-party control
    // and for the NO_PRESET parameter 2. Parameter 1 belongs in presets but has no offline block
    // here, so its store fails. Removing fails in all three rows.
    const XCase cases[] = {
        { "3rd-party control", [] { auto c = std::make_unique<XRequestControl>(); c->XcreateInitial3rdPartyControlParameter(); return c; },
          false, true, false },
        { "online, kept in presets", [] { return xrequestControl ({ 1 }); }, false, false, false },
        { "online, left out of presets", [] { return xrequestControl ({ 2 }); }, false, true, false },
    };

    for (const auto& c : cases)
    {
        auto control = c.make();
        EXPECT_EQ (control->XhasPresetDefined (3), c.has) << c.name;
        EXPECT_EQ (control->XsetCurrentValueToPreset (3), c.store) << c.name;
        EXPECT_EQ (control->XremovePresetValue (3), c.remove) << c.name;
        EXPECT_EQ (control->XgetDSPComponentProjectObject(), nullptr) << c.name;
    }
    // The fixture's block exists during the loop but was not connected, so even the rows whose
    // store returned true must have left it untouched.
    EXPECT_FALSE (module->XhasPresetDefined (3));
}

TEST_F (XControlRequestFixture, StoreAndRemoveReachEveryParameterOfTheModule)
{
    auto control = xofflineControl ({ 1, 4 });
    EXPECT_FALSE (control->XhasPresetDefined (4));

    EXPECT_TRUE (control->XsetCurrentValueToPreset (4));
    // With a key the block answers for that one parameter; without a key, as further down, it
    // answers for the preset as a whole. Checking both keys shows that the store did not stop at
    // the first address.
    EXPECT_TRUE (module->XhasPresetDefined (4, xrequestKey (1)));
    EXPECT_TRUE (module->XhasPresetDefined (4, xrequestKey (4)));
    EXPECT_TRUE (control->XhasPresetDefined (4));

    EXPECT_TRUE (control->XremovePresetValue (4));
    EXPECT_FALSE (module->XhasPresetDefined (4));
    EXPECT_FALSE (control->XhasPresetDefined (4));
    EXPECT_FALSE (control->XremovePresetValue (4));   // nothing left to remove
}

TEST_F (XControlRequestFixture, OneFailedParameterFailsTheRequestButTheOthersAreDone)
{
    // Parameter 9 is none of the module's: the module stores and removes nothing for it. The
    // first parameter decides whether the control's value is kept in presets at all.
    auto control = xofflineControl ({ 1, 9 });
    // Parameter 1 is stored although the result is false, so false means "not complete" and not
    // "nothing happened". There is no rollback for a caller to rely on.
    EXPECT_FALSE (control->XsetCurrentValueToPreset (5));
    EXPECT_TRUE (module->XhasPresetDefined (5, xrequestKey (1)));

    // Preset 6 is written straight into the block because preset 5 still holds parameter 1 from
    // the step above. It gives the removal one parameter that succeeds and one, 9, that fails.
    ASSERT_TRUE (module->XsetCurrentValueToPreset (6, xrequestKey (1)));
    EXPECT_FALSE (control->XremovePresetValue (6));
    EXPECT_FALSE (module->XhasPresetDefined (6, xrequestKey (1)));
}

TEST_F (XControlRequestFixture, APresetOfAnyParameterCounts)
{
    auto control = xofflineControl ({ 1, 4 });
    // Stored for parameter 4 alone, the second address, so a control that asked only about its
    // first address would wrongly answer false.
    ASSERT_TRUE (module->XsetCurrentValueToPreset (3, xrequestKey (4)));
    // The block does have a name for the first address. The refusals below therefore come from the
    // control having two addresses and not from a missing configuration.
    module->names[xrequestKey (1)] = "MainGain";

    EXPECT_TRUE (control->XhasPresetDefined (3));
    // A control of two parameters has no 3rd-party configuration of its own.
    String name ("kept");
    EXPECT_FALSE (control->Xhas3rdPartyConfigDefined());
    EXPECT_FALSE (control->Xget3rdPartyConfigName (name));
    EXPECT_TRUE (name.isEmpty());
    EXPECT_FALSE (control->Xset3rdPartyConfigRequest (name));
    EXPECT_FALSE (control->Xremove3rdPartyConfigRequest());
    // Set and remove were turned down in the control itself, before anything reached the block's
    // parent.
    EXPECT_TRUE (device.requests.empty());
}

TEST_F (XControlRequestFixture, TheProjectOfTheModuleIsTheControlsProject)
{
    XControlTestProject project;
    // Builds the chain block, device, project; the control is not in it and has to find the
    // project by way of its offline block.
    device.xreParentObject (&project);
    auto control = xofflineControl ({ 1 });
    EXPECT_EQ (control->XgetDSPComponentProjectObject(), static_cast<XComponent*> (&project));
    // The device is a member of the fixture and outlives the local project, so the link is cut
    // before the project is destroyed.
    device.xreParentObject (nullptr);
}

//==============================================================================
// 3rd-party configurations.

TEST_F (XControlRequestFixture, ConfigurationOfTheParameterIsTheModules)
{
    // Named for parameter 1 only. The second control below is bound to parameter 4 of the same
    // block and must not pick this name up.
    module->names[xrequestKey (1)] = "MainGain";

    auto control = xofflineControl ({ 1 });
    String name;
    EXPECT_TRUE (control->Xhas3rdPartyConfigDefined());
    EXPECT_TRUE (control->Xget3rdPartyConfigName (name));
    EXPECT_EQ (name, "MainGain");

    auto other = xofflineControl ({ 4 });
    // Filled again on purpose: the emptiness checked below then proves that the failed query
    // cleared the text.
    name = "kept";
    EXPECT_FALSE (other->Xhas3rdPartyConfigDefined());
    EXPECT_FALSE (other->Xget3rdPartyConfigName (name));
    EXPECT_TRUE (name.isEmpty());
}

TEST_F (XControlRequestFixture, RequestsClimbThroughTheModuleToItsDevice)
{
    auto control = xofflineControl ({ 1 });
    // The device receives keys as int; for parameter 1 the value is 0x02FF0001, which is positive
    // in both types.
    const int key = (int) xrequestKey (1);

    // Three different texts, so that a journal entry shows which call it came from.
    String checked ("Gain A"), set ("Gain B"), modified ("Gain C");
    EXPECT_TRUE (control->Xcheck3rdPartyConfigNameRequest (checked));
    EXPECT_TRUE (control->Xcheck3rdPartyConfigCountRequest());   // 7 held, below the block's maximum
    EXPECT_TRUE (control->Xset3rdPartyConfigRequest (set));
    EXPECT_TRUE (control->Xmodify3rdPartyConfigRequest (modified));
    EXPECT_TRUE (control->Xremove3rdPartyConfigRequest());

    // A modification arrives at the device as a second "set" with the same key; there is no kind
    // of its own for it. Name and count requests concern the device as a whole and carry neither
    // key nor module, while the other entries name block 21.
    const std::vector<XRecordingDevice::XRequest> expected {
        { "name", 0, 0, 0, "Gain A" },
        { "count", 0, 0, 0, {} },
        { "set", key, 0, 21, "Gain B" },
        { "set", key, 0, 21, "Gain C" },
        { "remove", key, 0, 21, {} },
    };
    EXPECT_EQ (device.requests, expected);

    // The device's refusal is the control's answer.
    device.answer = false;
    // The three requests whose handlers return the answer flag are repeated. The count request is
    // left out because its handler ignores that flag.
    EXPECT_FALSE (control->Xcheck3rdPartyConfigNameRequest (checked));
    EXPECT_FALSE (control->Xset3rdPartyConfigRequest (set));
    EXPECT_FALSE (control->Xremove3rdPartyConfigRequest());
}

TEST_F (XControlRequestFixture, RequestsOfAControlNotBoundToADSPModuleAreRefused)
{
    // Gives the block a configuration for the very parameter the controls use, so each false below
    // is due to the missing connection.
    module->names[xrequestKey (1)] = "MainGain";
    // Declared before the loop, so it outlives the controls that are connected to it.
    XModuleValueTest::XTestModule logicBlock;

    struct XCase
    {
        const char* name;
        XCompilableComponent* offlineModule;   // null: the control stays online
    };
    const XCase cases[] = {
        { "online", nullptr },
        { "a module that is no DSP block", &logicBlock },
    };

    for (const auto& c : cases)
    {
        auto control = xrequestControl ({ 1 });
        // The online row skips the connection; the other row connects, but to a component that
        // cannot answer DSP requests. Both must end in the same refusals.
        if (c.offlineModule != nullptr)
            control->XconnectOfflineDataValueMode (c.offlineModule);

        // Starts non-empty so that the clearing can be seen. The later requests of the row then
        // run with the emptied text.
        String name ("x");
        EXPECT_FALSE (control->Xhas3rdPartyConfigDefined()) << c.name;
        EXPECT_FALSE (control->Xget3rdPartyConfigName (name)) << c.name;
        EXPECT_TRUE (name.isEmpty()) << c.name;
        EXPECT_FALSE (control->Xcheck3rdPartyConfigNameRequest (name)) << c.name;
        EXPECT_FALSE (control->Xcheck3rdPartyConfigCountRequest()) << c.name;
        EXPECT_FALSE (control->Xset3rdPartyConfigRequest (name)) << c.name;
        EXPECT_FALSE (control->Xmodify3rdPartyConfigRequest (name)) << c.name;
        EXPECT_FALSE (control->Xremove3rdPartyConfigRequest()) << c.name;
    }
    EXPECT_TRUE (device.requests.empty());
}

TEST_F (XControlRequestFixture, TheModuleKeepsNoConfigurationsOfItsOwnYet)
{
    // The block itself, without the test's names, answers that no parameter has one.
    class XPlainModule : public XCompilableStandIn<XDSPModuleComponent> {} plain;
    String name ("x");
    EXPECT_FALSE (plain.Xhas3rdPartyConfigDefined ((int) xrequestKey (1)));
    EXPECT_FALSE (plain.Xget3rdPartyConfigName ((int) xrequestKey (1), name));
    EXPECT_TRUE (name.isEmpty());
    // Without a parent the requests go nowhere.
    EXPECT_FALSE (plain.Xcheck3rdPartyConfigNameRequest (name));
    // With no parent there is no number to compare with the maximum. The answer is false, not
    // "there is still room".
    EXPECT_FALSE (plain.Xcheck3rdPartyConfigCountRequest());
}

TEST_F (XControlRequestFixture, ThirdPartyTextsComeFromTheDefinition)
{
    struct XCase
    {
        const char* name;
        std::function<std::unique_ptr<XRequestControl>()> make;
        int dataType;
        bool readOnly, toggle, increment, hasTarget;
        const char* precision;
    };
    // Type and flags follow the THIRD_ attributes, with 0 and false for those left out, and
    // MODTYPE 1 makes parameter 2 read-only. PRECISION 2 becomes a factor of 10 x 10 = 100, no
    // PRECISION a factor of 1, and 5 decimals have no text. Without a definition the type is 0 and
    // all three flags turn true, even for parameter 1, which is writable when its definition is
    // found.
    const XCase cases[] = {
        { "gain", [] { return xrequestControl ({ 1 }); }, 3, false, true, false, true, "2 decimal places (value x 100)" },
        { "read-only level", [] { return xrequestControl ({ 2 }); }, 0, true, false, true, true, "No decimal (value x 1)" },
        { "five decimals", [] { return xrequestControl ({ 3 }); }, 0, false, false, false, true, "" },
        { "no definition", [] { return xrequestControl ({ 1 }, "NOSUCHMD"); }, 0, true, true, true, true, "No decimal (value x 1)" },
        { "3rd-party control", [] { auto c = std::make_unique<XRequestControl>(); c->XcreateInitial3rdPartyControlParameter(); return c; },
          0, true, true, true, false, "" },
    };

    for (const auto& c : cases)
    {
        auto control = c.make();
        EXPECT_EQ (control->Xget3rdPartyConfigDataType(), c.dataType) << c.name;
        EXPECT_EQ (control->Xget3rdPartyConfigDataReadOnly(), c.readOnly) << c.name;
        EXPECT_EQ (control->Xget3rdPartyConfigToggleEnabled(), c.toggle) << c.name;
        EXPECT_EQ (control->Xget3rdPartyConfigIncrementEnabled(), c.increment) << c.name;
        EXPECT_EQ (control->Xget3rdPartyTaldorControlPrecision(), c.precision) << c.name;

        // Null when the control's first address is of another class. The expectation below then
        // falls back to an empty text.
        auto* address = dynamic_cast<XDSPKorvelParameterID*> (control->XgetFirstControlParamID());
        EXPECT_EQ (control->Xget3rdPartyTaldorControlTargetString(),
                   c.hasTarget && address != nullptr ? address->XgetProtocolTargetString() : String()) << c.name;
        // The comparison above takes its expected text from the address itself, so this prefix
        // check is what pins the form of the text.
        if (c.hasTarget)
            EXPECT_TRUE (control->Xget3rdPartyTaldorControlTargetString().startsWith ("/DSP/")) << c.name;
    }
}

//==============================================================================
// Tooltips.

TEST_F (XControlRequestFixture, TooltipNamesTheChannelAuxOrBand)
{
    struct XCase
    {
        const char* name;
        const char* attributes;
        int channel, aux;
        const char* expected;
    };
    // Channel and aux count from 0 in the address and from 1 in the text, and 255 means that the
    // number is not used: channel 0 with aux 255 gives "Ch 1", aux 3 gives "Band 4". The aux
    // number shows up only when an attribute gives it a role; PER_INPUT is not such an attribute,
    // so that row shows the bare name.
    const XCase cases[] = {
        { "channel", "", 0, 255, "Ch 1 Gain" },
        { "input and output", "USE_AUX=\"TRUE\"", 0, 1, "In 1 Out 2 Gain" },
        { "band", "PER_FREQUENCY=\"TRUE\"", 255, 3, "Band 4 Gain" },
        { "output channel", "PER_OUTPUT=\"TRUE\"", 255, 3, "Band 4 Gain" },
        { "module-wide", "PER_FREQUENCY=\"TRUE\"", 255, 255, "Gain" },
        { "aux of a per-input component", "PER_INPUT=\"TRUE\"", 255, 3, "Gain" },
        { "aux without use aux", "", 255, 3, "Gain" },
    };

    // Supplies the parameter name "Gain" and stays alive for the whole loop, as the controls take
    // it as their parent.
    XControlTestProject project;
    for (const auto& c : cases)
    {
        // The attributes under test go on the control's element, while the address is its child
        // element, with the channel and aux of the row written into C and A.
        const String element = xcontrolElement (c.attributes, "<DSP_CONTROL DSP_TYPE=\"1\" MN=\"REQMOD\" MID=\"3\" DEVICE_PERM_ID=\"2\""
                                                              " MT=\"2\" C=\"" + String (c.channel) + "\" A=\"" + String (c.aux)
                                                              + "\" P=\"1\"/>");
        auto parsed = xparseControlElement (element);
        ASSERT_NE (parsed, nullptr);
        XRequestControl control;
        ASSERT_TRUE (control.XloadXML (parsed.get())) << c.name;
        // The tooltip step does nothing outside a project, so the parent must be set before it is
        // called.
        control.xreParentObject (&project);

        control.xupdateToolTips();
        EXPECT_EQ (control.XgetObjectToolTips(), c.expected) << c.name;
    }
}

TEST_F (XControlRequestFixture, TooltipIsBuiltOnceAndOnlyForOneOwnAddressInAProject)
{
    XControlTestProject project;

    auto outside = xrequestControl ({ 1 });
    outside->xupdateToolTips();
    EXPECT_TRUE (outside->XgetObjectToolTips().isEmpty());

    // With two addresses there is no single parameter to name, so the tooltip stays empty even
    // inside a project.
    auto two = xrequestControl ({ 1, 4 });
    two->xreParentObject (&project);
    two->xupdateToolTips();
    EXPECT_TRUE (two->XgetObjectToolTips().isEmpty());

    // A generic address is not one of the control's own processor, which leaves the tooltip empty
    // too.
    XRequestControl generic;
    generic.XcreateInitialGenericControlParameter();
    generic.xreParentObject (&project);
    generic.xupdateToolTips();
    EXPECT_TRUE (generic.XgetObjectToolTips().isEmpty());

    // The switch into offline mode builds it; a later name change does not rebuild it.
    auto control = xrequestControl ({ 1 });
    // Must come before the connection: the switch into offline mode builds the tooltip, and
    // without a project it would find nothing to build from.
    control->xreParentObject (&project);
    control->XconnectOfflineDataValueMode (module.get());
    EXPECT_EQ (control->XgetObjectToolTips(), "Gain");
    project.parameterName = "Level";
    control->xupdateToolTips();
    EXPECT_EQ (control->XgetObjectToolTips(), "Gain");
}

//==============================================================================
// Listeners.

namespace
{
    // Writes every call into a shared journal, and may remove another listener when called.
    class XJournalListener : public XControlComponentListener
    {
    public:
        // Keeps a reference to the journal, so the journal has to be declared before the listeners
        // and live longer.
        XJournalListener (String listenerName, StringArray& callJournal) : name (std::move (listenerName)), journal (callJournal) {}

        void XcontrolComponentOnlineStatusChangedHandler (XBaseObject* control, bool online) override
        {
            // The word "foreign" is added when the sender is not the expected control. An exact
            // comparison of the journal thus checks the sender as well.
            journal.add (name + " online " + String (online ? "1" : "0") + (control == expectedControl ? "" : " foreign"));
        }
        void XcontrolComponentValueChangedHandler (XBaseObject* control) override
        {
            journal.add (name + " value" + (control == expectedControl ? "" : " foreign"));
            // The call is written down before the removal, so the entry exists whatever the
            // removal does. The owner must be set whenever removeOnCall is, because it is used
            // without a check.
            if (removeOnCall != nullptr)
                owner->XremoveControlComponentListener (removeOnCall);
        }

        String name;
        StringArray& journal;
        XBaseObject* expectedControl = nullptr;
        XControlBaseComponent* owner = nullptr;
        XControlComponentListener* removeOnCall = nullptr;
    };
}

TEST_F (XControlRequestFixture, ListenersAreCalledNewestFirstAndOnlyOnce)
{
    auto control = xrequestControl ({ 1 });
    StringArray journal;
    XJournalListener a ("A", journal), b ("B", journal), c ("C", journal);
    for (auto* listener : { &a, &b, &c })
    {
        listener->expectedControl = control.get();
        listener->owner = control.get();
    }

    // The second adding of A neither moves it to the front nor makes it be called twice, and null
    // is ignored. Otherwise the journal below would begin with A or hold more than two entries.
    control->XaddControlComponentListener (&a);
    control->XaddControlComponentListener (&b);
    control->XaddControlComponentListener (&a);
    control->XaddControlComponentListener (nullptr);
    control->xforceUpdateDisplayString();
    EXPECT_EQ (journal, StringArray ("B value", "A value"));

    // C, newest, takes B out during the call; the call goes on with A.
    journal.clear();
    control->XaddControlComponentListener (&c);
    // B stands between C and A in the calling order, so its removal changes the list just ahead of
    // the running call. B must be skipped and A still reached.
    c.removeOnCall = &b;
    control->xforceUpdateDisplayString();
    EXPECT_EQ (journal, StringArray ("C value", "A value"));

    journal.clear();
    c.removeOnCall = nullptr;
    // B is already gone, so after this C is the one listener left and the journal below shows the
    // calls of a single object.
    control->XremoveControlComponentListener (&a);
    var value (42);
    ASSERT_TRUE (module->XsetCurrentValue (xrequestKey (1), value));
    control->XconnectOfflineDataValueMode (module.get());
    // Connecting reports the value first and the online status second, each once. Joining the
    // entries puts that order into one text to compare.
    EXPECT_EQ (journal.joinIntoString ("|"), "C value|C online 1");
}
