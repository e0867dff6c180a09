// Preset slots, A/B records and the preset half of the product file: slot numbers, round trips,
// deleted and partial presets, value sources, flags, failed stores and bad files.
#include "PresetTestSet.h"
#include "TempFolders.h"

#include "framework/params/ConfigFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace
{
std::string readBytes (const juce::File& file)
{
    if (! file.existsAsFile())
        return "<none>";

    juce::MemoryBlock data;
    file.loadFileAsData (data);
    return std::string (static_cast<const char*> (data.getData()), data.getSize());
}

// Members initialise in declaration order, so the temporary home exists before the file path is
// derived from it, and each test gets its own folder and a fresh manager.
class PresetFile : public ::testing::Test
{
protected:
    TempConfigHome home;
    juce::File file = home.makerFile (PresetTestSet::fileName);
    std::unique_ptr<ParamManager> m = PresetTestSet::make();

    // Dereferences without a null check; indices come from PresetTestSet::Index.
    Parameter& param (int i) { return *m->get (i); }

    // Plants hand-written or damaged content in the product file before a load.
    void writeFile (const std::string& bytes) { writeBytes (file, bytes); }

    // Wraps preset elements in the XML declaration line, CRLF line ends and an Orvane root with a
    // presets child.
    static std::string document (const std::string& presets)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Orvane><presets>" + presets + "</presets></Orvane>\r\n";
    }

    std::string fileBytes() const { return readBytes (file); }

    // Copies each child of the presets element in file order, so the copies outlive the parsed
    // root; an unreadable file or one without a presets element gives an empty vector, which a
    // size assertion catches.
    std::vector<juce::XmlElement> presetElements() const
    {
        std::vector<juce::XmlElement> result;

        if (auto root = ConfigFile::read (file))
            if (auto* presets = ConfigFile::findChild (*root, "presets"))
                for (auto* p : presets->getChildIterator())
                    result.push_back (*p);

        return result;
    }

    // ASSERT_TRUE in a void helper only returns from the helper, so the calling test continues
    // after a failed store, with the failure recorded.
    void store (int slot)
    {
        m->currentSlot = slot;
        ASSERT_TRUE (m->storePresetToFile (PresetTestSet::fileName));
    }

    // A second manager shows only what the file holds, not state left in m; EXPECT is used because
    // the helper returns a value.
    std::unique_ptr<ParamManager> loadInFreshManager (int slot)
    {
        auto fresh = PresetTestSet::make();
        fresh->currentSlot = slot;
        EXPECT_TRUE (fresh->loadPresetFromFile (PresetTestSet::fileName));
        return fresh;
    }
};

// Names in stored order, so comparisons check the order of attributes as well as the set.
std::vector<juce::String> attributeNames (const juce::XmlElement& e)
{
    std::vector<juce::String> names;
    for (int i = 0; i < e.getNumAttributes(); ++i)
        names.push_back (e.getAttributeName (i));
    return names;
}
} // namespace

