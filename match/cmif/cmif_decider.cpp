/*
 * Owns an array of routine and script slot pairs, ties them to the content of one side and picks
 * the pair that plays. Binding records the side and the content generation, so each pass can tell
 * whether the content has changed and bind again before it reads any of it. A pass then steps the
 * running script, scans the pairs in index order on timer ticks and finally updates the pad
 * driver. The index of the playing pair, or -1 for none, links one pass to the next.
 */
#include "match/cmif/cmif_decider.h"

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "match/cmif/cmif_content.h"
#include "match/cmif/cmif_data.h"
#include "match/cmif/cmif_module.h"
#include "match/cmif/cmif_pad.h"
#include "match/cmif/cmif_routine.h"
#include "match/cmif/cmif_script.h"
#include "match/cmif/cmif_situation.h"
#include "match/cmif/cmif_snapshot.h"

namespace {

CmifContentSet* ContentSet() {
  CmifService* service = GetCmifService();
  return service != nullptr ? service->contentSet : nullptr;
}

// Every pair binds to entry j of the side (nothing for a missing entry).
void BindPairs(CmifDecider* decider, CmifContentSet* set, int32_t side) {
  for (uint32_t j = 0; j < decider->pairCount; ++j) {
    CmifDeciderPair& pair = decider->pairs[j];
    // Kind 0 of the entry feeds all three routine tables, kind 1 feeds both the command lists and
    // the script slot. For a missing entry the bind calls are still made, with null and size 0.
    const CmifContentEntry* tableEntry = set != nullptr ? GetSetSideEntry(set, side, 0, j) : nullptr;
    const uint8_t* tableData = tableEntry != nullptr ? tableEntry->data : nullptr;
    const uint32_t tableSize = tableEntry != nullptr ? tableEntry->size : 0;
    const CmifContentEntry* commandEntry = set != nullptr ? GetSetSideEntry(set, side, 1, j) : nullptr;
    const uint8_t* commandData = commandEntry != nullptr ? commandEntry->data : nullptr;
    const uint32_t commandSize = commandEntry != nullptr ? commandEntry->size : 0;
    if (pair.routine != nullptr) {
      BindTriggerTable(pair.routine, tableData, tableSize);
      BindResponseTable(pair.routine, tableData, tableSize);
      BindResponseIndex(pair.routine, tableData, tableSize);
      BindCommandLists(pair.routine, commandData, commandSize);
    }
    if (pair.slot != nullptr) BindScriptSlot(pair.slot, commandData, commandSize);
  }
  decider->boundSide = side;
  decider->boundGeneration = set != nullptr ? set->generation : 0;
}

// The script reference of a command address: false for none.
bool StartCommand(CmifScriptSlot* slot, const uint8_t* command) {
  // Only a null address counts as no command. A command whose low 16 bits are kCmifNoEntry applies
  // no script but still returns true, so the caller's pass goes on.
  if (command == nullptr) return false;
  const uint32_t word = CmifCommandWord(command);
  if ((word & 0xFFFFu) != kCmifNoEntry) ApplyScriptCommand(slot, word);
  return true;
}

}  // namespace

namespace {

// Copes with a half-filled table and leaves null and 0 behind, so the destructor finds nothing to
// do after a failed construction. Parts are destroyed before their block is freed, as the objects
// were constructed in place on raw blocks.
void ReleasePairs(CmifDecider* d) {
  for (uint32_t j = 0; j < d->pairCount; ++j) {
    if (d->pairs[j].routine != nullptr) {
      DestroyCmifRoutineParts(d->pairs[j].routine);
      HeapFree(d->pairs[j].routine, kAllocObject);
    }
    d->pairs[j].routine = nullptr;
    if (d->pairs[j].slot != nullptr) {
      DestroyCmifScriptSlotParts(d->pairs[j].slot);
      HeapFree(d->pairs[j].slot, kAllocObject);
    }
    d->pairs[j].slot = nullptr;
  }
  if (d->pairs != nullptr) HeapFree(d->pairs, kAllocArray);
  d->pairs = nullptr;
  d->pairCount = 0;
}

}  // namespace

