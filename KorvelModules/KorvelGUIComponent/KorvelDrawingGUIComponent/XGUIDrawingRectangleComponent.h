#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDrawingGUIComponent/XGUIDrawingInactiveComponent.h"

/*  The view of a rectangle element: its frame in the border colour, filled with the body colour
    when the element says so. Only the frame band (the line thickness plus 3) takes touches while
    the page is edited, unless the rectangle is filled or selected; at run time it takes none. */
class XGUIDrawingRectangleComponent : public XGUIDrawingInactiveComponent
{
public:
    explicit XGUIDrawingRectangleComponent (XComponent* model);
    ~XGUIDrawingRectangleComponent() override = default;

    void XobtainDataFromModel() override;
    void paint (Graphics& g) override;
    bool hitTest (int x, int y) override;

private:
    XDrawingShapeStyle style;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUIDrawingRectangleComponent)
};
