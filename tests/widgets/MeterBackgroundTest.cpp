/*
 * Tests the mode selectors `MeterBackground`, `ValueBoxBackground` and `GRMeterBackground` by
 * feeding synthetic mouse and wheel events into their handlers. Each test then checks
 * `currentIndex`, the listener calls and, for the gain-reduction face, the hint flags and
 * repainted areas. `Capturing` overrides `showModeMenu`, so no popup opens: each menu and its
 * callback are kept, and `answer` later plays the user's choice back. `fill` must run before any
 * event, because the click helpers assume its 40 x 200 bounds and it sets the names, step style
 * and selectable count.
 */
#include "WidgetEvents.h"

#include "gui/meters/GRMeterBackground.h"
#include "gui/meters/MeterBackground.h"
#include "gui/meters/ValueBoxBackground.h"

#include <gtest/gtest.h>

using namespace widgettest;
using juce::ModifierKeys;

namespace
{

    // Logs every listener call as text so a test can compare the exact sequence; a mode call
    // records the index as it stands when the listener runs.
    struct Recorder : MeterBackground::Listener
    {
        std::vector<juce::String> calls;
        void meterModeChanged (MeterBackground* b) override { calls.push_back ("mode " + juce::String (b->currentIndex)); }
        void meterAltClicked (MeterBackground*) override { calls.push_back ("alt"); }
    };

    /** A background whose menus are kept for the test to answer (a real menu window needs a
        window manager). */
    template <typename Base>
    struct Capturing : Base
    {
        // Each captured menu owns its callback through the `unique_ptr`, so the callback dies with
        // the background unless a test moves it out first.
        std::vector<std::pair<juce::PopupMenu, std::unique_ptr<juce::ModalComponentManager::Callback>>> menus;
        juce::Rectangle<int> lastArea;

        // Replaces the real popup, which needs a window manager: it records the requested area and
        // keeps the menu and callback for `answer`.
        void showModeMenu (juce::PopupMenu menu, juce::Rectangle<int> area, juce::ModalComponentManager::Callback* callback) override
        {
            lastArea = area;
            menus.emplace_back (menu, std::unique_ptr<juce::ModalComponentManager::Callback> (callback));
        }

        // Plays a result into the most recently captured menu's callback, so it must follow at
        // least one captured menu; result 0 acts as a dismissal and an item ID as a choice.
        void answer (int result) { menus.back().second->modalStateFinished (result); }
    };

    // Names run "10 LU", "20 LU", …, so a count of 4 gives 10 to 40 LU. The default `selectable`
    // of -1 is passed through unchanged, and the 40 x 200 bounds are what `click` and `wheelOn`
    // expect.
    template <typename Background>
    void fill (Background& b, int count, int style, int selectable = -1)
    {
        for (int i = 0; i < count; ++i)
            b.addModeName (juce::String (10 * (i + 1)) + " LU");
        b.stepStyle = style;
        b.selectableCount = selectable;
        b.setBounds (0, 0, 40, 200);
    }

    /** A left click in the upper (y 10) or lower (y 150) half of a 200 px background. */
    void click (MeterBackground& b, bool upper, int modifiers = left)
    {
        // x 20 is the horizontal middle of the 40 px width that `fill` sets.
        b.mouseDown (mouseEvent (b, 20, upper ? 10 : 150, mods (modifiers)));
    }

    void wheelOn (MeterBackground& b, float deltaY, bool reversed = false)
    {
        // No modifiers are held, so only the wheel details decide the step.
        b.mouseWheelMove (mouseEvent (b, 20, 50, mods (0)), wheel (deltaY, false, reversed));
    }

    // A negative `deltaY` steps towards higher indices: in `WheelRules`, a clamping selector at 2
    // goes to 3.
    constexpr float forward = -0.125f;   // scrolling down
    constexpr float back = 0.125f;
}

// In the clamping style an upper click steps back one mode and a lower click steps on one. At
// either end the index stays put, yet the listener still hears exactly one mode call.
TEST (MeterBackground, ClampStyleClicksStepByHalfAndAlwaysNotify)
{
    struct Case { int from; bool upper; int to; };
    const Case cases[] = {
        { 0, true,  0 },   // stays at the start, still notifies
        { 0, false, 1 },
        { 3, true,  2 },
        { 4, false, 4 },   // stays at the end, still notifies
    };

    for (const auto& c : cases)
    {
        MeterBackground b;
        fill (b, 5, MeterBackground::clamping);
        Recorder r;
        b.addListener (&r);
        b.currentIndex = c.from;
        click (b, c.upper);
        EXPECT_EQ (b.currentIndex, c.to) << c.from << (c.upper ? " upper" : " lower");
        EXPECT_EQ (r.calls, (std::vector<juce::String> { "mode " + juce::String (c.to) }));
    }
}

