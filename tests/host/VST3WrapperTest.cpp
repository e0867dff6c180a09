// The built VST3 as JUCE's own hosting code opens it, for what JUCE's VST3 wrapper in the plug-in
// binary does around our processor: blocks larger than the host announced, and the thread on which
// the host hears the plug-in's announcements. No heap hooks in this executable, so that an
// AddressSanitizer build of it and of the plug-in sees every heap access of the wrapper.
#include "HostTestSupport.h"
#include "tools/common/PluginLoader.h"
#include "tools/common/ProgrammeSignal.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <pthread.h>
#include <set>
#include <string>
#include <vector>

namespace
{
using vantel::host::PluginFormatKind;

constexpr double sampleRate = 48000.0;
/** Every condition the tests wait for is met within a few blocks; only a fault reaches this. */
constexpr int generousMs = 30000;

using hosttest::bundleOf;

std::unique_ptr<juce::AudioPluginInstance> load (juce::AudioPluginFormatManager& formats, PluginFormatKind kind, int announcedBlock)
{
    juce::String error;
    auto plugin = vantel::host::loadPlugin (formats, kind, bundleOf (kind), VANTEL_LV2_URI, sampleRate, announcedBlock, error);
    if (plugin == nullptr)
        ADD_FAILURE() << error;
    else if (! vantel::host::prepareInstance (*plugin, 2, sampleRate, announcedBlock))
        ADD_FAILURE() << "stereo layout refused";
    return plugin;
}

/** Runs `audio` through the plug-in in place, in host blocks of the given sizes, repeated. */
void processInBlocks (juce::AudioPluginInstance& plugin, juce::AudioBuffer<float>& audio, const std::vector<int>& pattern)
{
    juce::MidiBuffer midi;
    size_t next = 0;
    for (int pos = 0; pos < audio.getNumSamples();)
    {
        const int n = std::min (pattern[next], audio.getNumSamples() - pos);
        next = (next + 1) % pattern.size();
        juce::AudioBuffer<float> view (audio.getArrayOfWritePointers(), audio.getNumChannels(), pos, n);
        plugin.processBlock (view, midi);
        pos += n;
    }
}

float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    float largest = 0.0f;
    for (int c = 0; c < a.getNumChannels(); ++c)
        for (int i = 0; i < a.getNumSamples(); ++i)
            largest = std::max (largest, std::abs (a.getSample (c, i) - b.getSample (c, i)));
    return largest;
}

/** A host that announces one block size and then sends larger blocks. */
struct OversizeCase
{
    const char* name;
    int announced;
    int sent;
};

const OversizeCase oversizeCases[] = {
    { "1.5x", 512, 768 },
    { "4x", 512, 2048 },
    { "as an outside host sent it", 1024, 1386 },
    { "one frame more than announced", 64, 65 },
};

class OversizeBlockTest : public ::testing::TestWithParam<PluginFormatKind>
{
};

std::string formatLabel (const ::testing::TestParamInfo<PluginFormatKind>& info)
{
    return vantel::host::formatName (info.param).toStdString();
}
} // namespace

