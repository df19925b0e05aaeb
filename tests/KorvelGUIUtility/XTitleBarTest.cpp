#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XObjectDefinitionLibrary.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelUtility/KorvelGUIUtility/XLuaEditorTitleBar.h"
#include "KorvelUtility/KorvelGUIUtility/XProjectTitleBar.h"
#include "KorvelUtility/KorvelGUIUtility/XTabSelectionTitleBar.h"
#include "KorvelUtility/KorvelGUIUtility/XTitleBar.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XSystemSetting.h"
#include "support/GuiTestSupport.h"
#include <gtest/gtest.h>

namespace
{
    // Writes down what the bar reports, in order.
    class RecordingTitleBarListener : public XTitleBarListener
    {
    public:
        void XtitleDragStartHandler() override                 { events.add ("drag start"); }
        void XtitleDragEndHandler() override                   { events.add ("drag end"); }
        void XtitleDragEventHandler (int dx, int dy) override  { events.add ("drag " + String (dx) + "," + String (dy)); }
        void XtitleDoubleClickedHandler() override             { events.add ("double click"); }
        void XtitleSelectedHandler() override                  { events.add ("selected"); }
        void XtitleButtonActionHandler (int button) override   { events.add ("button " + String (button)); }
        void XtitleComboBoxActionHandler (int itemId) override { events.add ("combo " + String (itemId)); }
        void XtitleZoomScaleChangedHandler (double scale) override { events.add ("zoom " + String (scale, 2)); }

        StringArray events;
    };

    MouseEvent mouseEvent (Component& component, ModifierKeys mods, Point<float> position, Point<float> downPosition)
    {
        return MouseEvent (Desktop::getInstance().getMainMouseSource(), position, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                           &component, &component, Time::getCurrentTime(), downPosition, Time::getCurrentTime(), 1, true);
    }

    class XTitleBarTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            settings = XSystemSetting::XgetInstance();
            savedNoNetwork = settings->noNetworkMode;
        }

        void TearDown() override
        {
            settings->noNetworkMode = savedNoNetwork;
            XObjectDefinitionLibrary::XsetResourceProvider (nullptr);
            GuiTestSupport::pumpMessages (10);
        }

        XSystemSetting* settings = nullptr;
        bool savedNoNetwork = false;
    };

    const char* noResource (const char*, int& size)
    {
        size = 0;
        return nullptr;
    }
}

TEST_F (XTitleBarTest, ButtonsLineUpFromTheRightWithTheSliderBeforeThem)
{
    XTitleBar bar;
    bar.setSize (300, 15);
    for (auto kind : { KorvelTitleBarClose, KorvelTitleBarMaximize, KorvelTitleBarMinimize })
        bar.XshowButton (kind);
    bar.XreorderTitleBarButtons();

    EXPECT_EQ (bar.XgetButton (KorvelTitleBarClose)->getBounds(), Rectangle<int> (286, 1, 13, 13));
    EXPECT_EQ (bar.XgetButton (KorvelTitleBarMaximize)->getBounds(), Rectangle<int> (272, 1, 13, 13));
    EXPECT_EQ (bar.XgetButton (KorvelTitleBarMinimize)->getBounds(), Rectangle<int> (258, 1, 13, 13));

    bar.XshowSlider();
    bar.XreorderTitleBarButtons();
    EXPECT_EQ (bar.XgetSlider()->getBounds(), Rectangle<int> (187, 1, 70, 10));

    // A narrow bar: the slider starts at 40 and gives up what it lacks.
    XTitleBar narrow;
    narrow.setSize (150, 15);
    for (auto kind : { 0, 1, 2, 4, 6, 8, 9 })
        narrow.XshowButton (static_cast<KorvelTitleBarButtons> (kind));
    narrow.XshowSlider();
    narrow.XreorderTitleBarButtons();
    EXPECT_EQ (narrow.XgetSlider()->getBounds(), Rectangle<int> (40, 1, 11, 10));

    // A hidden button leaves its place to the next one.
    bar.XhideButton (KorvelTitleBarClose);
    bar.XreorderTitleBarButtons();
    EXPECT_FALSE (bar.XgetButton (KorvelTitleBarClose)->isVisible());
    EXPECT_EQ (bar.XgetButton (KorvelTitleBarMaximize)->getX(), 286);
}

TEST_F (XTitleBarTest, KindsWithoutPictureHaveNoButton)
{
    XTitleBar bar;
    bar.XshowAllButtons();
    for (int kind = 0; kind < KorvelTitleBarButtonCount; ++kind)
    {
        const bool expected = kind != KorvelTitleBarNoButton && kind != KorvelTitleBarOnline;
        EXPECT_EQ (bar.XgetButton (static_cast<KorvelTitleBarButtons> (kind)) != nullptr, expected) << kind;
    }

    XObjectDefinitionLibrary::XsetResourceProvider (&noResource);
    XTitleBar withoutPictures;
    withoutPictures.XshowButton (KorvelTitleBarClose);
    EXPECT_EQ (withoutPictures.XgetButton (KorvelTitleBarClose), nullptr);
    EXPECT_EQ (withoutPictures.getNumChildComponents(), 0);
}

