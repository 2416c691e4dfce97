/*
 * Runs the reaction states of the stage's groups: an actor's current action id is looked up in
 * loaded id ranges, and groups that match are asked to move to another state. TaskAUEMUpdate is
 * the per-visit path: it assigns kinds while stateWord is negative, and otherwise lets the
 * dispatcher post requests before StepGroupReactions carries them out and replays the figures'
 * action. The two halves talk only through the group records in the owner's slots, where nextState
 * holds the request and waitCount, reactionDelay and holdTimer decide when it happens. Settings
 * must be loaded before kinds are assigned, since the counts per kind are read from them.
 */
#include "match/motion/stage/task_auem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_indices.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/math/saturating_truncate.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/fighter/action_predicates.h"
#include "match/figures/figure_data.h"
#include "match/figures/figure_scene_data.h"
#include "match/figures/task_cmad.h"
#include "match/motion/element_set_record.h"
#include "match/motion/motion_data.h"
#include "match/motion/stage/reaction_random.h"
#include "match/motion/stage/task_c3dd.h"
#include "match/motion/task_modt.h"
#include "match/task_tags.h"

TaskAUEM* AuemSingleton = nullptr;
// One more than the index of the most common kind or state, so 0 means that nothing has been
// counted since the task was constructed.
int32_t DominantKindCode = 0;
uint32_t AuemAuxWord = 0;

namespace {

// Null both without an owner and for an empty slot, so callers test the result before touching the
// record.
ElementSetRecord* PrimaryGroup(const TaskAUEM* task, int32_t j) {
  return task->owner != nullptr ? task->owner->slots[j] : nullptr;
}

TaskCMAD* Figure(int32_t j) { return FigureAt(FigureSceneDataPtr, j); }

// The figure's event counters are its action words B and C; word D is the
// parity that selects the one it is counting into.
int32_t& EventCounter(TaskCMAD* figure, int32_t n) {
  return n == 0 ? figure->actionWordB : figure->actionWordC;
}
// Only the lowest bit of word D counts, so the result can be passed straight to EventCounter, and
// 1 minus it names the other counter.
int32_t EventParity(const TaskCMAD* figure) { return figure->actionWordD & 1; }

// Clearing the pointer and count makes a second call harmless and lets FindAuemRange treat the
// table as empty. The header bytes stay as they were.
void FreeRangeTable(AuemRangeTable* table) {
  if (table->records != nullptr) HeapFree(table->records, kAllocArray);
  table->records = nullptr;
  table->count = 0;
}

// Lays the kinds out in runs: counts 2, 1, 3 give 0 0 1 2 2 2. Entries past kAuemGroups are
// dropped, and places the counts do not reach keep kind 0. The callers shuffle the result.
void BuildKinds(TaskAUEM* task, int32_t set) {
  std::fill(std::begin(task->groupKinds), std::end(task->groupKinds), int8_t(0));
  int32_t p = 0;
  for (int32_t c = 0; c < kAuemKinds; ++c) {
    for (int32_t n = AuemCount(task, set, c); n > 0; --n) {
      if (p < kAuemGroups) task->groupKinds[p++] = int8_t(c);
    }
  }
}

// The kind doubles as the group's starting state; a kind outside 0 to 4 starts in state 0.
int16_t GroupValue(int32_t kind) { return int16_t(kind >= 0 && kind <= 4 ? kind : 0); }

// Equal current and next states mean that no change is pending. reactionDelay is left alone, so
// both assigning functions draw it afterwards.
void SetGroupIdle(ElementSetRecord* g, int16_t v) {
  g->reactionState = g->nextState = g->previousState = v;
  g->waitCount = 0;
  g->waitReload = 0;
  g->holdTimer = 0;
  g->reactionBusy = 0;
}

void ReplayReaction(int32_t j, int32_t param) {
  RequestFigureAction(nullptr, j, kFigurePlainActionId, param, 0, 0);
}

// Strict comparison gives a tie to the lower index: counts starting 3, 5, 5 with nothing larger
// later answer 2. All zeros answer 1. Only the first kAuemKinds entries are read, so a longer
// array may be passed.
int32_t DominantOf(const int32_t counts[kAuemKinds]) {
  int32_t best = 0;
  for (int32_t c = 1; c < kAuemKinds; ++c) {
    if (counts[best] < counts[c]) best = c;
  }
  return best + 1;
}

// The kinds of the groups present, for the debug log: "j:kind" each.
std::string GroupKindList(const TaskAUEM* task) {
  std::string out;
  for (int32_t j = 0; j < kAuemGroups; ++j) {
    if (PrimaryGroup(task, j) == nullptr) continue;
    out += (out.empty() ? "" : " ") + std::to_string(j) + ":" + std::to_string(task->groupKinds[j]);
  }
  return out.empty() ? "none" : out;
}

// States fall into two families, and StepGroupReactions puts a bridge state between them when a
// group crosses from one to the other.
bool InLowGroup(int32_t s) { return s == 0 || s == 1 || s == 8; }
bool InHighGroup(int32_t s) { return s == 2 || s == 3 || s == 4 || s == 9; }

}  // namespace

