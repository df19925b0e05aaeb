#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingPanelLogoutButtonComponent.h"

bool XDrawingPanelLogoutButtonComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable)
{
    return xloadLogoutPropertyAttributes (list, editing, movable);
}
