// The built LV2 bundle as a host on lilv loads it: the block-length option at the sizes hosts
// declare, a host's patch:Get, a session's state restored, and what the plug-in says on its
// notify port meanwhile. Nothing of JUCE or of the product is linked: what the test knows of the
// plug-in it reads from the bundle, as a host does.
#include "EditorGeometry.h"
#include "tools/common/XScreen.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/atom/forge.h>
#include <lv2/atom/util.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/options/options.h>
#include <lv2/patch/patch.h>
#include <lv2/presets/presets.h>
#include <lv2/state/state.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockFrames = 256;
/** Every answer the tests wait for comes within a few blocks; only a fault reaches this. */
constexpr auto generousWait = std::chrono::seconds (30);
/** Room for an answer with every parameter in it, and more. */
constexpr size_t atomBufferBytes = 1 << 16;

/** The URID map a host hands the plug-in; the plug-in may map from its own threads. */
struct UridMap
{
    LV2_URID map (const char* uri)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        const auto [it, added] = ids.emplace (uri, (LV2_URID) ids.size() + 1);
        if (added)
            uris.push_back (uri);
        return it->second;
    }

    const char* unmap (LV2_URID urid)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return urid >= 1 && urid <= uris.size() ? uris[urid - 1].c_str() : nullptr;
    }

    std::mutex mutex;
    std::unordered_map<std::string, LV2_URID> ids;
    std::vector<std::string> uris;
    LV2_URID_Map mapFeature { this, [] (LV2_URID_Map_Handle h, const char* uri) { return static_cast<UridMap*> (h)->map (uri); } };
    LV2_URID_Unmap unmapFeature { this, [] (LV2_URID_Unmap_Handle h, LV2_URID u) { return static_cast<UridMap*> (h)->unmap (u); } };
};

/** The bundle loaded into a lilv world of its own. */
struct Bundle
{
    Bundle()
    {
        const std::string folder = std::string (VANTEL_LV2_BUNDLE) + "/";
        LilvNode* bundleUri = lilv_new_file_uri (world, nullptr, folder.c_str());
        lilv_world_load_bundle (world, bundleUri);
        lilv_node_free (bundleUri);
        LilvNode* uri = lilv_new_uri (world, VANTEL_LV2_URI);
        plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), uri);
        lilv_node_free (uri);
        // The plug-in's description files are read at the first question about it.
        if (plugin != nullptr)
            lilv_plugin_get_num_ports (plugin);
    }

    ~Bundle() { lilv_world_free (world); }

    /** The parameters the plug-in declares writable, by URI. */
    std::vector<std::string> parameterUris() const
    {
        LilvNode* writable = lilv_new_uri (world, LV2_PATCH__writable);
        LilvNodes* nodes = lilv_world_find_nodes (world, lilv_plugin_get_uri (plugin), writable, nullptr);
        std::vector<std::string> result;
        LILV_FOREACH (nodes, i, nodes)
            result.emplace_back (lilv_node_as_uri (lilv_nodes_get (nodes, i)));
        lilv_nodes_free (nodes);
        lilv_node_free (writable);
        return result;
    }

    /** The parameter the bundle names with this label, by URI; empty when there is none. */
    std::string parameterUri (const std::string& wantedLabel) const
    {
        LilvNode* label = lilv_new_uri (world, LILV_NS_RDFS "label");
        std::string found;
        for (const auto& uri : parameterUris())
        {
            LilvNode* parameter = lilv_new_uri (world, uri.c_str());
            LilvNode* name = lilv_world_get (world, parameter, label, nullptr);
            if (name != nullptr && wantedLabel == lilv_node_as_string (name))
                found = uri;
            lilv_node_free (name);
            lilv_node_free (parameter);
        }
        lilv_node_free (label);
        return found;
    }

    /** The factory preset the bundle lists under this label. */
    std::string presetUri (const std::string& wantedLabel) const
    {
        LilvNode* presetClass = lilv_new_uri (world, LV2_PRESETS__Preset);
        LilvNode* label = lilv_new_uri (world, LILV_NS_RDFS "label");
        LilvNodes* presets = lilv_plugin_get_related (plugin, presetClass);
        std::string found;
        LILV_FOREACH (nodes, i, presets)
        {
            const LilvNode* preset = lilv_nodes_get (presets, i);
            lilv_world_load_resource (world, preset);
            LilvNodes* labels = lilv_world_find_nodes (world, preset, label, nullptr);
            if (labels != nullptr && lilv_nodes_size (labels) > 0 && wantedLabel == lilv_node_as_string (lilv_nodes_get_first (labels)))
                found = lilv_node_as_uri (preset);
            lilv_nodes_free (labels);
        }
        lilv_nodes_free (presets);
        lilv_node_free (label);
        lilv_node_free (presetClass);
        return found;
    }

    LilvWorld* world = lilv_world_new();
    const LilvPlugin* plugin = nullptr;
};

