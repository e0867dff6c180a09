#pragma once
#include "dsp/core/SlidingWindowSum.h"
#include "dsp/core/StereoPair.h"
#include "dsp/metering/MeterLanes.h"

#include <cstdint>

namespace vantel
{
/** Sample peak of the two channels: each magnitude, delayed to line up with the true peak, sets
    the maximum since the peak reset and the held value, whose mean over the hold time is the
    displayed peak. Built sized for 44.1 kHz; allocates only in construction and `prepare`. */
class SamplePeakMeter
{
public:
    /** Builds the alignment delay of `delayFrames` frames and the window; everything reads 0. */
    explicit SamplePeakMeter (uint32_t delayFrames);
    SamplePeakMeter (const SamplePeakMeter&) = delete;
    SamplePeakMeter& operator= (const SamplePeakMeter&) = delete;

    /** Hold length and window for the host rate; a window whose length changes restarts empty. */
    void prepare (double rate);

    /** Clears the values and reloads the hold counters; the window and the delay keep their
        contents, so the average resumes at once. */
    void reset() noexcept;

    /** The displayed sample peak: the held peak's mean over the window (linear). */
    StereoPair average() const noexcept { return peakAverage; }

    /** Largest magnitude since the peak reset (linear). */
    StereoPair maximum() const noexcept { return peakMax; }

    /** A run of frames through the delay, the maximum, the hold and the window, the state in
        locals until save(). */
    class Run
    {
    public:
        explicit Run (SamplePeakMeter& meter) noexcept
            : m (meter), delay (m.peakDelay), window (m.peakWindow), sums (meterlanes::Pair::load (&m.peakWindow.sumLeft)),
              maximum (meterlanes::load (m.peakMax)), held (meterlanes::load (m.peakHold)),
              counters (meterlanes::HoldCounters::load (m.peakHoldCounter)), holdLength (m.peakHoldLength)
        {
        }

        void step (double left, double right) noexcept
        {
            using namespace meterlanes;
            const auto slot = delay.position;
            const Pair magnitude = absOf (Pair::of (delay.left[slot], delay.right[slot]));
            delay.left[slot] = left;
            delay.right[slot] = right;
            delay.position = SlidingWindowSum::nextPosition (slot, delay.length);

            maximum = maxOf (maximum, magnitude);
            holdStep (held, counters, holdLength, magnitude);
            sums = window.push (sums, held);
        }

        void save() const noexcept
        {
            using namespace meterlanes;
            m.peakDelay.position = delay.position;
            store (m.peakMax, maximum);
            counters.store (m.peakHoldCounter);
            store (m.peakHold, held);
            sums.store (&m.peakWindow.sumLeft);
            m.peakWindow.position = window.position;
            // Only the last frame's average is ever read: one division per run.
            store (m.peakAverage, sums / Pair::all (m.peakWindow.length));
        }

    private:
        SamplePeakMeter& m;
        meterlanes::RingCursor delay;
        meterlanes::RingCursor window;
        meterlanes::Pair sums, maximum, held;
        meterlanes::HoldCounters counters;
        int32_t holdLength;
    };

private:
    friend struct MeterProbe; // the tests' view of the state

    StereoPair peakAverage {};
    StereoPair peakHold {};
    StereoPair peakMax {};
    CounterPair peakHoldCounter {};  // frames left of the hold
    int32_t peakHoldLength = 0;      // frames
    SlidingWindowSum peakDelay;      // two-channel delay ring; its sums are not used
    SlidingWindowSum peakWindow;
};
} // namespace vantel
