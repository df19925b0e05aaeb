#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupCardConfigScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDialogLayout.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceCardScreenParts.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XTaldorDSPPhysicalDevice.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XSystemSetting.h"

namespace
{
    constexpr XLabelTextID C_rateCaptionLabelID = 200;      // "Sampling Rate :"
    constexpr XLabelTextID C_optionsSectionLabelID = 816;   // "Device Configurable Options"
    constexpr XLabelTextID C_oldMainBoardLabelID = 873;     // "Old main board BIOS detected, ..."
    constexpr XLiteralID C_confirmRateMessageID = 371;      // "Changing the sample rate will ERASE ALL DATA ..."
    constexpr XLiteralID C_noDanteAt192kMessageID = 400;    // "To run the device at 192K sampling rate, ..."
    constexpr int C_rateCount = 3;
    constexpr int C_highestRate = 2;                        // 192 kHz
}

XDeviceSetupCardConfigScreen::XDeviceSetupCardConfigScreen()
{
    for (auto& field : slotFields)
    {
        XDeviceCardScreenParts::XsetupCardField (field);
        addChildComponent (field);
    }

    XDeviceCardScreenParts::XsetupCardField (danteField);
    addChildComponent (danteField);

    for (int rate = 0; rate < C_rateCount; ++rate)
        rateCombo.addItem (XSystemSetting::C_samplingRateName[rate], rate + 1);
    addChildComponent (rateCombo);
    rateCombo.addListener (this);
}

XDeviceSetupCardConfigScreen::~XDeviceSetupCardConfigScreen()
{
    rateCombo.removeListener (this);
    XDeviceSetupScreen::XdeActivateScreen();
}

void XDeviceSetupCardConfigScreen::XactivateScreen (XPhysicalDevice* newDevice)
{
    XDeviceSetupScreen::XactivateScreen (newDevice);
    xupdateCardDescription();
}

void XDeviceSetupCardConfigScreen::changeListenerCallback (ChangeBroadcaster*)
{
    xupdateCardDescription();
}

void XDeviceSetupCardConfigScreen::xupdateCardDescription()
{
    rateSection = ioSection = danteSection = {};
    slotCount = 0;
    int y = C_firstTop;

    auto* taldor = dynamic_cast<XTaldorPhysicalDevice*> (device);
    auto* processor = dynamic_cast<XTaldorDSPPhysicalDevice*> (device);

    if (taldor != nullptr)
    {
        if (processor != nullptr)
        {
            rateSection = { true, y, C_rateSectionHeight };
            y += C_rateSectionHeight + XDeviceCardScreenParts::C_sectionGap;
        }

        if (taldor->XisIOCardConfigurable())
        {
            // The definition may name more slots than a unit has places for; 24 is the most.
            slotCount = jlimit (0, XDeviceCardScreenParts::C_slotCount, taldor->XgetDeviceMaxIOSlots());
            if (slotCount > 0)
            {
                ioSection = { true, y, slotCount * XDeviceCardScreenParts::C_rowPitch + C_ioSectionExtra };
                y += ioSection.height + XDeviceCardScreenParts::C_sectionGap;
            }
        }

        if (taldor->XisDanteConfigurable())
        {
            danteSection = { true, y, C_danteSectionHeight };
            y += C_danteSectionHeight + XDeviceCardScreenParts::C_sectionGap;
        }
    }

    // One snapshot of the unit's record for every slot's version.
    const auto record = device != nullptr ? std::dynamic_pointer_cast<XTaldorDeviceID> (device->XgetDeviceIDObj()) : nullptr;
    const String emptySlot = XLabelText::XgetLabel (XDeviceCardScreenParts::C_emptySlotLabelID);

    for (int slot = 0; slot < XDeviceCardScreenParts::C_slotCount; ++slot)
    {
        auto& field = slotFields[(size_t) slot];
        const int cardID = slot < slotCount ? taldor->XgetCardID ((unsigned int) slot) : 0;
        const String description = XDeviceCardScreenParts::XgetBoardDescription (cardID);

        if (slot < slotCount && description.isNotEmpty() && record != nullptr)
        {
            const String& version = record->XgetCardVersion ((unsigned int) slot);
            XDeviceCardScreenParts::XshowCardField (field, version.isNotEmpty() ? description + " ( Version: " + version + ")" : description,
                                                    XGUIConstant::C_fieldDisabledColour);
        }
        else
        {
            XDeviceCardScreenParts::XshowCardField (field, emptySlot, XGUIConstant::C_fieldEnabledColour);
        }

        field.setVisible (slot < slotCount);
    }

    const String danteDescription = danteSection.shown ? XDeviceCardScreenParts::XgetBoardDescription (taldor->XgetCardDanteID()) : String();
    XDeviceCardScreenParts::XshowCardField (danteField, danteDescription.isNotEmpty() ? danteDescription : emptySlot,
                                            danteDescription.isNotEmpty() ? XGUIConstant::C_fieldDisabledColour
                                                                          : XGUIConstant::C_fieldEnabledColour);
    danteField.setVisible (danteSection.shown);

    if (rateSection.shown)
    {
        for (int rate = 0; rate < C_rateCount; ++rate)
            rateCombo.setItemEnabled (rate + 1, false);

        for (const auto rate : processor->XgetPhysicalDeviceSupportedSamplingRate())
            if (isPositiveAndBelow ((int) rate, C_rateCount))
                rateCombo.setItemEnabled ((int) rate + 1, true);

        xshowCurrentRate();
        rateCombo.setEnabled (processor->XisDeviceOnline());
    }
    rateCombo.setVisible (rateSection.shown);

    const bool anySection = rateSection.shown || ioSection.shown || danteSection.shown;
    setSize (getWidth(), anySection ? y : XDeviceCardScreenParts::C_emptyScreenHeight);
    xlayOut();
    repaint();
}