CmifDecider::CmifDecider(CmifProfile* p, CmifModule* m, uint32_t count)
    : situation(p != nullptr ? p->situation : nullptr), profile(p), module(m) {
  if (count != 0) {
    pairs =
        static_cast<CmifDeciderPair*>(AllocHeapBlock(uint32_t(sizeof(CmifDeciderPair) * count), kAllocArray));
  }
  bool complete = pairs != nullptr || count == 0;
  if (pairs != nullptr) {
    // Set before the pairs are filled, so that ReleasePairs covers them all if one allocation
    // fails.
    pairCount = count;
    for (uint32_t j = 0; j < count; ++j) {
      // The block comes uninitialised; both words must be null before the allocations, as a failed
      // one leaves its word untouched.
      pairs[j] = CmifDeciderPair{nullptr, nullptr};
      if (void* m1 = AllocHeapBlock(sizeof(CmifRoutine), kAllocObject))
        pairs[j].routine = ConstructCmifRoutine(m1, situation);
      if (void* m2 = AllocHeapBlock(sizeof(CmifScriptSlot), kAllocObject))
        pairs[j].slot = ConstructCmifScriptSlot(m2, p);
      complete = complete && pairs[j].routine != nullptr && pairs[j].slot != nullptr;
    }
  }
  if (!complete) {
    // A table with holes would be stepped through missing pairs: it gets none.
    EngineLog().warn("CMIF decider: no room for its {} pairs; it has none", count);
    ReleasePairs(this);
  }
}

CmifDecider::~CmifDecider() { ReleasePairs(this); }

CmifDecider* DeleteCmifDecider(CmifDecider* decider, uint32_t flags) {
  return DeleteHeapObject(decider, flags);
}

void BindCmifDecider(CmifDecider* decider, int32_t side) {
  // Any other side leaves the present binding as it was.
  if (side < 0 || side > 8) return;
  CmifContentSet* set = ContentSet();
  CmifLockGuard guard(set != nullptr ? &set->lock : nullptr);
  if (set != nullptr) {
    // Refresh and binding happen under one hold of the lock, so the pairs see the entries just
    // refreshed.
    RefreshCmifSideFromStore(set, side);
    LockCmifSideEntries(set, side, 0);
  }
  // Without a set this binds nulls and records generation 0; a set that appears later with another
  // generation is then picked up by the stale check.
  BindPairs(decider, set, side);
}

void RebindCmifDeciderIfStale(CmifDecider* decider) {
  if (decider->boundSide < 0) return;
  CmifContentSet* set = ContentSet();
  const uint32_t generation = set != nullptr ? set->generation : 0;
  // Bound at generation 3 with the set now at 4, the pairs bind again. Unlike BindCmifDecider,
  // this does not refresh the side from the store.
  if (generation == decider->boundGeneration) return;
  BindPairs(decider, set, decider->boundSide);
}

void ClearDeciderPositions(CmifDecider* decider) {
  for (uint32_t j = 0; j < decider->pairCount; ++j) {
    if (decider->pairs[j].routine != nullptr) ClearRoutinePositions(decider->pairs[j].routine);
  }
}

void ResetDeciderScripts(CmifDecider* decider) {
  for (uint32_t j = 0; j < decider->pairCount; ++j) {
    if (decider->pairs[j].slot != nullptr) ResetScriptSlot(decider->pairs[j].slot);
  }
}

void ResetCmifDecider(CmifDecider* decider) {
  ClearDeciderPositions(decider);
  ResetDeciderScripts(decider);
  decider->current = -1;
}

// Leaves the routines' positions alone, unlike ResetCmifDecider: the scan calls it right after a
// forced trigger was found and still needs that result.
void ResetCmifScriptTableEntries(CmifDecider* decider) {
  ResetDeciderScripts(decider);
  decider->current = -1;
}

CmifRoutine* GetCmifCurrentTrigger(const CmifDecider* decider) {
  if (decider->current < 0 || uint32_t(decider->current) >= decider->pairCount) return nullptr;
  return decider->pairs[decider->current].routine;
}

CmifScriptSlot* GetCmifCurrentSlot(const CmifDecider* decider) {
  if (decider->current < 0 || uint32_t(decider->current) >= decider->pairCount) return nullptr;
  return decider->pairs[decider->current].slot;
}

