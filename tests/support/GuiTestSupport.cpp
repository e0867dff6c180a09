/*
 * Test helpers for the GUI programs. Components and drawing code are painted into cleared software
 * ARGB images. The results are checked in several ways: pixel by pixel within a tolerance, by the
 * box and count of painted pixels, by the device bounds of drawn glyphs, or against a golden PNG
 * in a folder fixed at build time. Every colour comparison goes through channelDifference on
 * premultiplied pixels. When matchesGolden fails, it leaves an actual and a difference PNG in the
 * output folder; with VANTEL_UPDATE_GOLDEN=1 it rewrites the golden instead. waitUntil pumps the
 * message loop, and runProgram relies on it to wait for a child process.
 */
#include "GuiTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#ifndef VANTEL_GOLDEN_DIR
 #error "vantel_add_gui_test defines the golden folder of the program"
#endif
#ifndef VANTEL_TEST_OUTPUT_DIR
 #error "vantel_add_gui_test defines the output folder of the program"
#endif

namespace guitest
{
    namespace
    {
        // Each side is clamped to at least 1, so a zero-sized component still gives a valid image.
        // The true argument clears the image to transparent.
        juce::Image newImage (int width, int height)
        {
            // Software images everywhere, so a test draws the same pixels with or without a display.
            return juce::Image (juce::Image::ARGB, std::max (1, width), std::max (1, height), true,
                                juce::SoftwareImageType());
        }

        // Colour::getPixelARGB premultiplies, so fully transparent pixels compare equal whatever
        // colour they carry.
        juce::PixelARGB premultiplied (const juce::Image& image, int x, int y)
        {
            return image.getPixelAt (x, y).getPixelARGB();
        }

        // Returns the largest absolute difference over the four channels, from 0 to 255. For
        // example, (255,10,20,30) against (250,10,40,30) gives 20.
        int channelDifference (juce::PixelARGB a, juce::PixelARGB b)
        {
            return std::max ({ std::abs ((int) a.getAlpha() - (int) b.getAlpha()),
                               std::abs ((int) a.getRed() - (int) b.getRed()),
                               std::abs ((int) a.getGreen() - (int) b.getGreen()),
                               std::abs ((int) a.getBlue() - (int) b.getBlue()) });
        }

        // Hex with alpha, lowercased, for failure messages.
        juce::String describe (juce::Colour c)
        {
            return "0x" + c.toDisplayString (true).toLowerCase();
        }

        // The old file is deleted first because a FileOutputStream on an existing file writes at
        // its end. Returns false when the stream cannot open or the PNG encoder fails.
        bool writePng (const juce::Image& image, const juce::File& file)
        {
            file.getParentDirectory().createDirectory();
            file.deleteFile();
            juce::FileOutputStream out (file);

            if (! out.openedOk())
                return false;

            juce::PNGImageFormat png;
            return png.writeImageToStream (image, out);
        }

        /** Differing pixels in red (brighter for larger differences) over a faint grey copy of
            the expected picture, so a person sees at once where the pictures part. */
        juce::Image differenceImage (const juce::Image& expected, const juce::Image& actual, int tolerance)
        {
            // The canvas covers both pictures. A pixel that lies in only one of them is painted
            // magenta.
            const int w = std::max (expected.getWidth(), actual.getWidth());
            const int h = std::max (expected.getHeight(), actual.getHeight());
            auto diff = newImage (w, h);

            for (int y = 0; y < h; ++y)
            {
                for (int x = 0; x < w; ++x)
                {
                    const bool inExpected = x < expected.getWidth() && y < expected.getHeight();
                    const bool inActual = x < actual.getWidth() && y < actual.getHeight();

                    if (inExpected && inActual)
                    {
                        const auto d = channelDifference (premultiplied (expected, x, y), premultiplied (actual, x, y));
                        // The expected pixel's brightness, scaled to at most 60 of 255, gives the
                        // faint grey backdrop.
                        const auto grey = (juce::uint8) (expected.getPixelAt (x, y).getPerceivedBrightness() * 60.0f);

                        // Red starts at 96, so even a difference just over tolerance stands out.
                        // For example, d = 200 gives 296, clamped to 255.
                        diff.setPixelAt (x, y, d > tolerance ? juce::Colour ((juce::uint8) std::min (255, 96 + d), 0, 0)
                                                             : juce::Colour (grey, grey, grey));
                    }
                    else
                    {
                        diff.setPixelAt (x, y, juce::Colours::magenta);   // outside one of the two
                    }
                }
            }

            return diff;
        }
    }

    juce::Image snapshot (juce::Component& component, float factor)
    {
        // Rounding up keeps the last partial row and column. For example, a component 101 wide at
        // factor 1.5 gives 151.5, so 152.
        const auto w = (int) std::ceil ((float) component.getWidth() * factor);
        const auto h = (int) std::ceil ((float) component.getHeight() * factor);
        auto image = newImage (w, h);

        {
            // The Graphics is scoped so that drawing is finished before the image is returned.
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (factor));
            component.paintEntireComponent (g, true);
        }

