#include "KorvelGUIComponent/KorvelEditorGUIComponent/XProjectEditor.h"

XProjectEditor::XProjectEditor (XBaseContainer* container)
    : XDocumentEditor (container)
{
    supportScaling = true;
}

XProjectEditor::~XProjectEditor() = default;

XProjectPresetContainer* XProjectEditor::XgetProjectPreset()
{
    return nullptr;
}

void XProjectEditor::XsetEditingProjectMinimumSize (int, int)
{
}

bool XProjectEditor::XprojectGoOnlinePreProcessingCheck (Array<XBaseDevice*>&, Array<String>&, Array<bool>&, Array<String>&,
                                                         Array<bool>&, Array<bool>&, Array<KorvelDSPNetlistModifiedType>&,
                                                         Array<bool>&, Array<bool>&, String&, bool&, String&, KorvelResultStatus&)
{
    return false;
}

bool XProjectEditor::XprojectGoOnline (Array<XPhysicalDevice*>&, Array<XBaseDevice*>&, Array<bool>&, Array<bool>&,
                                       Array<KorvelDSPNetlistModifiedType>&, Array<bool>&, bool&, String&)
{
    return false;
}

bool XProjectEditor::XprojectGoOnlineSuccessPostProcessing (KorvelResultStatus&, String&)
{
    return false;
}

bool XProjectEditor::XprojectGoOffline (KorvelResultStatus&, String&)
{
    return false;
}

bool XProjectEditor::XprojectGoOfflineSuccessPostProcessing (bool, KorvelResultStatus&, String&)
{
    return false;
}

bool XProjectEditor::XprojectActivatePreset (bool, unsigned short)
{
    return false;
}

bool XProjectEditor::XdropOrPasteComponentToContainer (XSizableComponent* component)
{
    return XDocumentEditor::XdropOrPasteComponentToContainer (component);
}

bool XProjectEditor::isInterestedInDragSource (const SourceDetails&)
{
    return false;
}

void XProjectEditor::itemDropped (const SourceDetails&)
{
}

void XProjectEditor::XmodalDialogResultCallback (int dialogID, int result)
{
    XDocumentEditor::XmodalDialogResultCallback (dialogID, result);
}
