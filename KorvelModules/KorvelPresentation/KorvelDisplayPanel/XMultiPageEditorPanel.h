#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XPageSelectionDisplay.h"
#include "KorvelPresentation/KorvelDisplayPanel/XEditorPanel.h"
#include "KorvelUtility/KorvelGUIUtility/XModalDialogResultListener.h"

class XBaseContainer;
class XBaseObject;

/*  The editor panel of a container made of pages (a device's control pages, a CAN controller's
    panels, a site manager's web pages): a page list on the left and, beside it, the editor of the
    selected page. From the list the user adds, renames, deletes, resizes and reorders pages. The
    page editors belong to the panel; the shown one is never deleted by the editor panel part.
    Message thread only. */
class XMultiPageEditorPanel : public XEditorPanel,
                              public XPageSelectionDisplayListener,
                              public XTopLevelPanelResizeListener,
                              public XModalDialogResultListener
{
public:
    explicit XMultiPageEditorPanel (XBaseTitleBarPanel* parent);
    XMultiPageEditorPanel (XBaseTitleBarPanel* parent, KorvelTitleBarTypes titleBarType);
    ~XMultiPageEditorPanel() override;

    void XsetMultiPageEditors (XBaseObject* owner, Array<XBaseObject*>& editors, XBaseContainer* container);

    // Page-list listener.
    void XpageSelected (int index, void* page) override;
    void XpageAddRequest() override;
    void XpageRenameRequest() override;
    void XpageDeleteRequest() override;
    void XpageResizeRequest() override;
    void XpageReorder (int index, void* page) override;

    void XtopLevelPanelResizedHandler (KorvelTopLevelPanelType type) override;
    void XmodalDialogResultCallback (int dialogID, int result) override;

    void XsetPanelOperatingMode (KorvelGUIOperatingMode mode, int64 deviceID, XDeviceGenericParameterID* parameterID) override;
    void resized() override;

    // For owners and tests.
    XPageSelectionDisplay& XgetPageSelectionDisplay() noexcept    { return pageSelectionDisplay; }
    int XgetCurrentPageIndex() const noexcept                     { return currentPageIndex; }
    const Array<XBaseObject*>& XgetPageEditors() const noexcept   { return pageEditors; }
    XBaseContainer* XgetPageContainer() const noexcept            { return pageContainer; }

    static constexpr int C_renameDialogID = 100;
    static constexpr int C_resizeDialogID = 101;
    static constexpr int C_addDialogID = 102;
    static constexpr int C_canAddDialogID = 103;
    static constexpr int C_canSettingsDialogID = 104;
    static constexpr int C_defaultPageListWidth = 140;
    static constexpr int C_minimisedPageListWidth = 20;

protected:
    void xreConstructPageItems();
    void xswitchEditor (int index);
    void xdeSelectCurrentEditor();

    XPageSelectionDisplay pageSelectionDisplay;
    Array<XBaseObject*> pageEditors;
    int pageListWidth = C_defaultPageListWidth;
    bool pageListMinimized = false;
    int currentPageIndex = -1;
    bool pageListShown = true;
    XBaseContainer* pageContainer = nullptr;
    XBaseObject* ownerObject = nullptr;
    bool isCANController = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XMultiPageEditorPanel)
};
