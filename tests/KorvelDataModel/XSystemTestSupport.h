#pragma once

#include "XConnectivityTestKinds.h"
#include "XSystemViewSupport.h"
#include "KorvelDataModel/KorvelBaseComponent/XConnectivityComponent.h"
#include "KorvelDataModel/KorvelSystem/XMappedDevice.h"
#include "KorvelDataModel/KorvelSystem/XSystemIO.h"
#include "KorvelDataModel/KorvelSystem/XSystemLink.h"
#include "KorvelUtility/XDxfDocWriter.h"

/*  Units of the system view for the port and cable tests: a unit whose ports the test adds, one
    that is also a mapped device of the model, and a reader of the DXF entities a drawing wrote. */
namespace XSystemTest
{
    using namespace XModelTest;

    constexpr KorvelObjectID C_unitID = 6100400;     // outside equipment: no mapped device
    constexpr KorvelObjectID C_deviceID = 6100401;   // a device mapped to a physical device

    class XTestUnit : public XTestSystemBlock
    {
    public:
        // A port of the object ID: inputs and ports of both directions go to the input list.
        XSystemIO* xaddPort (KorvelObjectID id, int behaviour)
        {
            auto* port = dynamic_cast<XSystemIO*> (XBaseObject::XcreateObject (id, this, nullptr));
            if (port == nullptr)
                return nullptr;
            auto& list = behaviour == KorvelIOBehaviorOutput ? xgetOutputPoints() : xgetInputPoints();
            port->XsetBehavior (behaviour);
            port->XsetPointIndex (list.size());
            list.add (port);
            xsetCounts (xgetInputPoints().size(), xgetOutputPoints().size());
            return port;
        }
    };

    class XTestDevice : public XTestUnit, public XMappedDevice
    {
    public:
        String XgetDanteDeviceName() override    { return danteName; }
        uint64 XgetMappedDeviceID() override     { return mappedID; }
        String danteName { "Stage-Rack" };
        uint64 mappedID = 0x0011223344556677ull;
    };

    inline XBaseObject* xmakeSystemTestObject (KorvelObjectID id, const void* data, KorvelObjectID& gui, bool& names, bool& ids)
    {
        if (id == C_unitID)
            return new XTestUnit();
        if (id == C_deviceID)
            return new XTestDevice();
        if (auto* view = XSystemView::xmakeView (id))
            return view;
        return xmakeTestObject (id, data, gui, names, ids);
    }

    class XSystemFixture : public XModelFixture
    {
    protected:
        void SetUp() override
        {
            XBaseObject::XsetTestObjectMaker (&xmakeSystemTestObject);
            page = xmake<XTestPage> (C_plainPageID);
            ASSERT_NE (page, nullptr);
        }

        void TearDown() override
        {
            page.reset();
            XDxfDocWriter::XgetInstance()->XsingletonCleanup();
            XModelFixture::TearDown();
        }

        XTestUnit* xaddUnit (KorvelObjectID id = C_unitID)    { return xaddNew<XTestUnit> (*page, id); }

        // A cable from output (or in/out) port `from` of `source` to input port `to` of `destination`.
        static XLink* xwire (XTestUnit* source, XIO* from, XTestUnit* destination, int to)
        {
            const int index = from->XgetPointIndex();
            return from->XgetPointBehavior() == KorvelIOBehaviorInOut
                       ? from->XcreateNewInputAndOutputSourceLink (source->XgetComponentID(), index, destination->XgetComponentID(), to)
                       : from->XcreateNewOutputLink (source->XgetComponentID(), index, destination->XgetComponentID(), to);
        }

        std::unique_ptr<XTestPage> page;
    };

    //==============================================================================
    // One entity of a written DXF text: its type and its group codes with their values in order.
    struct XDxfEntity
    {
        String type;
        Array<std::pair<int, String>> groups;

        String xvalue (int code) const
        {
            for (const auto& [c, value] : groups)
                if (c == code)
                    return value;
            return "<none>";
        }

        // The start points of the boundary edges of a HATCH (each edge begins with group 72).
        Array<Point<float>> xedgeStarts() const
        {
            Array<Point<float>> points;
            for (int i = 0; i + 4 < groups.size(); ++i)
                if (groups[i].first == 72 && groups[i + 1].first == 10 && groups[i + 2].first == 20)
                    points.add ({ groups[i + 1].second.getFloatValue(), groups[i + 2].second.getFloatValue() });
            return points;
        }

        Rectangle<float> xedgeBox() const
        {
            const auto points = xedgeStarts();
            return points.isEmpty() ? Rectangle<float>() : Rectangle<float>::findAreaContainingPoints (points.begin(), points.size());
        }
    };

    // Every group code line is followed by its value line; each entity starts with code 0.
    inline Array<XDxfEntity> xreadEntities (const String& text)
    {
        StringArray lines;
        lines.addLines (text.fromFirstOccurrenceOf ("\n", false, false));
        Array<XDxfEntity> entities;
        for (int i = 0; i + 1 < lines.size(); i += 2)
        {
            const int code = lines[i].trim().getIntValue();
            if (code == 0)
                entities.add ({ lines[i + 1], {} });
            else if (! entities.isEmpty())
                entities.getReference (entities.size() - 1).groups.add ({ code, lines[i + 1] });
        }
        return entities;
    }

    // What a drawing call writes to a file, and its answer.
    template <typename Draw>
    String xdrawToText (Draw&& draw, bool& result)
    {
        const File file = File::createTempFile ("dxf");
        {
            FileOutputStream stream (file);
            result = draw (&stream);
        }
        String text = file.loadFileAsString();
        file.deleteFile();
        return text;
    }

    // Draws the object once in full, then on a stream that refuses the last write of the full drawing:
    // true when the full drawing succeeded and the cut one reported its failure.
    inline bool xreportsACutStream (XBaseObject& object, Point<int> origin = {})
    {
        Point<int> extent (40, 6);
        unsigned int handle = 1;
        const File file = File::createTempFile ("dxf");
        XFailingStream whole (file, 1 << 20);
        const bool drawn = object.XprintDXFAttribute (&whole, &origin, &extent, handle, 0);
        XFailingStream cut (file, whole.attempts - 1);
        const bool cutDrawn = object.XprintDXFAttribute (&cut, &origin, &extent, handle, 0);
        file.deleteFile();
        return drawn && ! cutDrawn;
    }

    // The entities that an object's drawing writes at the origin (labels 40 wide), and its answer.
    inline Array<XDxfEntity> xdrawEntities (XBaseObject& object, Point<int> origin, bool& drawn, unsigned int colour = 0)
    {
        Point<int> extent (40, 6);
        unsigned int handle = 1;
        return xreadEntities (xdrawToText ([&] (FileOutputStream* s)
                                           { return object.XprintDXFAttribute (s, &origin, &extent, handle, colour); }, drawn));
    }

    // The MTEXT text line "\U+0041..." decoded.
    inline String xdecodeMText (const String& line)
    {
        String text;
        for (const auto& part : StringArray::fromTokens (line, "\\", {}))
            if (part.startsWith ("U+"))
                text << String::charToString (static_cast<juce_wchar> (part.substring (2).getHexValue32()));
        return text;
    }
}
