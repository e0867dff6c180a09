/*
 * Turns a combo box into a drag-and-wheel stepper. A press only records state (the anchor, an Alt
 * reset, cleared flags) and never reaches the base. Drags step the selection relative to the
 * anchor. A release opens the popup through the base's mouse-down unless the press stepped or
 * reset the selection. Every change goes through selectIndex.
 */
#include "gui/widgets/ComboSlider.h"

#include "gui/widgets/InputRules.h"

ComboSlider::ComboSlider()
    : juce::ComboBox (juce::String())
{
    setPaintingIsUnclipped (true);
    setRepaintsOnMouseActivity (false);
    setBufferedToImage (false);
}

ComboSlider::~ComboSlider() = default;

void ComboSlider::selectIndex (int index)
{
    setSelectedId (getItemId (index), juce::sendNotificationAsync);
}

void ComboSlider::mouseDown (const juce::MouseEvent& e)
{
    // Alt selects the default item at once and stops the release from opening the popup.
    if (e.mods.isAltDown())
    {
        selectIndex (defaultItemIndex);
        altReset = true;
    }

    popupShown = false;
    steppedByDrag = false;
    dragAnchor = e.getPosition();
}

void ComboSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (! isEnabledWithParents (*this))
        return;

    // Travel is measured from the anchor, which moves to the pointer after each step, so every
    // step needs a further 51 pixels. A drag of 60 pixels down selects the next item once. Down
    // selects the next item and up the previous, never past either end.
    const auto dy = e.getPosition().y - dragAnchor.y;
    const auto index = getSelectedItemIndex();
    auto stepped = false;

    if (dy >= dragStepPixels && index + 1 < getNumItems())
    {
        selectIndex (index + 1);
        stepped = true;
    }
    else if (dy <= -dragStepPixels && index > 0)
    {
        selectIndex (index - 1);
        stepped = true;
    }

    if (stepped)
    {
        dragAnchor = e.getPosition();
        steppedByDrag = true;
    }
}

void ComboSlider::mouseUp (const juce::MouseEvent& e)
{
    if (! steppedByDrag && ! popupShown && ! altReset)
    {
        juce::ComboBox::mouseDown (e);
        popupShown = true;
    }
    else
    {
        popupShown = false;
    }

    altReset = false;
}

void ComboSlider::mouseExit (const juce::MouseEvent&)
{
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    // Leaving the box while neither it nor one of its children has the focus forgets that the
    // popup was shown.
    if (focused == nullptr || (focused != this && ! isParentOf (focused)))
        popupShown = false;
}

void ComboSlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // Only events forwarded from a child (the label that covers the box) are handled: the same
    // movement also reaches the box directly, and would otherwise step twice.
    if (! isEnabledWithParents (*this) || wheel.deltaY == 0.0f || e.eventComponent == e.originalComponent)
        return;
    if (wheel.isSmooth)
        return;

    // Turning the wheel up selects the previous item.
    auto direction = wheel.deltaY > 0.0f ? -1 : 1;
    if (wheel.isReversed)
        direction = -direction;

    const auto index = getSelectedItemIndex();
    if (direction > 0 && index + 1 < getNumItems())
        selectIndex (index + 1);
    else if (direction < 0 && index > 0)
        selectIndex (index - 1);
}
