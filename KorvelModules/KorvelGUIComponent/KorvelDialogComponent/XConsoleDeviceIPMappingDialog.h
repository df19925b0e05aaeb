#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDeviceIPMappingScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleScreenDialog.h"

/*  Asks for the IP address of a device's control network interface and edits the device
    parameters that its generic protocol or Lua driver describes (the system view's device views
    and the Lua driver editor open it, titled "Device Control IP Setup").

    The caller sets it up, sizes it with XgetDialogHeightFor and shows it with XModalDialog; OK
    ends with 0 after copying the edited parameters into the caller's attributes, Cancel, the
    window's close button and Escape end with 1 and change nothing. The caller reads
    XgetResultIPAddress unless the result is 1, and checks the address itself. */
class XConsoleDeviceIPMappingDialog : public XConsoleScreenDialog,
                                      public XSingletonDialog<XConsoleDeviceIPMappingDialog>
{
public:
    XConsoleDeviceIPMappingDialog();
    ~XConsoleDeviceIPMappingDialog() override;

    // The descriptions and attributes must stay valid until XdeactivateDialog.
    void XsetupDialog (const String& ipAddress, XDeviceGenericParameterID* attributes,
                       Array<XGenericParameterIDDescription*>* descriptions);
    const String& XgetResultIPAddress() const noexcept    { return screen.XgetResultIPAddress(); }
    void XdeactivateDialog();

    // The height the callers give the dialog: 25 per description + 180, or 130 without any.
    static int XgetDialogHeightFor (int descriptionCount) noexcept
    {
        return descriptionCount > 0 ? C_rowPitchHeight * descriptionCount + 180 : 130;
    }

    static constexpr int C_okResult = 0;
    static constexpr int C_cancelResult = 1;
    static constexpr int C_dialogWidth = 640;
    int XgetCancelResult() const override    { return C_cancelResult; }

    XConsoleDeviceIPMappingScreen& XgetScreen() noexcept    { return screen; }

    void buttonClicked (Button* button) override;
    void focusGained (FocusChangeType cause) override;

private:
    static constexpr int C_rowPitchHeight = XConsoleDeviceIPMappingScreen::C_rowPitch;

    XConsoleDeviceIPMappingScreen screen;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XConsoleDeviceIPMappingDialog)
};
