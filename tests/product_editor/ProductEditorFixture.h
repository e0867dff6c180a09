#pragma once

// The product processor with its editor open, for the tests of the editor's parts.
#include "framework/params/Parameter.h"
#include "framework/params/StateController.h"
#include "framework/processor/OrvaneAudioProcessorParameter.h"
#include "product/editor/OrvaneVantelAudioProcessorEditor.h"
#include "product/processor/OrvaneVantelAudioProcessor.h"
#include "tests/framework/TempFolders.h"

#include <gtest/gtest.h>

#include <memory>

/** Counts the parameter reports the processor sends its listeners (the host's wrapper), and
    lists its gesture brackets ("begin 8", "end 8") in order. */
struct HostReports : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { indices.add (index); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { gestures.add ("begin " + juce::String (index)); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { gestures.add ("end " + juce::String (index)); }
    juce::Array<int> indices;
    juce::StringArray gestures;
};

/** The component in a window of its own for its lifetime. */
struct OnDesktop
{
    explicit OnDesktop (juce::Component& c) : component (c)
    {
        component.addToDesktop (0);
        component.setVisible (true);
    }

    ~OnDesktop() { component.removeFromDesktop(); }
    juce::Component& component;
};

/** A product processor with its editor open; the editor's refresh thread is stopped so that the
    test runs the frames itself. */
struct ProductEditor : ::testing::Test
{
    TempConfigHome home;
    std::unique_ptr<OrvaneVantelAudioProcessor> processor = std::make_unique<OrvaneVantelAudioProcessor>();
    std::unique_ptr<OrvaneVantelAudioProcessorEditor> editor;

    void SetUp() override
    {
        editor = std::make_unique<OrvaneVantelAudioProcessorEditor> (*processor);
        editor->refreshThread.stopThread (5000);
    }

    void TearDown() override
    {
        editor.reset();
        processor.reset();
    }

    Parameter& param (int index) { return *processor->stateController.paramManager->get (index); }

    /** A value set as the host sets it: through the host-facing parameter object. */
    void hostSets (int index, double plain)
    {
        auto& p = param (index);
        processor->hostParameters[(size_t) processor->getHostIndex (index)]->setValue (p.toNormalised (plain));
    }

    /** Runs frames, past the opening curtain. */
    void frames (int n = 5)
    {
        for (int i = 0; i < n; ++i)
            editor->tick();
    }
};
