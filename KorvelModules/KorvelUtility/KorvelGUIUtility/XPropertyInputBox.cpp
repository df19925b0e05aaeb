#include "KorvelJuceHeader.h"
#include "KorvelUtility/KorvelGUIUtility/XPropertyInputBox.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"

const Colour XPropertyInputBox::C_enabledBackgroundColour (0xffededed);
const Colour XPropertyInputBox::C_disabledBackgroundColour (0xff9a9a9a);
const String XPropertyInputBox::C_multipleDataMarker ("<-->");

void XPropertyInputBox::XsetMultiEdit (bool several, bool agree) noexcept
{
    severalObjects = several;
    valuesAgree = agree;
}

void XPropertyInputBox::XaddPropertyBoxListener (XPropertyInputBoxListener* listener)
{
    jassert (listener != nullptr);
    if (listener != nullptr && ! listeners.contains (listener))
        listeners.insert (0, listener);
}

void XPropertyInputBox::XremovePropertyBoxListener (XPropertyInputBoxListener* listener)
{
    jassert (listener != nullptr);
    listeners.removeFirstMatchingValue (listener);
}

void XPropertyInputBox::xinvokeCallback (var& value)
{
    // A copy, so that a listener may remove itself while it is called.
    const auto current = listeners;
    for (auto* listener : current)
        if (listeners.contains (listener))
            listener->XpropertyDataChangedHandler (propertyID, value);
}

void XPropertyInputBox::xapplyBounds()
{
    if (auto* ui = XgetPropertyUI())
        ui->setBounds (x, y, width, height);
}

void XPropertyInputBox::XsetVisible (bool shouldBeVisible)
{
    visible = shouldBeVisible;
    if (auto* ui = XgetPropertyUI())
        ui->setVisible (visible);
}

void XPropertyInputBox::XsetSizeAndPosition (int newX, int newY, int newWidth, int newHeight)
{
    x = newX;
    y = newY;
    width = newWidth;
    height = newHeight;
    xapplyBounds();
}

void XPropertyInputBox::XsetSize (int newWidth, int newHeight)
{
    width = newWidth;
    height = newHeight;
    xapplyBounds();
}

void XPropertyInputBox::XsetPosition (int newX, int newY)
{
    x = newX;
    y = newY;
    xapplyBounds();
}

//==============================================================================
XBaseInputTextBox::XBaseInputTextBox()
{
    editor.setText (String(), true);
    editor.setColour (TextEditor::backgroundColourId, C_enabledBackgroundColour);
    editor.setFont (Font (XLookAndFeel::C_fontSizeMedium, Font::plain));
    editor.addListener (this);
}

XBaseInputTextBox::~XBaseInputTextBox()
{
    editor.removeListener (this);
}

void XBaseInputTextBox::XsetTextValue (const String& text)
{
    if (XisDiffering())
    {
        XsetMultipleDataValue();
        return;
    }

    if (text != workingText || text == C_multipleDataMarker)
    {
        givenText = text;
        workingText = text;
        editor.setText (text, true);
    }
}

void XBaseInputTextBox::XsetMultipleDataValue()
{
    givenText = C_multipleDataMarker;
    workingText = C_multipleDataMarker;
    editor.setText (C_multipleDataMarker, true);
}

void XBaseInputTextBox::XsetEnable (bool enabled)
{
    editor.setEnabled (enabled);
    editor.setColour (TextEditor::backgroundColourId, enabled ? C_enabledBackgroundColour : C_disabledBackgroundColour);
}

void XBaseInputTextBox::textEditorTextChanged (TextEditor&)
{
    const String shown = editor.getText();
    if (shown == C_multipleDataMarker)
        return;

    // Typing into the marker keeps only what was typed.
    String typed = shown.replace (C_multipleDataMarker, String());
    if (typed == workingText)
        return;

    if (xvalidateInput (typed))
    {
        workingText = typed;
        if (typed != shown)
            editor.setText (typed, false);
    }
    else
    {
        editor.setText (workingText, false);
    }
}

void XBaseInputTextBox::textEditorReturnKeyPressed (TextEditor&)
{
    xacceptInput (editor);
}

void XBaseInputTextBox::textEditorFocusLost (TextEditor&)
{
    xacceptInput (editor);
}

void XBaseInputTextBox::textEditorEscapeKeyPressed (TextEditor&)
{
    editor.setText (givenText, true);
}

