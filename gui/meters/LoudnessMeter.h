#pragma once

#include "gui/meters/MeterBase.h"

/**
    The loudness meter: a bar with the current loudness, a line at its maximum, a narrower column
    with the loudness range and its value, and two pairs of arrows at the target. Seven scale
    modes, absolute (LUFS) or relative to the target (LU).

    Values: 0 the loudness (LUFS); 1 its maximum; 2 the lower end of the loudness range (LUFS);
    3 the range's width (LU; negative draws its magnitude with dimmed texts).
*/
class LoudnessMeter : public MeterBase
{
public:
    /** The number of scale modes: "30 LU" to "70 LU", "EBU-9", "EBU-18". */
    static constexpr int numScaleModes = 7;

    LoudnessMeter();

    void paint (juce::Graphics& g) override;
    void valuesChanged() override;

    /** Stores mode, kind and target and sets the range of the mode, then repaints. A mode
        outside the table is stored but keeps the range. */
    void setScaleMode (int newMode, int newRelative, double newTarget);

    /** The range of a mode: minDb and maxDb; false for a mode outside the table. */
    static bool rangeOfMode (int mode, bool relativeScale, float& lowest, float& highest);

    juce::Colour colour { 0x00000000 };
    juce::Colour lraColour { 0x00000000 };  ///< exactly 0x00000000 hides the loudness range
    juce::Rectangle<float> barArea, maxLineArea, lraArea;
    bool inTarget = false;
    int mode = 1;
    int relative = 0;
    double target = 0.0;

protected:
    /** The pushed values, shifted into the scale's units. */
    struct Readings
    {
        double current, maximum, rangeLow, rangeTop, rangeWidth;
        bool rangeNegative;
        double marker;      ///< where the target arrows sit, in the scale's units
    };

    Readings readings() const;
    float valueOr0 (int index) const;
    float yOf (double value) const;
    float bottom() const;
    double clampToAxis (double value) const;
    bool isShowingRange() const noexcept { return lraColour.getARGB() != 0; }
    juce::Rectangle<float> rangeColumn (const Readings& r) const;
    void fillArrows (juce::Graphics& g, float y, float height, float depth) const;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoudnessMeter)
};
