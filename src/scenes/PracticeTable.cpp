#include "scenes/PracticeTable.h"

#include "boot/Consts.h"
#include "boot/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/PreferenceStore.h"
#include "foundation/framework/AbsFxInstance.h"
#include "scenes/AimingControls.h"
#include "scenes/GameScene.h"
#include "scenes/TableLook.h"
#include "table/CueController.h"

namespace scenes {

namespace {

// The catalogue's stroke spark: a short burst of chalk dust where the tip meets the cue ball.
void RegisterShotSpark() {
    auto& templates = engine::Templates::Get();
    if (templates.Has("shot_spark")) return;
    templates.Register("shot_spark", [](engine::Transform* parent) {
        engine::GameObject* fx = engine::GameObject::Create("shot_spark", parent);
        auto* particles = fx->AddComponent<engine::ParticleSystem>();
        particles->maxParticles = 24;
        particles->emissionRate = 0.0f;
        particles->startLifetime = 0.35f;
        particles->startSpeed = 4.0f;
        particles->startSize = 0.12f;
        particles->startColor = engine::Color(0.75f, 0.85f, 1.0f, 0.9f);
        particles->spreadDegrees = 70.0f;
        particles->duration = 0.4f;
        particles->Play();
        particles->Emit(16);
        fx->AddComponent<SimpleFx>()->m_duration = 0.5f;
        return fx;
    });
}

} // namespace

void PracticeTable::Build(engine::Scene& scene) {
    RegisterShotSpark();
    GameScene::Build(scene);
    engine::GameObject::Create("PracticeTable")->AddComponent<PracticeTable>();
}

void PracticeTable::Start() {
    // The settings screen's listener is not part of this table; read the stored aim sensitivity here
    // so a drag turns the cue at the player's chosen speed rather than the clamp's floor.
    if (Consts::Sensibility <= 0.0f)
        Consts::Sensibility =
            engine::PreferenceStore::Current().GetFloat(PrefKeys::SENSITIVITY, Consts::DEFAULT_SENSIBILITY);
    // Until the settings screen offers the choice, a player who never made one plays in the
    // perspective view the table's controls are laid out for; the flat view from above is the
    // stored choice 0.
    auto& prefs = engine::PreferenceStore::Current();
    if (!prefs.HasKey("Current Camera")) prefs.SetInt("Current Camera", 1);
    // The table is played in landscape; a portrait window shows it between bars.
    if (auto* render = engine::RenderSystem::Find()) render->letterboxAspect = 16.0f / 9.0f;
    auto& engine = engine::Engine::Current();
    // Reached through the scene loader, this runs while the loader's scene is still the active one:
    // what is made here belongs to the table's own scene, or it would go when the loader unloads.
    engine::SceneManager& scenes = engine.scenes();
    engine::Scene* active = scenes.GetActiveScene();
    scenes.SetActiveScene(gameObject().scene());
    TableLook* look = engine.FindObjectOfType<TableLook>();
    if (!look) look = TableLook::Build();
    auto* cue = engine.FindObjectOfType<CueController>();
    if (cue) {
        cue->m_tableMaterial = look->clothMaterial();
        cue->tableIndex(cue->tableIndex());
    }
    if (cue && look->camera()) AimingControls::Build(*cue, *look->camera(), look->topCamera());
    if (active && active != gameObject().scene()) scenes.SetActiveScene(active);
}

void PracticeTable::OnDestroy() {
    if (auto* render = engine::RenderSystem::Find()) render->letterboxAspect = 0.0f;
}

} // namespace scenes
