/*
 * Limits how many frames the driver may have pending: Hand flushes a frame, puts a fence behind it
 * and blocks on the oldest fence once too many are held. The fences sit in a deque in the order of
 * their frames, and each is deleted after its wait or in the destructor.
 */
#include "platform/sdl/offscreen_frame_queue.hpp"

#include "platform/core/log.hpp"

#include <SDL.h>
#include <SDL_opengl.h>

namespace platform {

namespace {

constexpr std::uint64_t kWaitSliceNs = 1'000'000'000;

template <typename Function>
Function GlEntryPoint(const char* name) {
    return reinterpret_cast<Function>(SDL_GL_GetProcAddress(name));
}

}  // namespace

OffscreenFrameQueue::Gl OffscreenFrameQueue::CurrentContext() {
    Gl gl;
    gl.flush = GlEntryPoint<void (*)()>("glFlush");
    // Entry points resolve whether or not the context has them; the extension says it does.
    if (!SDL_GL_ExtensionSupported("GL_ARB_sync")) return gl;
    gl.fenceSync = GlEntryPoint<Fence* (*)(unsigned, unsigned)>("glFenceSync");
    gl.clientWaitSync = GlEntryPoint<unsigned (*)(Fence*, unsigned, std::uint64_t)>("glClientWaitSync");
    gl.deleteSync = GlEntryPoint<void (*)(Fence*)>("glDeleteSync");
    // All three or none: Hand tests fenceSync alone, so clearing it keeps the other two from being
    // called while null.
    if (!gl.fenceSync || !gl.clientWaitSync || !gl.deleteSync) gl.fenceSync = nullptr;
    return gl;
}

OffscreenFrameQueue::OffscreenFrameQueue(const Gl& gl) : gl(gl) {}

OffscreenFrameQueue::~OffscreenFrameQueue() {
    for (Fence* fence : fences) gl.deleteSync(fence);
}

void OffscreenFrameQueue::Hand() {
    if (gl.flush) gl.flush();
    if (!gl.fenceSync) return;
    // A null fence is not queued, so that frame is never waited for. With two held, a third makes
    // three and the first is waited for.
    if (Fence* fence = gl.fenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0)) fences.push_back(fence);
    while (fences.size() > kFramesInFlight) WaitForOldest();
}

void OffscreenFrameQueue::WaitForOldest() {
    Fence* oldest = fences.front();
    fences.pop_front();
    GLenum result = GL_TIMEOUT_EXPIRED;
    while (result == GL_TIMEOUT_EXPIRED) result = gl.clientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, kWaitSliceNs);
    gl.deleteSync(oldest);
    if (result == GL_WAIT_FAILED && !reportedFailure) {
        reportedFailure = true;
        Log::Warning("the OpenGL driver could not wait for a frame to be drawn: the game may run ahead of it");
    }
}

}  // namespace platform