/** How a host declares its maximum block length. */
struct BlockLengthOption
{
    const char* type;
    uint32_t size;
};

/** One instance, run as a host runs it: audio, the control ports, and the two atom ports. */
struct Host
{
    Host (Bundle& b, BlockLengthOption option = { LV2_ATOM__Int, sizeof (int32_t) }, int64_t maxBlock = blockFrames)
        : bundle (b), blockLength (maxBlock)
    {
        std::memcpy (optionValue, &blockLength, sizeof (optionValue));
        options[0] = { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_BUF_SIZE__maxBlockLength), option.size, urids.map (option.type), optionValue };
        options[1] = { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr };
        instance = lilv_plugin_instantiate (bundle.plugin, sampleRate, features);
        if (instance == nullptr)
            return;

        audio.assign (4, std::vector<float> ((size_t) blockLength, 0.0f));
        const LilvPlugin* p = bundle.plugin;
        for (uint32_t port = 0; port < lilv_plugin_get_num_ports (p); ++port)
        {
            const std::string symbol = lilv_node_as_string (lilv_port_get_symbol (p, lilv_plugin_get_port_by_index (p, port)));
            void* data = &unusedControl;
            if (symbol.rfind ("audio_in_", 0) == 0)
                data = audio[(size_t) std::stoi (symbol.substr (9)) - 1].data();
            else if (symbol.rfind ("audio_out_", 0) == 0)
                data = audio[(size_t) std::stoi (symbol.substr (10)) + 1].data();
            else if (symbol == "in")
                data = input.data();
            else if (symbol == "out")
                data = output.data();
            else if (symbol == "enabled")
                data = &enabled;
            else if (symbol == "freeWheeling")
                data = &freeWheeling;
            else if (symbol == "latency")
                data = &latency;
            lilv_instance_connect_port (instance, port, data);
        }
        lilv_instance_activate (instance);
    }

    ~Host()
    {
        if (instance == nullptr)
            return;
        lilv_instance_deactivate (instance);
        lilv_instance_free (instance);
    }

    /** Runs one block, with a patch:Get first when asked for (of one property, or of all with an
        empty one), and reads what the plug-in put on its notify port. */
    void runBlock (bool sendGet = false, const std::string& getProperty = {}, int frames = blockFrames)
    {
        if (idle)
            idle();

        lv2_atom_forge_set_buffer (&forge, reinterpret_cast<uint8_t*> (input.data()), input.size() * sizeof (uint64_t));
        LV2_Atom_Forge_Frame sequence;
        lv2_atom_forge_sequence_head (&forge, &sequence, 0);
        if (sendGet)
        {
            lv2_atom_forge_frame_time (&forge, 0);
            LV2_Atom_Forge_Frame object;
            lv2_atom_forge_object (&forge, &object, 0, urids.map (LV2_PATCH__Get));
            if (! getProperty.empty())
            {
                lv2_atom_forge_key (&forge, urids.map (LV2_PATCH__property));
                lv2_atom_forge_urid (&forge, urids.map (getProperty.c_str()));
            }
            lv2_atom_forge_pop (&forge, &object);
        }
        for (const auto& [uri, value] : setsToSend)
        {
            lv2_atom_forge_frame_time (&forge, 0);
            LV2_Atom_Forge_Frame object;
            lv2_atom_forge_object (&forge, &object, 0, urids.map (LV2_PATCH__Set));
            lv2_atom_forge_key (&forge, urids.map (LV2_PATCH__property));
            lv2_atom_forge_urid (&forge, urids.map (uri.c_str()));
            lv2_atom_forge_key (&forge, urids.map (LV2_PATCH__value));
            lv2_atom_forge_float (&forge, value);
            lv2_atom_forge_pop (&forge, &object);
        }
        setsToSend.clear();
        lv2_atom_forge_pop (&forge, &sequence);

        auto* out = reinterpret_cast<LV2_Atom_Sequence*> (output.data());
        out->atom.type = urids.map (LV2_ATOM__Chunk);
        out->atom.size = (uint32_t) (output.size() * sizeof (uint64_t) - sizeof (LV2_Atom));

        lilv_instance_run (instance, (uint32_t) frames);
        readNotifyPort();
    }

    void readNotifyPort()
    {
        lastBlockSets.clear();
        const auto* out = reinterpret_cast<const LV2_Atom_Sequence*> (output.data());
        if (out->atom.type != urids.map (LV2_ATOM__Sequence))
            return;
        LV2_ATOM_SEQUENCE_FOREACH (out, event)
        {
            if (event->body.type != urids.map (LV2_ATOM__Object))
                continue;
            const auto* object = reinterpret_cast<const LV2_Atom_Object*> (&event->body);
            if (object->body.otype == urids.map (LV2_STATE__StateChanged))
            {
                ++stateChangedNotices;
                sent.emplace_back (LV2_STATE__StateChanged);
                continue;
            }
            if (object->body.otype != urids.map (LV2_PATCH__Set))
                continue;
            const LV2_Atom* property = nullptr;
            const LV2_Atom* value = nullptr;
            lv2_atom_object_get (object, urids.map (LV2_PATCH__property), &property, urids.map (LV2_PATCH__value), &value, 0);
            if (property == nullptr || value == nullptr || property->type != urids.map (LV2_ATOM__URID) || value->type != urids.map (LV2_ATOM__Float))
            {
                ADD_FAILURE() << "a patch:Set without a parameter or a float value";
                continue;
            }
            const std::string uri = urids.unmap (reinterpret_cast<const LV2_Atom_URID*> (property)->body);
            const float v = reinterpret_cast<const LV2_Atom_Float*> (value)->body;
            heard[uri] = v;
            lastBlockSets.push_back ({ uri, v });
            sent.push_back (uri);
        }
    }

    /** Runs blocks until the condition holds, at most a generous while. While a view is open
        they come at about the pace of real time, as a host's audio does, so that the view's
        painting and its own threads are not starved. */
    bool runUntil (const std::function<bool()>& condition)
    {
        const auto start = std::chrono::steady_clock::now();
        const auto period = std::chrono::microseconds ((int) (1.0e6 * blockFrames / sampleRate));
        auto due = start;
        while (! condition())
        {
            if (std::chrono::steady_clock::now() - start > generousWait)
                return false;
            runBlock();
            if (idle)
                std::this_thread::sleep_until (due += period);
        }
        return true;
    }

    /** Asks for every value, as a host's generic controls do when they open: the answer. */
    std::map<std::string, float> askAllValues()
    {
        runBlock (true);
        std::map<std::string, float> answer;
        for (const auto& [uri, value] : lastBlockSets)
            if (! answer.emplace (uri, value).second)
                ADD_FAILURE() << uri << " answered twice";
        return answer;
    }

    /** Restores a state through the plug-in's state interface, as a host does. */
    void restore (const LilvState* state) { lilv_state_restore (state, instance, nullptr, nullptr, 0, features); }

    /** The host's own copy of the plug-in's state. */
    LilvState* save()
    {
        return lilv_state_new_from_instance (bundle.plugin, instance, &urids.mapFeature, nullptr, nullptr, nullptr, nullptr,
                                             [] (const char*, void*, uint32_t* size, uint32_t* type) -> const void* {
                                                 *size = 0;
                                                 *type = 0;
                                                 return nullptr;
                                             },
                                             nullptr, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, features);
    }

    /** Loads a preset of the bundle, as a host's preset menu does. */
    void loadPreset (const std::string& uri)
    {
        LilvNode* node = lilv_new_uri (bundle.world, uri.c_str());
        LilvState* state = lilv_state_new_from_world (bundle.world, &urids.mapFeature, node);
        lilv_node_free (node);
        ASSERT_NE (state, nullptr) << uri;
        restore (state);
        lilv_state_free (state);
    }

    Bundle& bundle;
    UridMap urids;
    int64_t blockLength;
    uint8_t optionValue[sizeof (int64_t)] {};
    LV2_Options_Option options[2] {};
    LV2_Feature mapFeature { LV2_URID__map, &urids.mapFeature };
    LV2_Feature unmapFeature { LV2_URID__unmap, &urids.unmapFeature };
    LV2_Feature optionsFeature { LV2_OPTIONS__options, options };
    LV2_Feature boundedFeature { LV2_BUF_SIZE__boundedBlockLength, nullptr };
    const LV2_Feature* features[5] { &mapFeature, &unmapFeature, &optionsFeature, &boundedFeature, nullptr };
    LilvInstance* instance = nullptr;
    LV2_Atom_Forge forge = [this] {
        LV2_Atom_Forge f;
        lv2_atom_forge_init (&f, &urids.mapFeature);
        return f;
    }();
    std::vector<std::vector<float>> audio;
    std::vector<uint64_t> input = std::vector<uint64_t> (atomBufferBytes / sizeof (uint64_t));
    std::vector<uint64_t> output = std::vector<uint64_t> (atomBufferBytes / sizeof (uint64_t));
    float enabled = 1.0f, freeWheeling = 0.0f, latency = 0.0f, unusedControl = 0.0f;

    std::map<std::string, float> heard;                            ///< the latest value of each parameter sent
    std::vector<std::pair<std::string, float>> lastBlockSets;      ///< the patch:Set of the last block, in order
    std::vector<std::string> sent;     ///< in order: the parameter of each patch:Set, LV2_STATE__StateChanged for each notice
    int stateChangedNotices = 0;
    std::vector<std::pair<std::string, float>> setsToSend;         ///< what the host sets with the next block
    std::function<void()> idle;                                    ///< what the host does before each block (a view's idle)
};

