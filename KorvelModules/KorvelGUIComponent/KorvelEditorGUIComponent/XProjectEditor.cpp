/*
 * Passes the project commands on to the XProjectContainer behind the editor and turns dropped
 * definitions into placed objects. The project is found again by a cast at each call, so each
 * method has its own answer for a container that is no project. A drop goes from the drag data to
 * a created object, then to its placing and, for a configurable device, to the shared option
 * dialog. The dialog's result comes back through XmodalDialogResultCallback, and cardDialogShown
 * links the drop, that callback and the destructor.
 */
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XProjectEditor.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XEditorSupport.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XSystemComponentDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelDevice/XBellaforteBasedDevice.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonDevice.h"
#include "KorvelDataModel/KorvelDevice/XTaldorBaseDevice.h"
#include "KorvelDataModel/KorvelSystem/XSystemComponent.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceCardConfigDialog.h"
#include "KorvelUtility/KorvelGUIUtility/XDragAndDropData.h"
#include "KorvelUtility/KorvelGUIUtility/XModalDialog.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"

// The listener is registered as the XComponent part of this object, so the destructor has to
// remove it through the same cast. Both look the project up through shownContainer.
XProjectEditor::XProjectEditor (XBaseContainer* container)
    : XDocumentEditor (container)
{
    supportScaling = true;

    // Whoever listens to the editor hears every change of the project.
    if (auto* project = xgetProject())
        project->addChangeListener (static_cast<XComponent*> (this));
}

XProjectEditor::~XProjectEditor()
{
    // The cast in xgetProject reads the container object itself, so a non-null shownContainer must
    // still be alive when the editor is destroyed.
    if (auto* project = xgetProject())
        project->removeChangeListener (static_cast<XComponent*> (this));

    // The option dialog of a dropped device reports to this editor: it must not outlive it.
    if (cardDialogShown)
    {
        // The editor stops listening before the window is closed, so that a result sent by the
        // closing does not reach an object that is half destroyed.
        XModalDialog::XremoveDialogResultListener (this);
        XEditorSupport::XcloseDialogWindow (XDeviceCardConfigDialog::XgetInstance(), XDeviceCardConfigDialog::C_okResult);
    }
}

// Null when nothing is shown or the container is of another type; callers test the result before
// using it.
XProjectContainer* XProjectEditor::xgetProject() const noexcept
{
    return dynamic_cast<XProjectContainer*> (shownContainer);
}

//==============================================================================
XProjectPresetContainer* XProjectEditor::XgetProjectPreset()
{
    auto* project = xgetProject();
    return project != nullptr ? project->XgetProjectPresetContainer() : nullptr;
}

// Without a project the size is dropped and nothing is reported.
void XProjectEditor::XsetEditingProjectMinimumSize (int width, int height)
{
    if (auto* project = xgetProject())
        project->XsetDocumentMinimumSize (width, height);
}

// Returns true only when the project's own check passes, and then leaves the status as the project
// set it. Both ways of failing end with KorvelResultStatusError.
bool XProjectEditor::XprojectGoOnlinePreProcessingCheck (Array<XBaseDevice*>& devices, Array<String>& names, Array<bool>& mappedFlags,
                                                         Array<String>& unitNames, Array<bool>& onlineFlags, Array<bool>& selectionFlags,
                                                         Array<KorvelDSPNetlistModifiedType>& modifiedTypes, Array<bool>& loadFlags,
                                                         Array<bool>& backupFlags, String& backupMessage, bool& backupAllowed,
                                                         String& message, KorvelResultStatus& status)
{
    auto* project = xgetProject();
    if (project == nullptr)
    {
        xnoProject (message, &status);
        return false;
    }

    if (project->XgoOnlinePreProcessingCheck (devices, names, mappedFlags, unitNames, onlineFlags, selectionFlags, modifiedTypes,
                                              loadFlags, backupFlags, backupMessage, backupAllowed, message, status))
        return true;

    // Overwrites whatever status the project gave for the failed check; its message stays as
    // written.
    status = KorvelResultStatusError;
    return false;
}

// There is no status to set here, so a missing project shows only in the message and in the false
// result.
bool XProjectEditor::XprojectGoOnline (Array<XPhysicalDevice*>& physicalDevices, Array<XBaseDevice*>& devices, Array<bool>& reachFlags,
                                       Array<bool>& selectionFlags, Array<KorvelDSPNetlistModifiedType>& modifiedTypes,
                                       Array<bool>& loadFlags, bool& pushOption, String& message)
{
    auto* project = xgetProject();
    if (project == nullptr)
    {
        xnoProject (message, nullptr);
        return false;
    }
    return project->XgoOnline (physicalDevices, devices, reachFlags, selectionFlags, modifiedTypes, loadFlags, pushOption, message);
}

// Unlike the calls that go through xnoProject, this one leaves status and message untouched when
// there is no project. A caller that gets false must not count on either having been filled.
bool XProjectEditor::XprojectGoOnlineSuccessPostProcessing (KorvelResultStatus& status, String& message)
{
    auto* project = xgetProject();
    return project != nullptr && project->XgoOnlineSuccessPostProcessing (status, message);
}

// The project's status is handed back unchanged even on failure; only a missing project forces the
// error value.
bool XProjectEditor::XprojectGoOffline (KorvelResultStatus& status, String& message)
{
    auto* project = xgetProject();
    if (project == nullptr)
    {
        xnoProject (message, &status);
        return false;
    }
    return project->XgoOffline (status, message);
}

