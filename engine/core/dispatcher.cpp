/*
 * Holds the registrants of one frame in fixed-capacity pointer lists and calls them in a fixed
 * order: phase handlers, frame groups on the calling thread, job groups on the workers, then the
 * frame-end calls. Removing a frame or job handler only marks its entry, so a running group can go
 * on walking by index, and compaction closes the gaps once the groups are done. Removing a phase
 * handler compacts at once, and the phase walk allows for that. Teardown deletes registrants in
 * the order they joined while gEventDispatcher is still set, because the list-wide deletions and
 * the unregistering path reach the lists through that pointer.
 */
#include "engine/core/dispatcher.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/detail/dispatcher_internals.h"
#include "engine/core/engine_heap.h"
#include "engine/core/handlers.h"
#include "engine/core/heap_object.h"
#include "engine/core/job_worker.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_update_queue.h"

EventDispatcher* gEventDispatcher = nullptr;

namespace {

// Only a registrant that is a heap block of its own is deleted: one that
// is a member of another object (a layer's tween) is destroyed with its
// owner, and deleting it here as well would destroy it twice. Its entry is
// dropped all the same.
template <typename T>
bool OwnsItsBlock(T* registrant) {
  // The dynamic_cast to void* gives the start of the complete object, which is the address to ask
  // the heap about. A registrant that is a second base of its class sits some bytes into the
  // block, so its own address would not do.
  return HeapBlockAllocated(dynamic_cast<void*>(registrant)) != 0;
}

// The order registrants joined their lists, across every list: at the
// teardown the oldest go first, so that an owner (which registers in its
// base's constructor, before it makes its parts) deletes its parts itself
// instead of the teardown deleting them before it.
struct RegistrationOrder {
  std::mutex lock;
  std::unordered_map<const void*, uint64_t> stamps;
  uint64_t next = 1;
};

// The record is never deleted, so no static destructor can end it while a late registrant still
// joins a list.
RegistrationOrder& Registrations() {
  static RegistrationOrder* order = new RegistrationOrder();  // used up to the process's end
  return *order;
}

// An entry that joins again, or a new object at a reused address, overwrites the old stamp, so the
// latest registration counts. Removal leaves the stamp in the map.
void StampRegistration(const void* entry) {
  RegistrationOrder& order = Registrations();
  std::lock_guard<std::mutex> guard(order.lock);
  order.stamps[entry] = order.next++;
}

// An entry without a stamp gets the largest value and so sorts behind every stamped one.
uint64_t RegistrationStamp(const void* entry) {
  RegistrationOrder& order = Registrations();
  std::lock_guard<std::mutex> guard(order.lock);
  const auto found = order.stamps.find(entry);
  return found != order.stamps.end() ? found->second : ~uint64_t(0);
}

void ForgetRegistrations() {
  RegistrationOrder& order = Registrations();
  std::lock_guard<std::mutex> guard(order.lock);
  order.stamps.clear();
}

// Compares addresses only and never follows the entry, so it may be asked about an object that has
// already been deleted.
bool ListHolds(const GroupRecord* record, const void* entry) {
  if (record->begin == nullptr) return false;
  for (void** p = record->begin; p != record->writeEnd; ++p)
    if (*p == entry) return true;
  return false;
}

template <typename T>
void DeleteIfItsOwnBlock(T* registrant, T* (*deleteRegistrant)(T*, uint32_t)) {
  if (OwnsItsBlock(registrant)) deleteRegistrant(registrant, 1);
}

// The lists hold void*, so `kind` must name the very class whose pointer was stored. The cast back
// from void* does no adjustment, and a wrong kind would call the wrong deleting function on the
// object.
void DeleteRegistrant(void* entry, RegistrantKind kind) {
  switch (kind) {
    case RegistrantKind::kPhase:
      DeleteIfItsOwnBlock(static_cast<FramePhaseHandler*>(entry), &DeleteFramePhaseHandler);
      break;
    case RegistrantKind::kFrame:
      DeleteIfItsOwnBlock(static_cast<FrameHandler*>(entry), &DeleteFrameHandler);
      break;
    case RegistrantKind::kJob:
      DeleteIfItsOwnBlock(static_cast<JobHandler*>(entry), &DeleteJobHandler);
      break;
    case RegistrantKind::kSerial:
      DeleteIfItsOwnBlock(static_cast<SerialHandler*>(entry), &DeleteSerialHandler);
      break;
  }
}

uint32_t GroupCount(const GroupRecordArray& array) { return static_cast<uint32_t>(array.end - array.begin); }

// The limit is `end`, not `capacityEnd`: after an array is resized downwards, the records beyond
// the new count cannot be reached by group number. The negative test comes first because the cast
// would turn -1 into a huge index.
GroupRecord* GroupAt(GroupRecordArray& array, HandlerGroup group) {
  if (group < 0 || static_cast<uint32_t>(group) >= GroupCount(array)) return nullptr;
  return &array.begin[group];
}

// Frees a record's storage after emptying it.
void DestroyGroupRecord(GroupRecord* record, RegistrantKind kind) {
  if (record->begin == nullptr) return;
  ClearGroupRecord(record, true, kind);
  HeapFree(record->begin, kAllocArray);
  *record = GroupRecord{};
}

// Walks back from `capacityEnd` rather than `end`, since a record cut off by a smaller resize
// still owns its storage. With room for 31 groups and 10 in use, all 31 records are visited.
void DestroyGroupArray(GroupRecordArray* array, RegistrantKind kind) {
  if (array->begin == nullptr) return;
  GroupRecord* last = array->capacityEnd;
  while (last != array->begin) {
    --last;
    DestroyGroupRecord(last, kind);
  }
  HeapFree(array->begin, kAllocArray);
  *array = GroupRecordArray{};
}

// Finds the first match only. An entry that was added twice needs two removals.
bool Find(GroupRecord* record, void* entry, void*** position) {
  if (record->begin == nullptr) return false;
  for (void** p = record->begin; p != record->writeEnd; ++p) {
    if (*p == entry) {
      *position = p;
      return true;
    }
  }
  return false;
}

// Runs the live, enabled handlers of one group; the entries appended while
// it runs wait for the next frame.
template <typename Handler>
void RunGroup(GroupRecord* record) {
  if (record->begin == nullptr) return;
  // The count is taken once and the walk goes by index. With [A, B, C], if A removes B and adds D,
  // slot 1 now reads kRemovedEntry and is skipped, C still runs, and D in slot 3 lies past the
  // count of 3. Compaction later leaves [A, C, D].
  const size_t count = static_cast<size_t>(record->writeEnd - record->begin);
  for (size_t i = 0; i < count; ++i) {
    void* entry = record->begin[i];
    if (entry == kRemovedEntry || entry == nullptr) continue;
    auto* handler = static_cast<Handler*>(entry);
    // The flag is read just before the call, so a handler disabled by an earlier one in the same
    // group is skipped in this pass.
    if (handler->enabled.load(std::memory_order_relaxed) != 0) handler->Run();
  }
}

// Calls a phase operation on every live phase handler. A handler removed
// during the walk compacts the list at once, so the walk stops at the
// present end and never reaches an entry left behind by the compaction.
template <typename Call>
void ForEachPhaseHandler(EventDispatcher* d, Call call) {
  GroupRecord& list = d->phaseList;
  if (list.begin == nullptr) return;
  const size_t count = static_cast<size_t>(list.writeEnd - list.begin);
  // Both limits are needed: `count` keeps out handlers appended during the walk, and `writeEnd` is
  // read again on each step because a removal may have shortened the list.
  for (size_t i = 0; i < count && list.begin + i < list.writeEnd; ++i) {
    void* entry = list.begin[i];
    if (entry == kRemovedEntry || entry == nullptr) continue;
    call(static_cast<FramePhaseHandler*>(entry));
  }
}

}  // namespace

