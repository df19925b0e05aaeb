#include "KorvelGUIComponent/KorvelDSPGUIComponent/XGUIDSPModuleComponent.h"
#include "KorvelDataModel/KorvelDSP/XDSPCompilableComponent.h"
#include "KorvelDataModel/KorvelDSP/XDSPIOModuleComponent.h"
#include "KorvelDataModel/KorvelDSP/XDSPPhysicalIOCardComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XTooltips.h"

//==============================================================================
// IO module.
const char* const XGUIDSPIOModuleComponent::C_ioTypeLabel[C_ioTypeCount] = {
    "DSP Audio ", "DSP Logic ", "Dante ", "Network Logic ", "Analog ", "Logic ", "DSP Control ", "Network Control ",
    "Control ", "Ethernet ", "RS232 ", "RS485 ", "Pot ", "Dynamic Audio ", "H/W Audio", "H/W Logic", "H/W Control",
    "Controller Logic", "Controller Numeric", "Controller Byte Stream", "USB "
};

XGUIDSPIOModuleComponent::XGUIDSPIOModuleComponent (XComponent* model)
    : XGUIDSPModuleComponent (model)
{
}

void XGUIDSPIOModuleComponent::XobjectInitialize()
{
    XGUIDSPModuleComponent::XobjectInitialize();
}

void XGUIDSPIOModuleComponent::XobtainDataFromModel()
{
    if (auto* module = dynamic_cast<XDSPIOModuleComponent*> (XgetDataModel()))
    {
        int inputs = 0, outputs = 0;
        module->XgetNumberOfPhysicalIO (inputs, outputs);
        numberOfPhysicalInputs = inputs;
        numberOfPhysicalOutputs = outputs;
    }
    XGUIDSPModuleComponent::XobtainDataFromModel();
}

void XGUIDSPIOModuleComponent::paint (Graphics& g)
{
    XGUIDSPModuleComponent::paint (g);
    if (moving || dspDeviceType != C_cabrelonDeviceType)
        return;

    const bool active = numberOfPhysicalInputs > 0 || numberOfPhysicalOutputs > 0;

    g.setFont (XLookAndFeel::C_fontSizeSmall);
    g.setColour (active ? Colours::lime : XGUIConstant::C_dspModuleBackgroundMessageColour);
    g.drawText (XLabelText::XgetLabel (active ? C_labelActivePhysicalIO : C_labelNoPhysicalIO),
                C_statusX, C_statusY, getWidth() - 2 * C_statusX, C_statusHeight, Justification::centred, true);
}

//==============================================================================
// Feedback module.
void XGUIDSPFeedbackModuleComponent::paint (Graphics& g)
{
    XGUIDSPModuleComponent::paint (g);

    const float middle = (float) getWidth() / 2.0f;
    g.setColour (Colours::grey);
    g.drawLine (middle, C_barTop, middle, (float) getHeight() - C_barBottomMargin, C_barThickness);
}

//==============================================================================
// Physical IO card.
namespace
{
    // The tooltip of a card kind; 0 for kinds without one.
    XTooltipsID xcardTooltip (XDSPPhysicalIOCardComponent& card)
    {
        if (dynamic_cast<XDSPTriggerActionIOCardComponent*> (&card) != nullptr)          return 179;
        if (dynamic_cast<XDSPAudioPhysicalIOCardComponent*> (&card) != nullptr)          return 180;
        if (dynamic_cast<XDSPNetworkPhysicalIOCardComponent*> (&card) != nullptr)        return 181;
        if (dynamic_cast<XDSPNetworkLogicPhysicalIOCardComponent*> (&card) != nullptr)   return 202;
        if (dynamic_cast<XDSPNetworkControlPhysicalIOCardComponent*> (&card) != nullptr) return 203;
        if (dynamic_cast<XDSPLogicPhysicalIOCardComponent*> (&card) != nullptr)          return 182;
        if (dynamic_cast<XDSPControlPhysicalIOCardComponent*> (&card) != nullptr)        return 183;
        if (dynamic_cast<XDSPRelayPhysicalOutputCardComponent*> (&card) != nullptr)      return 182;
        return 0;
    }
}

