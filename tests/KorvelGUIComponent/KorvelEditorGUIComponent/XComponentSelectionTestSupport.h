/*
 * Builds small definition tables as XML text, loads them into the libraries in place of the
 * program's own, and turns the resulting palette trees into lines that tests can compare. The
 * table functions feed xprovide, which the fixture's SetUp hands to the library loader. A test
 * then asks the fixture for a palette and reads it through the tree helpers, which accept a
 * missing tree or item and answer with an empty or null result. The fixture holds a single
 * palette, so asking for a new one ends the life of the last.
 */
#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XComponentSelectionDisplay.h"
#include "KorvelUtility/KorvelGUIUtility/XDragAndDropData.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XOem.h"
#include "KorvelUtility/XSystemSetting.h"
#include "../../KorvelDataModel/XCardTestSupport.h"
#include "XPaletteSettings.h"
#include "support/GuiTestSupport.h"
#include <gtest/gtest.h>

/*  Definition tables of the palette tests' own, given to the libraries through their resource
    seam: a handful of devices, system components, DSP modules, control-logic blocks and panel
    controls whose categories, makers, regions, editions and display orders make every filing
    rule of the palette show in the trees. Beside them, a fixture that keeps the settings and
    the edition the palette reads, and helpers that write a tree down as lines of text. */
namespace XComponentSelectionTest
{
    // The values go into the XML without escaping, so names and descriptions must not contain
    // quotes, ampersands or angle brackets. `more` is pasted as it stands and has to be complete
    // attributes, such as OEM="Korvel".
    inline String xdefinition (int id, const String& name, const String& description, const String& cat1, const String& cat2,
                               int order, const String& more = {})
    {
        return "<DEFINITION ID=\"" + String (id) + "\" NAME=\"" + name + "\" DESC=\"" + description + "\" CAT1=\"" + cat1
               + "\" CAT2=\"" + cat2 + "\" DISPLAY_ORDER=\"" + String (order) + "\" " + more + "/>";
    }

    // Several rows differ in just one respect, so that a wrong tree points to one rule. Hiding,
    // for example, is tried through CAT1, through CAT2 and through the HIDDEN attribute, and a
    // speaker category appears in both lower and upper case. Amp One stands before Amp Two but has
    // the later display order, so table order cannot pass for sorted order. OEM and REGION may
    // list several values, separated by spaces.
    inline String xdevices()
    {
        const String korvel = "MANUFACTURER=\"Korvel\" OEM=\"Korvel Hanvel\"";
        return xdefinition (700100, "AMP_ONE", "Amp One", "Korvel", "AMPLIFIER", 2, korvel)
             + xdefinition (700101, "AMP_TWO", "Amp Two", "Korvel", "AMPLIFIER", 1, korvel)
             + xdefinition (700102, "WIRELESS", "Wireless Mic", "Shure", "MIC", 3, "MANUFACTURER=\"Shure\"")
             + xdefinition (700103, "TABLE_UNIT", "Table Unit", "Acme", "CONFERENCING", 4, "MANUFACTURER=\"Acme\"")
             + xdefinition (700104, "HUB", "Conference Hub", "Korvel", "CONFERENCING", 5, korvel)
             + xdefinition (700105, "CEILING", "Ceiling Speaker", "Korvel", "speaker", 6, korvel)
             + xdefinition (700106, "HIDDEN_ONE", "Hidden One", "HIDDEN", "", 1)
             + xdefinition (700107, "HIDDEN_TWO", "Hidden Two", "Korvel", "HIDDEN", 1, korvel)
             + xdefinition (700117, "FLAGGED", "Flagged Amp", "Korvel", "AMPLIFIER", 1, korvel + " HIDDEN=\"TRUE\"")
             + xdefinition (700108, "FACTORY", "Factory Tool", "Korvel", "SUPER_USER", 1, korvel)
             + xdefinition (700109, "REGIONAL", "Regional Amp", "Korvel", "AMPLIFIER", 7, korvel + " REGION=\"Europe Asia_Pacific\"")
             + xdefinition (700110, "EVERYWHERE", "Everywhere Box", "Korvel", "PROCESSOR", 8, "MANUFACTURER=\"Korvel\" OEM=\"OEM_ALL\"")
             + xdefinition (700111, "TWO_EDITIONS", "Twin Edition Box", "Korvel", "PROCESSOR", 9, "MANUFACTURER=\"Korvel\" OEM=\"Korvel Orrin\"")
             + xdefinition (700112, "ORRIN_AMP", "Orrin Amp", "Orrin Sound", "AMPLIFIER", 3, "MANUFACTURER=\"Orrin Sound\" OEM=\"Orrin\"")
             + xdefinition (700113, "HANVEL_BOX", "Hanvel Box", "Korvel", "PROCESSOR", 10, "MANUFACTURER=\"Korvel\" OEM=\"Hanvel\"")
             + xdefinition (700114, "CUSTOM", "Custom Device", "USER_DEFINED", "", 2, "OEM=\"Korvel\"")
             + xdefinition (700115, "DRAWN_TWIN", "Drawn Twin", "DRAWING_ELEMENTS", "", 3, "OEM=\"Korvel Orrin\"")
             + xdefinition (700116, "CHAMPION", "Champion Speaker", "Korvel", "SPEAKER", 0, korvel);
    }

