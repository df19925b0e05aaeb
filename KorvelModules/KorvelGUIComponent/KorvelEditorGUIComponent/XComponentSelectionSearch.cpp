/*
 * Switches the palette's one tree view between the chosen component tree and a flat list of search
 * hits. XsetSelectionTree records the choice and xrestoreSelectionTree applies it, which also ends
 * a running search; typing or Return leads to xshowSearch, while an emptied field, Escape and the
 * Done button lead back. The tree choice, the sort order and searchActive decide the look and
 * visibility of the sort buttons. currentSearchList has to match the shown tree, as
 * xconstructSearchResult looks nowhere else for hits.
 */
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XComponentSelectionDisplay.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"

// Which tree is shown, the search row and the two sort buttons of the system-components tree.

void XComponentSelectionDisplay::XsetSelectionTree (KorvelSelectionPanelTreeItems tree)
{
    if (tree == currentTree)
        return;
    currentTree = tree;
    xrestoreSelectionTree();
}

void XComponentSelectionDisplay::xshowTree (XTreeBranchItem* root, XSearchList& searchList)
{
    // Set on each call, because the manufacturer view of the system components hides the root row
    // and would leave it hidden here.
    treeView.setRootItemVisible (true);
    treeView.setRootItem (root);
    currentSearchList = &searchList;
}

void XComponentSelectionDisplay::xrestoreSelectionTree()
{
    // Cleared first: the Done button state below and xsetSortButtonEnableState both read it, and
    // the latter skips the button colours during a search.
    searchActive = false;

    switch (currentTree)
    {
        case KorvelSelectionTreeNone:
            treeView.setRootItem (nullptr);
            currentSearchList = nullptr;
            break;
        case KorvelSelectionTreeSystemComponents:
            if (organiseByManufacturer)
            {
                // "Devices" and "Other System Components" are the top rows.
                treeView.setRootItemVisible (false);
                treeView.setRootItem (brandTree.get());
            }
            else
            {
                treeView.setRootItemVisible (true);
                treeView.setRootItem (typeTree.get());
            }
            currentSearchList = &systemSearchList;
            break;
        case KorvelSelectionTreeDSPModules:         xshowTree (dspModuleTree.get(), dspSearchList); break;
        case KorvelSelectionTreeControlLogicBlocks: xshowTree (controlLogicTree.get(), controlLogicSearchList); break;
        case KorvelSelectionTreePanelControls:      xshowTree (panelControlTree.get(), panelControlSearchList); break;
        case KorvelSelectionTreeProjectPresets:     xshowTree (projectPresetTree.get(), presetSearchList); break;
        case KorvelSelectionTreeLuaUIComponents:    xshowTree (luaUITree.get(), luaUISearchList); break;
        default: break;
    }

    doneButton.setEnabled (searchActive);
    // The false keeps the editor from reporting the change; a report would reach
    // textEditorTextChanged with empty text and run this method again.
    searchEditor.setText ({}, false);
    searchLabel.setColour (Label::textColourId, Colours::grey);
    xconstructSearchResult ({});
    xsetSortButtonEnableState();
    resized();
}

void XComponentSelectionDisplay::xshowSearch()
{
    searchActive = true;
    doneButton.setEnabled (true);
    searchLabel.setColour (Label::textColourId, Colours::black);
    // The root row's visibility stays as the shown tree left it.
    treeView.setRootItem (searchResultBranch.get());
    xsetSortButtonEnableState();
    xconstructSearchResult (searchEditor.getText());
}

void XComponentSelectionDisplay::xconstructSearchResult (const String& text)
{
    if (currentSearchList == nullptr)
        return;

    // A twin is owned by its search list, yet addSubItem also makes the branch its owner. The
    // previous hits are therefore taken out before the same twins can be added again, and also
    // when the text is empty.
    xtakeSearchResults();
    if (text.isEmpty())
        return;

    // Matches anywhere in the name, whatever the case: "amp" finds both "Power Amp" and "Sampler".
    for (auto* twin : *currentSearchList)
        if (twin->XgetItemName().containsIgnoreCase (text))
            searchResultBranch->addSubItem (twin);

    xsortChildren (*searchResultBranch, &XDefinitionDisplayOrderComparator::compareElements);
    searchResultBranch->setOpen (true);
}