// A block larger than announced comes out exactly as the same audio sent in blocks of at most the
// announced size: the plug-in processes it in such pieces. Before the wrapper did so, JUCE's VST3
// wrapper copied the whole block into channels of the announced size, past their end (an
// AddressSanitizer build reports a heap-buffer-overflow in ClientBufferMapperData::getMappedBuffer).
TEST_P (OversizeBlockTest, ABlockLargerThanAnnouncedSoundsAsTheSameAudioInAnnouncedPieces)
{
    const auto input = vantel::host::makeProgrammeSignal (sampleRate, 1.0);
    for (const auto& row : oversizeCases)
    {
        SCOPED_TRACE (row.name);
        juce::AudioPluginFormatManager formats;
        formats.addDefaultFormats();
        auto oversize = load (formats, GetParam(), row.announced);
        auto reference = load (formats, GetParam(), row.announced);
        ASSERT_NE (oversize, nullptr);
        ASSERT_NE (reference, nullptr);

        // The pieces of one oversize block: the announced size as often as it fits, then the rest.
        std::vector<int> pieces;
        for (int left = row.sent; left > 0; left -= row.announced)
            pieces.push_back (std::min (left, row.announced));

        auto sentWhole = input;
        auto sentInPieces = input;
        processInBlocks (*oversize, sentWhole, { row.sent });
        processInBlocks (*reference, sentInPieces, pieces);

        EXPECT_EQ (largestDifference (sentWhole, sentInPieces), 0.0f);
        EXPECT_GT (sentWhole.getRMSLevel (0, input.getNumSamples() / 2, input.getNumSamples() / 2), 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, OversizeBlockTest,
                          ::testing::Values (PluginFormatKind::vst3, PluginFormatKind::lv2), formatLabel);

namespace
{
std::string currentThreadName()
{
    char name[32] = {};
    pthread_getname_np (pthread_self(), name, sizeof (name));
    return name;
}

/** What the host hears of the plug-in's state announcements. JUCE's VST3 wrapper marks the host's
    session dirty (IComponentHandler2::setDirty) and then calls IComponentHandler::restartComponent,
    one after the other on one thread; JUCE's host turns the first into this listener call. */
struct AnnouncementThreads : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (! details.nonParameterStateChanged)
            return;

        const bool hostThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
        const juce::SpinLock::ScopedLockType sl (lock);
        ++heard;
        if (! hostThread)
        {
            ++heardElsewhere;
            otherThreads.insert (currentThreadName());
        }
    }

    juce::SpinLock lock;
    int heard = 0;
    int heardElsewhere = 0;
    std::set<std::string> otherThreads;
};

using hosttest::HostWindow;

/** Plays blocks of silence and runs the host's message loop, as a host does, until `condition`. */
bool playUntil (juce::AudioPluginInstance& plugin, const std::function<bool()>& condition)
{
    juce::AudioBuffer<float> silence (2, 256);
    juce::MidiBuffer midi;
    const auto start = juce::Time::getMillisecondCounter();
    while (! condition())
    {
        silence.clear();
        plugin.processBlock (silence, midi);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        if ((int) (juce::Time::getMillisecondCounter() - start) > generousMs)
            return false;
    }
    return true;
}

/** Selects programs one after the other, waiting for each announcement; returns how many of the
    host's reports came on a thread other than its message thread, with those threads' names. */
std::pair<int, std::set<std::string>> announceProgramChanges (juce::AudioPluginInstance& plugin, AnnouncementThreads& threads)
{
    auto heard = [&threads] {
        const juce::SpinLock::ScopedLockType sl (threads.lock);
        return threads.heard;
    };
    {
        const juce::SpinLock::ScopedLockType sl (threads.lock);
        threads.heardElsewhere = 0;
        threads.otherThreads.clear();
    }
    for (const int program : { 3, 5, 1, 7 })
    {
        const int before = heard();
        plugin.setCurrentProgram (program);
        EXPECT_TRUE (playUntil (plugin, [&] { return heard() > before; })) << "program " << program << " was never announced";
    }
    const juce::SpinLock::ScopedLockType sl (threads.lock);
    return { threads.heardElsewhere, threads.otherThreads };
}
} // namespace

// With its view attached, JUCE's Linux VST3 wrapper stops the plug-in's own message thread and runs
// the plug-in's messages from the host's run loop (IRunLoop, handed over with the view's frame), so
// every announcement reaches the host on its UI thread. Without a view the wrapper has no way to
// the host's thread: the plug-in's messages run on the wrapper's own thread ("JUCE Plugin Mes..."),
// and JUCE's wrapper posts restartComponent there even when the change began on the host's thread.
// That case is printed, not judged: it is JUCE's, and the host still hears every announcement.
TEST (VST3AnnouncementThread, TheHostHearsEveryAnnouncementAndOnItsOwnThreadWhileTheViewIsAttached)
{
    juce::AudioPluginFormatManager formats;
    formats.addDefaultFormats();
    auto plugin = load (formats, PluginFormatKind::vst3, 256);
    ASSERT_NE (plugin, nullptr);
    AnnouncementThreads threads;
    plugin->addListener (&threads);

    const auto withoutView = announceProgramChanges (*plugin, threads);
    std::string names;
    for (const auto& n : withoutView.second)
        names += " \"" + n + "\"";
    std::printf ("without a view: %d reports heard off the host's thread, on%s\n", withoutView.first, names.c_str());

    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    auto window = std::make_unique<HostWindow> (*editor);
    // The view attaches as the window reaches the desktop; announcements already on their way
    // then may still come from the plug-in's own thread, so one round goes before the one judged.
    ASSERT_TRUE (playUntil (*plugin, [&] { return window->isShowing(); }));
    announceProgramChanges (*plugin, threads);

    const auto withView = announceProgramChanges (*plugin, threads);
    EXPECT_EQ (withView.first, 0) << "heard off the host's thread while the view was attached";

    window.reset();
    plugin->editorBeingDeleted (editor.get());
    editor.reset();

    plugin->removeListener (&threads);
}

