#pragma once

#include "engine/core/Ref.h"
#include "foundation/framework/Singleton.h"

#include <functional>
#include <string>

class MainMenuGUI2;
class MatchDetails;
class MatchReward;
class MenuPreMatchGUI;
namespace engine {
class Random;
}

// Every match against the computer the menus start: the stake, the match state holder and the
// controller's flags filled, the profile saved, then the versus screen and the match scene. Also the
// paid practice table.
class MenuMatchController final : public Plimber::Singleton<MenuMatchController> {
public:
    using Callback = std::function<void(bool)>;

    engine::Ref<MenuPreMatchGUI> m_preMatchRef;
    // Draws the opponent's level; the shared source when unset.
    engine::Random* random = nullptr;

    // The opponent's level near the player's: the offset drawn in [-30s, 20s) tenths for the skill s of
    // the previous match, kept within 1 and the match's ceiling.
    static int DrawOpponentLevel(engine::Random& rng, int previousSkill, int myLevel, int aiMaxLevel);

    void StartAIMatch(const MatchDetails& details, const MatchReward& reward, int careerLevel,
                      const std::string& coloredTitle, const std::string& ingameIcon, const Callback& callback,
                      bool instant);
    void StartCareerMatch(const MatchDetails& details, const MatchReward& reward, int careerLevel,
                          const std::string& coloredTitle, const std::string& ingameIcon, const Callback& callback,
                          bool instant) {
        StartAIMatch(details, reward, careerLevel, coloredTitle, ingameIcon, callback, instant);
    }
    void StartClassicMatch(const MatchDetails& details, const MatchReward& reward, const std::string& coloredTitle,
                           const std::string& ingameIcon, const Callback& callback) {
        StartAIMatch(details, reward, -1, coloredTitle, ingameIcon, callback, false);
    }
    // Online play is not available in this build.
    void StartMatchmaking(const MatchDetails&) {}
    void StartPractice();
    void OpenPractice();
    void StartSceneAsPractice(const std::string& sceneName);

    void Awake() override;

private:
    bool Busy() const;
    void ShowPracticeShort();
    MainMenuGUI2* m_menuRef = nullptr;
};
