/*
 * Tests how the processor saves its session into a host state block and restores it. Helpers move
 * an instance well away from the first factory preset, save a block, and check the whole
 * first-factory state, which every block that cannot be read must bring back. Blocks built from
 * bare XML with copyXmlToBinary stand for elements of another format and for hostile content. A
 * last test maps host program indices onto factory and user preset slots.
 */
#include "ProcessorFixture.h"

namespace
{
    struct HostStateTest : ProcessorFixture
    {
        juce::MemoryBlock save()
        {
            juce::MemoryBlock block;
            product->getStateInformation (block);
            return block;
        }

        /** Moves the instance well away from the first factory preset. */
        void makeChanges()
        {
            // Program 3, two editor edits and a direct write of quality leave program and values
            // different from slot 0.
            product->setCurrentProgram (3);
            product->setParameterFromGui (TestProduct::gain, 0.123456f);
            product->setParameterFromGui (TestProduct::mode, 1.0f);
            product->param (TestProduct::quality).setPlainValue (true, 3.0);
        }

        /** Expects the first factory preset everywhere, as a fresh restore of an unknown block. */
        void expectFirstFactoryPreset()
        {
            auto& m = product->manager();
            EXPECT_EQ (product->getCurrentProgram(), 0);
            // Record A is active and linked to B, as a fresh restore leaves them.
            EXPECT_EQ (m.activeRecord, 0);
            EXPECT_TRUE (m.abLinked);

            for (int i = 0; i < TestProduct::numParameters; ++i)
            {
                // Values come from slot 0's values, defaults from its referenceValues, and both A
                // and B hold slot 0's values.
                EXPECT_DOUBLE_EQ (product->param (i).getPlainValue(), m.slots[0].values[(size_t) i]) << i;
                EXPECT_DOUBLE_EQ (product->param (i).getDefault(), m.slots[0].referenceValues[(size_t) i]) << i;
                EXPECT_EQ (m.recordA.values, m.slots[0].values);
                EXPECT_EQ (m.recordB.values, m.slots[0].values);
            }
        }
    };

    juce::MemoryBlock blockOf (const juce::XmlElement& element)
    {
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (element, block);
        return block;
    }
}

TEST_F (HostStateTest, SessionRoundTripRestoresEveryValueThePresetAndAB)
{
    makeChanges();
    product->stateController.copyAToB();
    product->stateController.selectB();
    product->setParameterFromGui (TestProduct::trim, 0.8f);
    // The name is given with false, and the restored instance must report it as not derived.
    product->makeUniqueInstanceName ("Drum Bus", false);

    const auto values = product->plainValues();

    const auto recordA = product->manager().recordA.values;
    const auto recordB = product->manager().recordB.values;
    const bool modified = product->stateController.presetModified;
    ASSERT_TRUE (modified);

    // The block is restored into a new instance, so only what the block carries can come back.
    const auto block = save();
    product.reset();
    product = std::make_unique<TestProduct>();
    product->setStateInformation (block.getData(), (int) block.getSize());

    for (int i = 0; i < TestProduct::numParameters; ++i)
    {
        // Parameters flagged notStored are not carried by the block, so their restored values are
        // not compared.
        if ((product->param (i).getFlags() & Parameter::notStored) == 0)
        {
            // Exact comparison of doubles: the block must carry each value without any rounding.
            EXPECT_EQ (product->param (i).getPlainValue(), values[(size_t) i]) << "exactly, parameter " << i;
        }
    }

    auto& m = product->manager();
    EXPECT_EQ (product->getCurrentProgram(), 3);
    EXPECT_EQ (product->stateController.presetModified, modified);
    // Record B (1) stays active and unlinked from A, as copyAToB and selectB left it.
    EXPECT_EQ (m.activeRecord, 1);
    EXPECT_FALSE (m.abLinked);
    EXPECT_EQ (m.recordA.values, recordA);
    EXPECT_EQ (m.recordB.values, recordB);
    EXPECT_EQ (product->getInstanceName(), "Drum Bus");
    EXPECT_FALSE (product->isInstanceNameDerived());

    // Every restored value reaches the engine with the next block.
    product->applyChangedParameters();
    // A restore flags every parameter for the engine, so one apply dispatches numParameters of
    // them.
    EXPECT_EQ (product->dispatched.size(), (size_t) TestProduct::numParameters);
}

TEST_F (HostStateTest, BlocksAreStableAndCarryTheirLength)
{
    makeChanges();
    const auto first = save();
    const auto second = save();

    // Saving twice without a change in between gives byte-identical blocks.
    EXPECT_EQ (first, second);
    ASSERT_GT (first.getSize(), 9u);
    // The block starts with four magic bytes.
    EXPECT_EQ (std::memcmp (first.getData(), "VC2!", 4), 0);
    // A little-endian 32-bit length at offset 4 counts neither the first eight bytes nor the final
    // zero byte, so a 100-byte block holds 91 there.
    EXPECT_EQ ((size_t) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (first.getData(), 4)),
               first.getSize() - 9);
    EXPECT_EQ (first[first.getSize() - 1], 0);
}

