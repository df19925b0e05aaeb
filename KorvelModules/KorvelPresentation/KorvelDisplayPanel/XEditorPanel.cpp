#include "KorvelPresentation/KorvelDisplayPanel/XEditorPanel.h"
#include "KorvelDataModel/KorvelContainer/XControlSchematicContainer.h"
#include "KorvelDataModel/KorvelContainer/XExpandableControlPanelContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelDevice/XBaseDevice.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XBaseEditor.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XControlPanelEditor.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSchematicEditor.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XMessageBox.h"

XEditorPanel::XEditorPanel (XBaseTitleBarPanel* parent)
    : XBaseTitleBarPanel (parent)
{
}

XEditorPanel::XEditorPanel (XBaseTitleBarPanel* parent, KorvelTitleBarTypes type)
    : XBaseTitleBarPanel (parent, type)
{
}

XEditorPanel::~XEditorPanel()
{
    // Every registration with the editor goes, owned or not: an editor that outlives the panel
    // must find nothing of it.
    if (editor != nullptr)
        xreleaseEditorRegistrations();

    childEditorPanels.clear();
    childEditorContainers.clear();
    childControlPanels.clear();
    childControlPanelContainers.clear();
    childControlPanelDevices.clear();
    childDeviceControlPanels.clear();
    childDeviceControlDevices.clear();

    if (editor != nullptr)
    {
        if (ownsEditor)
            delete editor;
        else if (contentComponent != nullptr)
            contentComponent->removeChildComponent (editor);
        editor = nullptr;
    }
}

void XEditorPanel::xreleaseEditorRegistrations()
{
    editor->XremoveEditorListener (this);
    editor->XremoveDisplaySelectedListener (this);
    editor->removeChangeListener (this);
}

//==============================================================================
// Hosting

void XEditorPanel::XsetEditor (XBaseEditor* newEditor)
{
    if (contentComponent == nullptr || newEditor == nullptr || newEditor == editor)
        return;

    contentComponent->removeAllChildren();
    newEditor->XinstantiateContainerGUIComponent();
    xenableEditor (newEditor);
}

void XEditorPanel::xenableEditor (XBaseEditor* newEditor)
{
    if (contentComponent == nullptr || newEditor == nullptr || newEditor == editor)
        return;

    if (editor != nullptr)
        XclearEditor();

    editor = newEditor;
    editor->XaddEditorListener (this);
    editor->XaddDisplaySelectedListener (this);
    editor->addChangeListener (this);
    editor->XupdatePropertyEditorForContainer();

    if (titleBar != nullptr)
    {
        if (editor->XisSupportScaling())
            titleBar->XshowSlider();
        else
            titleBar->XhideSlider();
    }

    contentComponent->addAndMakeVisible (editor);
    double scale = 1.0;
    XgetZoomScale (scale);
    xresizeContentToEditor (scale);

    if (auto* page = dynamic_cast<XControlPanelEditor*> (editor))
        page->XcheckEditorTaldorSubscriptionState (true, operatingMode == KorvelGUIRunTimeMode);
}

void XEditorPanel::XclearEditor()
{
    if (contentComponent == nullptr || editor == nullptr)
        return;

    if (editor->getParentComponent() == contentComponent)
        contentComponent->removeChildComponent (editor);
    if (auto* page = dynamic_cast<XControlPanelEditor*> (editor))
        page->XcheckEditorTaldorSubscriptionState (false, operatingMode == KorvelGUIRunTimeMode);
    editor->XclearAllComponentSelection();
    xreleaseEditorRegistrations();
    editor = nullptr;
}

void XEditorPanel::XupdateEditorZoomFactor()
{
    if (editor != nullptr && editingAttributes != nullptr)
        editor->XsetZoomScale (static_cast<float> (XgetAttributeZoomScale (editingAttributes)));
}

void XEditorPanel::xresizeContentToEditor (double scale)
{
    if (editor == nullptr || scrollWindow == nullptr || contentComponent == nullptr)
        return;

    const auto viewPosition = scrollWindow->getViewPosition();
    int width = 0, height = 0;
    editor->XupdateGUIPanelSizeFromContainer (width, height);
    contentComponent->setBounds (0, 0, xgetScaledLength (width, scale), xgetScaledLength (height, scale));
    scrollWindow->setViewPosition (viewPosition);
}

