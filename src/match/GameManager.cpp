/*
 * Sets up the referee of a match scene and answers its pocket lookups and message requests. Awake
 * decides whether the scene keeps a referee, takes the rule, shot limit and pocket restrictions
 * from the ServerController and, online, sends the opponent the player's figures. Start builds on
 * that: it hooks the profile's currency event, prepares the HUD, table and music, and works out
 * MaxScore from the balls in play. OnDestroy removes the listeners, which capture this object.
 */
#include "match/GameManager.h"

#include "boot/Consts.h"
#include "boot/MenuController.h"
#include "boot/MenuControllerGenerator.h"
#include "data/GameDataBase.h"
#include "data/Item.h"
#include "data/Profile.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "match/InGameGui.h"
#include "match/MatchTracking.h"
#include "match/ServerController.h"
#include "services/AdsManager.h"
#include "table/BallController.h"
#include "table/CueController.h"
#include "table/CueFSMController.h"
#include "table/HoleController.h"
#include "table/LogicAI.h"
#include "table/TargetsAI.h"

namespace {
Rackline::CustomMenu::MenuController* Menu() {
    return MenuControllerGenerator::controller();
}
} // namespace

ServerController* GameManager::Holder() const {
    return ServerController::instance();
}

CueFSMController* GameManager::Fsm() const {
    CueController* cue = cueController.Get();
    return cue ? cue->fsm.Get() : nullptr;
}

void GameManager::Awake() {
    if (!Menu()) return;
    ServerController* holder = Holder();
    // No holder and no computer opponent means practice: the HUD is told it is the player's turn,
    // and the referee removes itself.
    if (!holder && !Menu()->playWithAI) {
        // Practice has no referee.
        if (InGameGui* gui = InGameGui::Current()) gui->OnChageQueue(true);
        engine::Destroy(&gameObject());
        return;
    }
    if (!holder) {
        engine::Log::Error("[GameManager] A match against the computer without a match state holder");
        engine::Destroy(&gameObject());
        return;
    }
    // The match starts as the player's turn; Start reads this flag for the turn animations and the
    // HUD's darkness.
    holder->IsMyQueue = true;
    SetupGameRule();
    ActivateMenuButtons(false, false);
    BallTypeMessageFormat = ballTypeMessage;
    // The best score is stored per player name, with 0 for a name that has none yet.
    holder->highScore = engine::PreferenceStore::Current().GetInt(holder->myName + "_High_Score", 0);
    if (!Menu()->playWithAI) {
        // Only the first player announces the prize; coins and high score go out from both sides.
        if (holder->isFirstPlayer)
            holder->SendRPCToServer("SetPrizeToOther", {holder->otherNetworkPlayer, holder->prize});
        holder->SendRPCToServer("SetCoinsToOther", {holder->otherNetworkPlayer, holder->coins});
        holder->SendRPCToServer("SetHighScoreToOther", {holder->otherNetworkPlayer, holder->highScore});
    }
}

void GameManager::SetupGameRule() {
    // Holder and menu are used unchecked below, so both must exist; Awake makes sure of that
    // before calling.
    ServerController* holder = Holder();
    gameRule = holder->gameRule();
    UseGuideline = gameRule != GameRule::NoGuideLine;
    SetShotsCount(holder->maxShots);
    // The holder has one pocket list, and holeTypes decides whether its pockets are blocked or
    // forbidden. Ids without a live pocket in the scene are skipped.
    if (!holder->blockedHoles.empty() && holder->holeTypes != HolesTypes::None) {
        for (int id : holder->blockedHoles) {
            HoleController* hole = FindHoleById(id);
            if (!hole) continue;
            if (holder->holeTypes == HolesTypes::Blocked)
                hole->EnableBlocker();
            else if (holder->holeTypes == HolesTypes::Forbidden)
                hole->EnableForbidden();
        }
    }
    // The computer's targeting is given the list only for blocked pockets, not for forbidden ones.
    if (holder->holeTypes == HolesTypes::Blocked && !holder->blockedHoles.empty() && Menu()->playWithAI)
        if (LogicAI* ai = ServerController::logicAI(); ai && ai->targetsAI) ai->targetsAI->Setup(holder->blockedHoles);
    if (holder->PointsTarget > 0)
        for (const auto& entry : holder->PointsPerHole)
            if (HoleController* hole = FindHoleById(entry.id)) {
                hole->UpdatePointLabel(entry.points);
                // Recorded for PointLabel only while the pocket is open, which is why the
                // restrictions above are applied first.
                if (hole->IsOpen()) m_pointLabels.emplace_back(entry.id, std::to_string(entry.points));
            }
}