void ResizeWordVector(WordVector* vector, uint32_t count) {
  // Compares with the words in use, not with the capacity. A smaller or equal count keeps the
  // storage and only moves `writeEnd`.
  if (static_cast<size_t>(vector->writeEnd - vector->begin) < count) {
    if (vector->begin != nullptr) HeapFree(vector->begin, kAllocArray);
    *vector = WordVector{};
    // A count whose bytes do not fit 32 bits is no room.
    if (count > 0xFFFFFFFFu / sizeof(void*)) return;
    // The check above keeps this product within 32 bits: with 8-byte pointers, 536,870,912 words
    // would wrap to 0 bytes. The new words are not cleared here, so the caller must fill them
    // before reading them.
    auto* storage =
        static_cast<void**>(AllocHeapBlock(count * static_cast<uint32_t>(sizeof(void*)), kAllocArray));
    if (storage == nullptr) return;
    vector->begin = storage;
    vector->capacityEnd = storage + count;
  }
  vector->writeEnd = vector->begin + count;
}

EventDispatcher::EventDispatcher(uint32_t phaseCapacity)
    : phaseList{},
      serialList{},
      frameGroups{},
      jobGroups{},
      jobGroupObjects{},
      tracker{},
      frameGroupEnable(1),
      jobGroupEnable(1),
      serialCounter(1),
      frameGroupsRunning(0),
      jobGroupsRunning(0) {
  ReserveWordVector(&phaseList, phaseCapacity, RegistrantKind::kPhase);
  SequenceTrackerInit(&tracker);
  MutexInit(&lock);
  // Drops stamps left by an earlier dispatcher's registrants, whose addresses may be in use again.
  // The counter itself runs on, so stamps keep rising.
  ForgetRegistrations();
}

