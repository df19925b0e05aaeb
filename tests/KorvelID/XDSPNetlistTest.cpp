/*
 * Checks the behaviour that XDSPTaldorNetlist and XDSPCabrelonNetlist images share, mostly by
 * running one test body over the layouts from Xlayouts and comparing raw buffer bytes with
 * computed ones. An image gets its buffer at initialisation, takes header fields and data words,
 * has its used length put in the trailer by XupdateNetlistSize, and is then hashed; the trailer
 * lies inside the hashed area, so the hash comes last. Header setters change only bytes, while the
 * module counts are cached values that a refresh or a successful load brings up to date. Refusals
 * are judged by the return value, the exact log line and the unchanged state.
 */
#include "XDSPNetlistTestSupport.h"
#include "KorvelID/XDSPKorvelParameterID.h"

using namespace korvelnetlisttest;
using namespace korvelimagetest;

namespace
{
    //==============================================================================
    // A clone is the whole image of the same family and shares nothing with the original: what
    // the original takes afterwards never shows in the clone.
    TEST (XDSPNetlistBaseTest, ACloneHoldsTheWholeImageAndSharesNothing)
    {
        for (const auto& layout : Xlayouts())
        {
            SCOPED_TRACE (layout.name);
            auto image = XmakeInitialized (layout);
            // The word lands at offset 24, so the trailer then records a used length of 26. The
            // hash is taken after XupdateNetlistSize because the trailer is part of the bytes it
            // digests.
            ASSERT_TRUE (image->XwriteBinaryDataArray (0, 0x1234));
            image->XupdateNetlistSize();
            const auto hash = image->XgenerateHash();
            // This is a copy by value, so it stays a fixed reference when the image is written
            // again further down.
            const auto bytes = XfilledBytes (*image);

            const auto copy = image->XcloneImage();
            ASSERT_NE (copy.get(), image.get());
            // Applied to a dereferenced polymorphic object, typeid gives the dynamic type, so a
            // clone that had been cut down to the base class would fail here.
            EXPECT_EQ (typeid (*copy), typeid (*image));
            EXPECT_EQ (XfilledBytes (*copy), bytes);
            EXPECT_EQ (copy->XgetHash(), hash);
            EXPECT_EQ (copy->XgetDeviceID(), image->XgetDeviceID());
            EXPECT_EQ (copy->XgetNumOfCore(), image->XgetNumOfCore());
            EXPECT_EQ (copy->XgetNetlistPos (0), image->XgetNetlistPos (0));

            uint32 copyLength = 0, length = 0;
            // Equal bytes alone would not rule out a shared buffer, so the two addresses are
            // compared as well. Each call also fills in its length argument for the next check.
            EXPECT_NE (XentireBuffer (*copy, copyLength), XentireBuffer (*image, length));
            EXPECT_EQ (copyLength, length);

            // The clone is left alone from here on. The second word goes after the first, at
            // offset 26, and changes both the data and the trailer of the original.
            ASSERT_TRUE (image->XwriteBinaryDataArray (0, 0x5678));
            image->XupdateNetlistSize();
            EXPECT_NE (image->XgenerateHash(), hash);
            EXPECT_EQ (XfilledBytes (*copy), bytes);
            // The stored hash would match even if the buffers were shared. Computing it again
            // reads the clone's own core area and so proves that its bytes did not move.
            EXPECT_EQ (copy->XgenerateHash(), hash);
        }
    }

    //==============================================================================
    // Layout of a fresh image: sizes, zeroed headers, 0xFF elsewhere, the ID sections.
    TEST (XDSPNetlistBaseTest, InitialisedImageHasTheFamilyLayout)
    {
        for (const auto& layout : Xlayouts())
        {
            SCOPED_TRACE (layout.name);
            auto image = XmakeInitialized (layout);

            uint32 length = 0;
            const uint8* bytes = XentireBuffer (*image, length);
            ASSERT_NE (bytes, nullptr);
            // Three sizes are kept apart: the whole buffer, the core area at its start, and the
            // filled size, which is how many bytes count as content and can be smaller than the
            // buffer.
            EXPECT_EQ (length, layout.bufferSize);
            EXPECT_EQ (image->XgetCoreAreaSize(), layout.cores * layout.sectionSize);
            EXPECT_EQ (XfilledBytes (*image).size(), (size_t) layout.filledAfterInit);
            EXPECT_EQ (image->XgetNumOfCore(), layout.cores);
            EXPECT_EQ (image->XgetDeviceID(), 77u);

            for (uint32 c = 0; c < layout.cores; ++c)
            {
                // Sections lie back to back, so core c starts at c times the section size. With
                // sections of 8192 bytes, core 1 starts at 8192.
                const uint8* section = bytes + c * layout.sectionSize;
                EXPECT_EQ (Xbytes (section, 24), std::vector<uint8> (24, 0)) << "core " << c;
                EXPECT_EQ (Xbytes (section + 24, layout.sectionSize - 24), std::vector<uint8> (layout.sectionSize - 24, 0xFF));
                // The write position starts just past the 24 header bytes, so the first data word
                // cannot overwrite the header.
                EXPECT_EQ (image->XgetNetlistPos (c), 24);
            }

            // The rest of the buffer, from the end of the last section to the final byte, must
            // also be 0xFF, so that unused entries can be told from written zeros.
            EXPECT_EQ (Xbytes (bytes + layout.cores * layout.sectionSize, length - layout.cores * layout.sectionSize),
                       std::vector<uint8> (length - layout.cores * layout.sectionSize, 0xFF));

            // The buffer pointer taken above is used again after these writes, so the writers have
            // to fill the buffer in place. The third byte compared is still 0xFF, which shows that
            // an ID takes two bytes.
            ASSERT_TRUE (image->XwritePermID (0x1234));
            ASSERT_TRUE (image->XwriteDynamicID (0xABCD));
            EXPECT_EQ (Xbytes (bytes + layout.permIDSection, 3), (std::vector<uint8> { 0x12, 0x34, 0xFF }));
            EXPECT_EQ (Xbytes (bytes + layout.dynamicIDSection, 3), (std::vector<uint8> { 0xAB, 0xCD, 0xFF }));
        }
    }

