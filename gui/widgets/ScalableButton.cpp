/*
 * Forwards the name through WithUiScale to juce::Button.
 */
#include "gui/widgets/ScalableButton.h"

ScalableButton::ScalableButton (const juce::String& name) : WithUiScale<juce::Button> (name) {}
