/*
 * Gives control views their shared behaviour: following the control model, covering the view when
 * it is offline, being edited or selected, and handling popup menus, dialogs and drops. The model
 * is fetched by a cast at each use, and its absence is tolerated. XpreparePopup() offers item IDs
 * that come back through XperformPopupAction(), which passes the request to the edit listeners,
 * acts on the control or opens a dialog. A dialog whose answer matters is noted in awaitedDialogID
 * by xshowDialog() and finished in XmodalDialogResultCallback(). A drop is checked as a whole
 * before the parameters of the dragged controls are merged.
 */
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIPresetMenu.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XControlDialogProvider.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUISelectionOwner.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectPresetContainer.h"
#include "KorvelID/XDSP3rdPartyParameterID.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelID/XPropertyDataList.h"
#include "KorvelUtility/KorvelGUIUtility/XDragAndDropData.h"
#include "KorvelUtility/KorvelGUIUtility/XModalDialog.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XSystemSetting.h"

//==============================================================================
const Array<XBaseObject*>* XGUIControlComponent::xdraggedViews (XDragAndDropData* data)
{
    // The data pointer is untyped, so the drag type is what justifies the cast below. A drag of
    // another type must not get past this test.
    if (data == nullptr || data->XgetDragType() != C_dragTypeViews)
        return nullptr;
    return static_cast<const Array<XBaseObject*>*> (data->XgetDataObjectPtr());
}

XControlBaseComponent* XGUIControlComponent::xcontrolOfView (XBaseObject* object)
{
    // A null object, an object that is no control view and a view without a control model all give
    // null.
    auto* view = dynamic_cast<XGUIControlComponent*> (object);
    return view != nullptr ? view->XgetControlModel() : nullptr;
}

//==============================================================================
XGUIControlComponent::XGUIControlComponent (XComponent* model)
    : XGUIDragableComponent (model)
{
    xsetSizeLimits (C_controlMinimumSize, C_controlMinimumSize, C_controlMaximumWidth, C_controlMaximumHeight);

    // Paired with the removal in the destructor; a control that outlives its view would otherwise
    // notify a deleted object.
    if (auto* control = XgetControlModel())
        control->XaddControlComponentListener (this);
}

XGUIControlComponent::~XGUIControlComponent()
{
    // A dialog still open must not report to a deleted view.
    XModalDialog::XremoveDialogResultListener (this);
    if (auto* control = XgetControlModel())
        control->XremoveControlComponentListener (this);
}

XControlBaseComponent* XGUIControlComponent::XgetControlModel() const noexcept
{
    return dynamic_cast<XControlBaseComponent*> (XgetDataModel());
}

// Copies the limits, step and target value of the control into the view, along with whether it can
// be operated. Without a control model the former copies stay as they are.
void XGUIControlComponent::xcacheModelValues()
{
    if (auto* control = XgetControlModel())
    {
        uiRawMax = control->XgetUIRawMaxValue();
        uiRawMin = control->XgetUIRawMinValue();
        uiRawStep = control->XgetUIRawStep();
        uiRawTargetValue = control->XgetUIRawTargetValue();
        notControllable = ! control->XisControllable();
    }
}

void XGUIControlComponent::XobjectInitialize()
{
    // Refreshed ahead of the base call, so whatever the base triggers in this view already finds
    // current values.
    xcacheModelValues();
    XGUIDragableComponent::XobjectInitialize();
    // Stays 0 until resized() derives the height from the font size of the control.
    labelHeight = 0;
    lastValue = C_noLastValue;
}

void XGUIControlComponent::XobtainDataFromModel()
{
    // Derived views rely on this order: they call this method first and then read notControllable,
    // as the text editor view does.
    xcacheModelValues();
    XGUIDragableComponent::XobtainDataFromModel();
}

//==============================================================================
// Covers.

