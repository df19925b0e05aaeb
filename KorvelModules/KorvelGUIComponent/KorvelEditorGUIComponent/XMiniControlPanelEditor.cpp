#include "KorvelGUIComponent/KorvelEditorGUIComponent/XMiniControlPanelEditor.h"

XMiniControlPanelEditor::XMiniControlPanelEditor (XBaseContainer* container)
    : XBaseEditor (container)
{
}

XMiniControlPanelEditor::~XMiniControlPanelEditor() = default;

VawenControlPanelEditor::VawenControlPanelEditor (XBaseContainer* container)
    : XBaseEditor (container)
{
}

VawenControlPanelEditor::~VawenControlPanelEditor() = default;
