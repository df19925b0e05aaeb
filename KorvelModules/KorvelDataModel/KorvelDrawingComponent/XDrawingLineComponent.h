#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingComponent.h"

// Where a line runs in the element's box and which ends carry an arrowhead. The model keeps any
// other value too; such a line is drawn as a point at the drawing's origin.
enum KorvelDrawingLineType : int
{
    KorvelDrawingLineHorizontal = 1,            // middle of the left edge to middle of the right edge
    KorvelDrawingLineHorizontalLeftArrow = 2,
    KorvelDrawingLineHorizontalRightArrow = 3,
    KorvelDrawingLineHorizontalArrows = 4,
    KorvelDrawingLineVertical = 5,              // middle of the top edge to middle of the bottom edge
    KorvelDrawingLineVerticalUpArrow = 6,
    KorvelDrawingLineVerticalDownArrow = 7,
    KorvelDrawingLineVerticalArrows = 8,
    KorvelDrawingLineUpward = 9,                // bottom-left corner to top-right corner
    KorvelDrawingLineUpwardLeftArrow = 10,
    KorvelDrawingLineUpwardRightArrow = 11,
    KorvelDrawingLineUpwardArrows = 12,
    KorvelDrawingLineDownward = 13,             // top-left corner to bottom-right corner
    KorvelDrawingLineDownwardLeftArrow = 14,
    KorvelDrawingLineDownwardRightArrow = 15,
    KorvelDrawingLineDownwardArrows = 16
};

/*  A straight line in the element's box, in the border colour, which may carry arrowheads. It may
    also be placed into the DSP and control-logic schematics. */
class XDrawingLineComponent : public XDrawingComponent
{
public:
    XDrawingLineComponent() = default;
    ~XDrawingLineComponent() override = default;

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXMLAttribute (XmlElement* element) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable) override;
    bool XupdatePropertyAttributes (KorvelPropertyID id, var& value) override;
    bool XprintDXFAttribute (FileOutputStream* stream, Point<int>* origin, Point<int>* extent, unsigned int& handle,
                             unsigned int colour) override;
    bool XgenerateWebFiles (FileOutputStream* page, FileOutputStream* script, XWebControlMap& map,
                            int& pageIndex, int& objectIndex) override;

    // Plain stores and loads: any value is kept, nothing is marked or notified.
    KorvelDrawingLineType XgetLineType() const noexcept          { return lineType; }
    void XsetLineType (KorvelDrawingLineType type) noexcept      { lineType = type; }
    int XgetLineThickness() const noexcept                       { return lineThickness; }
    void XsetLineThickness (int thickness) noexcept              { lineThickness = thickness; }

    static const String C_lineThicknessTag;
    static const String C_lineTypeTag;

    // The arrowhead box of a drawing: this wide, and the line thickness plus this high.
    static constexpr int C_arrowLength = 15;
    static constexpr int C_arrowExtraHeight = 10;

private:
    KorvelDrawingLineType lineType = KorvelDrawingLineHorizontal;
    int lineThickness = 1;

    JUCE_LEAK_DETECTOR (XDrawingLineComponent)
};
