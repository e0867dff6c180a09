#pragma once

#include "gui/meters/ScalableView.h"

/**
    The base of every meter: the displayed value of each element (a bar, a needle, a readout),
    its held peak and the notification by which a meter learns that its values changed.

    Meters are passive and live on the message thread: the editor's refresh tick pushes values
    with `setValue` and advances the peaks with `updatePeakHold`; a concrete meter overrides
    `valuesChanged` to repaint only what moved.

    Element i is always the value pushed for index i: pushing an index beyond the end grows the
    arrays with zeros up to it, so a right channel that moves while the left one never has is
    still drawn as the right channel.
*/
class MeterBase : public ScalableView
{
public:
    MeterBase() = default;

    /** Draws nothing; concrete meters draw their elements. */
    void paint (juce::Graphics&) override {}

    /** `innerArea` from the insets, then `valuesChanged`. */
    void resized() override;

    /** Called when a value or a held peak changed, on a resize, and by the owner after a batch
        of values; repaints the whole meter. */
    virtual void valuesChanged();

    /** Stores the value of one element and calls `valuesChanged` when it differs from the
        stored one (a missing element reads as 0). Negative indices are ignored. */
    void setValue (int index, float value);

    /** The index comes first: a call with a value then an index would convert both silently and
        store the wrong element, so it does not compile. */
    void setValue (float value, int index) = delete;

    /** One update of every element's held peak: a peak holds for `holdTime` updates after it was
        last set or reached, then falls by `peakFallPerUpdate` per update towards the value.
        Calls `valuesChanged` once when any peak moved. */
    void updatePeakHold();

    /** How far a held peak falls per update once its hold is over. */
    static constexpr float peakFallPerUpdate = 0.075f;

    juce::Rectangle<int> lastRepaintArea;
    int holdTime = 100;
    juce::Array<float> values;
    juce::Array<float> peaks;
    juce::Array<int> holdCounters;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MeterBase)
};
