// vantel-stress: hosts the built VST3 or LV2 through JUCE's plug-in hosting, as a host does, and
// does at once, for a given time, everything a busy session does to it:
//   - the message thread opens the editor in a window of its own and closes it again, changes the
//     editor's scale, saves the state and restores it (now and then one saved earlier), chooses
//     programs, and now and then stops the audio to prepare the instance for another rate;
//   - an audio thread processes noise in blocks of random sizes, never above the announced maximum;
//   - an automation thread writes a parameter every millisecond, Program, MasterBypass, Quality
//     and Module Order more often than the others, now and then inside a gesture.
// A watchdog ends the process with SIGABRT (so that a core file or a debugger shows every thread)
// when one of the three stops making progress for longer than `--stall-seconds`: a hang.
// Output the audio thread sees as not finite is counted and fails the run.
// scripts/stress.sh runs many of these at once on private displays and judges their ends.
#include "tools/common/PluginLoader.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace
{
using vantel::host::PluginFormatKind;
using Clock = std::chrono::steady_clock;

struct Options
{
    PluginFormatKind format = PluginFormatKind::vst3;
    juce::File plugin;
    juce::String lv2Uri = VANTEL_LV2_URI;
    double seconds = 60.0;
    juce::int64 seed = 1;
    int maxBlock = 1024;
    double stallSeconds = 120.0;
};

void printUsage()
{
    std::cout << "usage: vantel-stress --format vst3|lv2 --plugin <bundle> [--seconds <s>] [--seed <n>]\n"
                 "                     [--max-block <frames>] [--stall-seconds <s>] [--lv2-uri <uri>]\n"
                 "Exit status: 0 clean, 1 a fault the harness saw itself, 2 usage or loading failed.\n";
}

bool parseArguments (int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);
        if (i + 1 >= argc)
            return false;
        const juce::String value (argv[++i]);
        if (arg == "--format" && (value == "vst3" || value == "lv2"))
            o.format = value == "vst3" ? PluginFormatKind::vst3 : PluginFormatKind::lv2;
        else if (arg == "--plugin")
            o.plugin = juce::File::getCurrentWorkingDirectory().getChildFile (value);
        else if (arg == "--lv2-uri")
            o.lv2Uri = value;
        else if (arg == "--seconds")
            o.seconds = value.getDoubleValue();
        else if (arg == "--seed")
            o.seed = value.getLargeIntValue();
        else if (arg == "--max-block")
            o.maxBlock = juce::jmax (1, value.getIntValue());
        else if (arg == "--stall-seconds")
            o.stallSeconds = value.getDoubleValue();
        else
            return false;
    }
    return o.plugin != juce::File() && o.seconds > 0.0;
}

/** A count a thread advances whenever it gets on; the watchdog reads it. */
struct Progress
{
    const char* name;
    std::atomic<std::uint64_t> steps { 0 };
    std::atomic<bool> idle { false };  // waits on purpose (a paused audio thread)
};

/** Writes every thread's stack to standard error through gdb, where there is one: a build whose
    core files are switched off (ThreadSanitizer's are) still shows where a hang is. */
void printEveryStack()
{
    const auto pid = std::to_string (getpid());
    const pid_t child = fork();

    if (child == 0)
    {
        dup2 (STDERR_FILENO, STDOUT_FILENO);
        execlp ("gdb", "gdb", "-q", "-batch", "-p", pid.c_str(), "-ex", "thread apply all bt", (char*) nullptr);
        _exit (127);
    }

    if (child > 0)
        waitpid (child, nullptr, 0);
}

/** Ends the process by SIGABRT when a thread makes no progress for the stall time, after writing
    every thread's stack. */
class Watchdog
{
public:
    Watchdog (std::initializer_list<Progress*> watched, double stallSeconds)
        : threads (watched), stall (std::chrono::duration<double> (stallSeconds)), thread ([this] { run(); })
    {
    }

    ~Watchdog()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            stop = true;
        }
        wake.notify_all();
        thread.join();
    }

private:
    void run()
    {
        std::vector<std::uint64_t> seen (threads.size(), 0);
        std::vector<Clock::time_point> since (threads.size(), Clock::now());
        std::unique_lock<std::mutex> lock (mutex);

        while (! wake.wait_for (lock, std::chrono::milliseconds (250), [this] { return stop; }))
        {
            const auto now = Clock::now();
            for (size_t i = 0; i < threads.size(); ++i)
            {
                const auto steps = threads[i]->steps.load();
                if (steps != seen[i] || threads[i]->idle)
                {
                    seen[i] = steps;
                    since[i] = now;
                }
                else if (now - since[i] > stall)
                {
                    std::fprintf (stderr, "vantel-stress: HANG: the %s thread made no progress for %.0f s\n",
                                  threads[i]->name, std::chrono::duration<double> (now - since[i]).count());
                    std::fflush (stderr);
                    printEveryStack();
                    std::abort();
                }
            }
        }
    }

    std::vector<Progress*> threads;
    const std::chrono::duration<double> stall;
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
    std::thread thread;
};

