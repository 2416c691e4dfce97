/*
 * Turns the four entries of a script node into heap-built gate and break groups and plays them
 * through two state machines, each advanced by one call per pass. The loaders copy the entries and
 * set a start state; the step functions then clear old groups, build new ones, update their
 * members and answer an outcome. Both machines share the same entries and group slots, so a set
 * serves one node at a time. Group members are visited up to the first null slot, which makes
 * zeroed lists and their order part of the contract. The mark word and the command index are
 * written through the profile, and those writes are skipped when the pointers are missing.
 */
#include "match/cmif/cmif_action_set.h"

#include <cstring>
#include <string>

#include "base/blob.h"
#include "engine/core/frame_note.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/math/saturating_truncate.h"
#include "match/cmif/cmif_data.h"
#include "match/cmif/cmif_elements.h"
#include "match/cmif/cmif_pad.h"
#include "match/cmif/cmif_predicates.h"
#include "match/cmif/cmif_random.h"
#include "match/cmif/cmif_service.h"
#include "match/cmif/cmif_situation.h"
#include "match/cmif/cmif_snapshot.h"

namespace {

// A group's member lists end at their first empty slot; the walks visit the
// members in order and stop there.
template <typename List, typename Fn>
bool AnyListed(const List& list, Fn answers) {
  for (auto* m : list) {
    if (m == nullptr) break;
    if (answers(m)) return true;
  }
  return false;
}

template <typename List, typename Fn>
void ForEachListed(const List& list, Fn visit) {
  // The callback answers false every time, so the walk ends only at a null slot or the end of the
  // list, not at a member's result.
  AnyListed(list, [&visit](auto* m) {
    visit(m);
    return false;
  });
}

CmifSituation* SituationOf(const CmifActionSet* set) {
  return set->profile != nullptr ? set->profile->situation : nullptr;
}

// Entries are packed little-endian triples of 6 bytes from offset 4; entry 2, for example, reads
// its three values at 16, 18 and 20. The node must therefore hold at least 28 readable bytes.
void CopyEntries(CmifActionSet* set, const uint8_t* node) {
  for (int k = 0; k < 4; ++k) {
    set->entries[k].gateKind = LoadLE16(node + 4 + 6 * k);
    set->entries[k].breakCode = LoadLE16(node + 6 + 6 * k);
    set->entries[k].argument = LoadLE16(node + 8 + 6 * k);
  }
}

// An index outside 0..3 answers 0, the same value that ends a sequence, so callers may pass
// entryIndex unchecked.
uint16_t StepCode(const CmifActionSet* set, int32_t i) {
  return (i >= 0 && i < 4) ? set->entries[i].gateKind : 0;
}

void SetMarkWord(CmifActionSet* set, uint32_t value) {
  if (CmifSituation* s = SituationOf(set)) s->markWord = value;
}

void SetCommandIndex(CmifActionSet* set, int32_t value) {
  if (set->profile != nullptr && set->profile->profileBlock != nullptr)
    set->profile->profileBlock->commandIndex = value;
}

// frames(v): v / the frame-time factor, truncated; no minimum of 1.
int32_t StepFrames(uint16_t v) { return TruncateSaturating(float(v) / gCmifSnapshot.frameStep); }

const CmifDataCells* CellsOf(const CmifProfile* profile) {
  return profile != nullptr ? profile->dataCells : nullptr;
}

// The fighter a group's debug lines name: its side, -1 without one.
int32_t SideOf(const CmifSituation* s) {
  const CmifActorSnapshot* a = s != nullptr ? CmifSituationSnap(s) : nullptr;
  return a != nullptr ? a->cmifSide : -1;
}

// A step's gate waits, as the debug log names them when the step starts.
void LogGateWaits(const CmifGateGroup* group) {
  std::string codes;
  for (const CmifGateWait* w : group->waits) {
    if (w == nullptr) break;
    codes += (codes.empty() ? "" : ", ") + std::to_string(w->code);
  }
  if (!codes.empty())
    EngineLog().debug(LOGLINE_CMIF_FIGHTER_STEP({}, {}) LOGLINE_CMIF_WAITS_ON_GATES "{}{}",
                      SideOf(group->situation), group->kind, codes, ScriptFrameNote());
}

// The element record of a group, or false when its table does not hold it.
bool ElementRecord(uint8_t* buffer, const CmifTableView* table, uint32_t index) {
  return CmifCopyElementRecord(buffer, table, index) != 0;
}

}  // namespace