    // Text Box precedes Line here but has the higher display order, so sorting shows in this
    // category too.
    inline String xsystemComponents()
    {
        return xdefinition (70100, "TEXT", "Text Box", "DRAWING_ELEMENTS", "", 2)
             + xdefinition (70101, "LINE", "Line", "DRAWING_ELEMENTS", "", 1)
             + xdefinition (70102, "PICTURE", "Picture", "IMAGE_ELEMENTS", "", 1)
             + xdefinition (70103, "SWITCH", "Network Switch", "Korvel", "NETWORK", 3, "MANUFACTURER=\"Korvel\"")
             + xdefinition (70104, "GENERIC_BOX", "Generic Box", "GENERIC", "", 4)
             + xdefinition (70105, "USER_BOX", "User Box", "USER_DEFINED", "", 1);
    }

    // The SIGNALS category holds an obsolete module beside a current one, and Secret is the only
    // entry of its hidden category.
    inline String xmodules()
    {
        return xdefinition (1, "MIXA", "Mixer A", "MIXERS", "", 3, "MANUFACTURER=\"Korvel\"")
             + xdefinition (2, "MIXB", "Mixer B", "MIXERS", "", 1, "MANUFACTURER=\"Korvel\"")
             + xdefinition (3, "CANCELLER", "Echo Canceller", "CONFERENCING", "", 1, "MANUFACTURER=\"Korvel\"")
             + xdefinition (4, "OLD_GAIN", "Old Gain", "SIGNALS", "", 1, "MANUFACTURER=\"Korvel\" OBSOLETE=\"TRUE\"")
             + xdefinition (5, "GAIN", "Gain", "SIGNALS", "", 2, "MANUFACTURER=\"Korvel\"")
             + xdefinition (6, "SECRET", "Secret", "HIDDEN", "", 1);
    }

    inline String xblocks()
    {
        return xdefinition (800100, "AND_GATE", "And Gate", "CTL_LOGICS", "", 1, "MANUFACTURER=\"Korvel\"")
             + xdefinition (800101, "SCRIPT", "Script", "CTL_SCRIPT", "", 1, "MANUFACTURER=\"Korvel\"");
    }

    // Answers a resource name with the matching table and writes its length to size. The signature
    // is what the loader in SetUp takes as a callback, so the two have to change together.
    inline const char* xprovide (const char* name, int& size)
    {
        // Being static, the map is built once, on the first call, and lives until the program
        // ends, so pointers into its strings stay valid after the return. Later calls reuse the
        // same text.
        static const std::map<std::string, std::string> tables {
            { "KorvelTaldorDeviceComponentConf_xml", XCardTest::xtable (xdevices()).toStdString() },
            { "KorvelSystemComponentConf_xml", XCardTest::xtable (xsystemComponents()).toStdString() },
            { "KorvelDSPComponentConf_xml", XCardTest::xtable (xmodules()).toStdString() },
            { "KorvelCTLComponentConf_xml", XCardTest::xtable (xblocks()).toStdString() },
            { "KorvelControlComponentConf_xml",
              XCardTest::xtable (xdefinition (112100, "VSLIDER", "Vertical Slider", "SLIDERS", "", 2)
                                 + xdefinition (112101, "TOGGLE", "Toggle", "TOGGLES", "", 1)).toStdString() },
            { "Korvel3rdPartyControlComponentConf_xml",
              XCardTest::xtable (xdefinition (115100, "PARTY_BUTTON", "Party Button", "3RD_PARTY_CONTROL", "", 1)).toStdString() },
            { "KorvelGenericControlComponentConf_xml",
              XCardTest::xtable (xdefinition (116100, "GENERIC_BUTTON", "Generic Button", "Lua Driver Control", "", 1)).toStdString() },
        };
        return XCardTest::xprovideFrom (tables, name, size);
    }

    //==============================================================================
    // The name of any palette item.
    inline String xname (TreeViewItem* item)
    {
        // A dynamic_cast of a null pointer gives null, so a null item falls through to the empty
        // name, as does an item of any other class.
        if (auto* branch = dynamic_cast<XTreeBranchItem*> (item))
            return branch->XgetItemName();
        if (auto* leaf = dynamic_cast<XTreeLeafItem*> (item))
            return leaf->XgetItemName();
        return {};
    }

    // Every item below `root` as one line, depth first: the names from the first level down,
    // joined by " > ".
    inline void xdumpInto (TreeViewItem* item, const String& path, StringArray& lines)
    {
        // A parent's line is added before those of its children, giving for example "Devices",
        // then "Devices > Korvel", then "Devices > Korvel > Amplifiers". The root's own name never
        // appears. The item must not be null; xdump checks that.
        for (int i = 0; i < item->getNumSubItems(); ++i)
        {
            auto* child = item->getSubItem (i);
            const String line = path.isEmpty() ? xname (child) : path + " > " + xname (child);
            lines.add (line);
            xdumpInto (child, line, lines);
        }
    }

