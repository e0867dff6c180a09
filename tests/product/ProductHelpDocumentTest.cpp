// The product's help document: the texts the dynamic help shows for the product editor's
// controls. The overlay finds an entry by its element name, so the form is checked as strictly as
// a reader that knows nothing but the form would need it.
#include "product/processor/VantelParamIndex.h"
#include "product/processor/VantelParameterSet.h"

#include "BinaryData.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <set>

namespace
{
// Every control of the product editor that has a text, in document order.
const char* const productHelpIds[] = {
    "compOnButton", "compMSOn", "compGainSlider", "compGainMSlider", "compGainSSlider", "compThresSlider",
    "compThresMSlider", "compThresSSlider", "compModeCombo", "compRatioSlider", "compAttackSlider",
    "compReleaseSlider", "compDryWetSlider", "compDryMixSlider", "compGR",
    "peakLimOnButton", "peakLimMSOn", "peakLimGainSlider", "peakLimGainMSlider", "peakLimGainSSlider",
    "peakLimThresholdSlider", "peakLimThresholdMSlider", "peakLimThresholdSSlider", "peakLimReleaseSlider",
    "peakLimEmphasisSlider", "peakLimBrickwallButton", "peakLimiterMultibandButton", "peakLimLookahead",
    "peakLimDryWetSlider", "peakLimDryMixSlider", "peakLimGR",
    "hfLimOnButton", "hfLimMSOn", "hfLimThresholdSlider", "hfLimThresholdMSlider", "hfLimThresholdSSlider",
    "hfLimRangeSlider", "hfLimRangeMSlider", "hfLimRangeSSlider", "hfLimTypeCombo", "hfLimFreqSlider",
    "hfLimSoloButton", "hfLimDryWetSlider", "hfLimDryMixSlider", "hfLimGR",
    "clipperOnButton", "clipperMSOn", "clipperGainSlider", "clipperGainMSlider", "clipperGainSSlider",
    "clipperThresholdSlider", "clipperThresholdMSlider", "clipperThresholdSSlider", "clipperKneeSlider",
    "clipperSeparationSlider", "clipperMode1", "clipperMode2", "clipperMode3", "clipperDryWetSlider",
    "clipperDryMixSlider", "clipperGR",
    "outputDriveSlider", "outputCeilingSlider", "pcmButton", "truePeakButton", "padButton", "bypassButton",
    "elBypassButton", "deltaButton", "overLED", "outputGR",
    "meterOnButton", "meterConfigOnButton", "levelMeter", "levelMeterScale", "loudnessMeter",
    "loudnessMeterScale", "peakValueBoxBackground", "loudnessValueBoxBackground", "peakMeterRangeCombo",
    "pcmClipThreshSlider", "tpClipThreshSlider", "ebuRangeCombo", "ebuScaleCombo", "ebuZeroSlider",
    "dragAndDropArea", "qualityCombo", "modulesButton", "channelCombo",
};

// Decodes the embedded help bytes as UTF-8 using their stored size, so no terminating zero is
// needed; the raw-text checks and the parser both start from this same string.
juce::String documentText()
{
    return juce::String::fromUTF8 (BinaryData::help_xml, BinaryData::help_xmlSize);
}

// Parses the whole text and returns its root element; a malformed document yields nullptr, which
// each test asserts against before walking the tree.
std::unique_ptr<juce::XmlElement> parsedDocument()
{
    return juce::XmlDocument::parse (documentText());
}

/** A range as the texts write it: whole numbers without decimals, and the upper end of a decibel
    range that spans both signs with its plus sign. */
juce::String rangeText (double value, bool signedPositive)
{
    // A value equal to its own rounding counts as whole: -30.0 prints as "-30", while 0.5 keeps
    // one decimal place and prints as "0.5".
    const bool whole = value == std::round (value);
    const auto number = whole ? juce::String ((int) value) : juce::String (value, 1);
    // The sign is added only to values above zero and only when asked, so a range of -20 to 20 dB
    // reads "-20" and "+20", and an upper end of exactly 0 stays "0".
    return (signedPositive && value > 0.0 ? "+" : "") + number;
}
} // namespace