// The memset drops group pointers without freeing them, so a set that already owns groups must go
// through ClearActionSetGroups first. The profile is stored before the mark word is cleared
// because SetMarkWord reaches the situation through it.
void ConstructCmifActionSet(CmifActionSet* set, CmifProfile* profile) {
  std::memset(set, 0, sizeof *set);
  set->profile = profile;
  SetMarkWord(set, 0);
}

// The groups and entries stay allocated and in place here; they are released by
// ClearActionSetGroups, which the start state of either machine calls.
void ResetCmifActionSet(CmifActionSet* set) {
  SetCommandIndex(set, 0);
  set->armed = kSequenceIdle;
  set->stepWord = kWaitIdle;
  SetMarkWord(set, 0);
  if (CmifSituation* s = SituationOf(set)) ClearCmifTarget(s);
}

void ClearActionSetGroups(CmifActionSet* set) {
  for (int k = 0; k < 4; ++k) {
    if (set->gateGroups[k] != nullptr) {
      // Members go first, since the group block holds the only pointers to them used here. Nulling
      // the slot afterwards lets this function run again on the same set without a double free.
      ClearGateGroup(set->gateGroups[k]);
      HeapFree(set->gateGroups[k], kAllocObject);
      set->gateGroups[k] = nullptr;
    }
    if (set->breakGroups[k] != nullptr) {
      ClearBreakGroup(set->breakGroups[k]);
      HeapFree(set->breakGroups[k], kAllocObject);
      set->breakGroups[k] = nullptr;
    }
  }
}

void FillActionSet(CmifActionSet* set, const uint8_t* node) {
  CopyEntries(set, node);
  set->armed = kSequenceStart;
  if (set->entries[0].gateKind != 7) return;
  // The second values act as cumulative weights. With weights 30, 50 and 20, a draw of 45 fails
  // against 30 and passes against 80, so entry 1 is picked. A zero weight adds nothing to the sum
  // and cannot win after the entries before it have failed.
  const int32_t p = DrawRandomPercent();
  int32_t sum = 0;
  int32_t picked = -1;
  for (int32_t k = 0; k < 4; ++k) {
    sum += set->entries[k].breakCode;
    if (p < sum) {
      picked = k;
      break;
    }
  }
  if (picked >= 0) {
    set->entries[0] = set->entries[picked];
    // The field held a weight; left in place, CreateBreakGroup would take it as a record index.
    // With 0 no break group is built and the step is ready at once.
    set->entries[0].breakCode = 0;
  }
  // Clearing the rest gives entry 1 step code 0, so the sequence completes after the single picked
  // step.
  for (int k = 1; k < 4; ++k) set->entries[k] = CmifActionEntry{};
}

void CmifActionSetStart(CmifActionSet* set, const uint8_t* node) {
  CopyEntries(set, node);
  set->stepWord = kWaitStart;
}

int32_t PickActionDelay(CmifActionSet* set) {
  if (set->stage <= 2) return 0;
  const CmifSituation* s = SituationOf(set);
  // The reaction delay is picked before the code 6 test, so PickCmifReactionDelay is also called
  // for a timed step and its result is then replaced by 0.
  const int32_t d = s != nullptr ? PickCmifReactionDelay(s) : 0;
  return StepCode(set, set->entryIndex) == 6 ? 0 : d;
}

// Narrower than ResetCmifActionSet: the wait state, the command index and the target keep their
// values. The next sequence pass answers kNodeNotLoaded.
void ClearActionMarkWord(CmifActionSet* set) {
  set->armed = kSequenceIdle;
  SetMarkWord(set, 0);
}

// --- groups -------------------------------------------------------------------------

