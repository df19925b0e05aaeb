/*
 * Edits one protocol definition: a form for identity, transport and framing, and a widget for each
 * parameter, string table, message and self-sent message. XactivateScreen chooses the working
 * definition, builds the widgets over its data and lays them out. Adding or deleting an item
 * changes the model, the widget list and the ID lists together, then has dependent widgets refresh
 * their choices. XsaveProtocol renumbers the IDs, checks the string tables and files a clone in
 * the library. The widgets point into the working definition, so they must be deleted before the
 * objects they show.
 */
#include "KorvelGUIComponent/KorvelDialogComponent/XConsole3rdPartyProtocolDetailScreen.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelGUIComponent/KorvelBuilderGUIComponent/XGUIBuilderMessage.h"
#include "KorvelGUIComponent/KorvelBuilderGUIComponent/XGUIBuilderMessagePolling.h"
#include "KorvelGUIComponent/KorvelBuilderGUIComponent/XGUIBuilderParameterKey.h"
#include "KorvelGUIComponent/KorvelBuilderGUIComponent/XGUIBuilderStringLookupTable.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XUtility.h"
#include <limits>

namespace
{
    // titleFont chooses between the title size and the large size, for the label and its editor
    // alike.
    struct XFieldText
    {
        const char* label;
        bool titleFont;
    };

    // Entry i labels fields[i], and the fields are also reached by XFieldID, so the order here has
    // to be that of XFieldID.
    const XFieldText C_fieldTexts[] = {
        { "Protocol Name", true }, { "Protocol Description", true }, { "Manufacturer", true }, { "Protocol ID", true },
        { "Remote Port #", false }, { "Local UDP Port #", false }, { "Server Port #", false },
        { "Start Byte", false }, { "Stop Byte", false }, { "Length", false },
    };

    // Indexed like addButtons, by XAddButtonID. The last three follow the order of the polling
    // lists, because xlayoutPollingSection finds its button as XAddTCPStartup plus the list
    // number.
    const char* const C_addTexts[] = {
        "Add", "Add", "Add String Conversion Table", "Add Message",
        "Add TCP Startup Message", "Add TCP Periodic Message", "Add UDP Periodic Message",
    };

    // The first row heads the control object parameters, the second the device parameters; the
    // constructor picks the row by the same 0 or 1.
    const char* const C_parameterColumns[2][3] = {
        { "Control Object Parameter Name", "Data Type", "Default Value" },
        { "Device Parameter Name", "Data Type", "Default Value" },
    };

    // One row for each polling list. The middle heading differs because a startup entry has an
    // offset and a periodic one a period, the same split that xaddPolling makes when it fills a
    // new entry.
    const char* const C_pollingColumns[3][3] = {
        { "Message ID", "Start Offset", "Time Gap between messages" },
        { "Message ID", "Periodic Time", "Time Gap between messages" },
        { "Message ID", "Periodic Time", "Time Gap between messages" },
    };

    // The width is the room paint() gives the text on its single line; longer text ends in an
    // ellipsis.
    struct XSectionText
    {
        const char* text;
        int width;
    };

    // The help text above sections 2 to 10.
    const XSectionText C_sectionTexts[] = {
        { "Network Transport", 200 },
        { "Network Packet Framing", 200 },
        { "Parameter definition to uniquely identify each individual UI control object. Protocol layer will use this unique "
          "identity to pass value to and from UI.", 700 },
        { "Parameter definition for each individual device. These device based parameters will be entered at device level "
          "and pass to all objects of this device.", 700 },
        { "String to Integer lookup table Definition - will convert the UI control object value to a string representation, "
          "and vice versa", 800 },
        { "Protocol Message Definition - Protocol consists of outgoing and incoming messages that can be associated with UI ob jects.", 800 },
        { "TCP Startup Message Definition - message that will be sent when a new TCP connection is created to connect to remote device.", 700 },
        { "TCP Periodic Message Definition - message that will be sent periodically to remote device as long as the TCP "
          "connection is still connected", 700 },
        { "UDP Periodic Message Definition - message that will be sent periodically to remote device", 700 },
    };

    // A ComboBox uses the ID 0 for "nothing selected", so the protocol's numbers are raised by one
    // as item IDs and lowered again when read: the number 0 becomes item 1.
    constexpr int C_framingItemOffset = 1;
    constexpr int C_transportItemOffset = 1;

    // The leading number of a typed text, held within the range of a 64-bit number; 0 when the
    // text does not begin with one.
    int64 xleadingNumber (const String& text)
    {
        return text.trimStart().getLargeIntValue();
    }

    void xstyleLabel (Label& label, const String& text, float fontSize)
    {
        label.setText (text, dontSendNotification);
        label.setJustificationType (Justification::centredLeft);
        label.setFont (Font (fontSize));
        label.setColour (Label::textColourId, XGUIConstant::C_dialogScreenTextColour);
        label.setInterceptsMouseClicks (false, false);
    }

    // Deletes every object of the list and empties it.
    template <typename Item>
    void xdeleteAll (Array<Item*>& list)
    {
        for (auto* item : list)
            delete item;
        list.clear();
    }
}

//==============================================================================
XConsole3rdPartyProtocolDetailScreen::XConsole3rdPartyProtocolDetailScreen()
{
    xstyleLabel (titleLabel, "Universal Protocol Builder - Protocol Editor", XLookAndFeel::C_fontSizeTitle);
    titleLabel.setJustificationType (Justification::centred);
    addAndMakeVisible (titleLabel);

    for (size_t i = 0; i < fields.size(); ++i)
    {
        const float size = C_fieldTexts[i].titleFont ? XLookAndFeel::C_fontSizeTitle : XLookAndFeel::C_fontSizeLarge;
        xstyleLabel (fields[i].label, C_fieldTexts[i].label, size);
        fields[i].editor.setFont (Font (size));
        fields[i].editor.setColour (TextEditor::backgroundColourId, XGUIConstant::C_dialogEditorBackgroundColour);
        fields[i].editor.addListener (this);
        addAndMakeVisible (fields[i].label);
        addAndMakeVisible (fields[i].editor);
    }

    xstyleLabel (transportLabel, "Transport Type", XLookAndFeel::C_fontSizeLarge);
    xstyleLabel (needServerLabel, "Need UDP Server", XLookAndFeel::C_fontSizeLarge);
    xstyleLabel (keepConnectedLabel, "TCP Keep Connected", XLookAndFeel::C_fontSizeLarge);
    xstyleLabel (framingLabel, "Message Frame Format", XLookAndFeel::C_fontSizeLarge);
    for (auto* label : { &transportLabel, &needServerLabel, &keepConnectedLabel, &framingLabel })
        addAndMakeVisible (*label);

    transportBox.addItem ("TCP", XGenericProtocolDescription::C_transportTCP + C_transportItemOffset);
    transportBox.addItem ("UDP", XGenericProtocolDescription::C_transportUDP + C_transportItemOffset);
    framingBox.addItem ("NONE", XGenericProtocolDescription::C_framingNone + C_framingItemOffset);
    framingBox.addItem ("Start-Stop Byte", XGenericProtocolDescription::C_framingStartStopBytes + C_framingItemOffset);
    framingBox.addItem ("Stop Byte Only", XGenericProtocolDescription::C_framingStopBytes + C_framingItemOffset);
    framingBox.addItem ("Use IP Frame", XGenericProtocolDescription::C_framingIPFrame + C_framingItemOffset);
    for (auto* box : { &transportBox, &framingBox })
    {
        box->setJustificationType (Justification::centredLeft);
        box->setColour (ComboBox::backgroundColourId, XGUIConstant::C_dialogEditorBackgroundColour);
        box->addListener (this);
        addAndMakeVisible (*box);
    }

    for (auto* toggle : { &needServerToggle, &keepConnectedToggle })
    {
        toggle->setButtonText ({});
        toggle->addListener (this);
        addAndMakeVisible (*toggle);
    }

    // Added as hidden children: the layout decides whether they show, as that depends on the
    // screen being editable and, for the last three, on the transport.
    for (size_t i = 0; i < addButtons.size(); ++i)
    {
        addButtons[i].setButtonText (C_addTexts[i]);
        addButtons[i].addListener (this);
        addChildComponent (addButtons[i]);
    }

    for (int list = 0; list < 2; ++list)
    {
        auto& columns = list == 0 ? uiParameterColumns : deviceParameterColumns;
        for (size_t i = 0; i < columns.size(); ++i)
        {
            xstyleLabel (columns[i], C_parameterColumns[list][i], XLookAndFeel::C_fontSizeLarge);
            addAndMakeVisible (columns[i]);
        }
    }

    // Hidden at first as well; xlayoutPollingSection shows the headings once their list is in use
    // and has an entry.
    for (size_t list = 0; list < pollingColumns.size(); ++list)
        for (size_t i = 0; i < pollingColumns[list].size(); ++i)
        {
            xstyleLabel (pollingColumns[list][i], C_pollingColumns[list][i], XLookAndFeel::C_fontSizeLarge);
            addChildComponent (pollingColumns[list][i]);
        }

    // The height is a provisional one: xreLayoutScreenObject sets the real one from the content
    // when a definition is active.
    setSize (C_minimumWidth, 600);
}

