/*
 * Edits one message description through child widgets, one for each field and, when the message is
 * incoming, one for each processing entry. The field widgets, their numbers and their delete
 * buttons lie in parallel arrays, so an index found in one is used in the others. Changes follow
 * one path: the description is altered, dependent widgets are refreshed, then the layout runs and
 * the listeners hear of it. A test run fills testBytes and testFieldWidths, which the layout reads
 * for the width and paint draws as rows of bytes.
 */
#include "KorvelGUIComponent/KorvelBuilderGUIComponent/XGUIBuilderMessage.h"
#include "KorvelGUIComponent/KorvelBuilderGUIComponent/XGUIBuilderMessageField.h"
#include "KorvelGUIComponent/KorvelBuilderGUIComponent/XGUIBuilderMessageProcessing.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelNetwork/KorvelGenericProtocol/XGenericMessage.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XUtility.h"

const String XGUIBuilderMessage::C_nonHexWarning ("Value contains non hex data. Proper format shoudl be space separated Hex value \"FF FF FF\"");

namespace
{
    // Field and processing numbers are 8 bits wide in a protocol file.
    constexpr int C_highestMessageNumber = 255;

    // Mouse clicks pass through these labels to whatever lies beneath them.
    void xstyleMessageLabel (Label& label, const String& text)
    {
        label.setText (text, dontSendNotification);
        label.setJustificationType (Justification::centredLeft);
        label.setFont (Font (XLookAndFeel::C_fontSizeLarge));
        label.setColour (Label::textColourId, XGUIConstant::C_dialogScreenTextColour);
        label.setInterceptsMouseClicks (false, false);
    }

    Colour xmessageDirectionColour (bool incoming)
    {
        return incoming ? Colours::blue : Colours::red;
    }
}

// Field widgets are made before processing widgets, because the latter are given pointers to the
// field numbers and the field widget array. The ID and parameter lists are kept by pointer and
// have to outlive this widget.
XGUIBuilderMessage::XGUIBuilderMessage (XGenericMessageDescription* messageIn, XDSPGenericParameterID* testParameterIn,
                                        Array<int>* uiParameterIDsIn, Array<XGenericParameterIDDescription*>* uiParametersIn,
                                        Array<int>* deviceParameterIDsIn,
                                        Array<XGenericParameterIDDescription*>* deviceParametersIn,
                                        Array<int>* stringLookupTableIDsIn, bool editableIn)
    : message (messageIn), testParameter (testParameterIn),
      uiParameterIDs (uiParameterIDsIn), uiParameters (uiParametersIn),
      deviceParameterIDs (deviceParameterIDsIn), deviceParameters (deviceParametersIn),
      stringLookupTableIDs (stringLookupTableIDsIn), editable (editableIn),
      addFieldButton ("Add Field"), addProcessingButton ("Add Processing Proxy")
{
    const std::pair<Label*, const char*> labels[] = {
        { &idCaption, "Message ID :" }, { &nameCaption, "Name" }, { &descriptionCaption, "Description" },
        { &dataTypeCaption, "Field Data Type" }, { &dataSourceCaption, "Data Source" }, { &widthCaption, "Field Width" },
        { &idLabel, "ID" }, { &typeLabel, "" }
    };
    for (const auto& label : labels)
    {
        xstyleMessageLabel (*label.first, label.second);
        addAndMakeVisible (*label.first);
    }

    // Item IDs are the message type plus 1, because a ComboBox reserves ID 0 for no selection.
    // comboBoxChanged subtracts the 1 again.
    typeBox.addItem ("Outgoing Message", KorvelGenericMessageOutgoing + 1);
    typeBox.addItem ("Incoming Message", KorvelGenericMessageIncoming + 1);
    typeBox.setJustificationType (Justification::centredLeft);
    typeBox.setColour (ComboBox::textColourId, Colours::white);
    typeBox.addListener (this);
    addChildComponent (typeBox);

    for (auto* editor : { &nameEditor, &descriptionEditor, &testDataEditor })
    {
        editor->setFont (Font (XLookAndFeel::C_fontSizeLarge));
        editor->setColour (TextEditor::backgroundColourId, XGUIConstant::C_dialogEditorBackgroundColour);
        editor->setEnabled (editable);
        editor->addListener (this);
        addAndMakeVisible (*editor);
    }

    // Added hidden: the layout shows the two add buttons according to direction and editability,
    // while the test button is visible from the start.
    for (auto* button : { &testButton, &addFieldButton, &addProcessingButton })
    {
        button->addListener (this);
        addChildComponent (*button);
    }
    testButton.setVisible (true);

    if (message != nullptr)
    {
        for (unsigned int i = 0; i < message->XgetNumOfFields(); ++i)
            if (auto* field = message->XgetFieldDesc (i))
                xaddFieldWidget (field);
        xnameFields();

        // The entries of an outgoing message get no widgets here; comboBoxChanged makes them if
        // the direction changes.
        if (xisIncoming())
            for (unsigned int i = 0; i < message->XgetNumOfProxyParams(); ++i)
                if (auto* entry = message->XgetProxyParamDesc (i))
                    xaddProcessingWidget (entry);
    }

    xupdateCheckSumStatus();
    xreloadUIWithProtocolData();
    xreLayoutScreenObject();
    xupdateUIEnableState();
}

