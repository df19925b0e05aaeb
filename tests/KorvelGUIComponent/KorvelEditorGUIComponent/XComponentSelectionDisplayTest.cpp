/*
 * Builds XComponentSelectionDisplay palettes over the test tables and checks which branches and
 * leaves they file, in what order, and what a leaf hands to a drag. The helpers turn a tree into
 * lines of names joined by " > ", so expectations are plain string lists in display order, and
 * xdragOf reads a leaf's drag type and object. The OEM edition, the system settings and the
 * definition library are shared state that a palette depends on, so the tests change them first
 * and build the palette afterwards. The later tests cover lifetime: presets, projects, libraries
 * and search results that go away or are rebuilt while a palette still shows them.
 */
#include "XComponentSelectionTestSupport.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XLuaDeviceDriverDefinition.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectPresetContainer.h"
#include "KorvelUtility/XTooltips.h"

namespace XComponentSelectionDisplayTest
{
    using namespace XComponentSelectionTest;

    // A palette built over the test tables; each test builds the palettes it reads.
    class XComponentSelectionDisplayTest : public XPaletteFixture
    {
    };

    // Counts the red pixels a leaf paints: the colour of a leaf that stands for nothing to drag.
    int xredPixels (TreeViewItem* item)
    {
        // The image starts out cleared to transparent, so the alpha test below passes over
        // whatever the leaf leaves unpainted.
        Image image (Image::ARGB, 200, 16, true);
        {
            // Graphics lives in its own scope so that it is destroyed, and its drawing finished,
            // before the pixels are read back.
            Graphics g (image);
            item->paintItem (g, 200, 16);
        }
        int red = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto c = image.getPixelAt (x, y);
                // The limits leave room for antialiased text: a fully red stroke counts, while its
                // faint edges and black or grey pixels do not. The callers only compare the sum
                // with 0, so its exact size, which depends on the font, does not matter.
                red += c.getAlpha() > 128 && c.getRed() > 180 && c.getGreen() < 80 && c.getBlue() < 80 ? 1 : 0;
            }
        return red;
    }
}

using namespace XComponentSelectionDisplayTest;

//==============================================================================
TEST_F (XComponentSelectionDisplayTest, TheCategoryTableNamesBranchesByTheFirstRowsThatMatch)
{
    using Names = XComponentSelectionDisplay::XCategoryNames;
    // One pair of category texts and what both should resolve to. The order is the sort position
    // of the branch. A text that no row matches keeps its own spelling as the name and gets 900,
    // as "Shure" and the lower-case "speaker" do, so such branches sort behind Korvel at 10 or
    // Amplifiers at 113.
    struct Case
    {
        const char* first;
        const char* second;
        String firstName;
        int firstOrder;
        String secondName;
        int secondOrder;
    };
    // The two texts are resolved in one shared scan, so the result for one can depend on the
    // other. With "Korvel" and "CONFERENCING" both are settled at row 21, giving "Conferencing
    // Equipment" at 120. With "Acme" the first text stays open, the scan goes on, and row 32
    // replaces the second result with "Conferencing" at 210. A pair of two empty texts is a case
    // of its own, with order 0 for both instead of the 900 an empty text gets beside a filled one.
    const Case cases[] = {
        { "Korvel", "AMPLIFIER", "Korvel", 10, "Amplifiers", 113 },
        { "Shure", "MIC", "Shure", 900, "Microphones", 114 },
        // The maker resolves at row 0: the scan stops at row 21.
        { "Korvel", "CONFERENCING", "Korvel", 10, "Conferencing Equipment", 120 },
        // It never does: the scan runs on to row 32.
        { "Acme", "CONFERENCING", "Acme", 900, "Conferencing", 210 },
        { "CONFERENCING", "", "Conferencing", 210, "", 900 },
        { "Korvel", "speaker", "Korvel", 10, "speaker", 900 },
        { "GENERIC", "", "GENERIC", 900, "", 900 },
        { "", "USER_DEFINED", "", 900, "User Defined Devices", 1001 },
        { "", "", "", 0, "", 0 },
        { "KORVEL_QELT", "HIDDEN", XLabelText::XgetLabel (460), 106, "Unknown", 0 },
        { "TOGGLES", "METERS", "Toggles", 302, "Meters", 303 },
    };
    for (const auto& c : cases)
    {
        const Names names = XComponentSelectionDisplay::XresolveCategoryNames (c.first, c.second);
        SCOPED_TRACE (String (c.first) + " / " + c.second);
        EXPECT_EQ (names.firstName, c.firstName);
        EXPECT_EQ (names.firstOrder, c.firstOrder);
        EXPECT_EQ (names.secondName, c.secondName);
        EXPECT_EQ (names.secondOrder, c.secondOrder);
    }

    // Every row names its key alone with its own label, but for the key that a later row takes
    // over; every label exists in the label table.
    for (int row = 0; row < XComponentSelectionDisplay::C_categoryCount; ++row)
    {
        const String& key = XComponentSelectionDisplay::C_categories[row];
        // Finds the last row that holds the same key. The lookup below passes an empty second
        // text, which never resolves, so the scan does not stop early and a later duplicate wins
        // over an earlier one. For row 21 this makes the expected label and order those of row 32.
        int last = row;
        for (int other = row + 1; other < XComponentSelectionDisplay::C_categoryCount; ++other)
            if (XComponentSelectionDisplay::C_categories[other] == key)
                last = other;
        const Names names = XComponentSelectionDisplay::XresolveCategoryNames (key, {});
        EXPECT_EQ (names.firstName, XLabelText::XgetLabel (XComponentSelectionDisplay::C_categoriesLabels[last])) << row;
        EXPECT_EQ (names.firstOrder, XComponentSelectionDisplay::C_categoriesDisplayOrder[last]) << row;
        EXPECT_TRUE (names.firstName.isNotEmpty()) << row;
    }
    // Pins the one duplicate that the two "CONFERENCING" cases above rest on. Moving rows in the
    // table breaks this check first, which points to the row numbers named in the cases.
    EXPECT_EQ (XComponentSelectionDisplay::C_categories[21], XComponentSelectionDisplay::C_categories[32]);
}