XGUIDSPPhysicalIOCardComponent::XGUIDSPPhysicalIOCardComponent (XComponent* model)
    : XGUIDSPModuleComponent (model)
{
    slotLabel.setInterceptsMouseClicks (false, false);
    slotLabel.setJustificationType (Justification::centred);
    slotLabel.setColour (Label::textColourId, Colours::white);
    addAndMakeVisible (slotLabel);

    if (auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (model))
    {
        const auto slot = card->XgetSlotLabel();
        slotLabel.setText (slot.text, dontSendNotification);
        slotLabel.setFont (Font (slot.fontHeight, Font::plain));
        if (const auto tooltip = xcardTooltip (*card); tooltip != 0)
            setTooltip (XTooltips::XgetString (tooltip));
    }
}

XGUIDSPPhysicalIOCardComponent::~XGUIDSPPhysicalIOCardComponent() = default;

void XGUIDSPPhysicalIOCardComponent::XobjectInitialize()
{
    XGUIDSPModuleComponent::XobjectInitialize();
    fixedColour = true;
}

void XGUIDSPPhysicalIOCardComponent::XobtainDataFromModel()
{
    XGUIDSPModuleComponent::XobtainDataFromModel();
}

Colour XGUIDSPPhysicalIOCardComponent::XgetCardColour() const
{
    auto* model = XgetDataModel();
    auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (model);

    if (card != nullptr && card->XgetCardSlotNumber() == C_actionTriggerSlot)
        return XGUIConstant::C_dspModuleActionTriggerCardColour;

    if (auto* audio = dynamic_cast<XDSPAudioPhysicalIOCardComponent*> (card))
    {
        switch (audio->XgetAudioCardType())
        {
            case 0:  return audio->XisInputCard() ? XGUIConstant::C_dspModuleAnalogInputCardColour
                                                  : XGUIConstant::C_dspModuleAnalogOutputCardColour;
            case 1:  return XGUIConstant::C_dspModuleAesEbuICardColour;
            case 2:  return XGUIConstant::C_dspModuleUSBCardColour;
            default: return XGUIConstant::C_dspModuleAnalogInputCardColour;
        }
    }

    if (dynamic_cast<XDSPLogicPhysicalIOCardComponent*> (card) != nullptr
        || dynamic_cast<XDSPControlPhysicalIOCardComponent*> (card) != nullptr)
        return card->XisInputCard() ? XGUIConstant::C_dspModuleLogicInputCardColour : XGUIConstant::C_dspModuleLogicOutputCardColour;

    if (dynamic_cast<XDSPRelayPhysicalOutputCardComponent*> (card) != nullptr)
        return XGUIConstant::C_dspModuleLogicOutputCardColour;

    if (dynamic_cast<XDSPSerialPhysicalIOCardComponent*> (card) != nullptr)
        return XGUIConstant::C_dspModuleSerialCardColour;

    if (dynamic_cast<XDSPNetworkPhysicalIOCardComponent*> (card) != nullptr
        || dynamic_cast<XDSPNetworkLogicPhysicalIOCardComponent*> (card) != nullptr
        || dynamic_cast<XDSPNetworkControlPhysicalIOCardComponent*> (card) != nullptr)
        return XGUIConstant::C_dspModuleDanteCardColour;

    // The network input and output modules.
    if (card == nullptr && dynamic_cast<XDSPCompilableComponent*> (model) != nullptr)
        return XGUIConstant::C_dspModuleDanteCardColour;

    return XGUIConstant::C_dspModulePhysicalIOCardColour;
}

void XGUIDSPPhysicalIOCardComponent::paint (Graphics& g)
{
    baseColour = XgetCardColour();
    XGUIDSPModuleComponent::paint (g);
}

void XGUIDSPPhysicalIOCardComponent::resized()
{
    XGUIDSPModuleComponent::resized();
    if (auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (XgetDataModel()))
        slotLabel.setBounds (card->XisInputCard() ? XDSPPhysicalIOCardComponent::C_inputLabelX : XDSPPhysicalIOCardComponent::C_outputLabelX,
                             XDSPPhysicalIOCardComponent::C_labelY, getWidth() - XDSPPhysicalIOCardComponent::C_labelWidthMargin,
                             getHeight() - XDSPPhysicalIOCardComponent::C_labelHeightMargin);
}