XGUIBuilderMessage::~XGUIBuilderMessage()
{
    xcleanup();
}

void XGUIBuilderMessage::xcleanup()
{
    // The processing widgets list the field widgets: they go first.
    processingWidgets.clear();
    processingDeleteButtons.clear();
    // The plain pointer arrays are emptied before the owning ones, so that they never list a
    // deleted widget.
    ownedProcessingWidgets.clear();
    fieldWidgets.clear();
    fieldDeleteButtons.clear();
    ownedFieldWidgets.clear();
    testBytes.reset();
    // A null message makes later layouts and button, combo box and editor callbacks return early.
    message = nullptr;
    testParameter = nullptr;
    editable = false;
}

// A missing message counts as outgoing.
bool XGUIBuilderMessage::xisIncoming() const noexcept
{
    return message != nullptr && message->XgetMessageType() == KorvelGenericMessageIncoming;
}

// The top of the three test rows, each 20 high. An incoming message has its hex editor at 50 to
// 70, so its rows run from 70 to 130; those of an outgoing one run from 50 to 110, beside the test
// button.
int XGUIBuilderMessage::XgetTestRowY() const noexcept
{
    return xisIncoming() ? 70 : 50;
}

//==============================================================================
XGUIBuilderMessageField* XGUIBuilderMessage::xaddFieldWidget (XGenericFieldDescription* field)
{
    // Needs a non-null message, which the callers check. The widget, its number and its button are
    // appended together, which keeps the arrays parallel.
    auto* widget = ownedFieldWidgets.add (new XGUIBuilderMessageField (field, message->XgetMessageType(), uiParameterIDs, uiParameters,
                                                                       deviceParameterIDs, deviceParameters, stringLookupTableIDs,
                                                                       editable));
    fieldWidgets.add (widget);
    widget->XaddComponentListener (this);
    addAndMakeVisible (widget);
    // The highest number only grows here. It is the base for the number of the next new field, so
    // fields loaded from the description have to pass through this method.
    highestFieldNumber = jmax (highestFieldNumber, (int) field->XgetFieldID());
    fieldNumbers.add ((int) field->XgetFieldID());

    auto* button = fieldDeleteButtons.add (new TextButton ("Delete"));
    button->setColour (TextButton::buttonColourId, Colours::pink);
    button->addListener (this);
    if (editable)
        addAndMakeVisible (button);
    return widget;
}

XGUIBuilderMessageProcessing* XGUIBuilderMessage::xaddProcessingWidget (XGenericProxyParamDescription* entry)
{
    // The widget gets the addresses of fieldNumbers and fieldWidgets, not copies. It therefore
    // sees later changes to them, and XupdateFieldList tells it when to look again.
    auto* widget = ownedProcessingWidgets.add (new XGUIBuilderMessageProcessing (entry, uiParameterIDs, uiParameters, &fieldNumbers,
                                                                                 &fieldWidgets, editable));
    processingWidgets.add (widget);
    widget->XaddComponentListener (this);
    addAndMakeVisible (widget);
    highestProcessingID = jmax (highestProcessingID, (int) entry->XgetID());
    processingIDs.add ((int) entry->XgetID());

    auto* button = processingDeleteButtons.add (new TextButton ("Delete"));
    button->setColour (TextButton::buttonColourId, Colours::pink);
    button->addListener (this);
    if (editable)
        addAndMakeVisible (button);
    return widget;
}

