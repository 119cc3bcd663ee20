/*
 * Steps a particle emitter through whole world frames and checks how many particles live, where
 * they are and how they look. The fixture holds one seeded world, and its helpers take the world
 * as a parameter so that the seed test can build fresh ones. Settings are changed after the
 * emitter is made but before the first frame, since a burst is emitted in the start step.
 */
#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"
#include "platform/render/particle_emitter.hpp"
#include "platform/render/world_batch.hpp"

#include <gtest/gtest.h>

namespace platform {
namespace particle_emitter_test {
namespace {

constexpr float kDt = 0.02f;

class ParticleTest : public ::testing::Test {
protected:
    explicit ParticleTest(std::uint64_t seed = 7) { world.random.Seed(seed); }

    ParticleEmitter& MakeEmitter(World& w) {
        GameObject& object = w.CreateObject("Trail");
        auto& e = object.AddComponent<ParticleEmitter>();
        e.rateOverTime = 50;
        // Between 24 and 25 frames (0.48 s and 0.50 s), so rounding in the summed ages can't
        // change the frame in which a particle dies.
        e.lifetime = 0.49f;
        e.velocity = {-2, 0};
        e.spread = 40;
        e.speedVariation = 0.3f;
        return e;
    }
    void Run(World& w, int frames) {
        for (int i = 0; i < frames; ++i) w.Frame(kDt);
    }

    World world;
};

TEST_F(ParticleTest, RateBurstAndLifetimeSetTheCount) {
    ParticleEmitter& e = MakeEmitter(world);
    e.burstCount = 5;
    Run(world, 1);  // start step: the burst; then one frame of rate: 50 * 0.02 = 1
    EXPECT_EQ(e.particleCount(), 6);
    Run(world, 9);  // 0.2 s: 10 from the rate in all
    EXPECT_EQ(e.particleCount(), 15);
    Run(world, 20);  // at 0.6 s the burst has died; the rate's last 25 (under 0.49 s old) are alive
    EXPECT_EQ(e.particleCount(), 25);
    e.Stop();
    // 26 frames are 0.52 s, so even a particle emitted just before the stop outlives its 0.49 s.
    Run(world, 26);
    EXPECT_EQ(e.particleCount(), 0);
}

TEST_F(ParticleTest, ParticlesStayInWorldSpaceWhenTheEmitterMoves) {
    ParticleEmitter& e = MakeEmitter(world);
    e.spread = 0;
    e.speedVariation = 0;
    Run(world, 5);
    // A copy, since the next frame changes the emitter's own list. Indices still match afterwards:
    // at about 0.1 s nothing has died, and the new particle goes to the back.
    std::vector<ParticleEmitter::Particle> before = e.Particles();
    e.transform().localPosition = {10, 3, 0};
    Run(world, 1);
    ASSERT_GE(e.Particles().size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        // Each old particle moved by its own velocity only, not with the emitter.
        EXPECT_NEAR(e.Particles()[i].position.x, before[i].position.x - 2 * kDt, 1e-4f);
        EXPECT_NEAR(e.Particles()[i].position.y, before[i].position.y, 1e-4f);
    }
    // The new particle of this frame was emitted where the emitter now is.
    EXPECT_NEAR(e.Particles().back().position.x, 10, 1e-4f);
}

TEST_F(ParticleTest, SameSeedSameParticles) {
    auto positions = [this](std::uint64_t seed) {
        World w;
        w.random.Seed(seed);
        ParticleEmitter& e = MakeEmitter(w);
        Run(w, 20);
        std::vector<float> out;
        for (auto& p : e.Particles()) out.insert(out.end(), {p.position.x, p.position.y});
        return out;
    };
    EXPECT_EQ(positions(3), positions(3));
    // Guards against the equality above holding merely because the seed has no effect.
    EXPECT_NE(positions(3), positions(4));
}

TEST_F(ParticleTest, SizeAndColourGoFromStartToEnd) {
    ParticleEmitter& e = MakeEmitter(world);
    e.rateOverTime = 0;
    e.burstCount = 1;
    e.lifetime = 1;
    e.startSize = 1;
    e.endSize = 0.5f;
    e.startColor = {1, 1, 1, 1};
    e.endColor = {1, 0, 0, 0};
    Run(world, 1);
    // The first frame aged the burst too: 25 * 0.02 = 0.5 s, half the lifetime, so size is midway
    // between 1 and 0.5.
    Run(world, 24);  // age 0.5 s
    WorldBatch batch;
    e.CollectWorld(batch);
    ASSERT_EQ(batch.Quads().size(), 1u);
    const WorldQuad& q = batch.Quads()[0];
    EXPECT_NEAR(q.corners[1].x - q.corners[0].x, 0.75f, 1e-3f);
    EXPECT_NEAR(q.colors[0].g, 0.5f, 1e-3f);
    EXPECT_NEAR(q.colors[0].a, 0.5f, 1e-3f);
}

TEST_F(ParticleTest, HidingTheEmitterClearsItsParticles) {
    ParticleEmitter& e = MakeEmitter(world);
    Run(world, 5);
    ASSERT_GT(e.particleCount(), 0);
    e.gameObject().SetActive(false);
    // Checked before another frame runs: deactivating must clear the particles at once.
    EXPECT_EQ(e.particleCount(), 0);
    Run(world, 5);
    EXPECT_EQ(e.particleCount(), 0);
}

}  // namespace
}  // namespace particle_emitter_test
}  // namespace platform
