#include "KorvelGUIComponent/KorvelControlGUIComponent/XKorvelBitmapFile.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XKeyLabelBitmap.h"
#include "KorvelUtility/XImageFileHeader.h"
#include "KorvelUtility/XLiteral.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <png.h>

// Helpers of this file only, named so that no other file of a unity batch can clash with them.
namespace KorvelBitmapFileReading
{
    constexpr XLiteralID C_fileNotFoundMessage = 80;
    constexpr XLiteralID C_fileTooLargeMessage = 81;
    constexpr XLiteralID C_cannotDecodeMessage = 82;
    constexpr XLiteralID C_imageTooLargeMessage = 476;

    // A progressive JPEG of a small picture may still hold a great many scans, each of which
    // walks the whole picture again: more than this many is no picture anyone made.
    constexpr int C_maxJPEGScans = 500;

    //==============================================================================
    // Where the first image of a GIF file lies (the header reader's walk).
    using GIFImageInfo = XImageFileHeader::GIFImageInfo;

    inline bool xfindFirstGIFImage (const uint8* bytes, size_t size, GIFImageInfo& info)
    {
        return XImageFileHeader::XfindFirstGIFImage (bytes, size, info);
    }

    // The LZW codes of a GIF image's data sub-blocks, least significant bit first.
    class GIFCodeReader
    {
    public:
        GIFCodeReader (const uint8* data, size_t dataSize, size_t offset) noexcept
            : bytes (data), size (dataSize), pos (offset)
        {
        }

        // The next code of the width, or -1 when the data ends.
        int xnext (int width) noexcept
        {
            while (bitCount < width)
            {
                if (blockLeft == 0)
                {
                    if (ended || pos >= size)
                        return -1;
                    blockLeft = bytes[pos++];
                    if (blockLeft == 0)
                    {
                        ended = true;
                        return -1;
                    }
                }
                if (pos >= size)
                    return -1;
                bits |= (uint32) bytes[pos++] << bitCount;
                bitCount += 8;
                --blockLeft;
            }
            const int code = (int) (bits & ((1u << width) - 1));
            bits >>= width;
            bitCount -= width;
            return code;
        }

    private:
        const uint8* bytes;
        size_t size;
        size_t pos;
        size_t blockLeft = 0;
        uint32 bits = 0;
        int bitCount = 0;
        bool ended = false;
    };

    //==============================================================================
    // libjpeg reports a fatal error by calling error_exit, which must not return: this one jumps
    // back to the decoder's call, which then gives up on the picture.
    struct JPEGErrorManager
    {
        jpeg_error_mgr manager;
        std::jmp_buf jump;
    };

    void xjpegErrorExit (j_common_ptr info)
    {
        std::longjmp (reinterpret_cast<JPEGErrorManager*> (info->err)->jump, 1);
    }

    void xjpegQuietMessage (j_common_ptr)
    {
    }

    void xjpegCountScans (j_common_ptr info)
    {
        auto* decompress = reinterpret_cast<j_decompress_ptr> (info);
        if (decompress->input_scan_number > C_maxJPEGScans)
            std::longjmp (reinterpret_cast<JPEGErrorManager*> (info->err)->jump, 1);
    }

    /*  Decodes the JPEG bytes into rows of RGB triples. Only plain data lives in this frame, so the
        jump from an error handler skips no destructor. False on any error or when the picture is
        not of the expected size. */
    bool xdecodeJPEGRows (jpeg_decompress_struct& info, JPEGErrorManager& errors, jpeg_progress_mgr& progress,
                          const uint8* bytes, size_t size, int width, int height, uint8* rgb)
    {
        if (setjmp (errors.jump) != 0)
            return false;

        jpeg_mem_src (&info, bytes, (unsigned long) size);
        info.progress = &progress;
        if (jpeg_read_header (&info, TRUE) != JPEG_HEADER_OK)
            return false;
        if ((int) info.image_width != width || (int) info.image_height != height)
            return false;

        info.out_color_space = JCS_RGB;
        info.scale_num = 1;
        info.scale_denom = 1;
        if (! jpeg_start_decompress (&info))
            return false;
        if ((int) info.output_width != width || (int) info.output_height != height || info.output_components != 3)
            return false;

        while ((int) info.output_scanline < height)
        {
            JSAMPROW row = rgb + (size_t) info.output_scanline * (size_t) width * 3;
            if (jpeg_read_scanlines (&info, &row, 1) != 1)
                return false;
        }
        jpeg_finish_decompress (&info);
        return true;
    }