void XGUIControlComponent::xshowThumb (std::unique_ptr<XControlSelectThumb>& thumb, KorvelControlThumbType kind)
{
    // A cover is built when it is first needed and then kept, because hiding it merely detaches
    // it. The kind given on later calls has no effect on an existing cover.
    if (thumb == nullptr)
        thumb = std::make_unique<XControlSelectThumb> (kind, this);
    thumb->XsetSize (getWidth(), getHeight());
    // A cover hidden by xhideThumb() has lost its parent and must be added again; one still
    // attached just has to be visible.
    if (thumb->getParentComponent() != this)
        addAndMakeVisible (thumb.get());
    else
        thumb->setVisible (true);
    // Brings the cover above the other children. The false argument keeps it from taking the
    // keyboard focus.
    thumb->toFront (false);
}

void XGUIControlComponent::xhideThumb (XControlSelectThumb* thumb)
{
    // Detaches the cover without deleting it, as the unique_ptr member still owns it. A cover that
    // was not created or is not attached is left alone.
    if (thumb != nullptr && thumb->getParentComponent() == this)
        removeChildComponent (thumb);
}

void XGUIControlComponent::XinstantiateGUIChildObject()
{
    auto* control = XgetControlModel();
    if (control == nullptr)
        return;

    // At run time a cover is needed just for an offline control. In the other case the drop cover
    // goes on whatever the connection state is.
    if (XgetGUIOperatingMode() == KorvelGUIRunTimeMode)
    {
        if (! control->XisOnline())
            xshowThumb (offlineThumb, KorvelControlThumbOffline);
    }
    else
    {
        xshowThumb (dropThumb, KorvelControlThumbEditing);
    }
    XGUIDragableComponent::XinstantiateGUIChildObject();
}

void XGUIControlComponent::XsetGUIOperatingMode (KorvelGUIOperatingMode mode, bool supportsDragAndDrop)
{
    // Setting the current mode again would change no cover, so the call ends here.
    if (mode == XgetGUIOperatingMode())
        return;
    XGUIDragableComponent::XsetGUIOperatingMode (mode, supportsDragAndDrop);
    if (mode == KorvelGUIEditingMode)
        xshowThumb (dropThumb, KorvelControlThumbEditing);
    else
        xhideThumb (dropThumb.get());
}

void XGUIControlComponent::XsetSelectState (bool state)
{
    // The state is compared before and after the base call, because the base decides what becomes
    // of the request. Covers change just when the selection really did.
    const bool wasSelected = XisSelected();
    XGUIDragableComponent::XsetSelectState (state);
    if (wasSelected == XisSelected())
        return;
    if (XisSelected())
        xshowThumb (selectionThumb, KorvelControlThumbSelected);
    else
        xhideThumb (selectionThumb.get());
}

// Restores the stacking order of the existing covers. The cover for the mode is raised first and
// the selection cover after it, so a selected view in editing mode has the selection cover above
// the drop cover.
void XGUIControlComponent::xregenerateControlThumb()
{
    if (XgetGUIOperatingMode() == KorvelGUIRunTimeMode)
    {
        if (offlineThumb != nullptr)
            offlineThumb->toFront (false);
    }
    else if (dropThumb != nullptr)
    {
        dropThumb->toFront (false);
    }
    if (XisSelected() && selectionThumb != nullptr)
        selectionThumb->toFront (false);
}

void XGUIControlComponent::resized()
{
    XGUIDragableComponent::resized();
    auto* control = XgetControlModel();
    if (control == nullptr)
        return;
    // Detached covers are resized too, so all of them match the view whenever they are shown
    // again.
    for (auto* thumb : { offlineThumb.get(), dropThumb.get(), selectionThumb.get() })
        if (thumb != nullptr)
            thumb->XsetSize (getWidth(), getHeight());
    // One and a half times the font size, with the fraction cut off: a size of 13 gives 19.5 and
    // so a height of 19.
    labelHeight = (int) (1.5 * control->XgetComponentFontSize());
}

