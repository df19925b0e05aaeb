/*
 * Turns the model's raw value into label text and typed text back into a value, both by the text
 * box's data type. Showing runs from a model refresh or value change through xshowValue to
 * xvalueText; entering runs from labelTextChanged to xenterText, which sends the result and then
 * shows the model's value again. Both directions depend on hexMode, which the mode button flips
 * and which xvalueText may change while it builds a byte block's text. For that reason the
 * button's caption is refreshed after the value has been shown, not before.
 */
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlCTLTextBoxComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlValueLabel.h"
#include "KorvelDataModel/KorvelControl/XControlCTLTextBoxComponent.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XUtility.h"

namespace
{
    constexpr int C_literalNotASCII = 392;
    constexpr int C_literalPercentageRange = 393;
    constexpr int C_literalInvalidIPAddress = 394;
    constexpr int C_literalTextTooLong = 492;
    // Follows the limit in the length warning, hence the leading blank: a limit of 16 ends the
    // message with "16 Characters".
    const char* const C_charactersSuffix = " Characters";

    const char* const C_modeHexText = "Hex";
    const char* const C_modeASCIIText = "ASCII";

    // Display options: 0 no switch (texts as text, blocks as hex), 1 switch starting in hex,
    // 2 switch starting in ASCII, 3 no switch (texts as text, blocks as ASCII).
    constexpr int C_displayOptionNone = 0;
    constexpr int C_displayOptionStartHex = 1;
    constexpr int C_displayOptionStartASCII = 2;
    constexpr int C_displayOptionASCII = 3;

    // Under the other two options the presentation is fixed: texts ignore hexMode there, and byte
    // blocks are shown one way only.
    bool xhasModeButton (int option)    { return option == C_displayOptionStartHex || option == C_displayOptionStartASCII; }

    String xlogicValueAs (const var& value, KorvelValueDataType type)
    {
        return XUtility::XconvertVarDataValueToString (value, type);
    }

    // The byte count leaves out the terminating zero, so "Hi" gives two bytes, and the block holds
    // its own copy of them.
    MemoryBlock xlogicUTF8Bytes (const String& text)
    {
        return MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
    }

    // Two lower-case hex digits per byte, one blank between bytes.
    String xlogicHexBytes (const MemoryBlock& block)    { return XUtility::XconvertMemoryBlockToDisplayString (block); }
}

// Both the base and the current minimum are set. At the narrowest width of 70 the mode button's
// room of 40 still leaves 30 for the label.
XGUIControlCTLTextBoxComponent::XGUIControlCTLTextBoxComponent (XComponent* model) : XGUIControlComponent (model)
{
    baseMinimumWidth = minimumWidth = C_minimumWidth;
    baseMinimumHeight = minimumHeight = C_minimumHeight;
}

// Takes back the registrations made in XinstantiateGUIChildObject while the label and button,
// which are members, still exist.
XGUIControlCTLTextBoxComponent::~XGUIControlCTLTextBoxComponent()
{
    label.removeListener (this);
    label.XremoveClickListener (this);
    modeButton.removeListener (this);
}

XControlCTLTextBoxComponent* XGUIControlCTLTextBoxComponent::xgetTextBoxModel() const noexcept
{
    return dynamic_cast<XControlCTLTextBoxComponent*> (XgetDataModel());
}

void XGUIControlCTLTextBoxComponent::xupdateModeButtonText()
{
    modeButton.setButtonText (hexMode ? C_modeHexText : C_modeASCIIText);
}

//==============================================================================
void XGUIControlCTLTextBoxComponent::XobjectInitialize()
{
    // Hex is the starting mode until XinstantiateGUIChildObject has read the display option.
    hexMode = true;
    XGUIControlComponent::XobjectInitialize();
}

