/*
 * Provides a link, a point and a block for connectivity tests, plus two helpers that draw an
 * object as DXF and pick the texts out of the result. The block allows points under the system
 * element names, and the point derives its own element name from the same tables, so the two
 * agree. xdraw runs XprintDXF against a stream with a write limit, and xdrawnTexts takes the text
 * of such a drawing apart.
 */
#pragma once

#include "XModelTestClasses.h"
#include "KorvelDataModel/KorvelBaseComponent/XConnectivityComponent.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelDataModel/KorvelBaseComponent/XLink.h"

// A point kind and its link kind for the connectivity tests: the point writes the system
// element name of its behaviour, the link the element LNK.
namespace XModelTest
{
    class XTestWire : public XLink
    {
    public:
        XTestWire()             { ++liveCount; }
        ~XTestWire() override   { --liveCount; }
        // Shared by all links in the process, so compare it with a value taken beforehand rather
        // than with zero.
        static inline int liveCount = 0;

        bool XupdateXML (FileOutputStream* s, bool a, bool b, bool c) override
        {
            // The base must be called by its qualified name: a plain XupdateXML would dispatch
            // back to this override and recurse without end.
            return xwriteElement (s, "LNK", [&] { return XLink::XupdateXML (s, a, b, c); });
        }
    };

    // A component whose points the test adds: it reads the system point names and writes the
    // element COMPONENT.
    class XTestSystemBlock : public XConnectivityComponent
    {
    public:
        void XobjectInitialize() override
        {
            XConnectivityComponent::XobjectInitialize();
            // Set after the base has run, so its initialisation cannot overwrite these names.
            xsetAllowedNames (XIO::C_SystemAllowedInputIO, XIO::C_SystemAllowedOutputIO, XIO::C_SystemAllowedInputOutputIO,
                              XIO::C_SystemAllowedIOCount);
        }
        bool XreConstructIOPointsFromDefinition() override    { return true; }
        bool XupdateXML (FileOutputStream* s, bool a, bool b, bool c) override
        {
            return xwriteElement (s, "COMPONENT", [&] { return XConnectivityComponent::XupdateXML (s, a, b, c); });
        }
    };

    class XTestPort : public XIO
    {
    public:
        explicit XTestPort (KorvelObjectID wireKind) : wireID (wireKind) {}

        KorvelObjectID XgetLinkObjectID() override    { return wireID; }
        String XgetElementName() override
        {
            const String* names[] = { C_SystemAllowedInputIO, C_SystemAllowedOutputIO, C_SystemAllowedInputOutputIO };
            // Behaviour 0, 1 or 2 picks the input, output or input/output table. Other values are
            // clamped, so -1 reads as input and 7 as input/output. The first name of the table is
            // used.
            return names[jlimit (0, 2, XgetPointBehavior())][0];
        }
        bool XupdateXML (FileOutputStream* s, bool a, bool b, bool c) override
        {
            // With failWrite set, the call returns false before xwriteElement is reached, so a
            // test can make a single point fail.
            return ! failWrite && xwriteElement (s, XgetElementName().toRawUTF8(), [&] { return XIO::XupdateXML (s, a, b, c); });
        }

        const KorvelObjectID wireID;
        bool failWrite = false;
    };

    // What an object draws into a DXF file that accepts `allowedWrites` writes.
    struct XDrawing
    {
        bool drawn = false;
        String text;
        int writes = 0;
    };

    inline XDrawing xdraw (XBaseObject& object, Point<int> origin, Point<int> extent, unsigned int& handle, int allowedWrites = 1 << 30)
    {
        XDrawing drawing;
        const File file = File::createTempFile ("dxf");
        {
            // The scope ends the stream's life before the file is read and deleted below, so
            // attempts has to be copied out inside it.
            XFailingStream stream (file, allowedWrites);
            drawing.drawn = object.XprintDXF (&stream, &origin, &extent, handle);
            drawing.writes = stream.attempts;
        }
        drawing.text = file.loadFileAsString();
        file.deleteFile();
        return drawing;
    }

    // The texts of the drawing's MTEXT entities, as written (escaped), with their insertion points.
    inline std::vector<std::pair<String, Point<int>>> xdrawnTexts (const String& text)
    {
        std::vector<std::pair<String, Point<int>>> texts;
        const auto lines = StringArray::fromLines (text);
        bool inText = false;
        for (int i = 1; i + 1 < lines.size(); i += 2)
        {
            const String& code = lines[i];
            const String& value = lines[i + 1];
            // Code 0 starts a new entity and so ends the current text. Codes 10, 20 and 1 count
            // only inside an MTEXT, since other entities use them too.
            if (code == "0")
            {
                inText = value == "MTEXT";
                if (inText)
                    texts.push_back ({});
            }
            else if (inText && code == "10")
                texts.back().second.x = value.getIntValue();
            else if (inText && code == "20")
                texts.back().second.y = value.getIntValue();
            else if (inText && code == "1")
                texts.back().first = value;
        }
        return texts;
    }
}

