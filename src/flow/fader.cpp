#include "flow/fader.hpp"

#include "platform/animation/animator.hpp"
#include "platform/core/world.hpp"
#include "platform/data/type_builder.hpp"

namespace game {

void Fader::Describe(platform::TypeBuilder<Fader>& t) {
    t.Field("levelToLoad", &Fader::levelToLoad)
        .State("animator", &Fader::animator)
        .Handler("FadeToLevel", &Fader::FadeToLevel)
        .Handler("OnFading", &Fader::OnFading);
}

void Fader::Start() {
    if (!instance) instance = this;
    animator = GetComponent<platform::Animator>();
}

void Fader::FadeToLevel(int level) {
    levelToLoad = level;
    if (animator) animator->SetTrigger("fadeOut");
}

void Fader::OnFading() { world().scenes.LoadScene(levelToLoad); }

}  // namespace game