/** Whether every message that the plug-in's instances in this process posted so far has run, with
    what it reported. JUCE's LV2 wrapper runs the messages of all its instances in a process on one
    message thread (its own, or the host's while a view is open and idled), first in first out: a
    preset that a new instance takes now is announced after all of them. `idle` is what the host
    does between blocks. */
bool messagesPostedSoFarHaveRun (Bundle& bundle, const std::function<void()>& idle = {})
{
    Host other (bundle);
    if (other.instance == nullptr)
        return false;
    other.idle = idle;
    other.loadPreset (bundle.presetUri ("Drum Bus"));
    return other.runUntil ([&] { return other.stateChangedNotices > 0; });
}

void expectSameValues (const std::map<std::string, float>& answer, const std::map<std::string, float>& expected, const char* what)
{
    for (const auto& [uri, value] : expected)
    {
        const auto it = answer.find (uri);
        ASSERT_NE (it, answer.end()) << uri << " missing from the answer " << what;
        EXPECT_EQ (it->second, value) << uri << " " << what;
    }
}
} // namespace

// Hosts declare the maximum block length as an integer 4 bytes long, as LV2 says, or 8 bytes long
// (Audacity): both are read at the size declared, and blocks of that length run. Any other size is
// refused, as JUCE's wrapper refuses it.
TEST (LV2LilvHost, TheBlockLengthOptionIsTakenAt4Or8BytesAndRefusedAtOtherSizes)
{
    struct Case
    {
        BlockLengthOption option;
        int64_t value;
        bool loads;
    };
    const Case cases[] = {
        { { LV2_ATOM__Int, 4 }, 512, true },
        { { LV2_ATOM__Int, 8 }, 512, true },
        { { LV2_ATOM__Int, 8 }, 4096, true },
        { { LV2_ATOM__Long, 8 }, 1024, true },
        { { LV2_ATOM__Int, 2 }, 512, false },
        { { LV2_ATOM__Int, 16 }, 512, false },
        { { LV2_ATOM__Long, 2 }, 512, false },
        { { LV2_ATOM__String, 8 }, 512, false },
    };
    Bundle bundle;
    ASSERT_NE (bundle.plugin, nullptr) << "the bundle does not describe " << VANTEL_LV2_URI;

    for (const auto& row : cases)
    {
        SCOPED_TRACE (std::string (row.option.type) + ", " + std::to_string (row.option.size) + " bytes, " + std::to_string (row.value));
        Host host (bundle, row.option, row.value);
        EXPECT_EQ (host.instance != nullptr, row.loads);
        if (host.instance == nullptr)
            continue;

        // A block as long as declared is within what the plug-in prepared (JUCE's wrapper asserts
        // otherwise), and a tone goes through.
        for (int i = 0; i < row.value; ++i)
            host.audio[0][(size_t) i] = host.audio[1][(size_t) i] = 0.25f * (float) std::sin (0.05 * i);
        for (int block = 0; block < 8; ++block)
            host.runBlock (false, {}, (int) row.value);
        float peak = 0.0f;
        for (const float s : host.audio[2])
            peak = std::max (peak, std::abs (s));
        EXPECT_GT (peak, 0.01f);
    }
}