TaskAUEM::TaskAUEM(TaskC3DD* owner) : TaskBase(kTagAUEM), owner(owner) {
  DominantKindCode = 0;
  AuemAuxWord = 0;
  InitAuemRandomTables(0);
  AuemSingleton = this;
  // Code that finds a task by its tag reaches the object through payload, as ResetTaskAUEM does
  // with the figures' tasks.
  payload = this;
}

TaskAUEM::~TaskAUEM() {
  // A later task may have taken the singleton over, so it is cleared only while it still names
  // this one.
  if (AuemSingleton == this) AuemSingleton = nullptr;
  for (int32_t k = kAuemRangeTables - 1; k >= 0; --k) FreeRangeTable(&rangeTables[k]);
}

void TaskAUEM::Visit() { TaskAUEMUpdate(this); }
void TaskAUEM::Reset() { ResetTaskAUEM(this); }

// The scoped heap makes the allocation come from the motion heap. Without memory no task is made;
// without an owner the task exists but is not appended to any parent.
void CreateTaskAUEM(TaskC3DD* owner) {
  ScopedThreadHeap heap{uint32_t(MotionHeapIndex())};
  void* memory = AllocHeapBlock(uint32_t(sizeof(TaskAUEM)), kAllocObject);
  TaskAUEM* task = memory != nullptr ? ConstructTaskAUEM(memory, owner) : nullptr;
  if (task != nullptr && owner != nullptr) TaskAppend(owner, task);
}

TaskAUEM* ConstructTaskAUEM(void* memory, TaskC3DD* owner) { return new (memory) TaskAUEM(owner); }

TaskAUEM* DeleteTaskAUEM(TaskAUEM* task, uint32_t flags) { return DeleteHeapObject(task, flags); }

void ResetTaskAUEM(TaskAUEM* task) {
  if (task == nullptr) return;
  task->dispatchCountdown = task->updateCountdown = task->actorSlot = 0;
  task->stepFlag = 0;
  task->stateWord = -1;
  for (int32_t j = 0; j < kFigureCount; ++j) {
    TaskCMAD* figure = Figure(j);
    if (figure == nullptr) continue;
    figure->actionWordB = figure->actionWordC = figure->actionWordD = 0;
    if (TaskBase* modt = FindTaskByTag(figure, kTagMoDt); modt != nullptr && modt->payload != nullptr) {
      static_cast<TaskMoDt*>(modt->payload)->ResetTaskMoDt();
    }
  }
  if (task->owner != nullptr) {
    for (ElementSetRecord* g : task->owner->slots) {
      if (g == nullptr) continue;
      g->reactionBusy = 0;
      g->reactionState = g->nextState = g->previousState = 0;
      g->waitCount = 0;
      g->waitReload = 0;
      g->holdTimer = 0;
      g->reactionDelay = 0;
      g->auxHalf = 0;
      g->auxByte = 0;
      g->auxWordA = g->auxWordB = 0;
      g->enableWord = 1;
    }
  }
  // The random tables are set up before the assignments draw from them. The second assignment
  // replaces the kinds and states of the first, but DominantKindCode keeps the first one's answer
  // until StepGroupReactions counts again. Both leave stateWord at 0, so the next update goes on
  // to normal stepping.
  InitAuemRandomTables(1);
  AssignGroupKindsByTable(task, 0);
  AssignGroupKindsByGenerator(task);
}

