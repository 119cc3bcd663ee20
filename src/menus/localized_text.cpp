/*
 * Refuses a key that names no translation text when the label is created, then at each update
 * copies the text from the translation held by the UI instance into the Text beside it.
 */
#include "menus/localized_text.hpp"

#include "menus/translation.hpp"
#include "menus/ui.hpp"
#include "platform/core/game_object.hpp"
#include "platform/data/load_error.hpp"
#include "platform/data/type_builder.hpp"
#include "platform/ui/text.hpp"

namespace game {

void LocalizedText::Describe(platform::TypeBuilder<LocalizedText>& t) { t.Field("key", &LocalizedText::key); }

void LocalizedText::OnCreate() {
    if (!Translation::HasField(key))
        throw platform::LoadError(gameObject().Path(), "/LocalizedText/key", "no text is named \"" + key + "\"");
}

void LocalizedText::Update(float) {
    UI* controller = UI::instance.get();
    const Translation* translation = controller ? controller->translation.get() : nullptr;
    auto* label = GetComponent<platform::Text>();
    // With no controller, no translation or no Text component, the label stays as it is.
    if (!translation || !label) return;
    if (const std::string* text = translation->Find(key)) label->text = *text;
}

}  // namespace game
