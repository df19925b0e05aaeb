#include "KorvelGUIComponent/KorvelDialogComponent/XConsole3rdPartyScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDialogLayout.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsole3rdPartyTestDialog.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"
#include "KorvelProxy/XDSP3rdPartyTestProcessor.h"
#include "KorvelUtility/KorvelGUIUtility/XModalDialog.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XNumberParser.h"
#include "KorvelUtility/XUtility.h"
#include <cmath>
#include <limits>

namespace
{
    // The names of the value formats and check-sum types, in the order of their codes.
    const int C_valueFormatNameID[] = { 453, 466, 467, 468, 469, 460 };
    const int C_checkSumTypeNameID[] = { 453, 458, 459, 460 };
    const int C_transportTypeNameID[] = { 451, 452 };

    constexpr int C_rowHeight = 20;
    constexpr int C_maximumDecimalsOffered = 3;
    constexpr int C_highestPort = 65535;
}

//==============================================================================
Korvel3rdPartyFieldOutcome XConsole3rdPartyFields::XconvertAddress (const String& text, String& address)
{
    if (text.isEmpty())
        return Korvel3rdPartyFieldIgnored;

    if (XUtility::XconvertStringToIPAddress (text) == 0)
        return Korvel3rdPartyFieldRefused;

    address = text;
    return Korvel3rdPartyFieldStored;
}

Korvel3rdPartyFieldOutcome XConsole3rdPartyFields::XconvertPort (const String& text, unsigned int storedPort, unsigned int& port)
{
    const int64 value = XNumberParser::XparseInteger (text);

    if (value == (int64) storedPort)
        return Korvel3rdPartyFieldIgnored;

    if (value < 1 || value > C_highestPort)
        return Korvel3rdPartyFieldRefused;

    port = (unsigned int) value;
    return Korvel3rdPartyFieldStored;
}

bool XConsole3rdPartyFields::XconvertRangeValue (const XDSP3rdPartyParameterID& address, const String& text, int& raw)
{
    if (! XUtility::XisDoubleNumberString (text) || ! text.containsAnyOf ("0123456789"))
        return false;

    // The raw value is the number scaled by the decimals (value format 1 only) and rounded: a
    // number whose raw value leaves 32 bits is no value of this field, as text is none.
    const double number = XNumberParser::XparseDouble (text);
    const int decimals = address.XgetValueFormat() == Korvel3rdPartyValueFormatDecimalString
                       ? address.XgetNumOfDecimal() : 0;
    const double scaled = std::floor (number * std::pow (10.0, jlimit (0, 4, decimals)) + 0.5);

    if (! std::isfinite (scaled) || scaled < (double) std::numeric_limits<int>::min()
        || scaled > (double) std::numeric_limits<int>::max())
        return false;

    raw = address.XconvertDSPDoubleToDSPRaw (number);
    return true;
}

bool XConsole3rdPartyFields::XisCommandConvertible (const XDSP3rdPartyParameterID& address, const String& text)
{
    MemoryBlock message;
    return address.XgetMessageFormat().XconvertStringToBinary (text, message, nullptr);
}

bool XConsole3rdPartyFields::XisConnectionTestable (const XDSP3rdPartyParameterID& address)
{
    return address.transport == 0
        && XUtility::XconvertStringToIPAddress (address.ipAddress) != 0
        && address.port >= 1 && address.port < (unsigned int) C_highestPort;
}

//==============================================================================
void XConsole3rdPartyPaintCache::XfillFrom (const XDSP3rdPartyParameterID& address)
{
    marking = X3rdPartyByteMarking::XofAddress (address);

    writeValueFirst = address.XgetWriteValuePos();
    writeValueEnd = address.XgetWriteValuePos() + address.XgetWriteValueLength();
    replyValueFirst = address.XgetReadResultValuePos();
    replyValueEnd = address.XgetReadResultValuePos() + address.XgetReadResultValueLength();

    // replaceAll, not assignment: the framework's assignment of an empty block hands memcpy a
    // null pointer.
    writeBytes.replaceAll (address.XgetWriteBuffer().getData(), address.XgetWriteBuffer().getSize());
    readBytes.replaceAll (address.XgetReadBuffer().getData(), address.XgetReadBuffer().getSize());
    replyBytes.replaceAll (address.XgetReadResultBuffer().getData(), address.XgetReadResultBuffer().getSize());
}

X3rdPartyByteMarking XConsole3rdPartyPaintCache::XmarkingWithValue (int first, int end) const
{
    auto withValue = marking;
    withValue.valueFirst = first;
    withValue.valueEnd = end;
    return withValue;
}

String XConsole3rdPartyPaintCache::XtokenAbove (const StringArray& tokens, int index, bool hasStartByte)
{
    const int token = hasStartByte ? index - 1 : index;
    return isPositiveAndBelow (token, tokens.size()) ? tokens[token] : String();
}