void ConstructCmifGateGroup(CmifGateGroup* group, CmifProfile* profile, uint32_t kind) {
  // Zeroing leaves every member slot null, which is what ends the list walks when fewer members
  // are built than there are slots.
  std::memset(group, 0, sizeof *group);
  group->profile = profile;
  group->situation = profile != nullptr ? profile->situation : nullptr;
  group->profileWord = CellsOf(profile);
  group->kind = kind;
  group->issued = 0;
}

void ConstructCmifBreakGroup(CmifBreakGroup* group, CmifProfile* profile, uint32_t code, uint32_t kind) {
  std::memset(group, 0, sizeof *group);
  group->situation = profile != nullptr ? profile->situation : nullptr;
  group->profile = profile;
  group->profileWord = CellsOf(profile);
  group->code = code;
  group->kind = kind;
}

// The record starts with four pairs of 16-bit code and parameter, then eight single-byte wait
// codes from offset 16. Counter 2, for example, has its code at 8 and its parameter at 10. A zero
// code ends its own list only, so waits are still read when there are no counters.
void BuildGateCounters(CmifGateGroup* group, const uint8_t* record) {
  for (int i = 0; i < 4; ++i) {
    const uint16_t code = LoadLE16(record + 4 * i);
    if (code == 0) break;
    CmifGateCounter* counter = CreateGateCounter(group->profile, code);
    group->counters[i] = counter;
    if (counter != nullptr) counter->SetParameter(LoadLE16(record + 4 * i + 2));
  }
  for (int j = 0; j < 8; ++j) {
    const uint8_t code = record[16 + j];
    if (code == 0) break;
    group->waits[j] = CreateGateWait(group->profile, code);
  }
}

void BuildBreakTests(CmifBreakGroup* group, const uint8_t* record) {
  for (int i = 0; i < 4; ++i) {
    const uint16_t code = LoadLE16(record + 4 * i);
    if (code == 0) break;
    CmifBreakTest* test = CreateBreakTest(group->profile, code);
    group->tests[i] = test;
    if (test != nullptr) test->SetParameter(LoadLE16(record + 4 * i + 2));
  }
  for (int j = 0; j < 8; ++j) {
    const uint8_t code = record[16 + j];
    if (code == 0) break;
    group->tasks[j] = CreateBreakTask(group->profile, code);
  }
}

CmifGateGroup* CreateGateGroup(uint32_t gateKind, CmifProfile* profile) {
  // These step codes have no gate group. StepSequenceNode treats a null group as already passed,
  // so such a step finishes in the pass that issues it.
  if (gateKind < 4 || gateKind == 5) return nullptr;
  const CmifDataCells* cells = CellsOf(profile);
  uint8_t record[kCmifElementRecordSize];
  // A kind past the gate element table (or no table bound) builds no group.
  if (cells == nullptr || !ElementRecord(record, cells->cellA, gateKind)) return nullptr;
  // The record is read before allocating, so a failed lookup has nothing to release. The caller
  // owns the returned block and frees it with ClearGateGroup followed by HeapFree under the same
  // kAllocObject kind.
  void* memory = AllocHeapBlock(sizeof(CmifGateGroup), kAllocObject);
  if (memory == nullptr) return nullptr;
  auto* group = static_cast<CmifGateGroup*>(memory);
  ConstructCmifGateGroup(group, profile, gateKind);
  BuildGateCounters(group, record);
  return group;
}

// Only breakCode selects the record; gateKind is just stored in the group. A null result means
// there is no start condition, which IsStepReady answers as ready.
CmifBreakGroup* CreateBreakGroup(uint32_t breakCode, CmifProfile* profile, uint32_t gateKind) {
  if (breakCode == 0) return nullptr;
  const CmifDataCells* cells = CellsOf(profile);
  uint8_t record[kCmifElementRecordSize];
  if (cells == nullptr || !ElementRecord(record, cells->cellB, breakCode)) return nullptr;
  void* memory = AllocHeapBlock(sizeof(CmifBreakGroup), kAllocObject);
  if (memory == nullptr) return nullptr;
  auto* group = static_cast<CmifBreakGroup*>(memory);
  ConstructCmifBreakGroup(group, profile, breakCode, gateKind);
  BuildBreakTests(group, record);
  return group;
}

