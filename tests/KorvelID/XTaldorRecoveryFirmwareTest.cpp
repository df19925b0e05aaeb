#include "KorvelJuceHeader.h"
#include "KorvelID/XTaldorRecoveryFirmware.h"
#include "KorvelUtility/XUtility.h"
#include "XConfigImageTestSupport.h"
#include "XFirmwareTestPackages.h"
#include "XLogCapture.h"
#include "support/FileSizeLimit.h"
#include "support/FileWriting.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <fstream>
#include <new>
#include <sys/resource.h>
#include <unistd.h>

using namespace korvelfirmwaretest;
using korvelimagetest::XScopedDataFolder;

namespace
{
    using Getter = const unsigned char* (XTaldorRecoveryFirmware::*) (uint32&) const noexcept;

    Bytes xpart (const XTaldorRecoveryFirmware& firmware, Getter getter)
    {
        uint32 size = 7;
        const unsigned char* bytes = (firmware.*getter) (size);
        EXPECT_EQ (bytes == nullptr, size == 0);
        return XfromBuffer (bytes, size);
    }

    Bytes xbootOf (const XTaldorRecoveryFirmware& f)    { return xpart (f, &XTaldorRecoveryFirmware::XgetRecoveryBootBuffer); }
    Bytes xrootOf (const XTaldorRecoveryFirmware& f)    { return xpart (f, &XTaldorRecoveryFirmware::XgetRootFSBuffer); }
    Bytes xnetworkOf (const XTaldorRecoveryFirmware& f) { return xpart (f, &XTaldorRecoveryFirmware::XgetNetworkUpgradeBuffer); }

    Bytes ximageOf (const XTaldorRecoveryFirmware& firmware)
    {
        uint32 size = 0;
        return XfromBuffer (firmware.XgetFirmwareBuffer (size), size);
    }

    int xbootIDOf (const XTaldorRecoveryFirmware& firmware)
    {
        return (firmware.XgetBootIDHi() << 8) | firmware.XgetBootIDLo();
    }

    // A single-layout recovery file of `payloadSize` bytes loaded as a USB recovery.
    XTaldorRecoveryFirmware::Ptr xloadedBoot (const XScopedDataFolder& data, size_t payloadSize)
    {
        const Bytes file = XrecoveryFile (0x6120, Xpattern (payloadSize, 4));
        data.write ("boot.xfw", file.data(), file.size());
        XTaldorRecoveryFirmware::Ptr firmware = new XTaldorRecoveryFirmware (KorvelTaldorRecoveryKwoBT);
        EXPECT_TRUE (firmware->XloadDataFromFirmwareFile (KorvelFirmwareTypeTaldor, data.file ("boot.xfw")));
        return firmware;
    }

    //==============================================================================
    // The bytes of address space the process has mapped now.
    int64 xcurrentAddressSpace()
    {
        std::ifstream statm ("/proc/self/statm");
        int64 pages = 0;
        statm >> pages;
        return pages * (int64) ::sysconf (_SC_PAGESIZE);
    }

    // Runs a load in a child process whose address space may grow by at most `headroom` bytes:
    // a loader that allocated what a lying size announces fails there (the allocation throws),
    // where in a process without a limit it would only take memory the file never fills. The
    // child reports the load's result through its exit code. AddressSanitizer reserves far more
    // address space than any limit allows, so there the load runs without one.
    [[noreturn]] void xloadUnderLimit (const std::function<bool()>& load, int64 headroom)
    {
#if ! defined (__SANITIZE_ADDRESS__)
        const rlim_t limit = (rlim_t) (xcurrentAddressSpace() + headroom);
        struct rlimit bound;
        bound.rlim_cur = limit;
        bound.rlim_max = limit;
        if (::setrlimit (RLIMIT_AS, &bound) != 0)
            std::_Exit (4);
#else
        ignoreUnused (headroom);
#endif
        int code = 3;
        try
        {
            code = load() ? 0 : 1;
        }
        catch (const std::bad_alloc&)
        {
            code = 2;
        }
        std::fflush (nullptr);
        std::_Exit (code);
    }

