/*
 * Fills a model slot from a 'PACH' pack. StartModelPackLoader stores the record and target, marks
 * the target as building, then either builds at once from given bytes or hands a name to a port,
 * after which the build starts from ModelPackLoaded. BuildModelFromPack checks the pack before it
 * touches the slot's contents, then runs the entry builders on the record's heap. The record and
 * target stand for a pending build: both outcomes clear them, so a repeated build without a new
 * start does nothing. The current heap and the image texture setting are global state, switched
 * for a stretch and put back.
 */
#include "match/actors/model_pack_loader.h"

#include <cstring>
#include <new>

#include "base/blob.h"
#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "engine/slots/category_ids.h"
#include "engine/text/string_utils.h"
#include "match/actors/model_slot.h"
#include "match/task_data.h"
#include "render/resources/texture_object.h"

ModelPackPorts gModelPackPorts;

namespace {

constexpr uint32_t kSetCRenderMode = 2;

// Asks just for a directory entry, so an entry with unpacked size 0 counts as present although
// Extract gives null for it.
bool Present(const PachHandle* pack, uint32_t key) { return PachFindEntry(pack, key) >= 0; }

// An unpacked entry on the last heap, from its top (null when absent or
// empty); the caller frees it (kind 0).
uint8_t* Extract(const PachHandle* pack, uint32_t key, uint32_t* size) {
  *size = 0;
  const int32_t index = PachFindEntry(pack, key);
  if (index < 0 || PachEntryUnpackedSize(pack, index) == 0) return nullptr;
  // The scope ends with this function, so the scratch block lies on the last heap while the caller
  // goes on allocating from its own.
  ScopedThreadHeap heap(LastHeapIndex());
  SetAllocFromTop();
  uint8_t* block = PachExtractEntry(pack, index);
  // The size is set after a successful extraction, so a null block goes with size 0.
  if (block != nullptr) *size = PachEntryUnpackedSize(pack, index);
  return block;
}

void Free(uint8_t* block) {
  if (block != nullptr) HeapFree(block, kAllocPlain);
}

void LoadPackEntryObject(ModelPackLoader* loader, const PachHandle* pack) {
  const int32_t index = PachFindEntry(pack, 0);
  if (index < 0 || PachEntryData(pack, index) == nullptr) return;
  uint32_t size = 0;
  uint8_t* block = Extract(pack, 0, &size);
  // The block is freed right after this call, so TakeModelData has to copy whatever it wants to
  // keep.
  if (ModelSlotObject* object = loader->target->modelObject; object != nullptr && block != nullptr)
    object->TakeModelData(block, size);
  Free(block);
}

// A null block counts 0, so an absent set adds nothing to the sum that sizes the graphics holder.
uint32_t SetCount(const uint8_t* block, uint32_t size) {
  return gModelPackPorts.graphicsSetCount != nullptr && block != nullptr
             ? gModelPackPorts.graphicsSetCount(block, size)
             : 0;
}

// The render mode passed on is the current image texture setting, so the caller picks the mode by
// setting it before the call.
void CreateFrom(ModelSlot* slot, const uint8_t* block, uint32_t size, uint32_t second) {
  if (gModelPackPorts.createFromSet != nullptr && block != nullptr)
    gModelPackPorts.createFromSet(slot, block, size, GetImageTextureMipLevels(), second);
}

void LoadPackTextureSets(ModelPackLoader* loader, const PachHandle* pack) {
  const int32_t index = PachFindEntry(pack, 10);
  if (index < 0 || PachEntryData(pack, index) == nullptr) return;
  // The global render mode is the image texture setting the sets' textures
  // are made with.
  const uint32_t savedMode = GetImageTextureMipLevels();
  const uint32_t recordMode = loader->record->renderByte;
  SetImageTextureMipLevels(recordMode);
  uint32_t sizeA = 0, sizeC = 0, sizeD = 0;
  uint8_t* setA = Extract(pack, 10, &sizeA);
  uint8_t* setC = Extract(pack, 20, &sizeC);
  uint8_t* setD = Extract(pack, 12, &sizeD);
  {
    ScopedThreadHeap heap(loader->record->heapIndex);
    ModelSlot* slot = loader->target;
    // The holder is sized once for all sets, before the first creation: sets of 3, 2 and 4
    // resources give 9 references. Sizing again between the sets would release what the earlier
    // ones made.
    SizeModelSlotGraphics(slot, SetCount(setD, sizeD) + SetCount(setC, sizeC) + SetCount(setA, sizeA));
    CreateFrom(slot, setA, sizeA, 0);
    CreateFrom(slot, nullptr, 0, 1);  // set B is empty
    CreateFrom(slot, setD, sizeD, 0);
    // Set C is made in this fixed mode whatever the record's render byte says.
    SetImageTextureMipLevels(kSetCRenderMode);
    CreateFrom(slot, setC, sizeC, 0);
    SetImageTextureMipLevels(recordMode);
  }
  Free(setA);
  Free(setC);
  Free(setD);
  // Puts back the setting found on entry. The early return above comes before the switch and so
  // has nothing to restore.
  SetImageTextureMipLevels(savedMode);
}

void StoreEntry(ModelSlot* slot, const PachHandle* pack, uint32_t key) {
  // An absent key must not use up an entry, since the count leaves it out too. A present but empty
  // one does take an entry, with null bytes and size 0.
  if (!Present(pack, key)) return;
  uint32_t size = 0;
  uint8_t* block = Extract(pack, key, &size);
  StoreResourceEntry(slot, block, size, key);  // at most the counted entries
  Free(block);
}

void LoadPackResourceEntries(ModelPackLoader* loader, const PachHandle* pack) {
  // The count just sizes the array. StoreResourceEntry refuses whatever exceeds it, so the order
  // of the stores below decides which entries get a place.
  static constexpr uint32_t kCounted[] = {32, 26, 27, 28, 33, 1, 20000, 20001, 30000, 30001};
  uint32_t n = 0;
  for (uint32_t key : kCounted) n += Present(pack, key) ? 1 : 0;
  for (uint32_t key = 10000; key <= 10999; ++key) n += Present(pack, key) ? 1 : 0;
  // The slot's earlier entries stay as they are here, because freeing them is part of
  // BuildResourceEntries.
  if (n == 0) return;
  ModelSlot* slot = loader->target;
  BuildResourceEntries(slot, n);
  for (uint32_t key : {26u, 27u, 28u, 32u, 33u, 1u}) StoreEntry(slot, pack, key);
  for (uint32_t key = 10000; key <= 10999; ++key) StoreEntry(slot, pack, key);
  for (uint32_t key : task_data::kModelPackExtraKeys) StoreEntry(slot, pack, key);
}

void LoadPackPairedEntries(ModelPackLoader* loader, const PachHandle* pack) {
  // This pair needs both halves. The others need just their first key, and a missing partner is
  // recorded with size 0.
  const bool pairPresent = Present(pack, 20000) && Present(pack, 21000);
  uint32_t n = 0;
  // A pack with the keys 0, 32, 10005, 20000 and 21000 gives 2 here, 1 for the pair and 1 from the
  // range, so 4 paired entries.
  for (uint32_t key : {0u, 32u, 33u}) n += Present(pack, key) ? 1 : 0;
  n += pairPresent ? 1 : 0;
  for (uint32_t key = 10000; key <= 10999; ++key) n += Present(pack, key) ? 1 : 0;
  if (n == 0) return;
  ModelSlot* slot = loader->target;
  RebuildResourceEntries(slot, n);
  for (uint32_t key : {0u, 32u, 33u})
    if (Present(pack, key)) StorePairedEntry(slot, pack, key, key + 1000);
  if (pairPresent) StorePairedEntry(slot, pack, 20000, 21000);
  for (uint32_t k = 0; k < 1000; ++k)
    if (Present(pack, 10000 + k)) StorePairedEntry(slot, pack, 10000 + k, 11000 + k);
}

void LoadPackHeldBlock(ModelPackLoader* loader, const PachHandle* pack) {
  const int32_t index = PachFindEntry(pack, 80);
  // Leaving here keeps a block the slot already holds; LoadHeldBlock would free it and put nothing
  // in its place.
  if (index < 0 || PachEntryUnpackedSize(pack, index) == 0) return;
  LoadHeldBlock(loader->target, pack, 80);
}

// A model pack is whole when it is a 'PACH' pack whose directory and every
// entry lie inside the data, or a blob of the model object's data alone (a
// pack without the magic is that one entry).
bool WholePack(const PachHandle* pack) {
  if (pack->blob == nullptr || pack->blobSize == 0) return false;
  if (pack->hasMagic == 0) return true;
  // No entries: an empty pack, or a directory that does not fit the data.
  if (pack->count == 0) return pack->blobSize >= 8 && LoadLE32(pack->blob + 4) == 0;
  // A directory is sorted by key: one read past the pack's end (the file
  // layer's padding) breaks the order.
  for (uint32_t i = 0; i < pack->count; ++i) {
    if (PachEntryData(pack, int32_t(i)) == nullptr) return false;
    // The comparison also refuses equal keys: 10, 12, 12 fails at the third entry.
    if (i > 0 && PachEntryKey(pack, int32_t(i)) <= PachEntryKey(pack, int32_t(i - 1))) return false;
  }
  return true;
}

}  // namespace

