// Texts and numbers do not follow the host's locale: under a comma-decimal locale the model still
// writes "1.3" and reads it back.
#include "CommaLocale.h"

#include "framework/params/DecibelParameter.h"
#include "framework/params/NumberText.h"
#include "framework/params/TimeParameter.h"

#include <gtest/gtest.h>

namespace
{
void expectPointTexts()
{
    EXPECT_EQ (NumberText::fixed (1.25, 1), "1.2");   // an exact half rounds to even, as printf does
    EXPECT_EQ (NumberText::fixed (-0.5, 2), "-0.50");
    EXPECT_EQ (NumberText::raw (2.0), "2.0");
    EXPECT_EQ (NumberText::raw (0.1), "0.1");
    EXPECT_EQ (NumberText::raw (-17.5), "-17.5");
    EXPECT_EQ (NumberText::raw (1.0e7), "1e+07");
    EXPECT_EQ (NumberText::raw (1.0e-6), "1e-06");
    EXPECT_EQ (NumberText::raw (87654321.0), "8.7654321e+07");
    EXPECT_EQ (NumberText::readRaw ("8.7654321e+07"), 87654321.0);
    EXPECT_EQ (NumberText::readRaw ("0.1"), 0.1);
    EXPECT_EQ (NumberText::readRaw ("0,1"), 0.0);      // the raw form has no comma: "0" is read
    EXPECT_EQ (NumberText::readRaw ("junk"), 0.0);

    DecibelParameter gain ("gain", {}, "dB", 1, {}, -18.0, 18.0, 0.0, 0);
    EXPECT_EQ (gain.valueToText (1.25), "1.3");
    EXPECT_EQ (gain.valueToTextWithUnit (-0.2), "-0.2 dB");
    EXPECT_TRUE (gain.setFromText ("1.3"));
    EXPECT_DOUBLE_EQ (gain.getPlainValue(), 1.3);
    EXPECT_TRUE (gain.setFromText ("-2,5"));
    EXPECT_DOUBLE_EQ (gain.getPlainValue(), -2.5);

    TimeParameter time ("time", {}, "ms", 2, {}, 0.01, 5000.0, 10.0, 0);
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
    CommaLocale comma;

    if (! comma.isActive())
        GTEST_SKIP() << "no comma-decimal locale could be installed on this machine";

    // The locale is really active: the C library would now print "1,3".
    char buffer[16];
    std::snprintf (buffer, sizeof (buffer), "%.1f", 1.3);
    ASSERT_STREQ (buffer, "1,3");

    expectPointTexts();
}
