#pragma once

#include <juce_core/juce_core.h>

class StateController;

/**
    The editor's readings of the stored product settings: frame rate, user-interface scale,
    version bookkeeping and the slider drag behaviour. Kept apart from the editor so that the
    rules for odd stored texts are plain functions.
*/
namespace EditorSettings
{
    /** The built-in version of the plug-in. */
    inline constexpr const char* builtInVersion = "1.2.5";

    /** Frame rates outside 5..100 are clamped; a negative rate (an unsigned wrap) counts as above. */
    int clampFrameRate (int framesPerSecond);

    /** The frame rate stored in "refreshRate"/"fps" (read like atoi, then clamped); "25" is
        written and 25 used when nothing is stored. */
    int readFrameRate (StateController& controller);

    /** Milliseconds between two refresh ticks at a frame rate. */
    inline int periodForFrameRate (int framesPerSecond) { return 1000 / framesPerSecond; }

    /** A stored scale text ("," read as the decimal point) limited to 1.0 .. upper; a text that
        is no number reads 0 and gives 1.0. */
    float parseScale (const juce::String& text, float upper);

    /** The stored scale at construction: "ui_scale"/"scale" limited to 1.0..1.5, unsnapped; "1.0"
        is written when nothing (or an empty text) is stored. */
    float readConstructionScale (StateController& controller);

    /** A scale snapped to one of the three the editor has: exactly 1.25 or 1.5, else 1.0. */
    float snapScale (float scale);

    /** The toolbar height at a snapped scale: 28, 35 or 42. */
    int toolbarHeightFor (float snappedScale);

    /** The scale as stored: two decimals ("1.00", "1.25", "1.50"). */
    juce::String formatScale (float snappedScale);

    /** The version last checked, after making sure the stored current version is the built-in
        one (both are reset to it when it is not). */
    juce::String updateVersionBookkeeping (StateController& controller);

    /** How the parameter sliders follow the mouse, from the user's slider settings. */
    struct SliderDrag
    {
        bool velocityMode = true;
        int dragDistance = 550;              ///< pixels for the full range
        double velocitySensitivity = 1.35;
        bool swappedButtons = false;
    };

    /** The drag behaviour for "sliderMode" (0 velocity, 1 linear), "mouseSensitivity" (1..200)
        and "sliderIncrement"/"mode" (1 swaps the buttons and turns velocity mode off). */
    SliderDrag computeSliderDrag (int sliderMode, int mouseSensitivity, int incrementMode);
}