//==============================================================================
void XStringInputTextBox::XsetValue (const String& value)
{
    if (XisDiffering())
    {
        XsetMultipleDataValue();
        lastValue = C_multipleDataMarker;
        return;
    }

    if (value != lastValue || lastValue == C_multipleDataMarker)
    {
        lastValue = value;
        XsetTextValue (value);
    }
}

void XStringInputTextBox::xacceptInput (TextEditor& textEditor)
{
    const String text = textEditor.getText();
    if (text == C_multipleDataMarker || (text == lastValue && ! XisDiffering()))
        return;

    lastValue = text;
    var value (text);
    xinvokeCallback (value);
}

XMultilineInputTextBox::XMultilineInputTextBox()
{
    editor.setMultiLine (true, true);
    editor.setReturnKeyStartsNewLine (true);
}

//==============================================================================
const String XNumberInputTextBox::C_validNumber ("+-0123456789");

XNumberInputTextBox::XNumberInputTextBox (long long lowest, long long highest)
    : typeLowest (lowest), typeHighest (highest)
{
    XsetLimit (C_defaultUpperLimit, C_defaultLowerLimit);
}

void XNumberInputTextBox::XsetLimit (long long newUpper, long long newLower)
{
    upper = jlimit (typeLowest, typeHighest, newUpper);
    lower = jlimit (typeLowest, typeHighest, newLower);
}

bool XNumberInputTextBox::XparseNumber (const String& text, long long& value)
{
    value = 0;
    if (! text.containsOnly (C_validNumber))
        return false;

    // A sign only in the first place.
    if (text.lastIndexOfAnyOf ("+-") > 0)
        return false;

    const bool negative = text.startsWithChar ('-');
    const String digits = text.trimCharactersAtStart ("+-");

    unsigned long long magnitude = 0;
    const unsigned long long limit = negative ? 9223372036854775808ULL : 9223372036854775807ULL;
    for (auto character : digits)
    {
        const auto digit = static_cast<unsigned long long> (character - '0');
        if (magnitude > (limit - digit) / 10)
            return false;
        magnitude = magnitude * 10 + digit;
    }

    value = negative ? static_cast<long long> (0 - magnitude) : static_cast<long long> (magnitude);
    return true;
}

bool XNumberInputTextBox::xvalidateInput (String& text)
{
    long long value = 0;
    return XparseNumber (text, value) && value >= lower && value <= upper;
}

template <typename Number>
void XNumberInputTextBox::xshowNumber (Number value, Number& lastValue)
{
    if (XisDiffering())
    {
        XsetMultipleDataValue();
        lastValue = C_noValue;
        return;
    }

    if (value != lastValue || lastValue == C_noValue)
    {
        lastValue = value;
        XsetTextValue (String (value));
    }
}

template <typename Number>
void XNumberInputTextBox::xacceptNumber (const TextEditor& textEditor, Number& lastValue)
{
    const String text = textEditor.getText();
    long long parsed = 0;
    if (text == C_multipleDataMarker || ! XparseNumber (text, parsed))
        return;

    // Typing is checked against bounds that the number type holds, so this changes nothing.
    const auto value = static_cast<Number> (jlimit<long long> (std::numeric_limits<Number>::min(), std::numeric_limits<Number>::max(), parsed));
    if (value == lastValue && ! XisDiffering())
        return;

    lastValue = value;
    var reported (value);
    xinvokeCallback (reported);
}

//==============================================================================
XInt32InputTextBox::XInt32InputTextBox()
    : XNumberInputTextBox (std::numeric_limits<int>::min(), std::numeric_limits<int>::max())
{
}

void XInt32InputTextBox::XsetValue (int value)
{
    xshowNumber (value, lastValue);
}

void XInt32InputTextBox::xacceptInput (TextEditor& textEditor)
{
    xacceptNumber (textEditor, lastValue);
}

XInt64InputTextBox::XInt64InputTextBox()
    : XNumberInputTextBox (std::numeric_limits<long long>::min(), std::numeric_limits<long long>::max())
{
}

void XInt64InputTextBox::XsetValue (long long value)
{
    xshowNumber (value, lastValue);
}

void XInt64InputTextBox::xacceptInput (TextEditor& textEditor)
{
    xacceptNumber (textEditor, lastValue);
}
