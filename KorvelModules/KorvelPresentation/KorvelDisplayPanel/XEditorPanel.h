#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/XBaseObject.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XControlDisplay.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XEditorListener.h"
#include "KorvelPresentation/KorvelDisplayPanel/XBaseTitleBarPanel.h"
#include "KorvelPresentation/KorvelDisplayPanel/XControlPanel.h"
#include <functional>
#include <map>

class XBaseContainer;
class XBaseDevice;
class XBaseEditor;
class XCompilableComponent;
class XExpandableControlPanelContainer;

/*  A title-bar panel that hosts one editor in its scrolling content area and keeps the child
    panels the editor asks for: editor panels for containers inside the edited one, control panels
    of modules and of devices. Child panels are children of this panel's own component, so they
    float over the content and stay put when it scrolls. The panel passes operating mode,
    selection, preset highlights, zoom and 3rd-party refreshes down its tree of children, and
    passes its children's selection and preset requests up to its own listeners.

    It owns its child panels, the page containers of its module control panels and, while
    ownsEditor is set, the editor; never the containers and devices the children show. When it
    goes it leaves every registration it made with its editor, owned or not.

    A child editor panel is keyed by its container's kind (KorvelContainerComponentType) times
    65536 plus the component ID; the other children by the component ID. Message thread only. */
