/*
 * Keeps one set of light tasks per light id found in a stage's records and copies the tasks'
 * values into the LIGX tasks every update. CmolBuild parses a block into a LightList, clears the
 * old entries and lets BuildLightSets make parallel arrays with one element per id.
 * UpdateLightSets, run as a frame handler, takes over a queued special set, visits the tasks and
 * then copies CMOL values to LIGX. The host functions queue, switch and release that special set,
 * which lives in slot 1 of the source table while the stage's list lives in slot 0. Builds and
 * hand-overs can come from other threads, so they and the update hold the registry's lock.
 */
#include "match/light_set_registry.h"

#include <cmath>
#include <cstring>
#include <new>

#include "engine/boot/boot_data.h"
#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/foundation/heap_new.h"
#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "match/contacts/task_ligx.h"
#include "match/fighter/keyed_tables.h"

LightSetRegistry* gLightSetRegistry = nullptr;

namespace {

// Entries with this id lose bit 0 of their LIGX task's `changeFlags` when the target pool is
// released.
constexpr int32_t kPoolIdWithFlag = 10;
// The pool's first target's turned key vector: (constant A, 0, 0, 1) turned
// by the angles (0, constant B, 0).
constexpr float kPoolVectorA = 1.0f;
constexpr float kPoolAngleB = 0.0f;

// Holds the registry's lock for the enclosing block, so early returns release it too. The
// constructor dereferences `r`, which is why callers test for null first.
class LockScope {
 public:
  explicit LockScope(LightSetRegistry* r) : r_(r) { MutexLock(&r_->lock); }
  ~LockScope() { MutexUnlock(&r_->lock); }

 private:
  LightSetRegistry* r_;
};

template <typename T>
T* NewArray(uint32_t count) {
  // The block is only cast and no constructor runs, so callers must write the elements before
  // reading them.
  return static_cast<T*>(NewArrayBlock(count >= 0x40000000u ? 0xFFFFFFFFu : count * uint32_t(sizeof(T))));
}

void FreeArray(void* block) { HeapFree(block, kAllocArray); }

// Puts the slots back to the values the getters also give for a slot out of range: word -1, null
// handle, sizes 0.
void ResetTargetSlots(LightSetRegistry* r) {
  for (uint32_t k = 0; k < kLightSetTargetSlots; ++k) {
    r->targetWords[k] = -1;
    // A null handle names no renderer object: both sizes 0.
    r->targetHandles[k] = HandleRef{0, nullptr};
    r->targetWidths[k] = r->targetHeights[k] = 0;
  }
}

void DeleteCmol(TaskCMOL*& task) { DeleteHeapObjectAndClear(task); }

void DeleteLigx(TaskLIGX*& task) {
  if (task != nullptr) DestroyTaskLIGX(task, 1);
  task = nullptr;
}

// A task of the registry finds its tracks in the source table's lists.
TaskCMOL* NewCmol(const LightSourceTable* table) {
  TaskCMOL* task = NewHeapObject<TaskCMOL>();
  // The task keeps a pointer into the table, so the table has to outlive its tasks.
  if (task != nullptr) task->collection = &table->collection;
  return task;
}

TaskLIGX* NewLigx() { return NewHeapObject<TaskLIGX>(); }

// Multiplies in place and leaves w alone. It relies on CopyCmolToLigx having rewritten
// `registryMain` just before; otherwise the factor would be applied on top of the last one.
void ScaleMain(TaskLIGX* ligx, float intensity) {
  for (Vector4& v : ligx->registryMain) {
    v.x *= intensity;
    v.y *= intensity;
    v.z *= intensity;
  }
}

void DropPendingSpecialSet(LightSetRegistry* r) {
  FreeLightList(r->pendingSpecialList);
  r->pendingSpecialList = nullptr;
}

// The light host's queued hand-over, on the game thread under the lock: the
// special set is built over the data and switched on.
void TakePendingSpecialSet(LightSetRegistry* r) {
  LightList* list = r->pendingSpecialList;
  if (list == nullptr) return;
  // The list changes owner here: the queue lets go of it before slot 1 of the source table takes
  // it, so it is not freed twice.
  r->pendingSpecialList = nullptr;
  // The old set has to go first, because CreateSpecialLightSet overwrites the task pointers and
  // the slot without freeing what they held.
  ReleaseSpecialLightSet(r);
  CreateSpecialLightSet(r, list);
  // A registry without its source table keeps nothing.
  if (r->sourceTable == nullptr) FreeLightList(list);
  // Comes after the creation because it binds the channels of the new `specialCmol`.
  SetSpecialLightSetActive(r, 1);
}

uint32_t CountedIds(const LightSetRegistry* r) { return r->built != 0 ? uint32_t(r->entryCount) : 0u; }

}  // namespace

