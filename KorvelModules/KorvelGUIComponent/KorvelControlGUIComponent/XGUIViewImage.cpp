/*
 * Picks the bytes of a view's picture and turns them into an image with its pixel size.
 * XchooseImageData yields the block to show or null, which XloadImage takes as the request for the
 * blank picture; other bytes go on to XdecodePicture, which checks the header before it decodes.
 */
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIViewImage.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XKorvelBitmapFile.h"
#include "KorvelUtility/XLogger.h"
#include "BinaryData.h"

namespace XGUIViewImage
{
    MemoryBlock* XchooseImageData (bool hasData, MemoryBlock* data, const std::function<bool()>& loadByName)
    {
        if (hasData && data != nullptr && data->getSize() > 0)
            return data;
        // The block is tested again because the load is expected to fill the very block data
        // points to; a load that reports success but leaves it empty still gives null.
        if (loadByName && loadByName() && data != nullptr && data->getSize() > 0)
            return data;
        return nullptr;
    }

    bool XloadImage (const MemoryBlock* data, Image& image, int& imageWidth, int& imageHeight, int maxSide)
    {
        if (data != nullptr && data->getSize() > 0)
            return XdecodePicture (data->getData(), data->getSize(), image, imageWidth, imageHeight, maxSide);

        // The old picture is dropped first, since the cache frees just those entries that nobody
        // else still holds.
        image = Image();
        ImageCache::releaseUnusedImages();

        // The embedded blank picture is the program's own: the framework's cache may hold it.
        int size = 0;
        if (const char* blank = BinaryData::getNamedResource ("BlankImage_png", size))
            image = ImageCache::getFromMemory (blank, size);
        imageWidth = image.isValid() ? image.getWidth() : 0;
        imageHeight = image.isValid() ? image.getHeight() : 0;
        return image.isValid();
    }

    bool XdecodePicture (const void* data, size_t size, Image& image, int& imageWidth, int& imageHeight, int maxSide)
    {
        image = Image();
        // Zeroed up front so that each early return below leaves size 0 × 0 beside the invalid
        // image.
        imageWidth = 0;
        imageHeight = 0;
        ImageCache::releaseUnusedImages();
        if (data == nullptr || size == 0)
            return false;

        int width = 0, height = 0;
        if (XKorvelBitmapFile::XreadImageSize (data, size, width, height) == XKorvelBitmapFile::KorvelImageFileUnknown)
        {
            XLogger::Xlog (XLogLevelWarning, "XGUIViewImage::XloadImage: " + String ((int64) size)
                                                 + " bytes that are no PNG, JPEG or GIF picture");
            return false;
        }
        // XdecodeImage applies the same limit but returns an invalid image without a reason;
        // testing here lets the log give the size. With maxSide 8192, a side of 8192 passes and
        // 8193 is refused.
        if (width > maxSide || height > maxSide)
        {
            XLogger::Xlog (XLogLevelWarning, "XGUIViewImage::XloadImage: a picture of " + String (width) + " X " + String (height)
                                                 + " is refused: more than " + String (maxSide) + " pixels a side");
            return false;
        }
        image = XKorvelBitmapFile::XdecodeImage (data, size, maxSide, maxSide);
        if (! image.isValid())
        {
            XLogger::Xlog (XLogLevelWarning, "XGUIViewImage::XloadImage: the picture of " + String (width) + " X " + String (height)
                                                 + " cannot be decoded");
            return false;
        }
        imageWidth = image.getWidth();
        imageHeight = image.getHeight();
        return true;
    }
}
