// The keyed frame-stream tables ('sKMY' / 'sBMY') and the game-wide keyed
// table sets looked up by key. Least form of the look-up that the 'S4AT'
// event operations make in `reactionTable`; the tables belong to the keyed
// tables, which are not built yet.
#pragma once

#include <cstdint>

struct KeyedTableSet;

// The game-wide keyed table set of the judged reactions; null while no
// table set is loaded.
extern KeyedTableSet* reactionTable;

// 1 when the set holds an entry for the key (id, a, b), else 0; 0 for a
// null set (no set can be loaded yet).
int32_t TestRecordThroughA(KeyedTableSet* set, int32_t id, int32_t a, int32_t b);
