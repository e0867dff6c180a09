// The configuration folder under attack, as a crash, a sync tool or a second host leaves it: a
// pipe or a link to a device in place of a file, documents nested without end, files near the
// size limit, bad slot numbers, links and read-only files. Each case uses the real files in a
// scratch home; code that could hang or exhaust memory runs in a child process.
#include "PresetTestSet.h"
#include "TempFolders.h"

#include "framework/params/ConfigFile.h"
#include "framework/params/GlobalParamList.h"
#include "framework/params/SettingsStore.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/CpuTime.h"

#include <gtest/gtest.h>


#include <algorithm>
#include <climits>
#include <fstream>
#include <functional>
#include <limits>
#include <sys/stat.h>

namespace
{
/** What a child may use before it counts as taking memory without bound. */
constexpr rlim_t childMemoryLimit = rlim_t (4) << 30;
/** Levels of the hostile documents: far beyond any stack JUCE's recursive parser could use. */
constexpr int hostileDepth = 30000;

std::string readRaw (const juce::File& file)
{
    std::ifstream in (file.getFullPathName().toStdString(), std::ios::binary);
    return std::string (std::istreambuf_iterator<char> (in), {});
}

std::string nested (int depth)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Orvane>";
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    return text + "</Orvane>\r\n";
}

mode_t modeOf (const juce::File& file)
{
    struct stat info {};
    ::lstat (file.getFullPathName().toRawUTF8(), &info);
    return info.st_mode;
}

class HostileConfigFolder : public ::testing::Test
{
protected:
    HostileConfigFolder() { SettingsStore::releaseDocument(); }
    ~HostileConfigFolder() override { SettingsStore::releaseDocument(); }

    TempConfigHome home;
    juce::File globalFile = home.makerFile ("global.conf");
    juce::File productFile = home.makerFile (PresetTestSet::fileName);

    /** Runs the check in a child with bounded memory; its result as the child reported it. */
    static void expectInChild (const std::function<bool()>& check, const char* what)
    {
        ForkedChild child ([&check] { return check() ? 0 : 1; }, childMemoryLimit);
        ASSERT_TRUE (child.started());
        const auto result = child.waitForExit();
        ASSERT_TRUE (result.has_value()) << what << ": hung, crashed or ran out of memory";
        EXPECT_EQ (*result, 0) << what;
    }
};

/** How the attacker replaces a configuration file. */
struct Replacement
{
    const char* name;
    std::function<bool (const juce::File&)> make;
    std::function<bool (const juce::File&)> stillThere;
};

const Replacement replacements[] = {
    { "a pipe",
      [] (const juce::File& f) { return ::mkfifo (f.getFullPathName().toRawUTF8(), 0644) == 0; },
      [] (const juce::File& f) { return S_ISFIFO (modeOf (f)); } },
    { "a link to /dev/zero",
      [] (const juce::File& f) { return juce::File ("/dev/zero").createSymbolicLink (f, false); },
      [] (const juce::File& f) { return f.isSymbolicLink() && f.getLinkedTarget() == juce::File ("/dev/zero"); } },
};
} // namespace

TEST_F (HostileConfigFolder, OnlyRegularFilesAreReadNeverBlockingNorWithoutBound)
{
    for (const auto& r : replacements)
    {
        SCOPED_TRACE (r.name);
        ASSERT_TRUE (home.makerFolder().createDirectory());
        ASSERT_TRUE (r.make (globalFile));
        ASSERT_TRUE (r.make (productFile));

        // A host constructs the plug-in: the global settings keep their defaults, a save is
        // refused, the settings store and the presets find nothing to read.
        expectInChild ([] {
            GlobalParamList settings;
            const bool defaults = settings.get (GlobalParamList::mouseSensitivity)->getText() == "100";
            const bool saveRefused = ! settings.save();

            SettingsStore store (PresetTestSet::fileName);
            juce::String value;
            const bool nothingRead = ! store.loadSettingsStore() && ! store.readSetting ("ui", "scale", {}, value);

            auto m = PresetTestSet::make();
            m->currentSlot = 2;
            const bool presetsRefused = ! m->loadPresetFromFile (PresetTestSet::fileName)
                                     && ! m->storePresetToFile (PresetTestSet::fileName)
                                     && m->findFreeUserSlot (PresetTestSet::fileName) == PresetTestSet::factoryCount;
            return defaults && saveRefused && nothingRead && presetsRefused;
        }, "constructing and saving");

        // What the attacker put there is not ours to replace.
        EXPECT_TRUE (r.stillThere (globalFile));
        EXPECT_TRUE (r.stillThere (productFile));
        ASSERT_TRUE (home.makerFolder().deleteRecursively());
    }
}

