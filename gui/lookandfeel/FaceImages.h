#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/**
    The pre-drawn faces of the main looks, each drawn for 100 %, 125 % and 150 %, and the rule
    that picks one for a look's scale: exactly 1.5 or 1.25 picks the larger faces, any other
    scale (1.0 among them) the 100 % face. A face is drawn at its own height and stretched to the
    component's width, its end caps copied unscaled.
*/
namespace orvane::faces
{
    struct EmbeddedPng
    {
        const char* data;
        int size;
    };

    /** One face at the three scales: 100 %, 125 %, 150 %. */
    using FaceSet = std::array<EmbeddedPng, 3>;

    struct Choice
    {
        int index;     // into the face set
        int capWidth;  // image pixels kept unscaled at each end
    };

    /** The face for the scale, compared exactly: 15 px caps at 150 %, 13 at 125 %, otherwise the
        100 % face with caps of int(10.5 × scale). */
    Choice choose (float scale) noexcept;

    /** The chosen face drawn at the context's origin, stretched to `width`. */
    void drawStretched (juce::Graphics&, const FaceSet&, float scale, int width);

    const FaceSet& toggleDark();
    const FaceSet& toggleBlue();
    const FaceSet& toggleRed();
    const FaceSet& label();
}
