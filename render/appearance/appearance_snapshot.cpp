/*
 * Scans the current participants for appearance descriptors with no matching chunk in a handler's
 * working block, and copies that block to and from two saved blocks. The scan is spread over
 * frames: Run moves on until it meets an uncached participant, then steps past it on the next
 * call. The state record is read afresh from one atomic pointer on each run. The remaining
 * functions receive loaded files, where an atomic written last tells other threads that the
 * delivery has been handled.
 */
#include "render/appearance/appearance_snapshot.h"

#include <cstring>
#include <iterator>
#include <new>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "render/appearance/skin_support.h"

std::atomic<CharacterStateObject*> gCurrentStateRecord{nullptr};

namespace {

AppearanceChunk* NewBlock() {
  // The chunks come as raw heap memory, so every field is zeroed here before Cached can compare
  // keys.
  auto* block = static_cast<AppearanceChunk*>(AllocHeapBlock(kAppearanceBlockBytes, kAllocArray));
  if (block == nullptr) return nullptr;
  for (uint32_t i = 0; i < kAppearanceChunkCount; ++i) {
    block[i].modeKey = 0;
    block[i].fieldKey = 0;
    std::memset(block[i].data, 0, sizeof block[i].data);
    block[i].last = 0;
  }
  return block;
}

bool Cached(const AppearanceChunk* block, const AppearanceDescriptor* d) {
  if (block == nullptr || d == nullptr) return false;
  // Both keys must match in the same chunk. In a freshly zeroed block a descriptor with mode 0 and
  // first field 0 therefore counts as cached.
  for (uint32_t i = 0; i < kAppearanceChunkCount; ++i)
    if (block[i].modeKey == d->Mode() && block[i].fieldKey == d->FirstField()) return true;
  return false;
}

}  // namespace

const CharacterStateObject* GetAppearanceStateRecord() {
  return gCurrentStateRecord.load(std::memory_order_acquire);
}

// An index at or past kParticipantCount gives null just like an absent entry, and the scan takes
// either one as its end.
const AppearanceRecord* GetAppearanceParticipant(const CharacterStateObject* record, uint32_t i) {
  return record && i < kParticipantCount ? record->Participant(i) : nullptr;
}

const AppearanceDescriptor* StateArrayQueryB(const CharacterStateObject* record, uint32_t i) {
  const AppearanceRecord* p = GetAppearanceParticipant(record, i);
  return p ? p->descriptor : nullptr;
}

AppearanceSnapshotHandler::AppearanceSnapshotHandler(uint32_t heapA, uint32_t heapB)
    : FrameHandler(HandlerGroup(0), 1), heapIndex(heapA) {
  {
    // The inner scope ends heap A's selection before heap B is selected, so only the working block
    // is allocated under heap A.
    ScopedThreadHeap heap(heapA);
    workingBlock = NewBlock();
  }
  ScopedThreadHeap heap(heapB);
  savedBlocks[0] = NewBlock();
  savedBlocks[1] = NewBlock();
}

AppearanceSnapshotHandler::~AppearanceSnapshotHandler() {
  for (AppearanceChunk*& block : savedBlocks) {
    if (block) HeapFree(block, kAllocArray);
    block = nullptr;
  }
  if (workingBlock) HeapFree(workingBlock, kAllocArray);
  workingBlock = nullptr;
}

void AppearanceSnapshotHandler::Run() { RunAppearanceSnapshotHandler(this); }

AppearanceSnapshotHandler* ConstructAppearanceSnapshotHandler(void* memory, uint32_t heapA, uint32_t heapB) {
  return memory ? new (memory) AppearanceSnapshotHandler(heapA, heapB) : nullptr;
}

AppearanceSnapshotHandler* DeleteAppearanceSnapshotHandler(AppearanceSnapshotHandler* handler,
                                                           uint32_t flags) {
  return DeleteHeapObject(handler, flags);
}

void RunAppearanceSnapshotHandler(AppearanceSnapshotHandler* h) {
  if (h == nullptr) return;
  const CharacterStateObject* record = GetAppearanceStateRecord();
  // A missing participant takes two runs: with index 3 uncached, one run sets state 2 and leaves
  // the index at 3, and the next sets state 1 and index 4. Scanning resumes on the run after that,
  // so state 2 can be seen between two runs.
  if (h->scanState == 2) {
    StateArrayQueryB(record, h->participantIndex);  // queried again, then passed over
    h->scanState = 1;
    ++h->participantIndex;
    return;
  }
  if (h->scanState != 1) return;
  while (h->participantIndex <= kAppearanceParticipantLimit) {
    if (GetAppearanceParticipant(record, h->participantIndex) == nullptr) break;  // complete
    const AppearanceDescriptor* d = StateArrayQueryB(record, h->participantIndex);
    // Cached participants cost no extra frame; the loop passes over any number of them in one run.
    if (Cached(h->workingBlock, d)) {
      ++h->participantIndex;
      continue;
    }
    if (d == nullptr || d->Mode() == 0) break;  // nothing to cache: complete
    h->scanState = 2;
    return;
  }
  // Reached from the limit, an absent participant or a descriptor that ends the scan. State 0
  // makes later runs return early, and participantIndex keeps its last value.
  h->status = 2;
  h->scanState = 0;
}

