#include "KorvelPresentation/KorvelDisplayPanel/XComponentSelectionPanel.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"

XComponentSelectionPanel* XComponentSelectionPanel::C_Singleton = nullptr;

XSidePanelFrame::XLook XComponentSelectionPanel::xlook()
{
    return { KorvelTopLevelComponentSelectionPanel, 238, 171,
             XGUIConstant::C_objectSelectionTitleBackgroundColour, XGUIConstant::C_objectSelectionTitleTextColour,
             XGUIConstant::C_objectSelectionDisabledBackgroundColour, "LeftArrowIcon_png", "RightArrowIcon_png", true };
}

XComponentSelectionPanel::XComponentSelectionPanel()
    : XSidePanelFrame (xlook())
{
    xbuildFrame (display);
}

XComponentSelectionPanel::~XComponentSelectionPanel()
{
    if (C_Singleton == this)
        C_Singleton = nullptr;
}

XComponentSelectionPanel* XComponentSelectionPanel::XgetInstance()
{
    if (C_Singleton == nullptr)
        C_Singleton = new XComponentSelectionPanel();
    return C_Singleton;
}

void XComponentSelectionPanel::XclearInstance()
{
    if (C_Singleton == nullptr)
        return;
    C_Singleton->display.XsaveTreeOpenState();
    delete C_Singleton;
    C_Singleton = nullptr;
}

void XComponentSelectionPanel::XsetPanelOperatingMode (KorvelGUIOperatingMode mode)
{
    XSidePanelFrame::XsetPanelOperatingMode (mode);
    display.XsetPanelOperatingMode (mode);
}

void XComponentSelectionPanel::xlayoutContent (int width, int height)
{
    display.setBounds (0, C_titleHeight, width, height - C_titleHeight);
}
