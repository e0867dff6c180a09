// vantel-artwork: draws every embedded image of the editor at its pixel sizes, the mouse outline
// and logo paths and a contact sheet of them all.
//
//   vantel-artwork <resources folder> <contact sheet .png>
//
// writes <resources>/images/<name>_<100|125|150>.png (or <name>.png for a one-size image),
// <resources>/icons/mouseOutline.path and makerLogo.path, the sheet, and beside it
// <sheet>-detail.png with the small pictures enlarged four times. The output is the same on
// every run.
#include "tools/vantel-artwork/Artwork.h"

#include <juce_events/juce_events.h>

#include <iostream>

namespace artwork
{
    // The table is built on first call and shared afterwards. Its order sets both the writing
    // order and the contact sheet's order. A three-entry sizes list pairs entry i with scales[i];
    // one entry is painted at scale 1 with no percent in its name.
    const std::vector<ImageSpec>& images()
    {
        static const std::vector<ImageSpec> table {
            { "squareButtonBlue", toggleFaceBlue, { { 22, 23 }, { 28, 29 }, { 33, 34 } } },
            { "squareButtonRed", toggleFaceRed, { { 22, 23 }, { 28, 29 }, { 33, 34 } } },
            { "squareButtonDark", toggleFaceDark, { { 22, 23 }, { 28, 29 }, { 33, 34 } } },
            { "toggleFaceBlue", toggleFaceBlue, { { 71, 23 }, { 89, 29 }, { 106, 34 } } },
            { "toggleFaceRed", toggleFaceRed, { { 71, 23 }, { 89, 29 }, { 106, 34 } } },
            { "toggleFaceDark", toggleFaceDark, { { 71, 23 }, { 89, 29 }, { 106, 34 } } },
            { "ledStrip", ledStrip, { { 26, 156 }, { 32, 192 }, { 39, 234 } } },
            { "labelFace", labelFace, { { 55, 21 }, { 68, 26 }, { 82, 31 } } },
            { "grMeterFaceA", grMeterFaceA, { { 67, 117 }, { 84, 147 }, { 101, 176 } } },
            { "grMeterFaceB", grMeterFaceB, { { 67, 117 }, { 84, 147 }, { 101, 176 } } },
            { "meterGlassFace", meterGlassFace, { { 157, 431 }, { 197, 539 }, { 235, 647 } } },
            { "panelHfLimiter", panelHfLimiter, { { 104, 500 }, { 130, 625 }, { 156, 750 } } },
            { "panelOutput", panelOutput, { { 104, 500 }, { 130, 625 }, { 156, 750 } } },
            { "panelCompressor", panelCompressor, { { 192, 500 }, { 240, 625 }, { 288, 750 } } },
            { "panelPeakLimiter", panelPeakLimiter, { { 192, 500 }, { 240, 625 }, { 288, 750 } } },
            { "panelMeters", panelMeters, { { 192, 500 }, { 240, 625 }, { 288, 750 } } },
            { "blackTile", blackTile, { { 50, 50 } } },
            { "knobCap", knobCap, { { 200, 200 } } },
            { "knobTexture", knobTexture, { { 800, 800 } } },
        };

        return table;
    }
}

namespace
{
    // Examples: labelFace at index 1 becomes labelFace_125.png, and knobCap, which has one size,
    // becomes knobCap.png.
    juce::String fileNameOf (const artwork::ImageSpec& spec, size_t sizeIndex)
    {
        if (spec.sizes.size() == 1)
            return juce::String (spec.name) + ".png";

        return juce::String (spec.name) + "_" + juce::String (artwork::percents[sizeIndex]) + ".png";
    }

    // The old file is deleted first because JUCE's FileOutputStream appends to an existing file. A
    // folder that cannot be made shows up as a failed openedOk, and the function returns false.
    bool writePng (const juce::Image& image, const juce::File& file)
    {
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat png;
        return out.openedOk() && png.writeImageToStream (image, out);
    }

    struct Tile
    {
        juce::String caption;
        juce::Image image;
        int zoom = 1;   // a whole-pixel enlargement, for judging small pictures pixel by pixel
    };

