#pragma once

#include "gui/meters/LoudnessMeter.h"

#include <array>

/**
    The loudness histogram: one horizontal bar per decibel of the loudness scale, as wide and as
    bright as that loudness is common. It shares the loudness meter's mode, kind and target.
*/
class Histogram : public LoudnessMeter
{
public:
    /** Bins from -70 to +20 dB (LUFS) in steps of 1 dB. */
    static constexpr int numBins = 91;
    static constexpr int lowestBinDb = -70;

    Histogram();

    void paint (juce::Graphics& g) override;
    void valuesChanged() override;

    /** One row of the display that has a bar: its rectangle and its bin's share. */
    struct Bar
    {
        juce::Rectangle<float> area;
        float share;
    };

    /** Calls the function for every row that has a bar, top to bottom. */
    template <typename Fn>
    void forEachBar (Fn&& fn) const;

    /** Each bin's share of the readings, 0..1, the fullest bin 1.0; the owner writes all bins,
        then calls `valuesChanged`. */
    std::array<double, numBins> bins {};

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Histogram)
};

template <typename Fn>
void Histogram::forEachBar (Fn&& fn) const
{
    const auto height = innerArea.getHeight();
    const auto k = height / range;
    if (! (height > 0.0f) || ! (k > 0.0f))
        return;

    const auto shift = relative == 1 ? target : 0.0;
    const auto width = (float) getWidth();

    for (float y = 0.0f; y < height; y += k)
    {
        // The loudness the scale shows at this row, in absolute units.
        const auto level = juce::jlimit (lowestBinDb, lowestBinDb + numBins - 1,
                                         (int) std::floor ((double) maxDb + shift - (double) (y / k) + 0.5));
        const auto b = (float) bins[(size_t) (level - lowestBinDb)];
        if (b > 0.01f)
        {
            const auto w = b * width;
            fn (Bar { { (width - w) * 0.5f, insetTop + y, w, k }, b });
        }
    }
}
