// The built plug-in binaries, VST3 and LV2, opened through JUCE's plug-in hosting exactly as a
// host opens them: parameters, programs, latency, state, automation, layouts, bad input, block
// sizes and real-time safety, seen from the host's side only.
#include "AllocationCounter.h"
#include "HostTestSupport.h"
#include "product/processor/VantelParameterTable.h"
#include "tools/common/PluginLoader.h"
#include "tests/framework/TempFolders.h"
#include "tests/support/NestedStateBlock.h"
#include "tools/common/ProgrammeSignal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <limits>

namespace
{
using vantel::host::PluginFormatKind;

/** The factory preset count plus the user slots. */
constexpr int programCount = 35;
/** The factory presets among them, first. */
constexpr int factoryPresetCount = 11;
/** Parameters the product offers to the host. */
constexpr int parameterCount = numVantelParams;

using hosttest::bundleOf;

/** One host-side view of the plug-in, prepared for a rate, block size and channel count. */
struct Hosted
{
    /** Counts the plug-in's reports that its state changed (VST3: setDirty; LV2: a state-changed
        event): the last step of the plug-in's announcement after a program change or restore.
        The host takes them on whatever thread the plug-in uses. */
    struct StateReports : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++values; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
        {
            if (details.nonParameterStateChanged)
                ++count;
        }
        std::atomic<int> count { 0 };
        std::atomic<int> values { 0 };   ///< values the plug-in sent the host
    };

    juce::AudioPluginFormatManager formats;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    juce::MidiBuffer midi;
    StateReports stateReports;

    int blockSize;

    Hosted (PluginFormatKind kind, double rate = 48000.0, int block = 512, int channels = 2)
        : blockSize (block)
    {
        formats.addDefaultFormats();
        juce::String error;
        plugin = vantel::host::loadPlugin (formats, kind, bundleOf (kind), VANTEL_LV2_URI, rate, block, error);
        if (plugin == nullptr)
            ADD_FAILURE() << error;
        else if (! vantel::host::prepareInstance (*plugin, channels, rate, block))
            ADD_FAILURE() << "layout refused";
        else
            plugin->addListener (&stateReports);
    }

    ~Hosted()
    {
        if (plugin != nullptr)
            plugin->removeListener (&stateReports);
    }

    /** Runs `change` and plays until the plug-in has announced the state it leads to, then lets
        the host take what the plug-in sent: a VST3 host forwards each of the plug-in's edits to
        the plug-in again, from its message thread (JUCE's host dispatches them at the latest
        when it saves), and a host edits after that, not while they are on their way. */
    bool changeAndAwaitAnnouncement (const std::function<void()>& change)
    {
        const int before = stateReports.count;
        change();
        const bool announced = playUntil ([&] { return stateReports.count > before; });
        juce::MemoryBlock saved;
        plugin->getStateInformation (saved);
        settle();
        return announced;
    }

    /** Restores a state and plays until the plug-in has sent the host the values the restore
        changed. A restore is no change of the host's state, so no state report ends it. */
    bool restoreAndAwaitValues (const juce::MemoryBlock& state)
    {
        const int before = stateReports.values;
        plugin->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
        const bool sent = playUntil ([&] { return stateReports.values > before; });
        settle();
        return sent;
    }

    /** Every product parameter's value as the host sees it, in the product's order. */
    std::vector<float> hostValues();

    juce::AudioProcessorParameter& parameter (const juce::String& name)
    {
        auto* p = vantel::host::findParameter (*plugin, name);
        if (p == nullptr)
            throw std::runtime_error (("no parameter " + name).toStdString());
        return *p;
    }

    /** Writes a parameter as host automation does. */
    void set (const juce::String& name, float normalised)
    {
        parameter (name).setValueNotifyingHost (normalised);
    }

    /** Runs `buffer` through the plug-in in blocks of `block` frames, in place. */
    void process (juce::AudioBuffer<float>& buffer, int block)
    {
        const int channels = buffer.getNumChannels();
        for (int pos = 0; pos < buffer.getNumSamples(); pos += block)
        {
            const int n = std::min (block, buffer.getNumSamples() - pos);
            juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), channels, pos, n);
            plugin->processBlock (view, midi);
        }
    }

    /** Lets the plug-in take pending parameter writes: LV2 delivers them with the next run, VST3
        with the next process call. */
    void settle (int frames = 0)
    {
        juce::AudioBuffer<float> silence (plugin->getTotalNumInputChannels(), frames > 0 ? frames : 2 * blockSize);
        silence.clear();
        process (silence, blockSize);
    }

    /** Prepares again, as a host does after a change of rate, block size or latency. */
    void reprepare (double rate, int block)
    {
        blockSize = block;
        plugin->releaseResources();
        plugin->setRateAndBufferSizeDetails (rate, block);
        plugin->prepareToPlay (rate, block);
    }

    /** The latency the host reads now: a VST3 host when it prepares, an LV2 host after a run. */
    int latency() { return plugin->getLatencySamples(); }

    /** Runs blocks of silence and the host's message loop, as a host plays while its message
        thread runs, until the condition holds (true) or a generous limit has passed (false). */
    bool playUntil (const std::function<bool()>& condition, int limitMs = 30000)
    {
        juce::AudioBuffer<float> silence (plugin->getTotalNumInputChannels(), blockSize);
        const auto start = juce::Time::getMillisecondCounter();

        for (;;)
        {
            silence.clear();
            plugin->processBlock (silence, midi);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

            if (condition())
                return true;

            if ((int) (juce::Time::getMillisecondCounter() - start) > limitMs)
                return false;
        }
    }

    /** About a second of audio while the host's message thread runs. */
    void playASecond (double rate)
    {
        int frames = 0;
        playUntil ([&] { return (frames += blockSize) >= (int) rate; });
    }
};