XConsole3rdPartyProtocolDetailScreen::~XConsole3rdPartyProtocolDetailScreen()
{
    xcleanup();
}

// Null stands for "no active definition". Handlers test it first, since editors, boxes and buttons
// exist for the life of the screen and can report at a time when there is nothing to edit.
XGenericProtocolDescription* XConsole3rdPartyProtocolDetailScreen::xdescription() const noexcept
{
    return working != nullptr ? working->XgetProtocolDescription() : nullptr;
}

//==============================================================================
void XConsole3rdPartyProtocolDetailScreen::XactivateScreen (XGenericProtocolDefinition* definition, bool isEditable,
                                                            bool copy, bool uniqueName)
{
    // An activation over an active screen first lets the earlier state go (its widgets point
    // into it); the given definition is held meanwhile, as it may be the one being let go.
    const ReferenceCountedObjectPtr<XGenericProtocolDefinition> held (definition);
    xcleanup();
    given = definition;

    // Works on a clone, so edits leave the given definition as it was. A clone of a non-custom
    // protocol is made custom and gets the highest custom ID plus one: with a highest ID of 1004
    // it becomes 1005. A clone of a custom protocol is given no new ID here. The highest ID itself
    // is raised only in XsaveProtocol.
    if (copy && definition != nullptr)
    {
        working = new XGenericProtocolDefinition();
        definition->XcloneObject (working.get());
        if (! working->XisCustomProtocol())
        {
            working->XsetCustomProtocol();
            working->XsetDefinitionID (XGenericProtocolDefinition::XgetMaxCustomProtocolID() + 1);
        }
    }
    else
    {
        // The screen owns the given definition from now on.
        working = definition;
    }

    // Must be set before the widgets are built: the xadd...Widget methods pass it on to the
    // widgets and make item buttons only when it is true.
    editable = isEditable;

    // An empty name starts from "NewProtocol". The loop goes on from the last candidate until the
    // library does not know the name, and the result replaces the description as well as the name.
    if (uniqueName && working != nullptr)
    {
        auto* libraries = XDefinitionLibraryManager::XgetInstance();
        const String base = working->XgetDefinitionName().isEmpty() ? String ("NewProtocol") : working->XgetDefinitionName();
        String name = libraries->XgenerateGenericProtocolName (base);
        // Each generated candidate differs from the last; the bound only guards a registry that
        // would answer the same name for ever.
        for (int attempt = 0; attempt < 100000 && libraries->XisGenericProtocolNameUsed (name); ++attempt)
            name = libraries->XgenerateGenericProtocolName (name);
        working->XsetDefinitionName (name);
        working->XsetDefinitionDescription (name);
    }

    // The layout comes after the widgets, whose sizes it adds up, and after the reload. With a
    // null definition there is no description, and each of these five calls returns without doing
    // anything.
    xbuildItemWidgets();
    xupdateTestingGenericParameterID();
    xreloadUIWithProtocolData();
    xreLayoutScreenObject();
    xupdateUIEnableState();
}

// Fills the screen from the description and works out the highest ID of each kind, from which new
// items are numbered. Null items are skipped. Polling entries come last, because their widgets are
// given the list of message widgets and message IDs built just before.
void XConsole3rdPartyProtocolDetailScreen::xbuildItemWidgets()
{
    auto* description = xdescription();
    if (description == nullptr)
        return;

    // The highest parameter ID starts at -1, so the first parameter added to an empty list gets
    // the ID 0. xaddParameterWidget raises it and fills both lists, which is why they are only
    // cleared here.
    for (const bool device : { false, true })
    {
        (device ? deviceParameters : uiParameters).clear();
        (device ? deviceParameterIDs : uiParameterIDs).clear();
        (device ? highestDeviceParameterID : highestUIParameterID) = -1;

        auto& list = device ? description->XgetDeviceIDDescription() : description->XgetKeyParamDescription();
        for (auto* parameter : list)
            if (parameter != nullptr)
                xaddParameterWidget (parameter, device);
    }

    // Unlike a parameter widget, a table widget does not enter its ID by itself, so the ID is
    // added next to the call. Starting at 0 gives the first table added to an empty protocol the
    // ID 1. The widgets stand in the order in which the map yields its tables.
    tableIDs.clear();
    highestTableID = 0;
    for (XGenericStringTableMap::Iterator entry (description->XgetStringTables()); entry.next();)
        if (auto* table = entry.getValue())
        {
            highestTableID = jmax (highestTableID, entry.getKey());
            tableIDs.add (entry.getKey());
            xaddTableWidget (table);
        }

    // Numbered like the tables: the first message of an empty protocol gets the ID 1, which leaves
    // 0 free to mean "no message" in the polling entries.
    messageIDs.clear();
    highestMessageID = 0;
    for (HashMap<int, XGenericMessageDescription*>::Iterator entry (description->XgetMessages()); entry.next();)
        if (auto* message = entry.getValue())
        {
            highestMessageID = jmax (highestMessageID, entry.getKey());
            messageIDs.add (entry.getKey());
            xaddMessageWidget (message);
        }

    for (const auto list : { XPollingTCPStartup, XPollingTCPPeriodic, XPollingUDPPeriodic })
        for (auto* entry : xpollingEntries (list))
            if (entry != nullptr)
                xaddPollingWidget (entry, list);
}

void XConsole3rdPartyProtocolDetailScreen::XdeactivateScreen()
{
    xcleanup();
}

void XConsole3rdPartyProtocolDetailScreen::xcleanup()
{
    // The widgets point into the working definition: they go first.
    for (auto& list : pollingLists)
    {
        xdeleteAll (list.widgets);
        xdeleteAll (list.buttons);
    }
    xdeleteAll (messageWidgets);
    xdeleteAll (messageCopyButtons);
    xdeleteAll (messageDeleteButtons);
    xdeleteAll (tableWidgets);
    xdeleteAll (tableButtons);
    xdeleteAll (uiParameterWidgets);
    xdeleteAll (uiParameterButtons);
    xdeleteAll (deviceParameterWidgets);
    xdeleteAll (deviceParameterButtons);

    // Dropping the references can destroy the definition with its parameters, tables and messages.
    // From here on xdescription() gives null, so a late focus loss or click finds nothing to
    // change.
    given = nullptr;
    working = nullptr;
    editable = false;
}

//==============================================================================
TextButton* XConsole3rdPartyProtocolDetailScreen::xmakeItemButton (const String& text, bool pink)
{
    auto* button = new TextButton (text);
    if (pink)
        button->setColour (TextButton::buttonColourId, Colours::pink);
    // Item buttons all report to the screen, and xhandleItemButton identifies one by its place in
    // its list. The caller therefore has to add the button at the same index as the widget it
    // belongs to.
    button->addListener (this);
    addAndMakeVisible (button);
    return button;
}

