// The settings store of the product file: shared by instances, written at once, reloaded when
// another writer changed the file, snap-point lists, and files it must never write over.
#include "PresetTestSet.h"
#include "TempFolders.h"

#include "framework/params/ConfigFile.h"
#include "framework/params/FileStamp.h"
#include "framework/params/SettingsStore.h"

#include <gtest/gtest.h>

#include <fstream>

namespace
{
class ProductSettings : public ::testing::Test
{
protected:
    // Instances share one document, so releasing it both before and after each test keeps one
    // test's cached state out of the next.
    ProductSettings() { SettingsStore::releaseDocument(); }
    ~ProductSettings() override { SettingsStore::releaseDocument(); }

    TempConfigHome home;
    juce::File file = home.makerFile (PresetTestSet::fileName);

    // Creates the maker folder first, then truncates any earlier content, so each call leaves
    // exactly these bytes.
    void writeFile (const std::string& bytes)
    {
        home.makerFolder().createDirectory();
        std::ofstream out (file.getFullPathName().toStdString(), std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    std::string fileBytes() const
    {
        juce::MemoryBlock data;
        file.loadFileAsData (data);
        return std::string (static_cast<const char*> (data.getData()), data.getSize());
    }

    juce::String read (SettingsStore& store, const char* element, const char* attribute, const char* fallback = "")
    {
        juce::String value = "<none>";
        store.readSetting (element, attribute, fallback, value);
        return value;
    }

    // Tags of the root's children in file order; empty when the file cannot be read.
    std::vector<juce::String> elementTags() const
    {
        std::vector<juce::String> tags;
        if (auto root = ConfigFile::read (file))
            for (auto* e : root->getChildIterator())
                tags.push_back (e->getTagName());
        return tags;
    }
};
} // namespace

TEST_F (ProductSettings, AMissingFileIsCreatedByTheFirstWrite)
{
    SettingsStore store (PresetTestSet::fileName);
    juce::String value = "untouched";
    // With no file a read fails and leaves value alone, and nothing is created until the first
    // write.
    EXPECT_FALSE (store.readSetting ("ui_scale", "scale", {}, value));
    EXPECT_EQ (value, "untouched");
    EXPECT_FALSE (file.exists());

    ASSERT_TRUE (store.writeSetting ("rendering", "always_highest_quality", "no"));
    ASSERT_TRUE (store.writeSetting ("on_load", "AAX_stepped_force_old_behavior", "0"));
    ASSERT_TRUE (store.writeSetting ("on_load", "AAX_useLegacyPluginID", "0"));
    ASSERT_TRUE (store.writeSetting ("ui_scale", "scale", "1.25"));
    // Elements appear in order of first write; the two on_load writes share one element.
    EXPECT_EQ (elementTags(), (std::vector<juce::String> { "rendering", "on_load", "ui_scale" }));
    EXPECT_EQ (read (store, "ui_scale", "scale"), "1.25");
    EXPECT_TRUE (juce::String (fileBytes()).startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    // Children are indented two spaces on CRLF lines.
    EXPECT_TRUE (juce::String (fileBytes()).contains ("\r\n<Orvane>\r\n  <rendering always_highest_quality=\"no\"/>\r\n"));
}

TEST_F (ProductSettings, InstancesShareOneDocument)
{
    SettingsStore first (PresetTestSet::fileName), second (PresetTestSet::fileName);
    ASSERT_TRUE (first.writeSetting ("refreshRate", "fps", "30"));
    // Two stores opened with the same file name see each other's writes at once.
    EXPECT_EQ (read (second, "refreshRate", "fps"), "30");

    // Not through the file: the shared document answers even after the file is gone.
    ASSERT_TRUE (file.deleteFile());
    EXPECT_EQ (read (second, "refreshRate", "fps"), "30");
}

TEST_F (ProductSettings, WritingTheStoredValueTouchesNothing)
{
    SettingsStore store (PresetTestSet::fileName);
    ASSERT_TRUE (store.writeSetting ("ui_scale", "scale", "1.5"));
    const auto stamp = FileStamp::of (file);
    const int generation = SettingsStore::getSettingsGeneration();

    // Writing the value already stored leaves both the file stamp and the generation counter
    // unchanged; a different value changes both.
    ASSERT_TRUE (store.writeSetting ("ui_scale", "scale", "1.5"));
    EXPECT_EQ (FileStamp::of (file), stamp);
    EXPECT_EQ (SettingsStore::getSettingsGeneration(), generation);

    ASSERT_TRUE (store.writeSetting ("ui_scale", "scale", "1.0"));
    EXPECT_NE (FileStamp::of (file), stamp);
    EXPECT_GT (SettingsStore::getSettingsGeneration(), generation);
}

TEST_F (ProductSettings, ElementTagsIgnoreCaseAttributeNamesDoNot)
{
    writeFile ("<Orvane><UI_Scale Scale=\"2\" old=\"1.25\"/><last_update_check version=\"1.2.6\"/></Orvane>");
    SettingsStore store (PresetTestSet::fileName);
    // The element tag matches despite case, but "scale" does not match the attribute "Scale", so
    // only the fallback "old" gives a value.
    EXPECT_EQ (read (store, "ui_scale", "scale"), "<none>");
    EXPECT_EQ (read (store, "ui_scale", "scale", "old"), "1.25");
    EXPECT_EQ (read (store, "ui_scale", "Scale"), "2");
    EXPECT_EQ (read (store, "LAST_UPDATE_CHECK", "version"), "1.2.6");

    // The write adds "scale" to the existing UI_Scale element rather than creating a new one, and
    // "Scale" keeps "2".
    ASSERT_TRUE (store.writeSetting ("ui_scale", "scale", "1.5"));
    const auto root = ConfigFile::read (file);
    ASSERT_EQ (root->getNumChildElements(), 2);
    EXPECT_EQ (root->getChildElement (0)->getTagName(), "UI_Scale");
    EXPECT_EQ (root->getChildElement (0)->getStringAttribute ("scale"), "1.5");
    EXPECT_EQ (root->getChildElement (0)->getStringAttribute ("Scale"), "2");
}

TEST_F (ProductSettings, AWriteFirstReloadsWhatAnotherWriterChanged)
{
    SettingsStore store (PresetTestSet::fileName);
    ASSERT_TRUE (store.writeSetting ("ui_scale", "scale", "1.0"));

    // Another process rewrites the file within the same second.
    auto root = ConfigFile::read (file);
    root->createNewChildElement ("refreshRate")->setAttribute ("fps", "60");
    ASSERT_TRUE (ConfigFile::write (*root, file));

    EXPECT_EQ (read (store, "refreshRate", "fps"), "<none>");   // a read alone does not reload

    // The write first reloads the file another writer changed, then adds its element, so
    // refreshRate survives between ui_scale and sliderIncrement.
    ASSERT_TRUE (store.writeSetting ("sliderIncrement", "mode", "fine"));
    EXPECT_EQ (read (store, "refreshRate", "fps"), "60");
    EXPECT_EQ (elementTags(), (std::vector<juce::String> { "ui_scale", "refreshRate", "sliderIncrement" }));
}

TEST_F (ProductSettings, APresetStoredJustBeforeASettingWriteIsKept)
{
    SettingsStore store (PresetTestSet::fileName);
    ASSERT_TRUE (store.writeSetting ("ui_scale", "scale", "1.0"));

    auto manager = PresetTestSet::make();
    manager->currentSlot = 2;
    // The preset store writes the file directly; the setting write after it keeps the presets
    // element, so slot 2 stays taken and 3 is the next free slot.
    ASSERT_TRUE (manager->storePresetToFile (PresetTestSet::fileName));
    ASSERT_TRUE (store.writeSetting ("ui_scale", "scale", "1.25"));

    EXPECT_EQ (manager->findFreeUserSlot (PresetTestSet::fileName), 3);
    EXPECT_EQ (elementTags(), (std::vector<juce::String> { "ui_scale", "presets" }));
}

TEST_F (ProductSettings, AnUnreadableFileIsNeverWrittenOver)
{
    const std::string cases[] = {
        "<Orvane><presets><preset _No_=\"1000\" _Name_=\"Mine\"",
        std::string ("\0\0\0\1binary", 10),
        "<Orvane><presets><preset _No_=\"1000\"/></presets>",
    };

    for (const auto& content : cases)
    {
        // Released per case so the store parses this case's file instead of reusing the previous
        // document.
        SettingsStore::releaseDocument();
        writeFile (content);
        SettingsStore store (PresetTestSet::fileName);
        EXPECT_EQ (read (store, "ui_scale", "scale"), "<none>");
        // Neither a setting write nor restoring snap points may replace content that could not be
        // read.
        EXPECT_FALSE (store.writeSetting ("ui_scale", "scale", "1.5"));
        EXPECT_FALSE (store.restoreSnapPoints (*PresetTestSet::make()));
        EXPECT_EQ (fileBytes(), content);
    }
}

TEST_F (ProductSettings, AnEmptyFileHoldsNothingToKeepAndIsStartedAfresh)
{
    // An empty file counts as holding nothing: a setting write and, after emptying it again, a
    // preset store each leave only their own element.
    writeFile ("");
    SettingsStore store (PresetTestSet::fileName);
    EXPECT_EQ (read (store, "ui_scale", "scale"), "<none>");
    ASSERT_TRUE (store.writeSetting ("ui_scale", "scale", "1.5"));
    EXPECT_EQ (elementTags(), std::vector<juce::String> { "ui_scale" });

    writeFile ("");
    auto manager = PresetTestSet::make();
    manager->currentSlot = 2;
    ASSERT_TRUE (manager->storePresetToFile (PresetTestSet::fileName));
    EXPECT_EQ (elementTags(), std::vector<juce::String> { "presets" });
}

TEST_F (ProductSettings, AForeignRootIsKeptAndWrittenInto)
{
    writeFile ("<settings><mine a=\"1\"/></settings>");
    SettingsStore store (PresetTestSet::fileName);
    // The foreign root keeps its tag and its own child, and the new element goes beside it.
    ASSERT_TRUE (store.writeSetting ("ui_scale", "scale", "1.5"));

    const auto root = ConfigFile::read (file);
    EXPECT_EQ (root->getTagName(), "settings");
    EXPECT_EQ (root->getNumChildElements(), 2);
    EXPECT_EQ (read (store, "ui_scale", "scale"), "1.5");
}

TEST_F (ProductSettings, StoredSnapListsWinAndMissingOnesAreWritten)
{
    writeFile ("<Orvane><snap compRatio=\"2.0,4.0,8.0\" atk=\"1,10,100\"/></Orvane>");
    SettingsStore store (PresetTestSet::fileName);
    auto manager = PresetTestSet::make();
    auto& ratio = *manager->get (PresetTestSet::ratio);
    auto& gain = *manager->get (PresetTestSet::gain);
    auto& attack = *manager->get (PresetTestSet::attack);

    // The stored list wins over the passed default, with the range ends added around it: 1.1
    // before, 10.0 after.
    store.setParameterSnapPoints (ratio, "1.1,2.0,10.0", true);
    EXPECT_EQ (ratio.getSnapPoints(), juce::Array<double> ({ 1.1, 2.0, 4.0, 8.0, 10.0 }));

    // No stored list for gain, so the passed range applies: -18 to 18 every 6 dB gives 7 points.
    store.setParameterSnapPoints (gain, ":::6.0L", true);
    EXPECT_EQ (gain.getSnapPoints().size(), 7);

    // The passed list applies; its ends equal the range ends and are not doubled.
    store.setParameterSnapPoints (attack, "1.0,500.0", true);           // the short-name list is not used here
    EXPECT_EQ (attack.getSnapPoints(), juce::Array<double> ({ 1.0, 500.0 }));

    store.setParameterSnapPoints (ratio, "1.1,5.0", false);               // without persist the file is not asked
    // The passed list with the maximum added: 1.1, 5.0, 10.0.
    EXPECT_EQ (ratio.getSnapPoints(), juce::Array<double> ({ 1.1, 5.0, 10.0 }));

    // Lists are written only for parameters without a stored entry, using their current points as
    // text.
    ASSERT_TRUE (store.restoreSnapPoints (*manager));
    const auto root = ConfigFile::read (file);
    const auto* snap = ConfigFile::findChild (*root, "snap");
    ASSERT_NE (snap, nullptr);
    EXPECT_EQ (snap->getStringAttribute ("compRatio"), "2.0,4.0,8.0");   // stored lists stay
    EXPECT_EQ (snap->getStringAttribute ("compGain"), "-18.0,-12.0,-6.0,0.0,6.0,12.0,18.0");
    EXPECT_FALSE (snap->hasAttribute ("compAttack"));                      // found under its short name
    EXPECT_FALSE (snap->hasAttribute ("compMode"));                        // stepped parameters have none

    // The written list is what the next construction reads back.
    SettingsStore::releaseDocument();
    auto next = PresetTestSet::make();
    // A new store reads the file again, so the written gain list overrides the passed ":::1.0".
    SettingsStore (PresetTestSet::fileName).setParameterSnapPoints (*next->get (PresetTestSet::gain), ":::1.0", true);
    EXPECT_EQ (next->get (PresetTestSet::gain)->getSnapPoints(), gain.getSnapPoints());
}

TEST_F (ProductSettings, AHandEditedRangeThatNeverEndsDoesNotHangTheLoad)
{
    // Each hand-edited range steps the wrong way or has a negative count; loading must still leave
    // between one and maxSnapPoints points.
    writeFile ("<Orvane><snap compGain=\":::-1\" compRatio=\":1.1:10:-2S\" compAttack=\":::-0.5\"/></Orvane>");
    SettingsStore store (PresetTestSet::fileName);
    auto manager = PresetTestSet::make();

    for (int i : { (int) PresetTestSet::gain, (int) PresetTestSet::ratio, (int) PresetTestSet::attack })
    {
        auto& p = *manager->get (i);
        store.setParameterSnapPoints (p, ":::1.0", true);
        EXPECT_GE (p.getSnapPoints().size(), 1) << p.getName();
        EXPECT_LE (p.getSnapPoints().size(), Parameter::maxSnapPoints) << p.getName();
    }
}

TEST_F (ProductSettings, GenerationFollowsLoadsAndWrites)
{
    writeFile ("<Orvane/>");
    SettingsStore store (PresetTestSet::fileName);
    const int start = SettingsStore::getSettingsGeneration();

    // The first load reads the file and raises the generation by one; a second load of an
    // unchanged file does not.
    EXPECT_TRUE (store.loadSettingsStore());
    EXPECT_EQ (SettingsStore::getSettingsGeneration(), start + 1);
    EXPECT_TRUE (store.loadSettingsStore());                              // unchanged on disk: no reload
    EXPECT_EQ (SettingsStore::getSettingsGeneration(), start + 1);

    ASSERT_TRUE (store.writeSetting ("current_version", "version", "1.2.5"));
    EXPECT_GT (SettingsStore::getSettingsGeneration(), start + 1);
}
