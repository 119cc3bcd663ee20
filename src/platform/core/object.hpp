#pragma once

#include <memory>

namespace platform {

// Shared between an object and every weak reference to it; outlives both.
struct Lifeline {
    bool alive = true;
};

// Base of everything a Ref<T> can point at. Destruction marks the lifeline dead.
class Object {
public:
    Object() : lifeline(std::make_shared<Lifeline>()) {}
    virtual ~Object() { lifeline->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<Lifeline>& Life() const { return lifeline; }

private:
    std::shared_ptr<Lifeline> lifeline;
};

}  // namespace platform
