// What the output meters read through the processor's data interface, with an editor open (the
// meters are only fed then), on signals whose readings the loudness and true-peak standards fix:
// the processor is set transparent (modules, output limiter, pad and dither off), so the meters
// see the input, delayed.
#include "SignalHelpers.h"
#include "VantelProcessorFixture.h"

#include <functional>
#include <vector>

namespace
{
using testsignals::pi;

/** An editor that only exists: while one is open the processor feeds its meters. It counts
    itself among the processor's live editors, as the product's editor does. */
struct BareEditor : juce::AudioProcessorEditor
{
    explicit BareEditor (OrvaneAudioProcessor& p) : juce::AudioProcessorEditor (p), owner (p)
    {
        ++owner.liveEditors;
        setSize (100, 100);
    }
    ~BareEditor() override { --owner.liveEditors; }
    void paint (juce::Graphics&) override {}

    OrvaneAudioProcessor& owner;
};

/** The product processor with a bare editor. */
struct MeteredProcessor : InspectableVantelProcessor
{
    juce::AudioProcessorEditor* createEditor() override { return new BareEditor (*this); }
    bool hasEditor() const override { return true; }
};

/** One stretch of input: its length, the level of a 997 Hz tone on the left and on the right
    input (dBFS peak; -400 for silence), and whether the peak meters are reset before it. */
struct Stretch
{
    double seconds;
    double leftDb, rightDb;
    bool resetPeaksFirst = false;
};

struct MeterReadings : VantelProcessorFixture
{
    MeterReadings() { openProcessor(); }
    ~MeterReadings() override { closeEditor(); }

    /** A new processor (a meter straight after creation) with an open editor, transparent. */
    void openProcessor (bool monoBus = false)
    {
        closeEditor();
        processor = std::make_unique<MeteredProcessor>();
        if (monoBus)
            processor->setBusesLayout ({ { juce::AudioChannelSet::mono() }, { juce::AudioChannelSet::mono() } });
        processor->createEditorIfNeeded();
        for (int module : { compEnabled, peakLimiterEnabled, hfLimiterEnabled, clipperEnabled })
            set (module, 0.0);
        set (outputLimit, 2.0); // "Off"
        set (outputDrive, 0.0);
        set (autoPad, 0.0);
        set (dithering, 0.0);
        set (meterEnabled, 1.0);
        set (meterVisible, 1.0);
    }

    void closeEditor()
    {
        if (processor == nullptr)
            return;
        // As a host's wrapper does: the processor lets go of the editor, then it is deleted.
        if (auto* editor = processor->getActiveEditor())
        {
            processor->editorBeingDeleted (editor);
            delete editor;
        }
    }

    double read (int id) { return (double) processor->handleParameterRequest (id); }