//==============================================================================
// Children

Array<XBaseTitleBarPanel*> XEditorPanel::xgetAllChildPanels() const
{
    Array<XBaseTitleBarPanel*> panels;
    for (const auto& entry : childEditorPanels)
        if (entry.second != nullptr)
            panels.add (entry.second.get());
    for (const auto& entry : childControlPanels)
        if (entry.second != nullptr)
            panels.add (entry.second.get());
    for (const auto& entry : childDeviceControlPanels)
        if (entry.second != nullptr)
            panels.add (entry.second.get());
    return panels;
}

bool XEditorPanel::XisAnyChildPanelMaximized() const
{
    for (auto* panel : xgetAllChildPanels())
        if (panel->XisMaximized())
            return true;
    return false;
}

void XEditorPanel::xtakeOut (Component* child)
{
    if (child->getParentComponent() == this)
        removeChildComponent (child);
}

bool XEditorPanel::XdeleteChildEditorPanel (unsigned int key)
{
    const auto panel = childEditorPanels.find (key);
    if (panel == childEditorPanels.end() || childEditorContainers.count (key) == 0 || panel->second == nullptr)
        return false;

    xtakeOut (panel->second.get());
    childEditorPanels.erase (panel);
    childEditorContainers.erase (key);
    return true;
}

bool XEditorPanel::XdeleteChildControlPanel (unsigned short componentID)
{
    const auto panel = childControlPanels.find (componentID);
    const auto pageContainer = childControlPanelContainers.find (componentID);
    if (panel == childControlPanels.end() || pageContainer == childControlPanelContainers.end()
        || childControlPanelDevices.count (componentID) == 0 || panel->second == nullptr || pageContainer->second == nullptr)
        return false;

    xtakeOut (panel->second.get());
    childControlPanels.erase (panel);
    childControlPanelContainers.erase (pageContainer);
    childControlPanelDevices.erase (componentID);
    return true;
}

bool XEditorPanel::XdeleteChildDeviceControlPanel (unsigned short componentID)
{
    const auto panel = childDeviceControlPanels.find (componentID);
    if (panel == childDeviceControlPanels.end() || childDeviceControlDevices.count (componentID) == 0 || panel->second == nullptr)
        return false;

    xtakeOut (panel->second.get());
    childDeviceControlPanels.erase (panel);
    childDeviceControlDevices.erase (componentID);
    return true;
}

XEditorPanel* XEditorPanel::XgetChildEditorPanel (unsigned int key) const
{
    const auto found = childEditorPanels.find (key);
    return found != childEditorPanels.end() ? found->second.get() : nullptr;
}

XControlPanel* XEditorPanel::XgetChildControlPanel (unsigned short componentID) const
{
    const auto found = childControlPanels.find (componentID);
    return found != childControlPanels.end() ? found->second.get() : nullptr;
}

XExpandableControlPanelContainer* XEditorPanel::XgetChildControlPanelContainer (unsigned short componentID) const
{
    const auto found = childControlPanelContainers.find (componentID);
    return found != childControlPanelContainers.end() ? dynamic_cast<XExpandableControlPanelContainer*> (found->second.get())
                                                      : nullptr;
}

XMultiPageControlPanel* XEditorPanel::XgetChildDeviceControlPanel (unsigned short componentID) const
{
    const auto found = childDeviceControlPanels.find (componentID);
    return found != childDeviceControlPanels.end() ? found->second.get() : nullptr;
}

void XEditorPanel::XtileOpenedChildPanels()
{
    XPanelPositionComparator byPosition;
    Array<XBaseTitleBarPanel*> open;
    for (auto* panel : xgetAllChildPanels())
        if (! panel->XisTiled() && panel->XisPanelVisible() && panel->getParentComponent() == this)
            open.addSorted (byPosition, panel);

    // The count is that of the open children, not of those collected: with more than four every
    // panel refuses (and logs) and stays as it is.
    for (int i = 0; i < open.size(); ++i)
        open.getUnchecked (i)->XtilePanel (openChildPanelCount, i + 1);
}

void XEditorPanel::XresumeTileOpenedChildPanels()
{
    for (auto* panel : xgetAllChildPanels())
        if (panel->XisTiled() && panel->XisPanelVisible() && panel->getParentComponent() == this)
            panel->XresumeTilePanel();
}

