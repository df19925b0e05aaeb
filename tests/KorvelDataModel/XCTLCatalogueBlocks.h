#pragma once

#include "KorvelJuceHeader.h"
#include "BinaryData.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XObjectDefinitionLibrary.h"
#include "KorvelDataModel/KorvelCTL/XCTLCompilableComponent.h"
#include "KorvelDataModel/KorvelCTL/XCTLCompilableUserDefinedComponent.h"
#include "KorvelDataModel/KorvelCTL/XCTLFeedbackModuleComponent.h"
#include "KorvelDataModel/KorvelContainer/XControlSchematicContainer.h"
#include "KorvelDataModel/KorvelCompilableComponent/XCompilableLink.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelID/XDSPTaldorNetlist.h"
#include "KorvelUtility/XLogger.h"
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>

/*  Control-logic blocks on the real catalogue: the embedded control-logic table (with a few rows
    of the tests' own appended) is loaded as the library, and a plain block class stands in for
    the catalogue kinds the tests use, taking its definition, points and parameters from its row.
    It copies each updated input to the output of the same index and reports the copy under the
    target of parameter 0 at that channel. */
namespace XCTLCatalogue
{
    constexpr KorvelObjectID C_udpServer = 800003;        // BUDPIN_C: a source, one byte-stream output
    constexpr KorvelObjectID C_udpClient = 800005;        // BUDPOUTC: an output, one byte-stream input
    constexpr KorvelObjectID C_binaryIO = 800006;         // BIN____C: one input, one output
    constexpr KorvelObjectID C_numericHolder = 800311;    // NBUFFERC: enable + one input per group
    constexpr KorvelObjectID C_binaryExtractor = 800408;  // BEXVAR_C: parameter 4 has no duplication policy
    constexpr KorvelObjectID C_numericFeedback = 800601;  // NFB____C: a feedback block
    constexpr KorvelObjectID C_luaScript = 800800;        // ULUA___C: points of the user's choosing
    constexpr KorvelObjectID C_hardwareRow = 850000;      // no class
    constexpr KorvelObjectID C_parameterRow = 899001;     // TESTPARC: one module-wide setting
    constexpr KorvelObjectID C_meterRow = 899002;         // TESTMETC: one module-wide state (a meter)
    constexpr KorvelObjectID C_wideRow = 899003;          // TESTWIDC: an input per group, one output
    constexpr KorvelObjectID C_channelRow = 899004;       // TESTCHNC: 128 settings per input group (IDs 0 to 127)

    inline const std::vector<KorvelObjectID>& xstandInIDs()
    {
        static const std::vector<KorvelObjectID> ids { C_udpServer, C_udpClient, C_binaryIO, C_numericHolder,
                                                       C_binaryExtractor, C_parameterRow, C_meterRow,
                                                       C_wideRow, C_channelRow, C_numericFeedback, C_luaScript };
        return ids;
    }

    inline const String& xtestRows()
    {
        static const String rows (
            "<DEFINITION ID=\"899001\" NAME=\"TESTPARC\" DESC=\"test\" CAT1=\"HIDDEN\">"
            "<IO G_1_T_18_IN=\"1\" G_1_T_18_OUT=\"1\" IN_1=\"TRUE\"/>"
            "<CTL_PARAMETER ID=\"0\" NAME=\"Setting\" VT=\"2\" DEFAULT=\"2.5\" MODTYPE=\"0\" DUPLICATE_POLICY=\"MODULE\" NO_PRESET=\"TRUE\"/>"
            "</DEFINITION>"
            "<DEFINITION ID=\"899002\" NAME=\"TESTMETC\" DESC=\"test\" CAT1=\"HIDDEN\">"
            "<IO G_1_T_17_IN=\"1\" G_1_T_17_OUT=\"1\" IN_1=\"TRUE\"/>"
            "<CTL_PARAMETER ID=\"0\" NAME=\"State\" VT=\"1\" D_MIN=\"0\" D_MAX=\"1\" D_STEP=\"1\" DEFAULT=\"1\" MODTYPE=\"9\" DUPLICATE_POLICY=\"MODULE\" NO_PRESET=\"TRUE\"/>"
            "<CTL_PARAMETER ID=\"1\" NAME=\"Without default\" VT=\"3\" MODTYPE=\"0\" DUPLICATE_POLICY=\"MODULE\" NO_PRESET=\"TRUE\"/>"
            "</DEFINITION>"
            "<DEFINITION ID=\"899003\" NAME=\"TESTWIDC\" DESC=\"test\" CAT1=\"HIDDEN\">"
            "<IO G_1_T_18_IN=\"1\" G_0_T_18_OUT=\"1\" IN_1_TO_64=\"TRUE\"/>"
            "<CTL_PARAMETER ID=\"0\" NAME=\"Out Value\" VT=\"2\" DEFAULT=\"0.0\" MODTYPE=\"0\" DUPLICATE_POLICY=\"MODULE\" NO_PRESET=\"TRUE\"/>"
            "</DEFINITION>"
            + []
            {
                String row ("<DEFINITION ID=\"899004\" NAME=\"TESTCHNC\" DESC=\"test\" CAT1=\"HIDDEN\">"
                            "<IO G_1_T_18_IN=\"1\" G_0_T_18_OUT=\"1\" IN_1_TO_64=\"TRUE\"/>");
                for (int id = 0; id < 128; ++id)
                    row << "<CTL_PARAMETER ID=\"" << id << "\" NAME=\"Setting " << id
                        << "\" VT=\"0\" DEFAULT=\"" << id << "\" MODTYPE=\"0\" DUPLICATE_POLICY=\"CHANNEL\" NO_PRESET=\"TRUE\"/>";
                return row + "</DEFINITION>";
            }());
        return rows;
    }

