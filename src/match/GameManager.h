#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "table/Referee.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class AudioSource;
class GameObject;
class Random;
} // namespace engine
class Booster;
class FreeBoosterButton;
class Item;
class MatchCardData;
class MatchDetails;
class MatchReward;
struct BallsFormation;
class CueFSMController;
class ServerController;
class UndoOffer;
struct BundleShopData;
enum class Currency : int;
namespace Korvane::Core {
class BoosterController;
}

// The referee of the match scene: the rule, the groups, the per-shot foul and turn flags, the
// shot clock, the score and the result. The table reports every contact and pot; the cue
// controller's end of shot reads the flags to pass or keep the turn.
class GameManager : public Referee {
public:
    struct UnlockDovra {
        int level = 0;
        std::vector<engine::GameObject*> targets;
    };

    // Scene settings.
    UndoOffer* undoController = nullptr;
    std::vector<UnlockDovra> unlockByLevel;
    engine::AudioSource* backgroundMusic = nullptr;
    // Picks the music by career level: 0 the level itself, -1 always key 0, else level modulo this.
    int backgroundMusicModifier = 3;
    bool openPopupWhenBack = true;
    float openPopupWhenBackDelay = 0.5f;
    float scoreCapForPointsGame = 1.1f;
    bool invertTurnIfPottedOnWrongTurn = false;
    bool startWithTimerOn = true;
    float shotTime = 30.0f;
    float onPotScore = 10.0f;
    float comboBonusScoreModifier = 0.0f;
    float movesBonusScoreModifier = 0.0f;
    int freeReplayLevels = 5;
    bool loseIfPotWhiteBall = true;
    bool loseIfPotEnemyBall = true;
    engine::GameObject* playerTurnAnimation = nullptr;
    engine::GameObject* enemyTurnAnimation = nullptr;
    engine::GameObject* ballTypeMessageRoot = nullptr;
    std::string ballTypeMessage; // the group message as shown; its first text is the format
    std::string BallTypeMessageFormat;

    // Match state beyond what the table reads.
    float MaxScore = 0.0f;
    float TotalPlayerTime = 0.0f;
    float ShotOutSpeed = 1.0f;
    bool ShotInProgress = false;
    bool ForceWin = false;
    bool ForceLose = false;
    bool IsWinner = false;
    bool IsGameFinished = false;
    int PlayerPoints = 0;
    int OtherPoints = 0;
    bool QuickEnd = false;
    std::string SubText; // the HUD's goal and time lines as last written
    // The points written on each pocket's label, by pocket id; empty for none.
    std::string PointLabel(int holeId) const;

    engine::Event<BallController*> onPotValid;
    engine::Event<BallController*> onPotInvalid;
    engine::Event<bool> onTurnChange;
    engine::Event<bool> onTurnContinue;
    engine::Event<bool> onGameEnd;
    engine::Event<> onGameExit;
    // Listeners open the gold store and the gem store.
    engine::Event<> onChipsConfirm;
    engine::Event<> onBillsConfirm;
    engine::Event<const BundleShopData*> onStoreBuy;
    engine::Event<Booster*> onBoosterUsed;
    engine::Event<Booster*> onBoosterEnd;
    std::string ballsItemID = "extra_balls";

    // What the undo rewinds of the rules besides the balls.
    struct RuleFlags {
        BallType ballType = BallType::White;
        bool TableIsOpened = true;
        bool RemainedBlackBall = false, OtherRemainedBlackBall = false;
        bool AfterRemainedBlackBall = false, AfterOtherRemainedBlackBall = false;
        bool BlackBallInHolle = false, OtherBlackBallInHolle = false;
        bool ForceWin = false, ForceLose = false, IsWinner = false;
        int PlayerPoints = 0, OtherPoints = 0;
        int blackPottedBy = 0;
    };
    RuleFlags SaveRuleFlags() const;
    void RestoreRuleFlags(const RuleFlags& flags);

    BallType GetBallType() const { return ballType; }
    GameRule GetGameRule() const { return gameRule; }
    CueController* CueControllerOrNull() const { return cueController.Get(); }
    float Score() const { return m_score; }
    // The star markers reached on the HUD's score bar.
    int StarsComplete() const;
    bool ScoreAnimating() const { return m_scoreRoutine.IsRunning(); }
    bool AchievePrecision() const;
    bool IsLastBall() const;
    int usedGhost() const { return m_usedGhost; }
    int usedUndo() const { return m_usedUndo; }
    int usedGlove() const { return m_usedGlove; }
    int usedExtraBalls() const { return m_usedExtraBalls; }

    // Lifecycle.
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Set-up and scene queries.
    void SetupGameRule();
    // The key of the catalogue's in-match music map for a career level.
    static int MusicKey(int careerLevel, int modifier);
    HoleController* FindHoleById(int holeId) const override;
    std::vector<HoleController*> GetHoles(bool openOnly) const;
    void ShowGameInfo(const std::string& text, float visibleTime = 0.0f);
    void ShowGameInfoError(const std::string& info, float visibleTime) override;
    void HideGameInfo();
    void HideGameInfoError() override;
    void PauseGame() { GamePaused = true; }
    void ResumeGame() { GamePaused = false; }
    void SetGameState(bool value) { GamePaused = value; }

