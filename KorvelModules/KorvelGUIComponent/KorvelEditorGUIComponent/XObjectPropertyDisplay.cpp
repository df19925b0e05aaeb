#include "KorvelGUIComponent/KorvelEditorGUIComponent/XObjectPropertyDisplay.h"

XObjectPropertyDisplay::XObjectPropertyDisplay() = default;
XObjectPropertyDisplay::~XObjectPropertyDisplay() = default;

void XObjectPropertyDisplay::XloadPropertyPanel (XUndoableContainer*, Array<XGUISizableComponent*>*, bool, bool) {}
void XObjectPropertyDisplay::XloadPropertyPanel (XUndoableContainer*, Array<XGUILink*>*, bool, bool) {}
void XObjectPropertyDisplay::XloadPropertyPanel (XUndoableContainer*, Array<XGUIIO*>*, bool, bool) {}
void XObjectPropertyDisplay::XloadPropertyPanel (XUndoableContainer*, XBaseEditor*, bool, bool) {}
void XObjectPropertyDisplay::XsetSize (int, int) {}
void XObjectPropertyDisplay::XpropertyDataChangedHandler (int, var&) {}
void XObjectPropertyDisplay::paint (Graphics&) {}
