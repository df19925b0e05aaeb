#pragma once

#include "KorvelJuceGraphicsHeader.h"

class XBaseContainer;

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

/*  The DXF drawing writer: the singleton that exports document containers as DXF files, holds
    the drawing origin of the container being drawn, and offers the entity primitives that the
    model's drawing code calls on the open stream. Every primitive takes the handle counter's
    value as its entity handle and then raises it, and returns false as soon as the stream
    refuses a write.

    A file is the five embedded templates around the ENTITIES section the model draws and the
    image definitions at the end of OBJECTS; each picture of the drawing is saved as a PNG file
    in the folder "<name>_images" beside it. Every text is written in UTF-8, and the header
    declares a version of the format (AC1021) whose text is UTF-8 whatever its code page says, so
    a reader takes a picture path with letters beyond ASCII as written. The file is written as
    "temp_<file name>" beside the target and renamed over it in one step only when every byte
    reached it, so a failed export leaves an earlier drawing as it was. No value line is ever NaN or infinite, and the
    integer coordinates are computed without overflow. Message thread only; one export at a time. */
class XDxfDocWriter
{
public:
    static XDxfDocWriter* XgetInstance() noexcept    { return &C_SingletonDXF; }
    // The singleton's set-up hook: nothing to set up.
    static void XsingletonInitialization() noexcept {}

    // All document containers of the list in one file at the target (entries that are not
    // document containers are left out). False for an empty list and whenever the file could not
    // be written completely and moved into place; the reason is logged.
    bool XsaveDXF (Array<XBaseContainer*>& containers, const File& target);
    // Each document container in a file of its own, folders[i] + names[i] (each export starts
    // again at handle 1000 and x 50). One failing file does not stop the others; true only when
    // every document container's file was written (false for an empty list).
    bool XsaveDXF (Array<XBaseContainer*>& containers, StringArray folders, StringArray names);
    // The full paths of the files that the last XsaveDXF could not write (none for an empty list).
    const StringArray& XgetFailedTargets() const noexcept    { return failedTargets; }

    // Folder of the current target with its trailing separator, and its name without extension.
    String filePath;
    String fileName;
    // x of the origin of the next document container: 50 between exports.
    int nextContainerX = C_firstContainerX;
    static constexpr int C_firstContainerX = 50;
    static constexpr int C_containerOriginY = 50;
    static constexpr int C_containerGap = 50;
    static constexpr unsigned int C_firstHandle = 1000;

    // Origin of the container whose children are being drawn (set by the container's drawing).
    int containerOriginX = 0;
    int containerOriginY = 0;

    // One line each: a line feed, then the value.
    static bool XwriteString (FileOutputStream* stream, const String& text);
    static bool XwriteInt (FileOutputStream* stream, int value);
    // Six significant digits ("%g"); NaN is written as 0 and an infinity as the largest float of
    // its sign, so that every value line is a finite number.
    static bool XwriteFloat (FileOutputStream* stream, float value);

    // The text line of an MTEXT entity: every character as "\U+" and four hex digits. A
    // character that four digits cannot hold (above U+FFFF) or that is no character (a
    // surrogate) is written as U+FFFD, the replacement character, never as a different one.
    static bool XwriteUnicode (FileOutputStream* stream, const String& text);

    // Registers a picture under the counter's value as its handle (the counter then goes up by one).
    // A name registered twice gets two entries. The entry is owned by the writer until the export ends.
    ImageInfo* XaddImage (const String& imageName, unsigned int& handle);
    const OwnedArray<ImageInfo>& XgetImages() const noexcept    { return images; }
    // Ends an export: the registered pictures are forgotten.
    void XsingletonCleanup();
    // One IMAGEDEF per registered picture whose data exists, each picture's bytes saved as they are
    // in filePath + fileName + "_images/" + name + ".png" (a picture that cannot be saved does not
    // stop the export). Of a name only its last "/" part is used, line ends made "_", and the
    // definition's path names that same file.
    bool XwriteImageData (FileOutputStream* stream);
    static bool XwriteImageInfo (FileOutputStream* stream, int pixelWidth, int pixelHeight, ImageInfo image,
                                 const String& relativePath);

    // The section lines the writer puts around the templates.
    static bool XwriteEntitiesHead (FileOutputStream* stream);
    static bool XwriteEndsec (FileOutputStream* stream);
    static bool XwriteEof (FileOutputStream* stream);

    static bool XwriteLine (FileOutputStream* stream, unsigned int& handle, Point<int> from, Point<int> to, unsigned int colour);
    // The line thickness is not part of the entity.
    static bool XwriteLine (FileOutputStream* stream, unsigned int& handle, Point<int> from, Point<int> to, int thickness,
                            unsigned int colour);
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
    // The outline of the triangle in the box whose top-left corner is given: with `tipLeft` its tip is
    // the middle of the box's left edge and its base the right edge; otherwise the tip is on the right.
    // Four vertices, the last one repeating the first.
    static bool XwriteTriangle (FileOutputStream* stream, unsigned int& handle, Point<int> corner, int width, int height,
                                bool tipLeft, unsigned int colour);
    // The same triangle, solid.
    static bool XwriteFillTriangle (FileOutputStream* stream, unsigned int& handle, Point<int> corner, int width, int height,
                                    bool tipLeft, unsigned int colour);
    static bool XwriteString (FileOutputStream* stream, unsigned int& handle, const String& text, Point<int> corner,
                              int width, int height, float textHeight, KorvelDXFStringAlignment alignment, unsigned int colour);

    // The colour value that means "no colour": the entity gets no group 420.
    static constexpr unsigned int C_noColour = 0xFF000000u;

private:
    XDxfDocWriter() = default;

    bool xsaveOneFile (Array<XBaseContainer*>& containers, const File& target);

    OwnedArray<ImageInfo> images;
    StringArray failedTargets;

    static XDxfDocWriter C_SingletonDXF;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDxfDocWriter)
};
