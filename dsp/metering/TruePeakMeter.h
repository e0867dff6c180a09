#pragma once
#include "dsp/core/SlidingWindowSum.h"
#include "dsp/core/StereoPair.h"
#include "dsp/metering/FftConvolver.h"
#include "dsp/metering/MeterLanes.h"

#include <cstddef>
#include <cstdint>
#include <limits>

namespace vantel
{
/** True peak of the two channels at four times the host rate: each channel's frames pass a
    single-precision FFT convolver whose four outputs per frame are the interpolation phases;
    each phase's magnitude is held, and the held value's mean over the hold time is the displayed
    true peak, whose largest value since the peak reset is the maximum. The one-channel road has
    its own convolver and reports its phases in both channels. Built sized for 44.1 kHz;
    allocates only in construction and `prepare`. */
class TruePeakMeter
{
public:
    /** Builds the convolvers (restarted: they measure from the first frame) and the window. */
    TruePeakMeter();
    TruePeakMeter (const TruePeakMeter&) = delete;
    TruePeakMeter& operator= (const TruePeakMeter&) = delete;

    /** Hold length and window for the host rate; a window whose length changes restarts empty. */
    void prepare (double rate);

    /** Clears the values and the window and reloads the hold counters; the convolvers keep
        their contents. */
    void reset() noexcept;

    /** Frames a sample-peak path is delayed by to come near this path's lag. */
    uint32_t alignmentFrames() const noexcept;

    /** The displayed true peak: the held peak's mean over the window (linear). */
    StereoPair average() const noexcept { return truePeakAverage; }

    /** Largest average since the peak reset (linear). */
    StereoPair maximum() const noexcept { return truePeakMax; }

    /** Frames the convolvers take before their block completes: a run must end there, because
        only then are the next outputs ready. */
    template <bool mono>
    uint32_t framesToBlockEnd() const noexcept
    {
        return (mono ? monoTruePeak : leftTruePeak).framesToBlockEnd();
    }

    /** Writes a run's frames into the convolvers (after Run::save) and completes their block
        once full; the right channel is not read on the one-channel road. */
    template <bool mono>
    void write (const double* left, const double* right, std::ptrdiff_t stride, uint32_t frames) noexcept
    {
        if (mono)
        {
            monoTruePeak.writeFrames (left, stride, frames);
            monoTruePeak.completeFullBlock();
            return;
        }
        leftTruePeak.writeFrames (left, stride, frames);
        rightTruePeak.writeFrames (right, stride, frames);
        FftConvolver::completeFullBlocks (leftTruePeak, rightTruePeak);
    }

    /** A run of frames within one convolver block: hold and window of each frame's four phases,
        the state in locals until save().

        The maximum follows the average as it stood before each phase: the stored one, then those
        after every phase but the run's last. Each of these is its sums divided by the window
        length, and dividing by a positive length keeps the order of the sums (rounding is
        monotonic, sums of magnitudes are never -0, and a NaN once in the sums stays, and is
        passed over by the maximum as a NaN average is), so the largest of them is the largest
        sum divided once, bit for bit: one division for the maximum and one for the average per
        run. The sums as they stood before the run count among the candidates too: they are 0,
        or the stored average times the length. */
    template <bool mono>
    class Run
    {
    public:
        explicit Run (TruePeakMeter& meter) noexcept
            : m (meter), ring (m.truePeakWindow), held (meterlanes::load (m.truePeakHold)),
              sums (meterlanes::Pair::load (&m.truePeakWindow.sumLeft)),
              largest (meterlanes::Pair::all (-std::numeric_limits<double>::infinity())),
              counters (meterlanes::HoldCounters::load (m.truePeakHoldCounter)), holdLength (m.truePeakHoldLength),
              leftCurrent ((mono ? m.monoTruePeak : m.leftTruePeak).currentRun()),
              leftPrevious ((mono ? m.monoTruePeak : m.leftTruePeak).previousRun()),
              rightCurrent ((mono ? m.monoTruePeak : m.rightTruePeak).currentRun()),
              rightPrevious ((mono ? m.monoTruePeak : m.rightTruePeak).previousRun())
        {
        }

        /** Frame i of the run. */
        void step (uint32_t i) noexcept
        {
            using namespace meterlanes;
            for (uint32_t k = 0; k < 4; ++k)
            {
                // The frame's phase k: the two output blocks' shares.
                const float l = leftCurrent[4 * i + k] + leftPrevious[4 * i + k];
                const float r = rightCurrent[4 * i + k] + rightPrevious[4 * i + k];
                largest = maxOf (largest, sums);
                holdStep (held, counters, holdLength, absOf (Pair::of (double (l), double (r))));
                sums = ring.push (sums, held);
            }
        }

        void save() const noexcept
        {
            using namespace meterlanes;
            const Pair length = Pair::all (m.truePeakWindow.length);
            store (m.truePeakMax, maxOf (maxOf (load (m.truePeakMax), load (m.truePeakAverage)), largest / length));
            store (m.truePeakAverage, sums / length);
            store (m.truePeakHold, held);
            counters.store (m.truePeakHoldCounter);
            sums.store (&m.truePeakWindow.sumLeft);
            m.truePeakWindow.position = ring.position;
        }

    private:
        TruePeakMeter& m;
        meterlanes::RingCursor ring;
        meterlanes::Pair held, sums, largest;
        meterlanes::HoldCounters counters;
        int32_t holdLength;
        const float* leftCurrent;
        const float* leftPrevious;
        const float* rightCurrent;
        const float* rightPrevious;
    };

private:
    friend struct MeterProbe; // the tests' view of the state

    CounterPair truePeakHoldCounter {}; // samples at four times the rate left of the hold
    int32_t truePeakHoldLength = 0;     // samples at four times the rate
    StereoPair truePeakAverage {};
    StereoPair truePeakHold {};
    StereoPair truePeakMax {};
    FftConvolver monoTruePeak;
    FftConvolver leftTruePeak;
    FftConvolver rightTruePeak;
    SlidingWindowSum truePeakWindow;
};
} // namespace vantel
