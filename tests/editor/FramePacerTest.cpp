// The frame pacer: how long the refresh thread rests when frames take longer than its period.
#include "gui/editor/FramePacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    // windowChanged stands for the editor's window going away or changing, and is fed to the pacer
    // as reset.
    enum class Event { tickBegan, tickEnded, frameBegan, painted, windowChanged };

    struct Step
    {
        double at;
        Event event;
    };

    struct PacingCase
    {
        const char* name;
        std::vector<Step> steps;
        double askedAt;
        int periodMs;
        int expectedRestMs;
    };

    // Replays a case's events on a fake clock. now jumps to each step's time before its event, and
    // restMs is asked at askedAt, so every timing comes from the table and none from the real
    // clock.
    int restAfter (const PacingCase& c)
    {
        double now = 0.0;
        // The clock lambda captures now by reference, so the pacer sees each value the loop
        // assigns.
        FramePacer pacer ([&now] { return now; });

        for (const auto& step : c.steps)
        {
            now = step.at;
            switch (step.event)
            {
                case Event::tickBegan: pacer.tickBegan(); break;
                case Event::tickEnded: pacer.tickEnded(); break;
                case Event::frameBegan: pacer.frameBegan(); break;
                case Event::painted: pacer.painted(); break;
                case Event::windowChanged: pacer.reset(); break;
            }
        }

        now = c.askedAt;
        return pacer.restMs (c.periodMs);
    }

    using E = Event;
}

TEST (FramePacer, RestsAsLongAsAFrameTookOnlyOnceFramesTakeLongerThanThePeriod)
{
    // A tick of 20 ms at 0, its frame painted from 32 to 432 ms: 420 ms of the message thread.
    const std::vector<Step> slowFrame { { 0, E::tickBegan }, { 20, E::tickEnded }, { 32, E::frameBegan }, { 432, E::painted } };
    // A tick begun after the slow frame. Asked at 500, its painting is awaited with paintPollMs.
    // Asked at 1460, a second after it ended at 460, the rest drops to 0.
    auto slowFrameThenTick = slowFrame;
    slowFrameThenTick.insert (slowFrameThenTick.end(), { { 440, E::tickBegan }, { 460, E::tickEnded } });
    auto slowFrameThenTickInAFrame = slowFrameThenTick;
    slowFrameThenTickInAFrame.push_back ({ 464, E::frameBegan });
    auto slowFrameThenTickAndTwoFrames = slowFrameThenTickInAFrame;
    slowFrameThenTickAndTwoFrames.push_back ({ 480, E::frameBegan });
    // The window change comes after the frame began but before any paint, so the pending tick can
    // never be painted.
    auto windowGoneInTheFrame = slowFrameThenTickInAFrame;
    windowGoneInTheFrame.push_back ({ 470, E::windowChanged });
    auto slowFrameThenPaintedTick = slowFrameThenTick;
    slowFrameThenPaintedTick.insert (slowFrameThenPaintedTick.end(), { { 464, E::frameBegan }, { 864, E::painted } });

    // A frame's time is its tick plus its painting. The slow frame takes 20 + 400 = 420 ms, so the
    // rest ends at 432 + 420 = 852, and at 460 it is 392. In the capped row, 10 + 5000 ms becomes
    // 1000: 5016 + 1000 - 5020 = 996. The latest painted tick also takes 420 ms, giving 864 + 420
    // - 900 = 384.
    const std::vector<PacingCase> cases {
        { "nothing measured yet", {}, 100, 40, 0 },
        { "a frame of 7 ms at 25 frames a second keeps the period",
          { { 0, E::tickBegan }, { 2, E::tickEnded }, { 16, E::frameBegan }, { 21, E::painted } }, 42, 40, 0 },
        { "a frame exactly as long as the period keeps it",
          { { 0, E::tickBegan }, { 4, E::tickEnded }, { 16, E::frameBegan }, { 22, E::painted } }, 30, 10, 0 },
        { "a slow frame: the rest ends a frame's time after its painting", slowFrame, 460, 40, 432 + 420 - 460 },
        { "the rest is over", slowFrame, 852, 40, 0 },
        { "a tick whose painting has not been seen waits for it", slowFrameThenTick, 500, 40, FramePacer::paintPollMs },
        { "a hidden editor gets no frame: the thread ticks after a second", slowFrameThenTick, 1460, 40, 0 },
        { "a frame begun after the tick may paint it however long it takes", slowFrameThenTickInAFrame, 5000, 40,
          FramePacer::paintPollMs },
        { "a second frame: the first had nothing of the editor's to paint", slowFrameThenTickAndTwoFrames, 500, 40, 0 },
        { "a window gone in the middle of the frame will never paint it", windowGoneInTheFrame, 500, 40, 0 },
        { "the rest counts from the painting of the latest tick", slowFrameThenPaintedTick, 900, 40, 864 + 420 - 900 },
        { "however slow the painting, the rest is at most a second",
          { { 0, E::tickBegan }, { 10, E::tickEnded }, { 16, E::frameBegan }, { 5016, E::painted } }, 5020, 40, 996 },
        { "a picture taken outside a frame is no frame",
          { { 0, E::tickBegan }, { 2, E::tickEnded }, { 16, E::frameBegan }, { 20, E::painted }, { 900, E::painted } }, 905, 40, 0 },
        { "a frame is counted once",
          { { 0, E::tickBegan }, { 2, E::tickEnded }, { 16, E::frameBegan }, { 20, E::painted }, { 60, E::painted },
            { 80, E::tickBegan }, { 82, E::tickEnded } }, 90, 10, 0 },
    };

    // In the last row, the paint at 60 does not stretch the first frame. Counted, it would make 2
    // + 44 = 46 ms against a 10 ms period and give a rest.
    for (const auto& c : cases)
        EXPECT_EQ (restAfter (c), c.expectedRestMs) << c.name;
}
