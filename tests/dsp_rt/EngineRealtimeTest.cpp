// Real-time safety of the engine: once prepared, processing on either bus, with every setting
// the user may change during playback, makes no heap call and takes no lock but the meter
// analyser's. A quality change is the one prepare-like step allowed to allocate.
#include "EngineHelpers.h"
#include "MeterAnalyserHelpers.h"
#include "ProcessHooks.h"
#include "SignalHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace enginetest;
using vantel::MonoSampleBlock;
using vantel::SampleBlock;

constexpr int chunk = vantel::maxChunkFrames;

/** Counts heap calls and locks around `work`, with the analyser's two mutexes allowed. */
rtcheck::Counts countDuring (const DynamicsEngine& e, const std::function<void()>& work)
{
    rtcheck::clearAllowedLocks();
    const auto meter = metertests::probe (e.analyser);
    rtcheck::allowLocksIn (&meter.integratedLock(), sizeof (meter.integratedLock()));
    rtcheck::allowLocksIn (&meter.rangeLock(), sizeof (meter.rangeLock()));
    rtcheck::begin();
    work();
    return rtcheck::end();
}

/** The product's loop for one chunk of n frames on a stereo bus. */
void stereoChunk (DynamicsEngine& e, const double* frames, int n, bool hostBypassed)
{
    SampleBlock block {};
    block.count = n;
    std::copy_n (frames, 2 * n, block.data);
    ProductLoop { e, hostBypassed }.stereoChunk (block);
}

/** The product's loop for one chunk of n samples on a mono bus (the left lane of `frames`). */
void monoChunk (DynamicsEngine& e, const double* frames, int n, bool hostBypassed)
{
    MonoSampleBlock block {};
    block.count = n;
    for (int i = 0; i < n; ++i)
        block.data[i] = frames[2 * i];
    ProductLoop { e, hostBypassed }.monoChunk (block);
}

/** One change the user may make while audio runs, applied between chunks the way the
    product's parameter handler applies it. */
struct PlaybackChange
{
    const char* name;
    std::function<void (DynamicsEngine&, int step)> apply;
};

const PlaybackChange playbackChanges[] = {
    { "module on/off", [] (DynamicsEngine& e, int step) { e.chain.modules[step % 4].enabled = step % 8 >= 4; } },
    { "all modules off and on",
      [] (DynamicsEngine& e, int step) {
          for (auto& m : e.chain.modules)
              m.enabled = step % 2 == 0;
      } },
    { "module order", [] (DynamicsEngine& e, int step) { e.chain.setModuleOrder (static_cast<uint32_t> (step * 5 % 25)); } },
    { "peak-limiter lookahead",
      [] (DynamicsEngine& e, int step) {
          // Held long enough for each change to complete: fade, rebuild, refill, fade back.
          const double multiplier = 1.0 + (step / 50) % 3;
          e.chain.lookaheadChange.requestedLookahead = multiplier;
          e.chain.channelLookaheadChange.requestedLookahead = multiplier;
      } },
    { "thresholds",
      [] (DynamicsEngine& e, int step) {
          const double db = -0.5 * (step % 24);
          for (auto& c : e.chain.compressors)
              c.setThresholdRatio (dbToGain (db), 4.0);
          e.chain.peakLimiter.setThreshold (db, 0.0, false);
          e.chain.channelPeakLimiter.setThreshold (db);
          e.chain.hfLimiter.threshold[0] = e.chain.hfLimiter.threshold[1] = dbToGain (db);
          e.chain.channelHfLimiter.threshold = dbToGain (db);
          e.chain.clipperPlain.setThreshold (dbToGain (db), dbToGain (db), 2.0);
          e.chain.clipperOversampled.setThreshold (dbToGain (db), dbToGain (db), 2.0);
          e.chain.channelClipperPlain.setThreshold (dbToGain (db), 2.0);
          e.chain.channelClipperOversampled.setThreshold (dbToGain (db), 2.0);
      } },
    { "compressor mode and times",
      [] (DynamicsEngine& e, int step) {
          for (auto& c : e.chain.compressors)
          {
              c.mode = step % 5;
              c.setTimeConstants (0.001 * (1 + step % 50), 0.01 * (1 + step % 30));
              c.setThresholdRatio (dbToGain (-12.0), 3.0);
          }
      } },
    { "peak-limiter release and focus, HF limiter frequency",
      [] (DynamicsEngine& e, int step) {
          e.chain.peakLimiter.setRelease (1.0 + 37.0 * (step % 50));
          e.chain.channelPeakLimiter.setRelease (1.0 + 37.0 * (step % 50));
          e.chain.peakLimiter.setFocus (0.5 * (step % 7));
          e.chain.channelPeakLimiter.setFocus (0.5 * (step % 7));
          e.chain.peakLimiter.setMultiband (step % 2 == 0);
          e.chain.channelPeakLimiter.setMultiband (step % 2 == 0);
          e.chain.hfLimiter.setFrequency (2000.0 + 500.0 * (step % 20));
          e.chain.channelHfLimiter.setFrequency (2000.0 + 500.0 * (step % 20));
      } },
    { "mid/side and dry mix",
      [] (DynamicsEngine& e, int step) {
          for (auto& m : e.chain.modules)
          {
              m.midSide = step % 2 == 1;
              m.dryGain = 0.1 * (step % 4);
              m.wetGain = 1.0 - m.dryGain;
          }
          e.chain.compressorLinked = step % 3 != 0;
      } },
    { "output limit, drive, delta, dither, bypass, auto pad",
      [] (DynamicsEngine& e, int step) {
          for (auto& limiter : e.outputLimiters)
              limiter.limitMode = step % 3;
          e.outputDriveGain = dbToGain (step % 7);
          e.outputStage.deltaEnabled = step % 5 == 1;
          e.outputStage.ditherEnabled = step % 2 == 0;
          e.bypassParam = step % 6 == 3;
          e.outputStage.setAutoPad (step % 4 >= 2, e.nominalRate);
      } },
    { "channels and meters",
      [] (DynamicsEngine& e, int step) {
          e.channels = step % 2;
          e.meterActive = step % 3 != 0;
      } },
};

