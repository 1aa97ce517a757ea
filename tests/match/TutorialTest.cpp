/*
 * Plays the tutorial match on the shipped card, checking the order of its steps, the words on
 * screen and which sub-steps are live or take touches. Each test calls Open first, which builds
 * the match table and with it the controller the test then reads through
 * TutorialController::Instance. The full playthrough loops over waiting for rest, aiming and
 * shooting, and notes each step change while the frames run. The current step is static state that
 * outlives a table, so the fixture resets it on both sides of a test.
 */
#include "MatchTable.h"
#include "data/EconomyFixture.h"

#include "data/CatalogueLoader.h"
#include "data/MatchCardData.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Text.h"
#include "match/MatchTutorial.h"
#include "match/TutorialAction.h"
#include "match/TutorialController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace matchtest;
using Korvane::Core::MatchTutorial;
using Korvane::Core::TutorialAction;
using Korvane::Core::TutorialController;

namespace {

// A new player on the shipped tables, put into the tutorial match the way the first start does it.
class Tutorial : public economytest::EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        TutorialController::ResetStep();
        shipped = CatalogueLoader::LoadFile(engine::ApplicationInfo::Get().assetsPath + "/" + GameDataBase::ASSET_PATH);
        ASSERT_NE(shipped.TutorialLevel(), nullptr);
    }
    // The table goes first, while the base fixture it was built on is still up.
    void TearDown() override {
        table.reset();
        TutorialController::ResetStep();
        EconomyTest::TearDown();
    }
    // Relies on SetUp's check of the tutorial card: a fatal failure there makes gtest skip the
    // test body, so the pointer is not null here.
    void Open() {
        const MatchCardData& card = *shipped.TutorialLevel();
        table = std::make_unique<MatchTable>(h, [&](ServerController& holder) {
            holder.IsMyQueue = true;
            holder.otherName = "Tutorial";
            holder.careerLevel = 0;
            holder.SetMatch(card.details(), card.rewards());
            MenuControllerGenerator::controller()->tutorial = true;
        });
        ASSERT_NE(table->referee, nullptr);
        h.StepFrames(2, 0.02);
    }
    // The words the tutorial shows now, or "" when none.
    std::string Prompt() const {
        TutorialController* tutorial = TutorialController::Instance();
        const int step = TutorialController::CurrentStep();
        // No controller, or a step outside the list, counts as no prompt, which keeps the index
        // below in range.
        if (!tutorial || step < 0 || step >= static_cast<int>(tutorial->steps.size())) return {};
        for (TutorialAction* sub : tutorial->steps[static_cast<size_t>(step)].subSteps)
            if (sub->gameObject().activeInHierarchy())
                if (auto* text = sub->gameObject().GetComponentInChildren<engine::ui::Text>()) return text->text;
        return {};
    }
    // Needs all three: still balls alone are not enough while a shot is under way or its end is
    // still being worked out.
    bool Resting() const {
        const CueController& cue = *table->cue;
        return cue.allIsSleeping && !cue.shotingInProgress && !cue.EndOfShotRunning();
    }
    // The scripted player: turns the cue around the cue ball until the guide says the aimed ball
    // heads for a pocket, then shoots down the middle of that window.
    void AimForAPot() {
        CueController& cue = *table->cue;
        const Vec3 from = cue.WhiteBall()->transform().position();
        // Half-degree steps: a far pocket's window can be narrower than a degree.
        constexpr int kSteps = 720;
        int first = -1, last = -1;
        // Stops at the first miss after a hit. With hits at steps 100 to 104, step 105 misses,
        // last is no longer step - 1 and the loop ends. With no hit it gives up after two full
        // turns.
        for (int step = 0; step < 2 * kSteps && (first < 0 || last == step - 1); ++step) {
            const float a = static_cast<float>(step % kSteps) * 3.14159265f / (kSteps / 2);
            cue.LookAt(from + Vec3(std::cos(a), 0.0f, std::sin(a)) * 5.0f);
            // The guide's flag is read only after a frame has run with the new aim.
            h.StepFrames(1, 0.02);
            if (cue.IsHitBallPointedToHole) {
                if (first < 0) first = step;
                last = step;
            }
        }
        // Steps 100 to 104 give 102, which is 51 degrees. The modulo brings a second-turn step
        // back into one circle, so 802 becomes 82. Without a window the shot goes along angle
        // zero.
        const float mid =
            static_cast<float>(first < 0 ? 0 : (first + last) / 2 % kSteps) * 3.14159265f / (kSteps / 2);
        cue.LookAt(from + Vec3(std::cos(mid), 0.0f, std::sin(mid)) * 5.0f);
        h.StepFrames(1, 0.02);
    }

    // Declared before the table, so the card data outlives the match that was set up from it.
    GameDataBase shipped;
    std::unique_ptr<MatchTable> table;
};

