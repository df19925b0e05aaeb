/*
 * Writes DXF drawings as text, a group code and its value on a line each. xsaveOneFile runs a
 * save: it copies fixed sections from built-in resources, lets the documents print their entities,
 * then writes the picture definitions and saves the pictures beside the drawing. The entity
 * methods share one handle counter, passed by reference, and return false at the first write that
 * fails. The picture list, the target's names and the next document's position are members that
 * last for one file, so saves on one instance must follow one another.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelUtility/XDxfDocWriter.h"
#include "KorvelDataModel/KorvelContainer/XDocumentContainer.h"
#include "KorvelUtility/XImageFileHeader.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"
#include "BinaryData.h"
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

XDxfDocWriter XDxfDocWriter::C_SingletonDXF;

namespace
{
    // One line: a line feed, then the bytes. A drawing is some hundred thousand small lines, so
    // they go to the stream's buffer without a String made for each.
    bool xline (FileOutputStream* stream, const char* text, size_t length)
    {
        // The line feed comes before the text, so the last line written stays open: the pair 0 and
        // LINE goes out as a feed, 0, a feed, LINE. Whatever is copied in after it has to begin
        // with its own line end.
        return stream != nullptr && stream->write ("\n", 1) && stream->write (text, length);
    }

    bool xline (FileOutputStream* stream, const char* text)
    {
        return xline (stream, text, std::strlen (text));
    }

    template <typename Integer>
    bool xintegerLine (FileOutputStream* stream, Integer value)
    {
        // The longest 64-bit number, -9223372036854775808, takes 20 characters, so 24 are enough.
        // to_chars writes no terminating zero, hence the length from result.ptr, and it does not
        // follow the locale.
        char digits[24];
        const auto result = std::to_chars (digits, digits + sizeof (digits), value);
        return xline (stream, digits, static_cast<size_t> (result.ptr - digits));
    }

    // A group code and its value, each a line of its own.
    bool xpair (FileOutputStream* stream, const char* code, const char* value)
    {
        return xline (stream, code) && xline (stream, value);
    }

    bool xpair (FileOutputStream* stream, const char* code, const String& value)
    {
        return xline (stream, code) && XDxfDocWriter::XwriteString (stream, value);
    }

    // Coordinates are sums of a position and a size from a project file: they are added in 64
    // bits, so a sum never wraps into a wrong coordinate.
    bool xpair (FileOutputStream* stream, const char* code, int64 value)
    {
        return xline (stream, code) && xintegerLine (stream, value);
    }

    // Needed beside the int64 form: the literal 0 converts as well to a char pointer as to int64,
    // so such a call would not compile without an exact match for int.
    bool xpair (FileOutputStream* stream, const char* code, int value)
    {
        return xline (stream, code) && xintegerLine (stream, value);
    }

    // Handles are unsigned: written in decimal however far the counter has gone.
    bool xhandle (FileOutputStream* stream, const char* code, unsigned int handle)
    {
        return xline (stream, code) && xintegerLine (stream, handle);
    }

    bool xreal (FileOutputStream* stream, const char* code, float value)
    {
        return xline (stream, code) && XDxfDocWriter::XwriteFloat (stream, value);
    }

    // The head shared by every entity: type, handle (then raised), subclass AcDbEntity, the
    // true colour unless it is "no colour", and the subclass marker of the type.
    bool xentityHead (FileOutputStream* stream, unsigned int& handle, const char* type, unsigned int colour, const char* marker)
    {
        // The entity takes the present value and the counter moves on: at 300 the entity gets 300
        // and the next one 301. A caller that wants to refer to this entity later, as
        // XwriteFillEllipse does with its boundaryHandle, has to copy the counter before this
        // call.
        const unsigned int entityHandle = handle++;

        if (! (xpair (stream, "0", type) && xhandle (stream, "5", entityHandle) && xpair (stream, "100", "AcDbEntity")))
            return false;

        // A colour goes out as one decimal number, 0xFF0000 as 16711680. For C_noColour the pair
        // is left out, and the entity then states no colour of its own.
        if (colour != XDxfDocWriter::C_noColour && ! xpair (stream, "420", static_cast<int> (colour)))
            return false;

        return xpair (stream, "100", marker);
    }

    using XPoint64 = Point<int64>;

    // The pixel size of a picture of a drawing, 0 by 0 when its bytes are no PNG, JPEG or GIF
    // picture. The size comes from the file's header: the bytes come from a project file, and
    // the framework's decoders do not survive every damaged picture (their error handlers return
    // to the libraries, which must never happen); a drawing needs no pixel of it.
    void xmeasurePicture (const void* data, size_t size, int& width, int& height)
    {
        width = height = 0;
        if (data != nullptr && size > 0)
            XImageFileHeader::XreadImageSize (data, size, width, height);
    }

    // In a hatch boundary code 72 names the kind of edge that follows: 1 a line, 2 a circular arc,
    // 3 an elliptic arc. An edge has to start where the one before it ended, or the boundary does
    // not close.
    bool xlineEdge (FileOutputStream* stream, XPoint64 from, XPoint64 to)
    {
        return xpair (stream, "72", 1) && xpair (stream, "10", from.x) && xpair (stream, "20", from.y)
            && xpair (stream, "11", to.x) && xpair (stream, "21", to.y);
    }

    // The closing 73 of 0 makes the arc run clockwise, and its angles, in degrees, then count
    // clockwise from the positive x axis: 180 is the left of the circle, 270 the top, 360 the
    // right and 450 the bottom.
    bool xarcEdge (FileOutputStream* stream, XPoint64 centre, int radius, int startAngle, int endAngle)
    {
        return xpair (stream, "72", 2) && xpair (stream, "10", centre.x) && xpair (stream, "20", centre.y)
            && xpair (stream, "40", radius) && xpair (stream, "50", startAngle) && xpair (stream, "51", endAngle)
            && xpair (stream, "73", 0);
    }

    bool xpairs (FileOutputStream* stream, std::initializer_list<std::pair<const char*, const char*>> pairs)
    {
        for (const auto& pair : pairs)
            if (! xpair (stream, pair.first, pair.second))
                return false;
        return true;
    }

    // A solid HATCH with one external boundary of `edgeCount` edges, which `edges` writes. A fill
    // that belongs to an outline entity names it as its source boundary object and is
    // associative with it.
    template <typename EdgeWriter>
    bool xsolidHatch (FileOutputStream* stream, unsigned int& handle, unsigned int colour, const char* edgeCount, EdgeWriter&& edges,
                      const unsigned int* sourceHandle = nullptr)
    {
        // edgeCount is written as given and not checked against what edges writes, so the two have
        // to agree: 8 for the rectangle, 3 for the triangle, 1 for the ellipse. With no source
        // handle the count under 97 is 0 and no 330 follows it.
        const bool hasSource = sourceHandle != nullptr;

        return xentityHead (stream, handle, "HATCH", colour, "AcDbHatch")
            && xpairs (stream, { { "10", "0.0" }, { "20", "0.0" }, { "30", "0.0" }, { "210", "0.0" }, { "220", "0.0" },
                                 { "230", "1.0" }, { "2", "SOLID" }, { "70", "1" }, { "71", "1" }, { "91", "1" },
                                 { "92", "1" }, { "93", edgeCount } })
            && edges()
            && (hasSource ? xpair (stream, "97", 1) && xhandle (stream, "330", *sourceHandle)
                          : xpair (stream, "97", 0))
            && xpair (stream, "75", hasSource ? 1 : 0)
            && xpairs (stream, { { "76", "1" }, { "98", "1" }, { "10", "0.0" }, { "20", "0.0" }, { "450", "0" }, { "451", "0" },
                                 { "460", "0.0" }, { "461", "0.0" } })
            && xpair (stream, "452", hasSource ? 0 : 1)
            && xpairs (stream, { { "462", "1.0" }, { "453", "2" }, { "463", "0.0" }, { "463", "1.0" }, { "470", "LINEAR" } });
    }

    // The centre, major axis and axis ratio of the ellipse inscribed in a box, as the ELLIPSE
    // entity and the elliptic hatch edge both give them: the major axis lies along the longer
    // side, its end point relative to the centre.
    bool xellipseAxes (FileOutputStream* stream, Point<int> corner, int width, int height)
    {
        const float w = static_cast<float> (width), h = static_cast<float> (height);
        // A box 200 wide and 100 high is wide: the major axis ends at (100, 0) from the centre and
        // the ratio is 0.5. A square takes the other branch, with the axis upright and a ratio of
        // 1. Taking the longer side as major keeps the ratio from rising above 1, which DXF does
        // not allow.
        const bool wide = width > height;
        const float major = wide ? w : h, minor = wide ? h : w;
        // A box without extent gives a circle of no size rather than a ratio of nothing.
        const float ratio = major != 0.0f ? minor / major : 1.0f;

        auto real = [stream] (const char* code, float value) { return xreal (stream, code, value); };

        // The corner is the top left of the box and y grows upwards, so the centre lies below it:
        // corner (10, 50) with 200 by 100 gives (110, 0).
        return real ("10", static_cast<float> (corner.x) + w / 2) && real ("20", static_cast<float> (corner.y) - h / 2)
            && (wide ? real ("11", w / 2) && xpair (stream, "21", "0.0")
                     : xpair (stream, "11", "0.0") && real ("21", h / 2))
            && real ("40", ratio);
    }
}

bool XDxfDocWriter::XwriteString (FileOutputStream* stream, const String& text)
{
    if (stream == nullptr)
        return false;

    // The text goes out as it stands, in UTF-8, so a line end inside it would split the value and
    // shift the pairs after it; the caller has to replace those first, as XwriteImageData does.
    return stream->write ("\n", 1) && stream->write (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

bool XDxfDocWriter::XwriteInt (FileOutputStream* stream, int value)
{
    return xintegerLine (stream, value);
}

bool XDxfDocWriter::XwriteFloat (FileOutputStream* stream, float value)
{
    // A size from a project file may reach a real as NaN or infinity, which no reader takes.
    if (std::isnan (value))
        value = 0.0f;
    else if (std::isinf (value))
        value = value > 0 ? FLT_MAX : -FLT_MAX;

    char digits[32];
    // Six significant digits: 0.125 stays 0.125 and 1234567 becomes 1.23457e+06. The largest float
    // prints as 3.40282e+38, just under its true value, so it reads back as a finite number.
    const int length = std::snprintf (digits, sizeof (digits), "%g", static_cast<double> (value));
    return length > 0 && xline (stream, digits, static_cast<size_t> (length));
}

bool XDxfDocWriter::XwriteUnicode (FileOutputStream* stream, const String& text)
{
    // Plain letters are escaped as well, so A becomes \U+0041. A backslash, a brace or a line end
    // in the text thereby loses its meaning as MTEXT formatting and cannot break the value's line.
    static constexpr char C_hexDigits[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve (static_cast<size_t> (text.length()) * 7);

    for (auto character = text.getCharPointer(); ! character.isEmpty(); ++character)
    {
        // Four digits cannot hold a character above U+FFFF: cutting its code would name another
        // character, so it becomes the replacement character, as does a lone surrogate.
        auto code = static_cast<unsigned int> (*character);
        if (code > 0xFFFFu || (code >= 0xD800u && code <= 0xDFFFu))
            code = 0xFFFDu;
        const char escape[7] = { '\\', 'U', '+', C_hexDigits[(code >> 12) & 15], C_hexDigits[(code >> 8) & 15],
                                 C_hexDigits[(code >> 4) & 15], C_hexDigits[code & 15] };
        escaped.append (escape, sizeof (escape));
    }

    return xline (stream, escaped.data(), escaped.size());
}

bool XDxfDocWriter::XwriteLine (FileOutputStream* stream, unsigned int& handle, Point<int> from, Point<int> to, unsigned int colour)
{
    return xentityHead (stream, handle, "LINE", colour, "AcDbLine")
        && xpair (stream, "10", from.x) && xpair (stream, "20", from.y)
        && xpair (stream, "11", to.x) && xpair (stream, "21", to.y);
}

bool XDxfDocWriter::XwriteLine (FileOutputStream* stream, unsigned int& handle, Point<int> from, Point<int> to, int /*thickness*/,
                                unsigned int colour)
{
    return XwriteLine (stream, handle, from, to, colour);
}

