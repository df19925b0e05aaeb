#include "KorvelGUIComponent/KorvelCTLGUIComponent/XGUICTLLink.h"
#include "KorvelGUIComponent/KorvelCTLGUIComponent/XGUILinkStroke.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"

XGUICTLColouredLink::XGUICTLColouredLink (XComponent* model) : XGUICTLLink (model)
{
    setStrokeFill (XGUIConstant::C_ctlLinkColour);
}

void XGUICTLColouredLink::XsetSelectState (bool selected)
{
    const bool changed = selected != XisSelected();
    XGUICTLLink::XsetSelectState (selected);
    if (changed)
        XGUILinkStroke::XshowSelection (*this, XGUIConstant::C_ctlLinkColour);
}

void XGUICTLColouredLink::XshowLinkLoop (bool shown)
{
    XGUILinkStroke::XshowLoop (*this, shown, XGUIConstant::C_ctlLinkColour);
}
