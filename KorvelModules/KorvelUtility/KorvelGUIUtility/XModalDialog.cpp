#include "KorvelUtility/KorvelGUIUtility/XModalDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XBaseDialog.h"

ListenerList<XModalDialogResultListener> XModalDialog::C_callbackListener;

namespace
{
    /*  The dialog window of the launch options, except for how it is dismissed. The platform's
        own window hides itself, which ends its modal state with 0, the "accepted" answer of every
        common dialog and a real answer of others. This one ends with the content dialog's cancel
        result instead. */
    class XModalDialogWindow : public DialogWindow
    {
    public:
        XModalDialogWindow (DialogWindow::LaunchOptions& options, int cancelResultToUse)
            : DialogWindow (options.dialogTitle, options.dialogBackgroundColour,
                            options.escapeKeyTriggersCloseButton, true),
              escapeCloses (options.escapeKeyTriggersCloseButton),
              cancelResult (cancelResultToUse)
        {
            // The title bar first: the window then takes the content's size as it is, where
            // choosing the title bar after the content would keep the window's outer size and
            // stretch the content by the height of the window's own title bar.
            setUsingNativeTitleBar (options.useNativeTitleBar);
            setContentNonOwned (options.content.release(), true);
            centreAroundComponent (options.componentToCentreAround, getWidth(), getHeight());
            setResizable (options.resizable, options.useBottomRightCornerResizer);
        }

        void closeButtonPressed() override
        {
            exitModalState (cancelResult);
        }

        bool escapeKeyPressed() override
        {
            if (! escapeCloses)
                return false;
            closeButtonPressed();
            return true;
        }

    private:
        const bool escapeCloses;
        const int cancelResult;

        JUCE_DECLARE_NON_COPYABLE (XModalDialogWindow)
    };
}

void XModalDialog::XaddDialogResultListener (XModalDialogResultListener* listener)
{
    if (listener != nullptr)
        C_callbackListener.add (listener);
}

void XModalDialog::XremoveDialogResultListener (XModalDialogResultListener* listener)
{
    C_callbackListener.remove (listener);
}

void XModalDialog::XdisplayModalDialog (Component* content, const String& title, bool resizable,
                                        bool escapeCloses, int dialogID)
{
    if (content == nullptr)
        return;

    DialogWindow::LaunchOptions options;
    options.dialogTitle = title;
    options.dialogBackgroundColour = LookAndFeel::getDefaultLookAndFeel()
                                         .findColour (ResizableWindow::backgroundColourId);
    options.content.setNonOwned (content);
    options.componentToCentreAround = nullptr;
    options.escapeKeyTriggersCloseButton = escapeCloses;
    options.useNativeTitleBar = true;
    options.resizable = resizable;
    options.useBottomRightCornerResizer = false;

    const auto* dialog = dynamic_cast<const XBaseDialog*> (content);
    const int cancelResult = dialog != nullptr ? dialog->XgetCancelResult() : 1;

    auto* window = new XModalDialogWindow (options, cancelResult);
    ModalComponentManager::Callback* callback = nullptr;
    if (dialogID > 0)
        callback = ModalCallbackFunction::create ([dialogID] (int result)
                                                  { XdialogExitCallback (result, dialogID); });
    window->enterModalState (true, callback, true);
    content->grabKeyboardFocus();
}

void XModalDialog::XdialogExitCallback (int result, int dialogID)
{
    C_callbackListener.call ([dialogID, result] (XModalDialogResultListener& listener)
                             { listener.XmodalDialogResultCallback (dialogID, result); });
}
