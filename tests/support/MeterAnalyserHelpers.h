#pragma once
// Builders shared by the meter analyser's tests, and their view of its private state.
#include "dsp/metering/MeterAnalyser.h"

#include <memory>

namespace metertests
{
/** The host rates the meters are checked at. */
constexpr double meterRates[] = { 44100.0, 48000.0, 96000.0, 192000.0 };

/** An analyser set up for `rate` (on the heap: its windows and convolvers are large). */
inline std::unique_ptr<vantel::MeterAnalyser> makeAnalyser (double rate)
{
    auto analyser = std::make_unique<vantel::MeterAnalyser>();
    analyser->prepare (rate);
    return analyser;
}
} // namespace metertests

namespace vantel
{
/** The analyser's state beyond its readings, for tests that plant values or check what the
    operations leave behind: hold counters, windows, gating counts and the locks. */
struct MeterProbe
{
    MeterAnalyser& m;

    // Sample peak and true peak.
    StereoPair& peakAverage() const { return m.samplePeakMeter.peakAverage; }
    StereoPair& peakHold() const { return m.samplePeakMeter.peakHold; }
    StereoPair& peakMax() const { return m.samplePeakMeter.peakMax; }
    CounterPair& peakHoldCounter() const { return m.samplePeakMeter.peakHoldCounter; }
    int32_t peakHoldLength() const { return m.samplePeakMeter.peakHoldLength; }
    const SlidingWindowSum& peakWindow() const { return m.samplePeakMeter.peakWindow; }
    StereoPair& truePeakAverage() const { return m.truePeakMeter.truePeakAverage; }
    StereoPair& truePeakHold() const { return m.truePeakMeter.truePeakHold; }
    StereoPair& truePeakMax() const { return m.truePeakMeter.truePeakMax; }
    CounterPair& truePeakHoldCounter() const { return m.truePeakMeter.truePeakHoldCounter; }
    int32_t truePeakHoldLength() const { return m.truePeakMeter.truePeakHoldLength; }
    const SlidingWindowSum& truePeakWindow() const { return m.truePeakMeter.truePeakWindow; }

    // Momentary and short-term loudness.
    double& momentaryPower() const { return m.loudnessWindows.momentaryPower; }
    double& momentaryMaxPower() const { return m.loudnessWindows.momentaryMaxPower; }
    double& shortTermPower() const { return m.loudnessWindows.shortTermPower; }
    double& shortTermMaxPower() const { return m.loudnessWindows.shortTermMaxPower; }
    bool momentaryFull() const { return m.loudnessWindows.momentaryFull; }
    bool shortTermFull() const { return m.loudnessWindows.shortTermFull; }
    KWeightingFilter& kShelf() const { return m.loudnessWindows.kShelf; }
    KWeightingFilter& kHighPass() const { return m.loudnessWindows.kHighPass; }
    const SlidingWindowSum& momentaryWindow() const { return m.loudnessWindows.momentaryWindow; }
    const SlidingWindowSum& shortTermWindow() const { return m.loudnessWindows.shortTermWindow; }

    // Rate and gating.
    double sampleRate() const { return m.sampleRate; }
    int32_t gatingStep() const { return m.gatingStep; }
    uint32_t rangeTimer() const { return m.rangeTimer; }
    uint32_t rangeTimerLimit() const { return m.rangeTimerLimit; }

    // The integrated loudness's histogram.
    PriorityInheritanceMutex& integratedLock() const { return m.integratedHistogram.integratedLock; }
    double& integratedEnergy() const { return m.integratedHistogram.integratedEnergy; }
    auto& integratedHistogram() const { return m.integratedHistogram.integratedHistogram; }
    auto& integratedBinEnergy() const { return m.integratedHistogram.integratedBinEnergy; }
    auto& integratedBinLowest() const { return m.integratedHistogram.integratedBinLowest; }
    auto& integratedBinHighest() const { return m.integratedHistogram.integratedBinHighest; }
    int32_t& integratedCount() const { return m.integratedHistogram.integratedCount; }

    // The loudness range's histogram.
    PriorityInheritanceMutex& rangeLock() const { return m.rangeHistogram.rangeLock; }
    auto& rangeHistogram() const { return m.rangeHistogram.rangeHistogram; }
    int32_t& rangeCount() const { return m.rangeHistogram.rangeCount; }
    double& rangeEnergy() const { return m.rangeHistogram.rangeEnergy; }

    // The momentary histogram.
    double& momentaryEdgesGate() const { return m.momentaryHistogram.momentaryEdgesGate; }
    const auto& momentaryHistogram() const { return m.momentaryHistogram.momentaryHistogram; }
};
} // namespace vantel

namespace metertests
{
/** The probe of an analyser. A test that holds the analyser const only reads through it. */
inline vantel::MeterProbe probe (const vantel::MeterAnalyser& m)
{
    return { const_cast<vantel::MeterAnalyser&> (m) };
}
} // namespace metertests
