// The 'CNSP' task: up to four limb contacts of an actor, one per contact slot
// (0..3), slot i driving chain i of the actor's 'IKTE' task. A contact names
// a contact spot of a target character (an entry of the target's spot table,
// from its figure resource), an offset in the spot's frame and a number of
// frames to blend over; each frame the solver asks GetContactPoint where the
// slot's limb base must be for the limb's end to touch the spot. The target
// is a member of the actor's synchronised group chosen by id, or by default
// the actor's partner. Beside each slot's spot and offset the task keeps the
// previous ones and the blend values of its last start.
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"
#include "engine/math/math_types.h"
#include "match/actors/figure_resource.h"
#include "match/match_scene_data.h"

class Actor;

// `TargetEntry`: one contact spot of a character.
inline constexpr uint32_t kBoneMapSlotNone = 33;  // the slot of a spot whose bone slot is -1

class TaskCNSP : public TaskBase {
 public:
  // ConstructTaskCNSP: tag 'CNSP' (payload the task); the actor; every slot
  // idle with offset (0, 0, 0, 1) and no target; the reach bones and their
  // bases looked up on the actor's model (A then B for each slot); the spot
  // table from the holder (none without one).
  TaskCNSP(Actor* actor, const ContactSpotHolder* spots);
  ~TaskCNSP() override;
  // Every slot idle: spot 0, offset (0, 0, 0, 1), no target. The bones, the
  // table and the 'IKTE' chains stay.
  virtual void ResetContactSlots();

  Actor* actor;
  int32_t spotIndex[kContactSlotCount];  // the slot's spot; 0 = no contact
  int32_t previousSpotIndex[kContactSlotCount] = {};
  Vector4 contactOffset[kContactSlotCount];  // offset in the spot's frame
  Vector4 previousOffset[kContactSlotCount] = {};
  float duration[kContactSlotCount] = {};  // blend frames of the last start
  float previousDuration[kContactSlotCount] = {};
  float rampA[kContactSlotCount] = {};  // the two blend values of the last start
  float previousRampA[kContactSlotCount] = {};
  float rampB[kContactSlotCount] = {};
  float previousRampB[kContactSlotCount] = {};
  const ContactSpot* spotTable = nullptr;  // the actor's own spots, or none
  uint32_t spotCount = 0;
  uint16_t reachBone[kContactSlotCount];           // the limb's end bone
  int16_t reachBaseBone[kContactSlotCount];        // the limb's base bone
  int16_t targetSlot[kContactSlotCount];           // actor table index of the target; -1: the partner
  uint32_t channelActive[kContactSlotCount] = {};  // 1 once a start used the slot
  // The four timed channels whose progress the limb solver reads: two
  // durations and timers each, their ratios (1 once run out) and a word
  // each progress update clears.
  float durationA[kContactSlotCount] = {};
  float durationB[kContactSlotCount] = {};
  float timerA[kContactSlotCount] = {};
  float timerB[kContactSlotCount] = {};
  float ratioA[kContactSlotCount] = {};
  float ratioB[kContactSlotCount] = {};
  uint32_t channelWord[kContactSlotCount] = {};

  // timerA += the frame step; each ratio = timer / duration while the
  // duration is above the threshold and the timer below it, else 1;
  // channelWord = 0 (match/ik/cnsp_progress.cpp).
  virtual void AdvanceChannelRatios();
  // The per-frame visit of the actor's task list: the channel progress.
  void Visit() override;
};

TaskCNSP* ConstructTaskCNSP(void* storage, Actor* actor, const ContactSpotHolder* spots);
// Deleting destructor (`DeleteTaskCNSP`): bit 0 of flags frees the task.
TaskCNSP* DestroyTaskCNSP(TaskCNSP* task, uint32_t flags);
// The payload of the 'CNSP' task found from list, or null.
TaskCNSP* GetTaskCNSP(TaskBase* list);

// Slots outside 0..3 are refused by every operation below (nothing changes).

// The slot's target: -1, then, for an id other than -1, the first member of
// the actor's synchronised group whose actor has `actionParam` equal to
// targetId, when that member has a 'CHAR' task: its actor's table index.
void SetContactTarget(TaskCNSP* task, int32_t slot, int32_t targetId);
void ClearContactTarget(TaskCNSP* task, int32_t slot);
// Starts a contact on a target chosen by id: the target's usable spot
// spotIndex, the offset at offsetPtr, chain `slot` handed over with the
// frames truncated and bit 0x40 in its mode. A missing target, target task,
// spot table, a spot index past the table or an unusable spot, or a missing
// 'IKTE' task, leave everything but the target choice as it was.
void StartContact(TaskCNSP* task, int32_t slot, int32_t spotIndex, const Vector4* offsetPtr, float frames,
                  int32_t targetId);
// `StartPartnerContact`: the same start on the actor's partner (its 'CNSP'
// spots, checked the same way), keeping the slot's previous values and
// setting its blend values; `targetSlot` is not touched.
void StartCnspChannel(TaskCNSP* task, int32_t slot, int32_t spotIndex, const Vector4* offsetPtr,
                      float frames);
// `ReleaseCnspChannel`: the slot idle, offset (0, 0, 0, 1); chain `slot`
// re-blended over the frames with its mode cut to the low four bits (also
// for an idle slot).
void EndContact(TaskCNSP* task, int32_t slot, float frames);
// `ResetTargetChannels`: 0 for a null actor; otherwise the actor's 'IKTE'
// targets reset and every slot of its 'CNSP' task ended over zero frames;
// 1.
int32_t ResetIkAndContacts(Actor* actor);
// The frame of target's spot spotIndex: a translation by its offset (scaled
// by the target's body scale) followed by the world matrix of the bone its
// bone slot names in the target's bone map (the model's root matrix for a
// bone the model lacks). The identity without a spot table or for an index
// past it; the translation alone without a bone map.
void GetSpotMatrix(const TaskCNSP* task, Matrix4* out, const TaskCNSP* targetTask, int32_t spotIndex);
// Where the slot's limb base must be this frame: the offset through the
// target's spot frame, less the reach bone's offset from its base.
// (0, 0, 0, 1) for an idle slot or without a target and its spots.
void GetContactPoint(Vector4* out, const TaskCNSP* task, int32_t slot);