ImageInfo* XDxfDocWriter::XaddImage (const String& imageName, unsigned int& handle)
{
    // Reserves the handle of the picture's definition now, though XwriteImageInfo writes it near
    // the end of the file, so that IMAGE entities can name it under 340 beforehand. The entry
    // stays in the list until XsingletonCleanup, and the returned pointer must not be used after
    // that. The same name added twice makes two entries.
    auto* entry = images.add (new ImageInfo());
    entry->name = imageName;
    entry->handle = handle++;
    return entry;
}

void XDxfDocWriter::XsingletonCleanup()
{
    images.clear();
}

bool XDxfDocWriter::XwriteLines (FileOutputStream* stream, unsigned int& handle, Array<Point<int>> points, unsigned int colour)
{
    // The vertex count under 90 comes before the vertices and has to match them. No closed flag is
    // written, so the last point is not joined to the first.
    if (! (xentityHead (stream, handle, "LWPOLYLINE", colour, "AcDbPolyline") && xpair (stream, "90", points.size())))
        return false;

    for (const auto& point : points)
        if (! (xpair (stream, "10", point.x) && xpair (stream, "20", point.y)))
            return false;

    return true;
}

bool XDxfDocWriter::XwriteImage (FileOutputStream* stream, unsigned int& handle, Point<int> corner, int width, int /*height*/,
                                 ImageInfo image)
{
    const void* data = nullptr;
    size_t size = 0;

    if (image.imageData != nullptr)
    {
        data = image.imageData->getData();
        size = image.imageData->getSize();
    }
    else
    {
        int resourceSize = 0;
        data = BinaryData::getNamedResource (image.name.toRawUTF8(), resourceSize);
        size = data != nullptr ? static_cast<size_t> (resourceSize) : 0;
    }

    int pixelsWide = 0, pixelsHigh = 0;
    xmeasurePicture (data, size, pixelsWide, pixelsHigh);
    const float pixelWidth = static_cast<float> (pixelsWide), pixelHeight = static_cast<float> (pixelsHigh);

    // The width alone sets the scale, and a picture is shrunk but not enlarged: 200 pixels in a
    // width of 100 give 0.5, 50 pixels give 2, cut to 1. An unreadable picture has a width of 0
    // and takes 1, which avoids dividing by zero.
    float scale = pixelWidth > 0.0f ? static_cast<float> (width) / pixelWidth : 1.0f;
    if (scale > 1.0f)
        scale = 1.0f;

    // Centres the picture in the width: at x 10 and width 100, 50 pixels at scale 1 start at 35.
    // The insertion point is the lower left corner, so y goes down by the scaled height to bring
    // the top edge to the corner.
    const float insertX = static_cast<float> (corner.x) + (static_cast<float> (width) - scale * pixelWidth) / 2.0f;
    const float insertY = static_cast<float> (corner.y) - scale * pixelHeight;
    const int pixelsAcross = pixelsWide, pixelsDown = pixelsHigh;

    // Codes 11 and 22 give the size of one pixel in drawing units along x and y, hence the same
    // scale in both, which keeps the proportions. The two points under 14 and 24 span the whole
    // picture as its clip frame.
    return xentityHead (stream, handle, "IMAGE", C_noColour, "AcDbRasterImage")
        && xline (stream, "10") && XwriteFloat (stream, insertX)
        && xline (stream, "20") && XwriteFloat (stream, insertY)
        && xline (stream, "11") && XwriteFloat (stream, scale)
        && xpairs (stream, { { "21", "0.0" }, { "31", "0.0" }, { "12", "0.0" } })
        && xline (stream, "22") && XwriteFloat (stream, scale)
        && xpair (stream, "32", "0.0")
        && xpair (stream, "13", pixelsAcross) && xpair (stream, "23", pixelsDown)
        && xhandle (stream, "340", image.handle)
        && xpair (stream, "71", 1) && xpair (stream, "14", 0) && xpair (stream, "24", 0)
        && xpair (stream, "14", pixelsAcross) && xpair (stream, "24", pixelsDown);
}