void XGUIControlComponent::XsetPresetHighlightState (bool state)
{
    // Outside run-time mode the request is dropped, whether it sets or clears the highlight.
    if (XgetGUIOperatingMode() == KorvelGUIRunTimeMode)
        XGUIDragableComponent::XsetPresetHighlightState (state);
}

//==============================================================================
// Model notifications and data value modes.

void XGUIControlComponent::XcontrolComponentValueChangedHandler (XBaseObject*)
{
    // A hidden view needs no repaint, as it is painted when it appears. Views that hold their own
    // copy of the value, such as a text document, override this handler to refresh it.
    if (isShowing())
        repaint();
}

void XGUIControlComponent::XcontrolComponentOnlineStatusChangedHandler (XBaseObject*, bool online)
{
    if (online)
    {
        // The cover is kept for the next time the control goes offline.
        xhideThumb (offlineThumb.get());
        return;
    }

    // The cover swallows new touches, but a press made before it keeps its handle: the drag
    // ends here.
    xcancelDrags();
    xshowThumb (offlineThumb, KorvelControlThumbOffline);
}

void XGUIControlComponent::XconnectOfflineDataValueMode()
{
    if (auto* control = XgetControlModel())
    {
        control->XconnectOfflineDataValueMode (nullptr);
        // Read after the connect call, so the tooltip reflects the state the control has then. The
        // two online variants follow the same order.
        setTooltip (control->XgetObjectToolTips());
    }
}

void XGUIControlComponent::XconnectOnlineDSPProxyMode()
{
    if (auto* control = XgetControlModel())
    {
        control->XconnectOnlineDSPProxyMode();
        setTooltip (control->XgetObjectToolTips());
    }
}

void XGUIControlComponent::XconnectOnlineDSPProxyMode (int64 deviceID, XDeviceGenericParameterID* deviceParameter)
{
    if (auto* control = XgetControlModel())
    {
        control->XconnectOnlineDSPProxyMode (deviceID, deviceParameter);
        setTooltip (control->XgetObjectToolTips());
    }
}

void XGUIControlComponent::XdisconnectOnlineDSPProxyMode()
{
    // The tooltip is not touched here and stays as the last connect call set it.
    if (auto* control = XgetControlModel())
        control->XdisconnectOnlineDSPProxyMode();
}

bool XGUIControlComponent::XcopyValueToPreset (unsigned short preset)
{
    // The answer comes from the control; false also stands for a view without a control model.
    if (auto* control = XgetControlModel())
        return control->XsetCurrentValueToPreset (preset);
    XLogger::Xlog (XLogLevelDebug, "XGUIControlComponent->XcopyValueToPreset: Invalid data model");
    return false;
}

bool XGUIControlComponent::XremovePreset (unsigned short preset)
{
    if (auto* control = XgetControlModel())
        return control->XremovePresetValue (preset);
    XLogger::Xlog (XLogLevelDebug, "XGUIControlComponent->XremovePreset: Invalid data model");
    return false;
}

//==============================================================================
// Paint.

void XGUIControlComponent::paint (Graphics& g)
{
    // Taken before the base paints, so the selection tint covers the area to be painted even if
    // the base narrows the clip region.
    const auto clip = g.getClipBounds();
    XGUIDragableComponent::paint (g);
    // The marks below belong to run-time mode. They are painted on the view itself, so child
    // components, covers included, are drawn over them.
    if (XgetControlModel() == nullptr || XgetGUIOperatingMode() != KorvelGUIRunTimeMode)
        return;

    if (XisSelected())
    {
        g.setColour (Colours::orange.withAlpha (0.5f));
        g.fillRect (clip);
    }
    if (Xis3rdPartyControlHighlighted())
    {
        g.setColour (Colours::white);
        // The white circle spans 2 to 10 and the red dot 3 to 9, which leaves a white rim around
        // the dot on a background of any colour.
        g.drawEllipse (2.0f, 2.0f, 8.0f, 8.0f, 1.0f);
        g.setColour (Colours::red);
        g.fillEllipse (3.0f, 3.0f, 6.0f, 6.0f);
    }
}

