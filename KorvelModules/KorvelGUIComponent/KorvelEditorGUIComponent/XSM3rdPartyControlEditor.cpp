#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSM3rdPartyControlEditor.h"

XSM3rdPartyControlEditor::XSM3rdPartyControlEditor (XBaseContainer* container) : XBaseEditor (container) {}
XSM3rdPartyControlEditor::~XSM3rdPartyControlEditor() = default;

void XSM3rdPartyControlEditor::XsetMinHeight (unsigned int) {}
void XSM3rdPartyControlEditor::XadjustContinerHeight() {}
void XSM3rdPartyControlEditor::XlistResized (int, int) {}
bool XSM3rdPartyControlEditor::XdropOrPasteComponentToContainer (XSizableComponent*) { return false; }
bool XSM3rdPartyControlEditor::isInterestedInDragSource (const SourceDetails&) { return false; }
void XSM3rdPartyControlEditor::itemDropped (const SourceDetails&) {}
void XSM3rdPartyControlEditor::itemDragExit (const SourceDetails&) {}