TEST_F (XTitleBarTest, SliderScaleIsClampedAndReachesListenersAfterTheCall)
{
    XTitleBar bar;
    RecordingTitleBarListener listener;
    bar.XaddTitleBarListener (&listener);

    const struct { double given, stored; } cases[] = { { 1.5, 1.0 }, { 0.1, 0.3 }, { 0.55, 0.55 } };
    for (const auto& c : cases)
    {
        bar.XsetSliderScale (c.given);
        EXPECT_DOUBLE_EQ (bar.XgetSliderScale(), c.stored) << c.given;
    }
    EXPECT_TRUE (listener.events.isEmpty());

    bar.XshowSlider();
    EXPECT_DOUBLE_EQ (bar.XgetSliderScale(), 1.0);
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return listener.events.size() == 1; }));
    EXPECT_EQ (listener.events[0], "zoom 1.00");

    bar.XsetSliderScale (0.1);
    EXPECT_TRUE (listener.events.size() == 1);
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return listener.events.size() == 2; }));
    EXPECT_EQ (listener.events[1], "zoom 0.30");
    bar.XremoveTitleBarListener (&listener);
}

TEST_F (XTitleBarTest, LeftPressSelectsAndDragsOtherButtonsDoNothing)
{
    XTitleBar bar;
    bar.setSize (300, 15);
    RecordingTitleBarListener listener;
    bar.XaddTitleBarListener (&listener);
    bar.XaddTitleBarListener (&listener);
    bar.XaddTitleBarListener (nullptr);

    const ModifierKeys right (ModifierKeys::rightButtonModifier), left (ModifierKeys::leftButtonModifier);
    bar.mouseDown (mouseEvent (bar, right, { 5, 5 }, { 5, 5 }));
    bar.mouseDrag (mouseEvent (bar, right, { 9, 5 }, { 5, 5 }));
    bar.mouseUp (mouseEvent (bar, right, { 9, 5 }, { 5, 5 }));
    EXPECT_TRUE (listener.events.isEmpty());
    EXPECT_FALSE (bar.XisSelected());

    bar.mouseDown (mouseEvent (bar, left, { 5, 5 }, { 5, 5 }));
    bar.mouseDrag (mouseEvent (bar, left, { 12, 2 }, { 5, 5 }));
    bar.mouseUp (mouseEvent (bar, left, { 12, 2 }, { 5, 5 }));
    EXPECT_EQ (listener.events, StringArray ({ "selected", "drag start", "drag 7,-3", "drag end" }));
    EXPECT_TRUE (bar.XisSelected());

    // The project and script-driver bars take no presses at all.
    XProjectTitleBar project;
    project.XaddTitleBarListener (&listener);
    listener.events.clear();
    project.mouseDown (mouseEvent (project, left, { 5, 5 }, { 5, 5 }));
    XLuaEditorTitleBar driver;
    driver.XaddTitleBarListener (&listener);
    driver.mouseDown (mouseEvent (driver, left, { 5, 5 }, { 5, 5 }));
    EXPECT_TRUE (listener.events.isEmpty());
}

TEST_F (XTitleBarTest, ButtonsReportTheirKindAndStrangersAreLogged)
{
    XTitleBar bar;
    RecordingTitleBarListener listener;
    bar.XaddTitleBarListener (&listener);
    bar.XshowButton (KorvelTitleBarMute);
    bar.XgetButton (KorvelTitleBarMute)->triggerClick();
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return listener.events.size() == 1; }));
    EXPECT_EQ (listener.events[0], "button 6");

    TextButton stranger;
    XLogCapture log;
    bar.buttonClicked (&stranger);
    EXPECT_EQ (log.XcountErrorLines ("XTitleBar::buttonClicked: Unknown Button clicked!"), 1);
    EXPECT_EQ (listener.events.size(), 1);
}