class XEditorPanel : public XBaseTitleBarPanel,
                     public XPanelListener,
                     public XEditorListener,
                     public XControlPanelPageChangeListener
{
public:
    explicit XEditorPanel (XBaseTitleBarPanel* parentPanel);
    XEditorPanel (XBaseTitleBarPanel* parentPanel, KorvelTitleBarTypes type);
    ~XEditorPanel() override;

    // Builds the editor's views and hosts it.
    virtual void XsetEditor (XBaseEditor* editor);

    XBaseEditor* XgetEditor() const noexcept    { return editor; }
    // Lets the hosted editor go (its component out, selection cleared, registrations left); it is
    // not deleted.
    void XclearEditor();
    void XupdateEditorZoomFactor();

    int XgetNumberOfChildPanels() const noexcept    { return openChildPanelCount; }
    bool XisAnyChildPanelMaximized() const;
    bool XdeleteChildEditorPanel (unsigned int key);
    bool XdeleteChildControlPanel (unsigned short componentID);
    bool XdeleteChildDeviceControlPanel (unsigned short componentID);
    void XtileOpenedChildPanels();
    void XresumeTileOpenedChildPanels();
    void XrecheckChildControlPanelVisibility();

    // The child panels made on the editor's requests; null when none could be made (logged, or
    // the reason in message).
    XEditorPanel* XcreateChildEditorPanel (unsigned int key, int x, int y, XBaseContainer* container);
    XControlPanel* XcreateChildControlPanel (unsigned short componentID, int x, int y, const String& layoutName,
                                             Array<XCompilableComponent*>& modules, String& message);
    XControlPanel* XcreateChildSimpleDSPDeviceControlPanel (unsigned short componentID, int x, int y, const String& layoutName,
                                                            Array<XCompilableComponent*>& modules, XBaseDevice* device,
                                                            String& message);
    XMultiPageControlPanel* XcreateChildDeviceControlPanel (unsigned short componentID, int x, int y, const String& name,
                                                            XBaseDevice* device);

    // Registered children, null when none (for owners and tests).
    XEditorPanel* XgetChildEditorPanel (unsigned int key) const;
    XControlPanel* XgetChildControlPanel (unsigned short componentID) const;
    XExpandableControlPanelContainer* XgetChildControlPanelContainer (unsigned short componentID) const;
    XMultiPageControlPanel* XgetChildDeviceControlPanel (unsigned short componentID) const;

    //==============================================================================
    // Panel listener (the child panels).
    void XpanelSaveHandler (Component* panel) override;
    void XpanelCloseHandler (Component* panel) override;
    void XpanelSelectedRequestHandler (Component* panel) override;
    void XpanelPresetModifiedRequestHandler (unsigned short presetID) override;

    // Editor listener.
    void XeditContainerRequest (unsigned short componentID, KorvelContainerComponentType kind,
                                XBaseContainer* container, int flag) override;
    void XdestroyContainerEditorRequest (unsigned short componentID, XBaseContainer* container) override;
    void XeditDSPParameterRequest (unsigned short componentID, XDSPModuleComponent* module) override;
    void XeditAWDSPParameterRequest (unsigned short componentID, XAWDSPModuleComponent* module) override;
    void XeditSimpleDSPDeviceParameterRequest (unsigned short componentID, XBaseDevice* device,
                                               const String& name, XDSPModuleComponent* module) override;
    void XeditDSPMicPreParameterRequest (unsigned short componentID, const String& name, XDSPModuleComponent* first,
                                         XDSPModuleComponent* second, XDSPModuleComponent* third) override;
    void XeditSystemMIPsRequest (unsigned short componentID, XDSPModuleComponent* system,
                                 XDSPModuleComponent* secondCore) override;
    void XdestroyDSPCTLParameterEditorRequest (unsigned short componentID) override;
    void XcheckDSPCTLParameterEditorOpenedRequest (unsigned short componentID, bool& opened) override;
    void XeditCTLParameterRequest (unsigned short componentID, XCTLModuleComponent* module) override;
    void XeditDeviceControlContainerRequest (unsigned short componentID, XBaseDevice* device) override;
    void XdestroyDeviceControlContainerRequest (unsigned short componentID, XBaseDevice* device) override;
    void XeditComponentRemoveRequest (unsigned short componentID) override;
    void XeditorResized (int width, int height) override;
    void XeditorDragAndDropMousePosition (int x, int y) override;

    // Page requests of the module control panels' pages.
    void XpageChangeRequestHandler (const String& pageName) override;
    void XpageLogoutRequestHandler() override;
    void XpanelLogoutRequestHandler() override;

    //==============================================================================
    // Overrides of the title-bar panel.
    void XtitleButtonActionHandler (int button) override;
    void XshowPanel() override;
    void XhidePanel() override;
    void XsetPanelSelected (XBaseTitleBarPanel* panel) override;
    void XsetPanelComponentPresetHighlightState (unsigned short presetID) override;
    void XsetPanelComponent3rdPartyControlConfigHighlightState() override;
    void XsetPanelOperatingMode (KorvelGUIOperatingMode mode, int64 deviceID, XDeviceGenericParameterID* parameterID) override;
    void XsynchronizePanel3rdPartyControlDataFromNetwork() override;
    void XsetContentModified() override;
    void XsetContentZoomScale (float scale) override;
    void resized() override;

    // The distance from the visible area's edge within which a drag scrolls, and the step.
    static constexpr int C_autoScrollMargin = 20;
    static constexpr int C_autoScrollStep = 20;
    // The key offset of a child editor panel reached through a device.
    static constexpr unsigned int C_heldByDeviceKeyOffset = 65536;

protected:
    // A blocking box: true only when `ask` answers true and the panel, which the box's nested
    // message loop may close and delete, is still there. On false a caller touches nothing.
    bool xaskWhileOpen (const std::function<bool()>& ask);
    // A warning: true when the panel is still there after it.
    bool xwarnWhileOpen (const String& text);

    // Hosts an editor whose views exist already.
    void xenableEditor (XBaseEditor* newEditor);
    // Sizes the content component to the editor's display at the slider's scale, keeping the
    // view position.
    void xresizeContentToEditor (double scale);
    // Every child panel of the three kinds (editor, module control, device control).
    Array<XBaseTitleBarPanel*> xgetAllChildPanels() const;

    bool ownsEditor = true;
    bool childPanelsTiled = false;
    int openChildPanelCount = 0;

private:
    void xreleaseEditorRegistrations();
    // Takes a child panel's component out of this panel's before it goes.
    void xtakeOut (Component* child);

    XBaseEditor* editor = nullptr;
    std::map<unsigned int, std::unique_ptr<XEditorPanel>> childEditorPanels;
    std::map<unsigned int, XBaseContainer*> childEditorContainers;
    std::map<unsigned short, std::unique_ptr<XControlPanel>> childControlPanels;
    std::map<unsigned short, std::unique_ptr<XBaseObject>> childControlPanelContainers;
    std::map<unsigned short, XBaseDevice*> childControlPanelDevices;
    std::map<unsigned short, std::unique_ptr<XMultiPageControlPanel>> childDeviceControlPanels;
    std::map<unsigned short, XBaseDevice*> childDeviceControlDevices;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XEditorPanel)
};