    //==============================================================================
    // libpng reports errors through these: the error jumps back to the decoder's call (libpng's
    // own jump buffer), warnings are dropped.
    struct PNGSource
    {
        const uint8* bytes;
        size_t size;
        size_t pos;
    };

    void xpngError (png_structp png, png_const_charp)
    {
        png_longjmp (png, 1);
    }

    void xpngWarning (png_structp, png_const_charp)
    {
    }

    // Feeds libpng from memory; asking for bytes past the end is an error, never a short read.
    void xpngRead (png_structp png, png_bytep data, png_size_t length)
    {
        auto* source = static_cast<PNGSource*> (png_get_io_ptr (png));
        if (source == nullptr || length > source->size - source->pos)
            png_error (png, "cut");
        memcpy (data, source->bytes + source->pos, length);
        source->pos += length;
    }

    /*  Decodes the PNG bytes into rows of RGBA (straight alpha), as the framework's reader does
        (16-bit samples stripped, palettes, grey and transparency expanded, no gamma applied).
        Only plain data lives in this frame, so the jump from the error handler skips no
        destructor. False on any error or when the picture is not of the expected size. */
    bool xdecodePNGRows (png_structp png, png_infop info, PNGSource& source, int width, int height, png_bytepp rows)
    {
        if (setjmp (png_jmpbuf (png)) != 0)
            return false;

        png_set_read_fn (png, &source, xpngRead);
        png_set_user_limits (png, (png_uint_32) width, (png_uint_32) height);
        png_read_info (png, info);

        png_uint_32 w = 0, h = 0;
        int bitDepth = 0, colourType = 0, interlace = 0;
        png_get_IHDR (png, info, &w, &h, &bitDepth, &colourType, &interlace, nullptr, nullptr);
        if ((int) w != width || (int) h != height)
            return false;

        if (bitDepth == 16)
            png_set_strip_16 (png);
        if (colourType == PNG_COLOR_TYPE_PALETTE || bitDepth < 8 || png_get_valid (png, info, PNG_INFO_tRNS) != 0)
            png_set_expand (png);
        if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb (png);
        png_set_filler (png, 0xFF, PNG_FILLER_AFTER);
        png_set_interlace_handling (png);
        png_read_update_info (png, info);
        if (png_get_rowbytes (png, info) != (size_t) width * 4)
            return false;

        png_read_image (png, rows);
        png_read_end (png, nullptr);
        return true;
    }
}


// The picture of rows of RGB (3 channels) or RGBA (4, straight alpha) samples; a picture with
// alpha is stored premultiplied, as the framework's readers store it.
Image XKorvelBitmapFile::xpictureOf (const uint8* samples, int width, int height, int channels)
{
    Image picture (channels == 4 ? Image::ARGB : Image::RGB, width, height, false, SoftwareImageType());
    const Image::BitmapData pixels (picture, Image::BitmapData::writeOnly);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const uint8* p = samples + ((size_t) y * (size_t) width + (size_t) x) * (size_t) channels;
            pixels.setPixelColour (x, y, Colour (p[0], p[1], p[2], channels == 4 ? p[3] : (uint8) 0xFF));
        }
    return picture;
}

//==============================================================================
XKorvelBitmapFile::KorvelImageFileKind XKorvelBitmapFile::XreadImageSize (const void* data, size_t size, int& width, int& height)
{
    // The kinds are listed in the same order.
    return static_cast<KorvelImageFileKind> (XImageFileHeader::XreadImageSize (data, size, width, height));
}

