/*
 * Tests the interface through which values are fetched from the processor and control requests
 * sent, either directly under the callback lock or over a remote channel. requestValue marks ids,
 * and receiveProcessorReplies fetches them or reads replies. sendDirtyParameters ends a tick by
 * clearing updated bits and sending pending requests. The fakes count handler runs and refused
 * sends.
 */
#include "framework/processor/DataInterface.h"

#include <gtest/gtest.h>

#include <deque>
#include <numeric>
#include <thread>

namespace
{
    /** Answers id k with k * 10 (void for the ids listed as silent) and counts the calls. */
    struct CountingData : DataInterface
    {
        explicit CountingData (const juce::CriticalSection& l) : DataInterface (l) {}

        // Ids are clamped into the 32 counter slots. The answer is id × 10 plus generation, which
        // stays 0 here, so id 5 answers 50.
        juce::var handleParameterRequest (int id) override
        {
            ++calls[(size_t) juce::jlimit (0, 31, id)];
            return silentIds.contains (id) ? juce::var() : juce::var (id * 10 + generation);
        }

        void handleControlRequest (int kind, const juce::var& argument) override
        {
            lastKind = kind;
            lastArgument = argument;
        }

        std::array<int, 32> calls {};
        juce::Array<int> silentIds;
        int generation = 0;
        int lastKind = -1;
        juce::var lastArgument;
    };

    /** A channel with a queue of replies and a number of refused sends. */
    struct FakeChannel : RemoteChannel
    {
        bool send (juce::int32 code, const juce::var& payload) override
        {
            // A refusal is spent before anything is queued, so refusals = 3 fails three sends and
            // queues the fourth.
            if (refusals > 0) { --refusals; ++refused; return false; }
            sent.push_back ({ code, payload });
            return true;
        }

        bool receive (juce::int32& code, juce::var& payload) override
        {
            if (incoming.empty())
                return false;

            code = incoming.front().first;
            payload = incoming.front().second;
            incoming.pop_front();
            return true;
        }

        int refusals = 0;
        int refused = 0;
        std::vector<std::pair<juce::int32, juce::var>> sent;
        std::deque<std::pair<juce::int32, juce::var>> incoming;
    };

    struct DataInterfaceTest : ::testing::Test
    {
        juce::CriticalSection callbackLock;
        CountingData data { callbackLock };
    };

    juce::var arrayOf (std::initializer_list<juce::var> items)
    {
        return juce::Array<juce::var> (items);
    }
}

TEST_F (DataInterfaceTest, NothingRequestedTakesNoLockAndChangesNothing)
{
    // Hold the lock on another thread: a fetch that tried to take it would block forever.
    juce::WaitableEvent locked, release;
    // The holder signals only after taking the lock, so the fetch runs while the lock is certainly
    // held elsewhere and must return true without waiting.
    std::thread holder ([&] { const juce::ScopedLock sl (callbackLock); locked.signal(); release.wait(); });
    locked.wait();

    EXPECT_TRUE (receiveProcessorReplies (data));
    release.signal();
    holder.join();

    for (int id = 0; id < DataInterface::numDataIds; ++id)
    {
        EXPECT_FALSE (data.isValueUpdated (id));
        EXPECT_TRUE (data.getValue (id).isVoid());
    }
}

// Two requests for one id fold into one fetch: the handler runs once.
TEST_F (DataInterfaceTest, TickCycleFetchesOnceAndClearsAtTheEndOfTheNextTick)
{
    data.requestValue (5);
    data.requestValue (5);

    // Tick k + 1: the fetch at its start serves the request once.
    EXPECT_TRUE (receiveProcessorReplies (data));
    EXPECT_EQ (data.calls[5], 1);
    EXPECT_TRUE (data.isValueUpdated (5));
    EXPECT_EQ ((int) data.getValue (5), 50);

    // A second fetch in the same tick has nothing to do.
    receiveProcessorReplies (data);
    EXPECT_EQ (data.calls[5], 1);

    // The end of the tick clears the bit; the value stays.
    sendDirtyParameters (data);
    EXPECT_FALSE (data.isValueUpdated (5));
    EXPECT_EQ ((int) data.getValue (5), 50);
}

// After 30 is stored and the tick ends, id 3 turns silent. Its void answer keeps 30 and leaves the
// bit clear.
TEST_F (DataInterfaceTest, VoidAnswerKeepsTheOldValueAndSetsNoBit)
{
    data.requestValue (3);
    receiveProcessorReplies (data);
    sendDirtyParameters (data);

    data.silentIds.add (3);
    data.requestValue (3);
    receiveProcessorReplies (data);

    EXPECT_FALSE (data.isValueUpdated (3));
    EXPECT_EQ ((int) data.getValue (3), 30);
}

// Ids below zero or from numDataIds up are dropped at requestValue, and the handler is never
// called for them.
TEST_F (DataInterfaceTest, IdsOutsideTheTableAreIgnored)
{
    for (int id : { -1, DataInterface::numDataIds, 1000 })
    {
        data.requestValue (id);
        EXPECT_FALSE (data.isValueUpdated (id));
        EXPECT_TRUE (data.getValue (id).isVoid());
    }

    receiveProcessorReplies (data);
    EXPECT_EQ (std::accumulate (data.calls.begin(), data.calls.end(), 0), 0);
}

