#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XComponentEditingAttributes.h"
#include "KorvelPresentation/KorvelDisplayPanel/XBaseTitleBarPanel.h"
#include "KorvelPresentation/KorvelDisplayPanel/XEditorPanel.h"
#include "KorvelUtility/KorvelGUIUtility/XAsyncCANPanelConfigDialog.h"
#include "KorvelUtility/KorvelGUIUtility/XAsyncControlPageSizeDialog.h"
#include "KorvelUtility/KorvelGUIUtility/XAsyncUserInputDialog.h"
#include "../../KorvelGUIComponent/KorvelEditorGUIComponent/XPageEditorTestSupport.h"
#include "../../KorvelID/XLogCapture.h"
#include <functional>
#include <memory>
#include <optional>

/*  The host of the workspace-panel tests: over the page-editor fixture (the program's definition
    tables, the factory's own classes), a top-level editor panel (title bar type 0) filling the
    editor fixture's 700 x 500 window at (40, 30) on the Xvfb display, real X input on title bars,
    a recording panel listener, and a log capture that can be restarted at any level.

    - XPanelFixture::parentPanel is the top-level panel; xaddChildPanel makes a child panel of any
      kind inside it (added visible, as an owner does) and keeps it; xhostEditor hands the parent (or
      another editor panel) an editor made by the factory, which the panel then owns.
    - xtitleScreenPoint / xdragTitle / xclickTitleButton drive a panel's title bar with xdotool.
    - XRecordingPanelListener writes down every panel request, one line each; its onClose runs
      inside the close call (a test may delete the panel there).
    - XNonOwningEditorPanel is an editor panel that does not own its editor.

    TearDown deletes the panels before the editor fixture clears its editors, the side panels and
    the settings (SUPER_USER among them), then closes modal components and clears the three
    asynchronous dialogs. Message thread only. */
namespace XPanelTest
{
    using namespace XEditorTest;
    using namespace XPageEditorTest;

    // Every request a panel makes of its owner, one line each ("close", "save", "selected",
    // "preset 7"), with the panel each line named.
    class XRecordingPanelListener : public XPanelListener
    {
    public:
        explicit XRecordingPanelListener (String tagToUse = {}) : tag (std::move (tagToUse)) {}

        void XpanelSaveHandler (Component* panel) override              { xadd ("save", panel); }
        void XpanelCloseHandler (Component* panel) override
        {
            xadd ("close", panel);
            if (onClose != nullptr)
                onClose (panel);
        }
        void XpanelSelectedRequestHandler (Component* panel) override   { xadd ("selected", panel); }
        void XpanelPresetModifiedRequestHandler (unsigned short presetID) override
        {
            xadd ("preset " + String (presetID), nullptr);
        }

        void xclear()
        {
            lines.clear();
            panels.clear();
        }

        StringArray lines;
        Array<Component*> panels;
        std::function<void (Component*)> onClose;
        // Lines of every recorder that shares the journal go there too, prefixed by the tag, so a
        // test sees the order across listeners.
        StringArray* journal = nullptr;

    private:
        void xadd (const String& line, Component* panel)
        {
            lines.add (line);
            panels.add (panel);
            if (journal != nullptr)
                journal->add (tag + " " + line);
        }

        String tag;
    };

    // An editor panel that leaves its editor to whoever made it.
    class XNonOwningEditorPanel : public XEditorPanel
    {
    public:
        using XEditorPanel::XEditorPanel;
        void xsetOwnsEditor (bool owns)    { ownsEditor = owns; }
        using XEditorPanel::xenableEditor;
    };

    class XPanelFixture : public XPageEditorFixture
    {
    protected:
        void SetUp() override
        {
            XPageEditorFixture::SetUp();
            if (IsSkipped() || HasFatalFailure())
                return;
            savedLogLevel = XLogger::C_CurrentLogLevel.load();
            parentPanel = std::make_unique<XEditorPanel> (nullptr, KorvelTitleBarStandard);
            parentPanel->setBounds (0, 0, C_windowWidth, C_windowHeight);
            window.addAndMakeVisible (parentPanel.get());
            parentPanel->XaddPanelListener (&parentListener);
            GuiTestSupport::pumpMessages (20);
        }

