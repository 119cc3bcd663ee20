/*
 * Accepts only a JSON boolean, so 0 or "false" in quotes fails through the context.
 */
#include "platform/app/offline_setting.hpp"

#include "platform/data/load_context.hpp"

namespace platform {

OfflineSetting OfflineSetting::FromJson(const nlohmann::json& offline, LoadContext& ctx) {
    if (!offline.is_boolean()) ctx.Fail("expected true or false");
    return {offline.get<bool>()};
}

}  // namespace platform
