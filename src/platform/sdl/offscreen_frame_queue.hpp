#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

namespace platform {

// Hands each frame of a headless OpenGL renderer to the driver, and keeps at most kFramesInFlight of
// them unfinished there, as a window's swap chain would. A pixel buffer's swap does nothing, so without
// a flush no frame would ever be drawn; with a flush alone the game may run ahead of a slow driver, which
// then queues frame after frame. Mesa's llvmpipe keeps every frame slot it has made (64 at most) and,
// once it has made that many, makes each new frame wait for the slot the frame before used: from then
// on no frame is drawn while the next one is made. A fence on each frame, and a wait for the oldest
// once more are unfinished, keep the driver drawing one frame while the game makes the next.
class OffscreenFrameQueue {
public:
    static constexpr std::size_t kFramesInFlight = 2;

    struct Fence;  // the driver's sync object
    // The entry points it uses. Without sync objects (the fence functions null), frames are only flushed.
    struct Gl {
        void (*flush)() = nullptr;
        Fence* (*fenceSync)(unsigned condition, unsigned flags) = nullptr;
        unsigned (*clientWaitSync)(Fence* fence, unsigned flags, std::uint64_t timeoutNs) = nullptr;
        void (*deleteSync)(Fence* fence) = nullptr;
    };
    // Those of the current OpenGL context; the fence functions only where it has sync objects.
    static Gl CurrentContext();

    explicit OffscreenFrameQueue(const Gl& gl);
    // Deletes the fences still held; the context they were made in must be current.
    ~OffscreenFrameQueue();
    OffscreenFrameQueue(const OffscreenFrameQueue&) = delete;
    OffscreenFrameQueue& operator=(const OffscreenFrameQueue&) = delete;

    // After the frame is presented: flushes it, fences it, and waits for the oldest frame beyond
    // kFramesInFlight.
    void Hand();
    // Frames fenced and not yet waited for.
    std::size_t Queued() const { return fences.size(); }
    bool Fenced() const { return gl.fenceSync != nullptr; }

private:
    void WaitForOldest();

    Gl gl;
    std::deque<Fence*> fences;
    bool reportedFailure = false;
};

}  // namespace platform
