// The gain-reduction groups: a face, a scale and a meter on each dynamics panel and on the output
// section, and the refresh of their scales.
#include "product/editor/OrvaneVantelAudioProcessorEditor.h"

#include "framework/params/Parameter.h"
#include "product/editor/VantelEditorColours.h"
#include "product/processor/VantelParamIndex.h"

namespace
{
    /** The darker second needle of a gain-reduction group: each colour channel × 2/3, truncated. */
    juce::Colour secondNeedleColour (juce::Colour c)
    {
        // Integer arithmetic on each channel: a red of 255 gives 510 / 3 = 170, and 100 gives 66.
        // Alpha is kept unchanged.
        return juce::Colour ((juce::uint8) (c.getRed() * 2 / 3), (juce::uint8) (c.getGreen() * 2 / 3),
                             (juce::uint8) (c.getBlue() * 2 / 3), c.getAlpha());
    }
}

void OrvaneVantelAudioProcessorEditor::buildGainReductionGroups()
{
    // Group k sits on panel panels[k], with the four dynamics modules first and the output last.
    // That is why only the last group is red and the help overlay finds the output's group at
    // numGainGroups − 1.
    static constexpr int panels[numGainGroups] = { compressorModule, peakLimiterModule, hfLimiterModule,
                                                   clipperModule, outputModule };
    // The five meter-scale parameters share their texts.
    const auto scaleTexts = valueTexts (compMeterScale);

    for (int k = 0; k < numGainGroups; ++k)
    {
        const auto colour = juce::Colour (k == numGainGroups - 1 ? VantelEditorColours::overRed
                                                                 : VantelEditorColours::loudnessBlue);
        auto& background = gainReduction.grMeterBackgrounds[(size_t) k];
        auto& scaleView = gainReduction.grMeterScales[(size_t) k];
        auto& meter = gainReduction.grMeters[(size_t) k];

        background.setOpaque (true);
        background.menuLookAndFeel = &contextMenuLookAndFeel;
        background.addListener (this);
        background.accentColour = colour;

        // Mode names are added in value order, so setCurrentIndex with a parameter value selects
        // that value's own text.
        for (const auto& text : scaleTexts)
            background.addModeName (text);

        // A 6 dB span holds until refreshGainReductionScale sets the span from the group's
        // meter-scale parameter.
        scaleView.mirrored = true;
        scaleView.minDb = -6.0f;
        scaleView.maxDb = 0.0f;
        scaleView.range = 6.0f;
        scaleView.colour = colour;

        meter.addListener (this);
        meter.mirrored = true;
        meter.reversed = false;
        meter.minDb = -6.0f;
        meter.maxDb = 0.0f;
        meter.range = 6.0f;
        meter.colour1 = colour;
        // The meter's second colour is a darker shade of the same accent.
        meter.colour2 = secondNeedleColour (colour);

        auto& panel = modulePanels[(size_t) panels[k]];
        panel.addAndMakeVisible (background);
        panel.addAndMakeVisible (scaleView);
        panel.addAndMakeVisible (meter);
    }
}

void OrvaneVantelAudioProcessorEditor::refreshGainReductionScales()
{
    // The group order here must match panels in buildGainReductionGroups. Only a group whose scale
    // parameter changed is redone.
    const int meterScales[numGainGroups] = { compMeterScale, peakLimiterMeterScale, hfLimiterMeterScale,
                                             clipperMeterScale, outputMeterScale };

    for (int k = 0; k < numGainGroups; ++k)
        if (changed (meterScales[k]))
            refreshGainReductionScale (k, meterScales[k]);
}

void OrvaneVantelAudioProcessorEditor::refreshGainReductionScale (int group, int parameter)
{
    const int v = param (parameter).getIntValue();
    gainReduction.grMeterBackgrounds[(size_t) group].setCurrentIndex (v);
    // The span in decibels is read from the value's text: a text starting with 12 gives a span of
    // 12, so the views run from −12 dB to 0 dB.
    const auto range = (float) valueText (parameter, v).getIntValue();

    // Meter and scale get the same span so the needle and the marks agree; each is then resized
    // and repainted for it.
    for (ScalableView* view : { static_cast<ScalableView*> (&gainReduction.grMeters[(size_t) group]),
                                static_cast<ScalableView*> (&gainReduction.grMeterScales[(size_t) group]) })
    {
        view->minDb = -range;
        view->maxDb = 0.0f;
        view->range = range;
        view->resized();
        view->repaint();
    }
}
