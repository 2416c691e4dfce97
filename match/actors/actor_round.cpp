/*
 * Resets an actor for a new round, takes it out of the match's shared registries, and keeps its
 * heading, lights and controller mode up to date. Much of the work runs through the actor's task
 * lists: a task is looked up by its tag, and its step is skipped when the list or task is absent.
 * Round reset and detach share the limb lock release, but only detach deletes tasks. The two
 * heading functions both write facingAngle, one setting it outright and the other turning it in
 * steps that also move orientation.y.
 */
#include "match/actors/actor_round.h"

#include <cmath>
#include <cstring>

#include "engine/core/global_task_list.h"
#include "engine/core/task_list.h"
#include "engine/math/angles.h"
#include "engine/slots/slot_data_tables.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/actors/actor_runs.h"
#include "match/cmif/task_cmif.h"
#include "match/collision/task_rctl.h"
#include "match/collision/task_refl.h"
#include "match/condition/task_chp.h"
#include "match/contacts/task_cflk.h"
#include "match/contacts/task_cnsp.h"
#include "match/contacts/task_subm.h"
#include "match/events/s4at_event_operations.h"
#include "match/fighter/action_predicates.h"
#include "match/fighter/fighter_data.h"
#include "match/fighter/heading_turn.h"
#include "match/fighter/task_actl.h"
#include "match/fighter/task_cata.h"
#include "match/fighter/task_sync.h"
#include "match/flow_statics.h"
#include "match/ik/task_ikte.h"
#include "match/joints/joint_element_data.h"
#include "match/joints/task_cmop.h"
#include "match/light_set_registry.h"
#include "match/motion/float_kernels.h"
#include "match/motion/task_mctl.h"
#include "match/task_data.h"
#include "match/task_tags.h"
#include "render/models/skeleton_model.h"

namespace {

using namespace task_data;

template <typename T>
T* Find(TaskBase* list, uint32_t tag) {
  // A null list gives null, like a missing tag, so callers need just one test.
  return list != nullptr ? PayloadOf<T>(list, tag) : nullptr;
}

// The reaction check of the round reset (the fighter command code's): no
// rule for it is given, so it does not hold.
int32_t ActorActionCheckAfterMath(const Actor*) { return 0; }

// The 'IKTE' and 'CNSP' tasks' resets for a new round.
void ResetIkteAndCnsp(Actor* a) {
  if (auto* ikte = Find<TaskIKTE>(&a->taskRoot, kTagIKTE)) ikte->Reset();
  if (auto* cnsp = Find<TaskCNSP>(&a->taskRoot, kTagCNSP)) cnsp->ResetContactSlots();
}

// ReleaseCflkState: the locks' own state (the 'IKTE' chains are left).
void ReleaseLimbLocks(Actor* a) {
  if (auto* cflk = Find<TaskCFLk>(&a->taskRoot, kTagCFLk)) InitLimbLocks(cflk);
}

bool InTable(uint32_t tag, const uint32_t* table, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (table[i] == tag) return true;
  return false;
}

// Deletes every task of the list, the head's followers and the head itself
// in list order, whose tag is outside the keep table. The actor keeps
// pointing to the head, so a head is never deleted.
void PruneList(TaskBase* head, const uint32_t* keep, size_t count) {
  if (head == nullptr) return;
  TaskBase* task = head->next;
  while (task != nullptr) {
    // The follower is read before the task can be deleted, since the deleted task's own link must
    // not be used afterwards.
    TaskBase* next = task->next;
    if (!InTable(task->tag, keep, count)) {
      TaskUnlink(task);
      DeleteTask(task, 1);
    }
    task = next;
  }
}

// The controller object wins over the 'CMIF' task when both exist. Returning a pointer lets the
// same lookup serve reading and writing; null means the actor has no mode word at all.
uint32_t* ModeWordOf(Actor* a) {
  if (a->controllerObject != nullptr) return &a->controllerObject->modeWord;
  if (TaskCMIF* cmif = FindActorCmifTask(a)) return &cmif->modeWord;
  return nullptr;
}

}  // namespace

// Both indexes are ignored, so any pair of fighters gets kPairDefault as its pairValue.
float PairTableValue(int32_t, int32_t) { return kPairDefault; }

