/*
 * Converts between pictures and packed one-bit rows: XpackImage writes the bits for a canvas of
 * any size, while XdrawBitmap reads them back with the fixed 128 × 24 layout, through
 * xforEachSetBit.
 */
#include "KorvelGUIComponent/KorvelControlGUIComponent/XKeyLabelBitmap.h"

namespace
{
    // Calls the function for every set bit of the bytes that belong to one picture.
    template <typename Function>
    void xforEachSetBit (const void* data, size_t size, Function&& function)
    {
        if (data == nullptr)
            return;

        const auto* bytes = static_cast<const uint8*> (data);
        const size_t count = jmin (size, (size_t) XKeyLabelBitmap::C_byteCount);
        for (size_t index = 0; index < count; ++index)
        {
            const uint8 byte = bytes[index];
            if (byte == 0)
                continue;
            // Byte 17 is row 1, column 8; its bit 3 (mask 0x10) is therefore the pixel (11, 1).
            const int row = (int) (index / XKeyLabelBitmap::C_bytesPerRow);
            const int column = (int) (index % XKeyLabelBitmap::C_bytesPerRow) * 8;
            for (int bit = 0; bit < 8; ++bit)
                if ((byte & (0x80 >> bit)) != 0)
                    function (column + bit, row);
        }
    }
}

void XKeyLabelBitmap::XpackImage (const Image& picture, int x0, int y0, int width, int height, MemoryBlock& bitmap)
{
    const int64 canvasWidth = jmax (0, width);
    // Rounded down to whole bytes: a 10 × 3 canvas has 30 pixels, so 24 bits or 3 bytes are kept.
    const int64 bitCount = canvasWidth * jmax (0, height) / 8 * 8;
    bitmap.setSize ((size_t) (bitCount / 8), false);
    bitmap.fillWith (0);

    if (! picture.isValid() || bitCount == 0)
        return;

    const Image::BitmapData pixels (picture, Image::BitmapData::readOnly);
    auto* out = static_cast<uint8*> (bitmap.getData());
    // The loops cover just the overlap of canvas and picture, so a negative offset crops the
    // picture's top or left. The far edges are summed in 64 bits so that a large offset cannot
    // overflow.
    const int top = jmax (0, y0);
    const int bottom = (int) jmin ((int64) height, (int64) y0 + picture.getHeight());
    const int left = jmax (0, x0);
    const int right = (int) jmin (canvasWidth, (int64) x0 + picture.getWidth());
    for (int y = top; y < bottom; ++y)
    {
        for (int x = left; x < right; ++x)
        {
            const int64 bit = y * canvasWidth + x;
            // Bit numbers only grow along this walk, so the first one past the stored bytes ends
            // the whole job.
            if (bit >= bitCount)
                return;
            if (pixels.getPixelColour (x - x0, y - y0).getBrightness() < 0.5f)
                out[bit / 8] |= (uint8) (0x80 >> (bit % 8));
        }
    }
}

void XKeyLabelBitmap::XdrawBitmap (Graphics& g, const void* data, size_t size)
{
    RectangleList<int> pixels;
    // Each pixel is visited once, so the rectangles cannot overlap and the costly merging is not
    // needed.
    xforEachSetBit (data, size, [&pixels] (int x, int y) { pixels.addWithoutMerging ({ x, y, 1, 1 }); });
    g.fillRectList (pixels);
}
