// The whole plug-in, loaded from its built LV2 and VST3 binaries through JUCE's hosting
// (single-precision blocks, as most hosts call it), with the factory preset "Default", per format
// and quality at 44.1 and 48 kHz. Reports the speed as a multiple of real time on one core.
#include "tools/common/PluginLoader.h"
#include "tools/common/ProgrammeSignal.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <juce_events/juce_events.h>

namespace
{
constexpr int blockSize = 512;
const char* const qualities[] = { "Eco", "Precise", "Insane", "Low Latency" };

void processWholePlugin (benchmark::State& state, vantel::host::PluginFormatKind kind, double rate, int quality)
{
    juce::AudioPluginFormatManager formats;
    formats.addDefaultFormats();
    juce::String error;
    const bool vst3 = kind == vantel::host::PluginFormatKind::vst3;
    auto plugin = vantel::host::loadPlugin (formats, kind, juce::File (vst3 ? VANTEL_VST3_BUNDLE : VANTEL_LV2_BUNDLE),
                                            VANTEL_LV2_URI, rate, blockSize, error);
    if (plugin == nullptr || ! vantel::host::prepareInstance (*plugin, 2, rate, blockSize))
    {
        state.SkipWithError (error.toRawUTF8());
        return;
    }
    plugin->setCurrentProgram (vantel::host::findProgram (*plugin, "Default"));
    vantel::host::findParameter (*plugin, "Quality")->setValueNotifyingHost (quality / 3.0f);

    const auto signal = vantel::host::makeProgrammeSignal (rate, 2.0);
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    for (int i = 0; i < 32; ++i)  // every parameter applied, the detectors running
        plugin->processBlock (block, midi);

    int position = 0;
    for (auto _ : state)
    {
        if (position + blockSize > signal.getNumSamples())
            position = 0;
        for (int c = 0; c < 2; ++c)
            block.copyFrom (c, 0, signal, c, position, blockSize);
        plugin->processBlock (block, midi);
        position += blockSize;
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }
    // Seconds of audio per second of processing.
    state.counters["xRealTime"] = benchmark::Counter (blockSize / rate, benchmark::Counter::kIsIterationInvariantRate);
}

const bool registered = [] {
    for (auto kind : { vantel::host::PluginFormatKind::lv2, vantel::host::PluginFormatKind::vst3 })
        for (double rate : { 44100.0, 48000.0 })
            for (int q = 0; q < 4; ++q)
                benchmark::RegisterBenchmark ((juce::String ("WholePlugin/") + vantel::host::formatName (kind) + "/" + qualities[q]
                                               + "/" + juce::String ((int) rate)).toRawUTF8(),
                                              [kind, rate, q] (benchmark::State& s) { processWholePlugin (s, kind, rate, q); })
                    ->Unit (benchmark::kMicrosecond)
                    ->MinTime (0.5);
    return true;
}();
} // namespace

int main (int argc, char** argv)
{
    // The LV2 host also scans the user's ~/.lv2, where an installed copy of the plug-in would
    // shadow the one just built: run with an empty home of our own so the built bundle is measured.
    char home[] = "/tmp/vantel-plugin-bench-XXXXXX";
    if (mkdtemp (home) != nullptr)
        setenv ("HOME", home, 1);

    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    juce::File (home).deleteRecursively();
    return 0;
}
