// Stored settings as the editor reads them: frame rate, scale, versions, slider drag.
#include "EditorFixture.h"

#include "gui/editor/EditorSettings.h"

namespace
{
    // Each case pairs a stored fps text with the rate the editor should adopt and its refresh
    // period, which is 1000 ms divided by the rate and truncated: 1000 / 6 gives 166 and 1000 / 99
    // gives 10.
    struct FrameRateCase { const char* stored; int fps; int periodMs; };

    // Rates below 5 rise to 5 and rates above 100 fall to 100. Text with no leading number reads
    // as 5, and "30fps" reads as its leading 30. "-4" lands on the upper bound of 100, not on the
    // lower one.
    const FrameRateCase frameRateCases[] =
    {
        { "3",    5,   200 },
        { "5",    5,   200 },
        { "6",    6,   166 },
        { "25",   25,  40 },
        { "60",   60,  16 },
        { "99",   99,  10 },
        { "100",  100, 10 },
        { "250",  100, 10 },
        { "-4",   100, 10 },
        { "abc",  5,   200 },
        { "",     5,   200 },
        { "30fps", 30, 33 },
    };
}

TEST_F (EditorFixture, StoredFrameRateIsClampedAndSetsThePeriod)
{
    for (const auto& c : frameRateCases)
    {
        SCOPED_TRACE (c.stored);
        // The setting is written before openEditor because the editor reads it while it is built,
        // and each pass builds a fresh editor.
        controller().writeSetting ("refreshRate", "fps", c.stored);
        openEditor();

        EXPECT_EQ (editor->framesPerSecond, (unsigned int) c.fps);
        EXPECT_EQ (editor->refreshThread.periodMs, c.periodMs);
        // The stored text itself stays as it was.
        EXPECT_EQ (readSetting ("refreshRate", "fps"), c.stored);
        // Destroying the editor here lets the next pass's openEditor read the next stored text.
        editor.reset();
    }
}

TEST_F (EditorFixture, MissingFrameRateIsWrittenAsTwentyFive)
{
    // A fresh temporary configuration folder holds no refresh rate, so the default has to come
    // from the editor writing it.
    ASSERT_EQ (readSetting ("refreshRate", "fps"), "<missing>");
    openEditor();

    EXPECT_EQ (readSetting ("refreshRate", "fps"), "25");
    EXPECT_EQ (editor->framesPerSecond, 25u);
    EXPECT_EQ (editor->refreshThread.periodMs, 40);
}

TEST (EditorSettings, RunTimeFrameRatesClampLikeStoredOnes)
{
    // The run-time clamp and period match the stored-text table: 0 and 3 both rise to 5 (200 ms),
    // -1 goes to 100 (10 ms) as "-4" did, and 150 falls to 100.
    const std::pair<int, int> cases[] = { { 3, 200 }, { 150, 10 }, { 30, 33 }, { -1, 10 }, { 0, 200 } };

    for (const auto& [fps, period] : cases)
        EXPECT_EQ (EditorSettings::periodForFrameRate (EditorSettings::clampFrameRate (fps)), period) << fps;
}

TEST_F (EditorFixture, StoredScaleAtConstruction)
{
    // scale is what readConstructionScale returns before snapping; snapped and storedAfter are
    // what setScale, called in TestEditor's constructor, leaves in the editor and in the settings.
    struct Case { const char* stored; float scale; float snapped; const char* storedAfter; };
    // A comma counts as the decimal point. 3 clamps down to 1.5 and 0.5 up to 1.0, while 1.3 is
    // read as it stands and only snapping turns it into 1.0. The rewritten text always has two
    // decimals.
    const Case cases[] =
    {
        { "1,25", 1.25f, 1.25f, "1.25" },
        { "3",    1.5f,  1.5f,  "1.50" },
        { "0.5",  1.0f,  1.0f,  "1.00" },
        { "1.3",  1.3f,  1.0f,  "1.00" },
        { "abc",  1.0f,  1.0f,  "1.00" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored);
        controller().writeSetting ("ui_scale", "scale", c.stored);
        EXPECT_FLOAT_EQ (EditorSettings::readConstructionScale (controller()), c.scale);

        // The derived editor's setScale snaps it and stores the snapped value.
        openEditor();
        EXPECT_FLOAT_EQ (editor->scale, c.snapped);
        EXPECT_EQ (readSetting ("ui_scale", "scale"), c.storedAfter);
        editor.reset();
    }
}

TEST_F (EditorFixture, ASizeGivenFromOutsideIsTakenBackAFewTimesPerScale)
{
    // A host that sizes the editor (JUCE's LV2 host hands it its embedding window's placeholder
    // size now and then) hears the editor's own size again on the next frame, through the
    // wrapper's resize request; a host that keeps insisting is not fought for ever.
    openEditor();
    // One tick first, so the editor's own bounds have settled before they are recorded as the size
    // to restore.
    ticks (1);
    const auto own = editor->getBounds();

    // Each of the allowed corrections puts the editor back to its own bounds on the very next
    // tick.
    for (int time = 0; time < OrvaneEditor::maxSizeCorrections; ++time)
    {
        editor->setSize (128, 128);
        ticks (1);
        EXPECT_EQ (editor->getBounds(), own) << time;
    }

    // With the corrections used up, the outside 128 pixels stay, even across three ticks.
    editor->setSize (128, 128);
    ticks (3);
    EXPECT_EQ (editor->getWidth(), 128);

    // A new scale renews the corrections.
    editor->setScale (1.5f);
    const auto scaled = editor->getBounds();
    EXPECT_NE (scaled, own);
    // The setScale just above reset the correction count, so this outside size is undone again.
    editor->setSize (128, 128);
    ticks (1);
    EXPECT_EQ (editor->getBounds(), scaled);
}

