/*
 * Checks the table of resources built into the program: that the expected names are there, that
 * look-ups hit and miss correctly, and that the bytes behind them are usable pictures and
 * documents. One group of tests works on the table itself, with its counts, hashes, original file
 * names and closing zero byte. The other decodes the pictures and parses the XML, checking sizes,
 * root elements and the type number in the header. The name lists at the top feed several tests,
 * and most loops run over the whole table, so a newly added resource is checked without being
 * listed, though the fixed counts must then be updated.
 */
#include "KorvelBaseObject/XEmbeddedTableSupport.h"
#include <set>

using namespace XEmbeddedTable;

namespace
{
    // The hash the resource table switches on: ×31 over the name's bytes taken as signed.
    uint32 xresourceHash (const char* name)
    {
        // Unsigned arithmetic wraps modulo 2^32, which the hash relies on for long names. For "AB"
        // it gives 31 * 65 + 66 = 2081. A byte above 127 is taken as negative before the cast, so
        // 0x80 adds -128 rather than 128.
        uint32 hash = 0;
        for (; *name != 0; ++name)
            hash = 31u * hash + (uint32) (int) (signed char) *name;
        return hash;
    }

    // Picture names that must be found with a size above 0. The list covers only part of the
    // table; the total number of pictures is fixed separately by the count of names ending in
    // _png.
    const char* const C_namedImages[] = {
        "Refresh_png", "PalvetHelp_png", "Alert_png", "Done_png", "NetworkConfigIcon_png", "LockIcon_png",
        "AboutIcon_png", "ConfigIcon_png", "ExitIcon_png", "ScreensIcon_png", "LogoWhiteOnBlack_png",
        "KorvelLogo_png", "PalvetBackground_png", "DeviceResource_png", "StopCursor_png", "RS232_png",
        "RS485_png", "Pot_png", "WebBack_png", "WebForward_png", "WebHome_png", "WebRefresh_png",
        "ReadyIcon_png", "RightArrowIcon_png", "LeftArrowIcon_png", "ClockOkIcon_png", "ClockWarningIcon_png",
        "CloseButton_png", "DanteIcon_png", "ModifiedIcon_png", "MaximizeButton_png", "MinimizeButton_png",
        "MuteButton_png", "MuteIcon_png", "NetworkInterface_png", "NetworkPortOff_png", "NetworkPortOn_png",
        "PinButton_png", "PinnedButton_png", "PrintButton_png", "RefreshButton_png", "ResumeButton_png",
        "SaveButton_png", "TileButton_png", "TileResumeButton_png", "UnmuteButton_png", "UnmuteIcon_png",
        "NotApply_png", "Transparent_png", "Warning_png", "Stop_png", "Tile_png", "TransparentTileBlack_png",
        "Error_png", "Lock_png", "PleaseWait_png", "Ready_png", "Unlock_png", "BlankImage_png",
        "WarningIcon_png", "ErrorIcon_png", "UnlockIcon_png",
        "TC_Bose_Logo_png", "TP_Mute_png", "TP_NECProjector_png", "TP_NextTrack_png", "TP_PauseDisabled_png",
        "TP_PauseEnabled_png", "TP_PlayDisabled_png", "TP_PlayEnabled_png", "TP_Power_png", "TP_PowerOff_png",
        "TP_PowerOn_png", "TP_Powersoft_Logo_png", "TP_PreviousTrack_png", "TP_StopDisabled_png",
        "TP_StopEnabled_png", "TP_TascamDevice_png", "TP_VolumeDown_png", "TP_VolumeUp_png", "TP_ZoomIn_png",
        "TP_ZoomOut_png", "Speaker_Symbol_png", "Logic_Symbol_png", "Mic_Symbol_png", "Network_Symbol_png",
        "Dante_Symbol_png", "Amplifier_Symbol_png", "Audio_Symbol_png", "device_ashley_png",
        "device_atterotech_png", "device_audiotechnica_png", "device_bose_png", "device_danley_png",
        "device_gss_png", "device_karray_png", "device_lectrosonics_png", "device_nec_png", "device_next_png",
        "device_powersoft_png", "device_rdl_png", "device_stewartaudio_png", "device_tascam_png",
        "device_vieta_png", "device_yamaha_png", "device_yorkville_png", "device_wub_png", "device_quiller_png",
        "device_korvel_png", "device_generic_png", "device_default_png", "device_ip232_png", "device_dante_png",
        "device_tool_png", "device_sitemanager_png", "device_taldor_png", "device_taldor_control_png",
        "device_cabrelon_png", "device_ozkpanel_pc_png", "device_yoq_png", "device_yoq_xlr_png", "device_jov_png"
    };

