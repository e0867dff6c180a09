#pragma once

#include "gui/widgets/ParamManagerComponent.h"
#include "gui/widgets/RotaryRuler.h"

#include <juce_gui_basics/juce_gui_basics.h>

/**
    The slider through which the editor edits a continuous or stepped parameter. It works in the
    bound parameter's normalised 0..1 space and adds to JUCE's slider: binding (range, steps,
    default, texts), its own wheel rules, snapping of drags to the parameter's snap points, a tick
    ruler behind rotary knobs, an optional value pointer and an optional highlight.

    Snapping is on while exactly one of "stepped mode" and the popup-menu modifier (right button
    or Control) holds, so the modifier inverts the user's chosen behaviour.
*/
class BetterSlider : public juce::Slider,
                     public ParamManagerComponent
{
public:
    explicit BetterSlider (const juce::String& componentName);
    ~BetterSlider() override;

    void mouseEnter (const juce::MouseEvent&) override {}
    void mouseExit (const juce::MouseEvent&) override {}
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void visibilityChanged() override {}
    void paint (juce::Graphics&) override {}
    void paintOverChildren (juce::Graphics& g) override;
    void modifierKeysChanged (const juce::ModifierKeys&) override {}
    void resized() override;
    double getValueFromText (const juce::String& text) override;
    juce::String getTextFromValue (double value) override;
    double snapValue (double attemptedValue, DragMode dragMode) override;

    /** Binds the slider to the parameter: range and steps from its visible range, value, wheel
        step, double-click and Alt-click to its initial default, editable text for a continuous
        parameter. */
    void attachParameter (Parameter* newParameter, int newIndex) override;

    /** Stores the user-interface scale here and in the ruler and lays both out again. */
    void setScale (float newScale);

    /** The normalised snap point nearest to a value, where 0 and 1 also count as points (0 wins
        ties, then the earlier point). The value itself when no parameter with snap points is bound. */
    float nearestSnapPosition (float value) const;

    bool showHoverHighlight = false;
    juce::Colour hoverColour { 0xff000000 };
    bool showPointer = false;
    float pointerProportion = 0.5f;
    RotaryRuler ruler;
    float scale = 1.0f;             ///< also the pointer's shadow offset in pixels
    juce::Rectangle<float> hoverArea;
    double wheelStep = 0.05;        ///< normalised change per notched wheel step
    bool steppedMode = false;
    bool buttonDown = false;
    juce::ModifierKeys lastModifiers;

protected:
    /** The value pointer and the highlight over the knob: the drawing shared with the VU form. */
    void paintPointer (juce::Graphics& g);
    void paintHighlight (juce::Graphics& g);

private:
    bool openingWheelGesture = false;

    bool hasSnapPoints() const;
    bool isInvertedParameter() const;
    double wheelTarget (const juce::MouseWheelDetails& wheel, const juce::ModifierKeys& mods) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BetterSlider)
};