// Factory slots are numbered from 1 and user slots from 1000: slot 4 is 1000 + (4 - factoryCount)
// = 1002, and number 0 maps to no slot (-1).
TEST_F (PresetFile, SlotNumbersAndTheElementForm)
{
    // Elements appear in the order the slots were first stored.
    store (0);
    store (2);

    const auto presets = presetElements();
    ASSERT_EQ (presets.size(), 2u);
    EXPECT_EQ (presets[0].getStringAttribute ("_No_"), "1");
    EXPECT_EQ (presets[0].getStringAttribute ("_Name_"), "Default");
    EXPECT_EQ (presets[1].getStringAttribute ("_No_"), "1000");
    EXPECT_EQ (presets[1].getStringAttribute ("_Name_"), "USER001");

    // The stored parameter never holds flag 0x400 (MasterBypass), neither as text nor raw.
    const std::vector<juce::String> expected { "_No_", "_Name_", "compGain", "compRatio", "compMode", "quality", "compAttack" };
    // Attributes follow Index order after the two reserved ones; quality is written even though it
    // is marked notInPresets.
    EXPECT_EQ (attributeNames (presets[1]), expected);
    EXPECT_EQ (presets[1].getStringAttribute ("compMode"), "Zirra");
    EXPECT_EQ (presets[1].getStringAttribute ("compRatio"), "2.0");

    // The logical child repeats the same parameters as raw numbers: compMode's text is the item
    // name "Zirra", its raw value is item 3.0.
    const auto* logical = presets[1].getChildByName ("logical");
    ASSERT_NE (logical, nullptr);
    EXPECT_EQ (attributeNames (*logical), std::vector<juce::String> (expected.begin() + 2, expected.end()));
    EXPECT_EQ (logical->getStringAttribute ("compGain"), "0.0");
    EXPECT_EQ (logical->getStringAttribute ("compMode"), "3.0");

    EXPECT_EQ (m->getSlotNumber (4), 1002);
    EXPECT_EQ (m->getSlotForNumber (1002), 4);
    EXPECT_EQ (m->getSlotForNumber (1), 0);
    EXPECT_EQ (m->getSlotForNumber (0), -1);
}

// Stores a user slot with changed values and name, then loads it into a separate manager.
TEST_F (PresetFile, AStoredUserPresetLoadsIntoAFreshManager)
{
    param (PresetTestSet::gain).setPlainValue (true, -3.5);
    param (PresetTestSet::ratio).setPlainValue (true, 4.0);
    param (PresetTestSet::mode).setPlainValue (true, 1.0);
    param (PresetTestSet::attack).setPlainValue (true, 22.0);
    m->slots[3].name = "My preset";
    store (3);
    EXPECT_TRUE (m->slots[3].used);
    EXPECT_TRUE (m->presetListChanged);

    auto fresh = loadInFreshManager (3);
    const auto& slot = fresh->slots[3];
    EXPECT_EQ (slot.name, "My preset");
    EXPECT_TRUE (slot.used);
    EXPECT_FALSE (slot.modified);
    // By Index: gain -3.5, ratio 4.0, mode 1.0, quality its default 1.0, masterBypass 0.0, attack
    // 22.0.
    EXPECT_EQ (slot.values, (std::vector<double> { -3.5, 4.0, 1.0, 1.0, 0.0, 22.0 }));
    EXPECT_EQ (fresh->get (PresetTestSet::gain)->getPlainValue(), -3.5);
    EXPECT_EQ (fresh->get (PresetTestSet::attack)->getPlainValue(), 22.0);
    EXPECT_EQ (fresh->get (PresetTestSet::gain)->getDefault(), 0.0);   // defaults follow the reference values

    // Slot 0 has no stored element: loading it gives the factory copy.
    auto other = loadInFreshManager (4);
    // Slot 4 has no element in the file, so it keeps its factory name and stays unused.
    EXPECT_EQ (other->slots[4].name, "USER003");
    EXPECT_FALSE (other->slots[4].used);
}

