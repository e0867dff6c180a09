/*
 * Checks the product's lookup from a resource name to embedded bytes against the BinaryData
 * tables. Every registered name must return the same pointer and size as BinaryData's own lookup.
 * The icon font and the .path files must stay unregistered. Unknown, empty and null names give
 * null with size zero, and the name hash reads bytes above 0x7F as signed chars.
 */
#include "product/processor/ResourceRegistry.h"

#include "BinaryData.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

TEST (ResourceRegistryTest, RegisteredNamesFindTheirBytes)
{
    // Size starts at -1, so a lookup that never wrote it would fail the size check.
    int size = -1;
    EXPECT_EQ (getNamedResource ("presets_xml", size), BinaryData::presets_xml);
    EXPECT_EQ (size, BinaryData::presets_xmlSize);
    EXPECT_EQ (static_cast<const char*> (getNamedResource ("presets_xml", size))[size], 0)
        << "documents are followed by a zero byte outside their size";

   #if VANTEL_EMBEDDED_FONTS
    EXPECT_EQ (getNamedResource ("OpenSansRegular_ttf", size), BinaryData::OpenSansRegular_ttf);
    EXPECT_EQ (size, BinaryData::OpenSansRegular_ttfSize);
    EXPECT_EQ (getNamedResource ("OpenSansSemiBold_ttf", size), BinaryData::OpenSansSemiBold_ttf);
    // The icon face is embedded but not registered.
    EXPECT_EQ (getNamedResource ("FontAwesome_otf", size), nullptr);
   #endif
}

TEST (ResourceRegistryTest, HoldsTheTextFacesImagesAndDocumentsButNotTheIconFontOrThePath)
{
    int faces = 0, images = 0, documents = 0, unregistered = 0;

    // The name list and originalFilenames share indices, so file is the source filename of name.
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        const auto* name = BinaryData::namedResourceList[i];
        const juce::String file (BinaryData::originalFilenames[i]);
        int expectedSize = 0;
        // BinaryData's own lookup is the reference that each registered name must match.
        const auto* expected = BinaryData::getNamedResource (name, expectedSize);
        int size = -1;
        const auto* found = getNamedResource (name, size);

        if (file.endsWith (".otf") || file.endsWith (".path"))
        {
            EXPECT_EQ (found, nullptr) << file;
            ++unregistered;
            continue;
        }

        // Each name finds its own bytes: no two registered names share a hash.
        EXPECT_EQ (found, expected) << file;
        EXPECT_EQ (size, expectedSize) << file;
        // Only registered files reach this point, because unregistered ones left at the continue
        // above.
        faces += file.endsWith (".ttf") ? 1 : 0;
        images += file.endsWith (".png") ? 1 : 0;
        documents += file.endsWith (".xml") ? 1 : 0;
    }

   #if VANTEL_EMBEDDED_FONTS
    EXPECT_EQ (faces, 2);
    EXPECT_EQ (unregistered, 3) << "the icon font, the mouse outline and the maker's logo";
   #endif
    EXPECT_EQ (images, 51);
    // The factory presets now; the two help documents join them when they are written.
    EXPECT_GE (documents, 1);
    EXPECT_LE (documents, 3);
}

TEST (ResourceRegistryTest, UnknownNullAndEmptyNamesGiveNothingAndSizeZero)
{
    for (const char* name : { "help_json", "defaultHelp_json", "", static_cast<const char*> (nullptr) })
    {
        // Size starts nonzero so that the check below proves a failed lookup writes 0.
        int size = 123;
        EXPECT_EQ (getNamedResource (name, size), nullptr) << (name != nullptr ? name : "null");
        EXPECT_EQ (size, 0);
    }
}

TEST (ResourceRegistryTest, BytesAbove0x7FHashAsNegativeValues)
{
    // The byte 0xE9 read as a signed char is 233 - 256 = -23, and one step from a zero start
    // leaves -23, wrapped to unsigned.
    EXPECT_EQ (resourceNameHash ("\xE9"), (unsigned int) -23);
    EXPECT_EQ (resourceNameHash ("a\xE9"), 31u * 'a' - 23u);
    // Plain ASCII follows h = 31 * h + c from zero: 'a' then 'b' gives 31 * 97 + 98.
    EXPECT_EQ (resourceNameHash ("ab"), 31u * 'a' + 'b');
}