TEST_F (HostileConfigFolder, DeeplyNestedDocumentsAreRefusedBeforeParsing)
{
    const auto hostile = nested (hostileDepth);
    writeBytes (globalFile, hostile);
    writeBytes (productFile, hostile);

    expectInChild ([] {
        GlobalParamList settings;
        const bool defaults = settings.get (GlobalParamList::mouseSensitivity)->getText() == "100";

        SettingsStore store (PresetTestSet::fileName);
        const bool settingsRefused = ! store.loadSettingsStore()
                                  && ! store.writeSetting ("ui", "scale", "1.5");

        auto m = PresetTestSet::make();
        m->currentSlot = 2;
        const bool presetsRefused = ! m->loadPresetFromFile (PresetTestSet::fileName)
                                 && ! m->storePresetToFile (PresetTestSet::fileName)
                                 && ! m->markPresetDeleted (PresetTestSet::fileName, 2);
        return defaults && settingsRefused && presetsRefused;
    }, "reading the nested files");

    // Refused documents are left as they are, never rewritten with growing indentation.
    EXPECT_EQ (readRaw (productFile), hostile);
    EXPECT_EQ (readRaw (globalFile), hostile);
}

namespace
{
struct NestingCase
{
    const char* text;
    int limit;
    bool deeper;
};

const NestingCase nestingCases[] = {
    { "<a><b/></a>", 1, false },
    { "<a><b></b></a>", 1, true },
    { "<a><b x='/'></b></a>", 1, true },
    { "<a><b x=\"1\" /></a>", 1, false },
    { "<a><!-- <b><c> --></a>", 1, false },
    { "<a><![CDATA[<b><c>]]></a>", 1, false },
    { "<?xml version=\"1.0\"?><!DOCTYPE a [<!ELEMENT a ANY>]><a><?pi <b>?></a>", 1, false },
    { "<a x='<b>'><c y=\">\"/></a>", 1, false },
    { "<a></a><b></b><c></c>", 1, false },
    { "<a><b><c></c></b></a>", 2, true },
    { "<a><b><c></c></b></a>", 3, false },
};
} // namespace

TEST (ConfigFileNesting, OnlyElementTagsCount)
{
    for (const auto& c : nestingCases)
        EXPECT_EQ (ConfigFile::nestsDeeperThan (c.text, std::strlen (c.text), c.limit), c.deeper) << c.text;

    // Our own depth parses; one level beyond the limit does not.
    for (const int depth : { ConfigFile::maxNestingDepth - 1, ConfigFile::maxNestingDepth })
    {
        const auto text = nested (depth - 1);   // the root is one level
        EXPECT_NE (ConfigFile::parse (text.data(), text.size()), nullptr) << depth;
        const auto deeper = nested (depth);
        EXPECT_EQ (ConfigFile::parse (deeper.data(), deeper.size()) == nullptr, depth == ConfigFile::maxNestingDepth) << depth;
    }
}

TEST_F (HostileConfigFolder, RewritingNeverMakesAFileTooLargeToReadAgain)
{
    // A compact file just under what is read, holding a preset of the user's in slot 3: our
    // indented form of it would be more than any file we read (here its markup).
    std::string presets = "<preset _No_=\"1001\" _Name_=\"Keep me\" compGain=\"-7.0\"/>";
    const std::string filler = "<" + std::string (300, 'f') + "/>";
    while ((juce::int64) presets.size() < ConfigFile::maxMarkupBytes - 32 * 1024)
        presets += filler;
    const auto big = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Orvane><presets>" + presets + "</presets></Orvane>\r\n";
    writeBytes (productFile, big);

    auto m = PresetTestSet::make();
    m->currentSlot = 2;
    m->get (PresetTestSet::gain)->setPlainValue (true, 3.0);
    EXPECT_FALSE (m->storePresetToFile (PresetTestSet::fileName));
    EXPECT_TRUE (m->fileProblem.contains ("too large")) << m->fileProblem;

    // The user's presets stay readable.
    EXPECT_LE ((juce::int64) readRaw (productFile).size(), ConfigFile::maxFileSize);
    auto fresh = PresetTestSet::make();
    fresh->currentSlot = 3;
    EXPECT_TRUE (fresh->loadPresetFromFile (PresetTestSet::fileName));
    EXPECT_EQ (fresh->slots[3].name, "Keep me");
    EXPECT_EQ (fresh->get (PresetTestSet::gain)->getPlainValue(), -7.0);
}

