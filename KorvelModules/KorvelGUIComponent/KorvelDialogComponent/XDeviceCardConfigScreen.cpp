#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceCardConfigScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDialogLayout.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceCardScreenParts.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XCardBasedDeviceDefinition.h"
#include "KorvelDataModel/KorvelDevice/XTaldorDSPDevice.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XMessageBox.h"

namespace
{
    constexpr XLabelTextID C_projectSectionLabelID = 717;   // "Project System Component"
    constexpr XLabelTextID C_schedulerLabelID = 719;        // "Project Scheduler"
    constexpr XLabelTextID C_controllerLabelID = 720;       // "Project Controller"
    constexpr XLiteralID C_titleMessageID = 346;            // "This device is I/O card configurable ..."
    constexpr XLiteralID C_schedulerMessageID = 347;        // "The Project Scheduler is used to ..."
    constexpr XLiteralID C_controllerMessageID = 348;       // "The Project Controller is used to ..."

    void xsetupDescription (Label& label, const String& text)
    {
        label.setText (text, dontSendNotification);
        label.setFont (Font (XLookAndFeel::C_fontSizeLarge));
        label.setJustificationType (Justification::centredTop);
        label.setColour (Label::textColourId, Colours::black);
        label.setInterceptsMouseClicks (false, false);
    }
}

XDeviceCardConfigScreen::XDeviceCardConfigScreen()
{
    xsetupDescription (titleLabel, XLiteral::XgetString (C_titleMessageID));
    xsetupDescription (schedulerDescription, XLiteral::XgetString (C_schedulerMessageID));
    xsetupDescription (controllerDescription, XLiteral::XgetString (C_controllerMessageID));
    addChildComponent (titleLabel);
    addChildComponent (schedulerDescription);
    addChildComponent (controllerDescription);

    for (auto& combo : slotCombos)
        addChildComponent (combo.XgetPropertyUI());
    addChildComponent (danteCombo.XgetPropertyUI());

    xsetupRoleCombo (schedulerCombo, C_schedulerPropertyID);
    xsetupRoleCombo (controllerCombo, C_controllerPropertyID);
    addChildComponent (schedulerCombo.XgetPropertyUI());
    addChildComponent (controllerCombo.XgetPropertyUI());
}

XDeviceCardConfigScreen::~XDeviceCardConfigScreen()
{
    for (auto& combo : slotCombos)
        combo.XremovePropertyBoxListener (this);
    for (auto* combo : { &danteCombo, &schedulerCombo, &controllerCombo })
        combo->XremovePropertyBoxListener (this);
}

void XDeviceCardConfigScreen::xsetupRoleCombo (XStringComboBox& combo, int propertyID)
{
    combo.XsetPropertyID (propertyID);
    combo.XsetEnable (true);
    combo.XsetMultiEdit (false, true);
    combo.XsetOptions ({ XLabelText::XgetLabel (XDeviceCardScreenParts::C_disableLabelID), XLabelText::XgetLabel (XDeviceCardScreenParts::C_enableLabelID) },
                       { C_disableOptionID, C_enableOptionID });
}

const XCardBasedDeviceDefinition* XDeviceCardConfigScreen::xdefinition() const
{
    return device != nullptr ? dynamic_cast<const XCardBasedDeviceDefinition*> (device->XgetObjectDefinitionCache()) : nullptr;
}

int XDeviceCardConfigScreen::xrateClass() const
{
    // The definition reads a class of 3 or more as class 0.
    auto* processor = dynamic_cast<XTaldorDSPDevice*> (device);
    return processor != nullptr ? (int) processor->XgetSchematicSamplingRate() : 0;
}

void XDeviceCardConfigScreen::xshowCombo (XStringComboBox& combo, bool shown)
{
    combo.XsetVisible (shown);
    if (shown)
        combo.XaddPropertyBoxListener (this);
    else
        combo.XremovePropertyBoxListener (this);
}

