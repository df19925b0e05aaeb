#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIDragableComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XControlSelectThumb.h"
#include "KorvelDataModel/KorvelControl/XControlComponentListener.h"
#include "KorvelUtility/KorvelGUIUtility/XModalDialogResultListener.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIPresetMenu.h"
#include <memory>

class XControlBaseComponent;
class XDeviceGenericParameterID;
class XDragAndDropData;
class XProjectContainer;
class XPropertyDataList;

// What a drop target asks of a control view: whether a drag would be taken, or to take it.
enum XDragAndDropAction : int
{
    XDragAndDropActionCheck = 0,
    XDragAndDropActionDrop = 1
};

/*  The base of every view of a panel control (button, dial, slider, LED, meter, graph, text box,
    preset and wall-panel keys). It binds one control model to the view and adds what all controls
    share to the draggable view:
    - three covers (XControlSelectThumb): the offline cover while the control is offline, the
      drop target in editing mode, the selection cover while selected; each is made on first
      need, kept for the life of the view and only added to or taken off the view afterwards;
    - the cached UI range and controllability of the model; online and value notifications;
    - the editing popup menu (copy, delete, order) and the run-time one (presets, 3rd-party
      control object names), with the dialogs they open (XControlDialogProvider);
    - dropping other control views onto the control to merge their parameters into it;
    - the common paint: a selection tint and a 3rd-party marker in run-time mode.
    Subclasses draw the control and turn touches into values; every value goes to the model's
    XupdateNetworkDSPValue. Message thread only. */
