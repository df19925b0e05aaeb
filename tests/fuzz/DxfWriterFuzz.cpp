/*
 * Turns one input into shape arguments, a text and picture bytes, writes them through the
 * singleton writer into a scratch file, then splits that file back into pairs and checks them. The
 * input is taken in sequence: numbers, a text of up to 63 code points, then the remainder as the
 * picture. The writer outlives a run, so it is cleaned up before and after the writing. The stream
 * closes before the file is read back, so the check sees everything flushed.
 */
#include "KorvelJuceHeader.h"
#include "KorvelUtility/XDxfDocWriter.h"
#include "FuzzCheck.h"
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// The DXF primitives and the image definitions fed with what a project file can hold: positions,
// sizes, colours, radii and text heights of any value, texts of any code point, and image bytes of
// any kind. Every line the writer makes is one group code and its value; every value of a numeric
// group is a finite decimal number, and every MTEXT text is made of "\U+" escapes of four digits.
namespace
{
    // Past the end it yields zeros and the cursor stays put, so an input of any length, even
    // empty, drives the whole run.
    struct XReader
    {
        const uint8_t* data;
        size_t size;
        size_t at = 0;

        uint32_t xnext32()
        {
            uint32_t value = 0;
            for (int i = 0; i < 4; ++i)
                value = (value << 8) | (at < size ? data[at++] : 0u);
            return value;
        }
        int xint()          { return (int) xnext32(); }
        // The bits are taken as they stand, so NaN and infinities reach the writer too: 7F C0 00
        // 00 is a NaN.
        float xfloat()      { const uint32_t bits = xnext32(); float f; std::memcpy (&f, &bits, sizeof f); return f; }
        uint8_t xbyte()     { return at < size ? data[at++] : 0; }
    };

    // The group codes whose values are numbers, as the writer uses them.
    bool xisNumericCode (int code)
    {
        return (code >= 10 && code <= 59) || (code >= 70 && code <= 99) || (code >= 140 && code <= 149)
            || (code >= 210 && code <= 239) || (code >= 280 && code <= 289) || (code >= 420 && code <= 469)
            || code == 5 || code == 330 || code == 340;
    }

    bool xisFiniteNumber (const String& text)
    {
        const std::string value = text.toStdString();
        // On an empty value strtod ends where it began, which the test below would accept as a
        // complete 0.
        if (value.empty())
            return false;
        char* end = nullptr;
        const double number = std::strtod (value.c_str(), &end);
        // Both halves matter: "12x" stops short of the end, while "1e999" is read whole but
        // overflows to infinity.
        return end == value.c_str() + value.size() && std::isfinite (number);
    }

    bool xisEscapedText (const String& text)
    {
        // Three characters of prefix and four upper-case hexadecimal digits make 7, so two escapes
        // are 14 long; an empty text passes.
        if (text.length() % 7 != 0)
            return false;
        for (int i = 0; i < text.length(); i += 7)
        {
            if (text.substring (i, i + 3) != "\\U+")
                return false;
            for (int d = 3; d < 7; ++d)
                if (! CharacterFunctions::isDigit (text[i + d]) && ! (text[i + d] >= 'A' && text[i + d] <= 'F'))
                    return false;
        }
        return true;
    }

    void xcheckLines (const String& text)
    {
        xcheck (text.isEmpty() || text.startsWithChar ('\n'));
        StringArray lines;
        lines.addTokens (text.substring (1), "\n", "");
        // One raw newline inside a value makes the count odd; two would push part of the value
        // into a code's place, where it must be a number.
        xcheck (lines.size() % 2 == 0);

        String entity;
        for (int i = 0; i + 1 < lines.size(); i += 2)
        {
            xcheck (xisFiniteNumber (lines[i]));
            const int code = lines[i].getIntValue();
            const String& value = lines[i + 1];
            xcheck (! value.containsIgnoreCase ("nan") && ! value.containsIgnoreCase ("inf"));
            // Kept across pairs because group 1 can hold an unescaped string in other entities.
            if (code == 0)
                entity = value;
            if (xisNumericCode (code))
                xcheck (xisFiniteNumber (value));
            if (code == 1 && entity == "MTEXT")
                xcheck (xisEscapedText (value));
        }
    }

