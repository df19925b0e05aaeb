#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XBaseDialog.h"

/*  The frame kept for mapping a project's devices to physical devices: an empty 480 x 400 area
    with no content of its own. A button that its owner adds, with the dialog as listener, ends
    it with 0. Message thread only. */
class XConsoleDeviceMappingDialog : public XBaseDialog,
                                    public Component,
                                    public Button::Listener,
                                    public XSingletonDialog<XConsoleDeviceMappingDialog>
{
public:
    XConsoleDeviceMappingDialog()             { setSize (480, 400); }
    ~XConsoleDeviceMappingDialog() override = default;

    static constexpr int C_result = 0;

    void buttonClicked (Button*) override     { XcloseDialog (C_result); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XConsoleDeviceMappingDialog)
};
