/*
 * Pins the content of the embedded definition tables by reading their XML directly, without
 * loading the definition libraries. Two lists give exact attribute values and flags for chosen
 * rows, and one test walks both. The other tests check rules that span rows or tables, such as ID
 * ranges, unique names, the boot IDs that join devices to models, parameter limits and the
 * resources that rows name. Small helpers find a row by table and ID, its children by tag and its
 * parameters by ID. They hand out pointers into the parsed trees, which the tests only read and do
 * not own.
 */
#include "KorvelBaseObject/XEmbeddedTableSupport.h"
#include <set>

using namespace XEmbeddedTable;

namespace
{
    XmlElement& xtable (const char* name)     { return XgetTable (name); }

    // Tests that go through a list of rows assert that the result is not null before using it, so
    // a missing row is reported by table and ID.
    XmlElement* xrow (const char* table, int id) { return XfindDefinition (table, id); }

    // Collects direct children only, in document order. A null element gives an empty vector, so
    // the result of xrow can be passed in unchecked and a missing row shows up as a count of 0.
    std::vector<XmlElement*> xchildren (XmlElement* element, const char* tag)
    {
        std::vector<XmlElement*> found;
        if (element != nullptr)
            for (auto* child : element->getChildWithTagNameIterator (tag))
                found.push_back (child);
        return found;
    }

    // Finds a parameter by its ID attribute, not by its position. It tries both tags, so the same
    // call serves DSP modules and control-logic modules. A null module or an unknown ID gives
    // null, which lets callers nest xrow inside the call and check only the final result.
    XmlElement* xparameter (XmlElement* module, int id)
    {
        // The default of -1 keeps a parameter without an ID from being taken for parameter 0.
        for (const char* tag : { "DSP_PARAMETER", "CTL_PARAMETER" })
            for (auto* parameter : xchildren (module, tag))
                if (parameter->getIntAttribute ("ID", -1) == id)
                    return parameter;
        return nullptr;
    }

    const char* const C_deviceModels = "KorvelDeviceModelComponentConf_xml";
    const char* const C_controls = "KorvelControlComponentConf_xml";
    const char* const C_containers = "KorvelContainerConf_xml";
    const char* const C_dsp = "KorvelDSPComponentConf_xml";
    const char* const C_ctl = "KorvelCTLComponentConf_xml";
    const char* const C_system = "KorvelSystemComponentConf_xml";
    const char* const C_devices = "KorvelTaldorDeviceComponentConf_xml";
    const char* const C_thirdPartyDevices = "Korvel3rdPartyDeviceConf_xml";
    const char* const C_thirdPartyControls = "Korvel3rdPartyControlComponentConf_xml";
    const char* const C_genericControls = "KorvelGenericControlComponentConf_xml";

    // One expected attribute of one row. Values are compared as text, so "0x4001" has to be
    // written exactly as in the table. An empty value means that the attribute must be present and
    // empty, not that it may be missing.
    struct XAttributeCase { const char* table; int id; const char* attribute; const char* value; };

