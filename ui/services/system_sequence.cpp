/*
 * Constructs the top-level sequence and, when the current sequence changes, replaces the prologue
 * objects of the dispatcher's job groups. A pure mapping from group number to kind decides which
 * prologue is made, and each prologue issues render context calls when its group begins.
 */
#include "ui/services/system_sequence.h"

#include <new>

#include "engine/core/dispatcher.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "render/context/render_interface.h"

SystemSequence8::SystemSequence8() : Sequence(8) {}

void ConstructSequence8(void* memory) { new (memory) SystemSequence8(); }

JobGroupPrologueKind JobGroupKind(uint32_t g) {
  using K = JobGroupPrologueKind;
  // The exclusions come first and the rest defaults to A: group 59 gets B, 60 gets A, 81 and
  // everything from 92 up get none.
  if (g == 31 || g == 32 || g == 81 || g == 83 || g == 89 || g >= 92) return K::kNone;
  if ((g >= 13 && g <= 21) || g == 55 || g == 59 || g == 63 || g == 67 || g == 71 || g == 75) return K::kB;
  return K::kA;
}

void RebuildJobGroupPrologues() {
  EventDispatcher* d = gEventDispatcher;
  if (d == nullptr) return;
  const uint32_t count = GetJobGroupCount();
  // Deleting what each slot holds clears it: no group keeps an old prologue.
  for (uint32_t g = 0; g < count; ++g) SetJobGroupObject(d, HandlerGroup(g), nullptr);
  // Selects heap 0 for the rest of this function only; the allocations below then do not depend on
  // the heap the calling thread had selected.
  ScopedThreadHeap heap0(0);
  for (uint32_t g = 0; g < count; ++g) {
    switch (JobGroupKind(g)) {
      case JobGroupPrologueKind::kA:
        // The pointer is not kept here; the constructor receives the group number that ties the
        // prologue to its group.
        NewHeapObject<GroupPrologueA>(g);
        break;
      case JobGroupPrologueKind::kB:
        NewHeapObject<GroupPrologueB>(g);
        break;
      case JobGroupPrologueKind::kNone:
        break;
    }
  }
}

void SystemSequenceListener::OnSequenceChange() { RebuildJobGroupPrologues(); }

void GroupPrologueA::BeginGroup() { RenderContextOp35(gRenderInterface); }

void GroupPrologueB::BeginGroup() {
  RenderContextOp35(gRenderInterface);
  RenderContextOp3(gRenderInterface, 0);
}
