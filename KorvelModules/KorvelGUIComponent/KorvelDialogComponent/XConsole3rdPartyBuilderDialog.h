#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XBaseDialog.h"

class XConsole3rdPartyDeviceListScreen;
class XConsole3rdPartyProtocolDetailScreen;
class XConsole3rdPartyProtocolListScreen;
class XGenericProtocolDefinition;
class XScrollWindow;

// The screens of the universal protocol builder.
enum KorvelBuilderScreenID : int
{
    KorvelBuilderScreenProtocolList = 0,
    KorvelBuilderScreenDeviceList = 1,
    KorvelBuilderScreenProtocolEditor = 2
};

/*  The universal protocol builder: the single-instance dialog that hosts the protocol list, the
    (empty) device list and the protocol editor, each in its own scroll window, switches between
    them on the list's actions, hands the chosen protocol and the way to edit it over to the
    editor, and closes with a result: "Ok" 1 on the two lists, "Save" 1 once the editor saved,
    "Cancel" 0. Nothing in the controller opens it; whoever does decides how it is shown. */
class XConsole3rdPartyBuilderDialog : public XBaseDialog,
                                      public Component,
                                      public Button::Listener,
                                      public XSingletonDialog<XConsole3rdPartyBuilderDialog>
{
public:
    XConsole3rdPartyBuilderDialog();
    ~XConsole3rdPartyBuilderDialog() override;

    // Shows the screen (leaving the current one, also when it is the same).
    void XsetupDialog (KorvelBuilderScreenID screen);
    // Deactivates all three screens; shows and hides nothing.
    void XdeactivateDialog();

    // 3 or 4: back to the list; 5 "Details"; 6 "Edit" or "Create Copy"; 7 "Create New Protocol".
    void XdialogScreenActionHandler (KorvelDialogScreenAction action) override;

    int XgetCancelResult() const override    { return C_resultCancel; }

    void paint (Graphics& g) override;
    void resized() override;
    void buttonClicked (Button* button) override;

    static XConsole3rdPartyProtocolListScreen* XgetProtocolList() noexcept        { return C_protocolList; }
    static XScrollWindow* XgetProtocolScroll() noexcept                          { return C_protocolScroll; }
    static XConsole3rdPartyDeviceListScreen* XgetDeviceList() noexcept           { return C_deviceList; }
    static XScrollWindow* XgetDeviceScroll() noexcept                            { return C_deviceScroll; }
    static XConsole3rdPartyProtocolDetailScreen* XgetProtocolDetail() noexcept   { return C_protocolDetail; }
    static XScrollWindow* XgetProtocolDetailScroll() noexcept                    { return C_protocolDetailScroll; }

    KorvelBuilderScreenID XgetCurrentScreen() const noexcept    { return currentScreen; }
    Button& XgetOkButton() noexcept        { return okButton; }
    Button& XgetCancelButton() noexcept    { return cancelButton; }
    Button& XgetSaveButton() noexcept      { return saveButton; }

    static constexpr int C_resultSaved = 1;
    static constexpr int C_resultCancel = 0;

private:
    void xswitchScreen (KorvelBuilderScreenID screen);
    void xsetRequest (XGenericProtocolDefinition* definition, bool editable, bool copy, bool uniqueName);

    TextButton okButton;
    TextButton cancelButton;
    TextButton saveButton;

    // The edit request of the editor's next activation.
    XGenericProtocolDefinition* requestDefinition = nullptr;
    bool requestEditable = false;
    bool requestCopy = false;
    bool requestUniqueName = false;

    KorvelBuilderScreenID currentScreen = KorvelBuilderScreenProtocolList;

    static inline XConsole3rdPartyProtocolListScreen* C_protocolList = nullptr;
    static inline XScrollWindow* C_protocolScroll = nullptr;
    static inline XConsole3rdPartyDeviceListScreen* C_deviceList = nullptr;
    static inline XScrollWindow* C_deviceScroll = nullptr;
    static inline XConsole3rdPartyProtocolDetailScreen* C_protocolDetail = nullptr;
    static inline XScrollWindow* C_protocolDetailScroll = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XConsole3rdPartyBuilderDialog)
};
