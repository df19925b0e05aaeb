#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XBaseDialog.h"
#include "KorvelUtility/KorvelGUIUtility/XBaseTableScreen.h"

class XModuleValue;
class XProjectContainer;
class XScrollWindow;

/*  The module values that one preset stores across the project's DSP devices, one read-only
    table row each, sorted by device, module, input channel, channel or band and parameter: a
    device's and a module's name show only in the first of their rows. The values belong to the
    modules; the screen only points at them from its set-up to its deactivation and shows the
    preset as it was at set-up. Message thread only. */
class XConsolePresetDetailScreen : public XBaseTableScreen
{
public:
    XConsolePresetDetailScreen();
    ~XConsolePresetDetailScreen() override;

    // Stores the project and lists the preset's values (none without a project).
    void XactivateScreen (XProjectContainer* project, uint16 presetID);
    // Forgets the project and the values; the table is not told.
    void XdeActivateScreen();

    TableListBox& XgetTable() noexcept    { return table; }

    enum XColumnID { C_deviceColumn = 1, C_moduleColumn, C_inputColumn, C_channelColumn, C_parameterColumn, C_valueColumn };

    // The text of a cell; empty for a cell that shows none.
    String XgetCellText (int row, int columnID) const;

    void paint (Graphics&) override {}
    void resized() override;
    int getNumRows() override;
    void paintRowBackground (Graphics& g, int row, int width, int height, bool selected) override;
    void paintCell (Graphics& g, int row, int columnID, int width, int height, bool selected) override;

private:
    XProjectContainer* project = nullptr;
    Array<XModuleValue*> values;
    TableListBox table;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XConsolePresetDetailScreen)
};

/*  The preset detail dialog: the table screen in a scroll window, and "Ok", which ends it with 1. */
class XConsolePresetDetailDialog : public XBaseDialog,
                                   public Component,
                                   public Button::Listener,
                                   public XSingletonDialog<XConsolePresetDetailDialog>
{
public:
    XConsolePresetDetailDialog();
    ~XConsolePresetDetailDialog() override;

    void XsetupDialog (XProjectContainer* project, uint16 presetID);
    void XdeactivateDialog();

    static XConsolePresetDetailScreen* XgetScreen() noexcept    { return C_presetDetailScreen; }
    Button& XgetOkButton() noexcept                            { return okButton; }

    static constexpr int C_okResult = 1;

    void paint (Graphics& g) override;
    void resized() override;
    void buttonClicked (Button* button) override;

private:
    static inline XConsolePresetDetailScreen* C_presetDetailScreen = nullptr;
    static inline XScrollWindow* C_presetDetailScroll = nullptr;

    TextButton okButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XConsolePresetDetailDialog)
};