    // The same requirement for documents: component configurations, schematics, workbook templates
    // and DXF parts. The suffix belongs to the name, because a look-up without it finds nothing.
    const char* const C_namedDocuments[] = {
        "KorvelDeviceModelComponentConf_xml", "KorvelControlComponentConf_xml", "KorvelContainerConf_xml",
        "KorvelDSPComponentConf_xml", "KorvelCTLComponentConf_xml", "KorvelSystemComponentConf_xml",
        "KorvelTaldorDeviceComponentConf_xml", "Korvel3rdPartyDeviceConf_xml",
        "Korvel3rdPartyControlComponentConf_xml", "KorvelGenericControlComponentConf_xml", "KorvelIOBoardConf_xml",
        "KorvelCabrelonDeviceComponentConf_xml", "KorvelIOConf_xml", "KorvelLinkConf_xml",
        "KorvelDeviceProcessorConf_xml", "KorvelEditorConf_xml", "KorvelMiniPanelConf_xml",
        "KorvelAWDSPComponentConf_xml", "KorvelGenericProtocolConf_xml", "ControlNotAvailable_xml", "PJLink_xml",
        "GenericDante_xml", "SystemDevice_xml",
        "Settings_xml", "CabrelonSchematic_xml", "CabrelonNoLogicSchematic_xml", "CabrelonNetworkSchematic_xml",
        "CabrelonNetworkNoLogicSchematic_xml", "Taldor_1U_Schematic_xml",
        "QvdIO_XLR_Schematic_xml", "QvdIO_USB_Schematic_xml", "QvdIO_BT_Schematic_xml", "Delfa_AMP_Schematic_xml",
        "BOM_Excel_xlsx", "ThirdParty_Excel_xlsx",
        "HEADER_dxf", "CLASSES_dxf", "TABLES_dxf", "BLOCKS_dxf", "OBJECTS_dxf"
    };

    // Names the system asks for that have no resource.
    const char* const C_absentNames[] = {
        "CabrelonProject_png", "TaldorProject_png",
        "KwoXLR_Schematic_xml", "KwoXLR_Netlist_dat", "KwoUSB_Schematic_xml", "KwoUSB_Netlist_dat",
        "KwoBT_Schematic_xml", "KwoBT_Netlist_dat", "DelfaAmp_Schematic_xml", "DelfaAmp_Netlist_dat",
        "OrrinLogo_png", "Bellaforte_1_Schematic_xml", "refresh_png",
        "CPU____0_Param_xml", "PEQ____0_Param_xml"
    };

    // One row of expected picture size, in pixels. The name has to match a table entry ending in
    // _png, since it is the key under which the decoded size is stored.
    struct XImageSize { const char* name; int width, height; };

    // The sizes the user interface takes the pictures at.
    const XImageSize C_imageSizes[] = {
        { "NetworkPortOn_png", 20, 15 }, { "NetworkPortOff_png", 20, 15 }, { "NetworkInterface_png", 10, 8 },
        { "RS232_png", 10, 8 }, { "RS485_png", 10, 8 }, { "Pot_png", 10, 8 }, { "PleaseWait_png", 100, 100 },
        { "Warning_png", 50, 50 }, { "Stop_png", 100, 100 }, { "Ready_png", 100, 100 }, { "ReadyIcon_png", 15, 15 },
        { "MuteIcon_png", 30, 30 }, { "ClockOkIcon_png", 30, 30 }, { "ClockWarningIcon_png", 30, 30 },
        { "ModifiedIcon_png", 30, 30 }, { "LockIcon_png", 110, 110 }, { "device_dante_png", 52, 15 },
        { "DanteIcon_png", 20, 20 }, { "Tile_png", 50, 50 }, { "TransparentTileBlack_png", 50, 50 },
        { "StopCursor_png", 20, 20 }, { "LeftArrowIcon_png", 20, 20 }, { "RightArrowIcon_png", 20, 20 },
        { "WarningIcon_png", 30, 30 }, { "ErrorIcon_png", 30, 30 }, { "UnlockIcon_png", 110, 110 }
    };