/** Normalised value of item `item` of a parameter with `items` choices. */
float itemValue (int item, int items)
{
    return static_cast<float> (item) / static_cast<float> (items - 1);
}

bool allFinite (const juce::AudioBuffer<float>& b)
{
    for (int c = 0; c < b.getNumChannels(); ++c)
        for (int i = 0; i < b.getNumSamples(); ++i)
            if (! std::isfinite (b.getSample (c, i)))
                return false;
    return true;
}

double rms (const juce::AudioBuffer<float>& b, int start = 0)
{
    double sum = 0.0;
    int n = 0;
    for (int c = 0; c < b.getNumChannels(); ++c)
        for (int i = start; i < b.getNumSamples(); ++i, ++n)
            sum += static_cast<double> (b.getSample (c, i)) * b.getSample (c, i);
    return n > 0 ? std::sqrt (sum / n) : 0.0;
}

juce::AudioBuffer<float> sine (int channels, int frames, double rate, double frequency, float amplitude)
{
    juce::AudioBuffer<float> b (channels, frames);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            b.setSample (c, i, amplitude * static_cast<float> (std::sin (6.283185307179586 * frequency * i / rate)));
    return b;
}

class PluginHostTest : public ::testing::TestWithParam<PluginFormatKind>
{
};

std::string formatLabel (const ::testing::TestParamInfo<PluginFormatKind>& info)
{
    return vantel::host::formatName (info.param).toStdString();
}

/** The product's parameters in its order: the expectation of what a host sees. The table is
    plain data read from its header; nothing of the product's code is linked into this test. */
const auto& productParameters = vantelParameters::table;

/** The item texts a host shows for a switch or a list of choices; empty for a continuous or
    numbered parameter. */
juce::StringArray itemsOf (const vantelParameters::Row& row)
{
    return hasItems (row) ? juce::StringArray::fromTokens (row.texts, "|", "") : juce::StringArray();
}

/** The special text a continuous parameter shows at its minimum, or an empty text. */
juce::String minimumTextOf (const vantelParameters::Row& row)
{
    return juce::StringArray::fromTokens (row.texts, "|", "")[0];
}

std::vector<float> Hosted::hostValues()
{
    std::vector<float> values;
    for (const auto& row : productParameters)
        values.push_back (parameter (row.displayName).getValue());
    return values;
}

/** Parses the number at the start of a value text ("-18.0", "1500", "2.0:1"). */
double leadingNumber (const juce::String& text)
{
    return text.retainCharacters ("+-.0123456789eE").getDoubleValue();
}
} // namespace

TEST_P (PluginHostTest, OffersTheProductsParametersWithNamesUnitsRangesAndTexts)
{
    Hosted h (GetParam());
    ASSERT_NE (h.plugin, nullptr);
    const auto& params = h.plugin->getParameters();
    // A host may add parameters of its own (JUCE's VST3 host offers the program list as one).
    ASSERT_GE (params.size(), parameterCount);
    for (int i = 0; i < parameterCount; ++i)
    {
        const auto& row = productParameters[i];
        SCOPED_TRACE (row.displayName);
        auto* p = vantel::host::findParameter (*h.plugin, row.displayName);
        ASSERT_NE (p, nullptr);
        // VST3 keeps the product's order; an LV2 host lists them as its TTL parser finds them.
        if (GetParam() == PluginFormatKind::vst3)
        {
            EXPECT_EQ (p, params[i]);
        }
        if (const auto items = itemsOf (row); ! items.isEmpty())
        {
            EXPECT_EQ (p->getNumSteps(), items.size());
            for (int k = 0; k < items.size(); ++k)
                EXPECT_EQ (p->getText (itemValue (k, items.size()), 1024), items[k]);
        }
        else if (GetParam() == PluginFormatKind::vst3)
        {
            // JUCE's LV2 export offers a plain 0..1 control without unit or value texts for a
            // parameter that is not one of JUCE's ranged kinds; VST3 carries both.
            EXPECT_EQ (p->getLabel(), row.unit);
            const auto low = p->getText (0.0f, 1024);
            const auto high = p->getText (1.0f, 1024);
            if (const auto minimumText = minimumTextOf (row); minimumText.isNotEmpty())
            {
                EXPECT_EQ (low, minimumText);
            }
            else
            {
                EXPECT_NEAR (leadingNumber (low), row.minimum, 1e-9) << low;
            }
            EXPECT_NEAR (leadingNumber (high), row.maximum, 1e-9) << high;
        }
    }
    // The LV2 host offers the port of the LV2 "enabled" designation as its bypass instead.
    if (GetParam() == PluginFormatKind::vst3)
    {
        EXPECT_EQ (vantel::host::findParameter (*h.plugin, "MasterBypass"), h.plugin->getBypassParameter());
    }
}