// DestroyEventDispatcher clears the lists just before it calls this, which leaves mainly the
// storage to free. Freeing the word vector does not delete the job-group objects in it;
// DeleteJobGroupObjects must have done that by then.
EventDispatcher::~EventDispatcher() {
  MutexRelease(&lock);
  SequenceTrackerTeardown(&tracker);
  if (jobGroupObjects.begin != nullptr) HeapFree(jobGroupObjects.begin, kAllocArray);
  jobGroupObjects = WordVector{};
  DestroyGroupArray(&jobGroups, RegistrantKind::kJob);
  DestroyGroupArray(&frameGroups, RegistrantKind::kFrame);
  DestroyGroupRecord(&serialList, RegistrantKind::kSerial);
  DestroyGroupRecord(&phaseList, RegistrantKind::kPhase);
}

EventDispatcher* CreateEventDispatcher(uint32_t phaseCapacity) {
  // An existing dispatcher is torn down first, together with its registrants, so there is one main
  // dispatcher at a time.
  DestroyEventDispatcher();
  CreateHeapSingleton(gEventDispatcher,
                      [phaseCapacity](void* memory) { return new (memory) EventDispatcher(phaseCapacity); });
  if (gEventDispatcher == nullptr) EngineLog().error("The update dispatcher could not be allocated");
  return gEventDispatcher;
}

void ConfigureEventDispatcher(uint32_t frameGroupCount, uint32_t jobGroupCount, uint32_t frameGroupCapacity,
                              uint32_t jobGroupCapacity, uint32_t serialCapacity) {
  EventDispatcher* d = gEventDispatcher;
  if (d == nullptr) return;
  // Handlers are deleted before the arrays change. A resize that fits the capacity only moves
  // `end`, and handlers in the groups beyond it would then be out of reach of the later clearing
  // loops.
  DeleteAllFrameHandlers();
  DeleteAllJobHandlers();
  ResizeGroupArray(&d->frameGroups, frameGroupCount, RegistrantKind::kFrame);
  ResizeGroupArray(&d->jobGroups, jobGroupCount, RegistrantKind::kJob);
  // This has to come before the resize, which either frees the slots or moves their end and would
  // lose the pointers to the objects.
  DeleteJobGroupObjects();
  ResizeWordVector(&d->jobGroupObjects, jobGroupCount);
  // A null slot means that the group has no object, and the resized storage holds arbitrary words,
  // so all slots are zeroed before anything reads them.
  if (d->jobGroupObjects.begin != nullptr) {
    std::memset(d->jobGroupObjects.begin, 0,
                sizeof(void*) * (d->jobGroupObjects.writeEnd - d->jobGroupObjects.begin));
  }
  for (GroupRecord* g = d->frameGroups.begin; g != d->frameGroups.end; ++g) {
    ReserveWordVector(g, frameGroupCapacity, RegistrantKind::kFrame);
  }
  for (GroupRecord* g = d->jobGroups.begin; g != d->jobGroups.end; ++g) {
    ReserveWordVector(g, jobGroupCapacity, RegistrantKind::kJob);
  }
  // The phase list is left alone: its capacity was set by the constructor, and handlers already in
  // it stay registered.
  ReserveWordVector(&d->serialList, serialCapacity, RegistrantKind::kSerial);
}

