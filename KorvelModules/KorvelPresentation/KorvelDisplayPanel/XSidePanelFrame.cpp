#include "KorvelPresentation/KorvelDisplayPanel/XSidePanelFrame.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XObjectDefinitionLibrary.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelUtility/XLogger.h"

XSidePanelFrame::XSidePanelFrame (const XLook& panelLook)
    : look (panelLook), verticalTitle (panelLook.titleBackground, panelLook.titleText)
{
}

XSidePanelFrame::~XSidePanelFrame()
{
    restoreArea.XremoveClickListener (this);
    minimiseButton.removeListener (this);
    restoreButton.removeListener (this);
}

void XSidePanelFrame::XsetArrowImage (ImageButton& button, const char* resourceName)
{
    int size = 0;
    const char* const data = XObjectDefinitionLibrary::XgetNamedResource (resourceName, size);
    const Image image = data != nullptr ? ImageCache::getFromMemory (data, size) : Image();
    if (! image.isValid())
        XLogger::Xlog (XLogLevelError, "XSidePanelFrame::XsetArrowImage: image not found: " + String (resourceName));

    button.setImages (false, true, false,
                      image, 1.0f, Colours::transparentBlack,
                      Image(), C_hoverOpacity, Colours::transparentBlack,
                      Image(), C_hoverOpacity, Colours::transparentBlack);
    button.setSize (C_buttonSize, C_buttonSize);
}

void XSidePanelFrame::xbuildFrame (Component& content)
{
    addAndMakeVisible (content);

    constrainer.setMinimumWidth (C_minimumWidth);
    constrainer.setMaximumWidth (C_maximumWidth);
    constrainer.setMinimumOnscreenAmounts (C_minimumOnScreen, C_minimumOnScreen, C_minimumOnScreen, C_minimumOnScreen);
    resizer.setBorderThickness (look.borderOnRight ? BorderSize<int> (0, 0, 0, C_borderThickness)
                                                   : BorderSize<int> (0, C_borderThickness, 0, 0));
    addAndMakeVisible (resizer);

    onlineNotice.setText (XLabelText::XgetLabel (C_labelOnlineNotice), dontSendNotification);
    onlineNotice.setColour (Label::backgroundColourId, look.noticeBackground);
    onlineNotice.setColour (Label::textColourId, look.titleText);
    onlineNotice.setJustificationType (Justification::centred);
    onlineNotice.setFont (Font (XLookAndFeel::C_fontSizeTitle));

    minimised = false;

    XsetArrowImage (minimiseButton, look.minimiseImage);
    minimiseButton.addListener (this);
    addAndMakeVisible (minimiseButton);
    XsetArrowImage (restoreButton, look.restoreImage);
    restoreButton.addListener (this);
    addChildComponent (restoreButton);

    verticalTitle.XsetDirection (1, 0);
    verticalTitle.XsetLabelText (XLabelText::XgetLabel (look.titleLabel));
    verticalTitle.XsetIndividualItemHeight (C_titleHeight);
    addChildComponent (verticalTitle);

    restoreArea.setColour (Label::backgroundColourId, Colours::transparentBlack);
    restoreArea.XaddClickListener (this);
    addChildComponent (restoreArea);

    titleLabel.setText (XLabelText::XgetLabel (look.titleLabel), dontSendNotification);
    titleLabel.setColour (Label::backgroundColourId, look.titleBackground);
    titleLabel.setColour (Label::textColourId, look.titleText);
    titleLabel.setJustificationType (Justification::centred);
    titleLabel.setFont (Font (XLookAndFeel::C_fontSizeTitle));
    titleLabel.setTooltip (XTooltips::XgetString (look.titleTooltip));
    addAndMakeVisible (titleLabel);

    operatingMode = KorvelGUIEditingMode;
}

//==============================================================================
void XSidePanelFrame::resized()
{
    const int w = getWidth();
    const int h = getHeight();

    xlayoutContent (w, h);
    resizer.setBounds (0, 0, w, h);
    restoreArea.setBounds (0, C_titleHeight, w, h - C_titleHeight);
    if (look.borderOnRight)
    {
        onlineNotice.setBounds (0, C_titleHeight, w - C_borderThickness, h - C_titleHeight);
        minimiseButton.setBounds (w - C_buttonSize, 0, C_buttonSize, C_buttonSize);
        restoreButton.setBounds (w - C_buttonSize, 0, C_buttonSize, C_buttonSize);
        verticalTitle.setBounds (-C_titleHeight, 0, h - C_titleHeight, w);
        titleLabel.setBounds (0, 0, w - C_buttonSize, C_titleHeight);
    }
    else
    {
        onlineNotice.setBounds (C_borderThickness, C_titleHeight, w - 2 * C_borderThickness, h - C_titleHeight);
        minimiseButton.setBounds (0, 0, C_buttonSize, C_buttonSize);
        restoreButton.setBounds (0, 0, C_buttonSize, C_buttonSize);
        verticalTitle.setBounds (-C_titleHeight, 0, h - C_titleHeight, C_titleHeight);
        titleLabel.setBounds (C_buttonSize, 0, w - C_buttonSize, C_titleHeight);
    }

    xnotifyResizeListeners();
}

void XSidePanelFrame::xnotifyResizeListeners()
{
    const auto type = look.panelType;
    resizeListeners.call ([type] (XTopLevelPanelResizeListener& l) { l.XtopLevelPanelResizedHandler (type); });
}

void XSidePanelFrame::xminimizePanel (bool minimise)
{
    if (minimised == minimise)
        return;

    minimised = minimise;
    minimiseButton.setVisible (! minimised);
    restoreButton.setVisible (minimised);
    verticalTitle.setVisible (minimised);
    restoreArea.setVisible (minimised);
    onlineNotice.setVisible (! minimised && operatingMode == KorvelGUIRunTimeMode);
    xnotifyResizeListeners();
}

void XSidePanelFrame::XsetPanelOperatingMode (KorvelGUIOperatingMode mode)
{
    operatingMode = mode;
    if (mode == KorvelGUIEditingMode)
    {
        if (onlineNotice.getParentComponent() == this)
            removeChildComponent (&onlineNotice);
    }
    else if (mode == KorvelGUIRunTimeMode)
    {
        if (onlineNotice.getParentComponent() == this)
            onlineNotice.toFront (false);
        else
            addAndMakeVisible (onlineNotice);
    }
    onlineNotice.setVisible (! minimised);
}

void XSidePanelFrame::buttonClicked (Button* button)
{
    if (button == &minimiseButton)
        xminimizePanel (true);
    else if (button == &restoreButton)
        xminimizePanel (false);
}

void XSidePanelFrame::XclickableLabelMouseUp (const MouseEvent&)
{
    xminimizePanel (false);
}