    // Rows that the other parts of the system name, with the attributes they rely on.
    const XAttributeCase C_tellingRows[] = {
        { C_containers, 78100, "NAME", "SYSTEM_PRESET_LIST" }, { C_containers, 78100, "DESC", "System Preset Container" },
        { C_containers, 78100, "DISPLAY_ORDER", "1" }, { C_containers, 78100, "CAT1", "HIDDEN" },
        { C_containers, 78100, "IMAGE", "" }, { C_containers, 78100, "DRAG_CUR", "cursor_korvel.cur" },
        { C_containers, 78100, "DRAG_TYPE", "None" },
        { C_containers, 130010, "NAME", "CUSTOM_PAGE" }, { C_containers, 130010, "CAT1", "PANEL" },
        { C_containers, 130010, "DRAG_TYPE", "KorvelOzkConsoleCustomPageTreeItem" }, { C_containers, 130010, "OEM", "ALL" },
        { C_containers, 130023, "NAME", "VAWEN_PANEL" }, { C_containers, 130005, "DRAG_TYPE", "KorvelGenericTreeItem" },
        { C_containers, 231002, "NAME", "DSP_EDITING_ATTR" },
        { C_controls, 112000, "NAME", "Dial" }, { C_controls, 112000, "DESC", "Dial" },
        { C_controls, 112000, "TEMPLATE", "ControlDialTemplate" }, { C_controls, 112000, "DISPLAY_ORDER", "1001" },
        { C_controls, 112000, "CAT1", "HIDDEN" }, { C_controls, 112000, "IMAGE", "control_dial.png" },
        { C_controls, 112000, "DRAG_CUR", "cursor_dial.cur" },
        { C_controls, 112010, "NAME", "Graph" }, { C_controls, 112010, "DESC", "Response Graph" },
        { C_controls, 112010, "TEMPLATE", "ControlGraphTemplate" }, { C_controls, 112010, "TALDOR_ONLY", "TRUE" },
        { C_controls, 112105, "NAME", "WebBrowser" }, { C_controls, 112105, "DESC", "Embedded Web Browser" },
        { C_controls, 112105, "TEMPLATE", "SystemWebBrowserTemplate" }, { C_controls, 112105, "TALDOR_ONLY", "TRUE" },
        { C_controls, 112016, "NAME", "PageButton" }, { C_controls, 112016, "DESC", "Control Page Button" },
        { C_controls, 112022, "DESC", "Control Page Logout Button" },
        { C_controls, 112023, "DESC", "Panel Access Logout Button" }, { C_controls, 112104, "NAME", "Ellispe" }, { C_controls, 112104, "DESC", "Ellispe" },
        { C_controls, 113003, "NAME", "VawenControl" }, { C_controls, 113003, "DESC", "Vawen Panel Control" },
        { C_controls, 113000, "NAME", "MiniButton" }, { C_controls, 113000, "DESC", "Wall Panel Control Button" },
        { C_controls, 113001, "NAME", "MiniDial" }, { C_controls, 113001, "DESC", "Wall Panel Control Dial" },
        { C_controls, 113004, "NAME", "CANButton" }, { C_controls, 113004, "DESC", "CAN Panel Control Button" },
        { C_controls, 113005, "NAME", "CANDial" }, { C_controls, 113005, "DESC", "CAN Panel Control Dial" },
        { C_controls, 113002, "NAME", "VerticalTargetMeter" }, { C_controls, 112021, "NAME", "CompactDial" },
        { C_controls, 120000, "NAME", "GENERIC_CONTROL" }, { C_controls, 120000, "TEMPLATE", "" },
        { C_thirdPartyControls, 115000, "NAME", "3rdPartyButton" },
        { C_thirdPartyControls, 115000, "DESC", "3rd Party Control Button" },
        { C_thirdPartyControls, 115000, "TEMPLATE", "ControlActionButtonTemplate" },
        { C_thirdPartyControls, 115000, "CAT1", "3RD_PARTY_CONTROL" },
        { C_thirdPartyControls, 115000, "TALDOR_ONLY", "TRUE" }, { C_thirdPartyControls, 115003, "NAME", "3rdPartyLED" },
        { C_genericControls, 116000, "NAME", "GenericPartyButton" },
        { C_genericControls, 116000, "DESC", "Generic Control Button" },
        { C_genericControls, 116000, "CAT1", "Lua Driver Control" }, { C_genericControls, 116006, "NAME", "CTLTextEditor" },
        { C_dsp, 66000, "NAME", "GENERIC0" }, { C_dsp, 66000, "DESC", "Generic DSP Component 1" },
        { C_dsp, 66000, "CAT1", "OTHERS" }, { C_dsp, 66000, "HIDDEN", "TRUE" },
        { C_dsp, 53, "NAME", "AEC48_20" }, { C_dsp, 53, "IS_USE_AUX", "FALSE" }, { C_dsp, 53, "LIMITED_OBJ", "TRUE" },
        { C_dsp, 53, "EXCLUDED_SAMPLING_RATE", "1 2" }, { C_dsp, 53, "EXCLUSIVE_MOD_ID", "55" },
        { C_dsp, 3, "NAME", "InAnlg_0" }, { C_dsp, 3, "DESC", "Input" }, { C_dsp, 4, "NAME", "OutAnlg0" },
        { C_dsp, 116, "NAME", "InAVkr_0" }, { C_dsp, 117, "DESC", "Taldor Output" },
        { C_dsp, 121, "NAME", "VkrTrig0" }, { C_dsp, 122, "NAME", "InCVkr_0" }, { C_dsp, 64, "NAME", "OutNet_0" },
        { C_dsp, 64, "IS_NETWORK_IO", "TRUE" }, { C_dsp, 65506, "NAME", "SerOut_0" }, { C_dsp, 65507, "NAME", "SerIn__0" },
        { C_dsp, 65508, "NAME", "NC_CdOu0" }, { C_dsp, 65509, "NAME", "NC_CdIn0" }, { C_dsp, 65510, "NAME", "NL_CdOu0" },
        { C_dsp, 65511, "NAME", "NL_CdIn0" }, { C_dsp, 65520, "NAME", "LTCardO0" },
        { C_dsp, 65520, "DESC", "Logic Trigger Output Card" }, { C_dsp, 65524, "NAME", "DCardOu0" },
        { C_dsp, 65525, "NAME", "DCardIn0" }, { C_dsp, 65527, "NAME", "ACardIn0" }, { C_dsp, 65505, "DESC", "Relay Output Card" },
        { C_dsp, 65499, "NAME", "CPU____0" }, { C_dsp, 65517, "NAME", "VKRCPU_0" },
        { C_ctl, 800000, "NAME", "LIN____C" }, { C_ctl, 800000, "DESC", "Logic Input/Output" },
        { C_ctl, 800000, "DISPLAY_ORDER", "100" }, { C_ctl, 800000, "CAT1", "HIDDEN" },
        { C_ctl, 800001, "DESC", "Numeric Input/Output" }, { C_ctl, 800006, "DESC", "Binary Input/Output" },
        { C_ctl, 800003, "IS_SIGNAL_SOURCE", "TRUE" }, { C_ctl, 800005, "IS_SIGNAL_OUTPUT", "TRUE" },
        { C_ctl, 800800, "NAME", "ULUA___C" }, { C_ctl, 800800, "CAT1", "CTL_SCRIPT" },
        { C_ctl, 800314, "DISPLAY_ORDER", "1312" }, { C_ctl, 850000, "HIDDEN", "TRUE" },
        { C_system, 70001, "NAME", "SYSTEM_SPEAKER" }, { C_system, 70001, "DESC", "Speaker" },
        { C_system, 70001, "IMAGE", "Speaker_Symbol_png" }, { C_system, 70001, "MANUFACTURER", "" },
        { C_system, 70012, "LIMITED_OBJ", "TRUE" }, { C_system, 70012, "TOTAL_LIMIT", "1" },
        { C_system, 78000, "NAME", "SYSTEM_ETHERNET_SWITCH" }, { C_system, 78000, "CAT2", "NETWORK" },
        { C_system, 75000, "MANUFACTURER", "Orrin" },
        { C_deviceModels, 245010, "NAME", "GENERIC_DANTE_MODEL" }, { C_deviceModels, 245010, "DESC", "Generic Dante Device" },
        { C_deviceModels, 245010, "BOOT_ID", "0x4001" }, { C_deviceModels, 245010, "PROXY_ID", "300006" },
        { C_deviceModels, 245010, "NV_GUI", "400006" }, { C_deviceModels, 245010, "T_1", "DANTE" },
        { C_deviceModels, 245010, "CPU_FW", "" },
        { C_deviceModels, 320000, "NAME", "PHYSICAL_GENERIC_DEVICE" }, { C_deviceModels, 320000, "BOOT_ID", "0x6000" },
        { C_deviceModels, 320000, "DESC", "Generic Physical Device" },
        { C_deviceModels, 320007, "NAME", "PHYSICAL_DANTE_DEVICE" }, { C_deviceModels, 320007, "BOOT_ID", "0x6007" },
        { C_deviceModels, 320011, "BOOT_ID", "0x6011" },
        { C_deviceModels, 243021, "NAME", "PALVET" }, { C_deviceModels, 243021, "BOOT_ID", "0x3021" },
        { C_deviceModels, 243021, "DESC", "Palvet Control" }, { C_deviceModels, 243021, "CPU_FW", "4_5_0" },
        { C_deviceModels, 243021, "ANALOG_FW", "255:255" }, { C_deviceModels, 243021, "PANEL_FW", "255:255" },
        { C_deviceModels, 243021, "PROXY_ID", "300011" }, { C_deviceModels, 243021, "NV_GUI", "400005" },
        { C_deviceModels, 243021, "T_1", "PALVET50" }, { C_deviceModels, 243021, "T_4", "PALVETAPP" },
        { C_deviceModels, 243022, "NAME", "VAWEN" }, { C_deviceModels, 243022, "BOOT_ID", "0x3022" },
        { C_deviceModels, 243022, "PROXY_ID", "300012" }, { C_deviceModels, 243022, "NV_GUI", "400013" },
        { C_deviceModels, 243022, "CPU_FW", "2_0_0" }, { C_deviceModels, 243022, "T_1", "VAWEN" },
        { C_devices, 701012, "NAME", "PALVET" }, { C_devices, 701012, "BOOT_ID", "0x3021" },
        { C_devices, 701012, "SERIES_MODEL", "PALVET50 PALVET55 PALVET80 PALVETAPP TALDOR_CONTROL" },
        { C_devices, 701012, "PHYSICAL_MODEL", "PALVET" }, { C_devices, 701012, "BASE_NAME", "PALVET" },
        { C_devices, 701012, "MASTER_IO_CARD", "CARD_TALDOR_MASTER" },
        { C_devices, 701012, "DEVICE_CHILD_DRAG_TYPE", "KorvelControlNoneItem" }, { C_devices, 701012, "FWTYPE", "Taldor_xfw" },
        { C_devices, 701012, "CHILD", "" },
        { C_devices, 701003, "NAME", "TALDOR_CONTROL" }, { C_devices, 701003, "BOOT_ID", "0x3018" },
        { C_devices, 701003, "SERIES_MODEL", "PALVET5 PALVET8 PALVET12 PALVET17 PALVETAPP TALDOR_CONTROL" },
        { C_devices, 701003, "EXCLUDE_PROJECT_TYPE", "(Taldor)" },
        { C_devices, 701018, "BOOT_ID", "0x5021" }, { C_devices, 701018, "IOCARD_CONFIGURABLE", "TRUE" },
        { C_devices, 701018, "DANTE_OPTION_AVAILABLE", "TRUE" }, { C_devices, 701018, "IOCARD_MAX", "16" },
        { C_devices, 701018, "MASTER_IO_CARD", "CARD_TALDOR_MASTER" },
        { C_devices, 701018, "DANTE_TYPE", "CARD_DANTE_N64x64_48K CARD_DANTE_N32x32_96K" },
        { C_devices, 701018, "SLOT_TYPE_0", "CARD_ANALOG_IN_2 CARD_ANALOG_OUT_2 CARD_AES_EBU_IN_2 CARD_AES_EBU_OUT_2 "
                                            "CARD_USB_AUDIO_IN_2 CARD_USB_AUDIO_OUT_2 CARD_LOGIC_IN_4 CARD_CONTROL_IN_4 "
                                            "CARD_LOGIC_OUT_4 CARD_RELAY_OUT_4" },
        { C_devices, 701018, "NETWORK_GPIO_AVAILABLE", "TRUE" },
        { C_devices, 701018, "NETWORK_LOGIC_TYPE", "CARD_NETWORK_LOGIC_64x64" },
        { C_devices, 701018, "NETWORK_VOLTAGE_TYPE", "CARD_NETWORK_VOLTAGE_64x64" }, { C_devices, 701018, "DSP_D_TYPE", "1" },
        { C_devices, 701018, "FWTYPE", "Taldor_xfw" }, { C_devices, 701018, "NUM_IN", "32" }, { C_devices, 701018, "NUM_OUT", "32" },
        { C_devices, 701018, "NUM_NET_IN", "64" }, { C_devices, 701018, "NUM_NET_OUT", "64" },
        { C_devices, 701018, "NUM_LOG_IN", "4" }, { C_devices, 701018, "NUM_LOG_OUT", "2" },
        { C_devices, 701018, "MAX_HW_MIC_PRE_CHNL", "32" }, { C_devices, 701018, "MAX_HW_LOGIC_OUT_CHNL", "64" },
        { C_devices, 701018, "MAX_HW_CHNL", "96" }, { C_devices, 701018, "MAX_SYS_CHNL", "1" },
        { C_devices, 701018, "MAX_CPU_CHNL", "64" }, { C_devices, 701018, "MAX_PHANTOM", "8" },
        { C_devices, 701018, "HW_PANEL_NAME", "Cabrelon_16DHW" }, { C_devices, 701018, "SYS_PANEL_NAME", "Cabrelon_SYS" },
        { C_devices, 701018, "CPU_PANEL_NAME", "Cabrelon_CPU" }, { C_devices, 701018, "EXCLUDE_PROJECT_TYPE", "(Cabrelon)" },
        { C_devices, 700000, "BOOT_ID", "0x2021" }, { C_devices, 700000, "FWTYPE", "Cabrelon_img" },
        { C_devices, 700000, "NUM_IN", "8" }, { C_devices, 700000, "NUM_OUT", "8" }, { C_devices, 700000, "NUM_LOG_IN", "4" },
        { C_devices, 700000, "NUM_LOG_OUT", "2" }, { C_devices, 700000, "MAX_HW_CHNL", "8" },
        { C_devices, 700000, "HW_PANEL_NAME", "Cabrelon_8HW" }, { C_devices, 700000, "MAX_SYS_CHNL", "8" },
        { C_devices, 700000, "MAX_CPU_CHNL", "0" }, { C_devices, 700000, "EXCLUDE_PROJECT_TYPE", "(Taldor)" },
        { C_devices, 701004, "NAME", "GENERIC_DEVICE" }, { C_devices, 701004, "DESC", "User Defined Device" },
        { C_devices, 701004, "CHILD", "" }, { C_devices, 701006, "CHILD", "" }, { C_devices, 701007, "CHILD", "" },
        { C_devices, 701036, "CHILD", "" },
        { C_devices, 701500, "NAME", "BELLAFORTE_DSP" }, { C_devices, 701500, "DESC", "Bellaforte DSP" },
        { C_devices, 701500, "CAT1", "HIDDEN" }, { C_devices, 701500, "CHILD", "Bellaforte_1_Schematic_xml" },
        { C_devices, 701501, "NAME", "BELLAFORTE_1" }, { C_devices, 701501, "DESC", "Bellaforte Fixed 1" },
        { C_devices, 701501, "CAT1", "HIDDEN" }, { C_devices, 701501, "CHILD", "Bellaforte_1_Schematic_xml" },
        { C_devices, 701002, "NAME", "GENERIC_DANTE" }, { C_devices, 701002, "DESC", "Dante Enabled Device" },
        { C_devices, 701002, "MASTER_IO_CARD", "CARD_CUSTOM_MASTER" },
        { C_devices, 702000, "NAME", "DANTE_CONNECTION_DETAIL" }, { C_devices, 702000, "DESC", "Dante Connection Device" },
        { C_devices, 702000, "CAT1", "HIDDEN" },
        { C_devices, 701021, "CHILD", "Panel_Vawen_xml" }, { C_devices, 701026, "CHILD", "Panel_Vawen_xml" },
        { C_devices, 701026, "NAME", "QVD-MERLA" }, { C_devices, 701026, "BOOT_ID", "0x6120" },
        // The wall plates by object ID, each with the boot ID of its model and its fixed schematic.
        { C_devices, 701023, "NAME", "QVD-IO-USB" }, { C_devices, 701023, "BOOT_ID", "0x6122" },
        { C_devices, 701023, "CHILD", "QvdIO_USB_Schematic_xml" },
        { C_devices, 701025, "NAME", "QVD-IO-BT" }, { C_devices, 701025, "BOOT_ID", "0x6121" },
        { C_devices, 701025, "CHILD", "QvdIO_BT_Schematic_xml" },
        { C_devices, 701028, "NAME", "QVD-IO-XLR" }, { C_devices, 701028, "BOOT_ID", "0x6123" },
        { C_devices, 701028, "CHILD", "QvdIO_XLR_Schematic_xml" },
        { C_devices, 701030, "NAME", "DELFA-AMP" }, { C_devices, 701030, "BOOT_ID", "0x6124" },
        { C_devices, 701030, "CHILD", "Delfa_AMP_Schematic_xml" },
        { C_thirdPartyDevices, 1003300, "NAME", "GENERIC_PJLINK" }, { C_thirdPartyDevices, 1003300, "BOOT_ID", "0x4001" },
        { C_thirdPartyDevices, 1003300, "CTL_MAP", "TRUE" }, { C_thirdPartyDevices, 1003300, "CTL_PCOL", "2000017" },
        { C_thirdPartyDevices, 1003300, "MASTER_IO_CARD", "CARD_3RD_1" },
        { C_thirdPartyDevices, 1003300, "CHILD", "PJLink.xml" },
        { C_thirdPartyDevices, 900001, "CTL_MAP", "TRUE" }, { C_thirdPartyDevices, 900006, "CTL_PCOL", "2000000" },
    };

