// What the host hears of changes it did not make: after a program change, a state restore, an
// A/B switch, undo, redo and a reset, every changed parameter reaches the host's listeners with
// its new value inside a gesture, and the state change after it (none after a state the host
// restored itself), all on the message thread. And what an LV2 host hears of an edit in the
// editor: a report of a changed state, once per edit, after its values.
#include "ProcessorFixture.h"

#include "tests/support/MadeByWrapper.h"
#include "tests/support/NestedStateBlock.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

namespace
{
/** What the wrapper (and through it the host) hears, and on which thread. */
struct RecordingHost : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        onMessageThread = onMessageThread && juce::MessageManager::existsAndIsCurrentThread();
        values[index] = value;
        if (openGestures.count (index) == 0)
            changesOutsideGestures.push_back (index);
    }

    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { openGestures.insert (index); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { openGestures.erase (index); }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        onMessageThread = onMessageThread && juce::MessageManager::existsAndIsCurrentThread();
        ++stateChanges;
        lastDetails = details;
        allDetails.push_back (details);
    }

    std::map<int, float> values;
    std::set<int> openGestures;
    std::vector<int> changesOutsideGestures;
    int stateChanges = 0;
    ChangeDetails lastDetails;
    std::vector<ChangeDetails> allDetails;
    bool onMessageThread = true;
};

struct HostAnnouncementTest : ProcessorFixture
{
    std::vector<float> hostValues()
    {
        std::vector<float> values;
        for (auto* p : product->hostParameters)
            values.push_back (p->getValue());
        return values;
    }

    /** Runs the message loop until the host heard of a state change, at most a generous while. */
    static bool awaitStateChange (const RecordingHost& host)
    {
        const auto start = juce::Time::getMillisecondCounter();
        while (host.stateChanges == 0 && juce::Time::getMillisecondCounter() - start < 30000)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        return host.stateChanges > 0;
    }

    /** Announces once more (joining any announcement still pending) and waits until the host has
        heard it, so that what came before is heard before the next step. */
    bool hearPendingAnnouncements()
    {
        RecordingHost settling;
        product->addListener (&settling);
        product->announceChangesToHost();
        const bool heard = awaitStateChange (settling);
        product->removeListener (&settling);
        return heard;
    }

    /** Runs the message loop until a message posted now has run, and with it every message
        posted before it; false only when that takes longer than a generous while. */
    static bool runMessagesPostedSoFar()
    {
        auto done = std::make_shared<bool> (false);
        juce::MessageManager::callAsync ([done] { *done = true; });
        const auto start = juce::Time::getMillisecondCounter();
        while (! *done && juce::Time::getMillisecondCounter() - start < 30000)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        return *done;
    }

    juce::MemoryBlock saved;

    /** The state of the instance at a program, with one edit on top. */
    juce::MemoryBlock stateAtProgram (int program)
    {
        product->setCurrentProgram (program);
        product->stateController.setParameterWithUndo (TestProduct::gain, 0.9f);
        juce::MemoryBlock block;
        product->getStateInformation (block);
        return block;
    }
};

/** One operation a host did not make, with what sets it up. */
struct Operation
{
    const char* name;
    std::function<void (HostAnnouncementTest&)> setUp;
    std::function<void (HostAnnouncementTest&)> run;
};

const Operation operations[] = {
    { "program change", [] (HostAnnouncementTest&) {},
      [] (HostAnnouncementTest& t) { t.product->setCurrentProgram (4); } },
    { "state restore",
      [] (HostAnnouncementTest& t) {
          t.saved = t.stateAtProgram (4);
          t.product->setCurrentProgram (1);
      },
      [] (HostAnnouncementTest& t) { t.product->setStateInformation (t.saved.getData(), (int) t.saved.getSize()); } },
    { "A/B switch",
      [] (HostAnnouncementTest& t) {
          t.product->stateController.copyAToB();
          t.product->stateController.setParameterWithUndo (TestProduct::gain, 0.9f);
          t.product->stateController.setParameterWithUndo (TestProduct::mode, 1.0f);
      },
      [] (HostAnnouncementTest& t) { t.product->stateController.selectB(); } },
    { "undo",
      [] (HostAnnouncementTest& t) { t.product->stateController.setParameterWithUndo (TestProduct::gain, 0.9f); },
      [] (HostAnnouncementTest& t) { t.product->stateController.undo(); } },
    { "redo",
      [] (HostAnnouncementTest& t) {
          t.product->stateController.setParameterWithUndo (TestProduct::gain, 0.9f);
          t.product->stateController.undo();
      },
      [] (HostAnnouncementTest& t) { t.product->stateController.redo(); } },
    { "reset by a block that is no state",
      [] (HostAnnouncementTest& t) { t.product->setCurrentProgram (6); },
      [] (HostAnnouncementTest& t) { t.product->setStateInformation ("not a state", 11); } },
};
} // namespace

