/*
 * Holds the words that the match flow and its neighbours share, with two resets and the freeze
 * step. ResetSceneGlobals and ResetFlowStatics cover different groups; the freeze count is the one
 * word that both clear, the first through its alias GlobalM. ManagerPartUpdate moves that count by
 * one step at most for a request in FreezeStepPending, then clears the request.
 */
#include "match/flow_statics.h"

#include "engine/game_root.h"
#include "match/actor_table.h"
#include "render/display_timing.h"

void* BlurHost = nullptr;
uint32_t GlobalC = 0;
uint32_t GlobalD = 0;
int32_t GlobalA = -1;
std::atomic<uint32_t> GameModeWord{0};
uint32_t ClockHoldWord = 0;
uint32_t LocalFightWord = 0;
int32_t FlowActiveWord = 30;
uint32_t GlobalB = 1;
uint32_t GlobalI = 0;
uint32_t FightActiveWord = 0;
uint32_t GlobalK = 0;
uint32_t ResultGateWord = 0;
uint32_t MatchClockFrames = 0;
TaskBase* SceneTaskList = nullptr;
std::atomic<uint32_t> MatchIntroActive{0};
WatchedActionRecord* WatchedActionObject = nullptr;
std::atomic<uint32_t> SceneFadeRequestWord{0};

uint32_t GetMatchOpeningWord() { return MatchIntroActive.load(); }
int32_t FreezeFrameCount = 0;
uint32_t FreezeStepPending = 0;
uint8_t GlobalByteO = 0;
float FrameStepScale = 1.0f;

uint32_t PlayModeAux = 0;
uint32_t MatchHoldWord = 0;
uint32_t Group11SkipFlag = 0;
ReferenceAngleObject* gReferenceAngleObject = nullptr;
uint32_t SharedSceneFlag = 0;
void* OutcomeManagerObject = nullptr;

Actor* ActorAt(int32_t index) { return GetActorTableEntry(index); }

void ResetSceneGlobals() {
  GlobalC = 0;
  GlobalD = 0;
  GlobalA = -1;
  ClockHoldWord = 0;
  FlowActiveWord = 30;
  GlobalB = 1;
  // Relaxed order makes this store atomic but orders no other write, so a thread that sees 0 can't
  // conclude that the rest is reset.
  FightTickWord.store(0, std::memory_order_relaxed);
  FightActiveWord = 0;
  GlobalK = 0;
  VictoryStepWord = 0;
  GlobalM = 0;
  GlobalByteO = 0;
  SharedSceneFlag = 0;
  FrameStepScale = 1.0f;
}

void ResetSceneGlobalsWith(uint32_t value) {
  ResetSceneGlobals();
  LocalFightWord = value;
}

float ScaledFrameStep() { return gDisplayTiming.frameStep * FrameStepScale; }

uint32_t SceneStartCheckA() { return 0; }
void SceneStartActionA() {}

float ReferenceAngle() {
  return gReferenceAngleObject != nullptr ? gReferenceAngleObject->referenceAngle : 0.0f;
}

void ResetFlowStatics() {
  GameModeWord = 0;
  PlayModeAux = 0;
  MatchHoldWord = 0;
  FreezeFrameCount = 0;
  FreezeStepPending = 0;
  Group11SkipFlag = 0;
}

void ManagerPartUpdate() {
  if (FreezeStepPending == 0) return;
  const GameRootPart* part = FindGameRootPart();
  if (part != nullptr && part->onlineSessionWord != 0) {
    FreezeFrameCount = 0;
  } else if (FreezeFrameCount < 0) {
    // INT32_MIN has no positive counterpart, so it becomes INT32_MAX. A stored -3 becomes 3 in
    // this step, and three more requested steps bring it to 0.
    FreezeFrameCount = FreezeFrameCount == INT32_MIN ? INT32_MAX : -FreezeFrameCount;
  } else if (FreezeFrameCount > 0) {
    --FreezeFrameCount;
  }
  FreezeStepPending = 0;
}
