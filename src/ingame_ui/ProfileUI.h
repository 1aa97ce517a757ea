#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "foundation/framework/AnimationAxis.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Material;
class Transform;
namespace ui {
class Animator;
class Graphic;
class Image;
class RectTransform;
class Text;
} // namespace ui
} // namespace engine
class BallController;
class GameManager;

namespace Korvane::UI::InGame {

class BallUI;

// One player's bar of the match HUD: shots left, shot clock, match clock, the ball counter and the
// group's balls; dimmed while it is the other side's turn. The local player's bar also counts the
// shots left into the score after a won solo match.
class ProfileUI : public engine::Behaviour {
public:
    engine::Ref<GameManager> gameManager;
    engine::GameObject* turnRoot = nullptr;
    engine::ui::Text* turnCount = nullptr;
    engine::ui::Image* turnIcon = nullptr;
    float turnIconCurveDuration = 0.5f;
    float turnIconDelay = 0.0f;
    Core::Animation::AnimationAxis turnIconCurve;
    Core::Animation::AnimationAxis turnIconScale;
    engine::ui::RectTransform* sliderIconTarget = nullptr;
    engine::GameObject* timerRoot = nullptr;
    engine::ui::Text* timerCount = nullptr;
    engine::GameObject* turnTimerRoot = nullptr;
    engine::ui::Image* turnTimerFill = nullptr;
    engine::ui::Text* turnTimerCount = nullptr;
    engine::GameObject* ballsRoot = nullptr;
    engine::ui::Text* ballsCount = nullptr;
    std::vector<BallUI*> ballsUI;
    engine::ui::Animator* animator = nullptr;
    float heartProgressRate = 0.5f;
    bool use3DBall = false;
    std::vector<engine::Color> ball2DColors;
    std::vector<std::shared_ptr<engine::Material>> ball3DMaterials;
    float alpha = 0.45f;
    std::vector<engine::ui::Graphic*> darkImages;

    bool IsPlayerBar = false;
    bool MovesFromManager = true;
    int PrevTurns = 0;
    engine::Event<> OnStartCalc;
    engine::Event<> OnFinishCalc;
    float CurrentPercentage = 0.0f;
    engine::GameObject* CurrentHeart = nullptr;

    const std::vector<BallUI*>& BallsUI() const { return ballsUI; }

    void RefreshUI();
    void RefreshTurn();
    void SetTurnTimer(const std::string& time, float normalizedTime);
    void ShowBalls(const std::vector<BallController*>& balls);
    // A ball back on the table shows its icon again.
    void ShowBall(const BallController& ball);
    void HideBall(const BallController& ball);
    void ChangeDarkness(bool isDark);
    void SliderPosAdd() { SliderPosAdd(nullptr, true); }
    void SliderPosAdd(std::function<void()> onEndAddMoves, bool isWinner);
    bool Calculating() const { return m_calculating; }

    // The hearts the after-win count flies for M shots left, in order.
    static std::vector<int> HeartSequence(int movesLeft);
    static int NextHeart(int heart, int movesLeft);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void OnTurnChange(bool isPlayerTurn);
    void OnTurnContinue(bool isPlayerTurn);
    void WriteTurns(int shots);
    void WriteBallsCount();
    engine::Routine AddMovesRoutine(std::function<void()> onEnd, bool isWinner);
    engine::Routine HeartRoutine(engine::GameObject* heart, engine::Vec2 from, float duration);
    engine::GameObject* MakeHeart();

    bool m_calculating = false;
    std::string m_scratch;
};

} // namespace Korvane::UI::InGame