TEST_F (PresetFile, DeletedSlotsAreSkippedAndRevivedInPlace)
{
    store (2);
    store (3);
    // Deleting keeps the element and flags it with _Deleted_="1"; slot 2's element is first
    // because it was stored first.
    ASSERT_TRUE (m->markPresetDeleted (PresetTestSet::fileName, 2));
    EXPECT_EQ (presetElements()[0].getStringAttribute ("_Deleted_"), "1");
    // A deleted slot counts as free again, and 2 is the lowest user slot.
    EXPECT_EQ (m->findFreeUserSlot (PresetTestSet::fileName), 2);

    // A hand-added attribute on the deleted element.
    auto root = ConfigFile::read (file);
    // A foreign attribute is added to check that a later store updates the element in place and
    // keeps what it does not know.
    ConfigFile::findChild (*root, "presets")->getChildElement (0)->setAttribute ("comment", "mine");
    ASSERT_TRUE (ConfigFile::write (*root, file));

    // The deleted element loads as an unused slot with its factory name.
    auto fresh = loadInFreshManager (2);
    EXPECT_FALSE (fresh->slots[2].used);
    EXPECT_EQ (fresh->slots[2].name, "USER001");

    param (PresetTestSet::gain).setPlainValue (true, 5.0);
    // Storing slot 2 again reuses its deleted element: the count stays 2, it stays first,
    // _Deleted_ becomes "0" and the foreign attribute survives.
    store (2);
    const auto presets = presetElements();
    ASSERT_EQ (presets.size(), 2u);
    EXPECT_EQ (presets[0].getStringAttribute ("_No_"), "1000");
    EXPECT_EQ (presets[0].getStringAttribute ("_Deleted_"), "0");
    EXPECT_EQ (presets[0].getStringAttribute ("compGain"), "5.0");
    EXPECT_EQ (presets[0].getStringAttribute ("comment"), "mine");
    EXPECT_EQ (loadInFreshManager (2)->slots[2].values[PresetTestSet::gain], 5.0);
}

TEST_F (PresetFile, FreeUserSlots)
{
    // With no file every user slot is free, so the first one, index factoryCount (2), is returned.
    EXPECT_EQ (m->findFreeUserSlot (PresetTestSet::fileName), PresetTestSet::factoryCount);
    store (2);
    store (4);
    // Slots 2 and 4 are stored, so 3 is the gap; once all three are used the answer is -1.
    EXPECT_EQ (m->findFreeUserSlot (PresetTestSet::fileName), 3);
    store (3);
    EXPECT_EQ (m->findFreeUserSlot (PresetTestSet::fileName), -1);
    ASSERT_TRUE (m->markPresetDeleted (PresetTestSet::fileName, 4));
    EXPECT_EQ (m->findFreeUserSlot (PresetTestSet::fileName), 4);
}

TEST_F (PresetFile, PartialPresetsChangeOnlyWhatTheyHold)
{
    // " yes" with a leading space is still read as partial, and "leveler" matches the item
    // "Leveler" ignoring case, giving item 2.
    writeFile (document ("<preset _No_=\"1001\" _Name_=\"Half\" _Partial_=\" yes\" compGain=\"-6.0\" compMode=\"leveler\"/>"));
    param (PresetTestSet::ratio).setPlainValue (true, 5.0);

    m->currentSlot = 3;
    ASSERT_TRUE (m->loadPresetFromFile (PresetTestSet::fileName));
    const auto& slot = m->slots[3];
    EXPECT_TRUE (slot.partial);
    EXPECT_EQ (slot.name, "Half");
    // By Index only gain and mode were present in the element.
    EXPECT_EQ (slot.present, (std::vector<bool> { true, false, true, false, false, false }));

    // Selecting it from another state changes those two parameters and nothing else.
    m->currentSlot = 0;
    param (PresetTestSet::ratio).setPlainValue (true, 5.0);
    param (PresetTestSet::attack).setPlainValue (true, 80.0);
    // Only present parameters are applied: gain and mode change, ratio and attack keep their live
    // 5.0 and 80.0.
    m->applyPresetState (m->slots[3]);
    EXPECT_EQ (param (PresetTestSet::gain).getPlainValue(), -6.0);
    EXPECT_EQ (param (PresetTestSet::mode).getPlainValue(), 2.0);
    EXPECT_EQ (param (PresetTestSet::ratio).getPlainValue(), 5.0);
    EXPECT_EQ (param (PresetTestSet::attack).getPlainValue(), 80.0);
}

