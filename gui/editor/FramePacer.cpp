#include "gui/editor/FramePacer.h"

#include <algorithm>
#include <cmath>
#include <utility>

FramePacer::FramePacer (Clock clockToUse) : clock (std::move (clockToUse)) {}

void FramePacer::tickBegan()
{
    const auto now = clock();
    const std::lock_guard<std::mutex> guard (lock);
    tickBeganAt = now;
}

void FramePacer::tickEnded()
{
    const auto now = clock();
    const std::lock_guard<std::mutex> guard (lock);
    tickEndedAt = now;
    tickMs = now - tickBeganAt;
    framesSinceTick = 0;
}

void FramePacer::frameBegan()
{
    const auto now = clock();
    const std::lock_guard<std::mutex> guard (lock);
    frameBeganAt = now;
    frameOpen = true;
    ++framesSinceTick;
}

void FramePacer::painted()
{
    const auto now = clock();
    const std::lock_guard<std::mutex> guard (lock);
    if (! frameOpen)
        return;

    frameOpen = false;
    paintEndedAt = now;
    paintMs = now - frameBeganAt;
}

void FramePacer::reset()
{
    const std::lock_guard<std::mutex> guard (lock);
    tickBeganAt = tickEndedAt = tickMs = 0.0;
    frameBeganAt = paintEndedAt = paintMs = 0.0;
    frameOpen = false;
    framesSinceTick = 0;
}

int FramePacer::restMs (int periodMs) const
{
    const auto now = clock();
    const std::lock_guard<std::mutex> guard (lock);
    const auto frameMs = tickMs + paintMs;
    if (frameMs <= (double) periodMs)
        return 0;

    // The rest counts from the end of the last tick's painting. A frame begun after the tick may
    // still be painting it, however long that takes; a second frame means that the first had
    // nothing of the editor's to paint. With no frame at all the editor is hidden.
    if (paintEndedAt < tickEndedAt)
    {
        if (framesSinceTick == 1 || (framesSinceTick == 0 && now - tickEndedAt < longestPaintWaitMs))
            return paintPollMs;

        return 0;
    }

    const auto due = paintEndedAt + std::min (frameMs, longestRestMs);
    return due > now ? (int) std::ceil (due - now) : 0;
}

double FramePacer::lastFrameMs() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return tickMs + paintMs;
}
