#pragma once

#include <juce_core/juce_core.h>

/** The editor's three scales, as the painting tests draw every picture at each. */
namespace paintingscales
{
    const float scales[] = { 1.0f, 1.25f, 1.5f };

    /** The scale as the goldens' names give it: "100", "125", "150". */
    inline juce::String scaleName (float s)
    {
        return juce::String (juce::roundToInt (s * 100.0f));
    }

    /** A size in pixels at a scale, rounded. */
    inline int scaled (int size, float s)
    {
        return (int) (size * s + 0.5f);
    }
}
