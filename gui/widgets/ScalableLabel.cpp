/*
 * Forwards name and text through WithUiScale to juce::Label.
 */
#include "gui/widgets/ScalableLabel.h"

ScalableLabel::ScalableLabel (const juce::String& name, const juce::String& text) : WithUiScale<juce::Label> (name, text) {}
