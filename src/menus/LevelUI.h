#pragma once

#include "data/GameRule.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>
#include <vector>

class CasinoData;
namespace engine {
class GameObject;
class Transform;
namespace ui {
class Image;
class Text;
} // namespace ui
} // namespace engine

namespace Korvane::UI {
class LevelConfirmUI;
class MainMenu;
} // namespace Korvane::UI

namespace Korvane::UI::Casino {

class LevelEntry;
class PagedScroll;

// The levels of one casino as nodes in a paged scroll, with the game mode of the level in view
// under it. It decides which level is focused and, back from a match, opens the next one.
class LevelUI final : public engine::Behaviour {
public:
    engine::Ref<MainMenu> mainMenu;
    engine::Ref<PagedScroll> scrollSnap;
    engine::Ref<LevelConfirmUI> levelConfirmUI;
    bool linearLevel = true;
    std::string soloEntryID = "GAMEMODE_SOLO";
    std::string aiEntryID = "GAMEMODE_AI";
    std::string pointsEntryID = "GAMEMODE_POINTS";
    std::string eightBallEntryID = "GAMEMODE_8BALL";
    std::string simpleEntryID = "GAMEMODE_SIMPLE";
    engine::Ref<engine::ui::Image> background;
    engine::Ref<engine::ui::Text> gameModeText;
    engine::Ref<engine::ui::Text> gameModeTextShadow;
    std::string spacePrefab;
    int createSpaceAtStart = 0;
    int createSpaceAtEnd = 0;
    // Template name of a node; empty: the nodes already under `createPoint` are the list.
    std::string levelPrefab;
    engine::Ref<engine::Transform> createPoint;

    std::vector<engine::Ref<LevelEntry>> Entries;
    std::vector<engine::Ref<engine::GameObject>> Spaces;
    std::shared_ptr<CasinoData> Casino;
    bool EndInitPhase = false;
    int FocusLock = -1;
    bool ShowNextLevel = true;

    int CurrentPage() const;
    void ShowCasino(std::shared_ptr<CasinoData> casino, int level);
    void GenerateEntries(const std::shared_ptr<CasinoData>& casino, int level);
    void WaitToSelect(LevelEntry* entry);
    engine::Routine IWaitToSelect(engine::Ref<LevelEntry> entry);
    void FocusOnLevel(LevelEntry* entry);
    void ForceFocusOnLevel(LevelEntry* entry);
    int GetPositionOfEntry(const LevelEntry* entry) const;
    void ScrollEntry(int page);
    void RefreshGameMode(const LevelEntry* entry);
    void SelectLevel(LevelEntry* entry);
    void GoToLastOpenLevel();
    engine::Routine WaitScrollIsReady();
    void DestroyEntries();

    // The two caption keys of a card's rule and points target.
    std::pair<std::string, std::string> GameModeKeys(GameRule rule, int pointsTarget) const;

    void Start() override;
    void LateUpdate() override;

private:
    engine::Transform* Parent();
    void MakeSpaces(int count);
    bool m_started = false;
};

} // namespace Korvane::UI::Casino
