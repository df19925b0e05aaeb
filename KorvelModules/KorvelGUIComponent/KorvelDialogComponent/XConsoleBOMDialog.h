#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleBOMScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleScreenDialog.h"

/*  Shows a project's bill of materials and exports it to a workbook. 900 x 580; "Ok" ends it
    with 1. The opener calls XsetupDialog before showing it and XdeactivateDialog after. */
class XConsoleBOMDialog : public XConsoleScreenDialog,
                          public XSingletonDialog<XConsoleBOMDialog>
{
public:
    XConsoleBOMDialog();
    ~XConsoleBOMDialog() override;

    // Frees the screen's lines before the dialog goes.
    static void XclearInstance();

    void XsetupDialog (XProjectContainer* project);
    void XdeactivateDialog();

    static constexpr int C_okResult = 1;
    XConsoleBOMScreen& XgetScreen() noexcept    { return screen; }

    void buttonClicked (Button* button) override;

private:
    XConsoleBOMScreen screen;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XConsoleBOMDialog)
};