bool XDxfDocWriter::XwriteRectangle (FileOutputStream* stream, unsigned int& handle, Point<int> corner, int width, int height,
                                     unsigned int colour)
{
    return XwriteRectangle (stream, handle, corner, width, height, 0, colour);
}

bool XDxfDocWriter::XwriteRectangle (FileOutputStream* stream, unsigned int& handle, Point<int> corner, int width, int height,
                                     unsigned short cornerRadius, unsigned int colour)
{
    const int64 x = corner.x, y = corner.y, w = width, h = height, r = cornerRadius;

    // Code 70 with 1 closes the outline, so the first vertex is not repeated at the end; the count
    // is 4, or 8 when the corners are rounded and take two vertices apiece.
    if (! (xentityHead (stream, handle, "LWPOLYLINE", colour, "AcDbPolyline")
           && xpair (stream, "90", r == 0 ? 4 : 8) && xpair (stream, "70", 1) && xpair (stream, "43", "0.0")))
        return false;

    auto vertex = [stream] (int64 vx, int64 vy) { return xpair (stream, "10", vx) && xpair (stream, "20", vy); };
    // A bulge is the tangent of a quarter of the arc's angle, here 22.5 degrees for a quarter
    // circle, and the minus sign makes it clockwise like the order of the vertices. It belongs to
    // the vertex before it and bends the stretch to the next one.
    auto bulge = [stream] { return xpair (stream, "42", "-0.4142135623730951"); };

    if (r == 0)
        return vertex (x, y) && vertex (x + w, y) && vertex (x + w, y - h) && vertex (x, y - h);

    // At (0, 0) with 100 by 50 and radius 10: (0, -10), (10, 0), (90, 0), (100, -10), (100, -40),
    // (90, -50), (10, -50), (0, -40). The radius is not limited here, so it must not exceed half
    // the shorter side.
    return vertex (x, y - r) && bulge() && vertex (x + r, y)
        && vertex (x + w - r, y) && bulge() && vertex (x + w, y - r)
        && vertex (x + w, y - h + r) && bulge() && vertex (x + w - r, y - h)
        && vertex (x + r, y - h) && bulge() && vertex (x, y - h + r);
}

