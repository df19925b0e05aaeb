#include "KorvelJuceHeader.h"
#include "KorvelNetwork/KorvelGenericProtocol/XGenericMessageProcessingList.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelID/XGenericMessageDescription.h"
#include "KorvelUtility/XXMLReader.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

// Named, not anonymous: the unity batches put this file beside others with helpers of the same names.
namespace korvelprocessinglisttest
{
    constexpr int C_tickMs = 200;

    // One-byte messages, each of its own description, built before they are listed.
    struct XMessages
    {
        explicit XMessages (int count)
        {
            for (int i = 0; i < count; ++i)
            {
                String error;
                const auto element = XXMLReader::XparseText ("<MSG ID=\"" + String (i + 1) + "\"><FIELD FIELD_D_TYPE=\"10\" WIDTH=\"1\" DEFINED_V=\""
                                                                 + String (i + 1) + "\"/></MSG>", error);
                descriptions.push_back (std::make_unique<XGenericMessageDescription>());
                descriptions.back()->XloadXML (element.get());
            }
        }

        XGenericMessage* build (int index) const
        {
            auto message = std::make_unique<XGenericMessage>(descriptions[(size_t) index].get());
            int length = 0;
            message->XgenerateMessageBuffer (length);
            return message.release();
        }

        std::vector<std::unique_ptr<XGenericMessageDescription>> descriptions;
    };

    // The ticks (counted from 1) at which a message is due, over `ticks` ticks of 200 ms.
    Array<int> xdueTicks (XGenericMessageProcessingList& list, int index, int ticks)
    {
        Array<int> due;
        for (int tick = 1; tick <= ticks; ++tick)
            if (list.XisTimeout (index, C_tickMs))
                due.add (tick);
        return due;
    }

    TEST (XGenericMessageProcessingList, DueTicksOfThe200msCycle)
    {
        struct Case { const char* label; int period; int startOffset; Array<int> due; };
        const Case cases[] = {
            { "period 1000", 1000, 0, { 1, 6, 11 } },
            { "period 1000, offset 400", 1000, 400, { 2, 7, 12 } },
            { "one shot after 200", 0, 200, { 2 } },
            { "neither periodic nor delayed", -1, -1, {} },
            { "period 0 without offset", 0, 0, {} },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.label);
            XMessages messages (1);
            XGenericMessageProcessingList list (nullptr, "10.77.0.2", 5000, 0);
            ASSERT_TRUE (list.XaddProcessingMessage (messages.build (0), c.period, c.startOffset, 20));
            EXPECT_EQ (xdueTicks (list, 0, 12), c.due);
        }
    }

    TEST (XGenericMessageProcessingList, PeriodicTimerMakesDueAtNextTick)
    {
        XMessages messages (1);
        XGenericMessageProcessingList list (nullptr, "10.77.0.2", 5000, 0);
        ASSERT_TRUE (list.XaddProcessingMessage (messages.build (0), 1000, 0, -1));
        EXPECT_TRUE (list.XisTimeout (0, C_tickMs));
        EXPECT_FALSE (list.XisTimeout (0, C_tickMs));

        list.XsetPeriodicTimer (0, 3000);
        EXPECT_TRUE (list.XisTimeout (0, C_tickMs));
        EXPECT_EQ (xdueTicks (list, 0, 15), Array<int> ({ 15 }));

        // Outside the list nothing changes and nothing is due.
        list.XsetPeriodicTimer (1, 200);
        list.XsetPeriodicTimer (-1, 200);
        EXPECT_FALSE (list.XisTimeout (1, C_tickMs));
        EXPECT_FALSE (list.XisTimeout (-1, C_tickMs));
    }

    TEST (XGenericMessageProcessingList, AddingWalkingAndLists)
    {
        XMessages messages (2);
        XGenericMessageProcessingList list (nullptr, "10.77.0.2", 5000, 6000);
        EXPECT_EQ (list.XgetTargetIPAddress(), "10.77.0.2");
        EXPECT_EQ (list.XgetTargetPort(), 5000);
        EXPECT_EQ (list.XgetLocalPort(), 6000);
        EXPECT_EQ (list.XgetProtocolDesc(), nullptr);

        // An empty walk gives nothing and ends at once.
        int index = 0;
        EXPECT_EQ (list.XgetNextMessage (index), nullptr);
        EXPECT_EQ (index, -1);

        EXPECT_FALSE (list.XaddProcessingMessage (nullptr, 1000, 0, 0));
        XGenericMessage* first = messages.build (0);
        ASSERT_TRUE (list.XaddProcessingMessage (first, -1, 10, 30));

        // A second message of the same description is refused; the caller keeps it.
        std::unique_ptr<XGenericMessage> duplicate (messages.build (0));
        EXPECT_FALSE (list.XaddProcessingMessage (duplicate.get(), 1000, 0, 0));

        XGenericMessage* second = messages.build (1);
        ASSERT_TRUE (list.XaddProcessingMessage (second, -1, 20, 40));

        index = 0;
        EXPECT_EQ (list.XgetNextMessage (index), first);
        EXPECT_EQ (index, 1);
        EXPECT_EQ (list.XgetNextMessage (index), second);
        EXPECT_EQ (index, -1);
        index = 5;
        EXPECT_EQ (list.XgetNextMessage (index), nullptr);
        EXPECT_EQ (index, -1);

        // The bytes listed are the messages' own areas, as built before adding.
        ASSERT_EQ (list.XgetMessageBufferList().size(), 2);
        int length = 0;
        EXPECT_EQ (list.XgetMessageBufferList()[1], second->XgetExistingMessageBuffer (length));
        EXPECT_EQ (list.XgetMessageSizeList(), Array<int> ({ 1, 1 }));
        EXPECT_EQ (list.XgetMessageBufferList()[0][0], 1);
        EXPECT_EQ (list.XgetMessageBufferList()[1][0], 2);
        EXPECT_EQ (list.XgetMessageSendGapList(), Array<int> ({ 30, 40 }));
        EXPECT_EQ (list.XgetSendGap (1), 40);
        EXPECT_EQ (list.XgetSendGap (2), -1);
        EXPECT_EQ (list.XgetSendGap (-1), -1);

        auto* address = new XDSPGenericParameterID();
        EXPECT_TRUE (list.XsetProcessingParameterIDObject (address));
        EXPECT_EQ (list.XgetParamID(), address);
        EXPECT_TRUE (list.XsetProcessingParameterIDObject (new XDSPGenericParameterID()));
        EXPECT_NE (list.XgetParamID(), nullptr);
    }

    TEST (XGenericMessageProcessingList, InUseMarkAndCleanUp)
    {
        XGenericMessageProcessingList list (nullptr, "10.77.0.2", 5000, 0);
        EXPECT_FALSE (list.XokayToCleanup());

        EXPECT_TRUE (list.XsetInUse (true));
        EXPECT_FALSE (list.XsetInUse (true));
        list.XsetReadyToCleanup();
        EXPECT_FALSE (list.XokayToCleanup());

        EXPECT_TRUE (list.XsetInUse (false));
        EXPECT_TRUE (list.XsetInUse (false));
        EXPECT_TRUE (list.XokayToCleanup());
        EXPECT_TRUE (list.XsetInUse (true));
    }
}
