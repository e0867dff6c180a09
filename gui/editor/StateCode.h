#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <utility>
#include <vector>

class ParamManager;
class StateController;

/**
    The state code: the live value of every stored parameter as one line of XML, an empty element
    named after the product (spaces removed) with one attribute per parameter, which a user copies,
    mails and pastes. A pasted code is outside input: reading it accepts only what writing it
    produces.
*/
namespace StateCode
{
    /** The attribute that carries a preset name in a shared code; always the first one. */
    inline constexpr const char* presetNameAttribute = "_preset_name";

    /** The code's element name: the product name without its spaces. */
    juce::String elementName (const juce::String& productName);

    /** The live state as a code, without a preset name. */
    juce::String build (const StateController& controller, const juce::String& productName);

    /** The code with its preset name attribute set to name, replaced, or (name empty) removed. */
    juce::String withPresetName (const juce::String& code, const juce::String& name);

    /** What a pasted code asks for. */
    struct Pasted
    {
        /** (parameter index, position) pairs in the code's order. */
        std::vector<std::pair<int, float>> changes;
        /** The preset the code asks to be created, as written; absent when it names none. */
        std::optional<juce::String> presetName;
    };

    /** What a pasted code asks for; none when the text is anything but one empty element of the
        code's name whose attributes are known parameters (each once, a finite value inside its
        range by the parameter's own text parser), extra state attributes or the preset name (at
        most once). The preset name itself is judged by the caller, who knows the presets. */
    std::optional<Pasted> read (const juce::String& text, const juce::String& productName, const ParamManager& manager);
}
