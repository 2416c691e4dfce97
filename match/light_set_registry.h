// The light-set registry: per light id of the stage's light source table a
// pair of colour-model light tasks ('CMOL') and one light task ('LIGX'), a
// special light set under the id 10010, a pool of further task pairs and
// ten render-target slots. Lookups by id and by index take its lock (a
// critical section of spin count 1024); everything else runs on the game
// thread. Its frame update copies each 'CMOL' task's results into the
// entry's 'LIGX' task.
#pragma once

#include <cstdint>

#include "base/relaxed_atomic.h"
#include "engine/core/handlers.h"
#include "engine/core/mutex_record.h"
#include "engine/core/task_list.h"
#include "engine/math/math_types.h"
#include "match/fighter/keyed_tables.h"
#include "match/stage/task_cmol.h"
#include "render/resources/handle_table.h"

class TaskLIGX;

inline constexpr uint32_t kLightSetTargetSlots = 10;
inline constexpr int32_t kSpecialLightSetId = 10010;
inline constexpr uint32_t kLightSetIdLimit = 160;
inline constexpr HandlerGroup kLightSetRegistryGroup = 21;
inline constexpr uint32_t kCmolChannels = 16;

// An item of a light list: 16 bytes that start with the light's 16-bit id.
struct LightSourceItem {
  uint16_t lightId;
  uint16_t spare;
  uint32_t words[3];
};
// A light list: an array block of items and their count, and the loaded
// data block the items were read from when it came from a file (kept with
// the list and freed with it) with that block prepared as a bank of tracks.
struct LightList {
  LightSourceItem* items = nullptr;
  uint32_t count = 0;
  uint8_t* block = nullptr;
  uint32_t blockSize = 0;
  MotionBank bank;  // empty unless the block is a bank
};

// The stage's light source table: its first two words are the two owned
// light lists. It is also the data collection the light sets' 'CMOL' tasks
// find their tracks in: bank slot k is list k's bank (set with
// SetLightSourceList).
struct LightSourceTable {
  LightList* lists[2] = {};
  uint32_t word = 0;
  MotionTable collection;
};
LightSourceTable* ConstructLightSourceTable(void* memory, uint32_t word);
// Stores list (or null) as light list `slot` (0 or 1) and its bank in the
// collection's slot; the list held before is the caller's.
void SetLightSourceList(LightSourceTable* table, uint32_t slot, LightList* list);
uint32_t LightSourceCount(const LightSourceTable* table);
// Item `index` over both lists in order (null past them).
const LightSourceItem* LightSourceItemAt(const LightSourceTable* table, uint32_t index);
// A light list of `count` cleared items (array blocks of the current heap);
// null without room.
LightList* NewLightList(uint32_t count);
// Frees a light list, its items and its block (nothing for null).
void FreeLightList(LightList* list);
// The light list of a loaded block of light tracks (a motion bank): one item
// per entry, whose light id is the entry key's id; the list keeps the block.
// Null (the block left to the caller) without room for the list.
LightList* LightListFromBlock(uint8_t* block, uint32_t size);

// The keyframed channel tasks ('CMOL') the registry drives (match/stage/
// task_cmol.h); `SetCmolChannel` is the registry's name of their channel
// binding.
inline void SetCmolChannel(TaskCMOL* task, uint32_t channel, int32_t id, int32_t value, int32_t code,
                           int32_t flags) {
  ResetCmolChannel(task, channel, uint32_t(id), uint32_t(value), uint32_t(code), uint16_t(flags));
}

class LightSetRegistry final : public FrameHandler, public TaskBase {
 public:
  LightSetRegistry();            // ConstructLightSetRegistry
  ~LightSetRegistry() override;  // DestroyLightSetRegistry
  void Run() override;           // UpdateLightSets

  MutexRecord lock;
  LightSourceTable* sourceTable = nullptr;
  TaskCMOL** cmolTasksA = nullptr;
  TaskCMOL** cmolTasksB = nullptr;
  TaskLIGX** ligxTasks = nullptr;
  int32_t* entryIds = nullptr;
  int32_t* poolIndices = nullptr;
  int32_t entryCount = 0;
  uint32_t updateScratch = 0;
  TaskCMOL** poolSources = nullptr;
  TaskLIGX** poolTargets = nullptr;
  int32_t poolCount = 0;
  int32_t targetWords[kLightSetTargetSlots];
  uint32_t targetWidths[kLightSetTargetSlots] = {};
  uint32_t targetHeights[kLightSetTargetSlots] = {};
  HandleRef targetHandles[kLightSetTargetSlots] = {};
  TaskCMOL* specialCmol = nullptr;
  TaskLIGX* specialLigx = nullptr;
  // The game thread writes it; the front end's ring drawing reads it on the
  // job workers.
  RelaxedAtomic<uint32_t> specialActive{0};
  uint32_t updateEnabled = 1;
  uint32_t updateEnabledB = 1;
  uint32_t built = 0;
  float intensity;
  // The light host's data waiting for the next frame update (under the lock).
  LightList* pendingSpecialList = nullptr;
};