ModelPackLoader::ModelPackLoader(ModelBuildSlotB* owner) : owner(owner) {}

ModelPackLoader::~ModelPackLoader() { ResourceHandleDestroy(this); }

// The arguments go unused: the build reads the loader's own data and dataSize, which must describe
// the pack by now.
void ModelPackLoader::HandleData(uint8_t*, uint32_t) { ModelPackLoaded(); }

void ModelPackLoader::ModelPackLoaded() {
  self = this;
  state = kBuilding;
  BuildModelFromPack(this);
  // This state also follows a refused pack, so success has to be read from failureWord.
  state = kBuilt;
}

ModelPackLoader* ConstructModelPackLoader(void* storage, ModelBuildSlotB* owner) {
  return storage != nullptr ? new (storage) ModelPackLoader(owner) : nullptr;
}

ModelPackLoader* DeleteModelPackLoader(ModelPackLoader* loader, uint32_t flags) {
  return DeleteHeapObject(loader, flags);
}

void ComposeModelPackName(uint32_t id, char* out, uint32_t capacity) {
  if (out == nullptr || capacity == 0) return;
  RecurseCategoryScore(&FighterDataTable, CategoryEntryOffset(CategoryOfId(id), 0, 1), out, capacity);
}

int32_t StartModelPackLoader(ModelPackLoader* loader, ModelRequestRecord* record, ModelSlot* target,
                             const uint8_t* packData, uint32_t packSize) {
  if (loader == nullptr || record == nullptr || target == nullptr) return 0;
  loader->failureWord = 0;
  static constexpr uint32_t kEntryWords[4] = {1, 0, 0, 0};
  SetConfig(loader, kEntryWords);
  loader->record = record;
  loader->target = target;
  // Set before either path starts, so the target reads as unfinished until a complete build
  // overwrites both words.
  target->wordA = -1;
  target->wordB = 14;
  // Stays in force to the end of the function, so the direct build and the call that starts a
  // named load both run with the record's heap current.
  ScopedThreadHeap heap(record->heapIndex);
  // Zeroed beforehand, so the test for an empty name also covers a buffer that nothing was written
  // to.
  char name[kModelPackNameBytes + 1] = {};
  ComposeModelPackName(record->id, name, sizeof name);
  if (packData != nullptr) {
    // The build only reads the pack.
    loader->data = const_cast<uint8_t*>(packData);
    loader->dataSize = packSize;
    // The direct path fills in the name itself because the build's warning prints it.
    CopyStringSafe(loader->fileName, int32_t(sizeof loader->fileName), name);
    loader->self = loader;
    loader->state = ModelPackLoader::kBuilding;
    BuildModelFromPack(loader);
    loader->state = ModelPackLoader::kBuilt;
    return 0;
  }
  if (gModelPackPorts.startNamedLoad == nullptr || name[0] == 0) {
    // No file can be asked for (no resource layer, or an id without a data
    // path): the load ends at once as one that found no file.
    EngineLog().warn("model pack of {}: no file to load; the model is not built", record->id);
    loader->failureWord = 1;
    loader->record = nullptr;
    loader->target = nullptr;
    // No resource layer will report this load, so the ready word is set here; otherwise a poller
    // would wait without end.
    loader->ready = 1;
    return 1;
  }
  gModelPackPorts.startNamedLoad(loader, name);
  return 1;
}

