/*
 * Turns palette drags, and one control dragged from a page, into blocks on the control-logic
 * schematic. JUCE asks isInterestedInDragSource() while a drag is over the editor and calls
 * itemDropped() on release only if it agreed; both depend on editingState and supportsDragAndDrop.
 * A palette definition is made into an object directly, while a placed control goes through
 * xsingleDraggedControl(), xdropControl() and XblockForControl() to become an I/O block. Both
 * routes end in XEditorSupport::XplaceDropped(), with a callback that refreshes the property
 * editor.
 */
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
    // Module blocks rebuild their I/O points before they enter the container; any other component
    // is added as it is.
    if (auto* block = dynamic_cast<XCTLModuleComponent*> (component))
        block->XreConstructIOPointsFromDefinition();

    return XEditorSupport::XaddInside (shownContainer, component, "XControlSchematicEditor");
}

XGUIControlComponent* XControlSchematicEditor::xsingleDraggedControl (const XDragAndDropData& data)
{
    // The drag data's pointer carries no type, so a caller must have checked for
    // C_dragPlacedComponents first; for a palette drag the same pointer is a definition, not an
    // array.
    auto* views = static_cast<const Array<XBaseObject*>*> (data.XgetDataObjectPtr());
    if (views == nullptr || views->size() != 1)
        return nullptr;
    return dynamic_cast<XGUIControlComponent*> (views->getFirst());
}

bool XControlSchematicEditor::isInterestedInDragSource (const SourceDetails& details)
{
    const bool on = editingState && supportsDragAndDrop;
    if (XEditorSupport::XisInterested (on, details, { XDragAndDropData::C_dragControlLogicBlock, XDragAndDropData::C_dragSystemComponent,
                                                      XDragAndDropData::C_dragIOLink }))
        return true;

    // Placed views: exactly one dragged object, one control becomes one block.
    auto* data = XEditorSupport::XdropData (on, details);
    // Only the number of views is tested. A single view that is not a control is accepted here and
    // then ignored by itemDropped().
    if (data == nullptr || data->XgetDragType() != XDragAndDropData::C_dragPlacedComponents)
        return false;
    auto* views = static_cast<const Array<XBaseObject*>*> (data->XgetDataObjectPtr());
    return views != nullptr && views->size() == 1;
}

void XControlSchematicEditor::itemDropped (const SourceDetails& details)
{
    auto* data = XEditorSupport::XdropData (editingState && supportsDragAndDrop, details);
    if (data == nullptr)
        return;

    const auto type = data->XgetDragType();
    // For a drag of placed views this pointer really leads to an array. The tests below compare
    // the drag type before each dynamic_cast, so the pointer is never followed as a definition in
    // that case.
    auto* definition = static_cast<XObjectDefinition*> (data->XgetDataObjectPtr());

    if ((type == XDragAndDropData::C_dragControlLogicBlock && dynamic_cast<XDSPModuleDefinition*> (definition) != nullptr)
        || (type == XDragAndDropData::C_dragSystemComponent && dynamic_cast<XSystemComponentDefinition*> (definition) != nullptr))
    {
        XEditorSupport::XplaceDropped (*this, XEditorSupport::XcreateFor (*definition, shownContainer), definition->XgetDefinitionDescription(), details.localPosition,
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
    // Binary wins over any range. Otherwise 0..1 or 5..6 gives the logic block, and 0..127 or an
    // empty range such as 3..3 gives the numeric one.
    return maximum - minimum == 1 ? C_logicBlockID : C_numericBlockID;
}

void XControlSchematicEditor::xdropControl (XGUIControlComponent& view, Point<int> drop)
{
    // One block binds one address, so a control with no parameter or with several makes no block
    // at all.
    auto* control = view.XgetControlModel();
    if (control == nullptr || control->XgetNumberOfDSPParameters() != 1)
        return;
    auto* address = control->XgetFirstControlParamID();
    if (address == nullptr)
        return;

    // The range is offered before the address and && stops at the first refusal, so the
    // description name is copied only once both were accepted.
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
