#include "framework/params/PresetState.h"

PresetState::PresetState (int parameterCount)
    : values ((size_t) juce::jmax (0, parameterCount), 0.0),
      present ((size_t) juce::jmax (0, parameterCount), false),
      referenceValues ((size_t) juce::jmax (0, parameterCount), 0.0),
      count (juce::jmax (0, parameterCount))
{
}

double PresetState::getValue (int i) const
{
    return i >= 0 && i < count ? values[(size_t) i] : 0.0;
}

double PresetState::getReferenceValue (int i) const
{
    return i >= 0 && i < count ? referenceValues[(size_t) i] : 0.0;
}

bool PresetState::isPresent (int i) const
{
    return i >= 0 && i < count && present[(size_t) i];
}
