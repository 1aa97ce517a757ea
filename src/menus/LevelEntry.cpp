/*
 * Runs one level node of the career map: it shows progress, handles selection and zoom, and leads
 * through a confirm popup to a match against the computer. Setup fills the node and RefreshUI
 * redraws it from the profile. The nodes share s_selection and UserSelected; a selected node that
 * finds another object in s_selection during Update unselects itself, so no node has to tell the
 * others. The popup's play button checks the gold, then StartAIMatch charges it, fills the server
 * controller and loads the scene.
 */
#include "menus/LevelEntry.h"

#include "boot/Consts.h"
#include "boot/MenuController.h"
#include "boot/MenuControllerGenerator.h"
#include "boot/PrefKeys.h"
#include "data/CasinoData.h"
#include "data/Currency.h"
#include "data/DataEnvironment.h"
#include "data/MatchCardData.h"
#include "data/PlayerData.h"
#include "data/PlayerData_KEYS.h"
#include "data/Profile.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "foundation/framework/GameValues.h"
#include "ingame_ui/PopupButtonData.h"
#include "ingame_ui/PopupSystem.h"
#include "match/ServerController.h"
#include "menus/CareerRules.h"
#include "menus/LevelUI.h"
#include "menus/MainMenu.h"
#include "menus/MenuMatchController.h"
#include "services/EventTracking.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace Korvane::UI::Casino {

using Popup::ButtonData;
using Popup::CurrencyButtonData;
using Popup::PopupSystem;

namespace {

int LevelsDone() {
    const Profile* profile = Profile::current();
    return profile ? profile->careerLevelsComplete() : 0;
}

int Stars(int levelNumber) {
    const Profile* profile = Profile::current();
    return profile ? profile->GetLevelStars(levelNumber) : 0;
}

bool Precision(int levelNumber) {
    const Profile* profile = Profile::current();
    return profile && profile->GetLevelPrecision(levelNumber);
}

void HidePopupView() {
    if (auto* view = PopupSystem::Instance()) view->ChangeScreen(false, true, true);
}

// A version 4 GUID as its 36-character text.
std::string NewGuid() {
    engine::Random& rng = engine::Random::Shared();
    unsigned char b[16];
    for (unsigned char& c : b)
        c = static_cast<unsigned char>(rng.Range(0, 256));
    // Sets the version and variant bits and keeps the other random bits: a b[6] of 0xAB becomes
    // 0x4B, and a b[8] of 0xFF becomes 0xBF.
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
    // 32 hex digits, four hyphens and the closing zero make 37.
    char text[37];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1],
                  b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return text;
}

} // namespace

void LevelEntry::Awake() {
    if (button) button->onClick.AddListener([this] { Select(); }, this);
}

void LevelEntry::Setup(std::shared_ptr<MatchCardData> matchData, int id, bool selected, bool linearLevel,
                       std::shared_ptr<CasinoData> casino) {
    Casino = std::move(casino);
    Position = id;
    MatchData = std::move(matchData);
    // Position counts from 0 and LevelNumber from 1, so id 4 is level 5.
    LevelNumber = id + 1;
    LinearLevel = linearLevel;
    IsSelected = selected;
    // Setup has to run while the node is at its resting scale, since this is the size ZoomOut
    // returns to.
    if (scaledObject) OriginalScale = scaledObject->transform().localScale();
    RefreshUI();
}

bool LevelEntry::LevelComplete() const {
    return CareerRules::Done(LevelNumber, LevelsDone());
}

bool LevelEntry::LevelAced() const {
    const int done = LevelsDone();
    // Position is one less than the level number, so with 3 levels done positions 0 to 2 go on to
    // the star check.
    if (Position >= done) return false;
    return CareerRules::Aced(LevelNumber, done, Stars(Position + 1));
}

void LevelEntry::RefreshUI() {
    const int done = LevelsDone();
    if (levelNumber) levelNumber->text = std::to_string(LevelNumber);
    if (button) button->interactable = CareerRules::Playable(LevelNumber, done, LinearLevel);
    const bool open = button && button->interactable;
    if (avaliableDetail) avaliableDetail->SetActive(LinearLevel ? open : true);
    if (precisionDetail) precisionDetail->SetActive(Precision(LevelNumber));
    // A locked node leaves its complete and aced objects as they were.
    if (open) {
        if (completeDetail) completeDetail->SetActive(LevelComplete() && !LevelAced());
        if (acedDetail) acedDetail->SetActive(LevelAced());
    }
    // Claiming UserSelected holds off RollOver until a zoom runs to its end and clears it.
    if (IsSelected) UserSelected = this;
    // The star object gives way to the precision object, whose active state is read here, so that
    // one has to be set first.
    if (starDetail) starDetail->SetActive(LevelComplete() && !(precisionDetail && precisionDetail->activeSelf()));
    const int stars = Stars(Position + 1);
    for (size_t i = 0; i < this->stars.size(); ++i)
        if (this->stars[i]) this->stars[i]->SetIsOn(static_cast<int>(i) < stars, false);
}

