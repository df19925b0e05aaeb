#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleScreenDialog.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDialogLayout.h"
#include "KorvelUtility/XLabelText.h"

XConsoleScreenDialog::XConsoleScreenDialog (bool withCancel)
    : okButton (XLabelText::XgetLabel (79)),
      cancelButton (XLabelText::XgetLabel (80)),
      hasCancel (withCancel)
{
    scroll.XsetBackgroundColour (XGUIConstant::C_dialogScreenBackgroundColour);
    okButton.addListener (this);
    cancelButton.addListener (this);
    addAndMakeVisible (scroll);
    addAndMakeVisible (okButton);
    if (hasCancel)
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
    // The scroll window fills all it shows with an opaque colour before its content: what lies
    // under it would only be painted over.
    if (scroll.isVisible() && scroll.getAlpha() >= 1.0f && scroll.XisBackgroundSet() && scroll.XgetBackgroundColour().isOpaque())
        g.excludeClipRegion (scroll.getBounds());
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
}

void XConsoleScreenDialog::resized()
{
    if (content != nullptr)
    {
        XConsoleDialogLayout::XlayOutDialog (*this, scroll, *content, minimumScreenWidth, okButton, hasCancel ? &cancelButton : nullptr);
        return;
    }
    // No screen yet: the same frame around an empty scroll window.
    Component none;
    XConsoleDialogLayout::XlayOutDialog (*this, scroll, none, 0, okButton, hasCancel ? &cancelButton : nullptr);
}
