#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelUtility/KorvelGUIUtility/XModalDialogResultListener.h"

/*  Shows a dialog component in a modal window that returns at once, and reports the window's end
    later to every registered XModalDialogResultListener with the dialog ID the owner chose.

    The owner's sequence: XaddDialogResultListener (owner); fill and size the dialog;
    XdisplayModalDialog (dialog, title, resizable, escape closes, ID); in the callback ignore
    other IDs, and for its own ID remove itself and read the dialog's getters.

    The listener list is one for the whole process, so every listener hears every modal dialog's
    end; owners that may have dialogs open at the same time use different IDs. */
class XModalDialog
{
public:
    XModalDialog() = delete;

    // Adds the listener unless it is there already; null is ignored.
    static void XaddDialogResultListener (XModalDialogResultListener* listener);
    static void XremoveDialogResultListener (XModalDialogResultListener* listener);

    /*  Puts the content (not owned: it survives the window) into a modal dialog window centred on
        the screen, with the content's current size, and returns at once; the window deletes
        itself when its modal state ends. Only a dialog ID above 0 is reported when the window
        ends. A window dismissed by its close button, or by Escape when escapeCloses is set and
        no control takes the key, ends with the content dialog's cancel result
        (XBaseDialog::XgetCancelResult; 1 for content that is no dialog). */
    static void XdisplayModalDialog (Component* content, const String& title, bool resizable,
                                     bool escapeCloses, int dialogID);

    // Tells every listener (dialog ID, result), the most recently added first; a listener may
    // remove itself meanwhile.
    static void XdialogExitCallback (int result, int dialogID);

private:
    static ListenerList<XModalDialogResultListener> C_callbackListener;
};
