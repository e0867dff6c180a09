/*
 * Tests `ComboSlider`, a combo box whose selection steps with vertical drags and with wheel
 * notches forwarded from its label. A plain click opens the popup, and an Alt-click selects a
 * default item. The fixture fills five items, sizes the box and selects index 2, and `at` builds
 * left-button events at x = 60. Each table case restores the selection and the popup state first,
 * because all cases share one box. Listener notifications are checked by pumping the message loop.
 */
#include "WidgetEvents.h"

#include "gui/widgets/ComboSlider.h"

#include <gtest/gtest.h>

using namespace widgettest;
using juce::ModifierKeys;

namespace
{
    struct ComboSliderFixture : ::testing::Test
    {
        ComboSlider box;

        void SetUp() override
        {
            // Item IDs start at 1, and the tests work only with indices 0..4.
            box.addItemList ({ "Alpha", "Sigma", "Leveler", "Zirra", "Broadcast" }, 1);
            box.setBounds (0, 0, 120, 24);
            box.setSelectedItemIndex (2, juce::dontSendNotification);
        }

        void TearDown() override
        {
            // Closes any popup a test opened before the box is destroyed.
            box.hidePopup();
        }

        juce::MouseEvent at (int y, int modifiers = ModifierKeys::leftButtonModifier)
        {
            return mouseEvent (box, 60, y, mods (modifiers));
        }

        /** Presses at y = 10, drags through the given points and returns the selected index
            after each drag event. */
        std::vector<int> drag (std::initializer_list<int> ys)
        {
            // Every drag starts from a press at y = 10, so drag distances are measured from there.
            box.mouseDown (at (10));
            std::vector<int> seen;
            for (auto y : ys)
            {
                box.mouseDrag (at (y));
                seen.push_back (box.getSelectedItemIndex());
            }
            return seen;
        }
    };
}

// From the press at 10, y = 60 is 50 px (no step) and 61 is 51 px (index 3). Counting again from
// 61, 111 is 50 px (still 3) and 112 is 51 px (index 4). Dragging down raises the index.
TEST_F (ComboSliderFixture, EveryFiftyOnePixelsOfVerticalTravelIsOneStep)
{
    // 50 px is not enough, 51 is; the next step counts from where the last one happened.
    EXPECT_EQ (drag ({ 60, 61, 111, 112 }), (std::vector<int> { 2, 3, 3, 4 }));
    EXPECT_TRUE (box.steppedByDrag);
}

// At the last index, a downward drag can't step, so `steppedByDrag` stays false.
TEST_F (ComboSliderFixture, DraggingStopsAtBothEnds)
{
    box.setSelectedItemIndex (4, juce::dontSendNotification);
    EXPECT_EQ (drag ({ 100, 200 }), (std::vector<int> { 4, 4 }));
    EXPECT_FALSE (box.steppedByDrag) << "no step happened at the end";

    box.setSelectedItemIndex (0, juce::dontSendNotification);
    // Upward drags from index 0 stay at 0. A new 90 px downward drag makes one 51 px step, to
    // index 1.
    EXPECT_EQ (drag ({ -60, -200 }), (std::vector<int> { 0, 0 }));
    EXPECT_EQ (drag ({ 100 }), (std::vector<int> { 1 }));
}

// A release opens the popup only if the press was plain and no step happened. A 20 px wobble stays
// under 51 px, so it still opens. An Alt-click selects the default index, 0 here. In every case,
// `altReset` is clear after the release.
TEST_F (ComboSliderFixture, ReleaseOpensThePopupOnlyAfterAPlainClick)
{
    struct Case { const char* what; std::vector<int> dragYs; int modifiers; bool opens; int index; };
    const Case cases[] = {
        { "plain click",          {},        ModifierKeys::leftButtonModifier, true,  2 },
        { "click with a step",    { 70 },    ModifierKeys::leftButtonModifier, false, 3 },
        { "small wobble",         { 30, 10 }, ModifierKeys::leftButtonModifier, true,  2 },
        { "Alt-click resets",     {},        ModifierKeys::leftButtonModifier | ModifierKeys::altModifier, false, 0 },
    };

    for (const auto& c : cases)
    {
        box.hidePopup();
        // The flag is cleared by hand, so each case reads only what its own release set.
        box.popupShown = false;
        box.setSelectedItemIndex (2, juce::dontSendNotification);

        box.mouseDown (at (10, c.modifiers));
        for (auto y : c.dragYs)
            box.mouseDrag (at (y, c.modifiers));
        box.mouseUp (at (10, c.modifiers));

        EXPECT_EQ (box.popupShown, c.opens) << c.what;
        EXPECT_EQ (box.isPopupActive(), c.opens) << c.what;
        EXPECT_EQ (box.getSelectedItemIndex(), c.index) << c.what;
        EXPECT_FALSE (box.altReset) << c.what;
    }
}