// Seven modes with a selectable count of 5: clicks stop at index 4 (from 3, two lower clicks give
// 4), while the menu offers all seven.
TEST (MeterBackground, LoudnessSelectorStepsThroughItsFirstFiveAndTheMenuReachesAllSeven)
{
    Capturing<MeterBackground> b;
    fill (b, 7, MeterBackground::clamping, 5);
    Recorder r;
    b.addListener (&r);

    b.currentIndex = 3;
    click (b, false);
    click (b, false);
    EXPECT_EQ (b.currentIndex, 4);

    b.mouseDown (mouseEvent (b, 20, 150, mods (ModifierKeys::rightButtonModifier)));
    ASSERT_EQ (b.menus.size(), 1u);
    EXPECT_EQ (b.menus[0].first.getNumItems(), 7);
    // Menu item IDs are the index plus one, so answering 7 selects index 6, outside the click
    // range.
    b.answer (7);
    EXPECT_EQ (b.currentIndex, 6);

    struct Step { const char* what; std::function<void()> act; int expected; bool notifies; };
    // From index 6, a lower click drops to 4, the last selectable mode. An upper click steps back
    // to 5. A forward wheel stays at 6 without notifying, while a backward wheel notifies and
    // gives 5.
    const Step steps[] = {
        { "lower click from 6",  [&] { click (b, false); },  4, true },
        { "upper click from 6",  [&] { click (b, true); },   5, true },
        { "wheel forward from 6", [&] { wheelOn (b, forward); }, 6, false },
        { "wheel back from 6",   [&] { wheelOn (b, back); }, 5, true },
    };
    for (const auto& s : steps)
    {
        // Each step starts again from 6 with an empty log, so every entry is judged on its own.
        b.currentIndex = 6;
        r.calls.clear();
        s.act();
        EXPECT_EQ (b.currentIndex, s.expected) << s.what;
        EXPECT_EQ (r.calls.size(), s.notifies ? 1u : 0u) << s.what;
    }
}

// In the wrapping style an upper click advances, wrapping 2 to 0. A backward wheel from 0 wraps
// round to 2.
TEST (MeterBackground, WrapStyleClicksAndWheelGoRound)
{
    MeterBackground b;
    fill (b, 3, MeterBackground::wrapping);

    std::vector<int> seen;
    for (int i = 0; i < 4; ++i)
    {
        seen.push_back (b.currentIndex);
        click (b, true);
    }
    EXPECT_EQ (seen, (std::vector<int> { 0, 1, 2, 0 }));

    b.currentIndex = 0;
    wheelOn (b, back);
    EXPECT_EQ (b.currentIndex, 2);
    wheelOn (b, back, true);   // a reversed wheel turns the direction round
    EXPECT_EQ (b.currentIndex, 0);
}

// The wheel moves one step per event whatever its size (-3.0 still moves only 1 to 2). Unlike a
// click, it neither moves nor notifies at either end. A purely horizontal move does nothing, and
// neither does the no-stepping style. A tiny trackpad delta of -0.01 still steps.
TEST (MeterBackground, WheelRules)
{
    struct Case { const char* what; int style; int from; juce::MouseWheelDetails w; int to; size_t notifications; };
    const Case cases[] = {
        { "clamp forward",           MeterBackground::clamping,   2, wheel (forward),      3, 1 },
        { "clamp back at start",     MeterBackground::clamping,   0, wheel (back),         0, 0 },
        { "clamp forward at end",    MeterBackground::clamping,   4, wheel (forward),      4, 0 },
        { "one step however large",  MeterBackground::clamping,   1, wheel (-3.0f),        2, 1 },
        { "horizontal only",         MeterBackground::clamping,   1, wheel (0.0f, false, false, 0.5f), 1, 0 },
        { "no stepping style",       MeterBackground::noStepping, 1, wheel (forward),      1, 0 },
        { "trackpad steps too",      MeterBackground::clamping,   1, wheel (-0.01f, true), 2, 1 },
    };

    for (const auto& c : cases)
    {
        MeterBackground b;
        fill (b, 5, c.style);
        Recorder r;
        b.addListener (&r);
        b.currentIndex = c.from;
        b.mouseWheelMove (mouseEvent (b, 20, 50, mods (0)), c.w);
        EXPECT_EQ (b.currentIndex, c.to) << c.what;
        EXPECT_EQ (r.calls.size(), c.notifications) << c.what;
    }
}