// A host reopens a session: it restores the state it saved into a new instance. JUCE's VST3
// wrapper marks the host's session dirty (IComponentHandler2::setDirty, which JUCE's host passes
// on as a changed state) whenever the plug-in reports a state change, and a restore reported as
// one asked the user to save a session they never touched. The host reads every restored value;
// a program the host selects afterwards is still reported.
TEST (VST3HostRestore, ARestoredStateMarksNothingDirtyWhileTheHostReadsEveryRestoredValue)
{
    juce::AudioPluginFormatManager formats;
    formats.addDefaultFormats();
    auto saved = load (formats, PluginFormatKind::vst3, 256);
    auto reopened = load (formats, PluginFormatKind::vst3, 256);
    ASSERT_NE (saved, nullptr);
    ASSERT_NE (reopened, nullptr);

    AnnouncementThreads savedHost;
    saved->addListener (&savedHost);
    auto savedHeard = [&savedHost] {
        const juce::SpinLock::ScopedLockType sl (savedHost.lock);
        return savedHost.heard;
    };
    saved->setCurrentProgram (3);
    ASSERT_TRUE (playUntil (*saved, [&] { return savedHeard() > 0; }));
    juce::MemoryBlock state;
    saved->getStateInformation (state);

    std::vector<float> savedValues, before;
    for (auto* p : saved->getParameters())
        savedValues.push_back (p->getValue());
    for (auto* p : reopened->getParameters())
        before.push_back (p->getValue());
    ASSERT_NE (before, savedValues) << "the saved state is no different from a new instance's";

    // JUCE's VST3 wrapper runs the messages of every instance in the process on one thread, first
    // in first out, and a report made there reaches the host before the next message runs. So
    // once the host has heard the other instance announce a program selected there now, every
    // announcement this instance posted before has run, with any report it made.
    int nextProgram = 6;
    auto announcedSoFar = [&] {
        const int heardBefore = savedHeard();
        saved->setCurrentProgram (nextProgram++);
        return playUntil (*saved, [&] { return savedHeard() > heardBefore; });
    };

    AnnouncementThreads host;
    reopened->addListener (&host);
    reopened->setStateInformation (state.getData(), (int) state.getSize());
    const auto params = reopened->getParameters();
    EXPECT_TRUE (playUntil (*reopened, [&] {
        for (int i = 0; i < params.size(); ++i)
            if (params[i]->getValue() != savedValues[(size_t) i])
                return false;
        return true;
    })) << "the host does not read every restored value";
    auto heard = [&host] {
        const juce::SpinLock::ScopedLockType sl (host.lock);
        return host.heard;
    };
    ASSERT_TRUE (announcedSoFar()) << "the other instance's program was never announced";
    EXPECT_EQ (heard(), 0) << "the restore marked the host's session dirty";

    // A program the host selects after the restore is announced, once.
    reopened->setCurrentProgram (5);
    EXPECT_TRUE (playUntil (*reopened, [&] { return heard() > 0; })) << "the program change was never announced";
    ASSERT_TRUE (announcedSoFar()) << "the other instance's program was never announced";
    EXPECT_EQ (heard(), 1);
    reopened->removeListener (&host);
    saved->removeListener (&savedHost);
}