TEST_F (HostileConfigFolder, OurOwnFilesKeepTheirSizeWhenRewritten)
{
    auto m = PresetTestSet::make();
    SettingsStore store (PresetTestSet::fileName);
    m->currentSlot = 2;
    ASSERT_TRUE (m->storePresetToFile (PresetTestSet::fileName));
    ASSERT_TRUE (store.writeSetting ("ui", "scale", "1.5"));
    const auto size = readRaw (productFile).size();

    for (int i = 0; i < 5; ++i)
    {
        ASSERT_TRUE (m->storePresetToFile (PresetTestSet::fileName));
        ASSERT_TRUE (store.writeSetting ("ui", "scale", i % 2 == 0 ? "2.0" : "1.5"));
        EXPECT_EQ (readRaw (productFile).size(), size) << i;
    }
}

namespace
{
struct SlotNumberCase
{
    int number;
    int slot;
};

// Two factory slots, three user slots: numbers 1, 2 and 1000..1002 name slots, nothing else.
const SlotNumberCase slotNumbers[] = {
    { INT_MIN, -1 }, { -1, -1 }, { 0, -1 }, { 1, 0 }, { 2, 1 }, { 3, -1 }, { 999, -1 },
    { 1000, 2 }, { 1002, 4 }, { 1003, -1 }, { INT_MAX, -1 },
};
} // namespace

TEST_F (HostileConfigFolder, SlotNumbersNoSlotCarriesAreIgnored)
{
    auto m = PresetTestSet::make();
    for (const auto& c : slotNumbers)
        EXPECT_EQ (m->getSlotForNumber (c.number), c.slot) << c.number;

    writeBytes (productFile, "<Orvane><presets><preset _No_=\"-2147483648\"/><preset _No_=\"3\"/>"
                             "<preset _No_=\"2147483647\"/><preset _No_=\"99999999999\"/></presets></Orvane>");
    EXPECT_EQ (m->findFreeUserSlot (PresetTestSet::fileName), PresetTestSet::factoryCount);
}

namespace
{
/** One writer of a configuration file: what it writes, in which file, and how to see it. */
struct Writer
{
    const char* name;
    const char* fileName;
    std::function<bool (juce::String& problem)> write;
    const char* written;   // a text the file holds after the write
};

const Writer writers[] = {
    { "preset store", PresetTestSet::fileName,
      [] (juce::String& problem) {
          auto m = PresetTestSet::make();
          m->currentSlot = 3;
          m->slots[3].name = "Stored through";
          const bool ok = m->storePresetToFile (PresetTestSet::fileName);
          problem = m->fileProblem;
          return ok;
      },
      "Stored through" },
    { "settings write", PresetTestSet::fileName,
      [] (juce::String&) { return SettingsStore (PresetTestSet::fileName).writeSetting ("ui", "scale", "1.75"); },
      "1.75" },
    { "global settings save", "global.conf",
      [] (juce::String&) {
          GlobalParamList settings;
          settings.get (GlobalParamList::mouseSensitivity)->setFromText ("150");
          return settings.save();
      },
      "150" },
};

const std::string userContent = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Orvane><mine keep=\"yes\"/></Orvane>\r\n";
} // namespace