LightSourceTable* ConstructLightSourceTable(void* memory, uint32_t word) {
  auto* table = new (memory) LightSourceTable();
  table->word = word;
  return table;
}

// Stores the list without freeing the one it replaces; that is the caller's job. The bank pointer
// points into the list itself and stays null for an empty bank, so both are set together.
void SetLightSourceList(LightSourceTable* t, uint32_t slot, LightList* list) {
  if (t == nullptr || slot >= 2) return;
  t->lists[slot] = list;
  t->collection.banks[slot] = list != nullptr && list->bank.motionCount != 0 ? &list->bank : nullptr;
}

uint32_t LightSourceCount(const LightSourceTable* t) {
  if (t == nullptr) return 0;
  uint32_t n = 0;
  for (const LightList* list : t->lists)
    if (list != nullptr) n += list->count;
  return n;
}

// Treats the two lists as one run of items. With 3 items in the first and 5 in the second, index 4
// becomes 4 - 3 = 1, the second list's item 1, and index 8 gives null.
const LightSourceItem* LightSourceItemAt(const LightSourceTable* t, uint32_t index) {
  if (t == nullptr) return nullptr;
  for (const LightList* list : t->lists) {
    if (list == nullptr) continue;
    if (index < list->count) return list->items != nullptr ? &list->items[index] : nullptr;
    index -= list->count;
  }
  return nullptr;
}

// Frees the raw record block along with the items, so a list that holds a block owns it.
void FreeLightList(LightList* list) {
  if (list == nullptr) return;
  FreeArray(list->items);
  FreeArray(list->block);
  HeapFree(list, kAllocArray);
}

// Gives a list of `count` cleared items, or null when either allocation fails. The list itself is
// placed in an array block, hence kAllocArray when it is freed. A count of 0 is valid and leaves
// `items` null.
LightList* NewLightList(uint32_t count) {
  void* memory = NewArrayBlock(sizeof(LightList));
  if (memory == nullptr) return nullptr;
  auto* list = new (memory) LightList();
  if (count == 0) return list;
  list->items = NewArray<LightSourceItem>(count);
  if (list->items == nullptr) {
    HeapFree(list, kAllocArray);
    return nullptr;
  }
  for (uint32_t k = 0; k < count; ++k) list->items[k] = LightSourceItem{};
  // Set only once the items exist and are filled, so the count never covers unwritten items.
  list->count = count;
  return list;
}

// Turns a record block into a list with one item per bank entry. The list owns the block on
// success; on null the block still belongs to the caller, who must free it.
LightList* LightListFromBlock(uint8_t* block, uint32_t size) {
  MotionBank bank;
  // Records that are no bank leave the list empty (FillSkmySbmyRecord says why).
  const bool read = block != nullptr && FillSkmySbmyRecord(&bank, ByteView(block, size));
  // Without room for the items the list keeps the block alone.
  LightList* list = NewLightList(read ? bank.motionCount : 0);
  if (list == nullptr && read) list = NewLightList(0);
  if (list == nullptr) return nullptr;
  for (uint32_t k = 0; k < list->count; ++k) {
    const MotionEntryRef entry{&bank, int32_t(k)};
    // The light id is the upper half of the entry's 32-bit key: key 0x000A0003 gives id 10.
    list->items[k] =
        LightSourceItem{uint16_t(MotionEntryKey(entry) >> 16),
                        0,
                        {MotionEntryStreamOffset(entry), uint32_t(MotionEntryFrameCount(entry)), 0}};
  }
  list->block = block;
  list->blockSize = size;
  // The bank is kept only when the items match it. In the fallback without items the counts
  // differ, so the list's bank stays as constructed.
  if (read && list->count == bank.motionCount) list->bank = bank;
  return list;
}