TEST_F (PresetFile, ValueSourcesInOrder)
{
    param (PresetTestSet::ratio).setPlainValue (true, 3.0);   // the live value a failed text falls back to
    // The element mixes sources: texts that do not parse, a LOGICAL child in upper case (found, as
    // gain's -7.25 shows), the short name atk for compAttack, and an item name in another case.
    writeFile (document (
        "<preset _No_=\"1000\" _Name_=\"x\" compGain=\"loud\" compRatio=\"steep\" compMode=\"2\" atk=\"50\" quality=\"eco\">"
        "<LOGICAL compGain=\"-7.25\" compMode=\"4.0\"/></preset>"));

    m->currentSlot = 2;
    ASSERT_TRUE (m->loadPresetFromFile (PresetTestSet::fileName));
    const auto& slot = m->slots[2];
    EXPECT_EQ (slot.values[PresetTestSet::gain], -7.25);     // text does not parse: raw value
    EXPECT_EQ (slot.values[PresetTestSet::ratio], 2.0);      // neither parses nor has a raw value: the live value after the reset
    EXPECT_EQ (slot.values[PresetTestSet::mode], 2.0);       // the text wins over the raw value
    EXPECT_EQ (slot.values[PresetTestSet::attack], 50.0);    // found under the short name
    EXPECT_EQ (slot.values[PresetTestSet::quality], 0.0);    // items parse ignoring case
    EXPECT_EQ (slot.values[PresetTestSet::masterBypass], 0.0);
    // A preset not marked partial marks every parameter present, masterBypass included, though the
    // element does not name it.
    EXPECT_EQ (slot.present, std::vector<bool> (PresetTestSet::numParameters, true));
}

TEST_F (PresetFile, PresetSelectionKeepsParametersMarkedNotInPresets)
{
    // Slot 1 and its factory copy both get quality 3.0, so the two selection paths below can be
    // told apart.
    m->slots[1].values[PresetTestSet::quality] = 3.0;
    m->factorySlots[1].values[PresetTestSet::quality] = 3.0;

    // Plain selection skips quality (notInPresets), which keeps its live 1.0, while gain takes
    // slot 1's 6.0.
    m->applyPresetState (m->slots[1]);
    EXPECT_EQ (param (PresetTestSet::quality).getPlainValue(), 1.0);
    EXPECT_EQ (param (PresetTestSet::gain).getPlainValue(), 6.0);

    m->currentSlot = 1;
    // A factory reset of the current slot does apply the 3.0.
    m->resetCurrentSlotToFactory();
    EXPECT_EQ (param (PresetTestSet::quality).getPlainValue(), 3.0);
}

TEST_F (PresetFile, SwitchingABRestoresEachRecordExactly)
{
    // Unlinked, each record holds its own state; a manager straight from make() is linked, as the
    // second part shows.
    m->abLinked = false;
    param (PresetTestSet::gain).setPlainValue (true, 3.3);
    param (PresetTestSet::attack).setPlainValue (true, 12.345);

    // recordB was copied from slot 0 in make(), so B starts at gain 0.0 and attack 10.0.
    m->selectAB (1);
    EXPECT_EQ (m->activeRecord, 1);
    EXPECT_EQ (param (PresetTestSet::gain).getPlainValue(), 0.0);
    param (PresetTestSet::gain).setPlainValue (true, -4.44);
    // Live B now differs from the inactive record A.
    EXPECT_FALSE (m->isLiveEqualToInactiveRecord());

    // Leaving B saved its live state; returning to A restores A's values exactly, down to 12.345.
    m->selectAB (0);
    EXPECT_EQ (param (PresetTestSet::gain).getPlainValue(), 3.3);
    EXPECT_EQ (param (PresetTestSet::attack).getPlainValue(), 12.345);
    m->selectAB (1);
    EXPECT_EQ (param (PresetTestSet::gain).getPlainValue(), -4.44);
    EXPECT_EQ (param (PresetTestSet::attack).getPlainValue(), 10.0);

    // While linked, both records follow the live state and switching changes nothing.
    auto linked = PresetTestSet::make();
    linked->get (PresetTestSet::gain)->setPlainValue (true, 2.0);
    linked->selectAB (1);
    EXPECT_EQ (linked->get (PresetTestSet::gain)->getPlainValue(), 2.0);
    EXPECT_TRUE (linked->isLiveEqualToInactiveRecord());
}

