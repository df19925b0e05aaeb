#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelUtility/KorvelValueDataType.h"
#include <functional>
#include <memory>

// Static conversions and checks shared by every subsystem. Static members only.
// Each area keeps its members in its own section and its own source file.
class XUtility
{
public:
    XUtility() = delete;

    //==============================================================================
    // Time stamps of the log (XUtilityTime.cpp)
    static String XgetCurrentTimeStamp();

    //==============================================================================
    // Name, version and clock checks (XUtilityChecks.cpp)
    static const String C_validDanteDeviceNameChar;     // ASCII letters, "-" and digits
    static const String C_invalidDanteLabelChar;        // "@."
    static const String C_invalid3rdPartyNameChar;      // "=", double quote, blank
    static const String C_versionSeparatorChar;         // " .-_"
    static const String C_validSimplePasswordCharacter; // "0123456789"

    // The maker's default Dante name: the MAC text, 17 bytes with "-" after every pair.
    static bool XisKorvelDanteName (const String& name);
    // On false, `invalidChars` lists every offending character in the name's order.
    static bool XvalidateDanteDeviceName (const String& name, String& invalidChars);
    // On false, `invalidChars` lists each offending character once, in the set's order.
    static bool XvalidateDanteLabelName (const String& name, String& invalidChars);

    // Dante connection names: channel "@" device.
    static String XconstructDanteConnectionName (const String& deviceName, const String& channelName);
    static void XbreakDanteConnectionName (const String& connectionName, String& deviceName, String& channelName);
    static bool XcompareDanteConnectionName (const String& connectionName, const String& deviceName,
                                             const String& channelName);

    // Action-event texts of the proxies: name "@" number.
    static String XconstructActionEventString (const String& actionName, int number);
    static void XbreakActionEventString (const String& text, String& actionName, int& number);

    // Firmware versions "major.minor.build" (any of C_versionSeparatorChar between the fields).
    static bool XcheckDeviceVersion (const String& requiredVersion, const String& actualVersion);
    static bool XcheckDeviceMajorVersion (const String& requiredVersion, const String& actualVersion);

    static bool Xvalidate3rdPartyControlName (const String& name, String& invalidChars);
    static bool Xvalidate3rdPartyControlNameLength (const String& name);
    static bool XvalidateSimplePassword (const String& password);

    // True when the device's clock text (C_timeFormat) lies strictly within 30 s of the host's
    // clock; `deviceAhead` tells whether it is beyond the upper bound. The overload with `now`
    // compares against that time instead of the current one.
    static bool XvalidateTimeWithSystemClock (const String& deviceTime, bool& deviceAhead);
    static bool XvalidateTimeWithSystemClock (const String& deviceTime, bool& deviceAhead, Time now);

    //==============================================================================
    // Grid snapping, colour names and clock text (XUtilityGrid.cpp)
    // The editing canvases snap to a 10-pixel grid: nearest (halves up), lower and higher.
    static void XsnapToGrid (int& value);
    static void XsnapToGrid (int& x, int& y);
    static void XsnapToGrid (int& x, int& y, int& width, int& height);
    static void XsnapToLowerGrid (int& value);
    static void XsnapToLowerGrid (int& x, int& y);
    static void XsnapToLowerGrid (int& x, int& y, int& width, int& height);
    static void XsnapToHigherGrid (int& value);
    static void XsnapToHigherGrid (int& x, int& y);
    static void XsnapToHigherGrid (int& x, int& y, int& width, int& height);

    // The colour names that colour properties take, row n (1 to 140) at index n - 1.
    static constexpr int C_colourCount = 140;
    static const char* const C_colourNameString[C_colourCount];
    static const uint32 C_colourARGB[C_colourCount];
    static const int C_colourID[C_colourCount];
    static const String C_defaultColourName;      // "DEFAULT", row 1
    static const String C_transparentColourName;  // "TransparentBlack", row 2

    // The ARGB value of a colour name (case ignored); opaque white for an unknown name.
    static uint32 XgetColourARGB (const String& colourName);

    static const String C_timeFormat;  // "%Y-%m-%d %H:%M:%S", local time
    // The time as C_timeFormat writes it. Safe from any thread, unlike formatting with the shared
    // constant itself: Time::formatted converts the format inside the String it is given (its
    // UTF-32 form goes into that String's buffer), which threads that format at once race on.
    static String XformatClockText (Time time);
    static String XgetSystemClock();
    static String XgetCurrentTimeStampUpToSecond();
    static int64 XgenerateRandom64BitNumber();

