#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XGenericProtocolDefinition.h"
#include "KorvelGUIComponent/KorvelBuilderGUIComponent/XGUIBuilderComponentListener.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelUtility/KorvelGUIUtility/XTextEditor.h"
#include <array>

class XGUIBuilderMessage;
class XGUIBuilderMessagePolling;
class XGUIBuilderParameterKey;
class XGUIBuilderStringLookupTable;

/*  The protocol editor of the universal protocol builder: one generic protocol definition with
    its name, description, manufacturer and ID, its transport and framing, and its lists (control
    object and device parameters, string tables, messages, TCP startup, TCP periodic and UDP
    periodic messages), each item shown by its builder widget with its "Delete" (and "Copy")
    buttons. Every edit goes straight into the screen's working definition; only a save puts a
    copy of it into the generic-protocol library and rewrites the custom protocol file.

    The screen sizes itself to its content, never narrower than 1020 pixels. Its texts are fixed
    English. Message thread only. */
class XConsole3rdPartyProtocolDetailScreen : public XGUIBuilderComponentListener,
                                             public Component,
                                             public ComboBox::Listener,
                                             public Button::Listener,
                                             public TextEditor::Listener
{
public:
    XConsole3rdPartyProtocolDetailScreen();
    ~XConsole3rdPartyProtocolDetailScreen() override;

    // Shows the definition: `copy` edits a custom copy of it (a built-in protocol's copy gets the
    // next custom ID), otherwise the definition itself, which the screen then owns; `uniqueName`
    // gives the working definition a protocol name no other protocol uses (and the same
    // description).
    void XactivateScreen (XGenericProtocolDefinition* definition, bool editable, bool copy, bool uniqueName);
    // Forgets the definition and deletes every item widget; unsaved edits are lost.
    void XdeactivateScreen();

    // Compacts the IDs, files a copy of the working definition in the library and rewrites the
    // custom protocol file; tells the user the outcome. True when saved.
    bool XsaveProtocol();

    // The builder widgets' events.
    void XguiBuilderComponentResized() override;
    void XguiBuilderComponentNameChanged() override;
    void XguiBuilderParameterIDDefaultValueChanged() override;
    void XguiBuilderMessageCheckSumStatusChanged() override;

    void paint (Graphics& g) override;
    void resized() override;
    void comboBoxChanged (ComboBox* box) override;
    void buttonClicked (Button* button) override;
    void textEditorTextChanged (TextEditor& editor) override;
    void textEditorReturnKeyPressed (TextEditor& editor) override;
    void textEditorEscapeKeyPressed (TextEditor& editor) override;
    void textEditorFocusLost (TextEditor& editor) override;

    // The fixed inputs of sections 1 to 3.
    enum XFieldID
    {
        XFieldName = 0, XFieldDescription, XFieldManufacturer, XFieldProtocolID,
        XFieldRemotePort, XFieldLocalUDPPort, XFieldServerPort,
        XFieldStartByte, XFieldStopByte, XFieldLength,
        XFieldCount
    };

    // The buttons that add items, one per list section.
    enum XAddButtonID
    {
        XAddControlParameter = 0, XAddDeviceParameter, XAddStringTable, XAddMessage,
        XAddTCPStartup, XAddTCPPeriodic, XAddUDPPeriodic,
        XAddCount
    };

    // The three lists of self-sent messages.
    enum XPollingListID { XPollingTCPStartup = 0, XPollingTCPPeriodic, XPollingUDPPeriodic, XPollingCount };

    static constexpr int C_sectionCount = 10;
    static constexpr int C_minimumWidth = 1020;

    //==============================================================================
    // For the dialog, the tests and the benchmark.
    XGenericProtocolDefinition* XgetWorkingDefinition() const noexcept      { return working.get(); }
    XGenericProtocolDefinition* XgetGivenDefinition() const noexcept        { return given; }
    bool XisEditable() const noexcept                                       { return editable; }
    XTextEditor& XgetField (XFieldID field) noexcept                        { return fields[(size_t) field].editor; }
    Label& XgetFieldLabel (XFieldID field) noexcept                         { return fields[(size_t) field].label; }
    ComboBox& XgetTransportBox() noexcept                                   { return transportBox; }
    ComboBox& XgetFramingBox() noexcept                                     { return framingBox; }
    ToggleButton& XgetNeedUDPServerToggle() noexcept                        { return needServerToggle; }
    ToggleButton& XgetKeepConnectedToggle() noexcept                        { return keepConnectedToggle; }
    TextButton& XgetAddButton (XAddButtonID button) noexcept                { return addButtons[(size_t) button]; }
    const Array<int>& XgetUIParameterIDs() const noexcept                   { return uiParameterIDs; }
    const Array<int>& XgetDeviceParameterIDs() const noexcept               { return deviceParameterIDs; }
    const Array<int>& XgetStringTableIDs() const noexcept                   { return tableIDs; }
    const Array<int>& XgetMessageIDs() const noexcept                       { return messageIDs; }
    const Array<XGUIBuilderParameterKey*>& XgetUIParameterWidgets() const noexcept      { return uiParameterWidgets; }
    const Array<XGUIBuilderParameterKey*>& XgetDeviceParameterWidgets() const noexcept  { return deviceParameterWidgets; }
    const Array<XGUIBuilderStringLookupTable*>& XgetTableWidgets() const noexcept       { return tableWidgets; }
    const Array<XGUIBuilderMessage*>& XgetMessageWidgets() const noexcept               { return messageWidgets; }
    const Array<XGUIBuilderMessagePolling*>& XgetPollingWidgets (XPollingListID list) const noexcept
    {
        return pollingLists[(size_t) list].widgets;
    }
    // The item buttons of a list, in widget order: "Delete" (parameters, tables, polling),
    // "Delete Message" and "Copy Message".
    const Array<TextButton*>& XgetUIParameterDeleteButtons() const noexcept     { return uiParameterButtons; }
    const Array<TextButton*>& XgetDeviceParameterDeleteButtons() const noexcept { return deviceParameterButtons; }
    const Array<TextButton*>& XgetTableDeleteButtons() const noexcept           { return tableButtons; }
    const Array<TextButton*>& XgetMessageDeleteButtons() const noexcept         { return messageDeleteButtons; }
    const Array<TextButton*>& XgetMessageCopyButtons() const noexcept           { return messageCopyButtons; }
    const Array<TextButton*>& XgetPollingDeleteButtons (XPollingListID list) const noexcept
    {
        return pollingLists[(size_t) list].buttons;
    }
    // The top and height of section 1 to 10 after the last layout.
    int XgetSectionTop (int section) const noexcept       { return sectionTop[(size_t) jlimit (1, C_sectionCount, section) - 1]; }
    int XgetSectionHeight (int section) const noexcept    { return sectionHeight[(size_t) jlimit (1, C_sectionCount, section) - 1]; }
    int XgetHighestMessageID() const noexcept             { return highestMessageID; }
    const XDSPGenericParameterID& XgetTestParameter() const noexcept    { return testParameter; }

private:
    // One fixed text input with its label above it.
    struct XField
    {
        Label label;
        XTextEditor editor;
    };

    // The widgets and "Delete" buttons of one list of self-sent messages.
    struct XPollingList
    {
        Array<XGUIBuilderMessagePolling*> widgets;
        Array<TextButton*> buttons;
    };

    XGenericProtocolDescription* xdescription() const noexcept;
    void xcleanup();
    void xbuildItemWidgets();

    // Item widgets and their buttons.
    TextButton* xmakeItemButton (const String& text, bool pink);
    XGUIBuilderParameterKey* xaddParameterWidget (XGenericParameterIDDescription* description, bool device);
    XGUIBuilderStringLookupTable* xaddTableWidget (XGenericStringToValueTable* table);
    XGUIBuilderMessage* xaddMessageWidget (XGenericMessageDescription* message);
    XGUIBuilderMessagePolling* xaddPollingWidget (XGenericOutgoingMessageDescription* entry, XPollingListID list);
    OwnedArray<XGenericOutgoingMessageDescription>& xpollingEntries (XPollingListID list) const;

    void xaddParameter (bool device);
    void xaddStringTable();
    void xaddMessage();
    void xcopyMessage (int index);
    void xaddPolling (XPollingListID list);
    void xdeleteParameter (bool device, int index);
    void xdeleteStringTable (int index);
    void xdeleteMessage (int index);
    void xdeletePolling (XPollingListID list, int index);
    // An item button of one of the lists: acts on it and answers true.
    bool xhandleItemButton (Button* button);

    void xupdateTestingGenericParameterID();
    void xreloadUIWithProtocolData();
    void xupdateUIEnableState();
    void xacceptTextEditorChange (TextEditor& editor);
    void xrollbackTextEditorChagne (TextEditor& editor);
    // A port field's text: stored when it reads as 1 to 65535, else a warning unless it reads as
    // the stored port.
    void xacceptPort (const String& text, int stored, const std::function<void (int)>& store);

    void xupdateMessageUIParameterList();
    void xupdateMessageDeviceParameterList();
    void xupdateStringLookupTableList();
    void xupdateMessageList();
    int xgetFirstOutgoingMessageID() const;

    void xrenumberUIParameterIDs();
    void xrenumberDeviceParameterIDs();
    void xrenumberStringLookupTableIDs();
    void xrenumberMessageIDs();
    // Files the renumbered items under their new IDs in the description's maps and in the screen's
    // ID lists, so that editing after a failed save goes on from a consistent state.
    void xrekeyAfterRenumbering();
    // False, with the reason, when a string table holds an empty string or one string twice.
    bool xstringTablesStorable (String& message) const;

    void xreLayoutScreenObject();
    // The section's widgets and buttons placed from the top; returns the section's height.
    int xlayoutParameterSection (int top, const Array<XGUIBuilderParameterKey*>& widgets, const Array<TextButton*>& buttons,
                                 XAddButtonID add, std::array<Label, 3>& columns, int& width);
    int xlayoutPollingSection (int top, XPollingListID list, bool used, int& width);

    // The given definition (not owned) and the one edited.
    XGenericProtocolDefinition* given = nullptr;
    ReferenceCountedObjectPtr<XGenericProtocolDefinition> working;
    XDSPGenericParameterID testParameter;
    bool editable = false;

    // The lists shared with the widgets, in widget order.
    Array<XGenericParameterIDDescription*> uiParameters, deviceParameters;
    Array<int> uiParameterIDs, deviceParameterIDs, tableIDs, messageIDs;
    int highestUIParameterID = -1, highestDeviceParameterID = -1, highestTableID = 0, highestMessageID = 0;

    // Owned item widgets and buttons (deleted by the clean-up).
    Array<XGUIBuilderParameterKey*> uiParameterWidgets, deviceParameterWidgets;
    Array<TextButton*> uiParameterButtons, deviceParameterButtons;
    Array<XGUIBuilderStringLookupTable*> tableWidgets;
    Array<TextButton*> tableButtons;
    Array<XGUIBuilderMessage*> messageWidgets;
    Array<TextButton*> messageCopyButtons, messageDeleteButtons;
    std::array<XPollingList, XPollingCount> pollingLists;

    std::array<int, C_sectionCount> sectionTop {}, sectionHeight {};
    bool layoutRunning = false;

    // Fixed widgets.
    Label titleLabel;
    std::array<XField, XFieldCount> fields;
    Label transportLabel, needServerLabel, keepConnectedLabel, framingLabel;
    ComboBox transportBox, framingBox;
    ToggleButton needServerToggle, keepConnectedToggle;
    std::array<TextButton, XAddCount> addButtons;
    std::array<Label, 3> uiParameterColumns, deviceParameterColumns;
    std::array<std::array<Label, 3>, XPollingCount> pollingColumns;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XConsole3rdPartyProtocolDetailScreen)
};
