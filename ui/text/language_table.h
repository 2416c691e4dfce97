// The language table: which of the game's nine language ids are available
// and which one is current. The boot creates it once from the list of
// available ids and publishes it in gLanguageTable; the text code reads the
// current id (6 and 7 select the fonts of their own, see ui/text/font_asset.h).
// The boot's list is the region settings' codes; the table is also known as
// the language selector and the region flag set.
#pragma once

#include <cstdint>

inline constexpr uint32_t kLanguageCount = 9;

struct LanguageTable {
  uint32_t currentLanguage;            // 0 after initialisation
  uint32_t available[kLanguageCount];  // 1 where the id is available
};

// Null while absent.
extern LanguageTable* gLanguageTable;

// Clears the table, marks the first count ids available (ids beyond the
// table are ignored) and publishes it.
void InitLanguageTable(LanguageTable* table, const uint32_t* ids, int32_t count);
// Makes an available id current (1); an unavailable or unknown id changes
// nothing (0).
uint32_t SelectLanguage(LanguageTable* table, uint32_t id);
// The current id of the published table, 0 without one.
uint32_t CurrentLanguageId();
