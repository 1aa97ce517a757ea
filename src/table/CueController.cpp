/*
 * Racks the balls, turns the cue about the cue ball, predicts the coming stroke and plays it.
 * Awake loads the cue's values and builds the balls; Start then shows the cue and aims it.
 * CalculateShot stores the aim direction and predicted velocities, and the stroke later reads that
 * direction back through CurrentStroke. A release runs CheckShotCue, ShotCue and OnShotCue, after
 * which FixedUpdate moves the cue forward until UpdateShotCue launches the ball. The flag
 * allIsSleeping ties this together: guide and stroke need it true, and a stroke clears it. A null
 * MatchStateHolder means practice, where the turn is the player's own.
 */
#include "table/CueController.h"

#include "boot/Consts.h"
#include "boot/MenuController.h"
#include "boot/MenuControllerGenerator.h"
#include "boot/PrefKeys.h"
#include "data/GameDataBase.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/math/Rotation.h"
#include "engine/math/VectorMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Text.h"
#include "foundation/framework/DebugU.h"
#include "table/BallController.h"
#include "table/BallManager.h"
#include "table/CueAimInput.h"
#include "table/CueFSMController.h"
#include "table/CueLoader.h"
#include "table/CueRelay.h"
#include "table/HoleController.h"
#include "table/InMatchInterface.h"
#include "table/MatchStateHolder.h"
#include "table/Referee.h"
#include "table/TableSounds.h"
#include "table/VectorOperator.h"

#include <cmath>
#include <cstdio>
#include <string>

using engine::Vec2;
using engine::Vec3;
namespace VM = engine::VectorMath;
using engine::Mathf::Clamp;
using engine::Mathf::Clamp01;

namespace {

// May be null. Awake and Start both give up early without it, so no balls are built and the layer
// masks stay unset.
Rackline::CustomMenu::MenuController* Menu() {
    return MenuControllerGenerator::controller();
}

// Built-in rack offsets for the smaller match racks, by count lowered to even.
const std::vector<Vec2>* BuiltInRack(int count) {
    // In these tables the first number counts rows away from the first ball point and the second
    // counts half ball spacings sideways, so neighbours in one row differ by 2. GenerateRack turns
    // them into positions.
    static const std::vector<Vec2> r4 = {{0, 0}, {1, -1}, {2, 0}, {1, 1}};
    static const std::vector<Vec2> r6 = {{0, 0}, {1, -1}, {2, -2}, {2, 0}, {1, 1}, {2, 2}};
    static const std::vector<Vec2> r8 = {{0, 0}, {1, -1}, {2, -2}, {3, -1}, {2, 0}, {1, 1}, {2, 2}, {3, 1}};
    static const std::vector<Vec2> r10 = {{0, 0}, {0, 0}, {1, -1}, {2, -2}, {3, -1},
                                          {2, 0}, {1, 1}, {2, 2},  {3, 1},  {4, 0}};
    static const std::vector<Vec2> r12 = {{0, 0}, {1, -1}, {2, -2}, {3, -1}, {3, -3}, {1, -3},
                                          {2, 0}, {1, 1},  {2, 2},  {3, 1},  {3, 3},  {1, 3}};
    static const std::vector<Vec2> r14 = {{0, 0}, {1, -1}, {2, -2}, {3, -1}, {3, -3}, {1, -3}, {2, -4},
                                          {2, 0}, {1, 1},  {2, 2},  {3, 1},  {3, 3},  {1, 3},  {2, 4}};
    switch (count) {
    case 4:
        return &r4;
    case 6:
        return &r6;
    case 8:
        return &r8;
    case 10:
        return &r10;
    case 12:
        return &r12;
    case 14:
        return &r14;
    default:
        // GenerateRack dereferences the result without a test. That holds because it calls this
        // with counts of 4 to 15 lowered to even, which gives 4 to 14, and each of those has a
        // table.
        return nullptr;
    }
}

} // namespace

// ---- Set-up ---------------------------------------------------------------------------------------

void CueController::Awake() {
    if (tapFeedback) tapFeedback->SetText(std::to_string(tapTimeout));
    if (!fsm) fsm = GetComponent<CueFSMController>();
    audioSource = GetComponent<engine::AudioSource>();
    if (!Menu()) return;
    // In a match the controller switches itself off here, but the rest of Awake still runs, so the
    // balls and masks are ready when it is enabled again. OnEnable then hides the waiting message
    // shown here.
    MatchStateHolder* holder = MatchStateHolder::serverController();
    if (holder) {
        if (!gameManager) gameManager = engine::Engine::Current().FindObjectOfType<Referee>();
        if (Referee* referee = gameManager.Get())
            referee->ShowGameInfo(engine::ui::Localization::Current().Get("GAME_WAITINGOPPONENT"), 0.0f);
        SetEnabled(false);
    }
    ApplyCameras();
    m_quality = engine::PreferenceStore::Current().GetInt(PrefKeys::QUALITY, 1);
    LoadCue();
    CreateAndSortBalls(nullptr);
    for (BallController* ball : BallsInPlay) {
        ball->cueController = this;
        ball->OnStart();
    }
    const auto& layers = engine::Layers::Get();
    MainBallMask = layers.GetMask({"MainBall"});
    BallMask = layers.GetMask({"Ball"});
    CanvasMask = layers.GetMask({"Canvas"});
    WallMask = layers.GetMask({"Wall"});
    HoleMask = layers.GetMask({"Hole"});
    ObstacleMask = layers.GetMask({"Obstacle"});
    TransparentBallMask = layers.GetMask({"TransparentBall"});
    GroundMask = layers.GetMask({"Graund"});
    if (!cueRenderer && cueRotation) cueRenderer = cueRotation->gameObject().GetComponentInChildren<engine::Renderer>();
}

