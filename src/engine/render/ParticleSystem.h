#pragma once

#include "engine/math/Random.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace engine {

// Camera-facing sparks: emitted from the object's position in a cone around its up axis, falling
// with gravity, fading out over their life. Runs by itself while playing, or is advanced by hand
// (Simulate) when the game's time is stopped.
class ParticleSystem final : public Renderer {
public:
    ParticleSystem();

    int maxParticles = 64;
    float emissionRate = 20.0f; // per second while playing
    float startLifetime = 1.0f;
    float startSpeed = 3.0f;
    float startSize = 0.2f;
    Color startColor = Color::White();
    float gravityModifier = 0.0f;
    float spreadDegrees = 25.0f;
    float duration = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    bool useUnscaledTime = false;
    // Off: only Simulate advances it.
    bool autoAdvance = true;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    void Clear(bool withChildren = true);
    void Emit(int count);
    // Moves the system on by `seconds`, emitting as it would have; children too when asked.
    void Simulate(float seconds, bool withChildren = true, bool restart = false);
    bool isPlaying() const { return m_playing; }
    bool HasLiveParticles() const { return m_playing || particleCount() > 0; }
    int particleCount() const { return m_count; }

    void Awake() override;
    void Update() override;
    void Draw(DrawContext& ctx) override;

private:
    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age;
        float lifetime;
    };
    void Step(float seconds);
    template <class F> void ForSelfAndChildren(bool withChildren, F f);

    std::vector<Particle> m_particles; // the first m_count are live
    std::vector<DynamicVertex> m_vertices;
    std::vector<ParticleSystem*> m_family; // scratch for the children walk
    int m_count = 0;
    bool m_playing = false;
    float m_time = 0.0f;
    float m_emitCarry = 0.0f;
    Random m_random{2024};
};

} // namespace engine
