#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelID/XTaldorFirmware.h"
#include <gtest/gtest.h>
#include <cstring>
#include <utility>
#include <vector>
#include <zlib.h>

// A small generator of firmware and recovery files, written from the file layouts alone: zips
// through the framework's ZipFile::Builder, CRCs through zlib's crc32 (so the loaders' own CRC is
// checked against an independent one). Every file can be made valid or broken in one way.
namespace korvelfirmwaretest
{
    using Bytes = std::vector<unsigned char>;

    inline uint32 XzlibCrc (uint32 crc, const unsigned char* bytes, size_t count)
    {
        return (uint32) crc32 (crc, bytes, (uInt) count);
    }

    inline void XputBE32 (Bytes& bytes, size_t offset, uint32 value)
    {
        bytes[offset] = (unsigned char) (value >> 24);
        bytes[offset + 1] = (unsigned char) (value >> 16);
        bytes[offset + 2] = (unsigned char) (value >> 8);
        bytes[offset + 3] = (unsigned char) value;
    }

    inline void XappendBE32 (Bytes& bytes, uint32 value)
    {
        bytes.resize (bytes.size() + 4);
        XputBE32 (bytes, bytes.size() - 4, value);
    }

    inline void XappendBytes (Bytes& bytes, const Bytes& more)
    {
        bytes.insert (bytes.end(), more.begin(), more.end());
    }

    // Bytes that differ from one position to the next and from one seed to another.
    inline unsigned char XpatternByte (uint64 index, uint32 seed)
    {
        return (unsigned char) ((index * 131u + (index >> 9) + seed * 17u) & 0xFFu);
    }

    inline Bytes Xpattern (size_t count, uint32 seed)
    {
        Bytes bytes (count);
        for (size_t i = 0; i < count; ++i)
            bytes[i] = XpatternByte (i, seed);
        return bytes;
    }

    inline Bytes XfromBlock (const MemoryBlock& block)
    {
        auto* p = static_cast<const unsigned char*> (block.getData());
        return Bytes (p, p + block.getSize());
    }

    // The size is taken by reference, so a call like XfromBuffer (f.XgetBuffer (size), size)
    // reads it after the getter wrote it, whatever the order of argument evaluation.
    inline Bytes XfromBuffer (const unsigned char* bytes, const uint32& size)
    {
        return bytes == nullptr ? Bytes() : Bytes (bytes, bytes + size);
    }

    inline void XwriteFile (const File& file, const Bytes& bytes)
    {
        ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
    }

    //==============================================================================
    // Cabrelon firmware: the payload, then 4 ASCII characters of boot ID and 2 of check byte.
    inline Bytes XcabrelonFile (size_t payloadSize, const char* bootIDText, const char* checkText)
    {
        Bytes bytes = Xpattern (payloadSize, 3);
        bytes.insert (bytes.end(), bootIDText, bootIDText + std::strlen (bootIDText));
        bytes.insert (bytes.end(), checkText, checkText + std::strlen (checkText));
        return bytes;
    }

    //==============================================================================
    // Taldor CPU image: CRC-32 of bytes 4.., L (bytes after offset 8), boot ID high, low, firmware.
    struct XCpuImageRecipe
    {
        int bootID = 0x5020;
        size_t firmwareSize = 200;
        int lengthDelta = 0;     // added to the correct L
        int64 lengthField = -1;  // replaces L when not negative
        int flipBitAt = -1;      // a byte whose lowest bit is flipped after the CRC was taken
    };

    inline Bytes XtaldorCpuImage (const XCpuImageRecipe& recipe)
    {
        Bytes image (8);
        image.push_back ((unsigned char) (recipe.bootID >> 8));
        image.push_back ((unsigned char) recipe.bootID);
        XappendBytes (image, Xpattern (recipe.firmwareSize, 5));
        XputBE32 (image, 4, (uint32) (recipe.lengthField >= 0 ? recipe.lengthField : (int64) image.size() - 8 + recipe.lengthDelta));
        XputBE32 (image, 0, XzlibCrc (0, image.data() + 4, image.size() - 4));

        if (recipe.flipBitAt >= 0)
            image[(size_t) recipe.flipBitAt] ^= 1;

        return image;
    }

    //==============================================================================
    using XZipEntries = std::vector<std::pair<String, Bytes>>;

