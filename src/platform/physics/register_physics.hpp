#pragma once

namespace platform {

class Registry;

// The physics component types data files may name: "BoxCollider2D" and "Rigidbody2D".
void RegisterPhysics(Registry& registry);

}  // namespace platform
