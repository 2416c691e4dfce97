// The data files of the game data tables: the tables pack and the six
// member files, in the order the data-file loader reads them (their load
// callbacks: kGameDataFileCallbacks, game_data_tables.h). The names are
// paths in the game data folder, chosen here.
#pragma once

namespace game_data_files {

inline constexpr const char* kTablesPack = "data/game_data.pac";
inline constexpr const char* kMemberFiles[6] = {
    "data/record_tables.bin",    "data/stage_records.bin", "data/record_grid.bin",
    "data/pair_key_records.bin", "data/wide_records.bin",  "data/resource_pair.bin",
};

// The slot catalogue's data (its load callback: LoadSlotCatalogue): the
// items a player's appearance is made of, read at boot with the tables.
inline constexpr const char* kSlotCatalogueFile = "data/catalogue.pac";

// The slot-item table's records (its load callback: LoadSlotItemTable): a
// pack of slot packs, read at boot with the catalogue, whose ids place them.
inline constexpr const char* kSlotItemsFile = "data/slot_items.pac";

// The move table (TableA: one 116-byte entry per move, keyed like an action
// record; its load callback: ReloadTableA), read at boot with the tables.
inline constexpr const char* kMoveTableFile = "data/move_table.pac";

// The action record banks (a pack of banks of action records; its load
// callback: ReloadActionBanks), read at boot with the tables.
inline constexpr const char* kActionBanksFile = "data/action_banks.pac";

// The fighters' figure (a node data file of bones; its load callback:
// LoadFighterFigure), read at boot with the tables.
inline constexpr const char* kFighterFigureFile = "data/fighter_figure.mdl";

// The created fighters' parts (a pack of node data files by part key; its
// load callback: LoadFighterParts), read at boot with the tables.
inline constexpr const char* kFighterPartsFile = "data/fighter_parts.pak";

}  // namespace game_data_files