    // Counts the table names with the given ending by walking the whole list. The comparison is
    // case-sensitive, and the underscore is part of the suffix.
    int xcountWithSuffix (const char* suffix)
    {
        int count = 0;
        for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
            if (String (BinaryData::namedResourceList[i]).endsWith (suffix))
                ++count;
        return count;
    }
}

TEST (XEmbeddedTableResources, TableHoldsTheImagesAndDocumentsOfTheSystem)
{
    // The images and documents of the program, and the site master's web assets (13 of the
    // pictures, the style sheets, the page scripts and the CGI scripts), the two workbook templates
    // and the five templates of the DXF drawings.
    EXPECT_EQ (BinaryData::namedResourceListSize, 278);
    // The counts by kind add up to the whole table: 186 + 58 + 11 + 11 + 5 + 2 + 5 = 278. Adding
    // one resource therefore means changing both its kind's count and the total.
    EXPECT_EQ (xcountWithSuffix ("_png"), 186);
    EXPECT_EQ (xcountWithSuffix ("_xml"), 58);
    EXPECT_EQ (xcountWithSuffix ("_css"), 11);
    EXPECT_EQ (xcountWithSuffix ("_js"), 11);
    EXPECT_EQ (xcountWithSuffix ("_php"), 5);
    EXPECT_EQ (xcountWithSuffix ("_xlsx"), 2);
    EXPECT_EQ (xcountWithSuffix ("_dxf"), 5);
    // No name can end in two of these suffixes, so the sum counts each resource once. If it falls
    // short of the table size, a resource has an ending that is not listed here.
    EXPECT_EQ (xcountWithSuffix ("_xml") + xcountWithSuffix ("_png") + xcountWithSuffix ("_css") + xcountWithSuffix ("_js")
                   + xcountWithSuffix ("_php") + xcountWithSuffix ("_xlsx") + xcountWithSuffix ("_dxf"),
               BinaryData::namedResourceListSize);

    for (const char* name : C_namedImages)
    {
        // Size starts at 0, so the check for a size above 0 passes only if the look-up wrote one.
        int size = 0;
        EXPECT_NE (BinaryData::getNamedResource (name, size), nullptr) << name;
        EXPECT_GT (size, 0) << name;
    }
    for (const char* name : C_namedDocuments)
    {
        int size = 0;
        EXPECT_NE (BinaryData::getNamedResource (name, size), nullptr) << name;
        EXPECT_GT (size, 0) << name;
    }
}

TEST (XEmbeddedTableResources, NamesWithoutResourceGiveNullAndSizeZero)
{
    for (const char* name : C_absentNames)
    {
        // Starting from 99 shows that a miss sets the size to 0 itself instead of leaving the
        // caller's value in place.
        int size = 99;
        EXPECT_EQ (BinaryData::getNamedResource (name, size), nullptr) << name;
        EXPECT_EQ (size, 0) << name;
    }
    int size = 99;
    // A null name has to be treated as an ordinary miss, with null returned and the size cleared.
    EXPECT_EQ (BinaryData::getNamedResource (nullptr, size), nullptr);
    EXPECT_EQ (size, 0);
}

TEST (XEmbeddedTableResources, HashesAreDistinctAndLookUpReturnsTheResourceOfTheName)
{
    // The look-up compares hashes only: a repeated hash, or a hash of 0, would hand out the wrong bytes.
    std::set<uint32> hashes;
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        const char* name = BinaryData::namedResourceList[i];
        const uint32 hash = xresourceHash (name);
        // The empty name hashes to 0, since the loop in xresourceHash does not run for it, so no
        // resource may share that value.
        EXPECT_NE (hash, 0u) << name;
        // The second member of the result of insert is false when the value was already in the
        // set, which reveals two names with the same hash.
        EXPECT_TRUE (hashes.insert (hash).second) << "hash of " << name << " repeats";

        // Every name comes from its file name ('.' becomes '_') and leads back to it.
        const String original (BinaryData::originalFilenames[i]);
        // The two lists run in parallel, so entry i of one must belong to entry i of the other.
        // For example, KorvelDSPComponentConf.xml becomes KorvelDSPComponentConf_xml.
        EXPECT_EQ (original.replaceCharacter ('.', '_'), String (name));
        EXPECT_EQ (String (BinaryData::getNamedResourceOriginalFilename (name)), original);
    }
    // Needs the set filled by the loop above. An absent name whose hash equals a stored one would
    // be answered with that resource, so adding a resource can break this even when its name is
    // new.
    for (const char* absent : C_absentNames)
        EXPECT_EQ (hashes.count (xresourceHash (absent)), 0u) << absent << " would find another resource";
}

