// The kind checks of the data files read whole at boot: a file that is a
// sound pack, but of another kind than its loader reads (another data
// file's bytes in its place), is named rather than loaded as nothing. Each
// check follows what its loader reads: the keys it looks up, and entries
// whose counts and records fill them, no byte more or fewer. Each answers
// what failed, in words for the log, or an empty text when the file passes.
#pragma once

#include <string>

#include "base/blob.h"

// data/game_data.pac: the tables pack, its entries keyed by the tables'
// ids (0 to 6, 10 to 31), each of its table's shape.
std::string GameDataTablesFault(ByteView bytes);
// data/record_grid.bin: the grid's cells (keys 0 to 3), each a pack of
// grid entries and a closing entry.
std::string RecordGridFault(ByteView bytes);
// data/wide_records.bin: a pack of 132-byte records.
std::string WideRecordsFault(ByteView bytes);
// data/resource_pair.bin: a pack of two graphics resource sets at most
// (keys 0 and 1).
std::string ResourcePairFault(ByteView bytes);
// data/catalogue.pac: packs of catalogue cells, extra cells and a block,
// at least one item among them.
std::string SlotCatalogueFault(ByteView bytes);
// data/slot_items.pac: packs of twenty slot cells of 196-byte records, at
// least one record among them.
std::string SlotItemsFault(ByteView bytes);
// data/move_table.pac: a pack whose first entry is the move table: its
// count and that many 116-byte entries.
std::string MoveTableFault(ByteView bytes);
// data/action_banks.pac: a pack of action banks: 16-byte records and the
// event items they count.
std::string ActionBanksFault(ByteView bytes);
// data/fighter_parts.pak: a pack of node data files.
std::string FighterPartsFault(ByteView bytes);