void XDeviceCardConfigScreen::XactivateScreen (XTaldorDevice* newDevice)
{
    device = newDevice;
    ioSection = danteSection = projectSection = {};
    slotCount = 0;
    schedulerSupported = controllerSupported = false;
    int y = C_firstTop;

    const auto* definition = xdefinition();
    const int rate = xrateClass();

    if (definition != nullptr)
    {
        if (definition->XisIOCardConfigurable())
        {
            slotCount = jlimit (0, XDeviceCardScreenParts::C_slotCount, definition->XgetDeviceMaxIOSlots());

            for (int slot = 0; slot < slotCount; ++slot)
            {
                auto& combo = slotCombos[(size_t) slot];
                combo.XsetPropertyID (C_firstSlotPropertyID + slot);
                combo.XsetEnable (true);
                combo.XsetMultiEdit (false, true);
                combo.XsetOptions (definition->XgetPossibleSlotCardDesc (slot, rate), definition->XgetPosslbleSlotCardIndex (slot, rate));
            }

            if (slotCount > 0)
            {
                ioSection = { true, y, slotCount * XDeviceCardScreenParts::C_rowPitch + C_ioSectionExtra };
                y += ioSection.height + XDeviceCardScreenParts::C_sectionGap;
            }
        }

        if (definition->XisDanteOptionAvailable())
        {
            danteCombo.XsetPropertyID (C_dantePropertyID);
            danteCombo.XsetEnable (true);
            danteCombo.XsetMultiEdit (false, true);
            danteCombo.XsetOptions (definition->XgetPossibleDanteOptionDesc (rate), definition->XgetPossibleDanteOptionIndex (rate));
            danteSection = { true, y, C_danteSectionHeight };
            y += C_danteSectionHeight + XDeviceCardScreenParts::C_sectionGap;
        }

        // The roles belong to a processor whose model offers them, and only beside a card choice:
        // a model with neither cards nor a Dante option shows the notice alone.
        if (auto* processor = dynamic_cast<XTaldorDSPDevice*> (device); processor != nullptr && (ioSection.shown || danteSection.shown))
        {
            schedulerSupported = processor->XisSupportScheduler();
            controllerSupported = processor->XisSupportController();

            if (schedulerSupported || controllerSupported)
            {
                projectSection = { true, y, C_projectSectionHeight + (controllerSupported ? C_controllerExtraHeight : 0) };
                y += projectSection.height + XDeviceCardScreenParts::C_sectionGap;
            }
        }
    }

    for (int slot = 0; slot < XDeviceCardScreenParts::C_slotCount; ++slot)
        xshowCombo (slotCombos[(size_t) slot], slot < slotCount);

    xshowCombo (danteCombo, danteSection.shown);
    xshowCombo (schedulerCombo, projectSection.shown && schedulerSupported);
    xshowCombo (controllerCombo, projectSection.shown && controllerSupported);
    schedulerDescription.setVisible (projectSection.shown && schedulerSupported);
    controllerDescription.setVisible (projectSection.shown && controllerSupported);

    const bool anyChoice = ioSection.shown || danteSection.shown;
    titleLabel.setVisible (anyChoice);

    XupdateCardSelection();
    setSize (getWidth(), anyChoice ? y : XDeviceCardScreenParts::C_emptyScreenHeight);
    resized();
    repaint();
}

void XDeviceCardConfigScreen::xshowCard (XStringComboBox& combo, const String& cardName, const StringArray& names,
                                         const StringArray& descriptions)
{
    const int position = names.indexOf (cardName);
    String shown = isPositiveAndBelow (position, descriptions.size()) ? descriptions[position] : String();

    combo.XsetValue (shown);

    // No option has an empty text: the box selected its marker, which is no choice either.
    if (shown.isEmpty())
        combo.XgetComboBox().setSelectedId (0, dontSendNotification);
}

void XDeviceCardConfigScreen::XupdateCardSelection()
{
    const auto* definition = xdefinition();
    if (device == nullptr || definition == nullptr)
        return;

    const int rate = xrateClass();

    if (definition->XisIOCardConfigurable())
        for (int slot = 0; slot < slotCount; ++slot)
            xshowCard (slotCombos[(size_t) slot], device->XgetOptionCardName (slot), definition->XgetPossibleSlotCardName (slot, rate),
                       definition->XgetPossibleSlotCardDesc (slot, rate));

    if (definition->XisDanteOptionAvailable())
        xshowCard (danteCombo, device->XgetDanteOptionCardName(), definition->XgetPossibleDanteOptionName (rate),
                   definition->XgetPossibleDanteOptionDesc (rate));

    if (auto* processor = dynamic_cast<XTaldorDSPDevice*> (device))
    {
        String scheduler = XLabelText::XgetLabel (processor->XhasScheduleOption() ? XDeviceCardScreenParts::C_enableLabelID : XDeviceCardScreenParts::C_disableLabelID);
        String controller = XLabelText::XgetLabel (processor->XhasControllerOption() ? XDeviceCardScreenParts::C_enableLabelID : XDeviceCardScreenParts::C_disableLabelID);
        schedulerCombo.XsetValue (scheduler);
        controllerCombo.XsetValue (controller);
    }
}

