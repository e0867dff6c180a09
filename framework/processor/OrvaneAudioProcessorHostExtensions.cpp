// Host extensions: REAPER reached through a VST3 host context or a VST2 host callback, and
// REAPER's vendor-specific requests.
#include "framework/processor/OrvaneAudioProcessor.h"

#include "framework/params/NumberText.h"
#include "framework/processor/ReaperApi.h"

namespace
{
    /** REAPER's vendor-specific request indices and the answer that says "handled". */
    constexpr juce::int32 hasStepsRequest = 8;
    constexpr juce::int32 textToValueRequest = 27;
    constexpr juce::pointer_sized_int handledAnswer = 0xbeef;
    /** Size of the text buffer a value-text request carries, terminator included. */
    constexpr size_t valueTextBufferSize = 256;
    /** Decimals of a normalised value written back, as "%f" prints it. */
    constexpr int normalisedTextDecimals = 6;

    /** The index a host passed as a pointer-sized value; -1 (the sentinel) when it is no int. */
    int toIndex (juce::pointer_sized_int value)
    {
        return (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) ? (int) value : -1;
    }
}

void OrvaneAudioProcessor::setIHostApplication (Steinberg::FUnknown* context)
{
    setVst3HostContext (context);
}

void OrvaneAudioProcessor::setVst3HostContext (Steinberg::FUnknown* context)
{
    if (context == nullptr)
        return;

    void* reaperInterface = nullptr;

    if (context->queryInterface (IReaperHostApplication::interfaceId(), &reaperInterface) != Steinberg::kResultOk
         || reaperInterface == nullptr)
        return;

    reaperApi = juce::ReaperExtensions::keepIfReaper (
        juce::ReaperExtensions::forVst3 (static_cast<IReaperHostApplication*> (reaperInterface)));
}

void OrvaneAudioProcessor::setVst2HostCallback (juce::ReaperExtensions::Vst2HostCallback callback, void* effect)
{
    if (! juce::PluginHostType().isReaper())
        return;

    reaperApi = juce::ReaperExtensions::keepIfReaper (juce::ReaperExtensions::forVst2 (callback, effect));
}

juce::pointer_sized_int OrvaneAudioProcessor::handleVstPluginCanDo (juce::int32, juce::pointer_sized_int, void*, float)
{
    return 0;
}

void OrvaneAudioProcessor::handleVstHostCallbackAvailable (std::function<VstHostCallbackType>&&) {}

juce::pointer_sized_int OrvaneAudioProcessor::handleVstManufacturerSpecific (juce::int32 index, juce::pointer_sized_int value,
                                                                             void* ptr, float)
{
    auto& parameter = *stateController.paramManager->get (toIndex (value));

    if (index == hasStepsRequest)
        return parameter.getNumSteps() >= 1 ? handledAnswer : 0;

    if (index != textToValueRequest)
        return 0;

    if (ptr == nullptr)
        return handledAnswer;

    // The buffer holds 8-bit text (Latin-1); it is read only up to its size.
    auto* buffer = static_cast<char*> (ptr);
    juce::String text;
    for (size_t i = 0; i < valueTextBufferSize && buffer[i] != 0; ++i)
        text += (juce::juce_wchar) (unsigned char) buffer[i];

    float normalised = 0.0f;

    if (parameter.textToNormalised (text, normalised))
        NumberText::fixed ((double) normalised, normalisedTextDecimals).copyToUTF8 (buffer, valueTextBufferSize);
    else
        buffer[0] = 0;

    return handledAnswer;
}
