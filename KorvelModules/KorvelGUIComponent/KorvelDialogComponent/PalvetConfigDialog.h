#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XBaseDialog.h"

class XScrollWindow;
class PalvetConfigScreen;
class PalvetConfigAdvanceScreen;
class PalvetConfigHelpScreen;
class PalvetConfigConfirmScreen;

/*  The controller's settings dialog: a basic page (language, device name, IP address, MAC
    address) and an advanced page (the three intervals and the DSP read mode, each with a help
    page), each in its own scroll window, with OK and CANCEL. OK stores the choices in the
    settings and always saves the settings file, ending with 1 (0 when a page is missing); CANCEL
    ends with 0 and saves nothing. The settings take effect where their users read them next;
    the heading says that a restart applies them. Either way the dialog returns to the basic
    page. */
class PalvetConfigDialog : public XBaseDialog,
                           public Component,
                           public Button::Listener,
                           public XSingletonDialog<PalvetConfigDialog>
{
public:
    PalvetConfigDialog();
    ~PalvetConfigDialog() override;

    // Fills both pages from the settings.
    void XloadDialogData();
    // The settings page (by the basic-page flag) with OK, CANCEL and the heading, the
    // confirmation screen, the help page.
    void XshowScreens (bool settingsPage, bool confirmation, bool helpPage);
    void xdisplayBasicSetup (bool basic);
    // The height the buttons need below the pages in portrait: 170 while a settings page shows.
    int xgetDialogBottomMinHeight() const;
    // 0 basic page, 1 advanced page, 2 help page, 3 confirmation screen.
    int XgetDisplayState() const noexcept           { return displayState; }

    Button& XgetBasicButton() noexcept              { return basicButton; }
    Button& XgetAdvancedButton() noexcept           { return advancedButton; }
    Button& XgetOkButton() noexcept                 { return okButton; }
    Button& XgetCancelButton() noexcept             { return cancelButton; }
    Label& XgetHeading() noexcept                   { return heading; }

    void XdialogScreenActionHandler (KorvelDialogScreenAction action) override;
    void resized() override;
    void buttonClicked (Button* button) override;

    static constexpr int C_resultSaved = 1;
    static constexpr int C_resultCancelled = 0;
    static constexpr int C_scrollBarThickness = 15;

    static XScrollWindow* C_configScroll;
    static PalvetConfigScreen* C_configScreen;
    static XScrollWindow* C_configAdvanceScroll;
    static PalvetConfigAdvanceScreen* C_configAdvanceScreen;
    static PalvetConfigConfirmScreen* C_confirmScreen;
    static PalvetConfigHelpScreen* C_helpScreen;

private:
    // Stores the pages' choices in the settings and saves the file; false when a page is missing.
    bool xstoreSettings();

    int displayState = 0;
    Label heading;
    TextButton basicButton;
    TextButton advancedButton;
    TextButton okButton;
    TextButton cancelButton;
    bool basicPage = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PalvetConfigDialog)
};