XGUIBuilderParameterKey* XConsole3rdPartyProtocolDetailScreen::xaddParameterWidget (XGenericParameterIDDescription* description,
                                                                                 bool device)
{
    // The widget, the description and its ID are entered together, so that the three lists stay in
    // step: index i means the same parameter in each of them. Adding the description to the
    // protocol is left to the caller.
    auto* widget = new XGUIBuilderParameterKey (description, editable);
    widget->XaddComponentListener (this);
    addAndMakeVisible (widget);

    (device ? highestDeviceParameterID : highestUIParameterID) = jmax (device ? highestDeviceParameterID : highestUIParameterID,
                                                                      description->XgetID());
    (device ? deviceParameters : uiParameters).add (description);
    (device ? deviceParameterIDs : uiParameterIDs).add (description->XgetID());
    (device ? deviceParameterWidgets : uiParameterWidgets).add (widget);
    // On a read-only screen the button list stays empty; the layout then reads null for each index
    // and skips the button.
    if (editable)
        (device ? deviceParameterButtons : uiParameterButtons).add (xmakeItemButton ("Delete", true));
    return widget;
}

XGUIBuilderStringLookupTable* XConsole3rdPartyProtocolDetailScreen::xaddTableWidget (XGenericStringToValueTable* table)
{
    // Enters only the widget and its button. The caller keeps tableIDs and highestTableID up to
    // date, as it alone knows whether the table was already filed in the description.
    auto* widget = new XGUIBuilderStringLookupTable (table);
    widget->XaddComponentListener (this);
    addAndMakeVisible (widget);
    tableWidgets.add (widget);
    if (editable)
        tableButtons.add (xmakeItemButton ("Delete Table", true));
    return widget;
}

XGUIBuilderMessage* XConsole3rdPartyProtocolDetailScreen::xaddMessageWidget (XGenericMessageDescription* message)
{
    // The message widget gets the addresses of the screen's lists, not copies. A change to a list
    // therefore needs no new widget, only a call such as XupdateUIParameterList to make it read
    // the list again.
    auto* widget = new XGUIBuilderMessage (message, &testParameter, &uiParameterIDs, &uiParameters, &deviceParameterIDs,
                                           &deviceParameters, &tableIDs, editable);
    widget->XaddComponentListener (this);
    addAndMakeVisible (widget);
    messageWidgets.add (widget);
    if (editable)
    {
        messageCopyButtons.add (xmakeItemButton ("Copy Message", false));
        messageDeleteButtons.add (xmakeItemButton ("Delete Message", true));
    }
    return widget;
}

XGUIBuilderMessagePolling* XConsole3rdPartyProtocolDetailScreen::xaddPollingWidget (XGenericOutgoingMessageDescription* entry,
                                                                                 XPollingListID list)
{
    // Both periodic lists use the same kind of widget; TCP and UDP differ only in the list the
    // entry belongs to.
    const auto kind = list == XPollingTCPStartup ? KorvelPollingTCPStartup : KorvelPollingPeriodic;
    auto* widget = new XGUIBuilderMessagePolling (entry, kind, &messageWidgets, &messageIDs, editable);
    widget->XaddComponentListener (this);
    addAndMakeVisible (widget);
    pollingLists[(size_t) list].widgets.add (widget);
    if (editable)
        pollingLists[(size_t) list].buttons.add (xmakeItemButton ("Delete", true));
    return widget;
}

OwnedArray<XGenericOutgoingMessageDescription>& XConsole3rdPartyProtocolDetailScreen::xpollingEntries (XPollingListID list) const
{
    auto* description = xdescription();
    // The result is a reference into the description, so there is no way to report a missing one:
    // callers make sure that a definition is active.
    jassert (description != nullptr);
    switch (list)
    {
        case XPollingTCPStartup:    return description->XgetTCPStartupMessageList();
        case XPollingTCPPeriodic:   return description->XgetTCPPeriodicMessageList();
        case XPollingUDPPeriodic:
        default:                    return description->XgetUDPPeriodicMessageList();
    }
}

//==============================================================================
void XConsole3rdPartyProtocolDetailScreen::xupdateTestingGenericParameterID()
{
    // The test parameter is shared by the message widgets through its address. It is filled again
    // after a parameter is added, deleted, renumbered or given another default value, so that it
    // matches the current parameters.
    if (auto* description = xdescription())
    {
        description->XinitializeParameterIDData (&testParameter);
        description->XinitializeDeviceParameterIDData (&testParameter);
    }
}

void XConsole3rdPartyProtocolDetailScreen::xreloadUIWithProtocolData()
{
    auto* description = xdescription();
    if (description == nullptr)
        return;

    // Texts are set without a change notification, as this is a display of stored values and not
    // an edit.
    auto show = [this] (XFieldID field, const String& text) { fields[(size_t) field].editor.setText (text, false); };
    show (XFieldName, working->XgetDefinitionName());
    show (XFieldDescription, working->XgetDefinitionDescription());
    show (XFieldManufacturer, working->XgetManufacturer());
    show (XFieldProtocolID, String (working->XgetDefinitionID()));
    show (XFieldRemotePort, String (description->XgetRemotePort()));
    show (XFieldLocalUDPPort, String (description->XgetLocalUDPPort()));
    show (XFieldServerPort, String (description->XgetUDPServerPort()));
    show (XFieldLength, String (description->XgetFixedLength()));
    show (XFieldStartByte, XUtility::XformatHexStringData (description->XgetStartBytes(), (unsigned int) description->XgetNumStartBytes()));
    show (XFieldStopByte, XUtility::XformatHexStringData (description->XgetStopBytes(), (unsigned int) description->XgetNumStopBytes()));

    // Silent as well: a notification would run comboBoxChanged or buttonClicked and write the
    // values back into the description while the form is still being filled.
    transportBox.setSelectedId (description->XgetTransport() + C_transportItemOffset, dontSendNotification);
    framingBox.setSelectedId (description->XgetFramingType() + C_framingItemOffset, dontSendNotification);
    needServerToggle.setToggleState (description->XisNeedUDPServer(), dontSendNotification);
    keepConnectedToggle.setToggleState (description->XgetKeepTCPConnection(), dontSendNotification);
}

void XConsole3rdPartyProtocolDetailScreen::xupdateUIEnableState()
{
    if (xdescription() == nullptr)
        return;

    const Colour background = editable ? XGUIConstant::C_fieldEnabledColour : XGUIConstant::C_fieldDisabledColour;
    for (size_t i = 0; i < fields.size(); ++i)
    {
        // The protocol ID stays disabled even on an editable screen: it is the key under which
        // XsaveProtocol replaces the definition in the library.
        const bool enabled = editable && i != XFieldProtocolID;
        fields[i].editor.setEnabled (enabled);
        fields[i].editor.setColour (TextEditor::backgroundColourId, enabled ? background : XGUIConstant::C_fieldDisabledColour);
    }

    for (auto* box : { &transportBox, &framingBox })
    {
        box->setEnabled (editable);
        box->setColour (ComboBox::backgroundColourId, background);
    }

    for (auto* toggle : { &needServerToggle, &keepConnectedToggle })
    {
        toggle->setEnabled (editable);
        toggle->setColour (ToggleButton::tickDisabledColourId, background);
    }
    repaint();
}

//==============================================================================
void XConsole3rdPartyProtocolDetailScreen::textEditorTextChanged (TextEditor&) {}

// Typing alone stores nothing; Return and the loss of focus both commit the field, and Escape puts
// the stored value back. After Return the loss of focus commits a second time, which then finds
// the text it has already stored.
void XConsole3rdPartyProtocolDetailScreen::textEditorReturnKeyPressed (TextEditor& editor)
{
    xacceptTextEditorChange (editor);
}

void XConsole3rdPartyProtocolDetailScreen::textEditorFocusLost (TextEditor& editor)
{
    xacceptTextEditorChange (editor);
}

void XConsole3rdPartyProtocolDetailScreen::textEditorEscapeKeyPressed (TextEditor& editor)
{
    xrollbackTextEditorChagne (editor);
}

void XConsole3rdPartyProtocolDetailScreen::xrollbackTextEditorChagne (TextEditor&)
{
    // The whole form is read again. That costs the other fields nothing, since each of them was
    // committed when it lost the focus.
    xreloadUIWithProtocolData();
}

// Stores a port from 1 to 65535 and warns about anything else, except a number equal to the stored
// one. With a stored port of 0 the field shows "0", and moving the focus through it stays silent,
// while typing 70000 or a word brings the warning. Text after the number is ignored, so "8080 x"
// is stored as 8080.
void XConsole3rdPartyProtocolDetailScreen::xacceptPort (const String& text, int stored, const std::function<void (int)>& store)
{
    const int64 value = xleadingNumber (text);
    if (value >= 1 && value <= 65535)
        store ((int) value);
    else if (value != stored)
        XMessageBox::XshowWarningMessage (XLiteral::XgetString (143));
}

