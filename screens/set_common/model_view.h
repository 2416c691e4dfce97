// The model view of the screen sets (`ScreenSetAModelView`): the animated
// model behind the screens. Once the presented-actor block is active it
// starts the model; it plays a requested motion state once the model's
// actor stands idle, carries the current state's two link records onto the
// actor, and counts a hold time down. A frame handler of group 3 held in its
// global (null while absent); the scene makes it in state 4 and deletes it
// in state 12.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/math/math_types.h"

class Actor;
class NamedParamBlock;

class ScreenSetAModelView : public FrameHandler {
 public:
  // ConstructScreenSetAModelView: the frame handler (group 3), the fields'
  // start values, and the parameter block made on the current heap (null
  // when there is no room).
  ScreenSetAModelView();
  // DestroyScreenSetAModelView: the parameter block deleted.
  ~ScreenSetAModelView() override;
  void Run() override;  // UpdateScreenSetAModelView

  int32_t armedA = 1;
  int32_t armedB = 1;
  int32_t paramKey = -1;
  int32_t holdCount = 0;
  int32_t spareA = 0;
  int32_t motionIndex = 0;
  int32_t motionPending = 0;
  Vector4 linkB;
  Vector4 linkA;
  int32_t linkRequest = 0;
  int32_t armedC = 1;
  float paramA;
  int32_t spareB = 0;
  float paramB;
  int32_t spareC = 0;
  NamedParamBlock* paramBlock = nullptr;
  int32_t drawGate = 0;
  int32_t started = 0;
  int32_t useStateSlot = 0;
  int32_t holdBlock = 0;
  int32_t spareD = 0;
};

// Null while absent. Screen set B's motion cue is the same class in its
// own global (screens/set_b/scene/screen_set_b_motion_cue.h).
extern ScreenSetAModelView* gScreenSetAModelView;
extern ScreenSetAModelView* gScreenSetBMotionCue;

// Allocates on the current heap, constructs, stores the global (null when
// the allocation fails).
void CreateScreenSetAModelView();
ScreenSetAModelView* DeleteScreenSetAModelView(ScreenSetAModelView* view, uint32_t flags);
void UpdateScreenSetAModelView(ScreenSetAModelView* view);
// Motion state `index` of the model's table (an index past the table plays
// nothing); then no motion pending.
void PlayModelMotion(ScreenSetAModelView* view, int32_t index);
// The current state's two link records read and stored on its actor.
void RefreshModelViewLinks(ScreenSetAModelView* view);
// 1 when the model's actor (the state's slot entry with useStateSlot, else
// actor 0) exists, its action id is the standing idle and its second state
// word is 0 or 1.
int32_t IsModelActorIdle(const ScreenSetAModelView* view);
// Both link records read from the current state, the state's actor word set
// to 1 (the director told), the link request cleared.
void ReloadModelViewLinks(ScreenSetAModelView* view, int32_t flag);
// Set B's push (`ApplyCueStateLinks`): the two records written onto the
// state's actor (recordA = linkB, recordB = linkA), the director told, the
// push request cleared. Set B's cue runs it where set A's view reloads.
void ApplyCueStateLinks(ScreenSetAModelView* view);
// The model's actor as IsModelActorIdle picks it.
Actor* ModelViewActor(const ScreenSetAModelView* view);
