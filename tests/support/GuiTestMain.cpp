// Entry point of the GUI test programs: one JUCE GUI initialiser for the whole process. The
// components are painted into images, so most cases need no display. Where a display exists (the
// tests run under Xvfb), a window manager is put on it first: JUCE reads the window manager's
// atoms once, when it first talks to the display, and a window shown without them kills the
// process with an X error.
#include "GuiTestSupport.h"
#include "gui/widgets/SharedFonts.h"
#include "gui/widgets/SharedImages.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    guitest::ensureWindowManager();
    juce::ScopedJuceInitialiser_GUI juce;
    const auto result = RUN_ALL_TESTS();
    // Decoded images and faces are released before JUCE shuts down, as the product's last
    // instance releases them, so the leak detector stays quiet.
    juce::ImageCache::releaseUnusedImages();
    SharedImages::release();
    SharedFonts::deleteInstance();
    return result;
}