    //==============================================================================
    // Address and ID conversions and the host's network interfaces (XUtilityAddress.cpp)
    // IPv4 addresses are 4 bytes in text order; the 32-bit value holds the first in bits 24-31.
    // MAC addresses are 6 bytes; the device ID packs them with the first byte most significant.
    static const String C_ipBroadcastAddress;  // "255.255.255.255"
    static const StringArray C_filterOutIPs;   // host addresses left out of the filtered list
    static const StringArray C_filterOutMACs;  // host MACs left out of the filtered list

    static bool XconvertStringToIPAddress (const String& text, unsigned char* bytes);
    static unsigned int XconvertStringToIPAddress (const String& text);
    static String XconvertIpAddressToString (const unsigned char* bytes);
    static String XconvertCabrelonIpAddressToString (const unsigned char* bytes);
    static String XconvertIpAddressToString (unsigned int value);
    static unsigned int XconvertIpAddressToInt (const unsigned char* bytes);
    static void XconvertIpAddressToByteArray (unsigned int value, unsigned char* bytes);
    // Dante devices report addresses with the first number in the least significant byte.
    static void XconvertDanteIpAddressToByteArray (unsigned int value, unsigned char* bytes);
    // The IP-to-RS232 adapters carry addresses last byte first.
    static void XreverseIpAddressByteOrder (unsigned char* bytes);
    static bool XisSameIPAddress (const unsigned char* a, const unsigned char* b);

    static bool XconvertStringToMacAddress (const String& text, unsigned char* bytes);
    static String XconvertMacAddressToString (const unsigned char* bytes);
    static long long XconvertMacAddressToID (const unsigned char* bytes);
    static void XconvertCorrectIDToMacAddress (long long id, unsigned char* bytes);

    static bool XvalidateEthernetSameSubnet (const unsigned char* a, const unsigned char* b, const unsigned char* mask);
    static bool XvalidateInterfacesSameSubnet (const unsigned char* address, const StringArray& addressList,
                                               const unsigned char* mask);
    // A static setup needs non-zero addresses and the gateway in the address's subnet; on false
    // `message` holds the reason for the user.
    static bool XvalidateEthernetSetup (const unsigned char* address, const unsigned char* gateway,
                                        const unsigned char* mask, bool dhcp, String& message);

    // The host's own interfaces, asked afresh on every call through XNetworkInterfaceProvider.
    static void XgetSystemFilteredIPAddressList (StringArray& list);
    static void XgetSystemFilteredMacAddressList (StringArray& list);
    static String XgetSystemIPAddressList();
    static String XgetSystemMacAddressList();
    static void XgetSystemIPAddress (int index, unsigned char* bytes);
    static void XgetSystemMacAddress (int index, unsigned char* bytes);

    // Hex dumps: "%02x " per byte. XdumpBuffer writes the label and the bytes to the debug
    // output; XformatHexStringData gives them without the last blank.
    static void XdumpBuffer (const String& label, const unsigned char* data, unsigned int size);
    static String XformatHexStringData (const unsigned char* data, unsigned int size);

    //==============================================================================
    // Text, hex and value conversions (XUtilityText.cpp)
    // Character sets of the checks below and of the address parsers.
    static const String C_validDecimalChar;       // "0123456789-"
    static const String C_validDoubleChar;        // "0123456789.-"
    static const String C_validHexChar;           // hex digits of either case
    static const String C_validHexCharWithSpace;  // hex digits and a blank
    static const String C_validMacSeparacter;     // ":-"
    static const String C_minusSignChar;          // "-"
    static const String C_decimalChar;            // "."

    // Shared constant texts.
    static const String C_stringEmpty;
    static const String C_string0;
    static const String C_string1;
    static constexpr const char* C_stringTrue = "True";
    static constexpr const char* C_stringFalse = "False";
    static const int C_stringTrueSize;   // byte length of C_stringTrue
    static const int C_stringFalseSize;  // byte length of C_stringFalse

    // Character-class checks; each refuses the empty text.
    static bool XisDecimalString (const String& text);
    static bool XisDoubleNumberString (const String& text);
    static bool XisHexString (const String& text);
    static bool XisHexStringWithSpace (const String& text);
    static bool XisASCIIHexString (const String& text);
    static bool XisASCIIHexData (const MemoryBlock& block);
    static bool XisEmptyString (const String& text);
    static bool XisInternalResource (const String& name);

