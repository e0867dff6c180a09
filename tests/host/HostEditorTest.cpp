// The built plug-in's editor as a host shows it: the VST3 and the LV2 opened through JUCE's plug-in
// hosting, the editor the host asks for put into a window of the host's on the desktop, while
// another thread plays programme audio through the instance. The test sees only what a user sees
// (the screen) and what a host sees (its parameter objects), and acts only as they do: mouse and
// keys through the X server, parameter writes through the host's objects.
//
// It reads the screen and moves the pointer, so it runs on a display of its own
// (scripts/private-display.sh): the windows of other tests running at the same time would cover
// the editor or take its clicks. Each case runs in a process of its own, as each opens the
// plug-in's first view in its process.
#include "EditorGeometry.h"
#include "HostTestSupport.h"
#include "tools/common/PluginLoader.h"
#include "tools/common/ProgrammeSignal.h"
#include "tools/common/XScreen.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

namespace
{
using vantel::host::PluginFormatKind;
namespace xs = vantel::xscreen;

constexpr double sampleRate = 48000.0;
constexpr int blockFrames = 512;
/** The editor's background, seen in its last pixel column beside the right-aligned panels. */
constexpr std::uint32_t editorBackground = 0xff202020;
/** Every condition the test waits for is met within a few frames; this is only reached when
    something is wrong. */
constexpr int generousMs = 30000;

using ScaleRow = hosttest::EditorScale;
const auto& scales = hosttest::editorScales;

using hosttest::bundleOf;

/** Plays through the instance on a thread of its own, paced at about real time as a host's audio
    thread is: programme while `programme` is set, silence otherwise. */
class AudioThread
{
public:
    explicit AudioThread (juce::AudioPluginInstance& p)
        : plugin (p), signal (vantel::host::makeProgrammeSignal (sampleRate, 2.0)), thread ([this] { run(); })
    {
    }

    ~AudioThread()
    {
        stop = true;
        thread.join();
    }

    std::atomic<bool> programme { false };

private:
    void run()
    {
        juce::AudioBuffer<float> block (2, blockFrames);
        juce::MidiBuffer midi;
        int position = 0;
        const auto period = std::chrono::microseconds ((int) (1.0e6 * blockFrames / sampleRate));
        auto due = std::chrono::steady_clock::now();

        while (! stop)
        {
            if (programme)
            {
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < blockFrames; ++i)
                        block.setSample (c, i, signal.getSample (c, (position + i) % signal.getNumSamples()));
                position = (position + blockFrames) % signal.getNumSamples();
            }
            else
            {
                block.clear();
            }
            plugin.processBlock (block, midi);
            due += period;
            std::this_thread::sleep_until (due);
        }
    }

    juce::AudioPluginInstance& plugin;
    const juce::AudioBuffer<float> signal;
    std::atomic<bool> stop { false };
    std::thread thread;
};

using hosttest::HostWindow;

/** Runs the host's message loop until the condition holds or the generous limit passes. */
bool waitUntil (const std::function<bool()>& condition, int limitMs = generousMs)
{
    const auto start = juce::Time::getMillisecondCounter();
    while (! condition())
    {
        if ((int) (juce::Time::getMillisecondCounter() - start) > limitMs)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }
    return true;
}

/** Threads of this process, the plug-in's included. */
int threadCount()
{
    return juce::File ("/proc/self/task").getNumberOfChildFiles (juce::File::findDirectories);
}

