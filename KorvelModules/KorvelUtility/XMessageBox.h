#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelUtility/XMessageBoxResponder.h"

/*  Blocking alert boxes with the system's fixed titles and buttons, taken from the label table.
    When a responder is installed it answers in place of the user and no box appears. This is
    the part that the object model uses; the dialogs' own subsystem adds the other boxes. */
class XMessageBox
{
public:
    XMessageBox() = delete;

    // Warning icon, title "Warning Detected.", buttons "Ok" and "Cancel".
    static void XshowWarningMessage (const String& text);

    // Question icon, title "Please Select", buttons "Ok" (true) and "Cancel".
    static bool XshowOkCancelMessage (const String& text);

    // Question icon, title "Please Select", buttons "Yes" (true) and "No".
    static bool XshowYesNoMessage (const String& text);

    // Installs the responder that answers from now on (null shows real boxes again). Not owned.
    static void XsetResponder (XMessageBoxResponder* responder) noexcept;

private:
    static XMessageBoxResponder* C_responder;
};
