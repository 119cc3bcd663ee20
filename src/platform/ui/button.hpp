#pragma once

#include "platform/data/handler_binding.hpp"
#include "platform/ui/selectable.hpp"

#include <vector>

namespace platform {

// A push button: each click calls its onClick bindings in order, each with its bound argument.
class Button : public Selectable {
public:
    std::vector<HandlerBinding> onClick;

    void Click() override;

    static void Describe(TypeBuilder<Button>& t);
};

}  // namespace platform