bool XDxfDocWriter::XwriteFillRectangle (FileOutputStream* stream, unsigned int& handle, Point<int> corner, int width, int height,
                                         unsigned int colour)
{
    return XwriteFillRectangle (stream, handle, corner, width, height, 0, colour);
}

bool XDxfDocWriter::XwriteFillRectangle (FileOutputStream* stream, unsigned int& handle, Point<int> corner, int width, int height,
                                         unsigned short cornerRadius, unsigned int colour)
{
    const int64 x = corner.x, y = corner.y, w = width, h = height;
    const int r = cornerRadius;

    // The same clockwise walk as the rounded outline of XwriteRectangle, with arcs and lines in
    // turn. The count stays 8 for radius 0, where the arcs have no length.
    return xsolidHatch (stream, handle, colour, "8", [&]
    {
        return xarcEdge (stream, { x + r, y - r }, r, 180, 270)
            && xlineEdge (stream, { x + r, y }, { x + w - r, y })
            && xarcEdge (stream, { x + w - r, y - r }, r, 270, 360)
            && xlineEdge (stream, { x + w, y - r }, { x + w, y - h + r })
            && xarcEdge (stream, { x + w - r, y - h + r }, r, 360, 450)
            && xlineEdge (stream, { x + w - r, y - h }, { x + r, y - h })
            && xarcEdge (stream, { x + r, y - h + r }, r, 90, 180)
            && xlineEdge (stream, { x, y - h + r }, { x, y - r });
    });
}

