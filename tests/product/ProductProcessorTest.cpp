// The product processor around its engine: when a latency reaches the host, what a preparation
// sets up, what the processing loop does with odd input and the channels setting, and which
// engine value each data id reports.
#include "MeterAnalyserHelpers.h"
#include "VantelProcessorFixture.h"

#include "framework/params/ConfigFile.h"
#include "framework/params/SettingsStore.h"
#include "framework/processor/ReaperApi.h"
#include "tests/support/CpuTime.h"
#include "tests/support/MadeByWrapper.h"
#include "tests/processor/FakeReaperHost.h"

#include <limits>
#include <tuple>
#include <vector>

namespace
{
/** 20·log10(x) as the meters show it; -160 below 1e-8. */
double peakDb (double x)
{
    // Example: 0.5 gives about -6.02 dB, and 1e-9 falls under the floor and gives -160.
    return x < 1e-8 ? -160.0 : 20.0 * std::log10 (x);
}

/** A loudness from a mean square; -160 below 1e-8. */
double loudness (double x)
{
    // A power of 1.0 gives exactly -0.647763, which the momentary case below expects; 0.1 gives
    // about -10.65.
    return x < 1e-8 ? -160.0 : 10.0 * std::log10 (x) - 0.647763;
}

/** A stereo test signal: two sines of different pitch, `frames` long, starting at `start`. */
juce::AudioBuffer<double> programme (int frames, int start = 0)
{
    juce::AudioBuffer<double> buffer (2, frames);
    for (int i = 0; i < frames; ++i)
    {
        // The channels differ in amplitude, pitch and phase, so a swapped or copied channel shows
        // in the output; start continues the phase, so programme (100, 100) carries on where
        // programme (100, 0) stopped.
        buffer.setSample (0, i, 0.4 * std::sin (0.031 * (start + i)));
        buffer.setSample (1, i, 0.3 * std::sin (0.017 * (start + i) + 1.0));
    }
    return buffer;
}

double number (const juce::var& v, int index)
{
    // Reads one element of an array var as a double; callers pass a var holding an array.
    return (double) (*v.getArray())[index];
}
} // namespace

//==================================================================================================
// Latency: reported at once when the processor is not prepared, held back while audio runs.

using ProductLatency = VantelProcessorFixture;

TEST_F (ProductLatency, AQualityChangeWhileNotPreparedIsReportedAtOnce)
{
    // Quality 3 is the low-latency setting, and with no preparation yet the new latency reaches
    // the host at once.
    set (quality, 3);

    ASSERT_EQ (engine().quality, 3);
    EXPECT_TRUE (engine().lowLatency);
    // The engine's latency, the host-reported latency and the latest stored latency all agree,
    // with nothing left pending.
    EXPECT_EQ (processor->getCurrentLatency(), (int) engine().latency());
    EXPECT_EQ (processor->getLatencySamples(), processor->getCurrentLatency());
    EXPECT_EQ (processor->latestLatency.load(), processor->getCurrentLatency());
    EXPECT_FALSE (processor->latencyChangePending.load());

    // After the host released the processor the same holds.
    prepare (48000.0);
    // Releasing the resources makes the processor unprepared again, so the switch to quality 1 is
    // reported at once with the engine's fixed latency.
    processor->releaseResources();
    set (quality, 1);
    EXPECT_EQ (processor->getLatencySamples(), (int) engine().fixedLatency);
    EXPECT_FALSE (processor->latencyChangePending.load());
}

TEST_F (ProductLatency, AQualityChangeDuringPlaybackWaitsForTheNextPreparation)
{
    prepare (48000.0);
    const int fixed = processor->getLatencySamples();
    ASSERT_EQ (fixed, (int) engine().fixedLatency);

    // While prepared the new value is only stored: the host keeps the fixed latency, latestLatency
    // holds the low one and the pending flag is set.
    set (quality, 3);
    const int lowLatency = (int) engine().latency();
    ASSERT_NE (lowLatency, fixed);
    EXPECT_EQ (processor->getLatencySamples(), fixed);
    EXPECT_EQ (processor->latestLatency.load(), lowLatency);
    EXPECT_TRUE (processor->latencyChangePending.load());

    // The next preparation hands the stored latency to the host.
    prepare (48000.0);
    EXPECT_EQ (processor->getLatencySamples(), lowLatency);
}

