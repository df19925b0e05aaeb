#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XDragableComponent.h"

/*  The base of the passive drawing elements of a page. This is the part the drawing output
    tests for (drawing elements draw nothing at the sizable level); the pages' subsystem
    completes the class. */
class XDrawingComponent : public XDragableComponent
{
public:
    ~XDrawingComponent() override = default;

protected:
    XDrawingComponent() = default;
};
