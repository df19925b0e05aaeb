/*
 * Drives the palette's search box, sort buttons and drag source with real pointer and key input
 * and checks the tree, colours, bounds and pixels that follow. The fixture puts a new palette in a
 * bare window at a fixed screen position, so component coordinates turn into screen coordinates by
 * adding a constant. Input reaches the program through the message loop, so the helpers send it
 * and then pump until the effect shows or the wait gives up. A test calls xshow before it uses the
 * helpers that reach into the palette. For drags, a second window holds a target that records what
 * it was handed.
 */
#include "XComponentSelectionTestSupport.h"
#include "../KorvelBaseGUIComponent/XSchematicViewTestSupport.h"

namespace XComponentSelectionSearchTest
{
    using namespace XComponentSelectionTest;

    // The views' real X drag and click (the pointer may already stand on the spot).
    struct XRealDrag : XSchematicViewTest::XSchematicViewFixture
    {
        using XSchematicViewFixture::xdrag;
        using XSchematicViewFixture::xclick;
    };

    // A drop target in a window of its own that records what arrives.
    class XDropProbe : public Component,
                       public DragAndDropTarget
    {
    public:
        bool isInterestedInDragSource (const SourceDetails&) override    { return true; }
        // The count rises for every drop, even one whose description holds no recognised data. In
        // that case type and object keep their earlier values, which is why the drag test sets
        // type back to -1 before each drag.
        void itemDropped (const SourceDetails& details) override
        {
            ++drops;
            if (auto* data = XDragAndDropData::XgetFromDescription (details.description))
            {
                type = data->XgetDragType();
                object = data->XgetDataObjectPtr();
            }
        }
        void paint (Graphics& g) override    { g.fillAll (Colours::white); }

        int drops = 0;
        XDragAndDropType type = -1;
        void* object = nullptr;
    };

    /*  The palette in a real window at a known place of the screen, driven by real X input. */
    class XComponentSelectionSearchTest : public XPaletteFixture
    {
    protected:
        void SetUp() override
        {
            PALVET_REQUIRE_DISPLAY();
            XPaletteFixture::SetUp();
            window.setOpaque (true);
            window.setBounds (C_windowX, C_windowY, C_width, C_height);
            // Style flags of 0 ask for a window without title bar or border, so the palette's
            // point x, y lies on screen at C_windowX + x, C_windowY + y. The pixel test counts on
            // that.
            window.addToDesktop (0);
            window.setVisible (true);
        }

        void TearDown() override
        {
            // The base TearDown destroys the palette while the window lives on, so the palette is
            // unlinked first. The null check matters because gtest calls TearDown even when SetUp
            // ended early.
            if (palette != nullptr)
                window.removeChildComponent (palette.get());
            window.removeFromDesktop();
            probeWindow.removeFromDesktop();
            XPaletteFixture::TearDown();
            GuiTestSupport::pumpMessages (10);
        }

        // A new palette filling the window, showing that tree.
        XComponentSelectionDisplay& xshow (int tree)
        {
            // xpalette destroys the palette shown so far, so it has to leave the window before
            // that call. References to it from an earlier xshow are invalid afterwards.
            if (palette != nullptr)
                window.removeChildComponent (palette.get());
            auto& shown = xpalette (tree);
            // Replaces the 300 by 400 size that xpalette gave it; the bounds expected by the tests
            // are worked out from these constants.
            shown.setBounds (0, 0, C_width, C_height);
            window.addAndMakeVisible (shown);
            GuiTestSupport::pumpMessages (30);
            return shown;
        }

        TextEditor& xsearchBox()    { return *GuiTestSupport::findChild<TextEditor> (*palette); }
        Button& xbutton (XLabelTextID label)    { return *GuiTestSupport::findButton (*palette, XLabelText::XgetLabel (label)); }

        static Point<int> xcentre (Component& component)
        {
            return component.localPointToGlobal (component.getLocalBounds().getCentre());
        }

