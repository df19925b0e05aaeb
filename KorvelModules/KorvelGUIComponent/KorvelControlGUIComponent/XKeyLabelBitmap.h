#pragma once

#include "KorvelJuceHeader.h"

/*  The 1-bit label picture of a wall-controller key: 128 × 24 pixels, 8 pixels to a byte with the
    leftmost pixel in the most significant bit, rows from the top with no padding (16 bytes a row,
    384 bytes in all); a set bit is a dark pixel.

    The bytes come back from the panel file, where a damaged attribute can give any length: the
    drawing reads only the bytes that are there and never more than one picture's worth. */
struct XKeyLabelBitmap
{
    XKeyLabelBitmap() = delete;

    static constexpr int C_width = 128;
    static constexpr int C_height = 24;
    static constexpr int C_bytesPerRow = C_width / 8;
    static constexpr int C_byteCount = C_bytesPerRow * C_height;   // 384

    /*  Packs a width × height bitmap from a picture placed with its top left corner at (x0, y0):
        the canvas is walked row by row, each row from the left, one bit per pixel with no padding
        between rows, the first pixel of each group of 8 in the most significant bit. A pixel is
        set when it lies on the picture and the picture's pixel there has a brightness (its
        brightest colour component) below 0.5. The block gets width × height / 8 bytes (integer
        division: the last width × height mod 8 pixels are not stored); its contents are replaced. */
    static void XpackImage (const Image& picture, int x0, int y0, int width, int height, MemoryBlock& bitmap);

    /*  Draws every set bit of the bytes as a 1 × 1 rectangle in the current colour at (column,
        row), from (0, 0) of the context. Bytes past one picture are not read; a short block
        draws the rows and bits it has. */
    static void XdrawBitmap (Graphics& g, const void* data, size_t size);
};