TEST_F (XComponentSelectionDisplayTest, TheBrandTreeFilesDevicesByMakerThenKindInOrder)
{
    // The lines are compared as a whole, so a missing, extra or misplaced entry fails. Leaves do
    // not sort by name: "Amp Two" comes before "Amp One". The same kind can bear two names,
    // "Conferencing Equipment" under Korvel and "Conferencing" under Acme, because the maker takes
    // part in resolving the kind. The lower-case "speaker" matches no row and so forms a branch
    // apart from "Speakers", at the end of its maker.
    const StringArray expected {
        "Devices",
        "Devices > Korvel",
        "Devices > Korvel > Processors",
        "Devices > Korvel > Processors > Everywhere Box",
        "Devices > Korvel > Processors > Twin Edition Box",
        "Devices > Korvel > Amplifiers",
        "Devices > Korvel > Amplifiers > Amp Two",
        "Devices > Korvel > Amplifiers > Amp One",
        "Devices > Korvel > Amplifiers > Regional Amp",
        "Devices > Korvel > Speakers",
        "Devices > Korvel > Speakers > Champion Speaker",
        "Devices > Korvel > Network Equipment",
        "Devices > Korvel > Network Equipment > Network Switch",
        "Devices > Korvel > Conferencing Equipment",
        "Devices > Korvel > Conferencing Equipment > Conference Hub",
        "Devices > Korvel > speaker",
        "Devices > Korvel > speaker > Ceiling Speaker",
        "Devices > Acme",
        "Devices > Acme > Conferencing",
        "Devices > Acme > Conferencing > Table Unit",
        "Devices > Shure",
        "Devices > Shure > Microphones",
        "Devices > Shure > Microphones > Wireless Mic",
        "Other System Components",
        "Other System Components > User Defined Devices",
        "Other System Components > User Defined Devices > User Box",
        "Other System Components > User Defined Devices > Custom Device",
        "Other System Components > Drawing Elements",
        "Other System Components > Drawing Elements > Line",
        "Other System Components > Drawing Elements > Text Box",
        "Other System Components > Image Elements",
        "Other System Components > Image Elements > Picture",
    };
    EXPECT_EQ (xtree (1), expected);

    // Devices drag as devices, system components as system components, each with its definition.
    auto* root = xroot (*palette);
    // The drag object is compared by address with the library's definition, so a leaf has to hand
    // out that very object and not a copy of it.
    auto* libraries = XDefinitionLibraryManager::XgetInstance();
    // The drag type follows the definition, not the top-level branch it is filed in: "Network
    // Switch" sits under Devices but drags as 2, and "Custom Device" sits under Other System
    // Components but drags as 1.
    const struct { StringArray path; XDragAndDropType type; unsigned int id; } leaves[] = {
        { { "Devices", "Korvel", "Amplifiers", "Amp One" }, 1, 700100 },
        { { "Devices", "Korvel", "Network Equipment", "Network Switch" }, 2, 70103 },
        { { "Other System Components", "User Defined Devices", "Custom Device" }, 1, 700114 },
        { { "Other System Components", "Drawing Elements", "Line" }, 2, 70101 },
    };
    for (const auto& leaf : leaves)
    {
        const auto seen = xdragOf (xfind (root, leaf.path));
        EXPECT_EQ (seen.type, leaf.type) << leaf.path.joinIntoString (" > ");
        EXPECT_EQ (seen.object, static_cast<void*> (libraries->XgetDefinition (leaf.id).get())) << leaf.path.joinIntoString (" > ");
        EXPECT_EQ (xfind (root, leaf.path)->getTooltip(), XTooltips::XgetString (9));
    }
    // This exclusion goes with the tree above, where the user defined devices stand under Other
    // System Components and not under Devices.
    EXPECT_TRUE (XComponentSelectionDisplay::C_excludeDeviceCategory.contains ("USER_DEFINED"));
    EXPECT_TRUE (XComponentSelectionDisplay::C_emptyCategory.isEmpty());
}

