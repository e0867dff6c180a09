// The local data package: export, import, deletion and showing the folder, on folders of the
// test's own, without choosers.
#include "EditorFixture.h"

#include "gui/editor/LocalData.h"
#include "gui/overlays/LocalDataActions.h"
#include "gui/overlays/SettingsOverlay.h"

#include <map>
#include <zlib.h>

namespace
{
    using Tree = std::map<juce::String, juce::String>;   // relative path -> content

    /** Every regular file below the folder with its content. */
    Tree readTree (const juce::File& folder)
    {
        // Keys are the relative paths that LocalData::collectFiles gives, so two trees compare
        // equal only when they hold the same paths with the same text, and a comparison with
        // configTree also catches extra or missing files.
        Tree tree;
        for (const auto& [file, relative] : LocalData::collectFiles (folder))
            tree[relative] = file.loadFileAsString();
        return tree;
    }

    // Existing files are replaced and other files already in the folder are left as they are.
    void writeTree (const juce::File& folder, const Tree& tree)
    {
        for (const auto& [relative, content] : tree)
        {
            const auto file = folder.getChildFile (relative);
            // Creating the parent first lets nested paths such as "Other Product/data.bin" land in
            // their subfolder, and creates the folder itself on first use.
            file.getParentDirectory().createDirectory();
            file.replaceWithText (content);
        }
    }

    // Besides the two settings files it holds a dot file and a file in a subfolder, so a round
    // trip shows that hidden files and nested folders travel too.
    const Tree configTree { { "global.conf", "<Orvane><checkForUpdate>1</checkForUpdate></Orvane>" },
                            { "QVZ Vantel.conf", "<Orvane><presets/></Orvane>" },
                            { ".hidden", "kept too" },
                            { "Other Product/data.bin", "other product's data" } };

    /** A zip of named entries; a null content makes a symbolic-link entry. */
    juce::File writeZip (const juce::File& file, const std::vector<std::pair<juce::String, const char*>>& entries,
                         const juce::File& scratch)
    {
        // The builder adds files from disk, so each entry's content is first written to a source
        // file of its own.
        juce::ZipFile::Builder builder;
        // A fresh uniquely named folder per call keeps the sources of an earlier case out of this
        // zip.
        const auto sources = scratch.getChildFile (juce::Uuid().toString());
        sources.createDirectory();
        // The counter only keeps source file names apart; the name an entry gets in the archive is
        // the given one.
        int n = 0;
        for (const auto& [name, content] : entries)
        {
            const auto source = sources.getChildFile ("source" + juce::String (n++));
            if (content == nullptr)
                sources.createSymbolicLink (source, false);   // a link at source, pointing to the folder
            else
                source.replaceWithText (content);
            // Level 0 stores the entry uncompressed. The stored name is taken as given, so it may
            // hold "..", backslashes or an absolute path, as the hostile cases need.
            builder.addFile (source, 0, name);
        }
        // FileOutputStream writes after any existing content, so the previous case.zip is deleted
        // first; otherwise each case would append to the bytes of the last one.
        file.deleteFile();
        juce::FileOutputStream out (file);
        builder.writeToStream (out, nullptr);
        return file;
    }

    /**
        Writes zip archives byte by byte, so that a test can make what no zip writer makes: a
        wrong checksum, a size that lies, zip64 records, a directory that announces fewer
        entries than it holds.
    */
    struct PackageMaker
    {
        // One archive entry. Tests may change its fields after add to make a damaged entry.
        struct Entry
        {
            // packed is what the archive holds: the data itself when stored, the raw deflate
            // stream when deflated.
            std::string name, packed;
            // 0 stores the entry, 8 deflates it.
            juce::uint16 method = 0;
            // Both describe the unpacked data, not the packed bytes, so a test that changes packed
            // or size leaves the other value true.
            juce::uint32 crc = 0, size = 0;
        };

        /** Adds a file, stored or deflated, with its true checksum and size. */
        Entry& add (const std::string& name, const std::string& data, bool deflate = false)
        {
            // The returned reference points into entries and is invalidated by the next add, since
            // push_back may reallocate; callers change it at once, as the "a size that lies" case
            // does.
            Entry e;
            e.name = name;
            e.method = deflate ? 8 : 0;
            e.packed = deflate ? deflated (data) : data;
            // zlib's crc32, started from 0, over the unpacked bytes.
            e.crc = (juce::uint32) crc32 (0, reinterpret_cast<const Bytef*> (data.data()), (uInt) data.size());
            e.size = (juce::uint32) data.size();
            entries.push_back (e);
            return entries.back();
        }