    // Flags that a row sets to "TRUE" (and no other flag of its kind is asked about here).
    struct XFlagCase { const char* table; int id; std::vector<const char*> flags; };

    // Each listed flag must read "TRUE", while a flag left out is simply not checked. Row 701012,
    // for example, is asked for FWUPGRADE, REMOTE_RST and SET_NET, and row 701003 is not; that
    // says nothing about what 701003 holds for them.
    const XFlagCase C_flagRows[] = {
        { C_devices, 701012, { "CHECK_TOUCH", "CONF_MAP", "FWUPGRADE", "SET_NAME", "REMOTE_RST", "FLASH", "SET_NET",
                               "NET_TEST", "TALDOR_CTL" } },
        { C_devices, 701003, { "CHECK_TOUCH", "CONF_MAP", "SET_NAME", "FLASH", "NET_TEST", "TALDOR_CTL" } },
        { C_devices, 701018, { "CHECK_SCHEMATIC", "CHECK_CLOCK", "NEED_INIT", "CONF_MAP", "SCHEDULER", "CONTROLLER",
                               "PRESET_TRIGGER", "FWUPGRADE", "FPFWUPGRADE", "IOFWUPGRADE", "EXPORT_DSG", "IMPORT_DSG",
                               "CLEAR_DATA", "SET_NAME", "SET_PASS", "REMOTE_RST", "MUTE", "FLASH", "SET_NET",
                               "NET_TEST", "DANTE" } },
    };
}