TEST_F (PresetFile, DifferenceFromTheFactoryCopy)
{
    // The comparison is against the current slot's factory copy (slot 0 here): gain back at 0.0
    // alone would match again, so the rename is the only difference left.
    EXPECT_FALSE (m->differsFromFactory());
    param (PresetTestSet::gain).setPlainValue (true, 1.0);
    EXPECT_TRUE (m->differsFromFactory());
    param (PresetTestSet::gain).setPlainValue (true, 0.0);
    m->slots[0].name = "Renamed";
    EXPECT_TRUE (m->differsFromFactory());
}

TEST_F (PresetFile, AFailedStoreIsReportedAndLeavesTheSlotAndFileAlone)
{
    // Each case damages a separate temporary home in its own way before a store of slot 2.
    struct Case { const char* what; std::function<void (TempConfigHome&)> prepare; };
    const Case cases[] = {
        { "maker folder blocked by a file", [] (TempConfigHome& h) { writeBytes (h.makerFolder(), "x"); } },
        { "unreadable product file", [] (TempConfigHome& h) { writeBytes (h.makerFile (PresetTestSet::fileName), "<Orvane><presets><preset _No_=\"1000\" _Name_=\"Mine\""); } },
        { "binary product file", [] (TempConfigHome& h) { writeBytes (h.makerFile (PresetTestSet::fileName), std::string ("\0\1\2garbage", 10)); } },
        { "product file is a folder", [] (TempConfigHome& h) { h.makerFile (PresetTestSet::fileName).createDirectory(); } },
    };

    for (const auto& c : cases)
    {
        // A fresh home per case keeps one case's damage from reaching the next; the fixture's home
        // is not used here.
        TempConfigHome caseHome;
        c.prepare (caseHome);
        const auto target = caseHome.makerFile (PresetTestSet::fileName);
        const auto before = readBytes (target);

        auto manager = PresetTestSet::make();
        manager->currentSlot = 2;
        manager->get (PresetTestSet::gain)->setPlainValue (true, 4.0);

        // A failed store must return false, leave slot 2 unused and unmodified, keep the
        // list-changed flag clear and leave the bytes as they were.
        EXPECT_FALSE (manager->storePresetToFile (PresetTestSet::fileName)) << c.what;
        EXPECT_FALSE (manager->slots[2].used) << c.what;
        EXPECT_FALSE (manager->slots[2].modified) << c.what;
        EXPECT_FALSE (manager->presetListChanged) << c.what;
        EXPECT_EQ (readBytes (target), before) << c.what;

        // Its result is not checked; only that it too leaves the file alone.
        manager->markPresetDeleted (PresetTestSet::fileName, 2);
        EXPECT_EQ (readBytes (target), before) << c.what;
    }
}

