// The product's audio callback: parameter changes, then the engine in sub-blocks of at most 32
// frames on the road the bus layout and the channels setting choose.
#include "product/processor/OrvaneVantelAudioProcessor.h"

#include <algorithm>

namespace
{
/** Frames per engine call. */
constexpr int subBlockFrames = vantel::maxChunkFrames;
} // namespace

// Applies pending parameter changes first, so every chunk of this call sees them, then sends the
// main bus through the mono or stereo path chosen by the input layout.
void OrvaneVantelAudioProcessor::processDouble (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&, bool bypassed)
{
    const juce::ScopedNoDenormals noDenormals;  // flush-to-zero and denormals-are-zero for the call
    hostBypassed = bypassed;
    const bool editorOpen = isEditorOpen();

    applyChangedParameters();

    const auto in = getBusBuffer (buffer, true, 0);
    auto out = getBusBuffer (buffer, false, 0);
    // With no main input bus the set is disabled, which matches neither branch below; any layout
    // other than mono or stereo also leaves the buffer as the host passed it.
    const auto inputSet = getBus (true, 0) != nullptr ? getChannelLayoutOfBus (true, 0) : juce::AudioChannelSet::disabled();
    if (inputSet == juce::AudioChannelSet::mono())
        processMonoBus (in, out, bypassed, editorOpen);
    else if (inputSet == juce::AudioChannelSet::stereo())
        processStereoBus (in, out, bypassed, editorOpen);
}

void OrvaneVantelAudioProcessor::processMonoBus (const juce::AudioBuffer<double>& in, juce::AudioBuffer<double>& out,
                                                  bool bypassed, bool editorOpen) noexcept
{
    // Set on each call, so it tells the layout of the most recent call.
    monoLayout = true;
    const int frames = in.getNumSamples();
    const double* source = in.getReadPointer (0);
    double* target = out.getWritePointer (0);
    // A 100-frame buffer with 32-frame chunks runs four times: p = 0, 32, 64, 96 with n = 32, 32,
    // 32, 4.
    for (int p = 0; p < frames; p += subBlockFrames)
    {
        // Value-initialized, so frames past n stay zero when the last chunk is short.
        vantel::MonoSampleBlock block {};
        const int n = std::min (subBlockFrames, frames - p);
        block.count = n;
        std::copy (source + p, source + p + n, block.data);
        // The engine works on block in place; its data is then copied back over the same frames.
        engine.processMonoBusChunk (block, bypassed, editorOpen);
        std::copy (block.data, block.data + n, target + p);
        // Called once per chunk with that chunk's frame count.
        refreshNextParameter (n);
    }
}

void OrvaneVantelAudioProcessor::processStereoBus (const juce::AudioBuffer<double>& in, juce::AudioBuffer<double>& out,
                                                    bool bypassed, bool editorOpen) noexcept
{
    monoLayout = false;
    const int frames = in.getNumSamples();
    const double* left = in.getReadPointer (0);
    // A one-channel input feeds channel 0 to both sides.
    const double* right = in.getReadPointer (in.getNumChannels() > 1 ? 1 : 0);
    double* outLeft = out.getWritePointer (0);
    // With a one-channel output the engine's right result is dropped.
    double* outRight = out.getNumChannels() > 1 ? out.getWritePointer (1) : nullptr;
    for (int p = 0; p < frames; p += subBlockFrames)
    {
        vantel::SampleBlock block {};
        const int n = std::min (subBlockFrames, frames - p);
        block.count = n;
        // Interleaves: frame i's left goes to data[2i] and its right to data[2i+1].
        for (int i = 0; i < n; ++i)
        {
            block.data[2 * i] = left[p + i];
            block.data[2 * i + 1] = right[p + i];
        }
        engine.processStereoBusChunk (block, bypassed, editorOpen);
        for (int i = 0; i < n; ++i)
        {
            outLeft[p + i] = block.data[2 * i];
            if (outRight != nullptr)
                outRight[p + i] = block.data[2 * i + 1];
        }
        refreshNextParameter (n);
    }
}
