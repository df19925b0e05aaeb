#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XKorvelBitmapFile.h"
#include "FuzzCheck.h"
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// The wall controller's logo from outside input. The first byte chooses what the rest is:
// - even: the bytes of an image file (PNG, JPEG, GIF, cut, with any header) read into a logo
//   bitmap of the 112 × 112 canvas, from a file and from memory, and into a key label's 128 × 24
//   canvas. Whatever the bytes: no crash or sanitizer report; both reads agree; a read that
//   succeeds gives exactly width × height / 8 bytes from a header whose picture fits the canvas,
//   one that fails says why and leaves the bitmap as it was.
namespace
{
    void xlogoCheck (bool condition, int line = __builtin_LINE())
    {
        if (condition)
            return;
        std::fprintf (stderr, "device_logo: the check of line %d failed\n", line);
        std::abort();
    }

    const File& xlogoFuzzFile()
    {
        static const File file = File::getSpecialLocation (File::tempDirectory)
                                     .getNonexistentChildFile ("device-logo-fuzz", ".img");
        return file;
    }

    MemoryBlock xlogoSentinel()
    {
        MemoryBlock block (13, false);
        for (int i = 0; i < 13; ++i)
            static_cast<uint8*> (block.getData())[i] = (uint8) (0xA5 ^ i);
        return block;
    }

    void xcheckImageBytes (const uint8_t* data, size_t size)
    {
        struct Canvas { int width, height; };
        for (const Canvas canvas : { Canvas { 112, 112 }, Canvas { 128, 24 } })
        {
            MemoryBlock bitmap = xlogoSentinel();
            String message;
            const bool read = XKorvelBitmapFile::XconvertImageData (data, size, "fuzz", bitmap, canvas.width, canvas.height, message);

            int width = 0, height = 0;
            const auto kind = XKorvelBitmapFile::XreadImageSize (data, size, width, height);
            if (read)
            {
                xlogoCheck (bitmap.getSize() == (size_t) (canvas.width * canvas.height / 8));
                xlogoCheck (kind != XKorvelBitmapFile::KorvelImageFileUnknown);
                xlogoCheck (width >= 1 && height >= 1 && width <= canvas.width && height <= canvas.height);
                xlogoCheck (message.isEmpty());
            }
            else
            {
                xlogoCheck (bitmap == xlogoSentinel());
                xlogoCheck (message.isNotEmpty());
            }

            // The decoder alone never gives a picture of another size than its header's.
            const Image picture = XKorvelBitmapFile::XdecodeImage (data, size, canvas.width, canvas.height);
            if (picture.isValid())
                xlogoCheck (picture.getWidth() == width && picture.getHeight() == height);
            xlogoCheck (picture.isValid() == read);

            if (canvas.width != 112)
                continue;

            // The same bytes as a file give the same answer.
            const File& file = xlogoFuzzFile();
            xlogoCheck (file.replaceWithData (data, size) || size == 0);
            if (size == 0)
                file.create();
            MemoryBlock fromFile = xlogoSentinel();
            String fileMessage;
            const bool readFile = XKorvelBitmapFile::xloadPNGImageFileToKorvelBitmap (file.getFullPathName(), fromFile,
                                                                                        canvas.width, canvas.height, fileMessage);
            xlogoCheck (readFile == read);
            xlogoCheck (fromFile == bitmap);
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    if ((data[0] & 1) == 0)
        xcheckImageBytes (data + 1, size - 1);
    return 0;
}