TEST_F(Tutorial, TheFirstStartPlaysTheTutorialFromItsFirstPromptToItsEnd) {
    Open();
    ASSERT_NE(TutorialController::Instance(), nullptr);
    EXPECT_EQ(TutorialController::CurrentStep(), MatchTutorial::STEP_AIM);
    auto& texts = engine::ui::Localization::Current();
    EXPECT_EQ(Prompt(), texts.Get("TUTORIAL_AIM"));

    // Both lists grow together, so prompts[i] holds the words shown at seen[i].
    std::vector<int> seen{TutorialController::CurrentStep()};
    std::vector<std::string> prompts{Prompt()};
    for (int shot = 0; shot < 20 && !table->holder->menuButtonsIsActive; ++shot) {
        ASSERT_TRUE(h.RunUntil([&] { return Resting() || table->holder->menuButtonsIsActive; }, 30.0, 0.02));
        // The wait above also ends when the match does, and then there is no shot left to play.
        if (table->holder->menuButtonsIsActive) break;
        AimForAPot();
        table->cue->cueDisplacement = 0.45f * table->cue->cueMaxDisplacement;
        table->cue->CheckShotCue();
        ASSERT_TRUE(h.RunUntil(
            [&] {
                // The condition runs again and again during the wait, so it also serves as the
                // recorder: a step that comes and goes within one shot is still noted.
                if (TutorialController::CurrentStep() != seen.back()) {
                    seen.push_back(TutorialController::CurrentStep());
                    prompts.push_back(Prompt());
                }
                return table->holder->menuButtonsIsActive || (!table->cue->EndOfShotRunning() && Resting());
            },
            60.0, 0.02));
    }
    // A few more frames let a step change that follows the end of the match still be recorded.
    h.StepFrames(5, 0.02);
    if (TutorialController::CurrentStep() != seen.back()) {
        seen.push_back(TutorialController::CurrentStep());
        prompts.push_back(Prompt());
    }
    ASSERT_TRUE(table->holder->menuButtonsIsActive) << "the scripted player never cleared the table";
    EXPECT_TRUE(table->referee->IsWinner);
    // An exact comparison, so a skipped, repeated or reordered step fails.
    EXPECT_EQ(seen, (std::vector<int>{MatchTutorial::STEP_AIM, MatchTutorial::STEP_POT, MatchTutorial::STEP_CLEAR,
                                      MatchTutorial::STEP_DONE}));
    ASSERT_EQ(prompts.size(), 4u);
    EXPECT_EQ(prompts[3], texts.Get("TUTORIAL_DONE"));
    // The steps are kept: the next start goes to the menu.
    EXPECT_EQ(profile().tutorialStep(), MatchTutorial::STEP_DONE);
    EXPECT_EQ(profile().completeTutorialStep(), MatchTutorial::STEP_DONE);
    // The match is gone before the restart, and the finished step has to survive it.
    table.reset();
    Restart();
    EXPECT_EQ(profile().tutorialStep(), MatchTutorial::STEP_DONE);
}

TEST_F(Tutorial, StepsShowOnlyTheirOwnSubStepsAndACompletedStepNeverShowsAgain) {
    Open();
    TutorialController& tutorial = *TutorialController::Instance();
    // Counts each object's own active flag, whatever its parents' state.
    const auto active = [&](int step) {
        int n = 0;
        for (TutorialAction* sub : tutorial.steps[static_cast<size_t>(step)].subSteps)
            n += sub->gameObject().activeSelf();
        return n;
    };
    EXPECT_EQ(active(0), 3);
    EXPECT_EQ(active(1), 0);
    int replays = 0;
    tutorial.steps[1].subSteps[0]->onReproduceAction.Add([&](int) { ++replays; });
    tutorial.SetStep(1);
    tutorial.SetStep(1); // the same step again replays it
    EXPECT_EQ(replays, 2);
    EXPECT_EQ(active(0), 0);
    EXPECT_EQ(active(1), 1);
    // Concluding step 1 covers step 0 too. Going back to 0 still moves the current step but shows
    // nothing.
    tutorial.ConcludeStep(1);
    tutorial.SetStep(0);
    EXPECT_EQ(active(0), 0) << "at or below the completed step nothing shows";
    EXPECT_EQ(active(1), 0);
    EXPECT_EQ(TutorialController::CurrentStep(), 0);
    // A formation asks for a later step only.
    TutorialSteps::Instance()->SetStep(2);
    EXPECT_EQ(TutorialController::CurrentStep(), 2);
}

TEST_F(Tutorial, TouchesAfterTheEndOfTheMatchReachNoSubStep) {
    Open();
    TutorialAction* sub = TutorialController::Instance()->steps[0].subSteps[0];
    int touches = 0;
    sub->onTouch.Add([&] { ++touches; });
    // This first touch proves the listener is attached, so the count staying at 1 afterwards comes
    // from the finished match.
    sub->Touch();
    table->referee->IsGameFinished = true;
    sub->Touch();
    sub->Drag(Vec3(0.0f));
    EXPECT_EQ(touches, 1);
}

} // namespace