TEST_F (ProductLatency, SwitchingAmongEcoPreciseAndInsaneNeverChangesTheLatency)
{
    for (double rate : { 44100.0, 96000.0, 192000.0 })
    {
        prepare (rate);
        const int fixed = processor->getLatencySamples();
        // Clears what the previous rate's preparation may have left, so the checks below see only
        // these quality changes.
        processor->latestLatency = fixed;
        processor->latencyChangePending = false;

        // Qualities 0, 2 and 1 share the fixed latency, so none of them has anything to report or
        // hold back.
        for (int q : { 0, 2, 1 })
        {
            set (quality, q);
            ASSERT_EQ (engine().quality, q);
            EXPECT_EQ (processor->getCurrentLatency(), fixed) << rate << " " << q;
            EXPECT_EQ (processor->getLatencySamples(), fixed) << rate << " " << q;
            EXPECT_EQ (processor->latestLatency.load(), fixed);
            EXPECT_FALSE (processor->latencyChangePending.load()) << rate << " " << q;
        }
        // The tail is the latency in seconds: at 96000 Hz a latency of 960 samples would give 0.01
        // s.
        EXPECT_DOUBLE_EQ (processor->getTailLengthSeconds(), fixed / rate);
    }

    // An unchanged latency leaves a pending report pending.
    processor->latencyChangePending = true;
    // Quality 0 gives the same latency, so the flag is neither set nor cleared.
    set (quality, 0);
    EXPECT_TRUE (processor->latencyChangePending.load());
}

TEST_F (ProductLatency, UnderLv2TheNewLatencyIsReportedAtOnceWhileAudioRuns)
{
    // The processor is rebuilt the way the LV2 wrapper builds it.
    processor = makeAsWrapperMakesIt<InspectableVantelProcessor> (juce::AudioProcessor::wrapperType_LV2);

    prepare (48000.0);
    set (quality, 3);
    // Although the processor is prepared, the low latency is reported at once and nothing is held.
    EXPECT_EQ (processor->getLatencySamples(), (int) engine().latency());
    EXPECT_FALSE (processor->latencyChangePending.load());
}

TEST_F (ProductLatency, UnderReaperItsTransportDecidesWhetherAudioRuns)
{
    // Clears the cached function table and the fake's recorded state so nothing carries over from
    // another test.
    reaperApi::forgetTable();
    FakeReaperCalls::reset();
    FakeReaperHost host;
    host.functions = FakeReaperCalls::all();
    // The fake host hands out all its functions, through which the processor obtains its host API
    // object.
    processor->setVst3HostContext (&host);
    ASSERT_NE (processor->reaperApi, nullptr);
    prepare (48000.0);
    const int fixed = processor->getLatencySamples();

    // Prepared, but REAPER's transport is stopped: reported at once.
    FakeReaperCalls::audioRunning = 0;
    // The host API's audio-running flag is 0, so the change counts as made while stopped.
    set (quality, 3);
    const int lowLatency = (int) engine().latency();
    EXPECT_EQ (processor->getLatencySamples(), lowLatency);
    EXPECT_FALSE (processor->latencyChangePending.load());

    // Playing: held back for the next preparation.
    FakeReaperCalls::audioRunning = 1;
    // With the flag at 1 the return to quality 1 is held back: the host keeps the low latency and
    // latestLatency holds the fixed one.
    set (quality, 1);
    EXPECT_EQ (processor->getLatencySamples(), lowLatency);
    EXPECT_EQ (processor->latestLatency.load(), fixed);
    EXPECT_TRUE (processor->latencyChangePending.load());

    // The processor is destroyed before the function table is cleared, and the table is cleared so
    // later tests start without it.
    processor.reset();
    reaperApi::forgetTable();
}

TEST_F (ProductLatency, TheTailIsTheLatencyAtTheRateAlsoBeforeAnyPreparation)
{
    // Before any preparation the tail uses 44100 Hz as the rate.
    EXPECT_DOUBLE_EQ (processor->getTailLengthSeconds(), processor->getCurrentLatency() / 44100.0);
    prepare (88200.0);
    EXPECT_DOUBLE_EQ (processor->getTailLengthSeconds(), processor->getLatencySamples() / 88200.0);
}

//==================================================================================================
// Preparation.

using ProductPreparation = VantelProcessorFixture;

