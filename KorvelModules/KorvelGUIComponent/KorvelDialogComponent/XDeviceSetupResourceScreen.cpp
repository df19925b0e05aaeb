#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupResourceScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDialogLayout.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceCardScreenParts.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XTaldorDSPPhysicalDevice.h"
#include "KorvelUtility/XLabelText.h"

namespace
{
    constexpr XLabelTextID C_resourceUsageLabelID = 102;    // "Resource Usage"
    constexpr XLabelTextID C_temperatureLabelID = 797;      // "Device Temperature"
    constexpr XLabelTextID C_dataMemoryLabelID = 798;       // "Data Memory :"
    constexpr XLabelTextID C_programMemoryLabelID = 799;    // "Program Memory :"
    constexpr XLabelTextID C_externalMemoryLabelID = 800;   // "External Memory :"
    constexpr XLabelTextID C_errorCountLabelID = 801;       // "DSP Error Count"
    constexpr XLabelTextID C_informationLabelID = 802;      // "Information"
    constexpr XLabelTextID C_errorStatisticLabelID = 803;   // "Error Statistic"
    constexpr XLabelTextID C_noResourceLabelID = 807;       // "No resource usage information avaialble for this device."

    // The three groups: top and height.
    constexpr int C_informationTop = 10, C_informationHeight = 55;
    constexpr int C_errorTop = 75, C_errorHeight = 55;
    constexpr int C_usageTop = 140, C_usageHeight = 130;
}

XDeviceSetupResourceScreen::XDeviceSetupResourceScreen()
{
    for (auto& label : values)
    {
        label.setText ("0", dontSendNotification);
        label.setColour (Label::backgroundColourId, XGUIConstant::C_fieldDisabledColour);
        label.setColour (Label::textColourId, Colours::black);
        label.setFont (Font (XLookAndFeel::C_fontSizeLarge));
        addAndMakeVisible (label);
    }
}

XDeviceSetupResourceScreen::~XDeviceSetupResourceScreen()
{
    XDeviceSetupScreen::XdeActivateScreen();
}

void XDeviceSetupResourceScreen::XactivateScreen (XPhysicalDevice* newDevice)
{
    XDeviceSetupScreen::XactivateScreen (newDevice);

    auto* processor = dynamic_cast<XTaldorDSPPhysicalDevice*> (device);
    taldorDSP = processor != nullptr;

    if (processor != nullptr && processor->XisDeviceOnline())
        processor->XreadDeviceResourceUsage();

    for (auto& label : values)
        label.setVisible (taldorDSP);

    if (taldorDSP)
        xupdateResourceUsage();

    setBounds (0, 0, getWidth(), C_screenHeight);
    resized();
    repaint();
}

void XDeviceSetupResourceScreen::XdeActivateScreen()
{
    XDeviceSetupScreen::XdeActivateScreen();
}

void XDeviceSetupResourceScreen::xupdateResourceUsage()
{
    auto* processor = dynamic_cast<XTaldorDSPPhysicalDevice*> (device);
    if (processor == nullptr)
        return;

    // Without a processor proxy the entry leaves the figures as they were: zeros.
    int dm1 = 0, dm2 = 0, pm1 = 0, pm2 = 0, em1 = 0, em2 = 0;
    processor->XgetPhysicalDeviceMemoryUsage (dm1, dm2, pm1, pm2, em1, em2);

    const auto show = [this] (XValue which, const String& text) { values[(size_t) which].setText (text, dontSendNotification); };
    show (XValueTemperature, String (processor->XgetPhysicalDeviceTemperature()) + "C");
    show (XValueWriteErrors, String (processor->XgetPhysicalDeviceDSPWriteErrroCount()));
    show (XValueDataMemory1, String (dm1));
    show (XValueDataMemory2, String (dm2));
    show (XValueProgramMemory1, String (pm1));
    show (XValueProgramMemory2, String (pm2));
    show (XValueExternalMemory1, String (em1));
    show (XValueExternalMemory2, String (em2));
}

void XDeviceSetupResourceScreen::XdeviceStatusFlagChangedHandler (XComponent*)
{
    if (taldorDSP)
        xupdateResourceUsage();

    repaint();
}

void XDeviceSetupResourceScreen::buttonClicked (Button*)
{
    repaint();
}

void XDeviceSetupResourceScreen::paint (Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);

    if (! taldorDSP)
    {
        XDeviceCardScreenParts::XpaintNotice (g, XLabelText::XgetLabel (C_noResourceLabelID));
        return;
    }

    const int w = getWidth();
    XConsoleDialogLayout::XpaintGroup (g, w, C_informationTop, C_informationHeight, XLabelText::XgetLabel (C_informationLabelID),
                                       XDeviceCardScreenParts::C_groupTitleWidth);
    XConsoleDialogLayout::XpaintGroup (g, w, C_errorTop, C_errorHeight, XLabelText::XgetLabel (C_errorStatisticLabelID),
                                       XDeviceCardScreenParts::C_groupTitleWidth);
    XConsoleDialogLayout::XpaintGroup (g, w, C_usageTop, C_usageHeight, XLabelText::XgetLabel (C_resourceUsageLabelID),
                                       XDeviceCardScreenParts::C_groupTitleWidth);

    g.setColour (XGUIConstant::C_dialogScreenTextColour);
    g.setFont (Font (XLookAndFeel::C_fontSizeLarge));
    const auto caption = [&g] (const String& text, int x, int y)
    {
        g.drawText (text, x, y, XDeviceCardScreenParts::C_captionWidth, XDeviceCardScreenParts::C_rowHeight,
                    Justification::centredLeft, true);
    };
    const int x = XDeviceCardScreenParts::C_captionX;
    caption (XLabelText::XgetLabel (C_temperatureLabelID), x, C_temperatureY);
    caption (XLabelText::XgetLabel (C_errorCountLabelID), x, C_writeErrorsY);
    caption ("Core 1", C_valueX, C_coreCaptionY);
    caption ("Core 2", XgetSecondColumnX (w), C_coreCaptionY);
    caption (XLabelText::XgetLabel (C_dataMemoryLabelID), x, C_dataMemoryY);
    caption (XLabelText::XgetLabel (C_programMemoryLabelID), x, C_programMemoryY);
    caption (XLabelText::XgetLabel (C_externalMemoryLabelID), x, C_externalMemoryY);
}

void XDeviceSetupResourceScreen::resized()
{
    if (! taldorDSP)
        return;

    const int second = XgetSecondColumnX (getWidth());
    const auto place = [this] (XValue which, int x, int y) { values[(size_t) which].setBounds (x, y, C_valueWidth, C_valueHeight); };
    place (XValueTemperature, C_valueX, C_temperatureY);
    place (XValueWriteErrors, C_valueX, C_writeErrorsY);
    place (XValueDataMemory1, C_valueX, C_dataMemoryY);
    place (XValueDataMemory2, second, C_dataMemoryY);
    place (XValueProgramMemory1, C_valueX, C_programMemoryY);
    place (XValueProgramMemory2, second, C_programMemoryY);
    place (XValueExternalMemory1, C_valueX, C_externalMemoryY);
    place (XValueExternalMemory2, second, C_externalMemoryY);
}
