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

    // Where the renderer's medium quality reads the source for one output pixel: the source
    // pixel and the 1/256 step towards the next one.
    struct XSample
    {
        int index;
        int fraction;
    };

    // The samples of `count` output pixels whose centres map to `first` .. `end` (in source
    // pixels, `end` one output pixel past the last): 24.8 fixed point stepped by whole counts
    // with the remainder carried, half a pixel back to the pixel corners, as the software
    // renderer steps a span. Matching its steps keeps the pictures identical to its drawing.
    void xsampleSpan (float first, float end, int count, std::vector<XSample>& samples)
    {
        const int from = (int) (first * 256.0f);
        const int to = (int) (end * 256.0f);
        int step = (to - from) / count;
        int remainder = (to - from) % count;
        int carry = remainder;
        int position = from - 128;
        if (carry <= 0)
        {
            carry += count;
            remainder += count;
            --step;
        }
        carry -= count;

        samples.resize ((size_t) count);
        for (auto& sample : samples)
        {
            sample = { position >> 8, position & 255 };
            carry += remainder;
            position += step;
            if (carry > 0)
            {
                carry -= count;
                ++position;
            }
        }
    }

    // Each byte of the pixel: the four neighbours weighted by their overlap in 1/256 steps,
    // rounded. The weights add up to one, so four equal neighbours (most of a page) give
    // themselves.
    forcedinline void xblendFour (uint8* out, const uint8* src, int stride, int lineStride, int fx, int fy) noexcept
    {
        uint32 corners[4];
        memcpy (corners, src, 4);
        memcpy (corners + 1, src + stride, 4);
        memcpy (corners + 2, src + lineStride, 4);
        memcpy (corners + 3, src + lineStride + stride, 4);
        if (corners[0] == corners[1] && corners[0] == corners[2] && corners[0] == corners[3])
        {
            memcpy (out, corners, 4);
            return;
        }

        const auto w00 = (uint32) ((256 - fx) * (256 - fy));
        const auto w10 = (uint32) (fx * (256 - fy));
        const auto w11 = (uint32) (fx * fy);
        const auto w01 = (uint32) ((256 - fx) * fy);
        const uint8* below = src + lineStride;
        for (int b = 0; b < 4; ++b)
            out[b] = (uint8) ((256 * 128 + w00 * src[b] + w10 * src[stride + b] + w11 * below[stride + b] + w01 * below[b]) >> 16);
    }

    forcedinline void xblendTwo (uint8* out, const uint8* src, int offset, int fraction) noexcept
    {
        for (int b = 0; b < 4; ++b)
            out[b] = (uint8) ((128 + (uint32) (256 - fraction) * src[b] + (uint32) fraction * src[offset + b]) >> 8);
    }

    /*  Fills the runs of an edge table with the source scaled by a pure scale: each output pixel
        bilinear at its centre, the edges of the source clamped, the pixel laid over the cleared
        destination at the run's coverage. The samples of a run depend only on where it starts
        and how long it is (a scale moves no row sideways and no column up or down), so the
        runs, which repeat from row to row, reuse their samples. */
    class XMediumScaleFill
    {
    public:
        XMediumScaleFill (const Image::BitmapData& source, const Image::BitmapData& destination, const AffineTransform& scale)
            : src (source), dst (destination), inverse (scale.inverted()), maxX (source.width - 1), maxY (source.height - 1)
        {
            jassert (scale.mat01 == 0.0f && scale.mat10 == 0.0f);
        }

        void setEdgeTableYPos (int y) noexcept
        {
            currentY = y;
            line = dst.getLinePointer (y);
        }

        // A lone pixel is laid over at its coverage; a run only when it is visibly partial.
        void handleEdgeTablePixel (int x, int level) noexcept    { xfillRun (x, 1, level); }
        void handleEdgeTablePixelFull (int x) noexcept           { xfillRun (x, 1, 256); }
        void handleEdgeTableLine (int x, int width, int level) noexcept    { xfillRun (x, width, level < 0xfe ? level : 256); }

    private:
        struct XRun
        {
            int x, width;
            std::vector<XSample> columns;
        };

        const std::vector<XSample>& xcolumnsOf (int x, int width, float first, float end)
        {
            for (const auto& run : runs)
                if (run.x == x && run.width == width)
                    return run.columns;
            runs.push_back ({ x, width, {} });
            xsampleSpan (first, end, width, runs.back().columns);
            return runs.back().columns;
        }

        // `alpha` 256 puts the pixels down as they are (the destination is clear).
        void xfillRun (int x, int width, int alpha) noexcept
        {
            float x1 = (float) x + 0.5f, y1 = (float) currentY + 0.5f;
            float x2 = x1 + (float) width, y2 = y1;
            inverse.transformPoints (x1, y1, x2, y2);
            const auto& columns = xcolumnsOf (x, width, x1, x2);

            const int rowPosition = (int) (y1 * 256.0f) - 128;
            const XSample row { rowPosition >> 8, rowPosition & 255 };
            auto* out = reinterpret_cast<PixelARGB*> (line + x * dst.pixelStride);
            if (alpha == 256)
                xfillPixels<true> (columns, row, out, alpha);
            else
                xfillPixels<false> (columns, row, out, alpha);
        }

        template <bool whole>
        void xfillPixels (const std::vector<XSample>& columns, XSample row, PixelARGB* out, int alpha) noexcept
        {
            const bool inY = isPositiveAndBelow (row.index, maxY);
            const int edgeRow = row.index < 0 ? 0 : maxY;
            const int stride = src.pixelStride, lineStride = src.lineStride;
            const uint8* top = src.getLinePointer (jlimit (0, maxY, row.index));

            for (const auto& column : columns)
            {
                const bool inX = isPositiveAndBelow (column.index, maxX);
                uint8 value[4];
                if (inX && inY)
                    xblendFour (value, top + column.index * stride, stride, lineStride, column.fraction, row.fraction);
                else if (inX)
                    xblendTwo (value, src.getPixelPointer (column.index, edgeRow), stride, column.fraction);
                else if (inY)
                    xblendTwo (value, src.getPixelPointer (column.index < 0 ? 0 : maxX, row.index), lineStride, row.fraction);
                else
                    memcpy (value, top + jlimit (0, maxX, column.index) * stride, 4);

                if (whole)
                {
                    memcpy (out, value, 4);
                }
                else
                {
                    PixelARGB pixel;
                    memcpy (&pixel, value, 4);
                    out->blend (pixel, (uint32) alpha);
                }
                out = addBytesToPointer (out, dst.pixelStride);
            }
        }

        const Image::BitmapData& src;
        const Image::BitmapData& dst;
        const AffineTransform inverse;
        const int maxX, maxY;
        int currentY = 0;
        uint8* line = nullptr;
        std::vector<XRun> runs;
    };

    /*  The ARGB picture scaled to width x height, pixel for pixel what drawing it scaled with the
        medium resampling quality into a new cleared picture gives (the coverage of the scaled
        picture's outline, partial along its right edge, included), without the renderer's
        general path of a span buffer blended onto the empty picture. A page shrunk by a whole
        factor meets its source pixels exactly, so most of its pixels are plain copies. */
    Image xscaledMedium (const Image& source, int width, int height)
    {
        jassert (source.getFormat() == Image::ARGB && width > 0 && height > 0);
        const auto scale = AffineTransform::scale ((float) width / (float) source.getWidth(),
                                                   (float) height / (float) source.getHeight());
        // The renderer copies a picture of about its own size unfiltered; that case keeps to it,
        // in a picture of its own (the page picture is reused for the next page).
        if (std::abs (scale.mat00 - 1.0f) < 0.002f && std::abs (scale.mat11 - 1.0f) < 0.002f)
            return source.rescaled (width, height, Graphics::mediumResamplingQuality).createCopy();

        Image scaled (Image::ARGB, width, height, true);
        EdgeTable coverage (RectangleList<int> (scaled.getBounds()));
        {
            Path outline;
            outline.addRectangle (source.getBounds());
            coverage.clipToEdgeTable (EdgeTable (coverage.getMaximumBounds(), outline, scale));
        }

        const Image::BitmapData src (source, Image::BitmapData::readOnly);
        const Image::BitmapData dst (scaled, Image::BitmapData::writeOnly);
        XMediumScaleFill fill (src, dst, scale);
        coverage.iterate (fill);
        return scaled;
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
        picture->setImage (XPageThumbnailGridParts::xscaledMedium (page, jmax (1, pictureWidth), jmax (1, pictureHeight)));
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