void XGUIBuilderMessage::xnameFields()
{
    // Names count positions, not field numbers. After field 1 of 0, 1 and 2 is deleted, the second
    // widget is called "Field 1" although its number is still 2, until XrenumberFieldIDs runs.
    for (int i = 0; i < fieldWidgets.size(); ++i)
        fieldWidgets.getUnchecked (i)->XsetUIFieldName ("Field " + String (i));
}

void XGUIBuilderMessage::xupdateCheckSumStatus()
{
    // Worked out anew from the whole description instead of being switched on and off, so that
    // deleting or retyping the only checksum field clears the flag. The field widgets are then
    // told the result, whether or not it changed.
    hasCheckSum = false;
    if (message != nullptr)
        for (unsigned int i = 0; i < message->XgetNumOfFields(); ++i)
            if (const auto* field = message->XgetFieldDesc (i))
                hasCheckSum = hasCheckSum || field->XgetDataType() == KorvelGenericFieldCheckSum;

    for (auto* widget : fieldWidgets)
        widget->XupdateFieldCheckSumStatus (hasCheckSum);
}

//==============================================================================
void XGUIBuilderMessage::XupdateUIParameterList()
{
    for (auto* widget : fieldWidgets)
        widget->XupdateUIParameterList();
    for (auto* widget : processingWidgets)
        widget->XupdateUIParameterList();
}

void XGUIBuilderMessage::XupdateDeviceParameterList()
{
    for (auto* widget : fieldWidgets)
        widget->XupdateDeviceParameterList();
}

void XGUIBuilderMessage::XupdateStringLookupTableList()
{
    for (auto* widget : fieldWidgets)
        widget->XupdateStringLookupTableList();
}

void XGUIBuilderMessage::XupdateFieldList()
{
    // The names have to be current before the processing widgets refresh, as those hold a pointer
    // to the same field widgets.
    xnameFields();
    for (auto* widget : processingWidgets)
        widget->XupdateFieldList();
}

void XGUIBuilderMessage::XrenumberUIParameterIDs (HashMap<int, int>& oldToNew)
{
    for (auto* widget : fieldWidgets)
        widget->XrenumberUIParameterIDs (oldToNew);
    for (auto* widget : processingWidgets)
        widget->XrenumberUIParameterIDs (oldToNew);
}

void XGUIBuilderMessage::XrenumberDeviceParameterIDs (HashMap<int, int>& oldToNew)
{
    for (auto* widget : fieldWidgets)
        widget->XrenumberDeviceParameterIDs (oldToNew);
}

// Writes straight to the description, without going through the field widgets. Each stored ID is
// looked up once, so a map that swaps 1 and 2 works without one change undoing the other.
void XGUIBuilderMessage::XrenumberStringLookupTableIDs (HashMap<int, int>& oldToNew)
{
    if (message == nullptr)
        return;

    // An ID absent from the map is kept. The test is needed because HashMap returns a default
    // value, 0 here, for an unknown key.
    if (oldToNew.contains (message->XgetLookupTableID()))
        message->XsetLookupTableID (oldToNew[message->XgetLookupTableID()]);

    for (unsigned int i = 0; i < message->XgetNumOfFields(); ++i)
        if (auto* field = message->XgetFieldDesc (i))
            if (oldToNew.contains (field->XgetStringLookupTableID()))
                field->XsetStringLookUpTableID (oldToNew[field->XgetStringLookupTableID()]);
}

// Numbers the fields 0, 1, 2 and so on in widget order, closing the gaps that deletions leave.
// Fields numbered 0, 2 and 5 become 0, 1 and 2, with the map 0 to 0, 2 to 1, 5 to 2, and the
// highest number drops to 2.
void XGUIBuilderMessage::XrenumberFieldIDs()
{
    HashMap<int, int> oldToNew;
    Array<int> numbers;
    int next = 0;
    for (auto* widget : fieldWidgets)
    {
        auto* field = widget->XgetFieldDataModel();
        if (field == nullptr)
            continue;
        // The old number has to be read before the next statement overwrites it.
        oldToNew.set ((int) field->XgetFieldID(), next);
        field->XsetFieldID ((unsigned char) next);
        numbers.add (next);
        ++next;
    }
    fieldNumbers = numbers;
    highestFieldNumber = jmax (0, next - 1);

    // Runs once the map is complete, since an entry may refer to a field anywhere in the message.
    for (auto* widget : processingWidgets)
        widget->XrenumberFieldIDs (oldToNew);
}

