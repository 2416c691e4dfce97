/*
 * Keeps a sub-screen as plain words that callers poll and draw through two free functions, both of
 * which accept null.
 */
#include "flow/mode_setup_step.h"

ModeSetupStep::ModeSetupStep(int32_t heapIndex, int32_t mode)
    : StateObject(3), heapIndex(heapIndex), mode(mode) {}
ModeSetupStep::~ModeSetupStep() = default;
uint32_t ModeSetupStep::Busy() { return endedWord; }
uint32_t ModeSetupStep::Done() { return doneWord; }

// Folds Busy to 0 or 1, so an endedWord of 5 answers 1.
uint32_t MatchControlCheck(ModeSetupStep* object) { return object != nullptr && object->Busy() != 0 ? 1 : 0; }

void MatchControlStep(ModeSetupStep* object) {
  if (object != nullptr) ++object->draws;
}

uint32_t MatchOpeningWord = 0;
uint32_t GetMatchOpeningWord() { return MatchOpeningWord; }
WatchedActionRecord* WatchedActionObject = nullptr;