    /** Runs the stretches through the processor in host blocks, the tone phase-continuous. */
    void play (double rate, const std::vector<Stretch>& stretches)
    {
        const int channels = processor->getTotalNumInputChannels();
        juce::MidiBuffer midi;
        long frame = 0;
        for (const auto& s : stretches)
        {
            if (s.resetPeaksFirst)
            {
                const juce::ScopedLock lock (processor->getCallbackLock());
                processor->handleControlRequest (resetPeaks, {});
            }
            const double gains[] = { std::pow (10.0, s.leftDb / 20.0), std::pow (10.0, s.rightDb / 20.0) };
            for (long left = std::lround (s.seconds * rate); left > 0;)
            {
                const int n = (int) std::min<long> (hostBlock, left);
                juce::AudioBuffer<double> buffer (channels, n);
                for (int i = 0; i < n; ++i)
                {
                    const double tone = std::sin (2.0 * pi * 997.0 / rate * double (frame + i));
                    for (int ch = 0; ch < channels; ++ch)
                        buffer.setSample (ch, i, gains[ch] * tone);
                }
                processor->processBlock (buffer, midi);
                frame += n;
                left -= n;
            }
        }
    }
};

// Ten seconds at -20 dBFS then thirty at -35.69: the quiet blocks lie 0.02 LU above the relative
// gate that their own share of the mean sets, inside the gate's 0.1 LU bin. They count: -25.7 LUFS
// (leaving them out read the loud stretch alone, -20.1).
TEST_F (MeterReadings, IntegratedLoudnessCountsAQuietStretchJustAboveTheGate)
{
    prepare (48000.0, hostBlock);
    play (48000.0, { { 10.0, -20.0, -20.0 }, { 30.0, -35.69, -35.69 } });
    EXPECT_NEAR (read (integratedLoudness), -25.71, 0.05);
}

// A peak reset 20 ms after a loud passage: the true-peak maximum then follows what comes after
// the reset, like the sample-peak maximum (it used to come back from the averaging window).
TEST_F (MeterReadings, APeakResetForgetsTheLoudPassageBeforeIt)
{
    struct Case
    {
        double rate, loudDb, quietDb;
    };
    const Case cases[] = { { 48000.0, -6.0, -20.0 }, { 44100.0, -1.0, -30.0 }, { 96000.0, -6.0, -20.0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.loudDb << " then " << c.quietDb << " at " << c.rate);
        openProcessor();
        prepare (c.rate, hostBlock);
        play (c.rate, { { 0.5, c.loudDb, c.loudDb }, { 0.02, -400.0, -400.0 }, { 0.5, c.quietDb, c.quietDb, true } });
        for (int id : { truePeakMaxLeft, truePeakMaxRight })
            EXPECT_NEAR (read (id), c.quietDb, 0.1) << id;
        EXPECT_NEAR (read (samplePeakMaxLeft), c.quietDb, 0.01);
    }
}

// A -1 dBFS burst in the very first milliseconds after the plug-in is created: the true-peak
// maximum reads it like the sample-peak maximum, on the stereo road (it missed the first 13 to
// 20 ms there) and on a mono bus, in every quality.
TEST_F (MeterReadings, TruePeakMeasuresFromTheFirstSampleAfterCreation)
{
    struct Case
    {
        int quality;
        double rate;
        bool monoBus;
    };
    const Case cases[] = {
        { 1, 48000.0, false }, { 3, 48000.0, false }, { 0, 44100.0, false }, { 2, 96000.0, false },
        { 3, 192000.0, false }, { 1, 44100.0, true }, { 3, 48000.0, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "quality " << c.quality << " at " << c.rate << (c.monoBus ? ", mono bus" : ""));
        openProcessor (c.monoBus);
        set (quality, c.quality);
        prepare (c.rate, hostBlock);
        play (c.rate, { { 0.005, -1.0, -1.0 }, { 0.3, -400.0, -400.0 } });
        EXPECT_NEAR (read (samplePeakMaxLeft), -1.0, 0.02);
        EXPECT_NEAR (read (truePeakMaxLeft), -1.0, 0.1);
        EXPECT_NEAR (read (truePeakMaxRight), -1.0, 0.1);
    }
}

// The loudness meter measures what is output. "Mono" channels on a stereo bus put the left input
// on both outputs, which read as a stereo pair: a -20 dBFS tone reads -20 LUFS there as in
// "Stereo" with the tone on both inputs (it read one channel, 3 LU low). A mono bus has one
// channel: -23 LUFS.
TEST_F (MeterReadings, LoudnessOfTheChannelsThatAreOutput)
{
    struct Case
    {
        const char* name;
        bool monoBus;
        int channelsValue;  // 0 "Mono", 1 "Stereo"
        double rightInputDb;
        double expectedLufs;
        double expectedRightPeakDb;
    };
    const Case cases[] = {
        { "Stereo, same tone both sides", false, 1, -20.0, -20.0, -20.0 },
        { "Mono on a stereo bus", false, 0, -400.0, -20.0, -20.0 },
        { "Mono on a stereo bus, other right input", false, 0, -6.0, -20.0, -20.0 },
        { "mono bus", true, 0, -400.0, -23.01, -160.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        openProcessor (c.monoBus);
        set (channels, c.channelsValue);
        prepare (48000.0, hostBlock);
        play (48000.0, { { 4.0, -20.0, c.rightInputDb } });
        for (int id : { momentaryLoudness, shortTermLoudness, integratedLoudness })
            EXPECT_NEAR (read (id), c.expectedLufs, 0.05) << id;
        EXPECT_NEAR (read (samplePeakMaxRight), c.expectedRightPeakDb, 0.02);
    }
}
} // namespace
