#include "flow/fader.hpp"

#include "platform/animation/animator.hpp"
#include "platform/core/world.hpp"
#include "platform/core/service.hpp"
#include "platform/data/type_builder.hpp"
#include "platform/ui/panel.hpp"
#include "platform/ui/ui_system.hpp"

namespace game {

namespace {

// Outlives the scene load between the fader that took a "Back" and the one that hands it on.
struct BackCarriedOver : platform::Service {
    explicit BackCarriedOver(platform::World&) {}
    bool pending = false;
};

}  // namespace

void Fader::Describe(platform::TypeBuilder<Fader>& t) {
    t.Field("levelToLoad", &Fader::levelToLoad)
        .State("animator", &Fader::animator)
        .Handler("FadeToLevel", &Fader::FadeToLevel)
        .Handler("OnFading", &Fader::OnFading)
        .Handler("OnBack", &Fader::OnBack);
}

void Fader::Start() {
    if (!instance) instance = this;
    animator = GetComponent<platform::Animator>();
    HandOnABackFromTheSceneBefore();
}

void Fader::OnBack() { world().GetOrAddService<BackCarriedOver>().pending = true; }

// As if pressed in this scene once it is there: to the panel that takes "Back" now.
void Fader::HandOnABackFromTheSceneBefore() {
    auto* carried = world().FindService<BackCarriedOver>();
    if (!carried || !carried->pending) return;
    carried->pending = false;
    auto* ui = world().FindService<platform::UiSystem>();
    if (platform::Panel* panel = ui ? ui->BackPanel() : nullptr) panel->Back();
}

void Fader::FadeToLevel(int level) {
    levelToLoad = level;
    if (animator) animator->SetTrigger("fadeOut");
}

void Fader::OnFading() { world().scenes.LoadScene(levelToLoad); }

}  // namespace game
