#include "KorvelGUIComponent/KorvelDialogComponent/PalvetScreenSelectionDialog.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/PalvetLookAndFeel.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XControlDisplay.h"
#include "KorvelUtility/KorvelGUIUtility/XScrollWindow.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XSystemSetting.h"

PalvetScreenSelectionScreen::PalvetScreenSelectionScreen() = default;
PalvetScreenSelectionScreen::~PalvetScreenSelectionScreen() = default;

void PalvetScreenSelectionScreen::XsetScreensSelection (XGUIComponent* owner, Array<XControlDisplay*>* pages, int width, int height)
{
    if (grid.XfillFromPages (owner, pages, width, height, Colour (C_valueColour)))
        xlayoutSelection();
}

void PalvetScreenSelectionScreen::XsetScreenWidth (int width)
{
    screenWidth = width;
    xlayoutSelection();
}

void PalvetScreenSelectionScreen::xlayoutSelection()
{
    const int height = grid.XlayoutGrid (screenWidth);
    if (height >= 0)
        setBounds (0, 0, screenWidth, height);
}

//==============================================================================
XScrollWindow* PalvetScreenSelectionDialog::C_selectionScroll = nullptr;
PalvetScreenSelectionScreen* PalvetScreenSelectionDialog::C_selectionScreen = nullptr;

PalvetScreenSelectionDialog::PalvetScreenSelectionDialog()
    : XGUISizableComponent (nullptr),
      okButton (XLabelText::XgetLabel (943))
{
    auto* look = XSystemSetting::XgetInstance()->panelLookAndFeel.get();

    C_selectionScreen = new PalvetScreenSelectionScreen();
    C_selectionScreen->XaddScreenListener (this);
    C_selectionScroll = new XScrollWindow();
    C_selectionScroll->XshowVerticalScrollBarInAllPlatform (true);
    C_selectionScroll->XsetScrollBarThickness (C_scrollBarThickness);
    C_selectionScroll->getVerticalScrollBar().setLookAndFeel (look);
    C_selectionScroll->setViewedComponent (C_selectionScreen, false);

    okButton.setLookAndFeel (look);
    okButton.addListener (this);

    addAndMakeVisible (C_selectionScroll);
    addAndMakeVisible (okButton);
    setSize (250, 300);
}

PalvetScreenSelectionDialog::~PalvetScreenSelectionDialog()
{
    okButton.setLookAndFeel (nullptr);
    if (C_selectionScreen != nullptr)
        C_selectionScreen->XremoveScreenListener (this);
    if (C_selectionScroll != nullptr)
    {
        C_selectionScroll->getVerticalScrollBar().setLookAndFeel (nullptr);
        C_selectionScroll->setViewedComponent (nullptr, false);
    }
    delete std::exchange (C_selectionScreen, nullptr);
    delete std::exchange (C_selectionScroll, nullptr);
}

void PalvetScreenSelectionDialog::XsetScreensSelection (Array<XControlDisplay*>* pages, int width, int height)
{
    if (C_selectionScreen != nullptr)
        C_selectionScreen->XsetScreensSelection (this, pages, width, height);
    setBounds (0, 0, width - 20, height - 20);
}

void PalvetScreenSelectionDialog::XperformThumbAction (KorvelThumbType, KorvelThumbAction action, double, double, int thumbData)
{
    if (action == KorvelThumbActionPress)
        XcloseDialog (thumbData + 1);
}

void PalvetScreenSelectionDialog::resized()
{
    if (C_selectionScroll == nullptr || C_selectionScreen == nullptr)
        return;

    const int w = getWidth();
    const int h = getHeight();
    const bool landscape = w > h;
    const int area = w * 13 / 20;
    const int right = w * 7 / 20;
    const int content = landscape ? area : w;

    C_selectionScroll->setBounds (0, 0, content, landscape ? h : h - 170);
    C_selectionScreen->XsetScreenWidth (C_selectionScroll->isVerticalScrollBarShown() ? content - C_scrollBarThickness : content);

    if (landscape)
    {
        const int buttonWidth = (int) (right * 0.9);
        okButton.setBounds (area + (right - buttonWidth) / 2, (h - 40) / 2, buttonWidth, 40);
    }
    else
    {
        const int buttonWidth = jmin (350, (int) (w * 0.9));
        okButton.setBounds ((w - buttonWidth) / 2, h - 60, buttonWidth, 40);
    }
}

void PalvetScreenSelectionDialog::buttonClicked (Button* button)
{
    if (button == &okButton)
        XcloseDialog (0);
}