        void TearDown() override
        {
            log.reset();
            // The last made first: a child panel inside another goes before its host.
            while (! children.empty())
                children.pop_back();
            if (parentPanel != nullptr)
                parentPanel->XremovePanelListener (&parentListener);
            parentPanel.reset();
            GuiTestSupport::closeModalComponents();
            XAsyncUserInputDialog::XclearInstance();
            XAsyncControlPageSizeDialog::XclearInstance();
            XAsyncCANPanelConfigDialog::XclearInstance();
            XLogger::C_CurrentLogLevel = savedLogLevel;
            XPageEditorFixture::TearDown();
        }

        //==============================================================================
        // Panels.

        // A child panel of `Panel` (type `type`) inside `parent` (the top-level panel by default),
        // added visible and kept by the fixture; placed at `area` through XsetSizeAndPosition
        // when one is given.
        template <typename Panel = XEditorPanel>
        Panel& xaddChildPanel (Rectangle<int> area = {}, XBaseTitleBarPanel* parent = nullptr,
                               KorvelTitleBarTypes type = KorvelTitleBarStandard)
        {
            auto* host = parent != nullptr ? parent : parentPanel.get();
            auto made = std::make_unique<Panel> (host, type);
            auto& panel = *made;
            host->addAndMakeVisible (made.get());
            children.push_back (std::move (made));
            if (! area.isEmpty())
                panel.XsetSizeAndPosition (area.getX(), area.getY(), area.getWidth(), area.getHeight());
            GuiTestSupport::pumpMessages (10);
            return panel;
        }

        // Lets the fixture forget a child panel it made (a test deleted it itself).
        void xforgetChildPanel (Component* panel)
        {
            for (auto& child : children)
                if (child.get() == panel)
                    child.release();
        }

        // An editor made by the factory for the container and hosted by `panel` (the top-level
        // panel by default), which owns it from then on.
        template <typename Editor = XBaseEditor>
        Editor& xhostEditor (KorvelObjectID editorID, XBaseContainer& container, XEditorPanel* panel = nullptr)
        {
            auto& editor = xmakeEditor<Editor> (editorID, container);
            for (auto& kept : editors)
                if (kept.get() == &editor)
                    kept.release();
            (panel != nullptr ? panel : parentPanel.get())->XsetEditor (&editor);
            GuiTestSupport::pumpMessages (20);
            return editor;
        }

        //==============================================================================
        // Real X input on title bars.

        // A point of a panel's title bar on screen, halfway down, 20 pixels in from its left end:
        // clear of the buttons and the zoom slider (never left of 40) and of the 3-pixel border.
        static Point<int> xtitleScreenPoint (XBaseTitleBarPanel& panel)
        {
            auto* bar = panel.XgetTitleBar();
            if (bar == nullptr)
                return panel.localPointToGlobal (Point<int> (panel.getWidth() / 2, 8));
            return bar->localPointToGlobal (Point<int> (jmin (20, bar->getWidth() / 3), bar->getHeight() / 2));
        }

        // Drags a panel by its title bar by (dx, dy) screen pixels.
        static bool xdragTitle (XBaseTitleBarPanel& panel, int dx, int dy, int steps = 6)
        {
            const auto from = xtitleScreenPoint (panel);
            return xdrag (from, from + Point<int> (dx, dy), steps);
        }

        // Presses a title-bar button with a real click; false when the bar shows no such button.
        static bool xclickTitleButton (XBaseTitleBarPanel& panel, KorvelTitleBarButtons kind)
        {
            auto* bar = panel.XgetTitleBar();
            auto* button = bar != nullptr ? bar->XgetButton (kind) : nullptr;
            if (button == nullptr || ! button->isShowing())
                return false;
            return xclick (button->localPointToGlobal (button->getLocalBounds().getCentre()));
        }

        //==============================================================================
        // Log.

        // A fresh capture of the log lines up to `level` (level 4 shows the debug lines).
        XLogCapture& xcaptureLog (XLogLevel level = XLogLevelDebug)
        {
            log.reset();
            log.emplace (level);
            return *log;
        }

        // The pixel of a screenshot at a point in a panel's own coordinates.
        static uint32 xpanelPixel (const Image& screen, Component& panel, Point<int> local)
        {
            const auto at = panel.localPointToGlobal (local);
            return GuiTestSupport::pixelAt (screen, at.x, at.y);
        }

        std::unique_ptr<XEditorPanel> parentPanel;
        XRecordingPanelListener parentListener;
        std::vector<std::unique_ptr<XBaseTitleBarPanel>> children;
        std::optional<XLogCapture> log;

    private:
        int savedLogLevel = 1;
    };
}
