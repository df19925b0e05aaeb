#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingPageLogoutButtonComponent.h"

bool XDrawingPageLogoutButtonComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable)
{
    return xloadLogoutPropertyAttributes (list, editing, movable);
}
