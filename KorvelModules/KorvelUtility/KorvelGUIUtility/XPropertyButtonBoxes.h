#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelUtility/KorvelGUIUtility/XPropertyInputBox.h"

// A toggle with an on and an off text; reports a bool.
class XBooleanCheckBox : public XPropertyInputBox
{
public:
    XBooleanCheckBox();

    void XsetValue (bool value);
    void XsetButtonText (const String& onText, const String& offText);

    void XsetEnable (bool enabled) override    { toggleButton.setEnabled (enabled); }
    Component* XgetPropertyUI() override       { return &toggleButton; }
    void XsetMultipleDataValue() override      { toggleButton.setButtonText (C_multipleDataMarker); }

    ToggleButton& XgetToggleButton() noexcept    { return toggleButton; }

protected:
    virtual void xacceptInput (ToggleButton* button);

private:
    ToggleButton toggleButton;
    String onText { "ON" }, offText { "OFF" };
    bool value = false;
};

/*  A file path: a read-only text above a browse and a clear button. Browsing asks for one picture
    file; clearing reports the empty text, even when it is empty already. */
class XFileSelectionBox : public XPropertyInputBox
{
public:
    XFileSelectionBox();
    ~XFileSelectionBox() override;

    // Shows the owner's path (the marker in the differing state).
    void XsetTextValue (const String& path);
    void XsetValue (const String& path)    { XsetTextValue (path); }
    void XsetFileExtension (const String& extension)    { fileExtension = extension; }

    void XsetEnable (bool enabled) override;
    Component* XgetPropertyUI() override    { return &container; }
    void XsetMultipleDataValue() override;

    TextEditor& XgetEditor() noexcept          { return editor; }
    TextButton& XgetBrowseButton() noexcept    { return browseButton; }
    TextButton& XgetClearButton() noexcept     { return clearButton; }

private:
    class Container : public Component
    {
    public:
        explicit Container (XFileSelectionBox& owner) : box (owner) {}
        void resized() override    { box.xlayout(); }
    private:
        XFileSelectionBox& box;
    };

    void xlayout();
    void xbrowse();
    void xclear();

    Container container { *this };
    TextEditor editor;
    TextButton browseButton, clearButton;
    String value;
    String fileExtension;
};

// A button that reports its caption.
class XBaseActionButton : public XPropertyInputBox
{
public:
    XBaseActionButton();

    void XsetValue (const String& caption);

    void XsetEnable (bool enabled) override;
    Component* XgetPropertyUI() override       { return &button; }
    void XsetMultipleDataValue() override      { button.setEnabled (false); }

    TextButton& XgetButton() noexcept    { return button; }

private:
    TextButton button;
    String caption;
};

/*  The items of a list property, one row each with a delete button that reports the row's index.
    The items stay the caller's; the box keeps a pointer to them. */
class XBaseActionList : public XPropertyInputBox,
                        public Component
{
public:
    XBaseActionList();

    void XsetValue (Array<var>* items);
    void XsetDisableActionWhenOnlyOneItem (bool disable) noexcept    { disableWhenOnlyOneItem = disable; }

    void XsetEnable (bool enabled) override;
    Component* XgetPropertyUI() override    { return this; }
    void XsetMultipleDataValue() override;

    void resized() override;
    void paint (Graphics&) override;

    static constexpr int C_maximumRows = 32;
    TextButton& XgetDeleteButton (int row) noexcept    { return deleteButtons[row]; }

private:
    bool xisOnlyItemLocked() const noexcept    { return itemCount == 1 && disableWhenOnlyOneItem; }

    TextButton deleteButtons[C_maximumRows];
    Array<var>* items = nullptr;
    int itemCount = 0;
    bool disableWhenOnlyOneItem = false;
};

// A percentage as a bar that turns yellow at the warning and red at the alarm threshold.
class XBasePercentageBar : public XPropertyInputBox
{
public:
    XBasePercentageBar();

    // In percent.
    void XsetPercentageValue (double percent);
    // Fractions of the full bar; 0 switches a threshold off.
    void XsetPercentageThreshold (double warning, double alarm);

    void XsetEnable (bool enabled) override;
    Component* XgetPropertyUI() override    { return progressBar.get(); }
    void XsetMultipleDataValue() override   { progress = 0.0; }

    double XgetProgress() const noexcept          { return progress; }
    const String& XgetText() const noexcept       { return text; }
    ProgressBar& XgetProgressBar() noexcept       { return *progressBar; }

private:
    double progress = 0.0;
    double warningThreshold = 0.0, alarmThreshold = 0.0;
    String text;
    std::unique_ptr<ProgressBar> progressBar;
};
