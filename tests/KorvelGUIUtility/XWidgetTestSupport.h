#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDialogButtonListener.h"
#include "KorvelUtility/KorvelGUIUtility/XModalDialog.h"
#include "KorvelUtility/XFileChooserBox.h"
#include "KorvelUtility/XMessageBox.h"
#include "support/GuiTestSupport.h"
#include "support/TestWaits.h"
#include <gtest/gtest.h>
#include <functional>
#include <vector>

/*  What the tests of the common widgets and dialogs share: a window on the display for widgets,
    a recorder of dialog results (modal and embedded), scripted message-box and file-chooser
    responders, and a
    fixture that shows a dialog in a modal window and cleans up whatever is still modal afterwards. */
namespace XWidgetTest
{
    // The result of a dialog that ended no other way.
    constexpr int C_noResult = -999;

    // A window on the display, filled with one colour, that the widgets under test sit in.
    class XTestWindow : public Component
    {
    public:
        explicit XTestWindow (Rectangle<int> bounds, Colour fill = Colours::white) : fillColour (fill)
        {
            setOpaque (true);
            setBounds (bounds);
            addToDesktop (ComponentPeer::windowIsTemporary);
            setVisible (true);
        }

        ~XTestWindow() override    { removeFromDesktop(); }

        void paint (Graphics& g) override    { g.fillAll (fillColour); }

    private:
        Colour fillColour;
    };

    class XResultRecorder : public XModalDialogResultListener, public XDialogButtonListener
    {
    public:
        void XmodalDialogResultCallback (int dialogID, int result) override     { calls.push_back ({ dialogID, result }); }
        void XdialogButtonPressedHandler (int dialogID, int result) override    { calls.push_back ({ dialogID, result }); }

        std::vector<std::pair<int, int>> calls;
    };

    // Answers every box with `answer` and keeps the kinds and texts it was asked. `onBox` runs
    // while the box is up, before the answer: what the box's nested loop could have done then.
    class XScriptedResponder : public XMessageBoxResponder
    {
    public:
        bool XrespondToMessageBox (KorvelMessageBoxKind kind, const String& text) override
        {
            kinds.push_back (kind);
            texts.add (text);
            if (onBox)
                onBox (kind, text);
            return answer;
        }

        bool answer = true;
        std::vector<KorvelMessageBoxKind> kinds;
        StringArray texts;
        std::function<void (KorvelMessageBoxKind, const String&)> onBox;
    };

    // Answers every file chooser with `answer` while it lives and keeps what each chooser asked:
    // "<title> <pattern> open", "... save" or "... directory", and the folder it started in.
    class XScriptedFileChooser : public XFileChooserResponder
    {
    public:
        XScriptedFileChooser()              { XFileChooserBox::XsetResponder (this); }
        ~XScriptedFileChooser() override    { XFileChooserBox::XsetResponder (nullptr); }

        File XrespondToFileChooser (KorvelFileChooserKind kind, const String& title, const File& folder,
                                    const String& pattern) override
        {
            asked.add (title + " " + pattern + (kind == KorvelFileChooserSave ? " save" : kind == KorvelFileChooserDirectory ? " directory" : " open"));
            folders.add (folder.getFullPathName());
            return answer;
        }

        File answer;
        StringArray asked;
        StringArray folders;

        JUCE_DECLARE_NON_COPYABLE (XScriptedFileChooser)
    };

    class XModalDialogFixture : public ::testing::Test
    {
    protected:
        static constexpr int C_dialogID = 31;

        void SetUp() override
        {
            XGUIConstant::XinitializeConstant();
            XMessageBox::XsetResponder (&responder);
            XModalDialog::XaddDialogResultListener (&recorder);
        }

        void TearDown() override
        {
            for (int i = 0; i < 10 && ModalComponentManager::getInstance()->getNumModalComponents() > 0; ++i)
            {
                if (auto* modal = Component::getCurrentlyModalComponent())
                    modal->exitModalState (C_noResult);
                GuiTestSupport::pumpMessages (20);
            }
            XModalDialog::XremoveDialogResultListener (&recorder);
            XMessageBox::XsetResponder (nullptr);
        }

        // Shows the dialog in a modal window and waits until it is on screen.
        static void xshow (Component& dialog, const String& title)
        {
            XModalDialog::XdisplayModalDialog (&dialog, title, false, true, C_dialogID);
            ASSERT_TRUE (GuiTestSupport::pumpUntil ([&dialog] { return dialog.isShowing(); }));
            GuiTestSupport::pumpMessages (50);
        }

        // Gives the field the keyboard focus once the focus on the dialog's window has settled.
        // The X focus events of a window come to JUCE some time after the focus was taken, and a
        // focus loss that they bring posts a notice on which a dialog takes whatever the field
        // holds when it is delivered, which may be after the next text was typed. Each pass
        // delivers every notice posted before it; the field is ready after a pass that began and
        // ended with the focus on it and delivered no focus-loss notice.
        static void xfocusSettled (TextEditor& field)
        {
            struct XFocusLosses : public TextEditor::Listener
            {
                void textEditorFocusLost (TextEditor&) override    { ++count; }
                int count = 0;
            } losses;

            field.addListener (&losses);
            const bool settled = GuiTestSupport::pumpUntil ([&]
            {
                if (! GuiTestSupport::takeFocus (field))
                    return false;
                const int before = losses.count;
                return GuiTestSupport::pumpPosted() && losses.count == before && field.hasKeyboardFocus (false);
            });
            field.removeListener (&losses);
            ASSERT_TRUE (settled) << "the field never kept the keyboard focus";
        }

        // The one result of the dialog, or C_timedOutResult when none came.
        int xresult()
        {
            GuiTestSupport::pumpUntil ([this] { return ! recorder.calls.empty(); }, korveltest::C_faultWaitMs);
            if (recorder.calls.size() != 1 || recorder.calls[0].first != C_dialogID)
                return C_noResult;
            return recorder.calls[0].second;
        }

        // Writes a screenshot to the test output and returns the colour at a point of the dialog
        // (in the dialog's own coordinates).
        static std::vector<uint32> xscreenshotPixels (Component& dialog, const String& name, std::initializer_list<Point<int>> points)
        {
            const auto image = GuiTestSupport::loadScreenshot (GuiTestSupport::screenshot (name));
            std::vector<uint32> pixels;
            for (auto point : points)
            {
                const auto onScreen = dialog.localPointToGlobal (point);
                pixels.push_back (GuiTestSupport::pixelAt (image, onScreen.x, onScreen.y));
            }
            return pixels;
        }

        // The bottom-right pixel of the dialog as its window shows it (the window may give its
        // content a little more room than it asked for).
        static Point<int> xlastPixel (Component& dialog)    { return { dialog.getWidth() - 1, dialog.getHeight() - 1 }; }

        XResultRecorder recorder;
        XScriptedResponder responder;
    };
}