bool XProjectEditor::XprojectGoOfflineSuccessPostProcessing (bool retrieve, KorvelResultStatus& status, String& message)
{
    auto* project = xgetProject();
    return project != nullptr && project->XgoOfflineSuccessPostProcessing (retrieve, status, message);
}

bool XProjectEditor::XprojectActivatePreset (bool online, unsigned short presetID)
{
    auto* project = xgetProject();
    return project != nullptr && project->XactivatePreset (online, presetID);
}

// Appends rather than replaces, so text the caller has already gathered is kept: "A" becomes "A",
// a line break and the message. A null status is allowed, for callers that have none.
void XProjectEditor::xnoProject (String& message, KorvelResultStatus* status)
{
    message << "\n" << XLiteral::XgetString (C_noProjectMessage);
    if (status != nullptr)
        *status = KorvelResultStatusError;
}

//==============================================================================
bool XProjectEditor::XdropOrPasteComponentToContainer (XSizableComponent* component)
{
    // The object is prepared before it is added, and the first matching type decides how. A device
    // gets a default child only when it has none, so one that arrives with children keeps them. A
    // component of another type goes to XaddInside as it is.
    if (auto* device = dynamic_cast<XTaldorBaseDevice*> (component))
    {
        device->XreConstructIOPointsFromDefinition();
        if (device->XgetNumberOfChild() == 0)
            device->XcreateDefaultChild();
    }
    else if (auto* bellaforte = dynamic_cast<XBellaforteBasedDevice*> (component))
    {
        if (bellaforte->XgetNumberOfChild() == 0)
            bellaforte->XcreateDefaultChild();
    }
    else if (auto* system = dynamic_cast<XSystemComponent*> (component))
    {
        system->XreConstructIOPointsFromDefinition();
    }

    return XEditorSupport::XaddInside (shownContainer, component, "XProjectEditor");
}

bool XProjectEditor::isInterestedInDragSource (const SourceDetails& details)
{
    return XEditorSupport::XisInterested (editingState && supportsDragAndDrop, details,
                                          { XDragAndDropData::C_dragSystemDevice, XDragAndDropData::C_dragSystemComponent,
                                            XDragAndDropData::C_dragIOLink });
}

void XProjectEditor::itemDropped (const SourceDetails& details)
{
    auto* data = XEditorSupport::XdropData (editingState && supportsDragAndDrop, details);
    if (data == nullptr)
        return;

    // The pointer's type is taken on trust from the drag source and is used only once the drag
    // type has confirmed that a definition is carried. A new drag type needs its own test before
    // it touches this pointer.
    auto* definition = static_cast<XObjectDefinition*> (data->XgetDataObjectPtr());
    XBaseObject* made = nullptr;
    bool configurable = false;

    if (data->XgetDragType() == XDragAndDropData::C_dragSystemDevice)
    {
        if (auto* model = dynamic_cast<XTaldorDeviceDefinition*> (definition))
        {
            made = XEditorSupport::XcreateFor (*model, shownContainer);
            // Kept outside the branch because the dialog can be opened only after the device has
            // been placed.
            configurable = model->XisIOCardConfigurable();
        }
    }
    else if (data->XgetDragType() == XDragAndDropData::C_dragSystemComponent)
    {
        if (auto* model = dynamic_cast<XSystemComponentDefinition*> (definition))
            made = XEditorSupport::XcreateFor (*model, shownContainer);
    }

    // Reached with null when the definition is of another class, when creation gave nothing, or
    // for a drag type without a branch above, such as C_dragIOLink.
    if (made == nullptr)
        return;

    auto* placed = XEditorSupport::XplaceDropped (*this, made, definition->XgetDefinitionDescription(), details.localPosition,
                                                  [this] { xupdatePropertyEditor (editingState); });

    // Works on the object that placing returned, not on the one created. A null result fails the
    // cast, so no dialog opens for it.
    if (auto* device = dynamic_cast<XTaldorDevice*> (placed); device != nullptr && configurable)
    {
        // Listener, dialog contents and flag are all set before the dialog is displayed. If the
        // result came back from within that call, the callback would still be reached, and its
        // clearing of the flag would not be undone afterwards.
        XModalDialog::XaddDialogResultListener (this);
        auto* dialog = XDeviceCardConfigDialog::XgetInstance();
        dialog->XsetupDialog (device);
        cardDialogShown = true;
        XModalDialog::XdisplayModalDialog (dialog, XLabelText::XgetLabel (C_cardDialogTitleLabel), true, false, C_cardDialogID);
    }
}

void XProjectEditor::XmodalDialogResultCallback (int dialogID, int result)
{
    // Listening ends with the dialog, and the next configurable drop registers again. The flag is
    // cleared only for the option dialog, since it tells the destructor whether that one is still
    // open. Other dialog IDs go to the base editor.
    if (dialogID == C_cardDialogID || dialogID == C_deviceDialogID)
    {
        XModalDialog::XremoveDialogResultListener (this);
        if (dialogID == C_cardDialogID)
            cardDialogShown = false;
        xupdatePropertyEditor (editingState);
        return;
    }

    XDocumentEditor::XmodalDialogResultCallback (dialogID, result);
}