void CueController::LoadCue() {
    const CueValues cue = StrokeEquipment::Current().LoadedCue();
    // A cue without power would make every stroke a zero vector and every ratio a division by zero.
    CuePower = cue.power > 0.0f ? cue.power : 0.21f;
    CueAim = cue.aim;
    CueSpin = cue.spin;
    CueTime = cue.time;
}

// Runs after Awake has loaded the cue, because the shot clock is started with CueTime. The first
// aim comes last, once the cue is shown and its rest position is recorded.
void CueController::Start() {
    if (!Menu()) return;
    if (MatchStateHolder* holder = MatchStateHolder::serverController()) {
        if (CueLoader* loader = Loader()) loader->SetOtherCueID(holder->AICueID);
        ShowCue(holder->IsMyQueue);
        if (Referee* referee = gameManager.Get()) referee->StartCalculateShotTime(CueTime);
        if (!Menu()->tutorial)
            if (InMatchInterface* ui = InMatchInterface::Instance()) ui->OnChageQueue(holder->IsMyQueue);
    } else {
        ShowCue(true);
    }
    // The rest position is recorded before the first stroke can move the cue. CheckShotCue puts
    // the cue back here when a stroke is called off, and UpdateShotCue adds it to the strike point
    // to find where the cue must land.
    if (cueRotation) cueRotationStrLocalPosition = cueRotation->localPosition();
    OnShowLineAndSphereFirstTime();
    if (!MatchStateHolder::serverController() && fsm) fsm->setMoveInTable();
    Menu()->SetCanRotateCue(true);
    // On the opponent's turn the cue is theirs to aim.
    if (!PlayersTurn()) return;
    if (ballManager && ballManager->autoAimOnFirst)
        AutoAimFirstOrRandom(ballManager->autoAimOnPrecision);
    else
        FocusOnFirstOrRandom(false);
}

// Prefers the formation's chosen ball while it exists and is not out, else picks a random target.
// Returns null when there is no target left or no referee, so callers have to test the result.
BallController* CueController::FirstOrRandomToFocus() const {
    BallController* first = ballManager ? ballManager->firstToFocus : nullptr;
    if (engine::IsAlive(first) && !first->BallIsOut) return first;
    return RandomPlayerBall();
}

// Cancelling and re-invoking under one name keeps a single pending turn however often this is
// called. The ball is chosen when the delay ends, not at the call, so a ball lost in between is
// not aimed at.
void CueController::FocusOnFirstOrRandom(bool instant) {
    (void)instant; // the cue controller's own turn is instant; the aiming input eases its turns
    // One frame later, when the balls have settled into their start places.
    CancelInvoke("FocusOnFirstOrRandom");
    Invoke(
        "FocusOnFirstOrRandom",
        [this] {
            if (BallController* ball = FirstOrRandomToFocus()) LookAt(ball->transform().position());
        },
        engine::Time::Get().deltaTime);
}

void CueController::AutoAimFirstOrRandom(float missPercentage) {
    // Aiming with a miss allowance belongs to the aiming input; without one the cue turns straight
    // to the ball.
    if (auto* aim = gameObject().GetComponent<CueAimInput>()) {
        aim->AutoAimFirstOrRandom(missPercentage);
        return;
    }
    FocusOnFirstOrRandom(false);
}

CueLoader* CueController::Loader() const {
    return gameObject().GetComponent<CueLoader>();
}

int CueController::KeyFrameCount() const {
    const CueLoader* loader = Loader();
    return loader ? loader->keyFrameCount : 0;
}

// With both cameras present exactly one is enabled, and the lights follow the 3D view. Since Is3D
// is false without a 3D camera, a stored 3D preference falls back to the 2D camera.
void CueController::ApplyCameras() {
    const bool is3D = Is3D();
    if (lights) lights->SetActive(is3D);
    currentCamera = is3D ? camera3D : camera2D;
    if (camera2D) camera2D->SetEnabled(!is3D);
    if (camera3D) camera3D->SetEnabled(is3D);
}

float CueController::TouchSensibility() const {
    return Clamp(Consts::Sensibility, 0.1f, 1.0f);
}

bool CueController::Is3D() const {
    return camera3D && engine::PreferenceStore::Current().GetInt("Current Camera", 0) == 1;
}

// Texture and tint are checked against separate lists, so an index beyond tableTextures but inside
// the catalogue changes just the colour. The index is stored even if there is no material yet or
// the catalogue lacks the table.
void CueController::tableIndex(int index) {
    m_curTableIndex = index;
    if (!m_tableMaterial) return;
    if (index >= 0 && index < static_cast<int>(tableTextures.size()) && tableTextures[static_cast<size_t>(index)])
        m_tableMaterial->mainTexture = tableTextures[static_cast<size_t>(index)];
    const GameDataBase* db = Consts::gameDB;
    if (!db) return;
    const std::vector<PoolTable>& tables = db->Tables();
    if (index < 0 || index >= static_cast<int>(tables.size())) {
        engine::Log::Warning("[CueController] The catalogue has no table " + std::to_string(index) +
                             "; the cloth keeps its look");
        return;
    }
    // The cloth texture is a grey weave, so the table's colour tints it.
    m_tableMaterial->color = tables[static_cast<size_t>(index)].clothColor();
}

void CueController::ShowCue(bool myTurn) {
    if (CueLoader* loader = Loader()) {
        loader->ShowCue(myTurn);
        return;
    }
    // Without a loader the scene's cue model is all there is to show.
    if (cueRotation && !cueRotation->gameObject().activeSelf()) cueRotation->gameObject().SetActive(true);
}

