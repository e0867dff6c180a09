#include "product/processor/ResourceRegistry.h"

#include "BinaryData.h"

#include <gtest/gtest.h>

TEST (ResourceRegistryTest, RegisteredNamesFindTheirBytes)
{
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

TEST (ResourceRegistryTest, UnknownNullAndEmptyNamesGiveNothingAndSizeZero)
{
    for (const char* name : { "help_json", "defaultHelp_json", "", static_cast<const char*> (nullptr) })
    {
        int size = 123;
        EXPECT_EQ (getNamedResource (name, size), nullptr) << (name != nullptr ? name : "null");
        EXPECT_EQ (size, 0);
    }
}

TEST (ResourceRegistryTest, BytesAbove0x7FHashAsNegativeValues)
{
    EXPECT_EQ (resourceNameHash ("\xE9"), (unsigned int) -23);
    EXPECT_EQ (resourceNameHash ("a\xE9"), 31u * 'a' - 23u);
    EXPECT_EQ (resourceNameHash ("ab"), 31u * 'a' + 'b');
}
