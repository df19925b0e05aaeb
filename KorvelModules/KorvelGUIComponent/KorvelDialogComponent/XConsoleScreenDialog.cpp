#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleScreenDialog.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelUtility/XLabelText.h"

XConsoleScreenDialog::XConsoleScreenDialog()
    : okButton (XLabelText::XgetLabel (79)),
      cancelButton (XLabelText::XgetLabel (80))
{
    scroll.XsetBackgroundColour (XGUIConstant::C_dialogScreenBackgroundColour);
    okButton.addListener (this);
    cancelButton.addListener (this);
    addAndMakeVisible (scroll);
    addAndMakeVisible (okButton);
    addAndMakeVisible (cancelButton);
}

XConsoleScreenDialog::~XConsoleScreenDialog()
{
    scroll.setViewedComponent (nullptr, false);
}

void XConsoleScreenDialog::xshowScreen (Component* screen, int minimumWidth)
{
    content = screen;
    minimumScreenWidth = minimumWidth;
    scroll.setViewedComponent (screen, false);
    resized();
}

void XConsoleScreenDialog::paint (Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
}

void XConsoleScreenDialog::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    scroll.setBounds (0, 0, w - 4, h - 54);
    if (content != nullptr)
        content->setSize (jmax (w - 24, minimumScreenWidth), content->getHeight());
    okButton.setBounds ((w - 4) / 2 - 110, h - 39, 70, 30);
    cancelButton.setBounds ((w - 4) / 2 + 40, h - 39, 70, 30);
}
