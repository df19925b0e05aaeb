#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XControlGraphID.h"

class XBaseObject;

/*  A view of a graph control: told which graph type's band values changed. The graph calls its
    listeners from the most recently added to the first, on the message thread. */
class XControlGraphComponentListener
{
public:
    virtual ~XControlGraphComponentListener() = default;

    // Band values of the type changed; KorvelControlGraphTypeCount means that any type may have
    // changed. The listener reads the values back through the graph's getters.
    virtual void XcontrolGraphComponentValueChangedHandler (XBaseObject* control, KorvelControlGraphType type) = 0;
};