    inline Bytes Xzip (const XZipEntries& entries)
    {
        ZipFile::Builder builder;

        for (const auto& [name, bytes] : entries)
            builder.addEntry (new MemoryInputStream (bytes.data(), bytes.size(), true), 9, name, Time (2024, 0, 1, 0, 0));

        MemoryOutputStream out;
        EXPECT_TRUE (builder.writeToStream (out, nullptr));
        auto* p = static_cast<const unsigned char*> (out.getData());
        return Bytes (p, p + out.getDataSize());
    }

    inline uint32 Xle32 (const Bytes& bytes, size_t offset)
    {
        return (uint32) bytes[offset] | ((uint32) bytes[offset + 1] << 8) | ((uint32) bytes[offset + 2] << 16)
               | ((uint32) bytes[offset + 3] << 24);
    }

    inline void XputLE32 (Bytes& bytes, size_t offset, uint32 value)
    {
        for (int i = 0; i < 4; ++i)
            bytes[offset + (size_t) i] = (unsigned char) (value >> (8 * i));
    }

    // The archive with the uncompressed size that the named entry claims (in its local and its
    // central header) replaced: a sender's lie about how large the entry unpacks.
    inline Bytes XclaimEntrySize (Bytes zip, const String& name, uint32 claimed)
    {
        const auto* nameBytes = name.toRawUTF8();
        const size_t nameLength = std::strlen (nameBytes);
        int patched = 0;

        for (size_t i = 0; i + 46 <= zip.size(); ++i)
        {
            const uint32 signature = Xle32 (zip, i);
            const bool local = signature == 0x04034b50u, central = signature == 0x02014b50u;

            if (! local && ! central)
                continue;

            const size_t nameOffset = i + (local ? 30 : 46);
            const size_t storedLength = (size_t) zip[i + (local ? 26 : 28)] | ((size_t) zip[i + (local ? 27 : 29)] << 8);

            if (storedLength == nameLength && nameOffset + nameLength <= zip.size()
                && std::memcmp (zip.data() + nameOffset, nameBytes, nameLength) == 0)
            {
                XputLE32 (zip, i + (local ? 22 : 24), claimed);
                ++patched;
            }
        }

        EXPECT_EQ (patched, 2) << name;
        return zip;
    }

    //==============================================================================
    // The package prefixes of each boot ID, as the file layout names them (the two Taldor
    // main-board prefixes are the system's own choice, so they come from the class).
    struct XPackagePrefixes
    {
        int bootID;
        String cpu, main, frontPanel;
    };

    inline const std::vector<XPackagePrefixes>& XpackagePrefixTable()
    {
        static const std::vector<XPackagePrefixes> table {
            { 0x5020, "taldor_unified_v", XTaldorFirmware::C_mainFWPrefix5020, "" },
            { 0x5021, "taldor_unified_v", XTaldorFirmware::C_mainFWPrefix5021, "" },
            { 0x6120, "merla_v", "merla_mainboard_v", "" },
            { 0x6121, "kwo_v", "kwo_bt_mainboard_v", "bm83_v" },
            { 0x6122, "kwo_v", "kwo_usb_mainboard_v", "" },
            { 0x6123, "kwo_v", "", "" },
            { 0x6124, "delfa_v", "", "delfa_amp_v" },
        };
        return table;
    }

    struct XPackageRecipe
    {
        XPackagePrefixes prefixes;
        Bytes cpuImage;                 // the unpacked CPU image; zipped into the CPU entry
        String cpuVersion = "4.2.1", mainVersion = "6.1", fpVersion = "1.0";
        bool withCPU = true, withMain = true, withFP = true;
        XZipEntries extraFirst;         // entries placed before the parts
    };

    inline const String XcpuEntryName (const XPackageRecipe& s)  { return s.prefixes.cpu + s.cpuVersion + ".zip"; }
    inline const String XmainEntryName (const XPackageRecipe& s) { return s.prefixes.main + s.mainVersion + ".xfw"; }
    inline const String XfpEntryName (const XPackageRecipe& s)   { return s.prefixes.frontPanel + s.fpVersion + ".bin"; }

    inline Bytes XmainPart()       { return Xpattern (300, 11); }
    inline Bytes XfrontPanelPart() { return Xpattern (120, 13); }

    inline Bytes XtaldorPackage (const XPackageRecipe& recipe)
    {
        XZipEntries entries = recipe.extraFirst;
        entries.push_back ({ "readme.txt", Xpattern (10, 1) });

        if (recipe.withCPU)
            entries.push_back ({ XcpuEntryName (recipe), Xzip ({ { "image.bin", recipe.cpuImage } }) });
        if (recipe.withMain && recipe.prefixes.main.isNotEmpty())
            entries.push_back ({ XmainEntryName (recipe), XmainPart() });
        if (recipe.withFP && recipe.prefixes.frontPanel.isNotEmpty())
            entries.push_back ({ XfpEntryName (recipe), XfrontPanelPart() });

        return Xzip (entries);
    }

