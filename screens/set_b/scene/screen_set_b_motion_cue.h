// Screen set B's motion cue (the panels' `ScreenSetBSceneState`): a model
// view of the shared layer held in set B's own global. It waits for the
// presented-actor block, plays a requested motion once the shown fighter
// stands idle (then motion 0), carries the state's two link records and
// counts its countdown down. The scene makes it in step 4 and deletes it in
// step 12.
#pragma once

#include <cstdint>

#include "screens/set_common/model_view.h"

// Fields by set B's names: editFlagA/B/C = armedA/B/C, paramArg = paramKey,
// countdown = holdCount, requestedMotion = motionIndex, requestPending =
// motionPending, recordA/B = linkB/linkA (in field order), pushPending = linkRequest,
// drawSuppress (`drawHold`) = drawGate, armed = started, actorSource =
// useStateSlot, countdownHold = holdBlock.
class ScreenSetBMotionCue final : public SceneModelView {
 public:
  // Where set A's view reads the state's records, the cue writes its own
  // onto the state's actor (ApplyCueStateLinks).
  void AnswerLinkRequest() override;
};

// Null while absent.
extern ScreenSetBMotionCue* gScreenSetBMotionCue;

// Allocates on the current heap, constructs, stores the global (null when
// the allocation fails).
void CreateScreenSetBMotionCue();
ScreenSetBMotionCue* ScreenSetBMotionCueDelete(ScreenSetBMotionCue* cue, uint32_t flags);