//==============================================================================
// Popup menus.

int XGUIControlComponent::xgetNumberOfOfferedPresets() const
{
    auto* control = XgetControlModel();
    // A view without a control model gets the count meant for other device types, so callers
    // receive a number in either case.
    return control != nullptr && control->XgetDSPDeviceType() == C_cabrelonDeviceType ? C_presetSlotsCabrelon
                                                                                       : C_presetSlotsOther;
}

XProjectContainer* XGUIControlComponent::xgetProject() const
{
    auto* control = XgetControlModel();
    // Null when the control is missing or its project object is of another type; callers have to
    // test for it.
    return control != nullptr ? dynamic_cast<XProjectContainer*> (control->XgetDSPComponentProjectObject()) : nullptr;
}

bool XGUIControlComponent::xisOnlySelectedView() const
{
    // Used for menu items that concern a single control. A parent that does not own a selection
    // counts as a no.
    auto* display = dynamic_cast<const XGUISelectionOwner*> (getParentComponent());
    return display != nullptr && display->XgetNumberOfSelectedComponents() == 1;
}

// Fills the menu by situation: run time with an online device, run time without one, or editing.
// Returns whether there is anything to show. The IDs added here must be handled in
// XperformPopupAction() or by the base class.
bool XGUIControlComponent::XpreparePopup (PopupMenu* menu)
{
    if (menu == nullptr)
        return false;

    if (auto* control = XgetControlModel())
    {
        const int offered = xgetNumberOfOfferedPresets();
        if (XgetGUIOperatingMode() == KorvelGUIRunTimeMode && control->XisControllingOnlineDevice())
        {
            if (XSystemSetting::XgetInstance()->nativeControlStringEnabled
                && control->XgetControlType() == XControlBaseComponent::C_controlTypeOwnProcessor
                && control->XgetNumberOfDSPParameters() == 1 && xisOnlySelectedView())
                menu->addItem (C_popupNativeControlString, XLabelText::XgetLabel (C_labelNativeControlStringItem));
        }
        else if (XgetGUIOperatingMode() == KorvelGUIRunTimeMode)
        {
            auto* project = xgetProject();
            if (! control->XisPeriodicBroadcast() && control->XisSupportPresetSetting() && project != nullptr)
            {
                // Tells whether this control already has a value in a given preset. Both the save
                // submenu and the remove item are built with it.
                const auto holds = [control] (uint16 preset) { return control->XhasPresetDefined (preset); };
                // Without preset names the submenu is left out, while the remove item below is
                // still added.
                if (const auto* names = project->XgetProjectPresetNames())
                    menu->addSubMenu (XLabelText::XgetLabel (C_labelSaveToPreset),
                                      XGUIPresetMenu::XbuildPresetMenu (names, offered, C_popupFirstPreset, C_popupCreateNewPreset,
                                                                        XLabelText::XgetLabel (C_labelCreateNewPresetItem), holds),
                                      true);

                // The item is greyed out when no preset can be removed, which a negative result
                // signals.
                menu->addItem (C_popupRemoveFromPreset, XLabelText::XgetLabel (C_labelRemoveFromPreset),
                               XGUIPresetMenu::XgetRemovablePreset (project->XgetProjectPresetContainer(), holds) >= 0);
                menu->addSeparator();
            }

            if (control->XgetControlType() == XControlBaseComponent::C_controlTypeOwnProcessor
                && control->XgetDSPTaldorProcessType() == 0 && control->XgetNumberOfDSPParameters() == 1
                && control->Xget3rdPartyConfigDataType() != 0 && xisOnlySelectedView())
            {
                String name;
                // The name is filled in by the second call, so it is used just when a
                // configuration exists and its name could be read.
                if (control->Xhas3rdPartyConfigDefined() && control->Xget3rdPartyConfigName (name))
                {
                    // Only the closing quotation mark is added here; an opening one has to come
                    // from the label text.
                    menu->addItem (C_popupChange3rdPartyName, XLabelText::XgetLabel (C_labelChange3rdPartyName) + name + "\"");
                    menu->addItem (C_popupRemove3rdPartyName, XLabelText::XgetLabel (C_labelRemove3rdPartyName));
                }
                else
                {
                    menu->addItem (C_popupCreate3rdPartyName, XLabelText::XgetLabel (C_labelCreate3rdPartyName));
                    // Added in a disabled state, so the menu keeps the same entries whether or not
                    // a name exists.
                    menu->addItem (C_popupRemove3rdPartyName, XLabelText::XgetLabel (C_labelRemove3rdPartyName), false);
                }
                if (control->XgetDSPDeviceType() == C_taldorDeviceType)
                {
                    menu->addItem (C_popupTaldorTargetString, XLabelText::XgetLabel (C_labelTaldorTargetString) + " : "
                                                                  + control->Xget3rdPartyTaldorControlTargetString());
                    menu->addItem (C_popupTaldorPrecision, XLabelText::XgetLabel (C_labelTaldorPrecision) + " : "
                                                               + control->Xget3rdPartyTaldorControlPrecision());
                }
            }
        }
        else if (XisSupportDragAndDrop() && control->XisEditable())
        {
            menu->addSeparator();
            menu->addItem (C_popupCopy, XLabelText::XgetLabel (C_labelCopy));
            menu->addItem (C_popupDelete, XLabelText::XgetLabel (C_labelDelete));
            menu->addSeparator();
            menu->addItem (C_popupMoveToTop, XLabelText::XgetLabel (C_labelMoveToTop));
            menu->addItem (C_popupMoveToBack, XLabelText::XgetLabel (C_labelMoveToBack));
        }
    }

    // Stored in a variable so that the base is asked in every case. Written directly behind the
    // item count in the return expression, it could be skipped and its items would be lost.
    const bool baseItems = XGUIDragableComponent::XpreparePopup (menu);
    // A menu without items is not shown.
    return baseItems || menu->getNumItems() > 0;
}

