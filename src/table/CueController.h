#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Random.h"
#include "engine/math/Vector.h"
#include "table/BallsInPlaySource.h"
#include "table/Stroke.h"
#include "table/StrokeEquipment.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AudioSource;
class Camera;
class Collider;
class GameObject;
class Material;
class Renderer;
class Texture;
class Transform;
} // namespace engine
namespace engine::ui {
class Text;
}
namespace Korvane::Rackline {
class BallManager;
}

class BallController;
class CueLoader;
class CueFSMController;
class HoleController;
class MatchStateHolder;
class Referee;

// Owns the ball set and what the player does with the cue: the stroke, the prediction of the
// shot and the end of each shot. The aiming input turns `cuePivot`, sets the spin point and the
// pull-back, then calls CheckShotCue.
class CueController : public engine::Behaviour {
public:
    struct HitBallEvent {
        BallController* ballController = nullptr;
        bool isHitValid = false;
        bool isMoveValid = false;
        bool havePottedAny = false;
    };
    struct PotBallEvent {
        BallController* ballController = nullptr;
        HoleController* holeController = nullptr;
        bool isHitValid = false;
    };

    // Scene settings.
    std::string moveItemID = "extra_moves";
    float tapTimeout = 0.084f;
    float cueMaxDisplacement = 9.0f;
    float ballsDistance = 0.02f;
    float drawBallRadius = 0.9f;
    std::vector<HoleController*> holes;
    engine::AnimationCurve ballAngularVelocityCurve = DefaultSpinCurve();
    bool canGrabMainBall = true;
    std::vector<engine::Vec2> deltaPositions;
    int ballsCount = 16;
    std::string ballTemplate = "Ball (0)"; // the first ball of the catalogue: the template of a generated rack
    std::vector<engine::Color> m_ballColors;
    engine::Transform* ballsParent = nullptr;
    engine::Transform* mainBallPoint = nullptr;
    engine::Transform* firstBallPoint = nullptr;
    engine::Transform* centerPoint = nullptr;
    engine::Transform* StartCube = nullptr;
    engine::Transform* MoveCube = nullptr;
    engine::Transform* collisionSphere = nullptr;
    engine::Transform* cuePivot = nullptr;
    engine::Transform* cueRotation = nullptr;
    float afterShotDelay = 1.0f;
    float changeTurnAnimationDelay = 0.75f;
    std::string defaultPracticeBallFormation;
    bool IfInvalidWaitTime = true;
    // Largest offset of the spin marker from the centre of the cue-ball face.
    float spinMarkerRadius = 0.75f;
    engine::ui::Text* tapFeedback = nullptr;
    engine::Camera* camera2D = nullptr;
    engine::Camera* camera3D = nullptr;
    engine::GameObject* lights = nullptr; // shown only with the 3D camera
    engine::Renderer* cueRenderer = nullptr;
    // The cloth's material; the table index gives it the catalogue table's colour.
    std::shared_ptr<engine::Material> m_tableMaterial;
    // A cloth texture per table index, where a look has its own.
    std::vector<std::shared_ptr<engine::Texture>> tableTextures;

    // Run-time state.
    std::vector<BallController*> BallsInPlay;
    std::vector<BallController*> PottedBalls;
    std::vector<BallController*> startBallControllers;
    BallController* whiteBall = nullptr;
    BallController* BlackBall = nullptr;
    Korvane::Rackline::BallManager* ballManager = nullptr;
    float ballRadius = 0.35f;
    bool allIsSleeping = true;
    bool othersSleeping = true;
    bool oldAllIsSleeping = true;
    bool thenInshoting = true;
    bool checkAllIsSleeping = true;
    bool checkInProgress = false;
    bool shotingInProgress = false;
    bool isFirstTime = true;
    bool notShoted = true;
    bool ballIsOut = false;
    bool canMoveBall = true;
    bool networkAllIsSleeping = true;
    bool canDrawLinesAndSphere = false;
    float cueDisplacement = 0.0f;
    float cueForceValue = 1.0f;
    bool inTouchForceSlider = false;
    bool cueForceisActive = false;
    engine::Vec2 rotationDisplacement{0.0f};
    engine::Vec2 spinMarker{0.0f}; // the marker's local position on the cue-ball face
    float CuePower = 0.21f;
    float CueAim = 0.36f;
    float CueSpin = 0.289f;
    float CueTime = 30.0f;
    int MissCount = 0;
    int PottedCountAtShot = 0;
    bool IsHitBallPointedToHole = false;
    bool MecanicalMoviment = false;
    bool ballsIsCreated = false;
    int ballsAudioPlayingCount = 0;
    engine::Vec3 cueRotationStrLocalPosition{0.0f};
    engine::Vec3 checkCuePosition{0.0f};
    engine::Camera* currentCamera = nullptr;
    int m_quality = 1;
    int m_curTableIndex = 0;
    bool otherWantToPlayAgain = false;