//==============================================================================
XConsole3rdPartyScreen::XConsole3rdPartyScreen()
{
    const float large = XLookAndFeel::C_fontSizeLarge;
    const float medium = XLookAndFeel::C_fontSizeMedium;

    xsetupLabel (descriptionLabel, XLabelText::XgetLabel (559), false, large);
    xsetupLabel (addressLabel, XLabelText::XgetLabel (429), false, large);
    xsetupLabel (statusLabel, XLabelText::XgetLabel (510), true, large);
    xsetupLabel (portLabel, XLabelText::XgetLabel (430), false, large);
    xsetupLabel (protocolLabel, XLabelText::XgetLabel (431), false, large);
    xsetupLabel (valueFormatLabel, XLabelText::XgetLabel (433), false, large);
    xsetupLabel (maximumLabel, "Control Value Max", false, large);
    xsetupLabel (minimumLabel, "Control Value Min", false, large);
    xsetupLabel (decimalsLabel, "Num of decimal", false, large);
    xsetupLabel (stringFormatLabel, XLabelText::XgetLabel (432), false, large);
    xsetupLabel (checkSumLabel, XLabelText::XgetLabel (445), false, large);
    xsetupLabel (checkSumStartLabel, XLabelText::XgetLabel (446), false, large);
    xsetupLabel (checkSumLengthLabel, XLabelText::XgetLabel (447), false, large);
    xsetupLabel (writeLabel, XLabelText::XgetLabel (434), false, large);
    xsetupLabel (writePositionLabel, XLabelText::XgetLabel (471), true, large);
    xsetupLabel (writeStartLabel, XLabelText::XgetLabel (446), false, large);
    xsetupLabel (writeLengthLabel, XLabelText::XgetLabel (447), false, large);
    xsetupLabel (readLabel, XLabelText::XgetLabel (436), false, large);
    xsetupLabel (replyLabel, XLabelText::XgetLabel (437), false, large);
    xsetupLabel (replyPositionLabel, XLabelText::XgetLabel (471), true, large);
    xsetupLabel (replyStartLabel, XLabelText::XgetLabel (446), false, large);
    xsetupLabel (replyLengthLabel, XLabelText::XgetLabel (447), false, large);

    for (auto* captions : { writeCaptions, readCaptions, replyCaptions })
    {
        xsetupLabel (captions[0], XLabelText::XgetLabel (480), false, medium);
        xsetupLabel (captions[1], XLabelText::XgetLabel (478), false, medium);
    }

    for (auto& editor : editors)
    {
        editor = std::make_unique<XTextEditor>();
        editor->setFont (Font (large));
        editor->setColour (TextEditor::backgroundColourId, XGUIConstant::C_dialogEditorBackgroundColour);
        editor->setColour (TextEditor::textColourId, Colours::black);
        editor->addListener (this);
        addAndMakeVisible (*editor);
    }

    for (auto& list : lists)
    {
        list = std::make_unique<ComboBox>();
        xsetupList (*list);
    }

    auto& protocol = *lists[C_protocolList];
    for (int i = 0; i < (int) std::size (C_transportTypeNameID); ++i)
        protocol.addItem (XLabelText::XgetLabel (C_transportTypeNameID[i]), i + 1);

    auto& valueFormat = *lists[C_valueFormatList];
    for (int i = 0; i < (int) std::size (C_valueFormatNameID); ++i)
        valueFormat.addItem (XLabelText::XgetLabel (C_valueFormatNameID[i]), i + 1);

    for (int decimals = 0; decimals <= C_maximumDecimalsOffered; ++decimals)
        lists[C_decimalsList]->addItem (String (decimals), decimals + 1);

    lists[C_stringFormatList]->addItem (XLabelText::XgetLabel (461), Korvel3rdPartyStringFormatASCII + 1);
    lists[C_stringFormatList]->addItem (XLabelText::XgetLabel (463), Korvel3rdPartyStringFormatHex + 1);

    auto& checkSum = *lists[C_checkSumList];
    for (int i = 0; i < (int) std::size (C_checkSumTypeNameID); ++i)
        checkSum.addItem (XLabelText::XgetLabel (C_checkSumTypeNameID[i]), i + 1);

    auto& startByte = *lists[C_startByteList];
    auto& endByte = *lists[C_endByteList];
    startByte.addItem (XLabelText::XgetLabel (453), C_noneItemID);
    endByte.addItem (XLabelText::XgetLabel (453), C_noneItemID);
    endByte.addItem ("CR", C_crItemID);
    endByte.addItem ("LF", C_lfItemID);
    for (int byte = 1; byte <= 255; ++byte)
    {
        startByte.addItem (X3rdPartyByteView::XhexOf ((unsigned char) byte), byte);
        endByte.addItem (X3rdPartyByteView::XhexOf ((unsigned char) byte), byte);
    }

    keepConnectedToggle.setButtonText (XLabelText::XgetLabel (450));
    connectionTestButton.setButtonText (XLabelText::XgetLabel (509));
    testWriteButton.setButtonText (XLabelText::XgetLabel (482));
    testReadButton.setButtonText (XLabelText::XgetLabel (483));
    for (Button* button : { (Button*) &keepConnectedToggle, (Button*) &writeToggle, (Button*) &readToggle,
                            (Button*) &connectionTestButton, (Button*) &testWriteButton, (Button*) &testReadButton })
    {
        button->addListener (this);
        addAndMakeVisible (*button);
    }
    keepConnectedToggle.setColour (ToggleButton::textColourId, XGUIConstant::C_dialogScreenTextColour);

    setSize (765, 370);
}

