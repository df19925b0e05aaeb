/*
 * Keeps one editor for each page of a container and a list beside them for choosing, adding,
 * renaming, resizing, moving and deleting pages. The list calls the request methods; most open a
 * dialog and return, and XmodalDialogResultCallback later does the work for the dialog's ID. The
 * position in pageEditors must match the display order in the container, since a single index
 * serves both. A change to the pages therefore ends by rebuilding the list and selecting a page
 * again. The panel owns the editors, while the container owns the pages.
 */
#include "KorvelPresentation/KorvelDisplayPanel/XMultiPageEditorPanel.h"
#include "KorvelDataModel/KorvelBaseComponent/XNamedComponent.h"
#include "KorvelDataModel/KorvelContainer/XCANControllerContainer.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelCANContainer.h"
#include "KorvelDataModel/KorvelContainer/XNamedContainer.h"
#include "KorvelDataModel/KorvelDevice/XBaseDevice.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XBaseEditor.h"
#include "KorvelUtility/KorvelGUIUtility/XAsyncCANPanelConfigDialog.h"
#include "KorvelUtility/KorvelGUIUtility/XAsyncControlPageSizeDialog.h"
#include "KorvelUtility/KorvelGUIUtility/XAsyncUserInputDialog.h"
#include "KorvelUtility/KorvelGUIUtility/XModalDialog.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XMessageBox.h"

XMultiPageEditorPanel::XMultiPageEditorPanel (XBaseTitleBarPanel* parent)
    : XEditorPanel (parent)
{
    xsetUpPageList();
}

XMultiPageEditorPanel::XMultiPageEditorPanel (XBaseTitleBarPanel* parent, KorvelTitleBarTypes titleBarType)
    : XEditorPanel (parent, titleBarType)
{
    xsetUpPageList();
}

// Runs from both constructors. The two listener registrations made here are taken back in the
// destructor.
void XMultiPageEditorPanel::xsetUpPageList()
{
    // The shown editor is one of the page editors, which this panel deletes itself.
    ownsEditor = false;
    contentInsetLeft = C_defaultPageListWidth;
    pageSelectionDisplay.setSize (C_defaultPageListWidth, C_initialPageListHeight);
    pageSelectionDisplay.XaddPanelResizeListener (this);
    pageSelectionDisplay.XaddPageSelectionListener (this);
    addAndMakeVisible (pageSelectionDisplay);
}

XMultiPageEditorPanel::~XMultiPageEditorPanel()
{
    // A dialog still open reports to nobody: this panel leaves the result list and ends it.
    XModalDialog::XremoveDialogResultListener (this);
    // The dialogs are shared instances that outlive the panel, so the window around the open one
    // is closed, not the dialog deleted. The result 1 is not the accepting 0, and the panel has
    // left the result list by now anyway.
    if (openDialog != nullptr)
        if (auto* window = openDialog->findParentComponentOfClass<DialogWindow>())
            window->exitModalState (1);
    openDialog = nullptr;

    pageSelectionDisplay.XremovePanelResizeListener (this);
    pageSelectionDisplay.XremovePageSelectionListener (this);
    // Clears the shown editor before the deletes, because it is one of those in pageEditors.
    XclearEditor();
    xdeletePageEditors();
    pageContainer = nullptr;
    currentPageIndex = -1;
}

void XMultiPageEditorPanel::xdeletePageEditors()
{
    for (auto* editor : pageEditors)
        delete editor;
    pageEditors.clear();
}

// Any index outside the list gives null, including the -1 that stands for no page. Callers can
// therefore pass currentPageIndex without checking it first.
XBaseEditor* XMultiPageEditorPanel::xgetPageEditor (int index) const
{
    return index >= 0 && index < pageEditors.size() ? dynamic_cast<XBaseEditor*> (pageEditors.getUnchecked (index)) : nullptr;
}

// The page is the data object behind the editor at that index, so a page whose editor was never
// made cannot be found here.
XBaseObject* XMultiPageEditorPanel::xgetPage (int index) const
{
    auto* editor = xgetPageEditor (index);
    return editor != nullptr ? dynamic_cast<XBaseObject*> (editor->XgetDataModelContainerObject()) : nullptr;
}

