#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace platform {

enum class WaitKind { None, Seconds, NextFrame };

// A timed sequence. Its first step runs when the coroutine is called; each co_await hands control back
// to the frame loop, which resumes it once the wait is over. Owned by the component that started it.
class Routine {
public:
    struct promise_type {
        WaitKind waitKind = WaitKind::None;
        float waitSeconds = 0;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        // Rethrowing here with an eager first step frees the frame twice on g++ 12: keep it and rethrow
        // from the owner after the step.
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle = std::exchange(o.handle, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    bool Done() const { return !handle || handle.done(); }
    promise_type& Promise() const { return handle.promise(); }
    // Runs the next step; rethrows what the step threw.
    void Resume();
    void Reset() {
        if (handle) handle.destroy();
        handle = {};
    }

private:
    explicit Routine(Handle h) : handle(h) {}
    Handle handle;
};

// Waits this many seconds of scaled game time; always at least until the next frame.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().waitKind = WaitKind::Seconds;
        h.promise().waitSeconds = seconds;
    }
    void await_resume() const noexcept {}
};

// Waits until the next frame's timer step.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().waitKind = WaitKind::NextFrame;
        h.promise().waitSeconds = 0;
    }
    void await_resume() const noexcept {}
};

}  // namespace platform
