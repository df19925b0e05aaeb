#include "XLuaDriverEditorTestSupport.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include <atomic>
#include <functional>
#include <thread>

/*  The script page of a Lua driver as the designer meets it: the script typed with real keys,
    Apply and Clear pressed with the real pointer, the page laid out for editing and for a
    running driver, and the console text handed in from another thread. */
namespace XLuaDriverEditorTest
{
    // Writes down what the page asks of its host.
    class XRecordingScriptListener : public XLuaDriverScriptEditorListener
    {
    public:
        bool XscriptApplied (String& script) override
        {
            calls.add ("applied " + script);
            if (whileApplying)
                whileApplying();
            return runs;
        }
        void XconsoleLogClear() override                 { calls.add ("clear"); }
        StringArray calls;
        bool runs = true;                       // what the host answers: whether the script runs
        std::function<void()> whileApplying;    // stands for what a box's nested loop may do
    };

    class XLuaDriverScriptEditorTest : public XLuaDriverEditorFixture
    {
    protected:
        XLuaDriverScriptEditor& xpage (XLuaDriverContainer& document, int width = 620, int height = 700)
        {
            document.XsetScriptBody (C_script);
            document.XsetModifiedState (false);
            return xshowEditor<XLuaDriverScriptEditor> (document, XLuaDriverContainer::C_scriptEditorObjectID, width, height);
        }

        // The page in run-time mode, with the host as its listener.
        XLuaDriverScriptEditor& xrunTimePage (XLuaDriverContainer& document, XLuaDriverScriptEditorListener& host)
        {
            auto& page = xpage (document);
            page.XaddScriptListener (&host);
            page.XsetGUIContainerMode (KorvelGUIRunTimeMode);
            GuiTestSupport::pumpMessages (30);
            return page;
        }

        // Types at the start of the script with real keys.
        bool xtypeScript (XLuaDriverScriptEditor& page, const String& text)
        {
            page.XgetScriptView().moveCaretToTop (false);
            return xtypeIn (page.XgetScriptView(), text, {}, false);
        }

        static constexpr const char* C_script = "function LuaDriverInitialization (id, ip, parameters)\nend\n";
    };
}

using namespace XLuaDriverEditorTest;

// In editing mode every typed character is in the document at once; Apply, Clear and the
// console are hidden.
TEST_F (XLuaDriverScriptEditorTest, EditingWritesTheScriptAtOnce)
{
    auto& document = xdocument();
    auto& page = xpage (document);
    EXPECT_EQ (page.XgetScriptDocument().getAllContent(), C_script);
    EXPECT_FALSE (document.XisModified());
    EXPECT_FALSE (page.XgetApplyButton().isVisible());
    EXPECT_FALSE (page.XgetClearButton().isVisible());
    EXPECT_FALSE (page.XgetConsoleView().isVisible());
    EXPECT_FALSE (page.XgetConsoleCaption().isVisible());

    ASSERT_TRUE (xtypeScript (page, "x"));
    EXPECT_EQ (document.XgetScriptBody(), String ("x") + C_script);
    EXPECT_TRUE (document.XisModified());
    ASSERT_TRUE (xtypeScript (page, "y"));
    EXPECT_EQ (document.XgetScriptBody(), String ("yx") + C_script);
    EXPECT_FALSE (page.XisOnlineModifiedScript());

    // Filling from the document is no edit.
    document.XsetScriptBody ("-- other\n");
    document.XsetModifiedState (false);
    page.XupdateUIWithContainer();
    EXPECT_EQ (page.XgetScriptDocument().getAllContent(), "-- other\n");
    EXPECT_FALSE (document.XisModified());
}

