#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XBaseDialog.h"
#include "KorvelUtility/KorvelGUIUtility/XModalDialogResultListener.h"
#include "KorvelUtility/KorvelGUIUtility/XTextEditor.h"

#include <array>

class XProjectContainer;
class XProjectPreset;
class XProjectPresetContainer;
class XScrollWindow;

/*  The 200 preset slots of a project, one row each: a preset's row renames it (Return or leaving
    the name field), switches its mute flag, opens its details, deletes it with its values, or
    copies its values into a new preset that the new-preset dialog makes. An empty slot's row is
    greyed out. Row r stands for preset ID r, shown as number r + 1.

    The rows follow the preset list: after every operation a row is active exactly when the list
    has its preset, so a deletion that took the preset away but failed to remove its values still
    greys the row (and says so). Message thread only. */
class XConsolePresetManagerScreen : public XModalDialogResultListener,
                                    public Component,
                                    public Button::Listener,
                                    public TextEditor::Listener
{
public:
    XConsolePresetManagerScreen();
    ~XConsolePresetManagerScreen() override;

    // Stores both; with a preset list, every row is set from it and the copy rule applied.
    void XactivateScreen (XProjectContainer* project, XProjectPresetContainer* presets);
    // Forgets both and greys every row out (its buttons and toggle state stay as they are).
    void XdeActivateScreen();

    static constexpr int C_rowCount = 200;
    static constexpr int C_copyDialogID = 2;
    static constexpr int C_detailDialogID = 3;
    // From this ID on (preset number 71), a copy warns that some devices keep only 70 presets.
    static constexpr int C_firstPresetBeyondSmallDevices = 70;
    static constexpr int C_noCopySource = -1;

    struct XRow
    {
        Label number;
        XTextEditor name;
        ToggleButton mute;
        TextButton details, copy, remove;
    };
    XRow& XgetRow (int r) noexcept                      { return rows[(size_t) r]; }
    int XgetCopySource() const noexcept                 { return copySource; }

    // The row operations (see the class comment); each refusal is a warning box.
    bool xsetPresetName (int r, const String& name);
    bool xsetPresetMuteAction (int r, bool on);
    bool xdeletePreset (int r);
    bool xcopyPreset (int r);
    bool xshowPresetDetail (int r);
    // "Copy to" of row r is enabled exactly when r has a preset and some slot is free.
    void xcheckCopyStatus();

    void XmodalDialogResultCallback (int dialogID, int result) override;
    void paint (Graphics& g) override;
    void resized() override;
    void buttonClicked (Button* button) override;
    void textEditorTextChanged (TextEditor&) override {}
    void textEditorReturnKeyPressed (TextEditor& editor) override;
    void textEditorEscapeKeyPressed (TextEditor&) override {}
    void textEditorFocusLost (TextEditor& editor) override;

private:
    // The preset of each row (null: an empty slot), as the list holds them now.
    using XPresetTable = std::array<XProjectPreset*, C_rowCount>;
    XPresetTable xpresetTable() const;
    void xapplyCopyRule (const XPresetTable& table);
    XProjectPreset* xpresetOf (int r) const;
    void xlayOutRow (int r);
    void xshowActive (int r, XProjectPreset& preset);
    void xshowEmpty (int r, bool hideButtons);
    void xcommitName (TextEditor& editor);
    void xmarkProjectModified();
    void xcopyFinished (int result);
    String xnumberedName (int r) const;

    XProjectContainer* project = nullptr;
    XProjectPresetContainer* presetList = nullptr;
    int copySource = C_noCopySource;
    Label nameHeader, muteHeader;
    std::array<XRow, C_rowCount> rows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XConsolePresetManagerScreen)
};

/*  The preset manager: the screen above in a scroll window, and "Done", which ends it with 0. */
class XConsolePresetManagerDialog : public XBaseDialog,
                                    public Component,
                                    public Button::Listener,
                                    public XSingletonDialog<XConsolePresetManagerDialog>
{
public:
    XConsolePresetManagerDialog();
    ~XConsolePresetManagerDialog() override;

    // Keeps both; with a preset list, activates the screen with them (else leaves it as it was).
    void XsetupDialog (XProjectContainer* project, XProjectPresetContainer* presets);
    void XdeactivateDialog();

    static XConsolePresetManagerScreen* XgetScreen() noexcept    { return C_managerScreen; }
    static XScrollWindow* XgetScroll() noexcept                  { return C_managerScroll; }
    Button& XgetDoneButton() noexcept                           { return doneButton; }

    static constexpr int C_doneResult = 0;

    void paint (Graphics& g) override;
    void resized() override;
    void buttonClicked (Button* button) override;

private:
    static inline XConsolePresetManagerScreen* C_managerScreen = nullptr;
    static inline XScrollWindow* C_managerScroll = nullptr;

    XProjectContainer* project = nullptr;
    XProjectPresetContainer* presetList = nullptr;
    TextButton doneButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XConsolePresetManagerDialog)
};
