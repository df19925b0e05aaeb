#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XPageThumbnailGrid.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XControlDisplay.h"

namespace XPageThumbnailGridParts
{
    // Transparent black is all bytes zero: cleared line by line, which costs a fraction of
    // filling the picture through a graphics context.
    void xclearToTransparent (Image& picture)
    {
        Image::BitmapData pixels (picture, Image::BitmapData::writeOnly);
        for (int y = 0; y < pixels.height; ++y)
            zeromem (pixels.getLinePointer (y), (size_t) (pixels.width * pixels.pixelStride));
    }
}

XPageThumbnailGrid::~XPageThumbnailGrid()
{
    xclear();
}

void XPageThumbnailGrid::xclear()
{
    // The thumbs go before the pictures they lie over.
    thumbs.clear();
    pictures.clear();
    names.clear();
}

bool XPageThumbnailGrid::XfillFromPages (XGUIComponent* owner, Array<XControlDisplay*>* pages, int width, int height,
                                         Colour nameColour)
{
    // One page-sized picture serves every page in turn; only its scaled copy is kept.
    Image page (Image::ARGB, jmax (1, width), jmax (1, height), true);
    pictureWidth = (int) (width * 0.2);
    pictureHeight = (int) (height * 0.2);
    xclear();

    if (pages == nullptr || pages->isEmpty())
        return false;

    for (int i = 0; i < pages->size(); ++i)
    {
        auto* display = pages->getUnchecked (i);
        if (display == nullptr)
            continue;

        XPageThumbnailGridParts::xclearToTransparent (page);
        {
            Graphics g (page);
            display->paintEntireComponent (g, false);
        }

        auto* picture = pictures.add (new ImageComponent());
        picture->setImage (page.rescaled (jmax (1, pictureWidth), jmax (1, pictureHeight), Graphics::mediumResamplingQuality));
        host.addAndMakeVisible (picture);

        auto* name = names.add (new Label());
        name->setText (display->XgetDataModelContainerName(), dontSendNotification);
        name->setJustificationType (Justification::centred);
        name->setFont (Font (XLookAndFeel::C_fontSizeLarge, Font::plain));
        name->setColour (Label::textColourId, nameColour);
        host.addAndMakeVisible (name);

        auto* thumb = thumbs.add (new XGUIThumb (KorvelThumbPointer, thumbColour, pictureWidth, pictureHeight, owner));
        thumb->XsetThumbData (i);
        host.addAndMakeVisible (thumb);
    }
    return true;
}

int XPageThumbnailGrid::XlayoutGrid (int screenWidth)
{
    if (thumbs.isEmpty() || pictures.size() != thumbs.size())
        return -1;

    int x = 20;
    int y = 20;
    for (int j = 0; j < thumbs.size(); ++j)
    {
        auto* thumb = thumbs[j];
        auto* picture = pictures[j];
        auto* name = names[j];
        if (thumb == nullptr || picture == nullptr || name == nullptr)
            continue;

        picture->setBounds (x, y, pictureWidth, pictureHeight);
        name->setBounds (x, y + pictureHeight, pictureWidth, 20);
        thumb->XsetPosition (x, y);

        // A new row when a further picture would not leave its 20-pixel margin.
        if (screenWidth < x + 2 * pictureWidth + 40)
        {
            y += pictureHeight + 20;
            x = 20;
        }
        else
        {
            x += pictureWidth + 20;
        }
    }
    return y + pictureHeight + 20;
}
