#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XBaseDialog.h"
#include "KorvelUtility/KorvelGUIUtility/XScrollWindow.h"

/*  Shows a title and a long text in a scrolling area, with Ok, which ends it with 0. */
class XUserInfoDisplayDialog : public XBaseDialog,
                               public Component,
                               public Button::Listener,
                               public XSingletonDialog<XUserInfoDisplayDialog>
{
public:
    XUserInfoDisplayDialog();
    ~XUserInfoDisplayDialog() override;

    void XsetUpDialog (String title, String text);

    const Label& XgetTitleLabel() const noexcept    { return titleLabel; }
    const Label& XgetTextLabel() const noexcept     { return textLabel; }
    XScrollWindow& XgetScrollWindow() noexcept      { return scrollWindow; }
    Button& XgetOkButton() noexcept                 { return okButton; }

    static constexpr int C_dialogWidth = 650;
    static constexpr int C_dialogHeight = 400;

    void paint (Graphics& g) override;
    void resized() override;
    void buttonClicked (Button* button) override;

private:
    // The height of the text laid out at this width in the text label's font.
    int xmeasureTextHeight (int width) const;

    Label titleLabel;
    XScrollWindow scrollWindow;
    Label textLabel;
    TextButton okButton;
    String infoText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XUserInfoDisplayDialog)
};
