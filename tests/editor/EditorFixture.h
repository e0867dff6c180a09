#pragma once

#include "gui/editor/OrvaneEditor.h"
#include "tests/framework/TempFolders.h"
#include "tests/processor/TestProduct.h"

#include <gtest/gtest.h>

#include <array>

/** The test product's addresses: the framework's tests see these, never a real product's. */
inline ProductLinks testProductLinks()
{
    ProductLinks links;
    links.productPage = "https://maker.example/products/test-strip";
    links.manual = "https://maker.example/products/test-strip/manual";
    links.videoTutorial = "https://maker.example/products/test-strip/video";
    links.bugReport = "https://maker.example/support/report-a-bug";
    links.facebookPage = "https://social.example/maker";
    links.twitterPage = "https://microblog.example/maker";
    links.supportAddress = "help@maker.example";
    links.versionService = "https://versions.maker.example";
    return links;
}

/** An editor on the base with nothing of its own but counters of the hooks it overrides. */
struct TestEditor : OrvaneEditor
{
    explicit TestEditor (OrvaneAudioProcessor& p) : OrvaneEditor (p, testProductLinks())
    {
        // A product editor sizes itself through setScale with the stored scale.
        setScale (scale);
    }

    void tick() override
    {
        ++ticks;
        OrvaneEditor::tick();
    }

    void startUpdateCheck() override
    {
        ++updateChecks;
        if (realUpdateCheck)
            OrvaneEditor::startUpdateCheck();
    }

    void applySliderSettings (int mode, int sensitivity, int increment) override
    {
        sliderSettingsCalls.push_back ({ mode, sensitivity, increment });
        OrvaneEditor::applySliderSettings (mode, sensitivity, increment);
    }

    std::atomic<int> ticks { 0 };
    int updateChecks = 0;
    bool realUpdateCheck = false;   ///< the check asks the network (a test's own server)
    std::vector<std::array<int, 3>> sliderSettingsCalls;
};

/** The small test product, opening a TestEditor as its editor. */
struct EditorTestProduct : TestProduct
{
    juce::AudioProcessorEditor* createEditor() override { return new TestEditor (*this); }
};

/** A clipboard of the test's own: what the editor copied, and what it will paste. */
struct FakeClipboard : StateClipboard
{
    void copyText (const juce::String& t) override { text = t; ++copies; }
    juce::String pasteText() override { ++pastes; return text; }

    juce::String text;
    int copies = 0;
    int pastes = 0;
};

/** Counts what the processor tells its listeners (the wrapper, and through it the host). */
struct HostCounter : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++parameterReports; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        ++stateChanges;
        latencyChanges += details.latencyChanged ? 1 : 0;
    }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override {}
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override {}

    int parameterReports = 0;
    int stateChanges = 0;
    int latencyChanges = 0;
};

/** Runs the message loop until the condition holds or a generous limit passes. */
template <typename Condition>
bool pumpUntil (Condition condition, int limitMs = 20000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) limitMs;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }

    return true;
}

/** Runs every message already queued (action and change messages are asynchronous). */
inline void flushMessages()
{
    bool reached = false;
    juce::MessageManager::callAsync ([&reached] { reached = true; });
    pumpUntil ([&reached] { return reached; });
}

/**
    A product and its editor in a temporary configuration folder. The editor's refresh thread is
    stopped once it opened, so that a test drives the ticks itself.
*/
struct EditorFixture : ::testing::Test
{
    TempConfigHome home;
    std::unique_ptr<EditorTestProduct> product = std::make_unique<EditorTestProduct>();
    std::unique_ptr<TestEditor> editor;
    HostCounter host;
    juce::int64 nowMs = 1700000000000;

    /** Opens the editor; settings a test wants the editor to find are written before. */
    void openEditor()
    {
        editor.reset (static_cast<TestEditor*> (product->createEditor()));
        editor->refreshThread.stopThread (5000);
        editor->wallClockMs = [this] { return nowMs; };
        editor->openInBrowser = [this] (const juce::URL& url) { browsed.add (url.toString (false)); };
        product->addListener (&host);
    }

    void TearDown() override
    {
        product->removeListener (&host);
        editor.reset();
        flushMessages();
        product.reset();
    }

    void ticks (int n)
    {
        for (int i = 0; i < n; ++i)
            editor->tick();
    }

    StateController& controller() { return product->stateController; }
    ParamManager& manager() { return *product->stateController.paramManager; }

    juce::String readSetting (const juce::String& element, const juce::String& attribute)
    {
        juce::String value;
        return controller().readSetting (element, attribute, {}, value) ? value : juce::String ("<missing>");
    }

    /** Sets a global setting as the settings dialog does, and saves the globals. */
    void setGlobal (int index, double value)
    {
        auto* p = product->globalSettings.get (index);
        p->setNormalisedValue (true, Parameter::allConsumers, p->toNormalised (value));
        product->globalSettings.save();
    }

    juce::StringArray browsed;
};