// With index 2 and a lower-half click: the middle button does nothing, and the right button opens
// the menu even without a step style. Alt-click sends only "alt", and only when a step style is
// set. In every case the index stays at 2.
TEST (MeterBackground, ButtonsAndAlt)
{
    struct Case { const char* what; int style; int modifiers; std::vector<juce::String> calls; bool menu; };
    const Case cases[] = {
        { "middle button",          MeterBackground::clamping,   ModifierKeys::middleButtonModifier, {}, false },
        { "right button, no style", MeterBackground::noStepping, ModifierKeys::rightButtonModifier,  {}, true },
        { "Alt-click",              MeterBackground::clamping,   left | ModifierKeys::altModifier,   { "alt" }, false },
        { "Alt-click, no style",    MeterBackground::noStepping, left | ModifierKeys::altModifier,   {}, false },
        { "left click, no style",   MeterBackground::noStepping, left,                               {}, false },
    };

    for (const auto& c : cases)
    {
        Capturing<MeterBackground> b;
        fill (b, 5, c.style);
        b.currentIndex = 2;
        Recorder r;
        b.addListener (&r);
        click (b, false, c.modifiers);
        EXPECT_EQ (r.calls, c.calls) << c.what;
        EXPECT_EQ (b.menus.size(), c.menu ? 1u : 0u) << c.what;
        EXPECT_EQ (b.currentIndex, 2) << c.what;
    }
}

// Right-clicking opens a menu anchored at a zero-size rectangle at the click point in global
// coordinates. The menu lists every name, even though only 2 are selectable, with IDs 1 to 4 and a
// tick on the current index 1.
TEST (MeterBackground, ModeMenuListsEveryNameTicksTheCurrentAndAnswersOnce)
{
    Capturing<MeterBackground> b;
    fill (b, 4, MeterBackground::clamping, 2);
    b.currentIndex = 1;
    Recorder r;
    b.addListener (&r);

    b.mouseDown (mouseEvent (b, 12, 34, mods (ModifierKeys::rightButtonModifier)));
    ASSERT_EQ (b.menus.size(), 1u);
    EXPECT_EQ (b.lastArea, juce::Rectangle<int> (b.localPointToGlobal (juce::Point<int> (12, 34)), b.localPointToGlobal (juce::Point<int> (12, 34))));

    std::vector<std::tuple<int, juce::String, bool>> items;
    for (juce::PopupMenu::MenuItemIterator it (b.menus[0].first); it.next();)
        items.emplace_back (it.getItem().itemID, it.getItem().text, it.getItem().isTicked);
    EXPECT_EQ (items, (std::vector<std::tuple<int, juce::String, bool>> {
        { 1, "10 LU", false }, { 2, "20 LU", true }, { 3, "30 LU", false }, { 4, "40 LU", false } }));

    // Result 0 is a dismissal: no listener call.
    b.answer (0);
    EXPECT_TRUE (r.calls.empty()) << "a dismissed menu changes nothing";

    // A second menu is captured, and `answer` reaches this newest one. Choosing ID 2, the current
    // index 1, still notifies.
    b.mouseDown (mouseEvent (b, 12, 34, mods (ModifierKeys::rightButtonModifier)));
    b.answer (2);
    EXPECT_EQ (r.calls, (std::vector<juce::String> { "mode 1" })) << "choosing the current mode notifies again";
}

// The old background is destroyed and a new one is built in the same storage. Its answer arrives
// after that and must neither notify the successor nor change its index.
TEST (MeterBackground, MenuAnswerAfterTheBackgroundIsGoneIsIgnored)
{
    // A new background is built where the old one lay, as an allocator may well place it: an
    // answer that still held the old one's address would land in the new one.
    using Background = Capturing<MeterBackground>;
    // Raw aligned storage lets both objects occupy the same address.
    alignas (Background) unsigned char place[sizeof (Background)];

    auto* old = new (place) Background();
    fill (*old, 3, MeterBackground::clamping);
    old->mouseDown (mouseEvent (*old, 5, 5, mods (ModifierKeys::rightButtonModifier)));
    // Moving the callback out keeps it alive after the old background's destructor, which would
    // otherwise destroy it with the `menus` vector.
    auto callback = std::move (old->menus.back().second);
    old->~Background();

    auto* successor = new (place) Background();
    fill (*successor, 3, MeterBackground::clamping);
    Recorder r;
    successor->addListener (&r);

    callback->modalStateFinished (2);
    EXPECT_TRUE (r.calls.empty()) << "the answer reached a background it was not asked by";
    EXPECT_EQ (successor->currentIndex, 0);

    // Placement-new objects are not destroyed automatically, so the listener is removed and the
    // destructor is called by hand.
    successor->removeListener (&r);
    successor->~Background();
}

