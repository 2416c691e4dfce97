/*
 * Runs script graphs for a slot: a command picks a start node in the bound table, and each step
 * then walks branch nodes until a wait or sequence node hands control to the action set. The
 * runner carries the state between passes; its result word outlives the walk, so the slot
 * predicates can tell how a script ended. Node pointers refer straight into the bound pack, which
 * must therefore stay in place while a script runs. Bind a table first, then apply a command, then
 * step once per pass.
 */
#include "match/cmif/cmif_script.h"

#include <atomic>
#include <new>

#include "base/blob.h"
#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/files/pach.h"
#include "match/cmif/cmif_action_set.h"
#include "match/cmif/cmif_data.h"
#include "match/cmif/cmif_pad.h"
#include "match/cmif/cmif_random.h"
#include "match/cmif/cmif_situation.h"
#include "match/cmif/cmif_snapshot.h"

namespace {

// Shared by all runners, so a cycle is logged once per process; the atomic exchange lets only the
// first caller through.
std::atomic<bool> gCycleLogged{false};

uint16_t NodeCount(const CmifTableView& table) { return LoadLE16(table.data + kCmifTableHeader); }

// One past the last counted node, not the end of the entry's bytes, so data behind the counted
// nodes is never walked.
const uint8_t* NodesEnd(const CmifTableView& table) {
  return table.data + kCmifNodeTableHeader + size_t(kCmifNodeSize) * NodeCount(table);
}

// Kinds above 0x7FFF turn negative, match no enumerator and so run as sequence nodes.
int16_t KindOf(const uint8_t* node) { return int16_t(CmifNodeKind(node)); }

}  // namespace

// The index must stay below 12: value 12 would lie at 4 + 24 = 28, where the successor bytes
// begin.
uint16_t CmifNodeValue(const uint8_t* node, uint32_t i) { return LoadLE16(node + kCmifNodeValues + 2 * i); }
uint16_t CmifNodeKind(const uint8_t* node) { return CmifNodeValue(node, 0); }
uint8_t CmifNodeSuccessor(const uint8_t* node, uint32_t i) { return node[kCmifNodeSuccessors + i]; }

CmifScriptRunner* ConstructCmifScriptRunner(void* memory, CmifProfile* profile) {
  auto* runner = new (memory) CmifScriptRunner{};
  runner->script = runner->current = nullptr;
  runner->result = kScriptIdle;
  // The starting -1 lies below the trigger threshold of 3 in RunCmifScript, so a new runner skips
  // the actionParam test.
  runner->playTrigger = runner->slotMark = -1;
  runner->situation = profile != nullptr ? profile->situation : nullptr;
  runner->profile = profile;
  // When this allocation fails actionSet stays null; branch nodes still walk, but the first wait
  // or sequence node stops the script.
  if (void* m = AllocHeapBlock(sizeof(CmifActionSet), kAllocObject)) {
    runner->actionSet = static_cast<CmifActionSet*>(m);
    ConstructCmifActionSet(runner->actionSet, profile);
  }
  return runner;
}

CmifScriptSlot* ConstructCmifScriptSlot(void* memory, CmifProfile* profile) {
  auto* slot = new (memory) CmifScriptSlot{nullptr, nullptr};
  if (void* m = AllocHeapBlock(sizeof(CmifScriptRunner), kAllocObject)) {
    slot->runner = ConstructCmifScriptRunner(m, profile);
  }
  if (void* m = AllocHeapBlock(sizeof(CmifCommandTarget), kAllocObject)) {
    slot->commandTarget = new (m) CmifCommandTarget{};
  }
  return slot;
}

// Frees what the runner owns but not the runner itself. The groups are reached through the set, so
// they are cleared before its block goes.
void DestroyCmifScriptRunnerParts(CmifScriptRunner* runner) {
  if (runner->actionSet != nullptr) {
    ClearActionSetGroups(runner->actionSet);
    HeapFree(runner->actionSet, kAllocObject);
  }
  runner->actionSet = nullptr;
}

void DestroyCmifScriptSlotParts(CmifScriptSlot* slot) {
  if (slot->runner != nullptr) {
    DestroyCmifScriptRunnerParts(slot->runner);
    HeapFree(slot->runner, kAllocObject);
  }
  slot->runner = nullptr;
  if (slot->commandTarget != nullptr) HeapFree(slot->commandTarget, kAllocObject);
  slot->commandTarget = nullptr;
}

// Only the table view changes here. A script already running keeps its pointers into the former
// table, so it must be stopped before that pack is freed.
void BindScriptSlot(CmifScriptSlot* slot, const uint8_t* pack, uint32_t size) {
  if (slot->commandTarget == nullptr) return;
  CmifTableView table = CmifPackEntry(pack, size, kCmifKeyNodeTable);
  // A node table shorter than its count binds as absent.
  if (table.size < kCmifNodeTableHeader ||
      uint64_t(kCmifNodeTableHeader) + uint64_t(kCmifNodeSize) * NodeCount(table) > table.size) {
    table = CmifTableView{};
  }
  slot->commandTarget->nodeTable = table;
}

