// The element-set record: a group of instances of one model (the stage
// display's instance groups, one per figure slot). The stage display places
// and culls its entries; the figure-reaction task keeps a small reaction
// state machine in each primary group (match/motion/stage/task_auem.h).
// The derived kinds (the stage items) own the entries' drawing; this base
// holds the fields every user reads and writes.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"

// One instance of a group: pointers into its record's parallel arrays (its
// matrix, its position vector, its 16-bit flag), its slot, and its yaw and
// offset toward the reference point.
struct ElementSetEntry {
  Matrix4* matrixRef = nullptr;
  Vector4* vectorRef = nullptr;
  uint16_t* flagRef = nullptr;
  uint8_t slot = 0;
  uint8_t flagBytes[2] = {};
  float yaw = 0.0f;
  Vector4 offset{0.0f, 0.0f, 0.0f, 1.0f};
};
inline constexpr uint16_t kEntryRemoved = 0x800;  // the entry goes at the next compaction

class ElementSetRecord {
 public:
  // ConstructElementSetRecord: the fields below at their initial values.
  explicit ElementSetRecord(uint32_t owner = 0) : owner(owner) {}
  // DestroyElementSetRecord / DeleteElementSetRecord (deleting destructor).
  virtual ~ElementSetRecord();
  // The storage operation: n entries with their matrices, vectors and flags
  // (none for n of 0 or less); the old storage is freed. Answers 1, or 0
  // when the storage cannot be had (the record is then empty).
  virtual int32_t AllocateEntries(int32_t n);
  // The per-frame update the stage display runs on each group (with the
  // display); the derived stage items supply it.
  virtual void Update(void* display) { (void)display; }
  // The group's drawing, run by the stage display's draw run (on a job
  // worker) for each primary slot; the derived stage items supply it.
  virtual void Draw(void* display) { (void)display; }

  ElementSetRecord(const ElementSetRecord&) = delete;
  ElementSetRecord& operator=(const ElementSetRecord&) = delete;

  uint32_t owner;
  uint32_t reactionBusy = 0;  // 1 while a dispatched reaction change is pending
  uint32_t words[2] = {};
  uint32_t entryCount = 0;
  int32_t slotIndex = 0;  // the stage display's slot, stored twice by its placement
  int32_t slotIndexCopy = 0;
  uint16_t indexA = 0xFFFF, indexB = 0xFFFF, indexC = 0xFFFF;
  int16_t auxHalf = 0;
  int16_t reactionDelay = 0;  // frames before a pending change's wait ends early
  int16_t halfword = 0;
  int16_t reactionState = 0;  // 0..12
  int16_t nextState = 0;
  int16_t previousState = 0;
  uint8_t auxByte = 0;
  int8_t waitCount = 0;    // figure events still to come; negative applies now
  uint8_t waitReload = 0;  // waitCount after an applied change
  int8_t holdTimer = 0;    // state 2: applications before returning to 0
  uint32_t word = 0;
  uint32_t auxWordA = 0;
  uint32_t auxWordB = 0;
  uint32_t enableWord = 1;
  ElementSetEntry* entries = nullptr;
  Matrix4* entryMatrices = nullptr;
  Vector4* entryVectors = nullptr;
  uint16_t* entryFlags = nullptr;
};

// Copies every field of an entry, its three references included.
void CopyElementSetEntry(ElementSetEntry* dst, const ElementSetEntry* src);
// The entries' deleting destructor: with bit 1 of flags, every entry of the
// array (`count` of them, the array's count) from the last to the first,
// and with bit 0 the array freed (kind 2); otherwise the single entry, freed
// with kind 1 when bit 0 is set. Answers the array.
ElementSetEntry* DeleteElementSetEntries(ElementSetEntry* entries, int32_t count, uint32_t flags);

// Removes the entries whose flag has kEntryRemoved, keeping the parallel
// arrays in step (the kept vectors and flags move down; matrices are not
// copied). When the new arrays cannot be had the record keeps its old ones.
void CompactElementSet(ElementSetRecord* record);
// `CreateElementSetRecord`: kind 0 makes a record on heap 12; any other
// kind makes nothing. Null when the allocation fails.
ElementSetRecord* CreateElementSetRecord(int32_t kind);
