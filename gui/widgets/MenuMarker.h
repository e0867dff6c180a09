#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A round blue badge with a white exclamation mark from the icon font, sized by its owner. */
class MenuMarker : public juce::Component
{
public:
    MenuMarker() = default;

    void paint (juce::Graphics& g) override;
    void resized() override {}

    /** The icon font's exclamation mark. */
    static constexpr juce::juce_wchar exclamationGlyph = 0xf12a;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MenuMarker)
};
