/*
 * Checks how processor instances get and keep their names: derived names are numbered per product
 * and reuse the lowest free number, typed names are resolved against other live instances, reads
 * stay whole while another thread renames, and the product's release hook waits for the last
 * instance. Each test starts with the fixture's one instance, already named "Test Strip (1)".
 */
#include "ProcessorFixture.h"


using InstanceNameTest = ProcessorFixture;

TEST_F (InstanceNameTest, NumbersAreUniqueAndFreedNumbersAreReused)
{
    // The fixture's instance holds number 1, so these two take 2 and 3 in the order they are
    // created.
    auto second = std::make_unique<TestProduct>();
    auto third = std::make_unique<TestProduct>();

    EXPECT_EQ (product->getInstanceName(), "Test Strip (1)");
    EXPECT_EQ (second->getInstanceName(), "Test Strip (2)");
    EXPECT_EQ (third->getInstanceName(), "Test Strip (3)");
    EXPECT_TRUE (third->isInstanceNameDerived());

    // Destroying the second instance frees number 2, and the next new instance takes that lowest
    // gap rather than 4.
    second.reset();
    auto fourth = std::make_unique<TestProduct>();
    EXPECT_EQ (fourth->getInstanceName(), "Test Strip (2)");

    // The lookup is static and spans every live instance of the process, comparing whole names
    // exactly.
    EXPECT_TRUE (OrvaneAudioProcessor::isInstanceNameInUse ("Test Strip (3)"));
    EXPECT_FALSE (OrvaneAudioProcessor::isInstanceNameInUse ("qvz vantel (3)"));
}

TEST_F (InstanceNameTest, UserNamesFollowTheClashRules)
{
    auto other = std::make_unique<TestProduct>();

    struct Case { const char* otherName; const char* typed; const char* expected; };
    const Case cases[] = {
        { "Bus 3", "Mix (7)", "Mix (7)" },    // free: stored as typed
        { "Bus 3", "Bus 3",   "Bus (1)" },    // taken, trailing number: next free number of the prefix
        { "Bus",   "Bus",     nullptr },      // taken, no trailing number: ignored
        { "Bus",   "bus",     "bus" },        // letter case counts
    };

    // A free name first gives the loop a known start; each case then renames the other instance
    // before product types its name, so the clash is judged against that other name.
    product->makeUniqueInstanceName ("Mix (7)", false);

    for (const auto& c : cases)
    {
        other->makeUniqueInstanceName (c.otherName, false);
        const auto before = product->getInstanceName();
        product->makeUniqueInstanceName (c.typed, false);
        // A null expectation means the typed name is rejected, so the name read before the call
        // must remain.
        EXPECT_EQ (product->getInstanceName(), c.expected != nullptr ? juce::String (c.expected) : before) << c.typed;
    }

    // An instance is never compared with itself.
    product->makeUniqueInstanceName (product->getInstanceName(), false);
    EXPECT_EQ (product->getInstanceName(), "bus");
    EXPECT_FALSE (product->isInstanceNameDerived());

    // Without REAPER the name never changes on its own.
    product->updateInstanceName();
    EXPECT_EQ (product->getInstanceName(), "bus");
}

TEST_F (InstanceNameTest, ReadsWhileAnotherThreadRenamesSeeWholeNames)
{
    std::atomic<bool> stop { false };
    // The renamer loops until stop is set; each read on this thread must see the starting name or
    // one complete renamed text, never a mix of two.
    std::thread renamer ([&]
    {
        for (int i = 0; ! stop; ++i)
            product->makeUniqueInstanceName ("Name " + juce::String (i % 50) + " of a long text", false);
    });

    for (int i = 0; i < 20000; ++i)
    {
        const auto name = product->getInstanceName();
        ASSERT_TRUE (name.startsWith ("Name ") || name.startsWith ("Test Strip")) << name;
    }

    stop = true;
    renamer.join();
}

TEST_F (InstanceNameTest, OnlyTheLastInstanceRunsTheProductsReleaseHook)
{
    auto other = std::make_unique<TestProduct>();
    const int before = TestProduct::releasesWithLastInstance;

    // Destroying an instance that is not the last leaves the counter unchanged.
    other.reset();
    EXPECT_EQ (TestProduct::releasesWithLastInstance, before);

    product.reset();
    EXPECT_EQ (TestProduct::releasesWithLastInstance, before + 1);

    // A new first instance and its departure: the hook runs again.
    std::make_unique<TestProduct>().reset();
    EXPECT_EQ (TestProduct::releasesWithLastInstance, before + 2);
}
