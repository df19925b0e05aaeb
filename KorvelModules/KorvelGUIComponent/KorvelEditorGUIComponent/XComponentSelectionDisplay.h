#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XObjectDefinition.h"
#include "KorvelDataModel/KorvelContainer/XBaseContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectPresetContainer.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIComponent.h"
#include "KorvelUtility/KorvelGUIUtility/XTreeBranchItem.h"
#include "KorvelUtility/KorvelGUIUtility/XTreeItemListener.h"
#include "KorvelUtility/KorvelGUIUtility/XTreeLeafItem.h"
#include "KorvelUtility/XLabelText.h"

/*  Orders the leaves of a palette branch by their definitions' display order (unsigned). Anything
    but two component leaves compares equal. */
class XDefinitionDisplayOrderComparator
{
public:
    static int compareElements (TreeViewItem* first, TreeViewItem* second);
};

/*  Orders category branches by display order (signed), equal orders by name ignoring case;
    leaves as XDefinitionDisplayOrderComparator; a branch and a leaf compare equal. */
class XCategoryOrderComparator
{
public:
    static int compareElements (TreeViewItem* first, TreeViewItem* second);
};

/*  The designer's component palette: one tree per kind of editor (device models and system
    components, DSP modules, control-logic blocks, panel controls, project presets, Lua UI
    controls), built once from the definition libraries, filed into category branches, one of
    them shown at a time. A leaf dragged out hands the receiving editor an XDragAndDropData with
    the leaf's drag type (0 when the leaf is disabled) and its definition or preset.

    Every component leaf of a tree (but the type tree) has a search twin named with its maker,
    kept in the search list of its tree; a search shows the twins whose names hold the text,
    never the tree leaves themselves. The open branches of five trees are kept in the settings.

    Each leaf holds a counted reference to its definition, so a definition it hands out stays
    valid for the palette's life even when the libraries are cleaned up or reloaded.

    Message thread only. */