// In run-time mode an edit enables Apply; Apply gives the whole script to each listener once
// (one registered twice counts once) and disables itself; the document is not written until the
// host keeps the edits; Clear asks each listener to clear the console.
TEST_F (XLuaDriverScriptEditorTest, RunTimeApplyCallsEachListenerOnce)
{
    auto& document = xdocument();
    auto& page = xpage (document);
    XRecordingScriptListener first, second;
    page.XaddScriptListener (&first);
    page.XaddScriptListener (&second);
    page.XaddScriptListener (&first);
    page.XaddScriptListener (nullptr);
    page.XsetGUIContainerMode (KorvelGUIRunTimeMode);
    GuiTestSupport::pumpMessages (30);
    EXPECT_TRUE (page.XgetApplyButton().isVisible());
    EXPECT_FALSE (page.XgetApplyButton().isEnabled());
    EXPECT_TRUE (page.XgetClearButton().isVisible());

    ASSERT_TRUE (xtypeScript (page, "z"));
    EXPECT_TRUE (page.XisOnlineModifiedScript());
    EXPECT_TRUE (page.XisScriptModified());
    EXPECT_TRUE (page.XgetApplyButton().isEnabled());
    EXPECT_EQ (document.XgetScriptBody(), C_script);
    EXPECT_FALSE (document.XisModified());

    ASSERT_TRUE (xpress (page.XgetApplyButton()));
    const String applied = "applied z" + String (C_script);
    EXPECT_EQ (first.calls, StringArray (applied));
    EXPECT_EQ (second.calls, StringArray (applied));
    EXPECT_FALSE (page.XgetApplyButton().isEnabled());
    EXPECT_FALSE (page.XisScriptModified());
    EXPECT_EQ (document.XgetScriptBody(), C_script);

    // A second press before the next edit does nothing.
    page.buttonClicked (&page.XgetApplyButton());
    EXPECT_EQ (first.calls.size(), 1);

    ASSERT_TRUE (xpress (page.XgetClearButton()));
    EXPECT_EQ (first.calls, StringArray (applied, "clear"));
    EXPECT_EQ (second.calls, StringArray (applied, "clear"));

    // Keeping the edits writes them; filling again after more edits puts the document's back.
    page.XapplyScriptToContainer();
    EXPECT_EQ (document.XgetScriptBody(), "z" + String (C_script));
    ASSERT_TRUE (xtypeScript (page, "w"));
    page.XupdateUIWithContainer();
    EXPECT_EQ (page.XgetScriptDocument().getAllContent(), "z" + String (C_script));
    EXPECT_TRUE (page.XisOnlineModifiedScript());
    EXPECT_TRUE (page.XisScriptModified());

    page.XremoveScriptListener (&second);
    page.buttonClicked (&page.XgetClearButton());
    EXPECT_EQ (first.calls.size(), 3);
    EXPECT_EQ (second.calls.size(), 2);
}

// A script the host could not run stays unapplied: Apply is enabled again and offers the same
// edit, and the next Apply that runs it disables it. The page may be deleted while the host tells
// the user why: Apply then touches nothing of it, nor calls a later listener.
TEST_F (XLuaDriverScriptEditorTest, AScriptTheHostCouldNotRunStaysUnapplied)
{
    auto& document = xdocument();
    XRecordingScriptListener host;
    auto& page = xrunTimePage (document, host);
    ASSERT_TRUE (xtypeScript (page, "z"));
    const String applied = "applied z" + String (C_script);

    host.runs = false;
    ASSERT_TRUE (xpress (page.XgetApplyButton()));
    EXPECT_EQ (host.calls, StringArray (applied));
    EXPECT_TRUE (page.XgetApplyButton().isEnabled());
    EXPECT_TRUE (page.XisScriptModified());
    EXPECT_TRUE (page.XisOnlineModifiedScript());

    host.runs = true;
    ASSERT_TRUE (xpress (page.XgetApplyButton()));
    EXPECT_EQ (host.calls, StringArray (applied, applied));
    EXPECT_FALSE (page.XgetApplyButton().isEnabled());
    EXPECT_FALSE (page.XisScriptModified());

    // The first listener's box lets the page go; the second is not called.
    XRecordingScriptListener later;
    page.XaddScriptListener (&later);
    ASSERT_TRUE (xtypeScript (page, "y"));
    Component::SafePointer<XLuaDriverScriptEditor> shown (&page);
    host.runs = false;
    host.whileApplying = [this, &page]
    {
        for (auto& editor : editors)
            if (editor.get() == &page)
                editor.reset();
    };
    page.buttonClicked (&page.XgetApplyButton());
    EXPECT_EQ (shown, nullptr);
    EXPECT_EQ (host.calls.size(), 3);
    EXPECT_TRUE (later.calls.isEmpty());
}

// A mode change clears the online flag, also with edits never applied; the modified flag stays,
// so Apply is enabled as soon as run-time mode is entered again. In editing mode Clear asks nothing.
TEST_F (XLuaDriverScriptEditorTest, AModeChangeClearsTheOnlineFlag)
{
    auto& document = xdocument();
    XRecordingScriptListener listener;
    auto& page = xrunTimePage (document, listener);
    ASSERT_TRUE (xtypeScript (page, "q"));
    ASSERT_TRUE (page.XisOnlineModifiedScript());

    page.XsetGUIContainerMode (KorvelGUIEditingMode);
    EXPECT_FALSE (page.XisOnlineModifiedScript());
    EXPECT_TRUE (page.XisScriptModified());
    page.XapplyScriptToContainer();
    EXPECT_EQ (document.XgetScriptBody(), C_script);
    page.buttonClicked (&page.XgetClearButton());
    EXPECT_TRUE (listener.calls.isEmpty());

    page.XsetGUIContainerMode (KorvelGUIRunTimeMode);
    EXPECT_FALSE (page.XisOnlineModifiedScript());
    EXPECT_TRUE (page.XgetApplyButton().isEnabled());
}

