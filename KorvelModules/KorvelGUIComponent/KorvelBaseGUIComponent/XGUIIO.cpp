#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIIO.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConnectivityComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUILink.h"

bool XGUIIO::C_draggingIO = false;
Array<XGUIIO*> XGUIIO::C_draggingPoints;
Array<XGUIIO*> XGUIIO::C_draggingDestPoints;

XGUIIO::XGUIIO (XComponent* model) : XGUIComponent (model) {}
XGUIIO::~XGUIIO() = default;

void XGUIIO::XobjectInitialize()                                         { XGUIComponent::XobjectInitialize(); }
void XGUIIO::XobjectClone (XBaseObject*, bool)                           {}
void XGUIIO::XtriggerContainerAutoSelectNewComponent (bool)              {}
void XGUIIO::XtriggerContainerMultiObjectUndo (bool)                     {}
void XGUIIO::XtriggerContainerSelect()                                   {}
void XGUIIO::XtriggerContainerToggleSelect()                             {}
void XGUIIO::XtriggerContainerStartMultipleSelect()                      {}
void XGUIIO::XtriggerContainerMulitpleSelect()                           {}
void XGUIIO::XtriggerContainerEndMultipleSelect()                        {}
void XGUIIO::XtriggerContainerDeSelect()                                 {}
void XGUIIO::XinstantiateGUIChildObject()                                {}
void XGUIIO::XunInstantiateGUIChildObject()                              {}
void XGUIIO::XrefreshGUIObject()                                         {}
XComponent* XGUIIO::XgetGUIContainerComponent()                          { return guiContainer; }
void XGUIIO::XsetGUIOperatingMode (KorvelGUIOperatingMode mode, bool dnd) { XGUIComponent::XsetGUIOperatingMode (mode, dnd); }
void XGUIIO::XsetSelectState (bool selected)                             { XGUIComponent::XsetSelectState (selected); }
bool XGUIIO::XcheckMultipleSelect (int, int, int, int, bool)             { return false; }
void XGUIIO::XupdateToDataModel()                                        {}
void XGUIIO::XobtainDataFromModel()                                      {}
void XGUIIO::XdisconnectGUIComponent()                                   {}

bool XGUIIO::XisDropOkay (XIODescription*)                               { return false; }
bool XGUIIO::XisDropParentOkay (XBaseObject* a, XBaseObject* b)          { return a != b; }
void XGUIIO::XhandleDropItem (XGUIIO*)                                   {}
void XGUIIO::XIONewInputAndOutputSourceLinkCreatedHandler (XLink*, unsigned short, int, unsigned short, int) {}
void XGUIIO::XIONewOutputSourceLinkCreatedHandler (XLink*, unsigned short, int, unsigned short, int) {}
void XGUIIO::XIOInputAndOutputSourceLinkDeletedHandler (XLink*)          {}
void XGUIIO::XIOOutputSourceLinkDeletedHandler (XLink*)                  {}
void XGUIIO::XIOClearDanteConnectionName()                               {}
void XGUIIO::XIOAddDanteConnectionName (const String&)                   {}
bool XGUIIO::isInterestedInDragSource (const SourceDetails&)             { return false; }
void XGUIIO::itemDropped (const SourceDetails&)                          {}
void XGUIIO::itemDragExit (const SourceDetails&)                         {}
void XGUIIO::paint (Graphics& g)                                         { g.fillAll (Colour (0xFFFF0000)); }
void XGUIIO::mouseDown (const MouseEvent&)                               {}
void XGUIIO::mouseUp (const MouseEvent&)                                 {}
void XGUIIO::mouseDrag (const MouseEvent&)                               {}
bool XGUIIO::hitTest (int x, int y)                                      { return x >= 0 && y >= 0 && x <= pointWidth && y <= pointHeight; }

void XGUIIO::XsetGUIIOBehavior (KorvelGUIIOBehavior behaviour)           { guiIOBehavior = behaviour; }
void XGUIIO::XsetPosition (int x, int y)                                 { pointX = x; pointY = y; }
void XGUIIO::XsetIOPointSize (int w, int h)                              { pointWidth = w; pointHeight = h; }
XIODescription* XGUIIO::XgetIOIDPtr()                                    { return nullptr; }
int XGUIIO::XgetIOBehavior()                                             { return ioBehavior; }
int XGUIIO::XgetPointIndex()                                             { return 0; }
void XGUIIO::XgetIOConnectivityInfo (unsigned short& id, int& index)     { id = 0; index = 0; }
String XGUIIO::XgetPointLabel()                                          { return {}; }
void XGUIIO::XgetContainerBasedPosition (int& x, int& y)                 { x = 0; y = 0; }
XGUIConnectivityComponent* XGUIIO::XgetOwnerView() const                 { return dynamic_cast<XGUIConnectivityComponent*> (getParentComponent()); }
bool XGUIIO::XisInputConnected() const noexcept                          { return inputLink != nullptr || ! inOutDestLinks.isEmpty(); }
void XGUIIO::XaddGUIIOSelectListener (XGUIIOListener* l)                 { selectListeners.addIfNotAlreadyThere (l); }
void XGUIIO::XremoveGUIIOSelectListener (XGUIIOListener* l)              { selectListeners.removeAllInstancesOf (l); }
bool XGUIIO::XaddInputLink (XGUILink*)                                   { return true; }
bool XGUIIO::XaddOutputLink (XGUILink*)                                  { return true; }
bool XGUIIO::XaddInOutSourceLink (XGUILink*)                             { return true; }
bool XGUIIO::XaddInOutDestLink (XGUILink*)                               { return true; }
bool XGUIIO::XremoveInputLink (XGUILink*)                                { return true; }
bool XGUIIO::XremoveOutputLink (XGUILink*)                               { return false; }
bool XGUIIO::XremoveInOutSourceLink (XGUILink*)                          { return false; }
bool XGUIIO::XremoveInOutDestLink (XGUILink*)                            { return false; }
bool XGUIIO::XreConnectGUIIOLinks()                                      { return true; }
void XGUIIO::XupdatePointAndLinkPosition()                               {}
void XGUIIO::XupdateAllOutputLinkPathPosition()                          {}
bool XGUIIO::XhighlightLinkLoop (XGUIComponent*, bool, unsigned int)     { return true; }
bool XGUIIO::XisVerticalPositionUsed (int)                               { return false; }
bool XGUIIO::XisHorizontalPositionUsed (int)                             { return false; }
XLink* XGUIIO::XcreateNewOutputLink (unsigned short, int, unsigned short, int)               { return nullptr; }
XLink* XGUIIO::XcreateNewInputAndOutputSourceLink (unsigned short, int, unsigned short, int) { return nullptr; }
void XGUIIO::XdeleteOutputLinkFromDataModel (XComponent*)                {}
void XGUIIO::XdeleteInputAndOutputLinkFromDataModel (XComponent*)        {}
void XGUIIO::XdisplayAllowDrop (bool show)                               { showAllowDrop = show; }
void XGUIIO::XpopupMenuCallback (int, XGUIIO*)                           {}
XIO* XGUIIO::xgetIOModel() const                                         { return dynamic_cast<XIO*> (XgetDataModel()); }
XGUIIO* XGUIIO::xfindDropTarget (XGUIIO&, int)                           { return nullptr; }
void XGUIIO::xclearDropMarks()                                           {}
