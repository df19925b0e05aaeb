#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelUtility/KorvelGUIUtility/XPropertyInputBox.h"

/*  A box around a combo box. Item 0 is always the disabled marker item; option i is item i + 1
    with its option ID as item ID. Selections the box makes itself are remembered first, so their
    (asynchronous) change messages are never reported; only the user's picks are accepted. */
class XBaseComboBox : public XPropertyInputBox,
                      private ComboBox::Listener
{
public:
    XBaseComboBox();
    ~XBaseComboBox() override;

    // Nothing happens when the options are the current ones.
    void XsetOptions (const StringArray& texts, const Array<int>& ids);
    void XsetSelectedIndex (int itemIndex);

    void XsetEnable (bool enabled) override;
    Component* XgetPropertyUI() override    { return &comboBox; }
    void XsetMultipleDataValue() override;

    ComboBox& XgetComboBox() noexcept    { return comboBox; }
    const StringArray& XgetOptionTexts() const noexcept    { return optionTexts; }

protected:
    virtual void xacceptInput (ComboBox& box) = 0;
    // Called after the items were rebuilt, for boxes that dress their popup menu.
    virtual void xoptionsChanged() {}

    // The option of the selected item, -1 when the marker or nothing is selected.
    int xselectedOption() const;
    // Remembers the item first, then selects it.
    void xselectItem (int itemIndex);
    int xgetRememberedIndex() const noexcept    { return rememberedIndex; }
    // The start of every value setter: in the differing state shows the marker; true when the
    // setter has nothing more to do (the marker shown, or the value is the one already selected).
    bool xskipValue (bool sameAsLast);
    // The acceptance of the boxes that report the option's text.
    void xacceptOptionText (String& lastText);

    ComboBox comboBox;
    StringArray optionTexts;
    Array<int> optionIDs;

private:
    void comboBoxChanged (ComboBox*) override;

    int rememberedIndex = 0;
};

// Reports the option's ID.
class XNumberComboBox : public XBaseComboBox
{
public:
    // An ID that no option has leaves the selection as it is.
    void XsetValue (int id);

protected:
    void xacceptInput (ComboBox&) override;

private:
    int lastID = C_noValue;
};

// Reports the option's text.
class XStringComboBox : public XBaseComboBox
{
public:
    // A text that no option has (exact comparison) shows the marker.
    void XsetValue (String& text);

protected:
    void xacceptInput (ComboBox&) override    { xacceptOptionText (lastText); }

private:
    String lastText;
};

// "True" and "False"; reports a bool.
class XBooleanComboBox : public XBaseComboBox
{
public:
    XBooleanComboBox();
    void XsetValue (bool value);

    static const StringArray C_booleanString;
    static const Array<int> C_booleanID;

protected:
    void xacceptInput (ComboBox&) override;

private:
    bool lastValue = false;
};

// The colour names of the colour table, each with a swatch in the popup menu; reports the name.
class XColorComboBox : public XBaseComboBox
{
public:
    XColorComboBox();
    // Compared ignoring case; a name that no option has leaves the selection as it is.
    void XsetValue (String& text);

    // The names of the colour table in its order, with their IDs.
    static const StringArray C_colourString;
    static const Array<int> C_colourID;

protected:
    void xacceptInput (ComboBox&) override    { xacceptOptionText (lastText); }
    void xoptionsChanged() override;

private:
    String lastText;
};

// A filled rectangle of a colour, used as the swatch of a colour name.
class XColourThumb : public DrawableRectangle
{
public:
    XColourThumb (Colour colour, int width, int height);
};
