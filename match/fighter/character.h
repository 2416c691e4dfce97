// The character class: a motion object that lives in the engine through three
// registrations, a frame handler (group 11, per-frame work on the game
// thread), a job handler (work on the job workers) and the root member of
// its task tree (tag 'CHAR'). The fighters of the match (Actor) derive from
// it. This header also has the fighter set-up that the fighter class runs
// while it is constructed: the two 'ExLk' list anchors and the tables of
// bone-matrix references.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/core/task_list.h"
#include "match/fighter/fighter_blocks.h"
#include "match/fighter/fighter_data.h"
#include "match/fighter/motion_object.h"

class Actor;
class Character;
struct MemberListener;
struct ParamRecord;

inline constexpr HandlerGroup kCharacterFrameGroup = 11;
// The job handler's group is the parameter record's offset plus this.
inline constexpr HandlerGroup kCharacterJobGroupBase = 13;

// `taskLinks`: the components of eight of the actor's tasks, cached after
// each build (ConnectActorTasks). Positions:
inline constexpr uint32_t kTaskLinkCount = 8;
inline constexpr uint32_t kTaskLinkCHP = 0;   // 'CHP ' (`auxTaskList`)
inline constexpr uint32_t kTaskLinkSYNC = 1;  // 'SYNC' (`taskRoot`)
inline constexpr uint32_t kTaskLinkCOPE = 2;  // 'COPE' (`auxTaskList`)
inline constexpr uint32_t kTaskLinkgPAD = 3;  // 'gPAD' (`taskRoot`)
inline constexpr uint32_t kTaskLinkCPRO = 4;  // 'CPRO' (`auxTaskList`)
inline constexpr uint32_t kTaskLinkCMIF = 5;  // 'CMIF' (`auxTaskList`)
inline constexpr uint32_t kTaskLinkSARA = 6;  // 'SARA' (`taskRoot`)
inline constexpr uint32_t kTaskLinklMoG = 7;  // 'lMoG' (`taskRoot`); the `linkedRecord`

// The 'ExLk' task: an empty task that anchors a task list. Its visit is
// the list's: the active tasks after it, in list order.
class TaskExLk : public TaskBase {
 public:
  TaskExLk();
  void Visit() override;
};
// Deleting destructor: the anchor and the tasks it owns; bit 0 frees it.
TaskExLk* DeleteExLkTask(TaskExLk* task, uint32_t flags);

// The root of a character's task tree: tag 'CHAR', payload the character
// (as a Character*). (Not the pieces' `CharacterRoot`, the per-character
// drawing root, which is the game state's ActorDrawSet.) Besides the list operations of every task list
// (TaskInsertByOrder is `AddMember`, TaskAppend is `AddMemberPlain`) it has
// two operations of its own. It is a part of its character and is never
// deleted on its own.
class CharacterTaskRoot : public TaskBase {
 public:
  explicit CharacterTaskRoot(Character* owner);
  // Called once for every placed actor after the slots are assigned:
  // ResetActorMotionState (match/fighter/actor_motion_state.h).
  virtual void Prepare();
  // The root's reset operation is Prepare.
  void Reset() override;
  // Called for every occupied slot before the slot manager clears the actor
  // table: ResetCharacterLinks.
  virtual void Activate();

  Character* owner() const;
};

// The two handler registrations, each with its own run operation. They are
// bases of the character, not members, so that deleting a registration (as
// the dispatcher's teardown does) deletes the whole character.
class CharacterFramePart : public FrameHandler {
 public:
  CharacterFramePart() : FrameHandler(kCharacterFrameGroup) {}
  void Run() final { CharacterFrame(); }
  virtual void CharacterFrame() = 0;
};
class CharacterJobPart : public JobHandler {
 public:
  explicit CharacterJobPart(HandlerGroup group) : JobHandler(group) {}
  void Run() final { RunCharacterJob(); }
  virtual void RunCharacterJob() = 0;
};

class Character : public MotionObject, public CharacterFramePart, public CharacterJobPart {
 public:
  // ConstructCharacter: the motion object, the frame handler (group 11),
  // the job handler (group params->jobGroupOffset + 13; 13 without params),
  // the 'CHAR' root; `slotIndex` -1, every task link none, the root words
  // (1; 0, 0, 0, -1, -1, 0), then ResetActorState.
  explicit Character(const ParamRecord* params);
  // DestroyCharacter: with `borrowedParts` set only the lists of `taskListC`
  // and `taskListD` go; otherwise, in order, `taskListC`, `taskListD`,
  // `skeletonModel`, `ownedTask`, `auxTaskList`, `taskListE` and
  // `motionTaskList` (each cleared); then the root, the job handler, the
  // frame handler and the motion object.
  ~Character() override;

  // `active`: the frame handler's enabled word (non-zero while the actor
  // takes part in play). `directed`: the job handler's enabled word.
  std::atomic<uint32_t>& active() { return CharacterFramePart::enabled; }
  std::atomic<uint32_t>& directed() { return CharacterJobPart::enabled; }
  FrameHandler* frameHandler() { return this; }
  JobHandler* jobHandler() { return this; }