    // Compiles a control-logic schematic as a project compile does when it has no devices, its
    // file written into the folder; false with the status and message of the failure.
    inline bool xcompileLogic (XControlSchematicContainer& schematic, const File& folder, KorvelResultStatus& status,
                               String& message)
    {
        XDeviceIDMap devices, dspDevices;
        XDeviceGenericParameterMap attributes;
        XDeviceDSPTypeMap types;
        String hash;
        return schematic.XcompileSchematic (folder.getChildFile ("ProjectControlSchematic.xml").getFullPathName(), devices,
                                            dspDevices, attributes, types, hash, status, message);
    }

    // The embedded control-logic table with the test rows added; every other table empty.
    inline const char* xprovide (const char* name, int& size)
    {
        static const std::string empty =
            "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KORVEL>\n<KORVEL_HEADER XML_TYPE=\"4\"/>\n<LIBRARY>\n</LIBRARY>\n</KORVEL>\n";
        static const std::string controlLogic = []
        {
            int embeddedSize = 0;
            const char* embedded = BinaryData::getNamedResource ("KorvelCTLComponentConf_xml", embeddedSize);
            String text = embedded != nullptr ? String::fromUTF8 (embedded, embeddedSize) : String();
            const int end = text.lastIndexOf ("</LIBRARY>");
            if (end >= 0)
                text = text.substring (0, end) + xtestRows() + text.substring (end);
            return text.toStdString();
        }();

        const std::string& text = String (name) == "KorvelCTLComponentConf_xml" ? controlLogic : empty;
        size = (int) text.size();
        return text.c_str();
    }

    inline bool xloadCatalogue()
    {
        const int level = XLogger::C_CurrentLogLevel.load();
        XLogger::C_CurrentLogLevel = (int) XLogLevelNone;
        XObjectDefinitionLibrary::XsetResourceProvider (&xprovide);
        const bool loaded = XDefinitionLibraryManager::XgetInstance()->XinitLibraries (KorvelLibraryModeConsole);
        XObjectDefinitionLibrary::XsetResourceProvider (nullptr);
        XLogger::C_CurrentLogLevel = level;
        return loaded;
    }

    class XCatalogueBlock : public XCTLCompilableComponent
    {
    public:
        void XinitializeProcessControl() override
        {
            XcleanupProcessControl();
            targets.clear();
            for (int i = 0; i < XgetNumberOfOutputConnection(); ++i)
                targets.add (new String (XgenerateTargetString (9, (uint8) i, 0, 0)));
            ++initialised;
            XCTLCompilableComponent::XinitializeProcessControl();
        }

        void XcleanupProcessControl() override
        {
            targets.clear();
            ++cleaned;
            XCTLCompilableComponent::XcleanupProcessControl();
        }

        void XprocessControlModule (var** values, bool* valid, bool* updated, int argument, Array<String*>& reportTargets,
                                    StringArray& reportValues) override
        {
            const ScopedLock lock (xgetModuleLock());
            ++processed;
            for (int i = 0; i < jmin (XgetNumberOfInputConnection(), XgetNumberOfOutputConnection()); ++i)
            {
                const int in = XgetInputIOBuffer (i), out = XgetOutputIOBuffer (i);
                if (! valid[in] || ! updated[in])
                    continue;
                *values[out] = *values[in];
                valid[out] = updated[out] = true;
                reportTargets.add (targets[i]);
                reportValues.add (values[out]->toString());
            }
            XCTLCompilableComponent::XprocessControlModule (values, valid, updated, argument, reportTargets, reportValues);
        }