TEST (ProductHelpDocumentTest, IsUtf8XmlWithItsDeclarationAndCrLfLineEnds)
{
    // The declaration must open the text byte for byte, already followed by its CRLF line end.
    const juce::String declaration ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
    const juce::String text = documentText();
    ASSERT_TRUE (text.startsWith (declaration));
    // Validity is checked on the embedded bytes themselves, not on the decoded string.
    EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (BinaryData::help_xml, BinaryData::help_xmlSize));

    int crLf = 0;
    for (int i = 0; i < BinaryData::help_xmlSize; ++i)
    {
        const char c = BinaryData::help_xml[i];
        // Each LF must have a CR right before it and each CR an LF right after it: "a\r\nb"
        // passes, while "a\nb" or "a\rb" stops the test at the index of the stray byte.
        const bool lfAfterCr = c == '\n' && i > 0 && BinaryData::help_xml[i - 1] == '\r';
        const bool crBeforeLf = c == '\r' && i + 1 < BinaryData::help_xmlSize && BinaryData::help_xml[i + 1] == '\n';
        ASSERT_TRUE ((c != '\n' || lfAfterCr) && (c != '\r' || crBeforeLf)) << "a lone line-end byte at " << i;
        // Only the LF of each pair is counted, so every CRLF adds exactly one.
        crLf += lfAfterCr ? 1 : 0;
        ASSERT_NE (c, '\t') << "tab at " << i;
    }
    // The bound is one more than the 89 entries the next test requires.
    EXPECT_GT (crLf, 89);
}

TEST (ProductHelpDocumentTest, HoldsOneEntryPerControlNameAndNoOther)
{
    const auto root = parsedDocument();
    ASSERT_NE (root, nullptr) << juce::XmlDocument (documentText()).getLastParseError();
    EXPECT_EQ (root->getTagName(), "helpResources");
    EXPECT_EQ (root->getNumAttributes(), 0);

    juce::StringArray expected, found;
    for (const auto* id : productHelpIds)
        expected.add (id);
    // Guards the table itself, so an id added to or dropped from it shows up here before the
    // comparison below.
    ASSERT_EQ (expected.size(), 89);

    std::set<juce::String> lowerCase;
    for (const auto* entry : root->getChildIterator())
    {
        found.add (entry->getTagName());
        // std::set::insert reports false for a name already present, so "compGR" beside "compgr"
        // fails here although the exact comparison would see two different tags.
        EXPECT_TRUE (lowerCase.insert (entry->getTagName().toLowerCase()).second)
            << "ids match regardless of case, so this one would shadow another: " << entry->getTagName();
    }
    // StringArray equality compares element by element, so a missing, extra, renamed or moved
    // entry fails.
    EXPECT_EQ (found, expected) << "in document order";
}

TEST (ProductHelpDocumentTest, EveryEntryHasATitleAndPlainParagraphsInOneCdataSection)
{
    const auto root = parsedDocument();
    ASSERT_NE (root, nullptr);
    const juce::String text = documentText();

    for (const auto* entry : root->getChildIterator())
    {
        const auto id = entry->getTagName();
        SCOPED_TRACE (id.toStdString());
        // The one attribute allowed is the title, which must not be blank after trimming.
        EXPECT_EQ (entry->getNumAttributes(), 1);
        EXPECT_TRUE (entry->getStringAttribute ("title").trim().isNotEmpty());

        // The start tag is followed by the CDATA section at once and the section by the end tag, so
        // no reader can mistake white space for part of the text.
        const auto start = text.indexOf ("<" + id + " ");
        // The trailing space in the search keeps "<levelMeter " from matching the start tag of
        // levelMeterScale, whose name begins the same way.
        ASSERT_GE (start, 0);
        // The first '>' after the tag name is taken as the end of the start tag, and open points
        // just past it.
        const auto open = text.indexOf (start, ">") + 1;
        // 9 is the length of "<![CDATA[", so the section must begin right at open.
        EXPECT_EQ (text.substring (open, open + 9), "<![CDATA[");
        const auto close = text.indexOf (open, "]]>");
        // The length covers "]]></" (5 characters), the name and ">" (1): for compGR that is 12
        // characters, "]]></compGR>".
        EXPECT_EQ (text.substring (close, close + 6 + id.length()), "]]></" + id + ">");
        // The search starts 9 characters in, past the opening marker itself, so only a second
        // marker before close is found.
        EXPECT_EQ (text.substring (open, close).indexOf (9, "<![CDATA["), -1) << "one section only";

        // Parsed, the CDATA content is the entry's only child, a text element.
        ASSERT_EQ (entry->getNumChildElements(), 1);
        ASSERT_TRUE (entry->getFirstChildElement()->isTextElement());
        const auto description = entry->getAllSubText();
        EXPECT_EQ (description, description.trim());
        // Tabs and angle brackets are barred from the text even inside CDATA.
        EXPECT_FALSE (description.containsAnyOf ("\t<>"));

        // Paragraphs are separated by exactly one empty line; no paragraph is broken or empty.
        juce::StringArray paragraphs;
        // Each blank line (two CRLFs in a row) becomes a \x01 and is split on; three line ends in
        // a row would leave a paragraph starting with a CRLF, which the line-break check below
        // rejects.
        paragraphs.addTokens (description.replace ("\r\n\r\n", "\x01"), "\x01", {});
        ASSERT_GE (paragraphs.size(), 1);
        for (const auto& paragraph : paragraphs)
        {
            EXPECT_TRUE (paragraph.isNotEmpty());
            // A single line break inside a paragraph is rejected too, so each paragraph is one
            // line.
            EXPECT_FALSE (paragraph.containsAnyOf ("\r\n")) << paragraph;
            EXPECT_EQ (paragraph, paragraph.trim());
            // Every paragraph, the last included, ends with a full stop.
            EXPECT_TRUE (paragraph.endsWithChar ('.')) << paragraph;
        }
    }
}

