#pragma once

#include "KorvelJuceCoreHeader.h"
#include <memory>

/*  The one XML reader of the system: every XML text or file the system reads goes through it.
    It parses with expat and builds the juce::XmlElement tree the readers expect: elements with
    their attributes in document order, and a text element for each run of character data
    that holds more than whitespace (comments and processing instructions inside the run do not
    split it; CR LF reads as LF) and for each CDATA section.

    The attributes named in C_literalWhitespaceAttributes keep the line breaks and tabs that
    stand literally in their values, where XML turns every one into a blank: a driver script
    written by hand with literal line breaks would otherwise come back as one line, its first
    "--" comment silencing everything after it. References in those values are decoded as usual.

    A document that is not well-formed XML gives nothing and the error text "line L, column C:
    <expat's message>"; callers log it on their own error path. Expat's protection against entity
    amplification stays on; no external entity or DTD is ever loaded. Nesting deeper than
    C_maximumDepth is refused, so that no tree is deeper than the stack can free. */
class XXMLReader
{
public:
    XXMLReader() = delete;

    // A text held as a String (it is read as UTF-8 whatever its declaration says).
    static std::unique_ptr<XmlElement> XparseText (const String& text, String& error);

    // Bytes as they lie in a file or a resource: a UTF-8 or UTF-16 byte-order mark is honoured,
    // anything else reads as UTF-8. The size is the caller's bound.
    static std::unique_ptr<XmlElement> XparseText (const void* data, size_t size, String& error);

    // The whole file; an error when it cannot be read.
    static std::unique_ptr<XmlElement> XparseFile (const File& file, String& error);

    static constexpr int C_maximumDepth = 1024;

    // The attributes read with their literal whitespace: the Lua driver script.
    static constexpr const char* C_literalWhitespaceAttributes[] = { "LUA_SCRIPT" };

private:
    JUCE_LEAK_DETECTOR (XXMLReader)
};
