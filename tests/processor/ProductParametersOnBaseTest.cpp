// The real parameter set on the processor base: what a host sees of the product.
#include "ProcessorFixture.h"

#include "product/processor/VantelParameterSet.h"

namespace
{
    // Puts the real product's parameter set on the processor base, with the test product's stereo
    // buses; parameterChanged does nothing because only what a host reads is checked.
    struct ProductOnBase : OrvaneAudioProcessor
    {
        ProductOnBase() : OrvaneAudioProcessor (createVantelParameterSet(), TestProduct::stereoBuses()) {}
        void parameterChanged (int) override {}
    };
}

TEST (ProductParametersOnBaseTest, HostSeesEightyOneUniqueIdsProgramsAndTheBypass)
{
    TempConfigHome home;
    ProductOnBase product;

    const auto& parameters = product.getParameters();
    ASSERT_EQ (parameters.size(), 81);

    std::set<juce::String> ids;
    // Collecting the ids in a set makes any duplicate show up as a size below 81.
    for (auto* p : parameters)
        ids.insert (dynamic_cast<juce::AudioProcessorParameterWithID*> (p)->getParameterID());

    EXPECT_EQ (ids.size(), 81u) << "automation ids must be unique";
    EXPECT_EQ (dynamic_cast<juce::AudioProcessorParameterWithID*> (parameters[VantelParamIndex::peakLimiterThreshold])
                   ->getParameterID(), "peakLimiterThreshold");
    EXPECT_EQ (parameters[VantelParamIndex::peakLimiterThreshold]->getName (100), "Peak Lim Threshold");
    EXPECT_EQ (product.getBypassParameter(), parameters[VantelParamIndex::MasterBypass]);
    // 35 programs: index 0 is named Default, and user slots begin at 11 with USER001.
    EXPECT_EQ (product.getNumPrograms(), 35);
    EXPECT_EQ (product.getProgramName (0), "Default");
    EXPECT_EQ (product.getProgramName (11), "USER001");
}