TEST_F (EditorFixture, EmptyStoredScaleIsRewrittenAsOne)
{
    // An empty text reads as 1.0 and is rewritten as "1.0" with one decimal, unlike the two
    // decimals that formatScale writes after snapping.
    controller().writeSetting ("ui_scale", "scale", "");
    EXPECT_FLOAT_EQ (EditorSettings::readConstructionScale (controller()), 1.0f);
    EXPECT_EQ (readSetting ("ui_scale", "scale"), "1.0");
}

TEST (EditorSettings, ScalesSnapToTheThreeTheEditorHas)
{
    // toolbar is 28 pixels times the snapped scale: 28, 35 and 42. Any scale other than those
    // three, including 2.0 and 0, snaps to 1.0 rather than to the nearest one.
    struct Case { float in; float out; int toolbar; const char* stored; };
    const Case cases[] =
    {
        { 1.0f, 1.0f, 28, "1.00" }, { 1.25f, 1.25f, 35, "1.25" }, { 1.5f, 1.5f, 42, "1.50" },
        { 1.3f, 1.0f, 28, "1.00" }, { 2.0f, 1.0f, 28, "1.00" },   { 0.0f, 1.0f, 28, "1.00" },
    };

    for (const auto& c : cases)
    {
        const float snapped = EditorSettings::snapScale (c.in);
        EXPECT_EQ (snapped, c.out) << c.in;
        EXPECT_EQ (EditorSettings::toolbarHeightFor (snapped), c.toolbar) << c.in;
        EXPECT_EQ (EditorSettings::formatScale (snapped), c.stored) << c.in;
    }
}

TEST (EditorSettings, SliderDragFromTheSettings)
{
    struct Case { int sensitivity; int distance; double velocity; };
    // The rows fit a straight line. dragDistance is 950 minus four per sensitivity step (950 - 4 *
    // 50 = 750), and velocitySensitivity is 0.6 plus 0.0075 per step (0.6 + 0.0075 * 100 = 1.35).
    const Case cases[] = { { 1, 946, 0.6075 }, { 50, 750, 0.975 }, { 100, 550, 1.35 }, { 150, 350, 1.725 }, { 200, 150, 2.1 } };

    for (const auto& c : cases)
    {
        const auto drag = EditorSettings::computeSliderDrag (0, c.sensitivity, 0);
        EXPECT_EQ (drag.dragDistance, c.distance) << c.sensitivity;
        EXPECT_NEAR (drag.velocitySensitivity, c.velocity, 1e-6) << c.sensitivity;
    }

    struct ModeCase { int sliderMode; int increment; bool velocity; bool swapped; };
    // Velocity dragging holds only for sliderMode 0 with an increment other than 1. Increment 1
    // swaps the buttons whatever the mode, and increment 2 behaves like 0.
    const ModeCase modes[] = { { 0, 0, true, false }, { 1, 0, false, false }, { 0, 1, false, true }, { 1, 1, false, true }, { 0, 2, true, false } };

    for (const auto& m : modes)
    {
        const auto drag = EditorSettings::computeSliderDrag (m.sliderMode, 100, m.increment);
        EXPECT_EQ (drag.velocityMode, m.velocity) << m.sliderMode << "/" << m.increment;
        EXPECT_EQ (drag.swappedButtons, m.swapped) << m.sliderMode << "/" << m.increment;
    }
}

TEST_F (EditorFixture, VersionBookkeepingResetsAnOldCurrentVersion)
{
    // The test product's build is 1.2.5. A stored current version that differs from it makes
    // latestVersion fall back to the build's own version, ignoring the stored last check.
    struct Case { const char* current; const char* lastCheck; const char* latest; };
    const Case cases[] =
    {
        { "",      "1.3.0", "1.2.5" },   // nothing usable stored
        { "1.2.4", "1.3.0", "1.2.5" },   // an older build ran before
        { "1.2.5", "1.3.0", "1.3.0" },   // the same build: the last check stands
        { "1.2.5", nullptr, "" },        // no check yet: an empty version
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.current);
        controller().writeSetting ("current_version", "version", c.current);
        controller().writeSetting ("last_update_check", "version", c.lastCheck == nullptr ? "" : c.lastCheck);

        openEditor();
        EXPECT_EQ (editor->latestVersion, c.latest);
        // Whatever was stored before, opening the editor writes the running build's version as the
        // current one.
        EXPECT_EQ (readSetting ("current_version", "version"), "1.2.5");
        editor.reset();
    }
}
