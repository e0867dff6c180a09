#pragma once

#include "product/processor/OrvaneVantelAudioProcessor.h"
#include "product/processor/VantelParamIndex.h"
#include "tests/framework/TempFolders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

/** Frames per host call where the block size is not what a test checks. */
constexpr int hostBlock = 512;

/** Linear gain of a level in dB, written out as 10^(dB/20). */
inline double gainOf (double db)
{
    return std::pow (10.0, db / 20.0);
}

/** The product processor with its engine open to the tests, which check the settings the
    parameters turn into and plant meter values for the data interface to read. */
struct InspectableVantelProcessor : OrvaneVantelAudioProcessor
{
    using OrvaneVantelAudioProcessor::getEngineState;
};

/** The product processor in a temporary configuration folder (the real home is never touched),
    with helpers that write parameters the way every writer does and let the change path hand
    them to the engine. */
struct VantelProcessorFixture : ::testing::Test
{
    TempConfigHome home;
    std::unique_ptr<InspectableVantelProcessor> processor = std::make_unique<InspectableVantelProcessor>();

    const vantel::DynamicsEngine& engine() const { return processor->getEngineState(); }

    /** The engine, writable: only for planting meter values that the data interface must read. */
    vantel::DynamicsEngine& engineForPlanting() { return processor->getEngineState(); }

    Parameter& param (int index) const { return *processor->stateController.paramManager->get (index); }

    void prepare (double rate = 44100.0, int blockSize = 512) { processor->prepareToPlay (rate, blockSize); }

    /** Stores a plain value with every consumer's change bit, then runs the change path. */
    void set (int index, double plainValue)
    {
        param (index).setPlainValue (true, plainValue);
        applyPending();
    }

    /** Runs the change path under the callback lock until no parameter waits for the engine. */
    void applyPending()
    {
        const juce::ScopedLock lock (processor->getCallbackLock());
        for (int round = 0; round < 100 && anyPending(); ++round)
            processor->applyChangedParameters();
        ASSERT_FALSE (anyPending());
    }

    bool anyPending() const
    {
        for (int i = 0; i < numVantelParams; ++i)
            if (param (i).isChangeFlagSet (Parameter::engineChange))
                return true;
        return false;
    }
};