    // Hexadecimal digits.
    static unsigned char XconvertHexToNum (unsigned char high, unsigned char low);
    static unsigned char XconvertNumToHex (unsigned int value, int position);

    // Typed parameter values and their text forms.
    static KorvelValueDataType XdetermineVarDataType (const var& value);
    static void XconvertStringToVarDataValue (var& value, KorvelValueDataType type, const String& text);
    static String XconvertVarDataValueToString (const var& value, KorvelValueDataType type);

    // Display texts of byte data: "48 65 6c" in hex, printable ASCII with "." for the rest.
    static String XconvertStringToHexDisplayStirng (const String& text);
    static String XconvertMemoryBlockToDisplayString (const MemoryBlock& block);
    static String XconvertBinaryDataToDisplayString (const unsigned char* bytes, int count);
    static String XconvertByteToASCII (const MemoryBlock& block);
    static bool XloadMemoryBlockWithHexString (const String& text, MemoryBlock& block);

    // Name and text rewrites.
    static String XconvertFileNameToResourceName (const String& name);
    // A page name as the name of its web files: ASCII letters, digits, "-" and "_" are kept,
    // every other character (a blank among them) becomes "_".
    static String XconvertStringToWebString (const String& text);
    static String XconvertLabelStringToWebLabelString (const String& text);
    static String XunescapeString (const String& text);

    // A text as the inside of a JavaScript (or JSON) string literal: backslash, both quotes,
    // line ends, "<" and every control character escaped, so that no text of a model or a
    // definition can end the literal or the script around it.
    static String XescapeJavaScriptString (const String& text);

    // Bytes from a device or a file as UTF-8: each invalid sequence (overlong forms, surrogates,
    // stray continuation bytes, a character cut at the end) becomes one U+FFFD per maximal
    // invalid part, and a 0x00 byte ends the text. Never reads past `count` bytes.
    static String XdecodeUTF8 (const void* bytes, int count);

    // Fixed-width character fields of wire payloads and compiled images: a field of `size`
    // bytes holds a UTF-8 text, zero-filled when shorter; it ends at the first 0x00 or 0xFF byte.
    static void XfillCharArrayWithString (char* field, int size, const String& text);
    static void XfillCharArrayWithCharArray (char* field, int size, const char* source, int count);
    // The text of a field, decoded as XdecodeUTF8 does from the bytes before its end.
    static String XcreateStringFromCharArray (const char* field, int size);
    // Bytes before the first 0x00 or 0xFF byte among the first `fieldWidth` bytes; never reads
    // further, so a full field without a terminator gives `fieldWidth`.
    static int XkorvelStringLength (const char* bytes, int fieldWidth);

    //==============================================================================
    // Files, hashes and zip archives (XUtilityFiles.cpp)
    // A signed file holds FILE_HASH="<32 digest characters>"; the digest is taken over the text
    // with those 32 characters replaced by C_signatureEmptyHash.
    static const String C_signatureHashName;   // "FILE_HASH"
    static const String C_signatureEmptyHash;  // 32 blanks

    // MD5 digest as 32 lower-case hex digits, and the string hashes of that digest text.
    static String XgenerateArrayHashCode (const void* bytes, int count);
    static String XgenerateFileHashCode (const File& file);  // empty for a missing or empty file
    static int Xgenerate32BitHashForMemoryBlock (const MemoryBlock& block);
    static int Xgenerate32BitHashForMemoryBlock (const void* bytes, int count);
    static int64 Xgenerate64BitHashForMemoryBlock (const MemoryBlock& block);
    static int64 Xgenerate64BitHashForMemoryBlock (const void* bytes, int count);
    static bool XvalidateFileSignature (const File& file);

    // Zip archives, entries compressed at level 9. Extraction refuses the whole archive (writing
    // nothing) when an entry would land outside the target folder or is a symbolic link.
    static bool XgenerateZipFile (const File& file);  // archive at the file's path + ".zip"
    static bool XgenerateZipFile (const String& archivePath, const File& file);
    // One entry named "zipFile.zip". With ownerOnly the archive is readable by its owner only
    // from its first byte (an archive of a file that holds a secret).
    static bool XgenerateZipFileWithDefaultName (const String& archivePath, const File& file, bool ownerOnly = false);
    static bool XgenerateDirectoryZipFile (const String& archivePath, const File& folder);
    static bool XunzipFile (const File& archive, const File& folder);
    static bool XunzipBinaryData (const void* bytes, size_t size, const File& folder);
    static bool XunzipIndividualFileWithinZipFile (const File& archive, const String& entryName,
                                                   const File& folder);
    static bool XunzipMemoryToMemory (const void* bytes, size_t size, MemoryBlock& block);
    static bool XunzipIndividualFileMemoryToMemory (const void* bytes, size_t size,
                                                    const String& entryName, MemoryBlock& block);
    static StringArray XgetZipFileNames (const File& archive);
    static bool XisZipData (const void* bytes, size_t size);
    static void XfixFilePath (String& path);