//==============================================================================
void XMultiPageEditorPanel::XsetMultiPageEditors (XBaseObject* owner, Array<XBaseObject*>& editors, XBaseContainer* container)
{
    // The shown editor may be among those about to go.
    if (auto* shown = XgetEditor(); shown != nullptr && pageEditors.contains (dynamic_cast<XBaseObject*> (shown)))
        XclearEditor();
    xdeletePageEditors();

    // Copies the pointers, and with them the duty to delete the editors. The caller must not
    // delete them afterwards.
    pageEditors = editors;
    // The list shows the pages in display order: the editors follow it whatever order they came in.
    xsortEditorsByPageOrder (container);
    for (auto* object : pageEditors)
        if (auto* editor = dynamic_cast<XBaseEditor*> (object))
            editor->XinstantiateContainerGUIComponent();

    pageContainer = container;
    ownerObject = owner;
    // Set to 0 even when there are no pages; xgetPageEditor then returns null for it.
    currentPageIndex = 0;
    isCANController = dynamic_cast<XCANControllerContainer*> (container) != nullptr;

    if (isCANController)
    {
        pageSelectionDisplay.XsetPanelResizable (false);
        pageSelectionDisplay.XupdateButtonName (XLabelText::XgetLabel (C_labelNewPanel), XLabelText::XgetLabel (C_labelDelete),
                                                XLabelText::XgetLabel (C_labelSettings));
    }

    xreConstructPageItems();
    // The selection goes through the list, so that its highlight and the shown editor agree;
    // XpageSelected is the end that swaps the editor.
    pageSelectionDisplay.XselectPageItem (currentPageIndex);
}

void XMultiPageEditorPanel::xsortEditorsByPageOrder (XBaseContainer* container)
{
    // An object that is no editor, or whose page is not a child of the container, gets the largest
    // int and sorts to the end. Orders 2, none, 0, 1 become 0, 1, 2, none. The sort is stable, so
    // equal orders keep the sequence in which they came.
    const auto orderOf = [container] (XBaseObject* object) -> int
    {
        auto* editor = dynamic_cast<XBaseEditor*> (object);
        auto* page = editor != nullptr ? dynamic_cast<XBaseObject*> (editor->XgetDataModelContainerObject()) : nullptr;
        if (page == nullptr || container == nullptr || ! container->XgetAllChildrenArray().contains (page))
            return std::numeric_limits<int>::max();
        return page->XgetDisplayOrder();
    };
    std::stable_sort (pageEditors.begin(), pageEditors.end(),
                      [&orderOf] (XBaseObject* a, XBaseObject* b) { return orderOf (a) < orderOf (b); });
}

void XMultiPageEditorPanel::xreConstructPageItems()
{
    if (pageContainer != nullptr)
        pageSelectionDisplay.XreConstructPageItems (pageContainer);
}

void XMultiPageEditorPanel::xselectPage (int index)
{
    pageSelectionDisplay.XselectPageItem (index);
}

//==============================================================================
void XMultiPageEditorPanel::XpageSelected (int index, void*)
{
    xswitchEditor (index);
}

// Takes the shown page down first, then brings up the new one. An index without an editor
// therefore ends with no page shown and, if a page was up before, with currentPageIndex at -1.
void XMultiPageEditorPanel::xswitchEditor (int index)
{
    xdeSelectCurrentEditor();
    if (auto* editor = xgetPageEditor (index))
    {
        xenableEditor (editor);
        currentPageIndex = index;
    }
    XupdateEditorZoomFactor();
}

void XMultiPageEditorPanel::xdeSelectCurrentEditor()
{
    auto* editor = xgetPageEditor (currentPageIndex);
    // Only a page that is really on screen is deselected. When a derived panel shows some other
    // editor, the index stays and that page can be brought back.
    if (editor != nullptr && editor == XgetEditor())
    {
        XclearEditor();
        currentPageIndex = -1;
    }
}

//==============================================================================
void XMultiPageEditorPanel::xopenDialog (Component& dialog, XLabelTextID titleLabel, int dialogID)
{
    // The listener is added before the dialog opens, and the pointer is kept so that the
    // destructor can close it. This returns without waiting for an answer; dialogID is what ties
    // the later result to its request.
    XModalDialog::XaddDialogResultListener (this);
    openDialog = &dialog;
    XModalDialog::XdisplayModalDialog (&dialog, XLabelText::XgetLabel (titleLabel), false, true, dialogID);
}

