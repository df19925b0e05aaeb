#pragma once

#include "KorvelJuceCoreHeader.h"

// The kinds of blocking message box that a responder may be asked to answer.
enum KorvelMessageBoxKind : int
{
    KorvelMessageBoxWarning = 0,   // "Ok" and "Cancel"; the choice is not reported to the caller
    KorvelMessageBoxOkCancel = 1,  // "Ok" answers true
    KorvelMessageBoxYesNo = 2      // "Yes" answers true
};

/*  Answers message boxes instead of the user. While one is installed (XMessageBox::XsetResponder)
    no box is shown and nothing blocks: tests script the answers this way. */
class XMessageBoxResponder
{
public:
    virtual ~XMessageBoxResponder() = default;

    // The answer to one box: true for its first button.
    virtual bool XrespondToMessageBox (KorvelMessageBoxKind kind, const String& text) = 0;
};