    //==============================================================================
    // The one writer of every file the system saves (XFileWriter.cpp).
    //
    // Each write makes a temporary file of its own beside the target: "temp_", the target's name
    // (cut to fit the file-name limit) and "." with 16 hexadecimal digits, eight that no other
    // write holds and eight that check the name (the writer's own mark: a sweep takes only files
    // that carry it), made new (O_EXCL, another name when one is taken) and written through the
    // descriptor that made it, so two writes of one file never share bytes. Once every byte is
    // in it (its size checked on that descriptor) and, for a durable file, on the disk, it takes
    // the target's owner, group, access list and mode and is renamed over the target in one
    // step: a reader finds the old file or a whole new one, and of two writes at once the later
    // rename wins, each told the truth. Any failure or throw removes the temporary file and
    // leaves the target as it was.
    //
    // The target: a symbolic link at the chosen name is followed only when the program's own
    // user owns it, and so for each link it leads to in turn; a link of another user (root's
    // program follows root's links only), a folder, anything but a plain file, or a loop is
    // refused with a logged message, nothing written. An own link that leads nowhere is replaced
    // by the file. Links among the folders of the path are followed as the system follows them.
    // A replaced file keeps its permissions, and its owner, group and access list where the
    // program may set them (root sets any owner and group, a plain user a group it is a member
    // of); a new one gets the usual ones (0666 less the umask). With ownerOnly the file is its
    // owner's alone from its first byte, replaced or new: no access list is carried into it.
    //
    // A temporary file left by a write that died (a crash, a kill, a lost share) is cleared by
    // later writes into its folder: the first write into a folder in a run, and then at most one
    // every C_deadTempAgeSeconds, removes the files there that XisDeadTemp finds dead.
    struct XFileWriteOptions
    {
        bool ownerOnly = false;
        // Synced to the disk before it takes the target's name.
        bool durable = true;
        // A working file, read back at once and deleted: when its name is free it is made new
        // there, written through the descriptor that made it and checked whole, neither synced
        // nor renamed; with anything at the name (a leftover, a link) it is written as any
        // file is, unsynced.
        bool workingFile = false;
        // False: a link at the chosen name is never followed, whoever owns it; the new file
        // replaces the link itself (files named from outside, which must stay where they are
        // named).
        bool followLinks = true;
        // Runs once every byte is in the file (and synced), just before the rename (the backup
        // of a file whose old version is kept, such as a project); false stops the write.
        std::function<bool()> beforeReplace;
        // A descriptor of the plain file this one is a copy of (a backup), open until the write
        // ends: the new file takes that file's owner, group, mode and access list, as a replaced
        // file keeps its own, instead of the target's. -1: the target's.
        int takeOverFrom = -1;
    };
    // Where a write stopped.
    enum class XFileWriteResult
    {
        written,
        refusedTarget,  // a link of another user, a folder, no plain file, a loop, no folder
        notCreated,     // no temporary file (or working file) could be made
        notWritten,     // the writer gave false
        incomplete,     // the file does not hold every byte (a full disk), or its sync failed
        notReplaced     // beforeReplace gave false, or the rename failed
    };
    static XFileWriteResult XwriteFile (const File& target, const std::function<bool (FileOutputStream&)>& writer,
                                        const XFileWriteOptions& options);
    // XwriteFile, durable, true when written.
    static bool XwriteFileThroughTemp (const File& target, const std::function<bool (FileOutputStream&)>& writer,
                                       bool ownerOnly = false, const std::function<bool()>& beforeReplace = nullptr);

    // The same write for a file that arrives in pieces over time (an upload in chunks): its
    // temporary file is made when the write begins and kept, locked and open, across its
    // pieces, each appended through its descriptor and checked by the file's size; Xfinish
    // replaces the target as XwriteFile does. Destroyed unfinished, or after any failure, it
    // removes its temporary file and leaves the target as it was. Not itself guarded: its owner
    // keeps it under a lock of its own.
    class XFileInPieces
    {
    public:
        // Resolves the target and makes the temporary file (workingFile is not taken here).
        XFileInPieces (const File& target, const XFileWriteOptions& options);
        ~XFileInPieces();