TEST_F (XComponentSelectionDisplayTest, SettingsRegionsAndEditionsDecideWhatIsFiled)
{
    // The two lists are matched differently. An entry in present is a full path and must equal a
    // line of the tree, so it also proves where the leaf is filed. An entry in absent is a bare
    // piece of text that may occur nowhere in the tree, so it also catches a leaf filed in an
    // unexpected branch.
    struct Case
    {
        KorvelOemID edition;
        int region;
        bool superUser;
        StringArray present;
        StringArray absent;
    };
    const String amps = "Devices > Korvel > Amplifiers > ";
    const String processors = "Devices > Korvel > Processors > ";
    // The rows for regions 0 to 7 change nothing but the region and follow "Regional Amp": it is
    // filed in 0, 1 and 5 and left out in 2, 3, 4, 6 and 7. The super user row uses region 2 on
    // purpose, where the same leaf is otherwise missing, to show that the region test is skipped.
    // In the row for edition 1, "Orrin Sound" must be absent because "Orrin Amp" hangs straight
    // from its kind, with no maker branch between.
    const Case cases[] = {
        { KorvelOemKorvel, 0, false, { amps + "Regional Amp", processors + "Twin Edition Box", processors + "Everywhere Box" },
          { "Factory Tool", "Hanvel Box", "Orrin Amp", "Drawn Twin", "Generic Box", "Hidden", "Flagged Amp", "Secret" } },
        { KorvelOemKorvel, 1, false, { amps + "Regional Amp" }, {} },
        { KorvelOemKorvel, 2, false, {}, { "Regional Amp" } },
        { KorvelOemKorvel, 3, false, {}, { "Regional Amp" } },
        { KorvelOemKorvel, 4, false, {}, { "Regional Amp" } },
        { KorvelOemKorvel, 5, false, { amps + "Regional Amp" }, {} },
        { KorvelOemKorvel, 6, false, {}, { "Regional Amp" } },
        { KorvelOemKorvel, 7, false, {}, { "Regional Amp" } },
        // A super user sees everything but the hidden, with no region or edition test.
        { KorvelOemKorvel, 2, true,
          { "Devices > Korvel > SUPER_USER > Factory Tool", amps + "Regional Amp", processors + "Hanvel Box",
            "Devices > Orrin Sound > Amplifiers > Orrin Amp", "Other System Components > Drawing Elements > Drawn Twin" },
          { "Hidden", "Flagged Amp" } },
        // That maker's own edition files its devices by kind alone; two editions in one OEM
        // text pass the top-level filing only.
        { (KorvelOemID) 1, 0, false, { "Devices > Amplifiers > Orrin Amp", processors + "Twin Edition Box", processors + "Everywhere Box" },
          { "Amp One", "Drawn Twin", "Orrin Sound" } },
        { (KorvelOemID) 3, 0, false, { processors + "Everywhere Box" }, { "Twin Edition Box", "Amp One", "Orrin Amp" } },
        { (KorvelOemID) 4, 0, false, { processors + "Everywhere Box" }, { "Twin Edition Box", "Amp One", "Hanvel Box" } },
        { (KorvelOemID) 7, 0, false, { processors + "Everywhere Box", amps + "Amp One", processors + "Hanvel Box" }, { "Twin Edition Box" } },
    };

    auto* settings = XSystemSetting::XgetInstance();
    for (const auto& c : cases)
    {
        // Edition, region and super user flag outlast a case, so each case sets all three, and
        // does so before xtree (1) files the devices. Setting them after the build would test the
        // values of the case before.
        XOem::XsetOem (c.edition);
        settings->REGION = c.region;
        settings->SUPER_USER = c.superUser;
        const StringArray tree = xtree (1);
        const String text = tree.joinIntoString ("\n");
        SCOPED_TRACE ("edition " + String ((int) c.edition) + " region " + String (c.region) + (c.superUser ? " super user" : ""));
        // The whole tree is added to the message, since a missing path alone does not tell whether
        // the leaf was dropped or filed elsewhere.
        for (auto& line : c.present)
            EXPECT_TRUE (tree.contains (line)) << line << "\n" << text;
        for (auto& part : c.absent)
            EXPECT_FALSE (text.contains (part)) << part << "\n" << text;
    }
}

TEST_F (XComponentSelectionDisplayTest, OnlyTheEditionsWithATypeTreeSortByKind)
{
    auto& shown = xpalette (1);
    // The button is found by its label and its handler is called directly, so no mouse event or
    // message loop is needed. The null check has to come first, as the handler is given this
    // pointer.
    auto* byType = GuiTestSupport::findButton (shown, XLabelText::XgetLabel (643));
    ASSERT_NE (byType, nullptr);
    shown.buttonClicked (byType);
    ASSERT_FALSE (shown.XisOrganisedByManufacturer());

    const StringArray tree = xdump (xroot (shown));
    // Kinds form the top level here, so there is no Devices or Other System Components branch.
    // "Conferencing Equipment" and "Conferencing" both appear, since the makers Korvel and Acme
    // resolve the same key to different names.
    const StringArray topLevel {
        "Processors", "Amplifiers", "Microphones", "Speakers", "Network Equipment", "Conferencing Equipment", "Conferencing",
        "GENERIC", "speaker", "User Defined Devices", "Drawing Elements", "Image Elements",
    };
    StringArray firstLevel;
    // The dump joins the names of a path with " > ", so an entry without that text is a top-level
    // branch.
    for (auto& line : tree)
        if (! line.contains (" > "))
            firstLevel.add (line);
    EXPECT_EQ (firstLevel, topLevel);
    // Devices get a maker level below their kind, as in "Amplifiers > Korvel > Amp Two", while
    // "Generic Box", "Custom Device" and the drawing elements hang straight from theirs. "Drawn
    // Twin" is listed here although the brand tree of the Korvel edition leaves it out.
    for (const char* line : { "Amplifiers > Korvel > Amp Two", "Microphones > Shure > Wireless Mic", "Conferencing > Acme > Table Unit",
                              "Conferencing Equipment > Korvel > Conference Hub", "Drawing Elements > Drawn Twin",
                              "GENERIC > Generic Box", "User Defined Devices > Custom Device" })
        EXPECT_TRUE (tree.contains (line)) << line;
    // Below a maker the leaves keep the order they have in the brand tree, again not by name.
    EXPECT_EQ (xbelow (tree, "Amplifiers > Korvel > "),
               StringArray ("Amplifiers > Korvel > Amp Two", "Amplifiers > Korvel > Amp One", "Amplifiers > Korvel > Regional Amp"));
    EXPECT_TRUE (xtreeView (shown)->isRootItemVisible());
    // No twins in the type tree: a search lists the brand tree's twins only once each.

    // In other editions the type tree does not exist and the buttons do nothing; the brand tree
    // is filled all the same.
    for (int edition : { 1, 2, 3, 4, 5, 6 })
    {
        // The edition is set before the palette is built, because the palette decides then whether
        // it has a type tree.
        XOem::XsetOem ((KorvelOemID) edition);
        auto& other = xpalette (1);
        auto* button = GuiTestSupport::findButton (other, XLabelText::XgetLabel (643));
        ASSERT_NE (button, nullptr);
        EXPECT_FALSE (button->isVisible()) << edition;
        // The hidden button cannot be clicked by a user, but its handler can still be called. It
        // has to leave the palette organised by manufacturer, or the palette would switch to a
        // tree that does not exist.
        other.buttonClicked (button);
        EXPECT_TRUE (other.XisOrganisedByManufacturer()) << edition;
        EXPECT_NE (xchild (xroot (other), "Devices"), nullptr) << edition;
        EXPECT_GT (xroot (other)->getNumSubItems(), 0) << edition;
        EXPECT_TRUE (xdump (xroot (other)).contains ("Devices > Korvel > Processors > Everywhere Box")) << edition;
    }
}

