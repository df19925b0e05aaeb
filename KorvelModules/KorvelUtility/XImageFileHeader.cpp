#include "KorvelJuceCoreHeader.h"
#include "KorvelUtility/XImageFileHeader.h"
#include <cstring>

namespace
{
    inline int ximageHeaderLittle16 (const uint8* p) noexcept   { return p[0] | (p[1] << 8); }
    inline int ximageHeaderBig16 (const uint8* p) noexcept      { return (p[0] << 8) | p[1]; }
    inline uint32 ximageHeaderBig32 (const uint8* p) noexcept
    {
        return ((uint32) p[0] << 24) | ((uint32) p[1] << 16) | ((uint32) p[2] << 8) | (uint32) p[3];
    }
}

XImageFileHeader::Kind XImageFileHeader::XreadImageSize (const void* data, size_t size, int& width, int& height)
{
    width = 0;
    height = 0;
    if (data == nullptr || size < 4)
        return C_unknown;
    const auto* bytes = static_cast<const uint8*> (data);

    // PNG: the signature, then the IHDR chunk, which the format puts first.
    if (bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G')
    {
        static const uint8 signature[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
        if (size < 24 || memcmp (bytes, signature, 8) != 0 || memcmp (bytes + 12, "IHDR", 4) != 0)
            return C_unknown;
        const uint32 w = ximageHeaderBig32 (bytes + 16);
        const uint32 h = ximageHeaderBig32 (bytes + 20);
        if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu)
            return C_unknown;
        width = (int) w;
        height = (int) h;
        return C_png;
    }

    // JPEG: the segments up to the first start-of-frame, which holds the size. Anything but a
    // marker where one belongs, a second start of image, an end or the scan before a frame ends
    // the walk: libjpeg would stop there too, or read past bytes this walk does not see.
    if (bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
    {
        if (size < 24)
            return C_unknown;
        size_t pos = 2;
        for (;;)
        {
            if (pos >= size || bytes[pos] != 0xFF)
                return C_unknown;
            while (pos < size && bytes[pos] == 0xFF)
                ++pos;
            if (pos >= size)
                return C_unknown;
            const uint8 marker = bytes[pos++];
            if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01)
                continue;   // markers without a length
            if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA || marker == 0x00)
                return C_unknown;
            if (pos + 2 > size)
                return C_unknown;
            const int length = ximageHeaderBig16 (bytes + pos);
            if (length < 2 || pos + (size_t) length > size)
                return C_unknown;
            const bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (startOfFrame)
            {
                if (length < 8)
                    return C_unknown;
                height = ximageHeaderBig16 (bytes + pos + 3);
                width = ximageHeaderBig16 (bytes + pos + 5);
                if (width == 0 || height == 0)
                {
                    width = height = 0;
                    return C_unknown;
                }
                return C_jpeg;
            }
            pos += (size_t) length;
        }
    }

    if (bytes[0] == 'G' && bytes[1] == 'I' && bytes[2] == 'F')
    {
        GIFImageInfo info;
        if (! XfindFirstGIFImage (bytes, size, info))
            return C_unknown;
        width = info.width;
        height = info.height;
        return C_gif;
    }

    return C_unknown;
}

bool XImageFileHeader::XfindFirstGIFImage (const uint8* bytes, size_t size, GIFImageInfo& info)
{
    if (size < 13 || (memcmp (bytes, "GIF87a", 6) != 0 && memcmp (bytes, "GIF89a", 6) != 0))
        return false;
    if (ximageHeaderLittle16 (bytes + 6) == 0 || ximageHeaderLittle16 (bytes + 8) == 0)
        return false;

    size_t pos = 13;
    if ((bytes[10] & 0x80) != 0)
    {
        info.paletteOffset = pos;
        info.paletteCount = 2 << (bytes[10] & 7);
        pos += (size_t) info.paletteCount * 3;
        if (pos > size)
            return false;
    }

    while (pos < size)
    {
        const uint8 introducer = bytes[pos++];
        if (introducer == ';')
            return false;   // the trailer before any image

        if (introducer == '!')
        {
            if (pos >= size)
                return false;
            const uint8 label = bytes[pos++];
            bool first = true;
            for (;;)
            {
                if (pos >= size)
                    return false;
                const size_t length = bytes[pos++];
                if (length == 0)
                    break;
                if (pos + length > size)
                    return false;
                // The graphic control extension: its flag bit 0 names a transparent colour.
                if (label == 0xF9 && first && length >= 4 && (bytes[pos] & 1) != 0)
                    info.transparent = bytes[pos + 3];
                first = false;
                pos += length;
            }
            continue;
        }

        if (introducer != ',')
            continue;   // stray bytes between blocks are passed over, as decoders do

        if (pos + 9 > size)
            return false;
        info.width = ximageHeaderLittle16 (bytes + pos + 4);
        info.height = ximageHeaderLittle16 (bytes + pos + 6);
        const uint8 flags = bytes[pos + 8];
        pos += 9;
        if (info.width == 0 || info.height == 0)
            return false;
        info.interlaced = (flags & 0x40) != 0;
        if ((flags & 0x80) != 0)
        {
            info.paletteOffset = pos;
            info.paletteCount = 2 << (flags & 7);
            pos += (size_t) info.paletteCount * 3;
            if (pos > size)
                return false;
        }
        if (pos >= size)
            return false;
        info.minimumCodeSize = bytes[pos];
        if (info.minimumCodeSize < 2 || info.minimumCodeSize > 8)
            return false;
        info.dataOffset = pos + 1;
        return true;
    }
    return false;
}
