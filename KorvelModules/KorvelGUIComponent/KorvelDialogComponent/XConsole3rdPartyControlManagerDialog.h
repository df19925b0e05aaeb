#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsole3rdPartyControlManagerScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleScreenDialog.h"

/*  Lists, renames, deletes and exports a project's 3rd-party control configurations. 940 x 580;
    "Ok" ends it with 1. The opener calls XsetupDialog before showing it and XdeactivateDialog
    after. */
class XConsole3rdPartyControlManagerDialog : public XConsoleScreenDialog,
                                             public XSingletonDialog<XConsole3rdPartyControlManagerDialog>
{
public:
    XConsole3rdPartyControlManagerDialog();
    ~XConsole3rdPartyControlManagerDialog() override;

    void XsetupDialog (XProjectContainer* project);
    void XdeactivateDialog();

    static constexpr int C_okResult = 1;
    XConsole3rdPartyControlManagerScreen& XgetScreen() noexcept    { return screen; }

    void buttonClicked (Button* button) override;

private:
    XConsole3rdPartyControlManagerScreen screen;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XConsole3rdPartyControlManagerDialog)
};
