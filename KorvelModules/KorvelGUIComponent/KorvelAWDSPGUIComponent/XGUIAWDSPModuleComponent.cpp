/*
 * Draws a DSP module as a box with its type name and channel count, both copied from the model by
 * XobtainDataFromModel, so paint never reads the model itself.
 */
#include "KorvelGUIComponent/KorvelAWDSPGUIComponent/XGUIAWDSPModuleComponent.h"
#include "KorvelDataModel/KorvelAWDSP/XAWDSPModuleComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"

XGUIAWDSPModuleComponent::XGUIAWDSPModuleComponent (XComponent* model)
    : XGUINamedComponent (model)
{
    xsetSizeLimits (C_minimumWidth, C_minimumHeight, C_maximumWidth, C_maximumHeight);
}

XGUIAWDSPModuleComponent::~XGUIAWDSPModuleComponent() = default;

void XGUIAWDSPModuleComponent::XobjectInitialize()
{
    // The base runs first, so the colours set below are the ones that remain.
    XGUISizableComponent::XobjectInitialize();
    borderColour = Colours::black;
    baseColour = XGUIConstant::C_dspModuleDefaultBaseColour;
}

void XGUIAWDSPModuleComponent::XobtainDataFromModel()
{
    XGUISizableComponent::XobtainDataFromModel();

    // With a model of another type the previous name and count stay.
    if (auto* module = dynamic_cast<XAWDSPModuleComponent*> (XgetDataModel()))
    {
        moduleTypeName = module->XgetModuleTypeName();
        // A design that named no channel control leaves the module at 0 channels; it still has one.
        channelCount = jmax (1, module->XgetNumberOfChannel());
    }
}

void XGUIAWDSPModuleComponent::paint (Graphics& g)
{
    const String text = moduleTypeName + "\nChannel: " + String (channelCount);

    // Painted before the text, which would otherwise be covered.
    XGUINamedComponent::paint (g);

    g.setColour (Colours::white);
    g.setFont (XLookAndFeel::C_fontSizeMedium);
    // The text is centred in the area below C_textTop.
    g.drawFittedText (text, 0, C_textTop, getWidth(), getHeight() - C_textTop, Justification::centred, C_textLines, 0.0f);
}