void ResetActorForRound(Actor* a) {
  if (a == nullptr) return;
  // An actor the computer doesn't control is left wholly untouched unless its role is 11 or 13.
  if (a->IsComputerActor() == 0 && a->roleCode != 11 && a->roleCode != 13) return;
  TaskBase* head = &a->taskRoot;
  if (auto* sync = Find<TaskSYNC>(head, kTagSYNC)) ClearLinkWords(sync);
  // This overwrites the whole status record, so the marks and words set in it further down must
  // come after the copy or they would be lost.
  std::memcpy(&a->statusRecord, &a->savedStatusRecord, sizeof(ActorStatusRecord));
  if (auto* mctl = Find<TaskMCTL>(head, kTagMCTL)) mctl->auxFloatA = kActorRoundMotionFloat;
  a->motionWord = 0;
  // A NaN takes this path too. The update needs the old saraFloat, which is why the field gets its
  // round value only afterwards.
  if (a->saraFloat != kActorRoundMotionFloat || std::isnan(a->saraFloat)) {
    if (FindTaskByTag(head, kTagSARA) != nullptr) MoHoS3mwUpdate(a, head, a->saraFloat);
  }
  a->saraFloat = kActorRoundMotionFloat;
  SetControlCopyMark(&a->statusRecord, 0);
  StoreWordAtB(&a->statusRecord, 0);
  if (ActorActionCheckAfterMath(a) != 0 && a->actionSubState == 0) {
    a->reactionWord = -1;
    SetAfterMathMark(&a->statusRecord, 1);
  }
  if (IsActionInRange(a, kActionHitReactionFirst, kActionHitFromBehind) != 0 && a->actionSubState == 0)
    a->reactionWord = -1;
  ResetIkteAndCnsp(a);
  a->roundByteA = 0;
  a->roundByteB = 1;
  if (a->taskListC != nullptr) a->taskListC->Visit();
  if (a->taskListD != nullptr) a->taskListD->Visit();
  a->clearedWord = 0;
  if (a->wordB != 0 && a->cmopEnableWord != 0) ResetCmopParams(a);
  ReleaseLimbLocks(a);
  // The saved chpValue is written back through the actor's link table, with no tag search; a null
  // link skips it.
  if (auto* chp = static_cast<TaskCHP*>(a->taskLinks[kTaskLinkCHP])) ChpSetValue(chp, a->chpValue);
}

void ResetCmopParams(Actor* a) {
  if (a == nullptr) return;
  auto* cmop = Find<TaskCMOP>(&a->taskRoot, kTagCMOP);
  if (cmop == nullptr) return;
  // Only the low 16 bits count, and they are read as signed: 0x10005 becomes 5, while 0x1FFFF
  // becomes -1.
  const int32_t action = int16_t(uint16_t(a->actionId & 0xFFFF));
  const bool band = action >= kActorCmopBandLow && action <= kActorCmopBandHigh;
  CmopParamRun(cmop, 0, kCmopFaceStream, -1, 0, 0);
  // Tracks 1 and 2 switch to their second stream inside the action band, both ends included;
  // tracks 0 and 3 use the same stream for any action.
  CmopParamRun(cmop, 1, kCmopHandStreamsA[band ? 1 : 0], -1, 0, 0);
  CmopParamRun(cmop, 2, kCmopHandStreamsB[band ? 1 : 0], -1, 0, 0);
  CmopParamRun(cmop, 3, kCmopTrack3Stream, -1, 0, 0);
}

void DetachActorTasks(TaskBase* head) {
  Actor* a = ActorOf(head);
  if (a == nullptr) return;
  ResetCharacterLinks(head);
  if (TaskBase* t = FindTaskByTag(head, kTag3MFA)) t->Release();
  if (a->auxTaskList != nullptr) {
    if (TaskBase* t = FindTaskByTag(a->auxTaskList, kTagCOPE)) t->Release();
    if (TaskBase* t = FindTaskByTag(a->auxTaskList, kTagCHP)) t->Release();
    // The fight start's mark lives a second and then deletes itself; a
    // match that ends sooner takes it away here, before the match's heap
    // goes back with its frame handler still registered.
    if (TaskBase* t = FindTaskByTag(a->auxTaskList, kTagDmyP)) DeleteTask(t, 1);
  }
  ReleaseLimbLocks(a);
  // The link words are cleared here only when a link is held, whereas the round reset clears them
  // unconditionally.
  if (auto* sync = Find<TaskSYNC>(head, kTagSYNC); sync != nullptr && HasSyncLink(sync) != 0)
    ClearLinkWords(sync);
  if (auto* subm = GetTaskSUBM(head)) subm->enabled = 0;
  // Each removal needs both the shared task and the actor's own task. It takes the actor's entry
  // out of a registry that is reached without going through this actor's lists.
  if (TaskRCTL* rctl = GetTaskRCTL()) {
    if (auto* refl = Find<TaskREFL>(head, kTagREFL)) RemoveRctlBody(rctl, refl);
  }
  if (TaskACTL* actl = GetTaskACTL()) {
    if (auto* cata = GetTaskCATA(head)) RemoveRegistryEntry(actl, cata);
  }
  PruneList(a->taskListC, kActorThirdListKeep, std::size(kActorThirdListKeep));
  PruneList(a->taskListD, kActorFourthListKeep, std::size(kActorFourthListKeep));
  if (gStageObject != nullptr) ApplyModelHook(gStageObject, a->skeletonModel, 0);
  // With no slot tables the model is handed null; the call itself is not skipped.
  if (a->skeletonModel != nullptr)
    a->skeletonModel->AttachSharedObject(gSlotDataTables != nullptr ? gSlotDataTables->modelResources.second
                                                                    : nullptr);
}