/** Processes noise through the instance in blocks of random sizes up to the announced maximum,
    with short random pauses, as a host's audio thread under load does. The message thread may
    pause it to prepare the instance again, as a host stops its audio to change the rate. */
class AudioThread
{
public:
    AudioThread (juce::AudioPluginInstance& p, int maximumBlock, juce::int64 seed)
        : plugin (p), maxBlock (maximumBlock), random (seed), thread ([this] { run(); })
    {
    }

    ~AudioThread()
    {
        stop = true;
        thread.join();
    }

    /** Waits until the audio thread stands still between blocks, then runs `f` and resumes. */
    template <typename F>
    void whilePaused (F&& f)
    {
        {
            std::unique_lock<std::mutex> lock (pauseMutex);
            pauseRequested = true;
            pausedChanged.wait (lock, [this] { return paused || finished; });
        }
        f();
        {
            const std::lock_guard<std::mutex> lock (pauseMutex);
            pauseRequested = false;
        }
        pausedChanged.notify_all();
    }

    Progress progress { "audio" };
    std::atomic<std::uint64_t> nonFiniteBlocks { 0 };
    std::atomic<std::uint64_t> frames { 0 };

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, maxBlock);
        juce::MidiBuffer midi;
        float level = 0.25f;

        while (! stop)
        {
            waitWhilePauseRequested();

            const int frameCount = 1 + random.nextInt (maxBlock);
            if (random.nextInt (64) == 0)
                level = std::pow (10.0f, -3.0f + 3.5f * random.nextFloat());  // -60 dB to +10 dB
            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, frameCount);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < frameCount; ++i)
                    block.setSample (c, i, level * (2.0f * random.nextFloat() - 1.0f));

            plugin.processBlock (block, midi);
            midi.clear();

            bool finite = true;
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < frameCount; ++i)
                    finite = finite && std::isfinite (block.getSample (c, i));
            if (! finite)
                ++nonFiniteBlocks;

            frames += (std::uint64_t) frameCount;
            ++progress.steps;

            // Mostly back to back, now and then a breath as a paced host takes.
            if (random.nextInt (4) == 0)
                std::this_thread::sleep_for (std::chrono::microseconds (random.nextInt (2000)));
        }

        const std::lock_guard<std::mutex> lock (pauseMutex);
        finished = true;
        pausedChanged.notify_all();
    }

    void waitWhilePauseRequested()
    {
        std::unique_lock<std::mutex> lock (pauseMutex);
        if (! pauseRequested)
            return;
        paused = true;
        progress.idle = true;
        pausedChanged.notify_all();
        pausedChanged.wait (lock, [this] { return ! pauseRequested; });
        paused = false;
        progress.idle = false;
    }

    juce::AudioPluginInstance& plugin;
    const int maxBlock;
    juce::Random random;
    std::atomic<bool> stop { false };
    std::mutex pauseMutex;
    std::condition_variable pausedChanged;
    bool pauseRequested = false, paused = false, finished = false;
    std::thread thread;
};

/** Writes a parameter through the host's objects every millisecond. */
class AutomationThread
{
public:
    AutomationThread (juce::AudioPluginInstance& plugin, juce::int64 seed)
        : parameters (plugin.getParameters()), random (seed)
    {
        for (const char* name : { "Program", "MasterBypass", "Quality", "Module Order" })
        {
            if (auto* p = vantel::host::findParameter (plugin, name))
                favoured.push_back (p);
            else
                std::cerr << "vantel-stress: the host offers no parameter \"" << name << "\"\n";
        }
        thread = std::thread ([this] { run(); });
    }

    ~AutomationThread()
    {
        stop = true;
        thread.join();
    }

