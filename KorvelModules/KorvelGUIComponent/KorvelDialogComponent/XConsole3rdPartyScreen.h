#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/X3rdPartyByteView.h"
#include "KorvelID/XDSP3rdPartyParameterID.h"
#include "KorvelUtility/KorvelGUIUtility/XTextEditor.h"
#include <memory>

class XControlBaseComponent;
class XDSP3rdPartyTestProcessor;

// What became of a typed field.
enum Korvel3rdPartyFieldOutcome : int
{
    Korvel3rdPartyFieldIgnored = 0,   // nothing to store, no message
    Korvel3rdPartyFieldStored = 1,    // the value is valid (it may equal the stored one)
    Korvel3rdPartyFieldRefused = 2    // invalid: the stored value stays and the user is told
};

/*  The conversions of the texts typed into the 3rd-party editing screen, free of any window so
    that they can be checked on their own. Every value they hand back lies in its field's range. */
class XConsole3rdPartyFields
{
public:
    XConsole3rdPartyFields() = delete;

    // The device address: an empty text is ignored, a text that is a non-zero IPv4 address is
    // stored as typed, anything else refused.
    static Korvel3rdPartyFieldOutcome XconvertAddress (const String& text, String& address);

    // The port: the text's leading whole number (0 when it has none; a number past 32 bits is
    // held at the end of the range, never wrapped). Equal to the stored port: ignored; 1 to
    // 65535: stored; else refused.
    static Korvel3rdPartyFieldOutcome XconvertPort (const String& text, unsigned int storedPort, unsigned int& port);

    // A device-side maximum or minimum as the address's raw value: the text must be a decimal
    // number with at least one digit, and the number scaled by the address's decimals must fit
    // a 32-bit raw value; otherwise it is ignored (no raw value, no message).
    static bool XconvertRangeValue (const XDSP3rdPartyParameterID& address, const String& text, int& raw);

    // Whether a command text turns into a message under the address's framing rules. The
    // address keeps a text that does not, with the bytes of its last valid form.
    static bool XisCommandConvertible (const XDSP3rdPartyParameterID& address, const String& text);

    // The connection test is offered for TCP, a non-zero IPv4 address and a port from 1 to 65534.
    static bool XisConnectionTestable (const XDSP3rdPartyParameterID& address);
};

/*  What the byte view of the editing screen draws, taken from the working copy at each refresh:
    the framing and check-sum marking, the value fields of the write message and the reply, and
    copies of the three framed messages. */
struct XConsole3rdPartyPaintCache
{
    X3rdPartyByteMarking marking;   // framing and check sum; no value range
    int writeValueFirst = 0;
    int writeValueEnd = 0;
    int replyValueFirst = 0;
    int replyValueEnd = 0;
    MemoryBlock writeBytes;
    MemoryBlock readBytes;
    MemoryBlock replyBytes;

    void XfillFrom (const XDSP3rdPartyParameterID& address);

    // The marking of one view: the write and reply views colour their value field, the read
    // request none.
    X3rdPartyByteMarking XmarkingWithValue (int first, int end) const;

    // The view's byte cells begin at x 262, the start byte one cell further left.
    static constexpr int C_cellsLeft = 262;

    // The typed group above byte `index`: the start byte has none, so the groups begin at the
    // second cell when there is one; empty past the last group.
    static String XtokenAbove (const StringArray& tokens, int index, bool hasStartByte);
};

/*  The content of the 3rd-party control string dialog: edits a working copy of one control's
    raw-message address of another maker's device (the device, the value format and range, the
    framing, the write and read commands and the expected reply) and shows under each command
    the bytes it turns into. Only XacceptScreen changes the edited address.

    A connection test runs on a thread of its own with its own copy of the address; the screen's
    timer collects its outcome. Message thread only. */
