#include "menus/LevelUI.h"

#include "boot/Consts.h"
#include "data/CasinoData.h"
#include "data/GameDataBase.h"
#include "data/MatchCardData.h"
#include "data/Profile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Text.h"
#include "foundation/framework/DebugU.h"
#include "ingame_ui/PostMatchFlow.h"
#include "menus/CareerRules.h"
#include "menus/LevelConfirmUI.h"
#include "menus/LevelEntry.h"
#include "menus/MainMenu.h"
#include "menus/PagedScroll.h"

#include <algorithm>

namespace Korvane::UI::Casino {

namespace {

int LevelsDone() {
    const Profile* profile = Profile::current();
    return profile ? profile->careerLevelsComplete() : 0;
}

int CareerLength() {
    return Consts::gameDB ? static_cast<int>(Consts::gameDB->CarreerMatchData().size()) : 0;
}

} // namespace

int LevelUI::CurrentPage() const {
    return scrollSnap ? scrollSnap->CurrentPage() : 0;
}

void LevelUI::Start() {
    m_started = true;
    if (!Casino && (MainMenu::CasinoSelected || levelPrefab.empty())) {
        EndInitPhase = false;
        ShowCasino(MainMenu::CasinoSelected, -1);
    }
    ShowNextLevel = true;
    if (PostMatchFlow::OfferCheck && Consts::gameDB)
        for (const std::string& id : Consts::gameDB->BundleOffers)
            if (PostMatchFlow::OfferCheck(id, true)) {
                engine::Log::Info("Show " + id);
                ShowNextLevel = false;
                break;
            }
}

engine::Transform* LevelUI::Parent() {
    return createPoint ? createPoint.Get() : &transform();
}

void LevelUI::ShowCasino(std::shared_ptr<CasinoData> casino, int level) {
    Casino = std::move(casino);
    DestroyEntries();
    if (level < 0) level = LevelsDone();
    GenerateEntries(Casino, level);
    if (mainMenu) mainMenu->ShowPanel(MainMenu::Panel::CasinosLevels);
}

void LevelUI::MakeSpaces(int count) {
    if (spacePrefab.empty()) return;
    for (int i = 0; i < count; ++i)
        if (engine::GameObject* space = engine::Templates::Get().Instantiate(spacePrefab, Parent())) {
            space->SetActive(true);
            Spaces.emplace_back(space);
        }
}

void LevelUI::GenerateEntries(const std::shared_ptr<CasinoData>& casino, int level) {
    const int length = CareerLength();
    if (level >= length) level = length - 1;
    EndInitPhase = false;
    if (casino) {
        if (background) background->SetSprite(casino->MenuBackground());
        if (level >= casino->MaxLevel() || level < 0) level = casino->MinLevel();
    }
    LevelEntry* focus = nullptr;
    if (levelPrefab.empty()) {
        Entries.clear();
        for (engine::Transform* child : Parent()->children())
            if (auto* node = child->gameObject().GetComponent<LevelEntry>();
                node && child->gameObject().activeInHierarchy())
                Entries.emplace_back(node);
        if (level >= 0 && level < static_cast<int>(Entries.size()) && Entries[static_cast<size_t>(level)] &&
            Entries[static_cast<size_t>(level)]->gameObject().activeInHierarchy())
            focus = Entries[static_cast<size_t>(level)].Get();
    } else if (casino) {
        MakeSpaces(createSpaceAtStart);
        const bool linear = linearLevel && !Plimber::DebugU::enabled();
        const auto& career = Consts::gameDB->CarreerMatchData();
        for (int i = casino->MinLevel(); i < casino->MaxLevel() && i < length; ++i) {
            engine::GameObject* made = engine::Templates::Get().Instantiate(levelPrefab, Parent());
            auto* node = made ? made->GetComponent<LevelEntry>() : nullptr;
            if (!node) {
                engine::Log::Error("[LevelUI] the level template " + levelPrefab + " makes no level node");
                continue;
            }
            made->SetName(made->name() + " " + std::to_string(i + 1));
            node->levelUI = this;
            made->SetActive(true);
            Entries.emplace_back(node);
            node->Setup(career[static_cast<size_t>(i)], i, i == level, linear, nullptr);
            if (i == level && made->activeInHierarchy()) focus = node;
        }
        MakeSpaces(createSpaceAtEnd);
    } else {
        engine::Log::Warning("[LevelUI] no casino to show");
    }
    if (scrollSnap) {
        scrollSnap->leadingSlots =
            levelPrefab.empty() ? 0 : static_cast<int>(std::min(Spaces.size(), size_t(createSpaceAtStart)));
        scrollSnap->LayoutSlots();
        scrollSnap->SetPageCount(static_cast<int>(Entries.size()));
    }
    if (focus && gameObject().activeInHierarchy()) StartRoutine(IWaitToSelect(focus));
}

void LevelUI::WaitToSelect(LevelEntry* entry) {
    if (entry && gameObject().activeInHierarchy()) StartRoutine(IWaitToSelect(entry));
}

engine::Routine LevelUI::IWaitToSelect(engine::Ref<LevelEntry> entry) {
    const int position = GetPositionOfEntry(entry.Get());
    engine::Log::Info("[LevelUI] " + std::to_string(Entries.size()) + " level nodes");
    co_await engine::WaitUntil{
        [this] { return scrollSnap && scrollSnap->PageCount() == static_cast<int>(Entries.size()); }};
    co_await engine::EndOfFrame{};
    co_await engine::EndOfFrame{};
    if (!entry) co_return;
    FocusOnLevel(entry.Get());
    FocusLock = position;
    co_await engine::WaitUntil{[this, position] { return CurrentPage() == position; }};
    co_await engine::EndOfFrame{};
    ScrollEntry(position);
    co_await engine::EndOfFrame{};
    EndInitPhase = true;
    MainMenu::AutoOpenPopup = MainMenu::AutoOpenPopup && ShowNextLevel;
    if (!MainMenu::AutoOpenPopup) co_return;
    MainMenu::AutoOpenPopup = false;
    co_await engine::WaitSeconds{MainMenu::AutoOpenPopupDelay};
    if (LevelEntry* node = entry.Get()) node->Select();
}

void LevelUI::FocusOnLevel(LevelEntry* entry) {
    if (FocusLock >= 0 || !entry) return;
    const int page = GetPositionOfEntry(entry);
    if (scrollSnap && page >= 0) scrollSnap->ChangePage(page);
    RefreshGameMode(entry);
}

void LevelUI::ForceFocusOnLevel(LevelEntry* entry) {
    FocusOnLevel(entry);
    FocusLock = GetPositionOfEntry(entry);
}

int LevelUI::GetPositionOfEntry(const LevelEntry* entry) const {
    for (size_t i = 0; i < Entries.size(); ++i)
        if (Entries[i].Get() == entry) return static_cast<int>(i);
    return -1;
}

void LevelUI::ScrollEntry(int page) {
    if (page < 0 || page >= static_cast<int>(Entries.size())) return;
    LevelEntry* node = Entries[static_cast<size_t>(page)].Get();
    if (!node) return;
    if (!node->IsSelected) node->RollOver();
    RefreshGameMode(node);
}

void LevelUI::LateUpdate() {
    if (scrollSnap && scrollSnap->Moving() && EndInitPhase) ScrollEntry(CurrentPage());
    if (FocusLock >= 0 && FocusLock == CurrentPage()) FocusLock = -1;
}

std::pair<std::string, std::string> LevelUI::GameModeKeys(GameRule rule, int pointsTarget) const {
    switch (rule) {
    case GameRule::Standard:
        return {aiEntryID, eightBallEntryID};
    case GameRule::Simple:
        return {aiEntryID, pointsTarget > 0 ? pointsEntryID : simpleEntryID};
    case GameRule::Solo:
    case GameRule::NoGuideLine:
        break;
    }
    return {soloEntryID, pointsTarget > 0 ? pointsEntryID : simpleEntryID};
}

void LevelUI::RefreshGameMode(const LevelEntry* entry) {
    if (!gameModeText || !entry || !entry->MatchData) return;
    const MatchDetails& details = entry->MatchData->details();
    const auto [first, second] = GameModeKeys(details.rule(), details.PointsTarget());
    auto& texts = engine::ui::Localization::Current();
    gameModeText->text = texts.Get(first) + " - " + texts.Get(second);
    if (gameModeTextShadow) gameModeTextShadow->text = gameModeText->text;
}

void LevelUI::SelectLevel(LevelEntry* entry) {
    if (!entry || !entry->MatchData) return;
    MainMenu::LevelSelected = entry->MatchData;
    if (levelConfirmUI) levelConfirmUI->Setup(Casino, entry->MatchData, entry->LevelNumber);
}

void LevelUI::GoToLastOpenLevel() {
    const int current = CareerRules::CurrentIndex(LevelsDone(), CareerLength());
    for (size_t i = 0; i < Entries.size(); ++i)
        if (Entries[i] && Entries[i]->Position == current) {
            if (scrollSnap) scrollSnap->ChangePage(static_cast<int>(i));
            RefreshGameMode(Entries[i].Get());
        }
}

engine::Routine LevelUI::WaitScrollIsReady() {
    co_await engine::WaitUntil{[this] { return scrollSnap && scrollSnap->PageCount() > 1; }};
    GoToLastOpenLevel();
}

void LevelUI::DestroyEntries() {
    if (Entries.empty() || levelPrefab.empty()) return;
    for (auto& node : Entries)
        if (node) {
            node->gameObject().SetActive(false);
            engine::Destroy(&node->gameObject());
        }
    for (auto& space : Spaces)
        if (space) {
            space->SetActive(false);
            engine::Destroy(space.Get());
        }
    Entries.clear();
    Spaces.clear();
}

} // namespace Korvane::UI::Casino
