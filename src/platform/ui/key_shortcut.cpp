/*
 * Polls Input on each Update and turns a key going down into a click on the object's own
 * Selectable, while the field check keeps the Back key and empty names out of the data.
 */
#include "platform/ui/key_shortcut.hpp"

#include "platform/core/world.hpp"
#include "platform/data/type_builder.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/selectable.hpp"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace platform {

namespace {

bool SameKeyName(std::string_view a, std::string_view b) {
    // Passing both ends makes names of different lengths unequal, so a prefix does not match.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // std::tolower is undefined for negative values other than EOF, which a plain char can
        // hold.
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

FieldCheck<std::string> ShortcutKey() {
    return {"a key name other than \"Back\", which a panel takes through its onBack",
            [](const std::string& key) { return !key.empty() && !SameKeyName(key, kBackKey); }};
}

}  // namespace

void KeyShortcut::Describe(TypeBuilder<KeyShortcut>& t) { t.Field("key", &KeyShortcut::key, ShortcutKey()); }

void KeyShortcut::Update(float) {
    auto* input = world().FindService<Input>();
    if (!input || !input->GetKeyDown(key)) return;
    auto* widget = GetComponent<Selectable>();
    // Click does not test interactability itself, so the caller has to.
    if (widget && widget->IsInteractable()) widget->Click();
}

}  // namespace platform