TEST (XEmbeddedTableResources, EveryResourceIsFollowedByAZeroByte)
{
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        int size = 0;
        const char* data = BinaryData::getNamedResource (BinaryData::namedResourceList[i], size);
        // Fatal, because the next line reads through the pointer.
        ASSERT_NE (data, nullptr);
        // The reported size leaves out the closing zero, so data[size] is the byte just after the
        // content. Text resources can therefore be read as C strings.
        EXPECT_EQ (data[size], 0) << BinaryData::namedResourceList[i];
    }
}

TEST (XEmbeddedTableResources, RefreshPngHasThePngSignatureAndTheLookUpIsCaseSensitive)
{
    int size = 0;
    const char* data = BinaryData::getNamedResource ("Refresh_png", size);
    ASSERT_NE (data, nullptr);
    // The size has to be checked before memcmp reads the first 8 bytes.
    ASSERT_GT (size, 8);
    // The hex escape \x89 ends at the P, which is not a hex digit, so the literal holds exactly
    // the 8 signature bytes followed by its own terminator.
    EXPECT_EQ (memcmp (data, "\x89PNG\r\n\x1a\n", 8), 0);
    EXPECT_EQ (data[size], 0);

    // Changing R (82) to r (114) moves the hash by 32 times 31^10. As 31^10 is odd, that
    // difference is not 0 modulo 2^32, so the two spellings cannot share a hash.
    int other = 7;
    EXPECT_EQ (BinaryData::getNamedResource ("refresh_png", other), nullptr);
    EXPECT_EQ (other, 0);
}

TEST (XEmbeddedTableResources, OriginalFileNameIsFoundByTextNotByPointer)
{
    // The copy lies at a different address from the table's own string, so a look-up that compared
    // pointers would miss it. The name takes 26 characters and a terminator, 27 of the 64 bytes.
    char copy[64];
    strcpy (copy, "KorvelDSPComponentConf_xml");
    EXPECT_EQ (String (BinaryData::getNamedResourceOriginalFilename (copy)), String ("KorvelDSPComponentConf.xml"));
    // The whole name has to match; a beginning of it without the suffix gives null.
    EXPECT_EQ (BinaryData::getNamedResourceOriginalFilename ("KorvelDSPComponentConf"), nullptr);
}

TEST (XEmbeddedTableResources, EveryPngDecodesAndTheSizedOnesHaveTheirSize)
{
    // Filled while decoding and read afterwards, so the sizes can be compared in the order of
    // C_imageSizes and each picture is decoded once.
    std::map<String, std::pair<int, int>> sizes;
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        const String name (BinaryData::namedResourceList[i]);
        if (! name.endsWith ("_png"))
            continue;
        int size = 0;
        const char* data = BinaryData::getNamedResource (name.toRawUTF8(), size);
        auto image = ImageFileFormat::loadFrom (data, (size_t) size);
        // Stops at the first picture that fails to decode, since it has no size worth storing.
        ASSERT_TRUE (image.isValid()) << name;
        sizes[name] = { image.getWidth(), image.getHeight() };
    }
    for (const auto& expected : C_imageSizes)
    {
        // The index operator adds a 0 by 0 entry for a name that is not in the map, so a misspelt
        // or removed picture shows up as a wrong size and not as a crash.
        EXPECT_EQ (sizes[expected.name].first, expected.width) << expected.name;
        EXPECT_EQ (sizes[expected.name].second, expected.height) << expected.name;
    }
}