    // Contacts and pots.
    void BallCollision(BallController& ball, const engine::Collision& collision) override;
    bool ValidateMovement(BallController* ball, bool remainedBlackBall, BallType ballTarget) const override;
    void PotBall(HoleController& hole, BallController& ball) override;
    // The same pot without a pocket (the magic glove): always the player's, during a shot.
    void PotBallWithoutHole(BallController& ball);
    void SetBallType(BallType type);
    void ShowGroupsOnBars();
    void ResetBall(BallController& ball);
    void ShowNoBalls();
    void ExtraBalls(int quantity);
    void RefreshBallUI(BallController& ball);
    // Back on the cloth at that spot, in play again and off the potted list.
    void ReturnBallToTable(BallController& ball, const engine::Vec3& at);

    // Boosters and the store.
    void UseBooster(Korvane::Core::BoosterController& controller);
    void BoosterEnd(Korvane::Core::BoosterController& controller);
    // Offers a random booster on a rewarded-ad button; the booster is given once the video is watched.
    void GiveFreeBooster(FreeBoosterButton* button);
    void OnCurrencyFail(::Currency currency, int amount);
    void ShowBillssStore() { onBillsConfirm.Fire(); }
    void OnShopBundle(const BundleShopData* bundle);
    void OnShopClose() { OnShopBundle(nullptr); }
    // A losing foul the player gave up on: lost at once.
    void GiveUpAfterFoul();

    // Clock, turns and score.
    void OnShot() override;
    void StartCalculateShotTime(float time) override;
    void SetCalculateShotTime(bool value);
    void PauseCalculatingTime() override { SetCalculateShotTime(false); }
    void ResumeCaulculatingTime() override { SetCalculateShotTime(true); }
    void ToggleCalculatingTime() { SetCalculateShotTime(!CalculateShotTime); }
    void StopCalculateShotTime();
    void ResetShotTime() { ShotCurrentTime = shotTime + 1.0f; }
    void TurnChanged(bool isPlayerTurn) override;
    void TurnContinue(bool isPlayerTurn) override;
    void RemoveTurn(int removeCount) override;
    int ShotsCount() const { return shotsCount; }
    void SetShotsCount(int value);
    float CalcScore(int ballPotted, int comboCount, int movesRemaining, bool halfPotScore) const;
    void LerpScore(float from, float to, float speed);
    void SetScore(float newScore) { LerpScore(m_score, newScore, 1.0f); }
    void ValidatePoolPoints() override;

    // End of the match.
    void ActivateMenuButtons(bool value, bool cachedIsMyQueue) override;
    void ShowChipsStore() override { onChipsConfirm.Fire(); }
    void SendLevelEndEvent(bool forfeit);
    void GameFinished(bool isWinner, int bet, bool forfeit, int matchExp);
    void GameForfeited();
    static void RemoveRewardedCue();
    // Leaves the match for the menu; an unfinished one is confirmed first and booked as forfeited.
    void GoToMenu(bool gameFinished);
    // Where the menu reopens after a finished match against the computer, told the career level
    // played (-1 outside the career); the menus bind it, the match can't see them.
    inline static std::function<void(int careerLevel)> MenuReopen;

    // A new match against the computer in a fresh match scene; false when its entry can't be paid.
    bool SoftReset(const MatchDetails& details, const MatchReward& reward, int careerLevel,
                   const std::string& ingameIcon, bool chargeUser);
    bool SoftReset(const MatchCardData& match, int levelNumber, bool chargeUser);
    // The match again with changed settings; the formation stays when none is given.
    bool SoftReset(int maxShots, int timeLimit, int pointsTarget, GameRule rule, const BallsFormation* ballFormation);
    bool PlayAgain(bool chargeUser = true);
    // The draw of the opponent's level on a replay; the shared one when unset.
    engine::Random* random = nullptr;

private:
    struct Pot {
        bool player = false;
        bool duringShot = false;
    };
    Pot Attribute() const;
    void PotCueBall(BallController& ball, const Pot& pot);
    bool PotOtherRules(HoleController* hole, BallController& ball, const Pot& pot);
    bool PotStandard(BallController& ball, const Pot& pot);
    void CountGroups();
    void LoseByFoul();
    void WinNow();
    void OnceAtNextTurnEvent(std::function<void()> action);
    void OnTurnEvent();
    bool LegalForShooter(const BallController& ball, bool playerShoots) const;
    int CountFor(bool player) const;
    void UpdateClock(float dt);
    void PlayMusic(int careerLevel);
    engine::Routine CheckServerClock();
    void UpdateSubText();
    void EndOutOfBalls();
    engine::Routine RespotRoutine(BallController* ball);
    engine::Routine ScoreRoutine(float from, float to, float speed);
    engine::Routine PrecisionRoutine();
    ServerController* Holder() const;
    CueFSMController* Fsm() const;

    float m_score = 0.0f;
    engine::RoutineHandle m_scoreRoutine;
    int m_usedExtraBalls = 0, m_usedGhost = 0, m_usedUndo = 0, m_usedGlove = 0;
    std::vector<std::function<void()>> m_atNextTurnEvent;
    // What happened in the shot now being played; a new stroke starts afresh.
    bool m_cuePottedThisShot = false;
    bool m_firstContactLegal = false;
    bool m_groupsSetThisShot = false;
    bool m_blackPottedThisShot = false;
    // Who put the black down, once it is down: it counts for that side's group only.
    int m_blackPottedBy = 0; // 0 not down, 1 the player, -1 the opponent
    std::vector<std::pair<int, std::string>> m_pointLabels;
    std::string m_subTextScratch;
    Item* m_ballsWaiting = nullptr;
};
