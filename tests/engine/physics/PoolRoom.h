/*
 * Builds small physics scenes for tests out of fixed boxes and dynamic balls, advances them in
 * equal time steps and records the contacts that result. Heights are measured from the cloth's top
 * face at y = 0, and the bed is centred on the origin. Objects are created through the engine's
 * static calls and gravity is set globally, so a test makes its Harness first, then places
 * objects, then calls Step. A ContactLog added to an object turns its collision and trigger
 * callbacks into entries that the test can count or look up.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/Harness.h"

#include <string>
#include <vector>

// A closed bed with four walls and a lid, and balls with the table's starting values.
namespace pooltest {

using namespace engine;

constexpr float BALL_RADIUS = 0.35f;
constexpr float HALF_LENGTH = 15.55f;
constexpr float HALF_WIDTH = 7.8f;
constexpr float ROOM_HEIGHT = 3.0f;
constexpr float WALL = 1.0f;
constexpr float STEP = 0.02f;
const Vec3 TABLE_GRAVITY(0.0f, -120.2f, 0.0f);

inline GameObject* MakeBox(const std::string& name, const Vec3& centre, const Vec3& size, float friction,
                           float bounciness) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(centre);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetFriction(friction);
    box->SetBounciness(bounciness);
    return go;
}

// The slabs sit outside the playing space, so their inner faces give its exact bounds. The cloth
// is centred at y = -0.5 and 1 thick, which puts its top at 0. Walls are 5 high and centred at
// 1.5, so they run from -1 to 4 and also cover the edges of cloth and lid. Without the lid the
// room is open above.
inline void MakeRoom(bool lid = true) {
    Physics::SetGravity(TABLE_GRAVITY);
    const float lx = 2 * HALF_LENGTH + 2 * WALL, lz = 2 * HALF_WIDTH + 2 * WALL;
    MakeBox("Cloth", Vec3(0, -WALL / 2, 0), Vec3(lx, WALL, lz), 0.34f, 0.0f);
    if (lid) MakeBox("Lid", Vec3(0, ROOM_HEIGHT + WALL / 2, 0), Vec3(lx, WALL, lz), 0.34f, 0.0f);
    const float h = ROOM_HEIGHT + 2 * WALL;
    MakeBox("WallRight", Vec3(HALF_LENGTH + WALL / 2, h / 2 - WALL, 0), Vec3(WALL, h, lz), 0.2f, 0.7f);
    MakeBox("WallLeft", Vec3(-HALF_LENGTH - WALL / 2, h / 2 - WALL, 0), Vec3(WALL, h, lz), 0.2f, 0.7f);
    MakeBox("WallFar", Vec3(0, h / 2 - WALL, HALF_WIDTH + WALL / 2), Vec3(lx, h, WALL), 0.2f, 0.7f);
    MakeBox("WallNear", Vec3(0, h / 2 - WALL, -HALF_WIDTH - WALL / 2), Vec3(lx, h, WALL), 0.2f, 0.7f);
}

inline Rigidbody* MakeBall(const std::string& name, const Vec3& position) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(position);
    auto* sphere = go->AddComponent<SphereCollider>();
    sphere->SetRadius(BALL_RADIUS);
    sphere->SetFriction(0.06f);
    sphere->SetBounciness(0.94f);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetMass(1.0f);
    rb->SetDrag(0.1f);
    rb->SetAngularDrag(0.7f);
    rb->SetMaxAngularVelocity(250.0f);
    rb->SetMaxDepenetrationVelocity(168.0f);
    return rb;
}

// Lifts the centre by one radius, so a ball placed here just touches the cloth without sinking in
// or dropping.
inline Vec3 OnCloth(float x, float z) {
    return Vec3(x, BALL_RADIUS, z);
}

// One game step a frame.
inline void Step(testsupport::Harness& h, int steps = 1) {
    h.StepFrames(steps, STEP);
}

struct ContactLog : Behaviour {
    struct Entry {
        int step;
        std::string kind;
        std::string other;
        Vec3 relativeVelocity;
        Vec3 normal;
    };
    // Points at a step counter owned by the test, which must outlive the log's use of it. While it
    // is null, entries are stamped with step 0.
    int* step = nullptr;
    std::vector<Entry> entries;
    // An empty other matches entries of that kind from all objects.
    int Count(const std::string& kind, const std::string& other = "") const {
        int n = 0;
        for (auto& e : entries)
            n += e.kind == kind && (other.empty() || e.other == other);
        return n;
    }
    // Returns the earliest match, or nullptr. The pointer refers into entries, so a later Add may
    // leave it dangling.
    const Entry* First(const std::string& kind, const std::string& other) const {
        for (auto& e : entries)
            if (e.kind == kind && e.other == other) return &e;
        return nullptr;
    }
    // Exit and trigger callbacks pass no vectors, so their entries hold zeros for velocity and
    // normal.
    void Add(const std::string& kind, const std::string& other, const Vec3& rv = Vec3(0), const Vec3& n = Vec3(0)) {
        entries.push_back({step ? *step : 0, kind, other, rv, n});
    }
    void OnCollisionEnter(const Collision& c) override {
        Add("enter", c.gameObject->name(), c.relativeVelocity, c.normal);
    }
    void OnCollisionExit(const Collision& c) override { Add("exit", c.gameObject->name()); }
    void OnTriggerEnter(Collider& other) override { Add("trigger-enter", other.gameObject().name()); }
    void OnTriggerExit(Collider& other) override { Add("trigger-exit", other.gameObject().name()); }
};

} // namespace pooltest