TEST_F (HostAnnouncementTest, EveryValueTheHostDidNotSetReachesItInAGestureOnTheMessageThread)
{
    for (const auto& op : operations)
    {
        SCOPED_TRACE (op.name);
        product = std::make_unique<TestProduct>();
        op.setUp (*this);

        // Whatever the set-up announced has been heard before the operation starts.
        ASSERT_TRUE (hearPendingAnnouncements());

        const auto before = hostValues();
        RecordingHost host;
        product->addListener (&host);
        op.run (*this);
        ASSERT_TRUE (awaitStateChange (host));
        product->removeListener (&host);

        const auto after = hostValues();
        int changed = 0;
        for (int i = 0; i < (int) after.size(); ++i)
        {
            if (after[(size_t) i] == before[(size_t) i])
                continue;
            ++changed;
            ASSERT_EQ (host.values.count (i), 1u) << "parameter " << i;
            EXPECT_EQ (host.values[i], after[(size_t) i]) << "parameter " << i;
        }
        EXPECT_GT (changed, 0);
        EXPECT_TRUE (host.changesOutsideGestures.empty());
        EXPECT_TRUE (host.openGestures.empty());
        EXPECT_TRUE (host.onMessageThread);
    }
}

namespace
{
/** One step of a session, and whether the state report after it calls the program changed and
    the state changed. */
struct ProgramStep
{
    const char* name;
    std::function<void (HostAnnouncementTest&)> run;
    bool reportedAsProgramChange;
    bool reportedAsStateChange;
};

const ProgramStep programSteps[] = {
    { "the host selects a program", [] (HostAnnouncementTest& t) { t.product->setCurrentProgram (4); }, false, true },
    { "the editor selects another", [] (HostAnnouncementTest& t) { t.product->stateController.selectPreset (2); }, true, true },
    { "the editor selects the host's again", [] (HostAnnouncementTest& t) { t.product->stateController.selectPreset (4); }, true, true },
    { "the host selects the program it was told of", [] (HostAnnouncementTest& t) { t.product->setCurrentProgram (4); }, false, true },
    { "the host restores a state at another program",
      [] (HostAnnouncementTest& t) { t.product->setStateInformation (t.saved.getData(), (int) t.saved.getSize()); }, false, false },
    { "the editor selects the next program", [] (HostAnnouncementTest& t) { t.product->stateController.selectNextPreset(); }, true, true },
    { "a block that is no state resets to the first program",
      [] (HostAnnouncementTest& t) { t.product->setStateInformation ("not a state", 11); }, false, false },
};
} // namespace

// The host holds a program it selected or restored itself: reported as a change, JUCE's VST3
// wrapper could take it for the plug-in's own and send it back to the host as an edit, which the
// host may apply after it has selected another. A program the plug-in's editor selects is reported.
TEST_F (HostAnnouncementTest, AProgramTheHostSelectedOrRestoredItselfIsNotReportedBackAsAChange)
{
    saved = stateAtProgram (6);
    ASSERT_TRUE (hearPendingAnnouncements());

    for (const auto& step : programSteps)
    {
        SCOPED_TRACE (step.name);
        RecordingHost host;
        product->addListener (&host);
        step.run (*this);
        ASSERT_TRUE (awaitStateChange (host));
        product->removeListener (&host);
        EXPECT_EQ (host.stateChanges, 1);
        EXPECT_EQ (host.lastDetails.programChanged, step.reportedAsProgramChange);
        EXPECT_EQ (host.lastDetails.nonParameterStateChanged, step.reportedAsStateChange);
    }
}