void CueController::OnEnable() {
    if (MatchStateHolder::serverController())
        if (Referee* referee = gameManager.Get()) referee->HideGameInfo();
    // The handler is registered with this object as owner, which is what lets OnDisable remove it
    // by owner without the handle.
    if (MatchStateHolder* holder = MatchStateHolder::serverController())
        m_queueHandle = holder->OnChangeQueueEvent.Add([this](bool myTurn) { OnChangeQueue(myTurn); }, this);
}

void CueController::OnDisable() {
    if (MatchStateHolder* holder = MatchStateHolder::serverController()) holder->OnChangeQueueEvent.RemoveOwner(this);
}

// The stroke's forward movement runs in the physics step, so the launch at its end also happens
// there. OnShotCue switches it on and UpdateShotCue switches it off.
void CueController::FixedUpdate() {
    if (shotingInProgress) UpdateShotCue();
}

// A cue ball with no ball manager above it is destroyed here, while one under a manager is left
// alone. The pointer must be cleared in both cases, because CreateAndSortBalls adopts a new cue
// ball only when whiteBall is null.
void CueController::RecreateAndSortBalls(engine::Transform* root) {
    if (whiteBall && !whiteBall->GetComponentInParent<Korvane::Rackline::BallManager>())
        engine::Destroy(&whiteBall->gameObject());
    whiteBall = nullptr;
    CreateAndSortBalls(root);
}

// Takes the balls from the given root, else from the named formation template, and generates a
// rack if there is neither. A missing template or ball manager leaves BallsInPlay empty and
// returns before ballsIsCreated is set.
void CueController::CreateAndSortBalls(engine::Transform* root) {
    BallsInPlay.clear();
    MatchStateHolder* holder = MatchStateHolder::serverController();
    const std::string formation = holder ? holder->BallFormation : defaultPracticeBallFormation;
    if (!formation.empty() || root) {
        if (!root) {
            engine::GameObject* made = engine::Templates::Get().Instantiate(formation, firstBallPoint);
            if (!made) {
                engine::Log::Error("[CueController] No formation template \"" + formation + "\"");
                return;
            }
            root = &made->transform();
        }
        ballsParent = root;
        ballManager = root->gameObject().GetComponent<Korvane::Rackline::BallManager>();
        if (!ballManager) {
            engine::Log::Error("[CueController] The formation has no ball manager");
            return;
        }
        // The formation text goes in before the manager's list is read below, so changes it makes
        // to that list reach both startBallControllers and BallsInPlay.
        if (holder && !holder->FormationText.empty()) ballManager->InsertBallsStr(holder->FormationText);
        startBallControllers = ballManager->balls;
        BallsInPlay = startBallControllers;
        for (BallController* ball : BallsInPlay) {
            // The first main ball found becomes the cue ball and the first black one the black; a
            // later duplicate stays in play but does not replace them.
            if (ball->IsMain()) {
                if (!whiteBall) whiteBall = ball;
            } else if (ball->IsBlack() && !BlackBall) {
                BlackBall = ball;
            }
            ball->cueController = this;
        }
        if (whiteBall) {
            // The ball's world scale is taken as its diameter: a scale of 0.6 gives a radius of
            // 0.3. The ghost sphere is scaled back to the full diameter to match.
            ballRadius = whiteBall->transform().lossyScale().x / 2.0f;
            if (collisionSphere) collisionSphere->SetLocalScale(Vec3(ballRadius * 2.0f));
        }
        if (holder && gameManager) gameManager->isFirstShot = holder->ballsInPlay > 10;
    } else {
        GenerateRack(holder);
    }
    ballsIsCreated = true;
}

