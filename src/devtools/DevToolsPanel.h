#pragma once

#include "devtools/BallPhysicsDebug.h"
#include "devtools/CuePhysicsDebug.h"
#include "devtools/GameConfigurationUI.h"
#include "devtools/LevelBuilder.h"
#include "devtools/MatchEditor.h"
#include "devtools/PhysicsDebug.h"
#include "devtools/TablePhysicsDebug.h"
#include "devtools/TrajectoryDebug.h"
#include "engine/core/Behaviour.h"

#include <memory>
#include <vector>

struct ImGuiContext;
class MatchCardData;

namespace Korvane::Debuggers {

// The developer windows over the table: tuning panels, match editor, level builder, debug text and
// the aim's markers. Added to the table scene only while the debug switch is on.
class DevToolsPanel : public engine::Behaviour {
public:
    // Adds the tools to the scene being built when the debug switch is on; none otherwise.
    static DevToolsPanel* AddIfEnabled();

    Physics::BallPhysicsDebug ball;
    Physics::CuePhysicsDebug cue;
    Physics::TablePhysicsDebug table;
    GameEditor::MatchEditor matchEditor;
    Rackline::LevelBuilder::LevelBuilder levelBuilder;
    AI::TrajectoryDebug trajectory;
    GameConfigurationUI configurations;
    float timescale = 1.0f; // the table's time scale while the tools are up
    std::unique_ptr<Physics::PhysicsDebug> root;

    ImGuiContext* context() const { return m_context; }
    // Whether the last frame built its windows.
    bool drewFrame() const { return m_drewFrame; }

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void FeedInput(float delta);
    void TuningWindow();
    void MatchEditorWindow();
    void LevelBuilderWindow();
    void DebugTextWindow();
    void ReadTableValues();
    void PresetRow(Physics::PhysicsSerializable& panel, const char* id);

    ImGuiContext* m_context = nullptr;
    float m_levels[3] = {5.0f, 5.0f, 5.0f};
    int m_numbers[3] = {0, 0, 0};
    bool m_drewFrame = false;
    std::string m_cueName = "-";
    std::vector<std::shared_ptr<MatchCardData>> m_cards; // the catalogue's career cards, shared
};

} // namespace Korvane::Debuggers
