/*
 * Shows one line of text in a box and hides it when its time is up. Say and SayNamed find the
 * notice through the shared instance and end in Show, which restarts the countdown that Update
 * runs down.
 */
#include "menus/notice.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"
#include "platform/data/type_builder.hpp"
#include "platform/ui/text.hpp"

#include <string_view>

namespace game {

void Notice::Describe(platform::TypeBuilder<Notice>& t) {
    t.Field("box", &Notice::box).Field("label", &Notice::label).Field("seconds", &Notice::seconds).State("timeLeft",
                                                                                                           &Notice::timeLeft);
}

void Notice::OnCreate() {
    instance = this;
    if (box) box->SetActive(false);
}

void Notice::Show(const std::string& text) {
    if (label) label->text = text;
    if (box) box->SetActive(true);
    // A newer text gets the full time again: with 1 second left of 2.5, the count returns to 2.5.
    timeLeft = seconds;
}

void Notice::Say(const std::string& text) {
    if (Notice* notice = instance.get()) notice->Show(text);
}

void Notice::SayNamed(const std::string& text, const std::string& name) {
    static constexpr std::string_view kPlaceholder = "{name}";
    std::string filled = text;
    // Only the first placeholder is filled, and a text without one goes out unchanged.
    if (const std::size_t at = filled.find(kPlaceholder); at != std::string::npos) filled.replace(at, kPlaceholder.size(), name);
    Say(filled);
}

// Real time: a notice goes on time in a slowed world too.
void Notice::Update(float) {
    if (timeLeft <= 0) return;
    timeLeft -= world().time.unscaledDeltaTime;
    if (timeLeft > 0) return;
    timeLeft = 0;
    if (box) box->SetActive(false);
}

}  // namespace game