TEST_P (PluginHostTest, OffersThePresetSlotsAsPrograms)
{
    // A VST3 host asks the plug-in for its programs: every slot. An LV2 host reads the bundle's
    // presets: the factory presets alone, as an empty user slot is no preset.
    Hosted h (GetParam());
    ASSERT_NE (h.plugin, nullptr);
    const bool vst3 = GetParam() == PluginFormatKind::vst3;
    const int offered = vst3 ? programCount : factoryPresetCount;
    ASSERT_EQ (h.plugin->getNumPrograms(), offered);
    juce::StringArray names;
    for (int i = 0; i < offered; ++i)
        names.add (h.plugin->getProgramName (i));
    // The LV2 host lists the presets in the order of their URIs, the VST3 host in slot order.
    if (vst3)
    {
        EXPECT_EQ (names[0], "Default");
        EXPECT_EQ (names[11], "USER001");
        EXPECT_EQ (names[34], "USER024");
        for (const char* name : { "USER001", "USER024" })
            EXPECT_TRUE (names.contains (name)) << name;
    }
    EXPECT_TRUE (names.contains ("Default"));
    EXPECT_TRUE (names.contains ("Good Morning ME"));
    names.removeDuplicates (false);
    EXPECT_EQ (names.size(), offered);
}

namespace
{
/** Reported latency per host rate: the fixed latency of "Eco", "Precise" and "Insane", and the
    latency of "Low Latency". */
struct LatencyRow
{
    double rate;
    int fixedLatency;
    int lowLatency;
};

const LatencyRow latencyTable[] = {
    { 44100.0, 360, 12 }, { 48000.0, 369, 14 }, { 88200.0, 293, 24 },
    { 96000.0, 300, 26 }, { 176400.0, 359, 48 }, { 192000.0, 372, 52 },
};

constexpr int qualityCount = 4;
constexpr int lowLatencyQuality = 3;
} // namespace

TEST_P (PluginHostTest, ReportsTheLatencyOfEachRateAndQuality)
{
    constexpr int block = 512;
    for (const auto& row : latencyTable)
        for (int q = 0; q < qualityCount; ++q)
        {
            SCOPED_TRACE (juce::String (row.rate) + " Hz, quality " + juce::String (q));
            Hosted h (GetParam(), row.rate, block);
            ASSERT_NE (h.plugin, nullptr);
            const int expected = q == lowLatencyQuality ? row.lowLatency : row.fixedLatency;
            h.set ("Quality", itemValue (q, qualityCount));
            h.settle();
            // A VST3 host reads the latency while it prepares again after a change, before its
            // message thread has run: it must be right at once. JUCE's LV2 host reads the
            // latency port after every run.
            if (GetParam() == PluginFormatKind::vst3)
            {
                h.reprepare (row.rate, block);
                EXPECT_EQ (h.latency(), expected);
            }
            // Whatever the plug-in still posts to the host changes nothing.
            EXPECT_TRUE (h.playUntil ([&] { return h.latency() == expected; })) << "the host reads " << h.latency();
        }
}

TEST_P (PluginHostTest, TheLatencyFollowsAQualityChangeMadeWhileAudioRuns)
{
    // A host sets "Quality" while playing; it plays on, stops (releases), prepares again and
    // plays again, as a DAW does, and then compensates what it reads.
    constexpr int block = 512;
    for (const auto& row : latencyTable)
    {
        SCOPED_TRACE (juce::String (row.rate) + " Hz");
        Hosted h (GetParam(), row.rate, block);
        ASSERT_NE (h.plugin, nullptr);
        ASSERT_TRUE (h.playUntil ([&] { return h.plugin->getLatencySamples() == row.fixedLatency; }));

        for (const int q : { lowLatencyQuality, 1, lowLatencyQuality })
        {
            SCOPED_TRACE ("quality " + juce::String (q));
            const int expected = q == lowLatencyQuality ? row.lowLatency : row.fixedLatency;
            h.set ("Quality", itemValue (q, qualityCount));
            h.playASecond (row.rate);

            // What a VST3 host reads when it prepares again is what it compensates. An LV2 host
            // reads the latency port after every run instead (JUCE's re-creates the plug-in
            // when it prepares).
            if (GetParam() == PluginFormatKind::vst3)
            {
                h.reprepare (row.rate, block);
                EXPECT_EQ (h.latency(), expected);
            }

            // It stays so while the host plays and takes whatever the plug-in posted.
            int blocks = 0;
            EXPECT_TRUE (h.playUntil ([&] { return h.latency() != expected || ++blocks * block >= (int) row.rate; }));
            EXPECT_EQ (h.latency(), expected);
        }
    }
}