int32_t LoadAuemSettings(TaskAUEM* task, ByteView data) {
  if (task == nullptr || !data.Has(0, kAuemSettingsBytes)) return 0;
  // The bytes are kept raw and decoded on demand by AuemCount. Loading does not reassign kinds
  // already given out.
  std::memcpy(task->settings, data.data(), kAuemSettingsBytes);
  EngineLog().debug(LOGLINE_FIGURE_REACTIONS_LOADED);
  return 1;
}

int32_t LoadAuemRangeTable(TaskAUEM* task, int32_t k, ByteView data) {
  if (task == nullptr || k < 0 || k >= kAuemRangeTables) return 0;
  AuemRangeTable* table = &task->rangeTables[k];
  // The old records go before the new data is checked, so a refused load leaves this table empty
  // and not with its former ranges.
  FreeRangeTable(table);
  if (!data.Has(0, kAuemRangeHeaderBytes)) return 0;
  const int16_t count = int16_t(LoadLE16(data.data() + 4));
  // A count of zero or less is a valid empty table and answers 1, unlike data that is too short.
  if (count <= 0) {
    std::memcpy(table->header, data.data(), kAuemRangeHeaderBytes);
    EngineLog().debug(LOGLINE_FIGURE_REACTIONS_TABLE_EMPTY({}), k);
    return 1;
  }
  const size_t bytes = size_t(count) * kAuemRangeRecordBytes;
  if (!data.Has(kAuemRangeHeaderBytes, bytes)) {
    EngineLog().warn("figure reactions: range table {} is shorter than its {} records", k, count);
    return 0;
  }
  // Parse apart and commit only when every record passes.
  const uint8_t* base = data.data() + kAuemRangeHeaderBytes;
  int32_t previousLast = INT32_MIN;
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t* r = base + size_t(i) * kAuemRangeRecordBytes;
    const int16_t first = int16_t(LoadLE16(r));
    const int16_t last = int16_t(LoadLE16(r + 2));
    // Ranges must ascend without overlap because FindAuemRange searches by halving. After 10-19, a
    // record 20-25 passes, while 19-25 is refused since 19 is not above the previous last id.
    if (last < first || first <= previousLast) {
      EngineLog().warn("figure reactions: range table {} record {} is out of order", k, i);
      return 0;
    }
    previousLast = last;
  }
  auto* records = static_cast<AuemRangeRecord*>(
      AllocHeapBlock(uint32_t(count) * uint32_t(sizeof(AuemRangeRecord)), kAllocArray));
  if (records == nullptr) return 0;
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t* r = base + size_t(i) * kAuemRangeRecordBytes;
    AuemRangeRecord& out = records[i];
    out.firstId = int16_t(LoadLE16(r));
    out.lastId = int16_t(LoadLE16(r + 2));
    out.percentA = int8_t(r[4]);
    out.percentB = int8_t(r[5]);
    out.argument = LoadLE16(r + 8);
    // One chance byte per group, indexed by group number.
    std::memcpy(out.chance, r + 10, kAuemGroups);
    out.condition = r[30];
  }
  std::memcpy(table->header, data.data(), kAuemRangeHeaderBytes);
  table->count = count;
  table->records = records;
  EngineLog().debug(LOGLINE_FIGURE_REACTIONS_TABLE_HOLDS({}, {}), k, count);
  return 1;
}

int32_t AuemCount(const TaskAUEM* task, int32_t set, int32_t c) {
  if (task == nullptr || set < 0 || set >= kAuemCountSets || c < 0 || c >= kAuemKinds) return 0;
  // Each set is a row of kAuemKinds signed bytes: set 1, kind 2 lies kAuemKinds + 2 bytes past the
  // offset. A negative count makes BuildKinds add no entries.
  return int8_t(task->settings[kAuemCountSetOffset + kAuemKinds * set + c]);
}

