/*
 * Keeps a capped pool of particles packed at the front of an array, ages and moves them by a time
 * step, and turns the live ones into camera-facing quads. Update and Simulate both advance through
 * Step, which emits before it moves, so new particles already travel in the step that made them.
 * Play, Stop, Clear and Simulate share one helper that reaches this system alone or its family
 * too.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Rotation.h"

#include <algorithm>
#include <cmath>

namespace engine {

ParticleSystem::ParticleSystem() {
    auto m = std::make_shared<Material>(ShaderKind::Unlit);
    m->renderQueue = RenderQueue::Transparent;
    sharedMaterial = m;
}

template <class F> void ParticleSystem::ForSelfAndChildren(bool withChildren, F f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    m_family.clear();
    gameObject().GetComponentsInChildren(m_family, true);
    for (ParticleSystem* p : m_family)
        f(*p);
}

void ParticleSystem::Awake() {
    m_particles.resize(static_cast<size_t>(std::max(maxParticles, 0)));
    // Six vertices a particle (two triangles), so a full pool draws without growing the buffer.
    m_vertices.reserve(m_particles.size() * 6);
    if (playOnAwake) Play(false);
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
        // A system that is already playing keeps its clock, so repeated calls don't stretch
        // `duration`.
        if (!p.m_playing) p.m_time = 0.0f;
        p.m_playing = true;
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) { p.m_playing = false; });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) { p.m_count = 0; });
}

void ParticleSystem::Emit(int count) {
    if (m_particles.size() != static_cast<size_t>(std::max(maxParticles, 0)))
        m_particles.resize(static_cast<size_t>(std::max(maxParticles, 0)));
    const Vec3 origin = transform().position();
    const Quat rot = transform().rotation();
    // A full pool drops the rest: with 60 of 64 live, Emit(10) adds 4.
    for (int i = 0; i < count && m_count < static_cast<int>(m_particles.size()); ++i) {
        const float yaw = m_random.Range(0.0f, 360.0f);
        const float tilt = m_random.Range(0.0f, spreadDegrees);
        // The tilt comes first, then the turn about Y; turning straight up about Y would change
        // nothing, and every particle would lean the same way.
        const Vec3 dir = rot * (Rotation::Euler(0.0f, yaw, 0.0f) * (Rotation::Euler(tilt, 0.0f, 0.0f) * Vec3(0, 1, 0)));
        m_particles[static_cast<size_t>(m_count++)] = Particle{origin, dir * startSpeed, 0.0f, startLifetime};
    }
}

void ParticleSystem::Step(float seconds) {
    if (seconds <= 0.0f) return;
    if (m_playing) {
        m_time += seconds;
        // The fraction is carried over: at 20 per second and steps of 0.016 s each step adds 0.32,
        // so the fourth reaches 1.28, emits one and keeps 0.28.
        m_emitCarry += emissionRate * seconds;
        const int n = static_cast<int>(m_emitCarry);
        m_emitCarry -= static_cast<float>(n);
        Emit(n);
        if (!loop && m_time >= duration) m_playing = false;
    }
    const Vec3 g = Vec3(0.0f, -9.81f, 0.0f) * gravityModifier;
    for (int i = 0; i < m_count;) {
        Particle& p = m_particles[static_cast<size_t>(i)];
        p.age += seconds;
        if (p.age >= p.lifetime) {
            // The last live particle fills the gap and `i` stays put, so the moved one is still
            // aged in this step.
            p = m_particles[static_cast<size_t>(--m_count)];
            continue;
        }
        p.velocity += g * seconds;
        p.position += p.velocity * seconds;
        ++i;
    }
}

void ParticleSystem::Simulate(float seconds, bool withChildren, bool restart) {
    ForSelfAndChildren(withChildren, [&](ParticleSystem& p) {
        if (restart) {
            p.m_count = 0;
            p.m_time = 0.0f;
            p.m_playing = true;
        }
        p.Step(seconds);
    });
}

void ParticleSystem::Update() {
    if (!autoAdvance) return;
    const Time& t = Time::Get();
    Step(useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

void ParticleSystem::Draw(DrawContext& ctx) {
    m_vertices.clear();
    if (m_count == 0 || !sharedMaterial) return;
    for (int i = 0; i < m_count; ++i) {
        const Particle& p = m_particles[static_cast<size_t>(i)];
        // Runs from 1 at birth to 0 at the end and scales alpha; the floor avoids dividing by a
        // zero lifetime.
        const float life = 1.0f - p.age / std::max(p.lifetime, 1e-4f);
        const Color c(startColor.r, startColor.g, startColor.b, startColor.a * life);
        const Vec3 r = ctx.cameraRight * (startSize * 0.5f), u = ctx.cameraUp * (startSize * 0.5f);
        const DynamicVertex a{p.position - r - u, Vec2(0, 0), c}, b{p.position + r - u, Vec2(1, 0), c},
            d{p.position + r + u, Vec2(1, 1), c}, e{p.position - r + u, Vec2(0, 1), c};
        m_vertices.insert(m_vertices.end(), {a, b, d, a, d, e});
    }
    ctx.DrawTriangles(m_vertices.data(), m_vertices.size(), *sharedMaterial);
}

} // namespace engine