class XConsole3rdPartyScreen : public Component,
                               public Button::Listener,
                               public TextEditor::Listener,
                               public ComboBox::Listener,
                               public Timer
{
public:
    XConsole3rdPartyScreen();
    ~XConsole3rdPartyScreen() override;

    void XactivateScreen (XControlBaseComponent* control, XDSP3rdPartyParameterID* parameter,
                          bool allowRead, bool allowWrite);
    // Stops the handlers and the timer; a running connection test is handed to the clean-up.
    void XdeActivateScreen();
    // The edited address takes every stored setting of the working copy; a 3rd-party control
    // then takes its unset range from it.
    void XacceptScreen();

    const XDSP3rdPartyParameterID& XgetWorkingCopy() const noexcept    { return workingCopy; }
    XDSP3rdPartyParameterID* XgetParameter() const noexcept            { return parameter; }
    const XConsole3rdPartyPaintCache& XgetPaintCache() const noexcept  { return paintCache; }
    bool XisConnectionTestRunning() const;

    // The group tops.
    static constexpr int C_group1Top = 10;
    static constexpr int C_group2Top = 150;
    static constexpr int C_group3Top = 265;
    static constexpr int C_activeHeight = C_group3Top + 700;
    static constexpr int C_connectionTestIntervalMs = 1000;
    static constexpr int C_noneItemID = 1000;
    static constexpr int C_crItemID = 1001;
    static constexpr int C_lfItemID = 1002;

    // The inputs, for their owners' tests.
    enum XEditorID { C_descriptionEditor, C_addressEditor, C_portEditor, C_maximumEditor, C_minimumEditor,
                     C_writeEditor, C_readEditor, C_replyEditor, C_editorCount };
    enum XListID { C_protocolList, C_valueFormatList, C_decimalsList, C_stringFormatList, C_checkSumList,
                   C_checkSumStartList, C_checkSumLengthList, C_startByteList, C_endByteList,
                   C_writeStartList, C_writeLengthList, C_replyStartList, C_replyLengthList, C_listCount };
    XTextEditor& XgetEditor (XEditorID id) noexcept          { return *editors[id]; }
    ComboBox& XgetList (XListID id) noexcept                 { return *lists[id]; }
    ToggleButton& XgetKeepConnectedToggle() noexcept         { return keepConnectedToggle; }
    ToggleButton& XgetWriteToggle() noexcept                 { return writeToggle; }
    ToggleButton& XgetReadToggle() noexcept                  { return readToggle; }
    TextButton& XgetConnectionTestButton() noexcept          { return connectionTestButton; }
    TextButton& XgetTestWriteButton() noexcept               { return testWriteButton; }
    TextButton& XgetTestReadButton() noexcept                { return testReadButton; }
    Label& XgetStatusLabel() noexcept                        { return statusLabel; }
    Label& XgetMaximumLabel() noexcept                       { return maximumLabel; }
    Label& XgetDecimalsLabel() noexcept                      { return decimalsLabel; }
    Label& XgetWriteBytesCaption() noexcept                  { return writeCaptions[0]; }
    Label& XgetReadBytesCaption() noexcept                   { return readCaptions[0]; }
    Label& XgetReplyBytesCaption() noexcept                  { return replyCaptions[0]; }

    void paint (Graphics& g) override;
    void resized() override;
    void buttonClicked (Button* button) override;
    void textEditorReturnKeyPressed (TextEditor& editor) override;
    void textEditorEscapeKeyPressed (TextEditor& editor) override;
    void textEditorFocusLost (TextEditor& editor) override;
    void textEditorTextChanged (TextEditor& editor) override;
    void comboBoxChanged (ComboBox* list) override;
    void timerCallback() override;

private:
    void xreconstructComboBox();
    void xreloadValueToScreen();
    void xrefreshAfter (bool changed);
    void xfillPositionLists (ComboBox& startList, ComboBox& lengthList, bool bounded,
                             int minStart, int maxStart, int minLength, int maxLength);
    // Return and focus loss of one editor; the focus loss also resets the connection test when
    // it stored a new address or port.
    void xcommitEditor (TextEditor& editor, bool focusLost);
    bool xcommitCommand (TextEditor& editor, bool& changed);
    void xstartConnectionTest();
    void xshowTestState (Korvel3rdPartyTCPTestState state);
    void xresetConnectionTest();
    // One message's byte view at the row top; an empty value range colours no value.
    void xpaintMessage (Graphics& g, const MemoryBlock& bytes, const StringArray& tokens,
                        int valueFirst, int valueEnd, int top);
    void xwarn (int literal);
    void xsetupLabel (Label& label, const String& text, bool left, float fontSize);
    void xsetupList (ComboBox& list);

    XControlBaseComponent* control = nullptr;
    XDSP3rdPartyParameterID* parameter = nullptr;
    XDSP3rdPartyParameterID workingCopy;
    std::unique_ptr<XDSP3rdPartyTestProcessor> testThread;
    // Whether the running connection test's outcome belongs to the working copy as it is now:
    // a new activation or a new address or port leaves it uncollected.
    bool collectTestOutcome = false;
    bool allowRead = true;
    bool allowWrite = true;
    bool warning = false;   // a warning box is up: the focus loss it causes is no commit

    std::unique_ptr<XTextEditor> editors[C_editorCount];
    std::unique_ptr<ComboBox> lists[C_listCount];
    ToggleButton keepConnectedToggle;
    ToggleButton writeToggle;
    ToggleButton readToggle;
    TextButton connectionTestButton;
    TextButton testWriteButton;
    TextButton testReadButton;

    Label descriptionLabel, addressLabel, statusLabel, portLabel, protocolLabel;
    Label valueFormatLabel, maximumLabel, minimumLabel, decimalsLabel;
    Label stringFormatLabel, checkSumLabel, checkSumStartLabel, checkSumLengthLabel;
    Label writeLabel, writePositionLabel, writeStartLabel, writeLengthLabel;
    Label readLabel, replyLabel, replyPositionLabel, replyStartLabel, replyLengthLabel;
    Label writeCaptions[2], readCaptions[2], replyCaptions[2];

    XConsole3rdPartyPaintCache paintCache;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XConsole3rdPartyScreen)
};