void XDeviceCardConfigScreen::XpropertyDataChangedHandler (int propertyID, var& value)
{
    if (device == nullptr)
        return;

    const String text = value.toString();

    if (propertyID >= C_firstSlotPropertyID && propertyID < C_firstSlotPropertyID + XDeviceCardScreenParts::C_slotCount)
    {
        String message;
        if (device->XvalidateCardSlotChange (propertyID - C_firstSlotPropertyID, text, message))
        {
            var chosen (text);
            device->XupdatePropertyAttributes ((KorvelPropertyID) propertyID, chosen);
        }
        else
        {
            XMessageBox::XshowWarningMessage (message);
        }
    }
    else
    {
        var chosen (text);
        device->XupdatePropertyAttributes ((KorvelPropertyID) propertyID, chosen);
    }

    XupdateCardSelection();
}

int XDeviceCardConfigScreen::xcontrollerRowTop() const noexcept
{
    // Alone, the controller takes the scheduler's row.
    return projectSection.top + (schedulerSupported ? C_controllerRowOffset : C_rowOffset);
}

void XDeviceCardConfigScreen::paint (Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);

    if (! (ioSection.shown || danteSection.shown))
    {
        XDeviceCardScreenParts::XpaintNoOptionsNotice (g);
        return;
    }

    const int w = getWidth();
    const Colour text = XGUIConstant::C_dialogScreenTextColour;

    if (ioSection.shown)
    {
        XConsoleDialogLayout::XpaintGroup (g, w, ioSection.top, ioSection.height, XLabelText::XgetLabel (XDeviceCardScreenParts::C_ioSectionLabelID),
                                           XDeviceCardScreenParts::C_groupTitleWidth);
        for (int slot = 0; slot < slotCount; ++slot)
            XDeviceCardScreenParts::XpaintRowCaption (g, XDeviceCardScreenParts::XslotCaption (slot),
                                                      ioSection.top + C_rowOffset + XDeviceCardScreenParts::C_rowPitch * slot, text);
    }

    if (danteSection.shown)
    {
        XConsoleDialogLayout::XpaintGroup (g, w, danteSection.top, danteSection.height, XLabelText::XgetLabel (XDeviceCardScreenParts::C_danteLabelID),
                                           XDeviceCardScreenParts::C_groupTitleWidth);
        XDeviceCardScreenParts::XpaintRowCaption (g, XLabelText::XgetLabel (XDeviceCardScreenParts::C_danteLabelID), danteSection.top + C_rowOffset, text);
    }

    if (projectSection.shown)
    {
        XConsoleDialogLayout::XpaintGroup (g, w, projectSection.top, projectSection.height,
                                           XLabelText::XgetLabel (C_projectSectionLabelID), XDeviceCardScreenParts::C_groupTitleWidth);
        if (schedulerSupported)
            XDeviceCardScreenParts::XpaintRowCaption (g, XLabelText::XgetLabel (C_schedulerLabelID), projectSection.top + C_rowOffset, text);
        if (controllerSupported)
            XDeviceCardScreenParts::XpaintRowCaption (g, XLabelText::XgetLabel (C_controllerLabelID), xcontrollerRowTop(), text);
    }
}

void XDeviceCardConfigScreen::resized()
{
    const int w = getWidth();
    const int x = XDeviceCardScreenParts::C_inputX;
    const int width = jmax (0, w - XDeviceCardScreenParts::C_inputMargin);
    const int height = XDeviceCardScreenParts::C_rowHeight;

    titleLabel.setBounds (20, 10, jmax (0, w - 40), 70);

    for (int slot = 0; slot < XDeviceCardScreenParts::C_slotCount; ++slot)
        slotCombos[(size_t) slot].XsetSizeAndPosition (x, ioSection.top + C_rowOffset + XDeviceCardScreenParts::C_rowPitch * slot, width, height);

    danteCombo.XsetSizeAndPosition (x, danteSection.top + C_rowOffset, width, height);
    schedulerCombo.XsetSizeAndPosition (x, projectSection.top + C_rowOffset, width, height);
    schedulerDescription.setBounds (x, projectSection.top + C_rowOffset + C_descriptionOffset, width, C_descriptionHeight);
    controllerCombo.XsetSizeAndPosition (x, xcontrollerRowTop(), width, height);
    controllerDescription.setBounds (x, xcontrollerRowTop() + C_descriptionOffset, width, C_descriptionHeight);
}