    // Each setter writes its field big-endian at its offset of the named core and nothing else.
    TEST (XDSPNetlistBaseTest, HeaderSettersWriteTheirFieldBigEndian)
    {
        // One row of the table: a label for the trace, a call that sets one field of a given core,
        // and the 24 header bytes expected afterwards.
        struct Setter
        {
            const char* name;
            std::function<void (XDSPKorvelNetlist&, uint32)> set;
            std::vector<uint8> expectedHeader;
        };

        // Builds the expected header from zeros with one field laid in at its offset. For example,
        // offset 20 with { 0x15, 0x16 } gives 20 zeros, the two bytes, and two more zeros.
        auto header = [] (uint32 offset, std::vector<uint8> field)
        {
            std::vector<uint8> bytes (24, 0);
            std::copy (field.begin(), field.end(), bytes.begin() + offset);
            return bytes;
        };

        // Each value has different bytes, so a swapped byte order or a wrong offset shows up. The
        // FIR count is the only four-byte field and the sampling rate the only single byte; bytes
        // 12, 13 and 22 belong to no setter here and must stay zero.
        const std::vector<Setter> setters {
            { "modules",        [] (XDSPKorvelNetlist& n, uint32 c) { n.XsetHeaderNumOfModule (c, 0x0102); },               header (0, { 1, 2 }) },
            { "audio buffers",  [] (XDSPKorvelNetlist& n, uint32 c) { n.XsetHeaderNumOfAudioIOBuffer (c, 0x0304); },        header (2, { 3, 4 }) },
            { "IO pins",        [] (XDSPKorvelNetlist& n, uint32 c) { n.XsetHeaderNumOfIOPin (c, 0x0506); },                header (4, { 5, 6 }) },
            { "IIR",            [] (XDSPKorvelNetlist& n, uint32 c) { n.XsetHeaderNumOfIIR (c, 0x0708); },                  header (6, { 7, 8 }) },
            { "EQ",             [] (XDSPKorvelNetlist& n, uint32 c) { n.XsetHeaderNumOfEQ (c, 0x090A); },                   header (8, { 9, 10 }) },
            { "bands",          [] (XDSPKorvelNetlist& n, uint32 c) { n.XsetHeaderNumOfBand (c, 0x0B0C); },                 header (10, { 11, 12 }) },
            { "inter-core",     [] (XDSPKorvelNetlist& n, uint32 c) { n.XsetHeaderNumOfInterCoreAudioBuffer (c, 0x0D0E); }, header (14, { 13, 14 }) },
            { "FIR",            [] (XDSPKorvelNetlist& n, uint32 c) { n.XsetHeaderNumOfFIR (c, 0x11223344); },              header (16, { 0x11, 0x22, 0x33, 0x44 }) },
            { "logic buffers",  [] (XDSPKorvelNetlist& n, uint32 c) { n.XsetHeaderNumOfLogicIOBuffer (c, 0x1516); },        header (20, { 0x15, 0x16 }) },
            { "sampling rate",  [] (XDSPKorvelNetlist& n, uint32 c) { n.XsetHeaderSamplingRate (c, 0x17); },                header (23, { 0x17 }) },
        };

        for (const auto& setter : setters)
        {
            SCOPED_TRACE (setter.name);
            // A new image for each setter keeps fields written by earlier rows out of the
            // comparison.
            XDSPTaldorNetlist image;
            image.XinitializeNetlistHeader (1, 2);
            setter.set (image, 1);

            uint32 length = 0;
            const uint8* bytes = image.XgetEntireNetlistBuffer (length);
            // The setter was given core 1, so the header of core 0 must still be zero and the
            // change must appear one section of 8192 bytes further on.
            EXPECT_EQ (Xbytes (bytes, 24), std::vector<uint8> (24, 0));
            EXPECT_EQ (Xbytes (bytes + 8192, 24), setter.expectedHeader);
        }
    }

