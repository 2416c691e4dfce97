/*
 * Construction maps the joints of the stage's rope models to ring sides and slots, attaches the
 * node holder as a child task and creates the second draw job; the free functions then reset,
 * switch or press what was built. Resets and switches find the child again by its tag, while
 * contact placement goes through currentRopeNodes. The stage part table must hold its rope models
 * before the rope is constructed, because the constructor is what runs the joint search.
 */
#include "match/ring/task_rope.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "engine/core/heap_object.h"
#include "engine/math/matrix.h"
#include "engine/math/saturating_truncate.h"
#include "match/arena/stage/stage_model.h"
#include "match/camera/ring_camera.h"
#include "match/flow_statics.h"
#include "match/light_set_registry.h"
#include "match/ring/rope_layout.h"
#include "match/ring/rope_passes.h"
#include "match/ring/stage_part_table.h"
#include "match/ring/task_rope_nodes.h"
#include "match/ring_data.h"

namespace {

void ResetModelTransform(StageModel* model) {
  MatrixIdentity(&model->worldMatrix);
  model->auxParam = kRopeModelAuxParam;
}

// The holder stores its own address in payload, so the cast yields the whole object and not just
// its task part, which lies at another offset.
TaskRopeNodes* ChildOf(TaskROPE* rope) {
  TaskBase* member = FindTaskByTag(static_cast<TaskBase*>(rope), kTagRopeNodes);
  return member != nullptr && member->payload != nullptr ? static_cast<TaskRopeNodes*>(member->payload)
                                                         : nullptr;
}

// Expects an array of kRopeModelCount entries, of which some may be null. Names count up from 01,
// and the first number that no model has ends the search, so a gap hides the joints after it.
void JointSearch(TaskROPE* rope, StageModel* const* models) {
  modeOneFlag = GameModeWord == 1 ? 1 : 0;
  int32_t w = 0;
  for (; w < kRopeJointNameLimit; ++w) {
    const int32_t n = w + 1;
    char name[8];
    std::snprintf(name, sizeof name, "%s%c%c", kRopeJointPrefix, char('0' + n / 10), char('0' + n % 10));
    bool found = false;
    for (int32_t k = 0; k < kRopeModelCount; ++k) {
      if (models[k] == nullptr) continue;
      const int32_t joint = models[k]->FindJoint(name);
      if (joint == -1) continue;
      // slot holds the running name counter for now; the second loop splits it into side and slot
      // once the total is known.
      rope->jointTable[k][rope->jointCount[k]++] = {joint, 0, w};
      found = true;
    }
    if (!found) break;
  }
  // When the search stops at w = 96, each side gets 96 / 4 = 24 nodes. A search that reaches the
  // limit without a miss keeps the default.
  if (w < kRopeJointNameLimit) rope->nodesPerSide = w / 4;
  for (int32_t k = 0; k < kRopeModelCount; ++k) {
    if (models[k] == nullptr) continue;
    // Fewer than four names give no node a side: the records keep their
    // name counters.
    if (rope->nodesPerSide > 0) {
      for (int32_t i = 0; i < rope->jointCount[k]; ++i) {
        RopeJointRecord& r = rope->jointTable[k][i];
        // The counter comes from the joint's name, not from its place in the model: with 24 nodes
        // a side, counter 30 becomes side 1, slot 6.
        const int32_t counter = r.slot;
        r.side = counter / rope->nodesPerSide;
        r.slot = counter % rope->nodesPerSide;
      }
    }
    ResetModelTransform(models[k]);
    if (k < 4 && stagePartTable->projectedModels[k] != nullptr)
      ResetModelTransform(stagePartTable->projectedModels[k]);
    rope->partFade[k].model = models[k];
  }
}

}  // namespace

void RopeJobPart::Run() { RopeDrawPass(static_cast<TaskROPE*>(this)); }
void RopeDrawJob::Run() { RopeSecondDrawPass(this); }

TaskROPE::TaskROPE() : SerialHandler(1), TaskBase(kTagROPE) {
  for (RopePartFade& f : partFade) f = {nullptr, 1.0f};
  payload = this;
  void* memory = AllocHeapBlock(uint32_t(sizeof(TaskRopeNodes)), kAllocObject);
  if (TaskRopeNodes* child = ConstructTaskRopeNodes(memory)) TaskAppend(static_cast<TaskBase*>(this), child);
  fadeEnabled = 0;
  lastViewOverride = prevViewOverride = int32_t(stageViewOverride);
  // Set before the search, which overwrites it only when it meets a missing name.
  nodesPerSide = kDefaultNodesPerSide;
  if (StagePartTable* table = stagePartTable) {
    StageModel* const* r = table->ropeModels;
    // A set with any of its first four models missing is skipped whole, without joints or fading.
    if (r[0] != nullptr && r[1] != nullptr && r[2] != nullptr && r[3] != nullptr) {
      JointSearch(this, r);
      fadeEnabled = 1;
    }
    StageModel* const* a = table->altRopeModels;
    if (a[0] != nullptr && a[1] != nullptr && a[2] != nullptr && a[3] != nullptr) {
      modeOneFlag = GameModeWord == 1 ? 1 : 0;
      // Entries 0 to 11 belong to the joint search, so the alternative models take 12 to 15. They
      // get a fade but no joint records.
      for (int32_t k = 0; k < 4; ++k) partFade[12 + k].model = a[k];
      fadeEnabled = 1;
    }
  }
  // No node a side leaves no spacing (rather than a division by zero).
  nodeSpacing = nodesPerSide != 0 ? (kRopeSpan - kRopePostAllowance) / float(nodesPerSide) : 0.0f;
  std::memset(scratch, 0, sizeof scratch);
  partsVisible = 1;
  clearedWordA = clearedWordB = 0;
  materialIndexA = LockedListIndexOf(gBootRegistry, kRopeMaterialIdA);
  materialIndexB = LockedListIndexOf(gBootRegistry, kRopeMaterialIdB);
  drawJob = NewHeapObject<RopeDrawJob>(this);
  for (float& f : sideFade) f = 1.0f;
  fadeByVisibility = 1;
  // The rope's own drawing starts switched off until SetRopeDrawEnabled. The qualifier is needed
  // because the frame part has an enabled of its own.
  RopeJobPart::enabled = 0;
}

