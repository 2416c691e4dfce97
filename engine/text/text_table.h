// The text table: every text the game shows is fetched here by numeric id.
// Six bank keys name text packages of the package registry; the id's range
// decides which banks are asked:
//   30000 and above -> key 1;  25000..29999 -> key 2;  20000..24999 -> key 0;
//   below 20000 -> keys 3, 4, 5 (each unless -1), then (GetText, GetText16,
//   HasText) key 0.
#pragma once

#include <cstdint>

#include "engine/text/record_locator.h"

// The bank look-ups behind the table are the locator's registry
// (RecordBlockRegistry): the package registry's find and attribute scan by
// (bank key, item id). The bank keys are the locator's slots.
inline constexpr int32_t kNoTextBank = kNoRecordBlock;
inline constexpr uint8_t kNoTextAttribute = kNoRecordKind;

// The text table is the game's record locator (`IdLocator`, `ObjectLocator`):
// while it exists `gRecordLocator` points to it.
class TextTable : public RecordLocator {
 public:
  // The base's construction (slots all -1, the kept values, the locator
  // pointer set to this object), then the table's pointer.
  TextTable(uint32_t heapIndex, const char* name, uint32_t bankKeyCount, uint32_t keptNumber);
  virtual ~TextTable();

  // UTF-8 text of the id; never null. A miss answers the fallback text in a
  // static buffer that every miss rewrites.
  virtual const char* GetText(uint32_t id);
  // 16-bit text of the id; a miss answers a static text holding one space.
  virtual const uint16_t* GetText16(uint32_t id);
  // The plain find: no last try under key 0; null on a miss.
  virtual const char* FindTextEntry(uint32_t id);
  // The attribute scan: keys 3, 4, 5 only below 20000; 255 on a miss.
  virtual uint8_t ScanTextAttribute(uint32_t id);
  // 1 when a bank may hold the id (see text_table.cpp), else 0.
  virtual uint32_t HasText(uint32_t id);
  // The locator's lookups, routed by id range.
  const char* TextById(uint32_t id) override { return GetText(id); }
  const char* TextOrDefault(uint32_t id) override { return GetText(id); }
  const char* FindRecord(uint32_t id) override { return FindTextEntry(id); }
  uint32_t HasRecord(uint32_t id) override { return HasText(id); }
  // The pair record of the id, asked as GetText asks (key 0 last for low
  // ids); a miss answers DefaultPairRecord set to {32, 0}.
  const void* PairOrDefault(uint32_t id) override;
  uint8_t KindByteById(uint32_t id) override { return ScanTextAttribute(id); }
  uint32_t ServesId(uint32_t id) override { return HasText(id); }
};

extern TextTable* gTextTable;

// Boot: creates the table (null when the allocation fails). Shutdown:
// deletes it and clears the pointer.
void CreateTextTable();
void DestroyTextTable();