    // A core number past the cores is logged with the operation's name and changes nothing.
    TEST (XDSPNetlistBaseTest, InvalidCoreNumberIsLoggedAndChangesNothing)
    {
        // With one core, 0 is the only valid number. Core 1 is the first one past the end, and 2
        // and 7 lie further out.
        XDSPTaldorNetlist image;
        image.XinitializeNetlistHeader (1, 1);
        const auto before = XfilledBytes (image);

        XLogCapture log;
        image.XsetHeaderNumOfModule (1, 5);
        image.XsetHeaderNumOfFIR (7, 5);
        image.XsetHeaderSamplingRate (2, 5);
        // A refused getter returns 0, which is also a possible module count, so only the log line
        // tells the two apart. The word writer reports the refusal through its result.
        EXPECT_EQ (image.XgetNetlistPos (1), 0);
        EXPECT_EQ (image.XgetNumberOfModulesForCore (1), 0);
        EXPECT_FALSE (image.XwriteBinaryDataArray (1, 5));

        EXPECT_EQ (log.XcountErrorLines ("XDSPKorvelNetlist::XsetHeaderNumOfModule: Invalid core number :1"), 1);
        EXPECT_EQ (log.XcountErrorLines ("XDSPKorvelNetlist::XsetHeaderNumOfFIR: Invalid core number :7"), 1);
        EXPECT_EQ (log.XcountErrorLines ("XDSPKorvelNetlist::XsetHeaderSamplingRate: Invalid core number :2"), 1);
        EXPECT_EQ (log.XcountErrorLines ("XDSPKorvelNetlist::XgetNetlistPos: Invalid core number :1"), 1);
        EXPECT_EQ (log.XcountErrorLines ("XDSPKorvelNetlist::XgetNumberOfModulesForCore: Invalid core number :1"), 1);
        EXPECT_EQ (log.XcountErrorLines ("XDSPKorvelNetlist::XwriteBinaryDataArray: Invalid core number :1"), 1);
        // The filled bytes are compared as a whole, so a stray write into the header, the data or
        // the ID sections of the existing core would be found.
        EXPECT_EQ (XfilledBytes (image), before);
    }

    // With no cores the setters are silent and the writers accept without writing; the getters
    // still log, for core 0 too.
    TEST (XDSPNetlistBaseTest, NoCoresAcceptsAndIgnoresWrites)
    {
        XDSPTaldorNetlist image;
        // Zero cores is accepted by this family and still allocates a buffer. Its core area is
        // empty, so these 1073152 bytes are all sections that follow the cores.
        image.XinitializeNetlistHeader (1, 0);
        uint32 length = 0;
        const uint8* bytes = image.XgetEntireNetlistBuffer (length);
        ASSERT_EQ (length, 1073152u);
        const auto before = Xbytes (bytes, length);

        XLogCapture log;
        image.XsetHeaderNumOfModule (0, 3);
        image.XsetHeaderNumOfFIR (5, 3);
        EXPECT_TRUE (image.XwriteBinaryDataArray (0, 0x1111));
        // Even core 9 is accepted, because with no cores a write is ignored before its core number
        // matters. A true result therefore does not prove that a word was stored.
        EXPECT_TRUE (image.XwriteBinaryDataArray (9, 0x1111));
        EXPECT_TRUE (image.XwritePermID (0x2222));
        EXPECT_TRUE (image.XwriteDynamicID (0x3333));
        EXPECT_EQ (image.XgetNetlistPos (0), 0);

        // The comparison covers the whole buffer rather than the filled part, so a write beyond
        // the filled size would be caught too.
        EXPECT_EQ (Xbytes (bytes, length), before);
        EXPECT_EQ (log.XcountErrorLines ("XDSPKorvelNetlist::XgetNetlistPos: Invalid core number :0"), 1);
        // Exactly one line in the entire log means that the setters and writers above logged
        // nothing; the single line comes from XgetNetlistPos.
        EXPECT_EQ (StringArray::fromLines (log.XgetText().trim()).size(), 1);
    }

    // Words are stored big-endian from offset 24; the trailer holds the used length. A word that
    // would reach the trailer is refused and so is every later one; the trailer then holds the
    // section size.
    TEST (XDSPNetlistBaseTest, DataWordsFillUpToTheTrailerThenAreRefused)
    {
        for (const auto& layout : Xlayouts())
        {
            SCOPED_TRACE (layout.name);
            auto image = XmakeInitialized (layout);
            // The last core is used because its section ends where the core area ends, so a word
            // written too far would run into the sections behind it.
            const uint32 lastCore = layout.cores - 1;
            const uint32 base = lastCore * layout.sectionSize;
            uint32 length = 0;
            const uint8* bytes = XentireBuffer (*image, length);

            ASSERT_TRUE (image->XwriteBinaryDataArray (lastCore, 0xA1B2));
            ASSERT_TRUE (image->XwriteBinaryDataArray (lastCore, 0x0003));
            image->XupdateNetlistSize();
            EXPECT_EQ (Xbytes (bytes + base + 24, 4), (std::vector<uint8> { 0xA1, 0xB2, 0x00, 0x03 }));
            // The used length counts the header: 24 bytes plus two words of 2 bytes is 28. It is
            // stored big-endian in the first two trailer bytes, and the other two are zero.
            EXPECT_EQ (Xbytes (bytes + base + layout.sectionSize - 4, 4), (std::vector<uint8> { 0, 28, 0, 0 }));

            // Counts the words that still fit between offset 28 and the 4-byte trailer. For a
            // section of 8192 bytes that is (8192 - 4 - 28) / 2 = 4080.
            const uint32 fitting = (layout.sectionSize - 4 - 28) / 2;
            for (uint32 i = 0; i < fitting; ++i)
                ASSERT_TRUE (image->XwriteBinaryDataArray (lastCore, (uint16) i)) << i;

            EXPECT_EQ (image->XgetNetlistPos (lastCore), layout.sectionSize - 4);
            EXPECT_FALSE (image->XwriteBinaryDataArray (lastCore, 0x5555));
            // The refused word still moves the position, from the start of the trailer to the
            // section size. That is what keeps later writes refused and makes the trailer report a
            // full section.
            EXPECT_EQ (image->XgetNetlistPos (lastCore), layout.sectionSize);
            EXPECT_FALSE (image->XwriteBinaryDataArray (lastCore, 0x5555));

            image->XupdateNetlistSize();
            const uint32 s = layout.sectionSize;
            // The cast to uint8 keeps the low byte, so a section size of 8192 (0x2000) is expected
            // as 0x20, 0x00.
            EXPECT_EQ (Xbytes (bytes + base + s - 4, 4), (std::vector<uint8> { (uint8) (s >> 8), (uint8) s, 0, 0 }));
            // The last accepted word ends right before the trailer, at section size minus 6, and
            // holds the last loop index. It proves that neither the refused words nor the trailer
            // overwrote it.
            EXPECT_EQ (XreadBE16 (bytes + base + s - 6), (uint16) (fitting - 1));
        }
    }

