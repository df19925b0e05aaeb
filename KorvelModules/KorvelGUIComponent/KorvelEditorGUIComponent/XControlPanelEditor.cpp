#include "KorvelGUIComponent/KorvelEditorGUIComponent/XControlPanelEditor.h"

XControlPanelEditor::XControlPanelEditor (XBaseContainer* container)
    : XBaseEditor (container)
{
    supportScaling = true;
}

XControlPanelEditor::~XControlPanelEditor() = default;

void XControlPanelEditor::XaddChild (XBaseObject* child)
{
    XBaseEditor::XaddChild (child);
}

void XControlPanelEditor::XremoveChild (XBaseObject* child)
{
    XBaseEditor::XremoveChild (child);
}

void XControlPanelEditor::XsetGUIContainerMode (KorvelGUIOperatingMode mode)
{
    XBaseEditor::XsetGUIContainerMode (mode);
}

void XControlPanelEditor::XcontainerBackgroundChangedHandler (String&, String&)
{
}

void XControlPanelEditor::paint (Graphics& g)
{
    XBaseEditor::paint (g);
}

void XControlPanelEditor::XsetEditingState (bool editing)
{
    XBaseEditor::XsetEditingState (editing);
}

bool XControlPanelEditor::XdropOrPasteComponentToContainer (XSizableComponent* component)
{
    return XBaseEditor::XdropOrPasteComponentToContainer (component);
}

bool XControlPanelEditor::isInterestedInDragSource (const SourceDetails&)
{
    return false;
}

void XControlPanelEditor::itemDropped (const SourceDetails&)
{
}

void XControlPanelEditor::itemDragExit (const SourceDetails&)
{
}

void XControlPanelEditor::XsetDisplayAssociatedDevice (int64, XDeviceGenericParameterID*)
{
}

void XControlPanelEditor::XcheckEditorTaldorSubscriptionState (bool, bool)
{
}