  // CharacterFrame: visits the active tasks of `taskRoot`, shifts the
  // position history (older = prev, prev = now, now = *positionSource) and
  // calls FrameUpdate(0).
  void CharacterFrame() override;
  // The job handler's work is the actor's drawing (Actor::RunCharacterJob);
  // a bare character draws nothing.
  void RunCharacterJob() override;

  // The actor's member listener (null: none; match/actors/member_listener.h).
  // The actor's field, kept here so that the 'SUBM' root, deleted with the
  // task lists by the character's destruction, can still notify it.
  MemberListener* memberListener = nullptr;
  // Fields, in their order (they follow the motion object's).
  CharacterTaskRoot taskRoot;
  int32_t slotIndex = -1;         // the actor slot that holds the character; -1 until promoted
  TaskBase* taskListC = nullptr;  // 'ExLk' anchors made by the fighter set-up
  TaskBase* taskListD = nullptr;
  FrameBlock frameBlock;      // the per-frame work block
  PairBlock pairBlock;        // the block the contact deciders receive
  int32_t opponentSlot = -1;  // `ActorTable` index of the opponent; -1 = none chosen yet
  Actor* opponent = nullptr;
  float opponentDistance = 0.0f;
  float pairValue = 0.0f;
  float pairFloat = 0.0f;
  float spacingFloat = 0.0f;
  int32_t borrowedParts = 0;             // non-zero: destruction releases only taskListC and taskListD
  void* taskLinks[kTaskLinkCount] = {};  // components of the linked tasks (kTaskLink...)
  // The actor's `navigationByte`: cleared when its navigator goes. In the
  // character part, because a navigator may go while the actor's own part
  // is already destroyed (its task lists are the character's).
  uint8_t navigationByte = 0;
  // 1 once the actor's own part is destroyed: the navigation then leaves
  // the actor's display record alone while the task lists go.
  uint8_t actorPartGone = 0;
  TaskBase* ownedTask = nullptr;    // a task the destructor deletes
  TaskBase* auxTaskList = nullptr;  // the second task list ('CMIF', 'JdgP', 'CPRO', 'COPE', 'CHP ')
  TaskBase* taskListE = nullptr;
  TaskBase* motionTaskList = nullptr;  // the list of motion tasks
  int32_t roleCode = 0;                // the part the actor plays (1, 3, 4, 5, 6, 10, 11 occur)
  int32_t rootFlag = 1;
  // Set from the slot's root-slot record when the slot is assigned.
  int32_t vibrationEnabled = 0;
  int32_t slotValueC = 0;
  int32_t slotValueB = 0;
  int32_t rootSlot = -1;
  int32_t entryValue = -1;
  int32_t slotValueD = 0;
};

// The character whose 'CHAR' root is `root` (its payload); null for null.
Character* CharacterOf(const TaskBase* root);

// The character reset, the last step of ConstructCharacter: `motionMode` 0
// (requests then reach the 'lMoG' task), `roleCode` 0, `kindId` 0, an
// untagged list root in `auxTaskList` and in `taskListE` when they have none
// (none when the allocation fails), `motionTaskList` none.
void ResetActorState(Character* object);
// The deleting destructor reached through the frame handler: deletes the
// whole character; bit 0 of flags frees its block.
FrameHandler* DeleteCharacter(FrameHandler* frameHandler, uint32_t flags);
// For the owner of `taskRoot`: deletes `motionTaskList` (when present) and
// clears it; `opponentSlot` -1, `opponent` and `partner` none.
void ResetCharacterLinks(TaskBase* taskRoot);
// `AddMember` / `AddMemberPlain` of the `auxTaskList` root; nothing without
// the root or the task.
void AddToAuxListOrdered(Character* object, TaskBase* task, uint32_t order);
void AddToAuxList(Character* object, TaskBase* task);

// The fighter set-up: with params, their heap becomes the thread's current
// heap (not restored); opponent none, `opponentSlot` -1, partner none,
// `opponentDistance` 0, `pairValue` kPairDefault, `pairFloat` 0; `taskListC`
// and `taskListD` get a fresh 'ExLk' anchor each (none when the allocation
// fails); `frameBlock` cleared with `frameVector` (0, 0, 0, 1) and
// `frameIndex` -1; `pairBlock` cleared; `spacingFloat` 0; with a skeleton
// model the bone tables are filled; `borrowedParts` 0; when entry 0 of
// `bonePointersB` is set, `positionSource` becomes its translation row.
void SetupFighterParts(Character* object, const ParamRecord* params);
// Walks `table` to its first row with A slot -1: each bone the skeleton
// model finds (index 0 or more, below its bone count, with world matrices)
// puts its world matrix into `bonePointersB` at the B slot (unless -1), then
// into `bonePointersA` at the A slot. Rows whose slots lie outside the
// tables are skipped.
void BuildBonePointerTables(Character* object, const FighterBoneRow* table = kFighterBoneTable);