TEST_F (HostileConfigFolder, ALinkedFileIsWrittenThroughTheLink)
{
    for (const auto& w : writers)
    {
        SCOPED_TRACE (w.name);
        SettingsStore::releaseDocument();
        const auto target = home.makerFolder().getSiblingFile ("synced").getChildFile (w.fileName);
        const auto link = home.makerFile (w.fileName);
        writeBytes (target, userContent);
        ASSERT_TRUE (home.makerFolder().createDirectory());
        ASSERT_TRUE (target.createSymbolicLink (link, true));

        juce::String problem;
        EXPECT_TRUE (w.write (problem)) << problem;
        EXPECT_TRUE (link.isSymbolicLink());
        const auto content = readRaw (target);
        EXPECT_NE (content.find (w.written), std::string::npos);
        EXPECT_NE (content.find ("keep=\"yes\""), std::string::npos);
        ASSERT_TRUE (home.makerFolder().deleteRecursively());
        ASSERT_TRUE (target.getParentDirectory().deleteRecursively());
    }
}

TEST_F (HostileConfigFolder, AReadOnlyFileIsLeftAloneAndTheWriteRefused)
{
    for (const auto& w : writers)
    {
        SCOPED_TRACE (w.name);
        SettingsStore::releaseDocument();
        const auto file = home.makerFile (w.fileName);
        writeBytes (file, userContent);
        ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), 0444), 0);

        juce::String problem;
        EXPECT_FALSE (w.write (problem));
        EXPECT_EQ (readRaw (file), userContent);
        EXPECT_EQ (modeOf (file) & 0777, 0444u);
        EXPECT_TRUE (S_ISREG (modeOf (file)));
        if (problem.isNotEmpty() || std::string (w.name) == "preset store")
        {
            EXPECT_TRUE (problem.contains ("read-only")) << problem;
        }
        ASSERT_TRUE (home.makerFolder().deleteRecursively());
    }
}

namespace
{
/** A configuration document around the given content of its root. */
std::string rootAround (const std::string& content)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Orvane>" + content + "</Orvane>\r\n";
}

std::string times (const std::string& piece, size_t count)
{
    std::string text;
    text.reserve (piece.size() * count);
    for (size_t i = 0; i < count; ++i)
        text += piece;
    return text;
}

/** count pieces of before + a running number + after: names no two pieces share. */
std::string numbered (const char* before, const char* after, size_t count)
{
    std::string text;
    for (size_t i = 0; i < count; ++i)
        text += before + std::to_string (i) + after;
    return text;
}

/** A document just below the size limit made of one piece repeated inside the root. */
std::string filledWith (const std::string& piece)
{
    const auto frame = rootAround ({}).size();
    return rootAround (times (piece, (size_t (ConfigFile::maxFileSize) - frame) / piece.size()));
}

struct HostileDocument
{
    const char* what;
    std::function<std::string()> make;
    const char* problem;   // what the refusal says; null: the document is read
};

const std::vector<HostileDocument> hostileDocuments = {
    { "800 k references in one value",
      [] { return rootAround ("<last_update_check version=\"2." + times ("&quot;", 800000) + "\"/>"); },
      "its attribute values hold too many character references" },
    { "a 16 MB value of references",
      [] { return rootAround ("<last_update_check version=\"2." + times ("&quot;", 2600000) + "\"/>"); },
      "its attribute values hold too many character references" },
    { "a value behind a comment in its tag",
      [] { return rootAround ("<a <!-- > --> b=\"2." + times ("&quot;", 800000) + "\"/>"); },
      "its attribute values hold too many character references" },
    { "800 k references in text", [] { return rootAround ("<a>" + times ("&amp;", 800000) + "</a>"); },
      "it holds more than 1 MB of text between tags" },
    { "16 MB of text", [] { return filledWith ("text "); }, "it holds more than 1 MB of text between tags" },
    { "a 16 MB value", [] { return rootAround ("<a v=\"" + std::string (16000000, 'v') + "\"/>"); },
      "it holds more than 4 MB of attribute values" },
    { "16 MB of comment", [] { return rootAround ("<!--" + std::string (16000000, 'c') + "-->"); },
      "it holds more than 4 MB of markup" },
    { "16 MB of white space in a tag", [] { return rootAround ("<a" + std::string (16000000, ' ') + "/>"); },
      "it holds more than 4 MB of markup" },
    { "16 MB of empty elements", [] { return filledWith ("<a/>"); }, "it holds more than 16384 elements" },
    { "one element with every attribute", [] { return rootAround ("<a" + times (" b=\"\"", 3000000) + "/>"); },
      "an element holds more than 1024 attributes" },
    { "attributes of many elements", [] { return filledWith ("<a b=\"1\" c=\"2\" d=\"3\" e=\"4\"/>"); },
      "it holds more than 32768 attributes" },
    { "a new attribute name each", [] { return rootAround (numbered ("<a n", "=\"\"/>", 1000000)); },
      "it uses more than 4096 different names" },
    { "a new tag name each", [] { return rootAround (numbered ("<t", "/>", 1500000)); },
      "it uses more than 4096 different names" },
    { "entities declared by a document type",
      [] { return "<?xml version=\"1.0\"?>\r\n<!DOCTYPE Orvane [<!ENTITY a \"" + times ("x", 1000) + "\">]>\r\n<Orvane><b>"
                  + times ("&a;", 1000000) + "</b></Orvane>\r\n"; },
      "it declares a document type" },
    { "binary", [] { std::string bytes (size_t (ConfigFile::maxFileSize), '\0');
                     juce::Random random (7);
                     for (auto& b : bytes) b = (char) random.nextInt (256);
                     return bytes; },
      "it is not a text file" },
};