void AssignGroupKindsByTable(TaskAUEM* task, int32_t set) {
  if (task == nullptr) return;
  // A negative set would leave stateWord negative, and the next update would then assign again
  // from set 0.
  task->stateWord = set;
  BuildKinds(task, set);
  // Swapping moves kinds between groups without changing how many there are of each; drawing the
  // same place twice changes nothing.
  for (int32_t swap = 0; swap < kAuemGroups; ++swap) {
    const int32_t a = NextReactionByteA() % kAuemGroups;
    const int32_t b = NextReactionByteA() % kAuemGroups;
    std::swap(task->groupKinds[a], task->groupKinds[b]);
  }
  int32_t counts[kAuemKinds] = {};
  for (int32_t j = 0; j < kAuemGroups; ++j) {
    ElementSetRecord* g = PrimaryGroup(task, j);
    if (g == nullptr) continue;
    const int32_t c = task->groupKinds[j];
    // Only groups that exist are counted, so the dominant kind can differ from what the settings
    // alone suggest.
    if (c >= 0 && c < kAuemKinds) ++counts[c];
    SetGroupIdle(g, GroupValue(c));
    g->reactionDelay = int16_t(NextReactionByteA() % kReactionDelayModulus);
    ReplayReaction(j, j);
  }
  DominantKindCode = DominantOf(counts);
  EngineLog().debug(LOGLINE_FIGURE_REACTIONS_COUNT_SET({}) "{}", set, GroupKindList(task));
}

void AssignGroupKindsByGenerator(TaskAUEM* task) {
  if (task == nullptr) return;
  task->stateWord = 0;
  BuildKinds(task, 0);
  for (int32_t swap = 0; swap < kAuemGroups; ++swap) {
    // Separate statements fix the order of the two draws, since each one advances the generator.
    // Absent groups draw no delay below, so the sequence also depends on which slots are filled.
    const int32_t a = ReactionDrawByte(StepReactionGenerator()) % kAuemGroups;
    const int32_t b = ReactionDrawByte(StepReactionGenerator()) % kAuemGroups;
    std::swap(task->groupKinds[a], task->groupKinds[b]);
  }
  for (int32_t j = 0; j < kAuemGroups; ++j) {
    ElementSetRecord* g = PrimaryGroup(task, j);
    if (g == nullptr) continue;
    SetGroupIdle(g, GroupValue(task->groupKinds[j]));
    g->reactionDelay = int16_t(ReactionDrawByte(StepReactionGenerator()) % kReactionDelayModulus);
    ReplayReaction(j, j);
  }
  EngineLog().debug("figure reactions: the generator gives the groups kinds {}", GroupKindList(task));
}

int32_t FindAuemRange(const TaskAUEM* task, int32_t actionId, int32_t k) {
  if (task == nullptr || k < 0 || k >= kAuemRangeTables) return -1;
  const AuemRangeTable& table = task->rangeTables[k];
  if (table.count <= 0 || table.records == nullptr) return -1;
  const AuemRangeRecord* r = table.records;
  // The first and last records bound the whole table, so an id outside it is turned away without a
  // search.
  if (actionId < r[0].firstId || actionId > r[table.count - 1].lastId) return -1;
  int32_t lo = 0, hi = table.count - 1;
  while (lo <= hi) {
    const int32_t mid = (lo + hi) >> 1;
    if (actionId < r[mid].firstId) {
      hi = mid - 1;
    } else if (actionId <= r[mid].lastId) {
      return mid;
    } else {
      lo = mid + 1;
    }
  }
  // An id in a gap ends here: with ranges 10-19 and 30-39, id 25 moves lo to 1, then hi to 0, and
  // the loop stops.
  return -1;
}

int32_t AnyRoleZeroActorMatches(const TaskAUEM*, int32_t actionId) {
  for (int32_t slot = 0; slot < kActorTableSize; ++slot) {
    const Actor* actor = GetActorTableEntry(slot);
    if (actor == nullptr || actor->roleCode != 0 || actor->actionId != actionId) continue;
    if (IsActionFlagged(actor) != 0) return 1;
  }
  return 0;
}

