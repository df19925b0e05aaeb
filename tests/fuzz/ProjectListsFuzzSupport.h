#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/XBaseObject.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLReader.h"
#include "FuzzCheck.h"
#include <memory>

// What the fuzz targets of the project's lists share: the element read from the bytes, a list
// made by the factory and loaded from it, and the text an object writes.
namespace projectlistsfuzz
{
    // The bytes (at most 1 MiB) as an element, when they parse.
    inline std::unique_ptr<XmlElement> xparseElement (const uint8_t* data, size_t size)
    {
        const String text = XUtility::XdecodeUTF8 (data, (int) jmin (size, (size_t) 1 << 20));
        String error;
        return XXMLReader::XparseText (text, error);
    }

    template <typename List>
    std::unique_ptr<List> xmakeList (KorvelObjectID id)
    {
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (id, nullptr, nullptr));
        std::unique_ptr<List> list (dynamic_cast<List*> (made.get()));
        xcheck (list != nullptr);
        made.release();
        return list;
    }

    // What `object` writes as its element; the writes never fail on a temporary file.
    inline String xwriteText (XBaseObject& object, const File& file)
    {
        {
            FileOutputStream stream (file);
            xcheck (stream.openedOk() && stream.setPosition (0) && stream.truncate().wasOk());
            xcheck (object.XupdateXML (&stream, false, false, false));
        }
        return file.loadFileAsString();
    }

    // A text that an XML attribute carries back exactly: no character XML drops or a reader
    // normalises.
    inline bool xisPlainText (const String& text)
    {
        for (auto p = text.getCharPointer(); ! p.isEmpty();)
        {
            const juce_wchar c = p.getAndAdvance();
            if (c < 0x20 || c == 0xFFFE || c == 0xFFFF || (c >= 0xD800 && c <= 0xDFFF))
                return false;
        }
        return true;
    }

    // A folder of its own for one input, removed when done.
    struct ScopedFolder
    {
        explicit ScopedFolder (const char* name)
            : folder (File::getSpecialLocation (File::tempDirectory).getChildFile (name).getNonexistentSibling (false))
        {
            xcheck (folder.createDirectory().wasOk());
        }
        ~ScopedFolder()    { folder.deleteRecursively(); }
        File folder;
    };
}