XConsole3rdPartyScreen::~XConsole3rdPartyScreen()
{
    XdeActivateScreen();
    // A test dialog still refreshing from this working copy must let it go first.
    XConsole3rdPartyTestDialog::XforgetParameter (&workingCopy);
    // A test still running is never waited for on the message thread: the network clean-up
    // stops it and deletes it once it has ended.
    XConsole3rdPartyTestScreen::XretireTestThread (testThread);
}

void XConsole3rdPartyScreen::xsetupLabel (Label& label, const String& text, bool left, float fontSize)
{
    label.setText (text, dontSendNotification);
    label.setFont (Font (fontSize));
    label.setColour (Label::textColourId, XGUIConstant::C_dialogScreenTextColour);
    label.setJustificationType (left ? Justification::centredLeft : Justification::centredRight);
    label.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (label);
}

void XConsole3rdPartyScreen::xsetupList (ComboBox& list)
{
    list.setJustificationType (Justification::centredLeft);
    list.setColour (ComboBox::backgroundColourId, XGUIConstant::C_dialogEditorBackgroundColour);
    list.addListener (this);
    addAndMakeVisible (list);
}

//==============================================================================
void XConsole3rdPartyScreen::XactivateScreen (XControlBaseComponent* controlToEdit, XDSP3rdPartyParameterID* parameterToEdit,
                                              bool readAllowed, bool writeAllowed)
{
    control = controlToEdit;
    parameter = parameterToEdit;
    allowRead = readAllowed;
    allowWrite = writeAllowed;

    if (parameter != nullptr)
        workingCopy.XcopyFromIDObject (parameter);

    workingCopy.XsetTCPConnectinTestState (Korvel3rdPartyTCPTestNone);
    // A connection test of the previous address still running reports to nobody now.
    collectTestOutcome = false;

    xreconstructComboBox();
    xreloadValueToScreen();

    setSize (getWidth(), C_activeHeight);
    resized();
}

void XConsole3rdPartyScreen::XdeActivateScreen()
{
    parameter = nullptr;
    collectTestOutcome = false;

    if (testThread != nullptr && ! testThread->isThreadRunning())
        testThread.reset();

    stopTimer();
}

void XConsole3rdPartyScreen::XacceptScreen()
{
    if (parameter == nullptr)
        return;

    parameter->XcopyFromIDObject (&workingCopy);

    if (control != nullptr)
        control->Xsynchronize3rdPartyParamToControlConfig();
}

bool XConsole3rdPartyScreen::XisConnectionTestRunning() const
{
    return testThread != nullptr && testThread->isThreadRunning();
}

//==============================================================================
void XConsole3rdPartyScreen::xfillPositionLists (ComboBox& startList, ComboBox& lengthList, bool bounded,
                                                 int minStart, int maxStart, int minLength, int maxLength)
{
    for (auto* list : { &startList, &lengthList })
    {
        list->setSelectedId (0, dontSendNotification);
        list->clear (dontSendNotification);
        list->setEnabled (bounded);
    }

    if (! bounded)
        return;

    for (int position = jmax (1, minStart); position <= maxStart; ++position)
        startList.addItem (String (position), position);
    for (int length = jmax (1, minLength); length <= maxLength; ++length)
        lengthList.addItem (String (length), length);
}

void XConsole3rdPartyScreen::xreconstructComboBox()
{
    int minStart = 0, maxStart = 0, minLength = 0, maxLength = 0;

    bool bounded = workingCopy.XgetCheckSumBoundaryValue (minStart, maxStart, minLength, maxLength);
    xfillPositionLists (*lists[C_checkSumStartList], *lists[C_checkSumLengthList], bounded,
                        minStart, maxStart, minLength, maxLength);

    bounded = workingCopy.XgetWriteValueBoundaryValue (minStart, maxStart, minLength, maxLength);
    xfillPositionLists (*lists[C_writeStartList], *lists[C_writeLengthList], bounded,
                        minStart, maxStart, minLength, maxLength);

    bounded = workingCopy.XgetReadResultValueBoundaryValue (minStart, maxStart, minLength, maxLength);
    xfillPositionLists (*lists[C_replyStartList], *lists[C_replyLengthList], bounded,
                        minStart, maxStart, minLength, maxLength);
}

void XConsole3rdPartyScreen::xshowTestState (Korvel3rdPartyTCPTestState state)
{
    switch (state)
    {
        case Korvel3rdPartyTCPTestInProgress:
            statusLabel.setColour (Label::textColourId, Colours::blue);
            statusLabel.setText (XLabelText::XgetLabel (511), dontSendNotification);
            break;
        case Korvel3rdPartyTCPTestSucceeded:
            statusLabel.setColour (Label::textColourId, Colours::green);
            statusLabel.setText (XLabelText::XgetLabel (512), dontSendNotification);
            break;
        case Korvel3rdPartyTCPTestFailed:
            statusLabel.setColour (Label::textColourId, Colours::red);
            statusLabel.setText (XLabelText::XgetLabel (513), dontSendNotification);
            break;
        case Korvel3rdPartyTCPTestNone:
        default:
            statusLabel.setColour (Label::textColourId, XGUIConstant::C_dialogScreenTextColour);
            statusLabel.setText (XLabelText::XgetLabel (510), dontSendNotification);
            break;
    }
}

