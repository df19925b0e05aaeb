#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSchematicEditor.h"

XSchematicEditor::XSchematicEditor (XBaseContainer* container)
    : XDocumentEditor (container)
{
    supportScaling = true;
}

XSchematicEditor::~XSchematicEditor() = default;

void XSchematicEditor::XsetEditingDeviceModelName (const String& model, const String& processor)
{
    deviceModelName = model;
    deviceProcessorName = processor;
}

void XSchematicEditor::XeditMicPreParameters()
{
}

void XSchematicEditor::XeditSystemMIPs()
{
}

void XSchematicEditor::XregenerateProjectMissingPresetEntry()
{
}

void XSchematicEditor::XguiComponentDeleteRequestHandler()
{
    XDocumentEditor::XguiComponentDeleteRequestHandler();
}

bool XSchematicEditor::XupdatePropertyAttributes (KorvelPropertyID id, var& value)
{
    return XDocumentEditor::XupdatePropertyAttributes (id, value);
}

bool XSchematicEditor::XdropOrPasteComponentToContainer (XSizableComponent* component)
{
    return XDocumentEditor::XdropOrPasteComponentToContainer (component);
}

bool XSchematicEditor::isInterestedInDragSource (const SourceDetails&)
{
    return false;
}

void XSchematicEditor::itemDropped (const SourceDetails&)
{
}
