/*
 * Turns the flat definition libraries into the category trees of the component palette. The two
 * create methods scan a library, drop what the current user, region or edition is not to see and
 * pass the rest to xfileDefinition, which looks up branch names in three parallel tables, makes
 * missing branches and hangs a leaf below them. A second leaf can go to a search list in the same
 * step. Leaves are appended in library order, so xsortTree has to run once a tree is filled.
 */
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XComponentSelectionDisplay.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDSPModuleDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDragableDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XManufacturerDefinition.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelUtility/XOem.h"
#include "KorvelUtility/XSystemSetting.h"

// The key of each row, the label naming its branch and the branch's place among its siblings.
// "CONFERENCING" stands twice: a device whose maker resolves stops the scan at the first row,
// a key scanned alone runs on to the second.
const String XComponentSelectionDisplay::C_categories[C_categoryCount] = {
    "Korvel", "TALDOR", "Morvik", "KORVEL_IO", "CABRELON", "JOV", "YOQ", "KORVEL_QELT", "PROCESSOR",
    "AUDIO_PROCESSOR", "VIDEO_PROCESSOR", "DANTE_INTERFACE", "NETWORK_ENDPOINT", "MIXING_DEVICE", "AMPLIFIER",
    "MIC", "SPEAKER", "MEDIA_CENTER", "CONTROL", "USER_INTERFACE", "NETWORK", "CONFERENCING", "SPECIAL_PURPOSE",
    "LEGACY", "SIGNALS", "AUDIO_METERS", "DELAYS", "EQUALIZERS", "FILTERS", "MIXERS", "DYNAMICS", "GENERATORS",
    "CONFERENCING", "LOGICS", "CONTROLS", "SLIDERS", "TOGGLES", "METERS", "DIALS", "3RD_PARTY_CONTROL",
    "CTL_NETWORKIO", "CTL_LOGICS", "CTL_PERCENTS", "CTL_NUMERICS", "CTL_BINARYS", "CTL_CONVERTORS", "CTL_FEEDBACK",
    "CTL_UI", "CTL_SCRIPT", "USER_DEFINED", "DRAWING_ELEMENTS", "IMAGE_ELEMENTS", "OTHERS", "HIDDEN"
};

// Row n belongs to row n of C_categories and of C_categoriesDisplayOrder, so a row must be added,
// moved or removed in all three. Label 64 serves both MIXING_DEVICE and MIXERS: branches are found
// by name, so the two keys share one branch when they meet under the same parent.
const XLabelTextID XComponentSelectionDisplay::C_categoriesLabels[C_categoryCount] = {
    583, 86, 852, 819, 41, 45, 49, 460, 575,
    724, 725, 576, 982, 64, 577,
    578, 579, 582, 50, 981, 580, 872, 581,
    983, 63, 65, 62, 66, 67, 64, 68, 69,
    960, 70, 73, 74, 75, 76, 77, 426,
    103, 789, 790, 791, 792, 793, 795,
    794, 874, 173, 411, 871, 72, 60
};

const int XComponentSelectionDisplay::C_categoriesDisplayOrder[C_categoryCount] = {
    10, 100, 101, 102, 103, 104, 105, 106, 107,
    108, 109, 110, 111, 112, 113,
    114, 115, 116, 117, 118, 119, 120, 121,
    201, 202, 203, 204, 205, 206, 207, 208, 209,
    210, 211, 300, 301, 302, 303, 304, 400,
    401, 402, 403, 404, 405, 406, 407,
    408, 1000, 1001, 1002, 1003, 1004, 0
};

// Shared by all palettes. Definitions whose outer key is listed here are left out of the devices
// branch.
StringArray XComponentSelectionDisplay::C_excludeDeviceCategory;
StringArray XComponentSelectionDisplay::C_emptyCategory;

//==============================================================================
namespace XComponentSelectionCategoriesOrder
{
    // The display order of a palette leaf's definition; false for any other item.
    bool xcomponentLeafOrder (TreeViewItem* item, unsigned int& order)
    {
        auto* leaf = dynamic_cast<XComponentSelectionDisplay::XPaletteLeaf*> (item);
        if (leaf == nullptr || leaf->XgetDataObject() == nullptr)
            return false;
        auto* dragable = dynamic_cast<XDragableDefinition*> (leaf->XgetDefinition());
        order = dragable != nullptr ? dragable->XgetDefinitionDisplayOrder() : 0u;
        return true;
    }
}

