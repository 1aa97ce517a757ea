/*
 * Checks DovraPool, which keeps clones of a registered template under a pool object and reuses
 * idle ones instead of making new ones. Spawn creates the container and the pool when first
 * needed, activates a clone and tells its poolable parts; Despawn deactivates it and leaves it for
 * a later turn. The fixture registers templates with and without poolable parts and loads a scene
 * first. Destruction needs a frame to take effect, so the tests step one before looking at the
 * result.
 */
#include "foundation/framework/DovraPool.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "foundation/framework/DebugU.h"
#include "foundation/framework/NormalInstantiated.h"
#include "foundation/framework/PooledInstantiated.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

using engine::GameObject;
using engine::Quat;
using engine::Vec3;

namespace {

// A marker with a second poolable part, counting what each part heard.
class Marker : public AbsPoolableDovra {
public:
    int spawns = 0, despawns = 0;
    void OnSpawn() override { ++spawns; }
    void OnDespawn() override { ++despawns; }
};
// A poolable part that implements the interface directly, beside Marker on the same object, to
// show that a spawn reaches more than the component asked for.
class Glow : public engine::Behaviour, public Plimber::IPoolable {
public:
    int spawns = 0;
    void OnSpawn() override { ++spawns; }
    void OnDespawn() override {}
};

class Pools : public ::testing::Test {
protected:
    void SetUp() override {
        auto& templates = h.engine().templates();
        // The factory must pass the given parent on to Create, because that is how a new clone
        // ends up under its pool.
        templates.Register("Marker", [](engine::Transform* parent) {
            GameObject* go = GameObject::Create("Marker", parent);
            go->AddComponent<Marker>();
            go->AddComponent<Glow>();
            return go;
        });
        // With no poolable part, its clones are made as ordinary objects outside the pools.
        templates.Register("Plain", [](engine::Transform* parent) { return GameObject::Create("Plain", parent); });
        templates.Register("Pooled", [](engine::Transform* parent) {
            GameObject* go = GameObject::Create("Pooled", parent);
            go->AddComponent<Plimber::Examples::PooledInstantiated>();
            return go;
        });
        templates.Register("Normal", [](engine::Transform* parent) {
            GameObject* go = GameObject::Create("Normal", parent);
            go->AddComponent<Plimber::Examples::NormalInstantiated>();
            return go;
        });
        // Two empty scenes are enough, since the tests need only the change from one to the other.
        h.engine().scenes().Register("Menu", [](engine::Scene&) {});
        h.engine().scenes().Register("Game", [](engine::Scene&) {});
        h.engine().scenes().LoadScene("Menu");
    }
    Marker* SpawnMarker() { return DovraPool::Spawn<Marker>("Marker", Vec3(1, 2, 3), Quat(1, 0, 0, 0)); }