TEST_F (ProductPreparation, OfflineRenderingWithHighestQualityRunsInsaneForThatPreparationOnly)
{
    // The setting must be written successfully for the override to apply.
    ASSERT_TRUE (processor->stateController.writeSetting ("rendering", "always_highest_quality", "yes"));
    processor->setNonRealtime (true);
    prepare (44100.0);
    // Offline, the engine runs quality 2 with oversampling 8 while the quality parameter still
    // reads 1; the override never touches the parameter.
    EXPECT_EQ (engine().quality, 2);
    EXPECT_EQ (engine().oversampling, 8u);
    EXPECT_EQ (param (quality).getIntValue(), 1);

    processor->setNonRealtime (false);
    // Back in real time, the next preparation returns to the parameter's quality 1 and
    // oversampling 4.
    prepare (44100.0);
    EXPECT_EQ (engine().quality, 1);
    EXPECT_EQ (engine().oversampling, 4u);
}

TEST_F (ProductPreparation, TheStateHookRestoresTheAutoPadPeakOrZeroWithoutOne)
{
    juce::MemoryBlock state;
    // The state is captured before the pad has stored any peak.
    processor->getStateInformation (state);

    // Nothing stored yet: the peak reads 0.
    engineForPlanting().outputStage.padSignalPeak = 0.5;
    processor->setStateInformation (state.getData(), (int) state.getSize());
    // The planted 0.5 is replaced with 0, as no peak was stored.
    EXPECT_EQ (engine().outputStage.padSignalPeak, 0.0);

    // Switched on after silence, the pad stores a peak of 1.0 for the hook.
    prepare();
    set (autoPad, 1);
    ASSERT_EQ (engine().outputStage.padSignalPeak, 1.0);
    engineForPlanting().outputStage.padSignalPeak = 0.5;
    processor->setStateInformation (state.getData(), (int) state.getSize());
    // The same block, saved before the pad ran, now restores 1.0 rather than the planted 0.5, so
    // the value comes from what the pad stored and not from the block.
    EXPECT_EQ (engine().outputStage.padSignalPeak, 1.0);
}

TEST_F (ProductPreparation, OnlyMonoToMonoAndStereoToStereoAreAccepted)
{
    using Set = juce::AudioChannelSet;
    struct Case { Set in, out; bool accepted; };
    // Only matching mono or stereo pairs are accepted; a mismatched pair, a disabled input and 5.1
    // on both sides are refused.
    const Case cases[] = {
        { Set::mono(), Set::mono(), true },         { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), false },      { Set::stereo(), Set::mono(), false },
        { Set::disabled(), Set::stereo(), false },  { Set::create5point1(), Set::create5point1(), false },
    };
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (processor->isBusesLayoutSupported (layout), c.accepted) << c.in.getDescription() << " / " << c.out.getDescription();
    }

    // Stereo to stereo gives the base id, mono to mono one more, stereo into mono one less, and
    // the last argument set to true gives another id.
    EXPECT_EQ (processor->getAAXPluginIDForMainBusConfig (Set::stereo(), Set::stereo(), false), 0x6A636161);
    EXPECT_EQ (processor->getAAXPluginIDForMainBusConfig (Set::mono(), Set::mono(), false), 0x6A636161 + 1);
    EXPECT_EQ (processor->getAAXPluginIDForMainBusConfig (Set::stereo(), Set::mono(), false), 0x6A636161 - 1);
    EXPECT_EQ (processor->getAAXPluginIDForMainBusConfig (Set::stereo(), Set::stereo(), true), 0x6A796161);
}

TEST_F (ProductPreparation, AMonoMainBusIsFoundAtPreparation)
{
    ASSERT_TRUE (processor->setBusesLayout ({ { juce::AudioChannelSet::mono() }, { juce::AudioChannelSet::mono() } }));
    prepare();
    // Both the mono-bus and the mono-processing flag are set during preparation from the mono
    // layout.
    EXPECT_TRUE ((bool) processor->handleParameterRequest (monoBus));
    EXPECT_TRUE ((bool) processor->handleParameterRequest (monoProcessing));

    ASSERT_TRUE (processor->setBusesLayout ({ { juce::AudioChannelSet::stereo() }, { juce::AudioChannelSet::stereo() } }));
    // Preparing again with a stereo layout clears both flags.
    prepare();
    EXPECT_FALSE ((bool) processor->handleParameterRequest (monoBus));
    EXPECT_FALSE ((bool) processor->handleParameterRequest (monoProcessing));
}

