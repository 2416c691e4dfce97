// The actor: one character of the ring scene, one of the two fighters (actor
// table entries 0 and 1) or one of up to seven further figures. An actor is
// a character (match/fighter/character.h), which is a motion object
// (match/fighter/motion_object.h); the fields of those bases keep their
// names. Every gameplay task of an actor keeps a pointer to it and finds the
// actor's other tasks through the task lists it anchors (`taskRoot`,
// `auxTaskList`, `taskListC`, `taskListD`, `taskListE`, `motionTaskList`)
// with FindTaskByTag.
//
// The fields, by where they live:
//   motion object: the request times, `sideFlag`, `motionControl`, `kindId`,
//     `skeletonModel`, `motionMode`, `partner`, `syncTask`, the two bone
//     pointer tables, the action and previous action, `requestFlag`,
//     `position`, `positionSource`, `bodyScale`, the check and flag bytes
//     (`heightMode`, `syncRequest`, `postureFlags`, `copeGate`, ...),
//     `controlRecord` (`controlEnabled`, `requestWord`, `gateA`, `gateB`,
//     `wordA`, `wordB`, `activeMirror`, `requestOverride`, ...) and
//     `controlRecordB`;
//   character: `active()` and `directed()` (the enabled words of its frame
//     and job handlers), `taskRoot`, `slotIndex`, the task lists,
//     `frameBlock`, `pairBlock`, the opponent, the pair floats,
//     `borrowedParts`, `taskLinks`, `ownedTask`, `roleCode` and the root
//     values;
//   actor (below): the slot and table indices, the set-up words and the
//     words of the synchronisation step, the contact and event tasks.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"
#include "match/actors/display_record.h"
#include "match/fighter/character.h"

class ActorDrawSet;
class TasklMoG;

inline constexpr uint32_t kLimbCount = 4;
inline constexpr uint32_t kSetupWordCount = 4;

class Actor : public Character {
 public:
  // The fighter class: the character (with params, or the defaults without
  // them), then the fighter set-up (SetupFighterParts).
  explicit Actor(const ParamRecord* params = nullptr);
  ~Actor() override;

  // Non-zero lets the attachment step of the bone-pair aiming run. What the
  // fighter class answers is not described: 0 (no attachment) here.
  virtual int32_t AttachEnabled();
  // Non-zero keeps the actor's controller from vibrating. What the fighter
  // class answers is not described: 0 (no veto) here.
  virtual int32_t IsVibrationMuted();

  // A style code from the slot definition: the low three bits of the set-up
  // entry's bits byte, also the controller (pad) index of the actor.
  uint32_t slotStyle = 0;
  int32_t tableIndex = -1;      // index in ActorTable (0..8); row and column of the 9x9 pair tables
  float referenceFloat = 0.0f;  // compared with a tuning constant by the synchronisation step
  int32_t linkedValueA = 0;     // copied every synchronisation step from the interpreter context
  int32_t linkedValueB = 0;
  int32_t reactionSlot = -1;  // table indices used by the event operations
  int32_t focusSlot = -1;
  int32_t contactPartnerIndex = -1;  // the partner's tableIndex, written by a contact decision
  uint32_t copeMode = 0;             // 1 lets the 'COPE' task run its per-frame work
  uint8_t eventValue = 0;            // a value and its set flag written by the event operations
  uint8_t eventValueSet = 0;
  int32_t limbLockRequest[kLimbCount] = {};  // lock request per limb
  int32_t previousLinkedA = 0;               // the values of linkedValueA/B before the last step
  int32_t previousLinkedB = 0;
  uint32_t attachmentSource = 0;  // 0 keeps the attachment step waiting

  // Written by the builders and the slot set-up.
  TasklMoG* tasklMoG = nullptr;               // the actor's 'lMoG' task
  uint64_t setupWords[kSetupWordCount] = {};  // the set-up entry's words 2, 3, 0, 1 (pairs swapped)
  float accumulatedFloat = 0.0f;              // added to by a script command, clamped from below
  uint32_t heapCategory = 0;                  // the heap of the actor's allocations
  ActorDrawSet* stateObject = nullptr;        // the draw set the actor was handed to (`DrawSet`)
  uint8_t resultByte = 0;                     // the actor's match result, read into the result block

  // Written by the game state's director (match/state): the build's index
  // and flags, the placement, whether the actor is shown, its display flags
  // and the light rig of the swap.
  uint32_t assignedIndex = 0;
  uint32_t cmifControl = 0;
  uint32_t BuildFlagB = 0;
  uint32_t ShowState = 0;
  Vector4 PlacementA{0.0f, 0.0f, 0.0f, 1.0f};
  Vector4 PlacementB{0.0f, 0.0f, 0.0f, 1.0f};
  ::DisplayRecord DisplayRecord;
  ::DisplayRecord DisplayRecordCopy;
  Vector4 LightDirection[4] = {};
  Vector4 LightColour[4] = {};
  Vector4 ExtraColour[2] = {};
  Vector4 ReferenceDirection[4] = {};
};

// Deleting destructor (the actor's `Destroy`): bit 0 of flags frees its block.
Actor* DeleteActor(Actor* actor, uint32_t flags);
// The actor whose 'CHAR' root is `root`; null for null.
Actor* ActorOf(const TaskBase* root);
// The actor's `linkedRecord`: its 'lMoG' component in `taskLinks` entry 7.
inline TasklMoG* LinkedRecord(const Actor* actor) {
  return static_cast<TasklMoG*>(actor->taskLinks[kTaskLinklMoG]);
}