// Builds the rack by ball id, with the black and the cue ball first and then low and high ids in
// pairs. A count of 11 is lowered to 10 and gives the ids 8, 0, 1, 9, 2, 10, 3, 11, 4, 12; the ids
// left out keep order -1 and are not made. A count of 16 yields the ids 0 to 15.
void CueController::GenerateRack(MatchStateHolder* holder) {
    int count = holder ? holder->ballsInPlay : 16;
    if (count >= 4 && count <= 15) {
        count -= count % 2;
        deltaPositions = *BuiltInRack(count);
    }
    std::vector<int> ids = {8, 0};
    for (int j = 0; j < (count - 2) / 2; ++j) {
        ids.push_back(j + 1);
        ids.push_back(j + 9);
    }
    // Offsets by creation order where the built-in tables are shorter than the ids they serve.
    std::vector<int> order(16, -1);
    for (size_t k = 0; k < ids.size(); ++k)
        if (ids[k] >= 0 && ids[k] < 16) order[ids[k]] = static_cast<int>(k);
    // Smaller racks look offsets up by creation order, other counts by ball id. With 10 balls,
    // ball 1 is third in the order, so it takes slot 2 of the ten-ball table, {1, -1}.
    const bool byCreation = count >= 4 && count <= 15;

    // Indexed by ball id, with at least 16 entries so that the writes below stay in range. Ids
    // that are not made remain null, which is why the counting methods test IsAlive first.
    startBallControllers.assign(static_cast<size_t>(std::max(ballsCount, 16)), nullptr);
    // The template's size, read from a copy that never joins the world.
    engine::GameObject* shelf = engine::GameObject::Create("Ball template probe");
    shelf->SetActive(false);
    engine::GameObject* probe = engine::Templates::Get().Instantiate(ballTemplate, &shelf->transform());
    if (probe) ballRadius = probe->transform().lossyScale().x / 2.0f;
    // Destroying the shelf takes the probe with it, so the radius has to be read before this.
    // Afterwards the probe pointer is merely compared with null.
    engine::Destroy(shelf);
    if (!probe) {
        engine::Log::Error("[CueController] No ball template \"" + ballTemplate + "\"");
        return;
    }
    // Here a is half the sideways spacing and f the distance between rows. With a = 0.3, f is the
    // root of 0.7² - 0.4² = 0.33, about 0.574. Balls in neighbouring rows, offset by a, are then
    // about 0.648 apart, a little more than the 0.6 between balls in one row, so the rows do not
    // overlap.
    const float a = ballRadius + ballsDistance;
    const float f = std::sqrt((2 * a + 0.1f) * (2 * a + 0.1f) - (a + 0.1f) * (a + 0.1f));
    const auto& layers = engine::Layers::Get();
    for (int i = 0; i < ballsCount && i < 16; ++i) {
        if (order[i] < 0) continue;
        const size_t slot = byCreation ? static_cast<size_t>(order[i]) : static_cast<size_t>(i);
        // A slot beyond the table falls back to a zero offset, which places the ball at the head
        // of the rack instead of reading past the end.
        const Vec2 d = slot < deltaPositions.size() ? deltaPositions[slot] : Vec2(0.0f);
        Vec3 position;
        // The cue ball stands on its own point, so the offset looked up for its slot is not used.
        if (i == 0)
            position = mainBallPoint ? mainBallPoint->position() : Vec3(0.0f);
        else
            position = (firstBallPoint ? firstBallPoint->position() : Vec3(0.0f)) + Vec3(d.x * f, 0.0f, a * d.y + 0.1f);
        const std::string name = "Ball (" + std::to_string(i) + ")";
        // A template named for the ball's number takes precedence; the generic ball template
        // serves the numbers without one. A ball that cannot be made, or that has no controller,
        // is skipped and the rack goes on without it.
        engine::GameObject* made = engine::Templates::Get().Instantiate(
            engine::Templates::Get().Has(name) ? std::string_view(name) : std::string_view(ballTemplate), position,
            engine::Rotation::Euler(90.0f, 0.0f, 0.0f), ballsParent);
        if (!made) continue;
        auto* ball = made->GetComponent<BallController>();
        if (!ball) continue;
        ball->Configure(i);
        made->SetLayerRecursively(layers.NameToLayer(i == 0 ? "MainBall" : "Ball"));
        if (i == 0) whiteBall = ball;
        if (i == 8) BlackBall = ball;
        ball->cueController = this;
        BallsInPlay.push_back(ball);
        startBallControllers[i] = ball;
    }
    if (count <= 10 && gameManager) gameManager->isFirstShot = false;
}

// ---- Calls from the referee -----------------------------------------------------------------------

void CueController::FirstHit(BallController* ball, bool isValid, bool isMoveValid, bool havePottedAny) {
    OnHitBall.Fire(HitBallEvent{ball, isValid, isMoveValid, havePottedAny});
}

void CueController::PotBall(BallController* ball, HoleController* hole, bool isValid) {
    OnPotBall.Fire(PotBallEvent{ball, hole, isValid});
}

void CueController::OnBallIsOut(bool isOut) {
    // Mirrored onto the cue ball so the two flags agree. WaitAndShowLineSphereAndCue holds the cue
    // and guide back for as long as this one is set.
    ballIsOut = isOut;
    if (whiteBall) whiteBall->BallIsOut = isOut;
}

// ---- Queries --------------------------------------------------------------------------------------

bool CueController::PlayersTurn() const {
    MatchStateHolder* holder = MatchStateHolder::serverController();
    return !holder || holder->IsMyQueue;
}

bool CueController::PlayWithAI() const {
    return Menu() && Menu()->playWithAI;
}

bool CueController::Online() const {
    // True for a match against a remote player. Strokes, launch velocities and rest poses are sent
    // under this test, so practice and games against the AI send none of them.
    return MatchStateHolder::serverController() && !PlayWithAI();
}

namespace {
bool IsPotted(const std::vector<BallController*>& potted, const BallController* ball) {
    return std::find(potted.begin(), potted.end(), ball) != potted.end();
}

// The balls in play one side aims at: any coloured ball outside the standard game or while the
// groups are open, the black once the side has cleared its group, else the side's group.
std::vector<BallController*> TargetBalls(const std::vector<BallController*>& inPlay,
                                         const std::vector<BallController*>& potted, const Referee& referee,
                                         bool remainedBlack, BallType group) {
    std::vector<BallController*> out;
    for (BallController* b : inPlay) {
        if (!engine::IsAlive(b) || IsPotted(potted, b)) continue;
        bool take;
        // The order of these tests matters. The rule comes first because groups count only in the
        // standard game, and the cleared-group test comes before the open-table test. The
        // open-table test reads the referee's own ballType for both sides, while the last branch
        // compares with the group passed in, which for the opponent is the opposite one.
        if (referee.gameRule != GameRule::Standard)
            take = !b->IsMain();
        else if (remainedBlack)
            take = b->IsBlack();
        else if (referee.ballType == BallType::White)
            take = !b->IsMain() && !b->IsBlack();
        else
            take = b->ballType == group;
        if (take) out.push_back(b);
    }
    return out;
}
} // namespace

// Without a referee there are no known targets and the list is empty. RandomPlayerBall then
// returns null.
std::vector<BallController*> CueController::PlayerBalls() const {
    const Referee* referee = gameManager.Get();
    if (!referee) return {};
    return TargetBalls(BallsInPlay, PottedBalls, *referee, referee->RemainedBlackBall, referee->ballType);
}

std::vector<BallController*> CueController::EnemyBalls() const {
    const Referee* referee = gameManager.Get();
    if (!referee) return {};
    return TargetBalls(BallsInPlay, PottedBalls, *referee, referee->OtherRemainedBlackBall,
                       Opposite(referee->ballType));
}