// Takes the text of one field into the working definition. Refused input leaves the stored value
// alone, and the reload at the end brings that value back into the field.
void XConsole3rdPartyProtocolDetailScreen::xacceptTextEditorChange (TextEditor& editor)
{
    auto* description = xdescription();
    if (description == nullptr)
        return;

    const String text = editor.getText();
    auto is = [this, &editor] (XFieldID field) { return &editor == &fields[(size_t) field].editor; };

    if (is (XFieldName))
    {
        // Compared with its own name first: a protocol already in the library would otherwise be
        // reported as a duplicate of itself whenever the focus leaves the field.
        if (text != working->XgetDefinitionName())
        {
            if (XDefinitionLibraryManager::XgetInstance()->XcheckDuplicateDefinitionName (KorvelDefintionLibraryGenericProtocol, text))
                XMessageBox::XshowWarningMessage ("Duplicate Protocol name detected. Please select a different name");
            else
                working->XsetDefinitionName (text);
        }
    }
    else if (is (XFieldDescription))
    {
        working->XsetDefinitionDescription (text);
    }
    else if (is (XFieldManufacturer))
    {
        working->XsetManufacturer (text);
    }
    else if (is (XFieldRemotePort))
    {
        xacceptPort (text, description->XgetRemotePort(), [description] (int port) { description->XsetRemotePort (port); });
    }
    else if (is (XFieldLocalUDPPort))
    {
        xacceptPort (text, description->XgetLocalUDPPort(), [description] (int port) { description->XsetLocalUDPPort (port); });
    }
    else if (is (XFieldServerPort))
    {
        xacceptPort (text, description->XgetUDPServerPort(), [description] (int port) { description->XsetUDPServerPort (port); });
    }
    else if (is (XFieldStartByte) || is (XFieldStopByte))
    {
        // Leaving the field as it shows the stored bytes changes nothing: an empty field (no
        // bytes) would otherwise be refused every time the focus passes through it.
        const String stored = is (XFieldStartByte)
            ? XUtility::XformatHexStringData (description->XgetStartBytes(), (unsigned int) description->XgetNumStartBytes())
            : XUtility::XformatHexStringData (description->XgetStopBytes(), (unsigned int) description->XgetNumStopBytes());
        String message;
        if (text == stored)
        {
        }
        else if (! XGenericProtocolDescription::XvalidateStartStopByteValue (text, message))
            XMessageBox::XshowWarningMessage (message);
        else if (is (XFieldStartByte))
            description->XsetupStartByteValue (text);
        else
            description->XsetupStopByteValue (text);
    }
    else if (is (XFieldLength))
    {
        const int64 value = xleadingNumber (text);
        if (value < 1)
            XMessageBox::XshowWarningMessage ("Message length cannot be less than 0");
        else if (value > std::numeric_limits<int>::max())
            // The stored length is a 32-bit number: a larger one would wrap round to another.
            XMessageBox::XshowWarningMessage ("Message length cannot be greater than " + String (std::numeric_limits<int>::max()));
        else
            description->XsetFixedLength ((int) value);
    }

    // Runs after success and refusal alike. It undoes refused text and brings accepted text into
    // its stored form: " 8080 x" turns into "8080".
    xreloadUIWithProtocolData();
}

// Changes the transport or the framing type in the description. The layout follows in either case,
// because both decide which fields are visible and the transport also decides which polling
// sections exist.
void XConsole3rdPartyProtocolDetailScreen::comboBoxChanged (ComboBox* box)
{
    if (auto* description = xdescription())
    {
        if (box == &transportBox)
        {
            const int transport = transportBox.getSelectedId() - C_transportItemOffset;
            if (transport == XGenericProtocolDescription::C_transportTCP)
                description->XsetTransportTCP();
            else if (transport == XGenericProtocolDescription::C_transportUDP)
                description->XsetTransportUDP();
        }
        else if (box == &framingBox)
        {
            // The setters copy the bytes they are given before they drop their own.
            const int start = description->XgetNumStartBytes();
            const int stop = description->XgetNumStopBytes();
            // The bytes are held in blocks of their own while the setter replaces the
            // description's. They are handed back with the new type, so going from start-stop
            // framing to stop byte only keeps the stop bytes.
            MemoryBlock startBytes (description->XgetStartBytes(), (size_t) start);
            MemoryBlock stopBytes (description->XgetStopBytes(), (size_t) stop);
            auto* startData = static_cast<const unsigned char*> (startBytes.getData());
            auto* stopData = static_cast<const unsigned char*> (stopBytes.getData());

            switch (framingBox.getSelectedId() - C_framingItemOffset)
            {
                case XGenericProtocolDescription::C_framingNone:            description->XsetFramingNone(); break;
                case XGenericProtocolDescription::C_framingStartStopBytes:  description->XsetFramingStartStopBytes (startData, start, stopData, stop); break;
                case XGenericProtocolDescription::C_framingStopBytes:       description->XsetFramingStopBytes (stopData, stop); break;
                case XGenericProtocolDescription::C_framingFixedLength:     description->XsetFramingFixedLength (description->XgetFixedLength()); break;
                case XGenericProtocolDescription::C_framingIPFrame:         description->XsetFramingIPFrame(); break;
                // With nothing selected, or with a number unknown here, the framing is left as it
                // is.
                default: break;
            }
        }
    }

    xreLayoutScreenObject();
}

//==============================================================================
void XConsole3rdPartyProtocolDetailScreen::buttonClicked (Button* button)
{
    auto* description = xdescription();
    if (description == nullptr)
        return;

    if (button == &keepConnectedToggle)
    {
        description->XsetKeepTCPConnection (keepConnectedToggle.getToggleState());
        xreLayoutScreenObject();
        return;
    }
    // The Server Port field is visible only while this is switched on, so the form is laid out
    // again.
    if (button == &needServerToggle)
    {
        description->XsetNeedUDPServer (needServerToggle.getToggleState());
        xreLayoutScreenObject();
        return;
    }

    // The add buttons are shown only on an editable screen; a read-only one takes no change.
    if (! editable)
        return;

    if (button == &addButtons[XAddControlParameter])        xaddParameter (false);
    else if (button == &addButtons[XAddDeviceParameter])    xaddParameter (true);
    else if (button == &addButtons[XAddStringTable])        xaddStringTable();
    else if (button == &addButtons[XAddMessage])            xaddMessage();
    else if (button == &addButtons[XAddTCPStartup])         xaddPolling (XPollingTCPStartup);
    else if (button == &addButtons[XAddTCPPeriodic])        xaddPolling (XPollingTCPPeriodic);
    else if (button == &addButtons[XAddUDPPeriodic])        xaddPolling (XPollingUDPPeriodic);
    else                                                    xhandleItemButton (button);
}

// Finds the item through the button's index, which is also the index of its widget. A delete
// handler destroys the very button that was clicked, so the pointer must not be used once the
// handler has run: each branch returns at once.
bool XConsole3rdPartyProtocolDetailScreen::xhandleItemButton (Button* button)
{
    auto* text = dynamic_cast<TextButton*> (button);
    if (text == nullptr)
        return false;

    if (const int index = uiParameterButtons.indexOf (text); index >= 0)       { xdeleteParameter (false, index); return true; }
    if (const int index = deviceParameterButtons.indexOf (text); index >= 0)   { xdeleteParameter (true, index); return true; }
    if (const int index = tableButtons.indexOf (text); index >= 0)             { xdeleteStringTable (index); return true; }
    if (const int index = messageDeleteButtons.indexOf (text); index >= 0)     { xdeleteMessage (index); return true; }
    if (const int index = messageCopyButtons.indexOf (text); index >= 0)       { xcopyMessage (index); return true; }
    for (const auto list : { XPollingTCPStartup, XPollingTCPPeriodic, XPollingUDPPeriodic })
        if (const int index = pollingLists[(size_t) list].buttons.indexOf (text); index >= 0)
        {
            xdeletePolling (list, index);
            return true;
        }
    return false;
}