//==================================================================================================
// The processing loop.

using ProductProcessing = VantelProcessorFixture;

TEST_F (ProductProcessing, AnOutOfRangeStereoSampleSilencesExactlyItsSubBlock)
{
    // Frame 40 lies in the second sub-block of 32 frames (32 to 63) of a 100-frame block.
    constexpr int badFrame = 40;
    // The limit lies between 99999, which passes, and 100000, which does not; NaN and infinity are
    // silenced as well.
    struct Case { double value; bool silenced; };
    const Case cases[] = {
        { 100000.0, true }, { -100000.0, true }, { std::numeric_limits<double>::quiet_NaN(), true },
        { std::numeric_limits<double>::infinity(), true }, { 99999.0, false },
    };

    for (const auto& c : cases)
    {
        // Two fresh processors get the same programme; the reference's input is zeroed where the
        // tested one should silence, so exact equality shows the silencing touched that sub-block
        // and nothing else.
        OrvaneVantelAudioProcessor tested, reference;
        tested.prepareToPlay (44100.0, 100);
        reference.prepareToPlay (44100.0, 100);
        juce::MidiBuffer midi;
        bool same = true;
        for (int block = 0; block < 40; ++block)
        {
            auto a = programme (100, block * 100);
            auto b = programme (100, block * 100);
            if (block == 1)
            {
                // Only the right channel of frame 40 gets the value, yet the reference is zeroed
                // in both channels, so one bad sample silences the whole stereo sub-block.
                a.setSample (1, badFrame, c.value);
                if (c.silenced)
                    for (int ch = 0; ch < 2; ++ch)
                        for (int i = 32; i < 64; ++i)
                            b.setSample (ch, i, 0.0);
            }
            tested.processBlock (a, midi);
            reference.processBlock (b, midi);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 100; ++i)
                {
                    // Every output sample must stay finite, NaN and infinity inputs included.
                    ASSERT_TRUE (std::isfinite (a.getSample (ch, i))) << c.value;
                    // Equality is tracked over all 40 blocks, not only the one that held the bad
                    // sample.
                    same = same && a.getSample (ch, i) == b.getSample (ch, i);
                }
        }
        // For 99999 the large sample is processed, so the outputs must differ from the unzeroed
        // reference.
        EXPECT_EQ (same, c.silenced) << c.value;
    }
}

TEST_F (ProductProcessing, ChannelsMonoProcessesTheLeftInputIntoBothOutputs)
{
    prepare (44100.0, 256);
    // Channels value 0 is the mono setting.
    set (channels, 0);

    OrvaneVantelAudioProcessor other;
    other.prepareToPlay (44100.0, 256);
    // The second processor gets the same setting through its parameter manager.
    other.stateController.paramManager->get (channels)->setPlainValue (true, 0.0);

    juce::MidiBuffer midi;
    for (int block = 0; block < 20; ++block)
    {
        auto a = programme (256, block * 256);
        auto b = programme (256, block * 256);
        for (int i = 0; i < 256; ++i)
            b.setSample (1, i, 0.7 * std::cos (0.05 * (block * 256 + i)));  // another right input
        processor->processBlock (a, midi);
        other.processBlock (b, midi);
        for (int i = 0; i < 256; ++i)
        {
            // Left and right outputs are identical.
            ASSERT_EQ (a.getSample (0, i), a.getSample (1, i)) << block << ":" << i;
            // The left output matches that of the processor fed a different right input, so the
            // right input plays no part.
            ASSERT_EQ (a.getSample (0, i), b.getSample (0, i)) << block << ":" << i;
        }
    }
    EXPECT_TRUE ((bool) processor->handleParameterRequest (monoProcessing));

    set (channels, 1);
    auto c = programme (64);
    processor->processBlock (c, midi);
    // The flag turns off once a block has been processed with the new setting.
    EXPECT_FALSE ((bool) processor->handleParameterRequest (monoProcessing));
}

TEST_F (ProductProcessing, TheHostBypassOfTheLastCallIsReported)
{
    prepare (44100.0, 64);
    juce::MidiBuffer midi;
    auto buffer = programme (64);
    processor->processBlockBypassed (buffer, midi);
    EXPECT_TRUE ((bool) processor->handleParameterRequest (hostBypass));
    processor->processBlock (buffer, midi);
    // The flag follows the most recent call: a normal block clears what the bypassed one set.
    EXPECT_FALSE ((bool) processor->handleParameterRequest (hostBypass));
}

