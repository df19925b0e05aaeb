#include "KorvelJuceHeader.h"
#include "KorvelID/XTaldorFirmware.h"
#include "KorvelUtility/XUtility.h"
#include "XConfigImageTestSupport.h"
#include "XFirmwareTestPackages.h"
#include <gtest/gtest.h>

using namespace korvelfirmwaretest;
using korvelimagetest::XScopedDataFolder;

namespace
{
    const String C_typePrefix ("Invalid Firmware File Type. (Expected->Actual) : ");
    const String C_crcText ("Invalid CRC32 checksum");
    const String C_lengthText ("Detected invalid Taldor DSP fimware file!");

    Bytes xcpuZip (const Bytes& image)
    {
        return Xzip ({ { "taldor.bin", image } });
    }

    Bytes ximageOf (const XTaldorFirmware& firmware)
    {
        uint32 size = 0;
        return XfromBuffer (firmware.XgetFirmwareBuffer (size), size);
    }

    Bytes xmainOf (const XTaldorFirmware& firmware)
    {
        uint32 size = 0;
        const auto* bytes = firmware.XgetMainFirmwareBuffer (size);
        EXPECT_EQ (size, firmware.XgetMainFirmwareSize());
        return XfromBuffer (bytes, size);
    }

    Bytes xfpOf (const XTaldorFirmware& firmware)
    {
        uint32 size = 0;
        const auto* bytes = firmware.XgetFPFirmwareBuffer (size);
        EXPECT_EQ (size, firmware.XgetFPFirmwareSize());
        return XfromBuffer (bytes, size);
    }

    int xbootIDOf (const XTaldorFirmware& firmware)
    {
        return (firmware.XgetBootIDHi() << 8) | firmware.XgetBootIDLo();
    }

    // Loads a zipped CPU image of the given boot ID into a new object.
    XTaldorFirmware::Ptr xloadedCpu (const XScopedDataFolder& data, int bootID)
    {
        XCpuImageRecipe recipe;
        recipe.bootID = bootID;
        const Bytes zip = xcpuZip (XtaldorCpuImage (recipe));
        data.write ("cpu.zip", zip.data(), zip.size());

        XTaldorFirmware::Ptr firmware = new XTaldorFirmware();
        String message;
        EXPECT_TRUE (firmware->XloadFirmwareFile (KorvelFirmwareTypeTaldor, data.file ("cpu.zip"), message)) << message;
        return firmware;
    }
}

TEST (XTaldorFirmware, ANewObjectIsTaldorFirmwareForACPUUpgrade)
{
    XTaldorFirmware::Ptr firmware = new XTaldorFirmware();
    EXPECT_EQ (firmware->XgetFirmwareType(), KorvelFirmwareTypeTaldor);
    EXPECT_EQ (firmware->XgetTaldorFirmwareUpgradeType(), KorvelTaldorFWUpgradeCPU);
    EXPECT_EQ (firmware->XgetFirmwareSize(), 0u);
}

