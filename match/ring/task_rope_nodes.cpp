/*
 * Owns one heap-allocated rope layout for the life of the holder task, publishes the holder
 * through currentRopeNodes and lays the nodes out again on reset.
 */
#include "match/ring/task_rope_nodes.h"

#include <new>

#include "engine/core/heap_object.h"
#include "match/ring_data.h"
#include "match/task_tags.h"

TaskRopeNodes* currentRopeNodes = nullptr;

float RopeHeight() { return kRopeHeightBase - kRopeHeightScale * 0.0f; }

TaskRopeNodes::TaskRopeNodes()
    : FrameHandler(kBrc0FrameGroup, 1), JobHandler(kBrc0JobGroup, 1), TaskBase(kTagRopeNodes) {
  payload = this;
  currentRopeNodes = this;
  void* memory = AllocHeapBlock(uint32_t(sizeof(RopeLayout)), kAllocObject);
  nodes =
      memory != nullptr ? ConstructRopeLayout(static_cast<RopeLayout*>(memory), 0, RopeHeight()) : nullptr;
  ropeContactWord = 0;
  // Also reached with null nodes after a failed allocation, which BuildRopeLayout accepts.
  BuildRopeLayout(nodes, RopeHeight());
}

TaskRopeNodes::~TaskRopeNodes() {
  // A newer holder may have taken the pointer over, so it is cleared only if it still names this
  // one.
  if (currentRopeNodes == this) currentRopeNodes = nullptr;
  // Frees the memory without running a destructor, so RopeLayout must not come to own resources.
  if (nodes != nullptr) HeapFree(nodes, kAllocObject);
  nodes = nullptr;
}

void TaskRopeNodes::Reset() { BuildRopeLayout(nodes, RopeHeight()); }

TaskBase* TaskRopeNodes::DeleteMember(uint32_t flags) {
  TaskBase* member = this;
  DeleteTaskRopeNodes(this, flags);
  return member;
}

TaskRopeNodes* ConstructTaskRopeNodes(void* memory) {
  return memory != nullptr ? new (memory) TaskRopeNodes() : nullptr;
}

TaskRopeNodes* DeleteTaskRopeNodes(TaskRopeNodes* holder, uint32_t flags) {
  return DeleteHeapObject(holder, flags);
}

void ResetTaskRopeNodes(TaskRopeNodes* holder) {
  if (holder != nullptr) holder->Reset();
}