// Null until the boot creates it.
extern LightSetRegistry* gLightSetRegistry;
void CreateLightSetRegistry();
void DestroyLightSetRegistry();
LightSetRegistry* DeleteLightSetRegistry(LightSetRegistry* registry, uint32_t flags);

void ClearLightSetEntries(LightSetRegistry* registry);
void ReleaseSpecialLightSet(LightSetRegistry* registry);
void ReleaseTargetPool(LightSetRegistry* registry);

// Under the lock: the first index with the id, or -1.
int32_t FindLightSetIndex(LightSetRegistry* registry, int32_t id);
// Under the lock: the special set's task for 10010 while it is active;
// null outside the entries; the entry's pool target when it has one.
TaskLIGX* GetLightSetLigx(LightSetRegistry* registry, int32_t index);
void SetCmolUpdatesEnabled(LightSetRegistry* registry, uint32_t value);
void SetLigxUpdatesEnabled(LightSetRegistry* registry, uint32_t value);
void SetTargetWord(LightSetRegistry* registry, uint32_t slot, int32_t value);
int32_t GetTargetWord(const LightSetRegistry* registry, uint32_t slot);
// Slot i's handle, its width and height into the outputs given (null
// handle and 0 for a slot out of range or no registry).
HandleRef GetTargetSlot(const LightSetRegistry* registry, uint32_t slot, int32_t* widthOut,
                        int32_t* heightOut);
// Builds the entries from the source table with `list` as its first list
// (the registry owns the list from then on). At most 160 ids are kept.
void BuildLightSets(LightSetRegistry* registry, LightList* list);
// The stage's and the presented block's names of the registry ('CMOL'
// object, key registry). CmolBuild: the registry takes the unpacked
// records (an array block; a bank of light tracks) and rebuilds its
// entries from them under its lock: the entries held before are cleared,
// then one light set per run of equal 16-bit ids (BuildLightSets over the
// block's light list). Records that are no bank give no entries; the block
// is kept (or freed) either way. LockedPoolReset clears the entries (and
// frees the records), SetCmolUpdatesEnabled switches the registry's and its 'CMOL'
// tasks' updates, SetLigxUpdatesEnabled its 'LIGX' tasks' updates. Nothing
// without a registry.
void CmolBuild(LightSetRegistry* registry, uint8_t* records, uint32_t size);
void LockedPoolReset(LightSetRegistry* registry);
void CreateSpecialLightSet(LightSetRegistry* registry, LightList* list);
void SetSpecialLightSetActive(LightSetRegistry* registry, uint32_t flag);
void ConfigureCmolChannels(TaskCMOL* task, int32_t id, int32_t value);
void CopyCmolToLigx(TaskLIGX* ligx, const TaskCMOL* cmol, uint32_t controlWord);
void UpdateLightSets(LightSetRegistry* registry);

// The front end's boot-created light host (`LigxHost`) is this registry's
// special light set: take-data builds the set over the host's data block
// (a set held before is released first), set-active and release are
// SetSpecialLightSetActive and ReleaseSpecialLightSet, the busy word is the
// lock's held word and operation 1 the frame update. The data arrives on the
// file-delivery thread while the set's tasks run on the game thread, so the
// hand-over (take-data, then set-active with 1) is queued under the lock and
// done by the next frame update; a release or a switch-off drops a queued
// hand-over.
inline LightSetRegistry*& gLigxHost = gLightSetRegistry;
void LigxHostHandOver(LightSetRegistry* registry, uint8_t* block, uint32_t size);
void LigxHostSetActive(LightSetRegistry* registry, uint32_t flag);
void LigxHostRelease(LightSetRegistry* registry);
uint32_t LigxHostBusy(const LightSetRegistry* registry);
void LigxHostKick(LightSetRegistry* registry);

// The names the ring, rope, stage layout and spot code read the registry
// by (the boot registry of draw materials is this registry): the index of
// a light id, the entry's light task (its parameters are the render-state
// block a drawing hands to its thread, bit 0 of its change flags the
// entry's mark), and the registry's flag word, which is whether the special
// light set is in use (0 without a registry).
inline LightSetRegistry*& gBootRegistry = gLightSetRegistry;
inline int32_t LockedListIndexOf(LightSetRegistry* registry, uint32_t id) {
  return FindLightSetIndex(registry, int32_t(id));
}
inline uint32_t RegistryFlagCheck(const LightSetRegistry* registry) {
  return registry != nullptr ? registry->specialActive.load() : 0u;
}
