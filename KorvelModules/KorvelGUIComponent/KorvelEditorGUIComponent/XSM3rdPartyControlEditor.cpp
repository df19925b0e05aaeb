/*
 * Turns control views dropped on the editor into list entries and keeps the list and its table at
 * a matching size. itemDropped checks the drop and hands the views one by one to xaddDraggedView,
 * which builds an entry and adds it through XdropOrPasteComponentToContainer, where list and table
 * are brought up to date. Texts about rejected controls are gathered on the way and shown in one
 * box at the end. Each sizing path passes the same minHeight to XSiteListSupport.
 */
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSM3rdPartyControlEditor.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XEditorSupport.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSiteListSupport.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIDragableComponent.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectThirdPartyControlContainer.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"
#include "KorvelDataModel/KorvelProjectComponent/XProjectThirdPartyControlComponent.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelUtility/KorvelGUIUtility/XDragAndDropData.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XMessageBox.h"

XSM3rdPartyControlEditor::XSM3rdPartyControlEditor (XBaseContainer* container)
    : XBaseEditor (container)
{
    XSiteListSupport::XsetUpEditor (*this, *this, table, xcontrolList(), true);
    minHeight = C_defaultMinHeight;
    XadjustContinerHeight();
}

XSM3rdPartyControlEditor::~XSM3rdPartyControlEditor()
{
    // The table is a member and is destroyed after this body, so it still exists when the editor
    // leaves its listeners.
    table.XremoveResizedListener (this);
}

XProjectThirdPartyControlContainer* XSM3rdPartyControlEditor::xcontrolList() const
{
    return dynamic_cast<XProjectThirdPartyControlContainer*> (XgetDataModelContainerObject());
}

//==============================================================================
void XSM3rdPartyControlEditor::XsetMinHeight (unsigned int height)
{
    // The limited value is stored, not the one passed in, so later sizings use it too.
    minHeight = XSiteListSupport::XholdMinHeight (height);
    XadjustContinerHeight();
}

// Works the height out from the number of children, whereas XlistResized takes the size it is
// given. Without a 3rd-party list neither does anything.
void XSM3rdPartyControlEditor::XadjustContinerHeight()
{
    if (auto* list = xcontrolList())
        XSiteListSupport::XsizeList (list, &table, C_listWidth, XSiteListSupport::XlistHeight (list->XgetNumberOfChild()), minHeight);
}

void XSM3rdPartyControlEditor::XlistResized (int width, int height)
{
    if (auto* list = xcontrolList())
        XSiteListSupport::XsizeList (list, &table, width, height, minHeight);
}

//==============================================================================
bool XSM3rdPartyControlEditor::XdropOrPasteComponentToContainer (XSizableComponent* component)
{
    // False means the component was not taken and still belongs to the caller; xaddDraggedView
    // deletes its entry in that case.
    if (! XSiteListSupport::XaddEntry (XgetDataModelContainerObject(), xcontrolList() != nullptr, component, "XSM3rdPartyControlEditor"))
        return false;

    XadjustContinerHeight();
    table.XupdateScreen();
    return true;
}

bool XSM3rdPartyControlEditor::isInterestedInDragSource (const SourceDetails& details)
{
    return XEditorSupport::XisInterested (editingState && supportsDragAndDrop, details, { XDragAndDropData::C_dragPlacedComponents });
}

