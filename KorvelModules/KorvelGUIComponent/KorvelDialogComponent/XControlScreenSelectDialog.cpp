#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XControlScreenSelectDialog.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelUtility/KorvelGUIUtility/XScrollWindow.h"
#include "KorvelUtility/XLabelText.h"

XControlScreenSelectScreen::XControlScreenSelectScreen() = default;
XControlScreenSelectScreen::~XControlScreenSelectScreen() = default;

void XControlScreenSelectScreen::XsetScreensSelection (XGUIComponent* owner, Array<XControlDisplay*>* pages, int width, int height)
{
    if (grid.XfillFromPages (owner, pages, width, height, XGUIConstant::C_dialogScreenTextColour))
        xlayoutSelection();
}

void XControlScreenSelectScreen::XsetScreenWidth (int width)
{
    screenWidth = width;
    xlayoutSelection();
}

void XControlScreenSelectScreen::xlayoutSelection()
{
    const int height = grid.XlayoutGrid (screenWidth);
    if (height >= 0)
        setBounds (0, 0, screenWidth, height);
}

//==============================================================================
XScrollWindow* XControlScreenSelectDialog::C_generalScroll = nullptr;
XControlScreenSelectScreen* XControlScreenSelectDialog::C_selectScreen = nullptr;

XControlScreenSelectDialog::XControlScreenSelectDialog()
    : XGUISizableComponent (nullptr),
      cancelButton (XLabelText::XgetLabel (80))
{
    C_selectScreen = new XControlScreenSelectScreen();
    C_generalScroll = new XScrollWindow();
    C_generalScroll->XsetScrollBar (true, false);
    C_generalScroll->XshowVerticalScrollBarInAllPlatform (true);
    C_generalScroll->setViewedComponent (C_selectScreen, false);

    cancelButton.addListener (this);
    addAndMakeVisible (C_generalScroll);
    addAndMakeVisible (cancelButton);
    setBounds (0, 0, 800, 400);
}

XControlScreenSelectDialog::~XControlScreenSelectDialog()
{
    C_generalScroll->setViewedComponent (nullptr, false);
    removeAllChildren();
    delete std::exchange (C_selectScreen, nullptr);
    delete std::exchange (C_generalScroll, nullptr);
}

void XControlScreenSelectDialog::XsetScreensSelection (Array<XControlDisplay*>* pages, int width, int height)
{
    if (C_selectScreen != nullptr)
        C_selectScreen->XsetScreensSelection (this, pages, width, height);
    setBounds (0, 0, width - 20, height - 20);
}

void XControlScreenSelectDialog::XperformThumbAction (KorvelThumbType, KorvelThumbAction action, double, double, int thumbData)
{
    if (action == KorvelThumbActionPress)
        XcloseDialog (thumbData + 1);
}

void XControlScreenSelectDialog::paint (Graphics& g)
{
    XGUISizableComponent::paint (g);
    g.setColour (Colours::grey);
    g.drawRect (getLocalBounds(), 1);
}

void XControlScreenSelectDialog::resized()
{
    const int w = getWidth(), h = getHeight();
    C_generalScroll->setSize (w, h - 50);
    C_selectScreen->XsetScreenWidth (w);
    cancelButton.setBounds ((w - 70) / 2, h - 40, 70, 30);
}

void XControlScreenSelectDialog::buttonClicked (Button* button)
{
    if (button == &cancelButton)
        XcloseDialog (0);
}
