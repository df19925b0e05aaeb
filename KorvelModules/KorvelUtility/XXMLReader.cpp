#include "KorvelJuceCoreHeader.h"
#include "KorvelUtility/XXMLReader.h"
#include <expat.h>
#include <algorithm>
#include <climits>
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
                element->setAttribute (self.xname (attribute[0]), String::fromUTF8 (attribute[1]));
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
