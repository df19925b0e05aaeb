#pragma once

#include "KorvelJuceHeader.h"
#include <functional>

/*  The picture of an image button, page button, image element or page background, taken from
    the bytes its model holds. Those bytes come from panel and project files and from image files
    the user picks: outside input. Their size is read from the header and checked before anything
    is decoded, and they are decoded by the project's own bounded readers (XKorvelBitmapFile), never
    by the framework's GIF reader, which walks past its tables on hostile bytes. */
namespace XGUIViewImage
{
    // No picture of the panels is wider or higher than this; a header that declares more is
    // refused before decoding, so a file of a few bytes cannot ask for gigabytes of pixels.
    constexpr int C_maxPictureSide = 8192;

    // The bytes to show: the model's own when it has some; else those it loads by its picture's
    // name (when that succeeds); else null, which shows the blank embedded picture.
    MemoryBlock* XchooseImageData (bool hasData, MemoryBlock* data, const std::function<bool()>& loadByName);

    /*  Lets the old picture go (and the image cache its unused entries), then decodes the bytes,
        or the embedded "BlankImage_png" when there are none, and stores the pixel size. Bytes that
        are no picture, cannot be decoded or declare more than maxSide pixels a side leave an
        invalid image of size 0 × 0 and a warning in the log; false then. */
    bool XloadImage (const MemoryBlock* data, Image& image, int& imageWidth, int& imageHeight, int maxSide = C_maxPictureSide);

    /*  The decoding step of XloadImage for bytes anywhere in memory (no blank picture for none):
        the picture, or an invalid image and a warning in the log. */
    bool XdecodePicture (const void* data, size_t size, Image& image, int& imageWidth, int& imageHeight, int maxSide = C_maxPictureSide);
}
