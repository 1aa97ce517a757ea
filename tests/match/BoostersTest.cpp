/*
 * Drives the booster buttons, the offers after a foul or an empty table, and the booster purchase
 * on a whole match scene, with the popups captured instead of shown. A test usually stocks items,
 * calls Open to build the table, lays the balls, then strokes, taps or fires events and steps
 * frames until the result can be read. The recorder keeps the callbacks the match hands over, so a
 * test presses a popup button by calling one. StartStroke returns while the shot is still running,
 * which the offer tests need, while Shoot serves where the shot can run to its end.
 */
#include "MatchTable.h"
#include "data/EconomyFixture.h"

#include "data/GameData_KEYS.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Text.h"
#include "match/BundleShopData.h"
#include "match/ChalkBooster.h"
#include "match/ChalkController.h"
#include "match/ComboBonusEffect.h"
#include "match/GhostController.h"
#include "match/MagicGloveControler.h"
#include "match/PotComboController.h"
#include "match/UndoController.h"
#include "table/StrokeEquipment.h"

#include <gtest/gtest.h>

#include <memory>

using namespace matchtest;
using Korvane::Core::BoosterController;
using Korvane::Core::ChalkBooster;
using Korvane::Core::GhostController;
using Korvane::Core::MagicGloveControler;
using Korvane::Core::UndoController;

namespace {

// The first three spots share x = 0, so a stroke between them runs straight along z. From
// kNearPocket2 the cue ball has 1.6 to go to kPocket2, which makes an easy scratch. kAside is 3 to
// the side of kCue at the same z.
const Vec3 kCue(0.0f, R, 2.0f);
const Vec3 kNearPocket2(0.0f, R, 6.2f);
const Vec3 kPocket2(0.0f, R, 7.8f);
const Vec3 kAside(3.0f, R, 2.0f);

// The popups the boosters and the store ask for, recorded.
class PopupRecorder : public RecordingGui {
public:
    int confirms = 0, levelFails = 0, buys = 0, boosterShops = 0;
    std::string lastTitle;
    // The buttons are only stored, never pressed here. A test decides the player's answer by
    // calling the stored callback.
    ButtonData lastClose, lastConfirm;
    // Both LevelFail and Buy write this, and lastClose is written by Confirm too, so read them
    // right after the popup the test expects.
    CurrencyButtonData lastPrice;
    std::function<void()> shopConfirm;
    void Confirm(const std::string& title, const std::string&, const ButtonData& close,
                 const ButtonData& confirm) override {
        ++confirms;
        lastTitle = title;
        lastClose = close;
        lastConfirm = confirm;
    }
    bool LevelFail(const std::string&, const std::string&, const CurrencyButtonData& confirm, const ButtonData& close,
                   int) override {
        ++levelFails;
        lastPrice = confirm;
        lastClose = close;
        return true;
    }
    void Buy(const std::string&, const std::string&, const CurrencyButtonData& buy, const ButtonData& close) override {
        ++buys;
        lastPrice = buy;
        lastClose = close;
    }
    void BuyBooster(Booster&, std::function<void()> onConfirm, std::function<void()>) override {
        ++boosterShops;
        // Kept for the test to call as the shop's confirm. The other callback is dropped, so
        // closing the shop without buying can't be played through this recorder.
        shopConfirm = std::move(onConfirm);
    }
};

// A real match scene on the shipped tables with the player's real wallet and inventory.
class Boosters : public economytest::EconomyTest {
protected:
    // The optional setUp runs after hasDetails is set, so it can add to or override the holder's
    // settings while the table is being built.
    void Open(const std::function<void(ServerController&)>& setUp = {}) {
        table = std::make_unique<MatchTable>(h, [&](ServerController& holder) {
            holder.hasDetails = true;
            if (setUp) setUp(holder);
        });
        // Done after the table is built, so the recorder is the current gui from here on, whatever
        // was current during construction.
        InGameGui::SetCurrent(&popups);
        ASSERT_NE(table->referee, nullptr);
        // The layouts are positions from the middle of a game, so the first-shot flag must not be
        // left on.
        table->referee->isFirstShot = false;
    }
    void TearDown() override {
        // The table goes first, while the recorder and the base fixture's engine are still there.
        // The current gui is then cleared because it points at a member of this fixture, which is
        // about to die.
        table.reset();
        InGameGui::SetCurrent(nullptr);
        EconomyTest::TearDown();
    }
    // Matches the type and the object's name together. It gives nullptr when nothing fits, so a
    // test that uses the result without an ASSERT relies on the scene having that button.
    template <typename T> T* Button(const char* name) {
        std::vector<T*> all;
        h.engine().FindObjectsOfType<T>(all, true);
        for (T* b : all)
            if (b->gameObject().name() == name) return b;
        return nullptr;
    }
    // The id must exist in the catalogue, as the result is dereferenced at once.
    Item& Named(const char* name) { return *catalogue.GetItem(name); }
    // The stroke without waiting for its end, which an offer holds up.
    void StartStroke(const Vec3& aim, float power) {
        Frames(2);
        table->cue->LookAt(aim);
        Frames(1);
        // Power is a share of the full pull: 0.3 draws the cue back 30 percent of
        // cueMaxDisplacement. The pull has to be set before CheckShotCue, which releases the
        // stroke.
        table->cue->cueDisplacement = power * table->cue->cueMaxDisplacement;
        table->cue->CheckShotCue();
    }
    // The step is fixed at 0.02 seconds, so 30 frames are 0.6 seconds of match time.
    void Frames(int n) { h.StepFrames(n, 0.02); }

