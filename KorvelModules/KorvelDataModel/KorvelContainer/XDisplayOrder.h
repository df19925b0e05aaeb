#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/XBaseObject.h"
#include "KorvelDataModel/KorvelContainer/XBaseContainer.h"
#include <algorithm>
#include <limits>

/*  Walking children in display order. The orders a file gives may have gaps (builds before a
    renumbering wrote a schematic's orders from 10, a page deleted by hand), repeats and negative
    values, and they are kept as they are. Asking for order 0, 1, 2 ... in turn stops at the first
    order that no child has and leaves every child past it out; these give every child, in
    ascending display order, equal orders in the order of the list. */
namespace XDisplayOrder
{
    // The order after `order`: one more, except at the top of the range, which it keeps (a child
    // given it ties the one there, and equal orders walk in the order of the list).
    constexpr int XnextOrder (int order) noexcept
    {
        return order < std::numeric_limits<int>::max() ? order + 1 : order;
    }

    // The DISPLAY_ORDER attribute of an element, -1 when it has none. Read as the framework
    // reads an integer (leading blanks, an optional minus, the digits up to the first other
    // character), but a number past the int range stays at its end instead of wrapping.
    inline int XreadDisplayOrder (const XmlElement& element)
    {
        if (! element.hasAttribute ("DISPLAY_ORDER"))
            return -1;

        const String text = element.getStringAttribute ("DISPLAY_ORDER");
        const char* attribute = text.toRawUTF8();

        while (*attribute == ' ' || (*attribute >= '\t' && *attribute <= '\r'))
            ++attribute;
        const bool negative = *attribute == '-';
        if (negative)
            ++attribute;

        constexpr int64 limit = (int64) std::numeric_limits<int>::max() + 1;
        int64 magnitude = 0;
        for (; *attribute >= '0' && *attribute <= '9'; ++attribute)
            magnitude = jmin (limit, magnitude * 10 + (*attribute - '0'));

        return (int) (negative ? -magnitude : jmin (magnitude, limit - 1));
    }

    // `objects` sorted by the order `orderOf` gives each, equal orders keeping their places.
    template <typename OrderOf>
    Array<XBaseObject*> XsortByDisplayOrder (Array<XBaseObject*> objects, OrderOf&& orderOf)
    {
        std::stable_sort (objects.begin(), objects.end(),
                          [&orderOf] (XBaseObject* a, XBaseObject* b) { return orderOf (a) < orderOf (b); });
        return objects;
    }

    // Every child of the container, by its own display order.
    inline Array<XBaseObject*> XgetChildrenInDisplayOrder (XBaseContainer& container)
    {
        return XsortByDisplayOrder (container.XgetAllChildrenArray(), [] (XBaseObject* child) { return child->XgetDisplayOrder(); });
    }
}
