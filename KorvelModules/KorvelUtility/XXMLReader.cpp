#include "KorvelJuceCoreHeader.h"
#include "KorvelUtility/XXMLReader.h"
#include <expat.h>
#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace
{
    // Builds the tree from expat's callbacks. Elements are kept as raw pointers until their
    // parent closes, so a refused document frees everything it had built.
    class XTreeBuilder
    {
    public:
        explicit XTreeBuilder (const char* encoding)
            : parser (XML_ParserCreate (encoding))
        {
            if (parser == nullptr)
                return;

            XML_SetUserData (parser, this);
            XML_SetElementHandler (parser, &XTreeBuilder::xstartElement, &XTreeBuilder::xendElement);
            XML_SetCharacterDataHandler (parser, &XTreeBuilder::xcharacterData);
            XML_SetCdataSectionHandler (parser, &XTreeBuilder::xstartCdata, &XTreeBuilder::xendCdata);

            // Only there to receive a start tag's own text (XML_DefaultCurrent); the expanding
            // variant leaves the expansion of entities in content as it is.
            XML_SetDefaultHandlerExpand (parser, &XTreeBuilder::xdefault);

            // No external entity and no external DTD is ever loaded.
            XML_SetParamEntityParsing (parser, XML_PARAM_ENTITY_PARSING_NEVER);
        }

        ~XTreeBuilder()
        {
            for (auto* element : finished)
                delete element;
            for (auto& frame : open)
                delete frame.element;
            if (parser != nullptr)
                XML_ParserFree (parser);
        }

        std::unique_ptr<XmlElement> xparse (const char* data, size_t size, String& error)
        {
            if (parser == nullptr)
            {
                error = "cannot create the XML parser";
                return nullptr;
            }

            // XML_Parse takes an int length: a larger input goes in pieces.
            constexpr size_t C_maximumPiece = (size_t) 1 << 30;
            do
            {
                const size_t piece = std::min (size, C_maximumPiece);
                const bool last = piece == size;
                if (XML_Parse (parser, data, (int) piece, last ? XML_TRUE : XML_FALSE) != XML_STATUS_OK)
                {
                    error = xerrorText();
                    return nullptr;
                }
                data += piece;
                size -= piece;
            } while (size > 0);

            if (open.size() != 0 || finished.size() != 1)
            {
                error = "no complete root element";
                return nullptr;
            }

            std::unique_ptr<XmlElement> root (finished.front());
            finished.clear();
            return root;
        }

    private:
        struct XOpenElement
        {
            XmlElement* element;
            size_t firstChild;   // index in finished of this element's first child
        };

        String xerrorText() const
        {
            const String message = ownError.isNotEmpty() ? ownError : String (XML_ErrorString (XML_GetErrorCode (parser)));
            return "line " + String ((int64) XML_GetCurrentLineNumber (parser))
                 + ", column " + String ((int64) XML_GetCurrentColumnNumber (parser)) + ": " + message;
        }

        // Names repeat throughout a document: each distinct one is pooled once per parse.
        const Identifier& xname (const char* name)
        {
            const std::string_view key (name);
            const auto found = names.find (key);
            if (found != names.end())
                return found->second;

            const Identifier identifier (name);
            const auto pooled = identifier.getCharPointer();
            const std::string_view pooledKey (pooled.getAddress(), key.size());
            return names.emplace (pooledKey, identifier).first->second;
        }

        static bool xisWhitespace (char c)
        {
            return c == ' ' || c == '\t' || c == '\n' || c == '\r';
        }

        void xflushText()
        {
            if (textHasContent && ! open.empty())
                finished.push_back (XmlElement::createTextElement (String::fromUTF8 (text.data(), (int) text.size())));

            text.clear();
            textHasContent = false;
        }

        void xadopt (XmlElement& parent, size_t firstChild)
        {
            // Prepending in reverse order keeps document order without walking the child list.
            for (size_t index = finished.size(); index > firstChild; --index)
                parent.prependChildElement (finished[index - 1]);
            finished.resize (firstChild);
        }

        static void XMLCALL xstartElement (void* userData, const XML_Char* name, const XML_Char** attributes)
        {
            auto& self = *static_cast<XTreeBuilder*> (userData);
            if (self.stopped)
                return;

            if (self.open.size() >= (size_t) XXMLReader::C_maximumDepth)
            {
                self.ownError = "elements nested deeper than " + String (XXMLReader::C_maximumDepth);
                self.stopped = true;
                XML_StopParser (self.parser, XML_FALSE);
                return;
            }

            self.xflushText();

            auto* element = new XmlElement (self.xname (name));
            self.open.push_back ({ element, self.finished.size() });

            for (auto** attribute = attributes; *attribute != nullptr; attribute += 2)
            {
                String literal;
                if (xkeepsWhitespace (attribute[0]) && self.xliteralValue (attribute[0], literal))
                    element->setAttribute (self.xname (attribute[0]), literal);
                else
                    element->setAttribute (self.xname (attribute[0]), String::fromUTF8 (attribute[1]));
            }
        }

        static bool xkeepsWhitespace (const char* name)
        {
            for (const auto* kept : XXMLReader::C_literalWhitespaceAttributes)
                if (std::strcmp (name, kept) == 0)
                    return true;
            return false;
        }

        // The value of the named attribute as the start tag being reported writes it, with its
        // line breaks and tabs kept (expat hands values over with them turned into blanks), the
        // line ends of the file read as LF and the references decoded. False when the tag's text
        // cannot be had or the value refers to an entity of the document's own: the caller then
        // keeps expat's value.
        bool xliteralValue (const char* name, String& value)
        {
            startTag.clear();
            capturing = true;
            XML_DefaultCurrent (parser);
            capturing = false;

            std::string_view tag (startTag);
            std::string_view raw;
            if (! xfindAttribute (tag, name, raw))
                return false;

            std::string decoded;
            decoded.reserve (raw.size());
            for (size_t i = 0; i < raw.size(); ++i)
            {
                const char c = raw[i];
                if (c == '\r')
                {
                    decoded += '\n';
                    if (i + 1 < raw.size() && raw[i + 1] == '\n')
                        ++i;
                }
                else if (c == '&')
                {
                    const size_t end = raw.find (';', i);
                    if (end == std::string_view::npos || ! xappendReference (raw.substr (i + 1, end - i - 1), decoded))
                        return false;
                    i = end;
                }
                else
                {
                    decoded += c;
                }
            }

            value = String::fromUTF8 (decoded.data(), (int) decoded.size());
            return true;
        }

        static bool xisTagSpace (char c)
        {
            return c == ' ' || c == '\t' || c == '\n' || c == '\r';
        }

        // The quoted value of an attribute in the text of a start tag that expat has accepted, so
        // that names, "=" and quotes stand where the grammar puts them.
        static bool xfindAttribute (std::string_view tag, std::string_view name, std::string_view& value)
        {
            size_t i = 0;
            if (i >= tag.size() || tag[i] != '<')
                return false;
            while (i < tag.size() && ! xisTagSpace (tag[i]) && tag[i] != '>' && tag[i] != '/')
                ++i;

            while (i < tag.size())
            {
                while (i < tag.size() && xisTagSpace (tag[i]))
                    ++i;
                if (i >= tag.size() || tag[i] == '>' || tag[i] == '/')
                    return false;

                const size_t nameStart = i;
                while (i < tag.size() && tag[i] != '=' && ! xisTagSpace (tag[i]))
                    ++i;
                const std::string_view attribute = tag.substr (nameStart, i - nameStart);

                while (i < tag.size() && (xisTagSpace (tag[i]) || tag[i] == '='))
                    ++i;
                if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\''))
                    return false;

                const char quote = tag[i++];
                const size_t close = tag.find (quote, i);
                if (close == std::string_view::npos)
                    return false;

                if (attribute == name)
                {
                    value = tag.substr (i, close - i);
                    return true;
                }
                i = close + 1;
            }
            return false;
        }

        // Appends what one reference ("amp", "#10", "#x9", ...) stands for; false for a name of
        // the document's own.
        static bool xappendReference (std::string_view reference, std::string& out)
        {
            static constexpr std::pair<std::string_view, char> C_predefined[] =
                { { "amp", '&' }, { "lt", '<' }, { "gt", '>' }, { "quot", '"' }, { "apos", '\'' } };

            for (const auto& [entity, character] : C_predefined)
                if (reference == entity)
                {
                    out += character;
                    return true;
                }

            if (reference.size() < 2 || reference[0] != '#')
                return false;

            const bool hex = reference[1] == 'x';
            const std::string_view digits = reference.substr (hex ? 2 : 1);
            if (digits.empty() || digits.size() > 8)
                return false;

            uint32 code = 0;
            for (const char c : digits)
            {
                const int digit = CharacterFunctions::getHexDigitValue ((juce_wchar) (uint8) c);
                if (digit < 0 || (! hex && digit > 9))
                    return false;
                code = code * (hex ? 16u : 10u) + (uint32) digit;
            }
            if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                return false;

            char bytes[4];
            const auto count = CharPointer_UTF8 (bytes).getBytesRequiredFor ((juce_wchar) code);
            CharPointer_UTF8 (bytes).write ((juce_wchar) code);
            out.append (bytes, count);
            return true;
        }

        static void XMLCALL xdefault (void* userData, const XML_Char* data, int length)
        {
            auto& self = *static_cast<XTreeBuilder*> (userData);
            if (self.capturing && length > 0)
                self.startTag.append (data, (size_t) length);
        }

        static void XMLCALL xendElement (void* userData, const XML_Char*)
        {
            auto& self = *static_cast<XTreeBuilder*> (userData);
            if (self.stopped)
                return;

            self.xflushText();

            const XOpenElement frame = self.open.back();
            self.open.pop_back();
            self.xadopt (*frame.element, frame.firstChild);
            self.finished.push_back (frame.element);
        }

        static void XMLCALL xcharacterData (void* userData, const XML_Char* data, int length)
        {
            auto& self = *static_cast<XTreeBuilder*> (userData);
            if (self.stopped)
                return;

            if (self.open.empty())
                return;

            self.text.append (data, (size_t) length);
            if (! self.textHasContent)
                self.textHasContent = self.inCdata
                                   || ! std::all_of (data, data + length, [] (char c) { return xisWhitespace (c); });
        }

        // A CDATA section is a text element of its own, kept even when empty or blank.
        static void XMLCALL xstartCdata (void* userData)
        {
            auto& self = *static_cast<XTreeBuilder*> (userData);
            if (self.stopped)
                return;

            self.xflushText();
            self.inCdata = true;
            self.textHasContent = true;
        }

        static void XMLCALL xendCdata (void* userData)
        {
            auto& self = *static_cast<XTreeBuilder*> (userData);
            if (self.stopped)
                return;

            self.xflushText();
            self.inCdata = false;
        }

        XML_Parser parser = nullptr;
        std::vector<XOpenElement> open;
        std::vector<XmlElement*> finished;
        std::unordered_map<std::string_view, Identifier> names;
        std::string text;
        bool textHasContent = false;
        bool inCdata = false;
        bool stopped = false;   // after a refusal expat may still call back: nothing more is built
        bool capturing = false; // the default handler is collecting the current start tag
        std::string startTag;
        String ownError;
    };

    std::unique_ptr<XmlElement> xparseBytes (const void* data, size_t size, const char* encoding, String& error)
    {
        error.clear();
        XTreeBuilder builder (encoding);
        return builder.xparse (static_cast<const char*> (data), size, error);
    }
}