//==============================================================================
void XGUIBuilderMessage::XguiBuilderComponentResized()
{
    // A child that resizes while this widget lays it out is taken in by that layout.
    if (layoutRunning)
        return;
    xlayOutAndTell();
}

// Lays out and makes sure that the listeners are told, even when the outer size stays the same
// although something inside has changed. Deleting a narrow field and adding a similar one are such
// changes for an owner that tracks more than the size.
void XGUIBuilderMessage::xlayOutAndTell()
{
    // The layout tells the listeners itself when the size changes.
    const auto size = getLocalBounds();
    xreLayoutScreenObject();
    // Equal bounds mean that the layout has not told anyone, so the call is made here; otherwise
    // the listeners would hear of one change twice.
    if (getLocalBounds() == size)
        xinvokeObjectResizedCallback();
}

void XGUIBuilderMessage::XguiBuilderMessageCheckSumStatusChanged()
{
    xupdateCheckSumStatus();
}

//==============================================================================
void XGUIBuilderMessage::xreloadUIWithProtocolData()
{
    if (message == nullptr)
        return;

    const bool incoming = xisIncoming();
    // The setters here send no notification, so showing the stored values does not run
    // comboBoxChanged and write them back.
    idLabel.setText (String (message->XgetMessageID()), dontSendNotification);
    typeBox.setSelectedId ((int) message->XgetMessageType() + 1, dontSendNotification);
    typeBox.setColour (ComboBox::backgroundColourId, xmessageDirectionColour (incoming));
    typeLabel.setText (incoming ? "Incoming Message" : "Outgoing Message", dontSendNotification);
    typeLabel.setColour (Label::textColourId, Colours::white);
    typeLabel.setColour (Label::backgroundColourId, xmessageDirectionColour (incoming));
    nameEditor.setText (message->XgetMessageName(), false);
    descriptionEditor.setText (message->XgetMessageDescription(), false);
    testButton.setButtonText (incoming ? "Interpret Test Message" : "Generate Test Message");
}

void XGUIBuilderMessage::xupdateUIEnableState()
{
    for (auto* editor : { &nameEditor, &descriptionEditor })
    {
        editor->setEnabled (editable);
        editor->setColour (TextEditor::backgroundColourId,
                           editable ? XGUIConstant::C_fieldEnabledColour : XGUIConstant::C_fieldDisabledColour);
    }
    // The test button is not touched, so a read-only outgoing message can still produce test
    // bytes.
    testDataEditor.setEnabled (editable);
    typeBox.setEnabled (editable);
}

