/*
 * Shows a control's value in an editable label and sends typed text back to the control. A full
 * refresh comes through XobtainDataFromModel, which restyles the label and sets its text; a change
 * of value comes through XcontrolComponentValueChangedHandler, which sets the text alone. Both
 * write with dontSendNotification, so their text does not return through labelTextChanged as if
 * the user had typed it. The model is found by a cast at each use, and the steps that need it are
 * skipped when the cast gives null.
 */
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlTextBoxComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlValueLabel.h"
#include "KorvelDataModel/KorvelControl/XControlTextBoxComponent.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelUtility/XUtility.h"

XGUIControlTextBoxComponent::XGUIControlTextBoxComponent (XComponent* model) : XGUIControlComponent (model)
{
    baseMinimumWidth = minimumWidth = C_minimumWidth;
    baseMinimumHeight = minimumHeight = C_minimumHeight;
}

XGUIControlTextBoxComponent::~XGUIControlTextBoxComponent()
{
    // The label is a member and outlives this body, so the view leaves both listener lists before
    // its own destruction goes on.
    label.removeListener (this);
    label.XremoveClickListener (this);
}

XControlTextBoxComponent* XGUIControlTextBoxComponent::xgetTextBoxModel() const noexcept
{
    return dynamic_cast<XControlTextBoxComponent*> (XgetDataModel());
}

XDSPGenericParameterID* XGUIControlTextBoxComponent::xgetGenericParameter() const
{
    auto* textBox = xgetTextBoxModel();
    // A cast of null gives null, so a text box without an address ends like one whose first
    // address is of another kind.
    return textBox != nullptr ? dynamic_cast<XDSPGenericParameterID*> (textBox->XgetFirstControlParamID()) : nullptr;
}

//==============================================================================
void XGUIControlTextBoxComponent::XinstantiateGUIChildObject()
{
    XGUIControlValueLabel::XstyleLabel (label, textColour, true);
    label.addListener (this);
    label.XaddClickListener (this);
    addAndMakeVisible (label);
    XGUIControlComponent::XinstantiateGUIChildObject();
}

void XGUIControlTextBoxComponent::XobtainDataFromModel()
{
    XGUIControlComponent::XobtainDataFromModel();

    if (auto* textBox = xgetTextBoxModel())
    {
        // Styled again at each refresh, so a changed textColour reaches the label and a control
        // that is not controllable loses its double click editing.
        XGUIControlValueLabel::XstyleLabel (label, textColour, ! notControllable);
        XGUIControlValueLabel::XsetLabelFont (label, textBox->XgetComponentFontSize());
        label.setText (textBox->XgetDisplayString(), dontSendNotification);
    }
    repaint();
}

void XGUIControlTextBoxComponent::XcontrolComponentValueChangedHandler (XBaseObject*)
{
    if (auto* textBox = xgetTextBoxModel())
    {
        const var& value = textBox->XgetDSPRawValue();
        label.setText (XUtility::XconvertVarDataValueToString (value, XUtility::XdetermineVarDataType (value)),
                       dontSendNotification);
    }
}

void XGUIControlTextBoxComponent::labelTextChanged (Label*)
{
    // The model must get the text before the handler below reads the value back.
    if (auto* textBox = xgetTextBoxModel())
        textBox->XupdateNetworkDSPValue (label.getText());

    // A text the control did not take gives way to the control's value at once.
    XcontrolComponentValueChangedHandler (XgetDataModel());
}

void XGUIControlTextBoxComponent::editorShown (Label*, TextEditor& editor)
{
    // JUCE's Label makes a new editor each time one opens, so the style has to be given here every
    // time.
    if (auto* textBox = xgetTextBoxModel())
        XGUIControlValueLabel::XstyleEditor (editor, textBox->XgetComponentFontSize(), textColour);
}

void XGUIControlTextBoxComponent::editorHidden (Label*, TextEditor&) {}

void XGUIControlTextBoxComponent::XclickableLabelMouseDown (const MouseEvent& event)
{
    // The label covers the view and receives its mouse events, so clicks meant to select the view
    // have to be handed on from here.
    if (! notControllable)
        XGUIControlValueLabel::XpassModifiedClick (*this, event, KorvelControlThumbActionPress);
}

void XGUIControlTextBoxComponent::XclickableLabelMouseUp (const MouseEvent& event)
{
    if (! notControllable)
        XGUIControlValueLabel::XpassModifiedClick (*this, event, KorvelControlThumbActionRelease);
}

//==============================================================================
void XGUIControlTextBoxComponent::resized()
{
    XGUIControlComponent::resized();
    if (xgetTextBoxModel() != nullptr)
        label.setBounds (0, 0, getWidth(), getHeight());
}

void XGUIControlTextBoxComponent::paint (Graphics& g)
{
    baseColour = bodyColour;
    XGUIControlComponent::paint (g);
}

//==============================================================================
// "Detail Config" is offered for a generic-protocol parameter only (and by the control views' own
// rule only to a generic-protocol control with the super-user setting on).
bool XGUIControlTextBoxComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool arranging)
{
    return xloadPropertiesWithDetailConfig (list, editing, arranging, xgetGenericParameter() != nullptr);
}

bool XGUIControlTextBoxComponent::XupdatePropertyAttributes (KorvelPropertyID id, var& value)
{
    return xupdatePropertyOrOpenDetailConfig (id, value, xgetGenericParameter() != nullptr, false, false);
}
