// Module drag and drop: a press on a dynamics panel's grab strip picks the module up, a drop on
// another panel moves it there, a click on either half of the strip moves it one place; the
// order change keeps every module at the signal level it worked on before.
#include "product/editor/OrvaneVantelAudioProcessorEditor.h"

#include "dsp/core/EngineConstants.h"
#include "framework/params/Parameter.h"
#include "framework/params/StateController.h"
#include "product/processor/ModuleOrderTable.h"
#include "product/processor/OrvaneVantelAudioProcessor.h"
#include "product/processor/VantelParamIndex.h"

#include <cmath>
#include <utility>
#include <vector>

namespace
{
    constexpr int dynamicsPanels = numChainModules;
    constexpr int stripHeight = 40;
    constexpr int barWidth = 4;
    constexpr int barHeight = 490;
    constexpr int barInset = 5;
    constexpr int dryMixCaptionOffset = -21;
    constexpr int dryMixCaptionHeight = 20;

    /** The level parameters of one module: its mid and side gains, or for the HF limiter, which
        has no gain stage, its mid and side thresholds. */
    struct LevelPair
    {
        int mid, side;
    };

    constexpr LevelPair levelParameters[dynamicsPanels] = {
        { compGain, compWidthGain },
        { peakLimiterGain, peakLimiterWidthGain },
        { hfLimiterThreshold, hfLimiterWidthThreshold },
        { clipperGain, clipperWidthGain },
    };

    constexpr int dryMixModes[dynamicsPanels] = { compDryMixMode, peakLimiterDryMixMode, hfLimiterDryMixMode,
                                                  clipperDryMixMode };

    /** Decibels of a linear gain, as 20 / ln 10 × ln x. */
    double toDecibels (double gain) { return vantel::gainToDbFactor * std::log (gain); }

    /** The panel-local band that holds a panel's strip arrows, repainted when the hover changes. */
    juce::Rectangle<int> arrowBand (const ModuleComponent& panel)
    {
        const float s = panel.scale;
        const auto t = [s] (float n) { return (int) (n * s + 0.5f); };
        const int inset = (int) (20.0f * s - 0.5f);
        return { inset, panel.getHeight() - t (30), panel.getWidth() - 2 * inset, t (20) };
    }
}

//==================================================================================================

juce::Rectangle<int> OrvaneVantelAudioProcessorEditor::grabStripBounds (const ModuleComponent& panel) const
{
    const int h = u (stripHeight);
    return { panel.getX(), getHeight() - h, panel.getWidth(), h };
}

ModuleComponent* OrvaneVantelAudioProcessorEditor::dynamicsPanelAt (juce::Point<int> position, bool inStrip)
{
    for (int m = 0; m < dynamicsPanels; ++m)
    {
        auto& panel = modulePanels[(size_t) m];

        if (panel.isVisible() && panel.getBounds().contains (position)
            && (! inStrip || grabStripBounds (panel).contains (position)))
            return &panel;
    }

    return nullptr;
}

void OrvaneVantelAudioProcessorEditor::setStripHovered (ModuleComponent& panel, bool hovered)
{
    if (panel.isStripHovered == hovered)
        return;

    panel.isStripHovered = hovered;
    panel.repaint (arrowBand (panel));
}

//==================================================================================================
// Mouse handlers

void OrvaneVantelAudioProcessorEditor::mouseMove (const juce::MouseEvent& e)
{
    // Shown panels never overlap, so at most one strip holds the pointer.
    const auto* hovered = dynamicsPanelAt (e.getPosition(), true);

    for (int m = 0; m < dynamicsPanels; ++m)
        setStripHovered (modulePanels[(size_t) m], &modulePanels[(size_t) m] == hovered);
}

void OrvaneVantelAudioProcessorEditor::mouseExit (const juce::MouseEvent&)
{
    for (int m = 0; m < dynamicsPanels; ++m)
        setStripHovered (modulePanels[(size_t) m], false);
}

void OrvaneVantelAudioProcessorEditor::mouseDown (const juce::MouseEvent& e)
{
    OrvaneEditor::mouseDown (e);

    if (e.mods.isLeftButtonDown())
        dragSourcePanel = dynamicsPanelAt (e.getPosition(), true);
}

void OrvaneVantelAudioProcessorEditor::mouseDrag (const juce::MouseEvent& e)
{
    if (dragSourcePanel == nullptr)
        return;

    isDragging = true;

    // Outside every panel the last target stays, so a drop beside the panels still lands there.
    if (auto* target = dynamicsPanelAt (e.getPosition(), false))
        dragTargetPanel = target;

    const auto source = dragSourcePanel->getBounds();

    if (dragTargetPanel != nullptr && dragTargetPanel != dragSourcePanel)
    {
        const auto target = dragTargetPanel->getBounds();
        const int bw = juce::jmax (0, u (barWidth));
        const int bh = juce::jmax (0, u (barHeight));

        // Moving right, the module lands after the target: the bar marks the target's right edge.
        const int left = source.getX() < target.getX() ? target.getRight() - bw : target.getX();
        showInsertionBar ({ left, target.getY() + u (barInset), bw, bh });
    }
    else if (! dragAndDropMarkers.barRect.isEmpty())
    {
        showInsertionBar ({});
    }

    if (dragAndDropMarkers.sourceRect != source)
    {
        dragAndDropMarkers.sourceRect = source;
        dragAndDropMarkers.repaint (source);
    }
}