void XSM3rdPartyControlEditor::itemDropped (const SourceDetails& details)
{
    auto* list = xcontrolList();
    auto* project = list != nullptr ? dynamic_cast<XProjectContainer*> (list->XgetContainerProject()) : nullptr;
    auto* data = XDragAndDropData::XgetFromDescription (details.description, XDragAndDropData::C_dragPlacedComponents);
    auto* dragged = data != nullptr ? static_cast<Array<XBaseObject*>*> (data->XgetDataObjectPtr()) : nullptr;
    // The project is needed because entry names are built from its device and module names. A
    // non-null project also proves that the list is non-null, so the list has no test of its own.
    if (! (editingState && supportsDragAndDrop) || project == nullptr || dragged == nullptr)
        return;

    xnotifyDisplaySelected();
    // Stays switched on until the matching call with false below. A return added between the two
    // would leave it on.
    XguiAutoSelectNewlyCreatedComponentRequestHandler (true);
    XclearAllComponentSelection();

    // The list belongs to the drag source, and deselecting a view reports back to it: a copy.
    const auto views = *dragged;
    String unsupported;
    StringArray refusals;
    for (auto* object : views)
        xaddDraggedView (object, *list, *project, unsupported, refusals);

    // Every reason is told: the unsupported controls under their heading, then each refusal once.
    String warning (unsupported);
    // A line break goes in only where the text does not already end with one. Refusals "A" and "B"
    // alone give "A", a break and "B"; after the unsupported block, which ends with a break, "A"
    // follows directly.
    for (auto& reason : refusals)
        warning << (warning.isEmpty() || warning.endsWithChar ('\n') ? "" : "\n") << reason;
    if (warning.isNotEmpty())
        XMessageBox::XshowWarningMessage (warning + "\n" + XLiteral::XgetString (C_notAddedMessage));

    XguiAutoSelectNewlyCreatedComponentRequestHandler (false);
    xupdatePropertyEditor (editingState);
    grabKeyboardFocus();
}

void XSM3rdPartyControlEditor::xaddDraggedView (XBaseObject* object, XProjectThirdPartyControlContainer& list, XProjectContainer& project,
                                                String& unsupported, StringArray& refusals)
{
    // A view without a control or a DSP parameter is passed over without a message and stays
    // selected. Past this test, each way out deselects the view.
    auto* view = dynamic_cast<XGUIDragableComponent*> (object);
    auto* control = view != nullptr ? dynamic_cast<XControlBaseComponent*> (view->XgetDataModel()) : nullptr;
    auto* parameter = control != nullptr ? dynamic_cast<XDSPKorvelParameterID*> (control->XgetFirstControlParamID()) : nullptr;
    if (parameter == nullptr)
        return;

    if (control->XisTaldorOnly())
    {
        // The heading is written once, before the first unsupported control; each such view then
        // adds its own line, even if the description repeats.
        if (unsupported.isEmpty())
            unsupported = XLiteral::XgetString (C_unsupportedMessage);
        unsupported << "\n\n    - " << control->XgetObjectDefinitionDescription() << "\n";
    }
    else
    {
        String reason;
        // Views are handled in turn, so this test runs against a list that already holds the
        // entries made earlier in the same drop.
        if (! list.XaddControlParameterOkay (parameter, reason))
        {
            refusals.addIfNotAlreadyThere (reason);
        }
        else
        {
            auto* made = XBaseObject::XcreateObject (C_entryObjectID, dynamic_cast<XBaseObject*> (&list), nullptr);
            auto* entry = dynamic_cast<XProjectThirdPartyControlComponent*> (made);
            if (entry == nullptr)
            {
                // Creation may have given null or an object of another class; deleting null does
                // nothing.
                delete made;
                view->XtriggerContainerDeSelect();
                return;
            }

            entry->XsetComponentID (0);
            entry->XsetDisplayOrder (-1);
            entry->XsetParameterIDData (parameter);
            entry->XsetPrecision (control->XgetPrecision());
            const auto device = parameter->XgetDeviceProjectPermID();
            const auto module = parameter->XgetModulePermID();
            // Module name "Mixer", parameter name "Gain" and channel ID 0 give "Mixer_Gain_1":
            // channels count from 0 in the ID and from 1 in the name.
            entry->XsetName (project.XgetProjectDeviceModuleName (device, module) + "_"
                             + project.XgetProjectDeviceModuleParamName (device, module, parameter->XgetDSPParamID()) + "_"
                             + String ((int) parameter->XgetDSPChannelID() + 1));
            // This also resizes the list and refreshes the table, once for each entry added.
            if (! XdropOrPasteComponentToContainer (entry))
                delete entry;
        }
    }

    view->XtriggerContainerDeSelect();
}

void XSM3rdPartyControlEditor::itemDragExit (const SourceDetails&)
{
}