    /** All images side by side on a neutral ground, each with its file name and size; the big
        texture shrunk to a quarter, the enlarged ones at their zoom. */
    juce::Image contactSheet (const std::vector<Tile>& tiles)
    {
        // The layout flows left to right and wraps into rows no wider than sheetWidth.
        const int margin = 16, captionHeight = 30, sheetWidth = 1640;
        std::vector<juce::Rectangle<int>> places;
        int x = margin, y = margin, rowHeight = 0;

        for (const auto& tile : tiles)
        {
            auto size = tile.image.getBounds() * tile.zoom;

            // Only unzoomed pictures are shrunk: the 800 × 800 texture is drawn at 200 × 200.
            // Enlarged tiles keep their full zoomed size.
            if (tile.zoom == 1 && size.getWidth() > 400)
                size = size / 4;

            // Each cell is at least 120 wide, so a narrow picture still leaves room for its
            // caption.
            const auto cellWidth = std::max (size.getWidth(), 120);

            // Wraps when this cell and its trailing margin would pass the sheet's width.
            if (x + cellWidth + margin > sheetWidth)
            {
                x = margin;
                // The next row starts below the tallest picture of this row, its caption and a
                // margin.
                y += rowHeight + captionHeight + margin;
                rowHeight = 0;
            }

            places.push_back ({ x, y, size.getWidth(), size.getHeight() });
            x += cellWidth + margin;
            rowHeight = std::max (rowHeight, size.getHeight());
        }

        // The height covers the last row. With no tiles at all, it is 16 + 0 + 30 + 16 = 62.
        auto sheet = artwork::newImage (sheetWidth, y + rowHeight + captionHeight + margin);
        juce::Graphics g (sheet);
        g.fillAll (juce::Colour (0xff505052));

        for (size_t i = 0; i < tiles.size(); ++i)
        {
            const auto& place = places[i];
            g.setColour (juce::Colour (0xff5c5c5e));
            // The checkerboard shows through wherever the picture is transparent.
            g.fillCheckerBoard (place.toFloat(), 6.0f, 6.0f, juce::Colour (0xff5a5a5c), juce::Colour (0xff68686a));
            // Low quality is JUCE's nearest-neighbour resampling, so a ×4 tile shows each source
            // pixel as a block. Medium quality smooths the quartered texture.
            g.setImageResamplingQuality (tiles[i].zoom > 1 ? juce::Graphics::lowResamplingQuality
                                                           : juce::Graphics::mediumResamplingQuality);
            g.drawImage (tiles[i].image, place.toFloat());
            g.setColour (juce::Colours::white.withAlpha (0.85f));
            g.setFont (11.0f);
            // The caption sits three pixels under the picture, at the cell's width, in up to two
            // lines.
            g.drawFittedText (tiles[i].caption, place.getX(), place.getBottom() + 3, std::max (place.getWidth(), 120), captionHeight - 4,
                              juce::Justification::topLeft, 2, 1.0f);
        }

        return sheet;
    }
}

int main (int argc, char** argv)
{
    // Exit status 2 means a usage error, and 1 means a failed write.
    if (argc != 3)
    {
        std::cerr << "usage: vantel-artwork <resources folder> <contact sheet .png>\n";
        return 2;
    }

    // Initialises JUCE's GUI side for the whole run, before any image or font is used.
    juce::ScopedJuceInitialiser_GUI juce;
    // Relative arguments resolve against the working directory; absolute ones are used as given.
    const auto resources = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    const auto sheetFile = juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]);
    std::vector<Tile> tiles;
    int written = 0;

    for (const auto& spec : artwork::images())
    {
        for (size_t i = 0; i < spec.sizes.size(); ++i)
        {
            const auto size = spec.sizes[i];
            // Index i pairs the pixel size with the matching scale, so a one-size spec is always
            // painted at 1.0.
            const auto image = spec.paint (artwork::scales[i], size.x, size.y);
            const auto name = fileNameOf (spec, i);

            // The first failed write ends the run; files written before it stay on disk.
            if (! writePng (image, resources.getChildFile ("images").getChildFile (name)))
            {
                std::cerr << "could not write " << name << "\n";
                return 1;
            }

            // A caption reads, for example, "labelFace_125.png  68 x 26".
            tiles.push_back ({ name + "  " + juce::String (size.x) + " x " + juce::String (size.y), image });
            ++written;
        }
    }

    // Both outlines are saved in JUCE's binary path format and previewed on the sheet.
    const std::pair<const char*, juce::Path> shapes[] = { { "mouseOutline", artwork::mouseOutline() },
                                                          { "makerLogo", artwork::makerLogo() } };

    for (const auto& [name, shape] : shapes)
    {
        juce::MemoryOutputStream pathData;
        shape.writePathToStream (pathData);
        const auto pathFile = resources.getChildFile ("icons").getChildFile (juce::String (name) + ".path");
        pathFile.getParentDirectory().createDirectory();

        if (! pathFile.replaceWithData (pathData.getData(), pathData.getDataSize()))
        {
            std::cerr << "could not write " << pathFile.getFullPathName() << "\n";
            return 1;
        }

        // The preview scales the path into a 100 × 180 box with a 10-pixel margin, keeping its
        // proportions.
        auto tile = artwork::newImage (120, 200);
        {
            juce::Graphics g (tile);
            g.fillAll (juce::Colour (0xffd8d8d8));
            g.setColour (juce::Colour (0xff202020));
            g.fillPath (shape, shape.getTransformToScaleToFit (juce::Rectangle<float> (10.0f, 10.0f, 100.0f, 180.0f), true));
        }
        tiles.push_back ({ juce::String (name) + ".path  " + juce::String ((int) pathData.getDataSize()) + " bytes", tile });
    }

    // Beside the sheet, the small pictures four times as large, so their edges can be judged.
    std::vector<Tile> details;

    // Only pictures at most 110 wide and 240 tall qualify. The button and toggle faces, LED
    // strips, label fields, meter faces and black tile do; the panels, glass face, knob pictures
    // and path previews do not.
    for (const auto& tile : tiles)
        if (tile.image.getWidth() <= 110 && tile.image.getHeight() <= 240)
            details.push_back ({ tile.caption + "  (x4)", tile.image, 4 });

    // For example, sheet.png gets a companion sheet-detail.png in the same folder.
    const auto detailFile = sheetFile.getSiblingFile (sheetFile.getFileNameWithoutExtension() + "-detail.png");

    // Each pair holds its tile list by reference, and the same writing and error path serves both
    // sheets.
    for (const auto& [sheet, file] : { std::pair<const std::vector<Tile>&, juce::File> { tiles, sheetFile }, { details, detailFile } })
    {
        if (! writePng (contactSheet (sheet), file))
        {
            std::cerr << "could not write " << file.getFullPathName() << "\n";
            return 1;
        }
    }

    // The count covers image files only, not the two path files.
    std::cout << written << " images, the two outlines and the contact sheet written\n";
    return 0;
}