class HostEditorTest : public ::testing::TestWithParam<PluginFormatKind>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (xs::available()) << "needs a display with a window manager (scripts/private-display.sh)";

        // A home of this run's own: the plug-in keeps its settings (the scale among them) there,
        // and the LV2 host would find an installed copy in ~/.lv2 before the built one.
        home = juce::File::createTempFile ("vantel-host-home");
        home.createDirectory();
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        setenv ("XDG_CONFIG_HOME", home.getChildFile (".config").getFullPathName().toRawUTF8(), 1);

        formats.addDefaultFormats();
        juce::String error;
        plugin = vantel::host::loadPlugin (formats, GetParam(), bundleOf (GetParam()), VANTEL_LV2_URI,
                                           sampleRate, blockFrames, error);
        ASSERT_NE (plugin, nullptr) << error;
        ASSERT_TRUE (vantel::host::prepareInstance (*plugin, 2, sampleRate, blockFrames));
        ASSERT_TRUE (plugin->hasEditor());
        audio = std::make_unique<AudioThread> (*plugin);
    }

    void TearDown() override
    {
        closeEditor();
        audio.reset();
        if (plugin != nullptr)
            plugin->releaseResources();
        plugin.reset();
        home.deleteRecursively();
    }

    void openEditor()
    {
        editor.reset (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        window = std::make_unique<HostWindow> (*editor);
    }

    void closeEditor()
    {
        window.reset();
        editor.reset();
    }

    /** Where the editor's top-left corner is on the screen, as the X server has placed the host's
        window (the toolkit's own idea lags behind the window manager's moves by a border). */
    juce::Point<int> editorOrigin() const
    {
        auto* peer = editor->getPeer();
        int x = 0, y = 0, w = 0, h = 0;
        if (peer == nullptr || ! xs::windowBounds ((unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle(), x, y, w, h))
            return editor->getScreenPosition();
        return juce::Point<int> (x, y) + peer->getComponent().getLocalPoint (editor.get(), juce::Point<int>());
    }

    /** What the screen shows of the editor's rectangle `area` (editor coordinates). */
    xs::Pixels screen (hosttest::EditorArea area) const
    {
        const auto origin = editorOrigin();
        return xs::grab (origin.x + area.x, origin.y + area.y, area.width, area.height);
    }

    /** True when the host's window, and the editor in it, have the row's size. */
    bool hostWindowIs (const ScaleRow& row) const
    {
        const auto* content = window->getContentComponent();
        return editor->getWidth() == row.width && editor->getHeight() == row.height && content != nullptr
               && content->getWidth() == row.width && content->getHeight() == row.height;
    }

    /** The scale whose size the editor has now; the first when it has none of them. */
    const ScaleRow& currentRow() const
    {
        for (const auto& row : scales)
            if (editor->getWidth() == row.width && editor->getHeight() == row.height)
                return row;
        return scales[0];
    }

    /** True when the host's window holds the editor at the row's size and the screen shows it
        painted: the background in its last column beside the panels, many colours elsewhere. */
    bool showsEditorAt (const ScaleRow& row) const
    {
        if (! hostWindowIs (row))
            return false;

        repairLv2HostEmbedding (row);

        const auto lastColumn = screen ({ row.width - 1, row.toolbarHeight, 1, row.height - row.toolbarHeight });
        if (lastColumn.empty())
            return false;
        for (int y = 0; y < lastColumn.height; y += 7)
            if (lastColumn.at (0, y) != editorBackground)
                return false;
        return xs::countColours (screen ({ 0, 0, row.width, row.height })) > 100;
    }

    /** JUCE 7.0.5's LV2 host shows the view through an embedding window of its own, which it sizes
        on the resizes it hears once its peer exists; one heard before is lost, and the window keeps
        its first size, 128 x 128, clipping the view (xwininfo under a loaded machine: host window
        and view 977 x 528, that window between them 128 x 128). This host gives such a window the
        view's size, as JUCE's own would have; the view itself is left as the plug-in made it. */
    void repairLv2HostEmbedding (const ScaleRow& row) const
    {
        auto* peer = window->getPeer();
        if (GetParam() != PluginFormatKind::lv2 || peer == nullptr)
            return;
        for (auto id : xs::clippingWindows ((unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle(), row.width, row.height))
            xs::resizeWindow (id, row.width, row.height);
    }

    /** What a failed wait saw: the host window's size, the editor's last column, and a picture
        of the screen around the editor, written into the build's test output. */
    std::string describeScreen (const ScaleRow& row) const
    {
        const auto bounds = editor->getLocalBounds().withPosition (editorOrigin()).expanded (40);
        const auto pixels = xs::grab (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight());
        juce::Image image (juce::Image::RGB, std::max (1, pixels.width), std::max (1, pixels.height), true);
        for (int y = 0; y < pixels.height; ++y)
            for (int x = 0; x < pixels.width; ++x)
                image.setPixelAt (x, y, juce::Colour (pixels.at (x, y)));
        const auto file = juce::File (VANTEL_TEST_OUTPUT_DIR)
                              .getChildFile (juce::String (::testing::UnitTest::GetInstance()->current_test_info()->name())
                                                 .replaceCharacter ('/', '-') + ".png");
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);

        const auto column = screen ({ row.width - 1, row.toolbarHeight, 1, row.height - row.toolbarHeight });
        return "host window " + std::to_string (editor->getWidth()) + " x " + std::to_string (editor->getHeight())
               + ", last column " + (column.empty() ? std::string ("off screen") : juce::String::toHexString ((int) column.at (0, column.height / 2)).toStdString())
               + ", screen in " + file.getFullPathName().toStdString();
    }

    /** Drags with the left button from one editor point to another, in steps, as a hand does. */
    void drag (juce::Point<int> from, juce::Point<int> to) const
    {
        const auto origin = editorOrigin();
        xs::moveMouse (origin.x + from.x, origin.y + from.y);
        pump();
        xs::mouseButton (1, true);
        pump();
        constexpr int steps = 10;
        for (int i = 1; i <= steps; ++i)
        {
            const auto p = from + (to - from) * i / steps;
            xs::moveMouse (origin.x + p.x, origin.y + p.y);
            pump();
        }
        xs::mouseButton (1, false);
        pump();
    }

    /** Chooses a scale through the editor's own menu: a right click on its face, then the item,
        picked with the keyboard as the menu offers it. Input through the window manager is now
        and then taken before the menu is ready for it; the user then sees the scale unchanged
        and tries again, and so does this, a few times. True when the host window took the size. */
    bool chooseScaleFromMenu (const ScaleRow& target, int itemIndex) const
    {
        for (int attempt = 0; attempt < 5; ++attempt)
        {
            const auto& current = currentRow();
            const auto origin = editorOrigin();
            const auto spot = current.bareSpot();
            const hosttest::EditorArea nearSpot { spot.x, spot.y, current.u (60), current.u (60) };
            const auto before = screen (nearSpot);
            xs::moveMouse (origin.x + spot.x, origin.y + spot.y);
            pump();
            xs::mouseButton (3, true);
            pump();
            xs::mouseButton (3, false);

            // The menu opens asynchronously: wait until it covers the spot's surroundings and
            // has finished drawing.
            auto last = before.argb;
            const bool opened = waitUntil ([&] {
                const auto now = screen (nearSpot).argb;
                const bool settled = now != before.argb && now == last;
                last = now;
                return settled;
            }, 10000);

            if (opened)
            {
                // The items after the section header: 100 %, 125 %, 150 %.
                for (int i = 0; i <= itemIndex; ++i)
                {
                    xs::tapKey ("Down");
                    pump();
                }
                xs::tapKey ("Return");
                pump();
                if (waitUntil ([&] { return hostWindowIs (target); }, 10000))
                    return true;
            }
            xs::tapKey ("Escape");
            pump();
        }
        return false;
    }

    /** Whether the host shows the plug-in's view reliably enough to judge it on the screen after
        its first opening in the process or a change of its size (not so JUCE's LV2 host). */
    bool viewIsReliable() const { return GetParam() == PluginFormatKind::vst3; }

    static void pump() { juce::MessageManager::getInstance()->runDispatchLoopUntil (5); }

    juce::File home;
    juce::AudioPluginFormatManager formats;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<AudioThread> audio;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<HostWindow> window;
};

std::string formatLabel (const ::testing::TestParamInfo<PluginFormatKind>& info)
{
    return vantel::host::formatName (info.param).toStdString();
}
} // namespace