void ClearGateGroup(CmifGateGroup* group) {
  // Goes over all slots instead of stopping at the first null as the update and check walks do, so
  // a member stored behind an empty slot is released too.
  for (CmifGateCounter*& c : group->counters) {
    DeleteHeapObjectAndClear(c);
  }
  for (CmifGateWait*& w : group->waits) {
    DeleteHeapObjectAndClear(w);
  }
}

void ClearBreakGroup(CmifBreakGroup* group) {
  for (CmifBreakTest*& t : group->tests) {
    DeleteHeapObjectAndClear(t);
  }
  for (CmifBreakTask*& t : group->tasks) {
    DeleteHeapObjectAndClear(t);
  }
}

void UpdateConditionGroup(CmifGateGroup* group) {
  ForEachListed(group->counters, [](CmifGateCounter* c) { c->Update(); });
  ForEachListed(group->waits, [group](CmifGateWait* w) {
    // The state is saved before Update so that only a change is logged, not every pass.
    const uint32_t before = w->state;
    w->Update();
    if (w->state != before)
      EngineLog().debug(LOGLINE_CMIF_FIGHTER_STEP({}, {}) LOGLINE_CMIF_GATE_WAIT_STATE({}, {}, {}) "{}",
                        SideOf(group->situation), group->kind, w->code, before, w->state, ScriptFrameNote());
  });
}

// Computes "all pass" by searching for a failing member and stops at the first one. A group
// without members passes.
uint32_t GateGroupPassed(const CmifGateGroup* group) {
  const auto fails = [](auto* m) { return m->Check() == 0; };
  return AnyListed(group->counters, fails) || AnyListed(group->waits, fails) ? 0 : 1;
}

// The opposite default to GateGroupPassed: a group without members answers 0, so an empty gate
// group passes and does not abort.
uint32_t AnyConditionTrue(const CmifGateGroup* group) {
  const auto holds = [](auto* m) { return m->AnyCheck() != 0; };
  return AnyListed(group->counters, holds) || AnyListed(group->waits, holds) ? 1 : 0;
}

void UpdateBreakGroup(CmifBreakGroup* group) {
  const auto update = [](auto* m) { m->Update(); };
  ForEachListed(group->tests, update);
  ForEachListed(group->tasks, update);
}

void UpdateBreakGroups(CmifActionSet* set) {
  for (CmifBreakGroup* group : set->breakGroups) {
    if (group != nullptr) UpdateBreakGroup(group);
  }
}

// An empty break group counts as met, while BreakGroupEnded answers 0 for it, so it can start a
// step or win a branch but not abort.
uint32_t AllConditionsMet(const CmifBreakGroup* group) {
  const auto fails = [](auto* m) { return m->FireCheck() == 0; };
  return AnyListed(group->tests, fails) || AnyListed(group->tasks, fails) ? 0 : 1;
}

uint32_t BreakGroupEnded(const CmifBreakGroup* group) {
  const auto ended = [](auto* m) { return m->EndCheck() != 0; };
  return AnyListed(group->tests, ended) || AnyListed(group->tasks, ended) ? 1 : 0;
}

int32_t FirstSatisfiedBranch(const CmifActionSet* set) {
  for (int32_t k = 0; k < 4; ++k) {
    // The lowest index wins when several groups are met, so entry order is branch priority.
    if (set->breakGroups[k] != nullptr && AllConditionsMet(set->breakGroups[k]) != 0) return k;
  }
  return -1;
}

uint32_t IsFacingOpponentNarrowOrNarrowest(const CmifSituation* situation, const void* actorSnap) {
  // The untyped pointer is cast unchecked; it must point to a CmifActorSnapshot.
  const auto* x = static_cast<const CmifActorSnapshot*>(actorSnap);
  if (IsFacingOpponentNarrow(situation, x) != 0) return 1;
  return IsFacingOpponentNarrowest(situation, x);
}

