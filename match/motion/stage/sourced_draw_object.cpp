/*
 * Keeps a draw source for a node and passes its outputs on to that node. RebuildSource has to
 * succeed before the link and copy methods have anything to pass on; without a source the links do
 * nothing and the copy asks for zero elements. The object owns its source and deletes it on a
 * rebuild and on destruction.
 */
#include "match/motion/stage/sourced_draw_object.h"

#include <cstring>
#include <span>

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "match/state/draw_source.h"
#include "render/resources/tga_image.h"
#include "render/scene/render_node_b.h"

namespace {

void DeleteSource(SourcedDrawObject* object) { DeleteHeapObjectAndClear(object->source); }

}  // namespace

SourcedDrawObject::SourcedDrawObject(uint32_t baseWord, uint32_t key, uint32_t arg, RenderNodeB* node)
    : NodeLoader(node, baseWord), sourceKey(key), sourceArg(arg) {}

SourcedDrawObject::~SourcedDrawObject() { DeleteSource(this); }

void SourcedDrawObject::RebuildSource(uint32_t wordA, uint32_t wordB) {
  // The old source goes before anything new is allocated, so the two never take up memory
  // together.
  DeleteSource(this);
  uint8_t* scratch;
  {
    ScopedThreadHeap heap(LastHeapIndex());
    const uint32_t mode = SetHeapAllocMode(1);
    scratch = static_cast<uint8_t*>(AllocHeapBlock(WorkSize, kAllocArray));
    // The allocation mode is put back at once, so it covers the scratch block alone.
    SetHeapAllocMode(mode);
  }
  source = CreateDrawSource(this, wordA, sourceKey, scratch, wordB);
  // Freed as soon as the source is built, so the source must not keep a pointer into it.
  if (scratch != nullptr) HeapFree(scratch, kAllocArray);
}

void SourcedDrawObject::LinkSourceToNodeA() {
  if (source == nullptr) return;
  const uint32_t a = source->SourceOpA();
  const uint32_t b = source->SourceOpE(0);
  if (NodeRef.node != nullptr) NodeRef.node->Attach(b, a);
}

void SourcedDrawObject::LinkSourceToNodeB() {
  if (source == nullptr) return;
  const int32_t a = source->SourceOpB();
  const uint32_t* b = source->SourceOpF(0);
  if (NodeRef.node != nullptr) NodeRef.node->SetParamTable(b, a);
}

void SourcedDrawObject::CopySourceElements() {
  int32_t n = 0;
  if (source != nullptr && source->SourceOpD() != 0) n = source->SourceOpC();
  // Also called with 0, so the node is told when there are no elements.
  PrepareNodeElements(&NodeRef, n);
  if (n <= 0 || NodeRef.node == nullptr) return;
  // The count read again for the copy; the node has room for n records.
  const int32_t again = source->SourceOpC();
  // The smaller count wins: room for 8 and a new count of 10 copies 8, a new count of 5 copies 5.
  const int32_t copied = again < n ? again : n;
  const uint8_t* from = source->SourceOpG(0);
  uint8_t* to = NodeRef.node->RecordArray(0);
  if (from != nullptr && to != nullptr && copied > 0)
    std::memcpy(to, from, size_t(copied) * kDrawSourceElementBytes);
}

SourcedDrawObject* ConstructSourcedDrawObject(void* memory, uint32_t baseWord, uint32_t key, uint32_t arg,
                                              RenderNodeB* node) {
  return memory != nullptr ? new (memory) SourcedDrawObject(baseWord, key, arg, node) : nullptr;
}

SourcedDrawObject* DeleteSourcedDrawObject(SourcedDrawObject* object, uint32_t flags) {
  return DeleteHeapObject(object, flags);
}

void ReleaseSizedArray(SizedArray* array) {
  if (array == nullptr) return;
  if (array->data != nullptr) HeapFree(array->data, kAllocArray);
  *array = SizedArray{};
}
