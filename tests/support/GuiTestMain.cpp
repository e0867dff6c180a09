// Entry point of the GUI test programs: one JUCE GUI initialiser for the whole process. The
// components are painted into images, so most cases need no display; those that open windows
// run under Xvfb (scripts/test.sh).
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    const auto result = RUN_ALL_TESTS();
    // Decoded images are released before JUCE shuts down, so the leak detector stays quiet.
    juce::ImageCache::releaseUnusedImages();
    return result;
}