void XEditorPanel::XrecheckChildControlPanelVisibility()
{
    for (const auto& entry : childEditorPanels)
        if (entry.second != nullptr)
            entry.second->XrecheckChildControlPanelVisibility();
    for (const auto& entry : childControlPanels)
        if (entry.second != nullptr)
            entry.second->XcheckControlDisplayVisibility();
}

//==============================================================================
// Panel listener

void XEditorPanel::XpanelSaveHandler (Component*)
{
}

void XEditorPanel::XpanelCloseHandler (Component* panel)
{
    if (auto* child = dynamic_cast<XBaseTitleBarPanel*> (panel))
    {
        child->XhidePanel();
        if (openChildPanelCount > 0)
            --openChildPanelCount;
    }
}

void XEditorPanel::XpanelSelectedRequestHandler (Component* panel)
{
    xcallPanelListeners ([panel] (XPanelListener& listener) { listener.XpanelSelectedRequestHandler (panel); });
}

void XEditorPanel::XpanelPresetModifiedRequestHandler (unsigned short presetID)
{
    xcallPanelListeners ([presetID] (XPanelListener& listener) { listener.XpanelPresetModifiedRequestHandler (presetID); });
}

//==============================================================================
// Editor listener: removals and layout

void XEditorPanel::XdestroyContainerEditorRequest (unsigned short componentID, XBaseContainer*)
{
    XdeleteChildEditorPanel (componentID);
    XdeleteChildEditorPanel (C_heldByDeviceKeyOffset + componentID);
}

void XEditorPanel::XdestroyDSPCTLParameterEditorRequest (unsigned short componentID)
{
    XdeleteChildControlPanel (componentID);
}

void XEditorPanel::XcheckDSPCTLParameterEditorOpenedRequest (unsigned short componentID, bool& opened)
{
    const auto panel = childControlPanels.find (componentID);
    opened = panel != childControlPanels.end() && childControlPanelContainers.count (componentID) != 0
             && childControlPanelDevices.count (componentID) != 0 && panel->second != nullptr
             && panel->second->getParentComponent() == this && panel->second->XisPanelVisible();
}

void XEditorPanel::XdestroyDeviceControlContainerRequest (unsigned short componentID, XBaseDevice*)
{
    XdeleteChildDeviceControlPanel (componentID);
}

void XEditorPanel::XeditComponentRemoveRequest (unsigned short componentID)
{
    const bool own = XdeleteChildEditorPanel (componentID);
    const bool heldByDevice = XdeleteChildEditorPanel (C_heldByDeviceKeyOffset + componentID);
    if (own || heldByDevice)
        return;
    if (XdeleteChildControlPanel (componentID))
        return;
    if (XdeleteChildDeviceControlPanel (componentID))
        return;

    XLogger::Xlog (XLogLevelDebug, "XEditorPanel::XeditComponentRemoveRequest: component editing panel not found. ID:" + String (componentID));
}

void XEditorPanel::XeditorResized (int width, int height)
{
    if (contentComponent == nullptr || scrollWindow == nullptr)
        return;
    if (contentComponent->getWidth() == width && contentComponent->getHeight() == height)
        return;

    const auto viewPosition = scrollWindow->getViewPosition();
    contentComponent->setBounds (0, 0, jmax (0, width), jmax (0, height));
    scrollWindow->setViewPosition (viewPosition);
}

void XEditorPanel::XeditorDragAndDropMousePosition (int x, int y)
{
    if (contentComponent == nullptr || scrollWindow == nullptr)
        return;

    double scale = 1.0;
    XgetZoomScale (scale);
    const int pointerX = xgetScaledLength (x, scale);
    const int pointerY = xgetScaledLength (y, scale);

    const auto area = scrollWindow->getViewArea();
    const int contentWidth = contentComponent->getWidth();
    const int contentHeight = contentComponent->getHeight();

    // One step along one axis: back when the pointer is near the start of the visible range,
    // then on when it is near its end and there is more content that way.
    const auto step = [] (int start, int visible, int content, int pointer)
    {
        if (start > 0 && pointer - start < C_autoScrollMargin)
            start -= C_autoScrollStep;
        if (start + visible < content && pointer > start + visible - C_autoScrollMargin)
            start += C_autoScrollStep;
        if (start < 0)
            start = 0;
        else if (start + visible > content)
            start = jmax (0, content - visible);
        return start;
    };

    scrollWindow->setViewPosition (step (area.getX(), area.getWidth(), contentWidth, pointerX),
                                   step (area.getY(), area.getHeight(), contentHeight, pointerY));
}

