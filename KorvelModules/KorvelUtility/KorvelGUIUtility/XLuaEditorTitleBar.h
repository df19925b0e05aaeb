#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelUtility/KorvelGUIUtility/XTitleBar.h"

/*  The bar of the script-driver editor: the testing-mode button with the driver's state beside it,
    close and (when the panel asks) save. It reports no selection or drags. */
class XLuaEditorTitleBar : public XTitleBar
{
public:
    XLuaEditorTitleBar();
    ~XLuaEditorTitleBar() override;

    void XsetOnlineState (bool online);
    bool XisOnline() const noexcept    { return online; }

    void XshowButton (KorvelTitleBarButtons kind) override;
    void XhideButton (KorvelTitleBarButtons kind) override;
    void XshowSlider() override;
    void XhideSlider() override;

    void mouseDown (const MouseEvent&) override {}
    void mouseDrag (const MouseEvent&) override {}
    void mouseUp (const MouseEvent&) override {}
    void paint (Graphics&) override;
    void resized() override;
    void buttonClicked (Button*) override;

    TextButton& XgetTestingButton() noexcept    { return testingButton; }
    Label& XgetStateLabel() noexcept            { return stateLabel; }
    Button* XgetPartButton (KorvelTitleBarButtons kind) const;

private:
    std::unique_ptr<ImageButton> closeButton, saveButton;
    TextButton testingButton;
    Label stateLabel;
    bool online = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XLuaEditorTitleBar)
};