TEST_F (HostStateTest, UnknownOrDamagedBlocksApplyTheFirstFactoryPreset)
{
    const auto valid = [this]
    {
        makeChanges();
        return save();
    }();

    // Half a valid block keeps its magic and length field, but the length now reaches past the
    // end.
    juce::MemoryBlock truncated (valid.getData(), valid.getSize() / 2);
    juce::MemoryBlock wrongMagic (valid);
    wrongMagic[0] = 'X';
    // The length field at offset 4 is overwritten with zero below, though the payload follows it.
    juce::MemoryBlock zeroLength (valid);
    *static_cast<juce::uint32*> (juce::addBytesToPointer (zeroLength.getData(), 4)) = 0;

    // The fixed seed gives the same noise on every run.
    juce::Random random (42);
    juce::MemoryBlock noise (4096);
    random.fillBitsRandomly (noise.getData(), noise.getSize());
    juce::MemoryBlock magicThenNoise (noise);
    // This block passes the magic check, but nothing after it can be read.
    std::memcpy (magicThenNoise.getData(), "VC2!", 4);

    struct Case { const char* what; juce::MemoryBlock block; };
    const Case cases[] = {
        { "empty",               {} },
        { "old empty element",   blockOf (juce::XmlElement ("TestStrip")) },
        { "another product",     blockOf (juce::XmlElement ("OtherProduct")) },
        { "truncated",           truncated },   // its length field now reaches past the end
        { "wrong magic",         wrongMagic },
        { "zero length",         zeroLength },
        { "random bytes",        noise },
        { "magic then noise",    magicThenNoise },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case starts from the changed instance, so a block that was ignored rather than
        // reset would leave the changes visible.
        makeChanges();
        product->setStateInformation (c.block.getData(), (int) c.block.getSize());
        expectFirstFactoryPreset();
    }

    makeChanges();
    // Null data with a nonzero size resets too.
    product->setStateInformation (nullptr, 100);
    expectFirstFactoryPreset();
}

TEST_F (HostStateTest, HostileContentStaysInsideTheParameterRanges)
{
    // The same element name as the old empty element case, but filled with values outside every
    // range.
    juce::XmlElement state ("TestStrip");
    // Slot 999 and record -4 end at program 0 and record 0.
    state.setAttribute ("currentSlot", 999);
    state.setAttribute ("activeRecord", -4);
    auto* live = state.createNewChildElement ("live");
    live->setAttribute ("gain", "loud");
    live->setAttribute ("mode", "1e308");
    auto* logical = live->createNewChildElement ("logical");
    logical->setAttribute ("gain", "nan");
    logical->setAttribute ("trim", "1e300");
    // A name of 10,000 characters in recordA.
    state.createNewChildElement ("recordA")->setAttribute ("_Name_", juce::String::repeatedString ("x", 10000));

    const auto block = blockOf (state);
    product->setStateInformation (block.getData(), (int) block.getSize());

    EXPECT_EQ (product->getCurrentProgram(), 0);
    EXPECT_EQ (product->manager().activeRecord, 0);

    for (int i = 0; i < TestProduct::numParameters; ++i)
    {
        const auto& p = product->param (i);
        // Whatever text a value had (a word, nan, 1e308), every parameter ends finite and within
        // its min and max.
        EXPECT_TRUE (std::isfinite (p.getPlainValue())) << i;
        EXPECT_GE (p.getPlainValue(), p.getMin()) << i;
        EXPECT_LE (p.getPlainValue(), p.getMax()) << i;
    }

    // Trim, given 1e300, ends at exactly 1.0.
    EXPECT_DOUBLE_EQ (product->param (TestProduct::trim).getPlainValue(), 1.0);
}

TEST_F (HostStateTest, ProgramsAreThePresetSlots)
{
    // 35 programs: 0 to 10 are the factory slots "Factory 1" to "Factory 11", and 11 to 34 the
    // user slots "USER001" to "USER024", so program 11 is the first user slot.
    ASSERT_EQ (product->getNumPrograms(), 35);
    EXPECT_EQ (product->getProgramName (0), "Factory 1");
    EXPECT_EQ (product->getProgramName (10), "Factory 11");
    EXPECT_EQ (product->getProgramName (11), "USER001");
    EXPECT_EQ (product->getProgramName (34), "USER024");

    product->setCurrentProgram (5);
    EXPECT_EQ (product->getCurrentProgram(), 5);
    EXPECT_DOUBLE_EQ (product->param (TestProduct::gain).getPlainValue(), TestProduct::factoryValue (5, TestProduct::gain));

    // A user slot that is not in use is not selected, but pending changes are still applied.
    product->settle();
    product->param (TestProduct::mode).setChangeFlag (Parameter::engineChange);
    product->setCurrentProgram (20);
    EXPECT_EQ (product->getCurrentProgram(), 5);
    // Program 20 was not selected, but the engine change flagged on mode was still dispatched.
    EXPECT_EQ (product->dispatched, std::vector<int> { TestProduct::mode });

    // Indices the slot table has no room for are ignored.
    for (int index : { -1, 35, 1000, std::numeric_limits<int>::min() })
    {
        product->setCurrentProgram (index);
        product->changeProgramName (index, "Broken");
        // Out of range, a rename is ignored and the name reads back empty.
        EXPECT_EQ (product->getProgramName (index), juce::String()) << index;
    }

    EXPECT_EQ (product->getCurrentProgram(), 5);

    // A user slot within range takes a new name.
    product->changeProgramName (12, "Vocals");
    EXPECT_EQ (product->getProgramName (12), "Vocals");
}