//==================================================================================================
// The data interface.

using ProductData = VantelProcessorFixture;

TEST_F (ProductData, LevelIdsReadTheirAnalyserValuesInDecibels)
{
    prepare();
    // The probe gives write access to the analyser's internal values, which are planted here
    // instead of produced by audio.
    const auto a = metertests::probe (engineForPlanting().analyser);
    a.peakAverage() = { 1.0, 0.5 };
    a.peakMax() = { 0.25, 0.125 };
    a.truePeakAverage() = { 2.0, 1e-9 };
    a.truePeakMax() = { 0.1, 0.2 };
    a.momentaryPower() = 1.0;
    a.momentaryMaxPower() = 0.1;
    a.shortTermPower() = 1e-9;
    a.shortTermMaxPower() = 10.0;

    struct Case { int id; double expected; };
    // A peak of 1.0 reads 0 dB, true-peak and short-term values of 1e-9 fall to the -160 floor,
    // and a power of 1.0 reads -0.647763.
    const Case cases[] = {
        { samplePeakLeft, 0.0 },                   { samplePeakRight, peakDb (0.5) },
        { samplePeakMaxLeft, peakDb (0.25) },      { samplePeakMaxRight, peakDb (0.125) },
        { truePeakLeft, peakDb (2.0) },            { truePeakRight, -160.0 },
        { truePeakMaxLeft, peakDb (0.1) },         { truePeakMaxRight, peakDb (0.2) },
        { momentaryLoudness, -0.647763 },          { momentaryLoudnessMax, loudness (0.1) },
        { shortTermLoudness, -160.0 },             { shortTermLoudnessMax, loudness (10.0) },
    };
    for (const auto& c : cases)
        EXPECT_NEAR ((double) processor->handleParameterRequest (c.id), c.expected, 1e-12) << "id " << c.id;
}

TEST_F (ProductData, GainReductionsComeInModuleOrderThenTheOutputLimiters)
{
    prepare();
    auto& e = engineForPlanting();
    for (int slot = 0; slot < 4; ++slot)
        for (int lane = 0; lane < 2; ++lane)
        {
            // Module meters get values 0.1 to 0.8 and ranges 2 to 5 in slot order.
            e.chain.modules[slot].gainReductionMeters[lane].value = 0.1 * (2 * slot + lane + 1);
            e.chain.modules[slot].gainReductionMeters[lane].range = 2.0 + slot;
        }
    e.outputLimiters[0].meterValue = 0.25;
    e.outputLimiters[0].meterRange = 12.0;
    e.outputLimiters[1].meterValue = 0.75;
    e.outputLimiters[1].meterRange = 24.0;

    const auto values = processor->handleParameterRequest (gainReduction);
    ASSERT_TRUE (values.isArray());
    // Ten values: two lanes for each of the four module slots, then one per output limiter.
    ASSERT_EQ (values.size(), 10);
    for (int slot = 0; slot < 4; ++slot)
        for (int lane = 0; lane < 2; ++lane)
        {
            const double m = 0.1 * (2 * slot + lane + 1), s = 2.0 + slot;
            // Each value is meter times range minus range: slot 0, lane 0 gives 0.1 × 2 - 2 =
            // -1.8.
            EXPECT_DOUBLE_EQ (number (values, 2 * slot + lane), m * s - s) << slot << " " << lane;
        }
    // The same formula for the limiters: 0.25 × 12 - 12 = -9 and 0.75 × 24 - 24 = -6.
    EXPECT_DOUBLE_EQ (number (values, 8), 0.25 * 12.0 - 12.0);
    EXPECT_DOUBLE_EQ (number (values, 9), 0.75 * 24.0 - 24.0);
}