        // Whether the temporary file was made and is still open for pieces; otherwise XgetResult
        // tells why not.
        bool XisOpen() const noexcept;
        XFileWriteResult XgetResult() const noexcept   { return result; }
        // The bytes the temporary file holds (-1 once it is closed).
        int64 XgetSize() const noexcept;
        // When a piece last reached the temporary file: its modification time (the rule of the
        // sweeps).
        Time XgetLastWriteTime() const;
        File XgetTempFile() const;

        // Appends `count` bytes; false (the write given up, its file removed) when the file does
        // not then hold every byte.
        bool Xappend (const void* data, size_t count);
        // Renames the whole file over the target (synced, with the target's owner, group, access
        // list and mode first); `written` or where it stopped. Closed afterwards, whatever came.
        XFileWriteResult Xfinish();

    private:
        struct XState;
        std::unique_ptr<XState> state;
        XFileWriteResult result = XFileWriteResult::notCreated;

        JUCE_DECLARE_NON_COPYABLE (XFileInPieces)
    };

    // Temporary files untouched this long, and unlocked, belong to a write that died.
    static constexpr int C_deadTempAgeSeconds = 600;
    // Whether a write of the one writer in progress holds `file` (its temporary file), however
    // long ago it last wrote into it: such a file is never a leftover to clear.
    static bool XisHeldByALiveWrite (const File& file);
    // Whether `file` is the temporary file of a write of this program's that died: a plain file
    // of this program's user under a name of the writer's form and mark, with no other name,
    // that nothing has written for `ageMs` milliseconds and that no live write holds. Every sweep
    // of temporary files asks this, so none takes a file of the user's, whatever its name.
    static bool XisDeadTemp (const File& file, int64 ageMs);
    // Whether `name` is of the writer's form and carries its mark (a name no user's file has).
    static bool XisWriterTempName (const String& name);
    // A name of that form beside `target` that no file holds yet (the caller makes it new, and
    // takes another where it turns out to be taken): the staging name of a step that must
    // not meet another's (a backup's link), swept by the same rule.
    static File XgetUniqueTempFile (const File& target);
    // Whether the closed `file` holds exactly `expectedSize` bytes (-1 when a write was
    // refused), without syncing it: for a file read back at once and never kept. A failure is
    // logged.
    static bool XcheckWholeFile (const File& file, int64 expectedSize);
    // Creates `file` empty; false when it exists already or cannot be made. With ownerOnly it is
    // readable by its owner only from the moment it exists.
    static bool XcreateNewFile (const File& file, bool ownerOnly);

    // The most bytes one archive entry may unpack to in memory: what deflate can make of the
    // archive's size, and never more than C_maxUnzippedEntryBytes.
    static constexpr int64 C_maxDeflateRatio = 1032;
    static constexpr int64 C_maxUnzippedEntryBytes = 256 * 1024 * 1024;

    // Whole files. XloadDataFromFile hands the caller a buffer it owns; XsaveImage writes encoded
    // image bytes as folder/name, where only the last part of `name` is used.
    static bool XloadDataFromFile (const String& path, HeapBlock<unsigned char>& buffer, unsigned int& size);
    static bool XsaveImage (const void* bytes, int count, const String& folder, const String& name);
    static String XgetPath (const File& file);      // folder path ending in the separator

    // The parts of the path inside the data folder `folder` (absolute) that a name from outside
    // stands for: "/./" followed by a relative path and a bare relative path lie in the folder;
    // an absolute path only when it already lies there. Empty parts and "." are dropped. False
    // (parts empty) for a ".." part, an empty folder, and a name that names nothing inside it.
    static bool XsplitDataFolderPath (const String& name, const String& folder, StringArray& parts);
    // The full path inside the data folder that a file request's path bytes name, as
    // XsplitDataFolderPath reads them; empty (refused) for a ".." part, a path outside the folder
    // or naming the folder itself, a NUL byte, bytes that are not UTF-8, and an empty folder.
    static String XresolveDataFolderFile (const unsigned char* path, uint32 length, const String& folder);
    static String XgetFileName (const File& file);  // name without its last extension

