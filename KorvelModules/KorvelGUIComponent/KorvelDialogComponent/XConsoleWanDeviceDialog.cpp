/*
 * Runs a two-step query for a remote device and hosts it in a dialog. xsearch parses the address
 * and starts an asynchronous query under a placeholder ID; changeListenerCallback takes the
 * answer, fills the values and derives the real device ID; xconnect sends a second query under
 * that ID and ends the dialog without waiting for its answer. Both steps get their proxy from
 * xreCreateWanProxy, which reads the members deviceID and address, so these must be set first. The
 * screen reports through its listeners, and the dialog turns accept and cancel into its result.
 */
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleWanDeviceDialog.h"
#include "KorvelBaseObject/XBaseObject.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDeviceProxy.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XUtility.h"

namespace
{
    constexpr KorvelObjectID C_wanProxyObjectID = 300014;
    const char* const C_prompt = "Please enter the IP address of remote device.";
}

XConsoleWanDeviceScreen::XConsoleWanDeviceScreen()
{
    const Font large (XLookAndFeel::C_fontSizeLarge);
    title.setText (XLabelText::XgetLabel (930), dontSendNotification);
    title.setFont (Font (XLookAndFeel::C_fontSizeTitle));
    title.setJustificationType (Justification::centred);
    title.setColour (Label::textColourId, XGUIConstant::C_dialogScreenTextColour);

    // captions[0] belongs to the address field, captions[1] to captions[3] to values[0] to
    // values[2]; resized relies on the same offset.
    const int captionLabels[] = { 210, 211, 188, 23 };
    for (int i = 0; i < 4; ++i)
    {
        captions[i].setText (XLabelText::XgetLabel (captionLabels[i]), dontSendNotification);
        captions[i].setFont (large);
        captions[i].setJustificationType (Justification::centredRight);
        captions[i].setColour (Label::textColourId, XGUIConstant::C_dialogScreenTextColour);
    }
    for (auto& value : values)
    {
        value.setFont (large);
        value.setJustificationType (Justification::centredLeft);
        value.setColour (Label::textColourId, XGUIConstant::C_dialogScreenTextColour);
    }
    message.setFont (large);
    message.setJustificationType (Justification::centred);
    message.setColour (Label::textColourId, Colours::red);

    addressField.setFont (Font (XLookAndFeel::C_fontSizeTitle));
    addressField.setColour (TextEditor::backgroundColourId, XGUIConstant::C_dialogEditorBackgroundColour);
    // Readable on the light field whatever the look-and-feel's own text colour.
    addressField.setColour (TextEditor::textColourId, XGUIConstant::C_dialogScreenTextColour);

    searchButton.setButtonText (XLabelText::XgetLabel (586));
    connectButton.setButtonText (XLabelText::XgetLabel (735));
    cancelButton.setButtonText (XLabelText::XgetLabel (80));

    for (auto* label : { &title, &captions[0], &captions[1], &captions[2], &captions[3], &values[0], &values[1], &values[2], &message })
    {
        label->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (label);
    }
    addAndMakeVisible (addressField);
    for (auto* button : { &searchButton, &connectButton, &cancelButton })
    {
        button->addListener (this);
        addAndMakeVisible (button);
    }
    connectButton.setEnabled (false);
}

XConsoleWanDeviceScreen::~XConsoleWanDeviceScreen()
{
    // The proxy is handed on below rather than deleted here, so it must no longer refer to this
    // screen.
    if (proxy != nullptr)
        proxy->removeChangeListener (this);
    // A query of the last proxy may still run on its worker; the kept proxies wait for theirs.
    keptAside.Xretire (std::move (proxy));
}

void XConsoleWanDeviceScreen::XactivateScreen()
{
    addressField.clear();
    message.setText (C_prompt, dontSendNotification);
    for (auto& value : values)
        value.setText ({}, dontSendNotification);
    searchButton.setEnabled (true);
    connectButton.setEnabled (false);
    keptAside.Xsweep();
}

// The new proxy is made before the old one is touched, so a failed creation leaves the current
// proxy and its listener in place.
bool XConsoleWanDeviceScreen::xreCreateWanProxy()
{
    XTaldorDeviceID record;
    record.XsetDeviceID ((unsigned long long) deviceID);
    record.XsetDeviceIP (address);

    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (C_wanProxyObjectID, nullptr, &record));
    std::unique_ptr<XTaldorWanDeviceProxy> wan (dynamic_cast<XTaldorWanDeviceProxy*> (made.get()));
    if (wan == nullptr)
        return false;
    // Both pointers hold the same object here: made gives it up so that only wan deletes it. After
    // a failed cast made still owns the object and deletes it on return.
    made.release();

    // A late answer to a replaced query must not fill the screen; changeListenerCallback checks
    // the source as well.
    if (proxy != nullptr)
        proxy->removeChangeListener (this);
    // Its query may still be running on a worker that pins it.
    keptAside.Xretire (std::exchange (proxy, std::move (wan)));
    keptAside.Xsweep();
    return true;
}