void XMultiPageEditorPanel::xsetUpNameDialog (const String& initialName)
{
    auto* dialog = XAsyncUserInputDialog::XgetInstance();
    dialog->XsetDialogSize (C_nameDialogWidth, C_nameDialogHeight, C_dialogItemHeight, (int) XLookAndFeel::C_fontSizeLarge);
    dialog->XsetInputValue (XLabelText::XgetLabel (C_labelEnterPageName), initialName, false);
}

void XMultiPageEditorPanel::XpageAddRequest()
{
    if (pageContainer == nullptr)
        return;

    if (! isCANController)
    {
        // The name offered is already a free one, so accepting it unchanged passes xcheckNewName
        // without a question, unless the name was taken meanwhile.
        xsetUpNameDialog (pageContainer->XobtainAvailableName (XBaseDevice::C_deviceDefaultScreenName));
        xopenDialog (*XAsyncUserInputDialog::XgetInstance(), C_labelRenamePage, C_addDialogID);
        return;
    }

    auto* controller = dynamic_cast<XCANControllerContainer*> (pageContainer);
    if (controller == nullptr)
        return;
    // Checked before the dialog opens: without a free bus ID a new panel could not be given one.
    if (controller->XgetNextAvailableCANBusID() == XCANControllerContainer::C_noFreeCANBusID)
    {
        XMessageBox::XshowWarningMessage (XLiteral::XgetString (C_messageNoFreeCANBusID) + String (C_canBusIDCount));
        return;
    }
    String proposed = pageContainer->XobtainAvailableName (C_defaultCANPanelName);
    auto* dialog = XAsyncCANPanelConfigDialog::XgetInstance();
    // Null in place of a page means a new panel; XpageRenameRequest passes the existing page to
    // the same dialog.
    dialog->XsetupDialog (controller, nullptr, proposed);
    xopenDialog (*dialog, C_labelRenamePage, C_canAddDialogID);
}

void XMultiPageEditorPanel::XpageRenameRequest()
{
    auto* page = xgetPage (currentPageIndex);
    if (page == nullptr)
        return;

    if (! isCANController)
    {
        auto* named = dynamic_cast<XNamedComponent*> (page);
        if (named == nullptr)
            return;
        xsetUpNameDialog (named->XgetComponentName());
        xopenDialog (*XAsyncUserInputDialog::XgetInstance(), C_labelRenamePage, C_renameDialogID);
        return;
    }

    auto* canPage = dynamic_cast<XControlPanelCANContainer*> (page);
    if (canPage == nullptr)
        return;
    String proposed = canPage->XgetComponentName();
    // The page name may contain the CAN ID name, which is taken out of the proposal. With the ID
    // name CAN1, a page called Motor CAN1 is offered as Motor and a trailing space. The match is
    // case-sensitive.
    if (canPage->XgetCANIDName().isNotEmpty())
        proposed = proposed.replace (canPage->XgetCANIDName(), {}, false);
    auto* dialog = XAsyncCANPanelConfigDialog::XgetInstance();
    dialog->XsetupDialog (dynamic_cast<XCANControllerContainer*> (pageContainer), canPage, proposed);
    xopenDialog (*dialog, C_labelRenamePage, C_canSettingsDialogID);
}

void XMultiPageEditorPanel::XpageDeleteRequest()
{
    auto* editor = xgetPageEditor (currentPageIndex);
    auto* page = xgetPage (currentPageIndex);
    auto* named = dynamic_cast<XNamedComponent*> (page);
    auto* containerComponent = dynamic_cast<XComponent*> (pageContainer);
    // The cast results are settled before the question is asked, so nothing can fail halfway
    // through the deletion.
    if (editor == nullptr || named == nullptr || containerComponent == nullptr)
        return;

    if (! xaskWhileOpen ([named] { return XMessageBox::XshowYesNoMessage (XLiteral::XgetString (C_messageDeleteQuestion) + named->XgetComponentName()); }))
        return;

    // The box ran a loop: check again that the page is still the current one.
    if (xgetPageEditor (currentPageIndex) != editor)
        return;

    // The index is kept because the list is rebuilt and a neighbour selected after the editor has
    // gone.
    const int deleted = currentPageIndex;
    // Order matters: off the screen, out of the array, deleted, and only then is the page removed
    // from the container, since the editor works on that page.
    XclearEditor();
    pageEditors.remove (deleted);
    delete editor;

    pageContainer->XremoveChild (page);
    pageContainer->XreArrangeChildDisplayOrder();
    xreConstructPageItems();

    if (pageEditors.isEmpty())
        currentPageIndex = -1;
    else
        xselectPage (deleted > 0 ? deleted - 1 : 0);

    containerComponent->XpropagateParentModifiedState (true);
}

