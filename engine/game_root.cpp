/*
 * Gives access to the parts of the global game root, resets its big-endian record areas, and looks
 * up named objects by number. Accessors that return the address of a part need gGameRoot to be set
 * first, whereas GetRootVariantPart answers null without a root. ResetRootVariantPart also sets up
 * the record table that follows its own areas, through InitRootRecordTable.
 */
#include "engine/game_root.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

GameRoot* gGameRoot = nullptr;
NamedObjectRegistry* gNamedObjectRegistry = nullptr;
void* gLaunchBuffer = nullptr;
UserRecordTable* gUserRecordTable = nullptr;

namespace {
GameStatics gGameStatics{};
// Names of the registry's objects: the number in decimal.
constexpr char kNamedObjectFormat[] = "%d";
}  // namespace

GameRoot* GetGameRoot() { return gGameRoot; }
RootSlotTableBlock* GetRootTable() { return &gGameRoot->slotTable; }

SlotData* GetRootSlot(int32_t index) {
  if (index < 0 || static_cast<uint32_t>(index) >= static_cast<uint32_t>(kRootSlotCount)) return nullptr;
  // Slots of row 0; GetEntryB takes the same index range in row 1.
  return &gGameRoot->slotTable.slots[0][index];
}

SlotData* GetEntryB(RootSlotTableBlock* table, int32_t k) {
  if (!table || k < 0 || k >= kRootSlotCount) return nullptr;
  return &table->slots[1][k];
}

uint8_t* GetRootVariantPart() { return gGameRoot ? gGameRoot->servicePart.variantPart : nullptr; }

// The part is one run of bytes: the variant records, the entry area at kRootVariantRecordsBytes,
// and the root record table straight after it. The caller's block must hold all three.
void ResetRootVariantPart(uint8_t* part) {
  if (!part) return;
  for (size_t r = 0; r < kVariantRecordCount; ++r) {
    uint8_t* v = part + r * kVariantRecordBytes;
    std::memset(v, 0, kVariantRecordBytes);
    // Each record has three of everything: words at 8, 12 and 16, words at 20, 24 and 28, bytes at
    // 32 to 34, and 8-byte pairs at 36, 44 and 52.
    for (size_t i = 0; i < 3; ++i) {
      StoreBE32(v + 8 + 4 * i, kDefaultSlotId);
      StoreBE32(v + 20 + 4 * i, 2);
      v[32 + i] = 255;
      StoreBE32(v + 36 + 8 * i, kDefaultSlotId);
      StoreBE16(v + 40 + 8 * i, 0);
    }
  }
  uint8_t* area = part + kRootVariantRecordsBytes;
  std::memset(area, 0, kRootEntryAreaBytes);
  for (size_t k = 0; k < kRootEntryCount; ++k) {
    uint8_t* e = area + kRootEntryAreaLead + k * kRootEntryBytes;
    StoreBE32(e, kDefaultSlotId);
    // Each entry carries its own position, cut to one byte.
    e[7] = uint8_t(k);
    e[9] = 1;
  }
  InitRootRecordTable(area + kRootEntryAreaBytes);
}

void InitRootRecordTable(uint8_t* table) {
  if (!table) return;
  StoreBE32(table, 0);
  for (size_t r = 0; r < kRootTableRecordCount; ++r) {
    uint8_t* c = table + 4 + r * kRootTableRecordBytes;
    std::memset(c, 0, kRootTableRecordBytes);
    StoreBE32(c + 4, 0xFFFFFFFFu);
    for (size_t i = 0; i < 6; ++i) {
      StoreBE32(c + 72 + 4 * i, kDefaultSlotId);
      StoreBE32(c + 96 + 4 * i, 0xFFFFFFFFu);
    }
  }
  // Record 0 starts at byte 4, so this is its first word. It is written last because the loop's
  // memset would set it back to 0.
  StoreBE32(table + 4, 11);
}

RootServicePart* GetRootServicePart() { return &gGameRoot->servicePart; }
RootWordPair* GetRootWordPair() { return &gGameRoot->wordPair; }
GameRootPart* GetGameRootPart() { return &gGameRoot->lastPart; }
GameStatics* GetGameStatics() { return &gGameStatics; }

uint8_t GetGameStaticsByte(int32_t index) {
  // An index outside the block reads as 0, the same as a stored zero.
  if (index < 0 || static_cast<uint32_t>(index) >= kGameStaticsBytes) return 0;
  return gGameStatics.U8(size_t(index));
}

void ClearRootPart(GameRootPart* part) { *part = GameRootPart{}; }

NamedObject* FindNamedObject(int32_t n) {
  if (gNamedObjectRegistry == nullptr || gNamedObjectRegistry->list == nullptr) return nullptr;
  // The longest number, "-2147483648", takes 11 characters and a terminator, so the name is never
  // cut.
  char name[16] = {};
  std::snprintf(name, sizeof(name), kNamedObjectFormat, n);
  for (NamedObjectNode* node = gNamedObjectRegistry->list->head; node != nullptr; node = node->next) {
    if (node->object == nullptr) continue;
    // At most 16 characters: a full-length name has no terminator.
    if (std::strncmp(node->object->name, name, 16) == 0) return node->object;
  }
  return nullptr;
}

uint32_t GetNamedObjectWord(int32_t n) {
  const NamedObject* object = FindNamedObject(n);
  // 0 can mean that there is no such object or that its word is 0; FindNamedObject tells the two
  // apart.
  return object != nullptr ? object->word : 0;
}

void InitRecordA(uint8_t* record) {
  std::memset(record, 0, kRecordABytes);
  record[8] = 0xFF;
  record[9] = 0xFF;
  record[10] = 0xFF;
}

void ReleaseLaunchBuffer() {
  if (gLaunchBuffer == nullptr) return;
  // The buffer must come from malloc or its relatives. Clearing the pointer afterwards makes a
  // second call return at the test above.
  std::free(gLaunchBuffer);
  gLaunchBuffer = nullptr;
}

void SetWordBit(uint32_t* word, uint32_t bit) {
  // Shifting a 32-bit value by 32 or more is undefined, so such a bit number leaves the word
  // unchanged. Bit 5 sets 0x20.
  if (bit < 32) *word |= 1u << bit;
}

void ClearWordBit(uint32_t* word, uint32_t bit) {
  if (bit < 32) *word &= ~(1u << bit);
}

uint32_t AnyUserRecordInBusyState(const UserRecordTable* table) {
  // Only the value 2 counts as busy, and one such word is enough.
  for (uint32_t state : table->stateWords) {
    if (state == 2) return 1;
  }
  return 0;
}
