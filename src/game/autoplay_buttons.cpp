/*
 * Reads the button paths from the assets folder: Load fetches the text and has ReadFileText fill
 * the struct by the field names given in Describe, which declares the five lists and paths as
 * required.
 */
#include "game/autoplay_buttons.hpp"

#include "platform/data/assets.hpp"
#include "platform/data/struct_fields.hpp"

namespace game {

void AutoplayButtons::Describe(platform::StructFields<AutoplayButtons>& s) {
    s.Name("AutoplayButtons")
        .Required("cover", &AutoplayButtons::cover)
        .Required("coverClose", &AutoplayButtons::coverClose)
        .Required("always", &AutoplayButtons::always)
        .Required("playing", &AutoplayButtons::playing)
        .Required("leaving", &AutoplayButtons::leaving);
}

AutoplayButtons AutoplayButtons::Load(platform::Assets& assets) {
    AutoplayButtons buttons;
    platform::ReadFileText(assets, assets.ReadText(kFile), kFile, buttons);
    return buttons;
}

}  // namespace game