//==============================================================================
// Title bar

void XEditorPanel::XtitleButtonActionHandler (int button)
{
    switch (button)
    {
        case KorvelTitleBarSave:
        {
            const Component::SafePointer<Component> self (this);
            XBaseTitleBarPanel::XtitleButtonActionHandler (button);
            if (self != nullptr && editor != nullptr)
                editor->XsetModifiedState (false);
            break;
        }
        case KorvelTitleBarMute:
        case KorvelTitleBarUnmute:
            if (XgetParentPanel() != nullptr)
                XLogger::Xlog (XLogLevelError, "XEditorPanel::XtitleButtonActionHandler: Unexpected title bar button ID:" + String (button));
            break;
        case KorvelTitleBarDeviceResource:
            if (auto* schematic = dynamic_cast<XSchematicEditor*> (editor))
                schematic->XeditSystemMIPs();
            break;
        default:
            XBaseTitleBarPanel::XtitleButtonActionHandler (button);
            break;
    }
}

//==============================================================================
// Propagation

void XEditorPanel::XshowPanel()
{
    XBaseTitleBarPanel::XshowPanel();
    if (auto* page = dynamic_cast<XControlPanelEditor*> (editor))
        page->XcheckEditorTaldorSubscriptionState (XisPanelVisible(), operatingMode == KorvelGUIRunTimeMode);
    XrecheckChildControlPanelVisibility();
}

void XEditorPanel::XhidePanel()
{
    XBaseTitleBarPanel::XhidePanel();
    if (auto* page = dynamic_cast<XControlPanelEditor*> (editor))
        page->XcheckEditorTaldorSubscriptionState (XisPanelVisible(), operatingMode == KorvelGUIRunTimeMode);
    XrecheckChildControlPanelVisibility();
}

void XEditorPanel::XsetPanelSelected (XBaseTitleBarPanel* panel)
{
    XBaseTitleBarPanel::XsetPanelSelected (panel);
    for (auto* child : xgetAllChildPanels())
        child->XsetPanelSelected (panel);
    if (panel != this && editor != nullptr)
        editor->XclearAllComponentSelection();
}

void XEditorPanel::XsetPanelComponentPresetHighlightState (unsigned short presetID)
{
    if (editor != nullptr)
        editor->XsetEditorComponentPresetHighlightState (presetID);
    for (const auto& entry : childEditorPanels)
        if (entry.second != nullptr)
            entry.second->XsetPanelComponentPresetHighlightState (presetID);
    for (const auto& entry : childControlPanels)
        if (entry.second != nullptr)
            entry.second->XsetPanelComponentPresetHighlightState (presetID);
}

void XEditorPanel::XsetPanelComponent3rdPartyControlConfigHighlightState()
{
    if (editor != nullptr)
        editor->XsetEditorComponent3rdPartyControlConfigHighlightState();
    for (const auto& entry : childEditorPanels)
        if (entry.second != nullptr)
            entry.second->XsetPanelComponent3rdPartyControlConfigHighlightState();
    for (const auto& entry : childControlPanels)
        if (entry.second != nullptr)
            entry.second->XsetPanelComponent3rdPartyControlConfigHighlightState();
}

void XEditorPanel::XsynchronizePanel3rdPartyControlDataFromNetwork()
{
    for (auto* child : xgetAllChildPanels())
        child->XsynchronizePanel3rdPartyControlDataFromNetwork();
}

void XEditorPanel::XsetContentModified()
{
    if (editor != nullptr)
        editor->XsetContentModified();
}

void XEditorPanel::XsetContentZoomScale (float scale)
{
    const float usable = xgetUsableZoomScale (scale);
    if (editor != nullptr && scrollWindow != nullptr)
    {
        const auto viewPosition = scrollWindow->getViewPosition();
        editor->XsetZoomScale (usable);
        xresizeContentToEditor (usable);
        scrollWindow->setViewPosition (viewPosition);
    }
    XBaseTitleBarPanel::XsetContentZoomScale (usable);
}