        // Clicks into the search box and types the text there as real keys.
        bool xtype (const String& text)
        {
            auto& box = xsearchBox();
            if (! XRealDrag::xclick (xcentre (box)))
                return false;
            // Keys go to whatever holds the focus, so typing waits for the box to have it. A focus
            // that never comes shows up as a text mismatch at the end.
            GuiTestSupport::pumpUntil ([&box] { return box.hasKeyboardFocus (true); });
            if (! GuiTestSupport::runXdotool ({ "type", "--delay", "20", text }))
                return false;
            const String expected = text;
            // The whole content has to equal the typed text, so the box must be empty beforehand:
            // typing "amp" into a box that holds "x" would wait in vain.
            return GuiTestSupport::pumpUntil ([&box, expected] { return box.getText() == expected; }) && GuiTestSupport::pumpPosted();
        }

        // A real key to the search box, then waits until the palette shows its effect.
        bool xkey (const String& key, std::function<bool()> effect)
        {
            // The chain stops at the first step that fails. The effect is polled rather than read
            // once, because the key travels through the display server and arrives some time after
            // the call.
            return GuiTestSupport::takeFocus (xsearchBox()) && GuiTestSupport::xdotoolKey (window, key) && GuiTestSupport::pumpPosted()
                   && GuiTestSupport::pumpUntil (effect);
        }

        bool xclickOn (Component& component)
        {
            return XRealDrag::xclick (xcentre (component)) && GuiTestSupport::pumpPosted();
        }

        StringArray xshown()    { return xdump (xroot (*palette)); }

        // The screen position of the middle of a tree row.
        Point<int> xrowCentre (TreeViewItem& item)
        {
            auto* view = xtreeView (*palette);
            view->scrollToKeepItemVisible (&item);
            GuiTestSupport::pumpMessages (20);
            const auto area = item.getItemPosition (true);
            return view->localPointToGlobal (Point<int> (area.getX() + 40, area.getCentreY()));
        }

        void xshowProbe()
        {
            probeWindow.setOpaque (true);
            // The probe starts at x = 40 + 300 + 40 = 380 while the palette ends at 340, so the
            // windows do not overlap and a drag has to leave the palette to reach it.
            probeWindow.setBounds (C_windowX + C_width + 40, C_windowY, 200, 200);
            probe.setBounds (0, 0, 200, 200);
            probeWindow.addAndMakeVisible (probe);
            probeWindow.addToDesktop (0);
            probeWindow.setVisible (true);
            GuiTestSupport::pumpMessages (30);
        }

        static constexpr int C_windowX = 40;
        static constexpr int C_windowY = 30;
        static constexpr int C_width = 300;
        static constexpr int C_height = 500;

        Component window;
        Component probeWindow;
        XDropProbe probe;
    };
}

using namespace XComponentSelectionSearchTest;

//==============================================================================
TEST_F (XComponentSelectionSearchTest, ASearchIgnoresCaseAndListsTheTwinsInDisplayOrder)
{
    // The order follows DISPLAY_ORDER, here 0, 1, 2 and 7, not the names. Champion Speaker is
    // found because "Champion" contains "amp". Flagged Amp is marked hidden and Orrin Amp belongs
    // to another edition, so neither is listed.
    const StringArray expected { "Korvel - Champion Speaker", "Korvel - Amp Two", "Korvel - Amp One", "Korvel - Regional Amp" };
    for (const char* text : { "amp", "AMP", "Amp" })
    {
        SCOPED_TRACE (text);
        auto& shown = xshow (1);
        ASSERT_TRUE (xtype (text));
        EXPECT_TRUE (shown.XisSearchActive());
        EXPECT_EQ (xshown(), expected);
        EXPECT_EQ (xname (xroot (shown)), XLabelText::XgetLabel (584));
        // With the root row hidden, the results look like a flat list, although the root still
        // carries the name checked above.
        EXPECT_FALSE (xtreeView (shown)->isRootItemVisible());
        EXPECT_TRUE (xbutton (219).isEnabled());
        EXPECT_EQ (GuiTestSupport::findChild<Label> (shown)->findColour (Label::textColourId), Colours::black);
        // A search result drags like the tree leaf.
        EXPECT_EQ (xdragOf (xroot (shown)->getSubItem (1)).type, 1);

        // Escape ends it: the tree again, the box empty, "Done" off, the label grey.
        ASSERT_TRUE (xkey ("Escape", [&shown] { return ! shown.XisSearchActive(); }));
        EXPECT_FALSE (shown.XisSearchActive());
        EXPECT_EQ (xsearchBox().getText(), String());
        EXPECT_FALSE (xbutton (219).isEnabled());
        EXPECT_EQ (GuiTestSupport::findChild<Label> (shown)->findColour (Label::textColourId), Colours::grey);
        EXPECT_EQ (xshown()[0], "Devices");
        // Two children on the first level show that the full tree is back and not just a renamed
        // result list.
        EXPECT_EQ (xroot (shown)->getNumSubItems(), 2);
    }

    // A maker's name finds all its devices.
    xshow (1);
    // The device is called Wireless Mic, so only its maker can match this text.
    ASSERT_TRUE (xtype ("shure"));
    EXPECT_EQ (xshown(), StringArray ("Shure - Wireless Mic"));
    GuiTestSupport::screenshot ("palette-search-shure");

    // "Done" ends a search too.
    ASSERT_TRUE (xclickOn (xbutton (219)));
    EXPECT_FALSE (palette->XisSearchActive());
    EXPECT_EQ (xshown()[0], "Devices");
}

