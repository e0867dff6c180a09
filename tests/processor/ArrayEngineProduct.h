#pragma once

#include "TestProduct.h"

#include <array>

/**
    A test product whose engine is a plain array, driven the way the real product drives the
    change path: everything pending at the start of a block, one more parameter after each
    sub-block of 32 frames, and a position query per block. The engine may only be touched with
    the callback lock held, so a dispatch outside it shows up as a race under ThreadSanitizer;
    nothing here allocates, so heap calls counted around processing are the base's own.
*/
struct ArrayEngineProduct : TestProduct
{
    /** Frames the product passes to its engine at a time. */
    static constexpr int subBlockFrames = 32;

    void parameterChanged (int index) override
    {
        engine[(size_t) index] = param (index).getPlainValue();
        ++engineWrites;
    }

    void processDouble (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&, bool) override
    {
        applyChangedParameters();

        for (int start = 0; start < buffer.getNumSamples(); start += subBlockFrames)
        {
            const int n = juce::jmin (subBlockFrames, buffer.getNumSamples() - start);
            buffer.applyGain (start, n, juce::Decibels::decibelsToGain (engine[gain]));
            refreshNextParameter (n);
        }

        if (auto* head = getPlayHead())
            positionsSeen += head->getPosition().hasValue() ? 1 : 0;
    }

    juce::var handleParameterRequest (int id) override
    {
        return id >= 0 && id < numParameters ? juce::var (engine[(size_t) id]) : juce::var();
    }

    std::array<double, numParameters> engine {};
    int engineWrites = 0;
    int positionsSeen = 0;
};