// A host's generic controls ask for the current values when they open (patch:Get without a
// property) and show what comes back. Every parameter is answered, once, with the value the
// plug-in holds: after a preset the host loads as well, where the answer agrees with every value
// the plug-in announced of its own. A patch:Get of one parameter is answered with that one alone.
TEST (LV2LilvHost, APatchGetIsAnsweredWithEveryCurrentValueAlsoAfterAPresetChange)
{
    Bundle bundle;
    ASSERT_NE (bundle.plugin, nullptr);
    const auto parameters = bundle.parameterUris();
    ASSERT_GT (parameters.size(), 0u);
    Host host (bundle);
    ASSERT_NE (host.instance, nullptr);

    const auto first = host.askAllValues();
    EXPECT_EQ (first.size(), parameters.size());
    for (const auto& uri : parameters)
        EXPECT_EQ (first.count (uri), 1u) << uri << " was not answered";

    const auto preset = bundle.presetUri ("Fat Maximizer");
    ASSERT_FALSE (preset.empty());
    host.heard.clear();
    host.loadPreset (preset);
    // The plug-in announces the preset's values of its own, and then the changed state.
    ASSERT_TRUE (host.runUntil ([&] { return host.stateChangedNotices > 0; })) << "the preset was never announced";
    const auto announced = host.heard;
    EXPECT_FALSE (announced.empty());

    const auto after = host.askAllValues();
    EXPECT_EQ (after.size(), parameters.size());
    expectSameValues (after, announced, "after the preset");
    int changed = 0;
    for (const auto& [uri, value] : after)
        changed += value != first.at (uri) ? 1 : 0;
    EXPECT_GT (changed, 0);

    const auto& one = parameters[parameters.size() / 2];
    // The asked value comes, and nothing that was not asked for.
    host.runBlock (true, one);
    const auto answer = host.lastBlockSets;
    host.runBlock();
    const auto unasked = host.lastBlockSets;
    ASSERT_EQ (answer.size(), unasked.size() + 1);
    const auto it = std::find_if (answer.begin(), answer.end(), [&] (const auto& set) { return set.first == one; });
    ASSERT_NE (it, answer.end()) << one << " was not answered";
    EXPECT_EQ (it->second, after.at (one));
    EXPECT_EQ (host.stateChangedNotices, 1) << "a question for values was answered as a change";
}

