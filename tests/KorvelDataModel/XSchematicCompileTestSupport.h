#pragma once

// DSP schematics for the compile, resource and validation tests: a schematic made by the object
// factory, DSP modules of the real compilable class whose definitions the test writes (so their
// MIPS, memory, points and limits are exact), a device whose IO counts and processor the test
// sets, and the message boxes answered by a script.

#include "KorvelDataModel/XCompileTestSupport.h"
#include "KorvelDataModel/XDSPTestDefinitions.h"
#include "KorvelDataModel/XModelTestClasses.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelDataModel/KorvelContainer/XSchematicContainer.h"
#include "KorvelDataModel/KorvelBaseComponent/XConnectivityComponent.h"
#include "KorvelDataModel/KorvelDevice/XBaseDevice.h"
#include "KorvelDataModel/KorvelDevice/XTaldorBaseDevice.h"
#include "KorvelDataModel/KorvelDSP/XDSPCompilableComponent.h"
#include "KorvelID/XDSPCabrelonNetlist.h"
#include "KorvelID/XDSPCabrelonPreset.h"
#include "KorvelID/XDSPKorvel3rdPartyControlConfig.h"
#include "KorvelID/XDSPTaldorNetlist.h"
#include "KorvelID/XDSPTaldorPreset.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XSystemSetting.h"