TEST_F (XTitleBarTest, PresetItemsListOnlyThePresentEntries)
{
    XProjectTitleBar bar;
    RecordingTitleBarListener listener;
    bar.XaddTitleBarListener (&listener);
    // The selection made at construction arrives later and turns into "no active preset".
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return listener.events.size() == 1; }));
    EXPECT_EQ (listener.events[0], "combo 201");
    EXPECT_EQ (bar.XgetCurrentPresetNumber(), 200);

    String names[200];
    String* items[200] = {};
    names[2] = "Morning";
    names[5] = "Evening";
    names[7] = "";
    items[2] = &names[2];
    items[5] = &names[5];
    items[7] = &names[7];
    bar.XsetPresetItems (items, 2);

    auto& combo = bar.XgetPresetComboBox();
    ASSERT_EQ (combo.getNumItems(), 3);
    const struct { int id; String text; } expected[] = {
        { 201, XLabelText::XgetLabel (317) }, { 3, "(3) - Morning" }, { 6, "(6) - Evening" },
    };
    for (int index = 0; index < 3; ++index)
    {
        EXPECT_EQ (combo.getItemId (index), expected[index].id);
        EXPECT_EQ (combo.getItemText (index), expected[index].text);
    }
    EXPECT_EQ (bar.XgetCurrentPresetNumber(), 2);
    GuiTestSupport::pumpMessages (50);
    EXPECT_EQ (listener.events.size(), 1);   // the selection already matched

    bar.XsetCurrentPresetNumber (5);
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return listener.events.size() == 2; }));
    EXPECT_EQ (listener.events[1], "combo 6");

    String* none[200] = {};
    bar.XsetPresetItems (none, 0);
    EXPECT_EQ (combo.getNumItems(), 1);
    EXPECT_EQ (combo.getItemText (0), "No Preset Defined");
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return listener.events.size() == 3; }));
    EXPECT_EQ (listener.events[2], "combo 201");
    EXPECT_EQ (bar.XgetCurrentPresetNumber(), 200);
}

TEST_F (XTitleBarTest, MuteAndTileButtonsTakeTurns)
{
    XProjectTitleBar bar;
    bar.setSize (600, 30);
    auto isShown = [&bar] (KorvelTitleBarButtons kind) { return bar.XgetPartButton (kind)->getParentComponent() == &bar; };

    const struct { KorvelTitleBarButtons shown, removed; } cases[] = {
        { KorvelTitleBarMute, KorvelTitleBarUnmute }, { KorvelTitleBarUnmute, KorvelTitleBarMute },
        { KorvelTitleBarTile, KorvelTitleBarResumeFromTile }, { KorvelTitleBarResumeFromTile, KorvelTitleBarTile },
    };
    for (const auto& c : cases)
    {
        bar.XshowButton (c.shown);
        EXPECT_TRUE (isShown (c.shown)) << c.shown;
        EXPECT_FALSE (isShown (c.removed)) << c.shown;
    }

    // Close at the right end, then save and resume-from-tile to its left.
    bar.XshowButton (KorvelTitleBarSave);
    EXPECT_EQ (bar.XgetPartButton (KorvelTitleBarClose)->getBounds(), Rectangle<int> (583, 2, 15, 15));
    EXPECT_EQ (bar.XgetPartButton (KorvelTitleBarSave)->getBounds(), Rectangle<int> (556, 2, 25, 25));
    EXPECT_EQ (bar.XgetPartButton (KorvelTitleBarResumeFromTile)->getBounds(), Rectangle<int> (531, 2, 25, 25));
    bar.XhideButton (KorvelTitleBarSave);
    EXPECT_FALSE (isShown (KorvelTitleBarSave));
}

TEST_F (XTitleBarTest, OnlineButtonsFollowTheStateAndTheNoNetworkFlag)
{
    settings->noNetworkMode = false;
    {
        XProjectTitleBar project;
        XLuaEditorTitleBar driver;
        EXPECT_EQ (project.XgetOnlineButton().getParentComponent(), &project);
        EXPECT_EQ (driver.XgetTestingButton().getParentComponent(), &driver);

        project.XsetOnlineState (true);
        EXPECT_EQ (project.XgetOnlineButton().findColour (TextButton::buttonColourId), Colours::lightblue);
        EXPECT_EQ (project.XgetOnlineButton().getButtonText(), XLabelText::XgetLabel (175));
        EXPECT_EQ (project.XgetStateLabel().getText(), XLabelText::XgetLabel (313));
        EXPECT_EQ (project.XgetStateLabel().findColour (Label::backgroundColourId), Colours::red);
        project.XsetOnlineState (false);
        EXPECT_EQ (project.XgetOnlineButton().findColour (TextButton::buttonColourId), Colours::red);
        EXPECT_EQ (project.XgetStateLabel().getText(), "Design Mode");

        EXPECT_EQ (driver.XgetTestingButton().getButtonText(), "Start Testing Mode");
        EXPECT_EQ (driver.XgetStateLabel().getText(), "Driver Design Mode");
        driver.XsetOnlineState (true);
        EXPECT_EQ (driver.XgetTestingButton().getButtonText(), "Stop Testing Mode");

        RecordingTitleBarListener listener;
        project.XaddTitleBarListener (&listener);
        project.XgetOnlineButton().triggerClick();
        driver.XaddTitleBarListener (&listener);
        driver.XgetPartButton (KorvelTitleBarClose)->triggerClick();
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return listener.events.size() >= 3; }));
        EXPECT_TRUE (listener.events.contains ("button 12"));
        EXPECT_TRUE (listener.events.contains ("button 0"));
    }

    settings->noNetworkMode = true;
    XProjectTitleBar project;
    XLuaEditorTitleBar driver;
    EXPECT_EQ (project.XgetOnlineButton().getParentComponent(), nullptr);
    EXPECT_EQ (driver.XgetTestingButton().getParentComponent(), nullptr);
}

