#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleGoOnlineDialog.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelUtility/XLabelText.h"

XConsoleGoOnlineDialog::XConsoleGoOnlineDialog()
{
    scroll.setViewedComponent (&screen, false);
    addAndMakeVisible (scroll);
    okButton.setButtonText (XLabelText::XgetLabel (79));
    cancelButton.setButtonText (XLabelText::XgetLabel (80));
    for (auto* button : { &okButton, &cancelButton })
    {
        button->addListener (this);
        addAndMakeVisible (button);
    }
    setBounds (0, 0, 900, 490);
}

XConsoleGoOnlineDialog::~XConsoleGoOnlineDialog()
{
    scroll.setViewedComponent (nullptr, false);
}

void XConsoleGoOnlineDialog::XsetupDialog (Array<String>* deviceNames, Array<bool>* mappedFlags, Array<String>* physicalNames,
                                           Array<bool>* onlineFlags, Array<bool>* selectedFlags, Array<bool>* loadFlags,
                                           bool* skipDanteFlag, Array<bool>* backupMasterFlags, String backupNote, bool backupFits,
                                           Array<KorvelDSPNetlistModifiedType>* comparisonResults)
{
    ++setupCount;
    screen.XactivateScreen (deviceNames, mappedFlags, physicalNames, onlineFlags, selectedFlags, loadFlags,
                            skipDanteFlag, backupMasterFlags, backupNote, backupFits, comparisonResults);
}

void XConsoleGoOnlineDialog::XdeactivateDialog()
{
    screen.XdeActivateScreen();
}

void XConsoleGoOnlineDialog::paint (Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
}

void XConsoleGoOnlineDialog::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    okButton.setBounds ((w - 214) / 2, h - 44, 70, 30);
    cancelButton.setBounds ((w + 66) / 2, h - 44, 70, 30);
    scroll.setBounds (0, 0, w - 4, h - 54);
}

void XConsoleGoOnlineDialog::buttonClicked (Button* button)
{
    if (button == &okButton)
    {
        screen.XdeActivateScreen();
        XcloseDialog (C_okResult);
    }
    else if (button == &cancelButton)
    {
        screen.XreleaseCaller();
        XcloseDialog (C_cancelResult);
    }
}

void XConsoleGoOnlineDialog::parentHierarchyChanged()
{
    // The window's close button ends it without a button of the dialog; the window lets go of
    // the dialog when it is deleted, after the caller has had the result. A set-up made after
    // the window took the dialog (the caller's result handler setting up the next showing)
    // belongs to the next window and is kept.
    if (getParentComponent() != nullptr)
    {
        setupCountWhenShown = setupCount;
        return;
    }
    if (screen.XisActive() && setupCount == setupCountWhenShown)
        screen.XreleaseCaller();
}
