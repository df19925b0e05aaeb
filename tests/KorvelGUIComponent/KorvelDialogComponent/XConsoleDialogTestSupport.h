#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIUtility/XWidgetTestSupport.h"
#include "support/GuiTestSupport.h"
#include <gtest/gtest.h>

/*  The tool dialogs of the console as their openers show them: in a modal window through
    XModalDialog, typed into with JUCE key events, closed by their buttons, by a real Escape key
    and by the window manager's close request, with every message box answered and recorded. */
namespace XConsoleDialogTest
{
    class XConsoleDialogFixture : public XWidgetTest::XModalDialogFixture
    {
    protected:
        void SetUp() override
        {
            PALVET_REQUIRE_DISPLAY();
            XWidgetTest::XModalDialogFixture::SetUp();
        }

        // Types the text into the field as a user does (the field's text replaced) and presses
        // Return in it; every notice the keys posted has been handled afterwards.
        void xtype (TextEditor& field, const String& text, bool pressReturn = true)
        {
            xfocusSettled (field);
            field.selectAll();
            auto& window = *field.getTopLevelComponent();
            if (text.isEmpty())
                GuiTestSupport::pressKey (window, KeyPress (KeyPress::backspaceKey));
            else
                GuiTestSupport::typeText (window, text);
            if (pressReturn)
                GuiTestSupport::pressKey (window, KeyPress (KeyPress::returnKey));
            GuiTestSupport::pumpPosted();
        }

        // Types the text into the field and presses Escape as JUCE keys, with no message
        // delivered between them: a late focus-loss notice of the window would otherwise take the
        // typed text first, as a real focus loss does.
        void xtypeThenEscape (TextEditor& field, const String& text)
        {
            xfocusSettled (field);
            field.selectAll();
            auto& window = *field.getTopLevelComponent();
            GuiTestSupport::typeText (window, text);
            GuiTestSupport::pressKey (window, KeyPress (KeyPress::escapeKey));
            GuiTestSupport::pumpPosted();
        }

        // Closes the dialog's window as the title bar's close button does (a real X request).
        static bool xcloseButton (Component& dialog)
        {
            return GuiTestSupport::closeLikeWindowManager (*dialog.getTopLevelComponent());
        }

        // A real Escape key with the focus on a button of the dialog, which does not take it.
        static bool xrealEscape (Button& focusedButton)
        {
            if (! GuiTestSupport::takeFocus (focusedButton))
                return false;
            return GuiTestSupport::xdotoolKey (focusedButton, "Escape");
        }

        // A real click of the X server at the component's centre. The pointer leaves first: a
        // synchronous move to where the pointer already is would wait for a motion that never
        // comes.
        static bool xrealClick (Component& component)
        {
            return GuiTestSupport::runXdotool ({ "mousemove", "0", "0" })
                   && GuiTestSupport::xdotoolClickAt (component.getScreenBounds().getCentre());
        }

        // Clicks the button through its window's peer and waits for what it posted.
        static void xpress (Button& button)
        {
            GuiTestSupport::click (button);
            GuiTestSupport::pumpPosted();
        }

        bool xdialogClosed()
        {
            return GuiTestSupport::pumpUntil ([] { return ModalComponentManager::getInstance()->getNumModalComponents() == 0; });
        }
    };
}
