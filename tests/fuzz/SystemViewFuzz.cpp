#include "KorvelJuceHeader.h"
#include "../KorvelDataModel/XSystemViewSupport.h"
#include "KorvelUtility/XLogger.h"
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

// A system view from a project file, on arbitrary bytes: read through the system's XML reader into
// a view whose components, ports and cables the factory makes, with the system component library
// of the embedded table, as a project load does. Whatever the bytes, the read answers true or false,
// no list holds more than 256 ports, every port belongs to its component and every cable to the
// port it starts at; a view that read its element writes it, reads it back and writes it again equal.
namespace
{
    void xcheck (bool condition, int line = __builtin_LINE())
    {
        if (condition)
            return;
        std::fprintf (stderr, "system_view: the check of line %d failed\n", line);
        std::abort();
    }

    void xsetUpOnce()
    {
        static const bool ready = []
        {
            XLogger::C_CurrentLogLevel = XLogLevelNone;
            XBaseObject::XsetTestObjectMaker ([] (KorvelObjectID id, const void*, KorvelObjectID&, bool&, bool&)
                                              { return XSystemView::xmakeView (id); });
            return XSystemView::xloadSystemDefinitions().size() == 72;
        }();
        xcheck (ready);
    }

    void xcheckPorts (const Array<XIO*>& ports, XConnectivityComponent& owner)
    {
        for (auto* port : ports)
        {
            xcheck (port != nullptr && port->XgetParent() == &owner);
            for (auto* list : { &port->XgetOutputLinks(), &port->XgetInOutSourceLinks() })
                for (auto* cable : *list)
                    xcheck (cable != nullptr && cable->XgetParent() == port);
        }
    }

    void xcheckView (XSystemView::XView& view)
    {
        for (auto* child : view.XgetAllChildrenArray())
        {
            auto* unit = dynamic_cast<XConnectivityComponent*> (child);
            if (unit == nullptr)
                continue;

            xcheck (unit->XgetNumberOfInputConnection() <= XConnectivityComponent::C_maxPoints);
            xcheck (unit->XgetNumberOfOutputConnection() <= XConnectivityComponent::C_maxPoints);
            Array<XIO*> inputs, outputs;
            for (int i = 0; i < unit->XgetNumberOfInputConnection(); ++i)
                inputs.add (unit->XgetInputPoint (i));
            for (int i = 0; i < unit->XgetNumberOfOutputConnection(); ++i)
                outputs.add (unit->XgetOutputPoint (i));
            xcheckPorts (inputs, *unit);
            xcheckPorts (outputs, *unit);
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    xsetUpOnce();

    String error;
    const auto element = XXMLReader::XparseText (data, size, error);
    if (element == nullptr)
        return 0;

    auto view = XSystemView::xnewView();
    xcheck (view != nullptr);
    const bool loaded = view->XloadXML (element.get());
    xcheckView (*view);
    if (! loaded)
        return 0;

    // The round trip is the promise of the system view's own components and ports; any other object
    // that a file names as a child of the page, or as a point of a component, is its owner's business.
    for (auto* child : view->XgetAllChildrenArray())
    {
        auto* unit = dynamic_cast<XSystemComponent*> (child);
        if (unit == nullptr)
            return 0;
        for (int i = 0; i < unit->XgetNumberOfInputConnection() + unit->XgetNumberOfOutputConnection(); ++i)
        {
            const bool input = i < unit->XgetNumberOfInputConnection();
            auto* port = dynamic_cast<XSystemIO*> (input ? unit->XgetInputPoint (i)
                                                         : unit->XgetOutputPoint (i - unit->XgetNumberOfInputConnection()));
            if (port == nullptr || port->XgetKind() == nullptr)
                return 0;
        }
    }

    const String written = XSystemView::xwriteText (*view);
    xcheck (written.isNotEmpty());
    const auto again = XXMLReader::XparseText (written, error);
    xcheck (again != nullptr);
    auto copy = XSystemView::xnewView();
    xcheck (copy != nullptr && copy->XloadXML (again.get()));
    xcheckView (*copy);
    xcheck (XSystemView::xwriteText (*copy) == written);
    return 0;
}