void XConsole3rdPartyScreen::xreloadValueToScreen()
{
    paintCache.XfillFrom (workingCopy);

    const bool tcp = workingCopy.transport == 0;
    const bool value = workingCopy.XgetValueFormat() != Korvel3rdPartyValueFormatNone;
    const bool writing = allowWrite && workingCopy.XgetWriteEnable();
    const bool writeBytes = writing && workingCopy.XgetWriteBuffer().getSize() > 0;
    const bool reading = allowRead && workingCopy.XgetReadEnable() && tcp;
    const bool readBytes = reading && workingCopy.XgetReadBuffer().getSize() > 0;
    const bool replyBytes = reading && workingCopy.XgetReadResultBuffer().getSize() > 0;
    const bool summed = workingCopy.XgetCheckSumType() == Korvel3rdPartyCheckSumIncludeStart
                     || workingCopy.XgetCheckSumType() == Korvel3rdPartyCheckSumExcludeStart;

    // Only a text that differs is set, so that an editor being typed into keeps its caret.
    auto show = [] (TextEditor& editor, const String& text)
    {
        if (editor.getText() != text)
            editor.setText (text, false);
    };
    auto enable = [] (TextEditor& editor, bool enabled)
    {
        editor.setEnabled (enabled);
        editor.setColour (TextEditor::backgroundColourId, enabled ? XGUIConstant::C_dialogEditorBackgroundColour
                                                                  : XGUIConstant::C_fieldDisabledColour);
    };

    // The device.
    show (*editors[C_descriptionEditor], workingCopy.XgetParameterDescriptionName());
    show (*editors[C_addressEditor], workingCopy.ipAddress);
    show (*editors[C_portEditor], String (workingCopy.port));
    lists[C_protocolList]->setSelectedId (workingCopy.transport + 1, dontSendNotification);
    keepConnectedToggle.setToggleState (workingCopy.keepTCPConnection, dontSendNotification);
    keepConnectedToggle.setVisible (tcp);
    const bool testable = XConsole3rdPartyFields::XisConnectionTestable (workingCopy);
    connectionTestButton.setVisible (testable);
    statusLabel.setVisible (testable);
    xshowTestState (workingCopy.XgetTCPConnectionTestState());

    // The value.
    lists[C_valueFormatList]->setSelectedId (workingCopy.XgetValueFormat() + 1, dontSendNotification);
    show (*editors[C_maximumEditor], workingCopy.XconvertDSPRawToDSPString (workingCopy.XgetDSPMax()));
    show (*editors[C_minimumEditor], workingCopy.XconvertDSPRawToDSPString (workingCopy.XgetDSPMin()));
    for (Component* part : { (Component*) editors[C_maximumEditor].get(), (Component*) editors[C_minimumEditor].get(),
                             (Component*) &maximumLabel, (Component*) &minimumLabel })
        part->setVisible (value);
    lists[C_decimalsList]->setSelectedId (workingCopy.XgetNumOfDecimal() + 1, dontSendNotification);
    const bool decimals = workingCopy.XgetValueFormat() == Korvel3rdPartyValueFormatDecimalString;
    lists[C_decimalsList]->setVisible (decimals);
    decimalsLabel.setVisible (decimals);

    // The framing.
    lists[C_stringFormatList]->setSelectedId (workingCopy.XgetStringFormat() + 1, dontSendNotification);
    lists[C_startByteList]->setSelectedId (workingCopy.XgetStartByteType() == Korvel3rdPartyStringStartCustom
                                               ? (int) workingCopy.XgetCustomStartByte() : C_noneItemID,
                                           dontSendNotification);
    lists[C_endByteList]->setSelectedId (workingCopy.XgetEndByteType() == Korvel3rdPartyStringEndCustom
                                             ? (int) workingCopy.XgetCustomEndByte()
                                             : C_noneItemID + (int) workingCopy.XgetEndByteType(),
                                         dontSendNotification);
    lists[C_checkSumList]->setSelectedId (workingCopy.XgetCheckSumType() + 1, dontSendNotification);
    lists[C_checkSumStartList]->setSelectedId (workingCopy.XgetCheckSumPos(), dontSendNotification);
    lists[C_checkSumLengthList]->setSelectedId (workingCopy.XgetCheckSumLength(), dontSendNotification);
    for (Component* part : { (Component*) lists[C_checkSumStartList].get(), (Component*) lists[C_checkSumLengthList].get(),
                             (Component*) &checkSumStartLabel, (Component*) &checkSumLengthLabel })
        part->setVisible (summed);

    // The write command.
    writeToggle.setToggleState (writing, dontSendNotification);
    writeToggle.setEnabled (allowWrite);
    show (*editors[C_writeEditor], workingCopy.XgetWriteRawString());
    enable (*editors[C_writeEditor], writing);
    for (auto& caption : writeCaptions)
        caption.setVisible (writeBytes);
    lists[C_writeStartList]->setSelectedId (workingCopy.XgetWriteValuePos(), dontSendNotification);
    lists[C_writeLengthList]->setSelectedId (workingCopy.XgetWriteValueLength(), dontSendNotification);
    for (auto id : { C_writeStartList, C_writeLengthList })
    {
        lists[id]->setVisible (value && writeBytes);
        lists[id]->setEnabled (writeBytes);
    }
    testWriteButton.setVisible (writeBytes);

    // The read command and its reply.
    readToggle.setToggleState (reading, dontSendNotification);
    readToggle.setEnabled (tcp && allowRead);
    show (*editors[C_readEditor], workingCopy.XgetReadRawString());
    show (*editors[C_replyEditor], workingCopy.XgetReadResultRawString());
    enable (*editors[C_readEditor], reading);
    enable (*editors[C_replyEditor], reading);
    for (auto& caption : readCaptions)
        caption.setVisible (readBytes);
    for (auto& caption : replyCaptions)
        caption.setVisible (replyBytes);
    lists[C_replyStartList]->setSelectedId (workingCopy.XgetReadResultValuePos(), dontSendNotification);
    lists[C_replyLengthList]->setSelectedId (workingCopy.XgetReadResultValueLength(), dontSendNotification);
    for (auto id : { C_replyStartList, C_replyLengthList })
    {
        lists[id]->setVisible (value && replyBytes);
        lists[id]->setEnabled (replyBytes);
    }
    testReadButton.setVisible (readBytes && replyBytes);

    for (auto* label : { &writePositionLabel, &writeStartLabel, &writeLengthLabel,
                         &replyPositionLabel, &replyStartLabel, &replyLengthLabel })
        label->setVisible (value && (writeBytes || replyBytes));

    repaint();
}

