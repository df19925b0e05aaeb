#pragma once

#include "KorvelGUIComponent/KorvelBuilderGUIComponent/XGUIBuilderBaseComponent.h"

class XGenericOutgoingMessageDescription;
class XGUIBuilderMessage;

// The kind of a message that the generic protocol service sends by itself.
enum KorvelPollingType : int
{
    KorvelPollingPeriodic = 0,      // sent at a period
    KorvelPollingTCPStartup = 1     // sent when the TCP connection starts, after an offset
};

/*  The one-row editor of one self-sent message entry: which outgoing message, its period (a
    periodic entry) or its start offset (a start entry), and the gap after it. The entry and the
    screen's message lists are not owned.

    The message choice is rebuilt with an asynchronous change notification, so that an entry
    whose message is gone, or has turned incoming, stores -1 shortly after. Message thread only. */
class XGUIBuilderMessagePolling : public XGUIBuilderBaseComponent,
                                  public ComboBox::Listener
{
public:
    XGUIBuilderMessagePolling (XGenericOutgoingMessageDescription* entry, KorvelPollingType kind,
                               Array<XGUIBuilderMessage*>* messages, Array<int>* messageIDs, bool editable);
    ~XGUIBuilderMessagePolling() override;

    XGenericOutgoingMessageDescription* XgetOutgoingMessageDataModel() const noexcept  { return entry; }

    void XupdateMessageIDSelection();
    void XrenumberMessgeIDs (HashMap<int, int>& map);

    void comboBoxChanged (ComboBox* box) override;

    // The item ID of "Not Specified" (-1 in the entry).
    static constexpr int C_notSpecifiedID = 9999999;

    // The controls, for tests.
    ComboBox& XgetMessageBox() noexcept         { return messageBox; }
    ComboBox& XgetPeriodBox() noexcept          { return periodBox; }
    ComboBox& XgetStartOffsetBox() noexcept     { return startOffsetBox; }
    ComboBox& XgetSendGapBox() noexcept         { return sendGapBox; }

protected:
    void xreLayoutScreenObject() override;

private:
    void xreloadUIWithProtocolData();
    void xupdateUIEnableState();
    void xcleanup();

    XGenericOutgoingMessageDescription* entry = nullptr;
    Array<XGUIBuilderMessage*>* messages = nullptr;
    Array<int>* messageIDs = nullptr;
    bool editable = false;
    KorvelPollingType kind = KorvelPollingPeriodic;

    ComboBox messageBox, periodBox, startOffsetBox, sendGapBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUIBuilderMessagePolling)
};