TEST (ProductHelpDocumentTest, KeepsTheHeadlinesTheControlsAreKnownBy)
{
    // Titles are compared exactly, letter case included, against the strings as written here.
    const std::pair<const char*, const char*> titles[] = {
        { "compOnButton", "Compressor on/off" },
        { "compThresMSlider", "Compressor Threshold" },
        { "compThresSSlider", "Compressor Width Threshold" },
        { "peakLimEmphasisSlider", "Peak Limiter Focus" },
        { "clipperMode3", "LF CLipper" },
        { "dragAndDropArea", "Module Drag and Drop" },
        { "qualityCombo", "Processing Quality" },
    };

    const auto root = parsedDocument();
    ASSERT_NE (root, nullptr);
    for (const auto& [id, title] : titles)
    {
        const auto* entry = root->getChildByName (id);
        ASSERT_NE (entry, nullptr) << id;
        EXPECT_EQ (entry->getStringAttribute ("title"), title) << id;
    }
}

TEST (ProductHelpDocumentTest, RangesQuotedInTheTextsAreThoseOfTheParameters)
{
    // Controls whose text quotes their parameter's range as "from <min> to <max> <unit>".
    const std::pair<const char*, int> controls[] = {
        { "compGainSlider", compGain }, { "compGainMSlider", compGain }, { "compGainSSlider", compWidthGain },
        { "compThresSlider", compThresh }, { "compThresMSlider", compThresh }, { "compThresSSlider", compWidthThresh },
        { "compAttackSlider", compAttack }, { "compReleaseSlider", compRelease }, { "compDryWetSlider", compDryWet },
        { "peakLimGainSlider", peakLimiterGain }, { "peakLimGainMSlider", peakLimiterGain },
        { "peakLimGainSSlider", peakLimiterWidthGain }, { "peakLimThresholdSlider", peakLimiterThreshold },
        { "peakLimThresholdMSlider", peakLimiterThreshold }, { "peakLimThresholdSSlider", peakLimiterWidthThreshold },
        { "peakLimEmphasisSlider", peakLimiterFocus }, { "peakLimDryWetSlider", peakLimiterDryWet },
        { "hfLimThresholdSlider", hfLimiterThreshold }, { "hfLimThresholdMSlider", hfLimiterThreshold },
        { "hfLimThresholdSSlider", hfLimiterWidthThreshold }, { "hfLimRangeSlider", hfLimiterRange },
        { "hfLimRangeMSlider", hfLimiterRange }, { "hfLimRangeSSlider", hfLimiterWidthRange },
        { "hfLimDryWetSlider", hfLimiterDryWet },
        { "clipperGainSlider", clipperGain }, { "clipperGainMSlider", clipperGain },
        { "clipperGainSSlider", clipperWidthGain }, { "clipperThresholdSlider", clipperThreshold },
        { "clipperThresholdMSlider", clipperThreshold }, { "clipperThresholdSSlider", clipperWidthThreshold },
        { "clipperKneeSlider", clipperKnee }, { "clipperDryWetSlider", clipperDryWet },
        { "outputDriveSlider", outputDrive }, { "outputCeilingSlider", outputCeilingPCM },
        { "outputCeilingSlider", outputCeilingTP }, { "pcmClipThreshSlider", outputCeilingPCM },
        { "tpClipThreshSlider", outputCeilingTP }, { "ebuZeroSlider", meterEbuZero },
    };

    // The ranges come from the parameter set itself, so a changed minimum, maximum or unit fails
    // here until the text follows.
    const auto parameters = createVantelParameterSet();
    const auto root = parsedDocument();
    ASSERT_NE (root, nullptr);

    for (const auto& [id, index] : controls)
    {
        const auto& p = *parameters->get (index);
        // The plus sign is requested only for decibel parameters with a negative minimum, and
        // rangeText adds it to the positive end alone: a -24 to 24 dB parameter must be quoted as
        // "from -24 to +24 dB"; other units never get a sign added.
        const bool bipolarDecibels = p.getUnit() == "dB" && p.getMin() < 0.0;
        const auto range = "from " + rangeText (p.getMin(), bipolarDecibels) + " to " + rangeText (p.getMax(), bipolarDecibels)
                         + " " + p.getUnit();
        const auto* entry = root->getChildByName (id);
        ASSERT_NE (entry, nullptr) << id;
        // The range may appear anywhere in the text; as outputCeilingSlider is listed twice, its
        // text must quote both the PCM and the TP ceiling ranges.
        EXPECT_TRUE (entry->getAllSubText().contains (range)) << id << " should say \"" << range << "\"";
    }
}
