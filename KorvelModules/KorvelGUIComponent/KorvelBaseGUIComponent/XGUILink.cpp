#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUILink.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConnectivityComponent.h"

bool XGUILink::C_splittingLink = false;
bool XGUILink::C_movingSingleCorner = false;

XGUILink::XGUILink (XComponent* model) : XGUIComponent (model) {}
XGUILink::~XGUILink() = default;

void XGUILink::XobjectInitialize()                                       { XGUIComponent::XobjectInitialize(); }
void XGUILink::XobjectClone (XBaseObject*, bool)                         {}
bool XGUILink::XupdatePropertyAttributes (KorvelPropertyID id, var& value) { return XGUIComponent::XupdatePropertyAttributes (id, value); }
void XGUILink::XtriggerContainerAutoSelectNewComponent (bool)            {}
void XGUILink::XtriggerContainerMultiObjectUndo (bool)                   {}
void XGUILink::XtriggerContainerSelect()                                 {}
void XGUILink::XtriggerContainerToggleSelect()                           {}
void XGUILink::XtriggerContainerStartMultipleSelect()                    {}
void XGUILink::XtriggerContainerMulitpleSelect()                         {}
void XGUILink::XtriggerContainerEndMultipleSelect()                      {}
void XGUILink::XtriggerContainerDeSelect()                               {}
void XGUILink::XinstantiateGUIChildObject()                              {}
void XGUILink::XunInstantiateGUIChildObject()                            {}
void XGUILink::XrefreshGUIObject()                                       {}
XComponent* XGUILink::XgetGUIContainerComponent()                        { return guiContainer; }
void XGUILink::XsetSelectState (bool selected)                           { XGUIComponent::XsetSelectState (selected); }
void XGUILink::XcalculateBoundingBox (int&, int&, int&, int&, int&, int&, int&, int&) {}
bool XGUILink::XcheckMultipleSelect (int, int, int, int, bool)           { return false; }
void XGUILink::XstartMoveResize()                                        {}
void XGUILink::XendMoveResize()                                          {}
void XGUILink::XdragMoveResize (int, int, int, int, bool)                {}
void XGUILink::XperformThumbAction (KorvelThumbType, KorvelThumbAction, double, double, int) {}
bool XGUILink::XpreparePopup (PopupMenu*)                                { return false; }
void XGUILink::XperformPopupAction (int)                                 {}
void XGUILink::XupdateToDataModel()                                      {}
void XGUILink::XobtainDataFromModel()                                    {}
void XGUILink::XdisconnectGUIComponent()                                 {}

bool XGUILink::XreConnectGUILinks()                                      { return false; }
void XGUILink::XshowLinkLoop (bool)                                      {}
void XGUILink::XupdatePathPosition()                                     {}
void XGUILink::mouseDown (const MouseEvent&)                             {}
void XGUILink::mouseUp (const MouseEvent&)                               {}
void XGUILink::mouseDrag (const MouseEvent&)                             {}
bool XGUILink::hitTest (int, int)                                        { return false; }
void XGUILink::paint (Graphics&)                                         {}

unsigned short XGUILink::XgetSourceCompID()                              { return sourceCompID; }
int XGUILink::XgetSourceIndex()                                          { return sourceIndex; }
unsigned short XGUILink::XgetDestCompID()                                { return destCompID; }
int XGUILink::XgetDestIndex()                                            { return destIndex; }
bool XGUILink::XupdateStartPointPosition()                               { return false; }
bool XGUILink::XupdateEndPointPosition()                                 { return false; }
void XGUILink::XdragStartEndPosition()                                   {}
void XGUILink::XselectStartPoint (bool)                                  {}
void XGUILink::XselectEndPoint (bool)                                    {}
void XGUILink::XselectAllPoints (bool)                                   {}
void XGUILink::XdeleteLinkFromDataModel()                                {}
bool XGUILink::XhighlightLinkLoop (XGUIComponent*, bool, unsigned int)   { return true; }
bool XGUILink::XisSourceSideVerticalPositionUsed (int)                   { return false; }
bool XGUILink::XisDestSideVerticalPositionUsed (int)                     { return false; }
bool XGUILink::XisSourceSideHorizontalPositionUsed (int)                 { return false; }
bool XGUILink::XisDestSideHorizontalPositionUsed (int)                   { return false; }
void XGUILink::XpopupMenuCallback (int, XGUILink*)                       {}
void XGUILink::setStrokeFill (const FillType& fill)                      { strokeFill = fill; }
void XGUILink::setStrokeThickness (float thickness)                      { strokeType.setStrokeThickness (thickness); }

bool XGUILink::xautoAdjustRequired()                                     { return false; }
void XGUILink::xautoRouteLink()                                          {}
bool XGUILink::xsplitLink (int, int, int, int)                           { return false; }
bool XGUILink::xcheckAndRejoinLink()                                     { return false; }
bool XGUILink::xdisconnectSource()                                       { return false; }
bool XGUILink::xdisconnectDestination()                                  { return false; }
void XGUILink::xsetThumbVisible (bool)                                   {}
void XGUILink::xupdateThumbPosition()                                    {}
void XGUILink::xhideShowThumbs (bool)                                    {}