// `Deleter` resets the owning pointer inside its `meterModeChanged`, destroying the background
// mid-notification. The test checks that `first`, which would have run next, is never called.
TEST (MeterBackground, ListenerDeletingTheBackgroundStopsTheCalls)
{
    auto b = std::make_unique<MeterBackground>();
    fill (*b, 3, MeterBackground::clamping);

    Recorder first;
    struct Deleter : MeterBackground::Listener
    {
        std::unique_ptr<MeterBackground>* owner = nullptr;
        void meterModeChanged (MeterBackground*) override { owner->reset(); }
        void meterAltClicked (MeterBackground*) override {}
    } deleter;
    deleter.owner = &b;

    b->addListener (&first);
    b->addListener (&deleter);   // called first: listeners run from the last added
    click (*b, false);
    EXPECT_EQ (b, nullptr);
    EXPECT_TRUE (first.calls.empty());
}

// With no names, clicks and wheels in both step styles leave the index at 0, and so does a click
// on an empty value box.
TEST (MeterBackground, EmptySelectorIgnoresSteps)
{
    for (auto style : { MeterBackground::wrapping, MeterBackground::clamping })
    {
        MeterBackground b;
        b.stepStyle = style;
        b.setBounds (0, 0, 40, 200);
        click (b, false);
        wheelOn (b, forward);
        wheelOn (b, back);
        EXPECT_EQ (b.currentIndex, 0);
    }

    ValueBoxBackground box;
    box.setBounds (0, 0, 60, 60);
    box.mouseDown (mouseEvent (box, 30, 50));
    EXPECT_EQ (box.currentIndex, 0);
}

// `setCurrentIndex` clamps into 0 .. count-1: with 4 names, -3 gives 0 and 9 gives 3.
TEST (MeterBackground, SetCurrentIndexIsLimitedToTheNames)
{
    MeterBackground b;
    fill (b, 4, MeterBackground::clamping);
    struct Case { int in, out; };
    for (auto c : { Case { -3, 0 }, Case { 2, 2 }, Case { 9, 3 } })
    {
        b.setCurrentIndex (c.in);
        EXPECT_EQ (b.currentIndex, c.out) << c.in;
    }
}

// On a 60 px value box, a left click in the top band notifies the current mode without stepping.
// The band holds y 23 but not y 24 at scale 1, and reaches y 35 at scale 1.5. Clicks below the
// band step forward and wrap; Alt in the band sends only "alt".
TEST (ValueBoxBackground, TopBandNotifiesWithoutSteppingOtherClicksWrap)
{
    struct Case { const char* what; float scale; int y; int modifiers; int to; std::vector<juce::String> calls; };
    const Case cases[] = {
        { "top band",                1.0f,  23, left,                              2, { "mode 2" } },
        { "below the band",          1.0f,  24, left,                              3, { "mode 3" } },
        { "band grows with scale",   1.5f,  35, left,                              2, { "mode 2" } },
        { "Alt in the band",         1.0f,  5,  left | ModifierKeys::altModifier,  2, { "alt" } },
        { "wraps from the last",     1.0f,  50, left,                              0, { "mode 0" } },
    };

    for (const auto& c : cases)
    {
        ValueBoxBackground box;
        fill (box, 4, MeterBackground::noStepping);   // the value box ignores the step style
        box.setBounds (0, 0, 60, 60);
        box.setScale (c.scale);
        // Starting at 3, the last of four, makes the "wraps" case step to 0; the other cases start
        // at 2.
        box.currentIndex = c.to == 0 ? 3 : 2;
        Recorder r;
        box.addListener (&r);
        box.mouseDown (mouseEvent (box, 30, c.y, mods (c.modifiers)));
        EXPECT_EQ (box.currentIndex, c.to) << c.what;
        EXPECT_EQ (r.calls, c.calls) << c.what;
    }
}

