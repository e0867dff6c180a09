/*
 * Checks the processor's play-head wrapper and its REAPER link. One wrapper stays what getPlayHead
 * returns while forwarding to the host play head last set. Transport calls and the audio-running
 * test reach REAPER's functions only when the host answers the REAPER interface. Vendor-specific
 * VST requests are answered only for some parameters and opcodes. The fixture clears the
 * per-process REAPER table and the fake's call counters before each test, and destroys the product
 * before clearing the table again.
 */
#include "ProcessorFixture.h"

#include "FakeReaperHost.h"
#include "FixedPlayHead.h"
#include "framework/processor/OrvaneAudioPlayHead.h"
#include "framework/processor/ReaperApi.h"

namespace
{
    struct PlayHeadTest : ProcessorFixture
    {
        void SetUp() override    { reaperApi::forgetTable(); FakeReaperCalls::reset(); }
        // The product goes first, so its REAPER holder is released before the table is forgotten
        // for the next test.
        void TearDown() override { product.reset(); reaperApi::forgetTable(); }
    };
}

TEST_F (PlayHeadTest, OneWrapperForwardsToWhicheverHostPlayHeadIsCurrent)
{
    auto* wrapper = product->getPlayHead();
    ASSERT_NE (wrapper, nullptr);
    // Before any host play head is set, the wrapper has no position to report.
    EXPECT_FALSE (wrapper->getPosition().hasValue());

    FixedPlayHead a, b;
    a.samples = 100;
    b.samples = 200;

    product->setPlayHead (&a);
    EXPECT_EQ (product->getPlayHead(), wrapper);
    EXPECT_EQ (*wrapper->getPosition()->getTimeInSamples(), 100);

    product->setPlayHead (&b);
    EXPECT_EQ (*wrapper->getPosition()->getTimeInSamples(), 200);

    // Passing the wrapper back must not make it forward to itself; b stays the current host play
    // head.
    product->setPlayHead (wrapper);   // handing the wrapper back keeps the host's play head
    EXPECT_EQ (*wrapper->getPosition()->getTimeInSamples(), 200);

    product->setPlayHead (nullptr);
    EXPECT_EQ (product->getPlayHead(), wrapper);
    EXPECT_FALSE (wrapper->getPosition().hasValue());
}

TEST_F (PlayHeadTest, WithoutReaperTransportIsInertAndAudioRunningIsThePreparedFlag)
{
    FakeReaperHost notReaper;
    // A host that refuses the REAPER interface, and then a null host, both leave reaperApi null.
    notReaper.answersInterface = false;
    product->setIHostApplication (&notReaper);
    product->setIHostApplication (nullptr);
    product->prepareToPlay (48000.0, 256);

    auto* playHead = product->getPlayHead();
    EXPECT_EQ (product->reaperApi, nullptr);
    // Without REAPER, transport calls reach nothing, and isAudioRunning is simply whether
    // prepareToPlay ran since the last releaseResources.
    EXPECT_FALSE (playHead->canControlTransport());
    playHead->transportPlay (true);
    EXPECT_EQ (FakeReaperCalls::play, 0);
    EXPECT_TRUE (product->isAudioRunning());

    product->releaseResources();
    EXPECT_FALSE (product->isAudioRunning());
}

TEST_F (PlayHeadTest, ReaperDrivesTransportNamesAndTheAudioRunningTest)
{
    FakeReaperHost reaper;
    reaper.functions = FakeReaperCalls::all();
    int take = 0;
    reaper.take = &take;

    product->setIHostApplication (&reaper);
    ASSERT_NE (product->reaperApi, nullptr);
    // Keeping the REAPER interface takes one reference, which is released when the product is
    // destroyed at the end.
    EXPECT_EQ (reaper.references, 1);

    // The cast gives access to the transport methods on the concrete play-head type.
    auto* playHead = static_cast<TestProduct::OrvaneAudioPlayHead*> (product->getPlayHead());
    EXPECT_TRUE (playHead->canControlTransport());
    playHead->transportPlay (true);
    playHead->transportPlay (false);
    playHead->transportRecord (true);
    playHead->transportRewind();
    playHead->setTransportPosition (12.5);
    // Each transport call reaches its fake REAPER function once; setTransportPosition passes 12.5
    // along with a seek request.
    EXPECT_EQ (FakeReaperCalls::play, 1);
    EXPECT_EQ (FakeReaperCalls::stop, 1);
    EXPECT_EQ (FakeReaperCalls::record, 1);
    EXPECT_EQ (FakeReaperCalls::goStart, 1);
    EXPECT_EQ (FakeReaperCalls::cursor, 12.5);
    EXPECT_TRUE (FakeReaperCalls::seek);

    // REAPER's own answer replaces the prepared flag.
    product->prepareToPlay (48000.0, 64);
    // Even after prepareToPlay, the fake reports audio stopped until audioRunning is set.
    EXPECT_FALSE (product->isAudioRunning());
    FakeReaperCalls::audioRunning = 1;
    EXPECT_TRUE (product->isAudioRunning());

    // The derived name takes the take's name once; a later preparation keeps it.
    EXPECT_EQ (product->getInstanceName(), "Test Strip \"Vocal take\" (1)");
    EXPECT_FALSE (product->isInstanceNameDerived());

    product.reset();
    EXPECT_EQ (reaper.references, 0);
}

TEST_F (PlayHeadTest, VendorSpecificRequestsAnswerStepsAndConvertTexts)
{
    // Opcode 8 answers 0xbeef only for the discrete mode and boolean enabled parameters; gain, an
    // index past the parameters and one beyond 32 bits get 0.
    EXPECT_EQ (product->handleVstManufacturerSpecific (8, TestProduct::mode, nullptr, 0.0f), 0xbeef);
    EXPECT_EQ (product->handleVstManufacturerSpecific (8, TestProduct::enabled, nullptr, 0.0f), 0xbeef);
    EXPECT_EQ (product->handleVstManufacturerSpecific (8, TestProduct::gain, nullptr, 0.0f), 0);
    EXPECT_EQ (product->handleVstManufacturerSpecific (8, 1000, nullptr, 0.0f), 0);
    EXPECT_EQ (product->handleVstManufacturerSpecific (8, (juce::pointer_sized_int) 1 << 40, nullptr, 0.0f), 0);

    char buffer[256] = "-6 dB";
    // Opcode 27 converts the text in buffer in place: "-6 dB" on gain's -18 to 18 dB range gives
    // (-6 + 18) / 36 = 0.333333.
    EXPECT_EQ (product->handleVstManufacturerSpecific (27, TestProduct::gain, buffer, 0.0f), 0xbeef);
    EXPECT_STREQ (buffer, "0.333333");

    std::strcpy (buffer, "very loud");
    // Text that does not parse as a number leaves an empty string.
    EXPECT_EQ (product->handleVstManufacturerSpecific (27, TestProduct::gain, buffer, 0.0f), 0xbeef);
    EXPECT_STREQ (buffer, "");

    std::memset (buffer, 'x', sizeof (buffer));   // no terminator: read only within the buffer
    EXPECT_EQ (product->handleVstManufacturerSpecific (27, TestProduct::gain, buffer, 0.0f), 0xbeef);
    EXPECT_EQ (buffer[0], 0);

    // Other opcodes and the can-do request answer 0.
    EXPECT_EQ (product->handleVstManufacturerSpecific (5, 0, nullptr, 0.0f), 0);
    EXPECT_EQ (product->handleVstPluginCanDo (0, 0, nullptr, 0.0f), 0);
}