//==============================================================================
void XConsole3rdPartyProtocolDetailScreen::xaddParameter (bool device)
{
    auto* description = xdescription();
    auto* parameter = new XGenericParameterIDDescription();
    // Numbers go up from the highest ID ever given, not from the count. An empty list has -1 and
    // gives ID 0 with the name "Parameter 1"; with the IDs 0, 1 and 2 the next is 3, even after 1
    // has been deleted.
    const int id = (device ? highestDeviceParameterID : highestUIParameterID) + 1;
    parameter->XsetID (id);
    parameter->XsetName ("Parameter " + String (id + 1));
    parameter->XsetDataType (KorvelGenericParamTypeString);
    parameter->XsetDefaultValue ("0");
    (device ? description->XgetDeviceIDDescription() : description->XgetKeyParamDescription()).add (parameter);

    // This fills the parameter and ID lists that the message widgets read, so it has to come
    // before they are told to update. The parameter itself already belongs to the description's
    // list.
    xaddParameterWidget (parameter, device);
    xupdateTestingGenericParameterID();
    if (device)
        xupdateMessageDeviceParameterList();
    else
        xupdateMessageUIParameterList();
    xreLayoutScreenObject();
}

void XConsole3rdPartyProtocolDetailScreen::xaddStringTable()
{
    // The pointer owns the table until the description has accepted it. A refusal deletes the
    // table and leaves the highest ID, the ID list and the widgets as they were.
    auto table = std::make_unique<XGenericStringToValueTable>();
    table->XsetTableID (highestTableID + 1);
    if (! xdescription()->XaddStringTable (table.get()))
        return;

    highestTableID = table->XgetTableID();
    tableIDs.add (highestTableID);
    // The description owns the table now, so the local owner gives it up here; otherwise it would
    // be deleted twice.
    xaddTableWidget (table.release());
    xupdateStringLookupTableList();
    xreLayoutScreenObject();
}

void XConsole3rdPartyProtocolDetailScreen::xaddMessage()
{
    // Ownership runs as for a new string table: a refused message is deleted on return, an
    // accepted one is released to the description. With a highest ID of 4 the new message has ID 5
    // and is called "New Message 5".
    auto message = std::make_unique<XGenericMessageDescription>();
    const int id = highestMessageID + 1;
    message->XsetMessageID (id);
    message->XsetMessageName ("New Message " + String (id));
    message->XsetMessageDescription ("New Description " + String (id));
    if (! xdescription()->XaddMessage (message.get()))
        return;

    highestMessageID = id;
    messageIDs.add (id);
    xaddMessageWidget (message.release());
    xreLayoutScreenObject();
    // The polling widgets choose among the messages, so they are refreshed once the new one is in
    // messageWidgets and messageIDs.
    xupdateMessageList();
}

void XConsole3rdPartyProtocolDetailScreen::xcopyMessage (int index)
{
    // An index outside the list gives a null widget, which is treated like a widget without a
    // message: nothing is copied.
    auto* source = messageWidgets[index] != nullptr ? messageWidgets[index]->XgetMessageDataModel() : nullptr;
    if (source == nullptr)
        return;

    auto copy = std::make_unique<XGenericMessageDescription>();
    source->XcloneObject (copy.get());
    const int id = highestMessageID + 1;
    // The clone is given its new ID before it is filed, as messages are filed by ID and the source
    // keeps its own. Copying "Query" with a highest ID of 4 files "Query (copy)" under 5.
    copy->XsetMessageID (id);
    copy->XsetMessageName (source->XgetMessageName() + " (copy)");
    copy->XsetMessageDescription (source->XgetMessageDescription() + " (copy)");
    if (! xdescription()->XaddMessage (copy.get()))
        return;

    highestMessageID = id;
    messageIDs.add (id);
    xaddMessageWidget (copy.release());
    xreLayoutScreenObject();
    xupdateMessageList();
}

// Creates a self-sent entry that starts out with the first outgoing message. The entry belongs to
// the description's list from the add on; the widget only points to it.
void XConsole3rdPartyProtocolDetailScreen::xaddPolling (XPollingListID list)
{
    auto* entry = new XGenericOutgoingMessageDescription();
    entry->messageID = xgetFirstOutgoingMessageID();
    // The jmax keeps a negative ID from turning into a huge unsigned one: -1 would otherwise ask
    // for message 4294967295.
    entry->message = xdescription()->XgetMessageDefinition ((unsigned int) jmax (0, entry->messageID));
    entry->sendGap = 50;
    // A startup entry is timed by its offset and a periodic one by its period, so only the value
    // its list uses is set.
    if (list == XPollingTCPStartup)
        entry->startOffset = 0;
    else
        entry->periodicTime = 1000;
    xpollingEntries (list).add (entry);

    xaddPollingWidget (entry, list);
    xreLayoutScreenObject();
}

// Takes a parameter apart in a fixed order: out of the description, out of the screen's lists,
// then widget and button, and the parameter itself last, because the widget points to it until it
// is deleted.
void XConsole3rdPartyProtocolDetailScreen::xdeleteParameter (bool device, int index)
{
    auto& widgets = device ? deviceParameterWidgets : uiParameterWidgets;
    auto& buttons = device ? deviceParameterButtons : uiParameterButtons;
    auto* widget = widgets[index];
    if (widget == nullptr)
        return;

    auto* parameter = widget->XgetParameterIDDataModel();
    auto& list = device ? xdescription()->XgetDeviceIDDescription() : xdescription()->XgetKeyParamDescription();
    // The false takes the parameter out of the owning list without deleting it, so it is still
    // valid for the lookups below.
    list.removeObject (parameter, false);

    auto& descriptions = device ? deviceParameters : uiParameters;
    auto& ids = device ? deviceParameterIDs : uiParameterIDs;
    // The ID is removed by the position of its description, which keeps the two lists in step.
    const int position = descriptions.indexOf (parameter);
    descriptions.remove (position);
    ids.remove (position);

    widgets.remove (index);
    delete widget;
    delete buttons.removeAndReturn (index);
    delete parameter;

    xreLayoutScreenObject();
    // Only now do the lists hold nothing of the deleted parameter, so the test values and the
    // message widgets can be renewed from them.
    xupdateTestingGenericParameterID();
    if (device)
        xupdateMessageDeviceParameterList();
    else
        xupdateMessageUIParameterList();
}

// The map's ownership passes to a local pointer, so the table outlives its widget and is deleted
// after it. The highest ID is not lowered, so a table added later does not get the number of the
// deleted one.
void XConsole3rdPartyProtocolDetailScreen::xdeleteStringTable (int index)
{
    auto* widget = tableWidgets[index];
    if (widget == nullptr)
        return;

    auto* table = widget->XgetTableDataModel();
    const int id = table != nullptr ? table->XgetTableID() : -1;
    // The table as filed: a table of the map is filed under the ID it carries.
    std::unique_ptr<XGenericStringToValueTable> taken (xdescription()->XtakeOutStringTable (id));
    tableIDs.removeFirstMatchingValue (id);

    tableWidgets.remove (index);
    delete widget;
    delete tableButtons.removeAndReturn (index);
    taken.reset();

    xreLayoutScreenObject();
    xupdateStringLookupTableList();
}

// The message has to leave the description before it is deleted, as entries of the polling lists
// may point to it; the widget goes in between, while its message still exists.
void XConsole3rdPartyProtocolDetailScreen::xdeleteMessage (int index)
{
    auto* widget = messageWidgets[index];
    if (widget == nullptr)
        return;

    auto* message = widget->XgetMessageDataModel();
    // A widget without a message gives 0, an ID that messages numbered by this screen do not get.
    const int id = message != nullptr ? message->XgetMessageID() : 0;
    // Taking it out also takes it off the processing list and out of the self-sent entries.
    std::unique_ptr<XGenericMessageDescription> taken (xdescription()->XtakeOutMessage (id));
    messageIDs.removeFirstMatchingValue (id);

    messageWidgets.remove (index);
    delete widget;
    delete messageCopyButtons.removeAndReturn (index);
    delete messageDeleteButtons.removeAndReturn (index);
    taken.reset();

    xreLayoutScreenObject();
    // The polling widgets read messageWidgets and messageIDs, so they are refreshed after the
    // message has been taken out of both.
    xupdateMessageList();
}

