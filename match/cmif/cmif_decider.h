// The decider (the script table) of a brain: its behaviour program, an array
// of (routine, script slot) pairs, one per item of the fighter's content, and
// the decision routine RunCmifScriptTable that picks which pair plays.
#pragma once

#include <cstdint>

struct CmifProfile;
struct CmifSituation;
struct CmifRoutine;
struct CmifScriptSlot;
class CmifModule;

struct CmifDeciderPair {
  CmifRoutine* routine;
  CmifScriptSlot* slot;
};

class CmifDecider {
 public:
  // ConstructCmifDecider: `pairCount` pairs, each a routine and a script
  // slot on the current heap (a failed allocation leaves that word null).
  CmifDecider(CmifProfile* profile, CmifModule* module, uint32_t pairCount);
  // DestroyCmifDecider.
  virtual ~CmifDecider();

  CmifDeciderPair* pairs = nullptr;
  uint32_t pairCount = 0;
  int32_t current = -1;
  CmifSituation* situation;
  CmifProfile* profile;
  CmifModule* module;  // the watcher
  // The content the pairs are bound to: its side and the content set's
  // generation at the binding (-1: not bound).
  int32_t boundSide = -1;
  uint32_t boundGeneration = 0;
};

CmifDecider* DeleteCmifDecider(CmifDecider* decider, uint32_t flags);
// Side 0..8: the content of the side is refreshed from the data pack and
// unlocked, then every pair binds to entry j of the side (null entries and
// sides other than 0 and 1 bind nothing). Takes the content set's lock.
void BindCmifDecider(CmifDecider* decider, int32_t side);
// During a pass (the content set's lock held): a decider bound to an older
// generation binds again to the same side.
void RebindCmifDeciderIfStale(CmifDecider* decider);
void ClearDeciderPositions(CmifDecider* decider);
void ResetDeciderScripts(CmifDecider* decider);
void ResetCmifDecider(CmifDecider* decider);
// ResetScriptSlot on every pair, then `current` -1.
void ResetCmifScriptTableEntries(CmifDecider* decider);
CmifRoutine* GetCmifCurrentTrigger(const CmifDecider* decider);
CmifScriptSlot* GetCmifCurrentSlot(const CmifDecider* decider);
// The decision routine.
void RunCmifScriptTable(CmifDecider* decider);
