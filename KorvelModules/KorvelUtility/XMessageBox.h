#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelUtility/XMessageBoxResponder.h"

/*  The system's alert boxes, with fixed titles, icons and buttons taken from the label table. They
    have no owning component and appear centred on the screen. A blocking box runs a nested modal
    loop on the message thread and returns when a button is pressed. Timers and messages keep being
    delivered meanwhile, so:
    - no caller holds a lock across one;
    - every object that the loop may let go (a device's registry entry, a proxy, a component, the
      caller itself) is checked again after it before it is used: the caller keeps what it asked
      about and compares it with what it is bound to now, or keeps a safe pointer to itself.

    When a responder is installed it answers in place of the user and no box appears. */
class XMessageBox
{
public:
    XMessageBox() = delete;

    // Information icon, title "Application Information", button "Ok". Does not block: returns
    // before the user has seen it; several calls stack several boxes.
    static void XshowInfoMessage (const String& text);

    // Warning icon, title "Warning Detected.", buttons "Ok" and "Cancel"; the choice is not reported.
    static void XshowWarningMessage (const String& text);

    // Takes down every warning box showing `text` that is up, as its Cancel would: the call that
    // put it up returns. Tells an installed responder instead. Message thread only.
    static void XwithdrawWarningMessage (const String& text);

    // Question icon, title "Please Select", buttons "Ok" (true) and "Cancel".
    static bool XshowOkCancelMessage (const String& text);

    // Question icon, title "Please Select", buttons "Yes" (true) and "No".
    static bool XshowYesNoMessage (const String& text);

    // Question icon, title "Please Select", buttons "Yes" (true) and "Cancel".
    static bool XshowYesCancelMessage (const String& text);

    // Question icon, title "Please Select", buttons "Yes" (1), "No" (2) and "Cancel" (0).
    static int XshowYesNoCancelMessage (const String& text);

    // Question icon, title "Please Select", buttons "Save" (1), "Discard" (2) and "Cancel" (0).
    static int XshowSaveDiscardCancelMessage (const String& text);

    /*  Question icon, the given title and message, a text field "UserInput" holding the value
        (every character shown as a bullet when password is set), "Ok" on Return and "Cancel" on
        Escape. Ok copies the text into value, also when it is empty, and returns true; Cancel
        leaves value as it was and returns false. */
    static bool XgetUserStringInput (const String& title, const String& message, String& value, bool password);

    // Installs the responder that answers from now on (null shows real boxes again). Not owned.
    static void XsetResponder (XMessageBoxResponder* responder) noexcept;

    // The name of the text field of the string input.
    static constexpr const char* C_userInputName = "UserInput";

private:
    static XMessageBoxResponder* C_responder;
};
