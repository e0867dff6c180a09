/*
 * Answers typeface requests from the editor's looks with the shared regular face.
 */
#include "gui/lookandfeel/ScalableLookAndFeel.h"

#include "gui/widgets/SharedFonts.h"

namespace orvane
{
    juce::Typeface::Ptr sharedRegularTypeface (juce::LookAndFeel_V4& fallback, const juce::Font& font)
    {
        if (auto* fonts = SharedFonts::getInstance())
            if (fonts->regular != nullptr)
                return fonts->regular;

        // The qualified call skips the look's own override, which would call back here.
        return fallback.juce::LookAndFeel::getTypefaceForFont (font);
    }
}
