#include "XGUIBuilderMessageTestSupport.h"
#include "KorvelGUIComponent/KorvelBuilderGUIComponent/XGUIBuilderMessagePolling.h"
#include "KorvelID/XGenericOutgoingMessageDescription.h"

/*  The polling widget: the outgoing messages it offers, the times it edits, and how its entry
    follows the protocol's messages. */
namespace buildertest
{
namespace
{
    class XGUIBuilderMessagePollingTest : public XMessageFixture
    {
    protected:
        // A message of the protocol with its widget, listed as the screen lists them.
        XGUIBuilderMessage& xlisted (KorvelGenericMessageType direction, int id)
        {
            auto& widget = xwidget (xmessage (direction, id), true, 10, 200 + 20 * messageWidgets.size());
            widget.setVisible (false);
            messageWidgets.add (&widget);
            messageIDs.add (id);
            return widget;
        }

        std::unique_ptr<XGUIBuilderMessagePolling> xpolling (KorvelPollingType kind, bool editable = true)
        {
            auto widget = std::make_unique<XGUIBuilderMessagePolling> (&entry, kind, &messageWidgets, &messageIDs, editable);
            widget->XaddComponentListener (&events);
            xshow (*widget);
            return widget;
        }

        static StringArray xitems (ComboBox& box)
        {
            StringArray texts;
            for (int i = 0; i < box.getNumItems(); ++i)
                texts.add (box.getItemText (i));
            return texts;
        }

        XGenericOutgoingMessageDescription entry;
        Array<XGUIBuilderMessage*> messageWidgets;
        Array<int> messageIDs;
    };

    TEST_F (XGUIBuilderMessagePollingTest, OnlyOutgoingMessagesAreOfferedAndAVanishedOneLeavesMinusOneShortlyAfter)
    {
        xlisted (KorvelGenericMessageOutgoing, 3);
        auto& turning = xlisted (KorvelGenericMessageOutgoing, 7);
        xlisted (KorvelGenericMessageIncoming, 9);
        entry.messageID = 7;
        auto widget = xpolling (KorvelPollingPeriodic);
        EXPECT_EQ (xitems (widget->XgetMessageBox()), StringArray ({ "Message 3", "Message 7" }));
        EXPECT_EQ (widget->XgetMessageBox().getText(), "Message 7");
        ASSERT_TRUE (GuiTestSupport::pumpPosted());
        EXPECT_EQ (entry.messageID, 7);

        // A rebuild with the message still there stores it again.
        widget->XupdateMessageIDSelection();
        ASSERT_TRUE (GuiTestSupport::pumpPosted());
        EXPECT_EQ (entry.messageID, 7);

        xchoose (turning.XgetTypeBox(), KorvelGenericMessageIncoming + 1);
        widget->XupdateMessageIDSelection();
        EXPECT_EQ (xitems (widget->XgetMessageBox()), StringArray ({ "Message 3" }));
        EXPECT_EQ (entry.messageID, 7);
        EXPECT_TRUE (GuiTestSupport::pumpUntil ([&] { return entry.messageID == -1; }));

        xchoose (widget->XgetMessageBox(), 3 + 1);
        EXPECT_EQ (entry.messageID, 3);
    }

    TEST_F (XGUIBuilderMessagePollingTest, AProtocolWithoutOutgoingMessagesGivesAnEmptyChoiceAndMinusOneAfterARebuild)
    {
        xlisted (KorvelGenericMessageIncoming, 2);
        entry.messageID = 2;
        auto widget = xpolling (KorvelPollingTCPStartup);
        EXPECT_EQ (widget->XgetMessageBox().getNumItems(), 0);
        EXPECT_EQ (entry.messageID, 2);
        ASSERT_TRUE (GuiTestSupport::pumpPosted());
        EXPECT_EQ (entry.messageID, 2);
        widget->XupdateMessageIDSelection();
        EXPECT_TRUE (GuiTestSupport::pumpUntil ([&] { return entry.messageID == -1; }));
        EXPECT_EQ (widget->XgetMessageBox().getText(), "");
    }

