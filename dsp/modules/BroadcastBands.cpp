/*
 * Splits a lane into three bands, computes a gain for each with its own BandCompressor, and
 * rebuilds the lane from the gained bands. prepare designs every filter and must run before
 * process. process fills a CompressorOutput with the bands and their gains and steps the display
 * detector, and applyGain then reads that same CompressorOutput. The low and high splits are
 * fourth-order Butterworth cascades, and recombine runs the same designs a second time, so each
 * band passes its crossover filter twice.
 */
#include "dsp/modules/BroadcastBands.h"

#include "dsp/core/EngineConstants.h"
#include "dsp/core/VectorOps.h"
#include "dsp/modules/CompressorDesign.h"
#include "dsp/core/FilterDesign.h"
#include "dsp/modules/LevelMath.h"

#include <algorithm>
#include <cmath>

namespace vantel
{
namespace
{
namespace design = compressor_design;

constexpr double crossoverHz = 200.0;
constexpr double trebleHz = 6100.0;
// Time scaling of the bands: the low band is twice as slow, the high band twice as fast.
constexpr double bandTimeScale[3] = { 2.0, 1.0, 0.5 };
// Knee half-width is this many dB divided by the ratio; the range floor of each band and the
// width of its smooth approach.
constexpr double kneeWidthTimesRatio = 12.0;
constexpr double bandRangeDb[3] = { -12.0, -14.0, -16.0 };
constexpr double rangeKneeDb = 4.0;
constexpr int32_t crossoverSections = 2;
} // namespace

BroadcastBands::BroadcastBands()
{
    detector.reset (levelFloorDb);
    lowSplit = BiquadCascade (1);
    highSplit = BiquadCascade (1);
    for (BiquadCascade& r : recombine)
        r = BiquadCascade (1);
    trebleSplit = {};
    // b0 = 1 on an otherwise value-initialised section, so the treble split has a defined response
    // before prepare.
    trebleSplit.b0 = 1.0;
}

void BroadcastBands::prepare (double sampleRate)
{
    // The detector's attack coefficients come from one low-pass and its release coefficients (r0,
    // r1, r2) from a second.
    const auto envelope = designFirstOrderLowPass (levelAttackHz, sampleRate);
    detector.b0 = envelope.b0;
    detector.b1 = envelope.b1;
    detector.a1 = envelope.a1;
    const auto release = designFirstOrderLowPass (levelReleaseHz, sampleRate);
    detector.r0 = release.b0;
    detector.r1 = release.b1;
    detector.r2 = release.a1;

    for (BandCompressor& band : bands)
        band.prepare (sampleRate);

    BiquadCoefficients lowDesign[crossoverSections];
    BiquadCoefficients highDesign[crossoverSections];
    designButterworth4 (lowDesign, crossoverHz, sampleRate, false);
    designButterworth4 (highDesign, crossoverHz, sampleRate, true);
    BiquadFilter lowPass[crossoverSections];
    BiquadFilter highPass[crossoverSections];
    for (int s = 0; s < crossoverSections; ++s)
    {
        setCoefficients (lowPass[s], lowDesign[s]);
        setCoefficients (highPass[s], highDesign[s]);
    }
    lowSplit.setCoefficients (lowPass, crossoverSections);
    recombine[0].setCoefficients (lowPass, crossoverSections);
    highSplit.setCoefficients (highPass, crossoverSections);
    recombine[1].setCoefficients (highPass, crossoverSections);
    // Mid and high both take the high-pass cascade: together they make up the high split's output,
    // so their ungained sum comes back as the high-pass applied twice.
    recombine[2].setCoefficients (highPass, crossoverSections);

    setCoefficients (trebleSplit, designFirstOrderHighPass (trebleHz, sampleRate));
}

void BroadcastBands::setTimeConstants (double attackSeconds, double releaseSeconds, double sampleRate) noexcept
{
    for (int k = 0; k < 3; ++k)
        bands[k].setTimeConstants (attackSeconds * bandTimeScale[k], releaseSeconds * bandTimeScale[k], sampleRate);
}

void BroadcastBands::setThresholdRatio (double threshold, double ratio) noexcept
{
    for (int k = 0; k < 3; ++k)
    {
        BandCompressor& band = bands[k];
        band.thresholdDb = gainToDb (threshold);
        band.ratio = ratio;
        // Low ratios get a wider knee: ratio 4 gives a 3 dB half-width, ratio 2 gives 6 dB.
        band.kneeHalfWidthDb = kneeWidthTimesRatio / ratio;
        band.rangeKneeDb = rangeKneeDb;
        band.rangeDb = bandRangeDb[k];
    }
}

void BroadcastBands::process (const MonoSampleBlock& input, CompressorOutput& out) noexcept
{
    const int n = input.count;
    out.bandLow.count = out.bandMid.count = out.bandHigh.count = n;

    std::copy (input.data, input.data + n, out.bandLow.data);
    lowSplit.processInPlace (out.bandLow.data, n);

    std::copy (input.data, input.data + n, out.bandMid.data);
    highSplit.processInPlace (out.bandMid.data, n);
    std::copy (out.bandMid.data, out.bandMid.data + n, out.bandHigh.data);
    trebleSplit.processInPlace (out.bandHigh.data, n);
    // The mid band is the high split minus its treble part, so mid plus high add back to the high
    // split exactly.
    vec::subtract (out.bandMid.data, out.bandHigh.data, out.bandMid.data, static_cast<std::size_t> (n));

    bands[0].process (out.bandLow, out.bandLowGain);
    bands[1].process (out.bandMid, out.bandMidGain);
    bands[2].process (out.bandHigh, out.bandHighGain);

    // Stack buffer, so n must not exceed blockCapacityFrames. The display level follows the
    // largest band magnitude at each sample, measured before any gain.
    double peaks[blockCapacityFrames];
    for (int i = 0; i < n; ++i)
        peaks[i] = std::max ({ std::fabs (out.bandLow.data[i]), std::fabs (out.bandMid.data[i]), std::fabs (out.bandHigh.data[i]) });
    detector.process (peaks, n);

    out.isMultiband = 1;
}

void BroadcastBands::applyGain (const CompressorOutput& out, MonoSampleBlock& lane) noexcept
{
    // The sample count comes from the bands that process wrote; the lane's own count is not set
    // here.
    const int n = out.bandLow.count;
    const auto count = static_cast<std::size_t> (n);
    double low[blockCapacityFrames];
    double mid[blockCapacityFrames];
    double high[blockCapacityFrames];
    vec::multiply (out.bandLow.data, out.bandLowGain.data, low, count);
    vec::multiply (out.bandMid.data, out.bandMidGain.data, mid, count);
    vec::multiply (out.bandHigh.data, out.bandHighGain.data, high, count);
    recombine[0].processInPlace (low, n);
    recombine[1].processInPlace (mid, n);
    recombine[2].processInPlace (high, n);
    vec::add (low, mid, lane.data, count);
    vec::add (lane.data, high, lane.data, count);
}

void BroadcastBands::reset() noexcept
{
    detector.reset (levelFloorDb);
    for (BandCompressor& band : bands)
        band.reset();
    lowSplit.reset();
    highSplit.reset();
    trebleSplit.reset();
    for (BiquadCascade& r : recombine)
        r.reset();
}
} // namespace vantel
