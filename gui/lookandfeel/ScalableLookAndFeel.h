#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace juce
{
    /**
        The base of every look of the editor: JUCE's V4 look plus the user-interface scale at
        which it draws. Every size in the drawing code is written for 100 % and multiplied by
        `scale` when it is used.

        The owner writes `scale` (1.0, 1.25 or 1.5) whenever its own scale changes; writing it
        notifies nobody and repaints nothing, the owner's relayout and repaint show it.
    */
    class ScalableLookAndFeel : public LookAndFeel_V4
    {
    public:
        ScalableLookAndFeel() = default;

        float scale = 1.0f;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScalableLookAndFeel)
    };
}

namespace orvane
{
    /** The shared Open Sans Regular face, the answer of the editor's looks to every typeface
        request; `fallback` answers while the shared faces cannot be had (fonts not embedded,
        or asked while they are being built). */
    juce::Typeface::Ptr sharedRegularTypeface (juce::LookAndFeel_V4& fallback, const juce::Font& font);

    /** A whole-pixel size at the look's scale: c × scale truncated toward zero. The looks write
        c with a half added (10.5, 22.5) where they want the nearest pixel at 1.0, 1.25 and 1.5. */
    inline int scaledInt (float c, float scale) noexcept    { return (int) (c * scale); }
}
