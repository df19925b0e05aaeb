#include "KorvelPresentation/KorvelDisplayPanel/XEditorPanel.h"
#include "KorvelDataModel/KorvelContainer/XExpandableControlPanelContainer.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XBaseEditor.h"

XEditorPanel::XEditorPanel (XBaseTitleBarPanel* parent) : XBaseTitleBarPanel (parent) {}
XEditorPanel::XEditorPanel (XBaseTitleBarPanel* parent, KorvelTitleBarTypes type) : XBaseTitleBarPanel (parent, type) {}
XEditorPanel::~XEditorPanel() = default;

void XEditorPanel::XsetEditor (XBaseEditor*) {}
void XEditorPanel::XclearEditor() {}
void XEditorPanel::XupdateEditorZoomFactor() {}
bool XEditorPanel::XisAnyChildPanelMaximized() const { return false; }
bool XEditorPanel::XdeleteChildEditorPanel (unsigned int) { return false; }
bool XEditorPanel::XdeleteChildControlPanel (unsigned short) { return false; }
bool XEditorPanel::XdeleteChildDeviceControlPanel (unsigned short) { return false; }
void XEditorPanel::XtileOpenedChildPanels() {}
void XEditorPanel::XresumeTileOpenedChildPanels() {}
void XEditorPanel::XrecheckChildControlPanelVisibility() {}
XEditorPanel* XEditorPanel::XgetChildEditorPanel (unsigned int) const { return nullptr; }
XControlPanel* XEditorPanel::XgetChildControlPanel (unsigned short) const { return nullptr; }
XExpandableControlPanelContainer* XEditorPanel::XgetChildControlPanelContainer (unsigned short) const { return nullptr; }
XMultiPageControlPanel* XEditorPanel::XgetChildDeviceControlPanel (unsigned short) const { return nullptr; }
void XEditorPanel::XpanelSaveHandler (Component*) {}
void XEditorPanel::XpanelCloseHandler (Component*) {}
void XEditorPanel::XpanelSelectedRequestHandler (Component*) {}
void XEditorPanel::XpanelPresetModifiedRequestHandler (unsigned short) {}
void XEditorPanel::XdestroyContainerEditorRequest (unsigned short, XBaseContainer*) {}
void XEditorPanel::XdestroyDSPCTLParameterEditorRequest (unsigned short) {}
void XEditorPanel::XcheckDSPCTLParameterEditorOpenedRequest (unsigned short, bool&) {}
void XEditorPanel::XdestroyDeviceControlContainerRequest (unsigned short, XBaseDevice*) {}
void XEditorPanel::XeditComponentRemoveRequest (unsigned short) {}
void XEditorPanel::XeditorResized (int, int) {}
void XEditorPanel::XeditorDragAndDropMousePosition (int, int) {}
void XEditorPanel::XtitleButtonActionHandler (int) {}
void XEditorPanel::XshowPanel() {}
void XEditorPanel::XhidePanel() {}
void XEditorPanel::XsetPanelSelected (XBaseTitleBarPanel*) {}
void XEditorPanel::XsetPanelComponentPresetHighlightState (unsigned short) {}
void XEditorPanel::XsetPanelComponent3rdPartyControlConfigHighlightState() {}
void XEditorPanel::XsetPanelOperatingMode (KorvelGUIOperatingMode, int64, XDeviceGenericParameterID*) {}
void XEditorPanel::XsynchronizePanel3rdPartyControlDataFromNetwork() {}
void XEditorPanel::XsetContentModified() {}
void XEditorPanel::XsetContentZoomScale (float) {}
void XEditorPanel::resized() {}
void XEditorPanel::xenableEditor (XBaseEditor*) {}
void XEditorPanel::xresizeContentToEditor (double) {}
Array<XBaseTitleBarPanel*> XEditorPanel::xgetAllChildPanels() const { return {}; }
void XEditorPanel::xreleaseEditorRegistrations() {}