namespace
{
/** A host restore with edits of the editor before or after it, each made before the message
    thread ran the announcement, and whether the host must then hear of a changed state. */
struct RestoreSequence
{
    const char* name;
    std::function<void (HostAnnouncementTest&)> run;
    bool reportedAsStateChange;
};

void restoreSaved (HostAnnouncementTest& t)
{
    t.product->setStateInformation (t.saved.getData(), (int) t.saved.getSize());
}

/** What the editor does when the user picks a preset from its list. */
void editorSelectsPreset (HostAnnouncementTest& t, int slot)
{
    t.product->stateController.selectPreset (slot);
    t.product->flushParameterChangesToHost();
    t.product->notifyHostOfStateChange();
}

const RestoreSequence restoreSequences[] = {
    { "restore alone", restoreSaved, false },
    { "an edit, then the restore that replaces it",
      [] (HostAnnouncementTest& t) { t.product->stateController.selectPreset (3); restoreSaved (t); }, false },
    { "the restore, then a preset the editor selects", [] (HostAnnouncementTest& t) { restoreSaved (t); editorSelectsPreset (t, 3); }, true },
    { "the restore, then an A/B switch", [] (HostAnnouncementTest& t) { restoreSaved (t); t.product->stateController.selectB(); }, true },
    { "the restore, then undo", [] (HostAnnouncementTest& t) {
          restoreSaved (t);
          t.product->stateController.setParameterWithUndo (TestProduct::gain, 0.2f);
          t.product->stateController.undo();
      }, true },
    { "the restore, then a program the host selects", [] (HostAnnouncementTest& t) { restoreSaved (t); t.product->setCurrentProgram (2); }, true },
};
} // namespace

// A state the host restored is the state its session holds: told of a change, a host marks the
// session it just opened as modified. A change made after the restore is one, however soon.
TEST_F (HostAnnouncementTest, AStateTheHostRestoredIsNotReportedAsAChangeButWhatFollowsIt)
{
    for (const auto& sequence : restoreSequences)
    {
        SCOPED_TRACE (sequence.name);
        product = std::make_unique<TestProduct>();
        saved = stateAtProgram (5);
        product->setCurrentProgram (1);
        ASSERT_TRUE (hearPendingAnnouncements());

        RecordingHost host;
        product->addListener (&host);
        sequence.run (*this);
        // Whatever the steps posted runs before a message posted after them.
        ASSERT_TRUE (runMessagesPostedSoFar());
        product->removeListener (&host);

        bool stateChangeHeard = false;
        for (const auto& details : host.allDetails)
            stateChangeHeard = stateChangeHeard || details.nonParameterStateChanged;
        EXPECT_EQ (stateChangeHeard, sequence.reportedAsStateChange);
        EXPECT_EQ (host.values.count (TestProduct::gain), 1u) << "a restored value never reached the host";
        EXPECT_TRUE (host.changesOutsideGestures.empty());
    }
}

TEST_F (HostAnnouncementTest, ADeeplyNestedStateBlockResetsToTheFirstFactoryPreset)
{
    product->setCurrentProgram (6);

    const auto block = nestedStateBlock (30000);
    product->setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (product->getCurrentProgram(), 0);
    EXPECT_DOUBLE_EQ (product->param (TestProduct::gain).getPlainValue(), TestProduct::factoryValue (0, TestProduct::gain));
}

namespace
{
/** What the wrapper hears, in order: a parameter's value (its index) or a report of a changed
    state (-1). */
struct OrderedHost : juce::AudioProcessorListener
{
    static constexpr int stateChange = -1;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { heard.push_back (index); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.nonParameterStateChanged)
            heard.push_back (stateChange);
    }

    int stateChanges() const { return (int) std::count (heard.begin(), heard.end(), stateChange); }

    std::vector<int> heard;
};

/** What the user does in the editor, or the host does itself, and how many changes of the state
    an LV2 and a VST3 host hear of it. */
struct EditCase
{
    const char* name;
    std::function<void (TestProduct&)> run;
    int lv2StateChanges;
    int vst3StateChanges;
};

