#pragma once

// What the tests of the Taldor device proxies and their manager share: a definition library of
// the tests' own (device models naming their proxy classes and option boards, IO boards with
// their points, Taldor device models with and without configurable cards), given to the
// libraries through their resource seam.

#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/XDefinitionTestSupport.h"
#include "KorvelID/XLogCapture.h"

namespace korveltest
{
    namespace taldormodels
    {
        // Configurable option cards; the same boards, fixed; a model whose class is no Taldor proxy.
        constexpr const char* C_modelCards = "TEST-CARDS";
        constexpr const char* C_modelFixed = "TEST-FIXED";
        constexpr const char* C_modelNotTaldor = "TEST-CAB";

        // Board types as a unit reports them: 1 four analog inputs, 2 four analog outputs, 3 a
        // Dante card of 64 x 64, 4 a board ID that names no definition, 5 no board.
        constexpr int C_boardAnalogIn = 1, C_boardAnalogOut = 2, C_boardDante = 3, C_boardUnknown = 4, C_boardNone = 5;
        constexpr int C_analogInBoardID = 600010, C_analogOutBoardID = 600011, C_danteBoardID = 600020;

        // The libraries with the tables above while an instance lives.
        class TaldorDefinitions
        {
        public:
            TaldorDefinitions()
            {
                using namespace XDefinitionTest;
                XResourceScope resources;

                // Every other table empty: the libraries here hold nothing but what follows.
                for (const char* table : { "KorvelIOConf_xml", "KorvelLinkConf_xml", "KorvelDeviceProcessorConf_xml", "KorvelControlComponentConf_xml",
                                           "KorvelContainerConf_xml", "KorvelEditorConf_xml", "KorvelMiniPanelConf_xml", "KorvelAWDSPComponentConf_xml",
                                           "KorvelDSPComponentConf_xml", "KorvelCTLComponentConf_xml", "KorvelSystemComponentConf_xml",
                                           "KorvelCabrelonDeviceComponentConf_xml", "Korvel3rdPartyDeviceConf_xml", "Korvel3rdPartyControlComponentConf_xml",
                                           "KorvelGenericControlComponentConf_xml", "KorvelGenericProtocolConf_xml" })
                    resources.Xadd (table, xtable ({}));

                resources.Xadd ("KorvelDeviceModelComponentConf_xml", xtable (
                    "<DEFINITION ID=\"247001\" NAME=\"TEST_TALDOR_GEN\" BOOT_ID=\"0x7001\" CPU_FW=\"1_0_0\" PROXY_ID=\"300014\" NV_GUI=\"400007\""
                    " IO_BOARD_T_1=\"600010\" IO_BOARD_T_2=\"600011\" IO_BOARD_T_3=\"600020\" IO_BOARD_T_4=\"600099\"/>"
                    "<DEFINITION ID=\"247002\" NAME=\"TEST_CABRELON_GEN\" BOOT_ID=\"0x7002\" CPU_FW=\"1_0_0\" PROXY_ID=\"300001\" NV_GUI=\"400001\"/>"));
                resources.Xadd ("KorvelIOBoardConf_xml", xtable (
                    "<DEFINITION ID=\"600010\" NAME=\"ANALOG_IN_4\" DESC=\"4 Analog In\" IOFIX=\"TRUE\"><IO G_3_T_4_IN=\"4\" G_2_T_4_IN=\"7\"/></DEFINITION>"
                    "<DEFINITION ID=\"600011\" NAME=\"ANALOG_OUT_4\" DESC=\"4 Analog Out\" IOFIX=\"TRUE\"><IO G_3_T_4_OUT=\"4\" G_3_T_5_INOUT=\"2\"/></DEFINITION>"
                    "<DEFINITION ID=\"600020\" NAME=\"DANTE_64\" DESC=\"Dante 64\" IOFIX=\"TRUE\"><IO G_3_T_2_IN=\"64\" G_3_T_2_OUT=\"64\"/></DEFINITION>"));
                resources.Xadd ("KorvelTaldorDeviceComponentConf_xml", xtable (
                    "<DEFINITION ID=\"707001\" NAME=\"TEST-CARDS\" DESC=\"Card unit\" BOOT_ID=\"0x7001\" IOCARD_CONFIGURABLE=\"TRUE\" IOCARD_MAX=\"4\"/>"
                    "<DEFINITION ID=\"707002\" NAME=\"TEST-FIXED\" DESC=\"Fixed unit\" BOOT_ID=\"0x7001\"/>"
                    "<DEFINITION ID=\"707003\" NAME=\"TEST-CAB\" DESC=\"Other family\" BOOT_ID=\"0x7002\"/>"));

                XLogCapture quiet;
                loaded = XDefinitionLibraryManager::XgetInstance()->XinitLibraries (KorvelLibraryModeConsole);
            }

            ~TaldorDefinitions()    { XDefinitionLibraryManager::XgetInstance()->XcleanupLibraries(); }

            bool loaded = false;
        };
    }
}