bool XDxfDocWriter::XwriteEllipse (FileOutputStream* stream, unsigned int& handle, Point<int> corner, int width, int height,
                                   int /*thickness*/, unsigned int colour)
{
    return XwriteEllipse (stream, handle, corner, width, height, colour);
}

bool XDxfDocWriter::XwriteEllipse (FileOutputStream* stream, unsigned int& handle, Point<int> corner, int width, int height,
                                   unsigned int colour)
{
    // A full ellipse: parameters 0 to 2 pi.
    return xentityHead (stream, handle, "ELLIPSE", colour, "AcDbEllipse")
        && xellipseAxes (stream, corner, width, height)
        && xpair (stream, "41", "0") && xpair (stream, "42", "6.283185307179586");
}

bool XDxfDocWriter::XwriteFillEllipse (FileOutputStream* stream, unsigned int& handle, unsigned int boundaryHandle,
                                       Point<int> corner, int width, int height, unsigned int colour)
{
    // boundaryHandle is the handle of the outline entity this fill belongs to, while the hatch
    // takes a new one from the counter. Its one edge is a whole ellipse, from 0 to 360 degrees.
    return xsolidHatch (stream, handle, colour, "1", [&]
    {
        return xpair (stream, "72", 3) && xellipseAxes (stream, corner, width, height)
            && xpairs (stream, { { "50", "0.0" }, { "51", "360" }, { "73", "1" } });
    }, &boundaryHandle);
}