void XConsole3rdPartyScreen::xrefreshAfter (bool changed)
{
    // A change of the working copy can move the positions a value or check sum may take.
    if (changed)
        xreconstructComboBox();

    xreloadValueToScreen();
}

//==============================================================================
void XConsole3rdPartyScreen::xwarn (int literal)
{
    // The box takes the keyboard focus from the editor; that focus loss is no new commit.
    const ScopedValueSetter<bool> showing (warning, true);
    XMessageBox::XshowWarningMessage (XLiteral::XgetString (literal));
}

bool XConsole3rdPartyScreen::xcommitCommand (TextEditor& editor, bool& changed)
{
    const auto text = editor.getText();
    bool taken = false;

    if (&editor == editors[C_writeEditor].get())
        taken = workingCopy.XsetWriteRawString (text, changed);
    else if (&editor == editors[C_readEditor].get())
        taken = workingCopy.XsetReadRawString (text, changed);
    else
        taken = workingCopy.XsetReadResultRawString (text, changed);

    // The setters store the text whatever it holds and report success also for a text that
    // does not convert, and for one equal to the stored text (which typing stored already), so
    // the conversion is checked here.
    return taken && XConsole3rdPartyFields::XisCommandConvertible (workingCopy, text);
}

void XConsole3rdPartyScreen::xresetConnectionTest()
{
    collectTestOutcome = false;
    workingCopy.XsetTCPConnectinTestState (Korvel3rdPartyTCPTestNone);
    xshowTestState (Korvel3rdPartyTCPTestNone);
}

void XConsole3rdPartyScreen::xcommitEditor (TextEditor& editor, bool focusLost)
{
    if (parameter == nullptr)
        return;

    const auto text = editor.getText();
    bool changed = false;

    if (&editor == editors[C_descriptionEditor].get())
    {
        workingCopy.XsetParameterDescriptionName (text);
    }
    else if (&editor == editors[C_addressEditor].get())
    {
        const auto outcome = XConsole3rdPartyFields::XconvertAddress (text, workingCopy.ipAddress);
        if (outcome == Korvel3rdPartyFieldRefused)
            xwarn (53);
        else if (outcome == Korvel3rdPartyFieldStored)
        {
            // The device ID follows the address.
            workingCopy.XregenerateProxyKey();
            if (focusLost)
                xresetConnectionTest();
        }
    }
    else if (&editor == editors[C_portEditor].get())
    {
        const auto outcome = XConsole3rdPartyFields::XconvertPort (text, workingCopy.port, workingCopy.port);
        if (outcome == Korvel3rdPartyFieldRefused)
            xwarn (143);
        else if (outcome == Korvel3rdPartyFieldStored)
        {
            workingCopy.XregenerateProxyKey();
            if (focusLost)
                xresetConnectionTest();
        }
    }
    else if (&editor == editors[C_maximumEditor].get() || &editor == editors[C_minimumEditor].get())
    {
        const bool maximum = &editor == editors[C_maximumEditor].get();
        int raw = 0;
        if (XConsole3rdPartyFields::XconvertRangeValue (workingCopy, text, raw))
        {
            const bool taken = maximum ? workingCopy.XsetDSPMax (raw, changed) : workingCopy.XsetDSPMin (raw, changed);
            if (! taken)
                xwarn (maximum ? 145 : 146);
        }
    }
    else if (! xcommitCommand (editor, changed))
    {
        xwarn (147);
    }

    xrefreshAfter (changed);
}