//==============================================================================
Image XKorvelBitmapFile::xdecodeGIF (const uint8* bytes, size_t size)
{
    KorvelBitmapFileReading::GIFImageInfo info;
    if (! KorvelBitmapFileReading::xfindFirstGIFImage (bytes, size, info))
        return {};

    // Colours of the palette; indices the file gives no colour for are black.
    Colour colours[256];
    for (int i = 0; i < 256; ++i)
    {
        if (i < info.paletteCount)
        {
            const uint8* rgb = bytes + info.paletteOffset + (size_t) i * 3;
            colours[i] = Colour (rgb[0], rgb[1], rgb[2]);
        }
        else
        {
            colours[i] = Colours::black;
        }
    }
    if (info.transparent >= 0)
        colours[info.transparent] = Colours::transparentBlack;

    // The rows in the order the data gives them: interlaced pictures in four passes.
    std::vector<int> rows;
    rows.reserve ((size_t) info.height);
    if (info.interlaced)
    {
        static const int starts[4] = { 0, 4, 2, 1 };
        static const int steps[4] = { 8, 8, 4, 2 };
        for (int pass = 0; pass < 4; ++pass)
            for (int y = starts[pass]; y < info.height; y += steps[pass])
                rows.push_back (y);
    }
    else
    {
        for (int y = 0; y < info.height; ++y)
            rows.push_back (y);
    }

    Image picture (Image::ARGB, info.width, info.height, true, SoftwareImageType());
    const int64 pixelCount = (int64) info.width * info.height;
    int64 written = 0;
    auto emit = [&] (int index)
    {
        if (written >= pixelCount)
            return;
        const int x = (int) (written % info.width);
        const int y = rows[(size_t) (written / info.width)];
        picture.setPixelAt (x, y, colours[index & 0xFF]);
        ++written;
    };

    // LZW with a table of at most 4096 entries. Every entry's prefix is an older entry, so the
    // walk back from any code ends within the table's size; a code the table does not hold yet
    // (other than the next one) ends the data.
    constexpr int maxCodes = 4096;
    std::vector<uint16> prefix ((size_t) maxCodes, 0);
    std::vector<uint8> suffix ((size_t) maxCodes, 0);
    std::vector<uint8> stack ((size_t) maxCodes + 1, 0);
    const int clearCode = 1 << info.minimumCodeSize;
    const int endCode = clearCode + 1;
    for (int i = 0; i < clearCode; ++i)
        suffix[(size_t) i] = (uint8) i;

    KorvelBitmapFileReading::GIFCodeReader reader (bytes, size, info.dataOffset);
    int codeSize = info.minimumCodeSize + 1;
    int next = clearCode + 2;
    int previous = -1;

    while (written < pixelCount)
    {
        const int code = reader.xnext (codeSize);
        if (code < 0 || code == endCode)
            break;
        if (code == clearCode)
        {
            codeSize = info.minimumCodeSize + 1;
            next = clearCode + 2;
            previous = -1;
            continue;
        }
        if (previous < 0)
        {
            if (code >= clearCode)
                break;
            emit (code);
            previous = code;
            continue;
        }
        if (code > next || (code == next && next >= maxCodes))
            break;

        // The string of the code (of the previous code when the code is the one being made).
        size_t depth = 0;
        int walk = code < next ? code : previous;
        while (walk >= clearCode && depth < (size_t) maxCodes)
        {
            stack[depth++] = suffix[(size_t) walk];
            walk = prefix[(size_t) walk];
        }
        const uint8 first = (uint8) walk;
        stack[depth++] = first;
        while (depth > 0)
            emit (stack[--depth]);
        if (code == next)
            emit (first);

        if (next < maxCodes)
        {
            prefix[(size_t) next] = (uint16) previous;
            suffix[(size_t) next] = first;
            ++next;
            if (next == (1 << codeSize) && codeSize < 12)
                ++codeSize;
        }
        previous = code;
    }
    return picture;
}

Image XKorvelBitmapFile::xdecodePNG (const uint8* bytes, size_t size, int width, int height)
{
    std::vector<uint8> rgba ((size_t) width * (size_t) height * 4, 0);
    std::vector<png_bytep> rows ((size_t) height);
    for (size_t y = 0; y < rows.size(); ++y)
        rows[y] = rgba.data() + y * (size_t) width * 4;

    png_structp png = png_create_read_struct (PNG_LIBPNG_VER_STRING, nullptr, KorvelBitmapFileReading::xpngError, KorvelBitmapFileReading::xpngWarning);
    if (png == nullptr)
        return {};
    png_infop info = png_create_info_struct (png);
    if (info == nullptr)
    {
        png_destroy_read_struct (&png, nullptr, nullptr);
        return {};
    }

    KorvelBitmapFileReading::PNGSource source { bytes, size, 0 };
    const bool decoded = KorvelBitmapFileReading::xdecodePNGRows (png, info, source, width, height, rows.data());
    png_destroy_read_struct (&png, &info, nullptr);
    if (! decoded)
        return {};

    return xpictureOf (rgba.data(), width, height, 4);
}

Image XKorvelBitmapFile::xdecodeJPEG (const uint8* bytes, size_t size, int width, int height)
{
    std::vector<uint8> rgb ((size_t) width * (size_t) height * 3, 0);

    jpeg_decompress_struct info;
    KorvelBitmapFileReading::JPEGErrorManager errors;
    jpeg_progress_mgr progress;
    zerostruct (info);
    zerostruct (progress);
    info.err = jpeg_std_error (&errors.manager);
    errors.manager.error_exit = KorvelBitmapFileReading::xjpegErrorExit;
    errors.manager.output_message = KorvelBitmapFileReading::xjpegQuietMessage;
    progress.progress_monitor = KorvelBitmapFileReading::xjpegCountScans;

    if (setjmp (errors.jump) != 0)
        return {};   // the creation itself failed: nothing to destroy
    jpeg_create_decompress (&info);

    const bool decoded = KorvelBitmapFileReading::xdecodeJPEGRows (info, errors, progress, bytes, size, width, height, rgb.data());
    jpeg_destroy_decompress (&info);
    if (! decoded)
        return {};

    return xpictureOf (rgb.data(), width, height, 3);
}

