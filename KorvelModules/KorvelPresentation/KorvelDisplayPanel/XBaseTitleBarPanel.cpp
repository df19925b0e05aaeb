#include "KorvelPresentation/KorvelDisplayPanel/XBaseTitleBarPanel.h"
#include "KorvelDataModel/KorvelBaseComponent/XComponentEditingAttributes.h"

int XPanelPositionComparator::compareElements (XBaseTitleBarPanel*, XBaseTitleBarPanel*) { return 0; }

XBaseTitleBarPanel::XBaseTitleBarPanel (XBaseTitleBarPanel* parent) : XBaseTitleBarPanel (parent, KorvelTitleBarStandard) {}
XBaseTitleBarPanel::XBaseTitleBarPanel (XBaseTitleBarPanel* parent, KorvelTitleBarTypes type) : parentPanel (parent), titleBarType (type) {}
XBaseTitleBarPanel::~XBaseTitleBarPanel() = default;

void XBaseTitleBarPanel::XaddPanelListener (XPanelListener*) {}
void XBaseTitleBarPanel::XremovePanelListener (XPanelListener*) {}
bool XBaseTitleBarPanel::XisPanelVisible() const { return false; }
void XBaseTitleBarPanel::XresumeMaximizePanel() {}
void XBaseTitleBarPanel::XmaximizePanel() {}
void XBaseTitleBarPanel::XtilePanel (int, int) {}
void XBaseTitleBarPanel::XrepositionTilePanel() {}
void XBaseTitleBarPanel::XresumeTilePanel() {}
void XBaseTitleBarPanel::XsetPanelName (const String&) {}
void XBaseTitleBarPanel::XsetSizeAndPosition (int, int, int, int) {}
void XBaseTitleBarPanel::XsetPosition (int, int) {}
void XBaseTitleBarPanel::XsetSize (int, int) {}
void XBaseTitleBarPanel::XupdateMaximumPanelSize() {}
void XBaseTitleBarPanel::XgetPosition (int& x, int& y) const { x = panelX; y = panelY; }
void XBaseTitleBarPanel::XgetSize (int& width, int& height) const { width = panelWidth; height = panelHeight; }
void XBaseTitleBarPanel::XgetZoomScale (double& scale) const { scale = 1.0; }
int XBaseTitleBarPanel::XgetTitleBarHeight() const { return 0; }
void XBaseTitleBarPanel::XsetEditingComponentAttributePtr (XComponentEditingAttributes* attributes) { editingAttributes = attributes; }
void XBaseTitleBarPanel::XshowPanel() {}
void XBaseTitleBarPanel::XhidePanel() {}
void XBaseTitleBarPanel::XsetSelectState (bool) {}
void XBaseTitleBarPanel::XsetPanelSelected (XBaseTitleBarPanel*) {}
void XBaseTitleBarPanel::XsetPanelComponentPresetHighlightState (unsigned short) {}
void XBaseTitleBarPanel::XsetPanelComponent3rdPartyControlConfigHighlightState() {}
void XBaseTitleBarPanel::XsetPanelOperatingMode (KorvelGUIOperatingMode, int64, XDeviceGenericParameterID*) {}
void XBaseTitleBarPanel::XsynchronizePanel3rdPartyControlDataFromNetwork() {}
void XBaseTitleBarPanel::XsetContentModified() {}
void XBaseTitleBarPanel::XsetContentZoomScale (float) {}
void XBaseTitleBarPanel::XtitleDragStartHandler() {}
void XBaseTitleBarPanel::XtitleDragEndHandler() {}
void XBaseTitleBarPanel::XtitleDragEventHandler (int, int) {}
void XBaseTitleBarPanel::XtitleDoubleClickedHandler() {}
void XBaseTitleBarPanel::XtitleSelectedHandler() {}
void XBaseTitleBarPanel::XtitleButtonActionHandler (int) {}
void XBaseTitleBarPanel::XtitleComboBoxActionHandler (int) {}
void XBaseTitleBarPanel::XtitleZoomScaleChangedHandler (double) {}
void XBaseTitleBarPanel::XdisplaySelectedRequest (XBaseContainer*) {}
void XBaseTitleBarPanel::XdisplayPresetModifiedRequest (unsigned short) {}
void XBaseTitleBarPanel::XdisplaySwipeRequest (KorvelSwipeType) {}
void XBaseTitleBarPanel::XdisplayZoomChangeRequest (float) {}
void XBaseTitleBarPanel::paint (Graphics&) {}
void XBaseTitleBarPanel::resized() {}
void XBaseTitleBarPanel::changeListenerCallback (ChangeBroadcaster*) {}
double XBaseTitleBarPanel::XgetAttributeZoomScale (const XComponentEditingAttributes*) { return 1.0; }
void XBaseTitleBarPanel::xcallPanelListeners (const std::function<void (XPanelListener&)>&) {}
void XBaseTitleBarPanel::xinitialise() {}
int XBaseTitleBarPanel::xgetParentTitleHeight() const { return 0; }
void XBaseTitleBarPanel::xapplyBounds() {}
void XBaseTitleBarPanel::xshowBorder (bool) {}
void XBaseTitleBarPanel::xstorePositionInAttributes() {}
