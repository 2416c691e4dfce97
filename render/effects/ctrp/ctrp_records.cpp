/*
 * Builds, swaps and frees the records of one loaded effect file. Construction leaves a root or
 * group with null pointers and equal indices; the set-up functions then aim the pointers at two
 * buffers and make the indices opposite, which the swaps depend on. A swap flips both indices and
 * copies the new read side over the new write side, so writers go on from the latest state.
 * Release works from the innermost blocks outwards, and on-heap flags decide which of them are
 * freed singly.
 */
#include "render/effects/ctrp/ctrp_records.h"

#include <cstring>

#include "engine/core/engine_heap.h"
#include "engine/math/matrix.h"
#include "engine/random.h"
#include "render/effects/ctrp/effect_operations.h"
#include "render/renderer.h"
#include "render/views/view_camera.h"

namespace {

constexpr uint32_t kChannelFlagWords = 8;

void PointSet(EffectStateSet* set, Matrix4* transform, std::atomic<uint32_t>* counter,
              std::atomic<uint32_t>* state, std::atomic<uint32_t>* user, std::atomic<uint8_t>* mode,
              std::atomic<uint8_t>* idle, std::atomic<uint8_t>* request) {
  *set = EffectStateSet{transform, counter, state, user, mode, idle, request};
}

void FreeIfSet(void* block, uint32_t kind) {
  if (block != nullptr) HeapFree(block, kind);
}

}  // namespace

uint32_t ParamCountForKind(uint32_t kind) { return kind < kCtrpKindCount ? CtrpParamCount(kind) : 0; }

uint32_t StateSizeForKind(uint32_t kind) { return CtrpElementStateSize(kind); }

void SetChannelFlag(uint32_t* table, uint32_t channel, uint32_t value) {
  if (channel <= 6) table[channel] = value;
}

void ChannelForKind(uint32_t kind, uint32_t* table) {
  if (const int channel = CtrpKindChannel(kind); channel >= 0) SetChannelFlag(table, uint32_t(channel), 1);
}

void MarkElementChannels(const EffectGroup* group, uint32_t* table) {
  for (uint32_t c = 0; c < kChannelFlagWords; ++c) table[c] = 0;
  const EffectGroupRecord* d = group->record;
  // Draw mode 2 needs channel 0 whatever the elements are, so it is flagged before the early
  // return for a group without elements.
  if (d->header.drawMode == 2) SetChannelFlag(table, 0, 1);
  if (d->elements == nullptr) return;
  for (uint32_t j = 0; j < d->header.elementCount; ++j) ChannelForKind(d->elements[j].kindId, table);
}

uint32_t ChannelItemSize(const uint32_t* table, uint32_t channel) {
  if (channel >= kCtrpChannelCount || table[channel] == 0) return 0;
  return kCtrpChannelItemBytes[channel];
}

void ConstructEffectDataRoot(EffectDataRoot* root) {
  root->fileTable = nullptr;
  MatrixIdentity(&root->viewMatrices[0]);
  MatrixIdentity(&root->viewMatrices[1]);
  root->viewMatrixSlots[0] = nullptr;
  root->viewMatrixSlots[1] = nullptr;
  root->readIndex.store(0);
  root->writeIndex.store(0);
}

// The indices are set so that the closing swap leaves them at read 0 and write 1. With a current
// camera the swap puts its view into slot 0 and then copies slot 0 to slot 1, so both matrices
// start equal; without one both stay zero.
void InitEffectDataRoot(EffectDataRoot* root) {
  std::memset(root->viewMatrices, 0, sizeof root->viewMatrices);
  root->viewMatrixSlots[0] = &root->viewMatrices[0];
  root->viewMatrixSlots[1] = &root->viewMatrices[1];
  root->readIndex.store(1);
  root->writeIndex.store(0);
  SwapEffectDataBuffers(root);
}