LightSetRegistry::LightSetRegistry()
    : FrameHandler(kLightSetRegistryGroup, 1), TaskBase(0), intensity(boot_data::kUnitHigh) {
  MutexInit(&lock);
  // When this allocation fails the registry exists without a table, and the functions that build
  // sets test for that.
  void* memory = NewObjectBlock(sizeof(LightSourceTable));
  sourceTable = memory != nullptr ? ConstructLightSourceTable(memory, 0) : nullptr;
  ResetTargetSlots(this);
}

LightSetRegistry::~LightSetRegistry() {
  FreeLightList(pendingSpecialList);
  pendingSpecialList = nullptr;
  // The entries, the special set and the pool go before the source table, because tasks made by
  // NewCmol point into it. By the time ReleaseTargetPool runs, `entryCount` is 0, so it only has
  // the pool itself to take down.
  ClearLightSetEntries(this);
  ReleaseSpecialLightSet(this);
  ReleaseTargetPool(this);
  if (sourceTable != nullptr) HeapFree(sourceTable, kAllocObject);
  sourceTable = nullptr;
  MutexRelease(&lock);
  if (gLightSetRegistry == this) gLightSetRegistry = nullptr;
}

void LightSetRegistry::Run() { UpdateLightSets(this); }

void CreateLightSetRegistry() {
  CreateHeapSingleton(gLightSetRegistry, [](void* memory) { return new (memory) LightSetRegistry(); });
}

void DestroyLightSetRegistry() { DestroyHeapSingleton(gLightSetRegistry, &DeleteLightSetRegistry); }

LightSetRegistry* DeleteLightSetRegistry(LightSetRegistry* r, uint32_t flags) {
  return DeleteHeapObject(r, flags);
}

// Frees the stage's list and its entries and leaves the special set and the target pool alone. It
// takes no lock itself: CmolBuild and LockedPoolReset call it with the lock held.
void ClearLightSetEntries(LightSetRegistry* r) {
  if (r == nullptr) return;
  if (r->sourceTable != nullptr) {
    FreeLightList(r->sourceTable->lists[0]);
    SetLightSourceList(r->sourceTable, 0, nullptr);
  }
  for (int32_t k = 0; k < r->entryCount; ++k) {
    if (r->cmolTasksA != nullptr) DeleteCmol(r->cmolTasksA[k]);
    if (r->cmolTasksB != nullptr) DeleteCmol(r->cmolTasksB[k]);
    if (r->ligxTasks != nullptr) DeleteLigx(r->ligxTasks[k]);
  }
  FreeArray(r->cmolTasksA);
  FreeArray(r->cmolTasksB);
  FreeArray(r->ligxTasks);
  FreeArray(r->entryIds);
  FreeArray(r->poolIndices);
  r->cmolTasksA = r->cmolTasksB = nullptr;
  r->ligxTasks = nullptr;
  r->entryIds = r->poolIndices = nullptr;
  // The count goes to 0 with the arrays, so later loops over the entries do not touch the null
  // pointers.
  r->entryCount = 0;
  r->built = 0;
}

