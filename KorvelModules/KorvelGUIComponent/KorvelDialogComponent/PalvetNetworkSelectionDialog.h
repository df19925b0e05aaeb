#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XBaseDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetBaseScreen.h"

class XScrollWindow;

/*  The full-screen choice of the host address the controller works on: a caption, a message,
    the list of addresses and Done. Done sends action 4 to the screen listeners. */
class PalvetNetworkSelectionScreen : public PalvetBaseScreen
{
public:
    PalvetNetworkSelectionScreen();
    ~PalvetNetworkSelectionScreen() override;

    // Replaces the list (item IDs 1 to n in order), selects the first entry without
    // notification and shows the message.
    void XsetSelectionStringArray (const String& message, const StringArray& addresses);
    // The selected item ID, 0 when nothing is selected.
    int XgetSelectedId() const;
    // Lays the screen out for the width and takes its parent's height.
    void XsetScreenWidth (int width);

    ComboBox& XgetAddressList() noexcept    { return addressList; }
    Button& XgetDoneButton() noexcept       { return doneButton; }
    Label& XgetCaptionLabel() noexcept      { return captionLabel; }
    Label& XgetMessageLabel() noexcept      { return messageLabel; }
    Rectangle<int> XgetTitleBounds() const noexcept    { return titleBox; }
    Rectangle<int> XgetLogoBounds() const noexcept     { return logoBox; }

    static constexpr const char* C_productTitle = "PALVET CONTROLLER";

    void paint (Graphics& g) override;
    void resized() override;
    void buttonClicked (Button* button) override;

private:
    void xlayoutScreen();

    int screenWidth = 460;
    int screenHeight = 250;
    Label captionLabel;
    Label messageLabel;
    ComboBox addressList;
    ImageButton doneButton;
    Rectangle<int> logoBox, titleBox, captionBox, messageBox, addressListBox, doneBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PalvetNetworkSelectionScreen)
};

/*  Lets the user choose the host address at start-up when there are several and none was
    stored. It has no cancel: it finishes with the chosen item ID, 0 when none is selected. */
class PalvetNetworkSelectionDialog : public XBaseDialog,
                                     public Component,
                                     public XSingletonDialog<PalvetNetworkSelectionDialog>
{
public:
    PalvetNetworkSelectionDialog();
    ~PalvetNetworkSelectionDialog() override;

    // Hands the message and the list to the screen.
    void XsetSelectionStringArray (const String& message, const StringArray& addresses);

    // Action 4 finishes with the selected item ID; other actions are ignored.
    void XdialogScreenActionHandler (KorvelDialogScreenAction action) override;

    static XScrollWindow* C_networkScroll;
    static PalvetNetworkSelectionScreen* C_networkScreen;

    void resized() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PalvetNetworkSelectionDialog)
};