        return image;
    }

    namespace
    {
        /** A software renderer that also collects the outline bounds of every glyph it draws,
            in device coordinates (the context's own transform applied). */
        class GlyphBoundsRecorder : public juce::LowLevelGraphicsSoftwareRenderer
        {
        public:
            using juce::LowLevelGraphicsSoftwareRenderer::LowLevelGraphicsSoftwareRenderer;

            // Glyph outlines come in units of the font height. They are scaled by height (and by
            // horizontal scale on x), then by the glyph's own transform, then by the context's
            // current transform. Empty outlines such as spaces are skipped so they do not widen
            // the bounds. The base call still draws the glyph.
            void drawGlyph (int glyphNumber, const juce::AffineTransform& t) override
            {
                const auto& font = getFont();

                if (auto typeface = font.getTypefacePtr())
                {
                    juce::Path outline;
                    typeface->getOutlineForGlyph (glyphNumber, outline);
                    const auto h = font.getHeight();
                    const auto toDevice = stack->transform.getTransformWith (
                        juce::AffineTransform::scale (h * font.getHorizontalScale(), h).followedBy (t));

                    if (! outline.isEmpty())
                        bounds = bounds.getUnion (outline.getBoundsTransformed (toDevice));
                }

                juce::LowLevelGraphicsSoftwareRenderer::drawGlyph (glyphNumber, t);
            }

            // Starts empty. Rectangle::getUnion returns the other rectangle when one side is
            // empty, so the first glyph sets the bounds and no glyph leaves them empty.
            juce::Rectangle<float> bounds;
        };
    }

    // Paints at scale 1, so the result is in the component's pixel coordinates. It is empty when
    // no glyph with an outline was drawn.
    juce::Rectangle<float> textBounds (juce::Component& component)
    {
        auto image = newImage (juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()));
        GlyphBoundsRecorder recorder (image);

        {
            juce::Graphics g (recorder);
            component.paintEntireComponent (g, true);
        }

        return recorder.bounds;
    }

    juce::Image paintImage (int width, int height, const std::function<void (juce::Graphics&)>& draw)
    {
        auto image = newImage (width, height);

        {
            juce::Graphics g (image);
            draw (g);
        }

        return image;
    }

    juce::Colour pixelAt (const juce::Image& image, int x, int y)
    {
        return image.getPixelAt (x, y);
    }

    ::testing::AssertionResult pixelIs (const juce::Image& image, int x, int y, juce::Colour expected, int tolerance)
    {
        // An out-of-range point fails with a message instead of reading outside the image.
        if (! image.getBounds().contains (x, y))
            return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") lies outside the "
                                                 << image.getWidth() << " x " << image.getHeight() << " image";

        const auto actual = image.getPixelAt (x, y);
        const auto d = channelDifference (actual.getPixelARGB(), expected.getPixelARGB());

        if (d <= tolerance)
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is "
                                             << describe (actual) << ", expected " << describe (expected)
                                             << " (difference " << d << ", tolerance " << tolerance << ")";
    }

    // Only pixels whose alpha is strictly above alphaAbove count. For example, painted pixels at
    // (2,3) and (5,7) give x 2, y 3, width 4, height 5.
    juce::Rectangle<int> paintedBounds (const juce::Image& image, int alphaAbove)
    {
        int left = image.getWidth(), top = image.getHeight(), right = -1, bottom = -1;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if ((int) image.getPixelAt (x, y).getAlpha() > alphaAbove)
                {
                    left = std::min (left, x);
                    right = std::max (right, x);
                    top = std::min (top, y);
                    bottom = std::max (bottom, y);
                }

        // right stays at -1 only when no pixel passed, and then the result is an empty rectangle.
        if (right < 0)
            return {};

        return { left, top, right - left + 1, bottom - top + 1 };
    }

    int countPaintedPixels (const juce::Image& image, int alphaAbove)
    {
        int count = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if ((int) image.getPixelAt (x, y).getAlpha() > alphaAbove)
                    ++count;

        return count;
    }

    int maxChannelDifference (const juce::Image& a, const juce::Image& b)
    {
        // 256 is one more than any channel difference, so a size mismatch fails every tolerance
        // check.
        if (a.getBounds() != b.getBounds())
            return 256;

        int largest = 0;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                largest = std::max (largest, channelDifference (premultiplied (a, x, y), premultiplied (b, x, y)));

        return largest;
    }

    bool waitUntil (const std::function<bool()>& condition, int timeoutMs)
    {
        // The condition is tested before the deadline, so a condition that is already true returns
        // true without running the loop.
        const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

        while (! condition())
        {
            if (juce::Time::getMillisecondCounterHiRes() > deadline)
                return false;

            // Dispatches messages in 10 ms slices, so asynchronous callbacks the condition depends
            // on can run.
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        }

        return true;
    }

    juce::File findProgram (const juce::String& name)
    {
        // Searches PATH folders in order and returns the first existing file of that name, or a
        // default File when none matches.
        for (const auto& folder : juce::StringArray::fromTokens (juce::SystemStats::getEnvironmentVariable ("PATH", {}), ":", {}))
        {
            const juce::File candidate (juce::File (folder).getChildFile (name));

            if (candidate.existsAsFile())
                return candidate;
        }

        return {};
    }

    juce::String runProgram (const juce::StringArray& argv, bool wantOutput)
    {
        juce::ChildProcess child;

        // The marker strings take the place of output when the child does not start or does not
        // end within waitUntil's default timeout. Without wantOutput, a finished child gives an
        // empty string.
        if (! child.start (argv, wantOutput ? juce::ChildProcess::wantStdOut : 0))
            return "<not started>";

        if (! waitUntil ([&] { return ! child.isRunning(); }))
            return "<still running>";

        return wantOutput ? child.readAllProcessOutput() : juce::String();
    }

    bool takeWindowFocus (juce::Component& window)
    {
        auto* peer = window.getPeer();

        // A window with no peer is not on screen and cannot take focus.
        if (peer == nullptr)
            return false;

        if (! peer->isFocused())
            focusViewableWindow ((unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle());

        // Reports the focus state after the attempt, which may still be false.
        return peer->isFocused();
    }

    juce::File goldenFolder()
    {
        return juce::File (VANTEL_GOLDEN_DIR);
    }

    juce::File outputFolder()
    {
        return juce::File (VANTEL_TEST_OUTPUT_DIR);
    }

    juce::File writeOutputImage (const juce::Image& image, const juce::String& fileName)
    {
        auto file = outputFolder().getChildFile (fileName);
        writePng (image, file);
        return file;
    }

    ::testing::AssertionResult matchesGolden (const juce::Image& image, const juce::String& name, GoldenTolerance tolerance)
    {
        const auto goldenFile = goldenFolder().getChildFile (name + ".png");
        const auto actualFile = outputFolder().getChildFile (name + ".actual.png");
        const auto diffFile = outputFolder().getChildFile (name + ".diff.png");
        // Stale actual and diff files are removed, so the output folder only shows pictures from
        // this run's failures.
        actualFile.deleteFile();
        diffFile.deleteFile();

        // Update mode writes the picture as the golden and passes without comparing.
        if (juce::SystemStats::getEnvironmentVariable ("VANTEL_UPDATE_GOLDEN", {}) == "1")
        {
            if (! writePng (image, goldenFile))
                return ::testing::AssertionFailure() << "could not write the golden " << goldenFile.getFullPathName();

            std::cout << "[ golden ] wrote " << goldenFile.getFullPathName() << std::endl;
            return ::testing::AssertionSuccess();
        }

        auto golden = juce::ImageFileFormat::loadFrom (goldenFile);

        if (! golden.isValid())
        {
            writePng (image, actualFile);
            return ::testing::AssertionFailure() << "no golden " << goldenFile.getFullPathName()
                                                 << "; the picture is in " << actualFile.getFullPathName()
                                                 << " (run with VANTEL_UPDATE_GOLDEN=1 to accept it)";
        }

        // A PNG may load as RGB; converting to ARGB makes its pixels comparable with the test
        // image's.
        golden = golden.convertedToFormat (juce::Image::ARGB);
        int differing = 0, largest = 0;

        // When the sizes differ, the pixel loop is skipped and the size failure message below is
        // used instead.
        if (golden.getBounds() == image.getBounds())
        {
            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                {
                    const auto d = channelDifference (premultiplied (golden, x, y), premultiplied (image, x, y));
                    largest = std::max (largest, d);
                    differing += d > tolerance.channelTolerance ? 1 : 0;
                }

            // The allowed number of differing pixels is a fraction of the area. For example, 0.001
            // of a 200 x 100 picture allows 20 pixels.
            const auto allowed = tolerance.differingFraction * (double) (image.getWidth() * image.getHeight());

            if ((double) differing <= allowed)
                return ::testing::AssertionSuccess();
        }

        writePng (image, actualFile);
        // When the sizes differ, the difference image marks the area covered by only one picture
        // in magenta.
        writePng (differenceImage (golden, image, tolerance.channelTolerance), diffFile);

        auto failure = ::testing::AssertionFailure();

        if (golden.getBounds() != image.getBounds())
            failure << name << ": the picture is " << image.getWidth() << " x " << image.getHeight()
                    << ", its golden " << golden.getWidth() << " x " << golden.getHeight();
        else
            failure << name << ": " << differing << " of " << image.getWidth() * image.getHeight()
                    << " pixels differ by more than " << tolerance.channelTolerance
                    << " (largest difference " << largest << ")";

        return failure << "; see " << actualFile.getFullPathName() << " and " << diffFile.getFullPathName();
    }
}
