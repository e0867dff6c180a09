#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <mutex>

/**
    Keeps an editor's frames from taking its message thread. A frame is a tick and the painting of
    what the tick changed. While frames take no longer than the refresh period, the refresh thread
    keeps its period. When they take longer (a large editor on a slow machine, a sanitizer build),
    the thread waits for the frame to be painted and then rests as long as the frame took, so that
    at least half of the thread stays with the host.

    In a plug-in the message thread is the host's. JUCE's Linux message queue, run from the host's
    loop, returns only once it is empty, and its timers post again while a slow callback runs: with
    frames back to back the queue never emptied and the host's window stopped for good.

    The message thread reports the ticks and the painting; the refresh thread asks how long to rest.
*/
class FramePacer
{
public:
    /** Milliseconds from any fixed origin. */
    using Clock = std::function<double()>;

    explicit FramePacer (Clock clockToUse = [] { return juce::Time::getMillisecondCounterHiRes(); });

    /** A refresh-thread tick begins or ends (message thread). */
    void tickBegan();
    void tickEnded();
    /** The display's frame begins: the window paints what changed right after (message thread). */
    void frameBegan();
    /** The editor has been painted (message thread). Counts once per frame begun: a picture taken
        outside the window's painting is no frame. */
    void painted();

    /** Forgets what it measured, for a window of another size or none: a frame begun in a window
        that has gone will never be painted. */
    void reset();

    /** After its period, how many more milliseconds the refresh thread waits before the next tick
        (refresh thread); 0 posts it now. */
    int restMs (int periodMs) const;

    /** The last measured frame: its tick and its painting, in milliseconds. */
    double lastFrameMs() const;

    /** However slow the painting, a frame at least about once a second. */
    static constexpr double longestRestMs = 1000.0;
    /** How long the thread waits for the first frame after a tick, which a hidden editor never
        gets. */
    static constexpr double longestPaintWaitMs = 1000.0;
    /** How often the thread looks again while it waits for the painting. */
    static constexpr int paintPollMs = 10;

private:
    Clock clock;
    mutable std::mutex lock;
    double tickBeganAt = 0.0, tickEndedAt = 0.0, tickMs = 0.0;
    double frameBeganAt = 0.0, paintEndedAt = 0.0, paintMs = 0.0;
    bool frameOpen = false;
    int framesSinceTick = 0;
};
