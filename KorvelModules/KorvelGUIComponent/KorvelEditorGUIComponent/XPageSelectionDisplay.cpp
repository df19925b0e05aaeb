#include "KorvelGUIComponent/KorvelEditorGUIComponent/XPageSelectionDisplay.h"

XPageSelectionDisplay::XPageSelectionDisplay() : tree (std::make_unique<TreeView>()) {}
XPageSelectionDisplay::~XPageSelectionDisplay() = default;

void XPageSelectionDisplay::XaddPageSelectionListener (XPageSelectionDisplayListener*) {}
void XPageSelectionDisplay::XremovePageSelectionListener (XPageSelectionDisplayListener*) {}
void XPageSelectionDisplay::XaddPanelResizeListener (XTopLevelPanelResizeListener*) {}
void XPageSelectionDisplay::XremovePanelResizeListener (XTopLevelPanelResizeListener*) {}
void XPageSelectionDisplay::XreConstructPageItems (XBaseContainer*) {}
void XPageSelectionDisplay::XselectPageItem (int) {}
void XPageSelectionDisplay::XsetGUIContainerMode (KorvelGUIOperatingMode) {}
void XPageSelectionDisplay::XsetPanelResizable (bool) {}
void XPageSelectionDisplay::XupdateButtonName (const String&, const String&, const String&) {}
void XPageSelectionDisplay::XtreeItemDoubleClicked (void*, int, void*) {}
void XPageSelectionDisplay::XtreeItemSelected (int, void*) {}
void XPageSelectionDisplay::XtreeDropped (int, void*) {}
void XPageSelectionDisplay::paint (Graphics&) {}
void XPageSelectionDisplay::resized() {}
void XPageSelectionDisplay::buttonClicked (Button*) {}
int XPageSelectionDisplay::XgetNumberOfPageItems() const { return 0; }