void LevelEntry::TakeSelection(bool byPlayer) {
    // Selecting the node that is already chosen counts as the confirmation; a first selection only
    // focuses the map on it and reports it.
    if (s_selection.Get() == &gameObject()) {
        onConfirm.Invoke(this);
    } else {
        if (levelUI) levelUI->FocusOnLevel(this);
        onSelected.Invoke(this);
    }
    // Changing the shared selection is what makes the former node unselect and zoom out, at its
    // next Update.
    s_selection = &gameObject();
    IsSelected = true;
    if (byPlayer) UserSelected = this;
    ZoomIn();
}

void LevelEntry::Select() {
    engine::Log::Info("Select " + gameObject().name());
    TakeSelection(true);
}

void LevelEntry::RollOver() {
    if (UserSelected) return;
    TakeSelection(false);
}

void LevelEntry::Unselect() {
    onUnselected.Invoke(this);
    IsSelected = false;
    ZoomOut();
}

void LevelEntry::Update() {
    if (IsSelected && s_selection.Get() != &gameObject()) Unselect();
}

void LevelEntry::OnEnable() {
    if (UserSelected.Get() == this && levelUI) levelUI->WaitToSelect(this);
    if (MatchData) RefreshUI();
}

void LevelEntry::OnDisable() {
    IsSelected = false;
}

void LevelEntry::ZoomIn() {
    if (m_zoom) StopRoutine(m_zoom);
    // An inactive node takes the final scale at once instead of starting a routine.
    if (!gameObject().activeInHierarchy()) {
        if (scaledObject) scaledObject->transform().SetLocalScale(engine::Vec3(1.0f));
        return;
    }
    m_zoom = StartRoutine(IScale(true));
}

void LevelEntry::ZoomOut() {
    if (m_zoom) StopRoutine(m_zoom);
    if (!gameObject().activeInHierarchy()) {
        if (scaledObject) scaledObject->transform().SetLocalScale(OriginalScale);
        return;
    }
    m_zoom = StartRoutine(IScale(false));
}

engine::Routine LevelEntry::IScale(bool zoomIn) {
    co_await engine::EndOfFrame{};
    if (!scaledObject) co_return;
    const engine::Vec3 from = zoomIn ? OriginalScale : engine::Vec3(1.0f);
    const engine::Vec3 to = zoomIn ? engine::Vec3(1.0f) : OriginalScale;
    const float T = scaleAnimationTime;
    const float target = glm::length(to);
    float t = 0.0f;
    for (;;) {
        if (!scaledObject) co_return;
        // The zoom goes on only while the length of the scale is short of the target's, or beyond
        // it when zooming out. Growing from 0.8 to 1 on each axis, it runs while the length is
        // below about 1.732. If the resting scale is already that long, a zoom in skips the
        // animation and sets the target.
        const float now = glm::length(scaledObject->transform().localScale());
        if (!((zoomIn && now < target) || (!zoomIn && now > target))) break;
        t = t > T ? T : t + engine::Time::Get().deltaTime;
        // Halfway, with t / T at 0.5, k is 1 - cos(45 degrees), about 0.29, so the motion starts
        // slowly and speeds up. t can pass T by part of a frame; the cosine then turns negative
        // and min holds k at 1. A T of zero or less jumps straight to the end.
        const float k = T > 0.0f ? std::min(1.0f, 1.0f - std::cos(t / T * std::numbers::pi_v<float> * 0.5f)) : 1.0f;
        scaledObject->transform().SetLocalScale(from + (to - from) * k);
        co_await engine::EndOfFrame{};
    }
    if (scaledObject) scaledObject->transform().SetLocalScale(to);
    // A finished zoom releases the player's choice, whichever node holds it, and RollOver can
    // select again. A zoom stopped early does not get here.
    if (UserSelected) UserSelected = nullptr;
}