// Checks the frame that the tables share: a KORVEL root whose first child is the header, and
// beside it a single LIBRARY.
TEST (XEmbeddedTableContent, EveryTableHasTheCommonRootHeaderAndOneLibrary)
{
    for (const auto& info : XgetTables())
    {
        auto& root = xtable (info.resource);
        // An assertion and not an expectation, because a wrong root would make the checks of its
        // children meaningless.
        ASSERT_EQ (root.getTagName(), "KORVEL") << info.resource;
        // Takes the first child whatever its tag is, so a header that stands after the library
        // fails the tag check below.
        auto* header = root.getFirstChildElement();
        ASSERT_NE (header, nullptr) << info.resource;
        EXPECT_EQ (header->getTagName(), "KORVEL_HEADER") << info.resource;
        EXPECT_EQ (header->getStringAttribute ("XML_TYPE"), "4") << info.resource;
        // The time stamp is compared as text, character for character. One table has a stamp of
        // its own and the others share one.
        EXPECT_EQ (header->getStringAttribute ("XML_MOD_TIME"),
                   String (info.resource) == "KorvelSystemComponentConf_xml" ? "08/03/2011 1:07:23 AM"
                                                                              : "10/29/2010 1:07:23 AM")
            << info.resource;
        // The loop accepts no tags but these two and counts the libraries as it goes, so both a
        // missing and a second LIBRARY fail after it.
        int libraries = 0;
        for (auto* child : root.getChildIterator())
        {
            EXPECT_TRUE (child->hasTagName ("KORVEL_HEADER") || child->hasTagName ("LIBRARY")) << info.resource;
            libraries += child->hasTagName ("LIBRARY") ? 1 : 0;
        }
        EXPECT_EQ (libraries, 1) << info.resource;
    }
}

// Holds each table against its entry in XgetTables(), which gives the row count and the ID ranges,
// and then checks the totals over all tables. A new row therefore needs its count, its range if it
// lies at an edge or outside, and the totals below to be updated together.
TEST (XEmbeddedTableContent, CountsAndIdRangesAreThoseOfEachTable)
{
    int total = 0, taldorLibrary = 0;
    // Shared by all tables, unlike the set inside the loop, so it finds an ID that repeats in
    // another table as well as one that repeats in the same table.
    std::set<int> allIDs;
    for (const auto& info : XgetTables())
    {
        const auto definitions = XgetDefinitions (xtable (info.resource));
        EXPECT_EQ ((int) definitions.size(), info.count) << info.resource;
        total += (int) definitions.size();
        // Selected by library and not by resource, so the rows of every table with this library
        // name are added up.
        if (String (info.library) == "Taldor device")
            taldorLibrary += (int) definitions.size();

        // Only this table's IDs, needed for the check of the range ends after the loop.
        std::set<int> ids;
        for (auto* definition : definitions)
        {
            const int id = definition->getIntAttribute ("ID");
            EXPECT_NE (id, 0) << info.resource;   // a zero ID would end the table's load there
            // An ID has to lie in at least one of the table's ranges, both ends included. A range
            // with first 10 and last 12 would take 10, 11 and 12.
            const bool inRange = std::any_of (info.ranges.begin(), info.ranges.end(),
                                              [id] (const XRange& r) { return id >= r.first && id <= r.last; });
            EXPECT_TRUE (inRange) << info.resource << " ID " << id;
            EXPECT_TRUE (allIDs.insert (id).second) << "ID " << id << " stands in two tables";
            ids.insert (id);
        }
        // Both ends of each range must be real rows. This keeps the ranges tight: a range made
        // wider than the rows it covers fails here, although every ID would still lie inside it.
        // Gaps within a range are allowed.
        for (const auto& range : info.ranges)
        {
            EXPECT_EQ (ids.count (range.first), 1u) << info.resource << " lacks " << range.first;
            EXPECT_EQ (ids.count (range.last), 1u) << info.resource << " lacks " << range.last;
        }
    }
    // These fixed totals do not come from XgetTables(), so a row that is lost together with a
    // matching change of its table's count is still noticed.
    EXPECT_EQ (total, 991);
    EXPECT_EQ (taldorLibrary, 523);
}

