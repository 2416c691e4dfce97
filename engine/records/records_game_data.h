// The game-data load step of the record store's tables: at boot each table
// file of the game-data folder (records_data's file names) is read whole and
// handed to its loader: the unlock ids and their links, the stages, and the
// two halves of the mode table. A file that is missing, larger than
// records_data::kGameDataFileLimit or refused by its loader is named once
// (a warning) and leaves its table as it was; the others still load.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/blob.h"

// The console path of a game-data file name ("records/modes.bin" becomes
// "game:\records\modes.bin").
std::string GameDataConsolePath(const char* name);
// The whole file through the console file API; false (and nothing kept)
// when it cannot be opened or read, or is larger than `limit` bytes.
bool ReadGameDataFile(const char* consolePath, uint32_t limit, std::vector<uint8_t>* bytes);
// True when the file can be opened (whatever it holds).
bool GameDataFilePresent(const char* consolePath);
// Loads the five tables; answers how many loaded. With `requiredDamaged`,
// the console path of the first table no match can be played on when it is
// damaged (the modes' entries and rules): there but refused by its reader,
// or too large. A missing file is not named there; its table stays empty.
uint32_t LoadRecordGameData(std::string* requiredDamaged = nullptr);

// The game's table of load callbacks for the data files of the game data
// tables object, the slot catalogue and the move table: at boot each file
// (game_data_files.h) is read whole and handed to its callback, the
// tables pack first. A file that is missing, larger than
// records_data::kGameDataFileLimit or fails its shape check
// (GameDataFileFault) is named once (a warning, with what failed) and its
// callback is given no bytes (its object holds nothing); the others still
// load. Answers how many loaded. With `requiredDamaged`, the console path
// of the first file no match can be played without when it is damaged (the
// rule set's record tables, which give the ladder its opponents): there but
// refused by its check, or unreadable or too large.
uint32_t LoadGameDataFiles(std::string* requiredDamaged = nullptr);
// What is wrong with a table file of the record store: a header of
// `headerBytes` whose second word counts entries of `entryBytes`, and no
// other bytes; an empty text when the file is one.
std::string TableFileFault(ByteView bytes, size_t headerBytes, size_t entryBytes);
// What is wrong with the bytes of data file `name` (a name of
// game_data_files.h), or an empty text when its loader may take them.
std::string GameDataFileFault(const char* name, ByteView bytes);