// A host reopens a session: it restores the state it saved into a new instance and runs it. The
// plug-in tells the host every value the restore changed and sends no "state changed", which a
// host takes for a change of the session it has just opened. A preset the user picks afterwards
// is a change, and is said to be one.
TEST (LV2LilvHost, ARestoredStateIsNotAnnouncedAsAChangeButAPresetPickedAfterItIs)
{
    Bundle bundle;
    ASSERT_NE (bundle.plugin, nullptr);

    // The session as it was saved: a preset, everything it announced heard.
    Host saved (bundle);
    ASSERT_NE (saved.instance, nullptr);
    const auto initial = saved.askAllValues();
    saved.loadPreset (bundle.presetUri ("Fat Maximizer"));
    ASSERT_TRUE (saved.runUntil ([&] { return saved.stateChangedNotices > 0; }));
    const auto savedValues = saved.askAllValues();
    std::unique_ptr<LilvState, decltype (&lilv_state_free)> state (saved.save(), lilv_state_free);
    ASSERT_NE (state, nullptr);

    Host reopened (bundle);
    ASSERT_NE (reopened.instance, nullptr);
    reopened.runBlock();
    reopened.heard.clear();
    reopened.restore (state.get());

    // Every value the restore changed reaches the host of the plug-in's own.
    std::map<std::string, float> changedByRestore;
    for (const auto& [uri, value] : savedValues)
        if (initial.at (uri) != value)
            changedByRestore[uri] = value;
    ASSERT_FALSE (changedByRestore.empty());
    EXPECT_TRUE (reopened.runUntil ([&] {
        for (const auto& [uri, value] : changedByRestore)
        {
            const auto it = reopened.heard.find (uri);
            if (it == reopened.heard.end() || it->second != value)
                return false;
        }
        return true;
    })) << "the host never heard every restored value";
    expectSameValues (reopened.askAllValues(), savedValues, "after the restore");
    // The restore's announcement has run: a notice it asked for goes out with the next block.
    ASSERT_TRUE (messagesPostedSoFarHaveRun (bundle));
    reopened.runBlock();
    EXPECT_EQ (reopened.stateChangedNotices, 0) << "the restore was announced as a change of the state";

    // A preset picked after the restore changes the state, and the host hears so.
    reopened.loadPreset (bundle.presetUri ("Drum Bus"));
    EXPECT_TRUE (reopened.runUntil ([&] { return reopened.stateChangedNotices > 0; }));
    ASSERT_TRUE (messagesPostedSoFarHaveRun (bundle));
    reopened.runBlock();
    EXPECT_EQ (reopened.stateChangedNotices, 1);
}

