#pragma once

#include "platform/core/color.hpp"
#include "platform/core/vec2.hpp"
#include "platform/render/renderable.hpp"

#include <memory>
#include <vector>

namespace platform {

class Sprite;
template <class T>
class TypeBuilder;

// Emits sprite particles for trails and effects. Particles live in world space: once emitted they move
// on their own, so a moving emitter leaves a trail behind it. Every random choice comes from the world's
// Random, so a seeded world repeats the same particles.
class ParticleEmitter : public Renderable {
public:
    static void Describe(TypeBuilder<ParticleEmitter>& t);

    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age = 0;
        float lifetime = 1;
    };

    std::shared_ptr<Sprite> sprite;
    bool emitting = true;
    float rateOverTime = 10;   // particles per second while emitting
    int burstCount = 0;        // particles emitted at once when the emitter starts (and on Burst())
    float lifetime = 1;        // seconds
    float startSize = 0.5f;    // world units, the particle's longer side
    float endSize = 0;
    Color startColor;
    Color endColor{1, 1, 1, 0};
    Vec2 velocity{0, 0};       // world units per second, rotated with the emitter
    float spread = 0;          // degrees: each particle's direction varies within +/- spread / 2
    float speedVariation = 0;  // fraction: each particle's speed varies within +/- this
    Vec2 gravity{0, 0};        // world units per second squared
    int maxParticles = 500;

    void Start() override;
    void Update(float dt) override;
    void OnDisable() override;

    // Emits `count` particles now at the emitter's position.
    void Emit(int count);
    void Burst() { Emit(burstCount); }
    void Play() { emitting = true; }
    void Stop() { emitting = false; }
    void Clear() { particles.clear(); }
    int particleCount() const { return static_cast<int>(particles.size()); }
    const std::vector<Particle>& Particles() const { return particles; }

    void CollectWorld(WorldBatch& batch) const override;

private:
    void EmitAt(Vec2 at);

    std::vector<Particle> particles;
    float emitDebt = 0;
    Vec2 lastPosition;
};

}  // namespace platform