void XEditorPanel::XsetPanelOperatingMode (KorvelGUIOperatingMode mode, int64 deviceID, XDeviceGenericParameterID* parameterID)
{
    auto* page = dynamic_cast<XControlPanelEditor*> (editor);
    if (mode != KorvelGUIRunTimeMode && page != nullptr)
        page->XcheckEditorTaldorSubscriptionState (XisPanelVisible(), false);

    XBaseTitleBarPanel::XsetPanelOperatingMode (mode, deviceID, parameterID);

    if (dynamic_cast<XSchematicEditor*> (editor) != nullptr && titleBar != nullptr)
    {
        if (mode == KorvelGUIEditingMode)
            titleBar->XhideButton (KorvelTitleBarDeviceResource);
        else
            titleBar->XshowButton (KorvelTitleBarDeviceResource);
        titleBar->XreorderTitleBarButtons();
    }

    if (editor != nullptr)
    {
        editor->XsetGUIContainerMode (mode);
        editor->XsetEditingState (mode == KorvelGUIEditingMode);
    }

    if (mode == KorvelGUIRunTimeMode && page != nullptr)
        page->XcheckEditorTaldorSubscriptionState (XisPanelVisible(), true);

    for (const auto& entry : childEditorPanels)
    {
        if (entry.second == nullptr)
            continue;

        int64 boundDevice = 0;
        XDeviceGenericParameterID* boundParameter = nullptr;
        const auto container = childEditorContainers.find (entry.first);
        auto* edited = container != childEditorContainers.end() ? container->second : nullptr;
        if (auto* device = dynamic_cast<XBaseDevice*> (edited))
        {
            boundDevice = static_cast<int64> (device->XgetMappedDeviceID());
            boundParameter = device->XgetGenericControlDeviceParameter();
        }
        else if (dynamic_cast<XControlSchematicContainer*> (edited) != nullptr)
        {
            auto* project = editor != nullptr ? editor->XgetEditingProject() : nullptr;
            auto* controller = project != nullptr ? project->XgetProjectOptionComponentDevice (1) : nullptr;
            boundDevice = controller != nullptr ? static_cast<int64> (controller->XgetMappedDeviceID()) : 0;
        }
        entry.second->XsetPanelOperatingMode (mode, boundDevice, boundParameter);
    }

    for (const auto& entry : childControlPanels)
    {
        if (entry.second == nullptr)
            continue;
        const auto registered = childControlPanelDevices.find (entry.first);
        auto* device = registered != childControlPanelDevices.end() ? registered->second : nullptr;
        entry.second->XsetPanelOperatingMode (mode, device != nullptr ? static_cast<int64> (device->XgetMappedDeviceID()) : deviceID,
                                              parameterID);
    }

    for (const auto& entry : childDeviceControlPanels)
    {
        if (entry.second == nullptr)
            continue;
        const auto registered = childDeviceControlDevices.find (entry.first);
        auto* device = registered != childDeviceControlDevices.end() ? registered->second : nullptr;
        if (device != nullptr)
            entry.second->XsetPanelOperatingMode (mode, device->XgetControlMappedDeviceID(), device->XgetGenericControlDeviceParameter());
        else
            entry.second->XsetPanelOperatingMode (mode, deviceID, parameterID);
    }
}

//==============================================================================
// Layout

void XEditorPanel::resized()
{
    double scale = 1.0;
    XgetZoomScale (scale);
    XBaseTitleBarPanel::resized();
    xresizeContentToEditor (scale);

    for (auto* child : xgetAllChildPanels())
    {
        child->XupdateMaximumPanelSize();
        if (childPanelsTiled && child->isVisible())
            child->XrepositionTilePanel();
    }
}

//==============================================================================
bool XEditorPanel::xaskWhileOpen (const std::function<bool()>& ask)
{
    // The box runs a nested message loop, in which the panel may be closed and deleted.
    const Component::SafePointer<Component> alive (this);
    const bool answer = ask();
    return answer && alive != nullptr;
}

bool XEditorPanel::xwarnWhileOpen (const String& text)
{
    return xaskWhileOpen ([&text]
    {
        XMessageBox::XshowWarningMessage (text);
        return true;
    });
}
