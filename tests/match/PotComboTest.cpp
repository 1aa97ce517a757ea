/*
 * Checks the pot combo: the count of pots in a row, its text, and the lucky pocket that grants a
 * booster unit. Each test builds a match table, swaps in a seeded random source and a recording
 * booster, then calls the combo controller directly with pots and turns instead of playing shots.
 * The count and the lucky pocket live in the controller, so the order of the calls within a test
 * matters.
 */
#include "MatchTable.h"

#include "engine/math/Random.h"
#include "match/LuckyPocketBooster.h"
#include "match/PotComboController.h"

#include <gtest/gtest.h>

using namespace matchtest;
using Korvane::Core::Combo::PotComboController;

namespace {

// Stands in for a booster button: the two flags are answers a test sets, the two counters record
// what the controller asked for.
class RecordingBooster : public LuckyPocketBooster {
public:
    bool locked = false, canUse = true;
    int granted = 0, used = 0;
    bool Locked() const override { return locked; }
    void GrantOne() override { ++granted; }
    bool CanUse() const override { return canUse; }
    void UseFromCombo() override { ++used; }
};

struct ComboTable {
    explicit ComboTable(const std::function<void(ServerController&)>& setUp = {})
        : t([&](ServerController& h) {
              // Set before the test's own set-up runs, so that set-up can still change it.
              h.hasDetails = true;
              if (setUp) setUp(h);
          }) {
        combos = PotComboController::instance();
        // The controller keeps raw pointers to this object's members, so a ComboTable must stay in
        // place while it is used. The fixed seed repeats the same draws on each run.
        combos->random = &random;
        combos->m_boosters = {&booster};
    }
    HoleController* Hole(int id) const { return t.referee->FindHoleById(id); }
    // A pocket other than the lucky one.
    HoleController* OtherHole() const {
        // Gives the first pocket in the referee's list that differs from the lucky one, or null
        // when there is none.
        for (HoleController* hole : t.referee->GetHoles(true))
            if (hole != combos->luckyHole()) return hole;
        return nullptr;
    }
    MatchTable t;
    engine::Random random{17};
    RecordingBooster booster;
    PotComboController* combos = nullptr;
};

} // namespace

TEST(PotCombo, TheTextFromTheSecondPotAndTheLuckyPocketFromTheThirdOnThePlayersTurn) {
    ComboTable c;
    ASSERT_NE(c.combos, nullptr);
    c.combos->OnBallPotted(c.Hole(1), true);
    EXPECT_EQ(c.combos->comboText, "");
    EXPECT_EQ(c.combos->luckyHole(), nullptr);
    c.combos->OnBallPotted(c.Hole(1), true);
    EXPECT_EQ(c.combos->comboText, "COMBO 02");
    EXPECT_EQ(c.combos->luckyHole(), nullptr);
    c.combos->OnBallPotted(c.Hole(1), true);
    EXPECT_EQ(c.combos->comboText, "COMBO 03");
    ASSERT_NE(c.combos->luckyHole(), nullptr);
    EXPECT_EQ(c.combos->Booster, &c.booster);

    // Another pocket only draws again; the lucky one grants exactly one unit and draws again.
    c.combos->OnBallPotted(c.OtherHole(), true);
    EXPECT_EQ(c.booster.granted, 0);
    ASSERT_NE(c.combos->luckyHole(), nullptr);
    // The argument is read before the call, so the pot lands in the pocket that was lucky until
    // then, even though the call draws a new one.
    c.combos->OnBallPotted(c.combos->luckyHole(), true);
    EXPECT_EQ(c.booster.granted, 1);
    EXPECT_EQ(c.booster.used, 0);
    EXPECT_NE(c.combos->luckyHole(), nullptr);

    // An invalid pot ends the run and the lucky pocket.
    c.combos->OnBallPotted(c.Hole(1), false);
    EXPECT_EQ(PotComboController::Combo(), 0);
    EXPECT_EQ(c.combos->luckyHole(), nullptr);
}

