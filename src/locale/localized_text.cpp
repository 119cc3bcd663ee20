/*
 * Checks the key once, at creation, then at each update copies the matching text of
 * Locale::Current into the Text on the same object.
 */
#include "locale/localized_text.hpp"

#include "locale/locale.hpp"
#include "locale/translation.hpp"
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
    const Translation* translation = Locale::Of(world()).Current();
    auto* label = GetComponent<platform::Text>();
    // Until a controller has offered its texts the label keeps what it shows, and the next update
    // tries again.
    if (!translation || !label) return;
    if (const std::string* text = translation->Find(key)) label->text = *text;
}

}  // namespace game