std::unique_ptr<XmlElement> XXMLReader::XparseText (const String& text, String& error)
{
    // A String is UTF-8 inside, whatever encoding its declaration names.
    return xparseBytes (text.toRawUTF8(), text.getNumBytesAsUTF8(), "UTF-8", error);
}

std::unique_ptr<XmlElement> XXMLReader::XparseText (const void* data, size_t size, String& error)
{
    if (data == nullptr)
        size = 0;

    // As the system has always read its files: UTF-16 when a byte-order mark says so, UTF-8
    // otherwise (a UTF-8 mark included).
    const auto* bytes = static_cast<const unsigned char*> (data);
    const bool utf16 = size >= 2 && ((bytes[0] == 0xff && bytes[1] == 0xfe) || (bytes[0] == 0xfe && bytes[1] == 0xff));
    return xparseBytes (size > 0 ? data : "", size, utf16 ? nullptr : "UTF-8", error);
}

std::unique_ptr<XmlElement> XXMLReader::XparseFile (const File& file, String& error)
{
    MemoryBlock bytes;
    if (! file.existsAsFile() || ! file.loadFileAsData (bytes))
    {
        error = "cannot read " + file.getFullPathName();
        return nullptr;
    }

    return XparseText (bytes.getData(), bytes.getSize(), error);
}