// The zipped single CPU image: accepted whole, or refused with the Part's message, and a refusal
// leaves what an earlier load put in place.
TEST (XTaldorFirmware, CpuImageAcceptedOrRefused)
{
    XScopedDataFolder data;

    auto imageWith = [] (std::function<void (XCpuImageRecipe&)> change)
    {
        XCpuImageRecipe recipe;
        recipe.bootID = 0x6122;
        change (recipe);
        return XtaldorCpuImage (recipe);
    };

    const Bytes validImage = imageWith ([] (XCpuImageRecipe&) {});
    const Bytes validZip = xcpuZip (validImage);
    const Bytes eightBytes (validImage.begin(), validImage.begin() + 8);
    Bytes truncatedZip (validZip.begin(), validZip.begin() + (long) validZip.size() / 2);

    struct Case
    {
        const char* name;
        Bytes file;
        bool accepted;
        String message;
    };

    const Case cases[] = {
        { "valid", validZip, true, "" },
        { "one flipped bit after offset 4", xcpuZip (imageWith ([] (XCpuImageRecipe& s) { s.flipBitAt = 4; })), false, C_crcText },
        { "one flipped bit in the firmware", xcpuZip (imageWith ([] (XCpuImageRecipe& s) { s.flipBitAt = 150; })), false, C_crcText },
        { "a flipped CRC bit", xcpuZip (imageWith ([] (XCpuImageRecipe& s) { s.flipBitAt = 3; })), false, C_crcText },
        { "length field one too small", xcpuZip (imageWith ([] (XCpuImageRecipe& s) { s.lengthDelta = -1; })), false, C_lengthText },
        { "length field one too large", xcpuZip (imageWith ([] (XCpuImageRecipe& s) { s.lengthDelta = 1; })), false, C_lengthText },
        { "length field near 4 GiB", xcpuZip (imageWith ([] (XCpuImageRecipe& s) { s.lengthField = 0xFFFFFFF8; })), false, C_lengthText },
        { "an image of only its 8-byte header", xcpuZip (eightBytes), false, "" },
        { "a truncated zip", truncatedZip, false, "" },
        { "no zip at all", validImage, false, "" },
        { "an empty zip", Xzip ({}), false, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        // An earlier load of another image, which a refusal must leave alone.
        XTaldorFirmware::Ptr firmware = xloadedCpu (data, 0x5021);
        const Bytes before = ximageOf (*firmware);
        data.write ("cpu.zip", c.file.data(), c.file.size());

        String message;
        EXPECT_EQ (firmware->XloadFirmwareFile (KorvelFirmwareTypeCabrelonMain, data.file ("cpu.zip"), message), c.accepted);
        EXPECT_EQ (message, c.message);

        if (c.accepted)
        {
            EXPECT_EQ (ximageOf (*firmware), c.file);   // the zip itself is what the device gets
            EXPECT_EQ (XfromBlock (firmware->XgetCpuImage()), validImage);
            EXPECT_EQ (xbootIDOf (*firmware), 0x6122);
            EXPECT_EQ (firmware->XgetFirmwareType(), KorvelFirmwareTypeCabrelonMain);
        }
        else
        {
            EXPECT_EQ (ximageOf (*firmware), before);
            EXPECT_EQ (xbootIDOf (*firmware), 0x5021);
            EXPECT_EQ (firmware->XgetFirmwareType(), KorvelFirmwareTypeTaldor);
        }
    }

    XTaldorFirmware::Ptr firmware = new XTaldorFirmware();
    String message;
    const File missing = data.file ("missing.zip");
    EXPECT_FALSE (firmware->XloadFirmwareFile (KorvelFirmwareTypeTaldor, missing, message));
    EXPECT_EQ (message, "File not found : " + missing.getFullPathName());
}

// An archive entry's uncompressed size is only a claim: one above what the archive can hold is
// refused before anything is unpacked, and one above what the entry really inflates to fails
// while inflating instead of handing back a block of the claimed size.
TEST (XTaldorFirmware, ZipEntrySizesAreBoundedAndCheckedWhileInflating)
{
    XScopedDataFolder data;
    XCpuImageRecipe recipe;
    const Bytes image = XtaldorCpuImage (recipe);
    const Bytes zip = xcpuZip (image);
    const uint32 archiveBound = (uint32) jmin ((int64) XUtility::C_maxUnzippedEntryBytes,
                                               (int64) zip.size() * XUtility::C_maxDeflateRatio);

    struct Case
    {
        const char* name;
        uint32 claimed;
        String message;
    };

    const Case cases[] = {
        { "above the entry bound", (uint32) XUtility::C_maxUnzippedEntryBytes + 1, "" },
        { "near 4 GiB", 0xFFFFFFF0u, "" },
        { "above what the archive can hold", archiveBound + 1, "" },
        { "one byte more than it inflates to", (uint32) image.size() + 1, "" },
        // Only the claimed bytes are taken: the cut image no longer matches its CRC.
        { "one byte less than it inflates to", (uint32) image.size() - 1, C_crcText },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const Bytes lying = XclaimEntrySize (zip, "taldor.bin", c.claimed);
        data.write ("cpu.zip", lying.data(), lying.size());

        XTaldorFirmware::Ptr firmware = new XTaldorFirmware();
        String message;
        EXPECT_FALSE (firmware->XloadFirmwareFile (KorvelFirmwareTypeTaldor, data.file ("cpu.zip"), message));
        EXPECT_EQ (message, c.message);
        EXPECT_EQ (firmware->XgetCpuImage().getSize(), 0u);
    }
}

// Every boot ID of the prefix table: a full package is complete, and a package missing any one
// part is refused with the message of the first missing part.
TEST (XTaldorFirmware, PackagePartsForEveryBootID)
{
    XScopedDataFolder data;

    for (const auto& prefixes : XpackagePrefixTable())
    {
        SCOPED_TRACE (String::toHexString (prefixes.bootID));

        struct Case
        {
            const char* name;
            bool withCPU, withMain, withFP;
            String message;
        };

        const Case cases[] = {
            { "all parts", true, true, true, "" },
            { "no CPU part", false, true, true, "Firmware file does not contain CPU firmware data." },
            { "no main-board part", true, false, true, "Firmware file does not contain Main board firmware data." },
            { "no front-panel part", true, true, false, "Firmware file does not contain Front Panel firmware data." },
            { "no part at all", false, false, false, "Firmware file does not contain CPU firmware data." },
        };

        for (const auto& c : cases)
        {
            // A part the device kind has no prefix for cannot be missing.
            if ((! c.withMain && prefixes.main.isEmpty() && c.withCPU) || (! c.withFP && prefixes.frontPanel.isEmpty() && c.withCPU))
                continue;

            SCOPED_TRACE (c.name);
            XPackageRecipe recipe;
            recipe.prefixes = prefixes;
            recipe.withCPU = c.withCPU;
            recipe.withMain = c.withMain;
            recipe.withFP = c.withFP;
            const Bytes package = XtaldorPackage (recipe);
            data.write ("package.zip", package.data(), package.size());

            XTaldorFirmware::Ptr firmware = new XTaldorFirmware();
            String message;
            const bool complete = firmware->XisFirmwareIncludeCPUAndMain (prefixes.bootID, data.file ("package.zip"), message);
            EXPECT_EQ (complete, c.message.isEmpty());
            EXPECT_EQ (message, c.message);
            EXPECT_EQ (firmware->XgetCpuFirmwareVersion(), c.withCPU ? "4.2.1" : "");
            EXPECT_EQ (firmware->XgetMainFirmwareVersion(), c.withMain && prefixes.main.isNotEmpty() ? "6.1" : "");
            EXPECT_EQ (firmware->XgetFPFirmwareVersion(), c.withFP && prefixes.frontPanel.isNotEmpty() ? "1.0" : "");

            // A package that lacks a part never loads: the entry it would name is not there.
            if (! complete && c.withCPU)
                EXPECT_FALSE (firmware->XloadFirmwareIncludeCPUAndMain (prefixes.bootID, KorvelFirmwareTypeTaldor,
                                                                        KorvelTaldorFWUpgradeCPUAndMainBoard, data.file ("package.zip")));
        }
    }
}

TEST (XTaldorFirmware, PackageNamesAndVersions)
{
    XScopedDataFolder data;
    const auto& taldor = XpackagePrefixTable()[0];

    struct Case
    {
        const char* name;
        XZipEntries extraFirst;
        String cpuVersion;
    };

    const Case cases[] = {
        { "the version between prefix and suffix", {}, "4.2.1" },
        { "the first CPU entry wins", { { "taldor_unified_v3.9.zip", Xpattern (4, 2) } }, "3.9" },
        { "up to the last suffix", { { "taldor_unified_v1.zip.zip", Xpattern (4, 2) } }, "1.zip" },
        { "a name without the suffix names no part", { { "taldor_unified_v4.2.1.txt", Xpattern (4, 2) } }, "4.2.1" },
        { "names match with their case", { { "TALDOR_UNIFIED_V9.zip", Xpattern (4, 2) } }, "4.2.1" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        XPackageRecipe recipe;
        recipe.prefixes = taldor;
        recipe.extraFirst = c.extraFirst;
        const Bytes package = XtaldorPackage (recipe);
        data.write ("package.zip", package.data(), package.size());

        XTaldorFirmware::Ptr firmware = new XTaldorFirmware();
        String message;
        EXPECT_TRUE (firmware->XisFirmwareIncludeCPUAndMain (0x5020, data.file ("package.zip"), message));
        EXPECT_EQ (firmware->XgetCpuFirmwareVersion(), c.cpuVersion);
        EXPECT_EQ (firmware->XgetMainFirmwareVersion(), "6.1");
    }

    XTaldorFirmware::Ptr firmware = new XTaldorFirmware();
    String message;
    const File missing = data.file ("missing.zip");
    EXPECT_FALSE (firmware->XisFirmwareIncludeCPUAndMain (0x5020, missing, message));
    EXPECT_EQ (message, "File not found : " + missing.getFullPathName());

    data.write ("plain.bin", "abc", 3);
    EXPECT_FALSE (firmware->XisFirmwareIncludeCPUAndMain (0x5020, data.file ("plain.bin"), message));
    EXPECT_EQ (message, "Firmware file does not contain CPU firmware data.");

    for (int bootID : { 0x7000, 0x5022, 0x12 })
    {
        EXPECT_FALSE (firmware->XisFirmwareIncludeCPUAndMain (bootID, data.file ("plain.bin"), message));
        EXPECT_EQ (message, "Unsupported device bootID : " + String::formatted ("0x%04x", bootID));
    }
    EXPECT_EQ (message, "Unsupported device bootID : 0x0012");
}

// The two main-board prefixes of the Taldor boards are the system's own: distinct from each
// other and from every prefix of the table, and no prefix is the start of another of its row.
TEST (XTaldorFirmware, MainBoardPrefixesAreDistinct)
{
    const StringArray others { XTaldorFirmware::C_cpuFWPrefix, XTaldorFirmware::C_merlaCpuFWPrefix,
                               XTaldorFirmware::C_merlaMainFWPrefix, XTaldorFirmware::C_kwoCpuFWPrefix,
                               XTaldorFirmware::C_kwoBTMainFWPrefix, XTaldorFirmware::C_kwoBTFPFWPrefix,
                               XTaldorFirmware::C_kwoUSBMainFWPrefix, XTaldorFirmware::C_delfaCpuFWPrefix,
                               XTaldorFirmware::C_delfaFPFWPrefix };

    EXPECT_NE (XTaldorFirmware::C_mainFWPrefix5020, XTaldorFirmware::C_mainFWPrefix5021);

    for (const auto& own : { XTaldorFirmware::C_mainFWPrefix5020, XTaldorFirmware::C_mainFWPrefix5021 })
    {
        EXPECT_FALSE (own.isEmpty());
        for (const auto& other : others)
        {
            EXPECT_NE (own, other);
            EXPECT_FALSE (own.startsWith (other) || other.startsWith (own)) << own << " " << other;
        }
    }

    for (const auto& row : XpackagePrefixTable())
        for (const auto& [a, b] : { std::pair (row.cpu, row.main), std::pair (row.cpu, row.frontPanel), std::pair (row.main, row.frontPanel) })
            if (a.isNotEmpty() && b.isNotEmpty())
                EXPECT_FALSE (a.startsWith (b) || b.startsWith (a)) << a << " " << b;
}

// Loading a package: the inner CPU zip becomes the image, the parts their buffers; every refusal
// leaves all of it as it was.
TEST (XTaldorFirmware, PackageLoadForEveryBootID)
{
    XScopedDataFolder data;

    for (const auto& prefixes : XpackagePrefixTable())
    {
        SCOPED_TRACE (String::toHexString (prefixes.bootID));
        XCpuImageRecipe imageSpec;
        imageSpec.bootID = prefixes.bootID;

        XPackageRecipe recipe;
        recipe.prefixes = prefixes;
        recipe.cpuImage = XtaldorCpuImage (imageSpec);
        const Bytes package = XtaldorPackage (recipe);
        data.write ("package.zip", package.data(), package.size());

        XTaldorFirmware::Ptr firmware = new XTaldorFirmware();
        String message;
        ASSERT_TRUE (firmware->XisFirmwareIncludeCPUAndMain (prefixes.bootID, data.file ("package.zip"), message)) << message;
        ASSERT_TRUE (firmware->XloadFirmwareIncludeCPUAndMain (prefixes.bootID, KorvelFirmwareTypeTaldor,
                                                               KorvelTaldorFWUpgradeCPUAndMainBoard, data.file ("package.zip")));

        EXPECT_EQ (ximageOf (*firmware), Xzip ({ { "image.bin", recipe.cpuImage } }));
        EXPECT_EQ (XfromBlock (firmware->XgetCpuImage()), recipe.cpuImage);
        EXPECT_EQ (xbootIDOf (*firmware), prefixes.bootID);
        EXPECT_EQ (firmware->XgetTaldorFirmwareUpgradeType(), KorvelTaldorFWUpgradeCPUAndMainBoard);
        EXPECT_EQ (xmainOf (*firmware), prefixes.main.isNotEmpty() ? XmainPart() : Bytes());
        EXPECT_EQ (xfpOf (*firmware), prefixes.frontPanel.isNotEmpty() ? XfrontPanelPart() : Bytes());
        EXPECT_TRUE (firmware->XvalidateFirmwareData (prefixes.bootID, 0, message));
    }
}

TEST (XTaldorFirmware, PackageLoadRefusals)
{
    XScopedDataFolder data;
    const auto& kwoBT = XpackagePrefixTable()[3];   // CPU, main board and front panel
    ASSERT_EQ (kwoBT.bootID, 0x6121);

    XCpuImageRecipe imageSpec;
    imageSpec.bootID = 0x6121;
    XPackageRecipe valid;
    valid.prefixes = kwoBT;
    valid.cpuImage = XtaldorCpuImage (imageSpec);
    const Bytes validPackage = XtaldorPackage (valid);

    auto packageWith = [&] (std::function<void (XPackageRecipe&)> change)
    {
        XPackageRecipe recipe = valid;
        change (recipe);
        return XtaldorPackage (recipe);
    };

    auto cpuImageWith = [&] (std::function<void (XCpuImageRecipe&)> change)
    {
        XCpuImageRecipe s = imageSpec;
        change (s);
        return packageWith ([&] (XPackageRecipe& p) { p.cpuImage = XtaldorCpuImage (s); });
    };

    const String cpuName = XcpuEntryName (valid), mainName = XmainEntryName (valid), fpName = XfpEntryName (valid);

    struct Case
    {
        const char* name;
        Bytes package;
        int bootID;
    };

    const Case cases[] = {
        { "wrong CRC of the CPU image", cpuImageWith ([] (XCpuImageRecipe& s) { s.flipBitAt = 40; }), 0x6121 },
        { "length field one too small", cpuImageWith ([] (XCpuImageRecipe& s) { s.lengthDelta = -1; }), 0x6121 },
        { "CPU image of 8 bytes", packageWith ([] (XPackageRecipe& p) { p.cpuImage.resize (8); }), 0x6121 },
        { "no main-board entry", packageWith ([] (XPackageRecipe& p) { p.withMain = false; }), 0x6121 },
        { "no front-panel entry", packageWith ([] (XPackageRecipe& p) { p.withFP = false; }), 0x6121 },
        { "oversized CPU entry", XclaimEntrySize (validPackage, cpuName, (uint32) XUtility::C_maxUnzippedEntryBytes + 1), 0x6121 },
        { "oversized main-board entry", XclaimEntrySize (validPackage, mainName, 0xFFFFFFF0u), 0x6121 },
        { "front-panel entry longer than it inflates", XclaimEntrySize (validPackage, fpName, 121), 0x6121 },
        { "a truncated package", Bytes (validPackage.begin(), validPackage.end() - 30), 0x6121 },
        { "an unsupported boot ID", validPackage, 0x7000 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        // Versions from the valid package, then an earlier good load, then the broken one.
        data.write ("package.zip", validPackage.data(), validPackage.size());
        XTaldorFirmware::Ptr firmware = new XTaldorFirmware();
        String message;
        ASSERT_TRUE (firmware->XisFirmwareIncludeCPUAndMain (0x6121, data.file ("package.zip"), message));
        ASSERT_TRUE (firmware->XloadFirmwareIncludeCPUAndMain (0x6121, KorvelFirmwareTypeTaldor,
                                                               KorvelTaldorFWUpgradeCPU, data.file ("package.zip")));
        const Bytes image = ximageOf (*firmware), main = xmainOf (*firmware), fp = xfpOf (*firmware);

        data.write ("package.zip", c.package.data(), c.package.size());
        EXPECT_FALSE (firmware->XloadFirmwareIncludeCPUAndMain (c.bootID, KorvelFirmwareTypeCabrelonMain,
                                                                KorvelTaldorFWUpgradeAll, data.file ("package.zip")));
        EXPECT_EQ (ximageOf (*firmware), image);
        EXPECT_EQ (xmainOf (*firmware), main);
        EXPECT_EQ (xfpOf (*firmware), fp);
        EXPECT_EQ (firmware->XgetFirmwareType(), KorvelFirmwareTypeTaldor);
    }

    XTaldorFirmware::Ptr firmware = new XTaldorFirmware();
    EXPECT_FALSE (firmware->XloadFirmwareIncludeCPUAndMain (0x6121, KorvelFirmwareTypeTaldor, KorvelTaldorFWUpgradeCPU,
                                                            data.file ("missing.zip")));
}

TEST (XTaldorFirmware, NetworkUpgradeAndPlainZipFilesAreHeldUnchanged)
{
    XScopedDataFolder data;
    const Bytes xfw = Xpattern (777, 9);
    const Bytes plainZip = Xzip ({ { "io1.bin", Xpattern (50, 1) }, { "io2.bin", Xpattern (60, 2) } });
    data.write ("io.xfw", xfw.data(), xfw.size());
    data.write ("io.zip", plainZip.data(), plainZip.size());
    ASSERT_TRUE (data.file ("empty.xfw").create().wasOk());
    const File missing = data.file ("missing.xfw");

    XTaldorFirmware::Ptr firmware = new XTaldorFirmware();
    String message;
    ASSERT_TRUE (firmware->XloadXFWFirmwareFile (KorvelTaldorFWUpgradeFrontPanel, data.file ("io.xfw"), message));
    uint32 size = 0;
    EXPECT_EQ (XfromBuffer (firmware->XgetXfwFirmwareBuffer (size), size), xfw);
    EXPECT_EQ (firmware->XgetXfwFirmwareSize(), 777u);
    EXPECT_EQ (firmware->XgetTaldorFirmwareUpgradeType(), KorvelTaldorFWUpgradeFrontPanel);
    EXPECT_EQ (firmware->XgetFirmwareSize(), 0u);

    EXPECT_FALSE (firmware->XloadXFWFirmwareFile (KorvelTaldorFWUpgradeMainBoard, missing, message));
    EXPECT_EQ (message, "File not found : " + missing.getFullPathName());
    EXPECT_FALSE (firmware->XloadXFWFirmwareFile (KorvelTaldorFWUpgradeMainBoard, data.file ("empty.xfw"), message));
    EXPECT_EQ (message, "Invalid Firmware File Size. Operation Abort.");
    EXPECT_EQ (XfromBuffer (firmware->XgetXfwFirmwareBuffer (size), size), xfw);

    ASSERT_TRUE (firmware->XloadDataFromPlainZipFirmwareFile (KorvelFirmwareTypeCabrelonMain, data.file ("io.zip"),
                                                              KorvelTaldorFWUpgradeAllIOCards, message));
    EXPECT_EQ (ximageOf (*firmware), plainZip);
    EXPECT_EQ (firmware->XgetTaldorFirmwareUpgradeType(), KorvelTaldorFWUpgradeAllIOCards);
    EXPECT_EQ (firmware->XgetFirmwareType(), KorvelFirmwareTypeTaldor);   // the type is not changed

    message.clear();
    EXPECT_FALSE (firmware->XloadDataFromPlainZipFirmwareFile (KorvelFirmwareTypeTaldor, missing,
                                                               KorvelTaldorFWUpgradeCPU, message));
    EXPECT_EQ (message, "File not found : " + missing.getFullPathName());
    EXPECT_EQ (firmware->XgetTaldorFirmwareUpgradeType(), KorvelTaldorFWUpgradeAllIOCards);
    EXPECT_EQ (ximageOf (*firmware), plainZip);
}

// Any boot ID of a group is accepted for a device of the group (kept as the file format has it).
TEST (XTaldorFirmware, ValidationAcceptsTheBootIDGroups)
{
    XScopedDataFolder data;

    struct Case
    {
        int device, image;
        bool accepted;
        String actual;
    };

    const Case cases[] = {
        { 0x5020, 0x5020, true, "" }, { 0x5020, 0x5021, true, "" }, { 0x5021, 0x5020, true, "" },
        { 0x3022, 0x6024, true, "" }, { 0x6024, 0x3022, true, "" }, { 0x6024, 0x6024, true, "" },
        { 0x6124, 0x6121, true, "" }, { 0x6120, 0x6124, true, "" }, { 0x6122, 0x6123, true, "" },
        { 0x4040, 0x4040, true, "" },
        { 0x5020, 0x6120, false, "6120" }, { 0x6120, 0x5020, false, "5020" }, { 0x3022, 0x5021, false, "5021" },
        { 0x6124, 0x6125, false, "6125" }, { 0x6125, 0x6124, false, "6124" }, { 0x4040, 0x4041, false, "4041" },
        { 0x3006, 0x3005, false, "30 5" }, { 0x5020, 0x0102, false, " 1 2" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (String::toHexString (c.device) + " " + String::toHexString (c.image));
        XTaldorFirmware::Ptr firmware = xloadedCpu (data, c.image);
        String message;
        EXPECT_EQ (firmware->XvalidateFirmwareData (c.device, 0, message), c.accepted);
        EXPECT_EQ (message, c.accepted ? String() : C_typePrefix + String::toHexString (c.device) + "->" + c.actual);
    }
}

TEST (XTaldorFirmware, VersionRules)
{
    struct Case
    {
        const char* version;
        bool newCommand;
        bool main5020, main5021;
    };

    const Case cases[] = {
        { "4.0.9", false, false, false },
        { "4.1.0", true, false, true },
        { "4.1", true, false, true },
        { "5.0", true, false, true },
        { "5.9.9", true, false, true },
        { "6.0", true, true, true },
        { "10.0.1", true, true, true },
        { "4.0", false, false, false },
        { "", false, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.version);
        EXPECT_EQ (XTaldorFirmware::XsupportNewNetworkUpgradeCommand (c.version), c.newCommand);
        EXPECT_EQ (XTaldorFirmware::XsupportNetworkMainBoardUpgrade (0x5020, c.version), c.main5020);
        EXPECT_EQ (XTaldorFirmware::XsupportNetworkMainBoardUpgrade (0x5021, c.version), c.main5021);

        for (int other : { 0x6120, 0x6124, 0x5022, 0 })
            EXPECT_FALSE (XTaldorFirmware::XsupportNetworkMainBoardUpgrade (other, c.version));
    }
}
