/*
 * Clears the old wait before stepping, so that the step's own co_await sets the next one, and
 * takes the stored error out before throwing it.
 */
#include "platform/core/routine.hpp"

namespace platform {

void Routine::Resume() {
    if (Done()) return;
    handle.promise().waitKind = WaitKind::None;
    handle.resume();
    if (auto error = std::exchange(handle.promise().error, nullptr)) std::rethrow_exception(error);
}

}  // namespace platform