    PopupRecorder popups;
    std::unique_ptr<MatchTable> table;
};

TEST_F(Boosters, TheButtonsAreOnTheRealTableAndFollowTheirItems) {
    Named("POWERUP-GHOST").Quantity(2);
    Open();
    auto* ghost = Button<GhostController>("GhostBooster");
    auto* undo = Button<UndoController>("UndoBooster");
    ASSERT_NE(ghost, nullptr);
    ASSERT_NE(undo, nullptr);
    ASSERT_NE(Button<MagicGloveControler>("GloveBooster"), nullptr);
    ASSERT_NE(Button<ChalkBooster>("ChalkBooster"), nullptr);
    Frames(1);
    // An item in stock shows its count, and one with none shows a plus, as the undo does below.
    EXPECT_EQ(ghost->countText, "2");
    EXPECT_EQ(ghost->State(), BoosterController::UseState::Avaliable);
    EXPECT_EQ(undo->countText, "+");
    // The referee works with the undo through this field, so it must hold the very button found in
    // the scene.
    EXPECT_EQ(table->referee->undoController, undo);
}

TEST_F(Boosters, TheUndoRewindsAScratchWithTheFlagsThePointsAndTheLayout) {
    Named("POWERUP-UNDO").Quantity(1);
    Open();
    table->Lay(kNearPocket2, {{3, kAside}});
    table->CloseTableAs(BallType::Solid);
    // Set before the stroke so that it belongs to the state the undo has to bring back.
    table->referee->PlayerPoints = 4;
    auto* undo = Button<UndoController>("UndoBooster");
    const Vec3 three = table->ball(3).transform().position();
    // The scratch is a losing foul: the undo is offered instead of the loss.
    StartStroke(kPocket2, 0.3f);
    ASSERT_TRUE(table->h.RunUntil([&] { return undo->OfferShowing(); }, 10.0, 0.02));
    // The loss must not be shown while the offer is still open.
    EXPECT_FALSE(table->holder->menuButtonsIsActive);
    table->referee->PlayerPoints = 9; // as if the foul had moved the score
    // Both values are changed after the stroke, so finding 4 points and a closed table below
    // proves they were restored and not merely left alone.
    table->referee->TableIsOpened = true;
    undo->Use();
    EXPECT_EQ(Named("POWERUP-UNDO").Quantity(), 0);
    // The offer holds up the end of the shot, so the table and the turn are judged only once that
    // routine has finished.
    ASSERT_TRUE(table->h.RunUntil([&] { return !table->cue->EndOfShotRunning(); }, 30.0, 0.02));
    EXPECT_FALSE(table->ball(0).BallIsOut);
    EXPECT_FALSE(table->holder->menuButtonsIsActive);
    EXPECT_TRUE(table->holder->IsMyQueue);
    EXPECT_EQ(table->referee->PlayerPoints, 4);
    EXPECT_FALSE(table->referee->TableIsOpened);
    EXPECT_EQ(table->referee->GetBallType(), BallType::Solid);
    EXPECT_LT(engine::VectorMath::Distance(table->ball(3).transform().position(), three), 0.05f);
    EXPECT_EQ(table->referee->usedUndo(), 1);
}

TEST_F(Boosters, WithoutAnUndoOrTheGoldToGoOnALosingFoulLosesAtOnce) {
    // In these lambdas h is the match's holder and hides the fixture's h. With a stake but an
    // empty purse the player can't pay to continue, so LevelFail must not be asked.
    Open([](ServerController& h) { h.detailsCost = 500; });
    profile().SetCurrency(Currency::Gold, 0);
    table->Lay(kNearPocket2, {{3, kAside}});
    ASSERT_TRUE(table->Shoot(kPocket2, 0.3f));
    EXPECT_TRUE(table->holder->menuButtonsIsActive);
    EXPECT_FALSE(table->referee->IsWinner);
    EXPECT_EQ(popups.levelFails, 0);
}

// Each run its own match: true pays the continue offer, false gives up.
class ContinueOffer : public Boosters, public ::testing::WithParamInterface<bool> {};

TEST_P(ContinueOffer, WithoutAnUndoItSellsOneForPartOfTheStakeOrLeavesTheMatchLost) {
    using K = Korvane::Core::GameData_KEYS::gameplay_costs;
    // Sets the share of the stake the offer asks. It is written before Open so that it is in place
    // when the match is built.
    ASSERT_TRUE(gameStore.Set(K::TableName, K::entries::continue_, K::collumns::percent, 0.5f));
    const bool pay = GetParam();
    {
        // An odd stake makes the rounding visible: 301 * 0.5 is 150.5, which becomes 150, while
        // rounding halves up would ask 151.
        Open([](ServerController& h) { h.detailsCost = 301; });
        profile().SetCurrency(Currency::Gold, 1000);
        table->Lay(kNearPocket2, {{3, kAside}});
        StartStroke(kPocket2, 0.3f);
        ASSERT_TRUE(table->h.RunUntil([&] { return popups.levelFails == 1; }, 10.0, 0.02));
        EXPECT_EQ(popups.lastPrice.value, 150) << "half of 301, halves to even";
        EXPECT_FALSE(table->holder->menuButtonsIsActive);
        if (pay) {
            // Paying buys an undo and uses it in the same call. The gold drops from 1000 to 850
            // and the item count is back at 0 before another frame runs.
            popups.lastPrice.callback();
            EXPECT_EQ(profile().GetCurrency(Currency::Gold), 850);
            EXPECT_EQ(Named("POWERUP-UNDO").Quantity(), 0) << "bought and spent at once";
            ASSERT_TRUE(table->h.RunUntil([&] { return !table->cue->EndOfShotRunning(); }, 30.0, 0.02));
            EXPECT_FALSE(table->ball(0).BallIsOut);
            EXPECT_FALSE(table->holder->menuButtonsIsActive);
            EXPECT_TRUE(table->holder->IsMyQueue);
        } else {
            // Declining ends the match inside the callback, so the checks follow without stepping
            // a frame, and the gold stays whole.
            popups.lastClose.callback();
            EXPECT_TRUE(table->holder->menuButtonsIsActive);
            EXPECT_FALSE(table->referee->IsWinner);
            EXPECT_EQ(profile().GetCurrency(Currency::Gold), 1000);
        }
    }
}
// Bool gives false first, so the run numbered 0 gives up and the run numbered 1 pays.
INSTANTIATE_TEST_SUITE_P(PaidOrGivenUp, ContinueOffer, ::testing::Bool());

TEST_F(Boosters, TheGlovePotsOneOfThePlayersBallsAsThePlayersPotAndKeepsTheTurn) {
    Named("POWERUP-GLOVE").Quantity(1);
    Open();
    // Once the player has the solids, ball 3 is the only one the glove may take. Ball 12 is there
    // to show that a stripe is left alone.
    table->Lay(kCue, {{3, kAside}, {12, Vec3(-4.0f, R, 0.0f)}});
    table->CloseTableAs(BallType::Solid);
    auto* glove = Button<MagicGloveControler>("GloveBooster");
    Frames(1);
    ASSERT_TRUE(glove->CanUse());
    glove->Use();
    // The glove starts and ends in the same step, so this value alone doesn't tell whether it is
    // done. The wait below watches the use state instead.
    EXPECT_EQ(glove->CurrentStep(), MagicGloveControler::Step::OnRest);
    ASSERT_TRUE(table->h.RunUntil([&] { return glove->State() != BoosterController::UseState::InUse; }, 10.0, 0.02));
    EXPECT_TRUE(table->ball(3).BallIsOut);
    EXPECT_FALSE(table->ball(12).BallIsOut);
    ASSERT_EQ(table->cue->PottedBalls.size(), 1u);
    // Equal to the full list above, which shows that the pot was credited to the player.
    EXPECT_EQ(table->cue->PlayerPottedBalls().size(), 1u);
    EXPECT_TRUE(table->holder->IsMyQueue);
    EXPECT_EQ(glove->CurrentStep(), MagicGloveControler::Step::OnRest);
    EXPECT_EQ(table->referee->usedGlove(), 1);
    EXPECT_EQ(Named("POWERUP-GLOVE").Quantity(), 0);
}

TEST_F(Boosters, TheGlovesLastBallEndsASoloMatchAtOnce) {
    Named("POWERUP-GLOVE").Quantity(1);
    Open([](ServerController& h) {
        h.rule = GameRule::Solo;
        h.maxShots = 5;
    });
    table->Lay(kCue, {{3, kAside}});
    // Leaves out only ball 3, so the glove's pot clears the table. No stroke is played, so the win
    // has to come from the pot itself.
    table->MarkPotted({1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    auto* glove = Button<MagicGloveControler>("GloveBooster");
    Frames(1);
    glove->Use();
    ASSERT_TRUE(table->h.RunUntil([&] { return table->holder->menuButtonsIsActive; }, 10.0, 0.02));
    EXPECT_TRUE(table->referee->IsWinner);
}

TEST_F(Boosters, TheGhostGhostsTheOthersAfterThePickAndCancelsWithARefund) {
    Named("POWERUP-GHOST").Quantity(1);
    Open();
    table->Lay(kCue, {{3, kAside}, {5, Vec3(-4.0f, R, 0.0f)}, {12, Vec3(5.0f, R, -3.0f)}});
    table->CloseTableAs(BallType::Solid);
    auto* ghost = Button<GhostController>("GhostBooster");
    Frames(1);
    ghost->Use();
    EXPECT_TRUE(ghost->WaitingBall());
    // The unit is spent when picking begins, not when the shot is played, which is why cancelling
    // has to give one back.
    EXPECT_EQ(Named("POWERUP-GHOST").Quantity(), 0);
    // While picking, the player's own balls are the kinematic ones. After the pick it turns round:
    // the chosen ball is freed and the others, stripes included, become kinematic.
    EXPECT_TRUE(table->ball(3).rigidbody()->isKinematic());
    EXPECT_FALSE(table->ball(12).rigidbody()->isKinematic()) << "only the player's balls flash";
    // A second tap while picking cancels and refunds.
    ghost->Use();
    Frames(2);
    EXPECT_FALSE(ghost->WaitingBall());
    EXPECT_EQ(Named("POWERUP-GHOST").Quantity(), 1);
    EXPECT_FALSE(table->ball(3).rigidbody()->isKinematic());
    EXPECT_EQ(ghost->State(), BoosterController::UseState::Avaliable);

    // Picked: the others are ghosts until the shot has been judged.
    ghost->Use();
    // Stands in for the tap on the ball. Use on the line before spent the refunded unit again.
    table->cue->OnBallSelect.Fire(&table->ball(3));
    EXPECT_FALSE(ghost->WaitingBall());
    EXPECT_FALSE(table->ball(3).rigidbody()->isKinematic());
    EXPECT_TRUE(table->ball(5).rigidbody()->isKinematic());
    EXPECT_TRUE(table->ball(12).rigidbody()->isKinematic());
    // Shoot waits for the shot to end, so two more frames are enough to see the ghosts turned back
    // into normal balls.
    ASSERT_TRUE(table->Shoot(kAside, 0.12f));
    Frames(2);
    EXPECT_FALSE(table->ball(5).rigidbody()->isKinematic());
    EXPECT_FALSE(table->ball(12).rigidbody()->isKinematic());
}

TEST_F(Boosters, AComboShowsTheLuckyIconOnAnOpenPocketAndItsPotGrantsTheBooster) {
    Open([](ServerController& h) {
        h.holeTypes = HolesTypes::Forbidden;
        // With these four blocked, only pockets 3 and 6 are left for the draw.
        h.blockedHoles = {1, 2, 4, 5};
    });
    using Korvane::Core::Combo::PotComboController;
    PotComboController* combos = PotComboController::instance();
    // The fixed seed makes the draws the same on each run.
    engine::Random draws(3);
    combos->random = &draws;
    HoleController* open = table->referee->FindHoleById(3);
    // After three pots in a row a lucky pocket must be chosen.
    for (int n = 0; n < 3; ++n)
        combos->OnBallPotted(open, true);
    for (int draw = 0; draw < 20; ++draw) {
        HoleController* lucky = combos->luckyHole();
        ASSERT_NE(lucky, nullptr);
        EXPECT_TRUE(lucky->HoleId() == 3 || lucky->HoleId() == 6) << lucky->HoleId();
        auto* effect = combos->luckyEffect();
        ASSERT_NE(effect, nullptr);
        // Over the pocket as the table camera sees it.
        const engine::Vec3 v = engine::Camera::main()->WorldToViewportPoint(lucky->transform().position());
        // The viewport runs from 0 to 1 with the origin in a corner, while the icon's position is
        // measured from the centre of a 1280 by 720 canvas. A viewport x of 0.75 gives 960 - 640 =
        // 320, and a y of 0.5 gives 0.
        EXPECT_NEAR(effect->AnchoredPosition().x, v.x * 1280.0f - 640.0f, 0.5f);
        EXPECT_NEAR(effect->AnchoredPosition().y, v.y * 720.0f - 360.0f, 0.5f);
        // Pots into whichever open pocket is not the lucky one, so the combo goes on and a new
        // draw follows without granting a booster.
        combos->OnBallPotted(lucky == open ? table->referee->FindHoleById(6) : open, true);
    }
    auto* shown = dynamic_cast<BoosterController*>(combos->Booster);
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->GetBooster(), nullptr);
    EXPECT_EQ(combos->luckyEffect()->m_label->text,
              engine::ui::Localization::Current().Get(shown->GetBooster()->Name()));
    const int before = shown->Count();
    // Taken before the pot, because luckyEffect returns the next icon afterwards.
    auto* flying = combos->luckyEffect();
    combos->OnBallPotted(combos->luckyHole(), true);
    // The booster is credited at the pot itself and doesn't wait for the icon to arrive.
    EXPECT_EQ(shown->Count(), before + 1);
    EXPECT_TRUE(flying->Flying());
    EXPECT_NE(combos->luckyEffect(), flying) << "a new icon for the next draw";
    // A Ref turns false once its object is destroyed, which the raw pointer can't tell. The 40
    // frames below give the flight 0.8 seconds.
    const engine::Ref<Korvane::Core::Combo::ComboBonusEffect> gone(flying);
    Frames(40);
    EXPECT_FALSE(gone) << "the icon removes itself when it reaches the button";
}

TEST_F(Boosters, TheChalksImpulseDrivesTheCueBallFasterOnTheRealStroke) {
    Named("CHALK-BLUE").Quantity(2);
    // Solo: the turn stays with the player for the second stroke.
    Open([](ServerController& h) {
        h.rule = GameRule::Solo;
        h.maxShots = 10;
    });
    // The stroke goes towards positive x, so a ball far behind on the other side can't disturb the
    // speed.
    table->Lay(kCue, {{3, Vec3(-12.0f, R, -6.0f)}});
    const auto launch = [&] {
        // Both launches start from the same spot with the same power, which leaves the chalk as
        // the intended difference.
        table->ball(0).ResetPosition(kCue, true);
        StartStroke(kCue + Vec3(5.0f, 0.0f, 0.0f), 0.3f);
        float fastest = 0.0f;
        for (int n = 0; n < 15; ++n) {
            // Keeps the highest speed over 15 frames, 0.3 seconds, so it doesn't matter in which
            // frame the cue reaches the ball or how much it slows later.
            fastest = std::max(fastest, glm::length(table->ball(0).rigidbody()->velocity()));
            Frames(1);
        }
        // The second launch needs a finished shot and balls at rest. EXPECT is used because ASSERT
        // can't return from a lambda that yields a value.
        EXPECT_TRUE(
            h.RunUntil([&] { return !table->cue->EndOfShotRunning() && table->cue->allIsSleeping; }, 30.0, 0.02));
        Frames(5);
        return fastest;
    };
    const float plain = launch();
    // Guards the division below and shows that the plain stroke really moved the ball.
    ASSERT_GT(plain, 1.0f);
    Button<ChalkBooster>("ChalkBooster")->Use();
    const float chalked = launch();
    // The impulse factor carries over to the speed: a plain 10 would have to become 10.4 to 10.6
    // with the chalk.
    EXPECT_NEAR(chalked / plain, 1.05f, 0.01f) << plain << " then " << chalked;
}

TEST_F(Boosters, EveryStrokeSpendsTheEquippedChalkAndTheLastUnitBringsBackTheDefault) {
    Item& blue = Named("CHALK-BLUE");
    Item& plain = Named("CHALK-DEFAULT");
    blue.Quantity(2);
    Open();
    Frames(1);
    auto* picker = h.engine().FindObjectOfType<Korvane::Core::ChalkController>();
    ASSERT_NE(picker, nullptr);
    // The default chalk is never used up, but each stroke counts as a use.
    const int plainUses = static_cast<Booster&>(plain).UseCount();
    const int plainCount = plain.Quantity();
    // Firing the event is enough to spend chalk, so no ball has to move in this test.
    table->cue->OnShot.Fire();
    Frames(1);
    EXPECT_EQ(plain.Quantity(), plainCount);
    EXPECT_EQ(static_cast<Booster&>(plain).UseCount(), plainUses + 1);

    Button<ChalkBooster>("ChalkBooster")->Use(); // equips blue, spending one
    // The two units go one by one: equipping takes the first, and the stroke fired below takes the
    // second.
    EXPECT_EQ(blue.Quantity(), 1);
    EXPECT_EQ(profile().EquipedChalk(), &blue);
    table->holder->IsMyQueue = false; // the opponent's stroke spends it too
    table->cue->OnShot.Fire();
    Frames(1);
    EXPECT_EQ(blue.Quantity(), 0);
    EXPECT_EQ(profile().EquipedChalk(), &plain) << "the last unit's stroke switches back";
    // The picker has to follow the switch and show the default chalk's count, or a plus when there
    // is none.
    EXPECT_EQ(picker->inventoryCount, plain.Quantity() > 0 ? std::to_string(plain.Quantity()) : "+");
}

TEST_F(Boosters, TheUndoGivesBackTheChalkTheUndoneStrokeSpent) {
    Named("CHALK-BLUE").Quantity(3);
    Named("POWERUP-UNDO").Quantity(1);
    // A career match: the turn waits for the offer's countdown.
    Open([](ServerController& h) { h.careerLevel = 1; });
    table->Lay(kCue, {{3, kAside}});
    Frames(1);
    Button<ChalkBooster>("ChalkBooster")->Use();
    // The count runs 3, then 2 when equipped, 1 after the stroke and 2 again after the undo. The
    // unit spent on equipping is not given back.
    ASSERT_EQ(Named("CHALK-BLUE").Quantity(), 2);
    auto* undo = Button<UndoController>("UndoBooster");
    // A legal contact without a pot offers the undo.
    StartStroke(kAside, 0.12f);
    EXPECT_EQ(undo->ChalkCount(), 2) << "counted before the stroke spent it";
    // The chalk is not spent the moment the stroke is released, so some frames pass before the
    // count is read.
    Frames(30);
    EXPECT_EQ(Named("CHALK-BLUE").Quantity(), 1);
    ASSERT_TRUE(h.RunUntil([&] { return undo->OfferShowing(); }, 30.0, 0.02));
    ASSERT_TRUE(undo->CanUse()) << static_cast<int>(undo->State());
    undo->Use();
    EXPECT_EQ(Named("CHALK-BLUE").Quantity(), 2);
    ASSERT_TRUE(h.RunUntil([&] { return !table->cue->EndOfShotRunning(); }, 30.0, 0.02));
    EXPECT_TRUE(table->holder->IsMyQueue);
}

TEST_F(Boosters, TheChalkTapEquipsItsChalkForTheStroke) {
    Named("CHALK-BLUE").Quantity(2);
    Open();
    auto* chalk = Button<ChalkBooster>("ChalkBooster");
    Frames(1);
    EXPECT_FLOAT_EQ(StrokeEquipment::Current().StrokeChalk(true).impulse, 1.0f);
    chalk->Use();
    EXPECT_EQ(Named("CHALK-BLUE").Quantity(), 1);
    EXPECT_FLOAT_EQ(StrokeEquipment::Current().StrokeChalk(true).impulse, 1.05f);
    // The argument tells whose stroke is asked about. The player's equipped chalk must not
    // strengthen the other side.
    EXPECT_FLOAT_EQ(StrokeEquipment::Current().StrokeChalk(false).impulse, 1.0f) << "the computer's stroke";
}

TEST_F(Boosters, ABoosterIsBoughtOnceWithEnoughGoldRefusedWithoutAndKeptAfterARestart) {
    Open();
    Item& ghostItem = Named("POWERUP-GHOST");
    const auto pack = ghostItem.GetPack("");
    ASSERT_TRUE(pack.has_value());
    auto* ghost = Button<GhostController>("GhostBooster");
    Frames(1);
    // An empty button opens the booster shop; its confirm leaves the purchase waiting.
    profile().SetCurrency(Currency::Gold, pack->value + 10);
    ghost->Use();
    ASSERT_EQ(popups.boosterShops, 1);
    popups.shopConfirm();
    // Confirming only notes the wanted item. The gold is taken when the shop closes, so the order
    // is confirm first, then OnShopClose.
    EXPECT_EQ(table->referee->WantToBuy, "POWERUP-GHOST");
    table->referee->OnShopClose();
    table->referee->OnShopClose(); // nothing waits any more: never charged twice
    EXPECT_EQ(ghostItem.Quantity(), pack->quantity);
    // The purse held the price plus 10, so exactly 10 left means one charge.
    EXPECT_EQ(profile().GetCurrency(Currency::Gold), 10);
    EXPECT_TRUE(table->referee->WantToBuy.empty());

    // Too little gold: nothing changes and the store prompt asks.
    ghost->SetState(BoosterController::UseState::Disabled);
    // Set by hand in place of another trip through the shop. The purse still holds the 10 from
    // before.
    table->referee->WantToBuy = "POWERUP-GHOST";
    table->referee->OnShopClose();
    EXPECT_EQ(ghostItem.Quantity(), pack->quantity);
    EXPECT_EQ(popups.confirms, 1);
    EXPECT_EQ(popups.lastTitle, engine::ui::Localization::Current().Get("MENU_INSUFICIENT_CHIPS_TITLE"));
    int stores = 0;
    table->referee->onChipsConfirm.Add([&] { ++stores; });
    // Pressing the prompt's confirm asks for the chip store through onChipsConfirm, so the
    // listener has to be added before the press.
    popups.lastConfirm.callback();
    EXPECT_EQ(stores, 1);

    // The match is taken down before the restart, so it doesn't outlive the data it was built on.
    table.reset();
    Restart();
    // Looked up again in the catalogue instead of through ghostItem, a reference taken before the
    // restart.
    EXPECT_EQ(catalogue.GetItem("POWERUP-GHOST")->Quantity(), pack->quantity);
    EXPECT_EQ(profile().GetCurrency(Currency::Gold), 10);
}

// Each run its own match: true with enough gold, false without.
class ExtraBalls : public Boosters, public ::testing::WithParamInterface<bool> {};

TEST_P(ExtraBalls, AreBoughtWithGoldOrTheMatchEndsOutOfBalls) {
    // A pack of three balls for 200 gold. It joins the catalogue before the match opens, so the
    // referee can find it by its id.
    auto balls = std::make_shared<Item>("extra_balls", Costs(Costs::DEFAULT_PACK, CostsInfo(3, 200, Currency::Gold)));
    balls->id = "extra_balls";
    catalogue.internalPacks.push_back(balls);
    const bool rich = GetParam();
    {
        Open([](ServerController& h) { h.rule = GameRule::Simple; });
        profile().SetCurrency(Currency::Gold, rich ? 500 : 0);
        table->Lay(kCue, {{3, kNearPocket2}});
        table->MarkPotted({1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
        // Called directly, so the offer comes up without playing the strokes that would lead to
        // it.
        table->referee->ShowNoBalls();
        ASSERT_EQ(popups.buys, 1);
        EXPECT_EQ(popups.lastPrice.value, 200);
        // Both runs press the same buy button, and the purse alone decides what follows.
        popups.lastPrice.callback();
        if (rich) {
            EXPECT_EQ(profile().GetCurrency(Currency::Gold), 300);
            // Fourteen balls were marked potted and the pack returns three, so 14 - 3 = 11 stay
            // down.
            EXPECT_EQ(table->cue->PottedBalls.size(), 11u);
            EXPECT_FALSE(table->ball(1).BallIsOut);
            EXPECT_TRUE(table->holder->IsMyQueue);
            EXPECT_FALSE(table->holder->menuButtonsIsActive);
            EXPECT_EQ(table->referee->usedExtraBalls(), 1);
        } else {
            // Without the gold the match doesn't end yet: the purchase waits in case the player
            // buys chips, and only closing the store settles it.
            EXPECT_EQ(table->referee->WantToBuy, "extra_balls");
            table->referee->OnShopClose(); // the store closed without gold
            EXPECT_TRUE(table->holder->menuButtonsIsActive);
            EXPECT_TRUE(table->referee->OutOfTimeOrTurns);
        }
        // Whichever way the offer ends, the game clock must be back at normal speed.
        EXPECT_FLOAT_EQ(engine::Time::Get().timeScale, 1.0f);
    }
}
INSTANTIATE_TEST_SUITE_P(RichOrPoor, ExtraBalls, ::testing::Bool());

} // namespace