void XConsole3rdPartyProtocolDetailScreen::xdeletePolling (XPollingListID list, int index)
{
    auto& group = pollingLists[(size_t) list];
    auto* widget = group.widgets[index];
    if (widget == nullptr)
        return;

    auto* entry = widget->XgetOutgoingMessageDataModel();
    // These calls take the entry out of the list but do not delete it. That is done below, once
    // the widget that points to it is gone.
    switch (list)
    {
        case XPollingTCPStartup:    xdescription()->XremoveTCPStartupMessage (entry); break;
        case XPollingTCPPeriodic:   xdescription()->XremoveTCPPeriodicMessage (entry); break;
        case XPollingUDPPeriodic:   xdescription()->XremoveUDPPeriodicMessage (entry); break;
        default: break;
    }

    group.widgets.remove (index);
    delete widget;
    delete group.buttons.removeAndReturn (index);
    delete entry;

    xreLayoutScreenObject();
}

//==============================================================================
void XConsole3rdPartyProtocolDetailScreen::xupdateMessageUIParameterList()
{
    for (auto* widget : messageWidgets)
        widget->XupdateUIParameterList();
}

void XConsole3rdPartyProtocolDetailScreen::xupdateMessageDeviceParameterList()
{
    for (auto* widget : messageWidgets)
        widget->XupdateDeviceParameterList();
}

void XConsole3rdPartyProtocolDetailScreen::xupdateStringLookupTableList()
{
    for (auto* widget : messageWidgets)
        widget->XupdateStringLookupTableList();
}

// Adding, copying, deleting and renumbering messages all end here, so that the polling widgets
// offer the current IDs.
void XConsole3rdPartyProtocolDetailScreen::xupdateMessageList()
{
    for (auto& list : pollingLists)
        for (auto* widget : list.widgets)
            widget->XupdateMessageIDSelection();
}

// "First" means the first in the order of the widgets. Without any outgoing message the result is
// 0, which xrekeyAfterRenumbering later treats as an entry without a message.
int XConsole3rdPartyProtocolDetailScreen::xgetFirstOutgoingMessageID() const
{
    for (auto* widget : messageWidgets)
        if (auto* message = widget->XgetMessageDataModel())
            if (message->XgetMessageType() == KorvelGenericMessageOutgoing)
                return message->XgetMessageID();
    return 0;
}

//==============================================================================
void XConsole3rdPartyProtocolDetailScreen::XguiBuilderComponentResized()
{
    // A widget can also report a resize while the layout itself is sizing it; layoutRunning then
    // turns this call into nothing.
    xreLayoutScreenObject();
}

void XConsole3rdPartyProtocolDetailScreen::XguiBuilderComponentNameChanged()
{
    // The report does not say what was renamed, so parameters of both kinds and the string tables
    // are all refreshed in the message widgets.
    xupdateMessageUIParameterList();
    xupdateMessageDeviceParameterList();
    xupdateStringLookupTableList();
}

void XConsole3rdPartyProtocolDetailScreen::XguiBuilderParameterIDDefaultValueChanged()
{
    xupdateTestingGenericParameterID();
}

void XConsole3rdPartyProtocolDetailScreen::XguiBuilderMessageCheckSumStatusChanged() {}

//==============================================================================
void XConsole3rdPartyProtocolDetailScreen::xrenumberUIParameterIDs()
{
    // Maps old IDs to new ones, closing the gaps left by deletions: the IDs 0, 2 and 5 become 0, 1
    // and 2, with 2 mapped to 1 and 5 to 2. The message widgets need the map because by the time
    // they are told, the parameters themselves no longer know their old IDs.
    HashMap<int, int> map (101);
    for (int k = 0; k < uiParameters.size(); ++k)
    {
        map.set (uiParameters[k]->XgetID(), k);
        uiParameters[k]->XsetID (k);
    }
    for (auto* widget : messageWidgets)
        widget->XrenumberUIParameterIDs (map);
}

void XConsole3rdPartyProtocolDetailScreen::xrenumberDeviceParameterIDs()
{
    // Device parameters are numbered on their own, also from 0, so the same number can stand for a
    // control object parameter and for a device parameter. Hence the separate map and the separate
    // call on the message widgets.
    HashMap<int, int> map (101);
    for (int k = 0; k < deviceParameters.size(); ++k)
    {
        map.set (deviceParameters[k]->XgetID(), k);
        deviceParameters[k]->XsetID (k);
    }
    for (auto* widget : messageWidgets)
        widget->XrenumberDeviceParameterIDs (map);
}

void XConsole3rdPartyProtocolDetailScreen::xrenumberStringLookupTableIDs()
{
    HashMap<int, int> map (101);
    // Tables are renumbered from 0 in the order of their widgets: the IDs 3 and 7 become 0 and 1.
    // Only the table objects change here; the description's map still files them under the old IDs
    // until xrekeyAfterRenumbering.
    int counter = 0;
    for (auto* widget : tableWidgets)
        if (auto* table = widget->XgetTableDataModel())
        {
            map.set (table->XgetTableID(), counter);
            table->XsetTableID (counter++);
        }
    for (auto* widget : messageWidgets)
        widget->XrenumberStringLookupTableIDs (map);
}

void XConsole3rdPartyProtocolDetailScreen::xrenumberMessageIDs()
{
    HashMap<int, int> map (101);
    // Messages start at 1, since 0 marks a polling entry without a message. With the IDs 2 and 6
    // the map sends 2 to 1 and 6 to 2.
    int counter = 1;
    for (auto* widget : messageWidgets)
        if (auto* message = widget->XgetMessageDataModel())
        {
            map.set (message->XgetMessageID(), counter);
            message->XsetMessageID (counter++);
        }
    // Field IDs belong to the messages and need no map from here. The polling widgets do get it,
    // as their entries refer to messages by ID.
    for (auto* widget : messageWidgets)
        widget->XrenumberFieldIDs();
    for (auto& list : pollingLists)
        for (auto* widget : list.widgets)
            widget->XrenumberMessgeIDs (map);
}

// Brings everything that is keyed by ID back into line after the four renumberings: the
// description's maps, the screen's ID lists, the message pointers of the polling entries and, at
// the end, what the widgets offer.
void XConsole3rdPartyProtocolDetailScreen::xrekeyAfterRenumbering()
{
    auto* description = xdescription();
    // Comes first, because the lookups by message ID below would otherwise search under the old
    // keys.
    description->XrekeyMessagesAndStringTables();

    // The ID lists are refilled in place and not replaced, as the message and polling widgets were
    // given their addresses. The order follows the parameters and widgets, so the indexes still
    // match.
    uiParameterIDs.clearQuick();
    for (auto* parameter : uiParameters)
        uiParameterIDs.add (parameter->XgetID());
    deviceParameterIDs.clearQuick();
    for (auto* parameter : deviceParameters)
        deviceParameterIDs.add (parameter->XgetID());
    tableIDs.clearQuick();
    for (auto* widget : tableWidgets)
        if (auto* table = widget->XgetTableDataModel())
            tableIDs.add (table->XgetTableID());
    messageIDs.clearQuick();
    for (auto* widget : messageWidgets)
        if (auto* message = widget->XgetMessageDataModel())
            messageIDs.add (message->XgetMessageID());

    // The self-sent entries point at the messages that now carry their renumbered IDs.
    for (const auto list : { XPollingTCPStartup, XPollingTCPPeriodic, XPollingUDPPeriodic })
        for (auto* entry : xpollingEntries (list))
            entry->message = entry->messageID >= 1 ? description->XgetMessageDefinition ((unsigned int) entry->messageID) : nullptr;

    // The highest IDs never fall while the screen is active, so no ID is given twice.
    xupdateMessageUIParameterList();
    xupdateMessageDeviceParameterList();
    xupdateStringLookupTableList();
    xupdateMessageList();
    xupdateTestingGenericParameterID();
}

