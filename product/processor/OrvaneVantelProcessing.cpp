// The product's audio callback: parameter changes, then the engine in sub-blocks of at most 32
// frames on the road the bus layout and the channels setting choose.
#include "product/processor/OrvaneVantelAudioProcessor.h"

#include <algorithm>

namespace
{
/** Frames per engine call. */
constexpr int subBlockFrames = vantel::maxChunkFrames;
} // namespace

void OrvaneVantelAudioProcessor::processDouble (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&, bool bypassed)
{
    const juce::ScopedNoDenormals noDenormals;  // flush-to-zero and denormals-are-zero for the call
    hostBypassed = bypassed;
    const bool editorOpen = getActiveEditor() != nullptr;

    applyChangedParameters();

    const auto in = getBusBuffer (buffer, true, 0);
    auto out = getBusBuffer (buffer, false, 0);
    const auto inputSet = getBus (true, 0) != nullptr ? getChannelLayoutOfBus (true, 0) : juce::AudioChannelSet::disabled();
    if (inputSet == juce::AudioChannelSet::mono())
        processMonoBus (in, out, bypassed, editorOpen);
    else if (inputSet == juce::AudioChannelSet::stereo())
        processStereoBus (in, out, bypassed, editorOpen);
}

void OrvaneVantelAudioProcessor::processMonoBus (const juce::AudioBuffer<double>& in, juce::AudioBuffer<double>& out,
                                                  bool bypassed, bool editorOpen) noexcept
{
    monoLayout = true;
    engine.monoBusActive = true;
    const int frames = in.getNumSamples();
    const double* source = in.getReadPointer (0);
    double* target = out.getWritePointer (0);
    for (int p = 0; p < frames; p += subBlockFrames)
    {
        vantel::MonoSampleBlock block {};
        const int n = std::min (subBlockFrames, frames - p);
        block.count = n;
        std::copy (source + p, source + p + n, block.data);
        // The stereo road's guard applies here too: NaN or huge input would otherwise leave the
        // filters and meters of the one-channel road NaN for good.
        vantel::DynamicsEngine::guardChunk (block);
        engine.applyLatencyPad (block);
        engine.processPerChannel (block, bypassed, editorOpen);
        std::copy (block.data, block.data + n, target + p);
        refreshNextParameter (n);
    }
}

void OrvaneVantelAudioProcessor::processStereoBus (const juce::AudioBuffer<double>& in, juce::AudioBuffer<double>& out,
                                                    bool bypassed, bool editorOpen) noexcept
{
    monoLayout = false;
    // Also tells the one-channel road ("Mono") that its output goes to both channels.
    engine.monoBusActive = false;
    const int frames = in.getNumSamples();
    const double* left = in.getReadPointer (0);
    const double* right = in.getReadPointer (in.getNumChannels() > 1 ? 1 : 0);
    double* outLeft = out.getWritePointer (0);
    double* outRight = out.getNumChannels() > 1 ? out.getWritePointer (1) : nullptr;
    for (int p = 0; p < frames; p += subBlockFrames)
    {
        vantel::SampleBlock block {};
        const int n = std::min (subBlockFrames, frames - p);
        block.count = n;
        for (int i = 0; i < n; ++i)
        {
            block.data[2 * i] = left[p + i];
            block.data[2 * i + 1] = right[p + i];
        }
        vantel::DynamicsEngine::guardChunk (block);
        engine.applyLatencyPad (block);

        engine.modulesOffRamp.off = ! engine.anyModuleEnabled();
        engine.outputStage.bypassRamp.off = engine.bypassParam || bypassed;

        if (engine.channels == 0)
        {
            // "Mono": the left input through the one-channel road, to both outputs.
            vantel::MonoSampleBlock mono {};
            mono.count = n;
            for (int i = 0; i < n; ++i)
                mono.data[i] = block.data[2 * i];
            engine.processPerChannel (mono, bypassed, editorOpen);
            for (int i = 0; i < n; ++i)
                block.data[2 * i] = block.data[2 * i + 1] = mono.data[i];
        }
        else
        {
            engine.processStereo (block, bypassed, editorOpen);
        }

        for (int i = 0; i < n; ++i)
        {
            outLeft[p + i] = block.data[2 * i];
            if (outRight != nullptr)
                outRight[p + i] = block.data[2 * i + 1];
        }
        refreshNextParameter (n);
    }
}