// The Alt-press alone selects `defaultItemIndex` and raises `altReset`; the previous test shows
// the flag is cleared on release.
TEST_F (ComboSliderFixture, AltClickSelectsTheDefaultItem)
{
    box.defaultItemIndex = 3;
    box.setSelectedItemIndex (0, juce::dontSendNotification);
    box.mouseDown (at (10, ModifierKeys::leftButtonModifier | ModifierKeys::altModifier));
    EXPECT_EQ (box.getSelectedItemIndex(), 3);
    EXPECT_TRUE (box.altReset);
}

// Only notched wheel events whose originator is the label, child 0, move the selection. A negative
// deltaY selects the next item, a reversed wheel flips that, and the ends hold. Trackpad,
// horizontal-only and direct events change nothing.
TEST_F (ComboSliderFixture, OnlyNotchedWheelStepsForwardedFromTheLabelChangeTheSelection)
{
    auto* label = box.getChildComponent (0);
    ASSERT_NE (label, nullptr);

    struct Case { const char* what; juce::MouseWheelDetails w; bool fromLabel; int from; int to; };
    const Case cases[] = {
        { "down selects the next",       wheel (-0.125f),             true,  2, 3 },
        { "up selects the previous",     wheel (0.125f),              true,  2, 1 },
        { "reversed wheel",              wheel (0.125f, false, true), true,  2, 3 },
        { "trackpad never",              wheel (-0.5f, true),         true,  2, 2 },
        { "direct event ignored",        wheel (-0.125f),             false, 2, 2 },
        { "last item stays",             wheel (-0.125f),             true,  4, 4 },
        { "first item stays",            wheel (0.125f),              true,  0, 0 },
        { "horizontal only",             wheel (0.0f, false, false, 0.2f), true, 2, 2 },
    };

    for (const auto& c : cases)
    {
        box.setSelectedItemIndex (c.from, juce::dontSendNotification);
        // The originator argument is the label for forwarded events; nullptr makes the event one
        // not forwarded from the label.
        box.mouseWheelMove (mouseEvent (box, { 60.0f, 10.0f }, mods (0), 1, c.fromLabel ? label : nullptr), c.w);
        EXPECT_EQ (box.getSelectedItemIndex(), c.to) << c.what;
    }
}

// A drag step must not call listeners during the drag. The one call arrives only once the message
// loop runs. The loop is pumped in 5 ms slices, at most 1000 times, and stops at the first call.
TEST_F (ComboSliderFixture, ChangesReachListenersAsynchronously)
{
    struct Listener : juce::ComboBox::Listener
    {
        int calls = 0;
        void comboBoxChanged (juce::ComboBox*) override { ++calls; }
    } listener;
    box.addListener (&listener);

    drag ({ 70 });
    EXPECT_EQ (listener.calls, 0) << "not synchronously";

    // The notification arrives through the message queue.
    for (int i = 0; i < 1000 && listener.calls == 0; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    EXPECT_EQ (listener.calls, 1);
    box.removeListener (&listener);
}

TEST_F (ComboSliderFixture, DisabledBoxIgnoresDragsAndWheel)
{
    // Disabling a parent makes the box report itself disabled, so neither drags nor the wheel may
    // change index 2.
    juce::Component parent;
    parent.addAndMakeVisible (box);
    parent.setEnabled (false);

    EXPECT_EQ (drag ({ 100 }), (std::vector<int> { 2 }));
    box.mouseWheelMove (mouseEvent (box, { 60.0f, 10.0f }, mods (0), 1, box.getChildComponent (0)), wheel (-0.125f));
    EXPECT_EQ (box.getSelectedItemIndex(), 2);
    // The box is a fixture member that outlives this local parent, so it is detached before the
    // parent is destroyed.
    parent.removeChildComponent (&box);
}
