#include "KorvelGUIComponent/KorvelBuilderGUIComponent/XGUIBuilderMessagePolling.h"
#include "KorvelGUIComponent/KorvelBuilderGUIComponent/XGUIBuilderMessage.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelID/XGenericOutgoingMessageDescription.h"

namespace
{
    struct XPollingTimeItem
    {
        const char* text;
        int ms;
    };

    const XPollingTimeItem C_periodItems[] = {
        { "100ms", 100 }, { "200ms", 200 }, { "500ms", 500 }, { "1s", 1000 }, { "2s", 2000 }, { "5s", 5000 },
        { "10s", 10000 }, { "20s", 20000 }, { "30s", 30000 }, { "60s", 60000 }
    };

    const XPollingTimeItem C_offsetItems[] = {
        { "50ms", 50 }, { "100ms", 100 }, { "150ms", 150 }, { "200ms", 200 }, { "250ms", 250 }, { "300ms", 300 },
        { "400ms", 400 }, { "500ms", 500 }, { "600ms", 600 }, { "700ms", 700 }, { "800ms", 800 }, { "900ms", 900 },
        { "1s", 1000 }
    };

    template <size_t count>
    void xfillPollingTimeChoice (ComboBox& box, const XPollingTimeItem (&items)[count])
    {
        box.addItem ("Not Specified", XGUIBuilderMessagePolling::C_notSpecifiedID);
        box.addSeparator();
        for (const auto& item : items)
            box.addItem (item.text, item.ms);
    }

    int xtimeItemID (int ms) noexcept
    {
        return ms == -1 ? XGUIBuilderMessagePolling::C_notSpecifiedID : ms;
    }

    int xtimeFromItemID (int id) noexcept
    {
        return id == XGUIBuilderMessagePolling::C_notSpecifiedID ? -1 : id;
    }
}

XGUIBuilderMessagePolling::XGUIBuilderMessagePolling (XGenericOutgoingMessageDescription* entryIn, KorvelPollingType kindIn,
                                                      Array<XGUIBuilderMessage*>* messagesIn, Array<int>* messageIDsIn,
                                                      bool editableIn)
    : entry (entryIn), messages (messagesIn), messageIDs (messageIDsIn), editable (editableIn), kind (kindIn)
{
    for (auto* box : { &messageBox, &periodBox, &startOffsetBox, &sendGapBox })
    {
        box->setJustificationType (Justification::centredLeft);
        box->setColour (ComboBox::backgroundColourId, XGUIConstant::C_dialogEditorBackgroundColour);
        box->setColour (ComboBox::textColourId, Colours::black);
        box->addListener (this);
        addChildComponent (*box);
    }

    xfillPollingTimeChoice (periodBox, C_periodItems);
    xfillPollingTimeChoice (startOffsetBox, C_offsetItems);
    xfillPollingTimeChoice (sendGapBox, C_offsetItems);

    XupdateMessageIDSelection();
    xreloadUIWithProtocolData();
    xupdateUIEnableState();
    xreLayoutScreenObject();
}

XGUIBuilderMessagePolling::~XGUIBuilderMessagePolling()
{
    xcleanup();
}

void XGUIBuilderMessagePolling::xcleanup()
{
    entry = nullptr;
    messageIDs = nullptr;
    editable = false;
}

void XGUIBuilderMessagePolling::XupdateMessageIDSelection()
{
    if (entry == nullptr || messageIDs == nullptr)
        return;

    // After the first rebuild the clearing's notification makes the entry store what is shown
    // then: the same message, or -1 once it is gone or has turned incoming.
    messageBox.clear (sendNotificationAsync);
    if (messages != nullptr)
    {
        for (int i = 0; i < messageIDs->size() && i < messages->size(); ++i)
        {
            const auto* widget = messages->getUnchecked (i);
            const auto* message = widget != nullptr ? widget->XgetMessageDataModel() : nullptr;
            if (message != nullptr && message->XgetMessageType() == KorvelGenericMessageOutgoing)
                messageBox.addItem ("Message " + String (messageIDs->getUnchecked (i)), messageIDs->getUnchecked (i) + 1);
        }
    }
    messageBox.setSelectedId (entry->messageID + 1, dontSendNotification);
}

void XGUIBuilderMessagePolling::XrenumberMessgeIDs (HashMap<int, int>& map)
{
    if (entry != nullptr && map.contains (entry->messageID))
        entry->messageID = map[entry->messageID];
}

void XGUIBuilderMessagePolling::xreloadUIWithProtocolData()
{
    if (entry == nullptr)
        return;

    messageBox.setSelectedId (entry->messageID + 1, dontSendNotification);
    periodBox.setSelectedId (xtimeItemID (entry->periodicTime), dontSendNotification);
    startOffsetBox.setSelectedId (xtimeItemID (entry->startOffset), dontSendNotification);
    sendGapBox.setSelectedId (xtimeItemID (entry->sendGap), dontSendNotification);
}

void XGUIBuilderMessagePolling::xupdateUIEnableState()
{
    if (entry == nullptr)
        return;

    for (auto* box : { &messageBox, &periodBox, &startOffsetBox, &sendGapBox })
        box->setEnabled (editable);
}

void XGUIBuilderMessagePolling::xreLayoutScreenObject()
{
    if (entry == nullptr)
        return;

    const bool known = kind == KorvelPollingPeriodic || kind == KorvelPollingTCPStartup;
    messageBox.setBounds (0, 0, 120, 20);
    messageBox.setVisible (true);
    periodBox.setBounds (140, 0, 100, 20);
    periodBox.setVisible (kind == KorvelPollingPeriodic);
    startOffsetBox.setBounds (140, 0, 100, 20);
    startOffsetBox.setVisible (kind == KorvelPollingTCPStartup);
    sendGapBox.setBounds (known ? 260 : 140, 0, 150, 20);
    sendGapBox.setVisible (true);

    const int width = known ? 430 : 310;
    if (getWidth() != width || getHeight() != 25)
    {
        setSize (width, 25);
        xinvokeObjectResizedCallback();
    }
}

void XGUIBuilderMessagePolling::comboBoxChanged (ComboBox* box)
{
    if (entry == nullptr || box == nullptr)
        return;

    const int id = box->getSelectedId();
    if (box == &messageBox)
        entry->messageID = id - 1;      // nothing shown (0) gives -1
    else if (box == &periodBox && id > 0)
        entry->periodicTime = xtimeFromItemID (id);
    else if (box == &startOffsetBox && id > 0)
        entry->startOffset = xtimeFromItemID (id);
    else if (box == &sendGapBox && id > 0)
        entry->sendGap = xtimeFromItemID (id);

    xreloadUIWithProtocolData();
    xupdateUIEnableState();
}