        /** The archive. zip64 adds the zip64 end records and gives the classic ones their
            "see zip64" values; announced is the count the end record gives (-1: the true one). */
        std::string build (bool zip64 = false, int announced = -1) const
        {
            // out gathers each local header with its data; the directory is built alongside and
            // appended only after the last entry.
            std::string out, directory;

            for (const auto& e : entries)
            {
                // Taken before the header is written, so the directory entry points at the
                // header's first byte.
                const auto offset = (juce::uint32) out.size();
                // The local header, in the zip standard's field order: signature, version needed,
                // flags, method, time, date, checksum, packed size, unpacked size, name length and
                // extra-field length.
                put32 (out, 0x04034b50); put16 (out, 20); put16 (out, 0x800); put16 (out, e.method);
                put16 (out, 0); put16 (out, 0x21); put32 (out, e.crc); put32 (out, (juce::uint32) e.packed.size());
                put32 (out, e.size); put16 (out, (juce::uint16) e.name.size()); put16 (out, 0);
                // Name and data follow directly, since the extra-field length is 0.
                out += e.name + e.packed;

                // The directory entry repeats method, checksum, both sizes and name, then adds
                // comment length, disk, attributes and the local header's offset. A lying size set
                // through add therefore lies in both places.
                put32 (directory, 0x02014b50); put16 (directory, 0x0314); put16 (directory, 20); put16 (directory, 0x800);
                put16 (directory, e.method); put16 (directory, 0); put16 (directory, 0x21); put32 (directory, e.crc);
                put32 (directory, (juce::uint32) e.packed.size()); put32 (directory, e.size);
                put16 (directory, (juce::uint16) e.name.size()); put16 (directory, 0); put16 (directory, 0);
                put16 (directory, 0); put16 (directory, 0); put32 (directory, 0x81a40000u); put32 (directory, offset);
                directory += e.name;
            }

            // The directory begins right after the last entry's data.
            const auto directoryOffset = out.size();
            // With three entries and announced 2, the end record claims two while the directory
            // holds three.
            const auto count = announced >= 0 ? (size_t) announced : entries.size();
            out += directory;

            // The zip64 end record comes first, then its locator pointing back to it, then the
            // classic end record.
            if (zip64)
            {
                const auto recordOffset = out.size();
                // The record size 44 counts the bytes after that field: 2 + 2 + 4 + 4 + four
                // 8-byte fields.
                put32 (out, 0x06064b50); put64 (out, 44); put16 (out, 45); put16 (out, 45); put32 (out, 0); put32 (out, 0);
                put64 (out, count); put64 (out, count); put64 (out, directory.size()); put64 (out, directoryOffset);
                // The locator gives the disk holding the record, the record's offset and a total
                // of 1 disk.
                put32 (out, 0x07064b50); put32 (out, 0); put64 (out, recordOffset); put32 (out, 1);
            }

            // For zip64 both classic counts become 0xffff, so a reader has to turn to the zip64
            // record; for 70 002 entries a plain 16-bit count would otherwise truncate to 4 466.
            const auto count16 = (juce::uint16) (zip64 ? 0xffff : count);
            // The classic end record: signature, two disk numbers, entries on this disk, total
            // entries, directory size, directory offset and comment length 0.
            put32 (out, 0x06054b50); put16 (out, 0); put16 (out, 0); put16 (out, count16); put16 (out, count16);
            put32 (out, (juce::uint32) directory.size()); put32 (out, (juce::uint32) directoryOffset); put16 (out, 0);
            return out;
        }

        // Produces a raw deflate stream, without zlib header or trailer, as zip entries carry it.
        static std::string deflated (const std::string& data)
        {
            z_stream stream {};
            // The negative window size asks zlib for the raw format; 8 is the memory level.
            deflateInit2 (&stream, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
            // deflateBound is an upper bound for the output, so a single Z_FINISH call has room to
            // finish the stream.
            std::string out (deflateBound (&stream, (uLong) data.size()), '\0');
            stream.next_in = reinterpret_cast<Bytef*> (const_cast<char*> (data.data()));
            stream.avail_in = (uInt) data.size();
            stream.next_out = reinterpret_cast<Bytef*> (out.data());
            stream.avail_out = (uInt) out.size();
            deflate (&stream, Z_FINISH);
            // Cuts the buffer back to the bytes actually produced.
            out.resize (stream.total_out);
            deflateEnd (&stream);
            return out;
        }

        // Little-endian, low byte first: put16 of 0x1234 appends 0x34, then 0x12. put32 and put64
        // build on it the same way.
        static void put16 (std::string& s, juce::uint32 v) { s += (char) (v & 0xff); s += (char) ((v >> 8) & 0xff); }
        static void put32 (std::string& s, juce::uint32 v) { put16 (s, v & 0xffff); put16 (s, v >> 16); }
        static void put64 (std::string& s, juce::uint64 v) { put32 (s, (juce::uint32) v); put32 (s, (juce::uint32) (v >> 32)); }

        // build writes the entries in the order they were added.
        std::vector<Entry> entries;
    };

