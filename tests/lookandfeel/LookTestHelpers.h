#pragma once

// Small builders for the look tests: widgets given a look and a size, and the three scales.
#include "GuiTestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace looktest
{
    constexpr float scales[] = { 1.0f, 1.25f, 1.5f };

    /** A widget of the given kind, size and look, detached from the look when it goes. */
    template <typename Widget>
    struct WithLook
    {
        template <typename... Args>
        WithLook (juce::LookAndFeel& look, int width, int height, Args&&... args)
            : widget (std::forward<Args> (args)...)
        {
            widget.setLookAndFeel (&look);
            widget.setSize (width, height);
        }

        ~WithLook()    { widget.setLookAndFeel (nullptr); }

        Widget* operator->()    { return &widget; }
        Widget& operator*()     { return widget; }

        Widget widget;
    };

    /** The component painted alone into an image of its size. */
    inline juce::Image paint (juce::Component& c)
    {
        return guitest::snapshot (c);
    }

    /** The painted area of the pixels that match the colour within the tolerance. */
    inline juce::Rectangle<int> boundsOfColour (const juce::Image& image, juce::Colour colour, int tolerance = 0)
    {
        juce::Rectangle<int> found;
        bool any = false;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (guitest::pixelIs (image, x, y, colour, tolerance))
                {
                    const juce::Rectangle<int> p (x, y, 1, 1);
                    found = any ? found.getUnion (p) : p;
                    any = true;
                }
        return found;
    }
}

