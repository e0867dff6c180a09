/*
 * Adapts JUCE's slider to a bound parameter and works in that parameter's normalised space.
 * attachParameter copies the range, step interval, value, wheel step and default from the
 * parameter. The mouse handlers record whether a button is down and which modifiers are held, and
 * snapValue reads that state to pull drags onto snap points. Wheel turns become a target value in
 * wheelTarget and are sent as one whole gesture. The gesture is bracketed by the private
 * openingWheelGesture flag. Painting happens over the children, so the ruler stays behind the
 * knob.
 */
#include "gui/widgets/BetterSlider.h"

#include "framework/params/Parameter.h"
#include "gui/widgets/DrawingHelpers.h"
#include "gui/widgets/InputRules.h"

namespace
{
    // Returns -1, 0 or 1. Zero and NaN both give 0, so a wheel event with no vertical movement
    // steps nowhere.
    int signOf (float x) noexcept
    {
        return x > 0.0f ? 1 : (x < 0.0f ? -1 : 0);
    }
}

BetterSlider::BetterSlider (const juce::String& componentName)
    : juce::Slider (componentName)
{
    // The slider is not opaque, so the ruler and the parent show through it. It is buffered to an
    // image and hover causes no repaint, since enter and exit do nothing here.
    setOpaque (false);
    setBufferedToImage (true);
    setRepaintsOnMouseActivity (false);
}

BetterSlider::~BetterSlider() = default;

void BetterSlider::attachParameter (Parameter* newParameter, int newIndex)
{
    ParamManagerComponent::attachParameter (newParameter, newIndex);
    if (parameter == nullptr)
        return;

    auto lo = parameter->toNormalised (parameter->getVisibleMinimum());
    auto hi = parameter->toNormalised (parameter->getVisibleMaximum());
    // For an inverted parameter the ends are swapped, so its visible maximum lies at the slider's
    // start.
    if (isInvertedParameter())
        std::swap (lo, hi);

    if (ruler.rangeStart != lo || ruler.rangeEnd != hi)
    {
        ruler.rangeStart = lo;
        ruler.rangeEnd = hi;
        ruler.repaint();
    }

    const auto steps = parameter->getNumSteps();
    // A stepped parameter gets one interval per step: 5 steps give 1 / 4 = 0.25. Fewer than two
    // steps give interval 0, which makes a continuous slider.
    setRange (lo, hi, steps >= 2 ? 1.0 / (steps - 1) : 0.0);
    setValue (snapValue (parameter->getNormalisedValue(), notDragging), juce::dontSendNotification);
    wheelStep = parameter->getNiceStep (true);
    setDoubleClickReturnValue (true, parameter->toNormalised (parameter->getInitialDefault()),
                               juce::ModifierKeys::altModifier);

    // Only a parameter that reports 0 steps gets an editable text box; one with 1 step does not.
    if (steps == 0)
        setTextBoxIsEditable (true);
}

void BetterSlider::setScale (float newScale)
{
    if (scale != newScale)
        scale = newScale;

    // The ruler is laid out again only when its scale changed, but the slider itself is always
    // laid out again.
    if (ruler.scale != newScale)
    {
        ruler.scale = newScale;
        ruler.resized();
    }

    resized();
}

void BetterSlider::mouseDown (const juce::MouseEvent& e)
{
    buttonDown = true;
    lastModifiers = e.mods;
    juce::Slider::mouseDown (e);
}

void BetterSlider::mouseDrag (const juce::MouseEvent& e)
{
    buttonDown = true;
    lastModifiers = e.mods;
    // A disabled slider, or one inside a disabled parent, ignores the drag, though the press state
    // is still recorded.
    if (isEnabledWithParents (*this))
        juce::Slider::mouseDrag (e);
}

void BetterSlider::mouseUp (const juce::MouseEvent& e)
{
    juce::Slider::mouseUp (e);
    buttonDown = false;
}

bool BetterSlider::hasSnapPoints() const
{
    return parameter != nullptr && ! parameter->getSnapPoints().isEmpty();
}

bool BetterSlider::isInvertedParameter() const
{
    return parameter != nullptr && (parameter->getFlags() & Parameter::inverted) != 0;
}

float BetterSlider::nearestSnapPosition (float value) const
{
    if (! hasSnapPoints())
        return value;

    // Point 0 is the first candidate: its distance from the value is the value itself. Strict
    // comparisons keep the earlier candidate on a tie. Example: value 0.3 with points at 0.25 and
    // 0.5 gives distances 0.05 and 0.2, so the result is 0.25; 1.0 is 0.7 away and loses.
    auto best = 0.0f;
    auto bestDistance = value;
    for (auto point : parameter->getSnapPoints())
    {
        const auto x = parameter->toNormalised (point);
        const auto distance = std::abs (x - value);
        if (distance < bestDistance)
            best = x;
        bestDistance = juce::jmin (bestDistance, distance);
    }

    if (std::abs (1.0f - value) < bestDistance)
        best = 1.0f;

    return best;
}

double BetterSlider::snapValue (double attemptedValue, DragMode)
{
    // While the wheel gesture opens, the base's jump to the pointer is replaced by the current
    // value.
    if (openingWheelGesture)
        return getValue();

    // Snapping needs a press in progress and exactly one of the popup-menu modifier and stepped
    // mode. The wheel's press calls the base directly and does not set buttonDown.
    if (hasSnapPoints() && buttonDown && (hasPopupMenuModifier (lastModifiers) != steppedMode))
        return nearestSnapPosition ((float) attemptedValue);

    return attemptedValue;
}

