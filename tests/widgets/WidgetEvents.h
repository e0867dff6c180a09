#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/**
    Mouse events and repaint records for driving widgets directly, without a window manager in
    between (many take Alt-clicks and right clicks for themselves).
*/
namespace widgettest
{
    /** The left button, as most events here are pressed with. */
    constexpr int left = juce::ModifierKeys::leftButtonModifier;

    /** A mouse event on the component at a position, as JUCE would deliver it there. The event
        and original components may differ, as for an event forwarded from a child. */
    inline juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<float> position,
                                        juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier,
                                        int clicks = 1, juce::Component* original = nullptr,
                                        juce::Point<float> downPosition = {})
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &component, original != nullptr ? original : &component,
                                 now, downPosition, now, clicks, false);
    }

    inline juce::MouseEvent mouseEvent (juce::Component& component, int x, int y,
                                        juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        return mouseEvent (component, { (float) x, (float) y }, mods);
    }

    /** A wheel movement: a notched step is ±1/8 of a turn, as JUCE reports a mouse wheel. */
    inline juce::MouseWheelDetails wheel (float deltaY, bool smooth = false, bool reversed = false, float deltaX = 0.0f)
    {
        juce::MouseWheelDetails w;
        w.deltaX = deltaX;
        w.deltaY = deltaY;
        w.isReversed = reversed;
        w.isSmooth = smooth;
        w.isInertial = false;
        return w;
    }

    inline juce::ModifierKeys mods (int flags)
    {
        return juce::ModifierKeys (flags);
    }

    /**
        Records every area a component asks to repaint, in its own coordinates, by standing in for
        its cached image (JUCE hands each repaint request to it first). The component owns it; get
        one with `recordRepaints`. Clear `areas` before the step under test.
    */
    struct RepaintRecorder : juce::CachedComponentImage
    {
        explicit RepaintRecorder (juce::Component& c) : component (c) {}

        void paint (juce::Graphics&) override {}
        bool invalidateAll() override { areas.push_back (component.getLocalBounds()); return false; }
        bool invalidate (const juce::Rectangle<int>& area) override { areas.push_back (area); return false; }
        void releaseResources() override {}

        /** The union of every recorded area. */
        juce::Rectangle<int> unionOfAreas() const
        {
            juce::Rectangle<int> all;
            for (auto& a : areas)
                all = all.isEmpty() ? a : all.getUnion (a);
            return all;
        }

        juce::Component& component;
        std::vector<juce::Rectangle<int>> areas;
    };

    /** Makes the component visible (invisible components ask for no repaints) and installs a
        recorder that it owns, with nothing recorded yet. */
    inline RepaintRecorder& recordRepaints (juce::Component& component)
    {
        component.setVisible (true);
        auto* recorder = new RepaintRecorder (component);
        component.setCachedComponentImage (recorder);
        recorder->areas.clear();
        return *recorder;
    }
}