void LevelEntry::OpenPopupConfirm() {
    if (!MatchData) return;
    auto& texts = engine::ui::Localization::Current();
    const MatchDetails& details = MatchData->details();
    std::string description;
    if (details.rule() == GameRule::Standard)
        description = texts.Get("GAMEMODE_8BALL_DESC");
    else if (details.PointsTarget() <= 0)
        description = texts.Get("GAMEMODE_SOLO_DESC");
    else
        description = texts.Format("GAMEMODE_POINTS_DESC", {std::to_string(details.PointsTarget())});
    // -1 marks a level not yet done, as distinct from one done with no stars.
    const int starCount = LevelsDone() >= LevelNumber ? Stars(LevelNumber) : -1;
    auto close = std::make_shared<ButtonData>(texts.Get("GENERIC_CLOSE"), HidePopupView);
    const engine::Ref<LevelEntry> self(this);
    auto play = std::make_shared<CurrencyButtonData>(
        texts.Get("GENERIC_PLAY"),
        [self] {
            // The popup may outlive the node, so the node and its level are checked again at the
            // press.
            LevelEntry* node = self.Get();
            if (!node || !node->MatchData) return;
            const int cost = node->MatchData->details().Cost();
            Profile* profile = Profile::current();
            // Checked while the popup is still open, so a shortage leaves it in place and the menu
            // answers for the missing gold.
            if (!profile || !profile->HaveCurrency(::Currency::Gold, cost)) {
                if (MainMenu* menu = engine::Engine::Current().FindObjectOfType<MainMenu>())
                    menu->OnCurrencyFail(::Currency::Gold, cost);
                return;
            }
            HidePopupView();
            // Each start from the popup writes a fresh match identifier to the stats table before
            // the match begins; without a player store this is skipped.
            if (engine::DataTableStore* store = Korvane::Core::DataEnvironment::Get().PlayerStore())
                Korvane::Core::PlayerData::SetData<std::string>(
                    store, Korvane::Core::PlayerData_KEYS::stats::TableName, EventTracking::kStatsGuidEntry,
                    Korvane::Core::PlayerData_KEYS::stats::collumns::match_guid, NewGuid(), true);
            const MatchCardData& card = *node->MatchData;
            node->StartAIMatch(card.details(), card.rewards(), node->LevelNumber, {}, card.IngameIcon(), {}, false);
        },
        Korvane::UI::CurrencyCore::CurrencyUI::Currency::Bets, CareerRules::Price(*MatchData, Casino.get()));
    PopupSystem::LevelConfirm(texts.Format("MENU_LEVEL", {std::to_string(LevelNumber)}), description, starCount, close,
                              play, MainMenu::TutorialForcePopupPlay, Precision(LevelNumber));
}

void LevelEntry::StartAIMatch(const MatchDetails& details, const MatchReward& reward, int careerLevel,
                              const std::string&, const std::string& ingameIcon, const Callback& callback, bool) {
    Profile* profile = Profile::current();
    auto* controller = MenuControllerGenerator::controller();
    ServerController* holder = ServerController::instance();
    // The charge comes last in the condition, so no gold is taken when the profile, menu
    // controller or server controller is missing.
    if (!profile || !controller || !holder ||
        !profile->ChargeCurrency(::Currency::Gold, details.Cost(), true, "STARTLEVEL")) {
        if (callback) callback(false);
        return;
    }
    using Plimber::Game::GameValues;
    if (GameValues::ContainsCounter(PrefKeys::c_matchesPlayed)) GameValues::AddValue(1, {PrefKeys::c_matchesPlayed});
    holder->IsMyQueue = true;
    holder->myName = profile->name();
    holder->myLevel = profile->level();
    holder->otherName = details.opponentName(careerLevel);
    holder->otherLevel = MenuMatchController::DrawOpponentLevel(engine::Random::Shared(), controller->AISkill,
                                                                holder->myLevel, details.aiMaxLevel());
    holder->careerLevel = careerLevel;
    holder->prize = reward.GoldReward();
    engine::Log::Info("Prize " + std::to_string(holder->prize));
    controller->playWithAI = true;
    // Skill is held between 1 and 3: a level asking for 0 plays at 1, and one asking for 5 plays
    // at 3.
    controller->AISkill = std::clamp(details.aiLevel(), 1, 3);
    controller->aiAvatar = ingameIcon;
    holder->SetMatch(details, reward);
    // Saving comes before the scene change, so the stake already paid is stored whatever becomes
    // of the match.
    profile->SaveData();
    controller->LoadLevel(Consts::inGameSceneName);
    if (callback) callback(true);
}

void LevelEntry::CanPlay(bool canEnter) {
    if (canEnter) {
        HidePopupView();
        return;
    }
    // A refusal leads to the store, provided the node has its map and the map its main menu.
    if (levelUI && levelUI->mainMenu) levelUI->mainMenu->OpenStore();
}

} // namespace Korvane::UI::Casino
