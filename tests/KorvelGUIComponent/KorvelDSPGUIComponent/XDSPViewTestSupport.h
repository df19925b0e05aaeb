#pragma once

#include "KorvelGUIComponent/KorvelBaseGUIComponent/XSchematicViewTestSupport.h"
#include "KorvelDataModel/KorvelDSP/XDSPModuleComponent.h"
#include "KorvelDataModel/KorvelDSP/XDSPPhysicalIOCardComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XControlDialogProvider.h"
#include "KorvelGUIComponent/KorvelDSPGUIComponent/XGUIDSPIO.h"
#include "KorvelGUIComponent/KorvelDSPGUIComponent/XGUIDSPLink.h"
#include "KorvelGUIComponent/KorvelDSPGUIComponent/XGUIDSPModuleComponent.h"
#include "KorvelUtility/XFileChooserBox.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelGUIComponent/XControlViewTestSupport.h"
#include "support/FakeProjectContainer.h"

/*  The DSP schematic views in the schematic test editor: real DSP modules and cards made by the
    factory from the embedded definition tables, inside a project whose preset list the tests
    name, with file choosers and the new-preset dialog answered by script. */
namespace XDSPViewTest
{
    using namespace XSchematicViewTest;

    // The project the editor shows: the modules are its children, so they find its presets.
    constexpr KorvelObjectID C_projectID = 6167301;

    // Module and card definitions of the embedded table.
    constexpr KorvelObjectID C_gainID = 5;
    constexpr KorvelObjectID C_peqID = 8;
    constexpr KorvelObjectID C_firID = 65;
    constexpr KorvelObjectID C_audioInputModuleID = 116;     // physical audio in, DSP audio out
    constexpr KorvelObjectID C_feedbackID = 64000;
    constexpr KorvelObjectID C_networkInputModuleID = 137;

    // Answers file choosers with the file a test names, and writes down what it was asked.
    class XChooserScript : public XFileChooserResponder
    {
    public:
        File XrespondToFileChooser (KorvelFileChooserKind kind, const String& title, const File& folder,
                                    const String& pattern) override
        {
            asked.add (String ((int) kind) + "|" + title + "|" + pattern);
            folders.add (folder.getFullPathName());
            return answer;
        }

        File answer;
        StringArray asked, folders;
    };

    class XDSPViewFixture : public XSchematicViewFixture
    {
    protected:
        void SetUp() override
        {
            XSchematicViewFixture::SetUp();
            ASSERT_TRUE (xloadLibraries());
            xextraMaker() = [] (KorvelObjectID id, const void*, KorvelObjectID&, bool&, bool&) -> XBaseObject*
            {
                if (id != C_projectID)
                    return nullptr;
                auto* project = new korveltest::FakeProjectContainer();
                project->XinitContainerChecker (true, true);
                return project;
            };
            XFileChooserBox::XsetResponder (&chooser);
            XControlDialogProvider::XsetInstance (&dialogs);
            files = File::createTempFile ("dsp-views");
            files.createDirectory();
            savedDataFolder = XSystemSetting::XgetInstance()->systemDataFolder;
            XSystemSetting::XgetInstance()->systemDataFolder = files.getChildFile ("data").getFullPathName();
            files.getChildFile ("data").createDirectory();
            savedBrowseFolder = XSystemSetting::XgetInstance()->lastBrowsedFolder;
        }

        void TearDown() override
        {
            XSchematicViewFixture::TearDown();
            XControlDialogProvider::XsetInstance (nullptr);
            XFileChooserBox::XsetResponder (nullptr);
            XSystemSetting::XgetInstance()->systemDataFolder = savedDataFolder;
            XSystemSetting::XgetInstance()->lastBrowsedFolder = savedBrowseFolder;
            files.deleteRecursively();
        }

        korveltest::FakeProjectContainer& xproject()
        {
            return dynamic_cast<korveltest::FakeProjectContainer&> (xcontainer (C_projectID));
        }

