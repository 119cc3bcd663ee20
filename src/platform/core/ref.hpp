#pragma once

#include "platform/core/object.hpp"

#include <memory>

namespace platform {

// A weak reference: reads as empty once its target is destroyed, also after the whole world is gone.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : life(target ? target->Life() : nullptr), ptr(target) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return life && life->alive ? ptr : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }
    void reset() { life.reset(); ptr = nullptr; }

private:
    std::shared_ptr<Lifeline> life;
    T* ptr = nullptr;
};

}  // namespace platform