// `isNumberBandClick` is true only inside the listener call for a left click on the band. Wheel
// steps and menu choices over the band report false, and so does a query after the event has
// finished.
TEST (ValueBoxBackground, OnlyALeftClickOnTheBandIsANumberBandClick)
{
    struct BandRecorder : MeterBackground::Listener
    {
        std::vector<bool> bandClicks;
        // The cast holds because this recorder is only ever registered on a `ValueBoxBackground`.
        void meterModeChanged (MeterBackground* b) override { bandClicks.push_back (static_cast<ValueBoxBackground*> (b)->isNumberBandClick()); }
        void meterAltClicked (MeterBackground*) override {}
    };

    enum class Act { click, wheel, menu };
    struct Case { const char* what; Act act; int y; bool band; };
    const Case cases[] = {
        { "click on the band",        Act::click, 5,  true },
        { "click below the band",     Act::click, 40, false },
        { "wheel over the band",      Act::wheel, 5,  false },
        { "menu choice over the band", Act::menu, 5,  false },
    };

    for (const auto& c : cases)
    {
        Capturing<ValueBoxBackground> box;
        fill (box, 4, MeterBackground::wrapping);
        box.setBounds (0, 0, 60, 60);
        BandRecorder r;
        box.addListener (&r);

        if (c.act == Act::click)
            box.mouseDown (mouseEvent (box, 30, c.y, mods (left)));
        else if (c.act == Act::wheel)
            box.mouseWheelMove (mouseEvent (box, 30, c.y, mods (0)), wheel (forward));
        else
        {
            box.mouseDown (mouseEvent (box, 30, c.y, mods (ModifierKeys::rightButtonModifier)));
            // ID 3 chooses index 2 through the menu path rather than a click.
            box.answer (3);
        }

        EXPECT_EQ (r.bandClicks, std::vector<bool> { c.band }) << c.what;
        EXPECT_FALSE (box.isNumberBandClick()) << c.what << ": only while the listeners hear of it";
    }
}

// At 101 px tall, y 10 lies in the upper half, where a minus hint shows if the index can step
// back. y 80 lies in the lower half, where a plus hint shows if it can step on. At y 120, outside
// the bounds, neither shows.
TEST (GRMeterBackground, HintsShowWhereAStepIsPossibleAndRepaintOnlyTheirCorner)
{
    GRMeterBackground b;
    fill (b, 8, MeterBackground::clamping);
    b.setBounds (0, 0, 60, 101);
    // `repaints.areas` collects the rectangles handed to repaint, so the test can see which
    // corners were redrawn.
    auto& repaints = recordRepaints (b);

    struct Case { const char* what; int index; int y; bool minus; bool plus; };
    const Case cases[] = {
        { "upper half, can step back",  3, 10,  true,  false },
        { "upper half at the start",    0, 10,  false, false },
        { "lower half, can step on",    3, 80,  false, true },
        { "lower half at the end",      7, 80,  false, false },
        { "outside",                    3, 120, false, false },
    };

    for (const auto& c : cases)
    {
        b.currentIndex = c.index;
        b.mouseMove (mouseEvent (b, 30, c.y, mods (0)));
        EXPECT_EQ (b.minusHintShown, c.minus) << c.what;
        EXPECT_EQ (b.plusHintShown, c.plus) << c.what;
    }

    b.currentIndex = 3;
    b.mouseMove (mouseEvent (b, 30, 10, mods (0)));
    // Clearing after the first move keeps only what the upper-to-lower move changes. That is two
    // 10 px corners, the minus one at y 10 first, then the plus one at y 81.
    repaints.areas.clear();
    b.mouseMove (mouseEvent (b, 30, 80, mods (0)));
    EXPECT_EQ (repaints.areas, (std::vector<juce::Rectangle<int>> { { 8, 10, 10, 10 }, { 8, 81, 10, 10 } }));

    repaints.areas.clear();
    // Leaving hides the plus hint and repaints only its own corner.
    b.mouseExit (mouseEvent (b, 30, 80, mods (0)));
    EXPECT_FALSE (b.plusHintShown);
    EXPECT_EQ (repaints.areas, (std::vector<juce::Rectangle<int>> { { 8, 81, 10, 10 } }));
}

// The click itself refreshes the hints, without a further mouse move. Index 2 is now the last of
// three, so the plus hint is hidden straight away.
TEST (GRMeterBackground, ClickUpdatesTheHintsAtOnce)
{
    GRMeterBackground b;
    fill (b, 3, MeterBackground::clamping);
    b.setBounds (0, 0, 60, 100);
    b.currentIndex = 1;

    b.mouseDown (mouseEvent (b, 30, 80));   // steps to the last range
    EXPECT_EQ (b.currentIndex, 2);
    EXPECT_FALSE (b.plusHintShown) << "no further step down is possible";
}
