#include "platform/data/load_context.hpp"

#include "platform/core/game_object.hpp"

namespace platform {

std::string LoadContext::Path() const {
    std::string out;
    for (auto& key : path) out += "/" + key;
    return out;
}

void LoadContext::Expected(const std::string& what, const nlohmann::json& value) const {
    std::string got = value.dump();
    if (got.size() > 40) got = got.substr(0, 37) + "...";
    Fail("expected " + what + ", got " + got);
}

void LoadContext::Defer(std::function<void()> fixup) { deferred.push_back({path, std::move(fixup)}); }

void LoadContext::RunDeferred() {
    for (std::size_t i = 0; i < deferred.size(); ++i) {
        auto saved = path;
        path = deferred[i].path;
        deferred[i].fixup();
        path = saved;
    }
    deferred.clear();
}

GameObject& LoadContext::ResolveObject(std::string_view ref) {
    if (!ref.starts_with('#')) Fail("expected an object path starting with '#', got \"" + std::string(ref) + "\"");
    std::string_view rest = ref.substr(1);
    auto slash = rest.find('/');
    std::string_view head = rest.substr(0, slash);
    for (GameObject* root : roots) {
        if (root->name != head) continue;
        if (slash == std::string_view::npos) return *root;
        if (Transform* t = root->transform.Find(rest.substr(slash + 1))) return t->gameObject();
    }
    if (outside)
        if (GameObject* found = outside(rest)) return *found;
    Fail("expected an object of this file, no object at \"" + std::string(ref) + "\"");
}

}  // namespace platform
