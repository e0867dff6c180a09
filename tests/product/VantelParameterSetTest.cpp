#include "product/processor/VantelParameterSet.h"
#include "product/processor/VantelParameterTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
using vantelParameters::Kind;

/** The class a kind is built as, by its type name. */
const char* typeNameOf (Kind kind)
{
    switch (kind)
    {
        case Kind::linear:    return "Parameter";
        case Kind::boolean:   return "BooleanParameter";
        case Kind::discrete:  return "DiscreteParameter";
        case Kind::decibel:   return "DecibelParameter";
        case Kind::ratio:     return "RatioParameter";
        case Kind::logTime:   return "LogTimeParameter";
        case Kind::frequency: return "FrequencyParameter";
    }
    return "";
}

/** The items of a switch or a list of choices; empty for a numbered or continuous parameter. */
juce::StringArray itemsOf (const vantelParameters::Row& row)
{
    return hasItems (row) ? juce::StringArray::fromTokens (row.texts, "|", "") : juce::StringArray();
}
} // namespace

TEST (VantelParameterTable, RowsAreWhole)
{
    // The product's count of parameters; each row in its place.
    ASSERT_EQ (std::size (vantelParameters::table), (size_t) 81);
    std::set<std::string> names, displayNames;

    for (int i = 0; i < numVantelParams; ++i)
    {
        const auto& row = vantelParameters::table[i];
        SCOPED_TRACE (row.name);
        EXPECT_EQ (row.index, i);
        // Presets and files find a parameter by its name, hosts by its display name.
        EXPECT_TRUE (names.insert (row.name).second) << "name used twice";
        EXPECT_TRUE (displayNames.insert (row.displayName).second) << "display name used twice";
        EXPECT_LT (row.minimum, row.maximum);
        EXPECT_GE (row.defaultValue, row.minimum);
        EXPECT_LE (row.defaultValue, row.maximum);

        // An item list names every step of the range.
        if (const auto items = itemsOf (row); ! items.isEmpty())
        {
            EXPECT_EQ (items.size(), (int) (row.maximum - row.minimum) + 1);
        }
    }
}

TEST (VantelParameterSet, HoldsTheParametersOfTheTable)
{
    const auto manager = createVantelParameterSet();
    ASSERT_EQ (manager->size(), numVantelParams);

    for (const auto& row : vantelParameters::table)
    {
        SCOPED_TRACE (row.name);
        const auto* p = manager->get (row.index);

        EXPECT_EQ (p->getName(), row.name);
        EXPECT_FALSE (p->hasShortName());
        EXPECT_EQ (p->getId(), row.displayName);
        EXPECT_EQ (p->getTypeName(), typeNameOf (row.kind));
        EXPECT_EQ (p->getMin(), row.minimum);
        EXPECT_EQ (p->getMax(), row.maximum);
        EXPECT_EQ (p->getInitialDefault(), row.defaultValue);
        // The classes that bring their own unit, decimals, flags or texts must agree with the row.
        EXPECT_EQ (p->getUnit(), row.unit);
        EXPECT_EQ (p->getSpecialTexts().joinIntoString ("|"), row.texts);
        EXPECT_EQ (p->getDecimals(), row.decimals);
        EXPECT_EQ (p->getFlags(), row.flags);

        // A stepped parameter shows its default as the item at that place.
        if (const auto items = itemsOf (row); ! items.isEmpty())
        {
            EXPECT_EQ (p->valueToText (row.defaultValue), items[(int) (row.defaultValue - row.minimum)]);
        }
    }

    EXPECT_EQ (manager->get (numVantelParams)->getName(), "invalid");
    EXPECT_EQ (manager->get (-1)->getName(), "invalid");
}

TEST (VantelParameterSet, SpecialTextsShowAndParse)
{
    const auto manager = createVantelParameterSet();

    for (int index : { compDryMix, peakLimiterDryMix, hfLimiterDryMix, clipperDryMix })
    {
        const auto* p = manager->get (index);
        EXPECT_EQ (p->valueToText (-60.0), "off");
        double v = 0.0;
        EXPECT_TRUE (p->textToValue ("OFF", v));
        EXPECT_EQ (v, -60.0);
    }

    const auto* release = manager->get (peakLimiterRelease);
    EXPECT_EQ (release->valueToText (1.0), "Fast");
    EXPECT_EQ (release->valueToText (2000.0), "2000");
    double v = 0.0;
    EXPECT_TRUE (release->textToValue ("Fast", v));
    EXPECT_EQ (v, 1.0);

    EXPECT_TRUE (manager->get (meterPeakBoxMode)->textToValue ("TRUE PEAK MAX", v));
    EXPECT_EQ (v, 3.0);

    // Orders beyond the table are kept as they are (they act as ordering 0).
    auto* order = manager->get (moduleOrder);
    EXPECT_TRUE (order->setFromText ("119"));
    EXPECT_EQ (order->getIntValue(), 119);
    EXPECT_EQ (order->getText(), "119");
}

TEST (VantelParameterSet, SnapPoints)
{
    const auto manager = createVantelParameterSet();

    // Lists given by the set are installed by the processor; the manager alone holds the
    // default points of every continuous parameter and none for stepped ones.
    EXPECT_TRUE (manager->get (compEnabled)->getSnapPoints().isEmpty());
    EXPECT_TRUE (manager->get (compMode)->getSnapPoints().isEmpty());
    EXPECT_FALSE (manager->get (peakLimiterWidthThreshold)->getSnapPoints().isEmpty());
    EXPECT_FALSE (manager->get (meterEbuZero)->getSnapPoints().isEmpty());

    EXPECT_EQ (getVantelSnapPointList (peakLimiterWidthThreshold), nullptr);
    EXPECT_EQ (getVantelSnapPointList (meterEbuZero), nullptr);
    EXPECT_EQ (getVantelSnapPointList (compMode), nullptr);
    EXPECT_STREQ (getVantelSnapPointList (compGain), ":::1.0");
    EXPECT_STREQ (getVantelSnapPointList (clipperSeparation), ":::5.0");
    EXPECT_EQ (getVantelSnapPointList (numVantelParams), nullptr);

    int lists = 0;

    for (int i = 0; i < numVantelParams; ++i)
        lists += getVantelSnapPointList (i) != nullptr ? 1 : 0;

    EXPECT_EQ (lists, 34);

    struct ListCase { int index; int count; double first, last; };
    const ListCase cases[] = {
        { compRatio,           15, 1.1,    10.0 },
        { compAttack,          26, 1.0,    500.0 },
        { compRelease,         26, 50.0,   2000.0 },   // the minimum ahead of the list
        { peakLimiterRelease,  27, 1.0,    2000.0 },   // the maximum appended
        { hfLimiterFrequency,  26, 1500.0, 18000.0 },
    };

    for (const auto& c : cases)
    {
        auto* p = manager->get (c.index);
        p->setSnapPointsFromText (getVantelSnapPointList (c.index));
        const auto& points = p->getSnapPoints();
        ASSERT_EQ (points.size(), c.count) << p->getName();
        EXPECT_DOUBLE_EQ (points.getFirst(), c.first);
        EXPECT_DOUBLE_EQ (points.getLast(), c.last);
    }
}