TEST_F (XComponentSelectionSearchTest, ReturnSearchesWhateverTheTextAndTheShownTreeStaysWhenChosenAgain)
{
    auto& shown = xshow (2);
    // The box is still empty here. Return starts a search all the same, and the checks below
    // expect an active search with no results.
    ASSERT_TRUE (xkey ("Return", [&shown] { return shown.XisSearchActive(); }));
    EXPECT_TRUE (shown.XisSearchActive());
    EXPECT_TRUE (xbutton (219).isEnabled());
    EXPECT_EQ (xroot (shown)->getNumSubItems(), 0);
    EXPECT_EQ (xname (xroot (shown)), XLabelText::XgetLabel (584));

    ASSERT_TRUE (xtype ("mixer"));
    // Mixer B has display order 1 and Mixer A has 3, so B comes first although A stands earlier in
    // the table.
    EXPECT_EQ (xshown(), StringArray ("Korvel - Mixer B", "Korvel - Mixer A"));
    // Choosing the tree already shown keeps the search; another tree ends it.
    shown.XsetSelectionTree ((KorvelSelectionPanelTreeItems) 2);
    EXPECT_TRUE (shown.XisSearchActive());
    EXPECT_EQ (xshown(), StringArray ("Korvel - Mixer B", "Korvel - Mixer A"));
    shown.XsetSelectionTree ((KorvelSelectionPanelTreeItems) 5);
    EXPECT_FALSE (shown.XisSearchActive());

    // The preset list has no twins: a search there finds nothing.
    ASSERT_TRUE (xtype ("a"));
    // The text is a single letter so that the one BackSpace below empties the box.
    EXPECT_TRUE (shown.XisSearchActive());
    EXPECT_EQ (xroot (shown)->getNumSubItems(), 0);

    // Deleting the text by keys ends the search.
    ASSERT_TRUE (xkey ("BackSpace", [&shown] { return ! shown.XisSearchActive(); }));
    EXPECT_FALSE (shown.XisSearchActive());
    EXPECT_EQ (xname (xroot (shown)), XLabelText::XgetLabel (625));
}

