#pragma once

#include "KorvelJuceHeader.h"
#include "BinaryData.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XObjectDefinitionLibrary.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLUtility.h"
#include <map>
#include <string>

/*  A board library and card-based device models of the tests' own, given to the definition
    libraries through their resource seam, for the card tests whose faults the real tables cannot
    show (boards of every point kind, a configurable master, a device without definition). Shared
    by the card tests and the card fuzz target. Beside them, the program's own embedded tables:
    what the tests (and benchmarks) of the model as a user meets it load. */
namespace XCardTest
{
    constexpr KorvelObjectID C_deviceID = 6100400;        // fixed master, 4 slots, Dante option, network cards
    constexpr KorvelObjectID C_customDeviceID = 6100401;  // configurable master, no slots, default Dante card
    constexpr KorvelObjectID C_bareDeviceID = 6100402;    // no definition at all

    // Boards: group 3 holds a card's points; IDs lie in the object-ID table's card ranges.
    inline const char* const C_boards =
        "<DEFINITION ID=\"600000\" NAME=\"CUSTOM_MASTER\" DESC=\"Custom master\"/>"
        "<DEFINITION ID=\"600001\" NAME=\"MASTER_A\" DESC=\"Main board\" IOFIX=\"TRUE\">"
        "<IO G_3_T_4_IN=\"2\" G_3_T_4_OUT=\"2\" G_3_T_5_IN=\"1\" G_3_T_9_INOUT=\"1\"/></DEFINITION>"
        "<DEFINITION ID=\"600002\" NAME=\"MASTER_CFG\" DESC=\"Configurable board\"><IO G_3_T_4_IN=\"8\" G_3_T_4_OUT=\"4\"/></DEFINITION>"
        "<DEFINITION ID=\"600010\" NAME=\"ANALOG_IN_4\" DESC=\"4 Analog In\" SKU=\"AI-4\" IOFIX=\"TRUE\" CARD_MODULE_ID=\"65512\" NUM_OF_POINTS=\"4\">"
        "<IO G_3_T_4_IN=\"4\" G_3_T_4_IN_0=\"Mic &lt;A&gt;\"/></DEFINITION>"
        "<DEFINITION ID=\"600011\" NAME=\"ANALOG_OUT_4\" DESC=\"4 Analog Out\" IOFIX=\"TRUE\" SUPPORT_RATE=\"0\" CARD_MODULE_ID=\"65513\" NUM_OF_POINTS=\"4\">"
        "<IO G_3_T_4_OUT=\"4\"/></DEFINITION>"
        "<DEFINITION ID=\"600012\" NAME=\"LOGIC_IO\" DESC=\"Logic card\" IOFIX=\"TRUE\"><IO G_3_T_5_IN=\"4\" G_3_T_5_OUT=\"4\"/></DEFINITION>"
        "<DEFINITION ID=\"600020\" NAME=\"DANTE_64\" DESC=\"Dante 64\" SKU=\"DN-64\" IOFIX=\"TRUE\" CARD_MODULE_ID=\"65524\" "
        "NUM_OF_POINTS=\"64\" MIN_NUM_OF_POINTS=\"8\"><IO G_3_T_2_IN=\"64\" G_3_T_2_OUT=\"64\"/></DEFINITION>"
        "<DEFINITION ID=\"600021\" NAME=\"DANTE_16_96K\" DESC=\"Dante 16 (96k)\" IOFIX=\"TRUE\" SUPPORT_RATE=\"1\" NUM_OF_POINTS=\"16\">"
        "<IO G_3_T_2_IN=\"16\" G_3_T_2_OUT=\"16\"/></DEFINITION>"
        "<DEFINITION ID=\"600024\" NAME=\"DANTE_48K\" DESC=\"Dante 48k\" IOFIX=\"TRUE\" SUPPORT_RATE=\"0\" NUM_OF_POINTS=\"32\">"
        "<IO G_3_T_2_IN=\"32\" G_3_T_2_OUT=\"32\"/></DEFINITION>"
        "<DEFINITION ID=\"600022\" NAME=\"NET_LOGIC\" DESC=\"Network logic\" IOFIX=\"TRUE\" NUM_OF_POINTS=\"16\" MIN_NUM_OF_POINTS=\"4\">"
        "<IO G_3_T_3_IN=\"16\" G_3_T_3_OUT=\"16\"/></DEFINITION>"
        "<DEFINITION ID=\"600023\" NAME=\"NET_CONTROL\" DESC=\"Network control\" IOFIX=\"TRUE\" NUM_OF_POINTS=\"8\" MIN_NUM_OF_POINTS=\"2\">"
        "<IO G_3_T_7_IN=\"8\" G_3_T_7_OUT=\"8\"/></DEFINITION>";