    testsupport::Harness h;
};

TEST_F(Pools, FirstSpawnMakesTheContainerThePoolAndOneLiveClone) {
    EXPECT_FALSE(DovraPool::HasPool("Marker"));
    Marker* m = SpawnMarker();
    ASSERT_NE(m, nullptr);
    GameObject* container = h.engine().Find(DovraPool::CONTAINER_NAME);
    ASSERT_NE(container, nullptr);
    // The pool's object is named after the template and hangs under the shared container, with the
    // clones below it.
    DovraPool::SimpleObjectPool* pool = DovraPool::GetPool("Marker");
    EXPECT_EQ(pool->gameObject().name(), "Marker");
    EXPECT_EQ(pool->transform().parent(), &container->transform());
    EXPECT_EQ(m->transform().parent(), &pool->transform());
    EXPECT_EQ(pool->count(), 1);
    EXPECT_TRUE(m->activeSelf());
    EXPECT_EQ(m->transform().position(), Vec3(1, 2, 3));
    // Every poolable part heard the spawn.
    EXPECT_EQ(m->spawns, 1);
    EXPECT_EQ(m->gameObject().GetComponent<Glow>()->spawns, 1);
    DovraPool::Despawn(m);
    EXPECT_FALSE(m->activeSelf());
    EXPECT_EQ(m->despawns, 1);
}

TEST_F(Pools, ReusesIdleClonesInTurnAndGrowsWhenTheNextIsBusy) {
    // Two busy clones make the pool two long, and the turn wraps from the second back to the
    // first.
    Marker* a = SpawnMarker();
    Marker* b = SpawnMarker();
    ASSERT_NE(a, b);
    DovraPool::Despawn(a);
    // The turn is back at the first clone, idle now: it is taken again.
    EXPECT_EQ(SpawnMarker(), a);
    EXPECT_EQ(a->spawns, 2);
    // Next in turn is the second, still busy: a third clone is made; other idle ones are not searched.
    DovraPool::Despawn(a);
    Marker* c = SpawnMarker();
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    // The pool holds three although a was idle: only the clone whose turn it is gets looked at,
    // and that was the busy b.
    EXPECT_EQ(DovraPool::GetPool("Marker")->count(), 3);
    // The turn has wrapped to the first, which is idle.
    EXPECT_EQ(SpawnMarker(), a);

    DovraPool::DespawnAll("Marker");
    for (Marker* m : {a, b, c})
        EXPECT_FALSE(m->activeSelf());
    // All idle: spawns cycle through them with no new clone.
    std::vector<Marker*> taken;
    for (int i = 0; i < 3; ++i)
        taken.push_back(SpawnMarker());
    // The lists are sorted because the turn doesn't start at a; what matters is that three spawns
    // give three different clones.
    std::sort(taken.begin(), taken.end());
    std::vector<Marker*> all{a, b, c};
    std::sort(all.begin(), all.end());
    EXPECT_EQ(taken, all);
    EXPECT_EQ(DovraPool::GetPool("Marker")->count(), 3);
}

TEST_F(Pools, ClonesDestroyedElsewhereLeaveThePool) {
    Marker* a = SpawnMarker();
    Marker* b = SpawnMarker();
    DovraPool::Despawn(b);
    // The clone is destroyed behind the pool's back. After a frame the next spawn must skip its
    // entry and take the idle b, leaving a count of 1.
    engine::Destroy(&a->gameObject());
    h.StepFrames(1);
    EXPECT_EQ(SpawnMarker(), b);
    EXPECT_EQ(DovraPool::GetPool("Marker")->count(), 1);
}

TEST_F(Pools, PlainTemplatesAndUnknownPoolsStayOutside) {
    engine::LogCapture log;
    // Debug logging is on just for this spawn, because the expected warning is written through
    // DebugU.
    Plimber::DebugU::SetEnabled(true);
    GameObject* plain = DovraPool::Spawn("Plain");
    Plimber::DebugU::SetEnabled(false);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->transform().parent(), nullptr);
    EXPECT_FALSE(DovraPool::HasPool("Plain"));
    EXPECT_TRUE(log.Contains("is trying to instantiate a non Poolable game object;"));
    // A name that was never registered gives null rather than an empty object.
    EXPECT_EQ(DovraPool::Spawn("Missing"), nullptr);
    // Never spawned: nothing to despawn, and no pool is made for it.
    DovraPool::DespawnAll("Marker");
    EXPECT_FALSE(DovraPool::HasPool("Marker"));
    // A clone that is not the asked type reads as none.
    EXPECT_EQ(DovraPool::Spawn<Glow>("Pooled"), nullptr);
}

TEST_F(Pools, ASceneChangeOrDestroyPoolsStartsAfresh) {
    Marker* old = SpawnMarker();
    h.engine().scenes().LoadScene("Game");
    h.StepFrames(1);
    EXPECT_FALSE(DovraPool::HasPool("Marker"));
    Marker* fresh = SpawnMarker();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(DovraPool::GetPool("Marker")->count(), 1);
    // One spawn heard means a new clone, not one carried over. The old pointer is never followed,
    // as its object may have gone with the scene.
    EXPECT_EQ(fresh->spawns, 1);
    (void)old;

    DovraPool::DestroyPools();
    h.StepFrames(1);
    // DestroyPools takes the container away too, and the next spawn has to build it again.
    EXPECT_EQ(h.engine().Find(DovraPool::CONTAINER_NAME), nullptr);
    EXPECT_NE(SpawnMarker(), nullptr);
    EXPECT_NE(h.engine().Find(DovraPool::CONTAINER_NAME), nullptr);
}

TEST_F(Pools, ExamplesEndTheirLivesAfterASecond) {
    GameObject* pooled = DovraPool::Spawn("Pooled");
    auto* normal = h.engine().templates().Instantiate("Normal");
    // After 50 frames the example is still active, and after 65 it is done, so its second ends in
    // between.
    h.StepFrames(50);
    EXPECT_TRUE(pooled->activeSelf());
    h.StepFrames(15);
    EXPECT_FALSE(pooled->activeSelf()); // back in its pool, not destroyed
    EXPECT_TRUE(pooled->IsAlive());
    // The normal one is looked up by name, since its pointer can't be used once the object is
    // destroyed.
    EXPECT_EQ(h.engine().Find("Normal"), nullptr);
    (void)normal;
    // Spawned again, it goes back again.
    EXPECT_EQ(DovraPool::Spawn("Pooled"), pooled);
    // The same clone comes back, so its countdown must start anew at each spawn for it to return a
    // second time.
    h.StepFrames(65);
    EXPECT_FALSE(pooled->activeSelf());
}

} // namespace
