// The game's locator of records by 32-bit record id (texts for messages and
// screens, small records, pairs of 16-bit values, kind bytes; `ObjectLocator`,
// `IdLocator`). Each slot holds the registry key of one loaded block of
// records; a lookup walks the slots in order and asks the registry for the
// record in each block until one answers. The text table derives from it and
// sends id ranges to fixed slots.
#pragma once

#include <cstdint>

// The locator's keyed registry of record blocks. The package registry of the
// file layer implements it; tests install fakes. Absent keys and ids answer
// null (255 for the scan).
class RecordBlockRegistry {
 public:
  virtual ~RecordBlockRegistry() = default;
  // The address of record `id` in the block with `key`.
  virtual const char* FindByKey(int32_t key, uint32_t id) = 0;
  virtual const uint16_t* FindByKey16(int32_t key, uint32_t id) = 0;
  // The block's kind byte when it holds the id.
  virtual uint8_t ScanByKey(int32_t key, uint32_t id) = 0;
  // Unloads the block with the key.
  virtual void InvokeByKey(int32_t) {}
  // 1 when every item of the registry reports ready.
  virtual uint32_t AllItemsReady() { return 1; }
  // Registers entry `index` of the pack as a block built on `heap`; answers
  // its registry key (-1 when refused) and stores the entry's key.
  virtual int32_t AddPackEntry(const uint8_t*, uint32_t, int32_t, uint32_t, uint16_t*) { return -1; }
};

class RecordLocator;

// The locator's file side: loads a named pack in the background and hands
// its bytes to ParseRecordPack. The file layer implements it and the boot
// installs it; tests install fakes.
class RecordPackLoader {
 public:
  virtual ~RecordPackLoader() = default;
  virtual void Load(RecordLocator* locator, const char* fileName) = 0;
  // 1 once the last pack asked for has been read and parsed.
  virtual uint32_t Loaded() = 0;
};

// The current variant index of the record sets: word 0 of the variant
// table, 0 once the table is built; nothing in the game changes it.
extern uint32_t gRecordVariantIndex;

inline constexpr int32_t kNoRecordBlock = -1;
inline constexpr uint8_t kNoRecordKind = 255;
// Variant index after construction: no variant has been selected yet.
inline constexpr uint32_t kRecordLocatorStartVariant = 6;

// The fallbacks of the text and pair lookups, rewritten at every miss.
extern char DefaultTextBuffer[17];
extern uint16_t DefaultPairRecord[2];

class RecordLocator {
 public:
  // Stores the arguments (the name cut to 16 characters), sets every slot
  // empty and makes this the global locator. A negative slot count or a
  // failed slot allocation leaves `slots` null.
  explicit RecordLocator(uint32_t itemHeap = 0, const char* setName = "", int32_t slotCount = 0,
                         uint32_t spareWord = 0);
  virtual ~RecordLocator();
  RecordLocator(const RecordLocator&) = delete;
  RecordLocator& operator=(const RecordLocator&) = delete;

  virtual const char* TextById(uint32_t id) { return TextOrDefault(id); }
  // The record's text, or DefaultTextBuffer holding the fallback text.
  virtual const char* TextOrDefault(uint32_t id);
  // The record, or null.
  virtual const char* FindRecord(uint32_t id);
  // 1 when some block holds the id, else 0.
  virtual uint32_t HasRecord(uint32_t id);
  virtual const void* PairById(uint32_t id) { return PairOrDefault(id); }
  // The record, or DefaultPairRecord set to {32, 0}.
  virtual const void* PairOrDefault(uint32_t id);
  // The kind byte of the first occupied slot's block, or 255.
  virtual uint8_t KindByteById(uint32_t id);
  // Non-zero when the locator can serve the id.
  virtual uint32_t ServesId(uint32_t id);

  // Unloads every occupied slot's block and empties it; no set is selected
  // afterwards.
  void ReleaseRecordSets();
  // Loads the pack of set `setIndex` in the current variant unless it is
  // the one selected; a heap of -1 means `itemHeap`.
  void SelectRecordSet(int32_t setIndex, int32_t heap);
  // The loaded pack's entries, each registered in the registry and its key
  // stored in the slot named by the low 16 bits of the entry's key. Slots
  // are filled aside and published at the end, as parsing may run on the
  // file thread. Answers 0.
  uint32_t ParseRecordPack(const uint8_t* data, uint32_t size);
  // The slot key, or -1 for an index outside the slots.
  int32_t SlotKey(int32_t index) const;

  uint32_t itemHeap = 0;
  char setName[17] = {};
  int32_t slotCount = 0;
  // Installed by the owner of the registry; not owned.
  RecordBlockRegistry* registry = nullptr;
  // Installed by the boot; not owned.
  RecordPackLoader* loader = nullptr;
  int32_t* slots = nullptr;
  uint32_t spareWord = 0;
  uint32_t selectedHeap = 0;
  uint32_t variant = kRecordLocatorStartVariant;
  int32_t setIndex = -1;

 private:
  // The first answer of the registry over the occupied slots.
  const char* FindInSlots(uint32_t id);
};

// The only locator; null while none exists.
extern RecordLocator* gRecordLocator;

// 1 when the global locator's pack is loaded and parsed and every item of
// its registry is ready; 0 otherwise, also without a locator.
uint32_t IsRecordLocatorReady();

// The locator's set operations by their front-end names: set `set` loaded
// on `heap` (-1: the locator's own heap) unless it is the one selected, and
// every set released. Nothing without a locator.
inline void LoadLocatorSet(int32_t set, int32_t heap) {
  if (gRecordLocator != nullptr) gRecordLocator->SelectRecordSet(set, heap);
}
inline void ReleaseLocatorSet() {
  if (gRecordLocator != nullptr) gRecordLocator->ReleaseRecordSets();
}
