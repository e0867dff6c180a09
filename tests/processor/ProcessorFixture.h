#pragma once

#include "TestProduct.h"
#include "tests/framework/TempFolders.h"

#include <gtest/gtest.h>

/** A product instance in a temporary configuration folder (the real home is never touched). */
struct ProcessorFixture : ::testing::Test
{
    TempConfigHome home;
    std::unique_ptr<TestProduct> product = std::make_unique<TestProduct>();

    /** Counts what the processor tells its listeners (the wrapper, and through it the host). */
    struct HostListener : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
        {
            changes.push_back ({ index, value });
        }

        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
        {
            ++stateChanges;
            lastDetails = details;
        }

        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { gestures.push_back (index); }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override   { gestures.push_back (-1 - index); }

        std::vector<std::pair<int, float>> changes;
        std::vector<int> gestures;
        int stateChanges = 0;
        ChangeDetails lastDetails;
    };
};