void XGUIControlCTLTextBoxComponent::XinstantiateGUIChildObject()
{
    XGUIControlValueLabel::XstyleLabel (label, textColour, true);
    label.addListener (this);
    label.XaddClickListener (this);
    addAndMakeVisible (label);

    // Only option 2 starts in ASCII. Option 3 starts with hexMode set as well, and xvalueText
    // clears it when it first shows a byte block.
    if (auto* textBox = xgetTextBoxModel())
        hexMode = textBox->XgetTextBoxDisplayOption() != C_displayOptionStartASCII;

    xupdateModeButtonText();
    modeButton.addListener (this);
    addAndMakeVisible (modeButton);

    XGUIControlComponent::XinstantiateGUIChildObject();
}

void XGUIControlCTLTextBoxComponent::XobtainDataFromModel()
{
    XGUIControlComponent::XobtainDataFromModel();

    auto* textBox = xgetTextBoxModel();
    if (textBox == nullptr)
        return;

    XGUIControlValueLabel::XstyleLabel (label, textColour, ! notControllable);
    XGUIControlValueLabel::XsetLabelFont (label, textBox->XgetComponentFontSize());
    // A data type outside the known range ends the refresh here, leaving the button's caption and
    // visibility as they were.
    if (! xshowValue (*textBox))
        return;

    // Has to follow xshowValue, which can switch hexMode for a block that ASCII cannot show.
    xupdateModeButtonText();
    modeButton.setVisible (xhasModeButton (textBox->XgetTextBoxDisplayOption()));
    repaint();
}

void XGUIControlCTLTextBoxComponent::XcontrolComponentValueChangedHandler (XBaseObject*)
{
    if (auto* textBox = xgetTextBoxModel())
    {
        xshowValue (*textBox);
        xupdateModeButtonText();
    }
}

//==============================================================================
// Showing the value.

bool XGUIControlCTLTextBoxComponent::xshowValue (XControlCTLTextBoxComponent& textBox)
{
    // Accepts 0 up to C_typeIPv4, the highest type. A new type added above it needs this bound
    // raised as well as a case in xvalueText and xenterText.
    if (! isPositiveAndNotGreaterThan (textBox.XgetTextBoxDataType(), (int) C_typeIPv4))
        return false;

    // Sent without notification, because a notified change would reach labelTextChanged and send
    // the shown value back to the control as if it had been typed.
    label.setText (xvalueText (textBox), dontSendNotification);
    return true;
}

// Numbers and addresses have one form and ignore the display option. Texts go to hex only while a
// mode button exists and hexMode is set. Only byte blocks leave the switch and run through the
// rules below it.
String XGUIControlCTLTextBoxComponent::xvalueText (XControlCTLTextBoxComponent& textBox)
{
    const var& value = textBox.XgetDSPRawValue();
    const int option = textBox.XgetTextBoxDisplayOption();

    switch (textBox.XgetTextBoxDataType())
    {
        case C_typeText:
        {
            const String text = xlogicValueAs (value, KorvelValueDataTypeString);
            return xhasModeButton (option) && hexMode ? XUtility::XconvertStringToHexDisplayStirng (text) : text;
        }
        case C_typeInteger:    return xlogicValueAs (value, KorvelValueDataTypeInteger);
        case C_typeDouble:
        case C_typePercentage: return xlogicValueAs (value, KorvelValueDataTypeDouble);
        case C_typeIPv4:       return xlogicValueAs (value, KorvelValueDataTypeString);
        case C_typeBytes:      break;
        default:               return {};
    }

    // Null when the value holds no binary data; the label is then empty and hexMode stays
    // unchanged.
    const auto* block = value.getBinaryData();
    if (block == nullptr)
        return {};

    // Option 3 has no button to leave hex with, so the mode is cleared here. This also makes
    // xenterText read typed text as characters instead of hex digits.
    if (option == C_displayOptionASCII)
        hexMode = false;
    if (option == C_displayOptionNone || hexMode)
        return xlogicHexBytes (*block);
    if (XUtility::XisASCIIHexData (*block))
        return XUtility::XdecodeUTF8 (block->getData(), (int) block->getSize());
    // Under option 3 a block that fails the ASCII test is still converted to characters; only
    // options 1 and 2 fall back to hex.
    if (option == C_displayOptionASCII)
        return XUtility::XconvertByteToASCII (*block);

    // Bytes that ASCII cannot show switch the view to hex.
    hexMode = true;
    return xlogicHexBytes (*block);
}