TEST_F (XComponentSelectionDisplayTest, EachEditorKindHasItsTreeAndDragType)
{
    // One tree number with the name of its root, its full dump and, for a few leaves, the drag
    // type. An empty drags list simply skips that check.
    struct Case
    {
        int tree;
        String rootName;
        StringArray lines;
        std::vector<std::pair<StringArray, XDragAndDropType>> drags;
    };
    // The drag type depends on the tree as well as on the component: "Generic Button" drags as 12
    // from tree 4 but as 13 from tree 6, while "Vertical Slider" is 6 in both and the drawing
    // elements are 2 in trees 2 and 3. Tree 5 and the "Project Presets" branch of tree 4 are empty
    // because this test hands the palette no preset container.
    const Case cases[] = {
        { 2, XLabelText::XgetLabel (61),
          { "Signals", "Signals > Gain", "Mixers", "Mixers > Mixer B", "Mixers > Mixer A", "Conferencing", "Conferencing > Echo Canceller",
            "Drawing Elements", "Drawing Elements > Line", "Drawing Elements > Text Box" },
          { { { "Signals", "Gain" }, 4 }, { { "Drawing Elements", "Text Box" }, 2 } } },
        { 3, XLabelText::XgetLabel (716),
          { "Logic Processing Modules", "Logic Processing Modules > And Gate", "Lua Script", "Lua Script > Script", "Drawing Elements",
            "Drawing Elements > Line", "Drawing Elements > Text Box" },
          { { { "Logic Processing Modules", "And Gate" }, 5 }, { { "Drawing Elements", "Line" }, 2 } } },
        { 4, XLabelText::XgetLabel (71),
          { "Sliders", "Sliders > Vertical Slider", "Toggles", "Toggles > Toggle", "3rd Party Device Control Elements",
            "3rd Party Device Control Elements > Party Button", "Lua Driver Control", "Lua Driver Control > Generic Button",
            "Project Presets" },
          { { { "Sliders", "Vertical Slider" }, 6 }, { { "3rd Party Device Control Elements", "Party Button" }, 11 },
            { { "Lua Driver Control", "Generic Button" }, 12 } } },
        { 5, XLabelText::XgetLabel (625), {}, {} },
        { 6, "Lua UI Components",
          { "Sliders", "Sliders > Vertical Slider", "Toggles", "Toggles > Toggle", "Lua Driver Control", "Lua Driver Control > Generic Button" },
          { { { "Sliders", "Vertical Slider" }, 6 }, { { "Lua Driver Control", "Generic Button" }, 13 } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.tree);
        auto& shown = xpalette (c.tree);
        auto* root = xroot (shown);
        ASSERT_NE (root, nullptr);
        EXPECT_EQ (xname (root), c.rootName);
        EXPECT_TRUE (xtreeView (shown)->isRootItemVisible());
        EXPECT_EQ (xdump (root), c.lines);
        for (const auto& [path, type] : c.drags)
            EXPECT_EQ (xdragOf (xfind (root, path)).type, type) << path.joinIntoString (" > ");
        // The trees built with their inner branches open.
        for (int i = 0; i < root->getNumSubItems(); ++i)
            if (dynamic_cast<XTreeBranchItem*> (root->getSubItem (i)) != nullptr && xname (root->getSubItem (i)) != "Project Presets")
                EXPECT_TRUE (root->getSubItem (i)->isOpen()) << xname (root->getSubItem (i));
    }

    // No tree at all until one is chosen.
    palette = std::make_unique<XComponentSelectionDisplay>();
    EXPECT_EQ (xroot (*palette), nullptr);
    EXPECT_EQ ((int) palette->XgetSelectionTree(), 0);
}

TEST_F (XComponentSelectionDisplayTest, PresetsAreListedByIDInBothListsAndNeverOutliveTheirContainer)
{
    // The container is local while the palette belongs to the fixture, so left alone the container
    // would be destroyed first. This test covers the other order and resets the palette itself
    // near the end.
    XProjectPresetContainer presets;
    auto& shown = xpalette (5);
    shown.XsetProjectPreset (&presets);

    // None named: one red leaf that drags nothing, in each list.
    for (int tree : { 5, 4 })
    {
        shown.XsetSelectionTree ((KorvelSelectionPanelTreeItems) tree);
        // Tree 5 hangs the presets straight from its root, whereas tree 4 keeps them in a branch
        // whose label, 625, is also the name of tree 5's root. The same checks then run on both
        // lists.
        auto* list = tree == 5 ? xroot (shown) : xchild (xroot (shown), XLabelText::XgetLabel (625));
        ASSERT_NE (list, nullptr);
        ASSERT_EQ (list->getNumSubItems(), 1) << tree;
        EXPECT_EQ (xname (list->getSubItem (0)), XLabelText::XgetLabel (316));
        // Type 0 together with a null object marks a leaf that cannot be dragged, so the
        // placeholder never reaches a drop target as a preset.
        EXPECT_EQ (xdragOf (list->getSubItem (0)).type, 0);
        EXPECT_EQ (xdragOf (list->getSubItem (0)).object, nullptr);
        EXPECT_EQ (list->getSubItem (0)->getTooltip(), XTooltips::XgetString (13));
        EXPECT_GT (xredPixels (list->getSubItem (0)), 0);
        EXPECT_TRUE (list->isOpen());
    }

    // Named at IDs 3 and 1: ID 1 first, in both lists, as the container changes.
    ASSERT_TRUE (presets.XaddProjectPresetData (3, "Evening", false));
    ASSERT_TRUE (presets.XaddProjectPresetData (1, "Morning", false));
    shown.XsetSelectionTree ((KorvelSelectionPanelTreeItems) 5);
    EXPECT_EQ (xdump (xroot (shown)), StringArray ("Morning", "Evening"));
    EXPECT_EQ (xdragOf (xfind (xroot (shown), { "Morning" })).type, 14);
    // The leaf hands out the address of the preset that the container owns. That is why the
    // palette must drop its leaves as soon as it lets go of the container.
    EXPECT_EQ (xdragOf (xfind (xroot (shown), { "Morning" })).object, static_cast<void*> (presets.XgetProjectPreset (1)));
    EXPECT_EQ (xfind (xroot (shown), { "Morning" })->getTooltip(), XTooltips::XgetString (33));
    EXPECT_EQ (xredPixels (xfind (xroot (shown), { "Morning" })), 0);

    shown.XsetSelectionTree ((KorvelSelectionPanelTreeItems) 4);
    const String button = XLabelText::XgetLabel (626);
    // Tree 4 shows the same presets with label 626 in front of the name and with another tooltip,
    // 14 instead of 33, but the drag object is still the container's own preset.
    EXPECT_EQ (xbelow (xdump (xroot (shown)), "Project Presets > "),
               StringArray ("Project Presets > " + button + "Morning", "Project Presets > " + button + "Evening"));
    auto* evening = xfind (xroot (shown), { "Project Presets", button + "Evening" });
    EXPECT_EQ (xdragOf (evening).object, static_cast<void*> (presets.XgetProjectPreset (3)));
    EXPECT_EQ (evening->getTooltip(), XTooltips::XgetString (14));
    // The preset branch stays the last row of the panel controls.
    EXPECT_EQ (xname (xroot (shown)->getSubItem (xroot (shown)->getNumSubItems() - 1)), "Project Presets");

    // Let go of: the lists hold no preset of it, and its later changes do not reach the palette.
    shown.XsetProjectPreset (nullptr);
    // "Night" is added while the palette is detached. It must not show up now, but it does once
    // the container is handed back below, which proves that the list is then read afresh.
    ASSERT_TRUE (presets.XaddProjectPresetData (7, "Night", false));
    shown.XsetSelectionTree ((KorvelSelectionPanelTreeItems) 5);
    ASSERT_EQ (xroot (shown)->getNumSubItems(), 1);
    EXPECT_EQ (xname (xroot (shown)->getSubItem (0)), XLabelText::XgetLabel (316));
    EXPECT_EQ (xdragOf (xroot (shown)->getSubItem (0)).object, nullptr);
    // The placeholder has the same label as for an empty container but is not painted red. Red is
    // kept for a container that is there and has no named preset.
    EXPECT_EQ (xredPixels (xroot (shown)->getSubItem (0)), 0);

    // A palette that goes first leaves the container's listeners.
    shown.XsetProjectPreset (&presets);
    EXPECT_EQ (xdump (xroot (shown)), StringArray ("Morning", "Evening", "Night"));
    palette.reset();
    // Adding a preset notifies the container's listeners. Had the destroyed palette stayed among
    // them, this call would reach a deleted object.
    EXPECT_TRUE (presets.XaddProjectPresetData (9, "Late", false));
}

// The palette outlives the projects it shows: a project deleted while the palette lists its
// presets leaves no leaf of them behind, and showing the next project's presets touches nothing
// of the one that went.
TEST_F (XComponentSelectionDisplayTest, AProjectDeletedWhileItsPresetsAreShownLeavesNothingOfThemInThePalette)
{
    // Builds a project through the object factory and names one preset in it. The checks inside
    // are EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a
    // function that returns a pointer. The caller therefore gets null on failure and has to test
    // for it.
    auto makeProject = [] (uint16 id, const String& name)
    {
        std::unique_ptr<XProjectContainer> project (dynamic_cast<XProjectContainer*> (
            XBaseObject::XcreateObject (XProjectContainer::C_objectID, nullptr, nullptr)));
        EXPECT_NE (project, nullptr);
        if (project != nullptr)
            EXPECT_TRUE (project->XgetProjectPresetContainer()->XaddProjectPresetData (id, name, false));
        return project;
    };

    auto& shown = xpalette (5);
    auto first = makeProject (3, "Evening");
    ASSERT_NE (first, nullptr);
    shown.XsetProjectPreset (first->XgetProjectPresetContainer());
    EXPECT_EQ (xdump (xroot (shown)), StringArray ("Evening"));

    // The palette is not told beforehand: no XsetProjectPreset (nullptr) comes first, so it has to
    // learn of the end from the container's own destruction. A leaf left behind would still hold
    // the address of a deleted preset.
    first.reset();
    ASSERT_EQ (xroot (shown)->getNumSubItems(), 1);
    EXPECT_EQ (xname (xroot (shown)->getSubItem (0)), XLabelText::XgetLabel (316));
    EXPECT_EQ (xdragOf (xroot (shown)->getSubItem (0)).object, nullptr);

    auto second = makeProject (1, "Morning");
    ASSERT_NE (second, nullptr);
    // Handing over a new container makes the palette let go of the former one, which no longer
    // exists here. It must have forgotten that address already, or it would now reach into freed
    // memory.
    shown.XsetProjectPreset (second->XgetProjectPresetContainer());
    EXPECT_EQ (xdump (xroot (shown)), StringArray ("Morning"));
    EXPECT_EQ (xdragOf (xfind (xroot (shown), { "Morning" })).object,
               static_cast<void*> (second->XgetProjectPresetContainer()->XgetProjectPreset (1)));

    // Gone again while shown, and the palette after it: neither touches the other.
    second.reset();
    EXPECT_EQ (xname (xroot (shown)->getSubItem (0)), XLabelText::XgetLabel (316));
    palette.reset();
}

TEST_F (XComponentSelectionDisplayTest, OpenBranchesGoThroughTheSettingsFileAndBack)
{
    // A fresh folder with an unused name keeps the settings file of this test apart from real data
    // and from other runs. It is set as the data folder before anything is saved or loaded.
    const File folder = File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("palvet-palette", "");
    ASSERT_TRUE (folder.createDirectory().wasOk());
    auto* settings = XSystemSetting::XgetInstance();
    settings->systemDataFolder = folder.getFullPathName();

    // The default text: Devices, its Korvel branch and Other System Components open.
    auto& first = xpalette (1);
    auto* root = xroot (first);
    EXPECT_TRUE (xfind (root, { "Devices" })->isOpen());
    EXPECT_TRUE (xfind (root, { "Devices", "Korvel" })->isOpen());
    EXPECT_FALSE (xfind (root, { "Devices", "Acme" })->isOpen());
    EXPECT_FALSE (xfind (root, { "Devices", "Korvel", "Amplifiers" })->isOpen());
    EXPECT_TRUE (xfind (root, { "Other System Components" })->isOpen());

    // One branch is closed in each of two trees, so that the saved texts differ from the defaults
    // and a round trip that merely restored defaults would fail.
    xfind (root, { "Other System Components" })->setOpen (false);
    first.XsetSelectionTree ((KorvelSelectionPanelTreeItems) 2);
    xfind (xroot (first), { "Mixers" })->setOpen (false);
    // Saves the state of all the trees at once, not just of the one on display: trees 3 and 4 are
    // never selected here, yet their texts are checked too.
    first.XsaveTreeOpenState();
    // Each open branch is written as its path in brackets, with "->" between the levels and inner
    // branches before the outer one. A closed branch is simply left out, as Other System
    // Components is here and "Mixers" is below.
    EXPECT_EQ (settings->SYSTEM_CABRELON_BRAND_TREE, String ("(Devices->Korvel)(Devices)"));
    EXPECT_EQ (settings->DSP_TREE, String ("(Signals)(Conferencing)(Drawing Elements)"));
    EXPECT_EQ (settings->CTL_TREE, String ("(Logic Processing Modules)(Lua Script)(Drawing Elements)"));
    EXPECT_EQ (settings->CONTROL_TREE, String ("(Sliders)(Toggles)(3rd Party Device Control Elements)(Lua Driver Control)"));
    EXPECT_EQ (settings->SYSTEM_CABRELON_TYPE_TREE, String());

    // Through "Settings.xml".
    const StringArray written { settings->SYSTEM_CABRELON_BRAND_TREE, settings->DSP_TREE, settings->CTL_TREE, settings->CONTROL_TREE };
    settings->settingsModified = true;
    ASSERT_TRUE (settings->XsaveSystemXML());
    // Without this the old texts would still be in memory, and the check after loading would pass
    // even if the file held nothing.
    xclearTreeSettings();
    ASSERT_TRUE (settings->XloadSystemXML());
    EXPECT_EQ (StringArray (settings->SYSTEM_CABRELON_BRAND_TREE, settings->DSP_TREE, settings->CTL_TREE, settings->CONTROL_TREE), written);

    // A new palette takes its open branches from the loaded settings. Other System Components is
    // open by default, so finding it closed shows that the saved text was used.
    auto& second = xpalette (1);
    root = xroot (second);
    EXPECT_TRUE (xfind (root, { "Devices" })->isOpen());
    EXPECT_TRUE (xfind (root, { "Devices", "Korvel" })->isOpen());
    EXPECT_FALSE (xfind (root, { "Devices", "Shure" })->isOpen());
    EXPECT_FALSE (xfind (root, { "Devices", "Korvel", "Processors" })->isOpen());
    EXPECT_FALSE (xfind (root, { "Other System Components" })->isOpen());
    second.XsetSelectionTree ((KorvelSelectionPanelTreeItems) 2);
    EXPECT_FALSE (xfind (xroot (second), { "Mixers" })->isOpen());
    EXPECT_TRUE (xfind (xroot (second), { "Signals" })->isOpen());

    // A deeper path opens the inner branch too; a branch whose name no longer matches closes.
    settings->SYSTEM_CABRELON_BRAND_TREE = "(Devices->Korvel->Amplifiers)(Devices->Shure)(Devices)(Other System)";
    auto& third = xpalette (1);
    root = xroot (third);
    EXPECT_TRUE (xfind (root, { "Devices", "Korvel", "Amplifiers" })->isOpen());
    EXPECT_FALSE (xfind (root, { "Devices", "Korvel" })->isOpen());
    EXPECT_TRUE (xfind (root, { "Devices", "Shure" })->isOpen());
    EXPECT_FALSE (xfind (root, { "Other System Components" })->isOpen());
    third.XsaveTreeOpenState();
    // The text is written anew from the branches that exist, so the entry that matched none
    // disappears. "Amplifiers" is kept even though its parent is closed, because the open state is
    // that of the branch and not whether it can be seen.
    EXPECT_EQ (settings->SYSTEM_CABRELON_BRAND_TREE, String ("(Devices->Korvel->Amplifiers)(Devices->Shure)(Devices)"));

    folder.deleteRecursively();
}

TEST_F (XComponentSelectionDisplayTest, LuaDrivenDevicesShowWhetherTheirDriverIsInstalled)
{
    const File folder = File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("palvet-lua-palette", "");
    ASSERT_TRUE (folder.createDirectory().wasOk());
    auto* settings = XSystemSetting::XgetInstance();
    settings->systemDataFolder = folder.getFullPathName();

    // Drivers 4000002 and 4000003 are in the local cache, 4000001 is not.
    for (unsigned int id : { 4000002u, 4000003u })
    {
        const File cached (XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileFullName (id));
        // The folder has to exist before the file can be written. createDirectory also succeeds
        // for a folder that is already there, so the second driver passes as well.
        ASSERT_TRUE (cached.getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (cached.replaceWithText ("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KORVEL><KORVEL_HEADER XML_TYPE=\"15\"/></KORVEL>"));
    }
    String list = "<LIST><LUA_DRIVER_LIST DRIVER_FILE_VERSION=\"1.0\">";
    // Writes three devices that differ only in their number. For i = 2 the ID and CTL_PCOL are
    // both 4000002, the description is "Lua Amp 2" and the display order is 22, so the three
    // follow one another in the tree.
    for (int i = 1; i <= 3; ++i)
        list << "<DEFINITION ID=\"400000" << i << "\" NAME=\"LUA_" << i << "\" DESC=\"Lua Amp " << i
             << "\" BOOT_ID=\"0x4001\" CAT1=\"Korvel\" CAT2=\"AMPLIFIER\" MANUFACTURER=\"Korvel\" DISPLAY_ORDER=\"" << (20 + i)
             << "\" CTL_DRIVER_TYPE=\"1\" CTL_PCOL=\"400000" << i << "\"/>";
    list << "</LUA_DRIVER_LIST></LIST>";
    ASSERT_TRUE (folder.getChildFile ("LuaOfficalDriver.xml").replaceWithText (list));
    auto* libraries = XDefinitionLibraryManager::XgetInstance();
    ASSERT_TRUE (libraries->XreloadDeviceAndDriverFromConfigFile());
    const auto loading = libraries->XgetLuaDeviceDriverDefinition (4000002);
    ASSERT_NE (loading, nullptr);
    // Driver 4000002 has its cached file but is marked as still loading, which gives a third state
    // between missing and installed. The mark is set after the reload, which supplies the
    // definition, and before the palette is built.
    loading->XsetDriverLoading (true);

    struct Case
    {
        String name;
        bool enabled;
        XTooltipsID tooltip;
        XDragAndDropType dragType;
    };
    // The three states in turn: 4000001 has no cached file, 4000002 is loading, 4000003 is ready.
    // The first two are disabled, carry a note after the name and drag as 0; the ready one keeps
    // its plain name, the usual tooltip 9 and device type 1.
    const Case cases[] = {
        { "Lua Amp 1" + XLabelText::XgetLabel (925), false, 211, 0 },
        { "Lua Amp 2 - " + XLabelText::XgetLabel (744), false, 212, 0 },
        { "Lua Amp 3", true, 9, 1 },
    };
    auto& shown = xpalette (1);
    auto* amplifiers = xfind (xroot (shown), { "Devices", "Korvel", "Amplifiers" });
    ASSERT_NE (amplifiers, nullptr);
    for (const auto& c : cases)
    {
        auto* leaf = dynamic_cast<XTreeLeafItem*> (xchild (amplifiers, c.name));
        ASSERT_NE (leaf, nullptr) << c.name << "\n" << xdump (amplifiers).joinIntoString ("\n");
        EXPECT_EQ (leaf->XisEnabled(), c.enabled) << c.name;
        EXPECT_EQ (leaf->getTooltip(), XTooltips::XgetString (c.tooltip)) << c.name;
        EXPECT_EQ (xdragOf (leaf).type, c.dragType) << c.name;
        // Even a disabled leaf keeps its definition, unlike the placeholder in the preset lists.
        // It is type 0 alone that marks it as not to be dragged, so code that takes a drag must
        // look at the type and not just test the object for null.
        EXPECT_NE (xdragOf (leaf).object, nullptr) << c.name;
    }

    // The twins carry the same names, without the maker.
    auto* editor = GuiTestSupport::findChild<TextEditor> (shown);
    ASSERT_NE (editor, nullptr);
    // Passing false stops the editor from sending its own change message, so the search starts
    // from the direct call to the handler that follows and not from the message loop.
    editor->setText ("Lua Amp", false);
    shown.textEditorReturnKeyPressed (*editor);
    EXPECT_EQ (xdump (xroot (shown)), StringArray ("Lua Amp 1" + XLabelText::XgetLabel (925), "Lua Amp 2 - " + XLabelText::XgetLabel (744),
                                                   "Lua Amp 3"));
    // The leaf in the search result is a separate item from the one in the tree, so its drag type
    // has to be checked on its own.
    EXPECT_EQ (xdragOf (xroot (shown)->getSubItem (0)).type, 0);

    palette.reset();
    folder.deleteRecursively();
}

TEST_F (XComponentSelectionDisplayTest, LeavesKeepTheirDefinitionsThroughALibraryCleanUp)
{
    auto& shown = xpalette (2);
    auto* gain = xfind (xroot (shown), { "Signals", "Gain" });
    ASSERT_NE (gain, nullptr);

    // After this the library manager no longer hands out the definition, which the next check
    // confirms. From here on only what the palette holds can keep it alive.
    XCardTest::xunloadLibraries();
    ASSERT_EQ (XDefinitionLibraryManager::XgetInstance()->XgetDefinition (5u), nullptr);

    // The definition a drag hands out is still the one filed, whole.
    const auto seen = xdragOf (gain);
    ASSERT_NE (seen.object, nullptr);
    // A drag passes the object as a bare void pointer that keeps nothing alive. Reading the
    // description through it works only because the leaf still shares ownership of the definition.
    auto* definition = static_cast<XObjectDefinition*> (seen.object);
    EXPECT_EQ (definition->XgetDefinitionDescription(), String ("Gain"));
    EXPECT_EQ (definition->XgetDefinitionID(), 5u);

    // And a search still lists and sorts the twins of the cleaned-up definitions.
    auto* editor = GuiTestSupport::findChild<TextEditor> (shown);
    editor->setText ("i", false);
    shown.textEditorTextChanged (*editor);
    // The search looks inside names: "i" is in "Mixer", "Line" and "Gain" but not in "Text Box" or
    // "Echo Canceller". The result is neither alphabetical nor in the order of the tree, which
    // would begin with "Gain", so sorting still reads the definitions after the clean-up. "Line"
    // has no maker in front of its name.
    EXPECT_EQ (xdump (xroot (shown)), StringArray ("Korvel - Mixer B", "Line", "Korvel - Gain", "Korvel - Mixer A"));
}

TEST_F (XComponentSelectionDisplayTest, ARebuildOfTheDeviceTreeNeverLeavesDeletedTwinsInASearch)
{
    auto& shown = xpalette (1);
    auto* editor = GuiTestSupport::findChild<TextEditor> (shown);
    ASSERT_NE (editor, nullptr);
    editor->setText ("amp", false);
    shown.textEditorTextChanged (*editor);
    const StringArray before = xdump (xroot (shown));
    // The matches ignore case and may lie inside a word: "Amp Two", "Amp One", "Regional Amp" and
    // also "Champion Speaker". The branch name "Amplifiers" adds none.
    ASSERT_EQ (before.size(), 4);

    // The rebuild deletes the device tree's items while the search list is showing their twins.
    // The palette has to fill the list again from the new items, so the same names must come back
    // with the search still active.
    shown.XreConstructDeviceTree (true);
    EXPECT_TRUE (shown.XisSearchActive());
    EXPECT_EQ (xdump (xroot (shown)), before);
    // Equal names alone would not prove that the items are new. Asking each one for its drag makes
    // it use its definition, which a deleted twin could not do.
    for (int i = 0; i < xroot (shown)->getNumSubItems(); ++i)
        EXPECT_EQ (xdragOf (xroot (shown)->getSubItem (i)).type, 1);

    // The rebuild saved the open branches first and files the tree again.
    EXPECT_EQ (XSystemSetting::XgetInstance()->SYSTEM_CABRELON_BRAND_TREE, String ("(Devices->Korvel)(Devices)(Other System Components)"));
    // Escape ends the search and brings back the filed tree, which shows that the rebuild filled
    // the tree itself and not just the list of matches.
    shown.textEditorEscapeKeyPressed (*editor);
    EXPECT_TRUE (xdump (xroot (shown)).contains ("Devices > Korvel > Amplifiers > Amp One"));

    // A search of another tree keeps its matches through the rebuild.
    shown.XsetSelectionTree ((KorvelSelectionPanelTreeItems) 2);
    editor->setText ("gain", false);
    shown.textEditorTextChanged (*editor);
    const StringArray modules = xdump (xroot (shown));
    ASSERT_FALSE (modules.isEmpty());
    // Only the device tree is rebuilt, so the matches from tree 2 do not depend on it and have to
    // stay as they are, with the search still running.
    shown.XreConstructDeviceTree (false);
    EXPECT_TRUE (shown.XisSearchActive());
    EXPECT_EQ (xdump (xroot (shown)), modules);
}