void XComponentSelectionDisplay::textEditorTextChanged (TextEditor& editor)
{
    if (editor.getText().isEmpty())
        xrestoreSelectionTree();
    else
        xshowSearch();
}

void XComponentSelectionDisplay::textEditorReturnKeyPressed (TextEditor&)
{
    // Return in an empty field shows the result branch without hits, whereas emptying the field
    // brings the tree back.
    xshowSearch();
}

void XComponentSelectionDisplay::textEditorEscapeKeyPressed (TextEditor&)
{
    xrestoreSelectionTree();
}

//==============================================================================
void XComponentSelectionDisplay::buttonClicked (Button* button)
{
    if (button == &doneButton)
    {
        xrestoreSelectionTree();
        return;
    }
    if (button != &manufacturerButton && button != &typeButton)
        return;
    if (! xhasTypeTreeEdition())
        return;

    const bool byManufacturer = button == &manufacturerButton;
    // Pressing the button of the order already in use does nothing, so a running search stays on
    // screen.
    if (organiseByManufacturer == byManufacturer)
        return;

    // Tree 0 first, so that the selection below is not ignored as the tree already shown.
    currentTree = KorvelSelectionTreeNone;
    organiseByManufacturer = byManufacturer;
    XsetSelectionTree (KorvelSelectionTreeSystemComponents);
}

void XComponentSelectionDisplay::xsetButtonLook (TextButton& button, bool selected)
{
    const Colour background = selected ? XGUIConstant::C_objectSelectionBackgroundColour : Colours::lightgrey;
    const Colour text = selected ? Colours::black : Colours::darkgrey;
    button.setColour (TextButton::buttonColourId, background);
    button.setColour (TextButton::buttonOnColourId, background);
    button.setColour (TextButton::textColourOffId, text);
    button.setColour (TextButton::textColourOnId, text);
}

void XComponentSelectionDisplay::xsetSortButtonEnableState()
{
    const bool shown = currentTree == KorvelSelectionTreeSystemComponents && xhasTypeTreeEdition();
    manufacturerButton.setVisible (shown);
    typeButton.setVisible (shown);
    // During a search the buttons keep their colours; the restore that ends it comes through here
    // again and sets them.
    if (! shown || searchActive)
        return;
    xsetButtonLook (manufacturerButton, organiseByManufacturer);
    xsetButtonLook (typeButton, ! organiseByManufacturer);
}

//==============================================================================
void XComponentSelectionDisplay::resized()
{
    const int w = getWidth();
    const int h = getHeight();

    searchLabel.setBounds (0, 4, 37, 18);
    doneButton.setBounds (w - 33, 3, 30, 20);
    searchEditor.setBounds (40, 3, w - 75, 18);

    int offset = 0;
    if (currentTree == KorvelSelectionTreeSystemComponents && xhasTypeTreeEdition())
    {
        manufacturerButton.setBounds (0, C_rowTop, w / 2, C_sortButtonHeight);
        typeButton.setBounds (w / 2, C_rowTop, w / 2, C_sortButtonHeight);
        offset = C_sortButtonHeight;
    }

    // With a height of 400, the system tree below its sort buttons starts at 45 and gets 355
    // pixels; another tree starts at 25 and gets 375.
    treeView.setBounds (0, C_rowTop + offset, w, h - C_rowTop - offset);
}

void XComponentSelectionDisplay::paint (Graphics& g)
{
    g.fillAll (XGUIConstant::C_objectSelectionBackgroundColour);
    g.setColour (Colours::grey);
    g.drawHorizontalLine (C_rowTop, 0.0f, (float) (getWidth() - 2));
}