TEST (XEmbeddedTableResources, EveryXmlResourceHasTheCommonRootAndHeaderOfItsKind)
{
    int schematics = 0, miniPanels = 0, canPanels = 0, wallPanels = 0;
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        const String name (BinaryData::namedResourceList[i]);
        if (! name.endsWith ("_xml"))
            continue;
        // Parsing has to succeed for all XML resources, whatever their kind, before the name
        // decides which further checks apply.
        auto root = XparseResource (name.toRawUTF8());
        ASSERT_NE (root, nullptr) << name;
        EXPECT_EQ (root->getTagName(), "KORVEL") << name;
        auto* header = root->getFirstChildElement();
        ASSERT_NE (header, nullptr) << name;
        EXPECT_EQ (header->getTagName(), "KORVEL_HEADER") << name;

        // A missing attribute reads as 0, which is none of the expected types, so leaving it out
        // fails in each branch below.
        const int type = header->getIntAttribute ("XML_TYPE");
        // The name alone picks the branch, and each document enters just one. The expected type
        // numbers are 1 for schematics, 6 for mini panels, 14 for CAN panels, 3 for the wall
        // panel, 7 for the settings and 4 for the rest.
        if (name.contains ("Schematic"))
        {
            ++schematics;
            EXPECT_EQ (type, 1) << name;
            // The two children are the header and the SCHEMATIC element, so nothing else may stand
            // beside them.
            EXPECT_EQ (root->getNumChildElements(), 2) << name;
            auto* schematic = root->getChildByName ("SCHEMATIC");
            ASSERT_NE (schematic, nullptr) << name;
            EXPECT_EQ (schematic->getIntAttribute ("DEF_ID"), 130005) << name;
            EXPECT_NE (schematic->getChildByName ("CPU_COMP"), nullptr) << name;
        }
        else if (name.startsWith ("MiniPanel_"))
        {
            ++miniPanels;
            EXPECT_EQ (type, 6) << name;
            auto* panel = root->getChildByName ("MINI_PANEL");
            ASSERT_NE (panel, nullptr) << name;
            EXPECT_EQ (panel->getIntAttribute ("DEF_ID"), 210000) << name;
            EXPECT_EQ (panel->getStringAttribute ("DEF_NAME"), "GENERIC_MINI_PANEL") << name;
            EXPECT_EQ (panel->getIntAttribute ("CONTAINER_WIDTH"), 400) << name;
            // The background picture first, then the model's mini controls, each locked.
            auto* picture = panel->getFirstChildElement();
            ASSERT_NE (picture, nullptr) << name;
            EXPECT_EQ (picture->getIntAttribute ("DEF_ID"), 112101) << name;
            // The picture is stored as a resource name, not as a path, so the name in IMAGE has to
            // be found in the same table. Renaming an image resource breaks the panels that refer
            // to it.
            int size = 0;
            EXPECT_NE (BinaryData::getNamedResource (picture->getStringAttribute ("IMAGE").toRawUTF8(), size), nullptr)
                << name;
            // More than one child means the background picture plus at least one control.
            EXPECT_GT (panel->getNumChildElements(), 1) << name;
            // The loop starts at the first child, so the background picture has to be locked too.
            // The attribute is compared as text and must be exactly TRUE.
            for (auto* control : panel->getChildIterator())
                EXPECT_EQ (control->getStringAttribute ("NON_EDITABLE"), "TRUE") << name;
        }
        else if (name.startsWith ("CAN_"))
        {
            ++canPanels;
            EXPECT_EQ (type, 14) << name;
            auto* panel = root->getChildByName ("CAN_PANEL");
            ASSERT_NE (panel, nullptr) << name;
            EXPECT_EQ (panel->getIntAttribute ("DEF_ID"), 130024) << name;
            // Without at least one child the loop below would check nothing and still pass.
            EXPECT_GT (panel->getNumChildElements(), 0) << name;
            // Only the CAN panel's own buttons and dial, each locked.
            for (auto* control : panel->getChildIterator())
            {
                EXPECT_TRUE (control->getIntAttribute ("DEF_ID") == 113004 || control->getIntAttribute ("DEF_ID") == 113005) << name;
                EXPECT_EQ (control->getStringAttribute ("NON_EDITABLE"), "TRUE") << name;
            }
        }
        else if (name == "Panel_Vawen_xml")
        {
            // The wall controller's first page: one Vawen page of locked Vawen keys.
            ++wallPanels;
            EXPECT_EQ (type, 3);
            auto* panel = root->getChildByName ("VAWEN_PANEL");
            ASSERT_NE (panel, nullptr);
            EXPECT_EQ (panel->getIntAttribute ("DEF_ID"), 130023);
            EXPECT_GT (panel->getNumChildElements(), 0);
            for (auto* control : panel->getChildIterator())
            {
                EXPECT_EQ (control->getIntAttribute ("DEF_ID"), 113003);
                EXPECT_EQ (control->getStringAttribute ("NON_EDITABLE"), "TRUE");
            }
        }
        else if (name == "Settings_xml")
            EXPECT_EQ (type, 7);
        else
            EXPECT_EQ (type, 4) << name;
    }
    // These counts catch a document that slipped into another branch through its name. Together
    // with the one settings document they make 18 + 12 + 3 + 1 + 1 = 35, which leaves 23 of the 58
    // XML resources with type 4.
    EXPECT_EQ (schematics, 18);   // 14 of processors, 4 of the wall plates
    EXPECT_EQ (miniPanels, 12);
    EXPECT_EQ (canPanels, 3);
    EXPECT_EQ (wallPanels, 1);
}