// The document is at least 600 × 250 in editing mode and 600 × 580 in run-time mode; the console
// (300 high, on the disabled colour) is above the script, which then starts at y 395.
TEST_F (XLuaDriverScriptEditorTest, TheMinimumSizeAndTheLayoutOfBothModes)
{
    struct Case
    {
        KorvelGUIOperatingMode mode;
        int offeredWidth, offeredHeight;
        int width, height;
        int scriptY;
    };
    const Case cases[] = {
        { KorvelGUIEditingMode, 100, 100, 600, 250, 55 },
        { KorvelGUIRunTimeMode, 100, 100, 600, 580, 395 },
        { KorvelGUIEditingMode, 820, 700, 800, 640, 55 },
        { KorvelGUIRunTimeMode, 820, 700, 800, 640, 395 },
    };
    auto& document = xdocument();
    auto& page = xpage (document);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (String (c.offeredWidth) + (c.mode == KorvelGUIEditingMode ? " editing" : " run-time"));
        page.XsetGUIContainerMode (c.mode);
        page.XsetEditorWidthHeight ((unsigned int) c.offeredWidth, (unsigned int) c.offeredHeight);
        EXPECT_EQ (document.XgetContainerWidth(), c.width);
        EXPECT_EQ (document.XgetContainerHeight(), c.height);
        EXPECT_EQ (page.getBounds(), Rectangle<int> (0, 0, c.width, c.height));
        EXPECT_EQ (page.XgetScriptView().getBounds(), Rectangle<int> (10, c.scriptY, c.width - 20, c.height - (c.scriptY - 25) - 35));
        EXPECT_EQ (page.XgetApplyButton().getBounds(), Rectangle<int> (140, c.scriptY - 25, 70, 20));
        if (c.mode == KorvelGUIRunTimeMode)
        {
            EXPECT_EQ (page.XgetConsoleView().getBounds(), Rectangle<int> (10, 55, c.width - 20, 300));
            EXPECT_EQ (page.XgetClearButton().getBounds(), Rectangle<int> (c.width - 80, 30, 70, 20));
        }
    }

    page.XupdateConsoleLog ("started\n");
    GuiTestSupport::pumpMessages (40);
    const auto screen = xscreenshot ("LuaDriverScriptEditor-runtime");
    ASSERT_TRUE (screen.isValid());
    EXPECT_EQ (xpixelIn (screen, page, { 600, 300 }), XGUIConstant::C_fieldDisabledColour.getARGB());   // the console
    EXPECT_EQ (xpixelIn (screen, page, { 600, 600 }), Colours::white.getARGB());                         // the script
    EXPECT_EQ (xpixelIn (screen, page, { 5, 380 }), XGUIConstant::C_editorColour.getARGB());             // the page
}

// The console shows exactly the text it was last given, from any thread; a thread that is being
// stopped gets no lock and its text is dropped.
TEST_F (XLuaDriverScriptEditorTest, TheConsoleTakesTextsFromAnotherThread)
{
    auto& document = xdocument();
    auto& page = xpage (document);
    page.XsetGUIContainerMode (KorvelGUIRunTimeMode);

    constexpr int C_texts = 200;
    std::atomic<int> sent { 0 };
    std::thread writer ([&]
    {
        String text;
        for (int i = 1; i <= C_texts; ++i)
        {
            text << "line " << i << "\n";
            page.XupdateConsoleLog (text);
            sent = i;
        }
    });
    // The writer waits for the message thread's lock: the loop runs until it is done.
    const bool done = GuiTestSupport::pumpUntil ([&sent] { return sent.load() == C_texts; });
    writer.join();
    ASSERT_TRUE (done);
    const String console = page.XgetConsoleDocument().getAllContent();
    EXPECT_TRUE (console.startsWith ("line 1\nline 2\n"));
    EXPECT_TRUE (console.endsWith ("line 200\n"));
    EXPECT_EQ (StringArray::fromLines (console.trimEnd()).size(), C_texts);

    struct XStoppedWriter : public Thread
    {
        explicit XStoppedWriter (XLuaDriverScriptEditor& shown) : Thread ("stopped console writer"), page (shown) {}
        void run() override
        {
            signalThreadShouldExit();
            page.XupdateConsoleLog ("dropped");
            finished = true;
        }
        XLuaDriverScriptEditor& page;
        std::atomic<bool> finished { false };
    } stopped (page);
    stopped.startThread();
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&stopped] { return stopped.finished.load(); }));
    stopped.stopThread (1000);
    EXPECT_EQ (page.XgetConsoleDocument().getAllContent(), console);

    page.XupdateConsoleLog ({});
    EXPECT_EQ (page.XgetConsoleDocument().getAllContent(), "");
}
