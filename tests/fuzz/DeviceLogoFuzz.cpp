#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelDevice/XVawenDevice.h"
#include "KorvelDataModel/KorvelDrawingComponent/XPictureData.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XKorvelBitmapFile.h"
#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XVawenDeviceGUIComponent.h"
#include "FuzzGUI.h"
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// The wall controller's logo from outside input. The first byte chooses what the rest is:
// - even: the bytes of an image file (PNG, JPEG, GIF, cut, with any header) read into a logo
//   bitmap of the 112 × 112 canvas, from a file and from memory, and into a key label's 128 × 24
//   canvas. Whatever the bytes: no crash or sanitizer report; both reads agree; a read that
//   succeeds gives exactly width × height / 8 bytes from a header whose picture fits the canvas,
//   one that fails says why and leaves the bitmap as it was.
// - odd: a card size (two bytes), then the text of a project file's LOGO_DATA attribute, read
//   into a Vawen wall controller made by the factory as the device reads it, and its card
//   painted at that size. Whatever the text: a logo the text does not give stays as it was, and
//   the card's logo area shows exactly the set bits of the first 1568 bytes the logo holds, in
//   the columns and rows the card's size allows, on the card's body colour.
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

    bool xlogoBit (const MemoryBlock& logo, int index)
    {
        const size_t byte = (size_t) index / 8;
        return byte < logo.getSize() && (static_cast<const uint8*> (logo.getData())[byte] & (0x80 >> (index % 8))) != 0;
    }

    void xcheckLogoPaint (const uint8_t* data, size_t size)
    {
        xstartViewsOnce();
        const int width = 100 + (size > 0 ? data[0] : 0) % 201;
        const int height = 70 + (size > 1 ? data[1] : 0) % 231;
        const size_t skip = jmin (size, (size_t) 2);

        // The attribute's text: every byte one character, as the XML reader hands them over.
        String text;
        for (size_t i = skip; i < size; ++i)
            text += String::charToString ((juce_wchar) data[i]);

        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (701021, nullptr, nullptr));
        auto* device = dynamic_cast<XVawenDevice*> (made.get());
        xlogoCheck (device != nullptr);
        device->XsetAutoMapToPhysicalDevice (false);

        auto& logo = device->XgetLogoMemoryBlock();
        logo = xlogoSentinel();
        if (! XPictureData::XdecodeMemoryBlock (text, logo, "device_logo"))
            xlogoCheck (logo == xlogoSentinel());
        xlogoCheck ((int64) logo.getSize() <= XPictureData::C_maxPictureBytes);

        XVawenDeviceGUIComponent card (dynamic_cast<XComponent*> (made.get()));
        card.XobjectInitialize();
        card.setSize (width, height);
        auto paintCard = [&card, width, height]
        {
            Image painted (Image::ARGB, width, height, true, SoftwareImageType());
            Graphics g (painted);
            card.paint (g);
            return painted;
        };
        const Image picture = paintCard();
        if (logo.isEmpty())
            return;

        // Without the logo: outside its area the card looks the same.
        MemoryBlock kept;
        kept.swapWith (logo);
        const Image bare = paintCard();
        kept.swapWith (logo);

        const auto area = XVawenDeviceGUIComponent::XgetLogoArea (width, height);
        const uint32 body = card.XgetBaseColour().getARGB();
        const Image::BitmapData pixels (picture, Image::BitmapData::readOnly);
        const Image::BitmapData barePixels (bare, Image::BitmapData::readOnly);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (! area.contains (x, y))
                    xlogoCheck (pixels.getPixelColour (x, y) == barePixels.getPixelColour (x, y));
        for (int y = area.getY(); y < jmin (area.getBottom(), height); ++y)
            for (int x = area.getX(); x < jmin (area.getRight(), width); ++x)
            {
                const int column = x - area.getX();
                const int row = y - area.getY();
                const bool set = column < XVawenDeviceGUIComponent::C_logoSide && row < XVawenDeviceGUIComponent::C_logoSide
                                 && xlogoBit (logo, row * XVawenDeviceGUIComponent::C_logoSide + column)
                                 && row * XVawenDeviceGUIComponent::C_logoSide + column < XVawenDeviceGUIComponent::C_logoBytes * 8;
                const uint32 shown = pixels.getPixelColour (x, y).getARGB();
                xlogoCheck (shown == (set ? 0xFF000000u : body));
            }
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    if ((data[0] & 1) == 0)
        xcheckImageBytes (data + 1, size - 1);
    else
        xcheckLogoPaint (data + 1, size - 1);
    return 0;
}
