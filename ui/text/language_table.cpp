/*
 * Keeps one published language table, whose availability flags decide which ids SelectLanguage
 * accepts.
 */
#include "ui/text/language_table.h"

LanguageTable* gLanguageTable = nullptr;

void InitLanguageTable(LanguageTable* table, const uint32_t* ids, int32_t count) {
  if (!table) return;
  *table = LanguageTable{};
  // A null id list leaves every language unavailable; a repeated id just sets the same flag again.
  for (int32_t i = 0; ids && i < count; ++i)
    if (ids[i] < kLanguageCount) table->available[ids[i]] = 1;
  gLanguageTable = table;
}

uint32_t SelectLanguage(LanguageTable* table, uint32_t id) {
  if (!table || id >= kLanguageCount || table->available[id] == 0) return 0;
  table->currentLanguage = id;
  return 1;
}

uint32_t CurrentLanguageId() { return gLanguageTable ? gLanguageTable->currentLanguage : 0; }