double BetterSlider::wheelTarget (const juce::MouseWheelDetails& wheel, const juce::ModifierKeys& mods) const
{
    const auto current = getValue();
    const auto flipForInversion = isInvertedParameter() && steppedMode;

    if (hasSnapPoints() && (mods.isCtrlDown() != steppedMode))
    {
        const auto& points = parameter->getSnapPoints();
        const auto v = (float) current;
        const auto nearest = nearestSnapPosition (v);

        // k becomes the index of the nearest point. When the nearest is 0 or 1 and not in the
        // list, the first or the last point stands in, chosen by which half the value lies in.
        auto k = -1;
        for (int i = 0; i < points.size(); ++i)
            if (parameter->toNormalised (points[i]) == nearest)
            {
                k = i;
                break;
            }
        if (k < 0)
            k = v < 0.5f ? 0 : points.size() - 1;

        // A smooth wheel does not step; it moves the value onto the nearest point.
        auto direction = wheel.isSmooth ? 0 : signOf (wheel.deltaY);
        if (flipForInversion)
            direction = -direction;
        if (wheel.isReversed)
            direction = -direction;

        // Compared in single precision, as the positions are: a value that sits on a point
        // must count as on it, or a step would stay where it is.
        const auto c = parameter->toNormalised (points[k]);
        // A value below the nearest point first moves up onto that point. Example: points at 0.2,
        // 0.5 and 0.8 with value 0.45: the nearest is 0.5, so up gives 0.5 and down gives 0.2.
        if (direction > 0 && v >= c)
            ++k;
        else if (direction < 0 && c >= v)
            --k;

        k = juce::jlimit (0, points.size() - 1, k);
        return juce::jlimit (getMinimum(), getMaximum(), (double) parameter->toNormalised (points[k]));
    }

    double delta = 0.0;
    const auto interval = getInterval();
    if (interval == 0.0)
    {
        // A notch moves one wheel step, and a smooth movement moves delta × 25.6 steps: deltaY 0.1
        // with step 0.05 moves 0.128. Shift without Command gives a tenth of that.
        delta = (wheel.isSmooth ? wheel.deltaY * 25.6 : (double) signOf (wheel.deltaY)) * wheelStep;
        if (mods.isShiftDown() && ! mods.isCommandDown())
            delta *= 0.1;
    }
    else if (! wheel.isSmooth)
    {
        // A stepped slider moves one interval per notch; a smooth movement leaves delta at 0 and
        // the value unchanged.
        delta = signOf (wheel.deltaY) * interval;
    }

    if (flipForInversion)
        delta = -delta;
    if (wheel.isReversed)
        delta = -delta;

    return juce::jlimit (getMinimum(), getMaximum(), current + delta);
}

void BetterSlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (wheel.deltaY == 0.0f)
        return;
    // A vertical bar ignores wheel events sent straight to it and reacts only to those forwarded
    // from a child.
    if (getSliderStyle() == LinearBarVertical && e.eventComponent == e.originalComponent)
        return;

    const auto target = wheelTarget (wheel, e.mods);

    // One gesture, as for a click: listeners see a drag start, the change and a drag end. JUCE's
    // mouse-down also drags to the pointer's position (a linear slider jumps there), which would
    // send that value to the parameter first; the gesture opens at the current value instead.
    openingWheelGesture = true;
    juce::Slider::mouseDown (e);
    openingWheelGesture = false;
    // The flag is cleared, so the target is only snapped if a press is recorded. It is sent
    // synchronously between the drag start and the drag end.
    setValue (snapValue (target, notDragging), juce::sendNotificationSync);
    juce::Slider::mouseUp (e);
}

juce::String BetterSlider::getTextFromValue (double value)
{
    if (parameter != nullptr)
        return parameter->getTextForNormalisedWithUnit ((float) value);

    return juce::String (value, 2);
}

double BetterSlider::getValueFromText (const juce::String& text)
{
    float normalised = 0.0f;
    // Text the parameter cannot read leaves the value where it is.
    if (parameter != nullptr && parameter->textToNormalisedInteractive (text, normalised))
        return normalised;

    return getValue();
}

void BetterSlider::resized()
{
    juce::Slider::resized();
    // The ruler covers the slider above its text box, with its height kept at zero or more.
    ruler.setBounds (0, 0, getWidth(), juce::jmax (getHeight() - getTextBoxHeight(), 0));
}

void BetterSlider::paintPointer (juce::Graphics& g)
{
    if (showPointer)
        drawRotaryPointer (g, getWidth(), getHeight() - getTextBoxHeight(), pointerProportion, scale);
}

void BetterSlider::paintHighlight (juce::Graphics& g)
{
    if (! showHoverHighlight || hoverColour.getAlpha() == 0)
        return;

    g.setColour (hoverColour);
    if (hoverArea.getWidth() > 0.0f && hoverArea.getHeight() > 0.0f)
    {
        g.fillEllipse (hoverArea);
    }
    else if (getWidth() == 54)
    {
        // The product's small knob: the highlight sits on its face, not on the whole box.
        g.fillEllipse (15.785714f, 14.285714f, 21.428572f, 21.428572f);
    }
    else
    {
        // The inset comes from the text box width: a box 70 wide gives r = 20, an ellipse at (19,
        // 20) that is 40 narrower than the slider and 40 shorter than the text box.
        const auto r = (float) getTextBoxWidth() / 3.5f;
        g.fillEllipse (r - 1.0f, r, juce::jmax ((float) getWidth() - 2.0f * r, 0.0f),
                       juce::jmax ((float) getTextBoxHeight() - 2.0f * r, 0.0f));
    }
}

void BetterSlider::paintOverChildren (juce::Graphics& g)
{
    // paint is empty, so the slider's look is drawn here, after the ruler child, which lies behind
    // it. The pointer and the highlight go on top.
    juce::Slider::paint (g);
    paintPointer (g);
    paintHighlight (g);
}
