#pragma once

#include "KorvelJuceCoreHeader.h"

// The identity of one I/O point of the connectivity model: its kind, its direction and its
// index within its owner. The owning point sets all three when it initialises itself; a drop
// check compares point types first.
class XIODescription
{
public:
    XIODescription() = default;

    // Copies the three fields; a null source changes nothing.
    void XcopyFromIDObject (const XIODescription* other);

    int XgetPointType() const               { return pointType; }
    void XsetPointType (int type)           { pointType = type; }
    int XgetPointBehavior() const           { return behaviour; }
    void XsetPointBehavior (int value)      { behaviour = value; }
    int XgetPointIndex() const              { return pointIndex; }
    void XsetPointIndex (int index)         { pointIndex = index; }
    // The point's index minus the index of the first selected point of its column, written by
    // the owner view while a group of selected points is dragged; never copied.
    int XgetDragOffset() const              { return dragOffset; }
    void XsetDragOffset (int offset)        { dragOffset = offset; }

private:
    // Zero rather than indeterminate until the owner fills them: a copy of a description that
    // was never set must not read uninitialised memory.
    int pointType = 0;
    int behaviour = 0;
    int pointIndex = 0;
    int dragOffset = 0;

    JUCE_LEAK_DETECTOR (XIODescription)
};
