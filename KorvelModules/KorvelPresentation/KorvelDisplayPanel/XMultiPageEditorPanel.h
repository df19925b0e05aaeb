#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XPageSelectionDisplay.h"
#include "KorvelPresentation/KorvelDisplayPanel/XEditorPanel.h"
#include "KorvelUtility/KorvelGUIUtility/XModalDialogResultListener.h"

class XBaseContainer;
class XBaseEditor;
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

    // The editor of the page at an index of the list, and that page; null outside the list.
    XBaseEditor* xgetPageEditor (int index) const;
    XBaseObject* xgetPage (int index) const;

private:
    void xsetUpPageList();
    void xdeletePageEditors();
    // Stable: editors whose page is no child of the container go last, in the order given.
    void xsortEditorsByPageOrder (XBaseContainer* container);
    void xselectPage (int index);
    void xopenDialog (Component& dialog, int titleLabel, int dialogID);
    void xsetUpNameDialog (const String& initialName);
    // Empty names, and taken names the user does not trade for the available one, are refused;
    // otherwise the name to use is left in `name`.
    bool xcheckNewName (String& name);
    void xrenamePage();
    void xresizePages();
    void xaddPage();
    void xaddCANPanel();
    void xchangeCANPanelSettings();
    void xaddEditorForNewPage (XBaseObject* newPage);
    // The CAN dialog's choice, its name checked as any new name; false when refused.
    bool xtakeCANPanelChoice (String& name, String& resourceName, unsigned char& busID);

    static constexpr int C_initialPageListHeight = 200;
    static constexpr int C_pageListMargin = 2;
    static constexpr int C_nameDialogWidth = 350;
    static constexpr int C_nameDialogHeight = 150;
    static constexpr int C_sizeDialogWidth = 350;
    static constexpr int C_sizeDialogHeight = 180;
    static constexpr int C_dialogItemHeight = 20;
    static constexpr int C_labelSettings = 3;
    static constexpr int C_labelDelete = 89;
    static constexpr int C_labelRenamePage = 376;
    static constexpr int C_labelEnterPageName = 377;
    static constexpr int C_labelResizePage = 421;
    static constexpr int C_labelNewPanel = 868;
    static constexpr int C_messageEmptyName = 118;
    static constexpr int C_messageSameName = 119;
    static constexpr int C_messageDeleteQuestion = 120;
    static constexpr int C_messageNameInUse = 121;
    static constexpr int C_messageNoFreeCANBusID = 427;
    static constexpr int C_canBusIDCount = 16;
    static constexpr const char* C_defaultCANPanelName = "Panel 1";

    // The dialog this panel opened and whose result it waits for.
    Component::SafePointer<Component> openDialog;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XMultiPageEditorPanel)
};
