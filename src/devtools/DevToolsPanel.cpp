/*
 * Runs the developer windows over the table: physics tuning, match editor, level builder and debug
 * text. Awake creates the preset root and a private ImGui context, which the later steps rely on,
 * and Start fills the panels from the scene and the game database. Each LateUpdate then ticks the
 * panels, feeds input, lays out the windows and leaves the finished frame for the renderer. The
 * windows hold little themselves: they edit the panel objects' fields and call their methods.
 * OnDestroy puts back the time scale and removes the context.
 */
#include "devtools/DevToolsPanel.h"

#include "boot/Consts.h"
#include "data/CueData.h"
#include "data/GameDataBase.h"
#include "data/MatchCardData.h"
#include "devtools/Debuger.h"
#include "devtools/TestCriacaoBolas.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "foundation/framework/DebugU.h"
#include "match/GameManager.h"
#include "match/ServerController.h"
#include "table/AimGuide.h"
#include "table/BallController.h"

#include <SDL2/SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>

namespace Korvane::Debuggers {

namespace {

// These labels are looked up by the numeric value of their enum, so they must keep the enum's
// order and grow with it; a value without a label would read past the array.
constexpr const char* RULES[] = {"Standard", "Solo", "Simple", "NoGuideLine"};
constexpr const char* SPLINES[] = {"None", "Simple", "SymmetricVertical", "SymmetricHorizontal"};
constexpr const char* FILLS[] = {"Random", "SolidOnly", "StripedOnly", "Ordered", "Standard", "Custom"};

} // namespace

// Returns null when debugging is off, so a caller must test the result before using it.
DevToolsPanel* DevToolsPanel::AddIfEnabled() {
    if (!Plimber::DebugU::enabled()) return nullptr;
    engine::Log::Info("[DevToolsPanel] developer windows over the table");
    return engine::GameObject::Create("DevTools")->AddComponent<DevToolsPanel>();
}

void DevToolsPanel::Awake() {
    root = std::make_unique<Physics::PhysicsDebug>(engine::ApplicationInfo::Get().dataPath);
    // The entries are plain pointers to this panel's own members, so root must not use them once
    // the panel is gone. LateUpdate goes through the same list.
    root->savableEntries = {&ball, &cue, &table, &matchEditor};
    root->OnEnable();
    for (Physics::PhysicsSerializable* p : root->savableEntries)
        p->UpdatePresetText();
    // Creating or selecting a context changes ImGui's global current one, so the one found here is
    // remembered and set again at the end of Awake, even if it is null.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    m_context = ImGui::CreateContext();
    ImGui::SetCurrentContext(m_context);
    ImGui::GetIO().IniFilename = nullptr; // no window layout file in the working folder
    ImGui::StyleColorsDark();
    ImGui::GetStyle().Alpha = 0.92f;
    ImGui::SetCurrentContext(previous);
}

void DevToolsPanel::Start() {
    // May find nothing; the match editor then shows its restart button disabled.
    matchEditor.gameManager = engine::Engine::Current().FindObjectOfType<GameManager>();
    // The held match's rule, as the next restart would play it.
    matchEditor.matchRule = [] {
        const ServerController* holder = ServerController::instance();
        return holder ? holder->gameRule() : GameRule::Standard;
    };
    // Gives the dropdown one default formation, and must come before the list is built from it.
    matchEditor.prefabs = {BallsFormation{}};
    matchEditor.UpdateDropdownList();
    if (const GameDataBase* db = Consts::gameDB) {
        m_cards = db->CarreerMatchData();
        // The builder keeps a pointer to this panel's copy of the cards, so m_cards must be filled
        // first and live as long as the builder uses it.
        levelBuilder.cards = &m_cards;
        // Without tables in the database the builder works with 7.
        levelBuilder.tableCount = db->Tables().empty() ? 7 : static_cast<int32_t>(db->Tables().size());
        for (const auto& c : db->GenerateCueData())
            if (c) levelBuilder.cueIds.push_back(c->ID);
    }
    // A snapshot taken once at start; the tuning window shows these numbers, not live ones.
    ReadTableValues();
    const auto equipped = Physics::CuePhysicsDebug::CurrentCue();
    m_cueName = equipped ? equipped->ID : "-";
    configurations.m_config = GameConfiguration::LoadConfigurations();
    configurations.Refresh();
}

void DevToolsPanel::OnDestroy() {
    // Needs the root made in Awake, and runs before the early return below so that it happens with
    // or without a context.
    root->Restore();
    // A slowed table must not leave the next scene slowed.
    if (timescale != 1.0f) engine::Time::Get().timeScale = 1.0f;
    if (!m_context) return;
    ImGuiContext* previous = ImGui::GetCurrentContext();
    // The backend's shutdown acts on the current context, so ours has to be selected first.
    ImGui::SetCurrentContext(m_context);
    // The renderer started its GL objects in our context; they go with it while GL is still there.
    if (ImGui::GetIO().BackendRendererUserData && SDL_GL_GetCurrentContext()) ImGui_ImplOpenGL3_Shutdown();
    // The renderer draws whatever context is current: ours must not stay so once it is gone.
    ImGui::SetCurrentContext(previous == m_context ? nullptr : previous);
    ImGui::DestroyContext(m_context);
    m_context = nullptr;
}

// Copies the scene's physics values into the shown records. A missing object or collider leaves
// its fields as they were.
void DevToolsPanel::ReadTableValues() {
    const engine::Engine& eng = engine::Engine::Current();
    if (const engine::GameObject* cloth = eng.Find("Cloth"))
        if (const auto* col = cloth->GetComponent<engine::Collider>())
            table.shown.dynamicFriction = table.shown.staticFriction = col->friction();
    if (const engine::GameObject* cushion = eng.Find("Cushion 1-2"))
        if (const auto* col = cushion->GetComponent<engine::Collider>()) table.shown.wallBounciness = col->bounciness();
    std::vector<BallController*> balls;
    eng.FindObjectsOfType(balls);
    if (balls.empty() || !balls.front()->rigidbody()) return;
    // The first ball found stands for all of them, and its x scale for the whole size.
    const engine::Rigidbody& body = *balls.front()->rigidbody();
    ball.shown.weight = body.mass();
    ball.shown.drag = body.drag();
    ball.shown.angDrag = body.angularDrag();
    ball.shown.scale = balls.front()->transform().localScale().x;
    if (auto* col = balls.front()->gameObject().GetComponent<engine::Collider>()) {
        ball.shown.dynamicFriction = ball.shown.staticFriction = col->friction();
        ball.shown.bounciness = col->bounciness();
    }
}

// Fills in what ImGui needs before NewFrame. It writes to the current context, so ours must
// already be selected.
void DevToolsPanel::FeedInput(float delta) {
    ImGuiIO& io = ImGui::GetIO();
    if (!io.Fonts->IsBuilt()) {
        // Without a window no backend builds the atlas, and the windows are still laid out.
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    const engine::RenderSystem* rs = engine::RenderSystem::Find();
    const float w = rs ? static_cast<float>(rs->screenWidth()) : 1280.0f;
    const float h = rs ? static_cast<float>(rs->screenHeight()) : 720.0f;
    // A missing render system or a zero size falls back to 1280 by 720, so layout has a usable
    // area.
    io.DisplaySize = ImVec2(w > 0 ? w : 1280.0f, h > 0 ? h : 720.0f);
    // ImGui requires a positive time step after its first frame; a frame with no elapsed time
    // counts as 1/60 second.
    io.DeltaTime = delta > 0.0f ? delta : 1.0f / 60.0f;
    const engine::Input& input = engine::Input::Get();
    const engine::Vec3 mouse = input.mousePosition();
    // The engine's mouse y is flipped because ImGui counts from the top: at height 720, y 700
    // becomes 20.
    io.MousePos = ImVec2(mouse.x, io.DisplaySize.y - mouse.y);
    for (int b = 0; b < 3; ++b)
        io.MouseDown[b] = input.GetMouseButton(b);
}

void DevToolsPanel::LateUpdate() {
    // Cleared first, so the early return below reports no frame; it turns true only after Render.
    m_drewFrame = false;
    if (!m_context || !Plimber::DebugU::enabled()) return;
    // Unscaled time keeps button holds and markers at normal speed while the time scale slider
    // slows the game.
    const float delta = engine::Time::Get().unscaledDeltaTime;
    for (Physics::PhysicsSerializable* p : root->savableEntries)
        p->Update(delta);
    root->Update(delta);
    trajectory.Tick(delta);
    // Without an aim guide in the scene the markers are only ticked.
    if (const AimGuide* guide = engine::Engine::Current().FindObjectOfType<AimGuide>()) trajectory.Follow(*guide);

    // The order matters: select the context, let the renderer's backend begin its frame, feed
    // input, then NewFrame, which reads that input. Widgets may only be called between NewFrame
    // and Render.
    ImGui::SetCurrentContext(m_context);
    if (engine::RenderSystem* rs = engine::RenderSystem::Find()) rs->NewImGuiFrame();
    FeedInput(delta);
    ImGui::NewFrame();
    // The background list is drawn behind the windows, so the trajectory doesn't cover them.
    if (const engine::Camera* cam = engine::Camera::main())
        trajectory.Draw(*ImGui::GetBackgroundDrawList(), *cam, ImGui::GetIO().DisplaySize.y);
    TuningWindow();
    MatchEditorWindow();
    LevelBuilderWindow();
    DebugTextWindow();
    // Closes the frame and builds its draw lists; nothing reaches the screen yet.
    ImGui::Render();
    // Left current: the renderer draws this context's frame after the 3D pass.
    m_drewFrame = true;
}

// One row to step through presets and to load or save the chosen one. The pushed id keeps the
// equal button labels of different rows apart.
void DevToolsPanel::PresetRow(Physics::PhysicsSerializable& panel, const char* id) {
    ImGui::PushID(id);
    if (ImGui::ArrowButton("prev", ImGuiDir_Left)) panel.PrevPreset();
    ImGui::SameLine();
    ImGui::Text("Preset %d", panel.CurrentPreset());
    ImGui::SameLine();
    if (ImGui::ArrowButton("next", ImGuiDir_Right)) panel.NextPreset();
    ImGui::SameLine();
    ImGui::Button("Load / hold to save");
    // The button's own click result is ignored because the length of the press matters. Activation
    // reports the press once and deactivation its end, even if the mouse has left the button by
    // then.
    if (ImGui::IsItemActivated()) panel.PressStart();
    if (ImGui::IsItemDeactivated()) panel.PressEnd();
    ImGui::PopID();
}

void DevToolsPanel::TuningWindow() {
    // FirstUseEver sets the starting place only; afterwards the window stays where it was dragged,
    // for this run, as no layout file is written.
    ImGui::SetNextWindowPos(ImVec2(12, 12), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(340, 0), ImGuiCond_FirstUseEver);
    if (!ImGui::Begin("Physics tuning")) {
        // ImGui wants End for every Begin, even when Begin returns false for a collapsed window.
        ImGui::End();
        return;
    }
    PresetRow(*root, "root");
    if (ImGui::CollapsingHeader("Ball", ImGuiTreeNodeFlags_DefaultOpen)) {
        const auto& b = ball.shown;
        ImGui::Text("weight %.2f  scale %.2f", b.weight, b.scale);
        ImGui::Text("drag %.2f  angular drag %.2f", b.drag, b.angDrag);
        ImGui::Text("friction %.2f / %.2f  bounce %.2f", b.dynamicFriction, b.staticFriction, b.bounciness);
    }
    if (ImGui::CollapsingHeader("Cue", ImGuiTreeNodeFlags_DefaultOpen)) {
        ImGui::Text("equipped: %s", m_cueName.c_str());
        // The slider callback refreshes the cue panel's stored text only on a change, while the
        // number beside it is computed anew each frame.
        if (ImGui::SliderFloat("power", &m_levels[0], 0.0f, 10.0f, "%.1f")) cue.OnPowerChange(m_levels[0]);
        ImGui::SameLine();
        ImGui::Text("%.2f", cue.CuePower(m_levels[0], 1.0f));
        if (ImGui::SliderFloat("aim", &m_levels[1], 0.0f, 10.0f, "%.1f")) cue.OnAimChange(m_levels[1]);
        ImGui::SameLine();
        ImGui::Text("%.2f", cue.CueAim(m_levels[1]));
        if (ImGui::SliderFloat("spin", &m_levels[2], 0.0f, 10.0f, "%.1f")) cue.OnSpinChange(m_levels[2]);
        ImGui::SameLine();
        ImGui::Text("%.2f", cue.CueSpin(m_levels[2], 1.0f));
    }
    if (ImGui::CollapsingHeader("Table", ImGuiTreeNodeFlags_DefaultOpen)) {
        const auto& t = table.shown;
        ImGui::Text("cloth friction %.2f / %.2f", t.dynamicFriction, t.staticFriction);
        ImGui::Text("cushion bounce %.2f", t.wallBounciness);
    }
    if (ImGui::CollapsingHeader("Configurations")) {
        for (const auto& b : configurations.buttons) {
            if (ImGui::Button(b.label.c_str()))
                configurations.ApplyPreset(configurations.m_config.presetsList[static_cast<size_t>(b.index)]);
            ImGui::SameLine();
        }
        ImGui::TextUnformatted(configurations.m_activeLabel.c_str());
        // Written to the engine only while the slider changes, so a time scale set elsewhere isn't
        // overwritten every frame.
        if (ImGui::SliderFloat("time scale", &timescale, 0.05f, 2.0f, "%.2f"))
            engine::Time::Get().timeScale = timescale;
    }
    if (ImGui::Button("Developer rack")) {
        // A small triangle of kinematic balls beside the rack, to look at the balls' setup.
        auto* rack = engine::GameObject::Create("DeveloperRack")->AddComponent<TestCriacaoBolas>();
        // The count goes with the offsets below, six of each; change them together.
        rack->ballsCount = 6;
        rack->ballsParent = &rack->transform();
        rack->deltaPositions = {{0, 0}, {0, 0}, {1, -1}, {1, 1}, {2, -2}, {2, 0}};
        rack->mainBallPoint = engine::Vec3(-6.0f, 0.35f, 5.0f);
        rack->firstBallPoint = engine::Vec3(-4.0f, 0.35f, 5.0f);
    }
    ImGui::Text("markers: %d lines, %d spheres", trajectory.ActiveLines(), trajectory.ActiveSpheres());
    ImGui::End();
}

void DevToolsPanel::MatchEditorWindow() {
    ImGui::SetNextWindowPos(ImVec2(12, 420), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(340, 0), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowCollapsed(true, ImGuiCond_FirstUseEver);
    if (!ImGui::Begin("Match editor")) {
        ImGui::End();
        return;
    }
    // Mouse-only fields: the panel gets no text input.
    std::string* fields[] = {&matchEditor.maxShots, &matchEditor.timeLimit, &matchEditor.pointTarget};
    const char* labels[] = {"shots", "time", "points"};
    // The fields are text but edited as numbers. Text that doesn't parse shows as 0 and stays
    // untouched until a drag: "12" dragged to 15 is stored as "15".
    for (int i = 0; i < 3; ++i) {
        m_numbers[i] = GameEditor::MatchEditor::ParseField(*fields[i]).value_or(0);
        if (ImGui::DragInt(labels[i], &m_numbers[i], 0.2f, 0, 999)) *fields[i] = std::to_string(m_numbers[i]);
    }
    // The choice may lie outside the options, for example when the list is empty; then "-" is
    // shown instead of indexing.
    const char* preview = matchEditor.formationChoice >= 0 &&
                                  matchEditor.formationChoice < static_cast<int>(matchEditor.formationOptions.size())
                              ? matchEditor.formationOptions[matchEditor.formationChoice].c_str()
                              : "-";
    if (ImGui::BeginCombo("formation", preview)) {
        for (size_t i = 0; i < matchEditor.formationOptions.size(); ++i)
            if (ImGui::Selectable(matchEditor.formationOptions[i].c_str(), int(i) == matchEditor.formationChoice))
                matchEditor.formationChoice = static_cast<int>(i);
        ImGui::EndCombo();
    }
    ImGui::Combo("rule", &matchEditor.ruleChoice, RULES, 4);
    // BeginDisabled and EndDisabled must stay paired, so the condition goes into the argument
    // rather than around the calls.
    ImGui::BeginDisabled(matchEditor.gameManager == nullptr);
    if (ImGui::Button("Restart match")) matchEditor.ReloadScene();
    ImGui::EndDisabled();
    PresetRow(matchEditor, "match");
    ImGui::End();
}

void DevToolsPanel::LevelBuilderWindow() {
    ImGui::SetNextWindowPos(ImVec2(900, 12), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(368, 0), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowCollapsed(true, ImGuiCond_FirstUseEver);
    if (!ImGui::Begin("Level builder")) {
        ImGui::End();
        return;
    }
    auto& b = levelBuilder;
    ImGui::DragInt("seed", &b.seed, 1.0f, -1, INT32_MAX);
    ImGui::SameLine();
    if (ImGui::Button("new")) b.GenerateRandomSeed();
    ImGui::DragInt("level", &b.levelToReplace, 0.2f, 0, 999);
    // ImGui keeps the pair ordered, the minimum not above the maximum, both within 1 to 15.
    ImGui::DragIntRange2("balls", &b.ballsMin, &b.ballsMax, 0.2f, 1, 15);
    // Combo edits an int, so the enum goes through a local copy and is written back only on a
    // choice.
    int rule = static_cast<int>(b.gameRule);
    if (ImGui::Combo("rule", &rule, RULES, 4)) b.gameRule = static_cast<GameRule>(rule);
    ImGui::Checkbox("random rule", &b.randomRule);
    // The button's label is the current setting, and a click asks the builder to change it; the
    // new label appears in the next frame.
    if (ImGui::Button(SPLINES[static_cast<int>(b.splinesType)])) b.ChangeType();
    ImGui::SameLine();
    if (ImGui::Button(FILLS[static_cast<int>(b.ballsFillingRule)])) b.ChangeSequence();
    if (ImGui::Button("Build")) b.BuildLevel();
    ImGui::SameLine();
    if (ImGui::Button("Apply")) b.Apply();
    ImGui::SameLine();
    if (ImGui::Button("Export")) b.LevelToText();
    ImGui::SameLine();
    if (ImGui::Button("Clear")) b.ClearTable();
    // Passed through "%s" so that a percent sign in the name isn't taken as a format.
    ImGui::TextWrapped("%s", b.levelName.c_str());
    if (!b.levelsText.empty()) {
        ImGui::TextUnformatted("levels:");
        // A fixed 120-pixel scrolling area, so a long export doesn't stretch the window. EndChild
        // is due whatever BeginChild returns.
        ImGui::BeginChild("levels", ImVec2(0, 120), true, ImGuiWindowFlags_HorizontalScrollbar);
        ImGui::TextUnformatted(b.levelsText.c_str(), b.levelsText.c_str() + b.levelsText.size());
        ImGui::EndChild();
    }
    ImGui::End();
}

void DevToolsPanel::DebugTextWindow() {
    // No window at all until some text has been added.
    if (Debuger::debugSTR.empty()) return;
    ImGui::SetNextWindowPos(ImVec2(900, 560), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(368, 148), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Debug text")) ImGui::TextUnformatted(Debuger::debugSTR.c_str());
    ImGui::End();
}

} // namespace Korvane::Debuggers
