/*
 * Answers the bout's two limit questions from the game statics and the running counters, and
 * clears the match globals for a new scene. A setting of zero rounds or zero minutes means no
 * limit, so the question then answers 0.
 */
#include "match/arena/bout/match_clock.h"

#include <cstring>

#include "engine/game_root.h"
#include "match/actors/task_jdgp.h"
#include "match/camera/ring_camera.h"
#include "match/flow_statics.h"
#include "render/display_timing.h"

uint32_t MatchWordA = 0;
uint8_t MatchByteB = 0;
uint8_t MatchByteC = 0;
uint8_t MatchByteD = 0;
uint32_t MatchBlockE[9] = {};
uint32_t MatchWordF = 0;
uint32_t MatchWordH = 0;
uint32_t MatchWordI = 0;
uint32_t EarlyFinishFlag = 0;
uint32_t SceneWord = 0;

int32_t IsFinalRound() {
  const int32_t n = GetGameStatics()->U8(GameStaticsLayout::kRoundCount);
  if (n == 0) return 0;
  // The index is 0-based: with 3 rounds, index 2 gives 2 + 1 >= 3 and is final.
  return CurrentRoundIndex + 1 >= n ? 1 : 0;
}

int32_t IsRoundTimeUp() {
  const int32_t minutes = GetGameStatics()->U8(GameStaticsLayout::kRoundMinutes);
  // The limit is in frames: 3 minutes at 60 frames a second are 3 x 60 x 60 = 10800.
  const int32_t limit = int32_t(uint32_t(minutes) * gDisplayTiming.frameRate * 60u);
  if (limit == 0) return 0;
  return int32_t(MatchClockFrames) >= limit ? 1 : 0;
}

void ResetManagerGlobals(uint32_t sceneWord) {
  ResetSceneGlobalsWith(sceneWord);
  SceneWord = sceneWord;
  MatchByteD = 0;
  MatchByteC = 0;
  std::memset(MatchBlockE, 0, sizeof MatchBlockE);
  MatchByteB = 0;
  MatchWordF = 0;
  ForcedFightEndWord = 0;
  SetCurrentRoundIndex(0);
  MatchWordA = 0;
  MatchClockFrames = 0;
  MatchWordI = 0;
  EarlyFinishFlag = 0;
}

void ForwardActorToRingEntry(Actor* actor) {
  if (RingListQuery() == nullptr) return;
  if (RingCamera* entry = RingListQuery()) RequestRopeContactReaction(entry, actor);
}