// Places the children from top to bottom and derives the widget's size from them. It is also the
// entry point for an owner, through XupdateObjectWidthHeight.
void XGUIBuilderMessage::xreLayoutScreenObject()
{
    if (layoutRunning || message == nullptr)
        return;

    // The flag stays set until the method returns, including during the resize callback at its
    // end. An owner that answers by asking this widget to lay itself out again is turned away at
    // the guard instead of recursing.
    const ScopedValueSetter<bool> running (layoutRunning, true);
    const bool incoming = xisIncoming();
    // The header is 20 taller for an incoming message, whose test rows start 20 lower.
    const int h = incoming ? 100 : 80;

    // The box and the label share one place; only one of them is visible.
    typeBox.setVisible (editable);
    typeLabel.setVisible (! editable);
    typeBox.setBounds (5, 7, 115, 17);
    typeLabel.setBounds (5, 7, 115, 17);

    idCaption.setBounds (0, 25, 90, 20);
    idLabel.setBounds (90, 25, 50, 20);
    nameEditor.setBounds (140, 25, 300, 20);
    descriptionEditor.setBounds (460, 25, 300, 20);
    nameCaption.setBounds (140, 5, 300, 20);
    descriptionCaption.setBounds (460, 5, 300, 20);

    testButton.setBounds (5, 50, 120, 20);
    testDataEditor.setBounds (190, 50, 810, 20);
    testDataEditor.setVisible (incoming);

    // At least 1000 wide, and wider when the test bytes need more room, at C_byteWidth for each
    // byte.
    int w = jmax (1000, C_byteWidth * (int) testBytes.getSize() + 220);

    fieldSectionTop = h + 50;
    addFieldButton.setBounds (30, h + 55, 80, 20);
    addFieldButton.setVisible (editable);
    dataTypeCaption.setBounds (130, h + 55, 120, 20);
    dataSourceCaption.setBounds (270, h + 55, 150, 20);
    widthCaption.setBounds (440, h + 55, 70, 20);

    int y = h + 80;
    int widest = 0;
    for (auto* widget : fieldWidgets)
    {
        widget->setTopLeftPosition (30, y);
        // The field recomputes its size before its height is added to y; a stale height would make
        // the next widget overlap it or leave a gap.
        widget->XupdateObjectWidthHeight();
        widest = jmax (widest, widget->getWidth());
        y += widget->getHeight();
    }
    // The 30 is the caption row between the frame's top at h + 50 and the first field at h + 80.
    // For an incoming message with two fields 25 high, y ends at 230 and the frame covers 150 to
    // 230.
    fieldSectionHeight = 30 + (y - (h + 80));
    // A second pass, because the button column stands to the right of the widest field, which is
    // known only after the first.
    for (int i = 0; i < fieldWidgets.size(); ++i)
    {
        auto* button = fieldDeleteButtons[i];
        button->setBounds (widest + 30, fieldWidgets.getUnchecked (i)->getY(), 60, 20);
        button->setVisible (editable);
    }
    // The 110 is the left margin of 30, the button's 60 and 20 to spare. With a widest field of
    // 900 the buttons cover 930 to 990 and the width becomes 1010.
    w = jmax (w, widest + 110);

    const int lastField = y;
    int bottom = lastField;
    addProcessingButton.setVisible (incoming && editable);
    if (incoming)
    {
        // Continues below the fields. If they end at 230, the frame starts at 255, the add button
        // stands at 260 and the first entry at 285.
        processingSectionTop = lastField + 25;
        addProcessingButton.setBounds (30, lastField + 30, 140, 20);
        int py = lastField + 55;
        int widestProcessing = 0;
        for (auto* widget : processingWidgets)
        {
            widget->setVisible (true);
            widget->setTopLeftPosition (30, py);
            widget->XupdateObjectWidthHeight();
            widestProcessing = jmax (widestProcessing, widget->getWidth());
            py += widget->getHeight();
        }
        processingSectionHeight = 30 + (py - (lastField + 55));
        for (int i = 0; i < processingWidgets.size(); ++i)
        {
            auto* button = processingDeleteButtons[i];
            button->setBounds (widestProcessing + 40, processingWidgets.getUnchecked (i)->getY() + 10, 60, 20);
            button->setVisible (editable);
        }
        w = jmax (w, widestProcessing + 110);
        bottom = py;
    }
    else
    {
        // Entries stay in the description while the message is outgoing, without being shown.
        for (auto* widget : processingWidgets)
            widget->setVisible (false);
        for (auto* button : processingDeleteButtons)
            button->setVisible (false);
        processingSectionTop = processingSectionHeight = 0;
    }

    const int height = bottom + 15;
    // An unchanged size sends no callback from here, which is why xlayOutAndTell checks for that
    // case.
    if (getWidth() != w || getHeight() != height)
    {
        setSize (w, height);
        xinvokeObjectResizedCallback();
    }
}