TEST_F (ProductData, DetectorLevelsOverIndicatorAndFlags)
{
    prepare();
    auto& e = engineForPlanting();

    // The compressor's level of its mode ("Zirra" by default), the stereo peak limiter's block
    // level raised by 1.259599 dB, the HF limiter's level and that of the clipper the quality
    // runs ("Precise": the one without its own oversampling).
    e.chain.compressors[0].zirra.displayLevelDb = -7.0;
    e.chain.peakLimiter.levelDb = -3.0;
    e.chain.channelPeakLimiter.levelDetector.levelDb = -9.0;
    e.chain.hfLimiter.detectorLevel.levelDb = -11.0;
    e.chain.channelHfLimiter.detectorLevel.levelDb = -13.0;
    e.chain.clipperPlain.detectorLevel.levelDb = -2.0;
    e.chain.clipperOversampled.detectorLevel.levelDb = -4.0;
    e.chain.channelClipperPlain.detectorLevel.levelDb = -5.0;
    e.chain.channelClipperOversampled.detectorLevel.levelDb = -6.0;
    // Per-channel processing off: the stereo modules are read.
    e.chain.perChannelActive = false;
    auto levels = processor->handleParameterRequest (moduleDetectorLevels);
    // Four levels: compressor, peak limiter, HF limiter, clipper.
    ASSERT_EQ (levels.size(), 4);
    EXPECT_EQ (number (levels, 0), -7.0);
    EXPECT_DOUBLE_EQ (number (levels, 1), -3.0 + 1.259599);
    EXPECT_EQ (number (levels, 2), -11.0);
    // At quality 1 the plain clipper's -2 is read, not the oversampled -4.
    EXPECT_EQ (number (levels, 3), -2.0);

    // "Broadcast" reads its band detector 3.08 dB higher; the one-channel road its own modules.
    e.chain.compressors[0].mode = 4;
    e.chain.compressors[0].broadcast.detector.levelDb = -20.0;
    e.chain.perChannelActive = true;
    levels = processor->handleParameterRequest (moduleDetectorLevels);
    // The compressor is read from compressors[0] in both cases; the other three now come from the
    // one-channel modules.
    EXPECT_DOUBLE_EQ (number (levels, 0), -20.0 + 3.08);
    EXPECT_DOUBLE_EQ (number (levels, 1), -9.0 + 1.259599);
    EXPECT_EQ (number (levels, 2), -13.0);
    EXPECT_EQ (number (levels, 3), -5.0);

    // "Eco" and "Insane" run the clippers with their own oversampling.
    for (const auto& [q, perChannel, clipperDb] : { std::tuple { 0, false, -4.0 }, { 2, true, -6.0 }, { 3, false, -2.0 } })
    {
        // Quality 0 reads the stereo oversampled clipper (-4), quality 2 with per-channel on the
        // one-channel oversampled clipper (-6), and quality 3 the plain clipper (-2), as quality 1
        // does.
        e.chain.quality = q;
        e.chain.perChannelActive = perChannel;
        EXPECT_EQ (number (processor->handleParameterRequest (moduleDetectorLevels), 3), clipperDb) << q;
    }
    // Restores quality 1 for the checks that follow.
    e.chain.quality = 1;

    for (int side = 0; side < 2; ++side)
    {
        e.outputLimiters[0].overFlag = side == 0;
        e.outputLimiters[1].overFlag = side == 1;
        // Either limiter's flag alone is enough to report an over.
        EXPECT_TRUE ((bool) processor->handleParameterRequest (outputOver)) << side;
    }
    e.outputLimiters[1].overFlag = false;
    // With both flags clear no over is reported.
    EXPECT_FALSE ((bool) processor->handleParameterRequest (outputOver));

    EXPECT_FALSE ((bool) processor->handleParameterRequest (engineLowLatency));
    set (quality, 3);
    // The low-latency flag follows the quality parameter: of the values set here only 3 turns it
    // on.
    EXPECT_TRUE ((bool) processor->handleParameterRequest (engineLowLatency));

    for (int id : { -1, 22, 42 })
        EXPECT_TRUE (processor->handleParameterRequest (id).isVoid()) << id;
}