TEST_P (HostEditorTest, ShowsTheEditorWhoseMetersMoveAndWhoseControlsAndParametersFollowEachOther)
{
    const auto& row = scales[0];
    openEditor();
    ASSERT_TRUE (waitUntil ([&] { return showsEditorAt (row); })) << describeScreen (row);

    // Silence leaves the meters at rest; programme moves them, again and again.
    const auto rest = screen (row.meters());
    audio->programme = true;
    EXPECT_TRUE (waitUntil ([&] { return screen (row.meters()).argb != rest.argb; })) << "the meters did not move";
    const auto moving = screen (row.meters());
    EXPECT_TRUE (waitUntil ([&] { return screen (row.meters()).argb != moving.argb; })) << "the meters stopped";

    // A value the host writes turns the knob; writing the old value back turns it back.
    auto* drive = vantel::host::findParameter (*plugin, "Output Drive");
    ASSERT_NE (drive, nullptr);
    const float original = drive->getValue();
    const auto knob = screen (row.driveKnob());
    drive->setValueNotifyingHost (1.0f);
    EXPECT_TRUE (waitUntil ([&] { return screen (row.driveKnob()).argb != knob.argb; })) << "the knob ignored the host";
    drive->setValueNotifyingHost (original);
    EXPECT_TRUE (waitUntil ([&] { return screen (row.driveKnob()).argb == knob.argb; })) << "the knob did not come back";

    // The user turns the knob up with the mouse: the host's parameter follows. A drag that a
    // loaded machine's window manager kept from the editor leaves the knob where it was, and the
    // user drags again.
    const auto grip = row.driveKnobGrip();
    const juce::Point<int> centre { grip.x, grip.y };
    bool followed = false;
    for (int attempt = 0; attempt < 5 && ! followed; ++attempt)
    {
        drag (centre, centre.translated (0, -row.u (80)));
        followed = waitUntil ([&] { return drive->getValue() > original + 0.01f; }, 5000);
    }
    EXPECT_TRUE (followed) << "the host still reads " << drive->getValue() << " (was " << original << ")";
    EXPECT_TRUE (waitUntil ([&] { return screen (row.driveKnob()).argb != knob.argb; }));
}