void GameManager::Start() {
    ServerController* holder = Holder();
    if (!holder) return;
    StartRoutine(CheckServerClock());
    m_usedUndo = m_usedGlove = m_usedExtraBalls = m_usedGhost = 0;
    if (Profile* profile = Profile::current())
        profile->OnCurrencyFail.Add([this](::Currency currency, int32_t amount) { OnCurrencyFail(currency, amount); },
                                    this);
    if (MatchTracking::Get().levelStart) MatchTracking::Get().levelStart(holder->careerLevel);
    InGameGui* gui = InGameGui::Current();
    if (gui) gui->UpdateShotsCounterUI();
    if (CueFSMController* fsm = Fsm()) fsm->setMoveInTable();
    CueController* cue = cueController.Get();
    if (const auto* menu = Menu(); cue && menu) cue->tableIndex(menu->table());
    if (gui) gui->UpdatePointLimit();
    PlayMusic(holder->careerLevel);

    const int target = holder->PointsTarget;
    const int n = cue ? cue->NormalBallsInPlayCount() : 0;
    const int p = cue ? static_cast<int>(cue->PlayerBalls().size()) : 0;
    const int b = holder->HasBlackBall ? 1 : 0;
    switch (gameRule) {
    case GameRule::Simple:
        // With a points target the cap is a multiple of it: at the default 1.1, a target of 100
        // gives 110. Otherwise each of the player's balls counts, plus one more pot: 7 balls at 10
        // points give 80 before the combo part.
        MaxScore = target > 0 ? scoreCapForPointsGame * static_cast<float>(target)
                              : onPotScore * static_cast<float>(p + 1) +
                                    onPotScore * (comboBonusScoreModifier * static_cast<float>(p - 1));
        break;
    case GameRule::Solo:
        // Solo has no extra pot, and the halves and thirds are whole-number divisions: with 7
        // balls and 10 shots the combo and moves parts are each multiplied by 3.
        MaxScore = target > 0 ? scoreCapForPointsGame * static_cast<float>(target)
                              : onPotScore * static_cast<float>(p) +
                                    onPotScore * (comboBonusScoreModifier * static_cast<float>((p - 1) / 2)) +
                                    onPotScore * (movesBonusScoreModifier * static_cast<float>(shotsCount / 3));
        SetBallType(BallType::Solid);
        break;
    default:
        // Half of all balls, rounded up, with the black included: 14 normal balls and the black
        // give (14 + 1 + 1) / 2 = 8 pots, or 80 points at 10 each. The combo part uses (14 - 1) /
        // 2 = 6.
        MaxScore = onPotScore * static_cast<float>((n + b + 1) / 2) +
                   onPotScore * (comboBonusScoreModifier * static_cast<float>((n - 1) / 2));
        SubText.clear();
        break;
    }
    if (playerTurnAnimation) playerTurnAnimation->SetActive(holder->IsMyQueue);
    if (enemyTurnAnimation) enemyTurnAnimation->SetActive(!holder->IsMyQueue);
    if (gui) {
        gui->RefreshBars();
        gui->ChangeDarkness(holder->IsMyQueue);
    }
    for (const UnlockDovra& unlock : unlockByLevel)
        for (engine::GameObject* target : unlock.targets)
            if (target) target->SetActive(holder->careerLevel >= unlock.level);
    // Requested at the start of the match, ahead of the moment an ad is needed.
    if (AdsManager* ads = AdsManager::instance()) ads->CacheInterstitial();
}

int GameManager::MusicKey(int careerLevel, int modifier) {
    // Must be tested before the modulo below, which would otherwise divide by zero. With a
    // modifier of 3, levels 6, 7 and 8 give keys 0, 1 and 2, and level 9 starts again at 0.
    if (modifier == 0) return careerLevel;
    if (modifier == -1) return 0;
    return careerLevel % modifier;
}

void GameManager::PlayMusic(int careerLevel) {
    if (!engine::IsAlive(backgroundMusic) || !Consts::gameDB) return;
    const int key = MusicKey(careerLevel, backgroundMusicModifier);
    auto clip = Consts::gameDB->GetIngameMusic(key);
    // A key without a clip leaves the music source as it was.
    if (!clip) return;
    backgroundMusic->clip = std::move(clip);
    backgroundMusic->Play();
}

std::string GameManager::PointLabel(int holeId) const {
    // Searched from the back, so the newest entry wins if a pocket was recorded more than once.
    for (auto it = m_pointLabels.rbegin(); it != m_pointLabels.rend(); ++it)
        if (it->first == holeId) return it->second;
    return {};
}

void GameManager::OnDestroy() {
    StopAllRoutines();
    // The profile lives across scenes.
    if (Profile* profile = Profile::current()) profile->OnCurrencyFail.RemoveOwner(this);
    // Set only while a purchase of that item is being listened for; null means there is nothing to
    // remove.
    if (m_ballsWaiting) m_ballsWaiting->OnBuy.RemoveOwner(this);
}

HoleController* GameManager::FindHoleById(int holeId) const {
    for (HoleController* hole : holes)
        if (engine::IsAlive(hole) && hole->HoleId() == holeId) return hole;
    return nullptr;
}

std::vector<HoleController*> GameManager::GetHoles(bool openOnly) const {
    std::vector<HoleController*> out;
    for (HoleController* hole : holes)
        if (engine::IsAlive(hole) && (!openOnly || hole->IsOpen())) out.push_back(hole);
    return out;
}

void GameManager::ShowGameInfo(const std::string& text, float visibleTime) {
    if (InGameGui* gui = InGameGui::Current()) gui->ShowGameInfo(text, visibleTime, false);
}

void GameManager::ShowGameInfoError(const std::string& info, float visibleTime) {
    const auto* menu = Menu();
    // Against the computer the cue's state machine is also sent setMoveInTable; online only the
    // message is shown.
    if (menu && menu->playWithAI)
        if (CueFSMController* fsm = Fsm()) fsm->setMoveInTable();
    if (InGameGui* gui = InGameGui::Current()) gui->ShowGameInfo(info, visibleTime, true);
}

void GameManager::HideGameInfo() {
    if (InGameGui* gui = InGameGui::Current()) gui->HideGameInfo();
}

void GameManager::HideGameInfoError() {
    // Errors and plain messages share one HUD display, so hiding either hides whatever is showing.
    HideGameInfo();
}
