/*
 * Builds and maintains the component palette: its trees, search lists, search controls and project
 * preset leaves. The constructor makes the fixed branches, fills and sorts the trees, then
 * restores which branches were open. XreConstructDeviceTree can refill the device trees later,
 * while the preset leaves follow the container's change and destruction callbacks. Tree roots own
 * their leaves, but the twins shown as search results belong to the search lists and are only lent
 * to searchResultBranch. They have to be taken out of it before their list is cleared or the
 * branch is deleted.
 */
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XComponentSelectionDisplay.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XLuaDeviceDriverDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelDataModel/KorvelContainer/XProjectPresetContainer.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelUtility/XOem.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XTooltips.h"

void XComponentSelectionDisplay::XsetBranchTextColours()
{
    Colour topLevel = XGUIConstant::C_objectSelectionTopLevelTextColour;
    Colour category = XGUIConstant::C_objectSelectionCategoryTextColour;
    Colour text = XGUIConstant::C_objectSelectionTextColour;
    XTreeBranchItem::XsetTextColour (0, topLevel);
    XTreeBranchItem::XsetTextColour (1, category);
    XTreeBranchItem::XsetTextColour (2, category);
    XTreeBranchItem::XsetTextColour (3, text);
}

// The steps build on each other: XreConstructDeviceTree returns early without the fixed branches,
// a tree is sorted after its last library has been added, and stored open states follow the
// sorting, which sets its own.
XComponentSelectionDisplay::XComponentSelectionDisplay()
{
    // Filled once for the program: a second palette finds the keys already there.
    for (const auto& key : StringArray::fromTokens (C_excludedKeysText, " ", {}))
        C_excludeDeviceCategory.addIfNotAlreadyThere (key);
    C_emptyCategory.clear();

    XsetBranchTextColours();

    treeView.setName ({});
    treeView.setRootItemVisible (true);
    treeView.setIndentSize (C_treeIndent);
    // The palette's own background and rule show through the tree.
    treeView.setColour (TreeView::backgroundColourId, Colours::transparentBlack);
    addAndMakeVisible (treeView);

    searchResultBranch.reset (xmakeBranch (XLabelText::XgetLabel (C_labelSearchResult), 0));
    // This pointer and otherComponentsBranch are only shortcuts: brandTree takes ownership when
    // the branches are added, so they are valid as long as it lives and must not be deleted on
    // their own.
    devicesBranch = xmakeBranch (XLabelText::XgetLabel (C_labelDevices), 0);
    otherComponentsBranch = xmakeBranch (XLabelText::XgetLabel (C_labelOtherComponents), 0);

    brandTree.reset (xmakeBranch (XLabelText::XgetLabel (C_labelSystemComponents), 0));
    brandTree->addSubItem (otherComponentsBranch);
    brandTree->addSubItem (devicesBranch);
    otherComponentsBranch->setOpen (true);
    devicesBranch->setOpen (true);

    // In other editions typeTree stays null, which xwalkBranches and the rebuild allow for.
    if (xhasTypeTreeEdition())
        typeTree.reset (xmakeBranch (XLabelText::XgetLabel (C_labelSystemComponents), 0));

    // Must be false here: the DSP, panel and control logic trees do not exist yet, so saving would
    // overwrite their stored open states with empty texts before they are read further down.
    XreConstructDeviceTree (false);

    dspModuleTree.reset (xmakeBranch (XLabelText::XgetLabel (C_labelDSPModules), 0));
    xcreateTopLevelDeviceItems (dspModuleTree.get(), C_dspLibrary, XDragAndDropData::C_dragDSPModule, true, C_emptyCategory, true, &dspSearchList);
    xcreateCategoryDeviceItems (dspModuleTree.get(), C_systemComponentLibrary, XDragAndDropData::C_dragSystemComponent, C_drawingKey, true, &dspSearchList);
    xsortTree (dspModuleTree.get(), true);

    controlLogicTree.reset (xmakeBranch (XLabelText::XgetLabel (C_labelControlLogic), 0));
    xcreateTopLevelDeviceItems (controlLogicTree.get(), C_controlLogicLibrary, XDragAndDropData::C_dragControlLogicBlock, true, C_emptyCategory, true,
                                &controlLogicSearchList);
    xcreateCategoryDeviceItems (controlLogicTree.get(), C_systemComponentLibrary, XDragAndDropData::C_dragSystemComponent, C_drawingKey, true,
                                &controlLogicSearchList);
    xsortTree (controlLogicTree.get(), true);

    // Three libraries go into one tree. Categories with the same name merge into one branch, while
    // each leaf keeps the drag type of its own library.
    panelControlTree.reset (xmakeBranch (XLabelText::XgetLabel (C_labelPanelControls), 0));
    xcreateTopLevelDeviceItems (panelControlTree.get(), C_controlLibrary, XDragAndDropData::C_dragPanelControl, true, C_emptyCategory, true,
                                &panelControlSearchList);
    xcreateTopLevelDeviceItems (panelControlTree.get(), C_thirdPartyControlLibrary, XDragAndDropData::C_dragThirdPartyControl, true, C_emptyCategory, true,
                                &panelControlSearchList);
    xcreateTopLevelDeviceItems (panelControlTree.get(), C_genericControlLibrary, XDragAndDropData::C_dragGenericControl, true, C_emptyCategory, true,
                                &panelControlSearchList);
    xsortTree (panelControlTree.get(), true);
    // Added after the sorting, so it stays the last entry. The tree owns it; XpresetModified fills
    // it together with projectPresetTree.
    presetBranch = xmakeBranch (XLabelText::XgetLabel (C_labelProjectPresets), 0);
    panelControlTree->addSubItem (presetBranch);

    projectPresetTree.reset (xmakeBranch (XLabelText::XgetLabel (C_labelProjectPresets), 0));

    // Offers two of the panel tree's libraries again, with a different drag type for the generic
    // controls. Leaves and twins are made anew, since an item cannot sit in two trees or belong to
    // two lists.
    luaUITree.reset (xmakeBranch (C_luaUITreeName, 0));
    xcreateTopLevelDeviceItems (luaUITree.get(), C_controlLibrary, XDragAndDropData::C_dragPanelControl, true, C_emptyCategory, true, &luaUISearchList);
    xcreateTopLevelDeviceItems (luaUITree.get(), C_genericControlLibrary, XDragAndDropData::C_dragLuaUIControl, true, C_emptyCategory, true, &luaUISearchList);
    xsortTree (luaUITree.get(), true);

    searchLabel.setText (XLabelText::XgetLabel (C_labelSearch), dontSendNotification);
    searchLabel.setFont (Font (XLookAndFeel::C_fontSizeMedium));
    searchLabel.setColour (Label::textColourId, Colours::grey);
    searchLabel.setJustificationType (Justification::centredRight);
    addAndMakeVisible (searchLabel);

    doneButton.setButtonText (XLabelText::XgetLabel (C_labelDone));
    doneButton.setTooltip (XTooltips::XgetString (C_tooltipDone));
    doneButton.setSize (30, 20);
    doneButton.addListener (this);
    addAndMakeVisible (doneButton);

    searchEditor.setFont (Font (XLookAndFeel::C_fontSizeMedium));
    searchEditor.setColour (TextEditor::backgroundColourId, Colours::white);
    searchEditor.setColour (TextEditor::textColourId, XGUIConstant::C_objectSelectionTextColour);
    searchEditor.setText ({}, false);
    searchEditor.setTooltip (XTooltips::XgetString (C_tooltipSearch));
    searchEditor.addListener (this);
    addAndMakeVisible (searchEditor);

    manufacturerButton.setButtonText (XLabelText::XgetLabel (C_labelByManufacturer));
    manufacturerButton.setTooltip (XTooltips::XgetString (C_tooltipByManufacturer));
    manufacturerButton.addListener (this);
    addAndMakeVisible (manufacturerButton);

    typeButton.setButtonText (XLabelText::XgetLabel (C_labelByType));
    typeButton.setTooltip (XTooltips::XgetString (C_tooltipByType));
    typeButton.addListener (this);
    addAndMakeVisible (typeButton);

    organiseByManufacturer = true;
    searchActive = false;
    currentSearchList = nullptr;
    currentTree = KorvelSelectionTreeNone;

    const auto* settings = XSystemSetting::XgetInstance();
    // Without a stored text the brand tree falls back to a default one. For the other trees an
    // empty text changes nothing, so their branches stay as xsortTree left them.
    xinitializeBranchOpenState (brandTree.get(), settings->SYSTEM_CABRELON_BRAND_TREE.isNotEmpty()
                                                     ? settings->SYSTEM_CABRELON_BRAND_TREE
                                                     : String (C_defaultBrandTreeOpenState));
    xinitializeBranchOpenState (typeTree.get(), settings->SYSTEM_CABRELON_TYPE_TREE);
    xinitializeBranchOpenState (dspModuleTree.get(), settings->DSP_TREE);
    xinitializeBranchOpenState (panelControlTree.get(), settings->CONTROL_TREE);
    xinitializeBranchOpenState (controlLogicTree.get(), settings->CTL_TREE);
}

