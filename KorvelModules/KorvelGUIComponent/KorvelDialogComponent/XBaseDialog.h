#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDialogButtonListener.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDialogScreenListener.h"

/*  The base of every dialog. A dialog is a process-wide singleton, filled by its setup operation
    before each showing, shown either embedded in its owner's area or in a modal window
    (XModalDialog), and it ends with one integer result. The common dialogs answer 0 when the user
    accepts and 1 when the user cancels.

    A concrete dialog derives from XBaseDialog first, then from juce::Component (its visible
    face), then from the listener interfaces of its controls, and takes its singleton access
    from XSingletonDialog. */
class XBaseDialog : public XDialogScreenListener
{
public:
    XBaseDialog() = default;
    ~XBaseDialog() override = default;

    void XsetDialogID (int dialogID) noexcept    { dialogId = dialogID; }
    // -1 until an owner sets one.
    int XgetDialogID() const noexcept            { return dialogId; }

    // Adds the listener unless it is there already; null is ignored.
    void XaddDialogButtonListener (XDialogButtonListener* listener);
    void XremoveDialogButtonListener (XDialogButtonListener* listener);

    // Tells every listener (dialog ID, result), the most recently added first; a listener may
    // remove itself meanwhile. Neither hides nor removes the dialog: that is the owner's job.
    void XexitDialog (int result);

    // The base dialog ignores every screen action.
    void XdialogScreenActionHandler (KorvelDialogScreenAction) override {}

    // The result that a modal window reports when it is dismissed without the dialog choosing
    // one (its title-bar close button, or Escape when no control takes the key). It is the
    // dialog's own cancel answer, never "accepted": 1 for the common dialogs, and a dialog whose
    // cancel result differs overrides it.
    virtual int XgetCancelResult() const    { return 1; }

protected:
    // Ends the dialog with the result: inside a modal window by ending the window's modal state
    // (XModalDialog reports it), otherwise through XexitDialog. So a dialog in a modal window
    // never calls its dialog-button listeners, and an embedded one never ends a modal state.
    void XcloseDialog (int result);

private:
    ListenerList<XDialogButtonListener> dialogButtonListeners;
    int dialogId = -1;

    JUCE_DECLARE_NON_COPYABLE (XBaseDialog)
};

/*  The singleton access of a concrete dialog class: XgetInstance makes the dialog with its
    default constructor on first use, XclearInstance deletes it. A dialog is never deleted in any
    other way while the program runs, so it keeps its controls and last results between showings. */
template <class Dialog>
class XSingletonDialog
{
public:
    static Dialog* XgetInstance()
    {
        if (C_Singleton == nullptr)
            C_Singleton = new Dialog();
        return C_Singleton;
    }

    // The dialog when it exists; never makes one.
    static Dialog* XfindInstance() noexcept    { return C_Singleton; }

    // Does nothing when the dialog does not exist.
    static void XclearInstance()
    {
        delete std::exchange (C_Singleton, nullptr);
    }

protected:
    static inline Dialog* C_Singleton = nullptr;
};
