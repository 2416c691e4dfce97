// The text table: every text the game shows is fetched here by numeric id.
// Six bank keys name text packages of the package registry; the id's range
// decides which banks are asked:
//   30000 and above -> key 1;  25000..29999 -> key 2;  20000..24999 -> key 0;
//   below 20000 -> keys 3, 4, 5 (each unless -1), then (GetText, GetText16,
//   HasText) key 0.
#pragma once

#include <cstdint>

#include "engine/text/record_locator.h"

// The bank look-ups behind the table: the package registry's find and
// attribute scan by (bank key, item id). The registry answers null (and 255
// for the scan) for an absent key or id.
class TextBankRegistry {
 public:
  virtual ~TextBankRegistry() = default;
  virtual const char* FindByKey(int32_t key, uint32_t id) = 0;
  virtual const uint16_t* FindByKey16(int32_t key, uint32_t id) = 0;
  virtual uint8_t ScanByKey(int32_t key, uint32_t id) = 0;
};

inline constexpr int32_t kNoTextBank = -1;
inline constexpr uint8_t kNoTextAttribute = 255;

// The text table is the game's record locator (`IdLocator`, `ObjectLocator`):
// while it exists `gRecordLocator` points to it.
class TextTable : public RecordLocator {
 public:
  // The base part's construction: keys all -1, the kept values, and the
  // singleton pointer set to this object.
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
  // The locator's operations: GetText and HasText.
  const char* TextById(uint32_t id) override { return GetText(id); }
  uint32_t ServesId(uint32_t id) override { return HasText(id); }

  TextBankRegistry* registry = nullptr;
  int32_t* bankKeys = nullptr;
  uint32_t bankKeyCount = 0;
  uint32_t heapIndex = 0;
  uint32_t keptNumber = 0;
  char name[18] = {};

 private:
  int32_t keyStorage_[8] = {};
};

extern TextTable* gTextTable;

// Boot: creates the table (null when the allocation fails). Shutdown:
// deletes it and clears the pointer.
void CreateTextTable();
void DestroyTextTable();