    // Cabrelon firmware text images: hex records followed by a 14-character trailer. Both refuse
    // a trailer whose records do not fit the image.
    static constexpr unsigned int C_cabrelonFirmwareTrailerSize = 14;
    static constexpr unsigned int C_cabrelonFirmwareMaxSize = 2101262;
    static constexpr unsigned int C_cabrelonFirmwareModelOffset = 16384;
    static constexpr unsigned int C_cabrelonFirmwareSecondModelOffset = 16432;
    static constexpr unsigned int C_cabrelonFirmwareModelFieldSize = 48;
    static bool XgetCabrelonFirmwareInfo (const unsigned char* image, unsigned int size,
                                          unsigned int& recordCount, unsigned int& recordLength,
                                          unsigned char& third, unsigned char& fourth);
    static bool XinsertModelStringIntoCabrelonFirmware (unsigned char* image, unsigned int size,
                                                        unsigned int recordCount, unsigned int recordLength,
                                                        const String& model, const String& secondModel);

    // FIR coefficients of a text file as big-endian 32-bit floats; explains a failure in `error`.
    static bool XloadFIRCoefficientFromFile (const File& file, MemoryBlock& block, int maximumTaps,
                                             String& error);

    //==============================================================================
    // Control-message target segments, big-endian fields and CRC-32 (XUtilitySegments.cpp)
    // The binary images and frames store numbers big-endian: the low `width` bytes (1 to 8) of
    // `value`, most significant first. Reading goes through ByteOrder::bigEndianShort/Int/Int64.
    static void XwriteBigEndian (void* field, uint64 value, int width);

    // A segment list is target ":" value, segments joined by ";" and the last ended by a carriage
    // return; values of "/CTL" and "/D_B" targets are bytes ended by a NUL, others numeric text.
    static constexpr const char* C_ctlTargetPrefix = "/CTL";
    static constexpr const char* C_d_bTargetPrefix = "/D_B";
    static const String C_cr;         // carriage return
    static const String C_escapedCr;  // backslash, r

    static bool XaddNextNumericSegmentToBuffer (unsigned char* buffer, unsigned int capacity, unsigned int& length,
                                                const unsigned char* target, unsigned int targetLength,
                                                const unsigned char* value, unsigned int valueLength);
    static bool XaddNextStringSegmentToBuffer (unsigned char* buffer, unsigned int capacity, unsigned int& length,
                                               const unsigned char* target, unsigned int targetLength,
                                               const unsigned char* value, unsigned int valueLength);
    static bool XaddNextTargetNumericDataToBuffer (unsigned char* buffer, unsigned int capacity, unsigned int& length,
                                                   const String& target, const String& value);
    static bool XaddNextTargetNumericDataToBuffer (unsigned char* buffer, unsigned int capacity, unsigned int& length,
                                                   const String& target, int value);
    static bool XaddNextTargetNumericDataToBuffer (unsigned char* buffer, unsigned int capacity, unsigned int& length,
                                                   const String& target, double value);
    static bool XaddNextTargetNumericDataToBuffer (unsigned char* buffer, unsigned int capacity, unsigned int& length,
                                                   const String& target, bool value);
    // A character literal would otherwise pick the bool form; pass a String instead.
    static bool XaddNextTargetNumericDataToBuffer (unsigned char*, unsigned int, unsigned int&,
                                                   const String&, const char*) = delete;
    // Reads the segment at `position`; target and value point into the buffer.
    static bool XobtainNextTargetDataPairFromBuffer (const unsigned char* buffer, unsigned int size, unsigned int& position,
                                                     const unsigned char*& target, unsigned int& targetLength,
                                                     const unsigned char*& value, unsigned int& valueLength);

    static String XreplaceStringCRToEscapedCR (const String& text);
    static String XreplaceEscapedCRtoStringCR (const String& text);

    // Reflected CRC-32 without initial value or final inversion: callers start from 0xFFFFFFFF
    // and invert the result. The first polynomial given holds for the whole process.
    static void XinitializeCRC32Table (uint32 polynomial);
    static uint32 XcalculateCRC32 (uint32 crc, const unsigned char* bytes, int count);
    static uint32 C_crcLookupTable[256];
    static std::atomic<bool> C_crc32Initialized;

    //==============================================================================
    // Listener lists
    // Calls each listener on a copy of the list, skipping one that has left the list meanwhile:
    // a listener may remove itself or another, or change the owner's registrations, while called.
    template <typename Listener, typename Call>
    static void XcallListenersOnCopy (const Array<Listener*>& listeners, Call&& call)
    {
        const auto copy = listeners;
        for (auto* listener : copy)
            if (listeners.contains (listener))
                call (*listener);
    }
};
