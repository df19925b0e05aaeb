#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XIP232ConfigurationWatch.h"
#include "KorvelID/XIP232DeviceID.h"
#include "KorvelUtility/KorvelGUIUtility/XTextEditor.h"

/*  The "Network" tab of the IP-to-RS232 adapter setup dialog: the adapter's own IP address,
    Ethernet port, subnet mask and gateway. "Change Network Configuration" opens the fields; Apply
    checks them in that order (the first refused one ends it, with the field showing the
    adapter's value again) and sends the whole configuration, the screen's own copy of the
    adapter's record with the new network settings, to the adapter; Cancel shows the adapter's
    values again. While idle the fields follow every change message of the adapter.

    Once the configuration is handed over the user is told it is sent; "Device IP setup
    successful." follows when the adapter's report shows the new settings, and the failure (with
    the fields showing the adapter's values again) when no report does in time. Message thread
    only. */
class XIP232DeviceSetupNetworkScreen : public XDeviceSetupScreen,
                                       public TextEditor::Listener
{
public:
    XIP232DeviceSetupNetworkScreen();
    ~XIP232DeviceSetupNetworkScreen() override;

    void XactivateScreen (XPhysicalDevice* device) override;
    void XdeActivateScreen() override;
    void changeListenerCallback (ChangeBroadcaster* source) override;
    void buttonClicked (Button* button) override;
    void paint (Graphics& g) override;
    void resized() override;
    void textEditorReturnKeyPressed (TextEditor& editor) override;

    // For the dialog's tests.
    bool XisEditing() const noexcept                       { return editing; }
    const XIP232DeviceID* XgetWorkingRecord() const noexcept    { return workingRecord.get(); }
    TextEditor& XgetIPField() noexcept                     { return ipField; }
    TextEditor& XgetPortField() noexcept                   { return portField; }
    TextEditor& XgetSubnetMaskField() noexcept             { return subnetMaskField; }
    TextEditor& XgetGatewayField() noexcept                { return gatewayField; }
    TextButton& XgetChangeButton() noexcept                { return changeButton; }
    TextButton& XgetApplyButton() noexcept                 { return applyButton; }
    TextButton& XgetCancelButton() noexcept                { return cancelButton; }
    const XIP232ConfigurationWatch& XgetConfigurationWatch() const noexcept    { return configuration; }
    unsigned short XgetStoredPort() const noexcept         { return port; }
    String XgetStoredGateway() const;

private:
    void xupdateNetworkDataFromProxy();
    void xsetNetworkEditorEnableState (bool enable);
    bool xobtainNetworkSettingFromUI();
    // Checks one field and stores its value; a refused one is warned about and restored.
    bool xtakeField (TextEditor& field);
    // Editing off, fields disabled, the change button back, no Apply or Cancel.
    void xshowIdle();

    bool shown = false;
    int groupTop = 0;
    bool editing = false;
    XIP232DeviceID::Ptr workingRecord;

    XTextEditor ipField, portField, subnetMaskField, gatewayField;
    TextButton changeButton, applyButton, cancelButton;

    unsigned short port = 0;
    unsigned char ip[4] = {};
    unsigned char subnetMask[4] = {};
    unsigned char gateway[4] = {};
    XIP232ConfigurationWatch configuration;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XIP232DeviceSetupNetworkScreen)
};