std::vector<BallController*> CueController::PlayerPottedBalls() const {
    std::vector<BallController*> out;
    const Referee* referee = gameManager.Get();
    if (!referee) return out;
    // Once groups are settled the player's list holds their own group and the black. Before that,
    // and outside the standard game, it holds every living potted ball except the cue ball.
    const bool grouped = referee->gameRule == GameRule::Standard && referee->ballType != BallType::White;
    for (BallController* b : PottedBalls) {
        if (!engine::IsAlive(b)) continue;
        if (grouped ? (b->ballType == referee->ballType || b->IsBlack()) : !b->IsMain()) out.push_back(b);
    }
    return out;
}

// Not a plain mirror of PlayerPottedBalls: while the table is open, potted coloured balls are
// listed on the player's side and this list holds just the black. Outside the standard game both
// lists are the same.
std::vector<BallController*> CueController::EnemyPottedBalls() const {
    std::vector<BallController*> out;
    const Referee* referee = gameManager.Get();
    if (!referee) return out;
    for (BallController* b : PottedBalls) {
        if (!engine::IsAlive(b)) continue;
        bool take;
        if (referee->gameRule != GameRule::Standard)
            take = !b->IsMain();
        else if (referee->ballType == BallType::White)
            take = b->IsBlack();
        else
            take = b->ballType == Opposite(referee->ballType) || b->IsBlack();
        if (take) out.push_back(b);
    }
    return out;
}

BallController* CueController::RandomPlayerBall() const {
    const auto balls = PlayerBalls();
    if (balls.empty()) return nullptr;
    // The size is passed as the upper bound, which must be exclusive for the index to stay inside
    // the list. The empty case has already returned above.
    return balls[static_cast<size_t>(m_random.Range(0, static_cast<int>(balls.size())))];
}

// Counts balls that still exist, leaving out the cue ball and the black. PottedBalls is not
// consulted, so a potted ball counts until its object is gone.
int CueController::NormalBallsInPlayCount() const {
    int n = 0;
    for (BallController* b : startBallControllers)
        if (engine::IsAlive(b) && !b->IsMain() && !b->IsBlack()) ++n;
    return n;
}

int CueController::BallsInPlayCount() const {
    int n = 0;
    for (BallController* b : startBallControllers)
        if (engine::IsAlive(b) && !b->IsMain()) ++n;
    return n;
}

bool CueController::CheckBallInGame(int ballID) const {
    for (BallController* b : startBallControllers)
        if (engine::IsAlive(b) && b->id == ballID) return true;
    return false;
}

float CueController::ballMaxVelocity() const {
    return Consts::MAX_BALL_VELOCITY;
}

float CueController::ballMaxEasedVelocity() const {
    const float m = Consts::MAX_BALL_VELOCITY;
    // Weighs the cue's power two to one against a fixed share: power 1 gives the full maximum, 0.5
    // gives two thirds of it, and the fallback power 0.21 gives about 0.47 of it.
    return (m + m * CuePower * 2.0f) / 3.0f;
}

BallController* CueController::FindBall(const engine::Collider* collider) const {
    if (!collider) return nullptr;
    // Searches upwards as well, so a collider on a child object of the ball still finds its
    // controller.
    return collider->gameObject().GetComponentInParent<BallController>();
}

engine::Rigidbody* CueController::BallsView::BallInPlayBody(int index) const {
    if (index < 0 || index >= ballsInPlayCount()) return nullptr;
    BallController* ball = m_cue.BallsInPlay[static_cast<size_t>(index)];
    return engine::IsAlive(ball) ? ball->rigidbody() : nullptr;
}

bool CueController::BallsView::BallInPlayIsOut(int index) const {
    // An index outside the list reads as a ball that is out, matching the null body returned
    // above, so a caller need not check the range itself.
    if (index < 0 || index >= ballsInPlayCount()) return true;
    BallController* ball = m_cue.BallsInPlay[static_cast<size_t>(index)];
    return !engine::IsAlive(ball) || ball->BallIsOut;
}

// ---- Aiming seams ---------------------------------------------------------------------------------

void CueController::LookAt(const Vec3& position) {
    if (!cuePivot) return;
    // The cue's root is brought to the resting cue ball before the direction is measured. While
    // balls are moving it stays where it is.
    if (whiteBall && allIsSleeping) transform().SetPosition(whiteBall->transform().position());
    const Vec3 target = position + Vec3(0.0f, ballRadius, 0.0f);
    const Vec3 d = target - cuePivot->position();
    // The height difference is dropped, so the raised target does not tilt the cue. The cue turns
    // within the table plane and its pitch is set to zero.
    const engine::Quat end = engine::Rotation::LookRotation(VM::Normalized(Vec3(d.x, 0.0f, d.z)));
    const Vec3 euler = engine::Rotation::ToEuler(end);
    cuePivot->SetEulerAngles(Vec3(0.0f, euler.y, euler.z));
}

void CueController::SetSpinPoint(const Vec2& normalized) {
    // Stored in marker units. OnControlCue divides by the same radius, so the size of the spin
    // widget does not affect the spin.
    spinMarker = normalized * spinMarkerRadius;
}