    void xexpectLoadWithinHeadroom (const std::function<bool()>& load, int64 headroom, bool expected)
    {
        EXPECT_EXIT (xloadUnderLimit (load, headroom), ::testing::ExitedWithCode (expected ? 0 : 1), "");
    }

    //==============================================================================
    // One combined file for the whole suite (it is 32 MiB): boot image of 10 bytes, root file
    // system of 3 and network part of 2, the Part's example of the network recovery file.
    const XCombinedLayout& xlayout()
    {
        static const XCombinedLayout layout = []
        {
            XCombinedLayout l;
            l.bootID = 0x5020;
            l.boot = Xpattern (10, 31);
            l.root = { 0x11, 0x22, 0x33 };
            l.network = { 0x44, 0x55 };
            return l;
        }();
        return layout;
    }

    const File& xpristineCombinedFile()
    {
        static const File file = []
        {
            const File f = File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("combined-recovery", ".xfw");
            XwriteCombinedRecoveryFile (f, xlayout());
            return f;
        }();
        return file;
    }

    // The expected "recovery.xfw" of the example, built from its table.
    Bytes xexpectedNetworkRecoveryFile()
    {
        Bytes bytes (4);
        XappendBE32 (bytes, 3 + 2 + 8);
        XappendBE32 (bytes, 3);
        XappendBytes (bytes, xlayout().root);
        XappendBE32 (bytes, 2);
        XappendBytes (bytes, xlayout().network);
        XputBE32 (bytes, 0, XzlibCrc (0, bytes.data() + 4, bytes.size() - 4));
        return bytes;
    }

    void xmakeNonEmptyFolder (const File& folder)
    {
        ASSERT_TRUE (folder.createDirectory());
        ASSERT_TRUE (folder.getChildFile ("keep").replaceWithText ("x"));
    }
}

//==============================================================================
TEST (XTaldorRecoveryFirmware, ANewObjectHasTheTaldorTypeAndItsRecoveryType)
{
    XTaldorRecoveryFirmware::Ptr firmware = new XTaldorRecoveryFirmware (KorvelTaldorRecoveryDelfa);
    EXPECT_EQ (firmware->XgetFirmwareType(), KorvelFirmwareTypeTaldor);
    EXPECT_EQ (firmware->XgetRecoveryType(), KorvelTaldorRecoveryDelfa);
    EXPECT_TRUE (xbootOf (*firmware).empty());
    uint32 size = 5;
    EXPECT_EQ (firmware->XgetQSPIBuffer (size), nullptr);
    EXPECT_EQ (size, 0u);
}