// Orders palette leaves by their definitions' display order. The orders are unsigned, so they are
// compared and not subtracted: 3 - 5 would wrap round to a huge positive number.
int XDefinitionDisplayOrderComparator::compareElements (TreeViewItem* first, TreeViewItem* second)
{
    unsigned int a = 0, b = 0;
    using XComponentSelectionCategoriesOrder::xcomponentLeafOrder;
    if (! xcomponentLeafOrder (first, a) || ! xcomponentLeafOrder (second, b))
        return 0;
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Branches go by display order, then by name without regard to case. The second step puts makers
// missing from the table in alphabetical order, as they all carry C_unknownCategoryOrder.
int XCategoryOrderComparator::compareElements (TreeViewItem* first, TreeViewItem* second)
{
    auto* a = dynamic_cast<XTreeBranchItem*> (first);
    auto* b = dynamic_cast<XTreeBranchItem*> (second);
    if (a != nullptr && b != nullptr)
    {
        if (a->XgetDisplayOrder() != b->XgetDisplayOrder())
            return a->XgetDisplayOrder() < b->XgetDisplayOrder() ? -1 : 1;
        const int byName = a->XgetItemName().compareIgnoreCase (b->XgetItemName());
        return byName < 0 ? -1 : (byName > 0 ? 1 : 0);
    }
    if (a == nullptr && b == nullptr)
        return XDefinitionDisplayOrderComparator::compareElements (first, second);
    return 0;
}

//==============================================================================
XComponentSelectionDisplay::XCategoryNames XComponentSelectionDisplay::XresolveCategoryNames (const String& firstKey,
                                                                                              const String& secondKey)
{
    // Looks up both keys in one pass. For "TALDOR" with "CONFERENCING", row 1 (counted from 0)
    // gives the first name and row 21 the second with order 120, and the scan ends. For
    // "CONFERENCING" with an empty second key, the second name is never set, so the scan reaches
    // row 32 and ends with order 210.
    XCategoryNames names;
    if (firstKey.isEmpty() && secondKey.isEmpty())
        return names;

    // Scans while either name is unset, so a later row with the same key overwrites an earlier
    // result only as long as the other key has not been found yet.
    for (int row = 0; row < C_categoryCount && (names.firstName.isEmpty() || names.secondName.isEmpty()); ++row)
    {
        if (C_categories[row] == firstKey)
        {
            names.firstName = XLabelText::XgetLabel (C_categoriesLabels[row]);
            names.firstOrder = C_categoriesDisplayOrder[row];
        }
        if (C_categories[row] == secondKey)
        {
            names.secondName = XLabelText::XgetLabel (C_categoriesLabels[row]);
            names.secondOrder = C_categoriesDisplayOrder[row];
        }
    }

    // A key without a row becomes its own branch name. An empty key also comes through here and
    // stays an empty name, which xfileDefinition takes as no branch at this level.
    if (names.firstName.isEmpty())
    {
        names.firstName = firstKey;
        names.firstOrder = C_unknownCategoryOrder;
    }
    if (names.secondName.isEmpty())
    {
        names.secondName = secondKey;
        names.secondOrder = C_unknownCategoryOrder;
    }
    return names;
}

//==============================================================================
XComponentSelectionDisplay::XPaletteLeaf::XPaletteLeaf (XDragAndDropType type, XTooltipsID tooltip, XObjectDefinition::Ptr heldDefinition)
    : XTreeLeafItem (type, tooltip), definition (std::move (heldDefinition)), leafDragType (type)
{
    // Reads the member, since heldDefinition has been moved from by now. The data object is a raw
    // pointer; the definition member keeps its target alive as long as the leaf exists.
    XsetDataObject (definition.get());
}

XTreeBranchItem* XComponentSelectionDisplay::xmakeBranch (const String& name, XTreeBranchLevel level, int order)
{
    auto* branch = new XTreeBranchItem();
    branch->XsetItemName (name);
    branch->XsetLevel (level);
    branch->XsetDisplayOrder (order);
    return branch;
}

// Looks at direct children only and compares the shown name exactly, case included. Leaves are
// skipped, so a device named like a category is not taken for its branch.
XTreeBranchItem* XComponentSelectionDisplay::xfindChildBranch (XTreeBranchItem& parent, const String& name)
{
    for (int i = 0; i < parent.getNumSubItems(); ++i)
        if (auto* branch = dynamic_cast<XTreeBranchItem*> (parent.getSubItem (i)))
            if (branch->XgetItemName() == name)
                return branch;
    return nullptr;
}

bool XComponentSelectionDisplay::xpassesRegionAndEdition (XObjectDefinition& definition, bool exactEdition)
{
    auto* maker = dynamic_cast<XManufacturerDefinition*> (&definition);
    if (maker == nullptr)
        return true;

    const auto* settings = XSystemSetting::XgetInstance();
    const int region = settings->REGION;
    // The range check guards the table index. An unknown region gives an empty name, which is
    // ruled out below because a String contains the empty string and so every region list would
    // match.
    const String regionName = isPositiveAndBelow (region, XSystemSetting::C_regionCount) ? XSystemSetting::C_regionName[region] : String();
    const String& regions = maker->XgetRegionName();
    const bool regionPasses = region == 0 || regions.isEmpty() || regions == "All"
                              || (regionName.isNotEmpty() && regions.contains (regionName));
    if (! regionPasses)
        return false;

    const String& editions = maker->XgetOEMName();
    const String& edition = XOem::XgetOemName();
    // With editions "A B" and edition "A", the loose test passes and the exact one fails.
    if (exactEdition)
        return editions.isEmpty() || editions == "OEM_ALL" || editions == edition;
    return editions.isEmpty() || editions == "OEM_ALL" || editions.contains (edition);
}

// The twin is the leaf for search results, where no maker branch stands above it, so the maker
// goes into the name, as in "TALDOR - " plus the description. The caller takes ownership of the
// new leaf.
XComponentSelectionDisplay::XPaletteLeaf* XComponentSelectionDisplay::xmakeComponentLeaf (const XObjectDefinition::Ptr& definition,
                                                                                        XDragAndDropType dragType, bool twin)
{
    auto* leaf = new XPaletteLeaf (dragType, C_tooltipComponent, definition);
    String name = definition->XgetDefinitionDescription();
    if (twin)
        if (auto* maker = dynamic_cast<XManufacturerDefinition*> (definition.get()); maker != nullptr && maker->XgetManufacturer().isNotEmpty())
            name = maker->XgetManufacturer() + " - " + name;
    leaf->XsetItemName (name);
    leaf->XsetTextColour (XGUIConstant::C_objectSelectionTextColour, Colours::red);
    return leaf;
}

// Files one definition under at most two nested branches. Keys "TALDOR" and "MIC" lead to a branch
// with order 100 and, inside it, one with order 114; the next definition with these keys finds
// both and only adds its leaf. An existing branch keeps the order it was made with, whichever key
// leads to it.
void XComponentSelectionDisplay::xfileDefinition (XTreeBranchItem* branch, const XObjectDefinition::Ptr& definition,
                                                  XDragAndDropType dragType, const String& firstKey, const String& secondKey,
                                                  bool addSearchTwins, XSearchList* searchList)
{
    const auto names = XresolveCategoryNames (firstKey, secondKey);

    XTreeBranchItem* parent = branch;
    if (names.firstName.isNotEmpty())
    {
        parent = xfindChildBranch (*branch, names.firstName);
        if (parent == nullptr)
        {
            parent = xmakeBranch (names.firstName, 1, names.firstOrder);
            branch->addSubItem (parent);
        }
    }
    // With an empty first name, parent is still the given branch, so this level hangs directly
    // below it.
    if (names.secondName.isNotEmpty())
    {
        auto* inner = xfindChildBranch (*parent, names.secondName);
        if (inner == nullptr)
        {
            inner = xmakeBranch (names.secondName, 2, names.secondOrder);
            parent->addSubItem (inner);
        }
        parent = inner;
    }

    auto* leaf = xmakeComponentLeaf (definition, dragType, false);
    parent->addSubItem (leaf);
    // Has to follow the naming: for a device with a Lua driver it replaces the leaf's name,
    // colours and enabled state.
    xcheckTreeLeafLuaProtocolStatus (*leaf);

    // A tree item can have only one parent, so the search needs a leaf of its own.
    if (addSearchTwins && searchList != nullptr)
    {
        auto* twin = xmakeComponentLeaf (definition, dragType, true);
        searchList->add (twin);
        xcheckTreeLeafLuaProtocolStatus (*twin);
    }
}

// Category 1 is the outer level for the maker view, category 2 for the type view. Nothing is
// cleared first, so several libraries can be filed into one branch and share its category
// branches; the caller clears before a rebuild and sorts at the end.
void XComponentSelectionDisplay::xcreateTopLevelDeviceItems (XTreeBranchItem* branch, int library, XDragAndDropType dragType,
                                                             bool categoryOneFirst, const StringArray& excludedKeys,
                                                             bool addSearchTwins, XSearchList* searchList)
{
    if (branch == nullptr)
        return;

    auto* libraries = XDefinitionLibraryManager::XgetInstance();
    const bool superUser = XSystemSetting::XgetInstance()->SUPER_USER;
    const bool firstEdition = XOem::XgetOem() == 1;

    for (const int id : libraries->XgetDefinitionIDList (library))
    {
        const auto definition = libraries->XgetDefinition ((unsigned int) id);
        if (definition == nullptr || definition->XisHidden() || definition->XisMarkedDeleted())
            continue;

        String firstKey = categoryOneFirst ? definition->XgetDefinitionCategory1() : definition->XgetDefinitionCategory2();
        String secondKey = categoryOneFirst ? definition->XgetDefinitionCategory2() : definition->XgetDefinitionCategory1();
        // Hidden definitions are dropped for super users too, who are spared only the super-user
        // key test and the region and edition test below.
        if (firstKey == C_hiddenKey || secondKey == C_hiddenKey)
            continue;
        if ((firstKey == C_superUserKey || secondKey == C_superUserKey) && ! superUser)
            continue;
        if (library == C_dspLibrary)
            if (auto* module = dynamic_cast<XDSPModuleDefinition*> (definition.get()); module != nullptr && module->XisObsolute())
                continue;

        // That maker's devices are filed by kind in its own edition, without a maker branch.
        if (firstEdition && firstKey == C_firstEditionMaker)
        {
            // The kind is now the first key, so the exclusion test below looks at the kind. With
            // the second key empty, the name lookup also runs through the whole table.
            firstKey = secondKey;
            secondKey.clear();
        }

        if (! superUser && ! xpassesRegionAndEdition (*definition, false))
            continue;
        if (! excludedKeys.isEmpty() && excludedKeys.contains (firstKey))
            continue;

        xfileDefinition (branch, definition, dragType, firstKey, secondKey, addSearchTwins, searchList);
    }
}

// Picks the definitions whose category 1 equals categoryKey, so the leaves land in or below one
// branch for that key. Unlike xcreateTopLevelDeviceItems, it asks for an exact edition match and
// does not refile the first edition's maker by kind.
void XComponentSelectionDisplay::xcreateCategoryDeviceItems (XTreeBranchItem* branch, int library, XDragAndDropType dragType,
                                                             const String& categoryKey, bool addSearchTwins, XSearchList* searchList)
{
    if (branch == nullptr)
        return;

    auto* libraries = XDefinitionLibraryManager::XgetInstance();
    const bool superUser = XSystemSetting::XgetInstance()->SUPER_USER;
    for (const int id : libraries->XgetDefinitionIDList (library))
    {
        const auto definition = libraries->XgetDefinition ((unsigned int) id);
        if (definition == nullptr || definition->XisHidden() || definition->XisMarkedDeleted())
            continue;

        const String& firstKey = definition->XgetDefinitionCategory1();
        const String& secondKey = definition->XgetDefinitionCategory2();
        if (firstKey == C_hiddenKey || secondKey == C_hiddenKey)
            continue;
        if (library == C_dspLibrary)
            if (auto* module = dynamic_cast<XDSPModuleDefinition*> (definition.get()); module != nullptr && module->XisObsolute())
                continue;
        if (! superUser && ! xpassesRegionAndEdition (*definition, true))
            continue;
        if (firstKey != categoryKey)
            continue;

        xfileDefinition (branch, definition, dragType, firstKey, secondKey, addSearchTwins, searchList);
    }
}

void XComponentSelectionDisplay::xsortChildren (TreeViewItem& parent, XItemCompare compare)
{
    // Stable, unlike the tree item's own sort: items that compare equal (branches among leaves,
    // category branches sorted as leaves) keep the order they were given.
    std::vector<TreeViewItem*> items;
    // Detaching from the last child down keeps the remaining indexes valid, and false keeps the
    // items from being deleted; until they are added again only the vector holds them.
    for (int i = parent.getNumSubItems(); --i >= 0;)
    {
        items.push_back (parent.getSubItem (i));
        parent.removeSubItem (i, false);
    }
    // The loop collected the items backwards. Without this the stable sort would leave ties in
    // reverse order.
    std::reverse (items.begin(), items.end());
    std::stable_sort (items.begin(), items.end(),
                      [compare] (TreeViewItem* a, TreeViewItem* b) { return compare (a, b) < 0; });
    for (auto* item : items)
        parent.addSubItem (item);
}

// Works from the inside out over two levels of branches, the depth xfileDefinition can make.
// openInner sets both levels open or closed, while the root is opened in either case; a stored
// open state must therefore be applied after this.
void XComponentSelectionDisplay::xsortTree (XTreeBranchItem* root, bool openInner)
{
    if (root == nullptr)
        return;

    for (int i = 0; i < root->getNumSubItems(); ++i)
    {
        auto* outer = dynamic_cast<XTreeBranchItem*> (root->getSubItem (i));
        if (outer == nullptr)
            continue;
        for (int j = 0; j < outer->getNumSubItems(); ++j)
        {
            auto* inner = dynamic_cast<XTreeBranchItem*> (outer->getSubItem (j));
            if (inner == nullptr)
                continue;
            // When the brand tree is sorted as a whole, this level holds kind branches instead of
            // leaves. They compare equal and keep the order an earlier call gave them.
            xsortChildren (*inner, &XDefinitionDisplayOrderComparator::compareElements);
            inner->setOpen (openInner);
        }
        xsortChildren (*outer, &XCategoryOrderComparator::compareElements);
        outer->setOpen (openInner);
    }
    xsortChildren (*root, &XCategoryOrderComparator::compareElements);
    root->setOpen (true);
}
