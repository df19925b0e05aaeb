#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XBaseDialog.h"

/*  The designer's opening menu: under a header picture and text, a new design project (1), an
    existing project (2), the network view (3), the Dante view (4) and "Exit" (-1). Every choice
    stores whether the menu is to be shown at the next start (the opposite of the switch) and
    writes the settings file at once; a failed write is told to the user. The switch keeps its
    state between showings and starts off in every run. Message thread only. */
class XConsoleStartUpDialog : public XBaseDialog,
                              public Component,
                              public Button::Listener,
                              public XSingletonDialog<XConsoleStartUpDialog>
{
public:
    XConsoleStartUpDialog();
    ~XConsoleStartUpDialog() override;

    // The header: the embedded picture of that name (an empty name removes the picture, an
    // unknown one keeps the previous) and the text.
    void XloadDialogData (const String& imageName, const String& headerText);

    // The size a picture is drawn at: fitted into 150 x 50, proportions kept, integer arithmetic.
    static Point<int> XfitPicture (int width, int height);

    static constexpr int C_rowCount = 4;
    static constexpr int C_exitResult = -1;
    // A window closed by its title bar leaves as "Exit" does, but writes nothing.
    int XgetCancelResult() const override    { return C_exitResult; }
    static constexpr int C_initialWidth = 650, C_initialHeight = 430;

    const Image& XgetPicture() const noexcept       { return picture; }
    int XgetPictureWidth() const noexcept           { return pictureWidth; }
    int XgetPictureHeight() const noexcept          { return pictureHeight; }
    Label& XgetHeader() noexcept                    { return header; }
    TextButton& XgetActionButton (int row)          { return actionButtons[(size_t) row]; }
    Label& XgetDescription (int row)                { return descriptions[(size_t) row]; }
    ToggleButton& XgetSwitch() noexcept             { return dontShowSwitch; }
    TextButton& XgetExitButton() noexcept           { return exitButton; }

    void paint (Graphics& g) override;
    void resized() override;
    void buttonClicked (Button* button) override;

private:
    void xchoose (int result);

    Image picture;
    int pictureWidth = 0, pictureHeight = 0;
    Label header;
    std::array<Label, C_rowCount> descriptions;
    Label switchLabel;
    std::array<TextButton, C_rowCount> actionButtons;
    ToggleButton dontShowSwitch;
    TextButton exitButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XConsoleStartUpDialog)
};
