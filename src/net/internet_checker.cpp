#include "net/internet_checker.hpp"

#include "platform/core/world.hpp"
#include "platform/data/type_builder.hpp"
#include "platform/web/reachability.hpp"

#include <algorithm>

namespace game {

void InternetChecker::Describe(platform::TypeBuilder<InternetChecker>& t) {
    t.Field("checkInterval", &InternetChecker::checkInterval).State("connectionState", &InternetChecker::connectionState);
}

void InternetChecker::OnCreate() {
    if (!instance) instance = this;
    StartRoutine(CheckConnection());
}

platform::Routine InternetChecker::CheckConnection() {
    for (;;) {
        Ask();
        co_await platform::WaitSeconds(std::max(checkInterval, 0.1f));
    }
}

// The answer may come after this checker is gone (a scene change), so it holds only a weak reference.
void InternetChecker::Ask() {
    auto* reachability = world().FindService<platform::Reachability>();
    if (!reachability) return;
    platform::Ref<InternetChecker> self(this);
    reachability->Ask([self](bool reachable) {
        if (InternetChecker* checker = self.get()) checker->connectionState = reachable;
    });
}

}  // namespace game