// The order matters: the container must stop calling this object, then the view must let go of its
// root, which it does not own, and only then may the items be deleted.
XComponentSelectionDisplay::~XComponentSelectionDisplay()
{
    xdetachPresetContainer();

    treeView.setRootItem (nullptr);
    // Empties the result branch while the twins still exist. Otherwise it would keep pointers to
    // items deleted with their lists and delete them a second time itself.
    xtakeSearchResults();
    for (auto* list : { &systemSearchList, &dspSearchList, &controlLogicSearchList, &panelControlSearchList, &presetSearchList,
                        &luaUISearchList })
        list->clear();

    brandTree.reset();
    typeTree.reset();
    dspModuleTree.reset();
    controlLogicTree.reset();
    panelControlTree.reset();
    projectPresetTree.reset();
    luaUITree.reset();
    searchResultBranch.reset();
}

//==============================================================================
bool XComponentSelectionDisplay::xhasTypeTreeEdition()
{
    const int edition = XOem::XgetOem();
    return edition == 0 || edition == 7;
}

void XComponentSelectionDisplay::XtreeItemDoubleClicked (void*, int, void*)
{
}

void XComponentSelectionDisplay::XtreeItemSelected (int, void*)
{
}

void XComponentSelectionDisplay::XtreeDropped (int, void*)
{
}