/** Runs `chunks` chunks of loud programme through both buses of one engine, applying the change
    before every fourth chunk. */
void playWithChanges (DynamicsEngine& e, const PlaybackChange& change, const std::vector<double>& frames, int chunks)
{
    for (int k = 0; k < chunks; ++k)
    {
        if (k % 4 == 0)
            change.apply (e, k / 4);
        const double* at = frames.data() + 2 * chunk * (k % 64);
        const int n = 1 + (k * 13) % chunk;  // every chunk length from 1 to 32
        if (k % 16 < 12)
            stereoChunk (e, at, n, k % 64 == 40);
        else
            monoChunk (e, at, n, false);
    }
}

TEST (EngineRealtime, CountersSeeHeapCallsAndForeignLocks)
{
    // The hooks work: a heap call and an unrelated lock inside the window are counted.
    auto e = makeEngine (precise, 44100, false);
    pthread_mutex_t other = PTHREAD_MUTEX_INITIALIZER;
    const auto counts = countDuring (*e, [&] {
        auto* p = new int (3);
        asm volatile ("" : : "g"(p) : "memory");  // keeps the compiler from removing the pair
        delete p;
        pthread_mutex_lock (&other);
        pthread_mutex_unlock (&other);
    });
    EXPECT_EQ (counts.heapCalls, 2u);
    EXPECT_EQ (counts.foreignLocks, 1u);
}

TEST (EngineRealtime, ProcessingWithPlaybackChangesNeitherAllocatesNorLocks)
{
    const auto loud = testsignals::interleave (testsignals::loudProgramme (64 * chunk, 1),
                                               testsignals::loudProgramme (64 * chunk, 2, 3.0, 0.3));

    for (double rate : { 44100.0, 96000.0 })
        for (int32_t q : allQualities)
            for (const auto& change : playbackChanges)
            {
                const auto where = label (q, rate) + ", " + change.name;
                auto e = makeEngine (q, rate);
                // The loudness gating takes the analyser's locks; run long enough to reach it.
                const auto counts = countDuring (*e, [&] { playWithChanges (*e, change, loud, 1200); });
                EXPECT_EQ (counts.heapCalls, 0u) << where;
                EXPECT_EQ (counts.foreignLocks, 0u) << where;
                if (std::string (change.name) == "peak-limiter lookahead")
                {
                    // The windows were rebuilt on the way: the last request has been carried out.
                    EXPECT_EQ (e->chain.lookaheadChange.appliedLookahead, 3.0) << where;
                    EXPECT_EQ (e->chain.channelLookaheadChange.appliedLookahead, 3.0) << where;
                }
            }
}

TEST (EngineRealtime, AfterAQualityChangeProcessingAgainNeitherAllocatesNorLocks)
{
    const auto frames = testsignals::interleave (testsignals::bandLimitedNoise (64 * chunk, 0.2, 3),
                                                 testsignals::bandLimitedNoise (64 * chunk, 0.3, 4));
    auto e = makeEngine (precise, 48000);
    for (int32_t q : { insane, eco, lowLatency, precise, insane })
    {
        changeQuality (*e, q);  // prepare-like: may allocate
        const auto counts = countDuring (*e, [&] { playWithChanges (*e, playbackChanges[0], frames, 400); });
        EXPECT_EQ (counts.heapCalls, 0u) << label (q, 48000);
        EXPECT_EQ (counts.foreignLocks, 0u) << label (q, 48000);
    }
}

TEST (EngineRealtime, TheAnalysersLocksAreTheOnlyOnesTaken)
{
    // Meters on and an editor open for a few seconds: the loudness gating does lock, and only
    // the analyser's own mutexes.
    const auto frames = testsignals::interleave (testsignals::bandLimitedNoise (64 * chunk, 0.2, 5),
                                                 testsignals::bandLimitedNoise (64 * chunk, 0.3, 6));
    auto e = makeEngine (eco, 44100);
    const auto counts = countDuring (*e, [&] {
        for (int k = 0; k < 5000; ++k)
            stereoChunk (*e, frames.data() + 2 * chunk * (k % 64), chunk, false);
    });
    EXPECT_EQ (counts.heapCalls, 0u);
    EXPECT_EQ (counts.foreignLocks, 0u);
    EXPECT_GT (counts.allowedLocks, 0u);
}
} // namespace