void DispatchAuemReactions(TaskAUEM* task) {
  if (task == nullptr) return;
  // A reload of R lets R calls pass and works on the one after, so the period is R + 1. A
  // countdown of 0, as after a reset, works at once.
  if (--task->dispatchCountdown >= 0) return;
  task->dispatchCountdown = kReactionDispatchReload;
  const Actor* actor = GetActorTableEntry(task->actorSlot);
  if (actor == nullptr) return;
  const int32_t actionId = actor->actionId;
  int32_t idx[4];
  bool matched = false;
  // Table k serves the groups now in state k, so one action can move groups in several states by
  // different rules.
  for (int32_t k = 0; k < 4; ++k) idx[k] = FindAuemRange(task, actionId, k);
  for (int32_t k = 0; k < 4; ++k) {
    if (idx[k] < 0) continue;
    matched = true;
    const AuemRangeRecord& r = task->rangeTables[k].records[idx[k]];
    bool stays = true;
    // Condition 1 needs a role-zero actor in the same flagged action, condition 2 needs the
    // actor's own byte; other values apply unconditionally.
    if (r.condition == 1) stays = AnyRoleZeroActorMatches(task, actionId) == 1;
    if (r.condition == 2) stays = actor->conditionTwoByte != 0;
    if (!stays) idx[k] = -1;
  }
  if (!matched) return;
  int32_t lists[4][kAuemGroups];
  int32_t n[4] = {};
  for (int32_t j = 0; j < kAuemGroups; ++j) {
    const ElementSetRecord* g = PrimaryGroup(task, j);
    // A busy group still has a request pending, and skipping it keeps that request from being
    // replaced.
    if (g == nullptr || g->reactionBusy != 0) continue;
    if (g->reactionState >= 0 && g->reactionState <= 3) lists[g->reactionState][n[g->reactionState]++] = j;
  }
  // Rows are the current state, columns the share a group falls into. Rows 1 and 3 use only their
  // first two columns.
  static constexpr int16_t kNewState[4][3] = {{1, 2, 4}, {4, 0, 0}, {0, 3, 4}, {4, 0, 0}};
  for (int32_t k = 0; k < 4; ++k) {
    if (n[k] <= 0 || idx[k] < 0) continue;
    const AuemRangeRecord& r = task->rangeTables[k].records[idx[k]];
    // Shuffling decides which groups land in which share, so it does not follow from group order.
    for (int32_t swap = 0; swap < 10; ++swap) {
      const int32_t a = NextReactionByteA() % n[k];
      const int32_t b = NextReactionByteA() % n[k];
      std::swap(lists[k][a], lists[k][b]);
    }
    const int32_t mA = TruncateSaturating(float(n[k] * r.percentA) * kReactionShareScaleA);
    int32_t secondShareLimit = mA;
    const bool twoShares = k == 0 || k == 2;
    // The middle share exists only when the limit ends up above mA. For state 0 with ten groups,
    // mA 3 and limit 5, places 0-2 go to state 1, places 3-4 to state 2 and the rest to state 4.
    if (twoShares)
      secondShareLimit = mA - TruncateSaturating(float(n[k] * r.percentB) * kReactionShareScaleB);
    for (int32_t i = 0; i < n[k]; ++i) {
      const int32_t j = lists[k][i];
      const int32_t t = NextReactionByteA();
      // A chance of 99 or more lets every draw pass, and 0 passes only on remainder 0. A group
      // that fails still uses up its place, so shares are measured in places and not in groups
      // moved.
      if (t % 100 > r.chance[j]) continue;
      int16_t s;
      if (i < mA) {
        s = kNewState[k][0];
      } else if (twoShares && i < secondShareLimit) {
        s = kNewState[k][1];
      } else {
        s = twoShares ? kNewState[k][2] : kNewState[k][1];
      }
      ElementSetRecord* g = PrimaryGroup(task, j);
      // This only posts the request. The current state stays until StepGroupReactions changes it,
      // and waitReload becomes the wait count once the new state is entered.
      g->previousState = g->reactionState;
      g->waitCount = 0;
      g->waitReload = uint8_t(r.argument & 0xFF);
      g->nextState = s;
      g->reactionBusy = 1;
      g->reactionDelay = int16_t(NextReactionByteA() % kReactionDelayModulus);
      EngineLog().debug(LOGLINE_FIGURE_REACTIONS_ACTION "{}" LOGLINE_FIGURE_REACTIONS_IN_RANGE
                                                        "{}-{}" LOGLINE_FIGURE_REACTIONS_OF_TABLE
                                                        "{}" LOGLINE_FIGURE_REACTIONS_TO_STATE({}) "{}",
                        actionId, r.firstId, r.lastId, k, j, s);
    }
  }
}