TEST_P (PluginHostTest, AnImpulseComesOutExactlyAtTheReportedLatency)
{
    constexpr double rate = 48000.0;
    constexpr int block = 256;
    constexpr float height = 0.5f;
    for (int q = 0; q < qualityCount; ++q)
    {
        SCOPED_TRACE ("quality " + juce::String (q));
        Hosted h (GetParam(), rate, block);
        ASSERT_NE (h.plugin, nullptr);
        h.set ("Quality", itemValue (q, qualityCount));
        h.settle();
        if (GetParam() == PluginFormatKind::vst3)
            h.reprepare (rate, block);
        // The figure of the table for this rate, once the host reads it (an LV2 host after a run).
        const auto& row = latencyTable[1];
        ASSERT_EQ (row.rate, rate);
        const int latency = q == lowLatencyQuality ? row.lowLatency : row.fixedLatency;
        ASSERT_TRUE (h.playUntil ([&] { return h.latency() == latency; })) << "the host reads " << h.latency();
        if (GetParam() == PluginFormatKind::vst3)
            h.reprepare (rate, block);  // the impulse meets a cleared engine
        else
            h.settle (static_cast<int> (rate)); // a second of silence clears the LV2 instance

        juce::AudioBuffer<float> b (2, latency + 4 * block);
        b.clear();
        b.setSample (0, 0, height);
        b.setSample (1, 0, height);
        h.process (b, block);

        for (int c = 0; c < 2; ++c)
        {
            int loudest = 0;
            for (int i = 1; i < b.getNumSamples(); ++i)
                if (std::abs (b.getSample (c, i)) > std::abs (b.getSample (c, loudest)))
                    loudest = i;
            EXPECT_EQ (loudest, latency) << "channel " << c;
            EXPECT_NEAR (b.getSample (c, latency), height, 0.05f);
        }
    }
}

namespace
{
/** Two seconds of programme at 48 kHz: enough for every detector to forget what came before. */
juce::AudioBuffer<float> renderProgramme (Hosted& h)
{
    auto b = vantel::host::makeProgrammeSignal (48000.0, 2.0);
    h.process (b, h.blockSize);
    return b;
}

/** What an instance that selected `program` and took the host writes `edits` saves and plays. */
std::pair<juce::MemoryBlock, juce::AudioBuffer<float>>
    stateAfter (PluginFormatKind kind, int program, const std::vector<std::pair<const char*, float>>& edits)
{
    Hosted h (kind);
    juce::MemoryBlock state;
    if (h.plugin == nullptr)
        return {};
    if (! h.changeAndAwaitAnnouncement ([&] { h.plugin->setCurrentProgram (program); }))
        ADD_FAILURE() << "no announcement of program " << program;
    for (const auto& [name, value] : edits)
        h.set (name, value);
    h.settle();
    h.plugin->getStateInformation (state);
    return { state, renderProgramme (h) };
}

/** A fresh instance that restored `state`: its host-visible values, its program and its sound. */
struct Restored
{
    std::vector<float> values;
    int program = -1;
    juce::AudioBuffer<float> sound;
};

Restored restoredInFreshInstance (PluginFormatKind kind, const juce::MemoryBlock& state)
{
    Hosted h (kind);
    Restored r;
    if (h.plugin == nullptr)
        return r;
    if (! h.restoreAndAwaitValues (state))
        ADD_FAILURE() << "the restored values never reached the host";
    h.settle();
    r.values = h.hostValues();
    r.program = h.plugin->getCurrentProgram();
    r.sound = renderProgramme (h);
    return r;
}

/** Largest difference over the last quarter second of two renders. */
float tailDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    const int tail = 12000;
    float d = 0.0f;
    for (int c = 0; c < 2; ++c)
        for (int i = a.getNumSamples() - tail; i < a.getNumSamples(); ++i)
            d = std::max (d, std::abs (a.getSample (c, i) - b.getSample (c, i)));
    return d;
}
} // namespace

TEST_P (PluginHostTest, AStateSavedByOneInstanceRestoresEveryParameterAndTheProgramInAFreshOne)
{
    // The preset's own values, as a fresh instance shows them after restoring the preset alone;
    // then the same preset with host edits on top must come back with exactly those edits.
    constexpr int program = 3;
    const std::vector<std::pair<const char*, float>> edits = {
        { "Comp Gain", 0.75f }, { "Peak Lim Threshold", 0.25f }, { "Clipper Mode", 1.0f },
        { "Output Drive", 0.6f }, { "Module Order", 17.0f / 119.0f },
    };
    const auto edited = stateAfter (GetParam(), program, edits);
    const auto restored = restoredInFreshInstance (GetParam(), edited.first);
    ASSERT_EQ (restored.values.size(), static_cast<size_t> (parameterCount));

    // Whatever the host shows, the restored instance sounds like the one that saved.
    EXPECT_LT (tailDifference (edited.second, restored.sound), 1e-5f);

    // JUCE's LV2 host neither numbers programs as the plug-in does nor keeps the preset's own
    // values in its view of an instance it re-creates: the values and the slot are checked
    // through the VST3 host.
    if (GetParam() == PluginFormatKind::lv2)
        return;
    const auto preset = restoredInFreshInstance (GetParam(), stateAfter (GetParam(), program, {}).first);
    EXPECT_EQ (preset.program, program);
    EXPECT_EQ (restored.program, program);
    for (int i = 0; i < parameterCount; ++i)
    {
        float expected = preset.values[static_cast<size_t> (i)];
        for (const auto& [name, value] : edits)
            if (juce::String (name) == productParameters[i].displayName)
                expected = value;
        EXPECT_NEAR (restored.values[static_cast<size_t> (i)], expected, 1e-6) << productParameters[i].displayName;
    }
}

