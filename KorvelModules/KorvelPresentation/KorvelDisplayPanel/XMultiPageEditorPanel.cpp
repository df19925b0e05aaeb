#include "KorvelPresentation/KorvelDisplayPanel/XMultiPageEditorPanel.h"

XMultiPageEditorPanel::XMultiPageEditorPanel (XBaseTitleBarPanel* parent) : XEditorPanel (parent) {}
XMultiPageEditorPanel::XMultiPageEditorPanel (XBaseTitleBarPanel* parent, KorvelTitleBarTypes type) : XEditorPanel (parent, type) {}
XMultiPageEditorPanel::~XMultiPageEditorPanel() = default;

void XMultiPageEditorPanel::XsetMultiPageEditors (XBaseObject*, Array<XBaseObject*>&, XBaseContainer*) {}
void XMultiPageEditorPanel::XpageSelected (int, void*) {}
void XMultiPageEditorPanel::XpageAddRequest() {}
void XMultiPageEditorPanel::XpageRenameRequest() {}
void XMultiPageEditorPanel::XpageDeleteRequest() {}
void XMultiPageEditorPanel::XpageResizeRequest() {}
void XMultiPageEditorPanel::XpageReorder (int, void*) {}
void XMultiPageEditorPanel::XtopLevelPanelResizedHandler (KorvelTopLevelPanelType) {}
void XMultiPageEditorPanel::XmodalDialogResultCallback (int, int) {}
void XMultiPageEditorPanel::XsetPanelOperatingMode (KorvelGUIOperatingMode, int64, XDeviceGenericParameterID*) {}
void XMultiPageEditorPanel::resized() {}
void XMultiPageEditorPanel::xreConstructPageItems() {}
void XMultiPageEditorPanel::xswitchEditor (int) {}
void XMultiPageEditorPanel::xdeSelectCurrentEditor() {}
