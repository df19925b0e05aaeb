#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDrawingGUIComponent/XGUIDrawingInactiveComponent.h"

/*  The view of an ellipse element: its outline in the border colour, filled with the body colour
    when the element says so. Only the outline ring (widened inwards by the line thickness plus 3)
    takes touches while the page is edited, unless the ellipse is filled or selected; at run time
    it takes none. */
class XGUIDrawingEllipseComponent : public XGUIDrawingInactiveComponent
{
public:
    explicit XGUIDrawingEllipseComponent (XComponent* model);
    ~XGUIDrawingEllipseComponent() override = default;

    void XobtainDataFromModel() override;
    void paint (Graphics& g) override;
    bool hitTest (int x, int y) override;

private:
    XDrawingShapeStyle style;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUIDrawingEllipseComponent)
};
