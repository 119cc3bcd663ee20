#pragma once

#include "platform/core/component.hpp"
#include "platform/core/handler_arg.hpp"
#include "platform/core/ref.hpp"
#include "platform/data/field_codec.hpp"

#include <string>

namespace platform {

struct HandlerInfo;

// A handler of a component of the scene with its argument, as bound to a button, toggle or event.
// In files: {"target": "#Path", "component": "TypeName", "handler": "Name", "arg": ...}; "component"
// may be left out when one component of the target has a handler of that name. Checked at load.
struct HandlerBinding {
    Ref<Component> target;
    std::string component;
    std::string handler;
    HandlerArg arg;
    const HandlerInfo* info = nullptr;

    // Calls the handler; false when the target is gone.
    bool Invoke() const;
    // Calls it with this argument instead of the bound one (toggles pass themselves).
    bool Invoke(const HandlerArg& override) const;
};

template <>
struct FieldCodec<HandlerBinding> {
    static void Read(const Json& j, HandlerBinding& v, LoadContext& ctx);
    static Json Write(const HandlerBinding& v);
};

}  // namespace platform
