#pragma once

#include "KorvelJuceHeader.h"
#include <functional>

/*  The picture of an image button or page button, taken from the bytes its model holds. */
namespace XGUIViewImage
{
    // The bytes to show: the model's own when it has some; else those it loads by its picture's
    // name (when that succeeds); else null, which shows the blank embedded picture.
    MemoryBlock* XchooseImageData (bool hasData, MemoryBlock* data, const std::function<bool()>& loadByName);

    // Lets the old picture go (and the image cache its unused entries), then decodes the bytes,
    // or the embedded "BlankImage_png" when there are none, and stores the pixel size.
    void XloadImage (const MemoryBlock* data, Image& image, int& imageWidth, int& imageHeight);
}
