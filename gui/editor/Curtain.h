#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The black cover that hides the editor's first frames, while its controls still settle. */
class Curtain : public juce::Component
{
public:
    Curtain() { setPaintingIsUnclipped (true); }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff000000)); }
    void resized() override {}
};
