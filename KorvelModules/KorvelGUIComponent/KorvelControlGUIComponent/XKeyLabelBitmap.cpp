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
    const int bytesPerRow = jmax (0, width) / 8;
    const int rows = jmax (0, height);
    bitmap.setSize ((size_t) (bytesPerRow * rows), false);
    bitmap.fillWith (0);

    if (! picture.isValid())
        return;

    const Image::BitmapData pixels (picture, Image::BitmapData::readOnly);
    auto* out = static_cast<uint8*> (bitmap.getData());
    for (int y = 0; y < rows; ++y)
    {
        for (int x = 0; x < bytesPerRow * 8; ++x)
        {
            const int px = x - x0;
            const int py = y - y0;
            if (px < 0 || py < 0 || px >= picture.getWidth() || py >= picture.getHeight())
                continue;
            if (pixels.getPixelColour (px, py).getBrightness() < 0.5f)
                out[y * bytesPerRow + x / 8] |= (uint8) (0x80 >> (x % 8));
        }
    }
}

void XKeyLabelBitmap::XdrawBitmap (Graphics& g, const void* data, size_t size)
{
    RectangleList<int> pixels;
    xforEachSetBit (data, size, [&pixels] (int x, int y) { pixels.addWithoutMerging ({ x, y, 1, 1 }); });
    g.fillRectList (pixels);
}