bool XDxfDocWriter::XwriteFillTriangle (FileOutputStream* stream, unsigned int& handle, Point<int> corner, int width, int height,
                                        bool tipLeft, unsigned int colour)
{
    // Every coordinate is written as a real, so that the tip's half height stays exact.
    const float x = static_cast<float> (corner.x), y = static_cast<float> (corner.y);
    const float w = static_cast<float> (width), h = static_cast<float> (height);
    // The corners in order round the triangle, the tip halfway down: at (0, 0) with 10 by 5 and
    // the tip left they are (0, -2.5), (10, -5) and (10, 0).
    const Point<float> corners[3] = { tipLeft ? Point<float> (x, y - h / 2) : Point<float> (x, y),
                                      tipLeft ? Point<float> (x + w, y - h) : Point<float> (x + w, y - h / 2),
                                      tipLeft ? Point<float> (x + w, y) : Point<float> (x, y - h) };

    return xsolidHatch (stream, handle, colour, "3", [&]
    {
        for (int i = 0; i < 3; ++i)
        {
            const auto from = corners[i], to = corners[(i + 1) % 3];
            if (! (xpair (stream, "72", 1) && xline (stream, "10") && XwriteFloat (stream, from.x)
                   && xline (stream, "20") && XwriteFloat (stream, from.y) && xline (stream, "11")
                   && XwriteFloat (stream, to.x) && xline (stream, "21") && XwriteFloat (stream, to.y)))
                return false;
        }
        return true;
    });
}

bool XDxfDocWriter::XwriteString (FileOutputStream* stream, unsigned int& handle, const String& text, Point<int> corner,
                                  int width, int height, float textHeight, KorvelDXFStringAlignment alignment, unsigned int colour)
{
    int64 insertX = corner.x;
    // The insertion point has to lie where the alignment attaches the text: for x 10 and width 100
    // it is 10, 60 or 110. The alignment itself goes out under 71, so the enum's values have to be
    // the attachment numbers of MTEXT.
    if (alignment == KorvelDXFStringMiddleCentre)
        insertX = static_cast<int64> (corner.x) + width / 2;
    else if (alignment == KorvelDXFStringMiddleRight)
        insertX = static_cast<int64> (corner.x) + width;

    return xentityHead (stream, handle, "MTEXT", colour, "AcDbMText")
        && xpair (stream, "10", insertX) && xpair (stream, "20", static_cast<int64> (corner.y) - height / 2)
        && xline (stream, "40") && XwriteFloat (stream, textHeight)
        && xpair (stream, "41", width) && xpair (stream, "71", static_cast<int> (alignment)) && xpair (stream, "72", 1)
        && xline (stream, "1") && XwriteUnicode (stream, text)
        && xpair (stream, "73", 1) && xpair (stream, "44", "1.0");
}

