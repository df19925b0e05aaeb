#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDrawingGUIComponent/XGUIDrawingInactiveComponent.h"

/*  The view of a line element: a horizontal, vertical or diagonal line across the element's box
    in the border colour, with arrowheads as its line type says. While the page is edited a touch
    within the line thickness plus 3 of the line picks it (any touch when selected or of an unknown
    type); at run time it takes none. */
class XGUIDrawingLineComponent : public XGUIDrawingInactiveComponent
{
public:
    explicit XGUIDrawingLineComponent (XComponent* model);
    ~XGUIDrawingLineComponent() override = default;

    void XobtainDataFromModel() override;
    void paint (Graphics& g) override;
    bool hitTest (int x, int y) override;

private:
    void xreadShape();

    int lineType = 1;
    int lineThickness = 1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUIDrawingLineComponent)
};