// Groups the names by library, because tables that feed the same library share one set of names.
// The second half compares pairs of libraries and fixes how many names they have in common.
TEST (XEmbeddedTableContent, NamesAreUniqueWithinALibraryAndSharedOnlyWhereIntended)
{
    // The key is the library name from the table entry. The inner set is created by operator[]
    // when the first name of a library is inserted.
    std::map<String, std::set<String>> namesByLibrary;
    for (const auto& info : XgetTables())
        for (auto* definition : XgetDefinitions (xtable (info.resource)))
        {
            const String name = definition->getStringAttribute ("NAME");
            // A missing NAME also reads as an empty string, so this covers both cases and reports
            // the row by its ID.
            EXPECT_FALSE (name.isEmpty()) << info.resource << " " << definition->getIntAttribute ("ID");
            // insert() returns false in second when the name is already there, which turns the set
            // into the test for repeats.
            EXPECT_TRUE (namesByLibrary[info.library].insert (name).second)
                << name << " repeats in the " << info.library << " library";
        }

    // The names found in both the device library and the device model library. A name in both is
    // allowed, but only for a known number of rows.
    std::set<String> shared;
    for (const auto& name : namesByLibrary["Taldor device"])
        if (namesByLibrary["device model"].count (name) > 0)
            shared.insert (name);
    // The count catches any further overlap, while the two names below are the ones pinned by
    // text. A device that deliberately takes the name of its model changes this number.
    EXPECT_EQ (shared.size(), 7u);
    EXPECT_EQ (shared.count ("PALVET"), 1u);
    EXPECT_EQ (shared.count ("VAWEN"), 1u);

    // The processor hardware module is known by the same name to the DSP and the control-logic tables.
    std::set<String> dspAndLogic;
    for (const auto& name : namesByLibrary["DSP"])
        if (namesByLibrary["control logic"].count (name) > 0)
            dspAndLogic.insert (name);
    // Has to be an assertion, since the first element of the set is read below and an empty set
    // has none.
    ASSERT_EQ (dspAndLogic.size(), 1u);
    // Looked up by ID, so that the name in the intersection is compared with the row itself and
    // not with a text written in the test.
    auto* hardware = xrow (C_ctl, 850000);
    ASSERT_NE (hardware, nullptr);
    EXPECT_EQ (*dspAndLogic.begin(), hardware->getStringAttribute ("NAME"));
}

// Walks C_tellingRows and C_flagRows. A missing row ends the test at once, while a wrong value is
// reported and the walk goes on to the next case.
TEST (XEmbeddedTableContent, TellingRowsCarryTheirAttributes)
{
    for (const auto& c : C_tellingRows)
    {
        auto* row = xrow (c.table, c.id);
        ASSERT_NE (row, nullptr) << c.table << " has no row " << c.id;
        // Needed besides the comparison below, because getStringAttribute gives an empty string
        // for an absent attribute. Without it, a case such as the empty TEMPLATE of 120000 would
        // pass even if the attribute were gone.
        EXPECT_TRUE (row->hasAttribute (c.attribute)) << c.table << " " << c.id << " " << c.attribute;
        EXPECT_EQ (row->getStringAttribute (c.attribute), String (c.value)) << c.table << " " << c.id << " " << c.attribute;
    }
    for (const auto& c : C_flagRows)
    {
        auto* row = xrow (c.table, c.id);
        ASSERT_NE (row, nullptr);
        for (const char* flag : c.flags)
            EXPECT_EQ (row->getStringAttribute (flag), "TRUE") << c.id << " " << flag;
    }
}

// Checks which child elements chosen rows have, from rows with none at all to a module with costs,
// IO and parameters.
TEST (XEmbeddedTableContent, RowsWithoutChildrenAndRowsWithTheirChildren)
{
    EXPECT_EQ (xrow (C_dsp, 66000)->getNumChildElements(), 0);
    EXPECT_EQ (xrow (C_system, 70000)->getNumChildElements(), 0);
    EXPECT_EQ (xchildren (xrow (C_system, 70001), "IO").size(), 1u);
    EXPECT_EQ (xrow (C_system, 70010)->getNumChildElements(), 1);   // drawing elements keep an empty IO child
    EXPECT_EQ (xchildren (xrow (C_ctl, 800000), "IO").size(), 1u);
    EXPECT_EQ (xchildren (xrow (C_ctl, 800000), "CTL_PARAMETER").size(), 1u);
    // The processor hardware row has no IO child, unlike 800000 above, although it does carry
    // parameters, which a later test reads.
    EXPECT_EQ (xchildren (xrow (C_ctl, 850000), "IO").size(), 0u);

    // The echo canceller: costs for both families, one IO child and the nine parameters 0 to 8.
    auto* aec = xrow (C_dsp, 53);
    ASSERT_NE (aec, nullptr);
    // Only the opening bracket is checked, so the list of processors behind it may change without
    // failing here.
    EXPECT_TRUE (aec->getStringAttribute ("SUPPORTED_PROCESSOR").startsWith ("("));
    auto costs = xchildren (aec, "DSP_CABRELON_MIPS");
    // Guards the access to costs[0] in the lines that follow.
    ASSERT_EQ (costs.size(), 1u);
    EXPECT_EQ (costs[0]->getStringAttribute ("PER_CORE_LIMIT"), "4");
    EXPECT_EQ (costs[0]->getStringAttribute ("SINGLE_MIPS"), "TRUE");
    // The group is 55, the same number that C_tellingRows expects as the EXCLUSIVE_MOD_ID of this
    // row.
    EXPECT_EQ (costs[0]->getStringAttribute ("SINGLE_MIPS_GROUP"), "55");
    // Each list of seven numbers is compared as one string, so its spacing and the number of
    // entries count too. The 6186 here is also the first entry of MEM_BASE below.
    EXPECT_EQ (costs[0]->getStringAttribute ("SINGLE_DM_BASE"), "6186 0 0 0 0 0 0");
    EXPECT_EQ (costs[0]->getStringAttribute ("SINGLE_DM_GROUP"), "55");
    EXPECT_EQ (costs[0]->getStringAttribute ("MIPS_BASE"), "261556");
    EXPECT_EQ (costs[0]->getStringAttribute ("MEM_BASE"), "6186 0 1022 0 0 0 12200");
    // The zeros must be written out in all seven places; an absent or empty attribute would not
    // match.
    EXPECT_EQ (costs[0]->getStringAttribute ("MEM_1_CH"), "0 0 0 0 0 0 0");
    EXPECT_EQ (costs[0]->getStringAttribute ("MEM_ADD_CH"), "0 0 0 0 0 0 0");
    EXPECT_EQ (xchildren (aec, "DSP_TALDOR_MIPS").size(), 1u);
    EXPECT_EQ (xchildren (aec, "IO").size(), 1u);
    auto parameters = xchildren (aec, "DSP_PARAMETER");
    ASSERT_EQ (parameters.size(), 9u);
    // The children come in document order, so this checks the order as well as the IDs: the
    // parameter at position i must have ID i. The default of -1 makes a first parameter without an
    // ID fail, where a default of 0 would let it pass.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ (parameters[(size_t) i]->getIntAttribute ("ID", -1), i);
}

