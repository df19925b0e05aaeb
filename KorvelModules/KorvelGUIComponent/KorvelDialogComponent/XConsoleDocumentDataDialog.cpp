#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDocumentDataDialog.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelUtility/XLabelText.h"

XConsoleDocumentDataDialog::XConsoleDocumentDataDialog()
    : okButton (XLabelText::XgetLabel (79)),
      cancelButton (XLabelText::XgetLabel (80))
{
    scroll.setViewedComponent (&screen, false);
    scroll.XsetBackgroundColour (XGUIConstant::C_dialogScreenBackgroundColour);
    okButton.addListener (this);
    cancelButton.addListener (this);
    addAndMakeVisible (scroll);
    addAndMakeVisible (okButton);
    addAndMakeVisible (cancelButton);
    setSize (630, 490);
}

XConsoleDocumentDataDialog::~XConsoleDocumentDataDialog()
{
    scroll.setViewedComponent (nullptr, false);
}

void XConsoleDocumentDataDialog::XsetupDialog (XProjectContainer* project, XDocumentContainer* document)
{
    screen.XactivateScreen (project, document);
}

void XConsoleDocumentDataDialog::XdeactivateDialog()
{
    screen.XdeActivateScreen();
}

void XConsoleDocumentDataDialog::buttonClicked (Button* button)
{
    if (button == &okButton)
    {
        screen.XacceptScreen();
        XcloseDialog (C_okResult);
    }
    else if (button == &cancelButton)
    {
        XcloseDialog (C_cancelResult);
    }
}

void XConsoleDocumentDataDialog::paint (Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
}

void XConsoleDocumentDataDialog::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    scroll.setBounds (0, 0, w - 4, h - 54);
    screen.setSize (w >= 504 ? w - 24 : 480, screen.getHeight());
    okButton.setBounds ((w - 4) / 2 - 110, h - 39, 70, 30);
    cancelButton.setBounds ((w - 4) / 2 + 40, h - 39, 70, 30);
}