    // The two ID sections have separate write positions and the same capacity. They are filled in
    // turn, and each must refuse the entry after its last one.
    TEST (XDSPNetlistBaseTest, IDSectionsHoldModulesPerCoreTimesCores)
    {
        for (const auto& layout : Xlayouts())
        {
            SCOPED_TRACE (layout.name);
            auto image = XmakeInitialized (layout);

            for (uint32 i = 0; i < layout.maxIDs; ++i)
            {
                ASSERT_TRUE (image->XwritePermID ((uint16) i)) << i;
                // Dynamic IDs are one higher than permanent IDs, so an ID that landed in the wrong
                // section would show in the last entries checked below.
                ASSERT_TRUE (image->XwriteDynamicID ((uint16) (i + 1))) << i;
            }

            EXPECT_FALSE (image->XwritePermID (1));
            EXPECT_FALSE (image->XwriteDynamicID (1));

            uint32 length = 0;
            const uint8* bytes = XentireBuffer (*image, length);
            // Entries are two bytes wide, so the last of maxIDs entries starts at 2 * (maxIDs -
            // 1). With 512 entries that is 1022 bytes into the section.
            EXPECT_EQ (XreadBE16 (bytes + layout.permIDSection + 2 * (layout.maxIDs - 1)), layout.maxIDs - 1);
            EXPECT_EQ (XreadBE16 (bytes + layout.dynamicIDSection + 2 * (layout.maxIDs - 1)), layout.maxIDs);
        }
    }

    //==============================================================================
    // The hash is the MD5 digest of the core area alone.
    TEST (XDSPNetlistBaseTest, HashCoversTheCoreAreaOnly)
    {
        for (const auto& layout : Xlayouts())
        {
            SCOPED_TRACE (layout.name);
            auto image = XmakeInitialized (layout);
            // The hash is stored only when XgenerateHash runs; until then XgetHash returns an
            // empty string, and initialisation alone does not fill it.
            EXPECT_TRUE (image->XgetHash().isEmpty());

            std::vector<uint8> expected;
            for (uint32 c = 0; c < layout.cores; ++c)
            {
                expected.insert (expected.end(), 24, 0);
                expected.insert (expected.end(), layout.sectionSize - 24, 0xFF);
            }

            const String fresh = image->XgenerateHash();
            EXPECT_EQ (fresh, XmD5 (expected));
            EXPECT_EQ (image->XgetHash(), fresh);

            // Both changes fall behind the core area, one in an ID section and one in the buffer's
            // final byte, so the digest must not move.
            ASSERT_TRUE (image->XwritePermID (9));
            uint32 length = 0;
            XentireBuffer (*image, length)[length - 1] = 0;
            EXPECT_EQ (image->XgenerateHash(), fresh);

            image->XsetHeaderNumOfModule (0, 1);
            // The module count is the first header field, two bytes big-endian, so a count of 1
            // for core 0 changes only byte 1 of the expected area.
            expected[1] = 1;
            EXPECT_EQ (image->XgenerateHash(), XmD5 (expected));
        }

        // An image that was never initialised still returns a digest, although it has no core area
        // to read.
        XDSPTaldorNetlist empty;
        EXPECT_EQ (empty.XgenerateHash(), "d41d8cd98f00b204e9800998ecf8427e");
    }