// The set pointers stay null until SetUpEffectGroup runs, and ReleaseEffectData uses that to tell
// a half-built group from a finished one.
void ConstructEffectGroup(EffectGroup* group) {
  group->record = nullptr;
  group->itemStore = nullptr;
  group->spareWords[0] = group->spareWords[1] = 0;
  std::memset(&group->groupSetTransform, 0, sizeof group->groupSetTransform);
  group->groupSetFrameCounter.store(0);
  group->groupSetStateWord.store(0);
  group->groupSetUserWord.store(0);
  group->groupSetModeByte.store(0);
  group->groupSetIdleByte.store(0);
  group->groupSetRequestByte.store(0);
  group->groupSetSpareByte = 0;
  group->sets[0] = EffectStateSet{};
  group->sets[1] = EffectStateSet{};
  group->readIndex.store(0);
  group->writeIndex.store(0);
}

// The record must be attached before this call, because set 0 points into it.
void SetUpEffectGroup(EffectGroup* group) {
  EffectGroupRecord* d = group->record;
  PointSet(&group->sets[0], &d->recordSetTransform, &d->recordSetFrameCounter, &d->recordSetStateWord,
           &d->recordSetUserWord, &d->recordSetModeByte, &d->recordSetIdleByte, &d->recordSetRequestByte);
  PointSet(&group->sets[1], &group->groupSetTransform, &group->groupSetFrameCounter,
           &group->groupSetStateWord, &group->groupSetUserWord, &group->groupSetModeByte,
           &group->groupSetIdleByte, &group->groupSetRequestByte);
  // Reading starts at the group's own set and writing at the record's, so the first swap makes the
  // record's set the one that is read, with whatever was stored in it until then.
  group->readIndex.store(1);
  group->writeIndex.store(0);
}

void ResetEffectElement(EffectElement* r) {
  const uint32_t x = NextRandomSecondary();
  r->randomWord = x;
  // The original multiplied by the element's address; its place in the
  // file data serves instead, so a run repeats wherever the file lies.
  const uint32_t y = x * (kCtrpElementSeedBase + r->dataOffset);
  // The seeds are the second and third bytes of the product: 0x00123456 gives seedA 0x34 and seedB
  // 0x12.
  r->seedA = uint8_t(y >> 8);
  r->seedB = uint8_t(y >> 16);
  const uint32_t size = StateSizeForKind(r->kindId);
  // The state is cleared before the kind's reset operation runs, so anything that operation writes
  // into the block survives.
  if (r->stateBlock != nullptr && size != 0) std::memset(r->stateBlock, 0, size);
  if (r->kindId < kCtrpKindCount && kEffectResetOperations[r->kindId] != nullptr)
    kEffectResetOperations[r->kindId](r);
}

void CopyGroupStateSet(const EffectStateSet& dst, const EffectStateSet& src) {
  *dst.transform = *src.transform;
  dst.frameCounter->store(src.frameCounter->load());
  dst.stateWord->store(src.stateWord->load());
  dst.userWord->store(src.userWord->load());
  dst.modeByte->store(src.modeByte->load());
  dst.idleByte->store(src.idleByte->load());
  dst.requestByte->store(src.requestByte->load());
}

void SwapGroupBuffers(EffectGroup* x) {
  // XOR with 1 keeps the indices opposite only if they started that way: read 1, write 0 becomes
  // read 0, write 1.
  x->readIndex.store(x->readIndex.load() ^ 1u);
  x->writeIndex.store(x->writeIndex.load() ^ 1u);
  const EffectStateSet& w = WriteSet(x);
  CopyGroupStateSet(w, ReadSet(x));
  // A request now in the read set must not stay in the copy, or the group would get it again after
  // the next swap.
  w.requestByte->store(0);
}

void SwapEffectDataBuffers(EffectDataRoot* root) {
  // The view goes in before the flip, so it lands in the slot that is about to become the read
  // slot.
  if (const ViewCamera* camera = GetThreadRenderWordA(gRenderer.load())) {
    if (Matrix4* slot = root->viewMatrixSlots[root->writeIndex.load() & 1]) *slot = camera->view;
  }
  root->readIndex.store(root->readIndex.load() ^ 1u);
  root->writeIndex.store(root->writeIndex.load() ^ 1u);
  Matrix4* read = root->viewMatrixSlots[root->readIndex.load() & 1];
  Matrix4* write = root->viewMatrixSlots[root->writeIndex.load() & 1];
  if (read != nullptr && write != nullptr) *write = *read;
  const uint32_t n = RootGroupCount(root);
  for (uint32_t i = 0; i < n; ++i)
    if (EffectGroup* g = RootGroup(root, i)) SwapGroupBuffers(g);
}

