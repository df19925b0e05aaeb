#include "KorvelJuceHeader.h"
#include "KorvelID/XKorvelFirmware.h"
#include "XConfigImageTestSupport.h"
#include "XFirmwareTestPackages.h"
#include "XLogCapture.h"
#include <gtest/gtest.h>

using namespace korvelfirmwaretest;
using korvelimagetest::XScopedDataFolder;

namespace
{
    const String C_typePrefix ("Invalid Firmware File Type. (Expected->Actual) : ");

    Bytes ximageOf (const XKorvelFirmware& firmware)
    {
        uint32 size = 0;
        const unsigned char* bytes = firmware.XgetFirmwareBuffer (size);
        EXPECT_EQ (size, firmware.XgetFirmwareSize());
        return XfromBuffer (bytes, size);
    }

    // A file whose length the system reports larger than what reading it gives: sysfs
    // attributes report a page and hold a line.
    File xshortReadingFile()
    {
        for (const char* path : { "/sys/devices/system/cpu/online", "/sys/devices/system/cpu/possible",
                                  "/sys/kernel/mm/transparent_hugepage/enabled" })
        {
            const File file (path);
            FileInputStream in (file);
            MemoryBlock content;
            if (in.openedOk() && file.getSize() > 0 && (int64) in.readIntoMemoryBlock (content) < file.getSize())
                return file;
        }
        return {};
    }
}

