#pragma once

#include "KorvelJuceHeader.h"

/*  Turns an image file (PNG, JPEG or GIF, the content decides) into the one-bit bitmap of a
    wall controller: the image centred on a canvas of the given size, rows from the top without
    padding, 8 pixels to a byte with the first in the most significant bit, a set bit for a pixel
    whose brightest colour component is below half (see XKeyLabelBitmap::XpackImage). The key
    labels (128 × 24) and the device logo (112 × 112) both come from here.

    The file is outside input: it is read once, at most 2 MiB, and its width and height are taken
    from its header and checked against the canvas before anything is decoded, so a small file that
    declares a huge picture costs nothing. GIF files are decoded here with bounded tables; PNG
    and JPEG go through libpng and libjpeg directly, with error handlers that end the decoding
    (the framework's readers let libpng and libjpeg carry on after a fatal error). A file that cannot be
    decoded is refused, naming the file; the bitmap is then left as it was. */
struct XKorvelBitmapFile
{
    XKorvelBitmapFile() = delete;

    enum KorvelImageFileKind
    {
        KorvelImageFileUnknown = 0,
        KorvelImageFilePNG,
        KorvelImageFileJPEG,
        KorvelImageFileGIF
    };

    static constexpr int64 C_maxImageFileBytes = 2097152;
    // Canvases beyond this are no wall-controller picture: refused rather than allocated.
    static constexpr int C_maxCanvasSide = 4096;

    /*  Reads the image file at the absolute path into a canvasWidth × canvasHeight bitmap.
        Missing file: message 80 + path; over 2 MiB: message 81 + size; not an image it can
        decode: message 82 + path; wider or higher than the canvas: message 476 + "W X H".
        On failure the reason is in `message` and `bitmap` is unchanged. */
    static bool xloadPNGImageFileToKorvelBitmap (const String& path, MemoryBlock& bitmap, int canvasWidth, int canvasHeight, String& message);

    /*  The same for the bytes of a file already in memory; `name` is the file named in the
        messages. */
    static bool XconvertImageData (const void* data, size_t size, const String& name, MemoryBlock& bitmap,
                                   int canvasWidth, int canvasHeight, String& message);

    /*  The kind of image the bytes hold and the size of the picture their decoder makes (for a
        GIF the first image, which may differ from the logical screen), read from the header
        alone; Unknown when the bytes do not start a well-formed image of a known kind. */
    static KorvelImageFileKind XreadImageSize (const void* data, size_t size, int& width, int& height);

    /*  Decodes the bytes; an invalid image when they cannot be decoded or the picture would be
        wider than maxWidth or higher than maxHeight. */
    static Image XdecodeImage (const void* data, size_t size, int maxWidth, int maxHeight);

private:
    static Image xpictureOf (const uint8* samples, int width, int height, int channels);
    static Image xdecodePNG (const uint8* bytes, size_t size, int width, int height);
    static Image xdecodeGIF (const uint8* bytes, size_t size);
    static Image xdecodeJPEG (const uint8* bytes, size_t size, int width, int height);
};
