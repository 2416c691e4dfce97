// CMIF scripts: graphs of 32-byte nodes in a script pack's node table, walked
// by a script runner once per pass. Branch nodes pick a successor at random
// (kind 1 uniform, kind 3 by weights) or continue with a percentage (kinds 2
// and 5, whose other outcome ends the script with kScriptChanceExit or
// kScriptRetryChanceExit); wait nodes (kind 4) and sequence nodes (every
// other kind) hand over to the runner's action set. Successor numbers count
// from the script's first node.
//
// Node (32 bytes): a word; twelve u16 (value 0 is the kind; values 3k..3k+2
// are action entry k); four successor bytes. Every successor is checked
// against the node table; a bad one stops the script, and a pass walks at
// most kCmifScriptStepCap continuing nodes before it stops a cyclic script.
#pragma once

#include <cstdint>

#include "match/cmif/cmif_service.h"

// The script node kinds: the continuing kinds (a random successor, a
// percentage, a weighted branch, a percentage that may be retried), the
// wait node; every other kind is a sequence node.
enum CmifNodeKind : int16_t {
  kNodeRandomSuccessor = 1,
  kNodeChance = 2,
  kNodeWeightedBranch = 3,
  kNodeWait = 4,
  kNodeRetryChance = 5,
};

struct CmifProfile;
struct CmifSituation;
struct CmifActionSet;

// The script slot's node table (the node pool of its script pack).
struct CmifCommandTarget {
  CmifTableView nodeTable;
};

// A script runner's result word.
enum CmifScriptResult : uint32_t {
  kScriptIdle = 0,  // idle or stopped
  kScriptRunning = 1,
  kScriptChanceExit = 2,       // a kind-2 node's other outcome ended it
  kScriptRetryChanceExit = 3,  // a kind-5 node's other outcome ended it
};

struct CmifScriptRunner {
  const uint8_t* script;   // the script's first node; null when none runs
  const uint8_t* current;  // the current node; null = idle
  CmifSituation* situation;
  CmifProfile* profile;
  CmifActionSet* actionSet;
  uint32_t result;  // CmifScriptResult
  int32_t playTrigger;
  int32_t slotMark;
  const uint8_t* nodesEnd;  // the end of the node table the script lies in
};

struct CmifScriptSlot {
  CmifCommandTarget* commandTarget;
  CmifScriptRunner* runner;
};

// Node fields.
inline constexpr uint32_t kCmifNodeValues = 4;
inline constexpr uint32_t kCmifNodeSuccessors = 28;
uint16_t CmifNodeValue(const uint8_t* node, uint32_t i);
uint16_t CmifNodeKind(const uint8_t* node);
uint8_t CmifNodeSuccessor(const uint8_t* node, uint32_t i);

CmifScriptRunner* ConstructCmifScriptRunner(void* memory, CmifProfile* profile);
CmifScriptSlot* ConstructCmifScriptSlot(void* memory, CmifProfile* profile);
void DestroyCmifScriptRunnerParts(CmifScriptRunner* runner);
void DestroyCmifScriptSlotParts(CmifScriptSlot* slot);

// The node table of key 1 of a script pack (absent when it does not hold the
// nodes its count names).
void BindScriptSlot(CmifScriptSlot* slot, const uint8_t* pack, uint32_t size);
// Node n of the table, or null (no table, n past the count).
const uint8_t* ScriptNodeAddress(const CmifCommandTarget* target, uint32_t n);
// The script starts at the node (null: nothing starts).
void CmifScriptStart(CmifScriptRunner* runner, const uint8_t* node, const uint8_t* nodesEnd);
// The command's script argument names the start node; a running script is
// replaced; an argument past the table starts nothing.
void ApplyScriptCommand(CmifScriptSlot* slot, uint32_t commandWord);
void StepScriptSlot(CmifScriptSlot* slot);
uint32_t IsScriptSlotIdle(const CmifScriptSlot* slot);
uint32_t IsScriptSlotRunning(const CmifScriptSlot* slot);
uint32_t IsScriptSlotChanceExit(const CmifScriptSlot* slot);
uint32_t IsScriptSlotRetryChanceExit(const CmifScriptSlot* slot);
void SetScriptSlotTrigger(CmifScriptSlot* slot, int32_t trigger);
void SetScriptSlotMark(CmifScriptSlot* slot, int32_t value);
void ResetScriptSlot(CmifScriptSlot* slot);
void ResetScriptRunner(CmifScriptRunner* runner);
void StopCmifScript(CmifScriptRunner* runner);

// The walk.
void RunCmifScript(CmifScriptRunner* runner);
uint32_t PickRandomSuccessor(CmifScriptRunner* runner);
uint32_t RandomBranch(CmifScriptRunner* runner);
void ConditionBranch(CmifScriptRunner* runner);
void RunScriptActionNode(CmifScriptRunner* runner);
void RunSequenceNode(CmifScriptRunner* runner);
// Moves to successor i of the current node; false (the script stops) when
// the successor lies outside the node table.
bool MoveToSuccessor(CmifScriptRunner* runner, uint32_t i);