void XGUIControlComponent::XperformPopupAction (int id)
{
    auto* control = XgetControlModel();
    // These four requests go straight to the edit listeners and do not use the control, which is
    // why they come before the null test.
    switch (id)
    {
        case C_popupDelete:     xcallEditListeners ([] (XGUIComponentListener& l) { l.XguiComponentDeleteRequestHandler(); }); return;
        case C_popupCopy:       xcallEditListeners ([] (XGUIComponentListener& l) { l.XguiComponentCopyRequestHandler(); }); return;
        case C_popupMoveToTop:  xcallEditListeners ([] (XGUIComponentListener& l) { l.XguiComponentMoveToTopRequestHandler(); }); return;
        case C_popupMoveToBack: xcallEditListeners ([] (XGUIComponentListener& l) { l.XguiComponentMoveToBackRequestHandler(); }); return;
        default: break;
    }

    // Everything after this point may use control without another test.
    if (control == nullptr)
    {
        XGUIDragableComponent::XperformPopupAction (id);
        return;
    }

    // May be null. The cases below then pass a null dialog to xshowDialog(), which logs it and
    // opens nothing.
    auto* provider = XControlDialogProvider::XgetInstance();
    switch (id)
    {
        case C_popupRemoveFromPreset:
        {
            auto* project = xgetProject();
            auto* presets = project != nullptr ? project->XgetProjectPresetContainer() : nullptr;
            if (presets == nullptr)
                return;
            // The preset to remove is the one last applied offline. The power-off ID is not a
            // removable preset, so nothing happens for it.
            const auto preset = presets->XgetLastAppliedOfflinePreset();
            if (preset == XProjectPresetContainer::C_lastPowerOffPresetID)
                return;
            xcallEditListeners ([preset] (XGUIComponentListener& l) { l.XguiComponentRemovePresetRequestHandler (preset); });
            project->XsetModifiedState (true);
            return;
        }
        case C_popupCreate3rdPartyName:
        case C_popupChange3rdPartyName:
            // Creating and changing share one dialog and differ in the ID under which the result
            // is reported.
            xshowDialog (provider != nullptr ? provider->Xsetup3rdPartyControlConfigDialog (control) : nullptr,
                         C_label3rdPartyConfiguration, true,
                         id == C_popupCreate3rdPartyName ? C_create3rdPartyConfigDialogID : C_change3rdPartyConfigDialogID);
            return;
        case C_popupRemove3rdPartyName:
            // Success is silent; the user hears about a failure only.
            if (! control->Xremove3rdPartyConfigRequest())
                XMessageBox::XshowWarningMessage (XLiteral::XgetString (C_literalRemove3rdPartyFailed));
            return;
        case C_popupNativeControlString:
            // The last argument is false, so the view does not register for a result and
            // awaitedDialogID keeps its value.
            xshowDialog (provider != nullptr ? provider->XsetupNativeControlStringDialog (control) : nullptr,
                         C_labelNativeControlStringTitle, false, C_nativeControlStringDialogID, false);
            return;
        case C_popupTaldorTargetString:
        case C_popupTaldorPrecision:
            return;
        case C_popupCreateNewPreset:
            xopenNewPresetDialog();
            return;
        default:
            break;
    }

    // The menu ID carries the preset number as an offset: C_popupFirstPreset + 4 stands for preset
    // 4. IDs with a fixed meaning have already been taken out by the switch.
    if (id >= C_popupFirstPreset && id <= C_popupLastPreset)
    {
        const auto preset = (unsigned short) (id - C_popupFirstPreset);
        xcallEditListeners ([preset] (XGUIComponentListener& l) { l.XguiComponentCopyValueToPresetRequestHandler (preset); });
        if (auto* project = control->XgetDSPComponentProjectObject())
            project->XsetModifiedState (true);
        return;
    }
    // An ID not recognised so far may belong to an item the base added to the menu.
    XGUIDragableComponent::XperformPopupAction (id);
}

