/*
 * Forwards position queries to whichever host play head was stored last, and drives REAPER's
 * transport through function pointers looked up from its API. Each transport call checks that the
 * processor holds a REAPER API object and that every function it may call was found. If either
 * check fails, the call does nothing.
 */
#include "framework/processor/OrvaneAudioPlayHead.h"

#include "framework/processor/ReaperApi.h"

OrvaneAudioProcessor::OrvaneAudioPlayHead::OrvaneAudioPlayHead (OrvaneAudioProcessor& owner)
    : processor (owner)
{
}

void OrvaneAudioProcessor::OrvaneAudioPlayHead::setHostPlayHead (juce::AudioPlayHead* host) noexcept
{
    hostPlayHead.store (host);
}

juce::AudioPlayHead* OrvaneAudioProcessor::OrvaneAudioPlayHead::getHostPlayHead() const noexcept
{
    return hostPlayHead.load();
}

juce::Optional<juce::AudioPlayHead::PositionInfo> OrvaneAudioProcessor::OrvaneAudioPlayHead::getPosition() const
{
    // The pointer is loaded once, so a swap on another thread cannot change it between the test
    // and the call.
    if (auto* host = hostPlayHead.load())
        return host->getPosition();

    return {};
}

bool OrvaneAudioProcessor::OrvaneAudioPlayHead::canControlTransport()
{
    // Only the API object is checked here; each transport call also checks for its own functions.
    return processor.reaperApi != nullptr;
}

void OrvaneAudioProcessor::OrvaneAudioPlayHead::transportPlay (bool shouldStartPlaying)
{
    if (processor.reaperApi == nullptr || ::reaperApi::OnPlayButton == nullptr || ::reaperApi::OnStopButton == nullptr)
        return;

    ::reaperApi::as<void()> (shouldStartPlaying ? ::reaperApi::OnPlayButton : ::reaperApi::OnStopButton)();
}

void OrvaneAudioProcessor::OrvaneAudioPlayHead::transportRecord (bool shouldStartRecording)
{
    if (processor.reaperApi == nullptr || ::reaperApi::CSurf_OnRecord == nullptr || ::reaperApi::CSurf_OnStop == nullptr)
        return;

    ::reaperApi::as<void()> (shouldStartRecording ? ::reaperApi::CSurf_OnRecord : ::reaperApi::CSurf_OnStop)();
}

void OrvaneAudioProcessor::OrvaneAudioPlayHead::transportRewind()
{
    if (processor.reaperApi != nullptr && ::reaperApi::CSurf_GoStart != nullptr)
        ::reaperApi::as<void()> (::reaperApi::CSurf_GoStart)();
}

void OrvaneAudioProcessor::OrvaneAudioPlayHead::setTransportPosition (double seconds)
{
    if (processor.reaperApi != nullptr && ::reaperApi::SetEditCurPos != nullptr)
        ::reaperApi::as<void (double, bool, bool)> (::reaperApi::SetEditCurPos) (seconds, true, true);
}
