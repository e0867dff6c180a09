#pragma once
#include "dsp/core/SlidingWindowSum.h"
#include "dsp/metering/KWeightingFilter.h"
#include "dsp/metering/MeterLanes.h"

#include <algorithm>
#include <cstdint>

namespace vantel
{
/** Momentary and short-term loudness: the two channels K-weighted, their squares averaged over
    0.4 s and 3 s, and the sum of the two channels' means (a mean square) with its largest value
    since the loudness reset. The short-term value counts once its window has filled. Built with
    the windows sized for 44.1 kHz and the K-weighting undesigned (passing nothing); allocates
    only in construction and `prepare`. */
class LoudnessWindows
{
public:
    LoudnessWindows();
    LoudnessWindows (const LoudnessWindows&) = delete;
    LoudnessWindows& operator= (const LoudnessWindows&) = delete;

    /** K-weighting and window lengths for the host rate; the filter states run on, a window
        whose length changes restarts empty. */
    void prepare (double rate);

    /** Starts afresh: values, fill counts, filter states and windows. */
    void reset() noexcept;

    // The mean squares (sum of both channels); -140 after a reset, which reads as silence.
    double momentary() const noexcept { return momentaryPower; }
    double momentaryMax() const noexcept { return momentaryMaxPower; }
    double shortTerm() const noexcept { return shortTermPower; }
    double shortTermMax() const noexcept { return shortTermMaxPower; }

    /** The arithmetic over a run of frames: K-weighting, squares and the two windows' means,
        the filters' and windows' state in locals until save(). */
    class Run
    {
    public:
        explicit Run (LoudnessWindows& windows) noexcept
            : m (windows), shelf (m.kShelf), highPass (m.kHighPass), momentaryRing (m.momentaryWindow),
              shortTermRing (m.shortTermWindow), momentarySums (meterlanes::Pair::load (&m.momentaryWindow.sumLeft)),
              shortTermSums (meterlanes::Pair::load (&m.shortTermWindow.sumLeft)),
              momentaryLength (meterlanes::Pair::all (m.momentaryWindow.length)),
              shortTermLength (meterlanes::Pair::all (m.shortTermWindow.length))
        {
        }

        /** One frame: gives the momentary power and the short-term power, which the levels take
            once its window is full. */
        void step (double left, double right, double& momentaryPower, double& shortTermPower) noexcept
        {
            using meterlanes::Pair;
            const Pair weighted = highPass.step (shelf.step (Pair::of (left, right)));
            const Pair squares = weighted * weighted;
            momentarySums = momentaryRing.push (momentarySums, squares);
            const Pair momentaryMeans = momentarySums / momentaryLength;
            momentaryPower = momentaryMeans.left() + momentaryMeans.right();
            shortTermSums = shortTermRing.push (shortTermSums, squares);
            const Pair shortTermMeans = shortTermSums / shortTermLength;
            shortTermPower = shortTermMeans.right() + shortTermMeans.left();
        }

        void save() const noexcept
        {
            shelf.save();
            highPass.save();
            momentarySums.store (&m.momentaryWindow.sumLeft);
            m.momentaryWindow.position = momentaryRing.position;
            shortTermSums.store (&m.shortTermWindow.sumLeft);
            m.shortTermWindow.position = shortTermRing.position;
        }

    private:
        LoudnessWindows& m;
        meterlanes::FilterSteps shelf, highPass;
        meterlanes::RingCursor momentaryRing, shortTermRing;
        meterlanes::Pair momentarySums, shortTermSums, momentaryLength, shortTermLength;
    };

    /** The values, fill counts and maxima over a run of frames, frame by frame from Run's
        powers, held in locals until save(). */
    class Levels
    {
    public:
        explicit Levels (LoudnessWindows& windows) noexcept
            : m (windows), momentaryPower (m.momentaryPower), shortTermPower (m.shortTermPower),
              momentaryMaxPower (m.momentaryMaxPower), shortTermMaxPower (m.shortTermMaxPower),
              momentaryFillCount (m.momentaryFillCount), shortTermFillCount (m.shortTermFillCount),
              momentaryFull (m.momentaryFull), shortTermFull (m.shortTermFull),
              momentaryLength (m.momentaryWindow.length), shortTermLength (m.shortTermWindow.length)
        {
        }

        void step (double momentary, double shortTerm) noexcept
        {
            momentaryPower = momentary;
            if (! momentaryFull && ++momentaryFillCount >= momentaryLength)
                momentaryFull = true;
            momentaryMaxPower = std::max (momentaryMaxPower, momentaryPower);
            if (! shortTermFull && ++shortTermFillCount >= shortTermLength)
                shortTermFull = true;
            if (shortTermFull)
                shortTermPower = shortTerm;
            shortTermMaxPower = std::max (shortTermMaxPower, shortTermPower);
        }

        double momentary() const noexcept { return momentaryPower; }
        double shortTerm() const noexcept { return shortTermPower; }
        /** Whether the window has been filled once since the reset. */
        bool momentaryFilled() const noexcept { return momentaryFull; }
        bool shortTermFilled() const noexcept { return shortTermFull; }

        void save() const noexcept
        {
            m.momentaryPower = momentaryPower;
            m.shortTermPower = shortTermPower;
            m.momentaryMaxPower = momentaryMaxPower;
            m.shortTermMaxPower = shortTermMaxPower;
            m.momentaryFillCount = momentaryFillCount;
            m.shortTermFillCount = shortTermFillCount;
            m.momentaryFull = momentaryFull;
            m.shortTermFull = shortTermFull;
        }

    private:
        LoudnessWindows& m;
        double momentaryPower, shortTermPower, momentaryMaxPower, shortTermMaxPower;
        uint32_t momentaryFillCount, shortTermFillCount;
        bool momentaryFull, shortTermFull;
        const uint32_t momentaryLength, shortTermLength;
    };

private:
    friend struct MeterProbe; // the tests' view of the state

    double momentaryPower = 0.0;
    double momentaryMaxPower = 0.0;
    double shortTermPower = 0.0;
    double shortTermMaxPower = 0.0;
    uint32_t momentaryFillCount = 0;
    uint32_t shortTermFillCount = 0;
    bool momentaryFull = false;
    bool shortTermFull = false;
    KWeightingFilter kShelf;
    KWeightingFilter kHighPass;
    SlidingWindowSum momentaryWindow;  // squared K-weighted samples over 0.4 s
    SlidingWindowSum shortTermWindow;  // over 3 s
};
} // namespace vantel
