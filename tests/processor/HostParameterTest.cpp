/*
 * Checks the host-facing parameter objects against the product's own parameter model, and the
 * three ways a value travels between them. A host write through setValue marks the engine and
 * editor change flags, records no undo, sends no echo to listeners, and reaches the engine only at
 * applyChangedParameters. A write from the editor records undo, is applied at once when the
 * callback lock is free, and tells listeners the value it was given. A flush tells the host of
 * every flagged parameter, each inside a gesture of its own, and applies only the urgent ones;
 * notifyHostOfStateChange then applies the rest.
 */
#include "ProcessorFixture.h"

using HostParameterTest = ProcessorFixture;

TEST_F (HostParameterTest, ParametersAnswerFromTheModel)
{
    // One expected row per parameter: steps holds continuousSteps for a parameter without fixed
    // steps, and isDiscrete is expected exactly when it holds anything else.
    struct Case
    {
        int index;
        const char* id;
        const char* name;
        const char* label;
        int steps;
        bool boolean, automatable, inverted, meta;
    };

    const int continuous = TestProduct::OrvaneAudioProcessorParameter::continuousSteps;
    const Case cases[] = {
        { TestProduct::gain,    "gain",    "Gain",    "dB", continuous, false, true,  false, false },
        { TestProduct::mode,    "mode",    "Mode",    "",   3,          false, true,  false, false },
        { TestProduct::enabled, "enabled", "Enabled", "",   2,          true,  true,  false, false },
        { TestProduct::meta,    "meta",    "Meta",    "dB", continuous, false, true,  false, true  },
        { TestProduct::trim,    "trim",    "Trim",    "dB", continuous, false, false, true,  false },
    };

    const auto& parameters = product->getParameters();
    // Each model parameter, bypass included, has one host parameter at the same index, so
    // parameters[c.index] and parameters[bypass] address the model's own numbering.
    ASSERT_EQ (parameters.size(), TestProduct::numParameters);

    for (const auto& c : cases)
    {
        auto* host = dynamic_cast<TestProduct::OrvaneAudioProcessorParameter*> (parameters[c.index]);
        ASSERT_NE (host, nullptr);
        auto& p = product->param (c.index);

        EXPECT_EQ (host->getParameterID(), c.id);
        // A limit of 3 characters still returns the whole name, so "Gain" comes back with all
        // four.
        EXPECT_EQ (host->getName (3), c.name) << "the length limit is ignored";
        EXPECT_EQ (host->getLabel(), c.label);
        EXPECT_EQ (host->getNumSteps(), c.steps) << c.id;
        EXPECT_EQ (host->isDiscrete(), c.steps != continuous) << c.id;
        EXPECT_EQ (host->isBoolean(), c.boolean) << c.id;
        EXPECT_EQ (host->isAutomatable(), c.automatable) << c.id;
        EXPECT_EQ (host->isOrientationInverted(), c.inverted) << c.id;
        EXPECT_EQ (host->isMetaParameter(), c.meta) << c.id;
        // Value, default and text are each compared with what the model parameter p answers, so
        // host and model can't show different values.
        EXPECT_EQ (host->getValue(), p.getNormalisedValue());
        EXPECT_EQ (host->getDefaultValue(), p.toNormalised (p.getDefault()));
        EXPECT_EQ (host->getCurrentValueAsText(), p.getText());
        EXPECT_EQ (host->getText (0.25f, 2), p.getTextForNormalised (0.25f));
    }

    auto* gain = parameters[TestProduct::gain];
    EXPECT_NEAR (gain->getValueForText ("-6"), 1.0f / 3.0f, 1e-6);
    // Text that does not parse yields -1, a value outside the 0..1 range every valid answer lies
    // in.
    EXPECT_EQ (gain->getValueForText ("loud"), -1.0f);

    EXPECT_EQ (parameters[TestProduct::mode]->getAllValueStrings(), juce::StringArray ("Soft", "Medium", "Hard"));
    // A continuous parameter has no value strings; only the stepped mode lists its three.
    EXPECT_TRUE (gain->getAllValueStrings().isEmpty());
    EXPECT_EQ (product->getBypassParameter(), parameters[TestProduct::bypass]);
}