class XComponentSelectionDisplay : public XProjectPresetContainerListener,
                                   public XComponentDestroyedListener,
                                   public XTreeItemListener,
                                   public Component,
                                   public DragAndDropContainer,
                                   public Button::Listener,
                                   public TextEditor::Listener
{
public:
    XComponentSelectionDisplay();
    ~XComponentSelectionDisplay() override;

    void XpresetModified (XBaseObject* object) override;
    // The attached preset list went with its project: the palette forgets it and its presets.
    void XcomponentDestroyedHandler (XBaseObject* component) override;
    void XtreeItemDoubleClicked (void* item, int row, void* dataObject) override;
    void XtreeItemSelected (int row, void* dataObject) override;
    void XtreeDropped (int index, void* dataObject) override;
    void paint (Graphics& g) override;
    void resized() override;
    void buttonClicked (Button* button) override;
    void textEditorTextChanged (TextEditor& editor) override;
    void textEditorReturnKeyPressed (TextEditor& editor) override;
    void textEditorEscapeKeyPressed (TextEditor& editor) override;

    // Recorded only.
    void XsetProjectType (KorvelProjectType type) noexcept    { projectType = type; }
    KorvelProjectType XgetProjectType() const noexcept         { return projectType; }

    // Leaves the listeners of the container attached so far; with a container, lists its
    // presets and follows its changes. Without one the preset lists hold "No Preset Defined".
    // The palette outlives projects: it watches the attached list's end, and a list that goes
    // while it is attached leaves the palette as a call with none would.
    void XsetProjectPreset (XProjectPresetContainer* container);

    // Files the device models and system components again (the open states saved first when
    // asked); a running search in that tree loses its results first.
    void XreConstructDeviceTree (bool saveOpenStateFirst);

    // The open branches of the brand, type, DSP, panel-control and control-logic trees into
    // the settings.
    void XsaveTreeOpenState();

    // 0 shows the tree view, 1 hides it; other values change nothing.
    void XsetPanelOperatingMode (KorvelGUIOperatingMode mode);

    // Shows the tree of that value (0 none); the value already shown changes nothing.
    void XsetSelectionTree (KorvelSelectionPanelTreeItems tree);
    KorvelSelectionPanelTreeItems XgetSelectionTree() const noexcept    { return currentTree; }

    bool XisSearchActive() const noexcept           { return searchActive; }
    bool XisOrganisedByManufacturer() const noexcept { return organiseByManufacturer; }

    // The category table: key, label of the branch it names, the branch's display order.
    static constexpr int C_categoryCount = 54;
    static const String C_categories[C_categoryCount];
    static const XLabelTextID C_categoriesLabels[C_categoryCount];
    static const int C_categoriesDisplayOrder[C_categoryCount];
    // The keys kept out of the Devices branch (filled by the first palette) and an empty list.
    static StringArray C_excludeDeviceCategory;
    static StringArray C_emptyCategory;

    // The order a key that no row names takes, and the text the excluded keys come from.
    static constexpr int C_unknownCategoryOrder = 900;
    static constexpr const char* C_excludedKeysText = "GENERIC DRAWING_ELEMENTS IMAGE_ELEMENTS USER_DEFINED";
    static constexpr const char* C_defaultBrandTreeOpenState = "(Devices->Korvel)(Devices)(Other System Components)";
    static constexpr const char* C_luaUITreeName = "Lua UI Components";

    // The branch names and orders of one definition's two keys (empty keys give empty names).
    struct XCategoryNames
    {
        String firstName, secondName;
        int firstOrder = 0, secondOrder = 0;
    };
    static XCategoryNames XresolveCategoryNames (const String& firstKey, const String& secondKey);

    // The text colours of the branch levels, shared by every tree of the program (the palette's
    // and the page list's).
    static void XsetBranchTextColours();

    // A palette leaf: a tree leaf that keeps its definition (or nothing for presets) alive.
    class XPaletteLeaf : public XTreeLeafItem
    {
    public:
        XPaletteLeaf (XDragAndDropType type, XTooltipsID tooltip, XObjectDefinition::Ptr heldDefinition);
        ~XPaletteLeaf() override = default;

        XObjectDefinition* XgetDefinition() const noexcept    { return definition.get(); }
        XDragAndDropType XgetLeafDragType() const noexcept     { return leafDragType; }

    private:
        XObjectDefinition::Ptr definition;
        XDragAndDropType leafDragType;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XPaletteLeaf)
    };

    // Keys and libraries the filing treats apart.
    static constexpr const char* C_hiddenKey = "HIDDEN";
    static constexpr const char* C_superUserKey = "SUPER_USER";
    static constexpr const char* C_firstEditionMaker = "Orrin Sound";
    static constexpr const char* C_drawingKey = "DRAWING_ELEMENTS";
    static constexpr const char* C_imageKey = "IMAGE_ELEMENTS";
    static constexpr const char* C_userDefinedKey = "USER_DEFINED";
    static constexpr int C_controlLibrary = 5;
    static constexpr int C_dspLibrary = 9;
    static constexpr int C_controlLogicLibrary = 10;
    static constexpr int C_systemComponentLibrary = 11;
    static constexpr int C_deviceLibrary = 13;
    static constexpr int C_thirdPartyControlLibrary = 14;
    static constexpr int C_genericControlLibrary = 15;
    // The control driver type of a device run by a Lua driver.
    static constexpr int C_luaDriverType = 1;
    static constexpr int C_presetSlotCount = 200;

    // Texts.
    static constexpr XLabelTextID C_labelSystemComponents = 39;
    static constexpr XLabelTextID C_labelDSPModules = 61;
    static constexpr XLabelTextID C_labelPanelControls = 71;
    static constexpr XLabelTextID C_labelDone = 219;
    static constexpr XLabelTextID C_labelNoPreset = 316;
    static constexpr XLabelTextID C_labelSearchResult = 584;
    static constexpr XLabelTextID C_labelSearch = 586;
    static constexpr XLabelTextID C_labelProjectPresets = 625;
    static constexpr XLabelTextID C_labelPresetButton = 626;
    static constexpr XLabelTextID C_labelByManufacturer = 642;
    static constexpr XLabelTextID C_labelByType = 643;
    static constexpr XLabelTextID C_labelDevices = 644;
    static constexpr XLabelTextID C_labelOtherComponents = 645;
    static constexpr XLabelTextID C_labelControlLogic = 716;
    static constexpr XLabelTextID C_labelLoading = 744;
    static constexpr XLabelTextID C_labelNotInstalled = 925;
    static constexpr XTooltipsID C_tooltipSearch = 7;
    static constexpr XTooltipsID C_tooltipDone = 8;
    static constexpr XTooltipsID C_tooltipComponent = 9;
    static constexpr XTooltipsID C_tooltipNoPreset = 13;
    static constexpr XTooltipsID C_tooltipPresetButton = 14;
    static constexpr XTooltipsID C_tooltipByManufacturer = 15;
    static constexpr XTooltipsID C_tooltipByType = 16;
    static constexpr XTooltipsID C_tooltipPresetSchedule = 33;
    static constexpr XTooltipsID C_tooltipNotInstalled = 211;
    static constexpr XTooltipsID C_tooltipLoading = 212;

    // Layout.
    static constexpr int C_rowTop = 25;
    static constexpr int C_sortButtonHeight = 20;
    static constexpr int C_treeIndent = 10;

