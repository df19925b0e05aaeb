#pragma once

#include "KorvelJuceCoreHeader.h"
#include <cstring>

/*  A text of a bill-of-materials line: its own copy of the characters (UTF-8), shared with
    nothing. A String copy would share the model's text and count it up on the copy and down on
    the release: for a list of a thousand lines that is nine writes to nine places scattered over
    the heap per line, each filling the list and each freeing it. A text of up to 15 bytes lives
    inside the line itself (16 bytes, so a line of nine takes little more than two cache lines);
    a longer one in a block of its own. It takes a String (or a literal) where one is assigned and
    reads as a String where one is expected. */
class XBOMText
{
public:
    XBOMText() noexcept = default;
    XBOMText (const String& text)                   { xassign (text); }
    XBOMText (const char* text)                     : XBOMText (String (text)) {}
    XBOMText (const XBOMText& other)                { xcopy (other); }
    XBOMText (XBOMText&& other) noexcept            { std::memcpy (bytes, other.bytes, sizeof (bytes)); other.xsetLocalSize (0); }
    ~XBOMText()                                     { xrelease(); }

    XBOMText& operator= (const XBOMText& other)
    {
        if (this != &other)
            xcopy (other);
        return *this;
    }
    XBOMText& operator= (XBOMText&& other) noexcept
    {
        if (this != &other)
        {
            xrelease();
            std::memcpy (bytes, other.bytes, sizeof (bytes));
            other.xsetLocalSize (0);
        }
        return *this;
    }
    XBOMText& operator= (const String& text)        { xassign (text); return *this; }
    XBOMText& operator= (const char* text)          { return *this = String (text); }

    // Appends the text.
    XBOMText& operator<< (const String& text)       { return *this = XgetText() + text; }

    String XgetText() const                         { return String::fromUTF8 (xdata(), (int) xsize()); }
    operator String() const                         { return XgetText(); }

    bool isEmpty() const noexcept                   { return xsize() == 0; }
    bool isNotEmpty() const noexcept                { return xsize() != 0; }

    // Both sides are UTF-8: equal texts are equal bytes.
    friend bool operator== (const XBOMText& a, const String& b)     { return a.xequals (b.toRawUTF8()); }
    friend bool operator== (const String& a, const XBOMText& b)     { return b == a; }
    friend bool operator== (const XBOMText& a, const char* b)       { return a == String (b); }
    friend bool operator== (const XBOMText& a, const XBOMText& b)
    {
        return a.xsize() == b.xsize() && std::memcmp (a.xdata(), b.xdata(), a.xsize()) == 0;
    }
    friend bool operator!= (const XBOMText& a, const String& b)     { return ! (a == b); }
    friend bool operator!= (const XBOMText& a, const char* b)       { return ! (a == b); }

    static constexpr size_t C_localBytes = 15;

private:
    /*  bytes[15] holds the length of a text kept in place (0 to 15, its bytes from bytes[0]) or
        C_inBlock; a text in a block keeps the block's address in bytes[0..7] and its length in
        bytes[8..11]. */
    static constexpr unsigned char C_inBlock = 0x80;

    bool xinBlock() const noexcept                  { return bytes[C_localBytes] == C_inBlock; }
    void xsetLocalSize (size_t size) noexcept       { bytes[C_localBytes] = (unsigned char) size; }

    const char* xdata() const noexcept
    {
        if (! xinBlock())
            return reinterpret_cast<const char*> (bytes);
        const char* block;
        std::memcpy (&block, bytes, sizeof (block));
        return block;
    }

    size_t xsize() const noexcept
    {
        if (! xinBlock())
            return bytes[C_localBytes];
        uint32 size;
        std::memcpy (&size, bytes + sizeof (char*), sizeof (size));
        return size;
    }

    void xrelease() noexcept
    {
        if (xinBlock())
            delete[] xdata();
        xsetLocalSize (0);
    }

    void xcopy (const XBOMText& other)
    {
        if (other.xinBlock())
        {
            xassign (other.xdata(), other.xsize());
            return;
        }
        // A text in place is copied whole, length and all.
        xrelease();
        std::memcpy (bytes, other.bytes, sizeof (bytes));
    }

    void xassign (const String& text)
    {
        const char* utf8 = text.toRawUTF8();
        xassign (utf8, std::strlen (utf8));
    }

    void xassign (const char* source, size_t size)
    {
        if (size <= C_localBytes)
        {
            // Into a buffer first: the source may be this text's own block.
            unsigned char local[C_localBytes];
            std::memcpy (local, source, size);
            xrelease();
            std::memcpy (bytes, local, size);
            xsetLocalSize (size);
            return;
        }
        auto* block = new char[size];
        std::memcpy (block, source, size);
        xrelease();
        const auto length = (uint32) size;
        std::memcpy (bytes, &block, sizeof (block));
        std::memcpy (bytes + sizeof (char*), &length, sizeof (length));
        bytes[C_localBytes] = C_inBlock;
    }

    bool xequals (const char* utf8) const noexcept
    {
        const size_t size = std::strlen (utf8);
        return size == xsize() && std::memcmp (utf8, xdata(), size) == 0;
    }

    alignas (sizeof (char*)) unsigned char bytes[C_localBytes + 1] {};
};

static_assert (sizeof (char*) + sizeof (uint32) <= XBOMText::C_localBytes, "a block's address and length fit in place");

/*  One line of a project's bill of materials. Every text is a copy taken when the line is filled,
    so a line stays valid after the model object it describes is renamed or deleted (the export
    may run after further edits); the holder of the list owns the lines. */
class XBOMData
{
public:
    XBOMData() = default;

    int equipmentNumber = -1;              // the main number: equipment line, counted from 1
    XBOMText deviceName;                   // the component's name
    XBOMText manufacturer;
    XBOMText model;
    XBOMText deviceOptions;
    XBOMText inputConnection;
    int cableNumber = -1;                  // the sub number: cable line, counted from 1
    XBOMText wireType;
    XBOMText cableID;
    XBOMText cableLength;
    XBOMText cableDescription;

private:
    JUCE_LEAK_DETECTOR (XBOMData)
};