namespace {

// Takes a snapshot of the live entries of all lists, sorts it by stamp and deletes along it. If an
// owner has stamp 5 and a part it made has stamp 6, the owner goes first and its destructor
// deletes and unregisters the part. The part's turn then finds its entry gone and passes on,
// without touching the dead object.
void DeleteRegistrantsOldestFirst(EventDispatcher* d) {
  struct Live {
    uint64_t stamp;
    void* entry;
    RegistrantKind kind;
    GroupRecord* record;
  };
  std::vector<Live> live;
  const auto gather = [&live](GroupRecord* record, RegistrantKind kind) {
    if (record->begin == nullptr) return;
    for (void** p = record->begin; p != record->writeEnd; ++p)
      if (*p != kRemovedEntry && *p != nullptr) live.push_back({RegistrationStamp(*p), *p, kind, record});
  };
  for (GroupRecord* g = d->frameGroups.begin; g != d->frameGroups.end; ++g) gather(g, RegistrantKind::kFrame);
  for (GroupRecord* g = d->jobGroups.begin; g != d->jobGroups.end; ++g) gather(g, RegistrantKind::kJob);
  gather(&d->serialList, RegistrantKind::kSerial);
  gather(&d->phaseList, RegistrantKind::kPhase);
  // Entries with equal stamps, such as one handler in two groups, keep the gathering order: frame,
  // job, serial, phase.
  std::stable_sort(live.begin(), live.end(), [](const Live& a, const Live& b) { return a.stamp < b.stamp; });
  for (const Live& r : live) {
    // An owner deleted earlier took its parts with it.
    if (!ListHolds(r.record, r.entry)) continue;
    DeleteRegistrant(r.entry, r.kind);
    // Marks what the destructor did not take out, and also the entries of registrants that are not
    // blocks of their own and so were not deleted. An entry left here would be visited again by
    // the clearing that follows.
    for (void** p = r.record->begin; p != r.record->writeEnd; ++p) {
      if (*p != r.entry) continue;
      *p = kRemovedEntry;
      r.record->dirty = 1;
    }
  }
}

}  // namespace

// The registrants go first, while the dispatcher is still installed: their
// destructors unregister through it. The lists are emptied after, for what
// the registrants' destructors registered.
void DestroyEventDispatcher() {
  DestroyHeapSingleton(gEventDispatcher, [](EventDispatcher* d) {
    DeleteRegistrantsOldestFirst(d);
    DeleteAllFrameHandlers();
    DeleteAllJobHandlers();
    DeleteJobGroupObjects();
    ClearGroupRecord(&d->serialList, true, RegistrantKind::kSerial);
    ClearGroupRecord(&d->phaseList, true, RegistrantKind::kPhase);
    d->~EventDispatcher();
  });
}

void SetJobGroupEnable(uint32_t word) {
  if (gEventDispatcher != nullptr) gEventDispatcher->jobGroupEnable.store(word, std::memory_order_relaxed);
}

uint32_t GetJobGroupCount() {
  return gEventDispatcher != nullptr ? GroupCount(gEventDispatcher->jobGroups) : 0;
}
uint32_t GetFrameGroupCount() {
  return gEventDispatcher != nullptr ? GroupCount(gEventDispatcher->frameGroups) : 0;
}

void EngineUpdate() {
  for (auto& slot : ThreadQueueTable) {
    ThreadUpdateQueue* queue = slot.queue.load(std::memory_order_acquire);
    if (queue != nullptr) MergeThreadQueue(queue);
  }
  RunAfterThreadQueueMerge();
  if (gEventDispatcher != nullptr) PumpEvents(gEventDispatcher);
}

void PumpEvents(EventDispatcher* d) {
  if (d == nullptr) return;
  // The lock is held for the whole frame, across the handler calls and the wait for the workers.
  MutexRecordLock lock(&d->lock);
  ForEachPhaseHandler(d, [](FramePhaseHandler* h) { h->OnFrameStart(); });
  // The sequence hears the start of the frame and the end of the frame groups after the phase
  // handlers, but the end of the frame before them.
  if (d->tracker.current != nullptr) d->tracker.current->OnFrameStart();

  d->frameGroupsRunning.store(1, std::memory_order_relaxed);
  const uint32_t frameGroups = GroupCount(d->frameGroups);
  for (uint32_t g = 0; g < frameGroups; ++g) {
    // Read anew for each group, because a handler in an earlier group may have changed the current
    // sequence. With no sequence, every group runs.
    Sequence* sequence = d->tracker.current;
    if (sequence != nullptr &&
        sequence->FrameGroupFilter(static_cast<int32_t>(g), d->frameGroupEnable) == 0) {
      continue;
    }
    RunGroup<FrameHandler>(&d->frameGroups.begin[g]);
  }
  // Compaction waits until no group is being walked, since closing gaps during RunGroup would
  // shift entries under its index.
  CompactFrameGroups(d);
  d->frameGroupsRunning.store(0, std::memory_order_relaxed);

  ForEachPhaseHandler(d, [](FramePhaseHandler* h) { h->OnAfterFrameGroups(); });
  if (d->tracker.current != nullptr) d->tracker.current->OnAfterFrameGroups();

  d->jobGroupsRunning.store(1, std::memory_order_relaxed);
  // Without a worker pool the job groups do not run in this frame. With one, the wait must come
  // before the compaction below, as the workers walk the same lists.
  if (gJobWorkerPool != nullptr) {
    KickJobWorkers(gJobWorkerPool);
    WaitJobWorkers(gJobWorkerPool);
  }
  d->jobGroupsRunning.store(0, std::memory_order_relaxed);
  CompactJobGroups(d);
  if (d->serialList.dirty != 0) CompactGroupRecord(&d->serialList);

  if (d->tracker.current != nullptr) d->tracker.current->OnFrameEnd();
  ForEachPhaseHandler(d, [](FramePhaseHandler* h) { h->OnFrameEnd(); });
}