TEST (XTaldorRecoveryFirmware, FileBootIDOnlyWithTheRightCRC)
{
    XScopedDataFolder data;
    const Bytes valid = XrecoveryFile (0x6121, Xpattern (5000, 8));
    Bytes changedPayload = valid;
    changedPayload[100] ^= 0x80;

    struct Case
    {
        const char* name;
        Bytes file;
        int bootID;
    };

    const Case cases[] = {
        { "valid", valid, 0x6121 },
        { "only the header", XrecoveryFile (0x5021, {}), 0x5021 },
        { "wrong CRC", XrecoveryFile (0x6121, Xpattern (5000, 8), true), 0 },
        { "a changed payload byte", changedPayload, 0 },
        { "a changed boot ID byte", [&] { Bytes b = valid; b[5] ^= 1; return b; }(), 0 },
        { "five bytes", Bytes (valid.begin(), valid.begin() + 5), 0 },
        { "no bytes", {}, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        data.write ("recovery.bin", c.file.data(), c.file.size());
        EXPECT_EQ (XTaldorRecoveryFirmware::XValidategetFWFileBootID (data.file ("recovery.bin")), c.bootID);
    }

    EXPECT_EQ (XTaldorRecoveryFirmware::XValidategetFWFileBootID (data.file ("missing.bin")), 0);
    data.file ("folder.bin").createDirectory();
    EXPECT_EQ (XTaldorRecoveryFirmware::XValidategetFWFileBootID (data.file ("folder.bin")), 0);
}

// Every combination but a Taldor network recovery reads the whole payload as the boot image.
// The CRC is not recomputed by the loader (XValidategetFWFileBootID checks it first).
TEST (XTaldorRecoveryFirmware, SingleLayoutLoads)
{
    XScopedDataFolder data;

    struct Case
    {
        KorvelFirmwareType type;
        KorvelTaldorRecoveryType recovery;
        size_t payload;
        bool wrongCrc;
    };

    const Case cases[] = {
        { KorvelFirmwareTypeTaldor, KorvelTaldorRecoveryKwoBT, 1000, false },
        { KorvelFirmwareTypeTaldor, KorvelTaldorRecoveryDelfa, 1, false },
        { KorvelFirmwareTypeTaldor, KorvelTaldorRecoveryKwoUSB, 0, false },
        { KorvelFirmwareTypePebar, KorvelTaldorRecoveryNetwork, 300, false },
        { KorvelFirmwareTypeCabrelonMain, KorvelTaldorRecoveryNetwork, 300, false },
        { KorvelFirmwareTypeTaldor, KorvelTaldorRecoveryKwoThird, 64, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (String ((int) c.type) + "/" + String ((int) c.recovery) + "/" + String ((int) c.payload));
        const Bytes payload = Xpattern (c.payload, 6);
        const Bytes file = XrecoveryFile (0x6123, payload, c.wrongCrc);
        data.write ("recovery.bin", file.data(), file.size());

        XTaldorRecoveryFirmware::Ptr firmware = new XTaldorRecoveryFirmware (c.recovery);
        ASSERT_TRUE (firmware->XloadDataFromFirmwareFile (c.type, data.file ("recovery.bin")));
        EXPECT_EQ (xbootOf (*firmware), payload);
        EXPECT_EQ (xbootIDOf (*firmware), 0x6123);
        EXPECT_TRUE (xrootOf (*firmware).empty());
        EXPECT_EQ (firmware->XgetFirmwareType(), KorvelFirmwareTypeTaldor);

        // A second load replaces the boot image.
        const Bytes other = XrecoveryFile (0x6124, Xpattern (10, 1));
        data.write ("other.bin", other.data(), other.size());
        ASSERT_TRUE (firmware->XloadDataFromFirmwareFile (c.type, data.file ("other.bin")));
        EXPECT_EQ (xbootOf (*firmware), Xpattern (10, 1));
        EXPECT_EQ (xbootIDOf (*firmware), 0x6124);
    }

    XTaldorRecoveryFirmware::Ptr firmware = new XTaldorRecoveryFirmware (KorvelTaldorRecoveryKwoBT);
    data.write ("short.bin", "\1\2\3\4\5", 5);
    data.file ("folder.bin").createDirectory();
    EXPECT_FALSE (firmware->XloadDataFromFirmwareFile (KorvelFirmwareTypeTaldor, data.file ("short.bin")));
    EXPECT_FALSE (firmware->XloadDataFromFirmwareFile (KorvelFirmwareTypeTaldor, data.file ("missing.bin")));
    EXPECT_FALSE (firmware->XloadDataFromFirmwareFile (KorvelFirmwareTypeTaldor, data.file ("folder.bin")));

    // A combined load of a file too short for its own sizes.
    XTaldorRecoveryFirmware::Ptr network = new XTaldorRecoveryFirmware (KorvelTaldorRecoveryNetwork);
    for (size_t length : { (size_t) 0, (size_t) 3, (size_t) 4, (size_t) 100 })
    {
        const Bytes file = XrecoveryFile (0x5020, Xpattern (length, 2));
        data.write ("small.bin", file.data(), file.size());
        EXPECT_FALSE (network->XloadDataFromFirmwareFile (KorvelFirmwareTypeTaldor, data.file ("small.bin")));
    }
}

// Each preparation needs the parts it packs; without them it logs and leaves no image or file.
TEST (XTaldorRecoveryFirmware, PreparationsNeedTheirParts)
{
    XScopedDataFolder data;

    struct Case
    {
        const char* name;
        size_t bootSize;
        bool (XTaldorRecoveryFirmware::*prepare)();
        String logLine;
    };

    const Case cases[] = {
        { "Pebar with an empty boot image", 0, &XTaldorRecoveryFirmware::XpreparePebarNetworkRecoveryBuffer,
          "XTaldorRecoveryFirmware::XpreparePebarNetworkRecoveryBuffer: Invalid data buffer" },
        { "Taldor without root file system and network part", 100, &XTaldorRecoveryFirmware::XprepareTaldorNetworkRecoveryBuffer,
          "XTaldorRecoveryFirmware::XprepareTaldorNetworkRecoveryBuffer: Invalid data buffer" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        XTaldorRecoveryFirmware::Ptr firmware = xloadedBoot (data, c.bootSize);
        XLogCapture log;
        EXPECT_FALSE (((*firmware).*c.prepare)());
        EXPECT_EQ (log.XcountErrorLines (c.logLine), 1);
        EXPECT_EQ (firmware->XgetFirmwareSize(), 0u);
        EXPECT_FALSE (data.file ("recovery.xfw").exists());
    }
}

TEST (XTaldorRecoveryFirmware, PebarPreparationMovesTheBootImage)
{
    XScopedDataFolder data;
    XTaldorRecoveryFirmware::Ptr firmware = xloadedBoot (data, 5000);
    ASSERT_TRUE (firmware->XpreparePebarNetworkRecoveryBuffer());
    EXPECT_EQ (ximageOf (*firmware), Xpattern (5000, 4));
    EXPECT_TRUE (xbootOf (*firmware).empty());
    EXPECT_FALSE (firmware->XpreparePebarNetworkRecoveryBuffer());
    EXPECT_EQ (ximageOf (*firmware), Xpattern (5000, 4));
}

// The wall-plate fields: boot ID little-endian at 270336, MAC at 262184; no field may pass the
// end of the boot image.
TEST (XTaldorRecoveryFirmware, MerlaFieldsArePatchedInsideTheBootImage)
{
    XScopedDataFolder data;
    const String bootIDLog ("XTaldorRecoveryFirmware::XreplaceMerlaFirmwareInfo: Invalid data buffer : BootID segment not exists");

    struct Case
    {
        size_t size;
        bool writeMac;
        const char* mac;
        bool accepted;
        bool bootIDWritten;
        int bootIDLogLines;
    };

    const Case cases[] = {
        { 0, false, "", false, false, 1 },
        { 270336, false, "", false, false, 1 },
        { 270337, false, "", false, false, 1 },   // the 2-byte field would pass the end
        { 270338, false, "", true, true, 0 },
        { 270338, true, "00:11:22:aa:BB:cc", true, true, 0 },
        { 300000, true, "00-11-22-aa-BB-cc", true, true, 0 },
        { 300000, true, "00:11:22:aa:BB", false, true, 0 },
        { 300000, true, "not a mac address", false, true, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (String ((int) c.size) + " " + c.mac);
        XTaldorRecoveryFirmware::Ptr firmware = xloadedBoot (data, c.size);
        const Bytes before = xbootOf (*firmware);

        XLogCapture log;
        EXPECT_EQ (firmware->XreplaceMerlaFirmwareInfo (c.writeMac, true, 0x6121, c.mac), c.accepted);
        EXPECT_EQ (log.XcountErrorLines (bootIDLog), c.bootIDLogLines);

        Bytes expected = before;
        if (c.bootIDWritten)
        {
            expected[270336] = 0x21;
            expected[270337] = 0x61;
        }
        if (c.writeMac && c.accepted)
        {
            const unsigned char mac[] = { 0x00, 0x11, 0x22, 0xaa, 0xbb, 0xcc };
            std::memcpy (expected.data() + 262184, mac, 6);
        }
        EXPECT_EQ (xbootOf (*firmware), expected);
    }
}

//==============================================================================
// The combined layout, read part by part into buffers of the announced sizes: the parts come
// out as written, and the load fits in an address space that could not hold a second copy of
// the file beside them.
TEST (XTaldorRecoveryCombined, ValidFileLoadsPartByPart)
{
    const File& file = xpristineCombinedFile();
    const int64 length = xlayout().length();
    ASSERT_EQ (file.getSize(), length);
    EXPECT_EQ (XTaldorRecoveryFirmware::XValidategetFWFileBootID (file), 0x5020);

    XTaldorRecoveryFirmware::Ptr firmware = new XTaldorRecoveryFirmware (KorvelTaldorRecoveryNetwork);
    ASSERT_TRUE (firmware->XloadDataFromFirmwareFile (KorvelFirmwareTypeTaldor, file));
    EXPECT_EQ (xbootIDOf (*firmware), 0x5020);
    EXPECT_EQ (xbootOf (*firmware), xlayout().boot);
    EXPECT_EQ (xrootOf (*firmware), xlayout().root);
    EXPECT_EQ (xnetworkOf (*firmware), xlayout().network);
    uint32 qspiSize = 0;
    const unsigned char* qspi = firmware->XgetQSPIBuffer (qspiSize);
    EXPECT_TRUE (XisQspiPattern (qspi, qspiSize, xlayout().qspiSeed));
    EXPECT_EQ (firmware->XgetFirmwareSize(), 0u);

    firmware = nullptr;
    xexpectLoadWithinHeadroom ([&]
    {
        XTaldorRecoveryFirmware::Ptr child = new XTaldorRecoveryFirmware (KorvelTaldorRecoveryNetwork);
        return child->XloadDataFromFirmwareFile (KorvelFirmwareTypeTaldor, file);
    }, length + length / 2, true);
}

// Sizes that lie are refused before their buffer is made: in a child whose address space can
// grow by far less than any lying size, the load returns false instead of failing to allocate.
TEST (XTaldorRecoveryCombined, LyingSizesAreRefusedBeforeAllocating)
{
    const File& pristine = xpristineCombinedFile();
    const XCombinedLayout& layout = xlayout();
    const int64 length = layout.length();
    const File work = pristine.getSiblingFile ("combined-work.xfw");

    struct Patch
    {
        int64 offset;
        uint32 value;
    };

    struct Case
    {
        const char* name;
        std::vector<Patch> patches;
        int64 newLength;   // -1: unchanged
        bool accepted;
    };

    // B for which 10 + B + Q + 4 wraps in 32 bits to 14, below the file's length.
    const uint32 wrappingBoot = (uint32) (((uint64) 1 << 32) - C_qspiSize);

    const Case cases[] = {
        { "B near 4 GiB", { { layout.bootSizeOffset(), 0xFFFFFFF0u } }, -1, false },
        { "B that wraps a 32-bit sum", { { layout.bootSizeOffset(), wrappingBoot } }, -1, false },
        { "B one too large", { { layout.bootSizeOffset(), (uint32) layout.boot.size() + 1 } }, -1, false },
        { "R near 4 GiB", { { layout.rootSizeOffset(), 0xFFFFFFF0u } }, -1, false },
        { "R one too large", { { layout.rootSizeOffset(), 4 } }, -1, false },
        { "N near 4 GiB", { { layout.networkSizeOffset(), 0xFFFFFFFFu } }, -1, false },
        { "network part one byte short", {}, length - 1, false },
        { "a trailing extra byte", {}, length + 1, false },
        { "N = 0, the file ends after its field", { { layout.networkSizeOffset(), 0 } }, layout.networkSizeOffset() + 4, true },
        { "cut inside the QSPI part", {}, 1000000, false },
        { "cut after B", {}, 10, false },
        { "cut inside B", {}, 9, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        work.deleteFile();
        ASSERT_TRUE (pristine.copyFileTo (work));

        for (const auto& patch : c.patches)
            XpatchBE32 (work, patch.offset, patch.value);
        if (c.newLength >= 0)
            XresizeFile (work, c.newLength);

        xexpectLoadWithinHeadroom ([&]
        {
            XTaldorRecoveryFirmware::Ptr firmware = new XTaldorRecoveryFirmware (KorvelTaldorRecoveryNetwork);
            return firmware->XloadDataFromFirmwareFile (KorvelFirmwareTypeTaldor, work);
        }, 256 * 1024 * 1024, c.accepted);
    }

    work.deleteFile();
}

// The network recovery package of the example (R = 3, N = 2) byte for byte, written through a
// temporary file and zipped; a failure leaves neither file and no image.
TEST (XTaldorRecoveryCombined, NetworkRecoveryPackage)
{
    XScopedDataFolder data;
    XTaldorRecoveryFirmware::Ptr firmware = new XTaldorRecoveryFirmware (KorvelTaldorRecoveryNetwork);
    ASSERT_TRUE (firmware->XloadDataFromFirmwareFile (KorvelFirmwareTypeTaldor, xpristineCombinedFile()));

    const File xfw = data.file ("recovery.xfw"), zip = data.file ("recovery.zip");
    const String context ("XTaldorRecoveryFirmware::XprepareTaldorNetworkRecoveryBuffer: ");

    {
        // No temporary file can be made (a process that may open no more files); the image is
        // looked at in that process.
        SCOPED_TRACE ("the package cannot be written");
        XLogCapture log;
        EXPECT_EQ (korveltest::withoutFreeDescriptor ([&]
        {
            return ! firmware->XprepareTaldorNetworkRecoveryBuffer() && firmware->XgetFirmwareSize() == 0u;
        }), 1);
        EXPECT_EQ (log.XcountErrorLines (context + "Cannot write file:" + xfw.getFullPathName()), 1);
        EXPECT_FALSE (xfw.exists());
        EXPECT_FALSE (zip.exists());
        EXPECT_EQ (korveltest::tempsBeside (xfw), StringArray());
    }

    {
        SCOPED_TRACE ("an old zip cannot be removed");
        data.write ("recovery.xfw", "old", 3);
        xmakeNonEmptyFolder (zip);
        XLogCapture log;
        EXPECT_FALSE (firmware->XprepareTaldorNetworkRecoveryBuffer());
        EXPECT_EQ (log.XcountErrorLines (context + "Cannot remove file:" + zip.getFullPathName()), 1);
        EXPECT_FALSE (xfw.exists());
        EXPECT_EQ (firmware->XgetFirmwareSize(), 0u);
        ASSERT_TRUE (zip.deleteRecursively());
    }

    data.write ("recovery.xfw", "old", 3);
    data.write ("recovery.zip", "old", 3);
    ASSERT_TRUE (firmware->XprepareTaldorNetworkRecoveryBuffer());

    const Bytes expected = xexpectedNetworkRecoveryFile();
    ASSERT_EQ (expected.size(), 21u);
    EXPECT_EQ (expected[7], 13);
    EXPECT_EQ (XfromBlock (data.read ("recovery.xfw")), expected);

    EXPECT_EQ (XUtility::XgetZipFileNames (zip), StringArray ("recovery.xfw"));
    const MemoryBlock zipBytes = data.read ("recovery.zip");
    MemoryBlock unpacked;
    ASSERT_TRUE (XUtility::XunzipIndividualFileMemoryToMemory (zipBytes.getData(), zipBytes.getSize(), "recovery.xfw", unpacked));
    EXPECT_EQ (XfromBlock (unpacked), expected);
    EXPECT_EQ (ximageOf (*firmware), XfromBlock (zipBytes));
    EXPECT_EQ (korveltest::tempsBeside (data.file ("recovery.xfw")), StringArray());
    EXPECT_EQ (korveltest::tempsBeside (data.file ("recovery.zip")), StringArray());
}