void OrvaneVantelAudioProcessorEditor::showInsertionBar (juce::Rectangle<int> bar)
{
    auto& markers = dragAndDropMarkers;

    if (bar.isEmpty())
    {
        markers.barRect = {};
        markers.repaint (markers.previousBarRect);
        markers.previousBarRect = {};
        return;
    }

    if (markers.barRect == bar)
        return;

    markers.barRect = bar;
    markers.repaint (bar);
    markers.repaint (markers.previousBarRect);
    markers.previousBarRect = bar;
}

void OrvaneVantelAudioProcessorEditor::mouseUp (const juce::MouseEvent& e)
{
    auto* source = dragSourcePanel;
    auto* target = dragTargetPanel;
    const int order = param (moduleOrder).getIntValue();

    if (isDragging && source != nullptr && target != nullptr)
    {
        if (target == source)
        {
            dragAndDropMarkers.repaint (source->getBounds());
        }
        else
        {
            applyModuleOrder (moveModuleInOrder (source->layoutPosition, target->layoutPosition, order));
            resized();
        }
    }
    else if (! isDragging && source != nullptr && grabStripBounds (*source).contains (e.getPosition()))
    {
        // A click on the left half moves the module one place left, on the right half one place
        // right; one place left of the first is the last.
        const int position = source->layoutPosition;
        const bool leftHalf = e.x < source->getX() + source->getWidth() / 2;
        applyModuleOrder (moveModuleInOrder (position, leftHalf ? position - 1 : position + 1, order));
        resized();
    }

    clearDragMarkers();
    isDragging = false;
    dragTargetPanel = nullptr;
    dragSourcePanel = nullptr;
}

void OrvaneVantelAudioProcessorEditor::clearDragMarkers()
{
    if (! dragAndDropMarkers.sourceRect.isEmpty())
    {
        dragAndDropMarkers.repaint (dragAndDropMarkers.sourceRect);
        dragAndDropMarkers.sourceRect = {};
    }

    if (! dragAndDropMarkers.barRect.isEmpty())
        showInsertionBar ({});
}

void OrvaneVantelAudioProcessorEditor::mouseDoubleClick (const juce::MouseEvent& e)
{
    BetterSlider* const dryMixSliders[dynamicsPanels]
        = { &compressor.compDryMixSlider, &peakLimiter.peakLimDryMixSlider, &hfLimiter.hfLimDryMixSlider,
            &clipper.clipperDryMixSlider };

    for (int m = 0; m < dynamicsPanels; ++m)
    {
        const auto& panel = modulePanels[(size_t) m];

        if (! panel.getBounds().contains (e.getPosition()))
            continue;

        // A hidden panel may lie under a shown one: only a showing panel decides.
        if (! panel.isShowing())
            continue;

        // The caption band above the dry-mix knob switches between its two modes.
        const auto knob = dryMixSliders[m]->getBounds();
        const juce::Rectangle<int> caption { panel.getX() + knob.getX(), toolbarHeight + knob.getY() + u (dryMixCaptionOffset),
                                             knob.getWidth(), juce::jmax (u (dryMixCaptionHeight), 0) };

        if (caption.contains (e.getPosition()))
        {
            const int parameter = dryMixModes[m];
            writeParameterInt (parameter, param (parameter).getIntValue() != 0 ? 0 : 1);
        }

        return;
    }
}

//==================================================================================================
// Order change

void OrvaneVantelAudioProcessorEditor::applyModuleOrder (int newIndex)
{
    if (juce::ModifierKeys::currentModifiers.isAltDown())
    {
        writeParameterInt (moduleOrder, newIndex);
        return;
    }

    const auto lin = [this] (int index) { return param (index).getDisplayValue(); };
    const auto& before = getModuleOrdering (param (moduleOrder).getIntValue());

    // The gain products up to and including each module in the order as it was.
    double cumulativeMid[dynamicsPanels] {}, cumulativeSide[dynamicsPanels] {};
    double mid = 1.0, side = 1.0;

    for (int m : before)
    {
        if (m != hfLimiterModule)
        {
            mid *= lin (levelParameters[m].mid);
            side *= lin (levelParameters[m].side);
        }

        cumulativeMid[m] = mid;
        cumulativeSide[m] = side;
    }

    // The HF limiter's thresholds relative to the level at its input.
    const double hfMid = lin (hfLimiterThreshold) / cumulativeMid[hfLimiterModule];
    const double hfSide = lin (hfLimiterWidthThreshold) / cumulativeSide[hfLimiterModule];

    std::vector<std::pair<int, float>> changes;
    const auto change = [this, &changes, &lin] (int index, double gain)
    {
        if (gain != lin (index))
            changes.emplace_back (index, param (index).toNormalised (toDecibels (gain)));
    };

    // In the new order each gain module takes what is missing to reach its old product, and the
    // HF limiter's thresholds move with the level at its new place.
    double levelMid = 1.0, levelSide = 1.0;

    for (int m : getModuleOrdering (newIndex))
    {
        if (m == hfLimiterModule)
        {
            change (hfLimiterThreshold, hfMid * levelMid);
            change (hfLimiterWidthThreshold, hfSide * levelSide);
            continue;
        }

        const double gainMid = cumulativeMid[m] / levelMid;
        const double gainSide = cumulativeSide[m] / levelSide;
        change (levelParameters[m].mid, gainMid);
        change (levelParameters[m].side, gainSide);
        levelMid *= gainMid;
        levelSide *= gainSide;
    }

    // Written even when the order stays, like every other reorder.
    changes.emplace_back ((int) moduleOrder, param (moduleOrder).toNormalised ((double) newIndex));

    stateController.applyParameterListAsOneChange (changes);
    applyToHost();
}