//==============================================================================
// Dialogs.

void XGUIControlComponent::xshowDialog (Component* dialog, int titleLabel, bool escapeCloses, int dialogID, bool listen)
{
    // Leaves before anything is registered, so the view does not wait for the result of a dialog
    // that was not opened.
    if (dialog == nullptr)
    {
        XLogger::Xlog (XLogLevelWarning, "XGUIControlComponent->xshowDialog: No dialog available for dialog ID "
                                             + String (dialogID));
        return;
    }
    if (listen)
    {
        // Noted before the dialog is displayed, so its result cannot arrive ahead of the ID it is
        // compared with.
        awaitedDialogID = dialogID;
        XModalDialog::XaddDialogResultListener (this);
    }
    XModalDialog::XdisplayModalDialog (dialog, XLabelText::XgetLabel (titleLabel), true, escapeCloses, dialogID);
}

void XGUIControlComponent::xopenNewPresetDialog()
{
    auto* project = xgetProject();
    auto* presets = project != nullptr ? project->XgetProjectPresetContainer() : nullptr;
    if (presets == nullptr)
        return;

    // The presets are noted before the dialog can create one. Taken later, the list could already
    // hold the new preset, and the callback would not recognise it as new.
    presetsBeforeNewPresetDialog.XnoteExistingPresets (*presets);

    const int offered = xgetNumberOfOfferedPresets();
    auto* provider = XControlDialogProvider::XgetInstance();
    xshowDialog (provider != nullptr ? provider->XsetupNewPresetDialog (presets, (unsigned int) offered,
                                                                        XLabelText::XgetLabel (C_labelNewPresetDialogText))
                                     : nullptr,
                 C_labelNewPresetDialogTitle, true, C_newPresetDialogID);
}

