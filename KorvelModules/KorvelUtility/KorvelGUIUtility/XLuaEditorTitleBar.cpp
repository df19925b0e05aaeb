#include "KorvelJuceHeader.h"
#include "KorvelUtility/KorvelGUIUtility/XLuaEditorTitleBar.h"
#include "KorvelUtility/XSystemSetting.h"

namespace
{
    const XTitleBar::XOnlineTexts C_driverTestingTexts { 921, 920, 215, 216, 922, 923 };
}

XLuaEditorTitleBar::XLuaEditorTitleBar()
{
    closeButton = xmakeImageButton (KorvelTitleBarClose, 20);
    saveButton = xmakeImageButton (KorvelTitleBarSave, C_buttonTooltip[KorvelTitleBarSave]);
    if (closeButton != nullptr)
        addAndMakeVisible (*closeButton);

    xsetUpStateLabel (stateLabel, 923);
    addAndMakeVisible (stateLabel);

    testingButton.addListener (this);
    if (! XSystemSetting::XgetInstance()->noNetworkMode)
        addAndMakeVisible (testingButton);

    XsetOnlineState (false);
}

XLuaEditorTitleBar::~XLuaEditorTitleBar()
{
    testingButton.removeListener (this);
}

void XLuaEditorTitleBar::XsetOnlineState (bool isOnline)
{
    online = isOnline;
    xsetOnlineLook (testingButton, stateLabel, online, C_driverTestingTexts);
    repaint();
}

Button* XLuaEditorTitleBar::XgetPartButton (KorvelTitleBarButtons kind) const
{
    switch (kind)
    {
        case KorvelTitleBarClose:   return closeButton.get();
        case KorvelTitleBarSave:    return saveButton.get();
        case KorvelTitleBarOnline:  return const_cast<TextButton*> (&testingButton);
        default:                    return nullptr;
    }
}

void XLuaEditorTitleBar::XshowButton (KorvelTitleBarButtons kind)
{
    if (kind == KorvelTitleBarSave && saveButton != nullptr)
    {
        if (saveButton->getParentComponent() != this)
            addAndMakeVisible (*saveButton);
        else
            saveButton->setVisible (true);
    }
    resized();
}

void XLuaEditorTitleBar::XhideButton (KorvelTitleBarButtons kind)
{
    if (kind == KorvelTitleBarSave && saveButton != nullptr && saveButton->getParentComponent() == this)
        removeChildComponent (saveButton.get());
    resized();
}

void XLuaEditorTitleBar::XshowSlider()
{
    XTitleBar::XshowSlider();
    repaint();
}

void XLuaEditorTitleBar::XhideSlider()
{
    XTitleBar::XhideSlider();
    repaint();
}

void XLuaEditorTitleBar::buttonClicked (Button* button)
{
    for (const auto kind : { KorvelTitleBarClose, KorvelTitleBarSave, KorvelTitleBarOnline })
    {
        if (button != nullptr && XgetPartButton (kind) == button)
        {
            const int number = kind;
            xcallListeners ([number] (XTitleBarListener& listener) { listener.XtitleButtonActionHandler (number); });
            return;
        }
    }
    XTitleBar::buttonClicked (button);
}

void XLuaEditorTitleBar::resized()
{
    const int w = getWidth(), h = getHeight();
    if (closeButton != nullptr)
        closeButton->setBounds (w - 17, 2, 15, 15);
    if (saveButton != nullptr && saveButton->getParentComponent() == this && saveButton->isVisible())
        saveButton->setBounds (w - 44, 2, 25, 25);
    testingButton.setBounds ((w - 120) / 2, (h - 20) / 2, 120, 20);
    stateLabel.setBounds (10, 5, xgetFieldMargin() - 20, h - 10);
    xlayoutPanelSlider();
}

void XLuaEditorTitleBar::paint (Graphics& g)
{
    xpaintOnlineField (g, online);
    xpaintZoomCaption (g);
}
