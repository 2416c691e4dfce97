// The actor's per-frame run and its drawing. Every actor is a frame handler
// (group 11, game thread) and a job handler (group 13 + its record's
// offset, a job worker): ActorFrameRun drives its task lists, keeps the
// history of its position and calls its own per-frame operations;
// ActorDrawRun sets up the calling thread's render state, draws the
// actor's model (whole, or through its 'SUBM' root for ids counted by
// hundreds) and puts the state back. The draw groups move for the front
// end's record screens; the model hook ties the model to the stage or to
// the game data.
#pragma once

#include <cstdint>

class Actor;
class SkeletonModel;

// `ActorUpdateSwitch`: non-zero lets actors run and draw while their hold
// count is positive.
extern uint8_t ActorUpdateSwitch;
// The view lock of the actor builders: while 0, an actor of role 4 is only
// drawn when the ring element's stage word is below 3 or its position lies
// in view.
extern uint32_t gActorViewLockWord;

// The stage object as the actors' models read it: the word their models
// receive (operations 18 and 19). Null while no stage exists; nothing in the
// game makes one, so outside tests it stays null.
struct StageObject {
  // The first word: the demonstration scene's request sets it to 1
  // (`MarkStageObject`); nothing reads it.
  uint32_t firstWord = 0;
  const void* modelWord = nullptr;
  // What `ResetStageObject` was asked: the value and the calls are kept,
  // the object having nothing else to reset.
  int32_t resetValue = 0;
  uint32_t resets = 0;
};
extern StageObject* gStageObject;
// Nothing without a stage object.
void ResetStageObject(StageObject* stage, int32_t value);
// The first word 1; nothing without a stage object.
void MarkStageObject(StageObject* stage);

// With a model: operation 18 (flag non-zero) or 19 (flag 0) with the stage
// object's model word, 1; else 0 (also without a stage object).
int32_t ApplyModelHook(StageObject* stage, SkeletonModel* model, int32_t flag);

// ActorFrameRun (the actor's frame run; also `Actor::CharacterFrame`):
// with the hold count positive and ActorUpdateSwitch 0, nothing; the pad
// override countdown (while positive: the pad task's word becomes its own
// bit 0x8000 on the online layer, else 0; the countdown falls also without
// a pad task); operation 9 (not for role 4); then, only while the status
// and activity words are set: the second list's head (game mode 1) or the
// mode-5 list's head (mode 5), the motion list's head, the active tasks of
// the task root, the third and fourth lists' anchors while active, the
// position history shift, FrameUpdate(0) and, for an
// opponent index of 6 or more, FrameUpdate(1).
void ActorFrameRun(Actor* actor);
// ActorDrawRun (the actor's job run; also `Actor::RunCharacterJob`).
// The render settings it reads are the shadow maps' service
// (OffscreenViewPassInstance): while it exists the actor draws with render
// word C on (the shadow-receiving passes) and thread float A the pass's
// level (passThreadValue; a constant while both its `active` and
// `externalMode` are set); without it word C is off. Leaves the thread's
// render words B and AA and its floats A and B as it found them; word C
// stays as the draw set it, for the jobs after it on the same worker.
void ActorDrawRun(Actor* actor);
// The second drawing pass: the model's parts 5, 6 and 7 (ids by hundreds)
// and the 'SUBM' members with draw mode 128, between saved render context
// words.
void ActorDrawPassB(Actor* actor);
// The actor's job group and its 'DRTR' task's job group move to 75 / 76
// (linked index 0, and any index but 1) or 71 / 72 (index 1), the old
// groups kept; the restore puts the kept groups back.
void MoveActorDrawGroups(Actor* actor);
void RestoreActorDrawGroups(Actor* actor);
// With a stage object: ApplyModelHook(stage, model, on); then, without a
// stage object or for on 0, operation 18 with the game data's second
// resource object.
void ActorModelHookSwitch(Actor* actor, int32_t on);
