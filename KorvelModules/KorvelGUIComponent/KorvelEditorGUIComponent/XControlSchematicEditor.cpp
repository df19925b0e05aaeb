#include "KorvelGUIComponent/KorvelEditorGUIComponent/XControlSchematicEditor.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XEditorSupport.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDSPModuleDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XSystemComponentDefinition.h"
#include "KorvelDataModel/KorvelCTL/XCTLIOModuleComponent.h"
#include "KorvelDataModel/KorvelCTL/XCTLModuleComponent.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlComponent.h"
#include "KorvelID/XDSPParameterID.h"
#include "KorvelUtility/KorvelGUIUtility/XDragAndDropData.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLogger.h"

XControlSchematicEditor::XControlSchematicEditor (XBaseContainer* container)
    : XDocumentEditor (container)
{
    supportScaling = true;
}

XControlSchematicEditor::~XControlSchematicEditor() = default;

//==============================================================================
bool XControlSchematicEditor::XdropOrPasteComponentToContainer (XSizableComponent* component)
{
    if (auto* block = dynamic_cast<XCTLModuleComponent*> (component))
        block->XreConstructIOPointsFromDefinition();

    if (component == nullptr || shownContainer == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XControlSchematicEditor::XdropOrPasteComponentToContainer: Null object or container");
        return false;
    }

    XEditorSupport::XbringInside (*component, shownContainer->XgetContainerWidth(), shownContainer->XgetContainerHeight());
    shownContainer->XaddChild (component);
    return true;
}

XGUIControlComponent* XControlSchematicEditor::xsingleDraggedControl (const XDragAndDropData& data)
{
    auto* views = static_cast<const Array<XBaseObject*>*> (data.XgetDataObjectPtr());
    if (views == nullptr || views->size() != 1)
        return nullptr;
    return dynamic_cast<XGUIControlComponent*> (views->getFirst());
}

bool XControlSchematicEditor::isInterestedInDragSource (const SourceDetails& details)
{
    if (! editingState || ! supportsDragAndDrop)
        return false;

    auto* data = XDragAndDropData::XgetFromDescription (details.description);
    if (data == nullptr)
        return false;

    switch (data->XgetDragType())
    {
        case XDragAndDropData::C_dragControlLogicBlock:
        case XDragAndDropData::C_dragSystemComponent:
        case XDragAndDropData::C_dragIOLink:
            return true;
        case XDragAndDropData::C_dragPlacedComponents:
        {
            // Exactly one dragged object: one control becomes one block.
            auto* views = static_cast<const Array<XBaseObject*>*> (data->XgetDataObjectPtr());
            return views != nullptr && views->size() == 1;
        }
        default:
            return false;
    }
}

void XControlSchematicEditor::itemDropped (const SourceDetails& details)
{
    if (! editingState || ! supportsDragAndDrop)
        return;

    auto* data = XDragAndDropData::XgetFromDescription (details.description);
    if (data == nullptr)
        return;

    const auto type = data->XgetDragType();
    auto* definition = static_cast<XObjectDefinition*> (data->XgetDataObjectPtr());

    if ((type == XDragAndDropData::C_dragControlLogicBlock && dynamic_cast<XDSPModuleDefinition*> (definition) != nullptr)
        || (type == XDragAndDropData::C_dragSystemComponent && dynamic_cast<XSystemComponentDefinition*> (definition) != nullptr))
    {
        auto* made = XBaseObject::XcreateObject ((KorvelObjectID) definition->XgetDefinitionID(), dynamic_cast<XBaseObject*> (shownContainer),
                                                 nullptr);
        XEditorSupport::XplaceDropped (*this, made, definition->XgetDefinitionDescription(), details.localPosition,
                                       [this] { xupdatePropertyEditor (editingState); });
        return;
    }

    if (type == XDragAndDropData::C_dragPlacedComponents)
        if (auto* view = xsingleDraggedControl (*data))
            xdropControl (*view, details.localPosition);
}

KorvelObjectID XControlSchematicEditor::XblockForControl (bool binary, int minimum, int maximum) noexcept
{
    if (binary)
        return C_binaryBlockID;
    return maximum - minimum == 1 ? C_logicBlockID : C_numericBlockID;
}

void XControlSchematicEditor::xdropControl (XGUIControlComponent& view, Point<int> drop)
{
    auto* control = view.XgetControlModel();
    if (control == nullptr || control->XgetNumberOfDSPParameters() != 1)
        return;
    auto* address = control->XgetFirstControlParamID();
    if (address == nullptr)
        return;

    auto* made = XBaseObject::XcreateObject (XblockForControl (control->XisBinaryData(), control->XgetDSPMinValue(), control->XgetDSPMaxValue()),
                                             dynamic_cast<XBaseObject*> (shownContainer), nullptr);

    // A block that refuses the control's range or address is placed unbound.
    if (auto* block = dynamic_cast<XCTLIOModuleComponent*> (made))
        if (block->XupdateDSPRange (control) && block->XaddDSPParameter (address))
            if (auto* bound = block->XgetDSPParameterID())
                bound->XsetParameterDescriptionName (control->XgetFirstControlParamDescriptionName());

    XEditorSupport::XplaceDropped (*this, made, XLabelText::XgetLabel (C_deviceElementLabel), drop,
                                   [this] { xupdatePropertyEditor (editingState); });
}
