#include "KorvelPresentation/KorvelDisplayPanel/XControlPanel.h"

XControlPanel::XControlPanel (XBaseTitleBarPanel* parent) : XBaseTitleBarPanel (parent) {}
XControlPanel::~XControlPanel() = default;

void XControlPanel::XsetDisplay (XControlDisplay*) {}
void XControlPanel::XclearDisplay() {}
void XControlPanel::XupdateContentZoomFactor() {}
void XControlPanel::XcheckControlDisplayVisibility() {}
void XControlPanel::XshowPanel() {}
void XControlPanel::XhidePanel() {}
void XControlPanel::XsetPanelSelected (XBaseTitleBarPanel*) {}
void XControlPanel::XsetPanelComponentPresetHighlightState (unsigned short) {}
void XControlPanel::XsetPanelComponent3rdPartyControlConfigHighlightState() {}
void XControlPanel::XsetPanelOperatingMode (KorvelGUIOperatingMode, int64, XDeviceGenericParameterID*) {}
void XControlPanel::XsetContentModified() {}
void XControlPanel::XsetContentZoomScale (float) {}
void XControlPanel::resized() {}

XMultiPageControlPanel::XMultiPageControlPanel (XBaseTitleBarPanel* parent) : XControlPanel (parent) {}
XMultiPageControlPanel::~XMultiPageControlPanel() = default;

void XMultiPageControlPanel::XsetMultiPagePanels (XBaseObject*, Array<XBaseObject*>&, StringArray&) {}
void XMultiPageControlPanel::XsetPanelProjectDevicePermID (unsigned short) {}
void XMultiPageControlPanel::XpageChangeRequestHandler (const String&) {}
void XMultiPageControlPanel::XpageLogoutRequestHandler() {}
void XMultiPageControlPanel::XpanelLogoutRequestHandler() {}
void XMultiPageControlPanel::XtopLevelPanelResizedHandler (KorvelTopLevelPanelType) {}
void XMultiPageControlPanel::XsetPanelSelected (XBaseTitleBarPanel*) {}
void XMultiPageControlPanel::XsetPanelOperatingMode (KorvelGUIOperatingMode, int64, XDeviceGenericParameterID*) {}
void XMultiPageControlPanel::XsynchronizePanel3rdPartyControlDataFromNetwork() {}
void XMultiPageControlPanel::XsetContentZoomScale (float) {}
void XMultiPageControlPanel::resized() {}
void XMultiPageControlPanel::xchangePage (int) {}
