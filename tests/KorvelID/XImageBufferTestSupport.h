#pragma once

#include "KorvelJuceHeader.h"
#include "XConfigImageTestSupport.h"
#include <gtest/gtest.h>
#include <unistd.h>

// Bytes, digests and files for the tests of the byte images (3rd-party tables, schematic and
// panel texts, mini-panel tables).
namespace korvelimagetest
{
    using Bytes = std::vector<unsigned char>;

    // The MD5 digest of no bytes.
    inline const String C_emptyDigest ("d41d8cd98f00b204e9800998ecf8427e");

    inline Bytes Xtext (const String& text)  { return Xbytes (text.toRawUTF8(), text.getNumBytesAsUTF8()); }

    // Computed here, apart from the images' own hash.
    inline String XmD5 (const Bytes& bytes)  { return MD5 (bytes.data(), bytes.size()).toHexString(); }

    // A file of `length` bytes that costs no disk: all but its first byte is a hole.
    inline void XmakeSparseFile (const File& file, int64 length)
    {
        ASSERT_TRUE (file.replaceWithText ("x"));
        ASSERT_EQ (::truncate (file.getFullPathName().toRawUTF8(), (off_t) length), 0);
    }

    // Fills an image's text buffer through its create operation.
    template <typename Image>
    void XfillText (Image& image, unsigned char* (Image::*create) (unsigned int), const String& text)
    {
        const size_t size = text.getNumBytesAsUTF8();
        auto* buffer = (image.*create) ((unsigned int) size);
        ASSERT_NE (buffer, nullptr);
        std::memcpy (buffer, text.toRawUTF8(), size);
    }

    // An image's bytes through its get operation.
    template <typename Image, typename Size>
    Bytes XbytesOf (Image& image, unsigned char* (Image::*get) (Size&))
    {
        Size size = 0;
        auto* bytes = (image.*get) (size);
        return Xbytes (bytes, (size_t) size);
    }
}