TaskROPE::~TaskROPE() {
  // The job keeps a raw pointer to this rope, so it has to go first.
  if (drawJob != nullptr) DeleteRopeDrawJob(drawJob, 1);
  drawJob = nullptr;
}

void TaskROPE::Reset() { ResetTaskROPE(this); }

TaskBase* TaskROPE::DeleteMember(uint32_t flags) {
  // Converted to the task part while the object still exists; afterwards the address must not be
  // dereferenced.
  TaskBase* member = this;
  DeleteTaskROPE(this, flags);
  return member;
}

TaskROPE* ConstructTaskROPE(void* memory) { return memory != nullptr ? new (memory) TaskROPE() : nullptr; }
TaskROPE* DeleteTaskROPE(TaskROPE* rope, uint32_t flags) { return DeleteHeapObject(rope, flags); }
RopeDrawJob* DeleteRopeDrawJob(RopeDrawJob* job, uint32_t flags) { return DeleteHeapObject(job, flags); }

void ResetTaskROPE(TaskROPE* rope) {
  if (rope == nullptr) return;
  if (TaskRopeNodes* child = ChildOf(rope)) ResetTaskRopeNodes(child);
  for (int32_t s = 0; s < 4; ++s) {
    // The constructor leaves these factors and rotations at zero, so they take their 1.0 values
    // from a reset. Fades and joint records are not touched.
    rope->sideFactor[s] = 1.0f;
    rope->sideRotation[s] = {0.0f, 0.0f, 0.0f, 1.0f};
    rope->sideCounter[s] = 0;
  }
}

void SetRopeUpdateEnabled(TaskROPE* rope, uint32_t value) {
  if (rope == nullptr) return;
  rope->RopeFramePart::enabled = value;
  if (TaskRopeNodes* child = ChildOf(rope)) child->FrameHandler::enabled = value;
}

void SetRopeDrawEnabled(TaskROPE* rope, uint32_t value) {
  if (rope == nullptr) return;
  if (TaskRopeNodes* child = ChildOf(rope)) child->JobHandler::enabled = value;
  if (rope->drawJob != nullptr) rope->drawJob->enabled = value;
  rope->RopeJobPart::enabled = value;
}

void PlaceRopeContactPoint(TaskROPE* rope, int32_t sideCode, int32_t ropeIndex, float along, float height,
                           float depth) {
  TaskRopeNodes* holder = currentRopeNodes;
  if (rope == nullptr || holder == nullptr) return;
  const float s = rope->nodeSpacing;
  const int32_t n = rope->nodesPerSide;
  const float w = kRopeSpan - kRopePostAllowance;
  // Set before the rope index is checked, so a contact on rope 1 or 2 is recorded although no node
  // moves.
  holder->ropeContactWord = 1;
  // Only rope 0 has a node layout; a side of fewer than three nodes has no
  // inner node to press.
  if (ropeIndex != 0 || holder->nodes == nullptr || n < 3 || s == 0.0f) return;
  // Inverts the node position used below, index * s - w * kCentreFactor, with an extra share of s
  // so that truncation rounds. If the factor is one half and w = 24 s, along = 0 gives 12.5, hence
  // node 12, which lies at 0.
  int32_t index = TruncateSaturating(((s + w) * kCentreFactor + along) / s);
  // Keeps the side's end nodes in place; with n = 3 only index 1 remains.
  if (index < 1) index = 1;
  if (index >= n - 1) index = n - 2;
  Vector4 point{float(index) * s - w * kCentreFactor, 0.0f, depth - ringHalfSize, 1.0f};
  // Works on side 0's coordinates and treats the second component as a heading angle, so the
  // height can be written only after the turn.
  PlaceOnRingSide(&point, sideCode);
  point.y = height;
  // The layout counts back from the side's end, as index grows with x while side 0's records run
  // towards -x: index 1 on side 3 is record 95.
  SetRopeLayoutNode(holder->nodes, sideCode, index, point);
}
