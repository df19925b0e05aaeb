#pragma once

#include "KorvelJuceCoreHeader.h"

// The kinds of message box that a responder may be asked to answer.
enum KorvelMessageBoxKind : int
{
    KorvelMessageBoxWarning = 0,            // "Ok" and "Cancel"; the choice is not reported to the caller
    KorvelMessageBoxOkCancel = 1,           // "Ok" answers true
    KorvelMessageBoxYesNo = 2,              // "Yes" answers true
    KorvelMessageBoxInfo = 3,               // "Ok" only; the box does not block and reports nothing
    KorvelMessageBoxYesCancel = 4,          // "Yes" answers true
    KorvelMessageBoxYesNoCancel = 5,        // "Yes" 1, "No" 2, "Cancel" 0
    KorvelMessageBoxSaveDiscardCancel = 6,  // "Save" 1, "Discard" 2, "Cancel" 0
    KorvelMessageBoxStringInput = 7         // a line of text; "Ok" answers true
};

/*  Answers message boxes instead of the user. While one is installed (XMessageBox::XsetResponder)
    no box is shown and nothing blocks: tests script the answers this way. A responder that only
    answers yes or no answers every box: its true is the first button (1 of the three-button
    boxes) and its false the last (0), and a string input keeps its value. */
class XMessageBoxResponder
{
public:
    virtual ~XMessageBoxResponder() = default;

    // The answer to one box: true for its first button.
    virtual bool XrespondToMessageBox (KorvelMessageBoxKind kind, const String& text) = 0;

    // The answer to a box of three buttons: the value of the button chosen (1, 2 or 0).
    virtual int XrespondToThreeButtonBox (KorvelMessageBoxKind kind, const String& text)
    {
        return XrespondToMessageBox (kind, text) ? 1 : 0;
    }

    // The program took down a box that is still waiting for its answer
    // (XMessageBox::XwithdrawWarningMessage).
    virtual void XmessageBoxWithdrawn (KorvelMessageBoxKind kind, const String& text)
    {
        ignoreUnused (kind, text);
    }

    // The answer to a string input: true for "Ok", with the text to report in value.
    virtual bool XrespondToStringInput (const String& title, const String& message, String& value, bool password)
    {
        return XrespondToMessageBox (KorvelMessageBoxStringInput, message);
    }
};
