#pragma once

#include "gui/meters/MeterBackground.h"

/**
    The face of a gain-reduction meter and its range selector: the face image, and "-" and "+"
    hints at the upper and lower half while the mouse is over a half that can step.
*/
class GRMeterBackground : public MeterBackground
{
public:
    GRMeterBackground() = default;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;

    /** Where each hint is drawn (and repainted). */
    juce::Rectangle<int> minusHintArea() const;
    juce::Rectangle<int> plusHintArea() const;

    juce::Colour accentColour { 0x00000000 };
    juce::Image faceImage;
    bool plusHintShown = false;
    bool minusHintShown = false;

private:
    void updateHints (juce::Point<int> position);
    void setHints (bool minus, bool plus);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GRMeterBackground)
};