// Each worker goes through all group numbers, and PoolBeginGroup's answer decides whether this one
// does the group's work.
void RunJobGroups(uint32_t workerIndex) {
  EventDispatcher* d = gEventDispatcher;
  JobWorkerPool* pool = gJobWorkerPool;
  if (d == nullptr || pool == nullptr) return;
  const uint32_t count = GroupCount(d->jobGroups);
  const uint32_t objects = static_cast<uint32_t>(d->jobGroupObjects.writeEnd - d->jobGroupObjects.begin);
  for (uint32_t g = 0; g < count; ++g) {
    if (PoolBeginGroup(pool, g, workerIndex) != 0) {
      // The vector may be shorter than the group array, for instance empty when its allocation
      // failed, hence the check on `objects`. The object is called before the sequence's filter is
      // asked, so it hears the frame even when the group's handlers are skipped.
      if (g < objects && d->jobGroupObjects.begin[g] != nullptr) {
        static_cast<JobGroupObject*>(d->jobGroupObjects.begin[g])->BeginGroup();
      }
      Sequence* sequence = d->tracker.current;
      if (sequence == nullptr ||
          sequence->JobGroupFilter(static_cast<int32_t>(g),
                                   d->jobGroupEnable.load(std::memory_order_relaxed)) != 0) {
        RunGroup<JobHandler>(&d->jobGroups.begin[g]);
      }
    }
    // Called for every group number, including those PoolBeginGroup refused to this worker and
    // those the sequence filtered out.
    PoolEndGroup(pool, g, workerIndex);
  }
}

// Runs one group's handlers at once on the calling thread. It bypasses the worker pool and does
// not call the group's JobGroupObject, but the sequence may still skip the group.
void RunJobGroup(EventDispatcher* d, HandlerGroup group) {
  if (d == nullptr) return;
  GroupRecord* record = GroupAt(d->jobGroups, group);
  if (record == nullptr) {
    EngineLog().warn("RunJobGroup: job group {} does not exist", group);
    return;
  }
  Sequence* sequence = d->tracker.current;
  if (sequence != nullptr &&
      sequence->JobGroupFilter(group, d->jobGroupEnable.load(std::memory_order_relaxed)) == 0) {
    return;
  }
  RunGroup<JobHandler>(record);
}

void RunJobGroupNow(HandlerGroup group) { RunJobGroup(gEventDispatcher, group); }

namespace {

// The handler's kind, as the log names it: "Frame" handler, "frame" group.
uint32_t AddTo(EventDispatcher* d, GroupRecordArray& array, HandlerGroup group, void* handler,
               const char* handlerKind, const char* groupKind) {
  MutexRecordLock lock(&d->lock);
  GroupRecord* record = GroupAt(array, group);
  if (record == nullptr) {
    EngineLog().warn("{} handler {} dropped: {} group {} does not exist", handlerKind, handler, groupKind,
                     group);
    return 0;
  }
  // Duplicates are not looked for: a handler added twice to a group runs twice per frame.
  if (AppendGroupRecord(record, handler) == 0) {
    EngineLog().warn("{} handler {} dropped: {} group {} is full", handlerKind, handler, groupKind, group);
    return 0;
  }
  return 1;
}

}  // namespace

uint32_t AddFrameHandler(EventDispatcher* d, HandlerGroup group, FrameHandler* handler) {
  if (d == nullptr || handler == nullptr) return 0;
  return AddTo(d, d->frameGroups, group, handler, "Frame", "frame");
}

