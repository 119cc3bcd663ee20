#pragma once

#include "platform/core/component.hpp"
#include "platform/core/component_type.hpp"
#include "platform/data/load_context.hpp"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace platform {

// What a handler takes besides its component, as bound in a data file.
enum class HandlerArgKind { None, Object, Int, Float, Bool, String };

struct FieldInfo {
    std::string name;
    bool settable = true;  // false: run-time state, traced but not set from files
    std::function<void(Component&, const nlohmann::json&, LoadContext&)> read;
    std::function<nlohmann::json(const Component&)> write;
    // A field with a rule (see FieldCheck): what the rule expects, and whether a component's value
    // keeps it; empty for a field without one.
    std::string rule;
    std::function<bool(const Component&)> keepsRule;
};

struct HandlerInfo {
    std::string name;
    HandlerArgKind arg = HandlerArgKind::None;
    std::function<void(Component&, const HandlerArg&)> call;
};

// One registered component type: its name, how to make one, its fields and its handlers.
class RegisteredType : public ComponentType {
public:
    RegisteredType(std::string name, std::type_index type, std::function<std::unique_ptr<Component>()> create)
        : name(std::move(name)), type(type), create(std::move(create)) {}

    std::string_view Name() const override { return name; }
    bool HasHandler(std::string_view handler) const override { return FindHandler(handler) != nullptr; }
    bool CallHandler(Component& target, std::string_view handler, const HandlerArg& arg) const override;

    const FieldInfo* FindField(std::string_view field) const;
    const HandlerInfo* FindHandler(std::string_view handler) const;
    std::unique_ptr<Component> Create() const { return create(); }

    const std::string name;
    const std::type_index type;
    std::vector<FieldInfo> fields;
    std::vector<HandlerInfo> handlers;

private:
    std::function<std::unique_ptr<Component>()> create;
};

}  // namespace platform