namespace
{
/** The program of that name as the host lists it; -1 when there is none. */
int programNamed (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (int i = 0; i < plugin.getNumPrograms(); ++i)
        if (plugin.getProgramName (i) == name)
            return i;
    return -1;
}

/** A program's values as a host must show them: what a VST3 host reads from a fresh instance
    that restored the state of one that selected the program (JUCE's VST3 wrapper re-reads
    every value on a restore). */
std::vector<float> valuesOfProgram (const juce::String& name)
{
    const int program = [&] {
        Hosted h (PluginFormatKind::vst3);
        return h.plugin != nullptr ? programNamed (*h.plugin, name) : -1;
    }();
    if (program < 0)
        return {};
    return restoredInFreshInstance (PluginFormatKind::vst3, stateAfter (PluginFormatKind::vst3, program, {}).first).values;
}

/** Random host values: exact items for parameters with steps, anything for the others; with
    `away`, each value differs from the one given (another item, or half the range away). */
std::vector<float> randomHostValues (Hosted& h, juce::Random& random, const std::vector<float>* away = nullptr)
{
    std::vector<float> values;
    for (int i = 0; i < parameterCount; ++i)
    {
        const int steps = h.parameter (productParameters[i].displayName).getNumSteps();
        float v = random.nextFloat();
        if (steps > 1 && steps < 1000)
        {
            int item = random.nextInt (steps);
            if (away != nullptr && juce::roundToInt ((*away)[(size_t) i] * (float) (steps - 1)) == item)
                item = (item + 1 + random.nextInt (steps - 1)) % steps;
            v = itemValue (item, steps);
        }
        else if (away != nullptr)
        {
            v = std::fmod ((*away)[(size_t) i] + 0.5f, 1.0f);
        }
        values.push_back (v);
    }
    return values;
}

/** Host values after the plug-in took them: a continuous value comes back to the host as the
    plug-in rounds it, within this much of what the host set. */
constexpr float roundingTolerance = 0.05f;
} // namespace

TEST (PluginHostStoredPresets, AFreshVst3NamesAStoredUserPresetAndAProgramChangeSelectsItsValues)
{
    // A home of the case's own: the other cases share the program's, and expect no stored presets.
    TempConfigHome home;
    ASSERT_TRUE (home.makerFolder().createDirectory());
    ASSERT_TRUE (home.makerFile ("QVZ Vantel.conf").replaceWithText (
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Orvane>\r\n  <presets>\r\n"
        "    <preset _No_=\"1001\" _Name_=\"Gone\" _Deleted_=\"1\" compThresh=\"-30.0\"/>\r\n"
        "    <preset _No_=\"1002\" _Name_=\"Mine\" compThresh=\"-12.0\" compGain=\"4.0\"/>\r\n"
        "  </presets>\r\n</Orvane>\r\n"));

    // The LV2 host's presets are data of the built bundle; a VST3 host asks the plug-in.
    Hosted h (PluginFormatKind::vst3);
    ASSERT_NE (h.plugin, nullptr);
    ASSERT_EQ (h.plugin->getNumPrograms(), programCount);
    EXPECT_EQ (h.plugin->getProgramName (11), "USER001");
    EXPECT_EQ (h.plugin->getProgramName (12), "USER002");   // deleted: its default name
    EXPECT_EQ (h.plugin->getProgramName (13), "Mine");
    EXPECT_EQ (programNamed (*h.plugin, "Mine"), 13);

    const auto valueOf = [&] (const char* name) { return leadingNumber (h.parameter (name).getCurrentValueAsText()); };
    ASSERT_NE (valueOf ("Comp Thresh"), -12.0);

    ASSERT_TRUE (h.changeAndAwaitAnnouncement ([&] { h.plugin->setCurrentProgram (13); }));
    h.settle();
    EXPECT_EQ (h.plugin->getCurrentProgram(), 13);
    EXPECT_EQ (valueOf ("Comp Thresh"), -12.0);
    EXPECT_EQ (valueOf ("Comp Gain"), 4.0);
}

TEST_P (PluginHostTest, TheHostSeesEveryValueAProgramChangeSets)
{
    const auto expected = valuesOfProgram ("Fat Maximizer");
    ASSERT_EQ (expected.size(), static_cast<size_t> (parameterCount));

    Hosted h (GetParam());
    ASSERT_NE (h.plugin, nullptr);
    const int program = programNamed (*h.plugin, "Fat Maximizer");
    ASSERT_GE (program, 0);
    const auto before = h.hostValues();

    ASSERT_TRUE (h.changeAndAwaitAnnouncement ([&] { h.plugin->setCurrentProgram (program); }));
    h.settle();
    const auto after = h.hostValues();

    int changed = 0;
    for (int i = 0; i < parameterCount; ++i)
    {
        EXPECT_NEAR (after[(size_t) i], expected[(size_t) i], 1e-6) << productParameters[i].displayName;
        changed += before[(size_t) i] != expected[(size_t) i] ? 1 : 0;
    }
    EXPECT_GE (changed, 9) << "the program differs from \"Default\" in nine values at least";
}