const EditCase editCases[] = {
    { "a drag through three values",
      [] (TestProduct& p) {
          p.beginEditorGesture (TestProduct::gain);
          for (const float v : { 0.6f, 0.7f, 0.8f })
              p.setParameterFromGui (TestProduct::gain, v);
          p.endEditorGesture (TestProduct::gain);
      }, 1, 0 },
    { "a drag that moved nothing",
      [] (TestProduct& p) {
          p.beginEditorGesture (TestProduct::gain);
          p.endEditorGesture (TestProduct::gain);
      }, 0, 0 },
    { "a click on a toggle",
      [] (TestProduct& p) { p.setParameterFromGui (TestProduct::enabled, p.param (TestProduct::enabled).getNormalisedValue() > 0.5f ? 0.0f : 1.0f); },
      1, 0 },
    { "a click on the item already chosen",
      [] (TestProduct& p) { p.setParameterFromGui (TestProduct::mode, p.param (TestProduct::mode).getNormalisedValue()); },
      0, 0 },
    { "the host writes a value",
      [] (TestProduct& p) { p.hostParameters[(size_t) p.getHostIndex (TestProduct::gain)]->setValueNotifyingHost (0.9f); },
      0, 0 },
    { "the host switches its bypass",
      [] (TestProduct& p) { p.bypassParameter->setValueNotifyingHost (1.0f); },
      0, 0 },
};
} // namespace

// An LV2 host takes the values a plug-in sends as a refresh of its display and marks its session
// modified only when told the state changed: every edit in the editor is reported, once, after its
// values (a drag at its end, not with each value). What the host did itself is no edit to report.
// A VST3 host counts the edits it records itself: it hears no report from them.
TEST_F (HostAnnouncementTest, AnEditorEditIsReportedToAnLV2HostOnceAfterItsValues)
{
    for (const auto& edit : editCases)
    {
        for (const auto wrapper : { juce::AudioProcessor::wrapperType_LV2, juce::AudioProcessor::wrapperType_VST3 })
        {
            const bool lv2 = wrapper == juce::AudioProcessor::wrapperType_LV2;
            SCOPED_TRACE (std::string (edit.name) + (lv2 ? ", LV2" : ", VST3"));
            product = makeAsWrapperMakesIt<TestProduct> (wrapper);
            ASSERT_TRUE (hearPendingAnnouncements());

            OrderedHost host;
            product->addListener (&host);
            edit.run (*product);
            // Nothing of the edit is left on its way to the host.
            ASSERT_TRUE (runMessagesPostedSoFar());
            product->removeListener (&host);

            EXPECT_EQ (host.stateChanges(), lv2 ? edit.lv2StateChanges : edit.vst3StateChanges);
            if (host.stateChanges() > 0)
            {
                EXPECT_EQ (host.heard.back(), OrderedHost::stateChange) << "a value came after the report";
            }
        }
    }
}

// While the user drags, the host hears the values and nothing more: the one report comes when the
// drag ends, also when the editor closes in the middle of it.
TEST_F (HostAnnouncementTest, AnLV2HostHearsNoChangeOfStateWhileADragIsOpen)
{
    product = makeAsWrapperMakesIt<TestProduct> (juce::AudioProcessor::wrapperType_LV2);
    ASSERT_TRUE (hearPendingAnnouncements());

    OrderedHost host;
    product->addListener (&host);
    product->beginEditorGesture (TestProduct::trim);
    product->beginEditorGesture (TestProduct::gain);
    for (const float v : { 0.2f, 0.3f, 0.4f, 0.5f })
    {
        product->setParameterFromGui (TestProduct::gain, v);
        product->setParameterFromGui (TestProduct::trim, 1.0f - v);
    }
    ASSERT_TRUE (runMessagesPostedSoFar());
    EXPECT_EQ (host.stateChanges(), 0);
    EXPECT_EQ (host.heard.size(), 8u);

    product->endEditorGesture (TestProduct::gain);
    EXPECT_EQ (host.stateChanges(), 1);
    product->endEditorGesture (TestProduct::trim);
    EXPECT_EQ (host.stateChanges(), 2);

    // Ended once, a drag reports nothing again.
    product->endEditorGesture (TestProduct::gain);
    ASSERT_TRUE (runMessagesPostedSoFar());
    EXPECT_EQ (host.stateChanges(), 2);
    product->removeListener (&host);
}