void StepGroupReactions(TaskAUEM* task) {
  if (task == nullptr) return;
  int32_t counts[32] = {};
  for (int32_t j = 0; j < kAuemGroups; ++j) {
    ElementSetRecord* g = PrimaryGroup(task, j);
    if (g == nullptr) continue;
    // Counted before this step changes anything, so DominantKindCode describes the states the
    // groups had on entry.
    if (g->reactionState >= 0 && g->reactionState < 32) ++counts[g->reactionState];
    if (TaskCMAD* f = Figure(j); f != nullptr) {
      const int32_t parity = EventParity(f);
      // A positive value in the counter not currently selected takes one off the wait, and the
      // selected counter is cleared.
      if (EventCounter(f, 1 - parity) > 0) {
        EventCounter(f, parity) = 0;
        g->waitCount = int8_t(g->waitCount - 1);
      }
    }
    const int16_t s = g->reactionState;
    const int16_t n = g->nextState;
    // n keeps the old request while reactionState may change here. A group idling in state 1 is
    // set to 0 when its wait runs out, then enters 1 again below with nextState 0, and the
    // following expiry takes it to 0. States 3 and 4 settle into 2 likewise.
    if (s == n) {
      if (g->waitCount < 0) {
        if (s == 1) g->reactionState = 0;
        if (s == 3 || s == 4) g->reactionState = 2;
      }
    } else if (s == 0 || s == 2) {
      // From the resting states 0 and 2 a request also starts once its delay runs out: a delay of
      // 2 counts 1, 0, -1 and goes on the third step. A counted event can start it sooner.
      g->reactionDelay = int16_t(g->reactionDelay - 1);
      if (g->reactionDelay < 0) g->waitCount = -1;
    }
    if (g->waitCount >= 0) continue;
    const int16_t st = g->reactionState;
    g->waitCount = 0;
    if (n == st) {
      if (st == 2) {
        // Each expired wait in state 2 uses up one hold. When the holds run out, a return to 0 is
        // requested here and carried out by a later step.
        g->holdTimer = int8_t(g->holdTimer - 1);
        if (g->holdTimer < 0) {
          g->previousState = 2;
          g->nextState = 0;
          g->waitReload = 1;
          g->holdTimer = NextReactionHoldValue();
        }
      }
      continue;
    }
    // nextState is untouched on a bridge and waitCount is 0, so the next counted event continues
    // towards the requested state.
    if (InLowGroup(st) && InHighGroup(n)) {
      g->reactionState = g->previousState = kReactionBridgeUp;
    } else if (InHighGroup(st) && InLowGroup(n)) {
      g->reactionState = g->previousState = kReactionBridgeDown;
    } else {
      g->previousState = st;
      g->reactionState = n;
      g->waitCount = int8_t(g->waitReload);
      // States 1, 3, 4, 8 and 9 are passed through: entering one already requests the resting
      // state of its family, 0 or 2.
      if (n == 1 || n == 8) g->nextState = 0;
      if (n == 3 || n == 4 || n == 9) g->nextState = 2;
    }
    if (g->reactionState == 2) g->holdTimer = NextReactionHoldValue();
    g->reactionBusy = 0;
    EngineLog().debug(LOGLINE_FIGURE_REACTIONS_GROUP({}, {}) "{}", j, st, g->reactionState);
    ReplayReaction(j, j);
  }
  DominantKindCode = DominantOf(counts);
}