void XMultiPageEditorPanel::XpageResizeRequest()
{
    auto* page = dynamic_cast<XNamedContainer*> (xgetPage (currentPageIndex));
    if (page == nullptr)
        return;

    // Filled in by the page: the sizes it allows, as count entries in parallel arrays, and whether
    // a free size may be entered.
    int count = 0;
    const String* names = nullptr;
    const int* widths = nullptr;
    const int* heights = nullptr;
    bool custom = false;
    page->XgetContainerAllowSize (count, names, widths, heights, custom);

    auto* dialog = XAsyncControlPageSizeDialog::XgetInstance();
    dialog->XsetDialogSize (C_sizeDialogWidth, C_sizeDialogHeight, C_dialogItemHeight, (int) XLookAndFeel::C_fontSizeLarge);
    dialog->XsetupDialog (page->XgetContainerWidth(), page->XgetContainerHeight(), count, names, widths, heights, custom);
    // The dialog starts from the current page's size, but xresizePages gives the result to the
    // other pages as well.
    xopenDialog (*dialog, C_labelResizePage, C_resizeDialogID);
}

void XMultiPageEditorPanel::XpageReorder (int index, void* droppedPage)
{
    // Tested here so that the same cast further down cannot give null.
    if (dynamic_cast<XComponent*> (pageContainer) == nullptr)
        return;

    // The dropped page, found among this panel's own pages: an entry dragged from another
    // panel's list names no page of this one.
    int from = -1;
    // The dropped pointer is only compared, never followed, so a page of another panel does no
    // harm and leaves from at -1.
    for (int i = 0; i < pageEditors.size(); ++i)
        if (xgetPage (i) != nullptr && xgetPage (i) == static_cast<XBaseObject*> (droppedPage))
            from = i;

    if (from < 0 || index < 0 || index >= pageEditors.size() || index == from)
        return;

    auto* page = xgetPage (from);
    pageContainer->XinsertChildDisplayOrder (page, index);
    // Taking the page out moves the later ones down by one. With A B C D, dropping A at 2 becomes
    // a move to 1 and gives B A C D; dropping D at 1 needs no correction and gives A D B C.
    if (from < index)
        --index;
    pageEditors.move (from, index);
    // The shown editor may have moved with the others, so its index is looked up again; it is -1
    // when no page is on screen. The selection below relies on it to take down the right editor.
    currentPageIndex = pageEditors.indexOf (dynamic_cast<XBaseObject*> (XgetEditor()));

    pageContainer->XreArrangeChildDisplayOrder();
    dynamic_cast<XComponent*> (pageContainer)->XpropagateParentModifiedState (true);
    xreConstructPageItems();
    xselectPage (index);
}

//==============================================================================
bool XMultiPageEditorPanel::xcheckNewName (String& name)
{
    // May change the name passed in: a name in use is replaced by the free one if the user agrees.
    // False means stop at once, because the panel may have gone while the question was open.
    if (name.isEmpty())
    {
        XMessageBox::XshowWarningMessage (XLiteral::XgetString (C_messageEmptyName));
        return false;
    }
    if (pageContainer == nullptr)
        return false;

    // A free name comes back unchanged, so a difference means that the name is taken.
    const String available = pageContainer->XobtainAvailableName (name);
    if (available != name)
    {
        if (! xaskWhileOpen ([&available] { return XMessageBox::XshowYesNoMessage (XLiteral::XgetString (C_messageNameInUse) + available); }))
            return false;
        name = available;
    }
    return true;
}