TEST_P (HostEditorTest, TheEditorsScaleCommandResizesTheHostWindow)
{
    // JUCE's LV2 host on Linux sizes its own window by the view's request but leaves the embedded
    // view at its first size: the editor inside is laid out at the new scale and clipped. What an
    // LV2 host sees is its window, so that is what is checked there after the first change; the
    // VST3 view is checked on the screen as well.
    const bool viewChecked = viewIsReliable();
    openEditor();
    ASSERT_TRUE (waitUntil ([&] { return showsEditorAt (scales[0]); })) << describeScreen (scales[0]);
    audio->programme = true;

    // 125 %, 150 % and back to 100 %, each from the one before.
    for (int next : { 1, 2, 0 })
    {
        const auto& row = scales[next];
        SCOPED_TRACE (row.menuItem);
        ASSERT_TRUE (chooseScaleFromMenu (row, next)) << describeScreen (row);
        if (viewChecked)
        {
            EXPECT_TRUE (waitUntil ([&] { return showsEditorAt (row); })) << describeScreen (row);
        }
    }
}

TEST_P (HostEditorTest, ClosingAndReopeningTheEditorTwentyTimesLeavesNothingBehind)
{
    audio->programme = true;

    // The plug-in keeps its settings for the process: the editor opens at the scale it was last
    // given, whichever case ran before. JUCE's LV2 host shows the view of a second opening in the
    // process only now and then, while its window takes the view's size every time: for LV2 the
    // host window is what is checked.
    const bool viewChecked = viewIsReliable();
    const auto openAndClose = [&]() -> ::testing::AssertionResult {
        openEditor();
        const bool shown = waitUntil ([&] { return viewChecked ? showsEditorAt (currentRow()) : hostWindowIs (currentRow()); });
        const auto seen = shown ? std::string() : describeScreen (currentRow());
        closeEditor();
        return shown ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << seen;
    };

    // The first openings fill the process-wide caches (images, faces, the X connection).
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE (openAndClose());
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    const int threadsBefore = threadCount();

    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE (openAndClose()) << "opening " << i + 1;

    // Each editor's refresh thread ends with it; a thread may take a moment to be reaped.
    EXPECT_TRUE (waitUntil ([&] { return threadCount() <= threadsBefore; }))
        << threadCount() << " threads, " << threadsBefore << " before";
    // An editor object left alive is counted by the plug-in's own leak detector, which reports
    // every class with live objects as an assertion when the plug-in unloads at the end of this
    // process; an assertion fails the case (tests/host/CMakeLists.txt).
}

INSTANTIATE_TEST_SUITE_P (Formats, HostEditorTest,
                          ::testing::Values (PluginFormatKind::vst3, PluginFormatKind::lv2), formatLabel);