class XGUIControlComponent : public XGUIDragableComponent,
                             public XControlComponentListener,
                             public XModalDialogResultListener
{
public:
    explicit XGUIControlComponent (XComponent* model);
    ~XGUIControlComponent() override;

    //==============================================================================
    // View protocol.
    void XobjectInitialize() override;
    void XinstantiateGUIChildObject() override;
    void XsetGUIOperatingMode (KorvelGUIOperatingMode mode, bool supportsDragAndDrop) override;
    void XsetSelectState (bool state) override;
    void XsetPresetHighlightState (bool state) override;
    bool XpreparePopup (PopupMenu* menu) override;
    void XperformPopupAction (int id) override;
    void XobtainDataFromModel() override;
    void paint (Graphics& g) override;
    void resized() override;

    //==============================================================================
    // Added operations, in slot order.

    // Rebuilds the look when the model's kind changes; nothing here.
    virtual void XretypeControlComponent() {}
    // Offline shows the offline cover on top, in either mode, and ends a drag under way, so that
    // nothing more is written to the offline device; online takes the cover off.
    void XcontrolComponentOnlineStatusChangedHandler (XBaseObject* model, bool online) override;
    // Repaints while showing.
    void XcontrolComponentValueChangedHandler (XBaseObject* model) override;
    void XmodalDialogResultCallback (int dialogID, int result) override;

    //==============================================================================
    // The model's data value modes, set by the page display and the panel editor; each also
    // sets the tooltip from the model.
    void XconnectOfflineDataValueMode();
    void XconnectOnlineDSPProxyMode();
    void XconnectOnlineDSPProxyMode (int64 deviceID, XDeviceGenericParameterID* deviceParameter);
    void XdisconnectOnlineDSPProxyMode();

    // Presets of the offline module, for every selected control view.
    bool XcopyValueToPreset (unsigned short preset);
    bool XremovePreset (unsigned short preset);

    // From the drop cover: a check answers whether the drag would be taken; a drop merges the
    // dragged controls' parameters into this control and always answers false.
    bool XperformControlDropAction (XDragAndDropAction action, XDragAndDropData* data);

    // The bound control, or null when the model is none (or gone).
    XControlBaseComponent* XgetControlModel() const noexcept;

    // The covers (null until first needed).
    XControlSelectThumb* XgetOfflineThumb() const noexcept     { return offlineThumb.get(); }
    XControlSelectThumb* XgetDropThumb() const noexcept        { return dropThumb.get(); }
    XControlSelectThumb* XgetSelectionThumb() const noexcept   { return selectionThumb.get(); }

    //==============================================================================
    // Dialog IDs of the dialogs that control views open.
    static constexpr int C_newPresetDialogID = 1;
    static constexpr int C_create3rdPartyConfigDialogID = 2;
    static constexpr int C_change3rdPartyConfigDialogID = 3;
    static constexpr int C_3rdPartyDialogID = 4;
    static constexpr int C_genericControlDialogID = 5;
    static constexpr int C_nativeControlStringDialogID = 6;

    // Popup item IDs.
    static constexpr int C_popupDelete = 40;
    static constexpr int C_popupCopy = 41;
    static constexpr int C_popupMoveToTop = 42;
    static constexpr int C_popupMoveToBack = 43;
    static constexpr int C_popupRemoveFromPreset = 95;
    static constexpr int C_popupCreate3rdPartyName = 96;
    static constexpr int C_popupChange3rdPartyName = 97;
    static constexpr int C_popupRemove3rdPartyName = 98;
    static constexpr int C_popupNativeControlString = 99;
    static constexpr int C_popupTaldorTargetString = 100;
    static constexpr int C_popupTaldorPrecision = 101;
    static constexpr int C_popupFirstPreset = 200;
    static constexpr int C_popupLastPreset = 399;
    static constexpr int C_popupCreateNewPreset = 401;

    // The property that opens a control's 3rd-party or generic-protocol parameter dialog.
    static constexpr int C_detailConfigPropertyID = 146;

    // The most parameters a control takes through drops.
    static constexpr int C_maxDroppedParameters = 32;
    // The last value a subclass drew: none yet.
    static constexpr double C_noLastValue = 999999999.0;
    // Size limits of every control view.
    static constexpr int C_controlMinimumSize = 10;
    static constexpr int C_controlMaximumWidth = 1030;
    static constexpr int C_controlMaximumHeight = 1000;

protected:
    // Keeps the covers on top after a subclass added children of its own.
    virtual void xregenerateControlThumb();
    // Ends every drag of the view's handles without writing anything more; nothing here.
    virtual void xcancelDrags() {}
    virtual bool xcheckDropOkay (XDragAndDropData* data);
    virtual bool xperformDrop (XDragAndDropData* data);

    // The "Detail Config" property of button, dial and LED views: added for a 3rd-party first
    // address, or for a generic-protocol one when the control is of the generic kind and the
    // SUPER_USER setting is on.
    void xaddDetailConfigProperty (XPropertyDataList& list);
    // Opens the dialog of the "Detail Config" property for the first address (3rd-party: dialog
    // 4 with the two group flags; generic protocol: dialog 5); false when the address is neither.
    bool xopenDetailConfigDialog (bool firstGroup, bool secondGroup);
    // The property sheet of a view that offers "Detail Config" (when `offered`, i.e. its model
    // is of the view's kind): the model's properties, then the detail property; false when the
    // model refused.
    bool xloadPropertiesWithDetailConfig (XPropertyDataList& list, bool editing, bool arranging, bool offered);
    // A property change: the model's first; otherwise the detail property opens its dialog.
    bool xupdatePropertyOrOpenDetailConfig (KorvelPropertyID id, var& value, bool offered,
                                            bool firstGroup, bool secondGroup);

    // The number of project preset slots offered: 70 for a control of a Cabrelon device, else 200.
    int xgetNumberOfOfferedPresets() const;
    // The project of the model's offline module, or null. Virtual so that a test can stand a
    // project in without a schematic.
    virtual XProjectContainer* xgetProject() const;

    std::unique_ptr<XControlSelectThumb> offlineThumb;
    std::unique_ptr<XControlSelectThumb> dropThumb;
    std::unique_ptr<XControlSelectThumb> selectionThumb;
    double lastValue = C_noLastValue;
    int labelHeight = 0;
    bool notControllable = false;
    int uiRawMax = 0;
    int uiRawMin = 0;
    int uiRawStep = 0;
    int uiRawTargetValue = -1;

private:
    // Label and literal IDs of the menus, dialogs and messages, and the values they depend on.
    static constexpr int C_labelCopy = 87;
    static constexpr int C_labelDelete = 89;
    static constexpr int C_labelRemoveFromPreset = 242;
    static constexpr int C_labelSaveToPreset = 247;
    static constexpr int C_labelCreateNewPresetItem = 299;
    static constexpr int C_labelNewPresetDialogTitle = 307;
    static constexpr int C_labelNewPresetDialogText = 309;
    static constexpr int C_label3rdPartyDeviceConfig = 427;
    static constexpr int C_labelMoveToTop = 438;
    static constexpr int C_labelMoveToBack = 439;
    static constexpr int C_labelDetailConfig = 470;
    static constexpr int C_label3rdPartyConfiguration = 477;
    static constexpr int C_labelChange3rdPartyName = 499;
    static constexpr int C_labelRemove3rdPartyName = 500;
    static constexpr int C_labelCreate3rdPartyName = 501;
    static constexpr int C_labelNativeControlStringItem = 659;
    static constexpr int C_labelNativeControlStringTitle = 660;
    static constexpr int C_labelTaldorTargetString = 833;
    static constexpr int C_labelTaldorPrecision = 834;
    static constexpr int C_literalRemove3rdPartyFailed = 153;
    static constexpr int C_literalTooManyParameters = 358;
    static constexpr int C_cabrelonDeviceType = 0;
    static constexpr int C_taldorDeviceType = 1;
    static constexpr int C_presetSlotsCabrelon = 70;
    static constexpr int C_presetSlotsOther = 200;
    static constexpr int C_dragTypeViews = 7;

    // The views a drag of type 7 carries; null for any other payload.
    static const Array<XBaseObject*>* xdraggedViews (XDragAndDropData* data);
    // The control of a dragged object when it is a control view of a control.
    static XControlBaseComponent* xcontrolOfView (XBaseObject* object);

    // Makes the cover if needed, sizes it to the view, puts it on the view and on top.
    void xshowThumb (std::unique_ptr<XControlSelectThumb>& thumb, KorvelControlThumbType kind);
    void xhideThumb (XControlSelectThumb* thumb);
    void xcacheModelValues();
    // Whether the parent is a display with exactly one view selected.
    bool xisOnlySelectedView() const;
    // Shows a dialog of the provider with this view as its result listener.
    void xshowDialog (Component* dialog, int titleLabel, bool escapeCloses, int dialogID, bool listen = true);
    void xopenNewPresetDialog();

    // The presets that existed when the new-preset dialog opened: its result is taken only when
    // it names a preset the dialog created.
    XNewPresetWatch presetsBeforeNewPresetDialog;
    // The ID of the dialog this view waits for, 0 when none.
    int awaitedDialogID = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUIControlComponent)
};
