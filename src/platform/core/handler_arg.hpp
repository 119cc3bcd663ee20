#pragma once

#include "platform/core/ref.hpp"

#include <string>
#include <variant>

namespace platform {

class GameObject;

// The optional argument a button, toggle or delayed call passes to a handler.
struct HandlerArg {
    std::variant<std::monostate, Ref<GameObject>, int, float, bool, std::string> value;
};

}  // namespace platform
