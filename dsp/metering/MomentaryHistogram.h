#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace vantel
{
/** The histogram display's counts: the momentary loudness of every frame once the momentary
    window has filled, in 1 LU bins from -70 to +20 LUFS, above the absolute gate. A frame's bin
    comes from comparing its power with exact bin edges found for the gate, so the per-frame path
    takes no logarithm. */
class MomentaryHistogram
{
public:
    static constexpr int binCount = 91;

    /** Finds the edges for the absolute gate `gate` (a few thousand logs: set-up only). */
    void setGate (double gate) noexcept;

    /** Empties the counts. */
    void reset() noexcept { momentaryHistogram.fill (0); }

    /** Each bin relative to the largest (all 0 while empty). */
    std::array<double, binCount> relative() const noexcept;

    /** Counting over a run of frames, the last bin found held in a local until save(). */
    class Run
    {
    public:
        /** `absoluteGate`: the gate as it stands; edges found for another are not used. */
        Run (MomentaryHistogram& histogram, double absoluteGate) noexcept
            : h (histogram), gate (absoluteGate), byEdges (h.momentaryEdgesGate == absoluteGate),
              momentaryClass (h.momentaryClass)
        {
        }

        /** Counts one frame's momentary power. */
        void count (double p) noexcept
        {
            // The class by comparisons with the exact edges, walked from the last one: the
            // power moves slowly, so this is a compare or two where a log of every sample was.
            int c;
            if (p == p && byEdges)
            {
                c = momentaryClass;
                while (c + 1 < binCount && p >= h.momentaryEdges[std::size_t (c + 1)])
                    ++c;
                while (c >= 0 && p < h.momentaryEdges[std::size_t (c)])
                    --c;
                momentaryClass = c;
            }
            else
                c = classOf (p, gate);
            if (c >= 0)
                ++h.momentaryHistogram[std::size_t (c)];
        }

        void save() const noexcept { h.momentaryClass = momentaryClass; }

    private:
        MomentaryHistogram& h;
        const double gate;
        const bool byEdges;
        int32_t momentaryClass;
    };

private:
    friend struct MeterProbe; // the tests' view of the state

    /** The class of a mean square as the reading takes it: the bin of its loudness (whole LU,
        from the lowest bin) where that is above the gate, else -1. */
    static int classOf (double power, double gate) noexcept;

    // Smallest mean square counted in class c (the gate for the first), so that the per-frame
    // count compares powers instead of taking a log of each; found for momentaryEdgesGate.
    std::array<double, binCount> momentaryEdges {};
    double momentaryEdgesGate = 0.0;
    int32_t momentaryClass = -1; // class of the last counted power, -1: none
    std::array<int64_t, binCount> momentaryHistogram {};
};
} // namespace vantel
