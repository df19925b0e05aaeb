#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XBaseDialog.h"
#include "KorvelUtility/KorvelGUIUtility/XScrollWindow.h"
#include "KorvelUtility/KorvelGUIUtility/XWorkAreaWindow.h"

/*  The page of the interface choice: a prompt and the list of the host's interface addresses,
    centred in the height of the window it is shown in. */
class XNetworkInterfaceSelectionScreen : public XWorkAreaWindow
{
public:
    XNetworkInterfaceSelectionScreen();
    ~XNetworkInterfaceSelectionScreen() override = default;

    // Replaces the list (item IDs 1 to n in order), selects the first entry and shows the prompt.
    void XsetSelectionStringArray (const String& prompt, const StringArray& choices);
    // Lays the screen out for the width and sets its bounds.
    void XsetScreenWidth (int width);
    // The selected item ID: the 1-based position of the chosen address, 0 when none is chosen.
    int XgetSelectedId() const;

    Label& XgetPromptLabel() noexcept       { return promptLabel; }
    ComboBox& XgetInterfaceBox() noexcept   { return interfaceBox; }
    int XgetVerticalOffset() const noexcept { return verticalOffset; }

    static constexpr int C_contentHeight = 175;
    static constexpr int C_contentWidth = 450;

    void resized() override;

private:
    void xlayoutScreen();

    Label promptLabel;
    ComboBox interfaceBox;
    int screenWidth = 460;
    int screenHeight = 250;
    int verticalOffset = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XNetworkInterfaceSelectionScreen)
};

/*  Asks which of the host's interfaces the UDP loop test runs over, when the host has several.
    Ok ends it with the chosen item's ID (1-based); closing its window ends it with 0, no choice.
    The opener shows it through XModalDialog, resizable, with Escape not closing it. */
class XNetworkInterfaceSelectionDialog : public XBaseDialog,
                                         public Component,
                                         public Button::Listener,
                                         public XSingletonDialog<XNetworkInterfaceSelectionDialog>
{
public:
    XNetworkInterfaceSelectionDialog();
    ~XNetworkInterfaceSelectionDialog() override;

    // Hands the prompt and the choices to the screen.
    void XsetSelectionStringArray (const String& prompt, const StringArray& choices);

    // A window closed without Ok made no choice.
    int XgetCancelResult() const override    { return C_noChoiceResult; }

    XNetworkInterfaceSelectionScreen& XgetScreen() noexcept    { return screen; }
    XScrollWindow& XgetScrollWindow() noexcept                 { return scroll; }
    TextButton& XgetOkButton() noexcept                        { return okButton; }

    static constexpr int C_noChoiceResult = 0;
    static constexpr int C_dialogWidth = 460;
    static constexpr int C_dialogHeight = 250;

    void paint (Graphics& g) override;
    void resized() override;
    void buttonClicked (Button* button) override;

private:
    // Declared before the scroll window that shows it; deleted after the window lets go of it.
    XNetworkInterfaceSelectionScreen screen;
    XScrollWindow scroll;
    TextButton okButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XNetworkInterfaceSelectionDialog)
};
