#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlComponent.h"
#include "KorvelUtility/KorvelGUIUtility/XClickableLabel.h"

class XControlCTLTextBoxComponent;

/*  The view of a control-logic text box: a label shows one value of a control-logic block (a
    text, an integer, a number, a percentage, a block of bytes or an IPv4 address) and takes a new
    one by double click. Typed text is checked and converted by the value's data type before it
    goes to the control; a text that breaks a rule is answered by a warning and not sent. Texts and
    byte blocks can be shown as hex bytes or as ASCII; with display options 1 and 2 a button beside
    the label switches between the two. */
class XGUIControlCTLTextBoxComponent : public XGUIControlComponent,
                                       public Label::Listener,
                                       public Button::Listener,
                                       public XClickableLabelListener
{
public:
    explicit XGUIControlCTLTextBoxComponent (XComponent* model);
    ~XGUIControlCTLTextBoxComponent() override;

    void XobjectInitialize() override;
    void XinstantiateGUIChildObject() override;
    void XobtainDataFromModel() override;
    void paint (Graphics& g) override;
    void resized() override;
    void XcontrolComponentValueChangedHandler (XBaseObject* model) override;

    void XclickableLabelMouseUp (const MouseEvent& event) override;
    void XclickableLabelMouseDown (const MouseEvent& event) override;
    void labelTextChanged (Label* label) override;
    void editorShown (Label* label, TextEditor& editor) override;
    void editorHidden (Label* label, TextEditor& editor) override;
    void buttonClicked (Button* button) override;

    bool XisHexMode() const noexcept                 { return hexMode; }
    XClickableLabel& XgetLabel() noexcept            { return label; }
    TextButton& XgetModeButton() noexcept            { return modeButton; }

    // The value's data types.
    enum : int
    {
        C_typeText = 0,
        C_typeInteger = 1,
        C_typeDouble = 2,
        C_typePercentage = 3,
        C_typeBytes = 4,
        C_typeIPv4 = 5
    };

    static constexpr int C_minimumWidth = 70;
    static constexpr int C_minimumHeight = 20;
    // The room on the label's right that every display option but 0 keeps for the mode button.
    static constexpr int C_modeButtonRoom = 40;

private:
    XControlCTLTextBoxComponent* xgetTextBoxModel() const noexcept;
    // Shows the control's value in the label for the data type; false for a type the view does
    // not know (the label keeps its text).
    bool xshowValue (XControlCTLTextBoxComponent& textBox);
    // The label's text for the value; may switch the hex mode (see the byte blocks).
    String xvalueText (XControlCTLTextBoxComponent& textBox);
    void xenterText (XControlCTLTextBoxComponent& textBox, const String& text);
    // A typed text over the length limit shows the warning and answers false.
    static bool xcheckTextLength (XControlCTLTextBoxComponent& textBox, const String& text);
    // Whether the value could be shown as ASCII when the hex mode is left.
    static bool xcanShowAsASCII (XControlCTLTextBoxComponent& textBox);
    void xupdateModeButtonText();

    bool hexMode = true;
    XClickableLabel label;
    TextButton modeButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUIControlCTLTextBoxComponent)
};