// Turns the spin marker into a strike point on the ball and a spin amount. With a ball radius of
// 0.3 and the marker halfway to the right, bx is 0.15, the spin is 0.5 times CueSpin, and c is the
// root of 0.09 - 0.0225, about 0.26, giving the strike point (0.15, 0, -0.26) on the near side of
// the ball.
void CueController::OnControlCue() {
    if (!LocalTurn()) return;
    const float r = ballRadius;
    const float bx = spinMarkerRadius > 0.0f ? r * spinMarker.x / spinMarkerRadius : 0.0f;
    const float by = spinMarkerRadius > 0.0f ? r * spinMarker.y / spinMarkerRadius : 0.0f;
    rotationDisplacement = r > 0.0f ? Vec2(bx, by) / r * CueSpin : Vec2(0.0f);
    // The clamp keeps a marker outside the circle from giving the root of a negative number. At
    // (1, 1) the squares add up to twice r², so c becomes 0 and the strike point has no depth.
    const float c = std::sqrt(Clamp(r * r - (bx * bx + by * by), 0.0f, r * r));
    // Frozen during a stroke, because UpdateShotCue uses it as the point the cue is travelling to.
    if (!shotingInProgress) checkCuePosition = Vec3(bx, by, -c);
    if (cueRotation) cueRotation->SetLocalPosition(checkCuePosition * CueSpin - cueDisplacement * Vec3(0, 0, 1));
}

// ---- The stroke -----------------------------------------------------------------------------------

ChalkValues CueController::ChooseChalk() const {
    return StrokeEquipment::Current().StrokeChalk(PlayersTurn());
}

Stroke CueController::CurrentStroke() const {
    Stroke stroke;
    // The direction last stored by CalculateShot, not the pivot's present one, so a prediction has
    // to run after the last turn for the stroke to follow it.
    stroke.aim = cueDirection;
    stroke.power = cueForceValue;
    stroke.tip = rotationDisplacement;
    return stroke;
}

StrokeCue CueController::CueOfStroke(const ChalkValues& chalk) const {
    StrokeCue cue;
    cue.cuePower = CuePower;
    cue.chalkImpulse = chalk.impulse;
    // Points at this controller's own curve, so the result must not outlive the controller.
    cue.spinCurve = &ballAngularVelocityCurve;
    if (cuePivot) {
        cue.right = cuePivot->right();
        cue.up = cuePivot->up();
    }
    return cue;
}

void CueController::ReleaseStroke(float power) {
    // Stores the power as a pull-back distance, which CheckShotCue divides by the same maximum, so
    // a power of 0.5 comes back as a force of 0.5.
    cueDisplacement = power * cueMaxDisplacement;
    CheckShotCue();
}

// Decides between a stroke and a cancelled pull. The force is clamped to at least 0.01 and must
// exceed 0.011, so an untouched cue comes out at 0.01 and is called off, while a pull of 2 percent
// plays. With a referee, ShotCurrentTime must also be past 1.5.
void CueController::CheckShotCue() {
    const float force = Clamp(cueDisplacement / cueMaxDisplacement, 0.01f, 1.0f);
    cueForceValue = force;
    inTouchForceSlider = false;
    cueForceisActive = false;
    const Referee* referee = gameManager.Get();
    if (force > 0.011f && (!referee || referee->ShotCurrentTime > 1.5f)) {
        ShotCue();
        return;
    }
    // A cancelled pull sets the force back to full, so the guide predicts a full-power stroke
    // again.
    cueForceValue = 1.0f;
    if (cueRotation) cueRotation->SetLocalPosition(cueRotationStrLocalPosition);
}

void CueController::ShotCue() {
    OnShotCue();
    MatchStateHolder* holder = MatchStateHolder::serverController();
    if (holder && Online() && holder->IsMyQueue) holder->OnShotCue(holder->otherNetworkPlayer);
}

void CueController::OnShotCue() {
    // Blocks a second stroke while the balls of the last one are still moving. The flag is cleared
    // further down, so a repeated call ends here.
    if (!allIsSleeping) return;
    if (Referee* referee = gameManager.Get()) referee->PauseCalculatingTime();
    MatchStateHolder* holder = MatchStateHolder::serverController();
    if (holder && holder->IsMyQueue) {
        // The key frame count and the balls' frame data are cleared together, so frames of the
        // previous stroke do not mix with this one.
        if (CueLoader* loader = Loader()) loader->keyFrameCount = 0;
        for (BallController* ball : BallsInPlay)
            if (engine::IsAlive(ball)) ball->ClearFrameData();
    }
    isFirstTime = false;
    // Taken before the balls move, so pots made by this stroke can be told from earlier ones by
    // comparing counts.
    PottedCountAtShot = static_cast<int>(PottedBalls.size());
    OnHideLineAndSphere();
    // Drops a hide left over from an earlier stroke, so the cue disappears 0.42 seconds after this
    // one.
    CancelInvoke("HideCue");
    Invoke(
        "HideCue", [this] { HideCue(); }, 0.42f);
    shotingInProgress = true;
    // These flags are cleared before the balls and the referee are told of the stroke, so both
    // already see the table as moving. OnShot fires last for the same reason.
    thenInshoting = allIsSleeping = othersSleeping = ballIsOut = notShoted = false;
    if (whiteBall) whiteBall->BallIsOut = false;
    for (BallController* ball : BallsInPlay)
        if (engine::IsAlive(ball)) ball->OnStrokeStarted();
    if (Referee* referee = gameManager.Get()) referee->OnShot();
    RestartEndOfShot();
    if (holder) holder->StartMessagesFrequencyCheck();
    OnShot.Fire();
}

void CueController::HideCue() {
    if (cueRotation && cueRotation->gameObject().activeSelf()) cueRotation->gameObject().SetActive(false);
}

void CueController::OnPlayCueSound(float volume, std::string_view audioCategory) {
    // The table's sound for the category and the cue's own clip are independent: both play if both
    // exist, and either may be missing.
    auto clip = TableSounds::Current().GetAudioFX(audioCategory);
    if (clip && audioSource) audioSource->PlayOneShot(clip, volume);
    const CueLoader* loader = Loader();
    if (loader && loader->cueAudioFX && loader->cueAudioFX->clip)
        loader->cueAudioFX->PlayOneShot(loader->cueAudioFX->clip, volume);
}

