#pragma once

#include "KorvelJuceGraphicsHeader.h"

// MTEXT attachment points of the middle row.
enum KorvelDXFStringAlignment : int
{
    KorvelDXFStringMiddleLeft = 4,
    KorvelDXFStringMiddleCentre = 5,
    KorvelDXFStringMiddleRight = 6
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

    static bool XwriteLine (FileOutputStream* stream, unsigned int& handle, Point<int> from, Point<int> to, unsigned int colour);
    static bool XwriteRectangle (FileOutputStream* stream, unsigned int& handle, Point<int> corner, int width, int height,
                                 unsigned short cornerRadius, unsigned int colour);
    static bool XwriteRectangle (FileOutputStream* stream, unsigned int& handle, Point<int> corner, int width, int height,
                                 unsigned int colour);
    static bool XwriteFillRectangle (FileOutputStream* stream, unsigned int& handle, Point<int> corner, int width, int height,
                                     unsigned short cornerRadius, unsigned int colour);
    static bool XwriteFillRectangle (FileOutputStream* stream, unsigned int& handle, Point<int> corner, int width, int height,
                                     unsigned int colour);
    static bool XwriteString (FileOutputStream* stream, unsigned int& handle, const String& text, Point<int> corner,
                              int width, int height, float textHeight, KorvelDXFStringAlignment alignment, unsigned int colour);

    // The colour value that means "no colour": the entity gets no group 420.
    static constexpr unsigned int C_noColour = 0xFF000000u;

private:
    XDxfDocWriter() = default;

    static XDxfDocWriter C_SingletonDXF;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDxfDocWriter)
};
