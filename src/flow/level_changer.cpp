/*
 * A press or a handler call picks a build index and starts the fade-out; the scene loads only when
 * OnFadeComplete is called. sceneToLoad carries the index between the two steps, so a later
 * FadeToLevel before the load replaces the target.
 */
#include "flow/level_changer.hpp"

#include "platform/animation/animator.hpp"
#include "platform/core/world.hpp"
#include "platform/data/type_builder.hpp"
#include "platform/input/input.hpp"

namespace game {

void LevelChanger::Describe(platform::TypeBuilder<LevelChanger>& t) {
    t.Field("animator", &LevelChanger::animator)
        .Field("sceneToLoad", &LevelChanger::sceneToLoad)
        .Handler("FadeToNextLevel", &LevelChanger::FadeToNextLevel)
        .Handler("FadeToLevel", &LevelChanger::FadeToLevel)
        .Handler("OnFadeComplete", &LevelChanger::OnFadeComplete);
}

void LevelChanger::Update(float) {
    // Without an input service presses are ignored, while the handlers still work.
    const auto* input = world().FindService<platform::Input>();
    if (input && input->GetMouseButtonDown(0)) FadeToNextLevel();
}

// Counted from the active scene, not from sceneToLoad: in scene 0, repeated presses during one
// fade all ask for scene 1.
void LevelChanger::FadeToNextLevel() { FadeToLevel(world().scenes.ActiveBuildIndex() + 1); }

void LevelChanger::FadeToLevel(int level) {
    sceneToLoad = level;
    if (animator) animator->SetTrigger("FadeOut");
}

void LevelChanger::OnFadeComplete() { world().scenes.LoadScene(sceneToLoad); }

}  // namespace game