    // A well-formed global.conf that passes every check, so each case fails only on the part it
    // changes. A stored copy is longer than 60 bytes, the byte one case flips.
    const std::string validGlobal = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Orvane><checkForUpdate>yes</checkForUpdate></Orvane>\r\n";

    /** A package as an export makes it, with the given product file. */
    PackageMaker packageWith (const std::string& global, const std::string& product = "<Orvane/>", bool deflate = false)
    {
        // Two entries as an export makes them; callers add more through add or change entries
        // directly.
        PackageMaker maker;
        maker.add ("global.conf", global, deflate);
        maker.add ("QVZ Vantel.conf", product, deflate);
        return maker;
    }

    // Depth 2 gives "<Orvane><a><a></a></a></Orvane>": always well-formed, so a refusal can only
    // come from the nesting depth.
    std::string nestedDocument (int depth)
    {
        std::string text = "<Orvane>";
        for (int i = 0; i < depth; ++i)
            text += "<a>";
        for (int i = 0; i < depth; ++i)
            text += "</a>";
        return text + "</Orvane>";
    }

    /** Fails every write after the first bytes: a disk that fills up half way. */
    struct FillingStream : juce::OutputStream
    {
        // Wraps a real FileOutputStream, so the bytes accepted before the failure do reach the
        // file.
        explicit FillingStream (const juce::File& f) : file (f) {}
        bool write (const void* data, size_t size) override
        {
            // A write whose bytes would take the total past 100 fails whole and writes nothing:
            // writes of 60 and then 50 bytes pass once and fail the second time, at 110.
            if (written + size > 100)
                return false;
            written += size;
            return file.write (data, size);
        }
        void flush() override { file.flush(); }
        // Counts only accepted bytes.
        juce::int64 getPosition() override { return (juce::int64) written; }
        // Seeking always fails, so a writer that goes back to patch earlier bytes meets the
        // failure too.
        bool setPosition (juce::int64) override { return false; }

        juce::FileOutputStream file;
        size_t written = 0;
    };
}

// Members are built in declaration order, so root exists before config, scratch and exported are
// derived from it.
struct LocalDataFixture : ::testing::Test
{
    TempFolder root;
    juce::File config = root.get().getChildFile ("Orvane");
    juce::File scratch = root.get().getChildFile ("scratch");
    juce::File exported = root.get().getChildFile ("package.zip");

