#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/XBaseObject.h"
#include "KorvelDataModel/KorvelContainer/XBaseContainer.h"
#include <algorithm>

/*  Walking children in display order. The orders a file gives may have gaps (builds before a
    renumbering wrote a schematic's orders from 10, a page deleted by hand), repeats and negative
    values, and they are kept as they are. Asking for order 0, 1, 2 ... in turn stops at the first
    order that no child has and leaves every child past it out; these give every child, in
    ascending display order, equal orders in the order of the list. */
namespace XDisplayOrder
{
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