    Progress progress { "automation" };

private:
    void run()
    {
        while (! stop)
        {
            auto* p = (! favoured.empty() && random.nextBool()) ? favoured[(size_t) random.nextInt ((int) favoured.size())]
                                                                : parameters[random.nextInt (parameters.size())];
            const bool gesture = random.nextInt (8) == 0;
            if (gesture)
                p->beginChangeGesture();
            p->setValueNotifyingHost (random.nextFloat());
            if (gesture)
                p->endChangeGesture();

            ++progress.steps;
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    }

    juce::Array<juce::AudioProcessorParameter*> parameters;
    std::vector<juce::AudioProcessorParameter*> favoured;
    juce::Random random;
    std::atomic<bool> stop { false };
    std::thread thread;
};

/** The host's window around the plug-in's editor; it follows the editor's size. */
struct HostWindow : juce::DocumentWindow
{
    explicit HostWindow (juce::AudioProcessorEditor& editor)
        : juce::DocumentWindow ("vantel-stress", juce::Colours::black, juce::DocumentWindow::closeButton)
    {
        setUsingNativeTitleBar (true);
        setContentNonOwned (&editor, true);
        setTopLeftPosition (20, 20);
        setVisible (true);
    }

    ~HostWindow() override { clearContentComponent(); }
};

int run (const Options& options)
{
    constexpr double rates[] = { 44100.0, 48000.0, 96000.0 };
    constexpr float scales[] = { 1.0f, 1.25f, 1.5f, 2.0f };

    juce::AudioPluginFormatManager formats;
    formats.addDefaultFormats();
    juce::String error;
    double rate = 48000.0;
    auto plugin = vantel::host::loadPlugin (formats, options.format, options.plugin, options.lv2Uri, rate,
                                            options.maxBlock, error);
    if (plugin == nullptr || ! vantel::host::prepareInstance (*plugin, 2, rate, options.maxBlock))
    {
        std::cerr << "vantel-stress: cannot load the plug-in: " << error << "\n";
        return 2;
    }

    juce::Random random (options.seed);
    Progress message { "message" };
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<HostWindow> window;
    juce::MemoryBlock earlierState;
    int openings = 0, restores = 0, reprepares = 0, programmes = 0, scaleChanges = 0;

    {
        AudioThread audio (*plugin, options.maxBlock, options.seed * 7 + 1);
        AutomationThread automation (*plugin, options.seed * 13 + 5);
        Watchdog watchdog ({ &message, &audio.progress, &automation.progress }, options.stallSeconds);

        const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration> (std::chrono::duration<double> (options.seconds));
        while (Clock::now() < end)
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1 + random.nextInt (40));
            ++message.steps;

            switch (random.nextInt (24))
            {
                case 0:
                case 1:
                    if (editor == nullptr)
                    {
                        editor.reset (plugin->createEditorIfNeeded());
                        if (editor != nullptr)
                        {
                            window = std::make_unique<HostWindow> (*editor);
                            ++openings;
                        }
                    }
                    else
                    {
                        window.reset();
                        editor.reset();
                    }
                    break;

                case 2:
                    if (editor != nullptr)
                    {
                        editor->setScaleFactor (scales[random.nextInt (juce::numElementsInArray (scales))]);
                        ++scaleChanges;
                    }
                    break;

                case 3:
                case 4:
                {
                    juce::MemoryBlock state;
                    plugin->getStateInformation (state);
                    if (earlierState.isEmpty() || random.nextInt (4) == 0)
                        earlierState = state;
                    const auto& restored = random.nextBool() ? state : earlierState;
                    plugin->setStateInformation (restored.getData(), (int) restored.getSize());
                    ++restores;
                    break;
                }

                case 5:
                    if (plugin->getNumPrograms() > 0)
                    {
                        plugin->setCurrentProgram (random.nextInt (plugin->getNumPrograms()));
                        ++programmes;
                    }
                    break;

                case 6:
                    if (random.nextInt (8) == 0)
                    {
                        audio.whilePaused ([&] {
                            plugin->releaseResources();
                            rate = rates[random.nextInt (juce::numElementsInArray (rates))];
                            plugin->setRateAndBufferSizeDetails (rate, options.maxBlock);
                            plugin->prepareToPlay (rate, options.maxBlock);
                        });
                        ++reprepares;
                    }
                    break;

                default:
                    break;
            }
        }

        window.reset();
        editor.reset();
        std::cout << "vantel-stress: " << options.seconds << " s, " << openings << " editor openings, " << scaleChanges
                  << " scale changes, " << restores << " state restorations, " << programmes << " programs, "
                  << reprepares << " re-preparations, " << audio.frames.load() << " frames, "
                  << automation.progress.steps.load() << " parameter writes\n";

        if (audio.nonFiniteBlocks > 0)
        {
            std::cerr << "vantel-stress: FAULT: " << audio.nonFiniteBlocks.load() << " blocks with output that is not finite\n";
            return 1;
        }
    }

    plugin->releaseResources();
    plugin.reset();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    Options options;
    if (! parseArguments (argc, argv, options))
    {
        printUsage();
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    return run (options);
}