const uint8_t* ScriptNodeAddress(const CmifCommandTarget* target, uint32_t n) {
  if (target == nullptr || !target->nodeTable.present() || n >= NodeCount(target->nodeTable)) return nullptr;
  return target->nodeTable.data + kCmifNodeTableHeader + size_t(kCmifNodeSize) * n;
}

void CmifScriptStart(CmifScriptRunner* runner, const uint8_t* node, const uint8_t* nodesEnd) {
  runner->script = node;
  runner->current = node;
  runner->nodesEnd = nodesEnd;
  runner->result = kScriptRunning;
}

void ApplyScriptCommand(CmifScriptSlot* slot, uint32_t commandWord) {
  CmifScriptRunner* runner = slot->runner;
  if (runner == nullptr) return;
  // Only the low 16 bits name the node: 0x00030007 starts node 7.
  const uint32_t n = commandWord & 0xFFFFu;
  const uint8_t* node = ScriptNodeAddress(slot->commandTarget, n);
  if (node == nullptr) {
    // A script argument past the node table starts nothing.
    StopCmifScript(runner);
    return;
  }
  CmifScriptStart(runner, node, NodesEnd(slot->commandTarget->nodeTable));
}

void StepScriptSlot(CmifScriptSlot* slot) {
  if (slot->runner != nullptr) RunCmifScript(slot->runner);
}

namespace {
// A slot without a runner answers 0 to each of the predicates, the idle one included.
uint32_t ResultIs(const CmifScriptSlot* slot, uint32_t k) {
  return (slot->runner != nullptr && slot->runner->result == k) ? 1u : 0u;
}
}  // namespace

uint32_t IsScriptSlotIdle(const CmifScriptSlot* slot) { return ResultIs(slot, kScriptIdle); }
uint32_t IsScriptSlotRunning(const CmifScriptSlot* slot) { return ResultIs(slot, kScriptRunning); }
uint32_t IsScriptSlotChanceExit(const CmifScriptSlot* slot) { return ResultIs(slot, kScriptChanceExit); }
uint32_t IsScriptSlotRetryChanceExit(const CmifScriptSlot* slot) {
  return ResultIs(slot, kScriptRetryChanceExit);
}

// The trigger is kept twice: the runner's copy decides the stop test in RunCmifScript, the action
// set's copy is its stage. Set both together.
void SetScriptSlotTrigger(CmifScriptSlot* slot, int32_t trigger) {
  if (slot->runner == nullptr) return;
  slot->runner->playTrigger = trigger;
  if (slot->runner->actionSet != nullptr) slot->runner->actionSet->stage = trigger;
}

void SetScriptSlotMark(CmifScriptSlot* slot, int32_t value) {
  if (slot->runner == nullptr) return;
  slot->runner->slotMark = value;
  if (slot->runner->actionSet != nullptr) slot->runner->actionSet->markCopy = value;
}

void ResetScriptSlot(CmifScriptSlot* slot) {
  if (slot->runner != nullptr) ResetScriptRunner(slot->runner);
}

// Overwrites a chance exit with idle, so read the result before resetting. The runner's
// playTrigger and slotMark are kept.
void ResetScriptRunner(CmifScriptRunner* runner) {
  runner->result = kScriptIdle;
  runner->current = nullptr;
  runner->script = nullptr;
  if (runner->actionSet != nullptr) ResetCmifActionSet(runner->actionSet);
}

void StopCmifScript(CmifScriptRunner* runner) { ResetScriptRunner(runner); }

// Successors count from the script's start, not from the table's: a script begun at table node 5
// with successor 2 moves to node 7. In an 8-node table that is the last one, and successor 3 would
// stop the script. The current node must not be null.
bool MoveToSuccessor(CmifScriptRunner* runner, uint32_t i) {
  const uint8_t successor = CmifNodeSuccessor(runner->current, i);
  const uint8_t* target = runner->script + size_t(kCmifNodeSize) * successor;
  if (runner->nodesEnd == nullptr || target + kCmifNodeSize > runner->nodesEnd) {
    // A successor past the node table stops the script.
    StopCmifScript(runner);
    return false;
  }
  runner->current = target;
  return true;
}

// The first zero byte ends the list, so successors {3, 7, 0, 9} give n = 2 and the 9 is never
// picked; a drawn byte of 7 takes index 7 % 2 = 1. The answer 0 means either an empty list or a
// move that has already stopped the script.
uint32_t PickRandomSuccessor(CmifScriptRunner* runner) {
  uint32_t n = 0;
  while (n < 4 && CmifNodeSuccessor(runner->current, n) != 0) ++n;
  if (n == 0) return 0;
  const uint8_t b = CmifDrawByte();
  return MoveToSuccessor(runner, b % n) ? 1u : 0u;
}

