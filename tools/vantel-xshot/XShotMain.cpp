// vantel-xshot: writes what the X display shows of a window (or of the whole screen) as a PNG and
// says whether the picture holds anything.
//   vantel-xshot <window id, decimal or 0x hex | root> <picture.png> [minimum colours [x y w h]]
// Prints "<width> x <height>, <n> colours". Exits 1 when the picture has fewer colours than the
// minimum (default 2: a blank or uniform picture), 2 when the window or display cannot be read.
// The window's rectangle is read from the screen, so menus and dialogs over it are in the picture;
// x y w h take only that part of it (window coordinates).
#include "tools/common/XScreen.h"

#include <juce_graphics/juce_graphics.h>

#include <iostream>

int main (int argc, char** argv)
{
    if (argc < 3)
    {
        std::cerr << "usage: vantel-xshot <window id | root> <picture.png> [minimum colours [x y w h]]\n";
        return 2;
    }
    namespace xs = vantel::xscreen;
    if (! xs::available())
    {
        std::cerr << "vantel-xshot: no display\n";
        return 2;
    }

    const juce::String which (argv[1]);
    int x = 0, y = 0, width = 1 << 16, height = 1 << 16;
    if (which != "root")
    {
        const auto id = which.startsWithIgnoreCase ("0x") ? (unsigned long) which.substring (2).getHexValue64()
                                                          : (unsigned long) which.getLargeIntValue();
        if (! xs::windowBounds (id, x, y, width, height))
        {
            std::cerr << "vantel-xshot: no window " << argv[1] << "\n";
            return 2;
        }
    }

    if (argc > 7)
    {
        const int partX = juce::String (argv[4]).getIntValue(), partY = juce::String (argv[5]).getIntValue();
        width = std::min (width - partX, juce::String (argv[6]).getIntValue());
        height = std::min (height - partY, juce::String (argv[7]).getIntValue());
        x += partX;
        y += partY;
    }

    const auto pixels = xs::grab (x, y, width, height);
    if (pixels.empty())
    {
        std::cerr << "vantel-xshot: the window is not on the screen\n";
        return 2;
    }

    juce::Image image (juce::Image::RGB, pixels.width, pixels.height, false, juce::SoftwareImageType());
    for (int row = 0; row < pixels.height; ++row)
        for (int column = 0; column < pixels.width; ++column)
            image.setPixelAt (column, row, juce::Colour (pixels.at (column, row)));

    const juce::File file (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    {
        juce::FileOutputStream out (file);
        if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, out))
        {
            std::cerr << "vantel-xshot: cannot write " << file.getFullPathName() << "\n";
            return 2;
        }
    }

    const int colours = xs::countColours (pixels);
    const int minimum = argc > 3 ? juce::String (argv[3]).getIntValue() : 2;
    std::cout << pixels.width << " x " << pixels.height << ", " << colours << " colours\n";
    return colours >= minimum ? 0 : 1;
}