// Leaves `specialActive` as it is. An update with the flag still on then passes null tasks to
// CopyCmolToLigx, which ignores them.
void ReleaseSpecialLightSet(LightSetRegistry* r) {
  if (r == nullptr) return;
  if (r->sourceTable != nullptr) {
    FreeLightList(r->sourceTable->lists[1]);
    SetLightSourceList(r->sourceTable, 1, nullptr);
  }
  DeleteCmol(r->specialCmol);
  DeleteLigx(r->specialLigx);
}

// Removes the pool and sends its entries back to their own LIGX tasks: a `poolIndices` value of -1
// is what makes GetLightSetLigx return `ligxTasks[k]`.
void ReleaseTargetPool(LightSetRegistry* r) {
  if (r == nullptr) return;
  for (int32_t k = 0; k < r->entryCount; ++k) {
    if (r->entryIds != nullptr && r->entryIds[k] == kPoolIdWithFlag && r->ligxTasks != nullptr &&
        r->ligxTasks[k] != nullptr)
      r->ligxTasks[k]->changeFlags &= ~1u;
  }
  for (int32_t j = 0; j < r->poolCount; ++j) {
    if (r->poolSources != nullptr) DeleteCmol(r->poolSources[j]);
    if (r->poolTargets != nullptr) DeleteLigx(r->poolTargets[j]);
  }
  for (int32_t k = 0; k < r->entryCount; ++k)
    if (r->poolIndices != nullptr) r->poolIndices[k] = -1;
  FreeArray(r->poolSources);
  FreeArray(r->poolTargets);
  r->poolSources = nullptr;
  r->poolTargets = nullptr;
  r->poolCount = 0;
  ResetTargetSlots(r);
}

// Gives the first entry with this id, or -1. The lock is dropped on return, so the index holds
// only until the entries are next cleared or rebuilt.
int32_t FindLightSetIndex(LightSetRegistry* r, int32_t id) {
  if (r == nullptr) return -1;
  LockScope scope(r);
  for (int32_t k = 0; k < r->entryCount; ++k)
    if (r->entryIds[k] == id) return k;
  return -1;
}

TaskLIGX* GetLightSetLigx(LightSetRegistry* r, int32_t k) {
  if (r == nullptr) return nullptr;
  LockScope scope(r);
  // Tested before the range check, so while the special set is active this value selects it even
  // if it is also a valid entry index.
  if (r->specialActive != 0 && k == kSpecialLightSetId) return r->specialLigx;
  if (k < 0 || k >= r->entryCount) return nullptr;
  const int32_t pool = r->poolIndices[k];
  if (pool == -1) return r->ligxTasks[k];
  // A pool index past the pool names no task.
  return pool >= 0 && pool < r->poolCount ? r->poolTargets[pool] : nullptr;
}

// Does nothing before a build. It reaches the A and B tasks of the present entries, not the
// special set's task or the pool's sources.
void SetCmolUpdatesEnabled(LightSetRegistry* r, uint32_t v) {
  if (r == nullptr || r->built == 0) return;
  r->enabled = v;
  for (int32_t k = 0; k < r->entryCount; ++k) {
    if (r->cmolTasksA[k] != nullptr) r->cmolTasksA[k]->enabled = v;
    if (r->cmolTasksB[k] != nullptr) r->cmolTasksB[k]->enabled = v;
  }
}

void SetLigxUpdatesEnabled(LightSetRegistry* r, uint32_t v) {
  if (r == nullptr || r->built == 0) return;
  // The cast picks the `enabled` of the frame handler base.
  for (int32_t k = 0; k < r->entryCount; ++k)
    if (r->ligxTasks[k] != nullptr) static_cast<FrameHandler*>(r->ligxTasks[k])->enabled = v;
}

void SetTargetWord(LightSetRegistry* r, uint32_t slot, int32_t value) {
  if (r != nullptr && slot < kLightSetTargetSlots) r->targetWords[slot] = value;
}

int32_t GetTargetWord(const LightSetRegistry* r, uint32_t slot) {
  return r != nullptr && slot < kLightSetTargetSlots ? r->targetWords[slot] : -1;
}

