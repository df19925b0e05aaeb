#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XIP232ConfigurationWatch.h"
#include "KorvelID/XIP232DeviceID.h"
#include "KorvelUtility/KorvelGUIUtility/XTextEditor.h"

/*  The "Serial Interface" tab of the IP-to-RS232 adapter setup dialog: the operating mode, the
    serial line (baud rate, data size, stop bits, parity) and, in the mode that forwards serial
    commands to the network, the target device's IP address and port. "Modify Config" opens the
    lists and fields; Apply sends the whole configuration, the screen's own copy of the adapter's
    record with the new serial settings; Cancel shows the adapter's values again. The user is
    told the configuration is sent, then whether the adapter's report showed it in time (on a
    failure the lists show the adapter's values again, unless the user is editing).

    Every list item's ID is its value + 1; the line parameter is the 16550 line control byte
    (bits 0-1 data bits - 5, bit 2 two stop bits, bits 3-5 parity). A value of the adapter that
    no item shows (4800 baud, say) leaves its list without a selection, and Apply then keeps the
    adapter's value for it instead of sending what an empty list would read as.

    Change messages of the adapter do not refill this screen. Message thread only. */
class XIP232DeviceSetupSerialScreen : public XDeviceSetupScreen,
                                      public TextEditor::Listener,
                                      public ComboBox::Listener
{
public:
    XIP232DeviceSetupSerialScreen();
    ~XIP232DeviceSetupSerialScreen() override;

    void XactivateScreen (XPhysicalDevice* device) override;
    void XdeActivateScreen() override;
    void buttonClicked (Button* button) override;
    void paint (Graphics& g) override;
    void resized() override;
    void textEditorReturnKeyPressed (TextEditor& editor) override;
    void comboBoxChanged (ComboBox* list) override;

    // The line parameter of a data size, stop bit and parity choice, given as item IDs (0: none).
    static unsigned char XlineParameterOf (int dataSizeID, int stopBitID, int parityID, unsigned char kept);

    // For the dialog's tests and the fuzz target.
    bool XisEditing() const noexcept                        { return editing; }
    const XIP232DeviceID* XgetWorkingRecord() const noexcept    { return workingRecord.get(); }
    ComboBox& XgetModeList() noexcept                       { return modeList; }
    ComboBox& XgetBaudRateList() noexcept                   { return baudRateList; }
    ComboBox& XgetDataSizeList() noexcept                   { return dataSizeList; }
    ComboBox& XgetStopBitList() noexcept                    { return stopBitList; }
    ComboBox& XgetParityList() noexcept                     { return parityList; }
    TextEditor& XgetTargetIPField() noexcept                { return targetIPField; }
    TextEditor& XgetTargetPortField() noexcept              { return targetPortField; }
    TextButton& XgetModifyButton() noexcept                 { return modifyButton; }
    TextButton& XgetApplyButton() noexcept                  { return applyButton; }
    TextButton& XgetCancelButton() noexcept                 { return cancelButton; }
    bool XisTargetGroupShown() const noexcept               { return targetGroupShown; }
    int XgetButtonRowTop() const noexcept                   { return buttonRowTop; }
    unsigned char XgetStoredMode() const noexcept           { return mode; }
    const XIP232ConfigurationWatch& XgetConfigurationWatch() const noexcept    { return configuration; }

    static constexpr int C_activeHeight = 420;

private:
    void xupdateDataFromProxy();
    void xsetEditorEnableState (bool enable);
    bool xobtainSettingFromUI();
    // Checks one target field and stores its value; a refused one is warned about and restored.
    bool xtakeTargetField (TextEditor& field);
    // Editing off, everything disabled, Modify Config back.
    void xshowIdle();

    bool modeGroupShown = false, serialGroupShown = false, targetGroupShown = false;
    int modeGroupTop = 0, serialGroupTop = 0, targetGroupTop = 0, buttonRowTop = 0;
    bool editing = false;
    XIP232DeviceID::Ptr workingRecord;

    ComboBox modeList, baudRateList, dataSizeList, stopBitList, parityList;
    XTextEditor targetIPField, targetPortField;
    TextButton modifyButton, applyButton, cancelButton;
    XIP232ConfigurationWatch configuration;

    unsigned short targetPort = 0;
    unsigned char targetIP[4] = {};
    unsigned char mode = 3;
    unsigned int baudRate = 115200;
    unsigned char lineParameter = 3;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XIP232DeviceSetupSerialScreen)
};
