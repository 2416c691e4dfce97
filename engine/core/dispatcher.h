// The update dispatcher: the engine's per-frame scheduler. Frame-phase
// handlers hear three fixed points of every frame, frame handlers run on the
// game thread group by group, job handlers run on the job workers group by
// group, and serial handlers draw serial numbers. The current sequence is
// called at the same points and may skip groups.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/mutex_record.h"
#include "engine/core/sequence.h"

using HandlerGroup = int32_t;

class FramePhaseHandler;
class FrameHandler;
class JobHandler;
class SerialHandler;

// A fixed-capacity list of registrant pointers. Removal marks the entry
// and sets the dirty word; compaction later closes the gaps keeping the
// order (engine/core/detail/dispatcher_internals.h has the list operations).
struct GroupRecord {
  void** begin;
  void** capacityEnd;
  void** writeEnd;
  uint32_t dirty;
};

struct WordVector {
  void** begin;
  void** capacityEnd;
  void** writeEnd;
};

// Sizes the vector to count words without keeping its contents: when count
// is above the current number of words the old storage is freed (kind 2)
// and new storage for count words comes from the current heap (the vector
// is left empty when there is no room); end = begin + count words.
void ResizeWordVector(WordVector* vector, uint32_t count);

struct GroupRecordArray {
  GroupRecord* begin;
  GroupRecord* capacityEnd;
  GroupRecord* end;
};

// An object called on the worker that runs its job group, each frame just
// before the group's handlers.
class JobGroupObject {
 public:
  virtual ~JobGroupObject() = default;
  virtual void BeginGroup() = 0;
};

// The main dispatcher's configuration (the boot's values).
inline constexpr uint32_t kPhaseListCapacity = 32;
inline constexpr uint32_t kFrameGroupCount = 31;
inline constexpr uint32_t kJobGroupCount = 93;
inline constexpr uint32_t kFrameGroupCapacity = 256;
inline constexpr uint32_t kJobGroupCapacity = 128;
inline constexpr uint32_t kSerialListCapacity = 256;

struct EventDispatcher {
  explicit EventDispatcher(uint32_t phaseCapacity);
  ~EventDispatcher();
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;

  GroupRecord phaseList;
  GroupRecord serialList;
  GroupRecordArray frameGroups;
  GroupRecordArray jobGroups;
  WordVector jobGroupObjects;
  SequenceTracker tracker;
  uint32_t frameGroupEnable;
  std::atomic<uint32_t> jobGroupEnable;
  uint64_t serialCounter;
  std::atomic<uint32_t> frameGroupsRunning;
  std::atomic<uint32_t> jobGroupsRunning;
  MutexRecord lock;
};

// The main dispatcher, null while absent.
extern EventDispatcher* gEventDispatcher;

EventDispatcher* CreateEventDispatcher(uint32_t phaseCapacity);
void ConfigureEventDispatcher(uint32_t frameGroupCount, uint32_t jobGroupCount, uint32_t frameGroupCapacity,
                              uint32_t jobGroupCapacity, uint32_t serialCapacity);
void DestroyEventDispatcher();
void SetJobGroupEnable(uint32_t word);
uint32_t GetJobGroupCount();
uint32_t GetFrameGroupCount();

// Once per frame on the game thread: merges the thread update queues, then
// runs the frame's phases.
void EngineUpdate();
void PumpEvents(EventDispatcher* dispatcher);
// The job groups that belong to the worker this frame (job phase only).
void RunJobGroups(uint32_t workerIndex);
void RunJobGroup(EventDispatcher* dispatcher, HandlerGroup group);
void RunJobGroupNow(HandlerGroup group);

// Membership. A group number outside the configured range, or a full list,
// drops the registration with a warning; the answer says whether it was
// added (1) or found (1).
uint32_t AddFrameHandler(EventDispatcher* dispatcher, HandlerGroup group, FrameHandler* handler);
uint32_t AddJobHandler(EventDispatcher* dispatcher, HandlerGroup group, JobHandler* handler);
uint32_t RemoveFrameHandler(EventDispatcher* dispatcher, HandlerGroup group, FrameHandler* handler);
uint32_t RemoveJobHandler(EventDispatcher* dispatcher, HandlerGroup group, JobHandler* handler);
uint32_t AddPhaseHandler(EventDispatcher* dispatcher, FramePhaseHandler* handler);
void OrderFrameHandlers(HandlerGroup group, FrameHandler* first, FrameHandler* second);
void SetJobGroupObject(EventDispatcher* dispatcher, HandlerGroup group, JobGroupObject* object);
void ClearJobGroupObject(EventDispatcher* dispatcher, HandlerGroup group);
void CompactFrameGroups(EventDispatcher* dispatcher);
void CompactJobGroups(EventDispatcher* dispatcher);

// The registered handlers (phase, frame and job) whose objects lie in
// [begin, end): each is named in a warning with its kind, class and group,
// and their number answered. The heaps' re-carving asks before it takes
// memory back, as a handler left there would run in whatever comes next.
uint32_t NameHandlersInRange(EventDispatcher* dispatcher, const void* begin, const void* end);

// The group's list, or null for a group outside the configured range.
GroupRecord* FrameGroupList(EventDispatcher* dispatcher, HandlerGroup group);
GroupRecord* JobGroupList(EventDispatcher* dispatcher, HandlerGroup group);