// Builds a map of the models by boot ID, then looks up the boot ID of each device in it. Two
// further checks cover the models that carry board IDs and the physical-device kinds.
TEST (XEmbeddedTableContent, DeviceModelsHaveDistinctBootIdsAndEveryDeviceHasItsModel)
{
    // Keyed by number, so that spellings of the same boot ID that differ in letter case still
    // count as one.
    std::map<int, XmlElement*> models;
    for (auto* model : XgetDefinitions (xtable (C_deviceModels)))
    {
        // Reads the text as hexadecimal: "0x4001" becomes 16385. Reading it as a decimal integer
        // would not give this value.
        const int boot = model->getStringAttribute ("BOOT_ID").getHexValue32();
        // emplace() leaves the first model in place when the key is taken and reports that in
        // second, so a repeat fails here without disturbing the map.
        EXPECT_TRUE (models.emplace (boot, model).second) << "boot ID repeats: " << model->getStringAttribute ("NAME");
    }
    // Many devices may share a model, since only the models need distinct boot IDs. All
    // third-party devices use 0x4001, which C_tellingRows gives as the boot ID of model 245010.
    for (const char* table : { C_devices, C_thirdPartyDevices })
        for (auto* device : XgetDefinitions (xtable (table)))
        {
            const String boot = device->getStringAttribute ("BOOT_ID");
            auto found = models.find (boot.getHexValue32());
            // Must stop the test, because the iterator is dereferenced in the next line.
            ASSERT_NE (found, models.end()) << device->getStringAttribute ("NAME") << " boot ID " << boot;
            // A model without a PROXY_ID reads as 0, so a device whose model has none fails as
            // well.
            EXPECT_NE (found->second->getIntAttribute ("PROXY_ID"), 0) << device->getStringAttribute ("NAME");
            if (String (table) == C_thirdPartyDevices)
                EXPECT_EQ (boot, "0x4001") << device->getStringAttribute ("NAME");
        }

    // Only the two Taldor processor families carry board object IDs.
    int withBoards = 0;
    // The presence of IO_BOARD_T_1 selects the models to check. They are counted so that the loop
    // cannot pass by finding none.
    for (auto* model : XgetDefinitions (xtable (C_deviceModels)))
        if (model->hasAttribute ("IO_BOARD_T_1"))
        {
            ++withBoards;
            const int boot = model->getStringAttribute ("BOOT_ID").getHexValue32();
            EXPECT_TRUE (boot == 0x5020 || boot == 0x5021);
            EXPECT_EQ (model->getIntAttribute ("PROXY_ID"), 300007);
            EXPECT_EQ (model->getIntAttribute ("NV_GUI"), 400007);
            // With a default of -1, this demands a type 0 that is written out as 0; an absent
            // attribute would read as -1 and fail.
            EXPECT_EQ (model->getIntAttribute ("IO_BOARD_T_0", -1), 0);
            EXPECT_EQ (model->getIntAttribute ("IO_BOARD_T_6"), 600105);
            // Type 18 is the last one listed, as the check for type 19 below confirms.
            EXPECT_EQ (model->getIntAttribute ("IO_BOARD_T_18"), 600139);
            EXPECT_FALSE (model->hasAttribute ("IO_BOARD_T_19"));
            // The two families differ at types 7 and 10: 0x5021 has the boards 600109 and 600129
            // there, and the other reads 0. With no other default given, that 0 may be written in
            // the row or come from an absent attribute.
            EXPECT_EQ (model->getIntAttribute ("IO_BOARD_T_7"), boot == 0x5021 ? 600109 : 0);
            EXPECT_EQ (model->getIntAttribute ("IO_BOARD_T_10"), boot == 0x5021 ? 600129 : 0);
        }
    EXPECT_EQ (withBoards, 2);

    // Physical-device kinds: ID, name, boot ID and description only, boot IDs 0x6000 to 0x6011.
    for (int n = 0; n < 12; ++n)
    {
        // The kinds have consecutive object IDs, so n = 0 to 11 covers 320000 to 320011 without a
        // gap.
        auto* kind = xrow (C_deviceModels, 320000 + n);
        ASSERT_NE (kind, nullptr);
        // Exactly four attributes, so any further one added to such a row fails.
        EXPECT_EQ (kind->getNumAttributes(), 4);
        // The last two digits are n in decimal, although the whole text looks like a hexadecimal
        // number. For n = 11 the result is "0x6011", not "0x600b", so the boot IDs jump from
        // 0x6009 to 0x6010.
        EXPECT_EQ (kind->getStringAttribute ("BOOT_ID"), String::formatted ("0x60%02d", n));
    }
}

// Follows the names in the IMAGE and CHILD attributes to the embedded resources. A child page is
// also parsed, to check that it is the kind of page its device needs.
TEST (XEmbeddedTableContent, ImagesAndTemplatesThatDefinitionsNameAreEmbedded)
{
    auto resourceExists = [] (const String& name)
    {
        int size = 0;
        // getNamedResource gives null for a name it does not know. It also writes the size, which
        // is required by the call but not used here.
        return BinaryData::getNamedResource (name.toRawUTF8(), size) != nullptr;
    };
    // Rows 701500 and 701501 name this resource as their CHILD. Listing it here makes the loop
    // skip them before it tries to parse the page; their images are still checked.
    const std::set<String> knownAbsent { "Bellaforte_1_Schematic_xml" };
    for (const char* table : { C_devices, C_thirdPartyDevices })
        for (auto* device : XgetDefinitions (xtable (table)))
        {
            const String name = device->getStringAttribute ("NAME");
            // A device has to have an image: an empty IMAGE fails here, while the system
            // components below may leave theirs empty.
            EXPECT_TRUE (resourceExists (device->getStringAttribute ("IMAGE"))) << name;
            const String child = device->getStringAttribute ("CHILD");
            // Leaves out an empty CHILD and names in another form, such as "PJLink.xml" of row
            // 1003300, which do not follow the resource naming with "_xml" at the end.
            if (! child.endsWith ("_xml") || knownAbsent.count (child) > 0)
                continue;
            auto root = XparseResource (child.toRawUTF8());
            // Ends the test when the page cannot be read, because its children are looked up
            // below.
            ASSERT_NE (root, nullptr) << name << " names " << child;
            // A mini panel's default page is a mini-panel page, a wall controller's a Vawen page,
            // a processor's a schematic.
            const bool mini = device->getStringAttribute ("FWTYPE") == "Cabrelon_img"
                              && device->getStringAttribute ("MASTER_IO_CARD") == "CARD_CABRELON_PANEL";
            // The mini panel is asked for first in the choice below, so a row that met both
            // conditions would need a MINI_PANEL page. A row that meets neither needs a SCHEMATIC.
            const bool wall = device->getStringAttribute ("TALDOR_CTL") == "TRUE";
            EXPECT_NE (root->getChildByName (mini ? "MINI_PANEL" : wall ? "VAWEN_PANEL" : "SCHEMATIC"), nullptr) << name << " " << child;
        }
    for (auto* component : XgetDefinitions (xtable (C_system)))
    {
        const String image = component->getStringAttribute ("IMAGE");
        // A component without an image is allowed; only a name that is given has to exist as a
        // resource.
        if (image.isNotEmpty())
            EXPECT_TRUE (resourceExists (image)) << component->getStringAttribute ("NAME");
    }
}