    void SetUp() override
    {
        // scratch sits beside config under root, never inside it, so the zip sources never appear
        // in readTree (config).
        scratch.createDirectory();
        // Each test starts with config holding exactly configTree.
        writeTree (config, configTree);
    }
};

TEST_F (LocalDataFixture, ExportedPackageImportsExactlyAndKeepsThePreviousFolder)
{
    // The notice carries succeeded, title and text; the tests pin the wording the user sees.
    const auto exportNotice = LocalData::exportPackage (config, exported);
    EXPECT_TRUE (exportNotice.succeeded);
    EXPECT_EQ (exportNotice.title, "Local data export complete");
    EXPECT_EQ (exportNotice.text, "The local data package has been exported.");

    // Every file at its relative path, stored without compression.
    juce::ZipFile zip (exported);
    juce::StringArray names;
    for (int i = 0; i < zip.getNumEntries(); ++i)
        names.add (zip.getEntry (i)->filename);
    // Case-sensitive sorting puts '.' before 'O', 'Q' and then lowercase 'g', which gives the
    // order below.
    names.sort (false);
    EXPECT_EQ (names.joinIntoString (","), ".hidden,Other Product/data.bin,QVZ Vantel.conf,global.conf");

    // Change the folder, then bring the package back.
    config.getChildFile ("global.conf").replaceWithText ("<Orvane>changed</Orvane>");
    config.getChildFile ("new since.conf").replaceWithText ("new");
    // Snapshot after the edits: the backup of the coming import must equal it.
    const auto changed = readTree (config);

    const auto importNotice = LocalData::importPackage (exported, config);
    EXPECT_TRUE (importNotice.succeeded) << importNotice.text;
    EXPECT_EQ (importNotice.title, "Local data import complete");
    EXPECT_EQ (importNotice.text, "The local data package has been imported. Note that the previous local data is kept in "
                                  "the folder \"Orvane.old\" beside the config folder, from where it can be copied back.");
    // The backup is a sibling of the config folder, named after it with ".old".
    EXPECT_EQ (LocalData::backupFolderFor (config).getFileName(), config.getFileName() + ".old");
    EXPECT_EQ (readTree (config), configTree);
    EXPECT_EQ (readTree (LocalData::backupFolderFor (config)), changed);
    // A successful import leaves no temporary folder behind.
    EXPECT_FALSE (LocalData::temporaryFolderFor (config).exists());

    // A second import keeps in the backup the union of both earlier folders, newer files winning.
    config.getChildFile ("only in second.conf").replaceWithText ("second");
    config.getChildFile ("global.conf").replaceWithText ("<Orvane>second</Orvane>");
    ASSERT_TRUE (LocalData::importPackage (exported, config).succeeded);
    // The first backup already holds "new since.conf"; setting it again leaves the expectation as
    // it is.
    auto expectedBackup = changed;
    expectedBackup["only in second.conf"] = "second";
    expectedBackup["global.conf"] = "<Orvane>second</Orvane>";
    expectedBackup["new since.conf"] = "new";
    // The backup now holds the first backup's files plus the folder as it stood at the second
    // import.
    EXPECT_EQ (readTree (LocalData::backupFolderFor (config)), expectedBackup);
    EXPECT_EQ (readTree (config), configTree);
}

TEST_F (LocalDataFixture, HostileAndInvalidPackagesAreRefusedAndTheFolderIsUntouched)
{
    // Two outcomes: the unpacking step refuses the archive, or the unpacked content fails the
    // package checks.
    const auto unzipFailed = "Opening file failed";
    const auto invalid = "Invalid local data package";

    // Where a refused entry would have been written, had it been written.
    const auto outside = root.get().getChildFile ("x");
    // An absolute entry name pointing into root, outside the config folder.
    const auto absolute = root.get().getChildFile ("absolute.conf");

    // Each case pairs the entries of a zip with the title its refusal must carry.
    const struct { const char* what; std::vector<std::pair<juce::String, const char*>> entries; const char* title; } cases[] =
    {
        { "one top-level folder",   { { "Orvane/global.conf", "g" }, { "Orvane/QVZ Vantel.conf", "p" } }, invalid },
        { "without global.conf",    { { "QVZ Vantel.conf", "p" } }, invalid },
        { "global.conf a folder",   { { "global.conf/inner", "g" } }, invalid },
        { "a symbolic link",        { { "global.conf", "g" }, { "link", nullptr } }, unzipFailed },
        { "a name with ..",         { { "global.conf", "g" }, { "../x", "escaped" } }, unzipFailed },
        { "a deeper ..",            { { "global.conf", "g" }, { "sub/../../x", "escaped" } }, unzipFailed },
        { "an absolute name",       { { "global.conf", "g" }, { absolute.getFullPathName(), "escaped" } }, unzipFailed },
        { "a backslash name",       { { "global.conf", "g" }, { "..\\x", "escaped" } }, unzipFailed },
        { "no entries",             {}, invalid },
    };

    for (const auto& c : cases)
    {
        // Every case writes to the same case.zip; writeZip deletes the previous one first.
        const auto package = writeZip (root.get().getChildFile ("case.zip"), c.entries, scratch);
        const auto notice = LocalData::importPackage (package, config);

        EXPECT_FALSE (notice.succeeded) << c.what;
        EXPECT_EQ (notice.title, c.title) << c.what << ": " << notice.text;
        // A refused package must leave the config folder, the temporary and backup folders and
        // every path outside the folder exactly as before.
        EXPECT_EQ (readTree (config), configTree) << c.what;
        EXPECT_FALSE (LocalData::temporaryFolderFor (config).exists()) << c.what;
        EXPECT_FALSE (LocalData::backupFolderFor (config).exists()) << c.what;
        EXPECT_FALSE (outside.exists()) << c.what;
        EXPECT_FALSE (absolute.exists()) << c.what;
    }

    // Not a zip at all, and a file that is not there.
    const auto text = root.get().getChildFile ("notes.zip");
    text.replaceWithText ("not a zip");
    // A file that is not a zip and a file that does not exist get the same title and text.
    for (const auto& file : { text, root.get().getChildFile ("missing.zip") })
    {
        const auto notice = LocalData::importPackage (file, config);
        EXPECT_EQ (notice.title, invalid) << file.getFileName();
        EXPECT_EQ (notice.text, "The file doesn't appear to be a valid local data package. Only packages created via the "
                                "export function can be imported.");
        EXPECT_EQ (readTree (config), configTree);
    }

    // What an earlier import left in the temporary folder is not taken into the next one.
    ASSERT_TRUE (LocalData::exportPackage (config, exported).succeeded);
    // A stale file is planted where the import unpacks; config must end without it, so the import
    // clears that folder first.
    writeTree (LocalData::temporaryFolderFor (config), { { "stale.conf", "left over" } });
    ASSERT_TRUE (LocalData::importPackage (exported, config).succeeded);
    EXPECT_EQ (readTree (config), configTree);
}

TEST_F (LocalDataFixture, PackagesBeyondTheLimitsOrDamagedAreRefusedWhole)
{
    const auto unzipFailed = "Opening file failed";
    const auto invalid = "Invalid local data package";
    // 17 << 20 is 17 MB of zero bytes, 1 MB over the 16 MB read limit the notices name; deflated
    // it shrinks to very little, so the package file stays small.
    const std::string zeros (17 << 20, '\0');

    const struct
    {
        const char* what;
        std::function<std::string()> make;
        const char* title;
        const char* says;   // in the notice's text
    } cases[] =
    {
        { "257 entries", [] { auto p = packageWith (validGlobal);
                              // packageWith already holds two entries, so 255 are added to reach
                              // 257; i only numbers the names.
                              for (int i = 0; p.entries.size() < 257; ++i)
                                  p.add ("presets/" + std::to_string (i), "x");
                              return p.build(); },
          unzipFailed, "the package holds 257 entries, more than 256" },
        { "a zip64 archive of 70 002 entries", [] { auto p = packageWith (validGlobal);
                                                   // 70 002 entries are more than a 16-bit count can
                                                   // hold, so build (true) is needed to describe them.
                                                   for (int i = 0; p.entries.size() < 70002; ++i)
                                                       p.add (std::to_string (i), "");
                                                   return p.build (true); },
          unzipFailed, "zip64" },
        { "a zip64 archive of two entries", [] { return packageWith (validGlobal).build (true); }, unzipFailed, "zip64" },
        { "an entry over the read limit", [&] { auto p = packageWith (validGlobal); p.add ("big", zeros, true); return p.build(); },
          unzipFailed, "the entry \"big\" is larger than 16 MB" },
        { "a size that lies", [&] { auto p = packageWith (validGlobal); p.add ("bomb", zeros, true).size = 1000; return p.build(); },
          unzipFailed, "the entry \"bomb\" is damaged" },
        { "more than the total", [&] { auto p = packageWith (validGlobal);
                                       // Five parts of 15 MB each pass the 16 MB entry limit, yet
                                       // together unpack to 75 MB, over the 64 MB total.
                                       for (int i = 0; i < 5; ++i)
                                           p.add ("part" + std::to_string (i), zeros.substr (0, 15 << 20), true);
                                       return p.build(); },
          unzipFailed, "the package unpacks to more than 64 MB" },
        { "a flipped byte in packed global.conf", [] { auto p = packageWith (validGlobal + std::string (1000, ' '), "<Orvane/>", true);
                                                      p.entries[0].packed[p.entries[0].packed.size() / 2] ^= 0x10;
                                                      return p.build(); },
          unzipFailed, "the entry \"global.conf\" is damaged" },
        { "a flipped byte in stored global.conf", [] { auto p = packageWith (validGlobal); p.entries[0].packed[60] ^= 0x01; return p.build(); },
          unzipFailed, "the entry \"global.conf\" is damaged" },
        { "a directory announcing fewer entries", [] { auto p = packageWith (validGlobal); p.add ("more", "m"); return p.build (false, 2); },
          unzipFailed, "damaged" },
        { "global.conf not well-formed", [] { return packageWith ("<Orvane><a></Orvane>").build(); },
          invalid, "The file global.conf of the package cannot be read: it is not well-formed XML" },
        { "global.conf binary", [] { return packageWith (std::string ("\x00\xff\x10<Orvane/>", 12)).build(); },
          invalid, "The file global.conf of the package cannot be read: it is not a text file" },
        { "global.conf nested 100 000 levels", [] { return packageWith (nestedDocument (100000)).build(); },
          invalid, "The file global.conf of the package cannot be read: its elements nest deeper than 32 levels" },
        { "global.conf of 20 MB", [] { return packageWith (std::string (20 << 20, ' ') + validGlobal, "<Orvane/>", true).build(); },
          unzipFailed, "the entry \"global.conf\" is larger than 16 MB" },
        { "global.conf of another program", [] { return packageWith ("<settings/>").build(); },
          invalid, "The file global.conf of the package cannot be read: it is no settings file" },
        { "a product file of 800 k references", [] { std::string quotes;
                                                    // 800 000 references make 4.8 MB of text, under the
                                                    // 16 MB limit, so only the reference count can
                                                    // refuse it.
                                                    for (int i = 0; i < 800000; ++i)
                                                        quotes += "&quot;";
                                                    return packageWith (validGlobal, "<Orvane><a v=\"" + quotes + "\"/></Orvane>").build(); },
          invalid, "The file QVZ Vantel.conf of the package cannot be read: its attribute values hold too many character references" },
    };

    for (const auto& c : cases)
    {
        // The same path serves every case; replaceWithData overwrites it.
        const auto package = root.get().getChildFile ("case.zip");
        {
            // The block frees the multi-megabyte bytes before the import runs.
            const auto bytes = c.make();
            ASSERT_TRUE (package.replaceWithData (bytes.data(), bytes.size())) << c.what;
        }

        // The third argument names the product file the package is checked for.
        const auto notice = LocalData::importPackage (package, config, "QVZ Vantel.conf");

        EXPECT_FALSE (notice.succeeded) << c.what;
        EXPECT_EQ (notice.title, c.title) << c.what << ": " << notice.text;
        // contains pins only the part of the text that names the reason.
        EXPECT_TRUE (notice.text.contains (c.says)) << c.what << ": " << notice.text;
        EXPECT_EQ (readTree (config), configTree) << c.what;
        EXPECT_FALSE (LocalData::temporaryFolderFor (config).exists()) << c.what;
        EXPECT_FALSE (LocalData::backupFolderFor (config).exists()) << c.what;
    }

    // Within the limits, deflated entries of any writer import.
    const auto package = root.get().getChildFile ("deflated.zip");
    // Deflated by PackageMaker rather than JUCE's builder, so the import is shown to read another
    // writer's deflate entries.
    const auto bytes = packageWith (validGlobal, "<Orvane><presets/></Orvane>", true).build();
    ASSERT_TRUE (package.replaceWithData (bytes.data(), bytes.size()));
    const auto notice = LocalData::importPackage (package, config, "QVZ Vantel.conf");
    EXPECT_TRUE (notice.succeeded) << notice.text;
    // readTree compares the whole folder, so the files of configTree missing from the package must
    // no longer be in config.
    EXPECT_EQ (readTree (config), (Tree { { "global.conf", validGlobal }, { "QVZ Vantel.conf", "<Orvane><presets/></Orvane>" } }));
}

TEST_F (LocalDataFixture, ALinkedFolderIsImportedIntoItsTarget)
{
    // The user keeps the folder elsewhere (a synced drive) and links it into place.
    const auto target = root.get().getChildFile ("synced/Orvane");
    // The real folder moves under synced, and config becomes a link to it.
    ASSERT_TRUE (target.getParentDirectory().createDirectory());
    ASSERT_TRUE (config.moveFileTo (target));
    // Creates a link at config that points to target.
    ASSERT_TRUE (target.createSymbolicLink (config, false));

    ASSERT_TRUE (LocalData::exportPackage (config, exported).succeeded);
    target.getChildFile ("global.conf").replaceWithText ("<Orvane>mine</Orvane>");
    const auto mine = readTree (target);

    // The import goes through the linked path, as the product would reach it.
    const auto notice = LocalData::importPackage (exported, config, "QVZ Vantel.conf");
    EXPECT_TRUE (notice.succeeded) << notice.text;

    // The link stays a link; only the contents of the folder it points to are replaced.
    EXPECT_TRUE (config.isSymbolicLink());
    EXPECT_EQ (config.getLinkedTarget(), target);
    EXPECT_EQ (readTree (target), configTree);
    EXPECT_EQ (readTree (LocalData::backupFolderFor (config)), mine);
    // Checked beside the target, where a temporary folder for the linked folder would sit.
    EXPECT_FALSE (LocalData::temporaryFolderFor (target).exists());
}

TEST_F (LocalDataFixture, ImportFailingHalfWayLeavesTheOldData)
{
    ASSERT_TRUE (LocalData::exportPackage (config, exported).succeeded);
    config.getChildFile ("global.conf").replaceWithText ("<Orvane>mine</Orvane>");
    const auto mine = readTree (config);

    // The backup cannot be written: a file stands where its folder must go.
    LocalData::backupFolderFor (config).replaceWithText ("in the way");
    const auto notice = LocalData::importPackage (exported, config);

    EXPECT_FALSE (notice.succeeded);
    EXPECT_EQ (notice.title, "Local data import failed");
    // Only the closing sentence is pinned; the text before it may vary with the failure.
    EXPECT_TRUE (notice.text.endsWith ("The previous local data is unchanged.")) << notice.text;
    EXPECT_EQ (readTree (config), mine);
    EXPECT_FALSE (LocalData::temporaryFolderFor (config).exists());
}

TEST_F (LocalDataFixture, ExportReplacesAnExistingFileAndAFailedOneKeepsIt)
{
    // An older file stands at the chosen path; the export must replace it, leaving just
    // configTree's four entries.
    exported.replaceWithText ("an older package");
    ASSERT_TRUE (LocalData::exportPackage (config, exported).succeeded);
    EXPECT_EQ (juce::ZipFile (exported).getNumEntries(), (int) configTree.size());

    const auto before = exported.loadFileAsString();
    // The third argument makes the output stream; this one fails after 100 bytes, in the middle of
    // writing the package.
    const auto notice = LocalData::exportPackage (config, exported, [] (const juce::File& f)
    {
        return std::make_unique<FillingStream> (f);
    });
    EXPECT_FALSE (notice.succeeded);
    EXPECT_EQ (notice.title, "Local data export failed");
    EXPECT_TRUE (notice.text.endsWith ("The chosen file was not changed.")) << notice.text;
    // A failed export leaves the chosen file byte for byte as it was.
    EXPECT_EQ (exported.loadFileAsString(), before);

    // Nothing of the failed attempt is left beside the chosen file.
    EXPECT_EQ (root.get().findChildFiles (juce::File::findFiles, false, "*", juce::File::FollowSymlinks::no).size(), 1);
}

TEST_F (LocalDataFixture, DeletionAsksTwiceAndExportThenFindsNothing)
{
    // Every hook the actions use is replaced by one that answers at once, so each step can be
    // checked right after its call, except the import.
    juce::Component owner;
    LocalDataActions actions (owner);
    actions.configFolder = config;
    std::vector<LocalData::Notice> notices;
    int choosers = 0;
    std::vector<juce::String> questions;
    actions.showNotice = [&] (const LocalData::Notice& n) { notices.push_back (n); };
    actions.chooseFile = [&] (bool forSaving, std::function<void (const juce::File&)> chosen)
    {
        ++choosers;
        // Saving and opening get the same file, so the later import reads what this export wrote.
        chosen (forSaving ? exported : exported);
    };
    // Records each question and always answers yes, which lets the deletion pass both questions.
    actions.ask = [&] (const juce::String& title, const juce::String& text, const juce::String&, std::function<void (bool)> answer)
    {
        questions.push_back (title + ": " + text);
        answer (true);
    };

    actions.exportLocalDataPackage();
    ASSERT_EQ (notices.size(), 1u);
    EXPECT_EQ (notices.back().title, "Local data export complete");

    actions.deleteLocalData();
    ASSERT_EQ (questions.size(), 2u);
    // The first question is built from the user's full name.
    EXPECT_EQ (questions[0], "Deletion of local data: " + LocalDataActions::deletionQuestion (LocalDataActions::fullUserName()));
    EXPECT_TRUE (questions[0].endsWith ("\".\n\nDo you really want to proceed?"));
    EXPECT_EQ (questions[1], "Confirm deletion of local data: You are absolutely sure?");
    ASSERT_EQ (notices.size(), 2u);
    EXPECT_EQ (notices.back().title, "Local data deleted");
    EXPECT_EQ (notices.back().text, "Local data has been deleted.");
    // The deletion notice is not attached to a dialog.
    EXPECT_FALSE (notices.back().belongsToDialog);
    EXPECT_FALSE (config.exists());

    // After the deletion: export says so before any chooser.
    choosers = 0;
    actions.exportLocalDataPackage();
    // The missing folder is reported before any chooser opens.
    EXPECT_EQ (choosers, 0);
    ASSERT_EQ (notices.size(), 3u);
    EXPECT_EQ (notices.back().title, "Can't find local data");
    EXPECT_EQ (notices.back().text, "Error: Invalid local data structure.");

    // The package exported before the deletion brings everything back, off the message thread.
    actions.importLocalDataPackage();
    // The import runs off the message thread: it is either still running or has already reported.
    EXPECT_TRUE (actions.isImporting() || notices.size() == 4u);
    // Messages are pumped until the fourth notice arrives.
    ASSERT_TRUE (pumpUntil ([&] { return notices.size() == 4u; }));
    EXPECT_FALSE (actions.isImporting());
    EXPECT_EQ (notices.back().title, "Local data import complete");
    EXPECT_EQ (readTree (config), configTree);
}

TEST_F (LocalDataFixture, CancelledQuestionsDeleteNothing)
{
    juce::Component owner;
    LocalDataActions actions (owner);
    actions.configFolder = config;
    int notices = 0;
    actions.showNotice = [&] (const LocalData::Notice&) { ++notices; };

    // With no to the first question only one is asked; with yes and then no, two are asked, and in
    // neither round is anything deleted.
    for (const bool firstAnswer : { false, true })
    {
        int asked = 0;
        actions.ask = [&] (const juce::String&, const juce::String&, const juce::String&, std::function<void (bool)> answer)
        {
            // Only the first question gets firstAnswer; every later one gets no.
            answer (++asked == 1 ? firstAnswer : false);
        };
        actions.deleteLocalData();
        EXPECT_EQ (asked, firstAnswer ? 2 : 1);
    }

    // A cancelled deletion shows no notice at all.
    EXPECT_EQ (notices, 0);
    EXPECT_EQ (readTree (config), configTree);
}

TEST_F (EditorFixture, SettingsDialogButtonsRunThePackageOperations)
{
    openEditor();
    editor->buttonClicked (&editor->settingsButton);
    // The settings button opens a SettingsOverlay as the editor's dialog.
    auto* settings = dynamic_cast<SettingsOverlay*> (editor->dialogOverlay);
    ASSERT_NE (settings, nullptr);

    // The dialog's operations work on the maker folder of the temporary home.
    EXPECT_EQ (settings->localData.configFolder, home.makerFolder());
    // The package lives outside the maker folder, so deleting that folder does not take the
    // package with it.
    TempFolder elsewhere;
    const auto package = elsewhere.get().getChildFile ("package.zip");
    juce::StringArray notices;
    settings->localData.showNotice = [&] (const LocalData::Notice& n) { notices.add (n.title); };
    settings->localData.chooseFile = [&] (bool, std::function<void (const juce::File&)> chosen) { chosen (package); };
    settings->localData.ask = [] (const juce::String&, const juce::String&, const juce::String&, std::function<void (bool)> answer) { answer (true); };

    // Saving writes global.conf, so the export has a settings file to pack.
    product->globalSettings.save();
    ASSERT_TRUE (home.makerFile ("global.conf").existsAsFile());
    const auto before = readTree (home.makerFolder());

    // Export, delete and import run in this order; the import finishes off the message thread,
    // hence the pumping until three notices have arrived.
    settings->buttonClicked (&settings->exportButton);
    settings->buttonClicked (&settings->deleteLocalDataButton);
    EXPECT_FALSE (home.makerFolder().exists());
    settings->buttonClicked (&settings->importButton);
    ASSERT_TRUE (pumpUntil ([&] { return notices.size() == 3; }));

    EXPECT_EQ (notices.joinIntoString ("|"), "Local data export complete|Local data deleted|Local data import complete");
    // The folder after the import must equal its state before the export.
    EXPECT_EQ (readTree (home.makerFolder()), before);
}

TEST (LocalDataChooser, StartsInTheUsersFolderWhereItIsAFolderElseAtHome)
{
    // What the user's home holds, and where a chooser for the desktop or the documents starts.
    const struct
    {
        const char* what;
        std::function<void (const juce::File& home)> make;
        // An empty string stands for the home itself, since getChildFile ("") returns the folder
        // it is called on.
        const char* desktopStart;     // relative to the home; "" is the home itself
        const char* documentsStart;
    } cases[] =
    {
        { "neither folder", [] (const juce::File&) {}, "", "" },
        { "both folders", [] (const juce::File& h) { h.getChildFile ("Desktop").createDirectory(); h.getChildFile ("Documents").createDirectory(); },
          "Desktop", "Documents" },
        { "files, not folders, of those names",
          [] (const juce::File& h) { h.getChildFile ("Desktop").replaceWithText ("x"); h.getChildFile ("Documents").replaceWithText ("x"); }, "", "" },
        { "the desktop folder named elsewhere by the user's folder list",
          [] (const juce::File& h)
          {
              // The user folder list follows the XDG user-dirs format and names a desktop folder
              // other than "Desktop".
              h.getChildFile ("Schreibtisch").createDirectory();
              h.getChildFile (".config").createDirectory();
              h.getChildFile (".config/user-dirs.dirs").replaceWithText ("XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
          }, "Schreibtisch", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // TempConfigHome points the home directory at a temporary folder for this case only.
        const TempConfigHome home;
        const auto homeFolder = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
        // The home lies two levels above the maker folder.
        ASSERT_EQ (homeFolder, home.makerFolder().getParentDirectory().getParentDirectory());
        c.make (homeFolder);

        // Builds the full path each start folder must have for this case.
        const auto expected = [&] (const char* start) { return homeFolder.getChildFile (start).getFullPathName(); };
        EXPECT_EQ (LocalDataActions::chooserStartFolder (juce::File::userDesktopDirectory).getFullPathName(), expected (c.desktopStart));
        EXPECT_EQ (LocalDataActions::chooserStartFolder (juce::File::userDocumentsDirectory).getFullPathName(), expected (c.documentsStart));
    }
}
