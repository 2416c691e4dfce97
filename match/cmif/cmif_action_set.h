// The action set of a script runner: the state of the script node it stands
// on when that node is a wait node (kind 4) or a sequence node (any other
// kind that is not a branch). A node's four action entries (step code, second
// value, third value) give, per step k, a gate group (the step group: what
// finishes or aborts the step, and its move code) and a break group (the
// branch group: when the step may start, which branch a wait node takes,
// what aborts the script).
//
// The sequence state (`armed`) runs the steps one after another: wait for the
// start conditions, a delay, the move code and the action request, then the
// finish or abort conditions. The wait state (`stepWord`) builds the groups
// and waits until one branch group is satisfied.
#pragma once

#include <cstdint>

// The sequence state's steps (`armed`).
enum CmifSequenceStep : uint32_t {
  kSequenceIdle = 0,
  kSequenceStart = 1,       // the groups cleared
  kSequenceBuild = 2,       // the step groups built
  kSequenceEnterStep = 3,   // the step's frames taken, its mark raised
  kSequenceAwaitReady = 4,  // the start conditions (or the step's frames)
  kSequenceDelay = 5,       // the picked delay
  kSequenceIssue = 6,       // the move code and the action request
  kSequenceAwaitGate = 7,   // the finish or abort conditions
  kSequenceNextStep = 8,
};
// The wait state's steps (`stepWord`).
enum CmifWaitStep : uint32_t {
  kWaitIdle = 0,
  kWaitStart = 1,  // the groups cleared
  kWaitBuild = 2,  // the step groups built
  kWaitWatch = 3,  // until a branch is satisfied or every group ended
  kWaitDone = 4,
};

struct CmifProfile;
struct CmifSituation;
class CmifGateCounter;
class CmifGateWait;
class CmifBreakTest;
class CmifBreakTask;

struct CmifActionEntry {
  uint16_t gateKind;   // the step code (6 timed, 7 and 8 action requests, 10..150 move codes)
  uint16_t breakCode;  // the branch record; the weight in a random set
  uint16_t argument;   // the third value
};

struct CmifGateGroup {
  CmifProfile* profile;
  CmifSituation* situation;
  const void* profileWord;  // the profile's data cells
  uint32_t kind;            // the step code, the record index and the move code
  uint32_t issued;          // 1 once the move code was issued
  CmifGateCounter* counters[4];
  CmifGateWait* waits[8];
};

struct CmifBreakGroup {
  CmifSituation* situation;
  CmifProfile* profile;
  const void* profileWord;
  uint32_t code;  // the record index (the step's second value)
  uint32_t kind;  // the step code
  CmifBreakTest* tests[4];
  CmifBreakTask* tasks[8];
};

struct CmifActionSet {
  CmifGateGroup* gateGroups[4];
  CmifBreakGroup* breakGroups[4];
  CmifActionEntry entries[4];
  CmifProfile* profile;
  uint32_t armed;      // the sequence state, 0..8
  uint32_t stepWord;   // the wait state, 0..4
  int32_t entryIndex;  // the step in progress
  int32_t wordA;       // the delay counter
  int32_t wordB;       // the timed-step counter
  int32_t stage;       // the rank of the position being played
  int32_t markCopy;    // its response slot
};

// ConstructCmifActionSet: empty groups, entries and words; the profile; the
// situation's mark word cleared.
void ConstructCmifActionSet(CmifActionSet* set, CmifProfile* profile);
// The script stops: command index 0, both states 0, the mark word 0, the
// situation's target cleared.
void ResetCmifActionSet(CmifActionSet* set);
void ClearActionSetGroups(CmifActionSet* set);
// A sequence node: its entries, `armed` 1, and the weighted pick of a random
// set (entry 0's step code 7).
void FillActionSet(CmifActionSet* set, const uint8_t* node);
// A wait node: its entries, `stepWord` 1.
void CmifActionSetStart(CmifActionSet* set, const uint8_t* node);
// The delay before a step: with `stage` above 2 a reaction delay (0 for a
// step of code 6); 0 otherwise.
int32_t PickActionDelay(CmifActionSet* set);
void ClearActionMarkWord(CmifActionSet* set);

// Groups.
CmifGateGroup* CreateGateGroup(uint32_t gateKind, CmifProfile* profile);
CmifBreakGroup* CreateBreakGroup(uint32_t breakCode, CmifProfile* profile, uint32_t gateKind);
void ConstructCmifGateGroup(CmifGateGroup* group, CmifProfile* profile, uint32_t kind);
void ConstructCmifBreakGroup(CmifBreakGroup* group, CmifProfile* profile, uint32_t code, uint32_t kind);
void BuildGateCounters(CmifGateGroup* group, const uint8_t* record);
void BuildBreakTests(CmifBreakGroup* group, const uint8_t* record);
void ClearGateGroup(CmifGateGroup* group);
void ClearBreakGroup(CmifBreakGroup* group);
// Gate groups: Update of every member; and of Check (done) / or of AnyCheck.
void UpdateConditionGroup(CmifGateGroup* group);
uint32_t GateGroupPassed(const CmifGateGroup* group);
uint32_t AnyConditionTrue(const CmifGateGroup* group);
// Break groups: Update of every member; and of FireCheck / or of EndCheck.
void UpdateBreakGroup(CmifBreakGroup* group);
void UpdateBreakGroups(CmifActionSet* set);
uint32_t AllConditionsMet(const CmifBreakGroup* group);
uint32_t BreakGroupEnded(const CmifBreakGroup* group);
// The first k whose break group exists and is met, or -1.
int32_t FirstSatisfiedBranch(const CmifActionSet* set);
uint32_t IsFacingOpponentNarrowOrNarrowest(const CmifSituation* situation, const void* actorSnap);

// The steps of a node.
void BuildStepGroups(CmifActionSet* set);
uint32_t IsStepReady(const CmifActionSet* set, int32_t i);
void IssueStepAction(CmifActionSet* set);
// What a pass of a sequence or wait node answers.
enum CmifNodeOutcome : uint32_t {
  kNodeNotLoaded = 0,
  kNodeAborted = 1,   // a wait node: every group ended without a branch
  kNodeComplete = 2,  // a wait node: a branch is satisfied
  kNodeRunning = 3,
};
uint32_t StepSequenceNode(CmifActionSet* set);
uint32_t StepWaitNode(CmifActionSet* set);
