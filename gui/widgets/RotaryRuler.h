#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    The tick ruler behind a rotary knob: evenly spaced ticks over the knob's sweep, a long tick at
    each end and optionally one at a marked value, with a soft shadow. It is a child of its slider,
    buffered to an image, and lets every click through to the slider.
*/
class RotaryRuler : public juce::Component
{
public:
    RotaryRuler();
    ~RotaryRuler() override = default;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Tick half-width in radians for a drawing box of the given side at a scale: wider ticks on
        small knobs, so that they stay visible. */
    static float tickHalfWidthBase (float side, float scale) noexcept;

    /** The square in which the ticks are drawn (x, y, side), as laid out by `resized`. */
    juce::Rectangle<float> getDrawingBox() const noexcept { return { boxX, boxY, boxSize, boxSize }; }

    float startAngle = -132.0f;     ///< degrees clockwise from 12 o'clock: the first tick
    float sweepAngle = 264.0f;      ///< degrees covered by the ticks
    float marginFactor = 0.0f;      ///< inset of the drawing box, in units of `scale`
    float markerValue = -1.0f;      ///< normalised value of an extra long tick; none while not positive
    float rangeStart = 0.0f;        ///< normalised range against which `markerValue` is placed
    float rangeEnd = 1.0f;
    bool showRing = false;          ///< a dark arc inside the ticks
    int numTicks = 48;              ///< tick intervals (numTicks + 1 ticks)
    float scale = 1.0f;
    juce::Colour lightColour { 0xddffffff };
    juce::Colour shadowColour { 0x55000000 };
    int fadeMode = 0;               ///< 0 fades in left to right, 1 fades out, any other value is uniform
    float fixedDiameter = 0.0f;     ///< when positive and smaller than the box, the drawing diameter

private:
    float boxX = 0.0f, boxY = 0.0f, boxSize = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RotaryRuler)
};
