/*
 * Checks how REAPER extensions are found and resolved from a host. A holder is kept only when the
 * host offers the presence function, and the process-wide function table is resolved from the
 * first REAPER host alone. Entries the host lacks stay null, an empty resolver throws, and the
 * VST2 path resolves functions and parent objects through the host callback. Each test forgets the
 * table first, so which host resolves it is under the test's control.
 */
#include "framework/processor/ReaperApi.h"
#include "framework/processor/ReaperExtensions.h"

#include "FakeReaperHost.h"

#include <gtest/gtest.h>

namespace
{
    /** Every test starts from a process in which the table was never resolved. */
    struct ReaperExtensionsTest : ::testing::Test
    {
        void SetUp() override    { reaperApi::forgetTable(); FakeReaperCalls::reset(); }
        void TearDown() override { reaperApi::forgetTable(); }
    };

    // Queries the fake host for the REAPER interface as a VST3 plug-in would; obj stays null if
    // the host does not set it.
    IReaperHostApplication* queryReaper (FakeReaperHost& host)
    {
        void* obj = nullptr;
        host.queryInterface (IReaperHostApplication::interfaceId(), &obj);
        return static_cast<IReaperHostApplication*> (obj);
    }
}

TEST_F (ReaperExtensionsTest, HostWithoutPresenceFunctionKeepsNoHolderAndReleasesOnce)
{
    FakeReaperHost host;
    host.functions = FakeReaperCalls::all();
    // Without GetCursorPosition the host is not treated as REAPER.
    host.functions.erase ("GetCursorPosition");

    auto kept = juce::ReaperExtensions::keepIfReaper (juce::ReaperExtensions::forVst3 (queryReaper (host)));

    EXPECT_EQ (kept, nullptr);
    // The reference taken by the query is released when no holder is kept, so the count returns to
    // zero.
    EXPECT_EQ (host.references, 0);
    // The table is still resolved from this host, although no holder remains to use it.
    EXPECT_TRUE (reaperApi::tableResolved);
    EXPECT_NE (reaperApi::OnPlayButton, nullptr);   // resolved anyway, but never used without a holder
}

TEST_F (ReaperExtensionsTest, TableIsResolvedOncePerProcess)
{
    FakeReaperHost first, second;
    first.functions = second.functions = FakeReaperCalls::all();

    auto a = juce::ReaperExtensions::keepIfReaper (juce::ReaperExtensions::forVst3 (queryReaper (first)));
    auto b = juce::ReaperExtensions::keepIfReaper (juce::ReaperExtensions::forVst3 (queryReaper (second)));

    ASSERT_NE (a, nullptr);
    ASSERT_NE (b, nullptr);
    EXPECT_GT (first.lookups, 0);
    // The second host is never asked for functions, because the table resolved from the first host
    // is reused.
    EXPECT_EQ (second.lookups, 0);
    EXPECT_EQ (first.references, 1);

    // Resetting the first holder releases its one reference.
    a.reset();
    EXPECT_EQ (first.references, 0);
}

TEST_F (ReaperExtensionsTest, EntriesTheHostLacksStayEmpty)
{
    FakeReaperHost host;
    // Only the presence function is offered, so a holder is kept while every other entry stays
    // null.
    host.functions = { { "GetCursorPosition", reinterpret_cast<void*> (&FakeReaperCalls::getCursorPosition) } };

    auto kept = juce::ReaperExtensions::keepIfReaper (juce::ReaperExtensions::forVst3 (queryReaper (host)));
    ASSERT_NE (kept, nullptr);
    EXPECT_EQ (reaperApi::Audio_IsRunning, nullptr);
    EXPECT_EQ (reaperApi::SetEditCurPos, nullptr);
}

TEST_F (ReaperExtensionsTest, EmptyResolverThrows)
{
    // performInit calls its resolver, so an empty std::function throws bad_function_call.
    EXPECT_THROW (juce::ReaperExtensions::Native::performInit ({}), std::bad_function_call);
}

namespace
{
    // Acts as a VST2 host callback: it records the last effect, index and value, and answers only
    // the opcode and indices the test uses, returning 0 otherwise.
    struct Vst2Log
    {
        static inline void* lastEffect = nullptr;
        static inline juce::int32 lastIndex = 0;
        static inline juce::pointer_sized_int lastValue = 0;
        static inline int track = 7;

        static juce::pointer_sized_int callback (void* effect, juce::int32 opcode, juce::int32 index,
                                                 juce::pointer_sized_int value, void* ptr, float)
        {
            lastEffect = effect;
            lastIndex = index;
            lastValue = value;

            if (opcode != (juce::int32) 0xdeadbeef)
                return 0;

            // Function lookups carry the name in ptr; only GetCursorPosition resolves.
            if (index == (juce::int32) 0xdeadf00d && std::strcmp ((const char*) ptr, "GetCursorPosition") == 0)
                return (juce::pointer_sized_int) &FakeReaperCalls::getCursorPosition;

            // A parent query with value 1 returns the address of track.
            if (index == (juce::int32) 0xdeadf00e && value == 1)
                return (juce::pointer_sized_int) &track;

            return 0;
        }
    };
}

TEST_F (ReaperExtensionsTest, Vst2HolderResolvesAndQueriesParentsThroughTheCallback)
{
    int effect = 0;
    auto kept = juce::ReaperExtensions::keepIfReaper (juce::ReaperExtensions::forVst2 (&Vst2Log::callback, &effect));
    ASSERT_NE (kept, nullptr);

    // trackParent reaches the callback as value 1 with the effect pointer given to forVst2;
    // takeParent does not match, so the callback returns 0 and the result is null.
    EXPECT_EQ (kept->getParent (juce::ReaperExtensions::trackParent), &Vst2Log::track);
    EXPECT_EQ (Vst2Log::lastEffect, &effect);
    EXPECT_EQ (Vst2Log::lastIndex, (juce::int32) 0xdeadf00e);
    EXPECT_EQ (kept->getParent (juce::ReaperExtensions::takeParent), nullptr);
}