void XConsoleWanDeviceScreen::xsearch()
{
    searchButton.setEnabled (false);
    connectButton.setEnabled (false);

    std::fill (std::begin (address), std::end (address), (unsigned char) 0);
    if (! XUtility::XconvertStringToIPAddress (addressField.getText(), address))
    {
        std::fill (std::begin (address), std::end (address), (unsigned char) 0);
        XMessageBox::XshowWarningMessage (XLiteral::XgetString (394) + XLiteral::XgetString (235));
        addressField.clear();
        searchButton.setEnabled (true);
        return;
    }

    // Set before the proxy is made, since its record is built from deviceID. xconnect refuses this
    // value, so an unanswered search cannot be connected.
    deviceID = C_queryDeviceID;
    if (! xreCreateWanProxy())
    {
        searchButton.setEnabled (true);
        return;
    }
    // Listening starts before the query does, so that its answer cannot come unheard.
    proxy->addChangeListener (this);
    proxy->XprocessRemoteCommand (XProxyProcessingModeAsynchronous, (XProxyCommandType) XTaldorDeviceCommandWanInfoQuery, {});
}

void XConsoleWanDeviceScreen::changeListenerCallback (ChangeBroadcaster* source)
{
    if (proxy == nullptr || source != proxy.get())
        return;

    // One answer is taken per search: later changes of this proxy, including any from the
    // disconnect that follows, are ignored.
    proxy->removeChangeListener (this);
    proxy->XdisconnectRemoteDevice();

    const auto mac = proxy->XgetDeviceMacAddress();
    macText = XUtility::XconvertMacAddressToString (mac.data());
    unsigned char parsed[6] = {};
    // The ID comes from parsing the displayed text back into six bytes. Text that does not parse
    // gives 0, which stands for no device found: Connect stays disabled and the other message is
    // shown.
    deviceID = XUtility::XconvertStringToMacAddress (macText, parsed) ? (uint64) XUtility::XconvertMacAddressToID (parsed) : 0;

    values[0].setText (macText, dontSendNotification);
    values[1].setText (proxy->XgetDeviceName(), dontSendNotification);
    values[2].setText (proxy->XgetDeviceModelName(), dontSendNotification);
    message.setText (XLiteral::XgetString (deviceID != 0 ? 454 : 455), dontSendNotification);
    connectButton.setEnabled (deviceID != 0);
    searchButton.setEnabled (true);
}

void XConsoleWanDeviceScreen::xconnect()
{
    // Only a found device's ID: never the placeholder of a search still running.
    if (deviceID == 0 || deviceID == C_queryDeviceID)
        return;
    // The address is that of the last search, whatever has been typed in the field since. On
    // failure the dialog stays open.
    if (! xreCreateWanProxy())
        return;
    // No listener is added this time, as the answer is not shown. The screen still owns the proxy
    // after the dialog closes, so the query can go on.
    proxy->XprocessRemoteCommand (XProxyProcessingModeAsynchronous, (XProxyCommandType) XTaldorDeviceCommandWanInfoQuery, {});
    xtell (KorvelDialogScreenActionAccept);
}

void XConsoleWanDeviceScreen::xtell (KorvelDialogScreenAction action)
{
    screenListeners.call ([action] (XDialogScreenListener& listener) { listener.XdialogScreenActionHandler (action); });
}

void XConsoleWanDeviceScreen::resized()
{
    title.setBounds (75, 20, 450, 20);
    message.setBounds (75, 60, 450, 20);
    captions[0].setBounds (75, 100, 150, 20);
    addressField.setBounds (225, 100, 220, 20);
    searchButton.setBounds (455, 95, 70, 30);
    for (int i = 0; i < 3; ++i)
    {
        captions[i + 1].setBounds (75, 140 + 20 * i, 150, 20);
        values[i].setBounds (225, 140 + 20 * i, 300, 20);
    }
    // At the dialog's initial 600 x 280 the screen is 596 x 276 and x is 268: the buttons span 198
    // to 268 and 328 to 398, a gap of 60 centred on 298.
    const int x = (getWidth() - 60) / 2;
    connectButton.setBounds (x - 70, getHeight() - 35, 70, 30);
    cancelButton.setBounds (x + 60, getHeight() - 35, 70, 30);
}

void XConsoleWanDeviceScreen::buttonClicked (Button* button)
{
    if (button == &searchButton)
        xsearch();
    else if (button == &connectButton)
        xconnect();
    else if (button == &cancelButton)
        xtell (KorvelDialogScreenActionCancel);
}

//==============================================================================
XConsoleWanDeviceDialog::XConsoleWanDeviceDialog()
{
    // The pointer is static and so shared by all instances: only one dialog may exist at a time.
    C_wanScreen = new XConsoleWanDeviceScreen();
    C_wanScreen->XaddScreenListener (this);
    addAndMakeVisible (C_wanScreen);
    setSize (600, 280);
}

XConsoleWanDeviceDialog::~XConsoleWanDeviceDialog()
{
    C_wanScreen->XremoveScreenListener (this);
    // A Component does not delete its children, so the dialog deletes the screen itself. Clearing
    // the pointer makes XgetScreen return null from then on.
    delete std::exchange (C_wanScreen, nullptr);
}

void XConsoleWanDeviceDialog::XsetupDialog()
{
    C_wanScreen->XactivateScreen();
}

void XConsoleWanDeviceDialog::XdeactivateDialog()
{
    C_wanScreen->XdeActivateScreen();
}

void XConsoleWanDeviceDialog::XdialogScreenActionHandler (KorvelDialogScreenAction action)
{
    // Other actions leave the dialog open.
    if (action != KorvelDialogScreenActionAccept && action != KorvelDialogScreenActionCancel)
        return;
    C_wanScreen->XdeActivateScreen();
    XcloseDialog (action == KorvelDialogScreenActionAccept ? C_connectResult : C_cancelResult);
}

void XConsoleWanDeviceDialog::paint (Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
}

void XConsoleWanDeviceDialog::resized()
{
    C_wanScreen->setBounds (0, 0, getWidth() - 4, getHeight() - 4);
}
