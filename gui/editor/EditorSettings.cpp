/*
 * Turns stored setting texts into the editor's frame rate, scale, version and slider behaviour.
 * The reading functions go through the StateController they are given and keep no state of their
 * own. When a setting is missing they write a default back, so the next read finds it. The
 * remaining functions are pure conversions.
 */
#include "gui/editor/EditorSettings.h"

#include "framework/params/StateController.h"
#include "gui/editor/UpdateCheck.h"

#include <cstdlib>

namespace EditorSettings
{
    namespace
    {
        constexpr int minFrameRate = 5;
        constexpr int maxFrameRate = 100;
        constexpr int defaultFrameRate = 25;
        constexpr float constructionScaleLimit = 1.5f;
    }

    int clampFrameRate (int framesPerSecond)
    {
        // The stored rate is read into an unsigned value, so a negative text lands above the limit.
        const auto rate = (unsigned int) framesPerSecond;

        // The bounds themselves come back unchanged: 100 leaves here and 5 leaves at the next
        // test.
        if (rate >= (unsigned int) maxFrameRate)
            return maxFrameRate;

        if (rate <= (unsigned int) minFrameRate)
            return minFrameRate;

        return (int) rate;
    }

    int readFrameRate (StateController& controller)
    {
        juce::String text;

        if (! controller.readSetting ("refreshRate", "fps", {}, text))
        {
            controller.writeSetting ("refreshRate", "fps", juce::String (defaultFrameRate));
            return defaultFrameRate;
        }

        // atoi reads text that is no number as 0, which clamps to 5; "60fps" reads as 60.
        return clampFrameRate (std::atoi (text.toRawUTF8()));
    }

    float parseScale (const juce::String& text, float upper)
    {
        const auto value = text.replaceCharacter (',', '.').getFloatValue();
        return juce::jlimit (1.0f, upper, value);
    }

    float readConstructionScale (StateController& controller)
    {
        juce::String text;

        // An empty stored text counts as none and is overwritten with "1.0".
        if (controller.readSetting ("ui_scale", "scale", {}, text) && text.isNotEmpty())
            return parseScale (text, constructionScaleLimit);

        controller.writeSetting ("ui_scale", "scale", "1.0");
        return 1.0f;
    }

    float snapScale (float scale)
    {
        // The comparison is exact, so 1.3 or 1.2499 snap to 1.0, not to the nearest scale.
        if (scale == 1.25f || scale == 1.5f)
            return scale;

        return 1.0f;
    }

    int toolbarHeightFor (float snappedScale)
    {
        // Adding 0.5 before floor rounds half up: 28 × 1.25 = 35.0 gives 35, and 28 × 1.5 gives
        // 42.
        return (int) std::floor (28.0f * snappedScale + 0.5f);
    }

    juce::String formatScale (float snappedScale)
    {
        return juce::String (snappedScale, 2);
    }

    juce::String updateVersionBookkeeping (StateController& controller)
    {
        juce::String current;
        auto lastCheck = UpdateCheck::readStoredVersion (controller);
        controller.readSetting ("current_version", "version", {}, current);

        // A missing current version reads as empty and also resets both entries, so the result is
        // then the built-in version.
        if (current != builtInVersion)
        {
            controller.writeSetting ("current_version", "version", builtInVersion);
            controller.writeSetting ("last_update_check", "version", builtInVersion);
            lastCheck = builtInVersion;
        }

        return lastCheck;
    }

    SliderDrag computeSliderDrag (int sliderMode, int mouseSensitivity, int incrementMode)
    {
        // Sensitivity 100 gives f = 0.5, a distance of 550 and a velocity sensitivity of 1.35, the
        // struct's defaults. Sensitivity 200 gives f = 0, 150 pixels and 2.1.
        const float f = 1.0f - (float) mouseSensitivity / 200.0f;

        SliderDrag drag;
        drag.dragDistance = (int) (f * 800.0f) + 150;
        drag.velocitySensitivity = (double) ((1.0f - f) * 1.5f + 0.6f);
        drag.velocityMode = sliderMode == 0 && incrementMode != 1;
        drag.swappedButtons = incrementMode == 1;
        return drag;
    }
}
