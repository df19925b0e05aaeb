#pragma once

#include "KorvelJuceGraphicsHeader.h"

// MTEXT attachment points of the middle row.
enum KorvelDXFStringAlignment : int
{
    KorvelDXFStringMiddleLeft = 4,
    KorvelDXFStringMiddleCentre = 5,
    KorvelDXFStringMiddleRight = 6
};

/*  One picture of a drawing: registered with the writer before an IMAGE entity refers to it. The
    data block is not owned; without one the picture is the embedded resource of that name. */
struct ImageInfo
{
    String name;
    unsigned int handle = 0;
    MemoryBlock* imageData = nullptr;
};

/*  The DXF drawing writer: the singleton that holds the drawing origin of the container being
    drawn, and the entity primitives that the model's drawing code calls on the open stream.
    Every primitive takes the handle counter's value as its entity handle and then raises it,
    and returns false as soon as the stream refuses a write. This is the part that the object
    model draws with; the export writers' own subsystem adds the export of whole files with
    their templates and images and the other primitives. */
class XDxfDocWriter
{
public:
    static XDxfDocWriter* XgetInstance() noexcept    { return &C_SingletonDXF; }

    // Origin of the container whose children are being drawn (set by the container's drawing).
    int containerOriginX = 0;
    int containerOriginY = 0;

    // One line each: a line feed, then the value.
    static bool XwriteString (FileOutputStream* stream, const String& text);
    static bool XwriteInt (FileOutputStream* stream, int value);
    static bool XwriteFloat (FileOutputStream* stream, float value);

    // The text line of an MTEXT entity: every character as "\U+" and four hex digits.
    static bool XwriteUnicode (FileOutputStream* stream, const String& text);

    // Registers a picture under the counter's value as its handle (the counter then goes up by one).
    // A name registered twice gets two entries. The entry is owned by the writer until the export ends.
    ImageInfo* XaddImage (const String& imageName, unsigned int& handle);
    const OwnedArray<ImageInfo>& XgetImages() const noexcept    { return images; }
    // Ends an export: the registered pictures are forgotten.
    void XsingletonCleanup();

    static bool XwriteLine (FileOutputStream* stream, unsigned int& handle, Point<int> from, Point<int> to, unsigned int colour);
    // One open polyline through the points in list order.
    static bool XwriteLines (FileOutputStream* stream, unsigned int& handle, Array<Point<int>> points, unsigned int colour);
    // The picture scaled to the box width (never enlarged), centred across the box, its top on the box's top.
    static bool XwriteImage (FileOutputStream* stream, unsigned int& handle, Point<int> corner, int width, int height,
                             ImageInfo image);
    static bool XwriteRectangle (FileOutputStream* stream, unsigned int& handle, Point<int> corner, int width, int height,
                                 unsigned short cornerRadius, unsigned int colour);
    static bool XwriteRectangle (FileOutputStream* stream, unsigned int& handle, Point<int> corner, int width, int height,
                                 unsigned int colour);
    static bool XwriteFillRectangle (FileOutputStream* stream, unsigned int& handle, Point<int> corner, int width, int height,
                                     unsigned short cornerRadius, unsigned int colour);
    static bool XwriteFillRectangle (FileOutputStream* stream, unsigned int& handle, Point<int> corner, int width, int height,
                                     unsigned int colour);
    // The ellipse inscribed in the box whose top-left corner is given, its major axis along the
    // longer side. The line thickness is not part of the entity.
    static bool XwriteEllipse (FileOutputStream* stream, unsigned int& handle, Point<int> corner, int width, int height,
                               unsigned int colour);
    static bool XwriteEllipse (FileOutputStream* stream, unsigned int& handle, Point<int> corner, int width, int height,
                               int thickness, unsigned int colour);
    // A solid fill of the ellipse inscribed in the box, tied to the outline entity whose handle is
    // `boundaryHandle` (the fill's own handle comes from the counter).
    static bool XwriteFillEllipse (FileOutputStream* stream, unsigned int& handle, unsigned int boundaryHandle, Point<int> corner,
                                   int width, int height, unsigned int colour);
    // A solid triangle in the box whose top-left corner is given: with `tipLeft` its tip is the middle of
    // the box's left edge and its base the right edge; otherwise the tip is on the right.
    static bool XwriteFillTriangle (FileOutputStream* stream, unsigned int& handle, Point<int> corner, int width, int height,
                                    bool tipLeft, unsigned int colour);
    static bool XwriteString (FileOutputStream* stream, unsigned int& handle, const String& text, Point<int> corner,
                              int width, int height, float textHeight, KorvelDXFStringAlignment alignment, unsigned int colour);

    // The colour value that means "no colour": the entity gets no group 420.
    static constexpr unsigned int C_noColour = 0xFF000000u;

private:
    XDxfDocWriter() = default;

    OwnedArray<ImageInfo> images;

    static XDxfDocWriter C_SingletonDXF;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDxfDocWriter)
};