        // A DSP module of the embedded table in the project, with `groups` input groups (a
        // channel each) when given.
        template <typename Model = XDSPModuleComponent>
        Model& xaddModule (KorvelObjectID id, Rectangle<int> area, int groups = 0, const String& name = "Module")
        {
            xproject();
            auto& module = xaddModel<Model> (id, area, name);
            if (groups > 0)
                module.XsetNumberOfInGroup (groups);
            return module;
        }

        // A card of the embedded table, read from its element as a schematic file holds it and
        // then added to the project.
        XDSPPhysicalIOCardComponent& xaddCard (KorvelObjectID id, Rectangle<int> area, int slot, int points,
                                               const String& nameOverride = {})
        {
            auto& project = xproject();
            std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (id, dynamic_cast<XBaseObject*> (&project), nullptr));
            auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (made.get());
            if (card == nullptr)
                throw std::runtime_error ("no card made for " + std::to_string (id));
            const auto element = XModelTest::xparse ("<COMPONENT NAME=\"Card\" X=\"" + String (area.getX()) + "\" Y=\"" + String (area.getY())
                                                     + "\" WIDTH=\"" + String (area.getWidth()) + "\" HEIGHT=\"" + String (area.getHeight())
                                                     + "\" Slot=\"" + String (slot) + "\" PointsPerCard=\"" + String (points)
                                                     + "\" NameOverride=\"" + nameOverride + "\"/>");
            EXPECT_TRUE (element != nullptr && card->XloadXMLAttribute (element.get()));
            card->XsetCardSlotNumber ((unsigned int) slot, (unsigned int) points);
            // The element gave the count without the points; a file's groups make them.
            card->XsetNumberOfInGroup (points);
            card->XsetComponentPosition (area.getX(), area.getY());
            card->XsetComponentSize (area.getWidth(), area.getHeight());
            project.XaddChild (made.release());
            return *card;
        }

        template <typename View = XGUIDSPModuleComponent>
        View& xmoduleView (XComponent& model)
        {
            auto* view = xview<View> (model);
            if (view == nullptr)
            {
                auto* other = xview<XGUIComponent> (model);
                throw std::runtime_error (std::string ("no view of the wanted kind for component ") + std::to_string (model.XgetComponentID())
                                          + ", found " + (other != nullptr ? typeid (*other).name() : "none"));
            }
            return *view;
        }

        // The items of a menu and its submenus, by item number.
        struct XItem
        {
            String text;
            bool enabled = false;
            bool ticked = false;
        };
        static std::map<int, XItem> xitems (const PopupMenu& menu)
        {
            std::map<int, XItem> items;
            for (PopupMenu::MenuItemIterator it (menu, true); it.next();)
            {
                const auto& item = it.getItem();
                if (item.itemID != 0)
                    items[item.itemID] = { item.text, item.isEnabled, item.isTicked };
            }
            return items;
        }
        static std::map<int, XItem> xmenuOf (XGUIDSPModuleComponent& view)
        {
            PopupMenu menu;
            EXPECT_TRUE (view.XpreparePopup (&menu));
            return xitems (menu);
        }

        // The colour over `background` of a colour with alpha, as the software renderer blends.
        static bool xnear (uint32 pixel, Colour expected, int tolerance = 3)
        {
            const Colour p (pixel);
            return std::abs (p.getRed() - expected.getRed()) <= tolerance && std::abs (p.getGreen() - expected.getGreen()) <= tolerance
                && std::abs (p.getBlue() - expected.getBlue()) <= tolerance;
        }
        static Colour xover (Colour colour, uint32 background)
        {
            return Colour (background).withAlpha (1.0f).overlaidWith (colour);
        }

        XChooserScript chooser;
        XControlViewTest::XFakeDialogs dialogs;
        File files;
        String savedDataFolder;
        File savedBrowseFolder;
    };
}
