#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingComponent.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingShapeStyle.h"

/*  An ellipse inscribed in the element's box, outlined in the border colour and, when filled, filled
    in the object colour. It may also be placed into the DSP and control-logic schematics. */
class XDrawingEllipseComponent : public XDrawingComponent
{
public:
    XDrawingEllipseComponent() = default;
    ~XDrawingEllipseComponent() override = default;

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
    int XgetLineThickness() const noexcept            { return style.lineThickness; }
    void XsetLineThickness (int thickness) noexcept   { style.lineThickness = thickness; }
    bool XgetFillArea() const noexcept                { return style.fillArea; }
    void XsetFillArea (bool fill) noexcept            { style.fillArea = fill; }

    static const String C_elliLineThicknessTag;
    static const String C_elliFillTag;

private:
    XDrawingShapeStyle style;

    JUCE_LEAK_DETECTOR (XDrawingEllipseComponent)
};