void XConsole3rdPartyScreen::textEditorReturnKeyPressed (TextEditor& editor)
{
    xcommitEditor (editor, false);
}

void XConsole3rdPartyScreen::textEditorFocusLost (TextEditor& editor)
{
    if (warning)
        return;
    xcommitEditor (editor, true);
}

void XConsole3rdPartyScreen::textEditorEscapeKeyPressed (TextEditor&)
{
    xreloadValueToScreen();
}

void XConsole3rdPartyScreen::textEditorTextChanged (TextEditor& editor)
{
    if (parameter == nullptr)
        return;

    const bool command = &editor == editors[C_writeEditor].get() || &editor == editors[C_readEditor].get()
                      || &editor == editors[C_replyEditor].get();
    if (! command)
        return;

    // Stored while typing, without a message: a half-typed group is no fault yet. Return and
    // leaving the editor tell the user when the text does not convert.
    bool changed = false;
    xcommitCommand (editor, changed);

    xrefreshAfter (changed);
}

//==============================================================================
void XConsole3rdPartyScreen::comboBoxChanged (ComboBox* list)
{
    if (parameter == nullptr || list == nullptr)
        return;

    const int id = list->getSelectedId();
    bool changed = false;

    if (list == lists[C_protocolList].get())
    {
        workingCopy.transport = id - 1;
        if (workingCopy.transport == 1)
            workingCopy.XsetReadEnable (false, changed);
        workingCopy.XregenerateProxyKey();
        changed = true;
    }
    else if (list == lists[C_valueFormatList].get())
        workingCopy.XsetValueFormat ((Korvel3rdPartyValueFormat) (id - 1), changed);
    else if (list == lists[C_decimalsList].get())
        workingCopy.XsetNumOfDecimal (id - 1, changed);
    else if (list == lists[C_stringFormatList].get())
        workingCopy.XsetStringFormat ((Korvel3rdPartyStringFormat) (id - 1), changed);
    else if (list == lists[C_startByteList].get() || list == lists[C_endByteList].get())
    {
        const bool start = list == lists[C_startByteList].get();
        if (id > 0 && id < C_noneItemID)
        {
            bool typeChanged = false, byteChanged = false;
            if (start)
            {
                workingCopy.XsetStartByteType (Korvel3rdPartyStringStartCustom, typeChanged);
                workingCopy.XsetStartBytesCustom ((unsigned char) id, byteChanged);
            }
            else
            {
                workingCopy.XsetEndByteType (Korvel3rdPartyStringEndCustom, typeChanged);
                workingCopy.XsetEndBytesCustom ((unsigned char) id, byteChanged);
            }
            changed = typeChanged || byteChanged;
        }
        else if (id >= C_noneItemID)
        {
            if (start)
                workingCopy.XsetStartByteType ((Korvel3rdPartyStringStart) (id - C_noneItemID), changed);
            else
                workingCopy.XsetEndByteType ((Korvel3rdPartyStringEnd) (id - C_noneItemID), changed);
        }
    }
    else if (list == lists[C_checkSumList].get())
        workingCopy.XsetCheckSumType ((Korvel3rdPartyCheckSumType) (id - 1), changed);
    else if (list == lists[C_checkSumStartList].get())
        workingCopy.XsetCheckSumStart (id, changed);
    else if (list == lists[C_checkSumLengthList].get())
        workingCopy.XsetCheckSumLength (id, changed);
    else if (list == lists[C_writeStartList].get())
        workingCopy.XsetWriteValueStart (id, changed);
    else if (list == lists[C_writeLengthList].get())
        workingCopy.XsetWriteValueLength (id, changed);
    else if (list == lists[C_replyStartList].get())
        workingCopy.XsetReadResultValueStart (id, changed);
    else if (list == lists[C_replyLengthList].get())
        workingCopy.XsetReadResultValueLength (id, changed);

    xrefreshAfter (changed);
}

//==============================================================================
void XConsole3rdPartyScreen::buttonClicked (Button* button)
{
    if (parameter == nullptr || button == nullptr)
        return;

    bool changed = false;

    if (button == &keepConnectedToggle)
    {
        workingCopy.keepTCPConnection = keepConnectedToggle.getToggleState();
    }
    else if (button == &writeToggle || button == &readToggle)
    {
        const bool state = button->getToggleState();
        const bool taken = button == &writeToggle ? workingCopy.XsetWriteEnable (state, changed)
                                                  : workingCopy.XsetReadEnable (state, changed);
        if (! taken)
            xwarn (144);
    }
    else if (button == &testWriteButton || button == &testReadButton)
    {
        const bool read = button == &testReadButton;
        auto* dialog = XConsole3rdPartyTestDialog::XgetInstance();
        dialog->XsetupDialog (&workingCopy, read);
        XModalDialog::XdisplayModalDialog (dialog, XLabelText::XgetLabel (read ? 483 : 482), true, false, 0);
        return;
    }
    else if (button == &connectionTestButton)
    {
        xstartConnectionTest();
        return;
    }

    xrefreshAfter (changed);
}