TEST(PotCombo, LuckyPocketEdgeCases) {
    struct Case {
        const char* name;
        std::function<void(ComboTable&)> arrange;
        bool lucky;
    };
    const std::vector<Case> cases = {
        {"every booster locked", [](ComboTable& c) { c.booster.locked = true; }, false},
        {"no booster buttons", [](ComboTable& c) { c.combos->m_boosters.clear(); }, false},
        {"the computer's run", [](ComboTable& c) { c.t.holder->IsMyQueue = false; }, false},
        {"open pockets only", [](ComboTable&) {}, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ComboTable c([](ServerController& h) {
            // With pockets 1 to 5 blocked, 6 is the one left to draw, so the result doesn't depend
            // on the seed.
            h.holeTypes = HolesTypes::Blocked;
            h.blockedHoles = {1, 2, 3, 4, 5};
        });
        k.arrange(c);
        // The third pot is the first that can bring a lucky pocket. The count reaches 3 in all the
        // cases, even where no pocket is drawn.
        for (int n = 0; n < 3; ++n)
            c.combos->OnBallPotted(c.Hole(6), true);
        EXPECT_EQ(PotComboController::Combo(), 3);
        EXPECT_EQ(c.combos->luckyHole() != nullptr, k.lucky);
        if (k.lucky) {
            EXPECT_EQ(c.combos->luckyHole(), c.Hole(6));
        }
    }
}

TEST(PotCombo, TheLuckyPocketNeverLandsOnAForbiddenPocket) {
    ComboTable c([](ServerController& h) {
        h.holeTypes = HolesTypes::Forbidden;
        h.blockedHoles = {1, 2, 4, 5};
    });
    // Pots 1 and 2 bring no lucky pocket, which leaves 38 draws to check; with 1, 2, 4 and 5
    // forbidden, each must be 3 or 6. Pocket 1 is never the lucky one, so no pot here grants
    // anything.
    for (int n = 0; n < 40; ++n) {
        c.combos->OnBallPotted(c.Hole(1), true);
        if (n < 2) continue;
        ASSERT_NE(c.combos->luckyHole(), nullptr);
        const int id = c.combos->luckyHole()->HoleId();
        EXPECT_TRUE(id == 3 || id == 6) << id;
    }
}

TEST(PotCombo, AnInstantLuckyGrantIsUsedUnlessItCannotBe) {
    for (bool canUse : {true, false}) {
        ComboTable c;
        c.combos->m_instantUse = true;
        c.booster.canUse = canUse;
        for (int n = 0; n < 3; ++n)
            c.combos->OnBallPotted(c.Hole(1), true);
        ASSERT_NE(c.combos->luckyHole(), nullptr);
        c.combos->OnBallPotted(c.combos->luckyHole(), true);
        EXPECT_EQ(c.booster.granted, 1);
        // The unit is granted either way; when the booster can't be used, it is kept instead of
        // spent.
        EXPECT_EQ(c.booster.used, canUse ? 1 : 0);
    }
}

TEST(PotCombo, ATurnPassingOrAShotWithoutAPotStartsTheCountAgain) {
    ComboTable c;
    c.combos->OnBallPotted(c.Hole(1), true);
    c.combos->OnBallPotted(c.Hole(1), true);
    c.combos->OnTurn(true); // the player keeps the turn after a pot
    EXPECT_EQ(PotComboController::Combo(), 2);
    // The first OnTurn used up the pots made before it, so this one sees a shot without a pot and
    // clears the count of 2.
    c.combos->OnTurn(true); // and again without one
    EXPECT_EQ(PotComboController::Combo(), 0);
    c.combos->OnBallPotted(c.Hole(1), true);
    // Losing the turn clears the count at once, even straight after a pot.
    c.combos->OnTurn(false);
    EXPECT_EQ(PotComboController::Combo(), 0);
}
