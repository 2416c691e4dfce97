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
struct FigureResource;
struct ActorInputState;
class TasklMoG;

// The object whose current-record word names the actor's entry of the
// record table (0 = none).
struct FighterRecordHolder {
  int32_t currentRecord = 0;
};

inline constexpr uint32_t kLimbCount = 4;
// Scratch blocks of the motion tasks; a reset keeps byte 237 of the second.
inline constexpr uint32_t kActorScratchBlockBBytes = 64;
inline constexpr uint32_t kActorScratchBlockCBytes = 256;
inline constexpr uint32_t kActorKeepByte = 237;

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
  // The drawing query: the draw mode the sub-model drawing hands on (0 draws
  // whole models). What the fighter class answers is not described: 0 here.
  virtual int32_t DrawParameter();
  // `IsComputerActor`: the automatic-control query; non-zero while the
  // computer controls the actor. Answers `computerControlled`.
  virtual int32_t IsComputerActor();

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
  TasklMoG* tasklMoG = nullptr;  // the actor's 'lMoG' task
  // The set-up entry's two placement vectors, swapped (the entry's
  // `placementB`, then its `placementA`).
  Vector4 PlacementB{0.0f, 0.0f, 0.0f, 1.0f};
  Vector4 PlacementA{0.0f, 0.0f, 0.0f, 1.0f};
  float accumulatedFloat = 0.0f;        // added to by a script command, clamped from below
  uint32_t heapCategory = 0;            // the heap of the actor's allocations
  ActorDrawSet* stateObject = nullptr;  // the draw set the actor was handed to (`DrawSet`)
  uint8_t resultByte = 0;               // the actor's match result, read into the result block

  // Read by the in-game flow (its actor list, pause and fighter panels).
  int32_t controllerWord = 0;                   // the controller index a player plays the actor with
  uint32_t sideWord = 0;                        // lowest bit: the panel side when the role code is 2
  int32_t hudSideIndex = -1;                    // 0 or 1: the fighter panel of the actor
  FighterRecordHolder* recordHolder = nullptr;  // its current record (0 = none)
  int32_t rootSlotIndex = -1;                   // entry of the game root's slot table
  int32_t playerWord = 0;                       // the player the actor belongs to
  uint32_t computerControlled = 0;              // what IsComputerActor answers

  // Written by the 'S4AT' script commands.
  uint32_t ownerWord = 0;  // the owner word, set from a script byte

  // The motion state that InitActorMotionState and ResetActorMotionState
  // (match/fighter/actor_motion_state.h) put into its starting values,
  // beside the fields of the bases they also reset.
  uint32_t holdWordA = 0;
  uint32_t lockWord = 0;
  uint8_t activeByte = 0;
  float floatA = 0.0f;
  float floatB = 0.0f;
  uint32_t wordA = 0, wordB = 0, wordC = 0, wordD = 0, wordE = 0, wordF = 0, wordG = 0;
  int32_t slotA = -1, slotB = -1, slotC = -1, slotD = -1, slotE = -1;
  uint32_t listWordA = 0, listWordB = 0, listWordC = 0;
  uint32_t tailBlock[4] = {};
  uint32_t drawOrderWord = 0;  // 1 while the fight sequence has drawn the fighter this frame
  float poseFloatA = 0.0f;
  float poseFloatB = 0.0f;
  float poseFloatC = 0.0f;
  Vector4 poseVector8{0.0f, 0.0f, 0.0f, 1.0f};  // poseVector1-7 are the motion object's seven vectors
  int32_t linkSlotA = -1;
  int32_t linkSlotB = -1;
  uint8_t scratchBlockB[kActorScratchBlockBBytes] = {};
  uint8_t scratchBlockC[kActorScratchBlockCBytes] = {};  // byte kActorKeepByte survives a reset

  // The computer control ('CMIF', match/cmif/): the words its pass reads
  // through the frame's snapshot (its `cmifControl` is the character's
  // `active()` word). The pass writes only `opponentSlot`,
  // `opponent`, `eventSource` and `eventFlag`, and those only after it ended.
  uint32_t controlLock = 0;    // non-zero: the computer control leaves the actor alone
  int32_t cmifSide = -1;       // the fighter content (0 or 1) its decider binds to
  int32_t assignedIndex = -1;  // the default opponent's table index
  uint32_t retargetLock = 0;   // non-zero keeps the current opponent when a target is chosen
  uint32_t recordPresent = 0;  // both present words must be set for the actor to take part
  uint32_t bodyPresent = 0;
  uint32_t evaluationEnable = 0;     // must be 1
  uint32_t side = 0;                 // actors of the same side are never targets of each other
  float actionFrame = 0.0f;          // the frame of the current action
  float facingAngle = 0.0f;          // radians
  Matrix4* bodyTransform = nullptr;  // the body frame; identity without one
  uint8_t stateByte1 = 0;
  uint8_t stateByte2 = 0;
  uint8_t stateByte3 = 0;
  uint8_t stateByte4 = 0;
  uint32_t busyWord = 0;
  uint8_t busyByteA = 0;
  uint8_t busyByteB = 0;
  int32_t eventSource = -1;  // an event the game signals on the actor: its source index
  uint32_t eventFlag = 0;    // and its flag (0 none)
  int32_t counterWord = 0;
  uint32_t setupWord = 0;      // copied into the computer control's situation at its reset
  uint32_t setupCopyWord = 0;  // copied into the 'CMIF' task when it is made
  uint32_t statusCountA = 0;   // the two tallies of the condition thresholds
  uint32_t statusCountB = 0;
  uint32_t slotStates[4] = {};
  ActorInputState* inputState = nullptr;  // the pad input the computer control feeds

  // Written by the game state's director (match/state): its flags, whether
  // the actor is shown, its display flags and the light rig of the swap.
  uint32_t BuildFlagB = 0;
  uint32_t ShowState = 0;
  ::DisplayRecord DisplayRecord;
  ::DisplayRecord DisplayRecordCopy;
  Vector4 LightDirection[4] = {};
  Vector4 LightColour[4] = {};
  Vector4 ExtraColour[2] = {};
  Vector4 ReferenceDirection[4] = {};
};

// ConstructActor: the fighter class built in `memory` from the set-up
// entry (null: the defaults), then the entry's role, heap and two floats
// (the scale values `scaleA`, `scaleB`), a
// new skeleton model (with the bone tables made from it) and cleared task
// links. The model of a descriptor's game-state object is the game state's,
// which is not built yet: the actor always gets a model of its own. Null for
// null memory.
Actor* ConstructActor(void* memory, const ParamRecord* setupEntry, FigureResource* descriptor);

// Deleting destructor (the actor's `Destroy`): bit 0 of flags frees its block.
Actor* DeleteActor(Actor* actor, uint32_t flags);
// The actor whose 'CHAR' root is `root`; null for null.
Actor* ActorOf(const TaskBase* root);
// The actor's `linkedRecord`: its 'lMoG' component in `taskLinks` entry 7.
inline TasklMoG* LinkedRecord(const Actor* actor) {
  return static_cast<TasklMoG*>(actor->taskLinks[kTaskLinklMoG]);
}
