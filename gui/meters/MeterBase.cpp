/*
 * Stores each meter element's value and held peak and calls valuesChanged when either moves.
 * setValue writes one element; updatePeakHold advances every peak's hold counter and fall.
 */
#include "gui/meters/MeterBase.h"

#include <algorithm>

namespace
{
    /** Sets element i, first growing the array with zeros so that i is an index of its own. */
    template <typename T>
    void setGrowing (juce::Array<T>& array, int i, T value)
    {
        while (array.size() <= i)
            array.add (T {});

        array.setUnchecked (i, value);
    }
}

void MeterBase::resized()
{
    updateInnerArea();
    valuesChanged();
}

void MeterBase::valuesChanged()
{
    repaint();
}

void MeterBase::setValue (int index, float value)
{
    if (index < 0)
        return;

    const auto stored = index < values.size() ? values.getUnchecked (index) : 0.0f;

    // A missing element reads as 0, so pushing 0 to it neither grows the arrays nor notifies.
    if (stored == value)
        return;

    setGrowing (values, index, value);
    valuesChanged();
}

void MeterBase::updatePeakHold()
{
    bool changed = false;

    for (int i = 0; i < values.size(); ++i)
    {
        const auto v = values.getUnchecked (i);
        const bool hasPeak = i < peaks.size();
        const auto p = hasPeak ? peaks.getUnchecked (i) : 0.0f;

        if (v >= p)
        {
            setGrowing (holdCounters, i, 0);
            setGrowing (peaks, i, v);
            changed = changed || v > p;
        }
        else if (hasPeak && p > 0.0f)
        {
            // This branch is reached only for a peak above 0, so peaks at 0 or below never fall.
            const auto count = (i < holdCounters.size() ? holdCounters.getUnchecked (i) : 0) + 1;
            setGrowing (holdCounters, i, count);

            if (count > holdTime)
            {
                // The fall stops at the value: a peak of 1.0 over a value of 0.98 falls by 0.02,
                // not 0.075. With holdTime 100, the first fall comes on the 101st update below the
                // peak.
                setGrowing (peaks, i, p - std::min (p - v, peakFallPerUpdate));
                changed = true;
            }
        }
    }

    if (changed)
        valuesChanged();
}
