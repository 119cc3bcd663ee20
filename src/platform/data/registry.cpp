/*
 * Looks up a component type's fields and handlers by name and lists the registered type names for
 * messages.
 */
#include "platform/data/registry.hpp"

#include <algorithm>

namespace platform {

bool RegisteredType::CallHandler(Component& target, std::string_view handler, const HandlerArg& arg) const {
    const HandlerInfo* info = FindHandler(handler);
    // False tells the caller that nothing was called.
    if (!info) return false;
    info->call(target, arg);
    return true;
}

const FieldInfo* RegisteredType::FindField(std::string_view field) const {
    auto it = std::find_if(fields.begin(), fields.end(), [&](const FieldInfo& f) { return f.name == field; });
    // The pointer leads into the vector, so adding another field may invalidate it.
    return it == fields.end() ? nullptr : &*it;
}

const HandlerInfo* RegisteredType::FindHandler(std::string_view handler) const {
    auto it = std::find_if(handlers.begin(), handlers.end(), [&](const HandlerInfo& h) { return h.name == handler; });
    return it == handlers.end() ? nullptr : &*it;
}

std::string Registry::Names() const {
    std::string out;
    // The map is ordered, so the names come out sorted whatever the order of registration.
    for (auto& [name, type] : byName) out += (out.empty() ? "" : ", ") + name;
    return out;
}

}  // namespace platform