// --- the steps --------------------------------------------------------------------------

void BuildStepGroups(CmifActionSet* set) {
  // Overwrites the slots without freeing them, so ClearActionSetGroups must have run before. Both
  // machines do this in their start state.
  for (int i = 0; i < 4; ++i) {
    set->gateGroups[i] = CreateGateGroup(set->entries[i].gateKind, set->profile);
    set->breakGroups[i] = CreateBreakGroup(set->entries[i].breakCode, set->profile, set->entries[i].gateKind);
  }
}

uint32_t IsStepReady(const CmifActionSet* set, int32_t i) {
  if (i < 0 || i > 3) return 1;
  // A code 8 step uses its second value as an action id, yet BuildStepGroups also looks it up as a
  // break record. Any group found that way is ignored here and in the abort test.
  if (set->breakGroups[i] == nullptr || StepCode(set, i) == 8) return 1;
  // A timed step with a break group does not become ready through its conditions; it leaves when
  // its counter runs out or the group ends.
  if (StepCode(set, set->entryIndex) == 6) return 0;
  return AllConditionsMet(set->breakGroups[i]);
}

void IssueStepAction(CmifActionSet* set) {
  CmifSituation* s = SituationOf(set);
  const int32_t j = set->entryIndex;
  const uint16_t code = StepCode(set, j);
  if (s == nullptr || (code != 7 && code != 8)) return;
  const CmifActorSnapshot* a = CmifSituationSnap(s);
  if (a == nullptr || (a->wordA == 0 && a->wordB == 0)) return;
  const uint16_t v = set->entries[j].argument;
  if (code == 7) {
    // For code 7 the argument splits at the low four bits: 0x0123 gives 10000 + 18 = 10018 and 3.
    QueueCmifActionRequest(s, 10000u + (v >> 4), v & 0xFu, 0, 0);
    return;
  }
  const uint16_t action = set->entries[j].breakCode;
  // No request is queued when the actor is already in that action. Otherwise the argument splits
  // into bytes: 0x0105 gives 1 and 5.
  if (a->actionId == int32_t(action)) return;
  QueueCmifActionRequest(s, action, v >> 8, v & 0xFFu, 0);
}

