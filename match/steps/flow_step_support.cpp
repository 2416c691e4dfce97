#include "match/steps/flow_step_support.h"

#include "engine/core/global_task_list.h"
#include "engine/core/task_list.h"
#include "engine/foundation/button_state.h"
#include "engine/foundation/flag_predicates.h"
#include "engine/game_root.h"
#include "engine/indexed_registry.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/camera/ring_camera.h"
#include "match/motion/task_lmog.h"
#include "match/steps/match_step_data.h"
#include "match/task_tags.h"
#include "match/view/managed_object_host.h"
#include "render/models/skeleton_model.h"

uint32_t gRingListCues = 0;

uint32_t NetworkMatchWord() { return gGameRoot != nullptr ? GetGameRootPart()->onlineSessionWord : 0; }

namespace {
const ButtonState* FlowRegistryEntry(int32_t index) {
  // A negative index names no controller.
  if (index < 0 || gIndexedRegistry == nullptr) return nullptr;
  return GetRegistryEntry(uint32_t(index));
}
}  // namespace

// The entry's operations come first as the flag predicates, in the family's
// order (engine/foundation/flag_predicates.h): slot 148 is the first member
// after the four pressed-assignment tests, slots 54 and 56 are pressed(6)
// and pressed(8).
uint32_t RegistryPressQuery(int32_t index) { return IsAnyButtonPressed(FlowRegistryEntry(index)); }
uint32_t RegistrySkipQuery(int32_t index) { return IsStartPressed(FlowRegistryEntry(index)); }
uint32_t RegistryEndQuery(int32_t index) { return IsFaceBottomPressed(FlowRegistryEntry(index)); }

// Switches a task member in or out of play: the engine's visits skip it
// while its active word is 0. A missing task or one without an object is
// skipped.
void SetTaskMemberActive(TaskBase* member, uint32_t value) {
  if (member != nullptr && member->payload != nullptr) member->active = value;
}
TaskBase* SceneRctlTask() { return FindGlobalTask(kTagRCTL); }
TaskBase* ActorReflTask(Actor* actor) { return FindTaskByTag(&actor->taskRoot, kTagREFL); }

void SwitchSceneCollisionOn() {
  SetTaskMemberActive(SceneRctlTask(), 1);
  for (int32_t k = 0; k < kActorTableSize; ++k) {
    if (Actor* actor = GetActorTableEntry(k)) SetTaskMemberActive(ActorReflTask(actor), 1);
  }
}

void VisitActorTasks(Actor* actor) { VisitActiveTasks(&actor->taskRoot); }

void FireRingListCue() {
  if (RingListQuery() != nullptr) ++gRingListCues;
}

// One run of the view director's frame operation.
void RunViewDirectorOnce() {
  if (gCameraManager != nullptr) gCameraManager->Run();
}

// The pinned nodes of the fighter's 'lMoG' task go back to their saved
// translations; then both blend values are cleared.
void RestorePinnedNodes(Actor* fighter) {
  auto* lmog = static_cast<TasklMoG*>(fighter->taskLinks[kTaskLinklMoG]);
  if (lmog == nullptr) return;
  SkeletonModel* skeleton = fighter->skeletonModel;
  const int32_t count = lmog->jointCount < kPoseEntries ? lmog->jointCount : kPoseEntries;
  const int32_t bones = skeleton != nullptr ? skeleton->BoneCount() : 0;
  for (int32_t k = 0; k < count && skeleton != nullptr && lmog->jointSkeletonIndex != nullptr; ++k) {
    const int32_t n = lmog->jointSkeletonIndex[k];
    Matrix4* target = nullptr;
    if (n == -1) {
      target = &skeleton->rootMatrix;
    } else if (n >= 0 && n < bones && skeleton->localMatrices != nullptr) {
      // A node index beyond the skeleton's bones names nothing.
      target = &skeleton->localMatrices[n];
    }
    if (target == nullptr) continue;
    const Vector4& saved = lmog->poseA.position[k];
    target->at(3, 0) = saved.x;
    target->at(3, 1) = saved.y;
    target->at(3, 2) = saved.z;
    target->at(3, 3) = saved.w;
  }
  FloatParamRecord& pair = lmog->channels[7].weight;  // `blendPairA` / `blendPairB`
  pair.value = 0.0f;
  pair.rate = 0.0f;
}
