#include "KorvelPresentation/KorvelDisplayPanel/XSiteManagerEditorPanel.h"

XSiteManagerEditorPanel::XSiteManagerEditorPanel (XBaseTitleBarPanel* parent) : XMultiPageEditorPanel (parent) {}
XSiteManagerEditorPanel::XSiteManagerEditorPanel (XBaseTitleBarPanel* parent, KorvelTitleBarTypes type) : XMultiPageEditorPanel (parent, type) {}
XSiteManagerEditorPanel::~XSiteManagerEditorPanel() = default;

void XSiteManagerEditorPanel::XsetSiteManagerEditors (XBaseObject*, Array<XBaseObject*>&, XBaseContainer*) {}
void XSiteManagerEditorPanel::XtitleBarSelectionChanged (int, const String&) {}
void XSiteManagerEditorPanel::resized() {}
void XSiteManagerEditorPanel::XsetPanelOperatingMode (KorvelGUIOperatingMode, int64, XDeviceGenericParameterID*) {}
