// The engine tests drive a bare engine through tests/support/EngineHelpers.h: its "Default"
// settings and its loop over the engine's bus step. Here they meet the product itself: the same
// input must come out bit for bit as the product gives it with the factory preset "Default" from
// its document, so the helpers cannot drift from what users hear.
#include "EngineHelpers.h"
#include "SignalHelpers.h"
#include "VantelProcessorFixture.h"

#include <cstring>

using namespace testsignals;

namespace
{
/** The product's output for `left`/`right` (one channel when `monoBus`), in host blocks. */
std::vector<std::vector<double>> productOutput (int32_t quality, double rate, bool monoBus,
                                                const std::vector<double>& left, const std::vector<double>& right)
{
    constexpr int hostBlock = 512;
    OrvaneVantelAudioProcessor processor;   // built on the factory preset "Default"
    const auto set = monoBus ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    EXPECT_TRUE (processor.setBusesLayout ({ { set }, { set } }));
    processor.stateController.paramManager->get (VantelParamIndex::quality)->setPlainValue (true, quality);
    processor.prepareToPlay (rate, hostBlock);

    const int channels = monoBus ? 1 : 2;
    const int frames = (int) left.size();
    juce::AudioBuffer<double> buffer (channels, frames);
    std::copy (left.begin(), left.end(), buffer.getWritePointer (0));
    if (! monoBus)
        std::copy (right.begin(), right.end(), buffer.getWritePointer (1));

    juce::MidiBuffer midi;
    for (int start = 0; start < frames; start += hostBlock)
    {
        juce::AudioBuffer<double> block (buffer.getArrayOfWritePointers(), channels, start, std::min (hostBlock, frames - start));
        processor.processBlock (block, midi);
    }

    std::vector<std::vector<double>> out;
    for (int c = 0; c < channels; ++c)
        out.emplace_back (buffer.getReadPointer (c), buffer.getReadPointer (c) + frames);
    return out;
}

bool sameBits (const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (double)) == 0;
}
} // namespace

TEST (EngineHelpersMatchProduct, DefaultAndLoopGiveTheProductsOutputBitForBit)
{
    using namespace enginetest;
    struct Case { int32_t quality; double rate; bool monoBus; };
    const Case cases[] = {
        { eco, 44100.0, false },     { precise, 48000.0, false }, { insane, 44100.0, false },
        { lowLatency, 48000.0, false }, { precise, 96000.0, false }, { precise, 44100.0, true },
        { lowLatency, 44100.0, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (label (c.quality, c.rate) + (c.monoBus ? ", mono bus" : ", stereo bus"));
        TempConfigHome home;
        const std::size_t frames = (std::size_t) c.rate / 2;
        const auto left = loudProgramme (frames, 11);
        const auto right = loudProgramme (frames, 12);

        const auto expected = productOutput (c.quality, c.rate, c.monoBus, left, right);

        auto engine = makeEngine (c.quality, c.rate);
        ProductLoop loop { *engine };
        loop.editorOpen = false;   // the product runs without an editor here

        if (c.monoBus)
        {
            EXPECT_TRUE (sameBits (loop.monoBus (left), expected[0]));
            continue;
        }

        const auto out = loop.stereoBus (interleave (left, right));
        EXPECT_TRUE (sameBits (channel (out, 0), expected[0]));
        EXPECT_TRUE (sameBits (channel (out, 1), expected[1]));
    }
}
