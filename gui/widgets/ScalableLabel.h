#pragma once

#include "gui/widgets/UiScale.h"

/**
    A JUCE label that carries the user-interface scale; the captions of the editors stand on it.
    Its look-and-feel draws it at that scale.
*/
class ScalableLabel : public WithUiScale<juce::Label>
{
public:
    explicit ScalableLabel (const juce::String& name = {}, const juce::String& text = {});

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScalableLabel)
};
