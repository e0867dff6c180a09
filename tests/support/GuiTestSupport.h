#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/**
    Helpers for the GUI tests: paint components and drawing routines into images, probe single
    pixels, and compare whole pictures with golden PNGs.

    Goldens live in tests/golden/<suite>/<name>.png, the suite being the test program's (given by
    vantel_add_gui_test). A failing comparison writes <name>.actual.png and <name>.diff.png into
    the program's output folder (build/test-output/<suite>/) and names them in the failure.
    Run a test with VANTEL_UPDATE_GOLDEN=1 in the environment to (re)write its goldens.
*/
namespace guitest
{
    /** The component and its children painted into a new ARGB image, transparent where nothing
        is drawn. The image is the component's size times the factor; the factor is a rendering
        zoom, independent of any user-interface scale the component carries itself. */
    juce::Image snapshot (juce::Component& component, float factor = 1.0f);

    /** The bounds of the ink of every glyph the component and its children draw when painted,
        shadows and engraved copies included, in the component's coordinates, whether or not the
        painting is clipped there; empty when no text is drawn. Glyph outlines, not pixels: a
        text squeezed or shortened to its control's width lies inside it, one that runs past
        the control's edge does not. */
    juce::Rectangle<float> textBounds (juce::Component& component);

    /** A new transparent ARGB image of the given size with what the function draws into it. */
    juce::Image paintImage (int width, int height, const std::function<void (juce::Graphics&)>& draw);

    /** The pixel's colour, not premultiplied (alpha 0 reads as transparent black). */
    juce::Colour pixelAt (const juce::Image& image, int x, int y);

    /** Passes when the pixel equals the expected colour within the tolerance per channel
        (premultiplied channels, so the colour of a transparent pixel does not matter). */
    ::testing::AssertionResult pixelIs (const juce::Image& image, int x, int y,
                                        juce::Colour expected, int tolerance = 0);

    /** The smallest rectangle holding every pixel whose alpha is above the threshold; empty when
        there is none. */
    juce::Rectangle<int> paintedBounds (const juce::Image& image, int alphaAbove = 0);

    /** The number of pixels whose alpha is above the threshold. */
    int countPaintedPixels (const juce::Image& image, int alphaAbove = 0);

    /** The largest difference of any premultiplied channel between two images of equal size,
        or 256 when their sizes differ. */
    int maxChannelDifference (const juce::Image& a, const juce::Image& b);

    /** How closely a picture must match its golden: a pixel differs when any premultiplied
        channel differs by more than channelTolerance; the picture matches when no more than
        differingFraction of its pixels differ. Text rendering varies a little between FreeType
        builds, hence the defaults. */
    struct GoldenTolerance
    {
        int channelTolerance = 16;
        double differingFraction = 0.005;
    };

    /** Compares the image with tests/golden/<suite>/<name>.png (see the header comment). */
    ::testing::AssertionResult matchesGolden (const juce::Image& image, const juce::String& name,
                                              GoldenTolerance tolerance = {});

    /** Writes the image as a PNG into the program's output folder and returns the file, so a
        test can leave a picture for a person to look at. */
    juce::File writeOutputImage (const juce::Image& image, const juce::String& fileName);

    /** True when the display has a window manager, starting openbox on it when it has none, so
        that windows can be shown and take the keyboard focus. False without a display: a case
        that needs windows then skips itself. The GUI test main calls it before JUCE first talks
        to the display; a later first call is too late for JUCE to see the manager. */
    bool ensureWindowManager();

    /** Sets the X input focus on the window directly, once the window manager has shown it (the
        window is then viewable); false while it is not. Bypasses the manager's rules for handing
        out the focus, and its timing. */
    bool focusViewableWindow (unsigned long xWindow);

    /** One step of giving the component's desktop window the keyboard focus through the X server
        itself (focusViewableWindow); true once the window's peer holds it. In a waitUntil loop it
        waits on the window, however slowly a loaded machine maps it, and takes the focus back
        should anything move it. */
    bool takeWindowFocus (juce::Component& window);

    /** Runs the message loop until the condition holds or the time-out passes; true when it
        holds. The limit is generous: it is only reached when something is wrong. */
    bool waitUntil (const std::function<bool()>& condition, int timeoutMs = 20000);

    /** A program of that name on PATH; a file that does not exist when there is none. */
    juce::File findProgram (const juce::String& name);

    /** Runs a program to its end while the message loop runs, so that this process can answer
        what the program asks of it through the X server (a selection, a window's geometry); its
        standard output when wanted, "<not started>" or "<still running>" when it failed. The
        output is read only after the end: reading blocks, and the program may be waiting for
        this process to answer. */
    juce::String runProgram (const juce::StringArray& argv, bool wantOutput);

    /** The folder that holds this program's goldens, and the one its failures are written to. */
    juce::File goldenFolder();
    juce::File outputFolder();
}
