#include "MatchTable.h"

#include "boot/Consts.h"
#include "data/CatalogueLoader.h"
#include "data/DataEnvironment.h"
#include "data/GameDataBase.h"
#include "engine/core/Application.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using namespace matchtest;

TEST(MatchSetUp, TheMatchSceneGetsItsRefereeAndThePlayerBreaksWithTheCueEnabled) {
    MatchTable t([](ServerController& holder) { holder.IsMyQueue = false; });
    ASSERT_NE(t.referee, nullptr);
    ASSERT_NE(t.cue, nullptr);
    EXPECT_TRUE(t.holder->IsMyQueue);
    EXPECT_TRUE(t.cue->enabled());
    EXPECT_TRUE(t.cue->fsm->moveInTable());
    EXPECT_TRUE(t.referee->isFirstShot);
    EXPECT_FLOAT_EQ(t.referee->ShotCurrentTime > 25.0f, true);
    // The waiting text while the cue waits for the match start, then the start message.
    ASSERT_EQ(t.gui.infos.size(), 2u);
    EXPECT_EQ(t.gui.infos[0], "Waiting for the opponent...");
}

namespace {

// The shipped tables and the catalogue completed on them, as start-up has them.
struct ShippedCatalogue {
    ShippedCatalogue() {
        loaded = shipped.LoadFrom(Korvane::Core::ShippedTables::PathOf("gamedata.db"));
        Korvane::Core::DataEnvironment::Get().GameData = &shipped;
        db = CatalogueLoader::LoadFile(engine::ApplicationInfo::Get().assetsPath + "/" + GameDataBase::ASSET_PATH);
        db.Init();
    }
    ~ShippedCatalogue() { Korvane::Core::DataEnvironment::Get().GameData = nullptr; }
    bool loaded = false;
    engine::DataTableStore shipped;
    GameDataBase db;
};

} // namespace

TEST(MatchSetUp, ACareerLevelFromTheShippedLevelsSetsUpTheMatch) {
    ShippedCatalogue catalogue;
    ASSERT_TRUE(catalogue.loaded);
    const auto& career = catalogue.db.CarreerMatchData();
    ASSERT_FALSE(career.empty());
    // The first level with pocket modifiers, if the shipped table has one, shows them on the table too.
    const MatchCardData* card = career.front().get();
    for (const auto& each : career)
        if (each->details().holeType() != HolesTypes::None && !each->details().blockedHoles().empty()) {
            card = each.get();
            break;
        }
    const MatchDetails& details = card->details();
    const MatchReward& reward = card->rewards();
    MatchTable t([&](ServerController& holder) { holder.SetMatch(details, reward); });
    ASSERT_NE(t.referee, nullptr);
    EXPECT_EQ(t.referee->gameRule, details.rule());
    EXPECT_EQ(t.holder->maxShots, details.maxShots());
    EXPECT_EQ(t.holder->PointsTarget, details.PointsTarget());
    EXPECT_EQ(t.holder->prize, reward.GoldReward());
    EXPECT_EQ(t.holder->matchXP, reward.XP());
    EXPECT_EQ(t.holder->roomId(), details.id());
    EXPECT_EQ(t.holder->roomKey, "CLUB_" + details.titleKey());
    EXPECT_EQ(t.referee->UseGuideline, details.rule() != GameRule::NoGuideLine);
    for (int id : details.blockedHoles())
        if (const HoleController* hole = t.referee->FindHoleById(id)) {
            EXPECT_FALSE(hole->IsOpen()) << "pocket " << id;
        }
    EXPECT_EQ(t.holder->BallFormation, details.ballsFormation().templateName);
    EXPECT_EQ(t.holder->FormationText, details.Formation());
    EXPECT_EQ(t.holder->detailsCost, details.Cost());
}

// The pockets' point labels read the holder as the table sees it. The table's pockets carry no
// label objects of their own, so the test gives two of them one and sets the rule up again.
TEST(MatchSetUp, PocketPointLabelsShowThePocketsPointsOnlyInAPointsMatch) {
    for (int target : {0, 12}) {
        SCOPED_TRACE(target);
        MatchTable t([&](ServerController& holder) {
            holder.hasDetails = true;
            holder.rule = GameRule::Simple;
            holder.PointsTarget = target;
            holder.PointsPerHole = {{1, 3}, {2, 5}};
        });
        ASSERT_NE(t.referee, nullptr);
        std::vector<engine::ui::Text*> labels;
        for (int id : {1, 2}) {
            HoleController* hole = t.referee->FindHoleById(id);
            ASSERT_NE(hole, nullptr);
            hole->pointLabel = engine::GameObject::Create("Points")->AddComponent<engine::ui::Text>();
            hole->pointLabel->SetText("x{0}");
            hole->UpdatePointLabel(0); // as the pocket's creation does
            labels.push_back(hole->pointLabel);
        }
        t.referee->SetupGameRule();
        for (size_t n = 0; n < labels.size(); ++n) {
            EXPECT_EQ(labels[n]->gameObject().activeSelf(), target > 0);
            EXPECT_EQ(labels[n]->text, target > 0 ? (n == 0 ? "x3" : "x5") : "x0");
        }
    }
}