void SaveAppearanceSnapshot(AppearanceSnapshotHandler* h, uint32_t i) {
  if (h == nullptr || i > 1 || h->workingBlock == nullptr || h->savedBlocks[i] == nullptr) return;
  // Chunks are copied by value, so later changes to the working block leave the saved copy as it
  // was.
  for (uint32_t c = 0; c < kAppearanceChunkCount; ++c) h->savedBlocks[i][c] = h->workingBlock[c];
}

void RestoreAppearanceSnapshot(AppearanceSnapshotHandler* h, uint32_t i) {
  if (h == nullptr || i > 1 || h->workingBlock == nullptr || h->savedBlocks[i] == nullptr) return;
  for (uint32_t c = 0; c < kAppearanceChunkCount; ++c) h->workingBlock[c] = h->savedBlocks[i][c];
}

uint32_t IsAppearanceSnapshotStatusOne(const AppearanceSnapshotHandler* h) {
  return h && h->status == 1 ? 1 : 0;
}

ResourceEntryLoader::ResourceEntryLoader() : heapIndex(LastHeapIndex()) {}

uint32_t ResourceEntryLoader::OnData(uint8_t* buffer, uint32_t size) {
  return LoadResourceEntryPack(this, buffer, size);
}

uint32_t LoadResourceEntryPack(ResourceEntryLoader* loader, uint8_t* data, uint32_t size) {
  if (loader == nullptr || loader->target == nullptr) return 0;
  // The heap is selected before the pack is opened and the target reallocates, so that work runs
  // under the loader's heap and not the delivering thread's.
  ScopedThreadHeap heap(loader->heapIndex);
  PachHandle pack;
  PachOpen(&pack, data, size, loader->ownsLoadedBuffer);
  loader->target->ReallocHeldBlock();
  loader->target->LoadResourceEntries(&pack, loader->entryCount);
  // The release store pairs with the acquire load in IsResourceEntryLoaderDone: a thread that
  // reads 1 also sees the filled entries. The pack is released only afterwards, so done does not
  // mean that it is closed.
  loader->loaded.store(1, std::memory_order_release);
  PachRelease(&pack);
  return 0;
}

bool IsResourceEntryLoaderDone(const ResourceEntryLoader* loader) {
  return loader == nullptr || loader->target == nullptr ||
         loader->loaded.load(std::memory_order_acquire) != 0;
}

ResourceEntryLoader* DeleteResourceEntryLoader(ResourceEntryLoader* loader, uint32_t flags) {
  // The handle is shut down while the loader is still a complete object, because a delivery calls
  // its OnData and writes its loaded flag.
  if (loader) ResourceHandleDestroy(loader);
  return DeleteHeapObject(loader, flags);
}

// Done in this destructor and not left to the base, since the listener member that a delivery uses
// is gone once this body and the members have ended.
NotifyingResourceHandle::~NotifyingResourceHandle() { ResourceHandleDestroy(this); }

uint32_t NotifyingResourceHandle::OnData(uint8_t* buffer, uint32_t size) {
  // A listener that needs the data later must copy it during this call, as an owned buffer is
  // freed straight after.
  NotifyResourceLoaded(this, buffer, size);
  // The listener works on the data while it is called; the delivered buffer
  // is the handle's.
  if (buffer && ownsLoadedBuffer) HeapFree(buffer, kAllocPlain);
  return 0;
}

void LoadNotifyingResourceHandle(NotifyingResourceHandle* handle, NotifyingResourceListener* listener,
                                 const char* name, void* argument) {
  if (handle == nullptr) return;
  // Stored before the load starts; a delivery that came first would find no listener and pass
  // unheard.
  handle->listener.store(listener, std::memory_order_release);
  ResourceHandleLoad(handle, name, argument);
}

uint32_t NotifyResourceLoaded(NotifyingResourceHandle* handle, const uint8_t* data, uint32_t size) {
  if (handle == nullptr) return 0;
  if (NotifyingResourceListener* listener = handle->listener.load(std::memory_order_acquire))
    listener->OnResourceLoaded(data, size);
  handle->listener.store(nullptr, std::memory_order_release);
  return 0;
}

uint32_t IsNotifyingHandleBusy(const NotifyingResourceHandle* handle) {
  return handle && handle->listener.load(std::memory_order_acquire) ? 1 : 0;
}

NotifyingResourceHandle* DeleteNotifyingResourceHandle(NotifyingResourceHandle* handle, uint32_t flags) {
  return DeleteHeapObject(handle, flags);
}

void CopySkinColourPreset(const void*, int32_t index, SkinComponentEntry* destination) {
  // The sign is tested before the cast, as -1 would turn into a huge size_t.
  if (destination == nullptr || index < 0 || size_t(index) >= std::size(kSkinColourPresets)) return;
  const uint16_t* words = kSkinColourPresets[index];
  destination->width = words[0];
  destination->height = words[1];
  destination->x = words[2];
  destination->y = words[3];
  destination->textureIndex = words[4];
  // Words 5 to 7 fill the three spare halfwords, so halfwords[2] gets words[7].
  for (uint32_t i = 0; i < 3; ++i) destination->halfwords[i] = words[5 + i];
}