// Runs the same checks over every module of the DSP and control-logic tables: names, parameter
// IDs, value types, ranges, defaults and the texts of value lists.
TEST (XEmbeddedTableContent, ModuleParametersAreConsistent)
{
    for (const char* table : { C_dsp, C_ctl })
        for (auto* module : XgetDefinitions (xtable (table)))
        {
            const String name = module->getStringAttribute ("NAME");
            // Names such as "LIN____C" are filled up to eight characters with underscores. The
            // length is checked for the control-logic table only.
            if (String (table) == C_ctl)
                EXPECT_EQ (name.length(), 8) << name;
            // No module takes its values from a resource of its own: none such is embedded.
            EXPECT_NE (module->getStringAttribute ("DEFINED_PARAM"), "TRUE") << name;

            // Made anew for each module, since parameter IDs need to be unique only within their
            // module.
            std::set<int> ids;
            for (auto* parameter : module->getChildIterator())
            {
                // Modules have other children too, such as IO and the cost rows, which have no
                // parameter ID to check.
                if (! parameter->hasTagName ("DSP_PARAMETER") && ! parameter->hasTagName ("CTL_PARAMETER"))
                    continue;
                const int id = parameter->getIntAttribute ("ID", -1);
                // The ID must lie between 0 and 127. A missing one reads as -1 and fails here.
                EXPECT_TRUE (id >= 0 && id < 128) << name << " parameter " << id;
                EXPECT_TRUE (ids.insert (id).second) << name << " repeats parameter " << id;
                // Both sides are true or both are false: DSP_PARAMETER in the DSP table,
                // CTL_PARAMETER in the other. A parameter with the wrong tag for its table fails
                // either way.
                EXPECT_EQ (parameter->hasTagName ("DSP_PARAMETER"), String (table) == C_dsp) << name;

                // A parameter without VT reads as 0 and is therefore checked as a number below.
                const int vt = parameter->getIntAttribute ("VT");
                EXPECT_TRUE (vt >= 0 && vt <= 4) << name << " parameter " << id;
                // A parameter that gives neither limit counts as ranging from 0 to 1. The limits
                // also bound the check of the value texts at the end, cut to 0 to 256: a range of
                // -1 to 199 asks for STR_0 to STR_199 and for no text for -1.
                const int low = parameter->getIntAttribute ("D_MIN", 0), high = parameter->getIntAttribute ("D_MAX", 1);
                // The limits and the default are compared as integers for types 0 and 1 only; the
                // other types skip this part.
                if (vt == 0 || vt == 1)
                {
                    EXPECT_LE (low, high) << name << " parameter " << id;
                    // (Control-logic rows keep defaults outside their range, such as a TCP port of 0.)
                    if (parameter->hasAttribute ("DEFAULT") && String (table) == C_dsp)
                    {
                        // Read only if the attribute exists, because an absent default would read
                        // as 0 and could fall outside a range that starts above 0.
                        const int value = parameter->getIntAttribute ("DEFAULT");
                        EXPECT_TRUE (value >= low && value <= high) << name << " parameter " << id;
                    }
                }
                // A value list shows a text for every value of the range that it can map.
                if (parameter->getStringAttribute ("MAP_STR") == "TRUE")
                    for (int v = jmax (low, 0); v <= jmin (high, 256); ++v)
                        EXPECT_TRUE (parameter->getStringAttribute ("STR_" + String (v)).isNotEmpty())
                            << name << " parameter " << id << " value " << v;
            }
        }
}