    // The module total never exceeds modules per core times cores, whatever the headers say.
    TEST (XDSPNetlistBaseTest, ModuleCountsAreReadBackAndTheTotalIsCapped)
    {
        for (const auto& layout : Xlayouts())
        {
            SCOPED_TRACE (layout.name);
            auto image = XmakeInitialized (layout);

            for (uint32 c = 0; c < layout.cores; ++c)
                image->XsetHeaderNumOfModule (c, (uint16) (3 + c));

            // The setters write header bytes only. The total stays 0 until XUpdateCacheFromBuffer
            // reads those bytes back.
            EXPECT_EQ (image->XgetTotalNumberOfModules(), 0);
            uint32 length = 0;
            XentireBuffer (*image, length);
            ASSERT_TRUE (image->XUpdateCacheFromBuffer (layout.filledAfterInit));
            EXPECT_EQ (image->XgetNumberOfModulesForCore (0), 3);
            EXPECT_EQ (image->XgetTotalNumberOfModules(), layout.cores == 2 ? 7 : 3);

            for (uint32 c = 0; c < layout.cores; ++c)
                image->XsetHeaderNumOfModule (c, 0xFFFF);

            ASSERT_TRUE (image->XUpdateCacheFromBuffer (layout.filledAfterInit));
            // The cap applies to the total alone. The count of a single core is returned as the
            // header states it, so a caller that indexes with it has to limit it first.
            EXPECT_EQ (image->XgetNumberOfModulesForCore (0), 0xFFFF);
            EXPECT_EQ (image->XgetTotalNumberOfModules(), layout.maxIDs);
        }
    }

    // A size a device reported that lies outside [core area, buffer] is refused, logged, and
    // leaves the filled size and the module counts as they were.
    TEST (XDSPNetlistBaseTest, CacheRefreshRefusesASizeOutsideCoreAreaAndBuffer)
    {
        for (const auto& layout : Xlayouts())
        {
            SCOPED_TRACE (layout.name);
            auto image = XmakeInitialized (layout);
            image->XsetHeaderNumOfModule (0, 4);
            // This accepted refresh fixes the state to be kept: a filled size of exactly the core
            // area and a cached count of 4. The 9 written next stays in the header bytes until
            // another refresh succeeds.
            ASSERT_TRUE (image->XUpdateCacheFromBuffer (layout.cores * layout.sectionSize));
            image->XsetHeaderNumOfModule (0, 9);

            const uint32 area = layout.cores * layout.sectionSize;

            // One byte too few, one byte too many, and the largest 32-bit value, at which adding
            // to the size would wrap round.
            for (const uint32 size : { area - 1, layout.bufferSize + 1, 0xFFFFFFFFu })
            {
                XLogCapture log;
                EXPECT_FALSE (image->XUpdateCacheFromBuffer (size)) << size;
                EXPECT_EQ (log.XcountErrorLines ("XDSPKorvelNetlist::XUpdateCacheFromBuffer: Invalid netlist size :" + String (size)
                                                 + " core area:" + String (area) + " buffer:" + String (layout.bufferSize)), 1);
                EXPECT_EQ (XfilledBytes (*image).size(), (size_t) area);
                // A count of 9 here would mean that the headers were read before the size was
                // checked.
                EXPECT_EQ (image->XgetNumberOfModulesForCore (0), 4);
            }

            // Both ends of the range are valid: the core area was accepted above and the full
            // buffer is accepted here. Only now does the pending 9 reach the cache.
            EXPECT_TRUE (image->XUpdateCacheFromBuffer (layout.bufferSize));
            EXPECT_EQ (XfilledBytes (*image).size(), (size_t) layout.bufferSize);
            EXPECT_EQ (image->XgetNumberOfModulesForCore (0), 9);
        }
    }

    // The option flags are members of the image, so they are not part of what is hashed, cached to
    // file or sent as buffer bytes.
    TEST (XDSPNetlistBaseTest, OptionFlagsAreHeldOutsideTheBuffer)
    {
        XDSPTaldorNetlist image;
        image.XinitializeNetlistHeader (1, 1);
        const auto before = XfilledBytes (image);
        EXPECT_FALSE (image.XisWebInterfaceEnabled() || image.XisSchedulerEnabled() || image.XisControllerEnabled());

        // The flags are given mixed values, so a call that simply turned everything on would fail.
        image.XenableTaldorDSPOptions (true, false, true);
        EXPECT_TRUE (image.XisWebInterfaceEnabled());
        EXPECT_FALSE (image.XisSchedulerEnabled());
        EXPECT_TRUE (image.XisControllerEnabled());
        EXPECT_EQ (XfilledBytes (image), before);
    }

    //==============================================================================
    // The cache file holds the filled bytes and nothing else, and loads back into an image
    // initialised like the proxy's.
    TEST (XDSPNetlistBaseTest, CacheFileWritesTheFilledBytesAndReadsBackEqual)
    {
        XScopedDataFolder data;

        for (const auto& layout : Xlayouts())
        {
            SCOPED_TRACE (layout.name);
            // The device ID forms the file name, here 4242_Netlist.dat. Each layout uses the same
            // ID, so the second write also has to replace the file left by the first.
            auto image = XmakeInitialized (layout, 4242);
            image->XsetHeaderNumOfModule (0, 2);
            image->XwriteBinaryDataArray (0, 0xBEEF);
            image->XwritePermID (0x0101);
            // The size update has to come before the hash and the write. Otherwise the trailer in
            // the file would lack the used length, and the hash would not describe the bytes
            // stored.
            image->XupdateNetlistSize();
            const String hash = image->XgenerateHash();
            ASSERT_TRUE (image->XwriteToCacheFile());

            const auto written = XfilledBytes (*image);
            EXPECT_EQ (Xbytes (data.read ("4242_Netlist.dat").getData(), data.read ("4242_Netlist.dat").getSize()), written);

            // The reading image needs the same device ID to find the file and the same layout for
            // the length check to pass.
            auto copy = XmakeInitialized (layout, 4242);
            ASSERT_TRUE (copy->XloadFromCacheFile());
            EXPECT_EQ (XfilledBytes (*copy), written);
            EXPECT_EQ (copy->XgenerateHash(), hash);
            // No refresh is called here, so the load itself must have brought the module count
            // from the header into the cache.
            EXPECT_EQ (copy->XgetNumberOfModulesForCore (0), 2);
        }
    }