TEST_F (XTitleBarTest, TabBarReportsTheSelectedTab)
{
    Array<String> names { "Devices", "Controls" };
    XTabSelectionTitleBar bar (names, 24, Colours::lightgrey);
    struct Recorder : XTabSelectionTitleBarListener
    {
        void XtitleBarSelectionChanged (int index, const String& name) override { seen.add (String (index) + " " + name); }
        StringArray seen;
    } recorder;
    bar.XaddSelectionListener (&recorder);
    bar.XaddSelectionListener (&recorder);

    bar.setCurrentTabIndex (1);
    EXPECT_EQ (recorder.seen, StringArray ({ "1 Controls" }));
    EXPECT_EQ (bar.XgetCurrentTabIndex(), 1);
    EXPECT_EQ (bar.getTabBarDepth(), 24);
}

namespace
{
    // The three kinds of bar of the designer's workspace, stacked on one page.
    class TitleBarPage : public Component
    {
    public:
        TitleBarPage()
        {
            Colour blue (Colours::steelblue);
            selectedBar.XsetTitleBarColour (blue);
            unselectedBar.XsetTitleBarColour (blue);
            selectedBar.XsetTitleName ("Selected panel");
            unselectedBar.XsetTitleName ("Unselected panel");
            selectedBar.XsetSelectState (true);
            for (auto* bar : { &selectedBar, &unselectedBar })
            {
                for (auto kind : { KorvelTitleBarClose, KorvelTitleBarMaximize, KorvelTitleBarMinimize })
                    bar->XshowButton (kind);
                bar->XshowSlider();
            }
            project.XsetTitleName ("Demo project");
            project.XsetOnlineState (false);
            project.XshowButton (KorvelTitleBarSave);
            project.XshowButton (KorvelTitleBarMute);
            driver.XsetOnlineState (true);
            for (Component* bar : std::initializer_list<Component*> { &selectedBar, &unselectedBar, &project, &driver })
                addAndMakeVisible (bar);
            setSize (700, 150);
        }

        void resized() override
        {
            selectedBar.setBounds (0, 0, 700, 15);
            unselectedBar.setBounds (0, 20, 700, 15);
            project.setBounds (0, 40, 700, 30);
            driver.setBounds (0, 80, 700, 30);
            selectedBar.XreorderTitleBarButtons();
            unselectedBar.XreorderTitleBarButtons();
        }

        XTitleBar selectedBar, unselectedBar;
        XProjectTitleBar project;
        XLuaEditorTitleBar driver;
    };
}

TEST_F (XTitleBarTest, ScreenshotShowsUnselectedBarsPalerThanSelectedOnes)
{
    PALVET_REQUIRE_DISPLAY();
    settings->noNetworkMode = false;
    TitleBarPage page;
    page.setTopLeftPosition (40, 300);
    page.addToDesktop (ComponentPeer::windowIsTemporary);
    page.setVisible (true);
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return page.isShowing(); }));
    GuiTestSupport::pumpMessages (50);

    const File shot = GuiTestSupport::screenshot ("title-bars");
    ASSERT_TRUE (shot.existsAsFile()) << shot.getFullPathName();
    const Image display = GuiTestSupport::loadScreenshot (shot);
    ASSERT_TRUE (display.isValid());

    const auto origin = page.getScreenPosition();
    auto brightness = [&] (int x, int y)
    {
        const Colour c (GuiTestSupport::pixelAt (display, origin.x + x, origin.y + y));
        return c.getRed() + c.getGreen() + c.getBlue();
    };
    // A point of plain bar right of the title and left of the slider.
    EXPECT_EQ (GuiTestSupport::pixelAt (display, origin.x + 450, origin.y + 7), Colours::steelblue.getARGB());
    EXPECT_GT (brightness (450, 27), brightness (450, 7));
    // The project bar's field is white offline, the driver bar's pink in testing mode.
    const int fieldX = static_cast<int> (700 * 0.18) + 5;
    EXPECT_EQ (GuiTestSupport::pixelAt (display, origin.x + fieldX, origin.y + 40 + 15), 0xffffffffu);
    EXPECT_EQ (GuiTestSupport::pixelAt (display, origin.x + fieldX, origin.y + 80 + 15), Colours::pink.getARGB());
}
