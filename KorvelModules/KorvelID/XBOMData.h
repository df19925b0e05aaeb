#pragma once

#include "KorvelJuceCoreHeader.h"
#include <cstring>
#include <string>

/*  A text of a bill-of-materials line: its own copy of the characters (UTF-8), shared with
    nothing. A String copy would share the model's text and count it up on the copy and down on
    the release: for a list of a thousand lines that is nine writes to nine places scattered over
    the heap per line, each filling the list and each freeing it; a short text here lives inside
    the line and costs neither. It takes a String (or a literal) where one is assigned and reads
    as a String where one is expected. */
class XBOMText
{
public:
    XBOMText() = default;
    XBOMText (const String& text) : bytes (text.toRawUTF8()) {}
    XBOMText (const char* text) : XBOMText (String (text)) {}

    XBOMText& operator= (const String& text)
    {
        bytes.assign (text.toRawUTF8());
        return *this;
    }
    XBOMText& operator= (const char* text)          { return *this = String (text); }

    // Appends the text.
    XBOMText& operator<< (const String& text)
    {
        bytes.append (text.toRawUTF8());
        return *this;
    }

    String XgetText() const                         { return String::fromUTF8 (bytes.data(), (int) bytes.size()); }
    operator String() const                         { return XgetText(); }

    bool isEmpty() const noexcept                   { return bytes.empty(); }
    bool isNotEmpty() const noexcept                { return ! bytes.empty(); }

    // Both sides are UTF-8: equal texts are equal bytes.
    friend bool operator== (const XBOMText& a, const String& b)     { return std::strcmp (a.bytes.c_str(), b.toRawUTF8()) == 0; }
    friend bool operator== (const String& a, const XBOMText& b)     { return b == a; }
    friend bool operator== (const XBOMText& a, const char* b)       { return a == String (b); }
    friend bool operator== (const XBOMText& a, const XBOMText& b)   { return a.bytes == b.bytes; }
    friend bool operator!= (const XBOMText& a, const String& b)     { return ! (a == b); }
    friend bool operator!= (const XBOMText& a, const char* b)       { return ! (a == b); }

private:
    std::string bytes;
};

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
