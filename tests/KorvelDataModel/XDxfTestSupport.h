#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/XBaseObject.h"
#include <utility>
#include <vector>

// Reading back what the DXF primitives wrote: one entity at a time, with its group pairs.
namespace XDxfTest
{
    // One DXF entity: its type and its group code and value pairs after the type.
    struct XEntity
    {
        String type;
        std::vector<std::pair<String, String>> groups;

        String Xget (const String& code, int occurrence = 0) const
        {
            for (const auto& group : groups)
                if (group.first == code && occurrence-- == 0)
                    return group.second;
            return "<none>";
        }
        Point<int> Xpoint (int occurrence = 0) const    { return { Xget ("10", occurrence).getIntValue(), Xget ("20", occurrence).getIntValue() }; }
    };

    // The entities of a DXF text written by the primitives (every line starts with a line feed).
    inline std::vector<XEntity> xreadEntities (const String& text)
    {
        StringArray lines;
        lines.addTokens (text.fromFirstOccurrenceOf ("\n", false, false), "\n", "");
        std::vector<XEntity> entities;
        for (int index = 0; index + 1 < lines.size(); index += 2)
        {
            if (lines[index] == "0")
                entities.push_back ({ lines[index + 1], {} });
            else if (! entities.empty())
                entities.back().groups.emplace_back (lines[index], lines[index + 1]);
        }
        return entities;
    }

    // Draws the object (XprintDXF) and returns what was written.
    inline String xdraw (XBaseObject& object, Point<int> origin, unsigned int& handle, bool* result = nullptr)
    {
        const File file = File::createTempFile ("dxf");
        bool drawn = false;
        {
            FileOutputStream stream (file);
            Point<int> extent (3000, 2000);
            drawn = object.XprintDXF (&stream, &origin, &extent, handle);
        }
        if (result != nullptr)
            *result = drawn;
        const String text = file.loadFileAsString();
        file.deleteFile();
        return text;
    }

    inline std::vector<XEntity> xdraw (XBaseObject& object, Point<int> origin = { 50, 50 })
    {
        unsigned int handle = 1000;
        return xreadEntities (xdraw (object, origin, handle));
    }

    // The text line of an MTEXT entity: every character escaped.
    inline String xunicode (const String& text)
    {
        String escaped;
        for (auto c = text.getCharPointer(); ! c.isEmpty(); ++c)
            escaped << String::formatted ("\\U+%04X", static_cast<unsigned int> (*c));
        return escaped;
    }
}