TEST_P (PluginHostTest, AfterSetSaveSetRestoreTheHostReadsTheSavedValues)
{
    // As an outside validator does in random order: set random values, save, set others,
    // restore, read what the host shows.
    for (const juce::int64 seed : { 1, 2, 3 })
    {
        SCOPED_TRACE ("seed " + juce::String (seed));
        juce::Random random (seed);
        Hosted h (GetParam());
        ASSERT_NE (h.plugin, nullptr);

        const auto saved = randomHostValues (h, random);
        for (int i = 0; i < parameterCount; ++i)
            h.set (productParameters[i].displayName, saved[(size_t) i]);
        h.settle();
        juce::MemoryBlock state;
        h.plugin->getStateInformation (state);

        const auto others = randomHostValues (h, random, &saved);
        for (int i = 0; i < parameterCount; ++i)
            h.set (productParameters[i].displayName, others[(size_t) i]);
        h.settle();

        ASSERT_TRUE (h.restoreAndAwaitValues (state));
        h.settle();
        // "MasterBypass" is the host's own bypass: no part of the plug-in's state, it is the
        // host's to keep (a VST3 host keeps its value, an LV2 host restores its "enabled" port).
        const auto read = h.hostValues();
        for (int i = 0; i < parameterCount; ++i)
            if (productParameters[i].index != MasterBypass)
            {
                EXPECT_NEAR (read[(size_t) i], saved[(size_t) i], roundingTolerance) << productParameters[i].displayName;
            }
    }
}

namespace
{
/** The host's own state of an instance with the plug-in's part replaced by `block`. */
juce::MemoryBlock hostStateCarrying (PluginFormatKind kind, const juce::MemoryBlock& hostState, const juce::MemoryBlock& block)
{
    if (kind == PluginFormatKind::vst3)
    {
        // JUCE's VST3 host keeps the component's state as base64 text in "IComponent".
        auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
        auto* component = xml != nullptr ? xml->getChildByName ("IComponent") : nullptr;
        if (component == nullptr)
            return {};
        component->deleteAllTextElements();
        component->addTextElement (block.toBase64Encoding());
        juce::MemoryBlock result;
        juce::AudioProcessor::copyXmlToBinary (*xml, result);
        return result;
    }

    // JUCE's LV2 host keeps a Turtle text in which the plug-in's state is one quoted string.
    const auto text = hostState.toString();
    const int key = text.indexOf (":StateString>");
    const int open = text.indexOfChar (key, '"');
    const int close = text.indexOfChar (open + 1, '"');
    if (key < 0 || open < 0 || close < 0)
        return {};
    const auto replaced = text.substring (0, open + 1) + block.toBase64Encoding() + text.substring (close);
    return juce::MemoryBlock (replaced.toRawUTF8(), replaced.getNumBytesAsUTF8());
}
} // namespace

TEST_P (PluginHostTest, ADeeplyNestedStateBlockIsRefusedAndTheInstanceGoesBackToDefault)
{
    Hosted h (GetParam());
    ASSERT_NE (h.plugin, nullptr);
    const auto defaults = h.hostValues();
    const int program = programNamed (*h.plugin, "Fat Maximizer");
    ASSERT_TRUE (h.changeAndAwaitAnnouncement ([&] { h.plugin->setCurrentProgram (program); }));

    juce::MemoryBlock hostState;
    h.plugin->getStateInformation (hostState);
    const auto hostile = hostStateCarrying (GetParam(), hostState, nestedStateBlock (30000));
    ASSERT_GT (hostile.getSize(), 0u);

    // A block that is not a state of ours resets the instance to the first factory preset.
    ASSERT_TRUE (h.restoreAndAwaitValues (hostile));
    h.settle();
    const auto values = h.hostValues();
    for (int i = 0; i < parameterCount; ++i)
        EXPECT_NEAR (values[(size_t) i], defaults[(size_t) i], 1e-6) << productParameters[i].displayName;

    auto b = sine (2, 4 * h.blockSize, 48000.0, 440.0, 0.3f);
    h.process (b, h.blockSize);
    EXPECT_TRUE (allFinite (b));
}

TEST_P (PluginHostTest, HostAutomationChangesTheSound)
{
    constexpr double rate = 48000.0;
    constexpr int block = 512;
    Hosted h (GetParam(), rate, block);
    ASSERT_NE (h.plugin, nullptr);
    const int frames = static_cast<int> (rate);  // one second, well past the latency
    auto quiet = sine (2, frames, rate, 440.0, 0.05f);
    auto louder = quiet;
    h.process (quiet, block);
    // +6 dB of output drive: the quiet signal stays far below every threshold and the ceiling.
    h.set ("Output Drive", static_cast<float> ((6.0 + 18.0) / 36.0));
    h.settle();
    h.process (louder, block);
    const int tail = frames / 2;
    EXPECT_NEAR (rms (louder, tail) / rms (quiet, tail), std::pow (10.0, 6.0 / 20.0), 0.05);
}