void XGUIControlComponent::XmodalDialogResultCallback (int dialogID, int result)
{
    // Results of other dialogs are ignored. An awaited ID of 0 means that no result is expected,
    // so 0 cannot serve as the ID of a dialog to listen to.
    if (awaitedDialogID == 0 || dialogID != awaitedDialogID)
        return;
    // Waiting ends before the result is handled, so a listener called below may open another
    // dialog without having its registration cleared afterwards.
    XModalDialog::XremoveDialogResultListener (this);
    awaitedDialogID = 0;

    if (dialogID == C_newPresetDialogID)
    {
        // A window closed without an answer ends with a result that may look like a preset
        // number; only a preset the dialog has just created takes the value.
        auto* project = xgetProject();
        if (! presetsBeforeNewPresetDialog.XisNewPreset (project != nullptr ? project->XgetProjectPresetContainer() : nullptr, result))
        {
            XLogger::Xlog (XLogLevelInfo, "XGUIControlComponent->XmodalDialogResultCallback: No new preset "
                                              + String (result) + ", nothing copied");
            return;
        }
        // The narrowing follows the test above, so just a number accepted as a new preset reaches
        // the listeners.
        const auto preset = (unsigned short) result;
        xcallEditListeners ([preset] (XGUIComponentListener& l) { l.XguiComponentCopyValueToPresetRequestHandler (preset); });
        return;
    }

    // For these two dialogs a result of 0 marks the parent as modified; with another result
    // nothing is marked.
    if ((dialogID == C_3rdPartyDialogID || dialogID == C_genericControlDialogID) && result == 0)
        if (auto* control = XgetControlModel())
            control->XpropagateParentModifiedState (true);
}

void XGUIControlComponent::xaddDetailConfigProperty (XPropertyDataList& list)
{
    auto* control = XgetControlModel();
    if (control == nullptr)
        return;
    // The first parameter stands for the whole control. If it is null, both casts give null and no
    // property is added.
    auto* first = control->XgetFirstControlParamID();
    const bool thirdParty = dynamic_cast<XDSP3rdPartyParameterID*> (first) != nullptr;
    // A generic parameter alone is not enough: the control must be of the generic type and the
    // super user setting must be on.
    const bool generic = dynamic_cast<XDSPGenericParameterID*> (first) != nullptr
                         && control->XgetControlType() == XControlBaseComponent::C_controlTypeGeneric
                         && XSystemSetting::XgetInstance()->SUPER_USER;
    if (thirdParty || generic)
        list.XaddPropertyData (static_cast<KorvelPropertyID> (C_detailConfigPropertyID), false,
                               var (XLabelText::XgetLabel (C_labelDetailConfig)));
}

// True means that the parameter type has a dialog, not that one was opened: without a provider
// xshowDialog() merely logs a warning. The two group flags matter for third-party parameters
// alone.
bool XGUIControlComponent::xopenDetailConfigDialog (bool firstGroup, bool secondGroup)
{
    auto* control = XgetControlModel();
    if (control == nullptr)
        return false;
    auto* first = control->XgetFirstControlParamID();
    auto* provider = XControlDialogProvider::XgetInstance();
    if (auto* thirdParty = dynamic_cast<XDSP3rdPartyParameterID*> (first))
    {
        xshowDialog (provider != nullptr ? provider->Xsetup3rdPartyDialog (control, thirdParty, firstGroup, secondGroup) : nullptr,
                     C_label3rdPartyDeviceConfig, false, C_3rdPartyDialogID);
        return true;
    }
    if (auto* generic = dynamic_cast<XDSPGenericParameterID*> (first))
    {
        xshowDialog (provider != nullptr ? provider->XsetupGenericControlDialog (control, generic) : nullptr,
                     C_label3rdPartyDeviceConfig, false, C_genericControlDialogID);
        return true;
    }
    return false;
}