    inline const char* const C_devices =
        "<DEFINITION ID=\"6100400\" NAME=\"CARD_DEVICE\" MASTER_IO_CARD=\"MASTER_A\" IOCARD_CONFIGURABLE=\"TRUE\" IOCARD_MAX=\"4\" "
        "SLOT_TYPE=\"ANALOG_IN_4 ANALOG_OUT_4 LOGIC_IO\" DANTE_OPTION_AVAILABLE=\"TRUE\" DANTE_TYPE=\"DANTE_64 DANTE_16_96K\" "
        "NETWORK_GPIO_AVAILABLE=\"TRUE\" NETWORK_LOGIC_TYPE=\"NET_LOGIC\" NETWORK_VOLTAGE_TYPE=\"NET_CONTROL\" MAX_ANALOG_IN=\"8\"/>"
        "<DEFINITION ID=\"6100401\" NAME=\"CUSTOM_DEVICE\" MASTER_IO_CARD=\"MASTER_CFG\" DANTE_DEFAULT_TYPE=\"DANTE_48K DANTE_16_96K\"/>";

    inline String xtable (const String& definitions)
    {
        return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KORVEL>\n  <KORVEL_HEADER XML_TYPE=\"4\"/>\n  <LIBRARY>\n" + definitions
               + "\n  </LIBRARY>\n</KORVEL>\n";
    }

    // A resource of the given tables by name; an empty table for every other name.
    inline const char* xprovideFrom (const std::map<std::string, std::string>& tables, const char* name, int& size)
    {
        static const std::string empty = xtable ({}).toStdString();

        const auto found = tables.find (name);
        const std::string& text = found != tables.end() ? found->second : empty;
        size = (int) text.size();
        return text.c_str();
    }

    // The resources the libraries see: the two tables above, every other table empty.
    inline const char* xprovide (const char* name, int& size)
    {
        static const std::map<std::string, std::string> tables {
            { "KorvelIOBoardConf_xml", xtable (C_boards).toStdString() },
            { "KorvelTaldorDeviceComponentConf_xml", xtable (C_devices).toStdString() },
        };
        return xprovideFrom (tables, name, size);
    }

    // Loads the libraries with the tables above (boards before devices); false when they refuse.
    inline bool xloadLibraries()
    {
        XObjectDefinitionLibrary::XsetResourceProvider (&xprovide);
        const bool loaded = XDefinitionLibraryManager::XgetInstance()->XinitLibraries (KorvelLibraryModeConsole);
        XObjectDefinitionLibrary::XsetResourceProvider (nullptr);
        return loaded;
    }

    inline void xunloadLibraries()
    {
        XDefinitionLibraryManager::XgetInstance()->XcleanupLibraries();
    }

    // The program's embedded resource of that name (null when it has none), for a provider that
    // replaces some tables with the test's own and leaves the others the program's.
    inline const char* xembeddedTable (const char* name, int& size)
    {
        return BinaryData::getNamedResource (name, size);
    }

    // Loads the libraries from the given resources (the designer's library mode; null: the
    // program's own) with the log silenced; false when they refuse.
    inline bool xloadLibrariesQuietly (XObjectDefinitionLibrary::XResourceProvider provider)
    {
        const int level = XLogger::C_CurrentLogLevel.load();
        XLogger::C_CurrentLogLevel = (int) XLogLevelNone;
        XObjectDefinitionLibrary::XsetResourceProvider (provider);
        const bool loaded = XDefinitionLibraryManager::XgetInstance()->XinitLibraries (KorvelLibraryModeConsole);
        XObjectDefinitionLibrary::XsetResourceProvider (nullptr);
        XLogger::C_CurrentLogLevel = level;
        return loaded;
    }

    // The program's embedded definition tables (the designer's library mode) while an instance lives.
    class XEmbeddedDefinitions
    {
    public:
        XEmbeddedDefinitions() : loaded (xloadLibrariesQuietly (nullptr)) {}

        ~XEmbeddedDefinitions()    { xunloadLibraries(); }

        const bool loaded;

        JUCE_DECLARE_NON_COPYABLE (XEmbeddedDefinitions)
    };
}