    // A file exactly the core area loads; one byte shorter, or one byte longer than the
    // buffer, is refused with the file name.
    TEST (XDSPNetlistBaseTest, CacheFileLengthIsCheckedAgainstCoreAreaAndBuffer)
    {
        XScopedDataFolder data;

        for (const auto& layout : Xlayouts())
        {
            SCOPED_TRACE (layout.name);
            const uint32 area = layout.cores * layout.sectionSize;
            const File file = data.file ("5_Netlist.dat");

            // The lengths go just outside the range first and then to its two limits. Since the
            // file is rewritten each time, an accepted length follows a refused one under the same
            // name.
            for (const uint32 size : { area - 1, layout.bufferSize + 1, area, layout.bufferSize })
            {
                std::vector<uint8> bytes (size, 0x11);
                data.write ("5_Netlist.dat", bytes.data(), bytes.size());
                auto image = XmakeInitialized (layout, 5);
                const bool accepted = size == area || size == layout.bufferSize;

                XLogCapture log;
                EXPECT_EQ (image->XloadFromCacheFile(), accepted) << size;
                EXPECT_EQ (log.XcountErrorLines ("XDSPKorvelNetlist->XloadFromCacheFile: File data less than netlist size or "
                                                 "larger than buffer. Invalid netlist file" + file.getFullPathName()),
                           accepted ? 0 : 1);

                // After an accepted load the filled size equals the file length, so a file of only
                // the core area does not leave the longer fresh image size behind.
                if (accepted)
                    EXPECT_EQ (XfilledBytes (*image), bytes);
            }
        }
    }

    // Device ID 0 means that no device is set, and both file operations and the memory load refuse
    // it. A missing file under a valid ID is also refused but is logged only as information.
    TEST (XDSPNetlistBaseTest, MissingCacheFileAndDeviceIDZeroAreRefusedWithTheirLines)
    {
        XScopedDataFolder data;
        XDSPCabrelonNetlist image;
        image.XinitializeNetlistHeader (0, 1);
        // The length is a whole core area for this family, so the memory load below is refused for
        // the device ID and not for its size.
        const char bytes[4096] = {};

        // The capture is opened at information level because the line about the missing file is
        // not an error and is checked at that level.
        XLogCapture log (XLogLevelInfo);
        EXPECT_FALSE (image.XloadFromCacheFile());
        EXPECT_FALSE (image.XwriteToCacheFile());
        EXPECT_FALSE (image.XloadFromMemoryBuffer (bytes, sizeof (bytes)));
        image.XsetDeviceID (6);
        EXPECT_FALSE (image.XloadFromCacheFile());

        EXPECT_EQ (log.XcountErrorLines ("XDSPKorvelNetlist->XloadFromCacheFile: Cannot load, device ID 0"), 1);
        EXPECT_EQ (log.XcountErrorLines ("XDSPKorvelNetlist->XwriteToCacheFile: Cannot read, device ID 0"), 1);
        EXPECT_EQ (log.XcountErrorLines ("XDSPKorvelNetlist->XloadFromMemoryBuffer: Cannot load, device ID 0"), 1);
        // No cache yet is no error.
        const String missing = "XDSPKorvelNetlist->XloadFromCacheFile: File Not Found" + data.file ("6_Netlist.dat").getFullPathName();
        EXPECT_EQ (log.XcountLines (XLogLevelInfo, missing), 1);
        EXPECT_EQ (log.XcountErrorLines (missing), 0);
        // The refused write must not leave a file behind, not even an empty one named after ID 0.
        EXPECT_TRUE (data.folder.findChildFiles (File::findFiles, false).isEmpty());
    }

    // A cache file that exists but cannot be read is a failure, and the image keeps what the
    // reallocation left, not part of a file.
    TEST (XDSPNetlistBaseTest, CacheFileThatCannotBeReadIsAFailure)
    {
        XScopedDataFolder data;

        for (const auto& layout : Xlayouts())
        {
            SCOPED_TRACE (layout.name);
            const File blocker = data.file ("8_Netlist.dat");
            // A directory under the cache file's name exists but cannot be read as a file, which
            // produces the failure without relying on file permissions.
            ASSERT_TRUE (blocker.createDirectory().wasOk());

            auto image = XmakeInitialized (layout, 8);
            const auto before = XfilledBytes (*image);

            // A directory opens but reads nothing: where its size passes the length check, the
            // read comes up short.
            const int64 size = blocker.getSize();
            // The size reported for a directory depends on the file system, so the test works out
            // which check will refuse it. Only when the size falls in the valid range is the line
            // about the short read expected.
            const bool lengthPasses = size >= (int64) (layout.cores * layout.sectionSize) && size <= (int64) layout.bufferSize;

            XLogCapture log;
            EXPECT_FALSE (image->XloadFromCacheFile());
            EXPECT_TRUE (log.XgetText().contains ("*ERROR  * XDSPKorvelNetlist->XloadFromCacheFile: "));
            if (lengthPasses)
                EXPECT_EQ (log.XcountErrorLines ("XDSPKorvelNetlist->XloadFromCacheFile: file read short, 0 of " + String (size)
                                                 + " bytes:" + blocker.getFullPathName()), 1);
            EXPECT_EQ (XfilledBytes (*image), before);
            // The next layout uses the same name and has to create the directory afresh.
            ASSERT_TRUE (blocker.deleteRecursively());
        }
    }