void XMultiPageEditorPanel::XmodalDialogResultCallback (int dialogID, int result)
{
    // Relies on C_renameDialogID being the lowest and C_canSettingsDialogID the highest of the
    // page dialogs' IDs. A new dialog needs an ID between them and a case below, or its result is
    // dropped here.
    if (dialogID < C_renameDialogID || dialogID > C_canSettingsDialogID)
        return;

    // The dialog has ended whatever the result, so the panel leaves the list and forgets it before
    // looking at the answer. Only 0 means accepted.
    XModalDialog::XremoveDialogResultListener (this);
    openDialog = nullptr;
    if (result != 0)
        return;

    switch (dialogID)
    {
        case C_renameDialogID:      xrenamePage(); break;
        case C_resizeDialogID:      xresizePages(); break;
        case C_addDialogID:         xaddPage(); break;
        case C_canAddDialogID:      xaddCANPanel(); break;
        case C_canSettingsDialogID: xchangeCANPanelSettings(); break;
        default: break;
    }
}

void XMultiPageEditorPanel::xrenamePage()
{
    auto* page = xgetPage (currentPageIndex);
    auto* named = dynamic_cast<XNamedComponent*> (page);
    if (named == nullptr)
        return;

    String name = XAsyncUserInputDialog::XgetInstance()->XgetUserInput();
    if (name.isEmpty())
    {
        XMessageBox::XshowWarningMessage (XLiteral::XgetString (C_messageEmptyName));
        return;
    }
    // Tested ahead of xcheckNewName, so an unchanged name gets its own message and is not compared
    // with the names in use.
    if (name == named->XgetComponentName())
    {
        XMessageBox::XshowWarningMessage (XLiteral::XgetString (C_messageSameName));
        return;
    }
    if (! xcheckNewName (name))
        return;

    named->XreplaceName (name);
    named->XpropagateParentModifiedState (true);
    xreConstructPageItems();
    // The index is the same as before; selecting again restores the highlight in the rebuilt list.
    xselectPage (currentPageIndex);
}

void XMultiPageEditorPanel::xresizePages()
{
    int width = 0;
    int height = 0;
    XAsyncControlPageSizeDialog::XgetInstance()->XgetResultScreenSize (width, height);

    // Applies the size to each page that is a named container and marks it modified; other pages
    // are passed over.
    for (int i = 0; i < pageEditors.size(); ++i)
        if (auto* page = dynamic_cast<XNamedContainer*> (xgetPage (i)))
        {
            page->XsetContainerSize (width, height);
            page->XpropagateParentModifiedState (true);
        }
}

void XMultiPageEditorPanel::xaddPage()
{
    String name = XAsyncUserInputDialog::XgetInstance()->XgetUserInput();
    if (! xcheckNewName (name))
        return;

    auto* containerComponent = dynamic_cast<XComponent*> (pageContainer);
    if (containerComponent == nullptr)
        return;

    // Created only after the name and the container have been checked, so a refusal leaves no
    // half-made page behind. The page starts under a default name and is renamed below.
    auto* newPage = pageContainer->XcreateDefaultChild();
    if (newPage == nullptr)
        return;
    containerComponent->XpropagateParentModifiedState (true);

    if (auto* named = dynamic_cast<XNamedComponent*> (newPage))
        named->XreplaceName (name);
    xaddEditorForNewPage (newPage);
}

void XMultiPageEditorPanel::xaddCANPanel()
{
    String name, resourceName;
    unsigned char busID = 0;
    if (! xtakeCANPanelChoice (name, resourceName, busID))
        return;

    auto* controller = dynamic_cast<XCANControllerContainer*> (pageContainer);
    auto* containerComponent = dynamic_cast<XComponent*> (pageContainer);
    // The owner is needed later, when xaddEditorForNewPage asks for the editor. It is tested now,
    // before a page exists.
    if (ownerObject == nullptr || controller == nullptr || containerComponent == nullptr)
        return;

    auto* newPage = controller->XcreateSpecificChild (resourceName, name, (int) busID);
    if (newPage == nullptr)
        return;
    containerComponent->XpropagateParentModifiedState (true);
    xaddEditorForNewPage (newPage);
}

bool XMultiPageEditorPanel::xtakeCANPanelChoice (String& name, String& resourceName, unsigned char& busID)
{
    XAsyncCANPanelConfigDialog::XgetInstance()->XgetResult (name, resourceName, busID);
    // The name can come back different from the one typed, so callers must use it as it stands
    // after this call.
    return xcheckNewName (name);
}

