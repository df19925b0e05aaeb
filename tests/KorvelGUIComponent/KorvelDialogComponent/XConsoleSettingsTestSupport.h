#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XOem.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XXMLReader.h"
#include "XConsoleDialogTestSupport.h"
#include <memory>

/*  What the tests of the designer's settings dialogs share: the settings they change kept before
    and put back after, a data folder of the test's own (so that the settings file written is the
    test's), the edition and the log level chosen by the test, and a look at the file written. */
namespace XConsoleSettingsTest
{
    class XConsoleSettingsFixture : public XConsoleDialogTest::XConsoleDialogFixture
    {
    protected:
        void SetUp() override
        {
            XConsoleDialogTest::XConsoleDialogFixture::SetUp();
            if (IsSkipped())
                return;
            auto* s = XSystemSetting::XgetInstance();
            saved = std::make_unique<XSaved>();
            saved->region = s->REGION;
            saved->language = s->LANGUAGE;
            saved->skipDante = s->SKIP_DANTE;
            saved->startUp = s->DISPLAY_STARTUP;
            saved->advance = s->advanceManagement;
            saved->offline = s->OFFLINE_TORANCE;
            saved->polling = s->DSP_3RD_PARTY_PERIODIC_READ;
            saved->simplify = s->CONSOLE_EDITING_SIMPLIFY_COUNT;
            saved->logToFile = s->LOG_TO_FILE.load();
            saved->dspDebug = s->LOG_DSP_DEBUG;
            saved->modified = s->settingsModified;
            saved->version = s->softwareVersion;
            saved->folder = s->systemDataFolder.XgetCopy();
            for (int i = 0; i < C_languageCount; ++i)
            {
                saved->fonts[i] = s->SELECTED_FONT_[i];
                saved->sizes[i] = s->FONT_SIZE_[i];
            }
            saved->edition = XOem::XgetOem();
            saved->level = XLogger::C_CurrentLogLevel.load();

            dataFolder = File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("console-settings", "");
            ASSERT_TRUE (dataFolder.createDirectory());
            s->systemDataFolder = dataFolder.getFullPathName();
            s->settingsModified = false;
            s->LANGUAGE = 0;
            XOem::XsetOem (KorvelOemKorvel);
        }

        void TearDown() override
        {
            XConsoleDialogTest::XConsoleDialogFixture::TearDown();
            if (saved == nullptr)
                return;
            auto* s = XSystemSetting::XgetInstance();
            s->REGION = saved->region;
            s->LANGUAGE = saved->language;
            s->SKIP_DANTE = saved->skipDante;
            s->DISPLAY_STARTUP = saved->startUp;
            s->advanceManagement = saved->advance;
            s->OFFLINE_TORANCE = saved->offline;
            s->DSP_3RD_PARTY_PERIODIC_READ = saved->polling;
            s->CONSOLE_EDITING_SIMPLIFY_COUNT = saved->simplify;
            s->LOG_TO_FILE = saved->logToFile;
            s->LOG_DSP_DEBUG = saved->dspDebug;
            s->settingsModified = saved->modified;
            s->softwareVersion = saved->version;
            s->systemDataFolder = saved->folder;
            for (int i = 0; i < C_languageCount; ++i)
            {
                s->SELECTED_FONT_[i] = saved->fonts[i];
                s->FONT_SIZE_[i] = saved->sizes[i];
            }
            XOem::XsetOem (saved->edition);
            XLogger::C_CurrentLogLevel = saved->level;
            dataFolder.deleteRecursively();
        }

        File xsettingsFile() const    { return dataFolder.getChildFile (XSystemSetting::C_settingsFileName); }

        // The attribute as the written settings file holds it; "(missing)" without the attribute
        // or the file.
        String xsavedAttribute (const String& name) const
        {
            String error;
            const auto root = XXMLReader::XparseFile (xsettingsFile(), error);
            auto* element = root != nullptr ? root->getChildByName (XSystemSetting::C_settingsElementName) : nullptr;
            return element != nullptr ? element->getStringAttribute (name, "(missing)") : String ("(missing)");
        }

        // A switch as the written settings file holds it: "TRUE", "FALSE" (written as no
        // attribute), or "(no file)".
        String xsavedFlag (const String& name) const
        {
            if (! xsettingsFile().existsAsFile())
                return "(no file)";
            return xsavedAttribute (name) == "TRUE" ? "TRUE" : "FALSE";
        }

        // Points the data folder below a plain file, where no settings file can be written.
        void xmakeDataFolderUnwritable()
        {
            const auto blocker = dataFolder.getChildFile ("not-a-folder");
            ASSERT_TRUE (blocker.replaceWithText ("x"));
            XSystemSetting::XgetInstance()->systemDataFolder = blocker.getChildFile ("data").getFullPathName();
        }

        void xrestoreDataFolder()    { XSystemSetting::XgetInstance()->systemDataFolder = dataFolder.getFullPathName(); }

        // A real X click at the centre of the component, and whatever it posted handled. The
        // pointer is put beside the spot first: a synchronous move to where the pointer already is
        // would wait for a motion that never comes.
        static void xclick (Component& component)
        {
            ASSERT_TRUE (component.isShowing());
            const auto centre = component.getScreenBounds().getCentre();
            ASSERT_TRUE (GuiTestSupport::runXdotool ({ "mousemove", String (centre.x + 1), String (centre.y + 1) }));
            ASSERT_TRUE (GuiTestSupport::xdotoolClickAt (centre));
            GuiTestSupport::pumpPosted();
        }

        // Chooses a list's item as its menu does.
        static void xchoose (ComboBox& list, int itemID)
        {
            list.setSelectedId (itemID, sendNotificationSync);
            GuiTestSupport::pumpPosted();
        }

        // "text=ID" for each item, blank-separated.
        static String xitems (const ComboBox& list)
        {
            StringArray items;
            for (int i = 0; i < list.getNumItems(); ++i)
                items.add (list.getItemText (i) + "=" + String (list.getItemId (i)));
            return items.joinIntoString (" ");
        }

        // How many pixels of the screenshot, inside the component's area (its own coordinates),
        // are clearly red.
        static int xredPixels (const Image& shot, Component& component, Rectangle<int> area)
        {
            int count = 0;
            const auto onScreen = component.localAreaToGlobal (area);
            for (int y = onScreen.getY(); y < onScreen.getBottom(); ++y)
                for (int x = onScreen.getX(); x < onScreen.getRight(); ++x)
                {
                    const Colour c (GuiTestSupport::pixelAt (shot, x, y));
                    if (c.getRed() > 180 && c.getGreen() < 90 && c.getBlue() < 90)
                        ++count;
                }
            return count;
        }

        static uint32 xpixel (const Image& shot, Component& component, Point<int> point)
        {
            const auto onScreen = component.localPointToGlobal (point);
            return GuiTestSupport::pixelAt (shot, onScreen.x, onScreen.y);
        }

        static Image xscreenshot (const String& name)    { return GuiTestSupport::loadScreenshot (GuiTestSupport::screenshot (name)); }

        File dataFolder;

    private:
        struct XSaved
        {
            int region, language;
            bool skipDante, startUp, advance;
            int offline, polling, simplify;
            bool logToFile, dspDebug, modified;
            String version, folder;
            String fonts[C_languageCount];
            KorvelGUIFontSize sizes[C_languageCount];
            KorvelOemID edition;
            int level;
        };
        std::unique_ptr<XSaved> saved;
    };
}
