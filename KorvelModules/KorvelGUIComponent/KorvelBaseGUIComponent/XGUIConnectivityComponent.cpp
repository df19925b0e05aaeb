#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConnectivityComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIIO.h"
#include "KorvelDataModel/KorvelBaseComponent/XConnectivityComponent.h"

XGUIConnectivityComponent::XGUIConnectivityComponent (XComponent* model) : XGUINamedComponent (model) {}
XGUIConnectivityComponent::~XGUIConnectivityComponent() = default;

void XGUIConnectivityComponent::XobjectInitialize()                       { XGUINamedComponent::XobjectInitialize(); }
void XGUIConnectivityComponent::XinstantiateGUIChildObject()              { XGUINamedComponent::XinstantiateGUIChildObject(); }
void XGUIConnectivityComponent::XunInstantiateGUIChildObject()            { XGUINamedComponent::XunInstantiateGUIChildObject(); }
void XGUIConnectivityComponent::XrefreshGUIObject()                       { XGUINamedComponent::XrefreshGUIObject(); }
void XGUIConnectivityComponent::XsetGUIOperatingMode (KorvelGUIOperatingMode mode, bool dnd) { XGUINamedComponent::XsetGUIOperatingMode (mode, dnd); }
void XGUIConnectivityComponent::XsetSelectState (bool selected)           { XGUINamedComponent::XsetSelectState (selected); }
bool XGUIConnectivityComponent::XcheckMultipleSelect (int l, int t, int r, int b, bool e) { return XGUINamedComponent::XcheckMultipleSelect (l, t, r, b, e); }
void XGUIConnectivityComponent::XstartMoveResize()                        { XGUINamedComponent::XstartMoveResize(); }
void XGUIConnectivityComponent::XendMoveResize()                          { XGUINamedComponent::XendMoveResize(); }
void XGUIConnectivityComponent::XupdateToDataModel()                      { XGUINamedComponent::XupdateToDataModel(); }
void XGUIConnectivityComponent::XobtainDataFromModel()                    { XGUINamedComponent::XobtainDataFromModel(); }
void XGUIConnectivityComponent::XdisconnectGUIComponent()                 { XGUINamedComponent::XdisconnectGUIComponent(); }
void XGUIConnectivityComponent::paint (Graphics& g)                       { XGUINamedComponent::paint (g); }
void XGUIConnectivityComponent::resized()                                 { XGUINamedComponent::resized(); }

void XGUIConnectivityComponent::XguiIOStartSelectRequestHandler()         {}
void XGUIConnectivityComponent::XguiIOEndSelectRequestHandler()           {}
void XGUIConnectivityComponent::XguiIODeSelectRequestHandler (XBaseObject*)       {}
void XGUIConnectivityComponent::XguiIOSingleSelectRequestHandler (XBaseObject*)   {}
void XGUIConnectivityComponent::XguiIOMultipleSelectRequestHandler (XBaseObject*) {}
void XGUIConnectivityComponent::XguiIOToggleSelectRequestHandler (XBaseObject*)   {}
void XGUIConnectivityComponent::XguiIOClearLinkSelectionHandler (XBaseObject*)    {}
void XGUIConnectivityComponent::XguiIODanteConnectionSelectRequestHandler (XBaseObject*, int, int) {}
void XGUIConnectivityComponent::XguiIODanteLocateIOObjectRequestHandler (XBaseObject*, int, int, XBaseObject*&) {}