TEST_F (PresetFile, BadProductFilesLoadTheFactoryCopyOrTheValidPart)
{
    // readable is the expected return of the load; name and gain are slot 2's expected name and
    // the live gain afterwards.
    struct Case { const char* what; std::string content; bool readable; juce::String name; double gain; };
    // Empty and no-presets files load as readable with the factory copy; a foreign root does not.
    // The truncated case keeps 70 characters: 40 for the declaration line, 17 for the two opening
    // tags, 13 for the start of the preset tag, so the cut falls right after _No_=. Of duplicate
    // numbers the first element that is not deleted wins, and an out-of-range value is clamped to
    // the minimum -18.
    const Case cases[] = {
        { "empty", "", true, "USER001", 0.0 },
        { "truncated", document ("<preset _No_=\"1000\" _Name_=\"Mine\" compGain=\"-3.0\"/>").substr (0, 70), false, "USER001", 0.0 },
        { "binary", std::string ("\x89PNG\r\n\x1a\n\0\0\0", 11), false, "USER001", 0.0 },
        { "foreign root", "<presets><preset _No_=\"1000\" _Name_=\"Mine\" compGain=\"-3.0\"/></presets>", false, "USER001", 0.0 },
        { "no presets element", "<Orvane><ui_scale scale=\"1.25\"/></Orvane>", true, "USER001", 0.0 },
        { "duplicate numbers", document ("<preset _No_=\"1000\" _Name_=\"First\" compGain=\"-1.0\"/><preset _No_=\"1000\" _Name_=\"Second\" compGain=\"-2.0\"/>"), true, "First", -1.0 },
        { "deleted first duplicate", document ("<preset _No_=\"1000\" _Name_=\"First\" _Deleted_=\"true\" compGain=\"-1.0\"/><preset _No_=\"1000\" _Name_=\"Second\" compGain=\"-2.0\"/>"), true, "Second", -2.0 },
        { "number not numeric", document ("<preset _No_=\"many\" _Name_=\"Mine\" compGain=\"-3.0\"/>"), true, "USER001", 0.0 },
        { "number out of range", document ("<preset _No_=\"99999999999\" _Name_=\"Mine\"/><preset _No_=\"-4\" _Name_=\"Mine\"/>"), true, "USER001", 0.0 },
        { "values not numeric", document ("<preset _No_=\"1000\" _Name_=\"Mine\" compGain=\"nan\"><logical compGain=\"inf\"/></preset>"), true, "Mine", 0.0 },
        { "value out of range", document ("<preset _No_=\"1000\" _Name_=\"Mine\" compGain=\"-300\"/>"), true, "Mine", -18.0 },
        { "unknown elements and attributes", document ("<junk/><preset _No_=\"1000\" _Name_=\"Mine\" other=\"1\" compGain=\"-3.0\"><child/></preset>"), true, "Mine", -3.0 },
    };

    for (const auto& c : cases)
    {
        // Each case overwrites the fixture's file and loads into its own fresh manager.
        writeFile (c.content);
        auto manager = PresetTestSet::make();
        manager->currentSlot = 2;
        EXPECT_EQ (manager->loadPresetFromFile (PresetTestSet::fileName), c.readable) << c.what;
        EXPECT_EQ (manager->slots[2].name, c.name) << c.what;
        EXPECT_EQ (manager->get (PresetTestSet::gain)->getPlainValue(), c.gain) << c.what;
        // A slot that loaded a stored preset counts as taken, so the next free user slot becomes
        // 3; otherwise 2 stays free.
        EXPECT_EQ (manager->findFreeUserSlot (PresetTestSet::fileName), c.name == "USER001" ? 2 : 3) << c.what;
        // Loading never rewrites the file, even contents it rejects.
        EXPECT_EQ (fileBytes(), c.content) << c.what;
    }
}

TEST_F (PresetFile, AHugeProductFileIsNeitherReadNorWrittenOver)
{
    writeFile (document ("<preset _No_=\"1000\" _Name_=\"Mine\"/>"));
    // Pads with zero bytes to one past ConfigFile::maxFileSize, so only the size decides the
    // outcome.
    std::filesystem::resize_file (file.getFullPathName().toStdString(), (std::uintmax_t) ConfigFile::maxFileSize + 1);

    m->currentSlot = 2;
    // Both load and store refuse, slot 2 keeps its factory name and the size stays unchanged.
    EXPECT_FALSE (m->loadPresetFromFile (PresetTestSet::fileName));
    EXPECT_EQ (m->slots[2].name, "USER001");
    EXPECT_FALSE (m->storePresetToFile (PresetTestSet::fileName));
    EXPECT_EQ (file.getSize(), ConfigFile::maxFileSize + 1);
}
