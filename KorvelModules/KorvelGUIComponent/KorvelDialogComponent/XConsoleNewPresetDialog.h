#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XBaseDialog.h"
#include "KorvelUtility/KorvelGUIUtility/XTextEditor.h"

class XProjectPresetContainer;

/*  Asks for the number and name of a new project preset and adds it to the project's preset
    list, optionally muting the devices' audio while the preset is recalled. The numbers offered
    are the free ones up to the target's preset count (200 for the processor family, 70 for the
    others); the number shown is the preset's ID + 1.

    Ends with the new preset's ID after it was added; with -1 for Cancel, the window's close
    button, Escape, a failed add, and without a preset list. A refused entry (a number that is
    not free, an empty name, a name in use) keeps the dialog open. */
class XConsoleNewPresetDialog : public XBaseDialog,
                                public Component,
                                public Button::Listener,
                                public TextEditor::Listener,
                                public XSingletonDialog<XConsoleNewPresetDialog>
{
public:
    XConsoleNewPresetDialog();
    ~XConsoleNewPresetDialog() override;

    // Nothing without a preset list. Offers every free number from 1 to slotCount (at most
    // 200), selects the first and proposes "Preset " and its number as the name.
    void XsetupDialog (XProjectPresetContainer* presets, unsigned int slotCount, const String& heading);
    void XdeactivateDialog();

    static constexpr int C_cancelResult = -1;
    int XgetCancelResult() const override    { return C_cancelResult; }

    ComboBox& XgetNumberBox() noexcept         { return numberBox; }
    XTextEditor& XgetNameEditor() noexcept     { return nameEditor; }
    ToggleButton& XgetMuteToggle() noexcept    { return muteToggle; }
    Label& XgetHeading() noexcept              { return heading; }
    Button& XgetOkButton() noexcept            { return okButton; }
    Button& XgetCancelButton() noexcept        { return cancelButton; }

    void buttonClicked (Button* button) override;
    void textEditorReturnKeyPressed (TextEditor& editor) override;
    void paint (Graphics& g) override;
    void resized() override;

private:
    // Whether the number (an ID, the shown number - 1) is below the slot count and free.
    bool xisFreeSlot (int presetID) const;
    void xaccept();

    XProjectPresetContainer* presetList = nullptr;
    unsigned int slots = 0;

    Label heading;
    Label numberCaption;
    ComboBox numberBox;
    Label nameCaption;
    XTextEditor nameEditor;
    ToggleButton muteToggle;
    TextButton okButton;
    TextButton cancelButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XConsoleNewPresetDialog)
};
