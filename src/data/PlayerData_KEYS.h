/*
 * Holds the names used to look up player tables as compile-time constants, nested by table, then
 * entry, then column. The strings must match those in the stored tables: with a changed value,
 * lookups would miss the cells written under the old one.
 */
#pragma once

// Every table, entry and column name of the player-data store.
namespace Korvane::Core {

struct PlayerData_KEYS {
    struct cues {
        static constexpr const char* TableName = "cues";
        struct Default {
            static constexpr const char* EntryName = "Default";
            static constexpr const char* purchased = "Purchased";
            static constexpr const char* equipped = "Equipped";
            static constexpr const char* level = "Level";
            static constexpr const char* cards = "Cards";
        };
    };
    struct itens {
        static constexpr const char* TableName = "itens";
        struct Default {
            static constexpr const char* EntryName = "Default";
            static constexpr const char* quantity = "Quantity";
        };
    };
    struct notifications {
        static constexpr const char* TableName = "notifications";
    };
    struct stats {
        static constexpr const char* TableName = "stats";
        // These are columns without an entry name beside them; Profile pairs showedPopupEvent with
        // its own STATS_UNIQUE_EVENTS row.
        struct collumns {
            static constexpr const char* buyed_bundles = "bundles";
            static constexpr const char* match_guid = "matchGuid";
            static constexpr const char* event_ftue = "eventFtue";
            static constexpr const char* showedPopupEvent = "showedPopupEvent";
        };
    };
};

} // namespace Korvane::Core