uint32_t AddJobHandler(EventDispatcher* d, HandlerGroup group, JobHandler* handler) {
  if (d == nullptr || handler == nullptr) return 0;
  return AddTo(d, d->jobGroups, group, handler, "Job", "job");
}

namespace {

// Only marks the entry and leaves the positions of the others alone, so a handler may remove
// itself or a neighbour while RunGroup walks the list. The slot becomes usable again at the next
// compaction.
uint32_t RemoveFrom(EventDispatcher* d, GroupRecordArray& array, HandlerGroup group, void* handler) {
  MutexRecordLock lock(&d->lock);
  GroupRecord* record = GroupAt(array, group);
  void** position = nullptr;
  if (record == nullptr || !Find(record, handler, &position)) return 0;
  *position = kRemovedEntry;
  record->dirty = 1;
  return 1;
}

}  // namespace

uint32_t RemoveFrameHandler(EventDispatcher* d, HandlerGroup group, FrameHandler* handler) {
  if (d == nullptr) return 0;
  return RemoveFrom(d, d->frameGroups, group, handler);
}

uint32_t RemoveJobHandler(EventDispatcher* d, HandlerGroup group, JobHandler* handler) {
  if (d == nullptr) return 0;
  return RemoveFrom(d, d->jobGroups, group, handler);
}

uint32_t AddPhaseHandler(EventDispatcher* d, FramePhaseHandler* handler) {
  if (d == nullptr) return 0;
  MutexRecordLock lock(&d->lock);
  if (AppendGroupRecord(&d->phaseList, handler) == 0) {
    EngineLog().warn("Frame-phase handler {} dropped: the phase list is full", static_cast<void*>(handler));
    return 0;
  }
  return 1;
}

// Takes the list itself but the lock of the main dispatcher, so `list` should be one of that
// dispatcher's lists. Nothing happens when no dispatcher is installed or the object is not in the
// list.
void RemovePhaseHandler(GroupRecord* list, void* object) {
  EventDispatcher* d = gEventDispatcher;
  if (d == nullptr || list == nullptr) return;
  MutexRecordLock lock(&d->lock);
  void** position = nullptr;
  if (!Find(list, object, &position)) return;
  *position = kRemovedEntry;
  list->dirty = 1;
  // Compacts at once, unlike RemoveFrom. ForEachPhaseHandler and ClearGroupRecord both check
  // `writeEnd` again after a call for this reason.
  CompactGroupRecord(list);
}

// Makes `first` run before `second` in a frame group. When they stand the wrong way round the two
// swap places and the others stay put: [second, X, first] becomes [first, X, second]. If either is
// not in the group, nothing changes.
void OrderFrameHandlers(HandlerGroup group, FrameHandler* first, FrameHandler* second) {
  EventDispatcher* d = gEventDispatcher;
  if (d == nullptr) return;
  GroupRecord* record = GroupAt(d->frameGroups, group);
  if (record == nullptr) return;
  void** firstAt = nullptr;
  void** secondAt = nullptr;
  if (!Find(record, first, &firstAt) || !Find(record, second, &secondAt) || secondAt > firstAt) return;
  *secondAt = first;
  *firstAt = second;
}

// The slot owns its object: a former object is deleted when another takes its place, and
// DeleteJobGroupObjects deletes the rest. An object refused for its group number is not deleted
// here and stays with the caller.
void SetJobGroupObject(EventDispatcher* d, HandlerGroup group, JobGroupObject* object) {
  if (d == nullptr) return;
  MutexRecordLock lock(&d->lock);
  uint32_t count = static_cast<uint32_t>(d->jobGroupObjects.writeEnd - d->jobGroupObjects.begin);
  if (group < 0 || static_cast<uint32_t>(group) >= count) {
    EngineLog().warn("Job-group object {} dropped: job group {} does not exist", static_cast<void*>(object),
                     group);
    return;
  }
  void*& slot = d->jobGroupObjects.begin[group];
  if (slot != nullptr) DeleteHeapObject(static_cast<JobGroupObject*>(slot), 1);
  slot = object;
}

// Empties the slot without deleting the object, so whoever calls this keeps or ends the object
// itself.
void ClearJobGroupObject(EventDispatcher* d, HandlerGroup group) {
  if (d == nullptr) return;
  MutexRecordLock lock(&d->lock);
  uint32_t count = static_cast<uint32_t>(d->jobGroupObjects.writeEnd - d->jobGroupObjects.begin);
  if (group >= 0 && static_cast<uint32_t>(group) < count) d->jobGroupObjects.begin[group] = nullptr;
}

