#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XBaseDialog.h"

/*  Asks which processor series a new project is built for: ends with 1 for the Cabrelon/Jov/Yoq
    series and 2 for the Taldor series. Each series has a picture from the embedded resources,
    drawn only when the resource exists. Message thread only. */
class XConsoleProjectTypeDialog : public XBaseDialog,
                                  public Component,
                                  public Button::Listener,
                                  public XSingletonDialog<XConsoleProjectTypeDialog>
{
public:
    XConsoleProjectTypeDialog();
    ~XConsoleProjectTypeDialog() override;

    static constexpr int C_cabrelonResult = 1, C_taldorResult = 2;
    // A window closed by its title bar chose no series.
    static constexpr int C_noChoiceResult = 0;
    int XgetCancelResult() const override    { return C_noChoiceResult; }

    static constexpr const char* C_cabrelonPictureName = "CabrelonProject_png";
    static constexpr const char* C_taldorPictureName = "TaldorProject_png";
    static constexpr int C_initialWidth = 700, C_initialHeight = 350;

    const Image& XgetCabrelonPicture() const noexcept    { return cabrelonPicture; }
    const Image& XgetTaldorPicture() const noexcept      { return taldorPicture; }
    TextButton& XgetCabrelonButton() noexcept            { return cabrelonButton; }
    TextButton& XgetTaldorButton() noexcept              { return taldorButton; }
    Label& XgetTitle() noexcept                          { return title; }

    void paint (Graphics& g) override;
    void resized() override;
    void buttonClicked (Button* button) override;

private:
    Image cabrelonPicture, taldorPicture;
    Label title, cabrelonText, taldorText;
    TextButton cabrelonButton, taldorButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XConsoleProjectTypeDialog)
};