        void XupdateModuleParamFromNetwork (uint8 channel, uint8 aux, uint8 parameter, String& text) override
        {
            const ScopedLock lock (xgetModuleLock());
            writes.add (String (channel) + "/" + String (aux) + "/" + String (parameter) + "=" + text);
            XCTLCompilableComponent::XupdateModuleParamFromNetwork (channel, aux, parameter, text);
        }

        int XgetHopCountForTest() const noexcept    { return outputHopCount; }
        // The current-value set with the catalogue's defaults, as a placed block has it.
        void XbuildCurrentValuesForTest()              { xreGenerateCurrentValueList (true, false, 0); }
        using XCTLCompilableComponent::xsetInputIOBuffer;
        using XCTLCompilableComponent::xsetOutputIOBuffer;
        using XCTLModuleComponent::xsetPending;

        int initialised = 0, cleaned = 0, processed = 0;
        StringArray writes;
        OwnedArray<String> targets;
    };

    // A user-defined block: its point counts are its properties.
    class XUserDefinedBlock : public XCTLCompilableUserDefinedComponent
    {
    };

    // A feedback block: after every pass it carries input i over to output i.
    class XFeedbackBlock : public XCTLFeedbackModuleComponent
    {
    public:
        void XpostProcessControlModule (var** values, bool* valid, bool*, int, Array<String*>&, StringArray&) override
        {
            ++postProcessed;
            for (int i = 0; i < jmin (XgetNumberOfInputConnection(), XgetNumberOfOutputConnection()); ++i)
                if (valid[XgetInputIOBuffer (i)])
                {
                    *values[XgetOutputIOBuffer (i)] = *values[XgetInputIOBuffer (i)];
                    valid[XgetOutputIOBuffer (i)] = true;
                }
        }
        int postProcessed = 0;
    };

    inline XBaseObject* xmakeBlock (KorvelObjectID id, const void*, KorvelObjectID&, bool&, bool&)
    {
        if (id == C_luaScript)
            return new XUserDefinedBlock();
        if (id == C_numericFeedback)
            return new XFeedbackBlock();
        for (auto standIn : xstandInIDs())
            if (id == standIn)
                return new XCatalogueBlock();
        return nullptr;
    }

    // Loads the catalogue and installs the block maker for the test's length.
    class XCatalogueFixture : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE (xloadCatalogue());
            XBaseObject::XsetTestObjectMaker (&xmakeBlock, xstandInIDs());
        }

        void TearDown() override
        {
            XBaseObject::XsetTestObjectMaker (nullptr);
            XDefinitionLibraryManager::XgetInstance()->XcleanupLibraries();
        }

        static std::unique_ptr<XControlSchematicContainer> xnewSchematic()
        {
            return std::unique_ptr<XControlSchematicContainer> (dynamic_cast<XControlSchematicContainer*> (
                XBaseObject::XcreateObject (XControlSchematicContainer::C_controlSchematicContainerObjectID, nullptr, nullptr)));
        }

        static XCatalogueBlock* xadd (XControlSchematicContainer& schematic, KorvelObjectID id, const String& name = {})
        {
            auto* block = dynamic_cast<XCatalogueBlock*> (XBaseObject::XcreateObject (id, &schematic, nullptr));
            if (block == nullptr)
                return nullptr;
            if (name.isNotEmpty())
                block->XsetName (name);
            // Placed as the designer places it: one input group, points built from the row.
            block->XsetNumberOfInGroup (1);
            schematic.XaddChild (block);
            return block;
        }

        static std::unique_ptr<XCatalogueBlock> xmakeAlone (KorvelObjectID id)
        {
            std::unique_ptr<XCatalogueBlock> block (dynamic_cast<XCatalogueBlock*> (XBaseObject::XcreateObject (id, nullptr, nullptr)));
            if (block != nullptr)
                block->XsetNumberOfInGroup (1);
            return block;
        }

        static bool xwire (XConnectivityComponent* from, int output, XConnectivityComponent* to, int input)
        {
            auto* point = from->XgetOutputPoint (output);
            return point != nullptr
                && point->XcreateNewOutputLink (from->XgetComponentID(), output, to->XgetComponentID(), input) != nullptr;
        }

        // The netlist's written parameter section as bytes.
        static std::string xparameterText (XDSPTaldorNetlist& netlist)
        {
            uint32 length = 0;
            const auto* bytes = netlist.XgetFilledNetlistBuffer (length);
            return bytes != nullptr ? std::string ((const char*) bytes, length) : std::string();
        }
    };
}
