#include "KorvelPresentation/KorvelDisplayPanel/XComponentSelectionPanel.h"

XComponentSelectionPanel* XComponentSelectionPanel::C_Singleton = nullptr;

XComponentSelectionPanel::XComponentSelectionPanel() = default;
XComponentSelectionPanel::~XComponentSelectionPanel() = default;

XComponentSelectionPanel* XComponentSelectionPanel::XgetInstance()
{
    if (C_Singleton == nullptr)
        C_Singleton = new XComponentSelectionPanel();
    return C_Singleton;
}

XComponentSelectionPanel* XComponentSelectionPanel::XgetExistingInstance() noexcept
{
    return C_Singleton;
}

void XComponentSelectionPanel::XclearInstance()
{
    delete C_Singleton;
    C_Singleton = nullptr;
}

void XComponentSelectionPanel::XaddPanelResizeListener (XTopLevelPanelResizeListener*) {}
void XComponentSelectionPanel::XremovePanelResizeListener (XTopLevelPanelResizeListener*) {}
void XComponentSelectionPanel::XsetProjectPreset (XProjectPresetContainer*) {}
void XComponentSelectionPanel::XsetProjectType (KorvelProjectType) {}
void XComponentSelectionPanel::XsetSelectionTree (KorvelSelectionPanelTreeItems) {}
void XComponentSelectionPanel::XreConstructDeviceTree (bool) {}
void XComponentSelectionPanel::XsetMinimizedState (bool) {}
bool XComponentSelectionPanel::XgetMinimizedState() const noexcept { return false; }
void XComponentSelectionPanel::XsetPanelOperatingMode (KorvelGUIOperatingMode) {}
void XComponentSelectionPanel::XclickableLabelMouseUp (const MouseEvent&) {}
void XComponentSelectionPanel::resized() {}
void XComponentSelectionPanel::buttonClicked (Button*) {}