    TEST_F (XGUIBuilderMessagePollingTest, RenumberingMovesTheEntryWithItsMessage)
    {
        for (int id : { 3, 7, 9 })
            xlisted (KorvelGenericMessageOutgoing, id);
        entry.messageID = 7;
        auto widget = xpolling (KorvelPollingPeriodic);
        HashMap<int, int> map;
        map.set (3, 1);
        map.set (7, 2);
        map.set (9, 3);
        widget->XrenumberMessgeIDs (map);
        EXPECT_EQ (entry.messageID, 2);
        entry.messageID = 5;
        widget->XrenumberMessgeIDs (map);
        EXPECT_EQ (entry.messageID, 5);
    }

    TEST_F (XGUIBuilderMessagePollingTest, TimesShowTheirItemOrNothingAndNotSpecifiedStoresMinusOne)
    {
        xlisted (KorvelGenericMessageOutgoing, 1);
        entry.messageID = 1;
        entry.periodicTime = 0;
        entry.sendGap = 150;
        auto widget = xpolling (KorvelPollingPeriodic);
        EXPECT_EQ (widget->XgetPeriodBox().getSelectedId(), 0);
        EXPECT_EQ (widget->XgetPeriodBox().getText(), "");
        EXPECT_EQ (widget->XgetSendGapBox().getText(), "150ms");
        EXPECT_EQ (xitems (widget->XgetPeriodBox()).joinIntoString (","), "Not Specified,100ms,200ms,500ms,1s,2s,5s,10s,20s,30s,60s");
        EXPECT_EQ (widget->XgetStartOffsetBox().getNumItems(), 14);

        xchoose (widget->XgetPeriodBox(), 5000);
        EXPECT_EQ (entry.periodicTime, 5000);
        xchoose (widget->XgetPeriodBox(), XGUIBuilderMessagePolling::C_notSpecifiedID);
        EXPECT_EQ (entry.periodicTime, -1);
        EXPECT_EQ (widget->XgetPeriodBox().getText(), "Not Specified");
        xchoose (widget->XgetSendGapBox(), XGUIBuilderMessagePolling::C_notSpecifiedID);
        EXPECT_EQ (entry.sendGap, -1);
        EXPECT_EQ (entry.startOffset, -1);
    }

    TEST_F (XGUIBuilderMessagePollingTest, AStartEntryEditsItsOffsetAndAPeriodicOneItsPeriodEach430Wide)
    {
        xlisted (KorvelGenericMessageOutgoing, 1);
        auto periodic = xpolling (KorvelPollingPeriodic);
        EXPECT_EQ (periodic->getWidth(), 430);
        EXPECT_EQ (periodic->getHeight(), 25);
        EXPECT_TRUE (periodic->XgetPeriodBox().isVisible());
        EXPECT_FALSE (periodic->XgetStartOffsetBox().isVisible());
        EXPECT_EQ (periodic->XgetSendGapBox().getBounds(), Rectangle<int> (260, 0, 150, 20));

        auto start = xpolling (KorvelPollingTCPStartup);
        EXPECT_FALSE (start->XgetPeriodBox().isVisible());
        EXPECT_TRUE (start->XgetStartOffsetBox().isVisible());
        xchoose (start->XgetStartOffsetBox(), 250);
        EXPECT_EQ (entry.startOffset, 250);
        EXPECT_EQ (entry.periodicTime, -1);

        auto other = xpolling ((KorvelPollingType) 2);
        EXPECT_EQ (other->getWidth(), 310);
        EXPECT_EQ (other->XgetSendGapBox().getBounds(), Rectangle<int> (140, 0, 150, 20));

        auto readOnly = xpolling (KorvelPollingPeriodic, false);
        for (auto* box : { &readOnly->XgetMessageBox(), &readOnly->XgetPeriodBox(), &readOnly->XgetStartOffsetBox(),
                           &readOnly->XgetSendGapBox() })
            EXPECT_FALSE (box->isEnabled());
        EXPECT_EQ (events.resized, 0);
    }
}
}
