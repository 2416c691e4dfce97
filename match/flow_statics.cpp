#include "match/flow_statics.h"

#include "engine/game_root.h"

std::atomic<uint32_t> GameModeWord{0};
uint32_t PlayModeAux = 0;
uint32_t MatchHoldWord = 0;
int32_t FreezeFrameCount = 0;
uint32_t FreezeStepPending = 0;
uint32_t Group11SkipFlag = 0;
int32_t PadMaskWord = 0;
ReferenceAngleObject* gReferenceAngleObject = nullptr;

uint32_t SceneGlobalA = 0;
uint32_t SceneGlobalB = 0;
uint32_t SharedSceneFlag = 0;
void* OutcomeManagerObject = nullptr;
uint32_t ManagerSceneWord = 0;

void ResetSceneManagerGlobals(uint32_t sceneWord) {
  SceneGlobalA = 0;
  SceneGlobalB = 0;
  SharedSceneFlag = 0;
  ManagerSceneWord = sceneWord;
}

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
  const GameRootPart* part = gGameRoot != nullptr ? GetGameRootPart() : nullptr;
  if (part != nullptr && part->onlineSessionWord != 0) {
    FreezeFrameCount = 0;
  } else if (FreezeFrameCount < 0) {
    FreezeFrameCount = FreezeFrameCount == INT32_MIN ? INT32_MAX : -FreezeFrameCount;
  } else if (FreezeFrameCount > 0) {
    --FreezeFrameCount;
  }
  FreezeStepPending = 0;
}