bool XGUIControlComponent::xloadPropertiesWithDetailConfig (XPropertyDataList& list, bool editing, bool arranging, bool offered)
{
    // The detail entry is appended after the properties of the base, and not at all if the base
    // could not load them.
    if (! XGUIDragableComponent::XloadPropertyAttributes (list, editing, arranging))
        return false;
    if (offered)
        xaddDetailConfigProperty (list);
    return true;
}

bool XGUIControlComponent::xupdatePropertyOrOpenDetailConfig (KorvelPropertyID id, var& value, bool offered,
                                                              bool firstGroup, bool secondGroup)
{
    // The base has the first say. An ID it does not accept is then compared with the detail entry,
    // which stores no value but opens a dialog.
    if (XGUIDragableComponent::XupdatePropertyAttributes (id, value))
        return true;
    // The offered flag should match the one given when the properties were loaded, or an entry on
    // show would not react.
    if ((int) id != C_detailConfigPropertyID || ! offered)
        return false;
    return xopenDetailConfigDialog (firstGroup, secondGroup);
}

//==============================================================================
// Drops of other control views.

bool XGUIControlComponent::XperformControlDropAction (XDragAndDropAction action, XDragAndDropData* data)
{
    // A check changes nothing and just reports whether the drop would be accepted.
    if (action == XDragAndDropActionCheck)
        return xcheckDropOkay (data);

    // The drop repeats the check itself and so does not depend on an earlier check call. The
    // dragged views are deselected only after xperformDrop() has returned true.
    if (action == XDragAndDropActionDrop && xcheckDropOkay (data) && xperformDrop (data))
        if (const auto* dragged = xdraggedViews (data))
            for (auto* object : *dragged)
                if (auto* view = dynamic_cast<XGUIControlComponent*> (object))
                    view->XtriggerContainerDeSelect();
    return false;
}

bool XGUIControlComponent::xcheckDropOkay (XDragAndDropData* data)
{
    auto* control = XgetControlModel();
    // The target must be able to control several parameters, because a drop adds those of the
    // dragged controls to its own.
    if (control == nullptr || ! control->XisMultiControllable())
        return false;
    const auto* dragged = xdraggedViews (data);
    if (dragged == nullptr)
        return false;
    // One unsuitable view refuses the whole drag, so a mixed selection is not merged in part. An
    // empty list passes.
    for (auto* object : *dragged)
    {
        auto* other = xcontrolOfView (object);
        if (other == nullptr || ! control->XcheckSimilarParameterID (other))
            return false;
    }
    return true;
}

bool XGUIControlComponent::xperformDrop (XDragAndDropData* data)
{
    auto* control = XgetControlModel();
    const auto* dragged = xdraggedViews (data);
    if (control == nullptr || dragged == nullptr)
        return false;
    // Views are merged in list order. If the loop ends early, those merged before remain part of
    // this control.
    for (auto* object : *dragged)
    {
        auto* other = xcontrolOfView (object);
        if (other == nullptr)
            return false;
        // The count is tested afresh before each merge. One below the limit still admits the next
        // view; once the limit is reached, the user is warned and the remaining views are left
        // out.
        if (control->XgetNumberOfDSPParameters() >= C_maxDroppedParameters)
        {
            XMessageBox::XshowWarningMessage (XLiteral::XgetString (C_literalTooManyParameters));
            return true;
        }
        if (! control->XmergeDSPParameters (other))
            return false;
    }
    // Selects this view alone after the merge. The request is framed by a start and an end call,
    // and the listeners are called for each step in turn, so the three calls must keep this order.
    xcallEditListeners ([] (XGUIComponentListener& l) { l.XguiStartSelectRequestHandler(); });
    xcallEditListeners ([this] (XGUIComponentListener& l) { l.XguiComponentSingleSelectRequestHandler (this); });
    xcallEditListeners ([] (XGUIComponentListener& l) { l.XguiEndSelectRequestHandler(); });
    return true;
}
