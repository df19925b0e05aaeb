#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelUtility/KorvelGUIUtility/XTextEditor.h"

// Learns the edits of a property input box: the property ID and the value the user accepted.
class XPropertyInputBoxListener
{
public:
    virtual ~XPropertyInputBoxListener() = default;
    virtual void XpropertyDataChangedHandler (int propertyID, var& value) = 0;
};

/*  The editing widget of one property row. The owner places the box's widget, sets the property
    ID, says whether several objects are selected and whether their values agree, gives it the
    value, and listens. A box never changes the model: it reports what the user accepted. When the
    selected objects disagree (the differing state) the box shows the marker "<-->", which is never
    reported as a value. */
class XPropertyInputBox
{
public:
    virtual ~XPropertyInputBox() = default;

    void XsetPropertyID (int id) noexcept    { propertyID = id; }
    int XgetPropertyID() const noexcept      { return propertyID; }
    void XsetMultiEdit (bool severalObjects, bool valuesAgree) noexcept;
    bool XisDiffering() const noexcept       { return severalObjects && ! valuesAgree; }

    // The most recently added listener hears first; a listener added twice is kept once.
    void XaddPropertyBoxListener (XPropertyInputBoxListener* listener);
    void XremovePropertyBoxListener (XPropertyInputBoxListener* listener);

    // The placement is stored and applied to the box's widget.
    virtual void XsetVisible (bool visible);
    virtual void XsetSizeAndPosition (int x, int y, int width, int height);
    virtual void XsetSize (int width, int height);
    virtual void XsetPosition (int x, int y);
    virtual void XsetEnable (bool enabled) = 0;
    // The component that the owner adds to its own.
    virtual Component* XgetPropertyUI() = 0;
    // Shows the marker of disagreeing values.
    virtual void XsetMultipleDataValue() = 0;

    static const Colour C_enabledBackgroundColour;
    static const Colour C_disabledBackgroundColour;
    static const String C_multipleDataMarker;
    // "No value", one above the smallest int; also the item ID of the combo boxes' marker item.
    static constexpr int C_noValue = -2147483647;

protected:
    // Reports the value to every listener, synchronously.
    void xinvokeCallback (var& value);

private:
    void xapplyBounds();

    int propertyID = -1;
    bool severalObjects = false;
    bool valuesAgree = true;
    bool visible = false;
    int x = 0, y = 0, width = 0, height = 0;
    Array<XPropertyInputBoxListener*> listeners;
};

//==============================================================================
/*  A box around a one-line text editor. Every change of the text is checked as it is typed and an
    invalid keystroke is undone at once; the marker is stripped from what is typed into it. Return
    and leaving the editor accept the text; Escape puts back the text the owner gave. */
class XBaseInputTextBox : public XPropertyInputBox,
                          private TextEditor::Listener
{
public:
    XBaseInputTextBox();
    ~XBaseInputTextBox() override;

    // Shows the owner's text (the marker in the differing state).
    void XsetTextValue (const String& text);

    void XsetEnable (bool enabled) override;
    Component* XgetPropertyUI() override    { return &editor; }
    void XsetMultipleDataValue() override;

    XTextEditor& XgetEditor() noexcept    { return editor; }

protected:
    virtual bool xvalidateInput (String& text) = 0;
    virtual void xacceptInput (TextEditor& editor) = 0;

    XTextEditor editor;

private:
    void textEditorTextChanged (TextEditor&) override;
    void textEditorReturnKeyPressed (TextEditor&) override;
    void textEditorEscapeKeyPressed (TextEditor&) override;
    void textEditorFocusLost (TextEditor&) override;

    String givenText;
    String workingText;
};

// Any text; reports the text.
class XStringInputTextBox : public XBaseInputTextBox
{
public:
    void XsetValue (const String& value);
    // Stored for the owner; typing is not limited by it.
    void XsetLimit (int limit) noexcept    { lengthLimit = limit; }
    int XgetLimit() const noexcept         { return lengthLimit; }

protected:
    bool xvalidateInput (String&) override    { return true; }
    void xacceptInput (TextEditor&) override;

    String lastValue;
    int lengthLimit = 32;
};

// Several lines with word wrap; Return starts a new line, so only leaving the editor accepts.
class XMultilineInputTextBox : public XStringInputTextBox
{
public:
    XMultilineInputTextBox();
};

// Shows a date text; reports nothing.
class XDateSelectorBox : public XStringInputTextBox
{
protected:
    void xacceptInput (TextEditor&) override {}
};

// Shows a time text; reports nothing.
class XTimeSelectorBox : public XStringInputTextBox
{
protected:
    void xacceptInput (TextEditor&) override {}
};

/*  A whole number within bounds: only signs and digits, a sign only in front, and a value within
    the bounds (the empty text and a lone sign count as 0), checked keystroke by keystroke. */
class XNumberInputTextBox : public XBaseInputTextBox
{
public:
    // The upper bound first. Bounds beyond what the box's number type holds are narrowed to it.
    void XsetLimit (long long upper, long long lower);
    long long XgetUpperLimit() const noexcept    { return upper; }
    long long XgetLowerLimit() const noexcept    { return lower; }

    static const String C_validNumber;
    static constexpr long long C_defaultUpperLimit = 1152921504606846975LL;
    static constexpr long long C_defaultLowerLimit = -1152921504606846975LL;

    // The value of a text that passes the character rules; false when it is malformed or does not
    // fit into 64 bits.
    static bool XparseNumber (const String& text, long long& value);

protected:
    XNumberInputTextBox (long long typeLowest, long long typeHighest);

    bool xvalidateInput (String& text) override;

    // What the 32-bit and 64-bit boxes share: showing the owner's number (the marker in the
    // differing state, forgetting the last value) and reporting an accepted one.
    template <typename Number>
    void xshowNumber (Number value, Number& lastValue);
    template <typename Number>
    void xacceptNumber (const TextEditor& editor, Number& lastValue);

private:
    const long long typeLowest, typeHighest;
    long long upper = C_defaultUpperLimit;
    long long lower = C_defaultLowerLimit;
};

// A 32-bit number: its bounds never leave the 32-bit range, so no typed text can overflow it.
class XInt32InputTextBox : public XNumberInputTextBox
{
public:
    XInt32InputTextBox();
    void XsetValue (int value);

protected:
    void xacceptInput (TextEditor&) override;

private:
    int lastValue = C_noValue;
};

// A 64-bit number.
class XInt64InputTextBox : public XNumberInputTextBox
{
public:
    XInt64InputTextBox();
    void XsetValue (long long value);

protected:
    void xacceptInput (TextEditor&) override;

private:
    long long lastValue = C_noValue;
};
