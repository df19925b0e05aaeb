#pragma once

#include "KorvelJuceGraphicsHeader.h"

class XBaseObject;

// How views and editors follow a container.
class XContainerListener
{
public:
    XContainerListener() = default;
    virtual ~XContainerListener() = default;

    virtual void XchildAddedHandler (XBaseObject* child) = 0;
    virtual void XchildRemovedHandler (XBaseObject* child) = 0;
    virtual void XcontainerSizeChangedHandler (int width, int height) = 0;
    virtual void XcontainerBackgroundChangedHandler (String& colour, String& image) = 0;
    // Before and after the undo stack undoes a step.
    virtual void XcontainerUndoOperationStart() = 0;
    virtual void XcontainerUndoOperationEnd() = 0;
};
