/*
 * Hosts the schedule table and turns a dropped project preset into a new schedule. A drop builds
 * the entry and sends it through XdropOrPasteComponentToContainer, which adds it, resizes the list
 * and refreshes the table; the table then reports its own height back through XlistResized. Both
 * sizing paths use minHeight as the floor, and both do nothing when the shown container is no
 * schedule list.
 */
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSchedulerEditor.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XEditorSupport.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSiteListSupport.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectScheduleContainer.h"
#include "KorvelDataModel/KorvelProjectComponent/XProjectPreset.h"
#include "KorvelDataModel/KorvelProjectComponent/XProjectScheduleComponent.h"
#include "KorvelUtility/KorvelGUIUtility/XDragAndDropData.h"

const String XSchedulerEditor::C_newScheduleName ("Schedule_1");

XSchedulerEditor::XSchedulerEditor (XBaseContainer* container)
    : XBaseEditor (container)
{
    XSiteListSupport::XsetUpEditor (*this, *this, table, xscheduleList(), false);
    minHeight = C_defaultMinHeight;
    XadjustContinerHeight();
}

XSchedulerEditor::~XSchedulerEditor()
{
    // The table is a member, so it still exists here; it is destroyed only after this body has
    // run.
    table.XremoveResizedListener (this);
}

XProjectScheduleContainer* XSchedulerEditor::xscheduleList() const
{
    return dynamic_cast<XProjectScheduleContainer*> (XgetDataModelContainerObject());
}

//==============================================================================
void XSchedulerEditor::XsetMinHeight (unsigned int height)
{
    // Stored before sizing, because XadjustContinerHeight reads minHeight.
    minHeight = XSiteListSupport::XholdMinHeight (height);
    XadjustContinerHeight();
}

void XSchedulerEditor::XadjustContinerHeight()
{
    if (auto* list = xscheduleList())
        XSiteListSupport::XsizeList (list, &table, C_listWidth, XSiteListSupport::XlistHeight (list->XgetNumberOfChild()), minHeight);
}

void XSchedulerEditor::XlistResized (int width, int height)
{
    if (auto* list = xscheduleList())
        XSiteListSupport::XsizeList (list, &table, width, height, minHeight);
}

//==============================================================================
bool XSchedulerEditor::XdropOrPasteComponentToContainer (XSizableComponent* component)
{
    // A false result leaves the component with the caller; itemDropped then deletes it.
    if (! XSiteListSupport::XaddEntry (XgetDataModelContainerObject(), xscheduleList() != nullptr, component, "XSchedulerEditor"))
        return false;

    XadjustContinerHeight();
    table.XupdateScreen();
    return true;
}

bool XSchedulerEditor::isInterestedInDragSource (const SourceDetails& details)
{
    return XEditorSupport::XisInterested (editingState && supportsDragAndDrop, details, { XDragAndDropData::C_dragProjectPreset });
}

void XSchedulerEditor::itemDropped (const SourceDetails& details)
{
    auto* list = xscheduleList();
    // The static_cast on the next line relies on the drag type asked for here, since a static_cast
    // checks nothing at run time.
    auto* data = XDragAndDropData::XgetFromDescription (details.description, XDragAndDropData::C_dragProjectPreset);
    auto* preset = data != nullptr ? static_cast<XProjectPreset*> (data->XgetDataObjectPtr()) : nullptr;
    if (! (editingState && supportsDragAndDrop) || list == nullptr || preset == nullptr
        || dynamic_cast<XProjectContainer*> (list->XgetContainerProject()) == nullptr)
        return;

    xnotifyDisplaySelected();
    XguiAutoSelectNewlyCreatedComponentRequestHandler (true);
    XclearAllComponentSelection();

    auto* made = XBaseObject::XcreateObject (C_scheduleObjectID, dynamic_cast<XBaseObject*> (list), nullptr);
    if (auto* entry = dynamic_cast<XProjectScheduleComponent*> (made))
    {
        // The list gives the schedule its next free ID, order and a free name when it is added.
        entry->XsetComponentID (0);
        entry->XsetDisplayOrder (-1);
        entry->XsetPresetID (preset->XgetPresetID());
        entry->XsetName (C_newScheduleName);
        if (! XdropOrPasteComponentToContainer (entry))
            delete entry;
    }
    else
    {
        // Reached for null as well as for an object of another class; deleting null does nothing.
        delete made;
    }

    // Runs whether or not the schedule was added, so the automatic selection switched on above
    // does not stay on.
    XguiAutoSelectNewlyCreatedComponentRequestHandler (false);
    xupdatePropertyEditor (editingState);
    grabKeyboardFocus();
}

void XSchedulerEditor::itemDragExit (const SourceDetails&)
{
}