// Pins the attributes of single modules that are addressed by fixed IDs. xparameter accepts a null
// module, so in most places one check of its result covers both a missing row and a missing
// parameter.
TEST (XEmbeddedTableContent, ModulesThatOtherPartsRelyOnHaveTheirShape)
{
    // Graphic equaliser band choices; the graph's equaliser type takes 10 to 31 bands.
    auto* geq = xrow (C_dsp, 9);
    ASSERT_NE (geq, nullptr);
    auto bands = xchildren (geq, "DSP_FREQUENCY");
    // Guards bands[0] below, and fails if the band choices were spread over several children.
    ASSERT_EQ (bands.size(), 1u);
    // Together with the loop, this says that the three band counts are the only choices: each must
    // be "TRUE" and there is no room for a fourth attribute.
    EXPECT_EQ (bands[0]->getNumAttributes(), 3);
    for (const char* frq : { "FRQ_10", "FRQ_15", "FRQ_31" })
        EXPECT_EQ (bands[0]->getStringAttribute (frq), "TRUE");

    // The custom FIR filter keeps its coefficients as binary data in parameter 6, module-wide.
    auto* coefficients = xparameter (xrow (C_dsp, 66), 6);
    ASSERT_NE (coefficients, nullptr);
    EXPECT_EQ (coefficients->getStringAttribute ("VT"), "4");
    // Compared as text, so a missing MODTYPE fails here, where an integer read would have turned
    // it into 0 and passed.
    EXPECT_EQ (coefficients->getStringAttribute ("MODTYPE"), "0");
    EXPECT_EQ (coefficients->getStringAttribute ("DUPLICATE_POLICY"), "MODULE");
    // The designed FIR filter carries the fixed graph parameters 0, 1, 3 and 4.
    for (int id : { 0, 1, 3, 4 })
        EXPECT_NE (xparameter (xrow (C_dsp, 65), id), nullptr) << id;

    // The Taldor CPU block: trigger type and preset number per channel, module type 7, outside
    // presets and current values; the preset recall module-wide at parameter 0.
    auto* cpu = xrow (C_dsp, 65517);
    // The loop asserts that both parameters exist, which the two limit checks on parameter 8 after
    // it depend on.
    for (int id : { 7, 8 })
    {
        auto* p = xparameter (cpu, id);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getStringAttribute ("MODTYPE"), "7");
        EXPECT_EQ (p->getStringAttribute ("DUPLICATE_POLICY"), "CHANNEL");
        EXPECT_EQ (p->getStringAttribute ("NO_PRESET"), "TRUE");
        EXPECT_EQ (p->getStringAttribute ("NON_CURRENT_VALUE_PARAM"), "TRUE");
    }
    // The lower limit is -1, so the range of preset numbers starts one below zero and holds 201
    // values up to 199.
    EXPECT_EQ (xparameter (cpu, 8)->getIntAttribute ("D_MIN"), -1);
    EXPECT_EQ (xparameter (cpu, 8)->getIntAttribute ("D_MAX"), 199);
    // Parameter 0 has the same form in both CPU blocks, 65499 and 65517, so both are checked in
    // one loop.
    for (int id : { 65499, 65517 })
    {
        auto* recall = xparameter (xrow (C_dsp, id), 0);
        ASSERT_NE (recall, nullptr);
        EXPECT_EQ (recall->getStringAttribute ("MODTYPE"), "7");
        EXPECT_EQ (recall->getStringAttribute ("DUPLICATE_POLICY"), "MODULE");
    }

    // IO modules and cards: hidden, physical IO; cards left out of presets, inputs are sources.
    for (int id : { 3, 4, 63, 64, 73, 74, 116, 117, 118, 119, 121, 122, 123 })
    {
        auto* io = xrow (C_dsp, id);
        ASSERT_NE (io, nullptr) << id;
        EXPECT_EQ (io->getStringAttribute ("HIDDEN"), "TRUE") << id;
        EXPECT_EQ (io->getStringAttribute ("IS_PHYSICAL_IO"), "TRUE") << id;
        // Compares two truth values, so it works in both directions: row 64 must have LIMITED_OBJ
        // set to "TRUE", and rows 3 and 4 must not.
        EXPECT_EQ (io->getStringAttribute ("LIMITED_OBJ") == "TRUE", id != 3 && id != 4) << id;
    }
    // Covers the card modules by their range of IDs. Of the 23 numbers the four from 65516 to
    // 65519 are left out, which leaves 19 cards.
    for (int id = 65505; id <= 65527; ++id)
    {
        // Not treated as cards here: 65517, for one, is the CPU block checked above.
        if (id >= 65516 && id <= 65519)
            continue;
        auto* card = xrow (C_dsp, id);
        ASSERT_NE (card, nullptr) << id;
        EXPECT_EQ (card->getStringAttribute ("NO_PRESET"), "TRUE") << id;
        EXPECT_EQ (card->getStringAttribute ("IS_PHYSICAL_IO"), "TRUE") << id;
        // The inputs are listed one by one because odd numbers alone do not identify them: 65505
        // is odd but is the relay output card. A new input card has to be added to this list, or
        // the comparison below fails for it.
        const bool input = id == 65507 || id == 65509 || id == 65511 || id == 65513 || id == 65515 || id == 65521
                           || id == 65523 || id == 65525 || id == 65527;
        // Checks both directions: an input must be marked as a signal source, and an output must
        // not be.
        EXPECT_EQ (card->getStringAttribute ("IS_SIGNAL_SOURCE") == "TRUE", input) << id;
    }
    EXPECT_NE (xparameter (xrow (C_dsp, 65527), 1), nullptr);   // the analog input card's phantom power
    EXPECT_EQ (xparameter (xrow (C_dsp, 65527), 1)->getStringAttribute ("MIC_PRE_PARAM"), "TRUE");

    // The processor hardware row of the control-logic table: byte-stream parameters 3 to 6.
    auto* hardware = xrow (C_ctl, 850000);
    // All four parameters must hold binary data, value type 4 as for the FIR coefficients above,
    // but kept for each channel and left out of presets.
    for (int id = 3; id <= 6; ++id)
    {
        auto* p = xparameter (hardware, id);
        ASSERT_NE (p, nullptr) << id;
        EXPECT_EQ (p->getStringAttribute ("VT"), "4");
        EXPECT_EQ (p->getStringAttribute ("DUPLICATE_POLICY"), "CHANNEL");
        EXPECT_EQ (p->getStringAttribute ("NO_PRESET"), "TRUE");
    }
}

// Checks texts that are easily damaged on the way through XML: line breaks and angle brackets
// inside attribute values.
TEST (XEmbeddedTableContent, ControlLogicTextsSurviveTheReader)
{
    // The Lua template keeps its lines; the terminating-byte texts keep their angle brackets.
    const String script = xparameter (xrow (C_ctl, 800800), 0)->getStringAttribute ("DEFAULT");
    // XML attribute normalisation turns a literal line break into a space. If the lines were
    // joined, a Lua comment that starts with two hyphens would swallow the code after it.
    EXPECT_TRUE (script.contains ("\n"));
    EXPECT_TRUE (script.contains ("local InTable = ..."));
    EXPECT_TRUE (script.contains ("OutTable['3_Binary'] = BinaryValue;"));
    // White space after the last statement is ignored, so only the end of the code itself is
    // fixed.
    EXPECT_TRUE (script.trimEnd().endsWith ("return OutTable, DebugMessage;"));

    // A value list in which STR_n is the text for byte n, as used by the MAP_STR check in the
    // parameter test.
    auto* terminate = xparameter (xrow (C_ctl, 800408), 4);
    ASSERT_NE (terminate, nullptr);
    // Both attributes must be absent altogether; a value such as "FALSE" would fail too.
    EXPECT_FALSE (terminate->hasAttribute ("DUPLICATE_POLICY"));
    EXPECT_FALSE (terminate->hasAttribute ("NO_PRESET"));
    // Each text starts with the byte in two hexadecimal digits, followed in most of these cases by
    // its character or name in brackets: 10 gives 0x0a with <LF>, and 65 gives 0x41 with A.
    EXPECT_EQ (terminate->getStringAttribute ("STR_0"), "0x00 (null)");
    EXPECT_EQ (terminate->getStringAttribute ("STR_10"), "0x0a (<LF>)");
    EXPECT_EQ (terminate->getStringAttribute ("STR_13"), "0x0d (<CR>)");
    EXPECT_EQ (terminate->getStringAttribute ("STR_32"), "0x20 ( )");
    // Byte 34 is the double quote, and its text is the number alone, as it is for 255 at the end
    // of the byte range.
    EXPECT_EQ (terminate->getStringAttribute ("STR_34"), "0x22");
    EXPECT_EQ (terminate->getStringAttribute ("STR_65"), "0x41 (A)");
    EXPECT_EQ (terminate->getStringAttribute ("STR_255"), "0xff");
}