// The early returns also skip the pad driver update at the end, so a pass cut short leaves the pad
// driver as it was.
void RunCmifScriptTable(CmifDecider* d) {
  CmifSituation* s = d->situation;
  if (s == nullptr) return;
  RebindCmifDeciderIfStale(d);
  // 1. The running script takes its step.
  if (CmifScriptSlot* slot = GetCmifCurrentSlot(d); slot != nullptr && IsScriptSlotRunning(slot) != 0) {
    const CmifRoutine* routine = GetCmifCurrentTrigger(d);
    // The slot gets the committed trigger and response before its step, so the step runs with the
    // current values.
    SetScriptSlotTrigger(slot, routine != nullptr ? routine->committedTrigger : -1);
    SetScriptSlotMark(slot, routine != nullptr ? routine->committedResponse : -1);
    StepScriptSlot(slot);
  }
  if (s->fastTimer.tick != 0) {
    // The old choice is saved first, because the scan overwrites `current` and may change the
    // routines. A missing routine ranks as the largest value, behind every real rank.
    const int32_t oldIndex = d->current;
    const CmifRoutine* oldRoutine = GetCmifCurrentTrigger(d);
    const CmifScriptSlot* oldSlot = GetCmifCurrentSlot(d);
    const int32_t oldRank = oldRoutine != nullptr ? oldRoutine->committedTrigger : 0x7FFFFFFF;
    const int32_t oldSubRank = oldRoutine != nullptr ? oldRoutine->committedResponse : 0x7FFFFFFF;
    // While a script is still running, pairs are not searched afresh; only a forced trigger can
    // then replace it.
    bool free = oldSlot == nullptr || IsScriptSlotIdle(oldSlot) != 0;
    for (uint32_t i = 0; i < d->pairCount; ++i) {
      CmifRoutine* t = d->pairs[i].routine;
      CmifScriptSlot* l = d->pairs[i].slot;
      // A pair whose allocation failed takes no part.
      if (t == nullptr || l == nullptr) continue;
      uint32_t fired = 0;
      if (free) {
        d->current = -1;
        ClearRoutinePositions(t);
        fired = RestartSeekSecondGroup(t);
        if (fired != 0 && s->targetIndex == -1 && gCmifSnapshot.matchFrame > kCmifWatcherFrameThreshold) {
          if (d->module != nullptr) d->module->Tick();
          // Leaves with `current` at -1, so the next tick searches from the first pair again.
          if (OpponentRetargeted(s) != 0) return;
        }
      }
      const uint32_t forced = ForceEvaluateCmifRoutine(t);
      // Stops all scripts and sets `current` to -1, which sends a forced pair through the rank
      // comparison below.
      if (t->forcedTrigger != -1) ResetCmifScriptTableEntries(d);
      if (forced != 0 || fired != 0) {
        if (d->current != -1) {
          d->current = int32_t(i);
        } else {
          const int32_t rank = forced != 0 ? t->forcedTrigger : t->foundTrigger;
          const int32_t subRank = forced != 0 ? t->forcedResponse : t->foundResponse;
          // Lower index wins, then lower trigger, then lower or equal response. With old pair 2 at
          // trigger 5, pair 1 takes over, pair 2 at trigger 3 does too, and pair 3 does not. An
          // old index of -1 casts to 4294967295, so any pair takes over.
          const bool takeOver =
              uint32_t(oldIndex) > i ||
              (oldIndex == int32_t(i) && (oldRank > rank || (oldRank == rank && oldSubRank >= subRank)));
          if (takeOver) s->flagB = 0;
          d->current = int32_t(i);
        }
      }
      // With pair 2 still running, pairs 0 and 1 get only the forced check and are passed over
      // here.
      if (d->current != int32_t(i)) continue;
      if (IsScriptSlotChanceExit(l) != 0) {
        if (!StartCommand(l, NextRoutineCommand(t))) return;
      } else if (IsScriptSlotRetryChanceExit(l) != 0) {
        if (!StartCommand(l, NextRoutineCommand(t))) {
          const uint32_t retry = ResumeSeekAfterBound(t);
          ResetScriptSlot(l);
          if (retry == 0) {
            // This pair has nothing more to offer, so the pairs after it are searched as if no
            // script were running.
            free = true;
            continue;
          }
        }
      }
      if (IsScriptSlotIdle(l) != 0) {
        const uint8_t* command = SelectSituationCell(t);
        if (t->committedTrigger != -1)
          EngineLog().debug(LOGLINE_CMIF_DECISION_RESPONSE({}) "{}", t->committedTrigger,
                            t->committedResponse);
        if (!StartCommand(l, command)) return;
      }
      // The first pair to get this far ends the scan, which makes the array order the priority.
      break;
    }
  }
  if (d->profile != nullptr) UpdateCmifPadDriver(d->profile);
}
