#include "KorvelGUIComponent/KorvelDrawingGUIComponent/XGUIDrawingLabelComponent.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingLabelComponent.h"

XGUIDrawingLabelComponent::XGUIDrawingLabelComponent (XComponent* model)
    : XGUIDrawingInactiveComponent (model)
{
    textLabel.setInterceptsMouseClicks (false, false);
    textLabel.setColour (Label::backgroundWhenEditingColourId, Colours::white);
    textLabel.setColour (Label::textWhenEditingColourId, Colours::black);
    textLabel.addListener (this);
    addAndMakeVisible (textLabel);
}

XGUIDrawingLabelComponent::~XGUIDrawingLabelComponent()
{
    textLabel.removeListener (this);
}

void XGUIDrawingLabelComponent::XobtainDataFromModel()
{
    XGUIDrawingInactiveComponent::XobtainDataFromModel();

    if (auto* label = dynamic_cast<XDrawingLabelComponent*> (XgetDataModel()))
    {
        textLabel.setText (label->XgetLabelText(), dontSendNotification);
        textLabel.setColour (Label::backgroundColourId, bodyColour);
        textLabel.setColour (Label::textColourId, textColour);
        textLabel.setFont (Font ((float) label->XgetComponentFontSize(), Font::plain));
        textLabel.setJustificationType (Justification::centred);
    }
}

void XGUIDrawingLabelComponent::paint (Graphics& g)
{
    baseColour = bodyColour;
    XGUIDrawingInactiveComponent::paint (g);
}

void XGUIDrawingLabelComponent::resized()
{
    XGUIDrawingInactiveComponent::resized();

    // A visible border keeps the text clear of it.
    if (borderColour != Colours::transparentBlack && borderColour != Colours::transparentWhite)
        textLabel.setBounds (2, 2, getWidth() - 4, getHeight() - 4);
    else
        textLabel.setBounds (0, 0, getWidth(), getHeight());
}

void XGUIDrawingLabelComponent::xeditMouseDoubleClick (const MouseEvent&)
{
    textLabel.showEditor();
    textLabel.toFront (true);
}

void XGUIDrawingLabelComponent::labelTextChanged (Label* label)
{
    auto* element = dynamic_cast<XDrawingLabelComponent*> (XgetDataModel());

    if (element != nullptr && label != nullptr)
    {
        var text (label->getText());
        element->XupdatePropertyAttributes (XDrawingLabelComponent::C_labelTextProperty, text);
    }
}

void XGUIDrawingLabelComponent::editorHidden (Label*, TextEditor&)
{
    textLabel.toBack();
}
