/*
 * Checks how OffscreenFrameQueue limits the frames a driver has yet to finish, first against a
 * fake set of OpenGL entry points, then against a real SDL OpenGL renderer. The fake functions
 * capture nothing and reach their record through one shared pointer, which the fixture sets before
 * a test body and clears after it. Each Hand flushes and, where fences exist, adds one; a third
 * unfinished frame makes the queue wait for the oldest fence and delete it. The tests read that
 * from the recorded flushes, waits and deletions, including those made when the queue is
 * destroyed.
 */
#include "platform/sdl/offscreen_frame_queue.hpp"

#include "platform/core/log.hpp"
#include "platform/sdl/module_pin.hpp"
#include "platform/sdl/software_gl.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace platform {
namespace offscreen_frame_queue_test {
namespace {

using Fence = OffscreenFrameQueue::Fence;

// A driver that records what it is asked: fences are numbered from 1, and each wait answers with the
// next of the results queued for that fence (satisfied once they run out).
struct FakeDriver {
    int flushes = 0;
    std::uintptr_t made = 0;
    std::vector<std::uintptr_t> waited;
    std::vector<std::uintptr_t> deleted;
    std::map<std::uintptr_t, std::vector<GLenum>> answers;
    GLenum always = 0;  // when set, every wait answers this
};
// Null outside a fixture test, so the functions from FakeGl may be called only while a fixture
// lives. A queue local to a test body is destroyed before the fixture, so its last deletions still
// find the record.
FakeDriver* driver = nullptr;

// The fake's fences are counter values cast to pointers: they are compared and never dereferenced.
std::uintptr_t Number(Fence* fence) { return reinterpret_cast<std::uintptr_t>(fence); }

OffscreenFrameQueue::Gl FakeGl(bool fences) {
    OffscreenFrameQueue::Gl gl;
    gl.flush = [] { ++driver->flushes; };
    // Leaves the three sync functions as a default Gl has them, which is how a driver without
    // fences is presented to the queue.
    if (!fences) return gl;
    gl.fenceSync = [](unsigned, unsigned) { return reinterpret_cast<Fence*>(++driver->made); };
    gl.clientWaitSync = [](Fence* fence, unsigned, std::uint64_t) -> unsigned {
        driver->waited.push_back(Number(fence));
        if (driver->always) return driver->always;
        // Indexing the map adds an empty list for a fence that has no answers, and an empty list
        // reads as satisfied.
        auto& queued = driver->answers[Number(fence)];
        if (queued.empty()) return GL_CONDITION_SATISFIED;
        const GLenum answer = queued.front();
        queued.erase(queued.begin());
        return answer;
    };
    gl.deleteSync = [](Fence* fence) { driver->deleted.push_back(Number(fence)); };
    return gl;
}

class OffscreenFrameQueueTest : public ::testing::Test {
protected:
    OffscreenFrameQueueTest() { driver = &fake; }
    ~OffscreenFrameQueueTest() override { driver = nullptr; }
    FakeDriver fake;
};

TEST_F(OffscreenFrameQueueTest, WaitsForTheOldestFrameOnceMoreThanTwoAreUnfinished) {
    {
        OffscreenFrameQueue queue(FakeGl(true));
        for (std::uintptr_t frame = 1; frame <= 5; ++frame) {
            queue.Hand();
            // Frames 1 and 2 only fill the queue. Frame 3 makes it wait for fence 1 and delete it,
            // so the count stays at 2; by frame 5, fences 1, 2 and 3 are gone.
            EXPECT_EQ(queue.Queued(), std::min<std::size_t>(frame, 2)) << "frame " << frame;
        }
        EXPECT_EQ(fake.flushes, 5);
        EXPECT_EQ(fake.waited, (std::vector<std::uintptr_t>{1, 2, 3}));
        EXPECT_EQ(fake.deleted, (std::vector<std::uintptr_t>{1, 2, 3}));
    }
    // The two frames still queued are let go with the queue.
    EXPECT_EQ(fake.deleted, (std::vector<std::uintptr_t>{1, 2, 3, 4, 5}));
}

TEST_F(OffscreenFrameQueueTest, AWaitThatTimesOutIsTakenUpAgainUntilTheFrameIsDone) {
    fake.answers[1] = {GL_TIMEOUT_EXPIRED, GL_TIMEOUT_EXPIRED};
    OffscreenFrameQueue queue(FakeGl(true));
    // The third Hand exceeds the limit and waits for fence 1: two timeouts, then satisfied because
    // the list has run out. That makes three waits but one deletion.
    for (int frame = 0; frame < 3; ++frame) queue.Hand();
    EXPECT_EQ(fake.waited, (std::vector<std::uintptr_t>{1, 1, 1}));
    EXPECT_EQ(fake.deleted, (std::vector<std::uintptr_t>{1}));
}

TEST_F(OffscreenFrameQueueTest, ADriverThatCannotWaitIsReportedOnceAndFramesGoOn) {
    fake.always = GL_WAIT_FAILED;
    LogCapture log;
    {
        OffscreenFrameQueue queue(FakeGl(true));
        for (int frame = 0; frame < 6; ++frame) queue.Hand();
        EXPECT_EQ(queue.Queued(), 2u);
        EXPECT_EQ(fake.flushes, 6);
    }
    // Counted after the queue is gone, so a second message from its destruction would show too.
    // Four of the six frames went over the limit, yet one message is expected.
    EXPECT_EQ(log.Count("the OpenGL driver could not wait for a frame to be drawn: the game may run ahead of it"), 1);
    // A failed wait still releases its fence: four while frames are handed over, the last two with
    // the queue.
    EXPECT_EQ(fake.deleted.size(), 6u);
}

TEST_F(OffscreenFrameQueueTest, WithoutSyncObjectsFramesAreOnlyFlushed) {
    OffscreenFrameQueue queue(FakeGl(false));
    for (int frame = 0; frame < 3; ++frame) queue.Hand();
    EXPECT_FALSE(queue.Fenced());
    EXPECT_EQ(fake.flushes, 3);
    EXPECT_EQ(queue.Queued(), 0u);
}

// On the driver headless runs draw with: its fences are found and waited for, and the frames handed
// over are drawn.
TEST(OffscreenFrameQueueDriver, FencesTheFramesOfARealOffscreenRenderer) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // SDL reads the hint when the renderer is created, so it is set before that and cleared
    // straight after, ahead of the skip, to keep it from reaching later tests.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_Window* window = SDL_CreateWindow("frames", 0, 0, 32, 32, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    ModulePin pin;  // as the game does, so that the driver's own blocks stay readable to a leak checker
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    pin.PinNewModules();
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, nullptr);
    if (!renderer) {
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        GTEST_SKIP() << "no OpenGL renderer here: " << SDL_GetError();
    }
    const std::string gl = CurrentGlRenderer();
    std::uint32_t pixel = 0;
    {
        // Needs the renderer's context to be current. The inner scope ends the queue, and with it
        // the remaining fences, before the renderer and its context are destroyed.
        OffscreenFrameQueue queue(OffscreenFrameQueue::CurrentContext());
        if (gl.find("llvmpipe") != std::string::npos) {
            EXPECT_TRUE(queue.Fenced()) << gl;
        }
        for (Uint8 frame = 1; frame <= 4; ++frame) {
            // Red goes 60, 120, 180, 240, so the pixel read below tells which frame was drawn
            // last.
            SDL_SetRenderDrawColor(renderer, frame * 60, 0, 0, 255);
            SDL_RenderClear(renderer);
            SDL_RenderPresent(renderer);
            queue.Hand();
        }
        if (queue.Fenced()) {
            EXPECT_EQ(queue.Queued(), 2u);
        }
        SDL_Rect one{5, 5, 1, 1};
        EXPECT_EQ(SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4), 0) << SDL_GetError();
    }
    // RGBA32 names a byte order, so the bytes are red, green, blue, alpha on either endianness.
    const auto* rgba = reinterpret_cast<const Uint8*>(&pixel);
    EXPECT_EQ(rgba[0], 240);
    EXPECT_EQ(rgba[1], 0);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace offscreen_frame_queue_test
}  // namespace platform