// `continue` runs the next state in the same pass, while a return waits for the next call.
// Completion and abort leave `armed` where it was, so the set must be refilled, cleared or reset
// before it is stepped again.
uint32_t StepSequenceNode(CmifActionSet* set) {
  for (;;) {
    // Read anew on each turn of the loop because the start state resets the index and frees the
    // groups, and the build state replaces them; pointers kept from an earlier turn would dangle.
    const int32_t i = set->entryIndex;
    CmifGateGroup* step = (i >= 0 && i < 4) ? set->gateGroups[i] : nullptr;
    CmifBreakGroup* branch = (i >= 0 && i < 4) ? set->breakGroups[i] : nullptr;
    switch (set->armed) {
      case kSequenceIdle:
        return kNodeNotLoaded;
      case kSequenceStart:
        set->entryIndex = 0;
        set->wordA = 0;
        set->wordB = 0;
        ClearActionSetGroups(set);
        set->armed = kSequenceBuild;
        continue;
      case kSequenceBuild:
        BuildStepGroups(set);
        set->armed = kSequenceEnterStep;
        continue;
      case kSequenceEnterStep:
        set->armed = kSequenceAwaitReady;
        if (StepCode(set, i) == 6) set->wordB = StepFrames(set->entries[i].argument);
        SetMarkWord(set, 1);
        // Returning here keeps the mark word at 1 until the next pass, which lowers it first
        // thing.
        return kNodeRunning;
      case kSequenceAwaitReady:
        SetMarkWord(set, 0);
        if (StepCode(set, i) == 6) {
          // A count of 3 goes to 0 over three passes, and the fourth leaves for the next step
          // without issuing anything.
          if (set->wordB > 0) {
            --set->wordB;
          } else {
            set->armed = kSequenceNextStep;
            return kNodeRunning;
          }
        }
        if (branch != nullptr) UpdateBreakGroup(branch);
        // Tested before readiness, so the abort wins when a group is both ended and met.
        if (branch != nullptr && StepCode(set, i) != 8 && BreakGroupEnded(branch) != 0) return kNodeAborted;
        if (IsStepReady(set, i) == 0) return kNodeRunning;
        set->armed = kSequenceDelay;
        set->wordA = PickActionDelay(set);
        continue;
      case kSequenceDelay:
        // A delay of 2 holds for two passes and issues on the third; a delay of 0 issues in the
        // same pass the step became ready.
        if (set->wordA > 0) {
          --set->wordA;
          return kNodeRunning;
        }
        set->armed = kSequenceIssue;
        continue;
      case kSequenceIssue:
        if (step != nullptr) {
          IssueMoveCode(step);
          LogGateWaits(step);
        }
        IssueStepAction(set);
        set->armed = kSequenceAwaitGate;
        // The last use of the break group in this step: its checks are not asked again once the
        // step has been issued.
        if (branch != nullptr) UpdateBreakGroup(branch);
        continue;
      case kSequenceAwaitGate:
        if (step != nullptr) UpdateConditionGroup(step);
        // Runs after the update and before the pass test, so a stop condition beats completion
        // when both hold in one pass.
        if (step != nullptr && AnyConditionTrue(step) != 0) {
          EngineLog().debug(LOGLINE_CMIF_FIGHTER_STEP({}, {}) LOGLINE_CMIF_GATE_STOPS " the script{}",
                            SideOf(step->situation), step->kind, ScriptFrameNote());
          SetCommandIndex(set, 0);
          return kNodeAborted;
        }
        if (step != nullptr && GateGroupPassed(step) == 0) return kNodeRunning;
        if (step != nullptr && step->waits[0] != nullptr)
          EngineLog().debug(LOGLINE_CMIF_FIGHTER_STEP({}, {}) LOGLINE_CMIF_GATE_PASSED "{}",
                            SideOf(step->situation), step->kind, ScriptFrameNote());
        SetCommandIndex(set, 0);
        set->armed = kSequenceNextStep;
        return kNodeRunning;
      case kSequenceNextStep:
        ++set->entryIndex;
        // The bound is tested first so that four filled entries end the sequence; with fewer, the
        // first step code 0 ends it.
        if (set->entryIndex >= 4) return kNodeComplete;
        if (StepCode(set, set->entryIndex) == 0) return kNodeComplete;
        set->armed = kSequenceEnterStep;
        return kNodeRunning;
      default:
        return kNodeRunning;
    }
  }
}

uint32_t StepWaitNode(CmifActionSet* set) {
  switch (set->stepWord) {
    case kWaitIdle:
      return kNodeNotLoaded;
    case kWaitStart:
      ClearActionSetGroups(set);
      set->stepWord = kWaitBuild;
      return kNodeRunning;
    case kWaitBuild:
      BuildStepGroups(set);
      set->stepWord = kWaitWatch;
      return kNodeRunning;
    case kWaitWatch: {
      UpdateBreakGroups(set);
      // The index is not stored. The groups stay built until the next start state, so
      // FirstSatisfiedBranch can be asked again for the branch taken.
      if (FirstSatisfiedBranch(set) != -1) {
        set->stepWord = kWaitDone;
        return kNodeComplete;
      }
      // Null slots are skipped and the value starts at 1, so a node with no break groups aborts on
      // its first watch pass. Groups answering 1 and 0 give 0, and the wait goes on.
      uint32_t all = 1;
      for (CmifBreakGroup* group : set->breakGroups) {
        if (group != nullptr) all = all & BreakGroupEnded(group);
      }
      if (all != 0) {
        set->stepWord = kWaitDone;
        return kNodeAborted;
      }
      return kNodeRunning;
    }
    case kWaitDone:
      // One further pass answers running while the state returns to idle; passes after that answer
      // kNodeNotLoaded until a node is loaded.
      set->stepWord = kWaitIdle;
      return kNodeRunning;
    default:
      return kNodeRunning;
  }
}