//==============================================================================
void XGUIBuilderMessage::paint (Graphics& g)
{
    const float width = (float) getWidth();
    const float height = (float) getHeight();
    g.setColour (Colours::lightgrey);
    g.fillRoundedRectangle (0.0f, 3.0f, width, height - 6.0f, 5.0f);
    g.setColour (Colours::darkgrey);
    g.drawRoundedRectangle (1.0f, 4.0f, width - 2.0f, height - 8.0f, 5.0f, 2.0f);

    const bool incoming = xisIncoming();
    g.setFont (Font (XLookAndFeel::C_fontSizeMedium));
    g.setColour (Colours::grey);
    g.drawRoundedRectangle (15.0f, (float) fieldSectionTop, width - 30.0f, (float) fieldSectionHeight, 5.0f, 1.0f);
    g.drawText ("Field Definition", 15, fieldSectionTop - 15, 200, 15, Justification::centredLeft);
    if (incoming)
    {
        g.drawRoundedRectangle (15.0f, (float) processingSectionTop, width - 30.0f, (float) processingSectionHeight, 5.0f, 1.0f);
        g.drawText ("UI Processing Actions", 15, processingSectionTop - 15, 200, 15, Justification::centredLeft);
        g.drawText ("In Buffer :", 130, 50, 50, 20, Justification::centredRight);
    }

    const int count = (int) testBytes.getSize();
    // Without test bytes only the frames and headings are drawn.
    if (count == 0)
        return;

    const auto* bytes = static_cast<const uint8*> (testBytes.getData());
    const int r = XgetTestRowY();
    g.setColour (Colours::black);
    g.drawText ("Total: " + String (count) + " bytes", 10, 70, 120, 20, Justification::centredLeft);
    g.drawText ("Field # :", 130, r, 50, 20, Justification::centredRight);
    g.drawText ("ASCII :", 130, r + 20, 50, 20, Justification::centredRight);
    g.drawText ("Hex :", 130, r + 40, 50, 20, Justification::centredRight);
    if (incoming)
    {
        // xinterpretTestMessage fills the widths only when the bytes fit the description, so an
        // empty array means no match.
        const bool matched = ! testFieldWidths.isEmpty();
        g.setColour (matched ? Colours::green : Colours::red);
        g.drawText (matched ? "Matching Message Data :" : "Not Match Message Data :", 10, 90, 120, 20, Justification::centredRight);
    }

    int x = C_bandX;
    for (int i = 0; i < testFieldWidths.size(); ++i)
    {
        const int n = testFieldWidths.getUnchecked (i);
        // A field without bytes takes no space but still uses up its index. Widths of 1, 0 and 4
        // give a light blue band one byte wide for field 0, nothing for field 1, and right after
        // it a light blue band of four bytes for field 2.
        if (n <= 0)
            continue;
        g.setColour ((i & 1) == 0 ? Colours::lightblue : Colours::white);
        g.fillRect (x, r + 20, C_byteWidth * n, 40);
        if (n < count)
        {
            g.setColour (Colours::grey);
            g.fillRect (x + 3, r + 2, C_byteWidth * n - 6, 16);
            g.setColour (Colours::black);
            g.drawText (String (i), x + 3, r + 2, C_byteWidth * n - 6, 16, Justification::centred);
        }
        x += C_byteWidth * n;
    }

    for (int i = 0; i < count; ++i)
    {
        const int bx = C_byteX + C_byteWidth * i;
        const uint8 byte = bytes[i];
        // Values above 0x7f are not ASCII, so a bar replaces the character. 0x41 shows A above 41,
        // while 0xc8 shows a pink bar above c8.
        if (byte > 0x7f)
        {
            g.setColour (Colours::pink);
            g.fillRoundedRectangle ((float) bx, (float) (r + 26), 12.0f, 8.0f, 2.0f);
        }
        else
        {
            g.setColour (Colours::black);
            g.drawText (String::charToString ((juce_wchar) byte), bx, r + 20, 20, 20, Justification::centredLeft);
        }
        g.setColour (Colours::black);
        g.drawText (String::formatted ("%02x", (int) byte), bx, r + 40, 20, 20, Justification::centredLeft);
    }
}

//==============================================================================
void XGUIBuilderMessage::comboBoxChanged (ComboBox* box)
{
    if (message == nullptr || box != &typeBox || typeBox.getSelectedId() <= 0)
        return;

    // The type is stored first because xisIncoming and the refresh steps below read it from the
    // description. Processing widgets that exist already are kept and reused, so switching back
    // and forth does not duplicate them.
    message->XsetMessageType ((KorvelGenericMessageType) (typeBox.getSelectedId() - 1));
    // A message shown outgoing at first gets its processing widgets when it turns incoming.
    if (xisIncoming() && processingWidgets.isEmpty())
        for (unsigned int i = 0; i < message->XgetNumOfProxyParams(); ++i)
            if (auto* entry = message->XgetProxyParamDesc (i))
                xaddProcessingWidget (entry);

    xreloadUIWithProtocolData();
    xupdateUIEnableState();
    xreLayoutScreenObject();
    // The fields are told after the layout has finished. One that changes its size in response
    // reports it through XguiBuilderComponentResized, which then lays out again instead of being
    // ignored.
    for (auto* widget : fieldWidgets)
        widget->XupdateFieldMessageType (message->XgetMessageType());
    repaint();
}