void CueController::OnPlayBallSound(float volume) {
    auto clip = TableSounds::Current().GetAudioFX("Shot");
    if (clip && whiteBall && whiteBall->Audio) whiteBall->Audio->PlayOneShot(clip, volume);
}

// Moves the cue towards the strike point in each physics step and plays the hit on arrival. Within
// a tenth of the ball radius it snaps to the target, since easing by a share of the remaining
// distance might not reach it exactly.
void CueController::UpdateShotCue() {
    if (!cueRotation) return;
    const Vec3 target = checkCuePosition + cueRotationStrLocalPosition;
    const Vec3 current = cueRotation->localPosition();
    if (VM::Distance(current, target) >= ballRadius * 0.1f) {
        const float dt = engine::Time::Get().fixedDeltaTime;
        // The share covered in a step grows with the force. At force 0.1 the rate is 0.19 x 100 =
        // 19, so a step of 0.02 seconds covers 38 percent of what is left. The fixed 0.1 keeps the
        // weakest stroke moving.
        cueRotation->SetLocalPosition(VM::Lerp(current, target, dt * ((cueForceValue * 0.9f + 0.1f) * 100.0f)));
        return;
    }
    cueRotation->SetLocalPosition(target);
    // Cleared before the launch so FixedUpdate does not come back here and strike the ball a
    // second time.
    shotingInProgress = false;
    if (LocalTurn()) cueDisplacement = 0.0f;
    for (BallController* ball : BallsInPlay)
        if (engine::IsAlive(ball)) ball->InMove = !allIsSleeping;
    // An earlier timer is stopped first, otherwise it could set thenInshoting before this stroke's
    // own three seconds are over.
    if (m_thenInshoting.IsRunning()) StopRoutine(m_thenInshoting);
    m_thenInshoting = StartRoutine(WaitAndSetThenInshoting());
    // When the turn is not local, this method ends with the cue's movement and launches no ball.
    if (!LocalTurn() || !whiteBall) return;
    const ChalkValues chalk = ChooseChalk();
    // The spin stays as the guide last worked it out.
    const Vec3 v = Launch(CurrentStroke(), CueOfStroke(chalk)).velocity;
    // Kept in the member because WaitAndSendShotBall sends it to the opponent.
    ballShotVelocity = v;
    if (Plimber::DebugU::enabled()) {
        char line[256];
        std::snprintf(line, sizeof line,
                      "[CueController] Shot velocity (%.3f, %.3f, %.3f), speed %.3f = %.3f x force %.3f x power %.3f "
                      "x impulse %.3f",
                      v.x, v.y, v.z, Consts::MAX_BALL_VELOCITY * cueForceValue * CuePower * chalk.impulse,
                      Consts::MAX_BALL_VELOCITY, cueForceValue, CuePower, chalk.impulse);
        engine::Log::Info(line);
    }
    if (CueLoader* loader = Loader()) {
        engine::Transform* anchor = whiteBall->m_fixedAngle ? whiteBall->m_fixedAngle : &whiteBall->transform();
        loader->CreateStrokeEffects(anchor, PlayersTurn(), m_quality);
    }
    whiteBall->ShotBall(v);
    if (Online()) StartRoutine(WaitAndSendShotBall());
}

engine::Routine CueController::WaitAndSendShotBall() {
    // Sends the launch velocity with the contact velocities and spin of the last prediction. The
    // values go as a positional list, so their order is part of the message and must match what
    // the receiver reads.
    if (MatchStateHolder* holder = MatchStateHolder::serverController())
        holder->SendRPCToServer("ShotBall", {holder->otherNetworkPlayer, ballShotVelocity, hitBallVelocity,
                                             secondVelocity, ballShotAngularVelocity});
    co_await engine::NextFrame{};
}

engine::Routine CueController::WaitAndSetThenInshoting() {
    co_await engine::WaitSeconds{3.0};
    thenInshoting = true;
}

// ---- The prediction -------------------------------------------------------------------------------

void CueController::DrawLinesAndSphere() {
    if (!whiteBall || whiteBall->BallIsSelected || !allIsSleeping) return;
    // In a match against a remote player the guide also waits for networkAllIsSleeping. Practice
    // and AI games have no such second condition.
    if (!MatchStateHolder::serverController() || networkAllIsSleeping || PlayWithAI()) CalculateShot(true);
}