// The pointer must have been converted to void* from a TreeViewItem*, since the cast back makes no
// adjustment for another base.
void XComponentSelectionDisplay::xupdateLeafNodeState (void* item)
{
    if (item != nullptr)
        static_cast<TreeViewItem*> (item)->repaintItem();
}

// Mode 0 shows the tree and mode 1 hides it; other modes leave it as it is. The search box, label
// and buttons are not touched.
void XComponentSelectionDisplay::XsetPanelOperatingMode (KorvelGUIOperatingMode mode)
{
    if ((int) mode == 0)
        treeView.setVisible (true);
    else if ((int) mode == 1)
        treeView.setVisible (false);
}

//==============================================================================
void XComponentSelectionDisplay::xdetachPresetContainer()
{
    if (presetContainer == nullptr)
        return;

    presetContainer->XremoveProjectPresetModifiedListener (this);
    presetContainer->XremoveComponentDestroyedListener (this);
    presetContainer = nullptr;
}

// Detaches from the former container first, so setting the same one twice does not register the
// palette twice. The leaves are filled directly, since the listener only hears of later changes.
void XComponentSelectionDisplay::XsetProjectPreset (XProjectPresetContainer* container)
{
    xdetachPresetContainer();

    // No leaf may keep handing out the presets of a container that was let go.
    if (container == nullptr)
    {
        XpresetModified (nullptr);
        return;
    }

    presetContainer = container;
    XpresetModified (dynamic_cast<XBaseObject*> (container));
    container->XaddProjectPresetModifiedListener (this);
    container->XaddComponentDestroyedListener (this);
}

void XComponentSelectionDisplay::XcomponentDestroyedHandler (XBaseObject* component)
{
    // Told from the end of the list's component part: its own parts, its listener list among
    // them, are gone already, so the palette only lets go of it and of the leaves of its presets.
    if (presetContainer == nullptr || component != static_cast<XBaseObject*> (presetContainer))
        return;

    // Cleared directly and not through xdetachPresetContainer, which would call into the dying
    // container. With the pointer null, the destructor does not call it either.
    presetContainer = nullptr;
    XpresetModified (nullptr);
}