// A host runs blocks all the time, most of them with nothing new: the plug-in then sends nothing.
// The host's enabled port is passed on to the bypass parameter when it changes, which the host
// hears once; JUCE's wrapper set the parameter with every block, and the parameter told the host
// each time (a patch:Set of the bypass value with every block, about 190 a second here).
TEST (LV2LilvHost, IdleBlocksSendNothingAndTheEnabledPortIsHeardOncePerChange)
{
    Bundle bundle;
    ASSERT_NE (bundle.plugin, nullptr);
    const auto bypass = bundle.parameterUri ("MasterBypass");
    ASSERT_FALSE (bypass.empty());
    Host host (bundle);
    ASSERT_NE (host.instance, nullptr);

    // Whatever the new instance announced of its own has gone out.
    host.runBlock();
    ASSERT_TRUE (messagesPostedSoFarHaveRun (bundle));
    host.runBlock();

    struct Step
    {
        float enabled;
        int blocks;
        std::vector<std::string> expected;   // what the plug-in sends in those blocks
    };
    const Step steps[] = {
        { 1.0f, 64, {} },
        { 0.0f, 1, { bypass } },
        { 0.0f, 64, {} },
        { 1.0f, 1, { bypass } },
        { 1.0f, 64, {} },
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE ("enabled " + std::to_string (step.enabled) + ", " + std::to_string (step.blocks) + " blocks");
        host.enabled = step.enabled;
        host.sent.clear();
        for (int block = 0; block < step.blocks; ++block)
            host.runBlock();
        // What the blocks asked the message thread for has run, and gone out with the next one.
        ASSERT_TRUE (messagesPostedSoFarHaveRun (bundle));
        host.runBlock();
        EXPECT_EQ (host.sent, step.expected);
        if (! step.expected.empty() && host.heard.count (bypass) == 1)
        {
            EXPECT_EQ (host.heard.at (bypass), step.enabled > 0.5f ? 0.0f : 1.0f) << "the bypass value heard";
        }
    }
}