// Works in two sweeps: the first follows the cue ball along the aim to its first obstacle, the
// second starts near the ghost position and works out how the balls part. The target is reset
// before the sweeps, so an aim that meets nothing leaves no old target behind.
void CueController::CalculateShot(bool drawGuideLine) {
    // The lines are drawn by the guide's view (OnCalculateShot), which reads the results below.
    if (!whiteBall || !cuePivot) return;
    const ChalkValues chalk = ChooseChalk();
    currentHitBallController.Reset();
    if (allIsSleeping) transform().SetPosition(whiteBall->transform().position());
    // Must be set before the launch is worked out, since CurrentStroke reads it as the aim.
    cueDirection = VectorOperator::getProjectXZ(cuePivot->forward(), true);
    const StrokeLaunch launch = Launch(CurrentStroke(), CueOfStroke(chalk));
    ballShotVelocity = launch.velocity;
    predictionShotSpeed = VM::Magnitude(ballShotVelocity);
    ballShotAngularVelocity = launch.spin;

    // The MainBall layer is left out, so the sweep that starts at the cue ball does not report the
    // cue ball itself.
    const uint32_t mask = WallMask | BallMask | ObstacleMask;
    engine::RaycastHit hit;
    if (!engine::Physics::SphereCast(cuePivot->position(), ballRadius, cueDirection, hit, 1000.0f, mask)) {
        // The ghost position, contact velocities and hole flag keep their earlier values here, so
        // listeners must go by the false flag before using them.
        OnCalculateShot.Fire(drawGuideLine, false);
        return;
    }
    const bool onBall = hit.collider && hit.collider->gameObject().layer() == engine::Layers::Get().NameToLayer("Ball");
    const float rk = ballRadius * (onBall ? drawBallRadius : 0.9f);
    // Places the ghost's centre off the touched surface along its normal. Against a wall with a
    // ball radius of 0.3, rk is 0.27, so the centre lies 0.27 from the contact point.
    ghostPosition = hit.point + hit.normal * rk;
    if (collisionSphere) collisionSphere->SetPosition(ghostPosition);
    secondVelocity =
        PredictFirstContact(rk, VectorOperator::getProjectXZ(ballShotVelocity, true), ghostPosition, mask, 20.0f * rk);
    // PredictFirstContact has just set hitCollider, or nulled it on a miss. For a wall FindBall
    // gives null, so no target ball is recorded.
    if (hitCollider) currentHitBallController = FindBall(hitCollider);
    IsHitBallPointedToHole = false;
    BallController* target = currentHitBallController.Get();
    if (target && target->rigidbody() && !MecanicalMoviment) {
        // The struck ball is taken to leave along the line from the ghost's centre through its
        // own, so a ray on that line tests for a hole. The mask holds holes alone, so balls or
        // cushions in the way do not count.
        const Vec3 b = target->rigidbody()->position();
        engine::RaycastHit holeHit;
        IsHitBallPointedToHole =
            engine::Physics::Raycast(b, VM::Normalized(b - ghostPosition), holeHit, 1e4f, HoleMask);
    }
    OnCalculateShot.Fire(drawGuideLine, true);
}

// The ghost ball's own sweep: what it meets first and how both balls leave that contact.
Vec3 CueController::PredictFirstContact(float radius, const Vec3& velocity, const Vec3& position, uint32_t mask,
                                        float maxDistance) {
    // Cleared first so a miss leaves no collider from an earlier sweep. The caller then gets a
    // zero vector and finds no target.
    hitCollider = nullptr;
    const Vec3 dir = VM::Normalized(velocity);
    engine::RaycastHit hit;
    // Starts one radius behind the ghost position. The ghost already rests against the surface,
    // and a sweep begun in contact with it could pass over that surface.
    if (!engine::Physics::SphereCast(position - dir * radius, radius, dir, hit, maxDistance, mask)) return Vec3(0.0f);
    hitCollider = hit.collider;
    const auto& layers = engine::Layers::Get();
    const int layer = hit.collider ? hit.collider->gameObject().layer() : -1;
    BallContact contact;
    contact.normal = hit.normal;
    contact.hitBody = hit.rigidbody != nullptr;
    contact.flatten = layer == layers.NameToLayer("Wall") || layer == layers.NameToLayer("Obstacle");
    return VectorOperator::PredictContact(velocity, contact, hitBallVelocity, rotationDisplacement.x);
}

void CueController::OnHideLineAndSphere() {
    m_guideShown = false;
    if (collisionSphere) collisionSphere->gameObject().SetActive(false);
}

void CueController::OnShowLineAndSphereFirstTime() {
    if (Menu()) Menu()->SetCanControlCue(true);
    // The guide is predicted from cueForceValue, so it starts from a full-power stroke until a new
    // pull changes the force.
    cueForceValue = 1.0f;
    m_guideShown = true;
    if (collisionSphere) collisionSphere->gameObject().SetActive(true);
}

// Puts the other balls to sleep at once but gives the cue ball half a second first, through
// WaitWhenResse. Balls that are gone or have no body are skipped.
void CueController::OnShowLineAndSphere() {
    for (BallController* ball : BallsInPlay) {
        if (!engine::IsAlive(ball) || !ball->rigidbody()) continue;
        if (ball == whiteBall)
            StartRoutine(WaitWhenResse(ball));
        else
            ball->rigidbody()->Sleep();
    }
    OnShowLineAndSphereFirstTime();
}

engine::Routine CueController::WaitWhenResse(BallController* ball) {
    // The ball may be destroyed during the wait, so it is held by a reference that can be tested
    // afterwards. The sleep flag is checked again too, so a stroke begun meanwhile is not stopped.
    engine::Ref<BallController> ref(ball);
    co_await engine::WaitSeconds{0.5};
    if (ref && allIsSleeping && ref->rigidbody()) ref->rigidbody()->Sleep();
}

// Waits until the cue ball is back on the table and, in a match, until networkAllIsSleeping is
// set. The order leaves the local test for last, because a new stroke may have begun during the
// waits, and then the cue and guide must stay hidden.
engine::Routine CueController::WaitAndShowLineSphereAndCue(bool isFirst) {
    co_await engine::EndOfFrame{};
    while (ballIsOut)
        co_await engine::NextFrame{};
    if (MatchStateHolder::serverController())
        while (!networkAllIsSleeping)
            co_await engine::NextFrame{};
    if (!allIsSleeping) co_return;
    // Undoes HideCue, which switched the cue off after the stroke. The cue is back before the
    // guide is shown.
    if (cueRotation) cueRotation->gameObject().SetActive(true);
    ShowLineAndSphere(isFirst);
}

void CueController::ShowLineAndSphere(bool isFirst) {
    // The side whose turn it is sends its rest pose, and just against a remote player. This
    // happens before the guide is shown.
    if (Online() && PlayersTurn())
        if (auto* relay = gameObject().GetComponent<CueRelay>()) relay->SendRestPose();
    if (isFirst)
        OnShowLineAndSphereFirstTime();
    else
        OnShowLineAndSphere();
}