TEST_P (PluginHostTest, TheHostSeesTheValueThePluginKeeps)
{
    // A host write is kept as written: the host reads it back, with the plug-in's text for it, and
    // whatever reaches the host's listeners meanwhile carries that value (the LV2 host hears its
    // own port value again). A session keeps "Comp Ratio" at its shown precision (5.6:1 for 0.9):
    // the restored value, 0.901786, reaches the host with the restore, not only the plug-in.
    Hosted h (GetParam());
    ASSERT_NE (h.plugin, nullptr);
    auto& ratio = h.parameter ("Comp Ratio");
    std::vector<float> reports;
    struct Recorder : juce::AudioProcessorParameter::Listener
    {
        std::vector<float>& values;
        explicit Recorder (std::vector<float>& v) : values (v) {}
        void parameterValueChanged (int, float value) override { values.push_back (value); }
        void parameterGestureChanged (int, bool) override {}
    } counter { reports };

    h.set ("Comp Ratio", 0.9f);
    ratio.addListener (&counter);
    h.playASecond (48000.0);
    ratio.removeListener (&counter);
    for (float value : reports)
        EXPECT_EQ (value, 0.9f);
    EXPECT_EQ (ratio.getValue(), 0.9f);
    EXPECT_EQ (ratio.getCurrentValueAsText(), ratio.getText (0.9f, 100));

    juce::MemoryBlock state;
    h.plugin->getStateInformation (state);
    h.plugin->setStateInformation (state.getData(), (int) state.getSize());
    juce::AudioBuffer<float> block (h.plugin->getTotalNumInputChannels(), h.blockSize);
    block.clear();
    h.plugin->processBlock (block, h.midi);
    EXPECT_NEAR (ratio.getValue(), 0.901786f, 1e-6f);
    EXPECT_EQ (ratio.getCurrentValueAsText(), ratio.getText (0.901786f, 100));
}

TEST_P (PluginHostTest, RestoredValuesReachTheHostWithTheFirstBlock)
{
    // A VST3 host reads the values as it restores; an LV2 host takes the plug-in's reports from
    // the next block's output, so that block must carry them, with no message between.
    const std::vector<std::pair<const char*, float>> saved = { { "Comp Gain", 0.75f }, { "Output Drive", 0.6f },
                                                                { "Clipper Mode", 1.0f } };
    Hosted h (GetParam());
    ASSERT_NE (h.plugin, nullptr);
    for (const auto& [name, value] : saved)
        h.set (name, value);
    h.settle();
    juce::MemoryBlock state;
    h.plugin->getStateInformation (state);
    for (const auto& [name, value] : saved)
        h.set (name, 1.0f - value);
    h.settle();
    for (const auto& [name, value] : saved)
        ASSERT_EQ (h.parameter (name).getValue(), 1.0f - value) << name;

    h.plugin->setStateInformation (state.getData(), (int) state.getSize());
    juce::AudioBuffer<float> block (h.plugin->getTotalNumInputChannels(), h.blockSize);
    block.clear();
    h.plugin->processBlock (block, h.midi);
    for (const auto& [name, value] : saved)
        EXPECT_NEAR (h.parameter (name).getValue(), value, 1e-6f) << name;
}

TEST_P (PluginHostTest, AcceptsMonoAndStereoLayoutsAndRefusesOthers)
{
    Hosted h (GetParam());
    ASSERT_NE (h.plugin, nullptr);
    auto accepts = [&h] (juce::AudioChannelSet in, juce::AudioChannelSet out) {
        juce::AudioProcessor::BusesLayout l;
        l.inputBuses.add (in);
        l.outputBuses.add (out);
        h.plugin->releaseResources();
        return h.plugin->setBusesLayout (l) && h.plugin->getBusesLayout() == l;
    };
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();
    const auto surround = juce::AudioChannelSet::create5point1();
    EXPECT_TRUE (accepts (stereo, stereo));
    EXPECT_FALSE (accepts (surround, surround));
    EXPECT_FALSE (accepts (stereo, surround));
    // An LV2 plug-in has a fixed set of ports, so only the VST3 host can ask for other layouts.
    if (GetParam() == PluginFormatKind::vst3)
    {
        EXPECT_TRUE (accepts (mono, mono));
        EXPECT_FALSE (accepts (mono, stereo));
        EXPECT_FALSE (accepts (stereo, mono));
    }
}

namespace
{
struct BadInputCase
{
    const char* name;
    float value;
};

const BadInputCase badInputs[] = {
    { "NaN", std::numeric_limits<float>::quiet_NaN() },
    { "+Inf", std::numeric_limits<float>::infinity() },
    { "-Inf", -std::numeric_limits<float>::infinity() },
    { "huge", 1.0e6f },
};
} // namespace

TEST_P (PluginHostTest, BadInputGivesFiniteOutputAndProcessingRecovers)
{
    constexpr double rate = 48000.0;
    constexpr int block = 256;
    const int layouts = GetParam() == PluginFormatKind::vst3 ? 2 : 1;  // LV2: stereo only
    for (int channels = 2; channels >= 3 - layouts; --channels)
        for (const auto& bad : badInputs)
        {
            SCOPED_TRACE (juce::String (bad.name) + ", channels " + juce::String (channels));
            Hosted h (GetParam(), rate, block, channels);
            ASSERT_NE (h.plugin, nullptr);
            auto b = sine (channels, 4 * block, rate, 440.0, 0.3f);
            for (int i = 100; i < 140; ++i)
                b.setSample (0, i, bad.value);
            h.process (b, block);
            EXPECT_TRUE (allFinite (b));

            // A second after the bad samples, a clean signal comes out clean and audible.
            auto clean = sine (channels, static_cast<int> (rate), rate, 440.0, 0.3f);
            h.process (clean, block);
            EXPECT_TRUE (allFinite (clean));
            EXPECT_GT (rms (clean, clean.getNumSamples() / 2), 0.1);
        }
}