// Looks in each table for an empty string or one that occurs twice, and stops at the first. A
// table with 1 as "On" and 2 as "On" fails, while "On" and "on" pass, as the comparison respects
// case. The message is written only when the result is false.
bool XConsole3rdPartyProtocolDetailScreen::xstringTablesStorable (String& message) const
{
    for (auto* widget : tableWidgets)
    {
        const auto* table = widget->XgetTableDataModel();
        if (table == nullptr)
            continue;

        StringArray seen;
        for (HashMap<int, String>::Iterator entry (table->XgetIntToStringTable()); entry.next();)
        {
            const String& text = entry.getValue();
            if (text.isEmpty() || seen.contains (text))
            {
                message = "String lookup table " + String (table->XgetTableID())
                          + (text.isEmpty() ? String (" has an entry without a string.")
                                            : " has the string \"" + text + "\" more than once.")
                          + " Each entry needs a string of its own. The protocol is not saved.";
                return false;
            }
            seen.add (text);
        }
    }
    return true;
}

// Renumbers, checks and then files the protocol; true means that both the library and the custom
// file have taken it. The renumbering acts on the working definition itself and stays in place
// when a later step refuses the save.
bool XConsole3rdPartyProtocolDetailScreen::XsaveProtocol()
{
    auto* description = xdescription();
    if (description == nullptr)
        return false;

    // The four renumberings each need the old IDs still present in their own objects, and the
    // rekeying needs all the new ones, so it comes last. The check for a custom protocol follows
    // afterwards, so a non-custom one is renumbered too.
    xrenumberUIParameterIDs();
    xrenumberDeviceParameterIDs();
    xrenumberStringLookupTableIDs();
    xrenumberMessageIDs();
    xrekeyAfterRenumbering();

    if (! working->XisCustomProtocol())
    {
        XMessageBox::XshowInfoMessage ("Not able to save non-custom protocol.");
        return false;
    }

    // The custom file keeps one entry per text of a table and none with an empty text: a table
    // edited into either would come back from the file without those entries.
    String unstorable;
    if (! xstringTablesStorable (unstorable))
    {
        XMessageBox::XshowWarningMessage (unstorable);
        return false;
    }

    const unsigned int id = working->XgetDefinitionID();
    // The library gets a clone, so further edits on the screen do not reach it before the next
    // save.
    ReferenceCountedObjectPtr<XGenericProtocolDefinition> copy (new XGenericProtocolDefinition());
    working->XcloneObject (copy.get());

    auto* libraries = XDefinitionLibraryManager::XgetInstance();
    if (! libraries->XreplaceDefinition (KorvelDefintionLibraryGenericProtocol, id, copy.get()))
    {
        XMessageBox::XshowInfoMessage ("Not able to replace old protocol ID :" + String (id));
        return false;
    }

    // Without this the next protocol made custom in XactivateScreen, which takes the highest ID
    // plus one, could be given the ID just used.
    XGenericProtocolDefinition::XupdateMaxCustomProtocolID (id);

    // The library in memory already holds the new definition at this point; a failure here
    // concerns the file.
    if (! libraries->XupdateCustomGenericProtocolXML())
    {
        XMessageBox::XshowInfoMessage ("Error saving custom XML file");
        return false;
    }

    XMessageBox::XshowInfoMessage ("Protocol saved successfully.");
    return true;
}

//==============================================================================
void XConsole3rdPartyProtocolDetailScreen::resized() {}

// Places the heading row and one row of 25 pixels for each parameter, and returns the height used.
// Three parameters stand at top + 30, + 55 and + 80 and give 3 * 25 + 30 = 105; an empty list
// still takes 30 for the heading. The width is only ever raised, so that each section can widen
// the screen but not narrow it for the others.
int XConsole3rdPartyProtocolDetailScreen::xlayoutParameterSection (int top, const Array<XGUIBuilderParameterKey*>& widgets,
                                                                   const Array<TextButton*>& buttons, XAddButtonID add,
                                                                   std::array<Label, 3>& columns, int& width)
{
    addButtons[(size_t) add].setBounds (60, top + 5, 40, 20);
    addButtons[(size_t) add].setVisible (editable);
    columns[0].setBounds (120, top + 5, 200, 20);
    columns[1].setBounds (340, top + 5, 140, 20);
    columns[2].setBounds (500, top + 5, 200, 20);

    for (int i = 0; i < widgets.size(); ++i)
    {
        const int y = top + 30 + 25 * i;
        widgets[i]->setBounds (60, y, XGUIBuilderParameterKey::C_width, XGUIBuilderParameterKey::C_height);
        if (auto* button = buttons[i])
            button->setBounds (720, y, 60, 20);
    }

    width = jmax (width, 720);
    return 25 * widgets.size() + 30;
}

// Returns the height of one self-sent section: 0 when the transport does not use it, 40 with just
// the add button, otherwise 60 plus each widget's height and 3. Two widgets 20 pixels high give 60
// + 23 + 23 = 106.
int XConsole3rdPartyProtocolDetailScreen::xlayoutPollingSection (int top, XPollingListID list, bool used, int& width)
{
    auto& group = pollingLists[(size_t) list];
    // Relies on the three polling add buttons following one another in the same order as the
    // lists.
    auto& add = addButtons[(size_t) (XAddTCPStartup + list)];
    auto& columns = pollingColumns[(size_t) list];

    // The widgets of a list the transport does not use are hidden with it.
    add.setVisible (used && editable);
    for (auto& label : columns)
        label.setVisible (used && ! group.widgets.isEmpty());
    for (auto* widget : group.widgets)
        widget->setVisible (used);
    for (auto* button : group.buttons)
        button->setVisible (used);

    if (! used)
        return 0;

    add.setBounds (60, top + 5, 200, 25);
    if (group.widgets.isEmpty())
        return 40;

    columns[0].setBounds (60, top + 40, 120, 20);
    columns[1].setBounds (200, top + 40, 100, 20);
    columns[2].setBounds (320, top + 40, 150, 20);

    int y = top + 60;
    for (int i = 0; i < group.widgets.size(); ++i)
    {
        auto* widget = group.widgets[i];
        widget->setTopLeftPosition (60, y);
        // The widget settles its size first, since its right edge places the button and its height
        // places the next row.
        widget->XupdateObjectWidthHeight();
        if (auto* button = group.buttons[i])
            button->setBounds (widget->getRight(), y, 100, 20);
        width = jmax (width, widget->getRight() + 100);
        y += widget->getHeight() + 3;
    }
    return y - top;
}

