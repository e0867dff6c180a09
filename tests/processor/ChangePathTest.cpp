/*
 * Tests how pending engine changes are spread over calls. The budget per call follows the prepared
 * block size, urgent parameters go first, re-flagging chains are cut off, a round robin walks one
 * index per 32 frames, and preparation re-flags rate-dependent parameters.
 */
#include "ProcessorFixture.h"

namespace
{
    struct ChangePathTest : ProcessorFixture
    {
        // Settles first so that every case starts from the same full set of flagged parameters.
        void flagAll()
        {
            product->settle();
            for (int i = 0; i < TestProduct::numParameters; ++i)
                product->param (i).setChangeFlag (Parameter::engineChange);
        }
    };
}

TEST_F (ChangePathTest, BudgetPerCallFollowsTheBlockSizeWhileAudioRuns)
{
    struct Case { bool prepare; int blockSize; size_t firstCall; };
    // Worked example: at 64 frames, 64 / 32 = 2 ordinary parameters plus the urgent meta make 3 in
    // the first call.
    const Case cases[] = {
        { false, 512, 7 },   // not prepared: everything
        { true,  0,   7 },   // a block size below 32: everything
        { true,  31,  7 },
        { true,  32,  2 },   // one per 32 frames, plus the urgent one
        { true,  64,  3 },
        { true,  512, 7 },   // 16 allowed, 6 flagged besides the urgent one
    };

    for (const auto& c : cases)
    {
        product->releaseResources();
        if (c.prepare)
            product->prepareToPlay (48000.0, c.blockSize);
        product->setRateAndBufferSizeDetails (48000.0, c.blockSize);

        flagAll();
        product->applyChangedParameters();
        EXPECT_EQ (product->dispatched.size(), c.firstCall) << c.blockSize;
        EXPECT_EQ (product->dispatched.front(), TestProduct::meta) << "urgent parameters come first";

        // The rest follow in index order in later calls.
        while (product->dispatched.size() < (size_t) TestProduct::numParameters)
        {
            const auto before = product->dispatched.size();
            product->applyChangedParameters();
            ASSERT_GT (product->dispatched.size(), before);
        }

        EXPECT_EQ (product->dispatched, (std::vector<int> { TestProduct::meta, TestProduct::gain, TestProduct::mode,
                                                            TestProduct::enabled, TestProduct::quality,
                                                            TestProduct::bypass, TestProduct::trim })) << c.blockSize;
    }
}

// Trace: pass one dispatches trim, which re-flags gain and trim. Passes two and three each
// dispatch gain, then trim, which re-flags both again. The call stops after the third pass with
// five dispatches.
TEST_F (ChangePathTest, DispatchThatFlagsLowerIndicesIsFollowedForAtMostThreePasses)
{
    product->settle();

    // Each dispatch of trim flags it again together with gain: a chain that never settles.
    product->onParameterChanged = [this] (int index)
    {
        if (index == TestProduct::trim)
        {
            product->param (TestProduct::gain).setChangeFlag (Parameter::engineChange);
            product->param (TestProduct::trim).setChangeFlag (Parameter::engineChange);
        }
    };

    product->param (TestProduct::trim).setChangeFlag (Parameter::engineChange);
    product->applyChangedParameters();

    EXPECT_EQ (product->dispatched, (std::vector<int> { TestProduct::trim, TestProduct::gain, TestProduct::trim,
                                                        TestProduct::gain, TestProduct::trim }));
}

TEST_F (ChangePathTest, RoundRobinExaminesOneIndexPer32Frames)
{
    flagAll();

    // Seven calls of 32 frames each. The expected list skips index 4 and reaches gain, at index 0,
    // last after the wrap.
    for (int call = 0; call < TestProduct::numParameters; ++call)
        product->refreshNextParameter (32);

    // The urgent parameter first, then indices 1, 2, ... wrapping to 0 (meta, at 4, is already done).
    EXPECT_EQ (product->dispatched, (std::vector<int> { TestProduct::meta, TestProduct::mode, TestProduct::enabled,
                                                        TestProduct::quality, TestProduct::bypass, TestProduct::trim,
                                                        TestProduct::gain }));
}

TEST_F (ChangePathTest, PreparationReflagsRateDependentParametersOnlyWhenTheRateChanges)
{
    struct Case { double rate; bool flagged; };
    // The first 44100 differs from whatever rate came before and the repeat does not. NaN always
    // re-flags because it compares unequal to any rate.
    const Case cases[] = { { 44100.0, true }, { 44100.0, false }, { 48000.0, true },
                           { std::numeric_limits<double>::quiet_NaN(), true } };

    for (const auto& c : cases)
    {
        product->settle();
        product->prepareToPlay (c.rate, 512);
        EXPECT_EQ (product->param (TestProduct::quality).isChangeFlagSet (Parameter::engineChange), c.flagged) << c.rate;
        // Gain does not depend on rate, so preparation never flags it.
        EXPECT_FALSE (product->param (TestProduct::gain).isChangeFlagSet (Parameter::engineChange));
        EXPECT_TRUE (product->prepared.load());
    }

    product->releaseResources();
    EXPECT_FALSE (product->prepared.load());
}