    // Texts of any code point, U+0000 left out (it ends a text), taken three bytes at a time.
    String xtext (XReader& in, int count)
    {
        String text;
        for (int i = 0; i < count; ++i)
        {
            // The modulo keeps 24 bits within Unicode's range: 0x110041 becomes 0x41. Exhausted
            // input gives 0, which is skipped, so the text can be shorter than count.
            const uint32_t code = ((uint32_t) in.xbyte() << 16 | (uint32_t) in.xbyte() << 8 | in.xbyte()) % 0x110000u;
            if (code != 0)
                text += String::charToString ((juce_wchar) code);
        }
        return text;
    }

    File xscratchFolder()
    {
        static const File folder = File::getSpecialLocation (File::tempDirectory).getChildFile ("dxf_writer_fuzz");
        folder.createDirectory();
        return folder;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    XReader in { data, size };
    const Point<int> corner (in.xint(), in.xint());
    const int width = in.xint(), height = in.xint();
    const unsigned int colour = in.xnext32();
    const float textHeight = in.xfloat();
    const auto radius = (unsigned short) in.xnext32();
    const uint8_t flags = in.xbyte();
    const String text = xtext (in, in.xbyte() % 64);
    unsigned int handle = in.xnext32();

    // The rest is the bytes of a picture.
    MemoryBlock picture (data + jmin (in.at, size), size - jmin (in.at, size));

    auto* writer = XDxfDocWriter::XgetInstance();
    writer->XsingletonCleanup();
    writer->filePath = xscratchFolder().getFullPathName() + "/";
    writer->fileName = "fuzz";

    const File file = xscratchFolder().getChildFile ("fuzz.dxf");
    // FileOutputStream appends to an existing file, so leftovers of an interrupted run would be
    // checked along with this one.
    file.deleteFile();
    {
        FileOutputStream stream (file);
        xcheck (stream.openedOk());
        auto* s = &stream;
        // Gives 4, 5 or 6 from the byte whose bits also steer the picture and the triangles: 40
        // gives 5, no picture data and a true flag for the filled triangle only.
        const auto alignment = (KorvelDXFStringAlignment) (4 + flags % 3);
        ImageInfo* image = writer->XaddImage (text, handle);
        // The entry receives the address of a local, so picture must stay alive until
        // XwriteImageData has run.
        image->imageData = (flags & 8) != 0 ? nullptr : &picture;

        xcheck (XDxfDocWriter::XwriteLine (s, handle, corner, { width, height }, (int) radius, colour));
        xcheck (XDxfDocWriter::XwriteLines (s, handle, { corner, { width, height }, { height, width } }, colour));
        xcheck (XDxfDocWriter::XwriteRectangle (s, handle, corner, width, height, radius, colour));
        xcheck (XDxfDocWriter::XwriteFillRectangle (s, handle, corner, width, height, radius, colour));
        xcheck (XDxfDocWriter::XwriteEllipse (s, handle, corner, width, height, colour));
        xcheck (XDxfDocWriter::XwriteFillEllipse (s, handle, handle - 1, corner, width, height, colour));
        xcheck (XDxfDocWriter::XwriteTriangle (s, handle, corner, width, height, (flags & 16) != 0, colour));
        xcheck (XDxfDocWriter::XwriteFillTriangle (s, handle, corner, width, height, (flags & 32) != 0, colour));
        xcheck (XDxfDocWriter::XwriteString (s, handle, text, corner, width, height, textHeight, alignment, colour));
        xcheck (XDxfDocWriter::XwriteImage (s, handle, corner, width, height, *image));
        xcheck (writer->XwriteImageData (s));
    }
    writer->XsingletonCleanup();

    xcheckLines (file.loadFileAsString());
    file.deleteFile();
    return 0;
}
