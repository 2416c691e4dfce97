// The model view of the screen sets, set A's `ScreenSetAModelView` and set
// B's `ScreenSetBMotionCue`: the animated model behind the screens. Once the
// presented-actor block is active it starts the model; it plays a requested
// motion state once the model's actor stands idle, carries the current
// state's two link records onto the actor, and counts a hold time down. A
// frame handler of group 3 held in its set's global (null while absent);
// the scene makes it in state 4 and deletes it in state 12.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/math/math_types.h"

class Actor;
class NamedParamBlock;

class SceneModelView : public FrameHandler {
 public:
  // ConstructScreenSetAModelView: the frame handler (group 3), the fields'
  // start values, and the parameter block made on the current heap (null
  // when there is no room).
  SceneModelView();
  // DestroyScreenSetAModelView: the parameter block deleted.
  ~SceneModelView() override;
  void Run() override;  // UpdateScreenSetAModelView
  // A link request once the state is ready: set A's view reads the
  // state's two link records (ReloadModelViewLinks).
  virtual void AnswerLinkRequest();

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

// Set A's model view. Screen set B's motion cue is a model view of its own
// type and global (screens/set_b/scene/screen_set_b_motion_cue.h).
class ScreenSetAModelView final : public SceneModelView {};

// Null while absent.
extern ScreenSetAModelView* gScreenSetAModelView;

// Allocates on the current heap, constructs, stores the global (null when
// the allocation fails).
void CreateScreenSetAModelView();
ScreenSetAModelView* DeleteScreenSetAModelView(ScreenSetAModelView* view, uint32_t flags);
void UpdateScreenSetAModelView(SceneModelView* view);
// Motion state `index` of the model's table (an index past the table plays
// nothing); then no motion pending.
void PlayModelMotion(SceneModelView* view, int32_t index);
// The current state's two link records read and stored on its actor.
void RefreshModelViewLinks(SceneModelView* view);
// 1 when the model's actor (the state's slot entry with useStateSlot, else
// actor 0) exists, its action id is the standing idle and its second state
// word is 0 or 1.
int32_t IsModelActorIdle(const SceneModelView* view);
// Both link records read from the current state, the state's actor word set
// to 1 (the director told), the link request cleared.
void ReloadModelViewLinks(SceneModelView* view, int32_t flag);
// Set B's push (`ApplyCueStateLinks`): the two records written onto the
// state's actor (recordA = linkB, recordB = linkA), the director told, the
// push request cleared. Set B's cue runs it where set A's view reloads.
void ApplyCueStateLinks(SceneModelView* view);
// The model's actor as IsModelActorIdle picks it.
Actor* ModelViewActor(const SceneModelView* view);