void BuildModelFromPack(ModelPackLoader* loader) {
  if (loader == nullptr || loader->record == nullptr || loader->target == nullptr) return;
  PachHandle pack;
  PachOpen(&pack, loader->data, loader->dataSize, 0);
  // Checked before the first builder runs, so a refused pack leaves the slot's arrays untouched.
  if (!WholePack(&pack)) {
    EngineLog().warn("model pack '{}': {}; the model is not built", loader->fileName,
                     loader->data == nullptr ? "missing" : "cut");
    PachRelease(&pack);
    loader->failureWord = 1;
    loader->record = nullptr;
    loader->target = nullptr;
    return;
  }
  {
    ScopedThreadHeap heap(loader->record->heapIndex);
    LoadPackEntryObject(loader, &pack);
    LoadPackTextureSets(loader, &pack);
    LoadPackResourceEntries(loader, &pack);
    LoadPackPairedEntries(loader, &pack);
    LoadPackHeldBlock(loader, &pack);
    loader->failureWord = 0;
    // Written after the last builder, so wordA turning from -1 into the id, say 10100, tells that
    // the contents are in place.
    loader->target->wordA = int32_t(loader->record->id);
    loader->target->wordB = loader->record->idByte;
    loader->record = nullptr;
    loader->target = nullptr;
  }
  PachRelease(&pack);
}
