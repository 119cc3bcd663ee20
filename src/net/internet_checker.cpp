/*
 * Keeps connectionState up to date from a routine that starts at creation and asks the game
 * services again after each wait.
 */
#include "net/internet_checker.hpp"

#include "platform/data/type_builder.hpp"
#include "platform/services/game_services.hpp"

#include <algorithm>

namespace game {

namespace {
// A zero or negative interval from a file would ask every frame.
constexpr float kShortestInterval = 0.1f;
}  // namespace

void InternetChecker::Describe(platform::TypeBuilder<InternetChecker>& t) {
    t.Field("checkInterval", &InternetChecker::checkInterval).State("connectionState", &InternetChecker::connectionState);
}

void InternetChecker::OnCreate() {
    // A later checker leaves instance alone but still runs its own routine.
    if (!instance) instance = this;
    StartRoutine(CheckConnection());
}

platform::Routine InternetChecker::CheckConnection() {
    for (;;) {
        // Asked before the first wait, so the initial true is replaced early.
        connectionState = platform::GameServices::Of(world()).IsReachable();
        co_await platform::WaitSeconds{std::max(checkInterval, kShortestInterval)};
    }
}

}  // namespace game