    // The prediction of the coming shot.
    engine::Vec3 cueDirection{0.0f, 0.0f, 1.0f};
    engine::Vec3 ballShotVelocity{0.0f};
    engine::Vec3 ballShotAngularVelocity{0.0f};
    engine::Vec3 secondVelocity{0.0f};
    engine::Vec3 hitBallVelocity{0.0f};
    engine::Vec3 ghostPosition{0.0f};
    engine::Collider* hitCollider = nullptr;
    engine::Ref<BallController> currentHitBallController;
    // The cue-ball speed the prediction was made with; the first-contact correction scales by it.
    float predictionShotSpeed = 0.0f;

    engine::Ref<Referee> gameManager;
    engine::Ref<CueFSMController> fsm;
    engine::AudioSource* audioSource = nullptr;

    uint32_t MainBallMask = 0, BallMask = 0, CanvasMask = 0, WallMask = 0, HoleMask = 0, ObstacleMask = 0,
             TransparentBallMask = 0, GroundMask = 0;

    engine::Event<> OnShot;
    engine::Event<const HitBallEvent&> OnEndShot;
    engine::Event<const HitBallEvent&> OnHitBall;
    engine::Event<const PotBallEvent&> OnPotBall;
    engine::Event<BallController*> OnBallSelect;
    // After each prediction: whether its lines are drawn, and whether the ghost ball met anything.
    engine::Event<bool, bool> OnCalculateShot;

    // Set-up.
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Update() override;
    void CreateAndSortBalls(engine::Transform* root);
    void RecreateAndSortBalls(engine::Transform* root);
    // The first turn of the cue at start: the formation's first ball when set and still in play,
    // else a ball the player may aim at.
    void FocusOnFirstOrRandom(bool instant);
    void AutoAimFirstOrRandom(float missPercentage);

    // Calls from the referee.
    void FirstHit(BallController* ball, bool isValid, bool isMoveValid, bool havePottedAny);
    void PotBall(BallController* ball, HoleController* hole, bool isValid);
    void OnBallIsOut(bool isOut);

    // Queries.
    bool PlayersTurn() const;
    bool PlayWithAI() const;
    bool Online() const;
    bool LocalTurn() const { return PlayersTurn() || PlayWithAI(); }
    BallController* WhiteBall() const { return whiteBall; }
    const std::vector<HoleController*>& Holes() const { return holes; }
    std::vector<BallController*> PlayerBalls() const;
    std::vector<BallController*> EnemyBalls() const;
    std::vector<BallController*> PlayerPottedBalls() const;
    std::vector<BallController*> EnemyPottedBalls() const;
    BallController* RandomPlayerBall() const;
    int NormalBallsInPlayCount() const;
    int BallsInPlayCount() const;
    bool CheckBallInGame(int ballID) const;
    float ballMaxVelocity() const;
    float ballMaxEasedVelocity() const;
    float getCuePower() const { return CuePower; }
    float TouchSensibility() const;
    // The key-frame clock of the online replay, kept by the cue loader beside this component.
    int KeyFrameCount() const;
    bool Is3D() const;
    // Shows the camera of the chosen view (and the 3D lights); the scene calls it again when it
    // sets the cameras after the cue controller was made.
    void ApplyCameras();
    int tableIndex() const { return m_curTableIndex; }
    void tableIndex(int index);
    BallController* FindBall(const engine::Collider* collider) const;