// Weights sit in values 1, 4, 7 and 10 and add up as they are read. With weights 20, 30, 50, 0 a
// draw of 45 fails against 20, passes against 50 and takes successor 1. A draw not below the total
// answers 0, on which the caller stops the script.
uint32_t RandomBranch(CmifScriptRunner* runner) {
  const int32_t p = DrawRandomPercent();
  int32_t sum = 0;
  for (uint32_t i = 0; i < 4; ++i) {
    sum += CmifNodeValue(runner->current, 1 + 3 * i);
    if (p < sum) return MoveToSuccessor(runner, i) ? 1u : 0u;
  }
  return 0;
}

// The index from the action set is used directly as the successor byte's number, with -1 meaning
// that no branch holds.
void ConditionBranch(CmifScriptRunner* runner) {
  const int32_t i = runner->actionSet != nullptr ? FirstSatisfiedBranch(runner->actionSet) : -1;
  if (i == -1) {
    StopCmifScript(runner);
    return;
  }
  MoveToSuccessor(runner, uint32_t(i));
}

// Each pass does one step: load the node, keep waiting, or branch. A node reached here is first
// run on the next pass, because RunCmifScript returns afterwards.
void RunScriptActionNode(CmifScriptRunner* runner) {
  CmifActionSet* set = runner->actionSet;
  if (set == nullptr) {
    StopCmifScript(runner);
    return;
  }
  switch (StepWaitNode(set)) {
    case kNodeNotLoaded:
      CmifActionSetStart(set, runner->current);
      break;
    case kNodeAborted:
      StopCmifScript(runner);
      break;
    case kNodeComplete:
      // The branch is chosen before stepWord is cleared, so the conditions see the set as the
      // finished wait left it.
      ConditionBranch(runner);
      set->stepWord = kWaitIdle;
      break;
    default:
      break;
  }
}

void RunSequenceNode(CmifScriptRunner* runner) {
  CmifActionSet* set = runner->actionSet;
  if (set == nullptr) {
    StopCmifScript(runner);
    return;
  }
  switch (StepSequenceNode(set)) {
    case kNodeNotLoaded:
      FillActionSet(set, runner->current);
      break;
    case kNodeAborted:
      StopCmifScript(runner);
      break;
    case kNodeComplete:
      // A sequence node whose first successor byte is zero is the normal end of a script. After a
      // failed move this stop merely repeats the reset.
      if (PickRandomSuccessor(runner) == 0) StopCmifScript(runner);
      ClearActionMarkWord(set);
      break;
    default:
      break;
  }
}

void RunCmifScript(CmifScriptRunner* runner) {
  // After a chance exit current is null, so later passes return here and leave the result
  // readable.
  if (runner->current == nullptr) return;
  const CmifSituation* s = runner->situation;
  if (s != nullptr && s->actorStopByte != s->previousStopByte) {
    StopCmifScript(runner);
    return;
  }
  // From trigger 3 upward a nonzero actionParam ends the script before any node runs; without a
  // situation or snapshot the script goes on.
  if (runner->playTrigger >= 3) {
    const CmifActorSnapshot* a = s != nullptr ? CmifSituationSnap(s) : nullptr;
    if (a != nullptr && a->actionParam != 0) {
      StopCmifScript(runner);
      return;
    }
  }
  int32_t walked = 0;
  for (;;) {
    const uint8_t* node = runner->current;
    if (node == nullptr) return;
    const int16_t kind = KindOf(node);
    const bool continuing = kind == kNodeRandomSuccessor || kind == kNodeChance ||
                            kind == kNodeWeightedBranch || kind == kNodeRetryChance;
    // The count rises before the test, so exactly kCmifScriptStepCap continuing nodes may run and
    // the next one stops the script.
    if (continuing && ++walked > kCmifScriptStepCap) {
      // Continuing nodes that form a cycle would hold the pass for ever.
      if (!gCycleLogged.exchange(true))
        EngineLog().warn("CMIF script stopped after {} nodes in one pass", walked - 1);
      StopCmifScript(runner);
      return;
    }
    switch (kind) {
      case kNodeRandomSuccessor:
        if (PickRandomSuccessor(runner) == 0) {
          StopCmifScript(runner);
          return;
        }
        continue;
      case kNodeChance:
      case kNodeRetryChance: {
        const int32_t p = DrawRandomPercent();
        // With value 1 at 30, a draw of 29 continues and a draw of 30 exits.
        if (p < int32_t(CmifNodeValue(node, 1))) {
          if (!MoveToSuccessor(runner, 0)) return;
          continue;
        }
        // StopCmifScript would set the result to idle and lose the exit reason, so the walk is
        // ended by hand here.
        runner->result = kind == kNodeChance ? kScriptChanceExit : kScriptRetryChanceExit;
        runner->current = nullptr;
        if (runner->actionSet != nullptr) ResetCmifActionSet(runner->actionSet);
        return;
      }
      case kNodeWeightedBranch:
        if (RandomBranch(runner) == 0) {
          StopCmifScript(runner);
          return;
        }
        continue;
      case kNodeWait:
        RunScriptActionNode(runner);
        return;
      default:
        RunSequenceNode(runner);
        return;
    }
  }
}