void TriggerAuemReaction(TaskAUEM* task, int32_t mode, int32_t waitEvents, int32_t percent) {
  if (task == nullptr || waitEvents <= 0 || FigureSceneDataPtr == nullptr) return;
  auto busyFigure = [](int32_t j) {
    return Figure(j) != nullptr && GetFigureCurrentAction(nullptr, j) != kFigurePlainActionId;
  };
  int32_t busy = 0;
  for (int32_t j = 0; j < kAuemGroups; ++j) busy += busyFigure(j) ? 1 : 0;
  if (busy == 0) return;
  // The percentage is cut down to whole tens: 37 percent of 8 busy figures is 8 * 3 / 10, giving
  // 2. Values from 1 to 9 give no share and end the call, while 0 means all of them.
  const int32_t share = (percent == 0 || percent >= 100) ? busy : (busy * (percent / 10)) / 10;
  if (share == 0) return;
  uint8_t flags[kAuemGroups] = {};
  for (int32_t i = 0; i < share && i < kAuemGroups; ++i) flags[i] = 1;
  // Swaps stay within the first busy entries, so the number of set flags is unchanged.
  for (int32_t swap = 0; swap < 20; ++swap) {
    const int32_t a = NextReactionByteA() % busy;
    const int32_t b = NextReactionByteA() % busy;
    std::swap(flags[a], flags[b]);
  }
  int32_t p = 0;
  for (int32_t j = 0; j < kAuemGroups; ++j) {
    ElementSetRecord* g = PrimaryGroup(task, j);
    if (g == nullptr || !busyFigure(j)) continue;
    // Modes 1 to 6 interrupt the chosen groups; other non-zero modes, negatives included through
    // the unsigned cast, change nothing. Mode 0 ignores the flags and ends the wait of every busy
    // group, so the next step can act on it.
    if (mode != 0) {
      const bool chosen = p < kAuemGroups && flags[p] != 0;
      ++p;
      if (!chosen || uint32_t(mode) >= 7) continue;
    } else {
      ++p;
      g->waitCount = -1;
      continue;
    }
    // Interrupting twice would overwrite the saved state with the interrupted one, leaving nothing
    // to return to.
    if (g->reactionState == kReactionInterrupted) continue;
    TaskCMAD* f = Figure(j);
    EventCounter(f, EventParity(f)) = 0;
    // Both the parameter and the saved states need the old reactionState, so they are taken before
    // it is overwritten. nextState then brings the group back afterwards.
    const int32_t param = InLowGroup(g->reactionState) ? 5 : j;
    g->previousState = g->nextState = g->reactionState;
    g->waitReload = 0;
    g->reactionState = kReactionInterrupted;
    // A change needs the count below zero, so 3 events store 2, and the third event takes it to
    // -1.
    g->waitCount = int8_t(waitEvents - 1);
    g->holdTimer = 0;
    g->reactionBusy = 0;
    g->reactionDelay = int16_t(NextReactionByteA() % kReactionDelayModulus);
    ReplayReaction(j, param);
  }
}

void TaskAUEMUpdate(TaskAUEM* task) {
  if (task == nullptr) return;
  if (task->stateWord < 0) {
    AssignGroupKindsByTable(task, 0);
    return;
  }
  // While the hold word is set, neither countdowns nor group states move.
  if (FigureSceneDataPtr != nullptr && FigureSceneDataPtr->holdWordB != 0) return;
  // Ticking first lets a request posted now start its delay in the same update.
  TaskAUEMTick(task);
  StepGroupReactions(task);
}

void TaskAUEMTick(TaskAUEM* task) {
  if (--task->updateCountdown <= 0) task->updateCountdown = kReactionUpdateReload;
  // Without an actor in the slot the dispatch countdown stands still as well, since only the
  // dispatcher lowers it.
  if (GetActorTableEntry(task->actorSlot) != nullptr) DispatchAuemReactions(task);
  task->stepFlag = 0;
}