TEST_F (XComponentSelectionSearchTest, TheSortButtonsShowOnlyOverTheSystemTreeOfTheirEditions)
{
    struct Case
    {
        KorvelOemID edition;
        int tree;
        bool buttons;
    };
    // The first four cases keep tree 1 and vary the edition, the last three keep an edition that
    // has the buttons and vary the tree. Together they show that both conditions have to hold.
    const Case cases[] = {
        { KorvelOemKorvel, 1, true }, { (KorvelOemID) 7, 1, true }, { (KorvelOemID) 1, 1, false }, { (KorvelOemID) 5, 1, false },
        { KorvelOemKorvel, 2, false }, { KorvelOemKorvel, 4, false }, { KorvelOemKorvel, 6, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("edition " + String ((int) c.edition) + " tree " + String (c.tree));
        // The edition is set before xshow, so that the new palette is built and filled under it.
        XOem::XsetOem (c.edition);
        auto& shown = xshow (c.tree);
        EXPECT_EQ (xbutton (642).isVisible(), c.buttons);
        EXPECT_EQ (xbutton (643).isVisible(), c.buttons);
        // The search row takes 25 pixels and the sort buttons another 20. With buttons the tree
        // starts at 45 and is 455 high, without them it starts at 25 and is 475 high.
        EXPECT_EQ (xtreeView (shown)->getBounds(), Rectangle<int> (0, c.buttons ? 45 : 25, C_width, C_height - (c.buttons ? 45 : 25)));
        // At a width of 300 the box spans 40 to 265, and the "Done" button below spans 267 to 297.
        EXPECT_EQ (xsearchBox().getBounds(), Rectangle<int> (40, 3, C_width - 75, 18));
        EXPECT_EQ (xbutton (219).getBounds(), Rectangle<int> (C_width - 33, 3, 30, 20));
        if (c.buttons)
        {
            EXPECT_EQ (xbutton (642).getBounds(), Rectangle<int> (0, 25, C_width / 2, 20));
            EXPECT_EQ (xbutton (643).getBounds(), Rectangle<int> (C_width / 2, 25, C_width / 2, 20));
        }
    }
}

TEST_F (XComponentSelectionSearchTest, TheSortButtonsSwitchBetweenMakerAndKindOrder)
{
    auto& shown = xshow (1);
    const Colour selected = XGUIConstant::C_objectSelectionBackgroundColour;
    // A new palette starts in maker order, so button 642 carries the selection colour and 643 the
    // idle one.
    EXPECT_EQ (xbutton (642).findColour (TextButton::buttonColourId), selected);
    EXPECT_EQ (xbutton (643).findColour (TextButton::buttonColourId), Colours::lightgrey);
    EXPECT_EQ (xbutton (643).findColour (TextButton::textColourOffId), Colours::darkgrey);

    // The button of the order shown does nothing and keeps a running search.
    ASSERT_TRUE (xtype ("amp"));
    ASSERT_TRUE (xclickOn (xbutton (642)));
    EXPECT_TRUE (shown.XisSearchActive());
    // Four lines are the same results as before the click, so the list was neither rebuilt as a
    // tree nor emptied.
    EXPECT_EQ (xshown().size(), 4);

    // The other one switches, ending the search.
    ASSERT_TRUE (xclickOn (xbutton (643)));
    EXPECT_FALSE (shown.XisSearchActive());
    EXPECT_FALSE (shown.XisOrganisedByManufacturer());
    EXPECT_TRUE (xtreeView (shown)->isRootItemVisible());
    EXPECT_EQ (xname (xroot (shown)), XLabelText::XgetLabel (39));
    EXPECT_EQ (xshown()[0], "Processors");
    EXPECT_EQ (xbutton (643).findColour (TextButton::buttonColourId), selected);
    EXPECT_EQ (xbutton (643).findColour (TextButton::textColourOnId), Colours::black);
    EXPECT_EQ (xbutton (642).findColour (TextButton::buttonColourId), Colours::lightgrey);

    // A search in kind order still lists the brand tree's twins.
    ASSERT_TRUE (xtype ("amp"));
    EXPECT_EQ (xshown().size(), 4);
    // This click comes while a search is running in kind order, so it has to end the search and
    // switch the order back in one go.
    ASSERT_TRUE (xclickOn (xbutton (642)));
    EXPECT_TRUE (shown.XisOrganisedByManufacturer());
    EXPECT_EQ (xshown()[0], "Devices");
}

TEST_F (XComponentSelectionSearchTest, ThePalettePaintsItsBackgroundAndTheRuleUnderTheSearchRow)
{
    // Tree 2 has no sort buttons and tree 1 has them, so the same pixels are checked under both
    // layouts.
    for (int tree : { 2, 1 })
    {
        SCOPED_TRACE (tree);
        xshow (tree);
        const Image screen = GuiTestSupport::loadScreenshot (GuiTestSupport::screenshot ("palette-tree-" + String (tree)));
        ASSERT_TRUE (screen.isValid());
        // Turns a palette coordinate into one of the screenshot by adding the window's screen
        // position.
        const auto at = [&] (int x, int y) { return GuiTestSupport::pixelAt (screen, C_windowX + x, C_windowY + y); };
        // Between the label and the box, and right of the last column the rule reaches.
        EXPECT_EQ (at (38, 12), 0xffbfc6cdu);
        EXPECT_EQ (at (C_width - 1, 25), 0xffbfc6cdu);
        // The rule lies on row 25: grey at x = 2 and x = 297, while x = 299 on that row and the
        // row above keep the background colour.
        EXPECT_EQ (at (2, 25), Colours::grey.getARGB());
        EXPECT_EQ (at (C_width - 3, 25), Colours::grey.getARGB());
        EXPECT_EQ (at (2, 24), 0xffbfc6cdu);
        // The tree lies on the palette's colour.
        EXPECT_EQ (at (C_width - 20, C_height - 10), 0xffbfc6cdu);
    }
}

TEST_F (XComponentSelectionSearchTest, ALeafDraggedOutHandsOverItsTypeAndDefinitionAndADisabledOneNothing)
{
    // A device whose Lua driver is not installed.
    const File folder = File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("palvet-palette-drag", "");
    // getNonexistentChildFile picked a name not yet in use, so files left by an earlier run cannot
    // mix with these.
    ASSERT_TRUE (folder.createDirectory().wasOk());
    // The folder has to be set before the reload below, which is to pick up the driver file
    // written there.
    XSystemSetting::XgetInstance()->systemDataFolder = folder.getFullPathName();
    ASSERT_TRUE (folder.getChildFile ("LuaOfficalDriver.xml")
                      .replaceWithText ("<LIST><LUA_DRIVER_LIST><DEFINITION ID=\"4000001\" NAME=\"LUA_AMP\" DESC=\"Lua Amp\" "
                                        "BOOT_ID=\"0x4001\" CAT1=\"Korvel\" CAT2=\"AMPLIFIER\" CTL_DRIVER_TYPE=\"1\" CTL_PCOL=\"4000001\"/>"
                                        "</LUA_DRIVER_LIST></LIST>"));
    ASSERT_TRUE (XDefinitionLibraryManager::XgetInstance()->XreloadDeviceAndDriverFromConfigFile());

    auto& shown = xshow (1);
    xshowProbe();
    // The Lua device is filed under the same maker and category as the built-in amplifiers, so
    // both leaves are found in this one branch.
    auto* amplifiers = xfind (xroot (shown), { "Devices", "Korvel", "Amplifiers" });
    ASSERT_NE (amplifiers, nullptr);
    // Rows inside a closed branch have no place on screen, so the branch is opened before a leaf's
    // position is asked for.
    amplifiers->setOpen (true);
    GuiTestSupport::pumpMessages (30);

    struct Case
    {
        String leaf;
        XDragAndDropType type;
        unsigned int definition;
    };
    // The two leaves differ in the drag type, 1 against 0. Both are expected to hand over their
    // definition, and the second one's name also carries label 925 as a suffix.
    const Case cases[] = {
        { "Amp One", 1, 700100 },
        { "Lua Amp" + XLabelText::XgetLabel (925), 0, 4000001 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.leaf);
        auto* leaf = xchild (amplifiers, c.leaf);
        ASSERT_NE (leaf, nullptr) << xdump (amplifiers).joinIntoString ("\n");
        probe.drops = 0;
        probe.type = -1;
        ASSERT_TRUE (XRealDrag::xdrag (xrowCentre (*leaf), xcentre (probe)));
        // The drop is delivered through the message loop after the pointer is released, so it is
        // waited for. Asking for exactly one drop also relies on the reset above.
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([this] { return probe.drops == 1; }));
        EXPECT_EQ (probe.type, c.type);
        // Pointers are compared, so the drag has to carry the library's own definition object and
        // not an equal copy. The cast gives both sides the same type.
        EXPECT_EQ (probe.object, static_cast<void*> (XDefinitionLibraryManager::XgetInstance()->XgetDefinition (c.definition).get()));
    }
    GuiTestSupport::screenshot ("palette-after-drags");
    folder.deleteRecursively();
}