void XConsole3rdPartyScreen::xstartConnectionTest()
{
    connectionTestButton.setEnabled (false);
    xshowTestState (Korvel3rdPartyTCPTestInProgress);

    if (testThread != nullptr)
    {
        if (testThread->isThreadRunning())
        {
            xwarn (158);
            return;
        }
        testThread.reset();
    }

    // The test gets its own copy of the address; the timer collects its outcome.
    workingCopy.XsetTCPConnectinTestState (Korvel3rdPartyTCPTestInProgress);
    testThread = std::make_unique<XDSP3rdPartyTestProcessor> (Korvel3rdPartyTestTCPConnection, workingCopy);
    collectTestOutcome = true;
    testThread->startThread();
    startTimer (C_connectionTestIntervalMs);
}

void XConsole3rdPartyScreen::timerCallback()
{
    if (testThread != nullptr && collectTestOutcome)
    {
        const bool finished = testThread->XisTestFinished();
        workingCopy.XsetTCPConnectinTestState (testThread->XgetTCPConnectionTestState());
        if (finished)
            collectTestOutcome = false;
    }

    const auto state = workingCopy.XgetTCPConnectionTestState();
    xshowTestState (state);
    connectionTestButton.setEnabled (state != Korvel3rdPartyTCPTestInProgress);
}

//==============================================================================
void XConsole3rdPartyScreen::resized()
{
    constexpr int g1 = C_group1Top, g2 = C_group2Top, g3 = C_group3Top, h = C_rowHeight;
    const int w = getWidth();
    const int d = w / 2;

    descriptionLabel.setBounds (70, g1 + 20, 100, h);
    editors[C_descriptionEditor]->setBounds (175, g1 + 20, 200, h);
    addressLabel.setBounds (70, g1 + 45, 100, h);
    editors[C_addressEditor]->setBounds (175, g1 + 45, 200, h);
    connectionTestButton.setBounds (395, g1 + 45, 140, h);
    statusLabel.setBounds (545, g1 + 45, 140, h);
    portLabel.setBounds (70, g1 + 70, 100, h);
    editors[C_portEditor]->setBounds (175, g1 + 70, 200, h);
    protocolLabel.setBounds (70, g1 + 95, 100, h);
    lists[C_protocolList]->setBounds (175, g1 + 95, 200, h);
    keepConnectedToggle.setBounds (395, g1 + 95, 140, h);

    valueFormatLabel.setBounds (70, g2 + 20, 100, h);
    lists[C_valueFormatList]->setBounds (175, g2 + 20, 200, h);
    maximumLabel.setBounds (70, g2 + 45, 100, h);
    editors[C_maximumEditor]->setBounds (175, g2 + 45, 200, h);
    minimumLabel.setBounds (d + 20, g2 + 45, 100, h);
    editors[C_minimumEditor]->setBounds (d + 125, g2 + 45, 200, h);
    decimalsLabel.setBounds (70, g2 + 70, 100, h);
    lists[C_decimalsList]->setBounds (175, g2 + 70, 200, h);

    stringFormatLabel.setBounds (70, g3 + 20, 130, h);
    lists[C_stringFormatList]->setBounds (205, g3 + 20, 200, h);
    checkSumLabel.setBounds (70, g3 + 45, 130, h);
    lists[C_checkSumList]->setBounds (205, g3 + 45, 200, h);
    checkSumStartLabel.setBounds (d - 20, g3 + 45, 100, h);
    lists[C_checkSumStartList]->setBounds (d + 85, g3 + 45, 50, h);
    checkSumLengthLabel.setBounds (d + 170, g3 + 45, 50, h);
    lists[C_checkSumLengthList]->setBounds (d + 235, g3 + 45, 50, h);
    lists[C_startByteList]->setBounds (210, g3 + 105, 50, h);
    lists[C_endByteList]->setBounds (w - 120, g3 + 105, 50, h);

    writeLabel.setBounds (70, g3 + 145, 100, h);
    writeToggle.setBounds (175, g3 + 145, 30, h);
    editors[C_writeEditor]->setBounds (265, g3 + 145, w - 390, h);
    writePositionLabel.setBounds (260, g3 + 170, 170, h);
    writeStartLabel.setBounds (d - 20, g3 + 170, 100, h);
    lists[C_writeStartList]->setBounds (d + 85, g3 + 170, 50, h);
    writeLengthLabel.setBounds (d + 170, g3 + 170, 50, h);
    lists[C_writeLengthList]->setBounds (d + 235, g3 + 170, 50, h);
    writeCaptions[0].setBounds (70, g3 + 192, 130, h);
    writeCaptions[1].setBounds (70, g3 + 206, 130, h);
    testWriteButton.setBounds (265, g3 + 295, 200, h);

    readLabel.setBounds (70, g3 + 345, 100, h);
    readToggle.setBounds (175, g3 + 345, 30, h);
    editors[C_readEditor]->setBounds (265, g3 + 345, w - 390, h);
    readCaptions[0].setBounds (70, g3 + 392, 130, h);
    readCaptions[1].setBounds (70, g3 + 406, 130, h);

    replyLabel.setBounds (70, g3 + 495, 100, h);
    editors[C_replyEditor]->setBounds (265, g3 + 495, w - 390, h);
    replyPositionLabel.setBounds (260, g3 + 520, 170, h);
    replyStartLabel.setBounds (d - 20, g3 + 520, 100, h);
    lists[C_replyStartList]->setBounds (d + 85, g3 + 520, 50, h);
    replyLengthLabel.setBounds (d + 170, g3 + 520, 50, h);
    lists[C_replyLengthList]->setBounds (d + 235, g3 + 520, 50, h);
    replyCaptions[0].setBounds (70, g3 + 542, 130, h);
    replyCaptions[1].setBounds (70, g3 + 556, 130, h);
    testReadButton.setBounds (265, g3 + 645, 200, h);
}

