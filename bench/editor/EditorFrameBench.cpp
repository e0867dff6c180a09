// One frame of the product's editor at 150 %, as its refresh thread runs it 25 times a second:
// the frame's tick (values fetched through the data interface, controls refreshed, meters fed)
// and a repaint of the whole editor, while programme through the processor keeps the meters
// moving. The audio between two frames (40 ms of it) is processed outside the measured time.
#include "product/editor/OrvaneVantelAudioProcessorEditor.h"
#include "product/processor/OrvaneVantelAudioProcessor.h"
#include "tools/common/ProgrammeSignal.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <cstdlib>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockFrames = 480;
/** The frame period at the default 25 frames per second. */
constexpr double framePeriodSeconds = 0.040;

void BM_EditorFrameAt150Percent (benchmark::State& state)
{
    OrvaneVantelAudioProcessor processor;
    processor.prepareToPlay (sampleRate, blockFrames);
    OrvaneVantelAudioProcessorEditor editor (processor);
    editor.refreshThread.stopThread (5000);   // the bench runs the frames itself
    editor.setScale (1.5f);

    const auto programme = vantel::host::makeProgrammeSignal (sampleRate, 4.0);
    juce::AudioBuffer<float> block (2, blockFrames);
    juce::MidiBuffer midi;
    int position = 0;
    const int blocksPerFrame = (int) (framePeriodSeconds * sampleRate) / blockFrames;

    juce::Image picture (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true, juce::SoftwareImageType());
    double total = 0.0;

    for (auto _ : state)
    {
        for (int b = 0; b < blocksPerFrame; ++b)
        {
            for (int c = 0; c < 2; ++c)
                block.copyFrom (c, 0, programme, c, position, blockFrames);
            position = (position + blockFrames) % (programme.getNumSamples() - blockFrames);
            const juce::ScopedLock sl (processor.getCallbackLock());
            processor.processBlock (block, midi);
        }

        const auto start = std::chrono::steady_clock::now();
        editor.tick();
        {
            juce::Graphics g (picture);
            editor.paintEntireComponent (g, true);
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime (took.count());
        total += took.count();
    }

    const double perFrame = total / (double) state.iterations();
    state.counters["msPerFrame"] = perFrame * 1000.0;
    state.counters["shareOf40ms"] = perFrame / framePeriodSeconds;
    processor.releaseResources();
}
BENCHMARK (BM_EditorFrameAt150Percent)->UseManualTime()->Unit (benchmark::kMillisecond)->MinTime (3.0);
} // namespace

int main (int argc, char** argv)
{
    // The editor keeps its settings under HOME: a scratch one, never the user's.
    const auto home = juce::File::createTempFile ("vantel-bench-home");
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_CONFIG_HOME", home.getChildFile (".config").getFullPathName().toRawUTF8(), 1);

    {
        juce::ScopedJuceInitialiser_GUI juce;
        benchmark::Initialize (&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        juce::ImageCache::releaseUnusedImages();
    }
    home.deleteRecursively();
    return 0;
}
