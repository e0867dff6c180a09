#pragma once

#include "framework/processor/OrvaneAudioProcessor.h"

/**
    The play head the processor hands to its own code and to JUCE: it forwards position queries
    to the host's play head and, in REAPER, drives the host's transport.

    The processor keeps one wrapper for its whole life and only swaps the host pointer it
    forwards to; the swap is one atomic store, so a host may hand over its play head on the audio
    thread while another thread queries the position.
*/
class OrvaneAudioProcessor::OrvaneAudioPlayHead : public juce::AudioPlayHead
{
public:
    explicit OrvaneAudioPlayHead (OrvaneAudioProcessor& owner);

    /** Replaces the host's play head (null for none). */
    void setHostPlayHead (juce::AudioPlayHead* host) noexcept;
    /** The host's play head currently forwarded to. */
    juce::AudioPlayHead* getHostPlayHead() const noexcept;

    /** The host's position, or nothing when there is no host play head. */
    juce::Optional<PositionInfo> getPosition() const override;
    /** True when REAPER's transport is reachable. */
    bool canControlTransport() override;
    void transportPlay (bool shouldStartPlaying) override;
    void transportRecord (bool shouldStartRecording) override;
    void transportRewind() override;
    /** Moves REAPER's edit cursor (moving the view and seeking playback). */
    virtual void setTransportPosition (double seconds);

private:
    OrvaneAudioProcessor& processor;
    std::atomic<juce::AudioPlayHead*> hostPlayHead { nullptr };
};