// The size pointers are optional. When given they are always written, with 0 for a null registry
// or a slot out of range.
HandleRef GetTargetSlot(const LightSetRegistry* r, uint32_t slot, int32_t* widthOut, int32_t* heightOut) {
  const bool held = r != nullptr && slot < kLightSetTargetSlots;
  if (widthOut != nullptr) *widthOut = held ? int32_t(r->targetWidths[slot]) : 0;
  if (heightOut != nullptr) *heightOut = held ? int32_t(r->targetHeights[slot]) : 0;
  return held ? r->targetHandles[slot] : HandleRef{0, nullptr};
}

// Binds every channel to the same id and value; only the bind code differs from channel to
// channel.
void ConfigureCmolChannels(TaskCMOL* task, int32_t id, int32_t value) {
  for (uint32_t k = 0; k < kCmolChannels; ++k)
    SetCmolChannel(task, k, id, value, int32_t(kCmolBindCodes[k]), 0);
}

// Makes one entry per run of equal light ids in `list`. It overwrites the entry arrays, so
// CmolBuild clears the old ones first.
void BuildLightSets(LightSetRegistry* r, LightList* list) {
  if (r == nullptr || r->sourceTable == nullptr) return;
  r->updateEnabled = 1;
  LightSourceTable* table = r->sourceTable;
  SetLightSourceList(table, 0, list);
  LightList* second = table->lists[1];
  // The special list is taken out for the count, so its ids get no entries. Writing `lists`
  // directly leaves the slot's bank pointer in place, which SetLightSourceList would have cleared.
  table->lists[1] = nullptr;
  int32_t ids[kLightSetIdLimit];
  uint32_t n = 0;
  int32_t last = 0;  // a leading id 0 is dropped too
  const uint32_t count = LightSourceCount(table);
  for (uint32_t i = 0; i < count; ++i) {
    const LightSourceItem* item = LightSourceItemAt(table, i);
    // Only neighbouring repeats are dropped. Ids 0, 5, 5, 7, 5 give entries 5, 7, 5, and
    // FindLightSetIndex then finds the first 5.
    if (item == nullptr || int32_t(item->lightId) == last) continue;
    last = item->lightId;
    // The id list holds 160 ids: further ones are left out, and said so.
    if (n == kLightSetIdLimit) {
      EngineLog().warn("light sets: more than {} light ids; the rest have no light set", kLightSetIdLimit);
      break;
    }
    ids[n++] = item->lightId;
  }
  table->lists[1] = second;
  if (n != 0) {
    r->cmolTasksA = NewArray<TaskCMOL*>(n);
    r->cmolTasksB = NewArray<TaskCMOL*>(n);
    r->ligxTasks = NewArray<TaskLIGX*>(n);
    r->entryIds = NewArray<int32_t>(n);
    r->poolIndices = NewArray<int32_t>(n);
    if (r->cmolTasksA == nullptr || r->cmolTasksB == nullptr || r->ligxTasks == nullptr ||
        r->entryIds == nullptr || r->poolIndices == nullptr) {
      // Arrays that could not all be had give no entries (instead of zero-
      // filled or missing arrays read later).
      EngineLog().error(LOGLINE_LIGHT_SETS_NO_ROOM " for {} entries", n);
      ClearLightSetEntries(r);
      SetLightSourceList(table, 0, list);
      r->built = 1;
      return;
    }
    for (uint32_t k = 0; k < n; ++k) {
      r->cmolTasksA[k] = NewCmol(table);
      r->cmolTasksB[k] = NewCmol(table);
      r->ligxTasks[k] = NewLigx();
      r->entryIds[k] = ids[k];
      r->poolIndices[k] = -1;
      // Only the A task is bound to the id here; the B task is created without a binding.
      if (r->cmolTasksA[k] != nullptr) ConfigureCmolChannels(r->cmolTasksA[k], ids[k], 0);
      if (r->ligxTasks[k] != nullptr) r->ligxTasks[k]->controlWord = 1;
    }
    // Set after the loop, so the count covers only entries whose five elements are written.
    r->entryCount = int32_t(n);
  }
  // Also set when no ids were found: the registry then counts as built with 0 entries.
  r->built = 1;
}

