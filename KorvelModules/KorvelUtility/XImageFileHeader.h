#pragma once

#include "KorvelJuceCoreHeader.h"

/*  What the first bytes of an image file say: its kind and the size of its picture (for a GIF the
    first image, which may differ from the logical screen), read from the header alone, every
    length checked against the bytes there are. Nothing is decoded, so bytes from outside (a
    picture in a project, a device logo) can be measured without handing them to a decoder. */
class XImageFileHeader
{
public:
    XImageFileHeader() = delete;

    enum Kind
    {
        C_unknown = 0,
        C_png,
        C_jpeg,
        C_gif
    };

    // Unknown (and 0 by 0) when the bytes do not start a well-formed image of a known kind.
    static Kind XreadImageSize (const void* data, size_t size, int& width, int& height);

    // Where the first image of a GIF file lies and how to read it. The walk checks every length
    // against the bytes there are; the code size is the one the format allows (2 to 8).
    struct GIFImageInfo
    {
        int width = 0;
        int height = 0;
        bool interlaced = false;
        size_t paletteOffset = 0;
        int paletteCount = 0;
        int transparent = -1;
        int minimumCodeSize = 0;
        size_t dataOffset = 0;
    };

    static bool XfindFirstGIFImage (const uint8* bytes, size_t size, GIFImageInfo& info);
};
