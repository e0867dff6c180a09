// The values the editor fetches through the data interface, and the meter resets. Both run with
// the callback lock held, so the engine's plain fields are read without further locking.
#include "product/processor/OrvaneVantelAudioProcessor.h"

namespace
{
/** Offset of the peak limiter's detector level as the editor shows it, dB. */
constexpr double peakLimiterLevelOffsetDb = 1.259599;

// Every peak case goes through this, so the linear peaks the analyser keeps reach the editor in
// the analyser's own dB scale.
double peakDb (double x) noexcept
{
    return vantel::MeterAnalyser::levelDb (x);
}

// The momentary and short-term values are powers; this turns them into LUFS by the analyser's
// formula.
double lufs (double power) noexcept
{
    return vantel::MeterAnalyser::loudnessLufs (power);
}

// Storage for `count` entries is reserved first, so the adds do not regrow the array; the
// juce::var returned holds the array.
juce::var doubles (const double* values, int count)
{
    juce::Array<juce::var> a;
    a.ensureStorageAllocated (count);
    for (int i = 0; i < count; ++i)
        a.add (values[i]);
    return a;
}
} // namespace

// Each case reads the engine at the moment of the call, so a value is whatever the last processed
// block left.
juce::var OrvaneVantelAudioProcessor::handleParameterRequest (int dataId)
{
    const auto& analyser = engine.analyser;
    const auto& chain = engine.chain;
    switch (dataId)
    {
        // True when the engine's channels setting is 0 or the main bus is mono.
        case monoProcessing: return engine.channels == 0 || engine.monoBusActive;
        case monoBus: return monoLayout;
        case hostBypass: return hostBypassed;
        case engineLowLatency: return engine.lowLatency;
        // Peaks come as left/right pairs: the plain cases read the averaged value, the Max cases
        // the maximum.
        case samplePeakLeft: return peakDb (analyser.samplePeak().average().left);
        case samplePeakRight: return peakDb (analyser.samplePeak().average().right);
        case samplePeakMaxLeft: return peakDb (analyser.samplePeak().maximum().left);
        case samplePeakMaxRight: return peakDb (analyser.samplePeak().maximum().right);
        case truePeakLeft: return peakDb (analyser.truePeak().average().left);
        case truePeakRight: return peakDb (analyser.truePeak().average().right);
        case truePeakMaxLeft: return peakDb (analyser.truePeak().maximum().left);
        case truePeakMaxRight: return peakDb (analyser.truePeak().maximum().right);
        case momentaryLoudness: return lufs (analyser.loudness().momentary());
        case momentaryLoudnessMax: return lufs (analyser.loudness().momentaryMax());
        case shortTermLoudness: return lufs (analyser.loudness().shortTerm());
        case shortTermLoudnessMax: return lufs (analyser.loudness().shortTermMax());
        // Returned as the analyser gives it, with no LUFS conversion, unlike the momentary and
        // short-term powers.
        case integratedLoudness: return analyser.integratedLoudness();
        // Two values: the low end of the range, then its width.
        case loudnessRange:
        {
            const auto range = analyser.loudnessRange();
            const double values[] = { range.low, range.range };
            return doubles (values, 2);
        }
        // Ten values: lanes 0 and 1 of each of the four slots at 2 * slot + lane (slot 2, lane 1
        // lands at 5), then the two output limiters.
        case gainReduction:
        {
            double values[10];
            for (int slot = 0; slot < 4; ++slot)
                for (int lane = 0; lane < 2; ++lane)
                {
                    const auto& meter = chain.modules[slot].gainReductionMeters[lane];
                    // range * (value - 1): with value 0.75 and range 12, 9 - 12 gives -3 dB; value
                    // 1 gives 0 and value 0 gives -range.
                    values[2 * slot + lane] = meter.value * meter.range - meter.range;
                }
            values[8] = engine.outputLimiters[0].gainReductionDb();
            values[9] = engine.outputLimiters[1].gainReductionDb();
            return doubles (values, 10);
        }
        // As many values as the analyser's histogram holds.
        case loudnessHistogram:
        {
            const auto bins = analyser.loudnessHistogram();
            return doubles (bins.data(), static_cast<int> (bins.size()));
        }
        // An over on either output limiter counts.
        case outputOver: return engine.outputLimiters[0].overFlag || engine.outputLimiters[1].overFlag;
        case moduleDetectorLevels:
        {
            // Each module's level as the engine keeps it, from the road that ran the last block.
            const double compressorDb = chain.compressors[0].displayLevelDb();
            // The per-channel limiter's detector is read when the per-channel road is active, the
            // linked limiter's otherwise; both get the same offset.
            const double peakLimiterDb = (chain.perChannelActive ? chain.channelPeakLimiter.levelDetector.levelDb
                                                                 : chain.peakLimiter.levelDb)
                                         + peakLimiterLevelOffsetDb;
            // Order: compressor, peak limiter, HF limiter, clipper.
            const double values[] = { compressorDb, peakLimiterDb, chain.hfLimiterLevelDb(), chain.clipperLevelDb() };
            return doubles (values, 4);
        }
        default:
            return {};
    }
}

// The argument is ignored; any other kind leaves the analyser untouched.
void OrvaneVantelAudioProcessor::handleControlRequest (int kind, const juce::var&)
{
    if (kind == resetPeaks)
        engine.analyser.resetPeaks();
    else if (kind == resetLoudness)
        engine.analyser.resetLoudness();
}
