#pragma once

#include "KorvelJuceCoreHeader.h"

// The kind of a firmware file, as the physical devices choose it for an upgrade.
enum KorvelFirmwareType : int
{
    KorvelFirmwareTypeNone = 0,
    KorvelFirmwareTypeCabrelonMain = 1,     // validated against the device's boot ID
    KorvelFirmwareTypePalvetController = 3, // loaded without validation
    KorvelFirmwareTypeTaldor = 4,           // Taldor processor firmware and recovery files
    KorvelFirmwareTypePebar = 5             // Pebar-board firmware of a network recovery
};

// One firmware image read from a file the user picked: the Cabrelon family's upgrade and USB
// recovery files. The whole file is the image sent to the device; its last six bytes are ASCII:
// the boot ID of the device kind as 4 hexadecimal digits, then a 2-digit check byte ("00").
// Shared by counted reference between the physical device that starts an upgrade and the proxy
// that loads it. Nothing throws; every failure is a false result.
class XKorvelFirmware : public ReferenceCountedObject
{
public:
    using Ptr = ReferenceCountedObjectPtr<XKorvelFirmware>;

    XKorvelFirmware() = default;
    ~XKorvelFirmware() override = default;

    // Reads the whole file as the image. A missing or unopenable file sets `message` to message
    // 450 and the full path; an empty one (or one too large to hold) to message 211; a short read
    // to message 214. Every failure leaves the image as it was.
    virtual bool XloadFirmwareFile (KorvelFirmwareType type, const File& file, String& message);

    // Checks the trailer against the device's boot ID and the expected check byte; on refusal
    // `message` is message 213, the expected boot ID, "->" and the trailer's boot ID text.
    virtual bool XvalidateFirmwareData (int bootID, int checkByte, String& message);

    // Writes the boot ID ("%4x") into the trailer; nothing when the image has no trailer.
    void XreplaceFirmwareBootID (int bootID);

    KorvelFirmwareType XgetFirmwareType() const noexcept { return firmwareType; }
    // The image bytes; null (and size 0) when there is none.
    const unsigned char* XgetFirmwareBuffer (uint32& size) const noexcept;
    uint32 XgetFirmwareSize() const noexcept { return (uint32) firmwareImage.getSize(); }
    String XgetSerialPortName() const { return serialPortName; }
    void XsetSerialPortName (const String& name) { serialPortName = name; }

    // The trailer: boot ID text at size - 6, check byte text at size - 2.
    static constexpr int C_trailerSize = 6;

    // No firmware file of any device comes near this; a larger file is refused before it is read.
    static constexpr int64 C_maxFirmwareFileBytes = (int64) 1 << 30;

protected:
    // Message-table texts that the firmware loaders give the user.
    static constexpr int C_messageInvalidSize = 211;   // "Invalid Firmware File Size. Operation Abort."
    static constexpr int C_messageInvalidType = 213;   // "Invalid Firmware File Type. (Expected->Actual) : "
    static constexpr int C_messageLoadError = 214;     // "Error loading in Firmware File. Abort."
    static constexpr int C_messageFileNotFound = 450;  // "File not found : "

    enum class XFileReadResult
    {
        ok,
        notFound,   // missing, or exists but does not open
        badSize,    // empty, or larger than C_maxFirmwareFileBytes
        shortRead
    };

    // Reads the whole file into `block` (replacing it only on success); failures are logged with
    // `context` in front.
    static XFileReadResult xreadWholeFile (const File& file, MemoryBlock& block, const String& context);

    // The message for the user that a failed whole-file read gives (450, 211 or 214).
    static String xfileReadMessage (XFileReadResult result, const File& file);

    // The standard CRC-32 (IEEE 802.3, as zlib's crc32), continued from `crc` (0 to begin).
    static uint32 xfirmwareCRC32 (uint32 crc, const void* bytes, size_t count);


    // The part buffers hand out null for an empty block.
    static const unsigned char* xpartBytes (const MemoryBlock& block, uint32& size) noexcept;

    KorvelFirmwareType firmwareType = KorvelFirmwareTypeNone;
    MemoryBlock firmwareImage;
    String serialPortName;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XKorvelFirmware)
};
