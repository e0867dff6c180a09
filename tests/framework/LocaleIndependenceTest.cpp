// Texts and numbers do not follow the host's locale: under a comma-decimal locale the model still
// writes "1.3" and reads it back.
#include "CommaLocale.h"
#include "PresetTestSet.h"

#include "framework/params/ConfigFile.h"
#include "framework/params/DecibelParameter.h"
#include "framework/params/SettingsStore.h"
#include "framework/params/NumberText.h"
#include "framework/params/TimeParameter.h"

#include <gtest/gtest.h>

namespace
{
// Runs the same expectations under whatever locale is active, so the two tests below differ only
// in the locale around this call.
void expectPointTexts()
{
    EXPECT_EQ (NumberText::fixed (1.25, 1), "1.2");   // an exact half rounds to even, as printf does
    EXPECT_EQ (NumberText::fixed (-0.5, 2), "-0.50");
    EXPECT_EQ (NumberText::raw (2.0), "2.0");
    EXPECT_EQ (NumberText::raw (0.1), "0.1");
    EXPECT_EQ (NumberText::raw (-17.5), "-17.5");
    // Large and small raw values switch to exponent form but keep every significant digit, so
    // 87654321 is written as "8.7654321e+07" and the next check reads back exactly the same
    // double.
    EXPECT_EQ (NumberText::raw (1.0e7), "1e+07");
    EXPECT_EQ (NumberText::raw (1.0e-6), "1e-06");
    EXPECT_EQ (NumberText::raw (87654321.0), "8.7654321e+07");
    EXPECT_EQ (NumberText::readRaw ("8.7654321e+07"), 87654321.0);
    EXPECT_EQ (NumberText::readRaw ("0.1"), 0.1);
    EXPECT_EQ (NumberText::readRaw ("0,1"), 0.0);      // the raw form has no comma: "0" is read
    EXPECT_EQ (NumberText::readRaw ("junk"), 0.0);
    EXPECT_EQ (NumberText::readRaw ("0x10"), 0.0);     // the raw form is decimal only

    DecibelParameter gain ("gain", {}, "dB", 1, {}, -18.0, 18.0, 0.0, 0);
    // The parameter rounds by its own rule before formatting, so 1.25 shows as "1.3" here while
    // NumberText::fixed gives "1.2" for the same value.
    EXPECT_EQ (gain.valueToText (1.25), "1.3");
    EXPECT_EQ (gain.valueToTextWithUnit (-0.2), "-0.2 dB");
    EXPECT_TRUE (gain.setFromText ("1.3"));
    EXPECT_DOUBLE_EQ (gain.getPlainValue(), 1.3);
    // Unlike readRaw, parameter text entry accepts a comma as the decimal separator.
    EXPECT_TRUE (gain.setFromText ("-2,5"));
    EXPECT_DOUBLE_EQ (gain.getPlainValue(), -2.5);

    TimeParameter time ("time", {}, "ms", 2, {}, 0.01, 5000.0, 10.0, 0);
    // 1500 ms is shown in seconds, and "1.5 s" parses back to 1500 in milliseconds.
    EXPECT_EQ (time.valueToTextWithUnit (1500.0), "1.5 sec");
    double out = 0.0;
    EXPECT_TRUE (time.textToValue ("1.5 s", out));
    EXPECT_EQ (out, 1500.0);
}
} // namespace

TEST (LocaleIndependence, NumberTextsInTheCLocale)
{
    expectPointTexts();
}

TEST (LocaleIndependence, NumberTextsUnderACommaDecimalLocale)
{
    // When no comma-decimal locale can be installed the test is skipped, since running it in the C
    // locale would only repeat the first test.
    CommaLocale comma;

    if (! comma.isActive())
        GTEST_SKIP() << "no comma-decimal locale could be installed on this machine";

    // The locale is really active: the C library would now print "1,3".
    char buffer[16];
    // Proves that the C library really formats with a comma; without it, the checks below could
    // pass only because the locale never changed.
    std::snprintf (buffer, sizeof (buffer), "%.1f", 1.3);
    ASSERT_STREQ (buffer, "1,3");

    expectPointTexts();
}

TEST (LocaleIndependence, FilesUnderACommaDecimalLocale)
{
    // Declared before the locale, so it is destroyed after it; it also supplies makerFile, through
    // which the written file is read back below.
    TempConfigHome home;
    CommaLocale comma;

    if (! comma.isActive())
        GTEST_SKIP() << "no comma-decimal locale could be installed on this machine";

    auto manager = PresetTestSet::make();
    manager->get (PresetTestSet::gain)->setPlainValue (true, -2.5);
    manager->get (PresetTestSet::ratio)->setPlainValue (true, 1.3);
    manager->get (PresetTestSet::attack)->setPlainValue (true, 4.5);
    // The fresh manager is set to the same slot, 2, before loading, so the load reads what this
    // store wrote.
    manager->currentSlot = 2;
    ASSERT_TRUE (manager->storePresetToFile (PresetTestSet::fileName));

    SettingsStore::releaseDocument();
    SettingsStore store (PresetTestSet::fileName);
    // Snap points are changed after storing; the file must then hold them as
    // "-1.0,-0.5,0.0,0.5,1.0", with points inside numbers and commas only between them.
    manager->get (PresetTestSet::gain)->setSnapPointsFromText (":-1:1:0.5L");
    ASSERT_TRUE (store.restoreSnapPoints (*manager));

    const auto text = home.makerFile (PresetTestSet::fileName).loadFileAsString();
    // The file text itself is checked, so a comma written as decimal separator fails here even if
    // reading it back happened to work.
    EXPECT_TRUE (text.contains ("compGain=\"-2.5\" compRatio=\"1.3\"")) << text;
    EXPECT_TRUE (text.contains ("compAttack=\"4.5\"")) << text;
    EXPECT_TRUE (text.contains ("<logical compGain=\"-2.5\" compRatio=\"1.3\"")) << text;
    EXPECT_TRUE (text.contains ("compGain=\"-1.0,-0.5,0.0,0.5,1.0\"")) << text;

    auto fresh = PresetTestSet::make();
    fresh->currentSlot = 2;
    ASSERT_TRUE (fresh->loadPresetFromFile (PresetTestSet::fileName));
    // Exact equality: the values must come back unchanged, not merely close.
    EXPECT_EQ (fresh->get (PresetTestSet::gain)->getPlainValue(), -2.5);
    EXPECT_EQ (fresh->get (PresetTestSet::ratio)->getPlainValue(), 1.3);
    EXPECT_EQ (fresh->get (PresetTestSet::attack)->getPlainValue(), 4.5);
    SettingsStore::releaseDocument();
}
