#pragma once
// What the host tests share: where the built bundles are, and the host's window around a view.
#include "tools/common/PluginLoader.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace hosttest
{
/** The built bundle of a format (the folders CMake hands the test programs). */
inline juce::File bundleOf (vantel::host::PluginFormatKind kind)
{
    return juce::File (kind == vantel::host::PluginFormatKind::vst3 ? VANTEL_VST3_BUNDLE : VANTEL_LV2_BUNDLE);
}

/** The host's window around the plug-in's editor: showing it attaches the view to the host, and
    it takes the editor's size, as a host's plug-in window does when the plug-in resizes its view.
    The window goes on the desktop only once it holds the editor. A window put there first is
    created at its placeholder size (128 x 128, its smallest) and resized a moment later; on a
    loaded machine the window manager now and then settles on the first size after the second,
    and a view that does not resize is then left clipped in it. */
struct HostWindow : juce::DocumentWindow
{
    explicit HostWindow (juce::AudioProcessorEditor& editor)
        : juce::DocumentWindow ("Vantel host", juce::Colours::black, 0, false)
    {
        setUsingNativeTitleBar (true);
        setContentNonOwned (&editor, true);
        setTopLeftPosition (40, 40);
        addToDesktop();
        setVisible (true);
    }

    ~HostWindow() override { clearContentComponent(); }
};
}
