#pragma once

#include "XCompileTestSupport.h"
#include "XDSPTestDefinitions.h"
#include "KorvelBaseObject/XEmbeddedTableSupport.h"
#include "KorvelDataModel/KorvelDSP/XDSPCompilableComponent.h"
#include "KorvelDataModel/KorvelDSP/XDSPPhysicalIO.h"
#include "KorvelDataModel/KorvelDSP/XDSPPhysicalIOCardComponent.h"

/*  The card definitions of the program's own DSP table in the DSP library, and system modules
    (hardware, system, CPU) of one test definition whose per-channel setting presets do not
    store, so that a card's reset shows in their current values. */
namespace XPhysicalIOCardTest
{
    using namespace XCompileTest;

    constexpr KorvelObjectID C_firstCardID = 65505;
    constexpr KorvelObjectID C_lastCardID = 65527;
    constexpr KorvelObjectID C_systemModuleID = 6100710;
    constexpr int C_systemChannels = 64;
    constexpr int C_storedValue = 7;

    inline const char* const C_systemModuleDefinition =
        "<DEFINITION ID=\"6100710\" NAME=\"SYSMOD\"><IO G_1_T_0_IN=\"1\" IN_64=\"TRUE\"/>"
        "<DSP_PARAMETER ID=\"1\" NAME=\"TRIM\" MODTYPE=\"3\" DEFAULT=\"0\" D_MAX=\"10\" D_MIN=\"0\" DUPLICATE_POLICY=\"CHANNEL\" NO_PRESET=\"TRUE\"/>"
        "</DEFINITION>";

    inline XBaseObject* xmakeCardTestObject (KorvelObjectID id, const void* data, KorvelObjectID& gui, bool& names, bool& ids)
    {
        if (id == C_systemModuleID)
            return new XDSPCompilableComponent();
        return xmakeCompileTestObject (id, data, gui, names, ids);
    }

    class XCardFixture : public XCompileFixture
    {
    protected:
        void SetUp() override
        {
            XCompileFixture::SetUp();
            XBaseObject::XsetTestObjectMaker (&xmakeCardTestObject);
            for (auto id = C_firstCardID; id <= C_lastCardID; ++id)
            {
                if (auto* row = XEmbeddedTable::XfindDefinition ("KorvelDSPComponentConf_xml", (int) id);
                    row != nullptr && row->getBoolAttribute ("IS_PHYSICAL_IO"))
                {
                    XObjectDefinition::Ptr definition (new XDSPModuleDefinition());
                    ASSERT_EQ (definition->XloadXML (row), (unsigned int) id);
                    ASSERT_TRUE (XDefinitionLibraryManager::XgetInstance()->XreplaceDefinition (KorvelDefintionLibraryDSP, (unsigned int) id,
                                                                                                 definition));
                    installed.add (id);
                }
            }
            XDSPTest::xinstallDSPDefinition (C_systemModuleDefinition);
        }

        void TearDown() override
        {
            for (auto id : installed)
                XDSPTest::xremoveDSPDefinition (id);
            XDSPTest::xremoveDSPDefinition (C_systemModuleID);
            XCompileFixture::TearDown();
        }

        template <typename CardClass = XDSPPhysicalIOCardComponent>
        static std::unique_ptr<CardClass> xcard (KorvelObjectID id, const XBaseObject* parent = nullptr)
        {
            auto card = xmake<CardClass> (id, parent);
            EXPECT_NE (card, nullptr) << id;
            return card;
        }

        // A system module with 64 channels, each holding a value other than the default.
        static std::unique_ptr<XDSPCompilableComponent> xsystemModule()
        {
            auto module = xmake<XDSPCompilableComponent> (C_systemModuleID);
            EXPECT_NE (module, nullptr);
            if (module == nullptr)
                return module;
            EXPECT_TRUE (module->XsetNumberOfInGroup (C_systemChannels));
            xfill (*module);
            return module;
        }

        static void xfill (XDSPCompilableComponent& module)
        {
            for (int channel = 0; channel < C_systemChannels; ++channel)
            {
                var value (C_storedValue);
                EXPECT_TRUE (module.XsetCurrentValue (3, (uint8) channel, 0, 1, value));
            }
        }

        // The channels whose value went back to the default.
        static Array<int> xresetChannels (XDSPCompilableComponent* module)
        {
            Array<int> channels;
            for (int channel = 0; module != nullptr && channel < C_systemChannels; ++channel)
            {
                var value;
                if (module->XgetCurrentValue (3, (uint8) channel, 0, 1, value) && (int) value != C_storedValue)
                    channels.add (channel);
            }
            return channels;
        }

        static Array<int> xrange (int first, int last)
        {
            Array<int> channels;
            for (int channel = first; channel <= last; ++channel)
                channels.add (channel);
            return channels;
        }

        Array<KorvelObjectID> installed;
    };
}