void CompactFrameGroups(EventDispatcher* d) {
  for (GroupRecord* g = d->frameGroups.begin; g != d->frameGroups.end; ++g) CompactGroupRecord(g);
}

void CompactJobGroups(EventDispatcher* d) {
  for (GroupRecord* g = d->jobGroups.begin; g != d->jobGroups.end; ++g) CompactGroupRecord(g);
}

// Replaces the list's storage and deletes the registrants still in it. If the allocation fails all
// three pointers are null, and AppendGroupRecord then refuses each entry.
void ReserveWordVector(GroupRecord* record, uint32_t count, RegistrantKind kind) {
  if (record->begin != nullptr) {
    ClearGroupRecord(record, true, kind);
    HeapFree(record->begin, kAllocArray);
  }
  auto* storage =
      static_cast<void**>(AllocHeapBlock(count * static_cast<uint32_t>(sizeof(void*)), kAllocArray));
  record->begin = storage;
  record->writeEnd = storage;
  record->capacityEnd = storage != nullptr ? storage + count : nullptr;
}

void ClearGroupRecord(GroupRecord* record, bool deleteObjects, RegistrantKind kind) {
  if (deleteObjects && record->begin != nullptr) {
    // The search starts over from the front after each deletion, because a destructor may
    // unregister other entries, add new ones or compact the list, and a position kept from before
    // would no longer be valid.
    for (;;) {
      void** live = nullptr;
      for (void** p = record->begin; p != record->writeEnd; ++p) {
        if (*p != kRemovedEntry && *p != nullptr) {
          live = p;
          break;
        }
      }
      if (live == nullptr) break;
      void* entry = *live;
      DeleteRegistrant(entry, kind);
      // A registrant whose destructor did not find its entry is marked
      // here, so the loop always moves on.
      if (live < record->writeEnd && *live == entry) {
        *live = kRemovedEntry;
        record->dirty = 1;
      }
      // Closing the gaps on each pass also makes room for anything a later destructor registers.
      if (record->dirty != 0) CompactGroupRecord(record);
    }
  }
  // With `deleteObjects` false this is all that happens: the entries are forgotten, and the
  // objects and the storage remain.
  record->writeEnd = record->begin;
  record->dirty = 0;
}

// Moves the kept entries forward in order: [A, removed, B, removed, C] becomes [A, B, C] with
// `writeEnd` at begin + 3. `out` never passes `p`, so no entry is overwritten before it is read.
// No walk by index may be under way unless it checks the end again.
void CompactGroupRecord(GroupRecord* record) {
  if (record->dirty == 0) return;
  void** out = record->begin;
  for (void** p = record->begin; p != record->writeEnd; ++p) {
    if (*p != kRemovedEntry) *out++ = *p;
  }
  record->writeEnd = out;
  record->dirty = 0;
}

// Marked entries count against the capacity until they are compacted: a list of 256 slots with all
// written and 10 marked refuses an entry now and takes up to 10 after compaction. The list never
// grows by itself.
uint32_t AppendGroupRecord(GroupRecord* record, void* entry) {
  if (record->begin == nullptr || record->writeEnd >= record->capacityEnd) return 0;
  *record->writeEnd++ = entry;
  StampRegistration(entry);
  return 1;
}

// Growing beyond the capacity destroys the old groups with their registrants and starts with empty
// records. Otherwise the records are kept, and only `end` moves.
void ResizeGroupArray(GroupRecordArray* array, uint32_t count, RegistrantKind kind) {
  if (static_cast<size_t>(array->capacityEnd - array->begin) < count) {
    DestroyGroupArray(array, kind);
    auto* storage = static_cast<GroupRecord*>(
        AllocHeapBlock(count * static_cast<uint32_t>(sizeof(GroupRecord)), kAllocArray));
    if (storage == nullptr) {
      EngineLog().error("Handler group array of {} groups could not be allocated", count);
      *array = GroupRecordArray{};
      return;
    }
    // The block is raw memory, and a null `begin` is what marks a list without storage.
    // Unconstructed records could pass for lists whose storage has to be freed.
    for (uint32_t i = 0; i < count; ++i) new (&storage[i]) GroupRecord{};
    array->begin = storage;
    array->capacityEnd = storage + count;
  }
  array->end = array->begin + count;
}