namespace
{
namespace xs = vantel::xscreen;

/** The plug-in's own view, opened as a host opens an LV2 UI: the bundle's X11 UI found through
    lilv, its binary opened and asked for its descriptor, and the view made with the instance
    (instance-access), a window of the host's to live in (parent) and the urid map; the host then
    calls the view's idle interface between blocks. */
struct PluginView
{
    explicit PluginView (Host& h) : host (h)
    {
        const LilvPlugin* plugin = host.bundle.plugin;
        LilvWorld* world = host.bundle.world;
        LilvNode* x11 = lilv_new_uri (world, LV2_UI__X11UI);
        LilvUIs* uis = lilv_plugin_get_uis (plugin);
        std::string uiUri, binary, bundlePath;
        LILV_FOREACH (uis, i, uis)
        {
            const LilvUI* ui = lilv_uis_get (uis, i);
            if (! lilv_ui_is_a (ui, x11))
                continue;
            uiUri = lilv_node_as_uri (lilv_ui_get_uri (ui));
            char* path = lilv_file_uri_parse (lilv_node_as_uri (lilv_ui_get_binary_uri (ui)), nullptr);
            binary = path;
            lilv_free (path);
            path = lilv_file_uri_parse (lilv_node_as_uri (lilv_ui_get_bundle_uri (ui)), nullptr);
            bundlePath = path;
            lilv_free (path);
        }
        lilv_uis_free (uis);
        lilv_node_free (x11);
        if (uiUri.empty())
        {
            ADD_FAILURE() << "the bundle describes no X11 UI";
            return;
        }

        library = dlopen (binary.c_str(), RTLD_NOW | RTLD_LOCAL);
        const auto descriptorOf = library != nullptr ? reinterpret_cast<LV2UI_DescriptorFunction> (dlsym (library, "lv2ui_descriptor")) : nullptr;
        if (descriptorOf == nullptr)
        {
            ADD_FAILURE() << "no lv2ui_descriptor in " << binary;
            return;
        }
        for (uint32_t i = 0; const auto* d = descriptorOf (i); ++i)
            if (uiUri == d->URI)
                descriptor = d;
        if (descriptor == nullptr)
        {
            ADD_FAILURE() << uiUri << " is not among the binary's UIs";
            return;
        }

        // Room for the view at every scale the editor offers.
        parent = xs::createWindow (1600, 900);
        instanceAccess.data = lilv_instance_get_handle (host.instance);
        parentFeature.data = reinterpret_cast<void*> ((uintptr_t) parent);
        handle = descriptor->instantiate (descriptor, VANTEL_LV2_URI, bundlePath.c_str(),
                                          [] (LV2UI_Controller, uint32_t, uint32_t, uint32_t, const void*) {},
                                          this, &widget, features);
        if (handle != nullptr && descriptor->extension_data != nullptr)
            idleInterface = static_cast<const LV2UI_Idle_Interface*> (descriptor->extension_data (LV2_UI__idleInterface));
    }

    ~PluginView()
    {
        if (handle != nullptr)
            descriptor->cleanup (handle);
        if (parent != 0)
            xs::destroyWindow (parent);
        if (library != nullptr)
            dlclose (library);
    }

    bool isOpen() const { return handle != nullptr && idleInterface != nullptr && widget != nullptr; }

    void idle()
    {
        if (isOpen())
            idleInterface->idle (handle);
    }

    /** Where the view is on the screen; false while it has no window there. */
    bool bounds (int& x, int& y, int& width, int& height) const
    {
        return isOpen() && xs::windowBounds ((unsigned long) (uintptr_t) widget, x, y, width, height);
    }

    Host& host;
    void* library = nullptr;
    const LV2UI_Descriptor* descriptor = nullptr;
    unsigned long parent = 0;
    LV2UI_Handle handle = nullptr;
    LV2UI_Widget widget = nullptr;
    const LV2UI_Idle_Interface* idleInterface = nullptr;
    LV2_Feature instanceAccess { LV2_INSTANCE_ACCESS_URI, nullptr };
    LV2_Feature parentFeature { LV2_UI__parent, nullptr };
    LV2_Feature idleFeature { LV2_UI__idleInterface, nullptr };
    const LV2_Feature* features[5] { &host.mapFeature, &instanceAccess, &parentFeature, &idleFeature, nullptr };
};

/** How many of the sent entries name this parameter. */
int countOf (const std::vector<std::string>& sent, const std::string& what)
{
    return (int) std::count (sent.begin(), sent.end(), what);
}
} // namespace

