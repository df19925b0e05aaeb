#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XBaseDialog.h"
#include "KorvelProxy/KorvelDeviceProxy/XRetiredDeviceProxies.h"
#include "KorvelUtility/KorvelGUIUtility/XTextEditor.h"

#include <memory>

class XTaldorWanDeviceProxy;

/*  Finds a Taldor-family processor beyond the local network by its IPv4 address: Search asks the
    address for its device information over the Taldor control port (on a pooled proxy worker),
    the answer shows its MAC address, name and model, and "Connect to device" asks once more
    under the processor's own device ID, so that the Taldor service announces it as a wide-area
    device. Cancel ends the dialog; a query still running goes on and fills the hidden screen.

    The screen owns the proxy of its last query. A proxy that a newer one replaces may still be
    in use by its worker (the query pins it): it is kept aside and deleted only once no pin is
    held, as the proxy managers keep their removed proxies. Connect is enabled only while a
    found device's ID is shown: not during a search, nor after a refused address. All of the
    screen's work is on the message thread; the answer comes as the proxy's change message. */
class XConsoleWanDeviceScreen : public ChangeListener,
                                public Component,
                                public Button::Listener
{
public:
    XConsoleWanDeviceScreen();
    ~XConsoleWanDeviceScreen() override;

    // Empties the field and the values, shows the prompt; Search enabled, Connect disabled.
    void XactivateScreen();
    void XdeActivateScreen() {}

    void XaddScreenListener (XDialogScreenListener* listener)       { screenListeners.add (listener); }
    void XremoveScreenListener (XDialogScreenListener* listener)    { screenListeners.remove (listener); }

    TextEditor& XgetAddressField() noexcept     { return addressField; }
    Label& XgetMessageLabel() noexcept          { return message; }
    Label& XgetMacValue() noexcept              { return values[0]; }
    Label& XgetNameValue() noexcept             { return values[1]; }
    Label& XgetModelValue() noexcept            { return values[2]; }
    Button& XgetSearchButton() noexcept         { return searchButton; }
    Button& XgetConnectButton() noexcept        { return connectButton; }
    Button& XgetCancelButton() noexcept         { return cancelButton; }
    uint64 XgetFoundDeviceID() const noexcept   { return deviceID; }
    XTaldorWanDeviceProxy* XgetProxy() const noexcept    { return proxy.get(); }
    // The replaced proxies still pinned by their query.
    int XgetNumberOfKeptProxies() const         { return keptAside.XgetNumberOfRetired(); }

    // The device ID of a query whose answer only fills the record.
    static constexpr uint64 C_queryDeviceID = 99;

    void changeListenerCallback (ChangeBroadcaster* source) override;
    void resized() override;
    void buttonClicked (Button* button) override;

private:
    // A new proxy for the device ID and address; the one it replaces is kept aside. False when
    // none could be made.
    bool xreCreateWanProxy();
    void xsearch();
    void xconnect();
    void xtell (KorvelDialogScreenAction action);

    Label title;
    Label captions[4];
    XTextEditor addressField;
    Label values[3];
    Label message;
    TextButton searchButton, connectButton, cancelButton;
    std::unique_ptr<XTaldorWanDeviceProxy> proxy;
    XRetiredDeviceProxies keptAside { "XConsoleWanDeviceScreen" };
    ListenerList<XDialogScreenListener> screenListeners;
    unsigned char address[4] {};
    uint64 deviceID = 0;
    String macText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XConsoleWanDeviceScreen)
};

/*  The remote device dialog: the screen above; action 0 of the screen ends it with 0, action 3
    (Cancel) with -1. Shown by the network view's "Search for Remote Device". */
class XConsoleWanDeviceDialog : public XBaseDialog,
                                public Component,
                                public XSingletonDialog<XConsoleWanDeviceDialog>
{
public:
    XConsoleWanDeviceDialog();
    ~XConsoleWanDeviceDialog() override;

    // Activates the screen; the opener calls it before every showing.
    void XsetupDialog();
    void XdeactivateDialog();

    static XConsoleWanDeviceScreen* XgetScreen() noexcept    { return C_wanScreen; }

    static constexpr int C_connectResult = 0;
    static constexpr int C_cancelResult = -1;
    int XgetCancelResult() const override    { return C_cancelResult; }

    void XdialogScreenActionHandler (KorvelDialogScreenAction action) override;
    void paint (Graphics& g) override;
    void resized() override;

private:
    static inline XConsoleWanDeviceScreen* C_wanScreen = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XConsoleWanDeviceDialog)
};
