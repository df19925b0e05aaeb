#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSchedulerEditor.h"

XSchedulerEditor::XSchedulerEditor (XBaseContainer* container) : XBaseEditor (container) {}
XSchedulerEditor::~XSchedulerEditor() = default;

void XSchedulerEditor::XsetMinHeight (unsigned int) {}
void XSchedulerEditor::XadjustContinerHeight() {}
void XSchedulerEditor::XlistResized (int, int) {}
bool XSchedulerEditor::XdropOrPasteComponentToContainer (XSizableComponent*) { return false; }
bool XSchedulerEditor::isInterestedInDragSource (const SourceDetails&) { return false; }
void XSchedulerEditor::itemDropped (const SourceDetails&) {}
void XSchedulerEditor::itemDragExit (const SourceDetails&) {}
