#pragma once

#include "platform/core/object.hpp"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

// A list of handlers raised together. Each subscription names the object it belongs to and ends with
// that object, so a handler never runs on something destroyed. Handlers run in subscription order; a
// handler that subscribes others during a raise does not see them run in that raise.
template <class... Args>
class Notification {
public:
    using Handler = std::function<void(Args...)>;

    void Subscribe(const Object& owner, Handler handler) { subscribers.push_back({owner.Life(), std::move(handler)}); }

    void Raise(Args... args) {
        std::erase_if(subscribers, [](const Subscriber& s) { return !s.owner->alive; });
        const std::vector<Subscriber> now = subscribers;
        for (const Subscriber& s : now)
            if (s.owner->alive) s.handler(args...);
    }

    std::size_t Count() const { return subscribers.size(); }

private:
    struct Subscriber {
        std::shared_ptr<Lifeline> owner;
        Handler handler;
    };
    std::vector<Subscriber> subscribers;
};

}  // namespace platform
