#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIViewImage.h"
#include "BinaryData.h"

namespace XGUIViewImage
{
    MemoryBlock* XchooseImageData (bool hasData, MemoryBlock* data, const std::function<bool()>& loadByName)
    {
        if (hasData && data != nullptr && data->getSize() > 0)
            return data;
        if (loadByName && loadByName() && data != nullptr && data->getSize() > 0)
            return data;
        return nullptr;
    }

    void XloadImage (const MemoryBlock* data, Image& image, int& imageWidth, int& imageHeight)
    {
        image = Image();
        ImageCache::releaseUnusedImages();

        if (data != nullptr && data->getSize() > 0)
        {
            image = ImageCache::getFromMemory (data->getData(), (int) jmin (data->getSize(), (size_t) std::numeric_limits<int>::max()));
        }
        else
        {
            int size = 0;
            if (const char* blank = BinaryData::getNamedResource ("BlankImage_png", size))
                image = ImageCache::getFromMemory (blank, size);
        }
        imageWidth = image.isValid() ? image.getWidth() : 0;
        imageHeight = image.isValid() ? image.getHeight() : 0;
    }
}