/** Our own files, and the shape of them a hand may add to, stay readable. */
const std::vector<HostileDocument> ordinaryDocuments = {
    { "a preset file of 35 slots", [] {
          std::string presets;
          for (int slot = 0; slot < 35; ++slot)
              presets += "<preset _No_=\"" + std::to_string (slot) + "\" _Name_=\"Tom &amp; Jerry &quot;" + std::to_string (slot) + "&quot;\""
                         + numbered (" parameter", "=\"1.5 dB\"", 120) + "><logical" + numbered (" parameter", "=\"0.5\"", 120) + "/></preset>";
          return rootAround ("<presets>" + presets + "</presets><snap" + numbered (" p", "=\"1,2,3\"", 200) + "/>");
      }, nullptr },
    { "as many elements as may be", [] { return rootAround (numbered ("<e n=\"", "\"/>", size_t (ConfigFile::maxElements) - 1)); }, nullptr },
    { "a value of many references", [] { return rootAround ("<a v=\"" + times ("x&amp;", 2400) + "\"/>"); }, nullptr },
    { "as much text as may be", [] { return rootAround ("<a>" + std::string (size_t (ConfigFile::maxTextBytes) - 100, 't') + "</a>"); }, nullptr },
};
} // namespace


TEST_F (HostileConfigFolder, AnyDocumentBelowTheSizeLimitIsReadOrRefusedWithinASecond)
{
    // JUCE's parser goes over an attribute value once for each character reference in it (800 k
    // references took two minutes), moves its whole string pool for every new name, expands a
    // document type's entities without bound and is slow per element, attribute and character
    // of text: such documents are refused before it sees them.
    for (const auto* table : { &hostileDocuments, &ordinaryDocuments })
    {
        for (const auto& c : *table)
        {
            SCOPED_TRACE (c.what);
            const auto text = c.make();
            ASSERT_LE ((juce::int64) text.size(), ConfigFile::maxFileSize);
            writeBytes (productFile, text);

            // In a child first: before the limits, some of these ran for minutes or took memory
            // without bound.
            ForkedChild child ([this, &c] {
                juce::String problem;
                const auto root = ConfigFile::read (productFile, &problem);
                return c.problem == nullptr ? root != nullptr && problem.isEmpty()
                                            : root == nullptr && problem == c.problem;
            }, childMemoryLimit);
            ASSERT_TRUE (child.started());
            const auto result = child.waitForExit (30000);
            ASSERT_TRUE (result.has_value()) << "hung, crashed or ran out of memory";
            EXPECT_EQ (*result, 1) << "expected: " << (c.problem == nullptr ? "read" : c.problem);

            // The work the reading thread does, not the wall-clock time a loaded machine gives it.
            // Even processor time can be stretched there many times over for one read (one of
            // 100 ms was once measured at over a second, the machine running the whole suite):
            // the read is tried again, up to three times, until one stays within the bound. A
            // document whose read costs seconds or minutes costs them every time.
            const auto limit = cpu_time::bound (1000.0);
            auto least = std::numeric_limits<double>::infinity();

            for (int attempt = 0; attempt < 3 && least >= limit; ++attempt)
            {
                const auto start = cpu_time::threadMs();
                ConfigFile::read (productFile);
                least = std::min (least, cpu_time::threadMs() - start);
            }

            EXPECT_LT (least, limit);
        }
    }
}
