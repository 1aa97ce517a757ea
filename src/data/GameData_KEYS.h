/*
 * Holds the text keys for looking up cells in the game-data store, as compile-time constants with
 * no state or behaviour. A lookup takes a table, an entry (the row) and a column, so each table
 * has its own struct with a TableName and a nested set of column names. Tables whose rows are
 * asked for by a fixed name list those too; elsewhere the caller brings the row, as Item::Init
 * does with an item's id. The text has to match the shipped tables character for character,
 * because a wrong key still compiles and shows up only when a lookup finds nothing.
 */
#pragma once

// Every table, entry and column name of the game-data store. Two column names end in a blank
// ("inc_power ", "inc_aim "): the shipped tables are keyed that way.
namespace Korvane::Core {

// The identifiers can be renamed freely, since callers see only the text; the text can't change
// unless the tables change with it. These are plain character pointers, so compare them as
// std::string_view or std::string: == between two pointers compares addresses.
struct GameData_KEYS {
    // Item::Init takes only TableName from here. It puts its column names together from a prefix,
    // a pack number and a suffix, so changing a column constant below doesn't change what it
    // reads.
    struct boosters {
        static constexpr const char* TableName = "boosters";
        struct collumns {
            static constexpr const char* pack1_amount = "pack1_amount";
            static constexpr const char* pack1_chips = "pack1_chips";
            static constexpr const char* pack2_amount = "pack2_amount";
            static constexpr const char* pack2_chips = "pack2_chips";
            static constexpr const char* pack3_amount = "pack3_amount";
            static constexpr const char* pack3_chips = "pack3_chips";
        };
    };
    // Identifier and text differ in places: bundleName stands for "bundle_name" and offerType for
    // "offer_type". Copy the text, not the identifier, when looking for a column in the data.
    struct bundles {
        static constexpr const char* TableName = "bundles";
        struct collumns {
            static constexpr const char* bundleName = "bundle_name";
            static constexpr const char* bundleSprite = "bundle_sprite";
            static constexpr const char* chips = "chips";
            static constexpr const char* chalk = "chalk";
            static constexpr const char* undo = "undo";
            static constexpr const char* ghost_shot = "ghost_shot";
            static constexpr const char* glove = "glove";
            static constexpr const char* cue_id = "cue_id";
            static constexpr const char* sale = "sale";
            // A reserved word in SQL, so a hand-written query has to quote it.
            static constexpr const char* order = "order";
            static constexpr const char* offerType = "offer_type";
            static constexpr const char* first_stage = "first_stage";
            static constexpr const char* repeat_rate = "repeat_rate";
            static constexpr const char* expire_minutes = "expire_minutes";
        };
        // Kept apart from the columns because these aren't column names. "common" is also an entry
        // of cue_stats; the enclosing struct tells the two uses apart.
        struct saleTypes {
            static constexpr const char* common = "common";
            static constexpr const char* popular = "popular";
            static constexpr const char* bestValue = "best_value";
            static constexpr const char* offer = "offer";
        };
    };
    // The per-stage figures and the totals are separate columns, and nothing here ties them
    // together: after changing one in the data, check the other.
    struct casinos {
        static constexpr const char* TableName = "casinos";
        struct collumns {
            static constexpr const char* stages = "stages";
            static constexpr const char* cost_per_stage = "cost_per_stage";
            static constexpr const char* total_cost = "total_cost";
            static constexpr const char* xp_per_stage = "xp_per_stage";
            static constexpr const char* xp_all_stages = "xp_all_stages";
        };
    };
    // Shares the column names first_stage and repeat_rate with bundles. A column name means
    // something only together with its table, so take it from the struct of the table being read.
    struct configs {
        static constexpr const char* TableName = "configs";
        struct entries {
            // The text has a hyphen where the identifier needs an underscore, as a hyphen isn't
            // allowed in a C++ name.
            static constexpr const char* app_review = "app-review";
        };
        struct collumns {
            static constexpr const char* first_stage = "first_stage";
            static constexpr const char* repeat_rate = "repeat_rate";
            static constexpr const char* expire_stage = "expire_stage";
        };
    };
    struct cue_stats {
        static constexpr const char* TableName = "cue_stats";
        struct entries {
            // The trailing underscore is there because default is a C++ keyword; the row itself is
            // called "default".
            static constexpr const char* default_ = "default";
            static constexpr const char* common = "common";
            static constexpr const char* rare = "rare";
            static constexpr const char* legendary = "legendary";
        };
        struct collumns {
            static constexpr const char* max_level = "max_level";
            static constexpr const char* base_power = "base_power";
            static constexpr const char* base_aim = "base_aim";
            static constexpr const char* base_time = "base_time";
            static constexpr const char* base_extra_moves = "base_extra_moves";
            // The blank counts as part of the key: this is ten characters, and the nine-character
            // "inc_power" would be another column. Keep editors and clean-up scripts from trimming
            // it here or in the next line. The time and extra-moves keys have no such blank.
            static constexpr const char* inc_power = "inc_power ";
            static constexpr const char* inc_aim = "inc_aim ";
            static constexpr const char* inc_time = "inc_time";
            static constexpr const char* inc_extra_moves = "inc_extra_moves";
        };
    };
    struct cues {
        static constexpr const char* TableName = "cues";
        struct collumns {
            static constexpr const char* rarity = "rarity";
            static constexpr const char* casino = "casino";
            static constexpr const char* casino_level = "casino_level";
            static constexpr const char* xp_level = "xp_level";
            static constexpr const char* cost_bets = "cost_bets";
            static constexpr const char* cost_bills = "cost_bills";
            static constexpr const char* unlock_level = "unlock_level";
        };
    };
    struct cues_progression {
        static constexpr const char* TableName = "cues_progression";
        struct collumns {
            static constexpr const char* cards_required = "cards_required";
            static constexpr const char* upgrade_coin_cost = "upgrade_coin_cost";
        };
    };
    // GameDataBase::InitCurrencyPacks turns these rows into store cards in table order, so the
    // order of the rows decides the order of the packs.
    struct currencies {
        static constexpr const char* TableName = "currencies";
        struct collumns {
            static constexpr const char* currency = "currency";
            static constexpr const char* amount = "amount";
        };
    };
    struct gameplay_costs {
        static constexpr const char* TableName = "gameplay_costs";
        struct entries {
            static constexpr const char* extra_balls = "extra-balls";
            // Named with an underscore because continue is a C++ keyword; the text has none.
            static constexpr const char* continue_ = "continue";
        };
        struct collumns {
            static constexpr const char* percent = "percent";
        };
    };
    struct level_progression {
        static constexpr const char* TableName = "level_progression";
        struct collumns {
            static constexpr const char* xp_required = "xp_required";
            static constexpr const char* xp_total = "xp_total";
            static constexpr const char* xp_since_last_casino = "xp_since_last_casino";
            static constexpr const char* mode_to_unlock = "mode_to_unlock";
        };
    };
    struct levels {
        static constexpr const char* TableName = "levels";
        struct collumns {
            static constexpr const char* next_level = "next_level";
            static constexpr const char* tutorial_step = "tutorial_step";
            // The name of a column in this table, not to be confused with TableName; it is also a
            // reserved word in SQL.
            static constexpr const char* table = "table";
            static constexpr const char* shots = "shots";
            static constexpr const char* points = "points";
            static constexpr const char* blocked_holes = "blocked_holes";
            static constexpr const char* points_per_hole = "points_per_hole";
            static constexpr const char* rule = "rule";
            static constexpr const char* ai_level = "ai_level";
            static constexpr const char* cue_id = "cue_id";
            static constexpr const char* ai_cue = "ai_cue";
            static constexpr const char* ai_max_level = "ai_max_level";
            static constexpr const char* formation = "formation";
        };
    };
    struct rewarded {
        static constexpr const char* TableName = "rewarded";
        struct collumns {
            static constexpr const char* timer = "timer";
            static constexpr const char* reward_type = "reward_type";
            static constexpr const char* amount = "amount";
            static constexpr const char* reward_entry_fee = "reward_entry_fee";
        };
        struct rewardsTypes {
            static constexpr const char* booster_random = "booster_random";
            // The one constant here whose text bears no likeness to its identifier: search the
            // data for "all", not for "reward_multiplier".
            static constexpr const char* reward_multiplier = "all";
        };
    };
};

} // namespace Korvane::Core
