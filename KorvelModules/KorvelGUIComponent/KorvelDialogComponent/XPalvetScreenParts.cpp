#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XPalvetScreenParts.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/PalvetLookAndFeel.h"
#include "KorvelUtility/KorvelGUIUtility/XScrollWindow.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XSystemSetting.h"

void XPalvetScreenParts::XsetUpLabel (Label& label, const String& text, LookAndFeel* look, uint32 colour,
                                      Justification justification)
{
    label.setText (text, dontSendNotification);
    label.setJustificationType (justification);
    label.setLookAndFeel (look);
    label.setColour (Label::textColourId, Colour (colour));
    label.setInterceptsMouseClicks (false, false);
}

void XPalvetScreenParts::XsetUpButton (TextButton& button, int labelID, Button::Listener* listener)
{
    button.setButtonText (XLabelText::XgetLabel (labelID));
    button.setLookAndFeel (XSystemSetting::XgetInstance()->panelLookAndFeel.get());
    button.addListener (listener);
}

void XPalvetScreenParts::XsetUpCombo (ComboBox& combo)
{
    combo.setJustificationType (Justification::centred);
    combo.setLookAndFeel (XSystemSetting::XgetInstance()->panelLookAndFeel.get());
}

void XPalvetScreenParts::XclearLooks (std::initializer_list<Component*> parts)
{
    for (auto* part : parts)
        part->setLookAndFeel (nullptr);
}

XScrollWindow* XPalvetScreenParts::XmakeScrollWindow (Component& page, int barThickness)
{
    auto* window = new XScrollWindow();
    window->XshowVerticalScrollBarInAllPlatform (true);
    window->XsetScrollBarThickness (barThickness);
    window->getVerticalScrollBar().setLookAndFeel (XSystemSetting::XgetInstance()->panelLookAndFeel.get());
    window->setViewedComponent (&page, false);
    return window;
}

void XPalvetScreenParts::XdeleteScrollWindow (XScrollWindow*& window)
{
    if (window == nullptr)
        return;
    window->getVerticalScrollBar().setLookAndFeel (nullptr);
    window->setViewedComponent (nullptr, false);
    delete std::exchange (window, nullptr);
}