    // The seams the aiming input calls.
    void LookAt(const engine::Vec3& position);
    void SetSpinPoint(const engine::Vec2& normalized);
    void OnControlCue();

    // The stroke.
    // The stroke as aimed now: the cue's direction, its force value and the tip offset.
    Stroke CurrentStroke() const;
    StrokeCue CueOfStroke(const ChalkValues& chalk) const;
    // Pulls the cue back to that share of its reach and lets go, as the power slider's release does.
    void ReleaseStroke(float power);
    void CheckShotCue();
    void ShotCue();
    void OnShotCue();
    void HideCue();
    void ShowCue(bool myTurn);
    void OnPlayBallSound(float volume);
    void ControleCueThenDraw() {}
    void SetWhenShotCue() {}
    void OnPlayCueSound(float volume, std::string_view audioCategory);
    void UpdateShotCue();

    // The prediction; also the computer opponent's before its stroke.
    void DrawLinesAndSphere();
    void CalculateShot(bool drawGuideLine);
    void OnHideLineAndSphere();
    void OnShowLineAndSphereFirstTime();
    void OnShowLineAndSphere();
    // Online on the player's turn the peer first gets the cue's rest pose.
    void ShowLineAndSphere(bool isFirst);

    // The end of a shot.
    void InMove();
    void CheckAllIsSleeping();
    void NextTurn();
    void ResetShotOptions();
    void OnChangeQueue(bool myTurn);
    void AskMoreTurns(bool isMyQueue);
    void PurchaseTurns();
    void LoseByTurn();
    void SetOnChengSleeping() { oldAllIsSleeping = allIsSleeping; }
    // The end-of-shot routine runs from a stroke to the hand-off of the turn.
    bool EndOfShotRunning() const { return m_endOfShot.IsRunning(); }
    // The balls in play as the table volumes read them.
    BallsInPlaySource& ballsInPlaySource() { return m_ballsView; }

private:
    class BallsView final : public BallsInPlaySource {
    public:
        explicit BallsView(const CueController& cue) : m_cue(cue) {}
        int ballsInPlayCount() const override { return static_cast<int>(m_cue.BallsInPlay.size()); }
        engine::Rigidbody* BallInPlayBody(int index) const override;
        bool BallInPlayIsOut(int index) const override;
        float ballRadius() const override { return m_cue.ballRadius; }

    private:
        const CueController& m_cue;
    };

    // The 1 s re-check of the rest test runs on a deadline polled each frame: it starts every
    // second for as long as the table rests, and a routine each time would allocate.
    void WaitAndCheckAllIsSleeping(bool otherIsSlepping);
    void FinishCheckAllIsSleeping();
    engine::Routine WaitWhenAllIsSleeping();
    engine::Routine WaitAndSetThenInshoting();
    engine::Routine WaitWhenResse(BallController* ball);
    engine::Routine WaitAndShowLineSphereAndCue(bool isFirst);
    void RestartEndOfShot();
    void ShowFoulText(Referee& referee, MatchStateHolder& holder, bool isMyQueue, const BallController* first);
    engine::Vec3 PredictFirstContact(float radius, const engine::Vec3& velocity, const engine::Vec3& position,
                                     uint32_t mask, float maxDistance);
    void GenerateRack(MatchStateHolder* holder);
    bool BallsRestForTest(bool& others) const;
    ChalkValues ChooseChalk() const;
    void LoadCue();

    engine::Routine WaitAndSendShotBall();
    BallController* FirstOrRandomToFocus() const;
    CueLoader* Loader() const;
    void OnTurnsBought(int quantity);
    void OnTurnsRefused(bool isMyQueue);

    engine::RoutineHandle m_endOfShot;
    engine::RoutineHandle m_thenInshoting;
    engine::RoutineHandle m_showGuide;
    uint64_t m_queueHandle = 0;
    // The cue's own draws, so a focus at start leaves the shared sequence to the others.
    mutable engine::Random m_random;
    uint64_t m_purchaseHandle = 0;
    class Item* m_purchaseItem = nullptr;
    bool m_guideShown = false;
    double m_recheckAt = 0.0;
    bool m_recheckOthers = false;
    BallsView m_ballsView{*this};
};