// A user turns a knob in the plug-in's own view, which a host opened as LV2 hosts do, with the
// mouse: the host hears the values as the knob turns, and when the drag ends one "state changed",
// after the last of them, which is what makes a host that takes the values as a refresh of its
// display (Qtractor) mark its session modified. While the drag is open no notice comes. What the
// host does itself is no change the plug-in tells it of: the value it heard sent back, and a value
// of its own that the knob then shows.
TEST (LV2LilvHostView, ADragInTheViewIsOneStateChangeAfterItsValuesAndWhatTheHostSetsIsNone)
{
    ASSERT_TRUE (xs::available()) << "needs a display with a window manager (scripts/private-display.sh)";
    Bundle bundle;
    ASSERT_NE (bundle.plugin, nullptr);
    const auto drive = bundle.parameterUri ("Output Drive");
    ASSERT_FALSE (drive.empty());
    Host host (bundle);
    ASSERT_NE (host.instance, nullptr);
    auto view = std::make_unique<PluginView> (host);
    ASSERT_TRUE (view->isOpen());
    host.idle = [&view] { view->idle(); };

    // The view is on the screen at one of the editor's sizes, painted.
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE (host.runUntil ([&] {
        if (! view->bounds (x, y, width, height) || hosttest::editorScaleOfWidth (width) == nullptr)
            return false;
        return xs::countColours (xs::grab (x, y, width, height)) > 100;
    })) << "the view never showed; its window is " << width << " x " << height << " at " << x << ", " << y;
    const auto& editor = *hosttest::editorScaleOfWidth (width);
    const auto knob = editor.driveKnob();
    const auto grip = editor.driveKnobGrip();
    auto knobOnScreen = [&] { return xs::grab (x + knob.x, y + knob.y, knob.width, knob.height).argb; };

    // Whatever opening the view announced has gone out; from here on everything is counted.
    ASSERT_TRUE (messagesPostedSoFarHaveRun (bundle, host.idle));
    host.runBlock();
    host.sent.clear();
    host.stateChangedNotices = 0;

    // The drag, a step at a time; each step's value reaches the host before the next.
    xs::moveMouse (x + grip.x, y + grip.y);
    xs::mouseButton (1, true);
    constexpr int steps = 6;
    for (int step = 1; step <= steps; ++step)
    {
        const int valuesBefore = countOf (host.sent, drive);
        xs::moveMouse (x + grip.x, y + grip.y - step * editor.u (10));
        ASSERT_TRUE (host.runUntil ([&] { return countOf (host.sent, drive) > valuesBefore; })) << "step " << step << " sent no value";
        EXPECT_EQ (host.stateChangedNotices, 0) << "step " << step << " of the drag was told as a change of the state";
    }
    xs::mouseButton (1, false);
    ASSERT_TRUE (host.runUntil ([&] { return host.stateChangedNotices > 0; })) << "the end of the drag was never told";
    ASSERT_TRUE (messagesPostedSoFarHaveRun (bundle, host.idle));
    host.runBlock();
    EXPECT_EQ (host.stateChangedNotices, 1);

    // The notice came after the drag's last value, which is the value the plug-in holds.
    const auto notice = std::find (host.sent.begin(), host.sent.end(), std::string (LV2_STATE__StateChanged));
    EXPECT_EQ (std::find (notice, host.sent.end(), drive), host.sent.end()) << "a value of the drag came after the notice";
    const float dragged = host.heard.at (drive);
    EXPECT_EQ (host.askAllValues().at (drive), dragged);

    // The host sends back the value it heard, then sets one of its own, which the knob shows.
    host.sent.clear();
    host.stateChangedNotices = 0;
    host.setsToSend.push_back ({ drive, dragged });
    host.runBlock();
    const auto shown = knobOnScreen();
    const float own = dragged > 0.5f ? 0.1f : 0.9f;
    host.setsToSend.push_back ({ drive, own });
    EXPECT_TRUE (host.runUntil ([&] { return knobOnScreen() != shown; })) << "the knob never showed the host's value";
    ASSERT_TRUE (messagesPostedSoFarHaveRun (bundle, host.idle));
    host.runBlock();
    EXPECT_EQ (host.stateChangedNotices, 0) << "a value the host set was told back as a change of the state";
    EXPECT_EQ (countOf (host.sent, drive), 0) << "a value the host set was sent back";
    EXPECT_NEAR (host.askAllValues().at (drive), own, 0.01f);

    // The host closes the view before the instance, and some time passes between the two. The
    // view's last mouse events left work for the message thread, which JUCE's own thread takes
    // over again once the view is gone; the last instance shuts JUCE down, so that work must have
    // run by then (a desktop deleted with updates pending asserts).
    host.idle = {};
    view.reset();
    ASSERT_TRUE (messagesPostedSoFarHaveRun (bundle));
}