    // The old file that cannot be removed, or a file that cannot be created, fails the write.
    TEST (XDSPNetlistBaseTest, CacheWriterReportsFailure)
    {
        XScopedDataFolder data;
        XDSPCabrelonNetlist image;
        image.XinitializeNetlistHeader (3, 1);

        const File blocker = data.file ("3_Netlist.dat");
        ASSERT_TRUE (blocker.createDirectory().wasOk());
        // The file inside keeps the directory from being removed as a plain file would be, so the
        // writer fails at deleting the old cache.
        ASSERT_TRUE (blocker.getChildFile ("keep").replaceWithText ("x"));

        {
            XLogCapture log;
            EXPECT_FALSE (image.XwriteToCacheFile());
            EXPECT_EQ (log.XcountErrorLines ("XDSPKorvelNetlist->XwriteToCacheFile: error removing old netlist File:"
                                             + blocker.getFullPathName()), 1);
        }

        auto* settings = XSystemSetting::XgetInstance();
        // The folder named here is never created, so there is no old file to remove and the writer
        // fails at the next step, creating the new one. The same image is used again, so the path
        // must be built at each write.
        settings->systemDataFolder = data.folder.getChildFile ("missing").getFullPathName();
        {
            XLogCapture log;
            EXPECT_FALSE (image.XwriteToCacheFile());
            EXPECT_EQ (log.XcountErrorLines ("XDSPKorvelNetlist->XwriteToCacheFile: Cannot create file:"
                                             + data.folder.getChildFile ("missing/3_Netlist.dat").getFullPathName()), 1);
        }
        // The setting belongs to a shared instance, so it is pointed back at the scoped folder
        // before the test ends.
        settings->systemDataFolder = data.folder.getFullPathName();
    }

    //==============================================================================
    TEST (XDSPNetlistBaseTest, MemoryLoadChecksTheLengthAgainstCoreAreaAndBuffer)
    {
        for (const auto& layout : Xlayouts())
        {
            SCOPED_TRACE (layout.name);
            const uint32 area = layout.cores * layout.sectionSize;
            // The source is one byte longer than the buffer, so the case that is too long still
            // points at real memory.
            std::vector<uint8> bytes (layout.bufferSize + 1, 0x22);
            // Together with the 0x22 in byte 0 this makes the first header field 0x2205, a count
            // that is easy to recognise after the load.
            bytes[1] = 5;

            struct Case { const void* data; int length; bool accepted; };
            // The length is a signed int, so -1 has to be refused before it can turn into a huge
            // unsigned size. A null pointer is refused even with a valid length.
            const std::vector<Case> cases {
                { bytes.data(), (int) area - 1, false },
                { bytes.data(), (int) layout.bufferSize + 1, false },
                { bytes.data(), -1, false },
                { nullptr, (int) area, false },
                { bytes.data(), (int) area, true },
                { bytes.data(), (int) layout.bufferSize, true },
            };

            for (const auto& c : cases)
            {
                auto image = XmakeInitialized (layout);
                XLogCapture log;
                EXPECT_EQ (image->XloadFromMemoryBuffer (c.data, c.length), c.accepted) << c.length;
                EXPECT_EQ (log.XcountErrorLines ("XDSPKorvelNetlist->XloadFromMemoryBuffer: data less than netlist size or larger than buffer."),
                           c.accepted ? 0 : 1);

                if (c.accepted)
                {
                    EXPECT_EQ (XfilledBytes (*image), std::vector<uint8> (bytes.begin(), bytes.begin() + c.length));
                    // The count comes from the cache, so the memory load refreshes it just as the
                    // file load does. Its value also confirms the big-endian order.
                    EXPECT_EQ (image->XgetNumberOfModulesForCore (0), 0x2205);
                }
            }
        }
    }

    // An image used before initialisation has no buffer: nothing is written or read.
    TEST (XDSPNetlistBaseTest, UninitialisedImageRefusesWrites)
    {
        XDSPTaldorNetlist image;
        // Starts at 1 so that the check below proves the call set the length to 0 and did not
        // merely leave it alone.
        uint32 length = 1;
        EXPECT_EQ (image.XgetEntireNetlistBuffer (length), nullptr);
        EXPECT_EQ (length, 0u);
        EXPECT_FALSE (image.XwriteBinaryDataArray (0, 1));
        EXPECT_FALSE (image.XwritePermID (1));
        // Size 0 equals the empty core area of this image, yet the refresh must still fail because
        // there is no buffer.
        EXPECT_FALSE (image.XUpdateCacheFromBuffer (0));
        EXPECT_FALSE (image.XwriteParameterTarget ("/DSP/A/1/1/1/1/1", 1));
        EXPECT_FALSE (image.XwritePresetActionTriggerParameter (0, KorvelDSPActionTriggerTypePresetRecall, 1));
        // With a device ID set, the write can no longer fail because of ID 0, so this refusal
        // comes from the missing buffer.
        image.XsetDeviceID (2);
        EXPECT_FALSE (image.XwriteToCacheFile());
    }