// Only blocks flagged as heap blocks are freed; clearing each flag and pointer makes a second call
// do nothing more.
void ReleaseEffectElement(EffectElement* r) {
  r->enabled = 0;
  if (r->stateOnHeap) {
    r->stateOnHeap = 0;
    FreeIfSet(r->stateBlock, kAllocArray);
    r->stateBlock = nullptr;
  }
  if (r->valuesOnHeap) {
    r->valuesOnHeap = 0;
    FreeIfSet(r->values, kAllocArray);
    r->values = nullptr;
  }
}

void ReleaseItemChannels(EffectItemStore* store) {
  for (void*& channel : store->channels) {
    // The pointer value 1 is no heap block, so it is cleared without being freed.
    if (channel != nullptr && channel != reinterpret_cast<void*>(uintptr_t(1)))
      HeapFree(channel, kAllocArray);
    channel = nullptr;
  }
  store->spareWord = 0;
}

void ReleaseItemStore(EffectItemStore** field, uint32_t onHeap) {
  if (!onHeap || *field == nullptr) return;
  ReleaseItemChannels(*field);
  HeapFree(*field, kAllocArray);
  *field = nullptr;
}

void ReleaseGroupContents(EffectGroup* x, uint32_t recordOnHeap) {
  EffectGroupRecord* d = x->record;
  if (d == nullptr) return;
  if (d->elements != nullptr)
    for (uint32_t j = 0; j < d->header.elementCount; ++j) ReleaseEffectElement(&d->elements[j]);
  // When the write index is 0 this word lies inside the record itself, so the record has to be
  // freed after the last use of it.
  std::atomic<uint32_t>* state = WriteSet(x).stateWord;
  ReleaseItemStore(&x->itemStore, state->load() & kGroupItemStoreOnHeap);
  state->fetch_and(~kGroupItemStoreOnHeap);
  if (state->load() & kGroupElementsOnHeap) {
    FreeIfSet(d->elements, kAllocArray);
    d->elements = nullptr;
    state->fetch_and(~kGroupElementsOnHeap);
  }
  if (recordOnHeap) {
    HeapFree(d, kAllocArray);
    x->record = nullptr;
  }
}

void ReleaseTrailerNames(EffectTrailer* t) {
  if (t->namesOnHeap == 0) return;
  FreeIfSet(t->resourceNames, kAllocArray);
  t->resourceNames = nullptr;
  t->namesOnHeap = 0;
}

void ReleaseEffectData(EffectDataRoot* root) {
  if (root == nullptr) return;
  if (EffectFileTable* table = root->fileTable) {
    const uint32_t n = table->groupCount < kCtrpMaxGroups ? table->groupCount : kCtrpMaxGroups;
    for (uint32_t i = 0; i < n; ++i) {
      EffectGroup* g = table->groups[i];
      if (g == nullptr) continue;
      // A group whose sets were never pointed has nothing to release.
      if (g->record != nullptr && g->sets[0].stateWord != nullptr)
        ReleaseGroupContents(g, WriteSet(g).stateWord->load() & kGroupRecordOnHeap);
      HeapFree(g, kAllocObject);
      table->groups[i] = nullptr;
    }
    if (table->trailerOnHeap != 0 && table->trailer != nullptr) {
      ReleaseTrailerNames(table->trailer);
      HeapFree(table->trailer, kAllocArray);
      table->trailer = nullptr;
    }
    // The table goes after the groups and the trailer, because the code above still reaches them
    // through it.
    HeapFree(table, kAllocPlain);
  }
  HeapFree(root, kAllocObject);
}