void XGUIBuilderMessage::textEditorReturnKeyPressed (TextEditor& editor)
{
    if (message == nullptr)
        return;
    // Only the name and the description are stored. The test data editor shares this listener, but
    // its text is read when the test button is clicked.
    if (&editor == &nameEditor)
        message->XsetMessageName (nameEditor.getText());
    else if (&editor == &descriptionEditor)
        message->XsetMessageDescription (descriptionEditor.getText());
}

void XGUIBuilderMessage::textEditorFocusLost (TextEditor& editor)
{
    textEditorReturnKeyPressed (editor);
}

void XGUIBuilderMessage::textEditorEscapeKeyPressed (TextEditor&)
{
    // Puts the stored values back, which drops unsaved text in both the name and the description
    // editor.
    xreloadUIWithProtocolData();
}

// A delete button is recognised by its place in its array, and that index also names the widget to
// delete. The cast serves only to compare pointers.
void XGUIBuilderMessage::buttonClicked (Button* button)
{
    if (message == nullptr || button == nullptr)
        return;

    if (button == &testButton)
    {
        if (xisIncoming())
            xinterpretTestMessage();
        else
            xgenerateTestMessage();
    }
    else if (button == &addFieldButton)
    {
        xaddField();
    }
    else if (button == &addProcessingButton)
    {
        xaddProcessing();
    }
    else if (const int field = fieldDeleteButtons.indexOf (static_cast<TextButton*> (button)); field >= 0)
    {
        xdeleteField (field);
    }
    else if (const int entry = processingDeleteButtons.indexOf (static_cast<TextButton*> (button)); entry >= 0)
    {
        xdeleteProcessing (entry);
    }
}

//==============================================================================
void XGUIBuilderMessage::xaddField()
{
    // Checked before the description is touched, so a refused request leaves no field behind.
    // Deleting a field does not lower the highest number: with fields 0 to 3, deleting 3 and
    // adding one gives number 4.
    if (highestFieldNumber >= C_highestMessageNumber)
    {
        XMessageBox::XshowWarningMessage ("A message numbers its fields up to " + String (C_highestMessageNumber)
                                          + ". Save the protocol to number them anew before adding more.");
        return;
    }

    auto* field = message->xcreateField();
    ++highestFieldNumber;
    // The number has to be set before the widget is made, because xaddFieldWidget copies it into
    // fieldNumbers.
    field->XsetFieldID ((unsigned char) highestFieldNumber);
    auto* widget = xaddFieldWidget (field);
    // The widget keeps the number xaddFieldWidget raised the highest one to.
    widget->XupdateFieldCheckSumStatus (hasCheckSum);

    XupdateFieldList();
    xlayOutAndTell();
}

void XGUIBuilderMessage::xdeleteField (int index)
{
    auto* widget = fieldWidgets[index];
    if (widget == nullptr)
        return;

    // Fetched while the widget still exists, since the field itself is deleted last.
    auto* field = widget->XgetFieldDataModel();
    fieldWidgets.remove (index);
    fieldNumbers.remove (index);
    removeChildComponent (widget);
    removeChildComponent (fieldDeleteButtons[index]);
    // Destroys the button whose click led here, so code running after this in the click handler
    // must not use it.
    fieldDeleteButtons.remove (index);
    ownedFieldWidgets.removeObject (widget);
    // The widget edits this field in place, so it has to be gone before the field is.
    message->XdeleteField (field);

    // The deleted field may have been the checksum, and the processing widgets still list it until
    // the next call refreshes them.
    xupdateCheckSumStatus();
    XupdateFieldList();
    xlayOutAndTell();
}

