#pragma once

#include "framework/processor/OrvaneAudioProcessor.h"

/**
    The host's view of one parameter. Every getter looks the parameter up afresh in the
    processor's parameter manager (the invalid sentinel outside the list) and answers from it.

    Its id is the parameter's name (lowerCamelCase), which never changes between versions, so
    VST3 and LV2 automation stays attached; its display name is the parameter's id text.

    A value the host writes (automation, the host's bypass button) goes through the same change
    path as an editor write: the value is stored with the engine and editor bits, so the next
    processing block passes it to the engine and the editor shows it. It records no undo entry
    and is not echoed back to the host. The write is lock-free and allocation-free, since hosts
    make it on the audio thread too.
*/
class OrvaneAudioProcessor::OrvaneAudioProcessorParameter : public juce::AudioProcessorParameterWithID
{
public:
    OrvaneAudioProcessorParameter (OrvaneAudioProcessor& owner, int parameterIndex);

    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    juce::String getName (int maximumStringLength) const override;
    juce::String getLabel() const override;
    int getNumSteps() const override;
    bool isDiscrete() const override;
    bool isBoolean() const override;
    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float getValueForText (const juce::String& text) const override;
    bool isOrientationInverted() const override;
    bool isAutomatable() const override;
    bool isMetaParameter() const override;
    Category getCategory() const override;
    juce::String getCurrentValueAsText() const override;
    juce::StringArray getAllValueStrings() const override;

    /** The parameter's index in the parameter manager. */
    int getParameterIndex() const noexcept { return index; }

    /** JUCE's step count of a continuous parameter. */
    static constexpr int continuousSteps = 0x7fffffff;

private:
    Parameter& parameter() const;

    OrvaneAudioProcessor* processor;
    int index;
};