//==============================================================================
void XConsole3rdPartyScreen::paint (Graphics& g)
{
    constexpr int g1 = C_group1Top, g2 = C_group2Top, g3 = C_group3Top;
    const int w = getWidth();
    const auto& marking = paintCache.marking;

    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);

    XConsoleDialogLayout::XpaintGroupFrame (g, { 50, g1, w - 100, 130 });
    XConsoleDialogLayout::XpaintGroupFrame (g, { 50, g2, w - 100, 105 });
    XConsoleDialogLayout::XpaintGroupFrame (g, { 50, g3, w - 100, 680 });

    // A part that the control does not allow is shaded.
    auto area = [&g] (Rectangle<int> box, bool allowed)
    {
        if (allowed)
        {
            g.setColour (Colours::darkgrey);
            g.drawRoundedRectangle (box.toFloat(), 5.0f, 1.0f);
        }
        else
        {
            g.setColour (Colours::darkgrey.withAlpha (0.5f));
            g.fillRoundedRectangle (box.toFloat(), 5.0f);
        }
    };
    area ({ 70, g3 + 130, w - 130, 195 }, allowWrite);
    area ({ 70, g3 + 330, w - 130, 345 }, allowRead);

    g.setFont (XLookAndFeel::C_fontSizeMedium);
    g.setColour (XGUIConstant::C_dialogScreenGroupTextColour);
    g.drawText (XLabelText::XgetLabel (427), 55, g1 + 2, 400, 15, Justification::centredLeft, true);
    g.drawText (XLabelText::XgetLabel (428), 55, g2 + 2, 400, 15, Justification::centredLeft, true);
    g.drawText (XLabelText::XgetLabel (476), 55, g3 + 2, 400, 15, Justification::centredLeft, true);

    g.setColour (Colours::black);
    g.drawFittedText (XLabelText::XgetLabel (442), 100, g3 + 100, 100, 27, Justification::centredRight, 2);
    g.drawFittedText (XLabelText::XgetLabel (444), w - 230, g3 + 100, 100, 27, Justification::centredRight, 2);
    g.setColour (XGUIConstant::C_3rdPartyStartByteColour);
    if (marking.hasStartByte)
        g.fillRoundedRectangle (Rectangle<int> (205, g3 + 100, 60, 27).toFloat(), 5.0f);
    if (marking.hasEndByte)
        g.fillRoundedRectangle (Rectangle<int> (w - 125, g3 + 100, 60, 27).toFloat(), 5.0f);

    if (marking.hasCheckSum)
    {
        g.setColour (XGUIConstant::C_3rdPartyCheckSumColour);
        g.fillRoundedRectangle (Rectangle<int> (60, g3 + 43, w - 120, 24).toFloat(), 5.0f);
    }

    // The band behind a value-position row, when its message has a value.
    auto valueBand = [&] (const MemoryBlock& bytes, int y)
    {
        if (marking.hasValue && ! bytes.isEmpty())
        {
            g.setColour (XGUIConstant::C_3rdPartyDataColour);
            g.fillRoundedRectangle (Rectangle<int> (265, y, w - 390, 24).toFloat(), 5.0f);
        }
    };

    if (writeToggle.getToggleState())
    {
        valueBand (paintCache.writeBytes, g3 + 168);
        xpaintMessage (g, paintCache.writeBytes, workingCopy.XgetWriteMessageBreakdown(),
                       paintCache.writeValueFirst, paintCache.writeValueEnd, g3 + 195);
    }

    if (readToggle.getToggleState())
    {
        valueBand (paintCache.replyBytes, g3 + 518);
        xpaintMessage (g, paintCache.readBytes, workingCopy.XgetReadMessageBreakdown(), 0, 0, g3 + 395);
        xpaintMessage (g, paintCache.replyBytes, workingCopy.XgetReadResultMessageBreakdown(),
                       paintCache.replyValueFirst, paintCache.replyValueEnd, g3 + 545);
    }
}

void XConsole3rdPartyScreen::xpaintMessage (Graphics& g, const MemoryBlock& bytes, const StringArray& tokens,
                                            int valueFirst, int valueEnd, int top)
{
    const bool lead = paintCache.marking.hasStartByte;
    X3rdPartyByteView::Xpaint (g, bytes, paintCache.XmarkingWithValue (valueFirst, valueEnd),
                               XConsole3rdPartyPaintCache::C_cellsLeft, top, lead,
                               [&tokens, lead] (int i) { return XConsole3rdPartyPaintCache::XtokenAbove (tokens, i, lead); });
}
