#include "KorvelGUIComponent/KorvelEditorGUIComponent/XControlSchematicEditor.h"

XControlSchematicEditor::XControlSchematicEditor (XBaseContainer* container)
    : XDocumentEditor (container)
{
    supportScaling = true;
}

XControlSchematicEditor::~XControlSchematicEditor() = default;

bool XControlSchematicEditor::XdropOrPasteComponentToContainer (XSizableComponent* component)
{
    return XDocumentEditor::XdropOrPasteComponentToContainer (component);
}

bool XControlSchematicEditor::isInterestedInDragSource (const SourceDetails&)
{
    return false;
}

void XControlSchematicEditor::itemDropped (const SourceDetails&)
{
}
