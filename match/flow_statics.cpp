#include "match/flow_statics.h"

#include "engine/game_root.h"

uint32_t GameModeWord = 0;
uint32_t PlayModeAux = 0;
uint32_t MatchHoldWord = 0;
int32_t FreezeFrameCount = 0;
uint32_t FreezeStepPending = 0;
uint32_t Group11SkipFlag = 0;
int32_t PadMaskWord = 0;
ReferenceAngleObject* gReferenceAngleObject = nullptr;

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
