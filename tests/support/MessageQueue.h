#pragma once

// Runs the message loop of a test until the queue has delivered what it holds.

#include "KorvelJuceHeader.h"
#include "support/MessageDispatch.h"

#include <gtest/gtest.h>
#include <memory>

namespace korveltest
{
    // Delivers everything the message queue holds, then, for each further round, what the round
    // before posted in turn. The queue is first in, first out, so a marker posted last runs after
    // every earlier message; a round whose marker does not run within 3 s fails the test.
    inline void drainMessageQueue (int rounds = 1)
    {
        for (int round = 0; round < rounds; ++round)
        {
            auto done = std::make_shared<bool> (false);
            MessageManager::callAsync ([done] { *done = true; });
            const auto end = Time::getMillisecondCounter() + 3000;

            while (! *done && Time::getMillisecondCounter() < end)
                korveltest::dispatchMessages (1);

            ASSERT_TRUE (*done);
        }
    }
}