// Empties the groups but keeps their storage, so handlers can be added again afterwards. It works
// on the installed dispatcher and does nothing without one.
void DeleteAllFrameHandlers() {
  EventDispatcher* d = gEventDispatcher;
  if (d == nullptr) return;
  for (GroupRecord* g = d->frameGroups.begin; g != d->frameGroups.end; ++g) {
    ClearGroupRecord(g, true, RegistrantKind::kFrame);
  }
}

void DeleteAllJobHandlers() {
  EventDispatcher* d = gEventDispatcher;
  if (d == nullptr) return;
  for (GroupRecord* g = d->jobGroups.begin; g != d->jobGroups.end; ++g) {
    ClearGroupRecord(g, true, RegistrantKind::kJob);
  }
}

// Each slot is set to null after its object is deleted and the vector keeps its length, so a
// second call finds nothing to delete and the group numbers stay valid for SetJobGroupObject.
void DeleteJobGroupObjects() {
  EventDispatcher* d = gEventDispatcher;
  if (d == nullptr || d->jobGroupObjects.begin == nullptr) return;
  for (void** p = d->jobGroupObjects.begin; p != d->jobGroupObjects.writeEnd; ++p) {
    if (*p != nullptr) {
      DeleteHeapObject(static_cast<JobGroupObject*>(*p), 1);
      *p = nullptr;
    }
  }
}

GroupRecord* FrameGroupList(EventDispatcher* d, HandlerGroup group) {
  return d != nullptr ? GroupAt(d->frameGroups, group) : nullptr;
}

GroupRecord* JobGroupList(EventDispatcher* d, HandlerGroup group) {
  return d != nullptr ? GroupAt(d->jobGroups, group) : nullptr;
}

namespace {

std::string ClassName(const std::type_info& type) {
  int status = 0;
  // The demangler returns a buffer from malloc, which has to go back through std::free. On failure
  // the raw type name is used, and freeing a null pointer does nothing.
  char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string text = status == 0 && name != nullptr ? name : type.name();
  std::free(name);
  return text;
}

// The end is exclusive: an object that starts exactly at `end` belongs to the next range.
bool InRange(const void* entry, const void* begin, const void* end) {
  const auto* p = static_cast<const uint8_t*>(entry);
  return p >= static_cast<const uint8_t*>(begin) && p < static_cast<const uint8_t*>(end);
}

template <typename Handler>
uint32_t NameGroupsInRange(const GroupRecordArray& groups, const char* kind, const void* begin,
                           const void* end) {
  uint32_t named = 0;
  int32_t group = 0;
  for (const GroupRecord* record = groups.begin; record != nullptr && record != groups.end;
       ++record, ++group) {
    if (record->begin == nullptr) continue;
    for (void** p = record->begin; p != record->writeEnd; ++p) {
      if (*p == kRemovedEntry || *p == nullptr || !InRange(*p, begin, end)) continue;
      // typeid looks through the handler's virtual table to name its actual class, so the object
      // must still be alive and its memory intact when this runs. The range test comes first, so
      // handlers outside the range are not touched.
      EngineLog().warn("{} handler {} ({}) in group {} " LOGLINE_HANDLER_STILL_REGISTERED, kind, *p,
                       ClassName(typeid(*static_cast<Handler*>(*p))), group);
      ++named;
    }
  }
  return named;
}

}  // namespace

// Counts registrations, not objects: a handler that is in two groups is named and counted twice.
// The serial list is not searched, and an empty or reversed range gives 0.
uint32_t NameHandlersInRange(EventDispatcher* dispatcher, const void* begin, const void* end) {
  if (dispatcher == nullptr || begin == nullptr || end <= begin) return 0;
  uint32_t named = NameGroupsInRange<FrameHandler>(dispatcher->frameGroups, "frame", begin, end);
  named += NameGroupsInRange<JobHandler>(dispatcher->jobGroups, "job", begin, end);
  const GroupRecord& phases = dispatcher->phaseList;
  if (phases.begin != nullptr)
    for (void** p = phases.begin; p != phases.writeEnd; ++p) {
      if (*p == kRemovedEntry || *p == nullptr || !InRange(*p, begin, end)) continue;
      EngineLog().warn("phase handler {} ({}) " LOGLINE_HANDLER_STILL_REGISTERED, *p,
                       ClassName(typeid(*static_cast<FramePhaseHandler*>(*p))));
      ++named;
    }
  return named;
}