// A file that cannot be read is a failure with a message for the user, never an empty image
// that a proxy would have to refuse later.
TEST (XKorvelFirmware, LoadFailuresAreReportedAndLeaveTheImageAsItWas)
{
    XScopedDataFolder data;
    const Bytes valid = XcabrelonFile (64, "5040", "00");
    data.write ("valid.bin", valid.data(), valid.size());
    ASSERT_TRUE (data.file ("empty.bin").create().wasOk());
    data.file ("folder.bin").createDirectory();

    struct Case
    {
        const char* name;
        File file;
        String message;
        int sizeLogLines;
    };

    const File missing = data.file ("missing.bin");
    const File empty = data.file ("empty.bin");
    const File folder = data.file ("folder.bin");
    const Case cases[] = {
        { "missing", missing, "File not found : " + missing.getFullPathName(), 0 },
        { "a directory", folder, "File not found : " + folder.getFullPathName(), 0 },
        { "empty", empty, "Invalid Firmware File Size. Operation Abort.", 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        XKorvelFirmware::Ptr firmware = new XKorvelFirmware();
        String message;
        ASSERT_TRUE (firmware->XloadFirmwareFile (KorvelFirmwareTypeCabrelonMain, data.file ("valid.bin"), message));
        EXPECT_EQ (message, "");

        XLogCapture log;
        EXPECT_FALSE (firmware->XloadFirmwareFile (KorvelFirmwareTypePalvetController, c.file, message));
        EXPECT_EQ (message, c.message);
        EXPECT_EQ (log.XcountErrorLines ("XKorvelFirmware::XloadFirmwareFile: invalid firmware size for file:"
                                         + c.file.getFullPathName()), c.sizeLogLines);
        EXPECT_EQ (ximageOf (*firmware), valid);
        EXPECT_EQ (firmware->XgetFirmwareType(), KorvelFirmwareTypeCabrelonMain);
    }

    // A fresh object that fails keeps no image.
    XKorvelFirmware::Ptr fresh = new XKorvelFirmware();
    String message;
    EXPECT_FALSE (fresh->XloadFirmwareFile (KorvelFirmwareTypeCabrelonMain, missing, message));
    EXPECT_EQ (fresh->XgetFirmwareSize(), 0u);
    uint32 size = 1;
    EXPECT_EQ (fresh->XgetFirmwareBuffer (size), nullptr);
    EXPECT_EQ (size, 0u);
}

TEST (XKorvelFirmware, AShortReadIsAFailure)
{
    const File file = xshortReadingFile();
    if (file == File())
        GTEST_SKIP() << "no file here reads shorter than its reported length";

    XKorvelFirmware::Ptr firmware = new XKorvelFirmware();
    String message;
    EXPECT_FALSE (firmware->XloadFirmwareFile (KorvelFirmwareTypeCabrelonMain, file, message));
    EXPECT_EQ (message, "Error loading in Firmware File. Abort.");
    EXPECT_EQ (firmware->XgetFirmwareSize(), 0u);
}

TEST (XKorvelFirmware, LoadTakesTheWholeFileAndTheType)
{
    XScopedDataFolder data;
    const Bytes valid = XcabrelonFile (1000, "4040", "00");
    data.write ("fw.bin", valid.data(), valid.size());

    XKorvelFirmware::Ptr firmware = new XKorvelFirmware();
    String message;
    ASSERT_TRUE (firmware->XloadFirmwareFile (KorvelFirmwareTypePalvetController, data.file ("fw.bin"), message));
    EXPECT_EQ (ximageOf (*firmware), valid);
    EXPECT_EQ (firmware->XgetFirmwareType(), KorvelFirmwareTypePalvetController);
    EXPECT_EQ (message, "");

    firmware->XsetSerialPortName ("/dev/ttyUSB0");
    EXPECT_EQ (firmware->XgetSerialPortName(), "/dev/ttyUSB0");
}

// The trailer: 4 hex digits of boot ID and 2 of check byte; the check byte is compared first.
TEST (XKorvelFirmware, ValidationComparesTheTrailer)
{
    XScopedDataFolder data;

    struct Case
    {
        const char* bootText;
        const char* checkText;
        int bootID, checkByte;
        bool accepted;
        String message;
    };

    const Case cases[] = {
        { "5040", "00", 0x5040, 0, true, "" },
        { "5040", "00", 0x5041, 0, false, C_typePrefix + "5041->0x5040" },
        { "5040", "01", 0x5040, 0, false, C_typePrefix + "5040->0x5040" },
        { "5040", "01", 0x5040, 1, true, "" },
        { "abCD", "00", 0xABCD, 0, true, "" },
        { "0040", "00", 0x40, 0, true, "" },
        { "   5", "00", 0x5, 0, true, "" },       // the form XreplaceFirmwareBootID writes
        { "50G0", "00", 0x5000, 0, false, C_typePrefix + "5000->0x50G0" },
        { "5 40", "00", 0x540, 0, false, C_typePrefix + "540->0x5 40" },
        { "5040", "0x", 0x5040, 0, false, C_typePrefix + "5040->0x5040" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (String (c.bootText) + c.checkText);
        const Bytes file = XcabrelonFile (16, c.bootText, c.checkText);
        data.write ("fw.bin", file.data(), file.size());

        XKorvelFirmware::Ptr firmware = new XKorvelFirmware();
        String message;
        ASSERT_TRUE (firmware->XloadFirmwareFile (KorvelFirmwareTypeCabrelonMain, data.file ("fw.bin"), message));
        EXPECT_EQ (firmware->XvalidateFirmwareData (c.bootID, c.checkByte, message), c.accepted);
        EXPECT_EQ (message, c.message);
    }
}

TEST (XKorvelFirmware, ValidationRefusesAnImageWithoutTrailer)
{
    XScopedDataFolder data;

    for (size_t length : { (size_t) 1, (size_t) 5 })
    {
        const Bytes file = Xpattern (length, 1);
        data.write ("fw.bin", file.data(), file.size());

        XKorvelFirmware::Ptr firmware = new XKorvelFirmware();
        String message;
        ASSERT_TRUE (firmware->XloadFirmwareFile (KorvelFirmwareTypeCabrelonMain, data.file ("fw.bin"), message));
        EXPECT_FALSE (firmware->XvalidateFirmwareData (0, 0, message));
        EXPECT_EQ (message, "Invalid Firmware File Size. Operation Abort.");

        // Nothing to replace either: the image stays as it was.
        firmware->XreplaceFirmwareBootID (0x1234);
        uint32 size = 0;
        EXPECT_EQ (XfromBuffer (firmware->XgetFirmwareBuffer (size), size), file);
    }

    XKorvelFirmware::Ptr empty = new XKorvelFirmware();
    String message;
    EXPECT_FALSE (empty->XvalidateFirmwareData (0, 0, message));
}

// A USB recovery validated against 0x4040 gets the device's own boot ID before it is sent.
TEST (XKorvelFirmware, ReplaceBootIDWritesFourCharactersBeforeTheCheckByte)
{
    XScopedDataFolder data;

    struct Case
    {
        int bootID;
        const char* text;
    };

    const Case cases[] = { { 0x5, "   5" }, { 0x1234, "1234" }, { 0xabc, " abc" }, { 0x12345, "2345" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        const Bytes file = XcabrelonFile (20, "4040", "00");
        data.write ("fw.bin", file.data(), file.size());

        XKorvelFirmware::Ptr firmware = new XKorvelFirmware();
        String message;
        ASSERT_TRUE (firmware->XloadFirmwareFile (KorvelFirmwareTypeCabrelonMain, data.file ("fw.bin"), message));
        ASSERT_TRUE (firmware->XvalidateFirmwareData (0x4040, 0, message));
        firmware->XreplaceFirmwareBootID (c.bootID);

        Bytes expected = file;
        std::memcpy (expected.data() + expected.size() - 6, c.text, 4);
        uint32 size = 0;
        EXPECT_EQ (XfromBuffer (firmware->XgetFirmwareBuffer (size), size), expected);
        EXPECT_TRUE (firmware->XvalidateFirmwareData (c.bootID & 0xFFFF, 0, message));
    }
}