bool XDxfDocWriter::XwriteTriangle (FileOutputStream* stream, unsigned int& handle, Point<int> corner, int width, int height,
                                    bool tipLeft, unsigned int colour)
{
    const int64 x = corner.x, y = corner.y, w = width, h = height;

    // Four vertices for three corners: no closed flag is written, so the walk ends on the vertex
    // it began with, and without that one the third side would be missing.
    if (! (xentityHead (stream, handle, "LWPOLYLINE", colour, "AcDbPolyline") && xpair (stream, "90", 4)))
        return false;

    auto vertex = [stream] (int64 vx, int64 vy) { return xpair (stream, "10", vx) && xpair (stream, "20", vy); };

    if (! tipLeft)
        return vertex (x, y) && vertex (x, y - h) && vertex (x + w, y - h / 2) && vertex (x, y);

    // The tip lies on the exact half of the height, which needs a real.
    auto tip = [stream, corner, height]
    {
        return xpair (stream, "10", corner.x)
            && xreal (stream, "20", static_cast<float> (corner.y) - static_cast<float> (height) / 2.0f);
    };
    return tip() && vertex (x + w, y - h) && vertex (x + w, y) && tip();
}

//==============================================================================
bool XDxfDocWriter::XwriteEntitiesHead (FileOutputStream* stream)
{
    return xpair (stream, "0", "SECTION") && xpair (stream, "2", "ENTITIES");
}

bool XDxfDocWriter::XwriteEndsec (FileOutputStream* stream)
{
    return xpair (stream, "0", "ENDSEC");
}

bool XDxfDocWriter::XwriteEof (FileOutputStream* stream)
{
    return xpair (stream, "0", "EOF");
}

bool XDxfDocWriter::XwriteImageInfo (FileOutputStream* stream, int pixelWidth, int pixelHeight, ImageInfo image,
                                     const String& relativePath)
{
    return xpair (stream, "0", "IMAGEDEF") && xhandle (stream, "5", image.handle)
        && xpair (stream, "100", "AcDbRasterImageDef") && xpair (stream, "1", relativePath)
        && xpair (stream, "10", pixelWidth) && xpair (stream, "20", pixelHeight) && xpair (stream, "280", 1);
}

bool XDxfDocWriter::XwriteImageData (FileOutputStream* stream)
{
    // filePath and fileName are joined as they stand, so filePath has to end with its separator.
    // xsaveOneFile sets both before the writing starts.
    const String imageFolder = filePath + fileName + "_images";

    for (const auto* entry : images)
    {
        const void* data = nullptr;
        int size = 0;

        if (entry->imageData != nullptr)
        {
            data = entry->imageData->getData();
            // A picture larger than a file of this kind can hold is not a picture of a drawing.
            size = entry->imageData->getSize() <= static_cast<size_t> (std::numeric_limits<int>::max())
                       ? static_cast<int> (entry->imageData->getSize()) : 0;
        }
        else
        {
            data = BinaryData::getNamedResource (entry->name.toRawUTF8(), size);
        }

        if (data == nullptr || size <= 0)
            continue;

        int pixelWidth = 0, pixelHeight = 0;
        xmeasurePicture (data, static_cast<size_t> (size), pixelWidth, pixelHeight);

        // The path names the file that is saved, which takes only the last part of a name; a line
        // end in a name would end the path's line and break the drawing.
        const String stem = entry->name.fromLastOccurrenceOf ("/", false, false).replaceCharacters ("\r\n", "__");

        // CAD programs on every platform read the path with backslashes.
        const String relativePath = ".\\" + fileName + "_images\\" + stem + ".png";

        if (! XwriteImageInfo (stream, pixelWidth, pixelHeight, *entry, relativePath))
            return false;

        // A picture that cannot be saved is logged and does not fail the drawing, whose definition
        // of it is already written; a failed write to the drawing itself, above, ends the save.
        if (! XUtility::XsaveImage (data, size, imageFolder, stem + ".png"))
            XLogger::Xlog (XLogLevelWarning, "XDxfDocWriter::XwriteImageData: Error saving image " + imageFolder + "/" + stem + ".png");
    }
    return true;
}

