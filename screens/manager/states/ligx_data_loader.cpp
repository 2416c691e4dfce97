/*
 * Loads a named pack and passes its entry 0 to the light host as a block the host then keeps. The
 * constructor starts the load; the delivery arrives in OnData and runs through OnLigxDataLoaded to
 * HandLigxDataToHost, which unpacks on the chosen heap. All loaders share the one gLigxHost, so
 * creating or destroying any of them switches it off.
 */
#include "screens/manager/states/ligx_data_loader.h"

#include <cstring>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "match/fighter/keyed_tables.h"
#include "match/light_set_registry.h"
#include "screens/manager/states/hmcl_data.h"

namespace {

void SwitchHostOff() {
  if (gLigxHost == nullptr) return;
  LigxHostSetActive(gLigxHost, 0);
  LigxHostRelease(gLigxHost);
}

}  // namespace

LigxDataLoader::LigxDataLoader(void* owner, int32_t heapIndex) : heapIndex(heapIndex), owner(owner) {
  // This comes before the load, because the data may be delivered on another thread and a later
  // switch-off could drop a block just handed over.
  SwitchHostOff();
  ResourceHandleLoad(this, hmcl_data::kLigxPackName, nullptr);
}

LigxDataLoader::~LigxDataLoader() {
  SwitchHostOff();
  ResourceHandleDestroy(this);
}

uint32_t LigxDataLoader::OnData(uint8_t* buffer, uint32_t size) {
  if (buffer != nullptr) OnLigxDataLoaded(this, buffer, size);
  // The file buffer can go now, since the host received a separate unpacked block.
  if (ownsLoadedBuffer != 0 && buffer != nullptr) HeapFree(buffer, kAllocPlain);
  return 0;
}

uint32_t OnLigxDataLoaded(LigxDataLoader* loader, const uint8_t* data, uint32_t size) {
  if (loader != nullptr) HandLigxDataToHost(loader->heapIndex, data, size);
  return 0;
}

void HandLigxDataToHost(int32_t heapIndex, const uint8_t* data, uint32_t size) {
  if (data == nullptr) return;
  // A heap word outside the heaps keeps the thread's own heap.
  const bool known = heapIndex >= 0 && uint32_t(heapIndex) <= LastHeapIndex();
  ScopedThreadHeap onHeap(known ? uint32_t(heapIndex) : GetThreadHeap());
  PachHandle pack{};
  PachOpen(&pack, data, size, 0);
  const int32_t index = PachFindEntry(&pack, 0);
  // For an absent entry this stays 0: the block is then one zero byte, and the host is told a
  // length of 0.
  const uint32_t bytes = index >= 0 ? PachEntryUnpackedSize(&pack, index) : 0;
  // An absent entry still gives the host a block: an empty one.
  uint8_t* block = static_cast<uint8_t*>(AllocHeapBlock(bytes > 0 ? bytes : 1, kAllocArray));
  if (block != nullptr) {
    std::memset(block, 0, bytes > 0 ? bytes : 1);
    // A failed unpack may have written part of the block, so it is zeroed again.
    if (index >= 0 && bytes > 0 && PachUnpackEntry(&pack, block, index, bytes) == 0)
      std::memset(block, 0, bytes);
    // The bank is local and dropped here; only the block goes on to the host.
    MotionBank bank;
    FillSkmySbmyRecord(&bank, ByteView(block, bytes));
    if (gLigxHost != nullptr) {
      // Taken and switched on by the host's next frame update.
      LigxHostHandOver(gLigxHost, block, bytes);
    } else {
      // Nobody to keep it.
      HeapFree(block, kAllocArray);
    }
  }
  PachRelease(&pack);
}

int32_t IsLigxDataReady(const LigxDataLoader* loader) {
  return loader != nullptr && loader->ready.load() != 0 && gLigxHost != nullptr ? 1 : 0;
}

void KickLigxHost(const LigxDataLoader*) {
  if (gLigxHost != nullptr && LigxHostBusy(gLigxHost) == 0) LigxHostKick(gLigxHost);
}

LigxDataLoader* DestroyLigxDataLoader(LigxDataLoader* loader, uint32_t flags) {
  if (loader == nullptr) return nullptr;
  if ((flags & 1) != 0) return DeleteHeapObject(loader, 1);
  // With bit 0 clear only the destructor runs, and the memory stays with the caller.
  loader->~LigxDataLoader();
  return loader;
}