// Each of the two places needs its own leaf, which has no drag type and no data object and so is
// only a notice. Callers pass red for a container without named presets and the normal text colour
// when there is no container.
void XComponentSelectionDisplay::xaddNoPresetLeaves (const Colour& colour)
{
    for (auto* list : { presetBranch, projectPresetTree.get() })
    {
        auto* leaf = new XPaletteLeaf (XDragAndDropData::C_dragNone, C_tooltipNoPreset, nullptr);
        leaf->XsetItemName (XLabelText::XgetLabel (C_labelNoPreset));
        leaf->XsetTextColour (colour, XGUIConstant::C_objectSelectionTextDisabledColour);
        list->addSubItem (leaf);
    }
}

// Rebuilds both preset lists from scratch. It is the container's change callback and is also
// called directly, with null to show that there are no presets. An object that is not a preset
// container is treated like null.
void XComponentSelectionDisplay::XpresetModified (XBaseObject* object)
{
    if (presetBranch == nullptr || projectPresetTree == nullptr)
        return;

    presetBranch->clearSubItems();
    projectPresetTree->clearSubItems();

    if (auto* container = dynamic_cast<XProjectPresetContainer*> (object))
    {
        const StringArray* names = container->XgetPresetNamePointers();
        // A missing name list counts as no presets, and names past C_presetSlotCount are ignored.
        const int count = names != nullptr ? jmin (names->size(), C_presetSlotCount) : 0;
        bool anyNamed = false;
        for (int id = 0; id < count && ! anyNamed; ++id)
            anyNamed = (*names)[id].isNotEmpty();

        if (anyNamed)
        {
            for (int id = 0; id < count; ++id)
            {
                const String& name = (*names)[id];
                if (name.isEmpty())
                    continue;
                // The ID is the slot number, not the position among the shown leaves: names "",
                // "Day" and "Night" give leaves for presets 1 and 2. The leaves do not own the
                // pointer, which is why they are removed when the container goes.
                void* preset = container->XgetProjectPreset ((uint16) id);

                auto* button = new XPaletteLeaf (XDragAndDropData::C_dragProjectPreset, C_tooltipPresetButton, nullptr);
                button->XsetItemName (XLabelText::XgetLabel (C_labelPresetButton) + name);
                button->XsetTextColour (XGUIConstant::C_objectSelectionTextColour, XGUIConstant::C_objectSelectionTextDisabledColour);
                button->XsetDataObject (preset);
                presetBranch->addSubItem (button);

                auto* entry = new XPaletteLeaf (XDragAndDropData::C_dragProjectPreset, C_tooltipPresetSchedule, nullptr);
                entry->XsetItemName (name);
                entry->XsetTextColour (XGUIConstant::C_objectSelectionTextColour, XGUIConstant::C_objectSelectionTextDisabledColour);
                entry->XsetDataObject (preset);
                projectPresetTree->addSubItem (entry);
            }
        }
        else
        {
            xaddNoPresetLeaves (Colours::red);
        }
    }
    else
    {
        xaddNoPresetLeaves (XGUIConstant::C_objectSelectionTextColour);
    }

    presetBranch->setOpen (true);
    projectPresetTree->setOpen (true);
}

//==============================================================================
void XComponentSelectionDisplay::xtakeSearchResults()
{
    // Removes the twins without deleting them, from the end so that the indexes stay valid. Has to
    // run before any list whose twins may be on show is cleared.
    if (searchResultBranch == nullptr)
        return;
    // The twins belong to their lists.
    for (int i = searchResultBranch->getNumSubItems(); --i >= 0;)
        searchResultBranch->removeSubItem (i, false);
}

void XComponentSelectionDisplay::xclearDeviceTreeSearchItems()
{
    systemSearchList.clear();
}