// Takes over `records` whatever the registry's state: with no registry or no list the block is
// freed here, otherwise the list carries it. The parsing happens before the lock is taken, which
// keeps the game thread's wait short.
void CmolBuild(LightSetRegistry* r, uint8_t* records, uint32_t size) {
  if (r == nullptr) {
    if (records != nullptr) FreeArray(records);
    return;
  }
  LightList* list = LightListFromBlock(records, size);
  if (list == nullptr) {
    // No room to keep it.
    if (records != nullptr) FreeArray(records);
    EngineLog().error(LOGLINE_LIGHT_SETS_NO_ROOM " for the list of {} bytes of records", size);
    return;
  }
  // The records arrive with the stage on the file-delivery thread while the
  // frame update walks the entries on the game thread.
  LockScope scope(r);
  ClearLightSetEntries(r);
  if (r->sourceTable == nullptr) {
    // Frees the records too, since the list owns them by now.
    FreeLightList(list);
    return;
  }
  BuildLightSets(r, list);
  EngineLog().debug(LOGLINE_LIGHT_SETS_BUILT({}, {}), CountedIds(r), list->count);
}

// Despite the name, this clears the stage's entries and does not release the target pool.
void LockedPoolReset(LightSetRegistry* r) {
  if (r == nullptr) return;
  LockScope scope(r);
  ClearLightSetEntries(r);
}

// Without a source table the list is not taken and stays the caller's to free. An old special set
// must be released before the call.
void CreateSpecialLightSet(LightSetRegistry* r, LightList* list) {
  if (r == nullptr || r->sourceTable == nullptr) return;
  SetLightSourceList(r->sourceTable, 1, list);
  r->specialCmol = NewCmol(r->sourceTable);
  r->specialLigx = NewLigx();
  if (r->specialLigx != nullptr) {
    r->specialLigx->changeFlags |= 1u;
    r->specialLigx->controlWord = 1;
  }
}

void SetSpecialLightSetActive(LightSetRegistry* r, uint32_t flag) {
  if (r == nullptr) return;
  r->specialActive = flag;
  // Switching off binds the channels to id 0 instead of deleting the task, so the set can be
  // switched on again.
  if (r->specialCmol != nullptr) ConfigureCmolChannels(r->specialCmol, flag != 0 ? kSpecialLightSetId : 0, 0);
}

void CopyCmolToLigx(TaskLIGX* ligx, const TaskCMOL* cmol, uint32_t controlWord) {
  if (ligx == nullptr || cmol == nullptr) return;
  // The current values of every channel, the forward vectors of channels 2
  // to 15, the positions of channels 6 to 15 and the four switch words.
  ligx->registryMain[0] = cmol->values[0].current;
  ligx->registryMain[1] = cmol->values[1].current;
  // Channels 2 to 5 land here. Their forward vectors go into both rows of `registryFourVectors`,
  // so index 3 of each row comes from channel 5.
  for (uint32_t i = 0; i < 4; ++i) ligx->registryChannels[i] = cmol->values[2 + i].current;
  for (uint32_t i = 0; i < 4; ++i)
    ligx->registryFourVectors[0][i] = ligx->registryFourVectors[1][i] = cmol->forward[2 + i];
  std::memcpy(ligx->registryFourWords, cmol->switches, sizeof cmol->switches);
  // Channels 6 to 15: i = 0 reads channel 6 and i = 9 reads channel 15.
  for (uint32_t i = 0; i < 10; ++i) {
    ligx->registryTenVectorsA[i] = cmol->forward[6 + i];
    ligx->registryTenVectorsB[i] = cmol->currentPosition[6 + i];
    ligx->registryFurtherChannels[i] = cmol->values[6 + i].current;
  }
  ligx->controlWord = controlWord;
}