TEST_F (HostParameterTest, HostWritesGoThroughTheChangePathWithoutUndoOrEcho)
{
    HostListener listener;
    product->addListener (&listener);
    product->settle();

    auto* gain = product->getParameters()[TestProduct::gain];
    // A normalised 0.75 on gain becomes the plain value 9.0 in the model.
    gain->setValue (0.75f);

    EXPECT_FLOAT_EQ (gain->getValue(), 0.75f);
    EXPECT_DOUBLE_EQ (product->param (TestProduct::gain).getPlainValue(), 9.0);
    EXPECT_TRUE (product->param (TestProduct::gain).isChangeFlagSet (Parameter::engineChange));
    EXPECT_TRUE (product->param (TestProduct::gain).isChangeFlagSet (Parameter::editorChange));
    // The host made this change itself, so hostChange stays clear and the listener hears nothing
    // of it.
    EXPECT_FALSE (product->param (TestProduct::gain).isChangeFlagSet (Parameter::hostChange));
    EXPECT_FALSE (product->stateController.history.canUndo());
    EXPECT_TRUE (listener.changes.empty());

    product->applyChangedParameters();
    // The write reaches the engine only here, with the next applyChangedParameters.
    EXPECT_EQ (product->dispatched, std::vector<int> { TestProduct::gain });

    // The host's bypass button is a write like any other.
    product->getBypassParameter()->setValue (1.0f);
    EXPECT_TRUE (product->param (TestProduct::bypass).getBoolValue());

    // Writes outside 0..1 are kept inside; NaN is ignored.
    gain->setValue (1.5f);
    // A write of 1.5 is clamped to 1.0; the NaN after it leaves that 1.0 in place.
    EXPECT_FLOAT_EQ (gain->getValue(), 1.0f);
    gain->setValue (std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ (gain->getValue(), 1.0f);

    product->removeListener (&listener);
}

TEST_F (HostParameterTest, GuiSetterRecordsUndoAppliesAndTellsTheHostTheGivenValue)
{
    HostListener listener;
    product->addListener (&listener);
    product->settle();

    // Mode has three steps, so the value it reads back after 0.9 may differ from 0.9; the listener
    // must still get 0.9.
    product->setParameterFromGui (TestProduct::mode, 0.9f);

    EXPECT_TRUE (product->stateController.history.canUndo());
    EXPECT_EQ (product->dispatched, std::vector<int> { TestProduct::mode }) << "applied at once: the lock was free";
    ASSERT_EQ (listener.changes.size(), 1u);
    EXPECT_EQ (listener.changes[0].first, TestProduct::mode);
    EXPECT_FLOAT_EQ (listener.changes[0].second, 0.9f) << "the value given, not the one read back";
    EXPECT_FALSE (product->param (TestProduct::mode).isChangeFlagSet (Parameter::hostChange));

    // With the callback lock held elsewhere the value waits for the next block.
    product->dispatched.clear();
    juce::WaitableEvent locked, release;
    // This thread holds the callback lock until release is signalled, so setParameterFromGui below
    // can't take it.
    std::thread audio ([&] { const juce::ScopedLock sl (product->getCallbackLock()); locked.signal(); release.wait(); });
    locked.wait();
    product->setParameterFromGui (TestProduct::gain, 0.1f);
    release.signal();
    audio.join();

    // Nothing was dispatched while the lock was held; the engineChange flag keeps gain pending
    // until the next applyChangedParameters dispatches it.
    EXPECT_TRUE (product->dispatched.empty());
    EXPECT_TRUE (product->param (TestProduct::gain).isChangeFlagSet (Parameter::engineChange));
    product->applyChangedParameters();
    EXPECT_EQ (product->dispatched, std::vector<int> { TestProduct::gain });

    product->removeListener (&listener);
}

TEST_F (HostParameterTest, FlushTellsTheHostOfEveryFlaggedParameterAndGesturesReachListeners)
{
    HostListener listener;
    product->addListener (&listener);
    product->settle();

    product->stateController.selectPreset (4);   // sets every bit of the parameters it changes
    product->flushParameterChangesToHost();

    std::vector<int> told;
    for (auto& change : listener.changes)
        told.push_back (change.first);

    // Every parameter a preset sets, in index order; quality keeps its value on preset selection.
    EXPECT_EQ (told, (std::vector<int> { TestProduct::gain, TestProduct::mode, TestProduct::enabled,
                                         TestProduct::meta, TestProduct::bypass, TestProduct::trim }));

    // Each change is a gesture of its own, as hosts record and forward edits only inside one.
    std::vector<int> gestures;
    // A gesture begin is recorded as the index and its end as -1 - index, so index 0 gives 0 then
    // -1 and index 2 gives 2 then -3, each begin directly followed by its end.
    for (const int index : told)
        gestures.insert (gestures.end(), { index, -1 - index });
    EXPECT_EQ (listener.gestures, gestures);
    listener.gestures.clear();
    EXPECT_EQ (product->dispatched, std::vector<int> { TestProduct::meta }) << "the flush applies only urgent parameters";

    // One report follows, marked as a program change since a preset was selected, and it
    // dispatches every flagged parameter the flush left, after meta.
    product->notifyHostOfStateChange();
    EXPECT_EQ (listener.stateChanges, 1);
    EXPECT_TRUE (listener.lastDetails.programChanged);
    EXPECT_EQ (product->dispatched, (std::vector<int> { TestProduct::meta, TestProduct::gain, TestProduct::mode,
                                                        TestProduct::enabled, TestProduct::bypass, TestProduct::trim }));

    // The static helpers work on any list of host parameters; a begin and end for gain reach the
    // listener as one pair.
    OrvaneAudioProcessor::beginHostGesture (product->hostParameters, TestProduct::gain);
    OrvaneAudioProcessor::endHostGesture (product->hostParameters, TestProduct::gain);
    // Index 99 lies outside the list and produces no gesture at all.
    OrvaneAudioProcessor::beginHostGesture (product->hostParameters, 99);
    EXPECT_EQ (listener.gestures, (std::vector<int> { TestProduct::gain, -1 - TestProduct::gain }));

    product->removeListener (&listener);
}
