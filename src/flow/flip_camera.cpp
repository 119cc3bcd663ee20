#include "flow/flip_camera.hpp"

#include "persistence/preference_keys.hpp"
#include "platform/core/mat4.hpp"
#include "platform/core/world.hpp"
#include "platform/data/type_builder.hpp"
#include "platform/render/camera.hpp"
#include "platform/store/preference_store.hpp"

namespace game {

void FlipCamera::Describe(platform::TypeBuilder<FlipCamera>&) {}

void FlipCamera::Start() {
    if (platform::PreferenceStore::Of(world()).GetString(keys::kOrientation) != choices::kRightToLeft) return;
    platform::Camera* camera = platform::Camera::main(world());
    if (!camera) return;
    // The scale applies first, to view-space points: every x is negated before the projection.
    camera->SetProjectionMatrix(camera->projectionMatrix() * platform::Mat4::Scale(-1, 1, 1));
}

}  // namespace game
