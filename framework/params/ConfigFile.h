#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

/** The full path of a file in the maker's configuration folder (the user's application-data
    folder + "/Orvane/" + name), or of the folder itself for an empty name. */
juce::String makeMakerDataPath (const juce::String& name);

/** The text format of every configuration file: UTF-8 with the default XML header, lines
    wrapped at 255 characters, "\r\n" line ends. */
const juce::XmlElement::TextFormat& configFileFormat();

/** Guards the product file while presets are written or loaded and while the settings store
    loads it. Taken after the state controller's lock and after settingsStoreLock. */
extern juce::CriticalSection presetFileLock;

/** Guards the settings store's document. Taken before presetFileLock. */
extern juce::CriticalSection settingsStoreLock;

/** Reading and writing the XML configuration files of the maker folder. */
struct ConfigFile
{
    /** Files larger than this are not read, and no document is written that would be larger: a
        real configuration file is a few hundred kilobytes, a runaway file must not take the
        host's memory, and a file we wrote must always be one we read again. */
    static constexpr juce::int64 maxFileSize = 16 * 1024 * 1024;

    /** Documents nested deeper than this are refused before they are parsed: our own files nest
        four levels (root, presets, preset, logical) and the host state block three, while JUCE's
        parser recurses once per level and would run out of stack on a hostile file. */
    static constexpr int maxNestingDepth = 32;

    /** What a document may hold before it is refused unparsed. Our own files hold a few dozen
        elements, fewer than two hundred attributes an element, a few thousand in all, a few
        hundred different names, some ten kilobytes of attribute values and a few kilobytes of
        text between tags; these bounds are far
        beyond them and keep JUCE's parser within a fraction of a second on anything below the
        size limit. JUCE keeps every tag and attribute name in its shared string pool, a sorted
        array that moves its tail for each new name; it builds an element or an attribute in
        some microseconds, text between tags one character at a time, a long value in new
        memory (slow to touch on a busy machine); and a lookup walks an element's attributes
        one by one. */
    static constexpr int maxElements = 16384;
    static constexpr int maxAttributesPerElement = 1024;
    static constexpr int maxAttributes = 32768;
    static constexpr int maxDistinctNames = 4096;
    static constexpr juce::int64 maxTextBytes = 1024 * 1024;
    static constexpr juce::int64 maxValueBytes = 4 * 1024 * 1024;
    /** Everything but attribute values: tags, names, white space, text, comments. */
    static constexpr juce::int64 maxMarkupBytes = 4 * 1024 * 1024;

    /** The work JUCE's parser may do on attribute values, counted as bytes copied. It appends a
        value piece by piece, a piece running to the next character reference, and goes over
        the whole value built so far for each piece: a value of n references costs about n
        times its length, quadratic in one long value (800 000 references took two minutes).
        This bound is some tens of milliseconds of that work; a plain 16 MB file costs 16 MB. */
    static constexpr juce::int64 maxAttributeCopyBytes = juce::int64 (1) << 32;

    /** The root tag of every configuration file. */
    static constexpr const char* rootTag = "Orvane";

    /** Reads at most maxFileSize bytes of a regular file (a link is followed to its target).
        Never blocks on a pipe or device, never reads more than the limit. False, with the data
        empty and the reason in problem (when given), for a missing file, anything that is not a
        regular file, a larger file or a failed read. */
    static bool readBytes (const juce::File& file, juce::MemoryBlock& data, juce::String* problem = nullptr);

    /** Parses UTF-8 text (a byte-order mark is skipped). Null, with the reason in problem (when
        given), when the text holds a zero byte, is not valid UTF-8, has a shape beyond the
        limits above (shapeProblem) or is not well-formed XML. */
    static std::unique_ptr<juce::XmlElement> parse (const char* text, size_t size, juce::String* problem = nullptr);

    /** Why the text must not reach JUCE's parser; empty when it may. One pass over the text:
        the nesting depth, the counts and names of elements and attributes, the text between
        tags, the cost of the attribute values, and any document type declaration (our files
        have none; JUCE expands the entities one declares without bound). */
    static juce::String shapeProblem (const char* text, size_t size);

    /** True when the text's elements nest deeper than the given depth. Comments, CDATA
        sections, processing instructions, declarations and quoted attribute values are skipped,
        so only real element tags count. */
    static bool nestsDeeperThan (const char* text, size_t size, int depth);

    /** Parses a configuration file: readBytes, then parse. Null, with the reason in problem
        (when given), when either refuses. */
    static std::unique_ptr<juce::XmlElement> read (const juce::File& file, juce::String* problem = nullptr);

    /**
        Writes the document whole with configFileFormat through a temporary file beside the
        target, which then replaces it, so the target is never left truncated. A symbolic link
        is followed and its target written, keeping the link. The target keeps its permissions.
        Refused, with the target unchanged and the reason in problem (when given): a target that
        is read-only or not a regular file, a document larger than maxFileSize or beyond the
        limits of shapeProblem (it could not be read back), and any failed step.
    */
    static bool write (const juce::XmlElement& root, const juce::File& file, juce::String* problem = nullptr);

    /** True when the file is missing or is a regular file that holds no bytes at all: such a
        file holds nothing to keep, so the product file's writers start a new document over it. */
    static bool isMissingOrEmpty (const juce::File& file);

    /** Creates the maker folder when it is missing; false when it still does not exist. */
    static bool ensureMakerFolder();

    /** True when the element's tag is the root tag, ignoring letter case. */
    static bool hasRootTag (const juce::XmlElement& element);

    /** Tags compare ignoring letter case (JUCE's own lookup asserts on such matches). */
    static bool tagMatches (const juce::XmlElement& element, const juce::String& tag);

    /** The first child element with the tag, ignoring letter case; null when there is none. */
    static juce::XmlElement* findChild (const juce::XmlElement& parent, const juce::String& tag);

    /** A boolean attribute: true when its first non-blank character is 1, t, T, y or Y. */
    static bool isTrue (const juce::String& value);
};

/**
    The lock every read-modify-write of a configuration file holds: presetFileLock inside the
    process and, across processes (two hosts, one host's sandboxed plug-in processes), an
    advisory lock on the maker folder. Held from reading the file's current content to replacing
    it, so no writer ever works from content another writer is about to replace.

    Re-entrant within the process: nested locks on one thread take the folder lock once. Waiting
    for another process is bounded; when the folder lock cannot be had, isLocked is false and the
    caller writes nothing.
*/
class ConfigFileLock
{
public:
    ConfigFileLock();
    ~ConfigFileLock();

    /** True when the caller may read, modify and write. */
    bool isLocked() const { return locked; }

    /** What the caller reports when it may not write. */
    static const char* const busyProblem;

    /** How long a writer waits for the folder lock while its holder makes no progress: a holder
        that keeps writing is at work, however long the queue before us; only one that writes
        nothing for this long is taken to be stuck. */
    static constexpr juce::uint32 stallMs = 10000;

    /** The millisecond clock that times the wait for another process: the system's, unless a
        test puts in its own to pass the stall limit without waiting for it. */
    static std::function<juce::uint32()> clock;

private:
    juce::ScopedLock processLock { presetFileLock };
    bool locked = false;

    JUCE_DECLARE_NON_COPYABLE (ConfigFileLock)
};