    //==============================================================================
    // Recovery file: CRC-32 of bytes 4.., boot ID high, boot ID low, payload.
    inline Bytes XrecoveryFile (int bootID, const Bytes& payload, bool wrongCrc = false)
    {
        Bytes bytes (4);
        bytes.push_back ((unsigned char) (bootID >> 8));
        bytes.push_back ((unsigned char) bootID);
        XappendBytes (bytes, payload);
        XputBE32 (bytes, 0, XzlibCrc (0, bytes.data() + 4, bytes.size() - 4) ^ (wrongCrc ? 1u : 0u));
        return bytes;
    }

    constexpr uint32 C_qspiSize = 33554432;

    // The combined layout: B, boot image, 32 MiB of QSPI, R, root file system, N, network part.
    // Streamed to the file (the QSPI bytes are made chunk by chunk), the CRC taken by zlib.
    struct XCombinedLayout
    {
        int bootID = 0x5020;
        Bytes boot, root, network;
        uint32 qspiSeed = 21;

        int64 bootSizeOffset() const    { return 6; }
        int64 rootSizeOffset() const    { return 10 + (int64) boot.size() + C_qspiSize; }
        int64 networkSizeOffset() const { return rootSizeOffset() + 4 + (int64) root.size(); }
        int64 length() const            { return networkSizeOffset() + 4 + (int64) network.size(); }
    };

    inline void XwriteCombinedRecoveryFile (const File& file, const XCombinedLayout& layout)
    {
        file.deleteFile();
        FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());

        uint32 crc = 0;
        auto put = [&] (const unsigned char* bytes, size_t count)
        {
            crc = XzlibCrc (crc, bytes, count);
            ASSERT_TRUE (out.write (bytes, count));
        };
        auto putSize = [&] (size_t size)
        {
            Bytes field (4);
            XputBE32 (field, 0, (uint32) size);
            put (field.data(), 4);
        };

        ASSERT_TRUE (out.write ("\0\0\0\0", 4));
        const unsigned char bootID[2] = { (unsigned char) (layout.bootID >> 8), (unsigned char) layout.bootID };
        put (bootID, 2);
        putSize (layout.boot.size());
        put (layout.boot.data(), layout.boot.size());

        Bytes chunk (1 << 20);
        for (uint64 done = 0; done < C_qspiSize; done += chunk.size())
        {
            for (size_t i = 0; i < chunk.size(); ++i)
                chunk[i] = XpatternByte (done + i, layout.qspiSeed);
            put (chunk.data(), chunk.size());
        }

        putSize (layout.root.size());
        put (layout.root.data(), layout.root.size());
        putSize (layout.network.size());
        put (layout.network.data(), layout.network.size());

        Bytes crcField (4);
        XputBE32 (crcField, 0, crc);
        ASSERT_TRUE (out.setPosition (0));
        ASSERT_TRUE (out.write (crcField.data(), 4));
        out.flush();
        ASSERT_TRUE (out.getStatus().wasOk());
    }

    // Whether a loaded QSPI part holds exactly the bytes the generator made for it.
    inline bool XisQspiPattern (const unsigned char* bytes, uint32 size, uint32 seed)
    {
        if (bytes == nullptr || size != C_qspiSize)
            return false;
        for (uint64 i = 0; i < size; ++i)
            if (bytes[i] != XpatternByte (i, seed))
                return false;
        return true;
    }

    // Rewrites 4 bytes of a file in place (big-endian value).
    inline void XpatchBE32 (const File& file, int64 offset, uint32 value)
    {
        FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (out.setPosition (offset));
        Bytes field (4);
        XputBE32 (field, 0, value);
        ASSERT_TRUE (out.write (field.data(), 4));
    }

    inline void XresizeFile (const File& file, int64 length)
    {
        if (length < file.getSize())
        {
            FileOutputStream out (file);
            ASSERT_TRUE (out.openedOk());
            ASSERT_TRUE (out.setPosition (length));
            ASSERT_TRUE (out.truncate().wasOk());
        }
        else
        {
            FileOutputStream out (file);
            ASSERT_TRUE (out.openedOk());
            for (int64 i = file.getSize(); i < length; ++i)
                ASSERT_TRUE (out.writeByte ((char) 0x5A));
        }
    }
}
