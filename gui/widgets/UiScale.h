#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    The user-interface scale (1.0, 1.25 or 1.5) as the widgets use it.

    Images that exist in three sizes are picked by comparing the scale exactly: 1.5 takes the
    largest, 1.25 the middle one and every other value the 1.0 image.
*/
namespace uiscale
{
    /** True when a component must lay itself out again for the new scale; a NaN on either side
        counts as a change. */
    inline bool differs (float current, float next) noexcept
    {
        return ! (current == next);
    }

    /** The one of three things made for the scales 1.0, 1.25 and 1.5 that the scale picks. */
    template <typename T>
    const T& pick (float scale, const T& at100, const T& at125, const T& at150) noexcept
    {
        if (scale == 1.5f)
            return at150;

        if (scale == 1.25f)
            return at125;

        return at100;
    }

    /** The scale change shared by every scalable widget: a scale that differs from the
        component's own (a NaN counts as different) is stored, the layout marked dirty and the
        component laid out again (`resized`); an equal scale does nothing. */
    template <typename ScalableComponent>
    void apply (ScalableComponent& component, float newScale)
    {
        if (! differs (component.scale, newScale))
            return;

        component.scale = newScale;
        component.layoutDirty = true;
        // Through Component, where resized is public (a label keeps its override protected).
        static_cast<juce::Component&> (component).resized();
    }

    /** A size given for scale 1.0, at the scale: floor(size × scale + 0.5). */
    int rounded (float size, float scale) noexcept;
}

/**
    A JUCE component class with the user-interface scale: the scale, the layout-dirty flag and
    the scale change that lays the component out again. The scalable component, button and label
    stand on it.
*/
template <typename ComponentBase>
class WithUiScale : public ComponentBase
{
public:
    using ComponentBase::ComponentBase;

    /** Stores a scale that differs from the current one (a NaN counts as different), marks the
        layout dirty and calls `resized`; an equal scale does nothing. */
    virtual void setScale (float newScale)
    {
        uiscale::apply (*this, newScale);
    }

    /** The user-interface scale: 1.0, 1.25 or 1.5. */
    float scale = 1.0f;

    /** Set when the scale changed; a subclass's layout may clear it once it has followed. */
    bool layoutDirty = false;
};
