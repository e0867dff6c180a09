/*
 * Holds the index of a meter's display mode and moves it on clicks, wheel steps and popup-menu
 * choices, telling the listeners after each change. stepStyle sets how clicks and the wheel move
 * it, and selectableCount sets how far they reach; the menu lists every mode name.
 */
#include "gui/meters/MeterBackground.h"

#include "gui/widgets/InputRules.h"

MeterBackground::MeterBackground() = default;
MeterBackground::~MeterBackground() = default;

void MeterBackground::addModeName (const juce::String& name)
{
    modeNames.add (name);
}

void MeterBackground::addListener (Listener* listener)
{
    listeners.add (listener);
}

void MeterBackground::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

void MeterBackground::setCurrentIndex (int index)
{
    // With no mode names the upper limit is -1, the lower limit wins, and the index becomes 0.
    currentIndex = juce::jmax (0, juce::jmin (index, modeNames.size() - 1));
}

int MeterBackground::stepCount() const noexcept
{
    return selectableCount >= 1 ? selectableCount : modeNames.size();
}

void MeterBackground::notifyModeChanged()
{
    // The checker stops the calls once a listener deletes this component, so no later listener
    // gets a dangling pointer.
    const juce::Component::BailOutChecker checker (this);
    listeners.callChecked (checker, [this] (Listener& l) { l.meterModeChanged (this); });
}

void MeterBackground::notifyAltClicked()
{
    const juce::Component::BailOutChecker checker (this);
    listeners.callChecked (checker, [this] (Listener& l) { l.meterAltClicked (this); });
}

void MeterBackground::stepWrapping()
{
    // With no modes there is nowhere to step to.
    const auto n = stepCount();
    // An index beyond the step count, such as one chosen from the menu, is brought back by the
    // modulo: 3 steppable modes and index 5 give 0.
    if (n > 0)
        currentIndex = (currentIndex + 1) % n;
}

void MeterBackground::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        openModeMenu (e.getPosition());
        return;
    }

    // With noStepping even an Alt-click does nothing, because this check comes first.
    if (! e.mods.isLeftButtonDown() || stepStyle == noStepping)
        return;

    if (e.mods.isAltDown())
    {
        notifyAltClicked();
        return;
    }

    if (stepStyle == clamping)
    {
        const auto pos = e.getPosition();
        // With a height of 41 the upper half is rows 0 to 19. A click there steps back and any
        // other click steps forward; both stop at the ends and still notify.
        const auto inUpperHalf = pos.x >= 0 && pos.x < getWidth() && pos.y >= 0 && pos.y < juce::jmax (0, getHeight() / 2);
        currentIndex = inUpperHalf ? juce::jmax (currentIndex - 1, 0)
                                   : juce::jmax (0, juce::jmin (currentIndex + 1, stepCount() - 1));
    }
    else
    {
        stepWrapping();
    }

    notifyModeChanged();
}

void MeterBackground::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (! isEnabledWithParents (*this) || wheel.deltaY == 0.0f)
        return;

    // On an ordinary wheel, scrolling up steps back and scrolling down steps forward.
    auto step = wheel.deltaY > 0.0f ? 1 : -1;
    if (! wheel.isReversed)
        step = -step;

    const auto n = stepCount();
    if (stepStyle == wrapping)
    {
        // Stepping back from index 0 wraps to the last steppable mode.
        if (step > 0)
            stepWrapping();
        else
            currentIndex = currentIndex > 0 ? currentIndex - 1 : juce::jmax (0, n - 1);
        notifyModeChanged();
    }
    else if (stepStyle == clamping)
    {
        // At either end the wheel returns without notifying, unlike a click.
        if (step > 0 && currentIndex + 1 < n)
            ++currentIndex;
        else if (step < 0 && currentIndex > 0)
            --currentIndex;
        else
            return;
        notifyModeChanged();
    }
}

juce::PopupMenu MeterBackground::createModeMenu() const
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (menuLookAndFeel);
    // Item IDs are the index plus one because a dismissed menu returns 0, which modeMenuFinished
    // ignores.
    for (int i = 0; i < modeNames.size(); ++i)
        menu.addItem (i + 1, modeNames[i], true, i == currentIndex);
    return menu;
}

void MeterBackground::modeMenuFinished (int result)
{
    if (result <= 0)
        return;

    currentIndex = result - 1;
    notifyModeChanged();
}

void MeterBackground::openModeMenu (juce::Point<int> position)
{
    // The pointer is null when this component was deleted before the menu closed, so it is checked
    // first.
    auto callback = [] (int result, MeterBackground* background)
    {
        if (background != nullptr)
            background->modeMenuFinished (result);
    };

    showModeMenu (createModeMenu(), juce::Rectangle<int> (localPointToGlobal (position), localPointToGlobal (position)),
                  juce::ModalCallbackFunction::forComponent (+callback, this));
}

void MeterBackground::showModeMenu (juce::PopupMenu menu, juce::Rectangle<int> screenArea,
                                    juce::ModalComponentManager::Callback* callback)
{
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea (screenArea)
                                                  .withItemThatMustBeVisible (currentIndex + 1),
                        callback);
}