void XMultiPageEditorPanel::xaddEditorForNewPage (XBaseObject* newPage)
{
    // A new page takes the size of the page shown.
    auto* current = dynamic_cast<XNamedContainer*> (xgetPage (currentPageIndex));
    // With no page shown there is nothing to copy, and the new page keeps the size it was created
    // with.
    if (auto* sized = dynamic_cast<XNamedContainer*> (newPage); sized != nullptr && current != nullptr)
        sized->XsetContainerSize (current->XgetContainerWidth(), current->XgetContainerHeight());

    auto* made = pageContainer->XcreateObjectEditorForChild (ownerObject, newPage);
    if (auto* editor = dynamic_cast<XBaseEditor*> (made))
    {
        editor->XinstantiateContainerGUIComponent();
        // From here the panel owns the editor. It goes to the end, where the container is expected
        // to have the new page too.
        pageEditors.add (made);
        pageContainer->XreArrangeChildDisplayOrder();
        xreConstructPageItems();
        // The new page is the last child: a fourth page is selected at index 3. This needs
        // pageEditors and the container to hold the same number of pages.
        xselectPage (pageContainer->XgetNumberOfChild() - 1);
    }
    else
    {
        delete made;
    }
    resized();
}

void XMultiPageEditorPanel::xchangeCANPanelSettings()
{
    auto* page = dynamic_cast<XControlPanelCANContainer*> (xgetPage (currentPageIndex));
    if (page == nullptr)
        return;

    String name, resourceName;
    unsigned char busID = 0;
    if (! xtakeCANPanelChoice (name, resourceName, busID))
        return;

    // Name and bus ID are changed together after the check, so a refused name leaves both as they
    // were.
    page->XreplaceName (name);
    page->XsetCANBusID (busID);
    page->XpropagateParentModifiedState (true);
    xreConstructPageItems();
    xselectPage (currentPageIndex);
}

//==============================================================================
void XMultiPageEditorPanel::XsetPanelOperatingMode (KorvelGUIOperatingMode mode, int64 deviceID, XDeviceGenericParameterID* parameterID)
{
    pageSelectionDisplay.XsetGUIContainerMode (mode);
    // The current page is left out here; the base call at the end deals with the shown editor. A
    // derived panel that shows something else must set the current page itself.
    for (int i = 0; i < pageEditors.size(); ++i)
        if (i != currentPageIndex)
            if (auto* editor = xgetPageEditor (i))
            {
                editor->XsetGUIContainerMode (mode);
                editor->XsetEditingState (mode == KorvelGUIEditingMode);
            }
    XEditorPanel::XsetPanelOperatingMode (mode, deviceID, parameterID);
}

void XMultiPageEditorPanel::resized()
{
    // Recomputed before the base lays out the editor, so that the editor starts where the list
    // ends. With the list hidden, the inset is whatever the derived panel has set.
    if (pageListShown)
        contentInsetLeft = pageListMinimized ? C_minimisedPageListWidth : pageListWidth;

    XEditorPanel::resized();

    const int top = XgetTitleBarHeight() + contentInsetTop + C_pageListMargin;
    // The height gives up two margins, one above the list and one left free below it.
    pageSelectionDisplay.setBounds (C_pageListMargin, top, contentInsetLeft,
                                    getHeight() - XgetTitleBarHeight() - contentInsetTop - 2 * C_pageListMargin);
}

// Tells the two ways the list can change size apart: folding or unfolding, and dragging its edge.
// The dragged width is stored separately, so unfolding brings it back.
void XMultiPageEditorPanel::XtopLevelPanelResizedHandler (KorvelTopLevelPanelType type)
{
    if (type != KorvelTopLevelPageListPanel)
        return;

    if (pageSelectionDisplay.XgetMinimizedState() != pageListMinimized)
    {
        // The comparison above also ends the echo: resized() sets the list's bounds, and a
        // notification from that finds the state and the width already equal and does nothing.
        pageListMinimized = pageSelectionDisplay.XgetMinimizedState();
        resized();
    }
    else if (! pageListMinimized && pageListShown && contentInsetLeft != pageSelectionDisplay.getWidth())
    {
        // The user dragged the list's edge: the panel keeps that width.
        pageListWidth = pageSelectionDisplay.getWidth();
        resized();
    }
}
