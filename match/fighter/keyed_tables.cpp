#include "match/fighter/keyed_tables.h"

KeyedTableSet* reactionTable = nullptr;

int32_t TestRecordThroughA(KeyedTableSet*, int32_t, int32_t, int32_t) { return 0; }