#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace XSchematicTest
{
    // Module kinds; each has the definition its test installs under the ID.
    constexpr KorvelObjectID C_blockID = 6100800;       // one audio input, one audio output
    constexpr KorvelObjectID C_sourceID = 6100801;      // a signal source
    constexpr KorvelObjectID C_outputID = 6100802;      // a signal output
    constexpr KorvelObjectID C_limitedID = 6100803;     // at most two instances per core
    constexpr KorvelObjectID C_wideID = 6100804;        // 1 to 64 inputs and outputs
    constexpr KorvelObjectID C_bareID = 6100805;        // no points at all
    constexpr KorvelObjectID C_taldorDeviceID = 6100810;   // a Taldor device of a test model
    constexpr KorvelObjectID C_plainDeviceID = 6100811;    // a device of no family

    // A DSP module definition: the same costs for both families, single channel.
    struct XModuleKind
    {
        KorvelObjectID id = C_blockID;
        String description = "Test Block";
        String io = "<IO G_1_T_0_IN=\"1\" G_2_T_0_OUT=\"1\" IN_1=\"TRUE\" OUT_1=\"TRUE\"/>";
        unsigned int mips = 0;
        String memory = "0 0 0 0 0 0 0";
        String flags;          // attributes of the definition element
        String costFlags;      // attributes of the cost elements
        String parameters;     // DSP_PARAMETER elements
    };

    inline String xdefinitionText (const XModuleKind& kind)
    {
        const String cost = " MIPS_BASE=\"" + String (kind.mips) + "\" MIPS_1_CH=\"0\" MIPS_ADD_CH=\"0\" MEM_BASE=\"" + kind.memory
                          + "\" MEM_1_CH=\"0 0 0 0 0 0 0\" MEM_ADD_CH=\"0 0 0 0 0 0 0\" " + kind.costFlags;
        return "<DEFINITION ID=\"" + String (kind.id) + "\" NAME=\"T" + String (kind.id) + "\" DESC=\"" + kind.description + "\" "
             + kind.flags + ">" + kind.io + "<DSP_CABRELON_MIPS" + cost + "/><DSP_TALDOR_MIPS" + cost + "/>" + kind.parameters
             + "</DEFINITION>";
    }

    inline void xinstall (const XModuleKind& kind)    { XDSPTest::xinstallDSPDefinition (xdefinitionText (kind)); }

    // A device whose IO counts and processor the test sets.
    class XTestDevice : public XConnectivityComponent,
                        public XBaseDevice
    {
    public:
        uint16 XgetDeviceMaxAudioIO() override          { return audio; }
        uint16 XgetDeviceMaxNetworkAudioIO() override   { return network; }
        uint16 XgetDeviceMaxLogicIO() override          { return logic; }
        uint16 XgetDeviceMaxControlIO() override        { return control; }
        uint16 XgetDeviceMaxTriggerIO() override        { return trigger; }
        uint16 XgetDeviceMaxReservedIO() override       { return reserved; }
        String XgetDevicePhysicalProcessorName() override    { return processor; }

        uint16 audio = 0, network = 0, logic = 0, control = 0, trigger = 0, reserved = 0;
        String processor = "SHARC_A";
    };

    // A Taldor device whose model (MAX_PHANTOM and the rest) the test's definition gives.
    class XTestTaldorDevice : public XTaldorBaseDevice
    {
    };

    inline XBaseObject* xmakeSchematicTestObject (KorvelObjectID id, const void* data, KorvelObjectID& gui, bool& names, bool& ids)
    {
        if (id >= C_blockID && id <= C_bareID)
            return new XDSPCompilableComponent();
        if (id == C_taldorDeviceID)
            return new XTestTaldorDevice();
        if (id == C_plainDeviceID)
            return new XTestDevice();
        return XCompileTest::xmakeCompileTestObject (id, data, gui, names, ids);
    }

    // Preset images that note every preset slot a module writes into.
    class XRecordingTaldorPreset : public XDSPTaldorPreset
    {
    public:
        bool XwriteNextPresetValue (unsigned short slot, const String& target, int value) override
        {
            slots.insert (slot);
            return XDSPTaldorPreset::XwriteNextPresetValue (slot, target, value);
        }
        std::set<int> slots;
    };

    class XRecordingCabrelonPreset : public XDSPCabrelonPreset
    {
    public:
        bool XwriteNextPresetValue (unsigned short slot, int value) override
        {
            slots.insert (slot);
            return XDSPCabrelonPreset::XwriteNextPresetValue (slot, value);
        }
        bool XwriteNextDisabledPresetValue (unsigned short slot) override
        {
            slots.insert (slot);
            return XDSPCabrelonPreset::XwriteNextDisabledPresetValue (slot);
        }
        std::set<int> slots;
    };

    // A big-endian 16-bit field of core `core`'s netlist header.
    inline int xheaderField (XDSPKorvelNetlist& netlist, uint32 core, uint32 sectionSize, uint32 offset)
    {
        uint32 length = 0;
        const uint8* bytes = netlist.XgetEntireNetlistBuffer (length);
        const uint32 at = core * sectionSize + offset;
        if (bytes == nullptr || at + 2 > length)
            return -1;
        return (bytes[at] << 8) | bytes[at + 1];
    }

    class XSchematicFixture : public testing::Test
    {
    protected:
        void SetUp() override
        {
            XBaseObject::XsetTestObjectMaker (&xmakeSchematicTestObject);
            superUser = XSystemSetting::XgetInstance()->SUPER_USER;
            schematic.reset (dynamic_cast<XSchematicContainer*> (
                XBaseObject::XcreateObject (XSchematicContainer::C_schematicContainerObjectID, nullptr, nullptr)));
            ASSERT_NE (schematic, nullptr);
        }

        void TearDown() override
        {
            schematic.reset();
            for (auto id : installed)
                XDSPTest::xremoveDSPDefinition (id);
            XSystemSetting::XgetInstance()->SUPER_USER = superUser;
            XBaseObject::XsetTestObjectMaker (nullptr);
        }

        void install (const XModuleKind& kind)
        {
            xinstall (kind);
            installed.insert (kind.id);
        }

        // A processor: DSP type, cores, one core's MIPS and the seven memory capacities.
        void describe (KorvelDSPType type, unsigned int cores, unsigned int mips, std::initializer_list<unsigned int> memory = {})
        {
            unsigned int capacities[XSchematicContainer::C_memoryKindCount] = {};
            int k = 0;
            for (auto capacity : memory)
                capacities[k++] = capacity;
            schematic->XsetDSPDeviceType (type, cores);
            schematic->XsetDeviceResource (mips, capacities, 0, 0, {});
        }

        // A module of the kind, named, with that many input and output groups where it has them.
        XDSPCompilableComponent* add (KorvelObjectID id, const String& name, int inputs = -1, int outputs = -1)
        {
            auto* module = dynamic_cast<XDSPCompilableComponent*> (XBaseObject::XcreateObject (id, schematic.get(), nullptr));
            EXPECT_NE (module, nullptr) << id;
            if (module == nullptr)
                return nullptr;
            module->XsetName (name);
            module->XsetDSPDeviceType (schematic->XgetDSPDeviceType());
            // A new module has its definition's first group counts but no points yet.
            EXPECT_TRUE (module->XreConstructIOPointsFromDefinition()) << name;
            if (inputs >= 0)
                EXPECT_TRUE (module->XsetNumberOfInGroup (inputs)) << name;
            if (outputs >= 0)
                EXPECT_TRUE (module->XsetNumberOfOutGroup (outputs)) << name;
            schematic->XaddChild (module);
            return module;
        }

        // The netlist of the schematic's family for its cores, as a device makes it.
        std::unique_ptr<XDSPKorvelNetlist> newNetlist (unsigned int cores = 1)
        {
            std::unique_ptr<XDSPKorvelNetlist> netlist;
            if (schematic->XgetDSPDeviceType() == KorvelDSPTypeCabrelon)
                netlist = std::make_unique<XDSPCabrelonNetlist>();
            else
                netlist = std::make_unique<XDSPTaldorNetlist>();
            netlist->XinitializeNetlistHeader (1, cores);
            return netlist;
        }

        struct XOutcome
        {
            bool result = false;
            KorvelResultStatus status = KorvelResultStatusOK;
            String message;
        };

        // A compile into fresh images; `message` starts with what an earlier device left there.
        XOutcome compile (XBaseDevice& on, const String& earlier = {})
        {
            netlist = newNetlist (jlimit (1u, 2u, schematic->XgetNumberOfDSPCore()));
            preset = std::make_unique<XDSPTaldorPreset>();
            configuration = std::make_unique<XDSPTaldor3rdPartyControlConfig>();
            XOutcome outcome;
            outcome.message = earlier;
            outcome.result = schematic->XcompileSchematic (&on, netlist.get(), preset.get(), configuration.get(), outcome.status,
                                                           outcome.message);
            return outcome;
        }

        XOutcome validate (XBaseDevice& on)
        {
            XOutcome outcome;
            outcome.result = schematic->XvalidateSchematic (&on, outcome.status, outcome.message);
            return outcome;
        }

        std::unique_ptr<XSchematicContainer> schematic;
        std::unique_ptr<XDSPKorvelNetlist> netlist;
        std::unique_ptr<XDSPKorvelPreset> preset;
        std::unique_ptr<XDSPKorvel3rdPartyControlConfig> configuration;
        XTestDevice device;
        XModelTest::XScriptedResponder boxes;
        std::set<KorvelObjectID> installed;
        bool superUser = false;
    };
}