TEST_F (ProductData, ThePeakResetLeavesLoudnessAloneAndTheLoudnessResetLeavesPeaks)
{
    prepare();
    const auto a = metertests::probe (engineForPlanting().analyser);
    // Puts every peak, hold and power at 0.5 and the hold counters at 0, so each reset shows
    // against planted values.
    const auto plant = [&a]
    {
        a.peakAverage() = a.peakHold() = a.peakMax() = { 0.5, 0.5 };
        a.truePeakAverage() = a.truePeakHold() = a.truePeakMax() = { 0.5, 0.5 };
        a.peakHoldCounter() = a.truePeakHoldCounter() = { 0, 0 };
        a.momentaryPower() = a.momentaryMaxPower() = a.shortTermPower() = a.shortTermMaxPower() = 0.5;
    };

    plant();
    processor->handleControlRequest (resetPeaks, {});
    // The peak ids from samplePeakLeft to truePeakMaxRight are read as one run of consecutive ids.
    for (int id = samplePeakLeft; id <= truePeakMaxRight; ++id)
        EXPECT_EQ ((double) processor->handleParameterRequest (id), -160.0) << id;
    // The hold counters restart at their full hold length.
    EXPECT_EQ (a.peakHoldCounter().left, a.peakHoldLength());
    EXPECT_EQ (a.truePeakHoldCounter().right, a.truePeakHoldLength());
    // The loudness maximum survives the peak reset.
    EXPECT_NEAR ((double) processor->handleParameterRequest (momentaryLoudnessMax), loudness (0.5), 1e-12);

    plant();
    processor->handleControlRequest (resetLoudness, {});
    for (int id = momentaryLoudness; id <= integratedLoudness; ++id)
        EXPECT_EQ ((double) processor->handleParameterRequest (id), -160.0) << id;
    const auto range = processor->handleParameterRequest (loudnessRange);
    // After the loudness reset the range reads -180 and 0.
    EXPECT_EQ (number (range, 0), -180.0);
    EXPECT_EQ (number (range, 1), 0.0);
    const auto histogram = processor->handleParameterRequest (loudnessHistogram);
    // The histogram has 91 bins, all emptied.
    ASSERT_EQ (histogram.size(), 91);
    for (int i = 0; i < 91; ++i)
        EXPECT_EQ (number (histogram, i), 0.0);
    // The peak maximum survives the loudness reset.
    EXPECT_EQ ((double) processor->handleParameterRequest (samplePeakMaxLeft), peakDb (0.5));

    // Other kinds do nothing.
    processor->handleControlRequest (2, {});
    processor->handleControlRequest (-1, {});
    // Kinds 2 and -1 leave the planted peak maximum as it was.
    EXPECT_EQ ((double) processor->handleParameterRequest (samplePeakMaxLeft), peakDb (0.5));
}

TEST (ProductProcessorBesideAHostileFile, ConstructsWithinASecondAndLeavesTheFileAsItWas)
{
    // A product file as an older release left it after a hostile update reply: a user preset,
    // then 2.6 M quotes stored as entities, just under the size limit. JUCE's parser took 26
    // minutes over it, in every construction of the processor.
    TempConfigHome home;
    const auto file = home.makerFile ("QVZ Vantel.conf");
    // The folder must exist before the file can be written into it.
    ASSERT_TRUE (home.makerFolder().createDirectory());
    // The file holds one preset and an attribute whose value is 2.6 million "&quot;" references.
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Orvane>\r\n  <presets>\r\n"
                       "    <preset _No_=\"1000\" _Name_=\"Mine\" compThreshold=\"-12.0\"/>\r\n  </presets>\r\n"
                       "  <last_update_check version=\"2.";
    // 2.6 million references of 6 bytes each make 15.6 million bytes, just under the 16 MiB
    // reserved.
    text.reserve (16 << 20);
    for (int i = 0; i < 2600000; ++i)
        text += "&quot;";
    text += "\"/>\r\n</Orvane>\r\n";
    // The file stays under the size limit, so the size check alone cannot be what turns it away.
    ASSERT_LT ((juce::int64) text.size(), ConfigFile::maxFileSize);
    ASSERT_TRUE (file.replaceWithData (text.data(), text.size()));

    // The work the constructing thread does, not the wall-clock time a loaded machine gives it.
    const auto start = cpu_time::threadMs();
    auto processor = std::make_unique<OrvaneVantelAudioProcessor>();
    EXPECT_LT (cpu_time::threadMs() - start, cpu_time::bound (1000.0));

    // It runs on its defaults and says why; the file is the user's to repair.
    EXPECT_TRUE (SettingsStore::getLoadProblem().contains ("QVZ Vantel.conf cannot be read: its attribute values hold too many "
                                                           "character references"));
    // Preparing and destroying the processor must not rewrite the file either.
    processor->prepareToPlay (44100.0, 512);
    processor.reset();

    juce::MemoryBlock after;
    ASSERT_TRUE (file.loadFileAsData (after));
    // The bytes on disk must equal those written, byte for byte.
    EXPECT_TRUE (after.matches (text.data(), text.size()));
}
