/*
 * Simulates particles and turns them into world quads. Update moves and ages the living ones,
 * drops the expired, then emits new ones along the path travelled since lastPosition; CollectWorld
 * only reads the result, blending size and colour by age. Bursts and the steady rate both end in
 * EmitAt, which applies the maxParticles cap and the random variation.
 */
#include "platform/render/particle_emitter.hpp"

#include "platform/core/maths.hpp"
#include "platform/core/transform.hpp"
#include "platform/core/world.hpp"
#include "platform/data/type_builder.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/world_batch.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

void ParticleEmitter::Describe(TypeBuilder<ParticleEmitter>& t) {
    t.Field("sprite", &ParticleEmitter::sprite);
    t.Field("emitting", &ParticleEmitter::emitting);
    t.Field("rateOverTime", &ParticleEmitter::rateOverTime);
    t.Field("burstCount", &ParticleEmitter::burstCount);
    t.Field("lifetime", &ParticleEmitter::lifetime);
    t.Field("startSize", &ParticleEmitter::startSize);
    t.Field("endSize", &ParticleEmitter::endSize);
    t.Field("startColor", &ParticleEmitter::startColor);
    t.Field("endColor", &ParticleEmitter::endColor);
    t.Field("velocity", &ParticleEmitter::velocity);
    t.Field("spread", &ParticleEmitter::spread);
    t.Field("speedVariation", &ParticleEmitter::speedVariation);
    t.Field("gravity", &ParticleEmitter::gravity);
    t.Field("maxParticles", &ParticleEmitter::maxParticles);
    t.Field("sortingOrder", &ParticleEmitter::sortingOrder);
    t.Handler("Burst", &ParticleEmitter::Burst);
    t.Handler("Play", &ParticleEmitter::Play);
    t.Handler("Stop", &ParticleEmitter::Stop);
}

void ParticleEmitter::Start() {
    // Set before the first Update, so that its trail starts here and not at the default position.
    lastPosition = transform().position().xy();
    if (emitting) Emit(burstCount);
}

void ParticleEmitter::OnDisable() {
    // A hidden emitter shows nothing; when shown again its trail starts afresh.
    particles.clear();
    emitDebt = 0;
    lastPosition = transform().position().xy();
}

void ParticleEmitter::Update(float dt) {
    for (Particle& p : particles) {
        p.age += dt;
        // Velocity changes before position, so gravity already acts on this frame's move.
        // Particles emitted further down are not moved until the next Update.
        p.velocity = p.velocity + gravity * dt;
        p.position = p.position + p.velocity * dt;
    }
    std::erase_if(particles, [](const Particle& p) { return p.age >= p.lifetime; });

    Vec2 now = transform().position().xy();
    if (emitting && rateOverTime > 0) {
        // Fractions of a particle carry over: at rate 10 and dt 0.25 the debt is 2.5, so two are
        // emitted and 0.5 stays; the next frame reaches 3 and emits three.
        emitDebt += rateOverTime * dt;
        int count = static_cast<int>(emitDebt);
        emitDebt -= static_cast<float>(count);
        // Spread this frame's particles along the path the emitter moved, so a fast trail has no gaps.
        for (int i = 0; i < count; ++i) {
            // For a count of 4 this gives 0.25, 0.5, 0.75 and 1: the last particle lands on the
            // current position, and none repeats lastPosition, where the previous frame ended.
            float along = static_cast<float>(i + 1) / static_cast<float>(count);
            EmitAt(lastPosition + (now - lastPosition) * along);
        }
    }
    lastPosition = now;
}

void ParticleEmitter::Emit(int count) {
    Vec2 at = transform().position().xy();
    for (int i = 0; i < count; ++i) EmitAt(at);
}

void ParticleEmitter::EmitAt(Vec2 at) {
    // At the cap the particle is dropped before any random number is drawn. Update has already
    // paid its debt, so it is not made up for later.
    if (static_cast<int>(particles.size()) >= maxParticles) return;
    Random& random = world().random;
    float angle = transform().rotation();
    if (spread > 0) angle += random.Range(-spread * 0.5f, spread * 0.5f);
    float speed = 1;
    if (speedVariation > 0) speed += random.Range(-speedVariation, speedVariation);
    Particle p;
    p.position = at;
    p.velocity = Rotate(velocity, angle) * speed;
    // Kept above zero because CollectWorld divides the age by it.
    p.lifetime = std::max(lifetime, 1e-4f);
    particles.push_back(p);
}

void ParticleEmitter::CollectWorld(WorldBatch& batch) const {
    Vec2 shape{1, 1};
    if (sprite) {
        Vec2 px = sprite->pixelSize();
        float longest = std::max(px.x, px.y);
        // The longer side becomes 1: a 200 x 100 sprite gives {1, 0.5}, so at size 0.5 its quad is
        // 0.5 by 0.25 units. Without a sprite the quad is square.
        if (longest > 0) shape = px / longest;
    }
    for (const Particle& p : particles) {
        float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        float size = Lerp(startSize, endSize, t);
        if (size <= 0) continue;
        Color c = Lerp(startColor, endColor, t);
        float hx = shape.x * size * 0.5f, hy = shape.y * size * 0.5f;
        WorldQuad quad;
        quad.corners = {Vec2{p.position.x - hx, p.position.y + hy}, Vec2{p.position.x + hx, p.position.y + hy},
                        Vec2{p.position.x + hx, p.position.y - hy}, Vec2{p.position.x - hx, p.position.y - hy}};
        quad.colors = {c, c, c, c};
        quad.sprite = sprite.get();
        quad.longestSide = size;
        batch.Add(quad);
    }
}

}  // namespace platform
