/*
 * Adapts each parameter of the framework's parameter manager to JUCE's host-parameter interface.
 * Every override reaches its Parameter by index through parameter() and converts between the
 * host's 0..1 values and the parameter's own values, texts, step count and flags. Host writes are
 * checked, clamped and stored with the engine and editor change bits, and the JUCE queries for
 * discrete, boolean, inverted, automatable and meta are all derived from the step count or the
 * flag bits.
 */
#include "framework/processor/OrvaneAudioProcessorParameter.h"

namespace
{
    /** Version hint of the host parameter ids; the ids themselves never change. */
    constexpr int parameterIdVersion = 1;

    // The id is built before the base class exists and before processor and index are set, so it
    // reads the manager through the owner passed in rather than through parameter().
    juce::String idOf (OrvaneAudioProcessor& owner, int index)
    {
        return owner.stateController.paramManager->get (index)->getName();
    }
}

OrvaneAudioProcessor::OrvaneAudioProcessorParameter::OrvaneAudioProcessorParameter (OrvaneAudioProcessor& owner, int parameterIndex)
    : juce::AudioProcessorParameterWithID (juce::ParameterID { idOf (owner, parameterIndex), parameterIdVersion },
                                           owner.stateController.paramManager->get (parameterIndex)->getId()),
      processor (&owner),
      index (parameterIndex)
{
}

Parameter& OrvaneAudioProcessor::OrvaneAudioProcessorParameter::parameter() const
{
    return *processor->stateController.paramManager->get (index);
}

float OrvaneAudioProcessor::OrvaneAudioProcessorParameter::getValue() const
{
    return parameter().getNormalisedValue();
}

void OrvaneAudioProcessor::OrvaneAudioProcessorParameter::setValue (float newValue)
{
    // NaN or infinite values are dropped rather than clamped, since jlimit would pass a NaN
    // straight through; finite values outside the range are clamped, so 1.3 is stored as 1.0.
    if (! std::isfinite (newValue))
        return;

    parameter().setNormalisedValue (false, Parameter::engineChange | Parameter::editorChange,
                                    juce::jlimit (0.0f, 1.0f, newValue));
}

float OrvaneAudioProcessor::OrvaneAudioProcessorParameter::getDefaultValue() const
{
    auto& p = parameter();
    // The default is held in the parameter's own units and converted to the host's 0..1 range
    // here.
    return p.toNormalised (p.getDefault());
}

juce::String OrvaneAudioProcessor::OrvaneAudioProcessorParameter::getName (int) const
{
    return parameter().getId();
}

juce::String OrvaneAudioProcessor::OrvaneAudioProcessorParameter::getLabel() const
{
    return parameter().getUnit();
}

int OrvaneAudioProcessor::OrvaneAudioProcessorParameter::getNumSteps() const
{
    // A parameter with zero steps is continuous and reports continuousSteps; a discrete one passes
    // its own count, so a three-way choice reports 3.
    return isDiscrete() ? parameter().getNumSteps() : continuousSteps;
}

bool OrvaneAudioProcessor::OrvaneAudioProcessorParameter::isDiscrete() const
{
    return parameter().getNumSteps() != 0;
}

bool OrvaneAudioProcessor::OrvaneAudioProcessorParameter::isBoolean() const
{
    // Only exactly two steps counts as boolean, so a three-step parameter is discrete but not
    // boolean.
    return parameter().getNumSteps() == 2;
}

juce::String OrvaneAudioProcessor::OrvaneAudioProcessorParameter::getText (float normalisedValue, int) const
{
    return parameter().getTextForNormalised (normalisedValue);
}

float OrvaneAudioProcessor::OrvaneAudioProcessorParameter::getValueForText (const juce::String& text) const
{
    float value = 0.0f;
    // -1 lies outside the 0..1 range and marks text the parameter could not parse.
    return parameter().textToNormalised (text, value) ? value : -1.0f;
}

bool OrvaneAudioProcessor::OrvaneAudioProcessorParameter::isOrientationInverted() const
{
    return (parameter().getFlags() & Parameter::inverted) != 0;
}

bool OrvaneAudioProcessor::OrvaneAudioProcessorParameter::isAutomatable() const
{
    return (parameter().getFlags() & Parameter::notAutomatable) == 0;
}

bool OrvaneAudioProcessor::OrvaneAudioProcessorParameter::isMetaParameter() const
{
    // The urgent flag is what the host sees as a meta parameter.
    return (parameter().getFlags() & Parameter::urgent) != 0;
}

juce::AudioProcessorParameter::Category OrvaneAudioProcessor::OrvaneAudioProcessorParameter::getCategory() const
{
    return genericParameter;
}

juce::String OrvaneAudioProcessor::OrvaneAudioProcessorParameter::getCurrentValueAsText() const
{
    return parameter().getText();
}

juce::StringArray OrvaneAudioProcessor::OrvaneAudioProcessorParameter::getAllValueStrings() const
{
    auto& p = parameter();
    juce::StringArray texts;

    // A continuous parameter gives an empty list; a discrete one gives one text per integer from
    // min to max, so a minimum of 0 and a maximum of 2 yield three strings.
    if (p.getNumSteps() != 0)
        for (int v = p.getIntMin(); v <= p.getIntMax(); ++v)
            texts.add (p.valueToText ((double) v));

    return texts;
}