// The string is skipped. Each int id is answered with the id followed by its value, so 3 and 7
// become 3, 30, 7, 70.
TEST_F (DataInterfaceTest, RequestMessagesAnswerEveryIntIdInOrder)
{
    juce::int32 code = DataInterface::requestCode;
    juce::var payload = arrayOf ({ 3, "a text", 7 });

    ASSERT_TRUE (data.handleRequest (code, payload));
    EXPECT_EQ (code, DataInterface::replyCode);
    ASSERT_EQ (payload.size(), 4);
    EXPECT_EQ ((int) payload[0], 3);
    EXPECT_EQ ((int) payload[1], 30);
    EXPECT_EQ ((int) payload[2], 7);
    EXPECT_EQ ((int) payload[3], 70);
}

// Only an array of exactly two with an int first is handled. That clears the code to 0 and the
// payload to void, while an unhandled message stays as it came.
TEST_F (DataInterfaceTest, ControlMessagesNeedExactlyTwoElements)
{
    struct Case { juce::var payload; bool handled; };
    const Case cases[] = {
        { arrayOf ({ 4, "x" }), true },
        { arrayOf ({ 4 }), false },
        { arrayOf ({ 4, 1, 2 }), false },
        { arrayOf ({ "4", 1 }), false },
        { juce::var (4), false },
    };

    for (const auto& c : cases)
    {
        juce::int32 code = DataInterface::controlCode;
        juce::var payload = c.payload;
        EXPECT_EQ (data.handleRequest (code, payload), c.handled);

        if (c.handled)
        {
            EXPECT_EQ (code, 0);
            EXPECT_TRUE (payload.isVoid());
            EXPECT_EQ (data.lastKind, 4);
        }
        else
        {
            EXPECT_EQ (code, DataInterface::controlCode);
            EXPECT_TRUE (payload.equals (c.payload));
        }
    }

    juce::int32 other = 0x12345678;
    juce::var payload = arrayOf ({ 1, 2 });
    EXPECT_FALSE (data.handleRequest (other, payload));
}

// Non-numeric text, empty included, yields 0 and still returns true.
TEST_F (DataInterfaceTest, StringToValueReadsNonNumbersAsZero)
{
    struct Case { const char* text; float value; };
    const Case cases[] = { { "", 0.0f }, { "abc", 0.0f }, { "1.5", 1.5f }, { "-2e1", -20.0f } };

    for (const auto& c : cases)
    {
        float value = 99.0f;
        EXPECT_TRUE (data.stringToValue (0, c.text, value)) << c.text;
        EXPECT_FLOAT_EQ (value, c.value) << c.text;
    }

    EXPECT_EQ (data.getCapacity(), 8192);
    EXPECT_EQ (data.getNumEntries(), 0);
    EXPECT_EQ (data.findEntry(), -1);
}

TEST_F (DataInterfaceTest, DirectControlRequestRunsUnderTheLock)
{
    sendProcessorRequest (data, 2, "reset");
    EXPECT_EQ (data.lastKind, 2);
    EXPECT_EQ (data.lastArgument.toString(), "reset");
}

// With a channel, the end of the tick sends one request listing 2 and 9. Fetching returns false
// until a reply is queued.
TEST_F (DataInterfaceTest, RemoteRepliesStoreOnlyRequestedIdsInsideTheTable)
{
    FakeChannel channel;
    data.setRemoteChannel (&channel);

    data.requestValue (2);
    data.requestValue (9);
    sendDirtyParameters (data);
    ASSERT_EQ (channel.sent.size(), 1u);
    EXPECT_EQ (channel.sent[0].first, DataInterface::requestCode);
    EXPECT_TRUE (channel.sent[0].second.equals (arrayOf ({ 2, 9 })));

    EXPECT_FALSE (receiveProcessorReplies (data));   // nothing delivered yet

    // A reply naming ids far outside the table, an unrequested id and a void value.
    channel.incoming.push_back ({ DataInterface::replyCode,
                                  arrayOf ({ 2, 200, 1000000, 1, -5, 1, 4, 44, 9, juce::var() }) });
    EXPECT_TRUE (receiveProcessorReplies (data));

    EXPECT_TRUE (data.isValueUpdated (2));
    EXPECT_EQ ((int) data.getValue (2), 200);
    EXPECT_FALSE (data.isValueUpdated (4));   // never requested
    EXPECT_FALSE (data.isValueUpdated (9));   // void value
    EXPECT_EQ (std::accumulate (data.calls.begin(), data.calls.end(), 0), 0);
}

// Three refusals are retried through. With 1000, sending stops after 100 more, 103 in all, and
// nothing runs locally.
TEST_F (DataInterfaceTest, RemoteControlRequestGivesUpAfterBoundedRetries)
{
    FakeChannel channel;
    data.setRemoteChannel (&channel);

    channel.refusals = 3;
    sendProcessorRequest (data, 1, 5);
    ASSERT_EQ (channel.sent.size(), 1u);
    EXPECT_EQ (channel.sent[0].first, DataInterface::controlCode);
    EXPECT_TRUE (channel.sent[0].second.equals (arrayOf ({ 1, 5 })));

    channel.refusals = 1000;
    sendProcessorRequest (data, 1, 5);
    EXPECT_EQ (channel.refused, 3 + 100);
    EXPECT_EQ (channel.sent.size(), 1u);
    EXPECT_EQ (data.lastKind, -1);   // never handled locally
}
