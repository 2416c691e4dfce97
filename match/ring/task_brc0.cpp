/*
 * Owns the rope node layout for as long as the holder lives and publishes the holder through
 * currentBRC0. Construction allocates and fills the layout, Reset lays it out afresh, undoing
 * single-node moves, and destruction frees it.
 */
#include "match/ring/task_brc0.h"

#include <new>

#include "engine/core/heap_object.h"
#include "match/ring_data.h"
#include "match/task_tags.h"

TaskBRC0* currentBRC0 = nullptr;

float RopeHeight() { return kRopeHeightBase - kRopeHeightScale * 0.0f; }

TaskBRC0::TaskBRC0() : FrameHandler(kBrc0FrameGroup, 1), JobHandler(kBrc0JobGroup, 1), TaskBase(kTagBRC0) {
  payload = this;
  currentBRC0 = this;
  void* memory = AllocHeapBlock(uint32_t(sizeof(RopeLayout)), kAllocObject);
  nodes =
      memory != nullptr ? ConstructRopeLayout(static_cast<RopeLayout*>(memory), 0, RopeHeight()) : nullptr;
  ropeContactWord = 0;
  // nodes may be null after a failed allocation; BuildRopeLayout ignores null, here and in Reset.
  BuildRopeLayout(nodes, RopeHeight());
}

TaskBRC0::~TaskBRC0() {
  if (currentBRC0 == this) currentBRC0 = nullptr;
  if (nodes != nullptr) HeapFree(nodes, kAllocObject);
  nodes = nullptr;
}

void TaskBRC0::Reset() { BuildRopeLayout(nodes, RopeHeight()); }

TaskBase* TaskBRC0::DeleteMember(uint32_t flags) {
  // The base pointer is taken while the object still exists; after a freeing delete it is only an
  // address.
  TaskBase* member = this;
  DeleteTaskBRC0(this, flags);
  return member;
}

TaskBRC0* ConstructTaskBRC0(void* memory) { return memory != nullptr ? new (memory) TaskBRC0() : nullptr; }

TaskBRC0* DeleteTaskBRC0(TaskBRC0* holder, uint32_t flags) { return DeleteHeapObject(holder, flags); }

void ResetTaskBRC0(TaskBRC0* holder) {
  if (holder != nullptr) holder->Reset();
}