void RefreshActorLights(Actor* a) {
  if (a == nullptr) return;
  // The registry entry's light task holds the render-state block.
  if (const TaskLIGX* entry = GetLightSetLigx(gBootRegistry, a->dataListIndex))
    a->lightTask.params = entry->params;
  a->lightTask.changeFlags |= kLightFollowView;
}

void UpdateOpponentHeading(Actor* a) {
  if (a == nullptr) return;
  // An empty opponent slot drops the pointer but leaves facingAngle and pairValue as they were. A
  // filled slot with a null pointer instead falls back to the default heading.
  if (a->opponentSlot == kActorNoOpponent) {
    a->opponent = nullptr;
    return;
  }
  if (a->opponent == nullptr) {
    a->facingAngle = kActorDefaultHeading;
    return;
  }
  const Vector4& from = a->position;
  const Vector4& to = a->opponent->position;
  a->facingAngle = YawBetweenPoints(Vector3{from.x, from.y, from.z}, Vector3{to.x, to.y, to.z});
  FloatKernelP(&a->facingAngle);
  a->pairValue = PairTableValue(a->tableIndex, a->opponent->tableIndex);
}

void FaceFighterTowardOpponent(Actor* a) {
  if (a == nullptr || a->opponent == nullptr) return;
  const Vector4& from = a->position;
  const Vector4& to = a->opponent->position;
  // Height is ignored: fighters at (2, 0, 5) and (2, 3, 5) count as being on the same spot, and
  // wantedFacing keeps its last value.
  if (from.x == to.x && from.z == to.z) return;  // no bearing
  float bearing = YawBetweenPoints(Vector3{from.x, from.y, from.z}, Vector3{to.x, to.y, to.z});
  FloatKernelP(&bearing);
  // Stored before the checks below, so the wanted facing follows the opponent even while turning
  // is held back by the drive word, a knockdown or a throw.
  a->wantedFacing = bearing;
  if (a->facingDriveWord != 0 || IsKnockDownAction(a) != 0 ||
      IsActionIdValueInRange(a->actionId, kActionThrowFirst, kActionThrowLast) != 0)
    return;
  const float before = a->facingAngle;
  TurnAngleToward(&a->facingAngle, bearing, kFighterFaceTurnStep);
  // Only the amount actually turned is passed on. Leaving FloatKernelP aside, if facingAngle goes
  // from 1.0 to 1.1, an orientation.y of 0.5 becomes 0.6, so the offset between the two is kept.
  float turn = a->facingAngle - before;
  FloatKernelP(&turn);
  float heading = a->orientation.y + turn;
  FloatKernelP(&heading);
  a->orientation.y = heading;
}

// A null task answers 0, like a tag outside the table; the first argument plays no part.
int32_t KeptTaskTag(const void*, const TaskBase* task) {
  if (task == nullptr) return 0;
  return InTable(task->tag, kActorKeptTags, std::size(kActorKeptTags)) ? 1 : 0;
}

int32_t ActorRoleActive(const Actor* a) {
  if (a == nullptr) return 0;
  const int32_t role = a->roleCode;
  // Roles 2 and 3 are inactive only in game mode 5, so role 3 in mode 4 answers 1; roles 10 to 13
  // are inactive in any mode.
  if ((role == 3 || role == 2) && GameModeWord == 5) return 0;
  if (role >= 10 && role <= 13) return 0;
  return 1;
}

void PassToActorController(Actor* a, uint32_t value) {
  if (a == nullptr || a->IsComputerActor() == 0) return;
  // Without a mode word the value is dropped silently.
  if (uint32_t* mode = ModeWordOf(a)) *mode = value;
}

uint32_t ActorControllerMode(Actor* a) {
  if (a == nullptr || a->IsComputerActor() == 0) return 0;
  // These roles answer 1 whatever PassToActorController stored. For the others, 0 can mean a
  // stored 0 or no mode word.
  if (a->roleCode == 6 || a->roleCode == 4) return 1;
  const uint32_t* mode = ModeWordOf(a);
  return mode != nullptr ? *mode : 0;
}

void AddCataCallbackForActor(int32_t index) {
  Actor* a = GetActorTableEntry(index);
  // Only an actor with role 0 gets the callback; an empty table entry is passed over.
  if (a == nullptr || a->roleCode != 0) return;
  if (TaskCATA* cata = GetTaskCATA(&a->taskRoot)) AddCataCallback(cata, ReturnTrue);
}