void UpdateLightSets(LightSetRegistry* r) {
  if (r == nullptr) return;
  // The stage's build (CmolBuild) and the light host's hand-over may come
  // from another thread.
  LockScope scope(r);
  // Done before the early return below, because a hand-over can switch the special set on when no
  // stage set is built.
  TakePendingSpecialSet(r);
  if (r->built == 0 && r->specialActive == 0) return;
  VisitActiveTasks(r);
  // The special set is copied whether or not a stage is built, and `updateEnabled` does not hold
  // it back.
  if (r->specialActive != 0) CopyCmolToLigx(r->specialLigx, r->specialCmol, r->updateEnabledB);
  if (r->built == 0) return;
  if (r->updateEnabled != 0) {
    for (int32_t k = 0; k < r->entryCount; ++k) {
      TaskLIGX* ligx = r->ligxTasks[k];
      CopyCmolToLigx(ligx, r->cmolTasksA[k], r->updateEnabledB);
      // Intensity applies to the entries' own tasks, not to the pool's targets or the special set.
      // At kUnitHigh the multiplication is skipped.
      if (ligx != nullptr && !(r->intensity == boot_data::kUnitHigh)) ScaleMain(ligx, r->intensity);
    }
    for (int32_t j = 0; j < r->poolCount; ++j) {
      CopyCmolToLigx(r->poolTargets[j], r->poolSources[j], r->updateEnabledB);
      // Has to follow the copy, which has just written channel 5's forward vector to index 3 of
      // both rows; this replaces it. With kPoolAngleB at 0 the rotation changes nothing and the
      // vector stays (1, 0, 0, 1).
      if (j == 0 && r->poolTargets[0] != nullptr) {
        Matrix4 rotation;
        const Vector4 angles{boot_data::kUnitLow, kPoolAngleB, boot_data::kUnitLow, boot_data::kUnitHigh};
        MatrixFromAngles(&rotation, angles);
        Vector4 v{kPoolVectorA, boot_data::kUnitLow, boot_data::kUnitLow, boot_data::kUnitHigh};
        TransformVectorByTranspose(&v, rotation);
        r->poolTargets[0]->registryFourVectors[0][3] = v;
        r->poolTargets[0]->registryFourVectors[1][3] = v;
      }
    }
  }
  r->updateScratch = 0;
}

// Only queues the data; the next UpdateLightSets builds the set from it. The block is taken over
// in every case except a null registry.
void LigxHostHandOver(LightSetRegistry* r, uint8_t* block, uint32_t size) {
  if (r == nullptr) return;
  LightList* list = LightListFromBlock(block, size);
  if (list == nullptr) {
    // No room to keep it.
    FreeArray(block);
    return;
  }
  LockScope scope(r);
  // A list still waiting from an earlier hand-over is replaced, so the latest one wins.
  FreeLightList(r->pendingSpecialList);
  r->pendingSpecialList = list;
}

void LigxHostSetActive(LightSetRegistry* r, uint32_t flag) {
  if (r == nullptr) return;
  LockScope scope(r);
  // A list left in the queue would switch the set on again at the next update, so switching off
  // discards it.
  if (flag == 0) DropPendingSpecialSet(r);
  SetSpecialLightSetActive(r, flag);
}

void LigxHostRelease(LightSetRegistry* r) {
  if (r == nullptr) return;
  LockScope scope(r);
  DropPendingSpecialSet(r);
  ReleaseSpecialLightSet(r);
}

// Reads the lock's state without taking it, so the answer may be out of date as soon as it
// returns.
uint32_t LigxHostBusy(const LightSetRegistry* r) { return r != nullptr ? r->lock.held.load() : 0; }

// Runs the update at once on the calling thread, which waits for the lock if another thread holds
// it.
void LigxHostKick(LightSetRegistry* r) {
  if (r != nullptr) r->Run();
}