TEST (XEmbeddedTableResources, DefaultIdentityHoldsOneDeviceOfTheControllerModel)
{
    auto root = XparseResource ("SystemDevice_xml");
    ASSERT_NE (root, nullptr);
    auto* device = root->getChildByName ("DEVICE");
    ASSERT_NE (device, nullptr);
    // One header and one DEVICE element: a second device would raise this count even though
    // getChildByName returns only the first.
    EXPECT_EQ (root->getNumChildElements(), 2);
    EXPECT_EQ (device->getStringAttribute ("ID"), "128");
    EXPECT_EQ (device->getStringAttribute ("NAME"), "PalvetAPP");
    EXPECT_EQ (device->getStringAttribute ("MODEL_NAME"), "PALVETAPP");
    EXPECT_EQ (device->getStringAttribute ("VIRTUAL"), "FALSE");
    // The last byte of the address mirrors the device ID: 0x80 is 128.
    EXPECT_EQ (device->getStringAttribute ("MAC"), "00:00:00:00:00:80");
    EXPECT_EQ (device->getStringAttribute ("GATEWAY"), "0.0.0.0");
    EXPECT_EQ (device->getStringAttribute ("SUBNET_MASK"), "0.0.0.0");
    EXPECT_EQ (device->getStringAttribute ("DHCP"), "FALSE");
    EXPECT_EQ (device->getStringAttribute ("ACTIVE_PRESET"), "0");
    EXPECT_EQ (device->getStringAttribute ("PRESET_CHANGED"), "FALSE");
    // The address itself is not fixed, only its form: parsing and printing it must give back the
    // same text. An empty attribute fails, since it parses to 0.0.0.0.
    EXPECT_TRUE (IPAddress (device->getStringAttribute ("IP")).toString() == device->getStringAttribute ("IP"));
    // Runs over PRESET0 to PRESET8. The presence check is needed because a missing attribute also
    // reads as an empty string, so the second check alone could not tell the two apart.
    for (int n = 0; n < 9; ++n)
    {
        EXPECT_TRUE (device->hasAttribute ("PRESET" + String (n)));
        EXPECT_TRUE (device->getStringAttribute ("PRESET" + String (n)).isEmpty());
    }
}

TEST (XEmbeddedTableResources, DefaultSettingsAreTheBuiltInDefaults)
{
    auto root = XparseResource ("Settings_xml");
    ASSERT_NE (root, nullptr);
    auto* settings = root->getChildByName ("SYSTEM_SETTINGS");
    ASSERT_NE (settings, nullptr);
    // The fallback of -1 makes a missing attribute fail. With the usual fallback of 0, an absent
    // LANGUAGE would look the same as the expected 0.
    EXPECT_EQ (settings->getIntAttribute ("LANGUAGE", -1), 0);
    EXPECT_EQ (settings->getIntAttribute ("REGION", -1), 1);
    EXPECT_EQ (settings->getStringAttribute ("DISPLAY_STARTUP"), "TRUE");
    EXPECT_EQ (settings->getStringAttribute ("FULL_PARAM_READ"), "TRUE");
    // The attribute name is spelled this way in the document, and a look-up by any other spelling
    // would return the fallback of -1.
    EXPECT_EQ (settings->getIntAttribute ("OFFLINE_TORANCE", -1), 3);
    EXPECT_EQ (settings->getIntAttribute ("DSP_PERIODIC_READ", -1), 0);
    EXPECT_EQ (settings->getIntAttribute ("DSP_3RD_PARTY_PERIODIC_READ", -1), 5);
    // Only the presence of the last address is required, and its value is left open.
    EXPECT_TRUE (settings->hasAttribute ("LAST_USED_IP"));
    // The default document must not carry this attribute at all; even a value of FALSE would fail
    // here.
    EXPECT_FALSE (settings->hasAttribute ("LOG_TO_FILE"));
}