//==============================================================================
// Entering a value.

void XGUIControlCTLTextBoxComponent::labelTextChanged (Label*)
{
    if (auto* textBox = xgetTextBoxModel())
        xenterText (*textBox, label.getText());
}

bool XGUIControlCTLTextBoxComponent::xcheckTextLength (XControlCTLTextBoxComponent& textBox, const String& text)
{
    const int maximum = textBox.XgetMaxAscii();
    // A maximum of zero or less means no limit. The length counts characters, not the UTF-8 bytes
    // they take.
    if (maximum <= 0 || text.length() <= maximum)
        return true;

    XMessageBox::XshowWarningMessage (XLiteral::XgetString (C_literalTextTooLong) + String (maximum) + C_charactersSuffix);
    return false;
}

// Reads the typed text in the form xvalueText shows, so hexMode must still match the label when
// this runs. Each known type, whether its text was sent or refused, ends in the refresh at the
// bottom.
void XGUIControlCTLTextBoxComponent::xenterText (XControlCTLTextBoxComponent& textBox, const String& text)
{
    const int option = textBox.XgetTextBoxDisplayOption();

    switch (textBox.XgetTextBoxDataType())
    {
        case C_typeText:
            if (xhasModeButton (option) && hexMode)
            {
                // Typed hex bytes become the text they encode; bytes that are no UTF-8 become
                // replacement characters instead of reaching the control raw.
                var bytes;
                // With hexMode set, typing "48 69" gives the bytes 0x48 and 0x69, and the control
                // receives the text "Hi".
                XUtility::XconvertStringToVarDataValue (bytes, KorvelValueDataTypeBinary, text);
                const auto* block = bytes.getBinaryData();
                const String decoded = block != nullptr ? XUtility::XdecodeUTF8 (block->getData(), (int) block->getSize())
                                                        : String();
                textBox.XupdateNetworkDSPValue (decoded);
            }
            else if (xcheckTextLength (textBox, text))
            {
                textBox.XupdateNetworkDSPValue (text);
            }
            break;

        case C_typeInteger:
            // Takes the number at the start of the text: "12 V" sends 12, and a text that starts
            // with no number sends 0.
            textBox.XupdateNetworkDSPValue (text.getIntValue());
            break;

        case C_typeDouble:
            textBox.XupdateNetworkDSPValue (text.getDoubleValue());
            break;

        case C_typePercentage:
        {
            const double number = text.getDoubleValue();
            // The range is tested on the number as typed, so 100.05 is refused even though it
            // would be cut to 100. An accepted number is cut, not rounded, to one decimal: 12.37
            // becomes 123.7, then 123, and 12.3 is sent.
            if (number >= 0.0 && number <= 100.0)
                textBox.XupdateNetworkDSPValue ((double) (int64) (number * 10.0) / 10.0);
            else
                XMessageBox::XshowWarningMessage (XLiteral::XgetString (C_literalPercentageRange));
            break;
        }

        case C_typeBytes:
            // The same condition makes xvalueText show hex, so an edited hex display is read back
            // as hex.
            if (option == C_displayOptionNone || hexMode)
            {
                MemoryBlock block;
                // Characters that are no hex digits are skipped, so the blanks between the
                // displayed bytes do no harm: "0a ff" gives two bytes.
                block.loadFromHexString (text);
                textBox.XupdateNetworkDSPValue (block);
            }
            else if (xcheckTextLength (textBox, text))
            {
                textBox.XupdateNetworkDSPValue (xlogicUTF8Bytes (text));
            }
            break;

        case C_typeIPv4:
        {
            // Needed only for the check; the control is sent the text itself, not these four
            // bytes.
            unsigned char address[4] = {};
            if (XUtility::XconvertStringToIPAddress (text, address))
                textBox.XupdateNetworkDSPValue (text);
            else
                XMessageBox::XshowWarningMessage (XLiteral::XgetString (C_literalInvalidIPAddress));
            break;
        }

        default:
            return;   // a type the view does not know: nothing sent, the typed text stays
    }

    // The label shows what the control holds now; a refused text disappears.
    XcontrolComponentValueChangedHandler (&textBox);
}

