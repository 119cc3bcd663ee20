#pragma once

#include "platform/core/handler_arg.hpp"

#include <string_view>
#include <typeindex>

namespace platform {

class Component;

// What the core needs to know of a registered component type: its name and its handlers by name.
class ComponentType {
public:
    virtual ~ComponentType() = default;
    virtual std::string_view Name() const = 0;
    virtual bool HasHandler(std::string_view handler) const = 0;
    // Calls the named handler; false when the type has none of that name.
    virtual bool CallHandler(Component& target, std::string_view handler, const HandlerArg& arg) const = 0;
};

// Looks up registered component types; the data layer's registry implements it.
class TypeDirectory {
public:
    virtual ~TypeDirectory() = default;
    virtual const ComponentType* Find(std::type_index type) const = 0;
    virtual const ComponentType* FindByName(std::string_view name) const = 0;
};

}  // namespace platform
