/*
 * Keeps the place in the JSON being read for error messages, and holds back work that needs the
 * file's finished objects. Each deferred step carries a copy of the key stack, so a failure in it
 * is reported at the value that asked for it. The roots must be filled in before the deferred
 * steps run, since references are looked up among them.
 */
#include "platform/data/load_context.hpp"

#include "platform/core/game_object.hpp"
#include "platform/data/json_text.hpp"

namespace platform {

std::string LoadContext::Path() const {
    std::string out;
    // An empty stack gives an empty string, which LoadError turns into "/".
    for (auto& key : path) out += "/" + key;
    return out;
}

void LoadContext::Expected(const std::string& what, const nlohmann::json& value) const {
    Fail("expected " + what + ", got " + JsonExcerpt(value));
}

void LoadContext::FailOnAsset(const std::string& asset, const std::exception& problem) const {
    const auto* error = dynamic_cast<const LoadError*>(&problem);
    if (error && (error->file != asset || error->jsonPath != "/")) throw *error;
    std::string text = error ? error->problem : std::string(problem.what());
    if (asset != file && text.find(asset) == std::string::npos) text = asset + ": " + text;
    Fail(text);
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
    // "#Player/Gun/Muzzle" splits into the root name "Player" and the child path "Gun/Muzzle". A
    // root of that name without such a child does not end the search, as a later root may share
    // the name.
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