// Refills the brand and type trees from the libraries. The fixed branches stay and only their
// contents are replaced, so pointers to them and a root set in the view remain valid.
void XComponentSelectionDisplay::XreConstructDeviceTree (bool saveOpenStateFirst)
{
    // The state is read from the branches, so it must be saved before they are cleared. With
    // false, they return to the state last stored in the settings.
    if (saveOpenStateFirst)
        XsaveTreeOpenState();

    // A search in this tree may show twins that are about to go.
    xtakeSearchResults();
    xclearDeviceTreeSearchItems();

    if (devicesBranch == nullptr || otherComponentsBranch == nullptr || brandTree == nullptr)
        return;

    devicesBranch->clearSubItems();
    otherComponentsBranch->clearSubItems();
    if (typeTree != nullptr)
        typeTree->clearSubItems();

    xcreateTopLevelDeviceItems (devicesBranch, C_deviceLibrary, XDragAndDropData::C_dragSystemDevice, true, C_excludeDeviceCategory, true, &systemSearchList);
    xcreateTopLevelDeviceItems (devicesBranch, C_systemComponentLibrary, XDragAndDropData::C_dragSystemComponent, true, C_excludeDeviceCategory, true,
                                &systemSearchList);

    // These categories are gathered from both libraries into the branch beside the devices. Leaves
    // with equal display order keep the order of these calls, because the sorting is stable.
    const char* const otherKeys[] = { C_drawingKey, C_imageKey, C_userDefinedKey };
    for (auto* key : otherKeys)
        xcreateCategoryDeviceItems (otherComponentsBranch, C_deviceLibrary, XDragAndDropData::C_dragSystemDevice, key, true, &systemSearchList);
    for (auto* key : otherKeys)
        xcreateCategoryDeviceItems (otherComponentsBranch, C_systemComponentLibrary, XDragAndDropData::C_dragSystemComponent, key, true, &systemSearchList);

    xsortTree (devicesBranch, false);
    xsortTree (otherComponentsBranch, false);
    // Puts the two fixed branches in order and closes them. It does not reach the leaves inside a
    // maker's kinds, which is why both branches are also sorted on their own above.
    xsortTree (brandTree.get(), false);

    if (typeTree != nullptr && xhasTypeTreeEdition())
    {
        // Category 2 is the outer level here. No twins are made, because the brand tree has
        // already supplied them from the same libraries and a second set would show devices twice
        // in a search.
        xcreateTopLevelDeviceItems (typeTree.get(), C_deviceLibrary, XDragAndDropData::C_dragSystemDevice, false, C_emptyCategory, false, nullptr);
        xcreateTopLevelDeviceItems (typeTree.get(), C_systemComponentLibrary, XDragAndDropData::C_dragSystemComponent, false, C_emptyCategory, false, nullptr);
        xsortTree (typeTree.get(), false);
    }

    const auto* settings = XSystemSetting::XgetInstance();
    xinitializeBranchOpenState (brandTree.get(), settings->SYSTEM_CABRELON_BRAND_TREE.isNotEmpty()
                                                     ? settings->SYSTEM_CABRELON_BRAND_TREE
                                                     : String (C_defaultBrandTreeOpenState));
    xinitializeBranchOpenState (typeTree.get(), settings->SYSTEM_CABRELON_TYPE_TREE);

    // A running search shows its matches again: the new twins of this tree, or the untouched
    // twins of the tree it searches.
    if (searchActive)
        xconstructSearchResult (searchEditor.getText());
}

//==============================================================================
void XComponentSelectionDisplay::xcheckTreeLeafLuaProtocolStatus (XPaletteLeaf& leaf)
{
    // Marks a leaf whose device uses a Lua driver as not installed, loading or ready; other leaves
    // are left unchanged. It can run again on the same leaf, since each case sets name, enabled
    // state, tooltip, double click and listener anew.
    auto* device = dynamic_cast<XTaldorDeviceDefinition*> (leaf.XgetDefinition());
    if (device == nullptr || device->XgetControlDriverType() != C_luaDriverType)
        return;
    const auto driver = XDefinitionLibraryManager::XgetInstance()->XgetLuaDeviceDriverDefinition ((unsigned int) device->XgetControlProtocolID());
    if (driver == nullptr)
        return;

    leaf.XsetTextColour (XGUIConstant::C_objectSelectionTextColour, Colours::grey);
    const String& description = device->XgetDefinitionDescription();
    if (! driver->XisDriverCached())
    {
        // Built from the description and not from the leaf's present name, so repeated calls do
        // not pile up suffixes.
        leaf.XsetItemName (description + XLabelText::XgetLabel (C_labelNotInstalled));
        // Only here are double clicks turned on and the palette made a listener; the other two
        // cases undo both.
        leaf.XsetEnabledDoubleClick (true);
        leaf.XaddItemListener (this);
        leaf.XsetEnabled (false);
        leaf.XupdateToolTip (C_tooltipNotInstalled);
    }
    else if (driver->XisDriverLoading())
    {
        leaf.XsetItemName (description + " - " + XLabelText::XgetLabel (C_labelLoading));
        leaf.XsetEnabled (false);
        leaf.XupdateToolTip (C_tooltipLoading);
        leaf.XsetEnabledDoubleClick (false);
        leaf.XremoveItemListener (this);
    }
    else
    {
        leaf.XsetItemName (description);
        leaf.XsetEnabled (true);
        leaf.XupdateToolTip (C_tooltipComponent);
        leaf.XsetEnabledDoubleClick (false);
        leaf.XremoveItemListener (this);
    }
}

