#include "KorvelPresentation/KorvelDisplayPanel/XObjectPropertyPanel.h"

XObjectPropertyPanel* XObjectPropertyPanel::C_Singleton = nullptr;

XObjectPropertyPanel::XObjectPropertyPanel() = default;
XObjectPropertyPanel::~XObjectPropertyPanel() = default;

XObjectPropertyPanel* XObjectPropertyPanel::XgetInstance()
{
    if (C_Singleton == nullptr)
        C_Singleton = new XObjectPropertyPanel();
    return C_Singleton;
}

XObjectPropertyPanel* XObjectPropertyPanel::XgetExistingInstance() noexcept
{
    return C_Singleton;
}

void XObjectPropertyPanel::XclearInstance()
{
    delete C_Singleton;
    C_Singleton = nullptr;
}

void XObjectPropertyPanel::XloadPropertyPanel (XUndoableContainer*, Array<XGUISizableComponent*>*, bool, bool) {}
void XObjectPropertyPanel::XloadPropertyPanel (XUndoableContainer*, Array<XGUILink*>*, bool, bool) {}
void XObjectPropertyPanel::XloadPropertyPanel (XUndoableContainer*, Array<XGUIIO*>*, bool, bool) {}
void XObjectPropertyPanel::XloadPropertyPanel (XUndoableContainer*, XBaseEditor*, bool, bool) {}
void XObjectPropertyPanel::XsetMinimizedState (bool) {}
bool XObjectPropertyPanel::XgetMinimizedState() const noexcept { return false; }
void XObjectPropertyPanel::XsetPanelOperatingMode (KorvelGUIOperatingMode) {}
void XObjectPropertyPanel::XaddPanelResizeListener (XTopLevelPanelResizeListener*) {}
void XObjectPropertyPanel::XremovePanelResizeListener (XTopLevelPanelResizeListener*) {}
void XObjectPropertyPanel::XclickableLabelMouseUp (const MouseEvent&) {}
void XObjectPropertyPanel::resized() {}
void XObjectPropertyPanel::buttonClicked (Button*) {}