//==============================================================================
// The display mode.

bool XGUIControlCTLTextBoxComponent::xcanShowAsASCII (XControlCTLTextBoxComponent& textBox)
{
    const var& value = textBox.XgetDSPRawValue();
    switch (textBox.XgetTextBoxDataType())
    {
        case C_typeText:
            return XUtility::XisASCIIHexData (xlogicUTF8Bytes (xlogicValueAs (value, KorvelValueDataTypeString)));
        case C_typeBytes:
        {
            const auto* block = value.getBinaryData();
            return block == nullptr || XUtility::XisASCIIHexData (*block);
        }
        default:
            return true;
    }
}

void XGUIControlCTLTextBoxComponent::buttonClicked (Button* button)
{
    auto* textBox = xgetTextBoxModel();
    if (button != &modeButton || textBox == nullptr)
        return;

    // Without this test xvalueText would put a byte block straight back to hex, and the click
    // would seem to do nothing. Going from ASCII to hex needs no test, since every byte has a hex
    // form.
    if (hexMode && ! xcanShowAsASCII (*textBox))
    {
        XMessageBox::XshowWarningMessage (XLiteral::XgetString (C_literalNotASCII));
        return;
    }

    hexMode = ! hexMode;
    xupdateModeButtonText();
    // Shows the same value again in the new form; nothing is sent to the control.
    XcontrolComponentValueChangedHandler (textBox);
}

//==============================================================================
void XGUIControlCTLTextBoxComponent::editorShown (Label*, TextEditor& editor)
{
    // Styles the editor the label has just opened with the model's font size, so typed text
    // matches the shown text.
    if (auto* textBox = xgetTextBoxModel())
        XGUIControlValueLabel::XstyleEditor (editor, textBox->XgetComponentFontSize(), textColour);
}

void XGUIControlCTLTextBoxComponent::editorHidden (Label*, TextEditor&) {}

void XGUIControlCTLTextBoxComponent::XclickableLabelMouseDown (const MouseEvent& event)
{
    // A press selects the view also on a control that cannot be operated.
    XGUIControlValueLabel::XpassModifiedClick (*this, event, KorvelControlThumbActionPress);
}

void XGUIControlCTLTextBoxComponent::XclickableLabelMouseUp (const MouseEvent& event)
{
    // Unlike the press, the release is passed on only when the control can be operated.
    if (! notControllable)
        XGUIControlValueLabel::XpassModifiedClick (*this, event, KorvelControlThumbActionRelease);
}

void XGUIControlCTLTextBoxComponent::resized()
{
    XGUIControlComponent::resized();

    auto* textBox = xgetTextBoxModel();
    if (textBox == nullptr)
        return;

    const int w = getWidth(), h = getHeight();
    // Only option 0 gives the label the full width. Option 3 keeps the button's room free although
    // its button is hidden.
    if (textBox->XgetTextBoxDisplayOption() == C_displayOptionNone)
    {
        label.setBounds (0, 0, w, h);
        return;
    }
    label.setBounds (0, 0, w - C_modeButtonRoom, h);
    // At 70 by 20 the label covers x 0 to 30, and the button starts at 30, 39 wide and 18 high,
    // which leaves one pixel free above, below and on the right.
    modeButton.setBounds (w - C_modeButtonRoom, 1, C_modeButtonRoom - 1, h - 2);
}

void XGUIControlCTLTextBoxComponent::paint (Graphics& g)
{
    // Copied at each paint, before the base class draws, so a changed body colour is taken up with
    // the next repaint.
    baseColour = bodyColour;
    XGUIControlComponent::paint (g);
}