    //==============================================================================
    // "DSP_debug_<core>.txt": one line per four bytes of the core's section, CR LF ended.
    TEST (XDSPNetlistBaseTest, DebugDumpWritesTheCoreSectionFourBytesALine)
    {
        XScopedDataFolder data;
        XDSPTaldorNetlist image;
        image.XinitializeNetlistHeader (1, 2);
        image.XsetHeaderNumOfModule (1, 0x0A0B);
        image.XwriteBinaryDataArray (1, 0xC0DE);
        image.XupdateNetlistSize();

        image.XdumpDebug (1);
        // The second call must replace the file. If it appended, the line count below would be
        // 4096 instead of 2048.
        image.XdumpDebug (1);
        const StringArray lines = XfileLines (data.file ("DSP_debug_1.txt"));
        ASSERT_EQ (lines.size(), 8192 / 4);
        EXPECT_EQ (lines[0], "0x0a0b0000,\r\n");
        EXPECT_EQ (lines[1], "0x00000000,\r\n");
        EXPECT_EQ (lines[6], "0xc0deffff,\r\n");
        EXPECT_EQ (lines[7], "0xffffffff,\r\n");
        // The last line is the trailer at offset 8188. Its 0x001a is 26, the header of 24 bytes
        // plus one word.
        EXPECT_EQ (lines[2047], "0x001a0000,\r\n");
        EXPECT_FALSE (data.file ("DSP_debug_0.txt").exists());

        XLogCapture log;
        image.XdumpDebug (2);
        EXPECT_EQ (log.XcountErrorLines ("XDSPKorvelNetlist::XdumpDebug: Invalid core number :2"), 1);
        EXPECT_FALSE (data.file ("DSP_debug_2.txt").exists());
    }
}

namespace
{
    // Bytes from anywhere (a device's copy, a damaged file): every loader and reader stays inside
    // the buffer, the hash covers the core area of what was loaded, and the walks end.
    TEST (XDSPNetlistBaseTest, ArbitraryBytesLoadAndWalkSafely)
    {
        // The fixed seed gives the same bytes on each run, so a failure can be repeated.
        Random random (15);
        // Half of the bytes come from this set of separators and letters found in parameter
        // addresses, so that the readers get further into their parsing than with plain noise.
        const uint8 alphabet[] = { '/', ':', ';', '\r', 0, 'D', 'S', 'P', 'C', 'T', 'L', '_', 'B', '1', '-', 0xFF };

        for (const auto& layout : Xlayouts())
        {
            SCOPED_TRACE (layout.name);
            const uint32 area = layout.cores * layout.sectionSize;

            for (int round = 0; round < 8; ++round)
            {
                // nextInt excludes its upper limit, hence the + 1, which lets a length reach the
                // limit itself. At most 65536 bytes follow the core area, which keeps each round
                // small.
                const uint32 length = area + (uint32) random.nextInt ((int) jmin (layout.bufferSize - area, 65536u) + 1);
                std::vector<uint8> bytes (length);
                for (auto& b : bytes)
                    b = random.nextBool() ? (uint8) random.nextInt (256) : alphabet[random.nextInt ((int) sizeof (alphabet))];

                auto image = XmakeInitialized (layout, 9);
                XLogCapture log;
                ASSERT_TRUE (image->XloadFromMemoryBuffer (bytes.data(), (int) bytes.size()));
                EXPECT_EQ (image->XgenerateHash(), XmD5 (std::vector<uint8> (bytes.begin(), bytes.begin() + area)));
                EXPECT_LE (image->XgetTotalNumberOfModules(), layout.maxIDs);

                if (auto* taldor = dynamic_cast<XDSPTaldorNetlist*> (image.get()))
                {
                    uint32 position = 0;
                    XDSPKorvelParameterID address;
                    // The walk fills in an address that must already carry the device type, so it
                    // is set before the first call.
                    address.XsetDSPDeviceType (KorvelDSPTypeTaldor);
                    int value = 0;

                    // Each successful call must move the position forward, which is what
                    // guarantees that the walk ends. The for step stores the old position only
                    // after the check has run.
                    for (uint32 previous = 0; taldor->XobtainParamIDAndValueFromBuffer (position, address, value); previous = position)
                        ASSERT_GT (position, previous);

                    // The walked region starts 24576 bytes after the core area, and the position
                    // counts from there. A load that ends 100 bytes into it allows a position of
                    // at most 100, and a shorter load allows 0.
                    const uint32 used = length > area + 24576 ? length - area - 24576 : 0;
                    EXPECT_LE (position, used);
                }
                else if (auto* cabrelon = dynamic_cast<XDSPCabrelonNetlist*> (image.get()))
                {
                    XDSPKorvelParameterID address;
                    uint32 index = 0;
                    while (cabrelon->XobtainParamIDFromIndex (index, address))
                        ++index;

                    EXPECT_LE (index, 4094u);
                    // The name map reads at most 512 modules plus three further entries, whatever
                    // count the random header claims.
                    EXPECT_LE (cabrelon->XgetNumberOfModuleNames(), 515);
                }
            }
        }
    }
}