void XDeviceSetupCardConfigScreen::xshowCurrentRate()
{
    // A rate the unit reports outside the three selects nothing.
    if (auto* processor = dynamic_cast<XTaldorDSPPhysicalDevice*> (device))
        rateCombo.setSelectedId (processor->XgetPhysicalDeviceSamplingRate() + 1, dontSendNotification);
}

void XDeviceSetupCardConfigScreen::comboBoxChanged (ComboBox* box)
{
    auto* processor = dynamic_cast<XTaldorDSPPhysicalDevice*> (device);

    if (box != &rateCombo || processor == nullptr || ! processor->XisDeviceOnline())
        return;

    const int rate = rateCombo.getSelectedId() - 1;
    if (! isPositiveAndBelow (rate, C_rateCount) || rate == processor->XgetPhysicalDeviceSamplingRate())
        return;

    if (rate == C_highestRate && processor->XhasDanteOptionCardInstalled())
    {
        XMessageBox::XshowWarningMessage (XLiteral::XgetString (C_noDanteAt192kMessageID));
        xshowCurrentRate();
        return;
    }

    if (xaskAboutDevice ([] { return XMessageBox::XshowYesCancelMessage (XLiteral::XgetString (C_confirmRateMessageID)); }))
        processor->XsetDeviceSamplingRate ((KorvelDSPSamplingRate) rate);
    else
        xshowCurrentRate();
}

void XDeviceSetupCardConfigScreen::paint (Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);

    if (! (rateSection.shown || ioSection.shown || danteSection.shown))
    {
        XDeviceCardScreenParts::XpaintNoOptionsNotice (g);
        return;
    }

    const int w = getWidth();
    const Colour text = XGUIConstant::C_dialogScreenTextColour;

    if (rateSection.shown)
    {
        XConsoleDialogLayout::XpaintGroup (g, w, rateSection.top, rateSection.height, XLabelText::XgetLabel (C_optionsSectionLabelID),
                                           XDeviceCardScreenParts::C_groupTitleWidth);
        XDeviceCardScreenParts::XpaintRowCaption (g, XLabelText::XgetLabel (C_rateCaptionLabelID), rateSection.top + C_rowOffset, text);
    }

    if (ioSection.shown)
    {
        XConsoleDialogLayout::XpaintGroup (g, w, ioSection.top, ioSection.height, XLabelText::XgetLabel (XDeviceCardScreenParts::C_ioSectionLabelID),
                                           XDeviceCardScreenParts::C_groupTitleWidth);

        for (int slot = 0; slot < slotCount; ++slot)
            XDeviceCardScreenParts::XpaintRowCaption (g, XDeviceCardScreenParts::XslotCaption (slot),
                                                      ioSection.top + C_firstSlotOffset + XDeviceCardScreenParts::C_rowPitch * slot, text);

        if (device != nullptr && (device->XgetDeviceLocalStatusFlag() & C_oldMainBoardFlag) != 0)
        {
            g.setColour (Colours::red);
            g.setFont (Font (XLookAndFeel::C_fontSizeMedium));
            g.drawFittedText (XLabelText::XgetLabel (C_oldMainBoardLabelID), XDeviceCardScreenParts::C_inputX, ioSection.top + 2,
                              w - 295, 35, Justification::centredLeft, 2);
        }
    }

    if (danteSection.shown)
    {
        XConsoleDialogLayout::XpaintGroup (g, w, danteSection.top, danteSection.height, XLabelText::XgetLabel (XDeviceCardScreenParts::C_danteLabelID),
                                           XDeviceCardScreenParts::C_groupTitleWidth);
        XDeviceCardScreenParts::XpaintRowCaption (g, XLabelText::XgetLabel (XDeviceCardScreenParts::C_danteLabelID), danteSection.top + C_rowOffset, text);
    }
}

void XDeviceSetupCardConfigScreen::resized()
{
    xlayOut();
}

void XDeviceSetupCardConfigScreen::xlayOut()
{
    const int x = XDeviceCardScreenParts::C_inputX;
    const int width = jmax (0, getWidth() - XDeviceCardScreenParts::C_inputMargin);
    const int height = XDeviceCardScreenParts::C_rowHeight;

    rateCombo.setBounds (x, rateSection.top + C_rowOffset, width, height);
    for (int slot = 0; slot < XDeviceCardScreenParts::C_slotCount; ++slot)
        slotFields[(size_t) slot].setBounds (x, ioSection.top + C_firstSlotOffset + XDeviceCardScreenParts::C_rowPitch * slot, width, height);
    danteField.setBounds (x, danteSection.top + C_rowOffset, width, height);
}