private:
    using XSearchList = OwnedArray<XTreeLeafItem>;

    XTreeBranchItem* xmakeBranch (const String& name, XTreeBranchLevel level, int order = 0);
    // Files the definitions of one library under `branch` (see the class comment).
    void xcreateTopLevelDeviceItems (XTreeBranchItem* branch, int library, XDragAndDropType dragType, bool categoryOneFirst,
                                     const StringArray& excludedKeys, bool addSearchTwins, XSearchList* searchList);
    // Files the definitions of one library whose first category is `categoryKey`.
    void xcreateCategoryDeviceItems (XTreeBranchItem* branch, int library, XDragAndDropType dragType, const String& categoryKey,
                                     bool addSearchTwins, XSearchList* searchList);
    // The two filters of a maker's definition: region, then edition (exact or contained).
    static bool xpassesRegionAndEdition (XObjectDefinition& definition, bool exactEdition);
    void xfileDefinition (XTreeBranchItem* branch, const XObjectDefinition::Ptr& definition, XDragAndDropType dragType,
                          const String& firstKey, const String& secondKey, bool addSearchTwins, XSearchList* searchList);
    XPaletteLeaf* xmakeComponentLeaf (const XObjectDefinition::Ptr& definition, XDragAndDropType dragType, bool twin);
    static XTreeBranchItem* xfindChildBranch (XTreeBranchItem& parent, const String& name);
    static void xsortTree (XTreeBranchItem* root, bool openInner);
    using XItemCompare = int (*) (TreeViewItem*, TreeViewItem*);
    static void xsortChildren (TreeViewItem& parent, XItemCompare compare);
    void xcheckTreeLeafLuaProtocolStatus (XPaletteLeaf& leaf);
    void xclearDeviceTreeSearchItems();
    void xtakeSearchResults();

    static String xobtainBranchOpenState (XTreeBranchItem* root);
    static void xinitializeBranchOpenState (XTreeBranchItem* root, const String& text);
    static void xwalkBranches (XTreeBranchItem* root, const std::function<void (XTreeBranchItem&, const String&)>& visit);

    // Leaves the preset list attached, if any, and every registration with it.
    void xdetachPresetContainer();
    void xaddNoPresetLeaves (const Colour& colour);
    void xupdateLeafNodeState (void* item);

    // The view and search.
    void xrestoreSelectionTree();
    void xshowTree (XTreeBranchItem* root, XSearchList& searchList);
    void xshowSearch();
    void xconstructSearchResult (const String& text);
    void xsetSortButtonEnableState();
    static bool xhasTypeTreeEdition();
    static void xsetButtonLook (TextButton& button, bool selected);

    TreeView treeView;
    std::unique_ptr<XTreeBranchItem> brandTree, typeTree, dspModuleTree, controlLogicTree, panelControlTree,
                                     projectPresetTree, luaUITree, searchResultBranch;
    XTreeBranchItem* devicesBranch = nullptr;
    XTreeBranchItem* otherComponentsBranch = nullptr;
    XTreeBranchItem* presetBranch = nullptr;

    XSearchList systemSearchList, dspSearchList, controlLogicSearchList, panelControlSearchList, presetSearchList, luaUISearchList;

    bool organiseByManufacturer = true;
    bool searchActive = false;
    KorvelSelectionPanelTreeItems currentTree = KorvelSelectionTreeNone;
    XSearchList* currentSearchList = nullptr;
    XProjectPresetContainer* presetContainer = nullptr;
    KorvelProjectType projectType = 0;

    Label searchLabel;
    TextButton doneButton;
    TextEditor searchEditor;
    TextButton manufacturerButton;
    TextButton typeButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XComponentSelectionDisplay)
};