//==============================================================================
bool XDxfDocWriter::XsaveDXF (Array<XBaseContainer*>& containers, const File& target)
{
    // Holds the failures of the latest call. An empty container list returns false without naming
    // a target.
    failedTargets.clear();
    if (xsaveOneFile (containers, target))
        return true;
    if (! containers.isEmpty())
        failedTargets.add (target.getFullPathName());
    return false;
}

bool XDxfDocWriter::XsaveDXF (Array<XBaseContainer*>& containers, StringArray folders, StringArray names)
{
    failedTargets.clear();
    if (containers.isEmpty())
        return false;

    bool allWritten = true;

    // folders and names run parallel to containers, so the index counts the skipped entries as
    // well. A container that is no document counts as no failure, and one failed file does not
    // keep the rest from being tried.
    for (int i = 0; i < containers.size(); ++i)
    {
        if (dynamic_cast<XDocumentContainer*> (containers[i]) == nullptr)
            continue;

        const String path = folders[i] + names[i];
        Array<XBaseContainer*> one { containers[i] };

        // A folder that is no absolute path names no place to write to.
        if (! File::isAbsolutePath (path) || ! xsaveOneFile (one, File (path)))
        {
            if (! failedTargets.contains (path))
                failedTargets.add (path);
            allWritten = false;
        }
    }
    return allWritten;
}

bool XDxfDocWriter::xsaveOneFile (Array<XBaseContainer*>& containers, const File& target)
{
    // Handles have to be unique within one drawing, so the counter starts afresh for a new file.
    unsigned int handle = C_firstHandle;

    if (containers.isEmpty())
        return false;

    filePath = XUtility::XgetPath (target);
    fileName = XUtility::XgetFileName (target);

    auto copyTemplate = [] (FileOutputStream& out, const char* name)
    {
        // A resource that is absent or empty adds nothing and counts as done; false means that the
        // write failed.
        int size = 0;
        const char* bytes = BinaryData::getNamedResource (name, size);
        return bytes == nullptr || size <= 0 || out.write (bytes, static_cast<size_t> (size));
    };

    const bool written = XUtility::XwriteFileThroughTemp (target, [&] (FileOutputStream& out)
    {
        if (! (copyTemplate (out, "HEADER_dxf") && copyTemplate (out, "CLASSES_dxf") && copyTemplate (out, "TABLES_dxf")
               && copyTemplate (out, "BLOCKS_dxf") && XwriteEntitiesHead (&out)))
            return false;

        for (auto* entry : containers)
        {
            auto* document = dynamic_cast<XDocumentContainer*> (entry);
            if (document == nullptr)
                continue;

            Point<int> origin (nextContainerX, C_containerOriginY);
            Point<int> size (document->XgetContainerWidth(), document->XgetContainerHeight());

            // What the drawing answers is its own concern; a write it could not make shows in
            // the stream, which the file's check below finds.
            document->XprintDXF (&out, &origin, &size, handle);

            // Taken from origin after the print, which gets a pointer to it and may move it. The
            // sum is made in 64 bits and then limited to the range of int, so a very wide document
            // cannot wrap the next one round to the far left.
            const int64 next = static_cast<int64> (origin.x) + document->XgetContainerWidth() + C_containerGap;
            nextContainerX = static_cast<int> (jlimit<int64> (std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), next));
        }

        // The first end closes ENTITIES. The section in OBJECTS_dxf has to be left open, since the
        // picture definitions go into it before the second end closes it. Pictures come after the
        // documents, so that entries added while those print are included.
        return XwriteEndsec (&out) && copyTemplate (out, "OBJECTS_dxf") && XwriteImageData (&out)
            && XwriteEndsec (&out) && XwriteEof (&out);
    });

    // Done after a failed write as well, so the next file begins without old pictures and at the
    // first position.
    XsingletonCleanup();
    nextContainerX = C_firstContainerX;

    if (! written)
        XLogger::Xlog (XLogLevelError, "XProjectContainer::XsaveDXF: Error writing file " + target.getFullPathName());
    return written;
}