Image XKorvelBitmapFile::XdecodeImage (const void* data, size_t size, int maxWidth, int maxHeight)
{
    int width = 0, height = 0;
    const auto kind = XreadImageSize (data, size, width, height);
    if (kind == KorvelImageFileUnknown || width > maxWidth || height > maxHeight)
        return {};

    const auto* bytes = static_cast<const uint8*> (data);
    Image picture;
    switch (kind)
    {
        case KorvelImageFilePNG:    picture = xdecodePNG (bytes, size, width, height); break;
        case KorvelImageFileJPEG:   picture = xdecodeJPEG (bytes, size, width, height); break;
        case KorvelImageFileGIF:    picture = xdecodeGIF (bytes, size); break;
        case KorvelImageFileUnknown:
        default:                    break;
    }

    // The decoders read the same header: a picture of another size is not the one checked.
    if (! picture.isValid() || picture.getWidth() != width || picture.getHeight() != height)
        return {};
    return picture;
}

//==============================================================================
bool XKorvelBitmapFile::XconvertImageData (const void* data, size_t size, const String& name, MemoryBlock& bitmap,
                                           int canvasWidth, int canvasHeight, String& message)
{
    if (canvasWidth <= 0 || canvasHeight <= 0 || canvasWidth > C_maxCanvasSide || canvasHeight > C_maxCanvasSide)
    {
        message = "XKorvelBitmapFile::XconvertImageData: invalid canvas " + String (canvasWidth) + " X " + String (canvasHeight);
        return false;
    }
    if ((int64) size > C_maxImageFileBytes)
    {
        message = XLiteral::XgetString (KorvelBitmapFileReading::C_fileTooLargeMessage) + String ((int64) size);
        return false;
    }

    int width = 0, height = 0;
    if (XreadImageSize (data, size, width, height) == KorvelImageFileUnknown)
    {
        message = XLiteral::XgetString (KorvelBitmapFileReading::C_cannotDecodeMessage) + name;
        return false;
    }
    if (width > canvasWidth || height > canvasHeight)
    {
        message = XLiteral::XgetString (KorvelBitmapFileReading::C_imageTooLargeMessage) + String (canvasWidth) + " X " + String (canvasHeight);
        return false;
    }

    const Image picture = XdecodeImage (data, size, canvasWidth, canvasHeight);
    if (! picture.isValid())
    {
        message = XLiteral::XgetString (KorvelBitmapFileReading::C_cannotDecodeMessage) + name;
        return false;
    }

    // Centred, rounded down on both axes.
    MemoryBlock packed;
    XKeyLabelBitmap::XpackImage (picture, (canvasWidth - picture.getWidth()) / 2, (canvasHeight - picture.getHeight()) / 2,
                                 canvasWidth, canvasHeight, packed);
    bitmap.swapWith (packed);
    return true;
}

bool XKorvelBitmapFile::xloadPNGImageFileToKorvelBitmap (const String& path, MemoryBlock& bitmap, int canvasWidth, int canvasHeight, String& message)
{
    const File file = path.isNotEmpty() && File::isAbsolutePath (path) ? File (path) : File();
    if (path.isEmpty() || ! file.existsAsFile())
    {
        message = XLiteral::XgetString (KorvelBitmapFileReading::C_fileNotFoundMessage) + path;
        return false;
    }
    if (file.getSize() > C_maxImageFileBytes)
    {
        message = XLiteral::XgetString (KorvelBitmapFileReading::C_fileTooLargeMessage) + String (file.getSize());
        return false;
    }

    // Read once, never more than one byte past the limit: a file that grew since its size was
    // asked is refused by the same rule.
    FileInputStream stream (file);
    if (! stream.openedOk())
    {
        message = XLiteral::XgetString (KorvelBitmapFileReading::C_cannotDecodeMessage) + path;
        return false;
    }
    MemoryBlock contents;
    stream.readIntoMemoryBlock (contents, (ssize_t) C_maxImageFileBytes + 1);
    return XconvertImageData (contents.getData(), contents.getSize(), path, bitmap, canvasWidth, canvasHeight, message);
}
