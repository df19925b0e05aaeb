#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIThumb.h"

class XControlDisplay;

/*  The grid of page pictures that the page-selection screens show: one picture per page at a
    fifth of the page size, the page name under it and a pointer thumb over it whose data is the
    page's position in the list. The grid owns the pictures, names and thumbs and puts them on the
    screen it is made for; the pages are only painted and asked for their names. */
class XPageThumbnailGrid
{
public:
    explicit XPageThumbnailGrid (Component& screen) : host (screen) {}
    ~XPageThumbnailGrid();

    // Replaces the grid: each page that exists painted into a width x height picture (its
    // children included) and shown scaled, with a thumb owned by `owner`. An absent or empty list
    // leaves the grid empty; false then (nothing to lay out).
    bool XfillFromPages (XGUIComponent* owner, Array<XControlDisplay*>* pages, int width, int height, Colour nameColour);
    // Lays the pictures out in rows from 20, 20 for a screen of the width and gives the height
    // the screen needs; -1 when there is nothing to lay out.
    int XlayoutGrid (int screenWidth);

    int XgetPictureWidth() const noexcept       { return pictureWidth; }
    int XgetPictureHeight() const noexcept      { return pictureHeight; }
    int XgetCount() const noexcept              { return pictures.size(); }
    ImageComponent* XgetPicture (int index) const noexcept    { return pictures[index]; }
    Label* XgetName (int index) const noexcept                { return names[index]; }
    XGUIThumb* XgetThumb (int index) const noexcept           { return thumbs[index]; }

private:
    void xclear();

    Component& host;
    OwnedArray<XGUIThumb> thumbs;
    OwnedArray<ImageComponent> pictures;
    OwnedArray<Label> names;
    Colour thumbColour { Colours::grey.withAlpha (0.2f) };
    int pictureWidth = 0;
    int pictureHeight = 0;

    JUCE_DECLARE_NON_COPYABLE (XPageThumbnailGrid)
};