void XGUIConnectivityComponent::XsetIOStartPosition (int x, int y)        { ioStartX = x; ioStartY = y; }
XGUIIO* XGUIConnectivityComponent::XgetInputGUIPointObject (int)          { return nullptr; }
XGUIIO* XGUIConnectivityComponent::XgetOutputGUIPointObject (int)         { return nullptr; }
XGUIIO* XGUIConnectivityComponent::XgetInputPointAtPosition (int, int)    { return nullptr; }
XGUIIO* XGUIConnectivityComponent::XgetOutputPointAtPosition (int, int)   { return nullptr; }
void XGUIConnectivityComponent::XgetSelectedIOPointInfo (KorvelIOBehavior, Array<XGUIIO*>&) {}
bool XGUIConnectivityComponent::XgetInputPointContainerPosition (int, int&, int&)       { return false; }
bool XGUIConnectivityComponent::XgetInputPointContainerStartPosition (int, int&, int&)  { return false; }
bool XGUIConnectivityComponent::XgetOutputPointContainerPosition (int, int&, int&)      { return false; }
bool XGUIConnectivityComponent::XgetOutputPointContainerStartPosition (int, int&, int&) { return false; }
bool XGUIConnectivityComponent::XconnectInputPoint (int, XGUIComponent*)         { return false; }
bool XGUIConnectivityComponent::XconnectOutputPoint (int, XGUIComponent*)        { return false; }
bool XGUIConnectivityComponent::XconnectInOutSourcePoint (int, XGUIComponent*)   { return false; }
bool XGUIConnectivityComponent::XconnectInOutDestPoint (int, XGUIComponent*)     { return false; }
bool XGUIConnectivityComponent::XdisconnectInputPoint (int, XGUIComponent*)      { return false; }
bool XGUIConnectivityComponent::XdisconnectOutputPoint (int, XGUIComponent*)     { return false; }
bool XGUIConnectivityComponent::XdisconnectInOutSourcePoint (int, XGUIComponent*) { return false; }
bool XGUIConnectivityComponent::XdisconnectInOutDestPoint (int, XGUIComponent*)  { return false; }
bool XGUIConnectivityComponent::XreConnectGUIComponentLinks()             { return true; }
void XGUIConnectivityComponent::XupdateAllOutputLinkPathPosition()        {}
bool XGUIConnectivityComponent::XcheckLinkLoop (XGUIComponent*, bool, unsigned int)     { return true; }
bool XGUIConnectivityComponent::XhighlightLinkLoop (XGUIComponent*, bool, unsigned int) { return true; }
bool XGUIConnectivityComponent::XinputVerticalPositionUsed (int)          { return false; }
bool XGUIConnectivityComponent::XinputHorizontalPositionUsed (int)        { return false; }
bool XGUIConnectivityComponent::XoutputVerticalPositionUsed (int)         { return false; }
bool XGUIConnectivityComponent::XoutputHorizontalPositionUsed (int)       { return false; }
int XGUIConnectivityComponent::XgetNextInputVerticalPosition (int)        { return 0; }
int XGUIConnectivityComponent::XgetNextInputVerticalPositionLeft (int)    { return 0; }
int XGUIConnectivityComponent::XgetNextInputVerticalPositionRight (int)   { return 0; }
int XGUIConnectivityComponent::XgetNextInputHorizontalPositionAbove (int) { return 0; }
int XGUIConnectivityComponent::XgetNextInputHorizontalPositionBelow (int) { return 0; }
int XGUIConnectivityComponent::XgetNextOutputVerticalPosition (int)       { return 0; }
int XGUIConnectivityComponent::XgetNextOutputVerticalPositionLeft (int)   { return 0; }
int XGUIConnectivityComponent::XgetNextOutputVerticalPositionRight (int)  { return 0; }
int XGUIConnectivityComponent::XgetNextOutputHorizontalPositionAbove (int) { return 0; }
int XGUIConnectivityComponent::XgetNextOutputHorizontalPositionBelow (int) { return 0; }
int XGUIConnectivityComponent::XgetPitch() const noexcept                 { return guiIOBehavior == KorvelGUIIOBehaviorOwnSize ? C_pitchOwnSize : C_pitchSized; }

void XGUIConnectivityComponent::xaddInputPoints (int, XGUIIO*)            {}
void XGUIConnectivityComponent::xaddOutputPoints (int, XGUIIO*)           {}
void XGUIConnectivityComponent::xremoveInputPoints (XGUIIO*)              {}
void XGUIConnectivityComponent::xremoveOutputPoints (XGUIIO*)             {}
bool XGUIConnectivityComponent::xreConstructIOPoints (KorvelIOBehavior, int, Array<XGUIIO*>&, Array<XGUIIO*>&, bool&) { return false; }
XConnectivityComponent* XGUIConnectivityComponent::xgetConnectivityModel() const { return dynamic_cast<XConnectivityComponent*> (XgetDataModel()); }
