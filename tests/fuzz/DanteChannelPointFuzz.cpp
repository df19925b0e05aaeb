#include "KorvelJuceHeader.h"
#include "../KorvelDataModel/XSystemViewSupport.h"
#include "FuzzCheck.h"
#include "KorvelDataModel/KorvelSystem/XSystemDanteConnectionDetailIO.h"
#include "KorvelDataModel/KorvelSystem/XSystemDanteConnectionDetailLink.h"
#include "KorvelUtility/XLogger.h"
#include <cstdint>
#include <memory>

// A Dante channel point from a file, on arbitrary bytes: read through the system's XML reader into a
// point made by the factory, whose direction the root element names. Whatever the bytes, the read
// answers true or false, every link the point holds is a routing link that belongs to it, and an
// input holds none; a point that read its element writes it, reads it back and writes it again equal.
namespace
{
    // The direction a root element names; -1 for any other element.
    int xdirectionOf (const XmlElement& element)
    {
        const char* const tags[] = { "DD_IN", "DD_OUT", "DD_INOUT" };
        for (int direction = 0; direction < 3; ++direction)
            if (element.hasTagName (tags[direction]))
                return direction;
        return -1;
    }

    std::unique_ptr<XSystemDanteConnectionDetailIO> xreadPoint (XmlElement& element, bool& loaded)
    {
        std::unique_ptr<XSystemDanteConnectionDetailIO> point (
            dynamic_cast<XSystemDanteConnectionDetailIO*> (XBaseObject::XcreateObject (280013, nullptr, nullptr)));
        xcheck (point != nullptr);
        point->XsetBehavior (xdirectionOf (element));
        loaded = point->XloadXML (&element);

        for (auto* list : { &point->XgetOutputLinks(), &point->XgetInOutSourceLinks() })
            for (auto* link : *list)
                xcheck (dynamic_cast<XSystemDanteConnectionDetailLink*> (link) != nullptr && link->XgetParent() == point.get());
        if (point->XgetPointBehavior() == KorvelIOBehaviorInput)
            xcheck (point->XgetOutputLinks().isEmpty() && point->XgetInOutSourceLinks().isEmpty());
        return point;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    XLogger::C_CurrentLogLevel = XLogLevelNone;

    String error;
    const auto element = XXMLReader::XparseText (data, size, error);
    if (element == nullptr || xdirectionOf (*element) < 0)
        return 0;

    bool loaded = false;
    const auto point = xreadPoint (*element, loaded);
    if (! loaded)
        return 0;

    const String written = XSystemView::xwriteText (*point);
    xcheck (written.isNotEmpty());
    const auto again = XXMLReader::XparseText (written, error);
    xcheck (again != nullptr && xdirectionOf (*again) == point->XgetPointBehavior());
    const auto copy = xreadPoint (*again, loaded);
    xcheck (loaded);
    xcheck (XSystemView::xwriteText (*copy) == written);
    return 0;
}
