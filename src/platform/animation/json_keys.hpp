#pragma once

#include "platform/data/load_context.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <initializer_list>
#include <string>

namespace platform {

// Fails on the first key of `j` that is not one of `allowed`, naming what was expected.
inline void RequireKnownKeys(const nlohmann::json& j, std::initializer_list<const char*> allowed, const char* what,
                             LoadContext& ctx) {
    for (auto& [key, value] : j.items()) {
        if (std::any_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; })) continue;
        std::string list;
        for (const char* a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
        auto scope = ctx.Enter(key);
        ctx.Fail(std::string("unknown key of ") + what + "; expected " + list);
    }
}

}  // namespace platform
