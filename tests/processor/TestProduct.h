#pragma once

#include "framework/params/BooleanParameter.h"
#include "framework/params/DecibelParameter.h"
#include "framework/params/DiscreteParameter.h"
#include "framework/processor/OrvaneAudioProcessor.h"
#include "framework/processor/OrvaneAudioProcessorParameter.h"

#include <functional>
#include <vector>

/**
    A small product on the processor base: seven parameters of several kinds and flags, eleven
    factory presets and 24 user slots (35 in all, as the real product has). It records every
    parameterChanged call and halves the audio in processDouble, so tests can see what the base
    dispatched and converted.
*/
struct TestProduct : OrvaneAudioProcessor
{
    enum Index { gain, mode, enabled, quality, meta, bypass, trim, numParameters };

    static constexpr int factoryCount = 11;
    static constexpr int userCount = 24;

    /** The factory preset i's value of a parameter. */
    static double factoryValue (int slot, int index)
    {
        switch (index)
        {
            case gain:    return -6.0 + slot;
            case mode:    return slot % 3;
            case enabled: return slot % 2;
            case quality: return 1.0;
            case trim:    return 0.25;
            default:      return 0.0;
        }
    }

    static std::unique_ptr<ParamManager> makeParameters()
    {
        auto m = std::make_unique<ParamManager> (numParameters, factoryCount, userCount);
        m->set (gain,    new DecibelParameter ("gain", "Gain", "dB", 1, {}, -18.0, 18.0, 0.0, 0));
        m->set (mode,    new DiscreteParameter ("mode", "Mode", {}, 0, 2, 0, "Soft|Medium|Hard", 0));
        m->set (enabled, new BooleanParameter ("enabled", "Enabled", 1.0, 0));
        m->set (quality, new DiscreteParameter ("quality", "Quality", {}, 0, 3, 1, "Eco|Precise|Insane|Low Latency",
                                                Parameter::rateDependent | Parameter::notInPresets));
        m->set (meta,    new DecibelParameter ("meta", "Meta", "dB", 1, {}, -10.0, 10.0, 0.0, Parameter::urgent));
        m->set (bypass,  new BooleanParameter ("bypass", "Bypass", 0.0,
                                               Parameter::hostBypass | Parameter::notStored | Parameter::noUndo));
        m->set (trim,    new DecibelParameter ("trim", "Trim", "dB", 2, {}, -1.0, 1.0, 0.0,
                                               Parameter::notAutomatable | Parameter::inverted));
        m->finishSetUp();

        for (int s = 0; s < m->getNumSlots(); ++s)
        {
            auto& slot = m->slots[(size_t) s];
            slot.name = s < factoryCount ? "Factory " + juce::String (s + 1)
                                         : "USER" + juce::String (s - factoryCount + 1).paddedLeft ('0', 3);

            for (int i = 0; i < numParameters; ++i)
            {
                slot.values[(size_t) i] = s < factoryCount ? factoryValue (s, i) : m->get (i)->getPlainValue();
                slot.present[(size_t) i] = true;
            }

            slot.referenceValues = slot.values;
            // As the product's factory presets, read from its embedded document.
            slot.used = s < factoryCount;
        }

        m->factorySlots = m->slots;
        m->applyPresetStateInFull (m->slots[0], true);
        m->recordA = m->slots[0];
        m->recordB = m->slots[0];
        return m;
    }

    static BusesProperties stereoBuses()
    {
        return BusesProperties().withInput ("Input", juce::AudioChannelSet::stereo())
                                .withOutput ("Output", juce::AudioChannelSet::stereo());
    }

    /** Counts the release hook's runs: the base runs it when the last instance goes. */
    static inline int releasesWithLastInstance = 0;
    static void countRelease() { ++releasesWithLastInstance; }

    TestProduct() : OrvaneAudioProcessor ({ "Test Strip", "Test Strip.conf", &countRelease }, makeParameters(), stereoBuses()) {}
    ~TestProduct() override { stopAnnouncingToHost(); }

    void parameterChanged (int index) override
    {
        dispatched.push_back (index);

        if (onParameterChanged)
            onParameterChanged (index);
    }

    void processDouble (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&, bool bypassed) override
    {
        pieces.push_back (buffer.getNumSamples());
        lastBypassed = bypassed;
        buffer.applyGain (0.5);
    }

    Parameter& param (int index) { return *stateController.paramManager->get (index); }
    ParamManager& manager() { return *stateController.paramManager; }

    /** Every parameter's plain value, in index order. */
    std::vector<double> plainValues()
    {
        std::vector<double> values;

        for (int i = 0; i < numParameters; ++i)
            values.push_back (param (i).getPlainValue());

        return values;
    }

    /** Passes every pending engine change on, so a test starts from a quiet parameter set. */
    void settle()
    {
        for (int i = 0; i < numParameters; ++i)
            param (i).testAndClearChangeFlag (Parameter::allConsumers);

        dispatched.clear();
    }

    std::vector<int> dispatched;
    std::vector<int> pieces;
    bool lastBypassed = false;
    std::function<void (int)> onParameterChanged;
};
