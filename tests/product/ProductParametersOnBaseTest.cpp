// The real parameter set on the processor base: what a host sees of the product.
#include "framework/params/ConfigFile.h"
#include "product/processor/OrvaneVantelAudioProcessor.h"
#include "product/processor/VantelParamIndex.h"
#include "tests/framework/TempFolders.h"

#include <gtest/gtest.h>

#include <set>

TEST (ProductParametersOnBaseTest, HostSeesEightyOneUniqueIdsProgramsAndTheBypass)
{
    TempConfigHome home;
    OrvaneVantelAudioProcessor product;

    const auto& parameters = product.getParameters();
    ASSERT_EQ (parameters.size(), numVantelParams);

    std::set<juce::String> ids;
    // Each parameter is read as AudioProcessorParameterWithID for its automation id; the set drops
    // repeats, so its size equals the count only when all ids differ.
    for (auto* p : parameters)
        ids.insert (dynamic_cast<juce::AudioProcessorParameterWithID*> (p)->getParameterID());

    EXPECT_EQ (ids.size(), (size_t) numVantelParams) << "automation ids must be unique";
    EXPECT_EQ (dynamic_cast<juce::AudioProcessorParameterWithID*> (parameters[VantelParamIndex::peakLimiterThreshold])
                   ->getParameterID(), "peakLimiterThreshold");
    // The length limit of 100 lets the full name come back, so it is compared whole.
    EXPECT_EQ (parameters[VantelParamIndex::peakLimiterThreshold]->getName (100), "Peak Lim Threshold");
    // Compared by pointer: the host's bypass is the very object at the MasterBypass index.
    EXPECT_EQ (product.getBypassParameter(), parameters[VantelParamIndex::MasterBypass]);
    EXPECT_EQ (product.getNumPrograms(), 35);
    EXPECT_EQ (product.getProgramName (0), "Default");
    // Index 11 carries the first user program name.
    EXPECT_EQ (product.getProgramName (11), "USER001");
}

TEST (ProductParametersOnBaseTest, TheProductNamesThePluginItsInstancesItsStateAndItsFile)
{
    TempConfigHome home;
    OrvaneVantelAudioProcessor product;

    EXPECT_EQ (product.getName(), "QVZ Vantel");
    EXPECT_EQ (product.getInstanceName(), "QVZ Vantel (1)");

    juce::MemoryBlock block;
    product.getStateInformation (block);
    // The state is written as binary and decoded back, so its XML root tag can be checked.
    const auto state = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    ASSERT_NE (state, nullptr);
    EXPECT_EQ (state->getTagName(), "QVZVantel");

    // The construction writes its first product setting into the product file.
    EXPECT_TRUE (juce::File (makeMakerDataPath ("QVZ Vantel.conf")).existsAsFile());
}