// The add button is shown only for an incoming message, whose entries already have widgets, so
// highestProcessingID takes their IDs into account. The fields do not change, so no field list
// needs refreshing.
void XGUIBuilderMessage::xaddProcessing()
{
    if (highestProcessingID >= C_highestMessageNumber)
    {
        XMessageBox::XshowWarningMessage ("A message numbers its processing entries up to " + String (C_highestMessageNumber) + ".");
        return;
    }

    auto* entry = message->xcreateProcessingProxy();
    ++highestProcessingID;
    entry->XsetID ((unsigned char) highestProcessingID);
    xaddProcessingWidget (entry);
    xlayOutAndTell();
}

void XGUIBuilderMessage::xdeleteProcessing (int index)
{
    auto* widget = processingWidgets[index];
    if (widget == nullptr)
        return;

    // The same order as in xdeleteField: fetch the entry, drop the widget from the arrays, destroy
    // it, then delete the entry it was editing.
    auto* entry = widget->XgetProcessingDataModel();
    processingWidgets.remove (index);
    processingIDs.remove (index);
    removeChildComponent (widget);
    removeChildComponent (processingDeleteButtons[index]);
    processingDeleteButtons.remove (index);
    ownedProcessingWidgets.removeObject (widget);
    message->XdeleteProcessingProxy (entry);

    xlayOutAndTell();
}

//==============================================================================
void XGUIBuilderMessage::xgenerateTestMessage()
{
    XGenericMessage test (message);
    // The previous result is cleared first, so a run that yields no bytes leaves the rows empty
    // instead of showing old data.
    testBytes.reset();
    testFieldWidths.clearQuick();

    // A local counter that starts at 0 on each click, so no sequence is carried from one test to
    // the next.
    int sequence = 0;
    test.XloadMessageParamID (testParameter, nullptr, var (0), var (0), sequence);
    int length = 0;
    const unsigned char* bytes = test.XgenerateMessageBuffer (length);
    const Array<int> widths = test.XgetFieldDataWidth();

    if (length > 0 && bytes != nullptr)
    {
        // Copied, because paint needs the bytes long after the local test message is gone.
        testBytes.replaceAll (bytes, (size_t) length);
        testFieldWidths = widths;
    }
    // The layout comes first, as the width depends on the number of bytes. The repaint is still
    // needed, because new bytes of the same length leave the size unchanged.
    xreLayoutScreenObject();
    repaint();
}

void XGUIBuilderMessage::xinterpretTestMessage()
{
    XGenericMessage test (message);
    testBytes.reset();
    testFieldWidths.clearQuick();

    const String text = testDataEditor.getText();
    // Empty text gets the same warning as text that is not hexadecimal. The old result is already
    // cleared, so the layout runs before returning to give back the width it took.
    if (text.isEmpty() || ! XUtility::XisHexStringWithSpace (text))
    {
        XMessageBox::XshowWarningMessage (C_nonHexWarning);
        xreLayoutScreenObject();
        repaint();
        return;
    }

    StringArray tokens;
    tokens.addTokens (text, " \t\r\n", "");
    // Two separators in a row produce an empty token, which would otherwise be read as a zero
    // byte.
    tokens.removeEmptyStrings();
    if (tokens.size() > XGenericMessage::C_maxBufferSize)
    {
        XMessageBox::XshowWarningMessage ("A test message holds at most " + String (XGenericMessage::C_maxBufferSize) + " bytes.");
        // With the tokens gone, the code below adds no bytes and ends with the usual layout and
        // repaint.
        tokens.clear();
    }

    MemoryBlock bytes;
    // One token makes one byte: FF, 0A and 7 become 255, 10 and 7.
    for (const auto& token : tokens)
    {
        // The lowest 8 bits of the token's value: its last two digits.
        const uint8 byte = (uint8) (token.getLastCharacters (2).getHexValue32() & 0xff);
        bytes.append (&byte, 1);
    }

    if (bytes.getSize() > 0)
    {
        // The bytes are kept whether or not they match, so that paint can show them under the red
        // caption; the field widths are taken only on a match.
        if (test.XinterpretMessageBuffer (static_cast<const unsigned char*> (bytes.getData()), (int) bytes.getSize()))
            testFieldWidths = test.XgetFieldDataWidth();
        testBytes = bytes;
    }
    xreLayoutScreenObject();
    repaint();
}
