#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingPageButtonComponent.h"

/*  The button that logs the user out of the current page. It shares the page
    button's model but has no target page, so its property sheet offers no page name. */
class XDrawingPageLogoutButtonComponent : public XDrawingPageButtonComponent
{
public:
    XDrawingPageLogoutButtonComponent() = default;
    ~XDrawingPageLogoutButtonComponent() override = default;

    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable) override;

private:
    JUCE_LEAK_DETECTOR (XDrawingPageLogoutButtonComponent)
};