//==============================================================================
void XComponentSelectionDisplay::xwalkBranches (XTreeBranchItem* root, const std::function<void (XTreeBranchItem&, const String&)>& visit)
{
    // The root itself is not visited. The brand tree needs all three levels: fixed branch, maker
    // and kind.
    if (root == nullptr)
        return;

    // Three levels of branches below the root, each after the branches inside it; the path of
    // a branch is its name and its parents' names joined by "->".
    for (int a = 0; a < root->getNumSubItems(); ++a)
    {
        auto* outer = dynamic_cast<XTreeBranchItem*> (root->getSubItem (a));
        if (outer == nullptr)
            continue;
        for (int b = 0; b < outer->getNumSubItems(); ++b)
        {
            auto* middle = dynamic_cast<XTreeBranchItem*> (outer->getSubItem (b));
            if (middle == nullptr)
                continue;
            const String middlePath = outer->XgetItemName() + "->" + middle->XgetItemName();
            for (int c = 0; c < middle->getNumSubItems(); ++c)
                if (auto* inner = dynamic_cast<XTreeBranchItem*> (middle->getSubItem (c)))
                    visit (*inner, middlePath + "->" + inner->XgetItemName());
            visit (*middle, middlePath);
        }
        visit (*outer, outer->XgetItemName());
    }
}

// With A open and B open inside it, the text is "(A->B)(A)". A null root gives an empty text.
String XComponentSelectionDisplay::xobtainBranchOpenState (XTreeBranchItem* root)
{
    String text;
    xwalkBranches (root, [&text] (XTreeBranchItem& branch, const String& path)
    {
        // Open means set open explicitly.
        if (branch.getOpenness() == TreeViewItem::Openness::opennessOpen)
            text << "(" << path << ")";
    });
    return text;
}

// An empty text leaves the branches as they are. Any other text decides on each branch walked: the
// named ones are opened, the rest closed.
void XComponentSelectionDisplay::xinitializeBranchOpenState (XTreeBranchItem* root, const String& text)
{
    if (text.isEmpty())
        return;
    // The brackets make whole paths match: neither "(A)" nor "(B)" is found in "(A->B)". Paths
    // consist of shown names, so a branch whose label has changed no longer matches its stored
    // entry.
    xwalkBranches (root, [&text] (XTreeBranchItem& branch, const String& path) { branch.setOpen (text.contains ("(" + path + ")")); });
}

// Sets the fields for five trees; the Lua UI and preset trees are not included. A tree that does
// not exist stores an empty text, replacing what was there.
void XComponentSelectionDisplay::XsaveTreeOpenState()
{
    auto* settings = XSystemSetting::XgetInstance();
    settings->SYSTEM_CABRELON_BRAND_TREE = xobtainBranchOpenState (brandTree.get());
    settings->SYSTEM_CABRELON_TYPE_TREE = xobtainBranchOpenState (typeTree.get());
    settings->DSP_TREE = xobtainBranchOpenState (dspModuleTree.get());
    settings->CONTROL_TREE = xobtainBranchOpenState (panelControlTree.get());
    settings->CTL_TREE = xobtainBranchOpenState (controlLogicTree.get());
}