// Computes the whole screen from top to bottom: each section's top depends on the height of the
// one before, and the results stay in sectionTop and sectionHeight for paint(). Anything that
// changes a section's height or visibility has to end in a call of this method.
void XConsole3rdPartyProtocolDetailScreen::xreLayoutScreenObject()
{
    auto* description = xdescription();
    if (description == nullptr || layoutRunning)
        return;

    // Setting sizes below makes widgets report a resize, which leads back here. The flag ends such
    // nested calls at the test above and is reset when the method is left.
    const ScopedValueSetter<bool> running (layoutRunning, true);
    // Starts from the current width, so the screen can grow but does not shrink when wide items
    // are deleted.
    int width = jmax (getWidth(), C_minimumWidth);
    const bool tcp = description->XgetTransport() == XGenericProtocolDescription::C_transportTCP;
    const bool udp = description->XgetTransport() == XGenericProtocolDescription::C_transportUDP;

    // Label and editor are 20 pixels high each and start 5 and 25 below the top, so a pair ends at
    // 45 and fits a section of 50. Hidden fields are placed too; only their visibility differs.
    auto place = [this] (XFieldID field, int x, int top, int w, bool shown)
    {
        fields[(size_t) field].label.setBounds (x, top + 5, w, 20);
        fields[(size_t) field].editor.setBounds (x, top + 25, w, 20);
        fields[(size_t) field].label.setVisible (shown);
        fields[(size_t) field].editor.setVisible (shown);
    };
    auto placeOther = [] (Component& label, Component& input, int x, int top, int w, bool shown)
    {
        label.setBounds (x, top + 5, w, 20);
        input.setBounds (x, top + 25, w, 20);
        label.setVisible (shown);
        input.setVisible (shown);
    };

    // Section 1: identity.
    sectionTop[0] = 40;
    sectionHeight[0] = 50;
    place (XFieldName, 40, sectionTop[0], 300, true);
    place (XFieldDescription, 360, sectionTop[0], 300, true);
    place (XFieldManufacturer, 680, sectionTop[0], 180, true);
    place (XFieldProtocolID, 880, sectionTop[0], 80, true);

    // Section 2: transport.
    sectionTop[1] = sectionTop[0] + sectionHeight[0] + 20;
    sectionHeight[1] = 50;
    // With the first section at 40 and 50 high, this one starts at 110 and the framing section at
    // 180.
    const int top2 = sectionTop[1];
    const bool needServer = udp && description->XisNeedUDPServer();
    placeOther (transportLabel, transportBox, 60, top2, 120, true);
    place (XFieldRemotePort, 200, top2, 80, true);
    place (XFieldLocalUDPPort, 300, top2, 80, udp);
    placeOther (needServerLabel, needServerToggle, 400, top2, 80, udp);
    place (XFieldServerPort, 500, top2, 80, needServer);
    // Shares its place at 300 with the local UDP port. The two cannot collide, as one shows for
    // TCP and the other for UDP.
    placeOther (keepConnectedLabel, keepConnectedToggle, 300, top2, 150, tcp);
    // Each number is the right edge of the last visible field plus 20: 500 + 80 + 20 = 600 with
    // the server port, 480 + 20 = 500 for UDP without it, 450 + 20 = 470 for TCP, and 280 + 20 =
    // 300 with the remote port alone.
    width = jmax (width, needServer ? 600 : udp ? 500 : tcp ? 470 : 300);

    // Section 3: framing.
    sectionTop[2] = sectionTop[1] + sectionHeight[1] + 20;
    sectionHeight[2] = 50;
    const int top3 = sectionTop[2];
    const int framing = description->XgetFramingType();
    placeOther (framingLabel, framingBox, 60, top3, 120, true);
    // Moves on only past visible fields, so there are no gaps: start-stop framing puts the start
    // byte at 200 and the stop byte at 300, while stop byte only puts that field at 200.
    int x = 200;
    for (const auto& [field, shown] : { std::make_pair (XFieldStartByte, framing == XGenericProtocolDescription::C_framingStartStopBytes),
                                       std::make_pair (XFieldStopByte, framing == XGenericProtocolDescription::C_framingStartStopBytes
                                                                           || framing == XGenericProtocolDescription::C_framingStopBytes),
                                       std::make_pair (XFieldLength, framing == XGenericProtocolDescription::C_framingFixedLength) })
    {
        place (field, x, top3, 80, shown);
        if (shown)
            x += 100;
    }
    width = jmax (width, x);

    // Sections 4 and 5: control object and device parameters.
    sectionTop[3] = sectionTop[2] + sectionHeight[2] + 40;
    sectionHeight[3] = xlayoutParameterSection (sectionTop[3], uiParameterWidgets, uiParameterButtons, XAddControlParameter,
                                                uiParameterColumns, width);
    sectionTop[4] = sectionTop[3] + sectionHeight[3] + 20;
    sectionHeight[4] = xlayoutParameterSection (sectionTop[4], deviceParameterWidgets, deviceParameterButtons, XAddDeviceParameter,
                                                deviceParameterColumns, width);

    // Section 6: string tables.
    sectionTop[5] = sectionTop[4] + sectionHeight[4] + 40;
    addButtons[XAddStringTable].setBounds (60, sectionTop[5] + 5, 170, 25);
    addButtons[XAddStringTable].setVisible (editable);
    int y = sectionTop[5] + 35;
    for (int i = 0; i < tableWidgets.size(); ++i)
    {
        auto* widget = tableWidgets[i];
        widget->setTopLeftPosition (60, y);
        widget->XupdateObjectWidthHeight();
        if (auto* button = tableButtons[i])
            button->setBounds (widget->getRight() + 10, y + 20, 100, 25);
        width = jmax (width, widget->getRight() + 100);
        y += widget->getHeight() + 10;
    }
    // Comes to 40 plus each table's height and its gap of 10: no table gives 40, and one table 100
    // pixels high gives 150. The heading strip of 35 is taken off because y began below it.
    sectionHeight[5] = y - sectionTop[5] - 35 + 40;

    // Section 7: messages.
    sectionTop[6] = sectionTop[5] + sectionHeight[5] + 40;
    addButtons[XAddMessage].setBounds (60, sectionTop[6] + 5, 100, 25);
    addButtons[XAddMessage].setVisible (editable);
    y = sectionTop[6] + 40;
    for (int i = 0; i < messageWidgets.size(); ++i)
    {
        // A message widget keeps its own size current (it lays itself out whenever its content
        // changes and then reports the resize): laying all fifty out again for the one that
        // changed would only repeat their work.
        auto* widget = messageWidgets[i];
        widget->setTopLeftPosition (60, y);
        // Both buttons lie over the right end of the message widget. They stay on top and
        // clickable because xaddMessageWidget adds them to the screen after the widget.
        if (auto* button = messageCopyButtons[i])
            button->setBounds (widget->getRight() - 220, y + 20, 100, 25);
        if (auto* button = messageDeleteButtons[i])
            button->setBounds (widget->getRight() - 110, y + 20, 100, 25);
        width = jmax (width, widget->getRight() + 100);
        y += widget->getHeight() + 10;
    }
    sectionHeight[6] = y - sectionTop[6];

    // Sections 8 to 10: the self-sent messages of the transport.
    sectionTop[7] = sectionTop[6] + sectionHeight[6] + (tcp ? 40 : 0);
    sectionHeight[7] = xlayoutPollingSection (sectionTop[7], XPollingTCPStartup, tcp, width);
    sectionTop[8] = sectionTop[7] + sectionHeight[7] + (tcp ? 40 : 0);
    sectionHeight[8] = xlayoutPollingSection (sectionTop[8], XPollingTCPPeriodic, tcp, width);
    sectionTop[9] = sectionTop[8] + sectionHeight[8] + (udp ? 40 : 0);
    sectionHeight[9] = xlayoutPollingSection (sectionTop[9], XPollingUDPPeriodic, udp, width);

    titleLabel.setBounds (0, 5, width, 30);
    // Our resized() is empty, so setting the size here does not start another layout. The last 20
    // pixels are the margin at the bottom.
    setSize (width, sectionTop[9] + sectionHeight[9] + 20);
    repaint();
}

//==============================================================================
void XConsole3rdPartyProtocolDetailScreen::paint (Graphics& g)
{
    auto* description = xdescription();
    if (description == nullptr)
        return;

    const int width = getWidth();
    const bool tcp = description->XgetTransport() == XGenericProtocolDescription::C_transportTCP;
    const bool udp = description->XgetTransport() == XGenericProtocolDescription::C_transportUDP;
    auto frame = [&g] (Colour colour, int x, int y, int w, int h)
    {
        g.setColour (colour);
        g.drawRoundedRectangle (Rectangle<int> (x, y, w, h).toFloat(), 5.0f, 1.0f);
    };

    // The black frame spans the first three sections: three heights, the two gaps of 20 between
    // them and 10 below. The red and blue frames begin 20 above their first section, to take in
    // the help text drawn there, and also end 10 below their last.
    frame (Colours::black, 30, sectionTop[0], width - 60, sectionHeight[0] + sectionHeight[1] + sectionHeight[2] + 50);
    frame (Colours::red, 30, sectionTop[3] - 20, width - 60, sectionHeight[3] + sectionHeight[4] + 50);
    frame (Colours::blue, 30, sectionTop[5] - 20, width - 60, sectionHeight[5] + 30);

    // Sections are counted from 1, and the first has no help text, so two different shifts apply:
    // section 2 uses sectionTop[1] and C_sectionTexts[0]. C_sectionTexts has nine entries, for the
    // sections 2 to 10.
    for (int section = 2; section <= C_sectionCount; ++section)
    {
        const size_t i = (size_t) section - 1;
        // Sections 8 to 10 belong to one transport each and have no height when it is not
        // selected; framing them then would draw an empty box over their neighbours.
        const bool shown = section <= 7 || ((section == 8 || section == 9) && tcp && sectionHeight[i] > 0)
                           || (section == 10 && udp && sectionHeight[i] > 0);
        if (! shown)
            continue;

        frame (XGUIConstant::C_dialogScreenGroupBoxColour, 50, sectionTop[i], width - 100, sectionHeight[i]);
        g.setColour (Colours::grey);
        g.setFont (Font (XLookAndFeel::C_fontSizeLarge));
        const auto& text = C_sectionTexts[section - 2];
        g.drawText (text.text, 50, sectionTop[i] - 15, text.width, 15, Justification::centredLeft, true);
    }
}