TEST_P (PluginHostTest, EveryBlockSizeWorksIncludingOneLargerThanPrepared)
{
    constexpr double rate = 48000.0;
    constexpr int prepared = 512;
    const int frames = static_cast<int> (rate);
    const auto input = vantel::host::makeProgrammeSignal (rate, 1.0);
    double referenceRms = 0.0;
    for (int block : { prepared, 1, 31, 32, 33, 511, 4096 })
    {
        // A VST3 host must not exceed the block size it prepared with: JUCE's VST3 wrapper copies
        // into buffers of that size. LV2 hosts may, and the plug-in takes such a block in pieces.
        if (block > prepared && GetParam() == PluginFormatKind::vst3)
            continue;
        SCOPED_TRACE ("block " + juce::String (block));
        Hosted h (GetParam(), rate, prepared);
        ASSERT_NE (h.plugin, nullptr);
        auto b = input;
        h.process (b, block);
        ASSERT_EQ (b.getNumSamples(), frames);
        EXPECT_TRUE (allFinite (b));
        const double level = rms (b, frames / 2);
        if (block == prepared)
            referenceRms = level;
        // Detectors that work per sub-block may differ a little; the sound may not.
        EXPECT_NEAR (level, referenceRms, 0.05 * referenceRms);
    }
}

TEST_P (PluginHostTest, ProcessingAllocatesNothingAfterPrepareWhileParametersChange)
{
    constexpr double rate = 48000.0;
    constexpr int block = 256;
    Hosted h (GetParam(), rate, block);
    ASSERT_NE (h.plugin, nullptr);
    auto& drive = h.parameter ("Output Drive");
    auto& threshold = h.parameter ("Peak Lim Threshold");
    auto& order = h.parameter ("Module Order");
    auto signal = vantel::host::makeProgrammeSignal (rate, 2.0);
    juce::AudioBuffer<float> b (2, block);
    h.settle();  // the first block applies every parameter of the preset

    // LV2: whatever the plug-in binary allocates counts (JUCE's LV2 host grows its own queues,
    // outside it). VST3: JUCE 7.0.5's VST3 wrapper, which lives in the plug-in binary too,
    // allocates in its channel mapping on every block before the processor runs, so only what the
    // product's own code allocates counts: the processor's audio callbacks with everything they
    // call, and the parameter writes the wrapper hands over before each block.
    const bool vst3 = GetParam() == PluginFormatKind::vst3;
    const char* const vst3Binary = "QVZ Vantel.vst3/";
    vantel::host::FunctionRanges productCode;
    if (vst3)
    {
        productCode = vantel::host::findFunctions (vst3Binary, { "OrvaneAudioProcessor::process",
                                                                 "OrvaneVantelAudioProcessor::process",
                                                                 "OrvaneAudioProcessor::OrvaneAudioProcessorParameter::setValue(" });
        // processBlock (float, double), its bypassed forms, the float path, the product's callback
        // and the parameter write at the least: fewer means the binary lost its symbol table.
        ASSERT_GE (productCode.ranges.size(), 7u) << "the VST3 binary has no symbol table to find the processor's code in";
    }

    auto playBlocks = [&] (int blocks, const std::function<void()>& startCounting) {
        size_t allocations = 0;
        for (int pos = 0, k = 0; k < blocks && pos + block <= signal.getNumSamples(); pos += block, ++k)
        {
            for (int c = 0; c < 2; ++c)
                b.copyFrom (c, 0, signal, c, pos, block);
            startCounting();
            drive.setValue ((k % 2 == 0) ? 0.55f : 0.45f);
            threshold.setValue ((k % 3) / 3.0f);
            order.setValue ((k % 24) / 119.0f);
            h.plugin->processBlock (b, h.midi);
            allocations += vantel::host::stopCountingAllocations();
        }
        return allocations;
    };

    const int allBlocks = signal.getNumSamples() / block;
    EXPECT_EQ (playBlocks (allBlocks, [&] {
                   if (vst3)
                       vantel::host::startCountingAllocations (productCode);
                   else
                       vantel::host::startCountingAllocations ("QVZ Vantel");
               }),
               0u);

    if (vst3)
    {
        // The counter reads the call stack through the plug-in's own frames: aimed at the
        // wrapper's process call, which calls the processor, it sees that call's allocations.
        const auto wrapperCall = vantel::host::findFunctions (vst3Binary, { "juce::JuceVST3Component::process(" });
        ASSERT_FALSE (wrapperCall.ranges.empty());
        EXPECT_GT (playBlocks (8, [&] { vantel::host::startCountingAllocations (wrapperCall); }), 0u)
            << "the wrapper of JUCE 7.0.5 allocates once per block; without it this check has nothing to see";
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, PluginHostTest,
                          ::testing::Values (PluginFormatKind::vst3, PluginFormatKind::lv2), formatLabel);