    inline StringArray xdump (TreeViewItem* root)
    {
        StringArray lines;
        if (root != nullptr)
            xdumpInto (root, {}, lines);
        return lines;
    }

    // The lines of `dump` that start with `prefix`.
    inline StringArray xbelow (const StringArray& dump, const String& prefix)
    {
        StringArray lines;
        // This is a plain text comparison: "Devices > Korvel" matches that line itself and would
        // also match a sibling called "Korvel Two". Ending the prefix with " > " limits it to what
        // lies below.
        for (auto& line : dump)
            if (line.startsWith (prefix))
                lines.add (line);
        return lines;
    }

    // The child of `item` with that name, or null.
    inline TreeViewItem* xchild (TreeViewItem* item, const String& name)
    {
        // If siblings share a name, the first one wins. A null item ends the loop at once, which
        // lets xfind chain calls without checks.
        for (int i = 0; item != nullptr && i < item->getNumSubItems(); ++i)
            if (xname (item->getSubItem (i)) == name)
                return item->getSubItem (i);
        return nullptr;
    }

    // The item at that path of names below `root`, or null.
    inline TreeViewItem* xfind (TreeViewItem* root, const StringArray& path)
    {
        // Once a name is not found, root stays null through the remaining rounds. An empty path
        // returns the root itself.
        for (auto& name : path)
            root = xchild (root, name);
        return root;
    }

    // What dragging a leaf hands the receiver: its drag type and data object.
    struct XDragSeen
    {
        // A type of -1 with a null object means that nothing was handed over: the item was null or
        // its description held no recognised drag data.
        XDragAndDropType type = -1;
        void* object = nullptr;
    };

    inline XDragSeen xdragOf (TreeViewItem* item)
    {
        XDragSeen seen;
        if (item == nullptr)
            return seen;
        // The description is kept in a local variable so that whatever it holds stays alive while
        // data is read from it.
        const var description = item->getDragSourceDescription();
        if (auto* data = XDragAndDropData::XgetFromDescription (description))
        {
            seen.type = data->XgetDragType();
            seen.object = data->XgetDataObjectPtr();
        }
        return seen;
    }

    inline TreeView* xtreeView (Component& palette)
    {
        return GuiTestSupport::findChild<TreeView> (palette);
    }

    inline TreeViewItem* xroot (Component& palette)
    {
        auto* view = xtreeView (palette);
        return view != nullptr ? view->getRootItem() : nullptr;
    }

    /*  Loads the tables above, keeps the palette's settings and the edition, and puts them back
        after the test. */
    class XPaletteFixture : public testing::Test
    {
    protected:
        // Sets a known baseline before each test. The current state has to be saved before the
        // first setting is changed, or TearDown would put back the test's own values.
        void SetUp() override
        {
            XGUIConstant::XinitializeConstant();
            saved = std::make_unique<XPaletteSettings>();
            auto* settings = XSystemSetting::XgetInstance();
            settings->SUPER_USER = false;
            settings->REGION = 0;
            xclearTreeSettings();
            XOem::XsetOem (KorvelOemKorvel);
            // A failed load ends SetUp and gtest skips the test body, but it still calls TearDown.
            ASSERT_TRUE (XCardTest::xloadLibrariesQuietly (&xprovide));
        }

        void TearDown() override
        {
            // The palette goes before the libraries, because its tree items hand out pointers to
            // definitions that the libraries hold.
            palette.reset();
            XCardTest::xunloadLibraries();
            // Null when SetUp never got as far as saving, for instance when a derived fixture
            // stopped before calling this one.
            if (saved != nullptr)
                saved->xrestore();
        }

        static void xclearTreeSettings()    { XPaletteSettings::xsetTrees ({}); }

        // A new palette showing that tree.
        XComponentSelectionDisplay& xpalette (int tree)
        {
            // The old palette is destroyed before the new one is built. Without this line the
            // assignment below would construct the new one while the old still existed. Any
            // reference returned earlier is invalid from here on.
            palette.reset();
            palette = std::make_unique<XComponentSelectionDisplay>();
            palette->setSize (300, 400);
            palette->XsetSelectionTree ((KorvelSelectionPanelTreeItems) tree);
            return *palette;
        }

        // The tree shown by a new palette, as lines.
        StringArray xtree (int tree)
        {
            // This replaces the current palette too, so tree items taken from an earlier one must
            // not be used after the call. The lines returned are copies and stay valid.
            return xdump (xroot (xpalette (tree)));
        }

        // Owned here but open to derived fixtures, which have to unlink it from their own window
        // before it is reset.
        std::unique_ptr<XComponentSelectionDisplay> palette;

    private:
        std::unique_ptr<XPaletteSettings> saved;
    };
}
