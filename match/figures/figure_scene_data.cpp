/*
 * Fills, serves and tears down the one data block that the stage figures share.
 * LoadFigureSceneData takes the resource, meshes and tables out of a pack, then builds a model
 * node for each kind from the shared resource. While the figures run, a request waits in a
 * figure's pending fields under figureLock until LatchFigureStates applies it and copies the
 * resulting action to the fields that queries read. StageFigureSetDtor stops the frame jobs before
 * it frees anything they use.
 */
#include "match/figures/figure_scene_data.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "match/figures/detail/figure_arrays.h"
#include "match/figures/skin_sub_mesh.h"
#include "match/figures/task_cmad.h"
#include "match/motion/stage/placement_table.h"
#include "match/motion/stage/task_c3dd.h"
#include "match/pack_entries.h"
#include "render/models/skeleton_model.h"
#include "render/render_support.h"
#include "render/renderer.h"
#include "render/resources/graphics_resource.h"
#include "render/resources/texture_object.h"
#include "render/scene/render_node_b.h"
#include "render/scene/sprite_node.h"

// The set that RequestFigureAction and GetFigureCurrentAction work on, since their callers pass
// none. While it is null, requests are dropped and queries answer -1.
FigureSceneData* FigureSceneDataPtr = nullptr;

namespace {

using figure_arrays::AllocArray;

void FreeSceneArray(void* block) {
  // The kind given here must be the one AllocArray allocates with.
  if (block != nullptr) HeapFree(block, kAllocArray);
}

// The array freed and its pointer cleared.
template <typename T>
void ClearSceneArray(T*& array) {
  FreeSceneArray(array);
  array = nullptr;
}

// A name of at most 15 characters in a zero-padded 16-byte buffer.
void Name16(char out[16], const char* text) {
  std::memset(out, 0, 16);
  // Stopping at 15 characters leaves the last byte zero, so a longer name is cut but still
  // terminated.
  std::memcpy(out, text, strnlen(text, 15));
}

// The pair a name gives in the figure resource; (0, 0) when there is none.
HandleRef Lookup(GraphicsResource* resource, const char* text) {
  HandleRef pair{0, nullptr};
  if (resource == nullptr) return pair;
  char name[16];
  Name16(name, text);
  FindGraphicsResource(&pair, resource, name);
  return pair;
}

// Valid when the renderer's entry of its index still belongs to it.
bool Validate(HandleRef* pair) { return GetRendererArrayEntry(pair) != nullptr; }

}  // namespace

// The frame jobs are handed the address of selfPointer and reach the object through it, so the
// object must stay where it was constructed.
FigureSceneData::FigureSceneData() : selfPointer(this) {
  MutexInit(&figureLock);
  // Zero is a real bone index, not "none". ResetPartNodeTables later writes the -1 that the
  // palette build skips.
  std::memset(indexTables, 0, sizeof indexTables);
}

FigureSceneData::~FigureSceneData() { MutexRelease(&figureLock); }

// Constructs in the caller's storage and does not own it; StageFigureSetDtor likewise ends the
// object without freeing its memory.
FigureSceneData* ConstructFigureSceneData(void* storage) {
  return storage != nullptr ? new (storage) FigureSceneData() : nullptr;
}

void ResetPartNodeTables(FigureSceneData* data) {
  if (data == nullptr) return;
  for (auto& table : data->indexTables)
    for (auto& row : table)
      for (int32_t& e : row) e = -1;
}

void FillPartNodeTables(FigureSceneData* data) {
  if (data == nullptr) return;
  for (int32_t k = 0; k < kFigureKindCount; ++k) {
    SkeletonModel* model = data->primaryEntries[k];
    if (model == nullptr) continue;
    const int32_t bones = model->BoneCount();
    for (auto& table : data->indexTables) {
      // Both tables get the same identity map, cut at the model's bone count: with 15 bones,
      // entries 0 to 14 name themselves and 15 to 21 become -1. A kind without a model keeps the
      // row it had.
      for (int32_t j = 0; j < kFigurePartTableEntries; ++j) table[k][j] = j < bones ? j : -1;
    }
  }
}

// Replaces the node of one kind. The index tables are not touched here, so a model with another
// bone count needs FillPartNodeTables afterwards.
void RebuildModelNode(FigureSceneData* data, int32_t kind) {
  if (data == nullptr || data->sharedResource == nullptr || kind < 0 || kind >= kFigureKindCount) return;
  SkeletonModel*& slot = data->primaryEntries[kind];
  if (slot != nullptr) DeleteSkeletonModel(slot, 1);
  // Cleared before the allocation, which can fail and return early; the slot must not go on naming
  // the deleted node.
  slot = nullptr;
  RenderNodePlayRecord record;
  InitRenderNodeRecord(&record);
  SkeletonModel* model = AllocRenderNodeA();
  if (model == nullptr) {
    EngineLog().error("stage figures: no room for the model node of kind {}", kind);
    return;
  }
  slot = model;
  // The set-up builds the node's buffers: it runs with the graphics device
  // held (taken here unless the caller holds it already).
  Renderer* renderer = gRenderer.load(std::memory_order_acquire);
  const bool take =
      renderer != nullptr && GetGraphicsDevice(renderer) != nullptr && !OwnsGraphicsDevice(renderer);
  if (take) AcquireGraphicsDevice(renderer);
  model->SetupModelRenderNode(data->sharedResource, &record);
  // Released only if it was taken above, so a caller that came in holding the device still holds
  // it on return.
  if (take) ReleaseGraphicsDevice(renderer);
}

// Each slot is cleared as its node goes, so a repeated call finds nothing to delete. The teardown
// relies on this, as it comes through here twice.
void ReleaseFigureModelNodes(FigureSceneData* data) {
  if (data == nullptr) return;
  for (SkeletonModel*& model : data->primaryEntries) {
    if (model != nullptr) DeleteSkeletonModel(model, 1);
    model = nullptr;
  }
}

void BuildFigureModelNodes(FigureSceneData* data) {
  if (data == nullptr || data->sharedResource == nullptr) return;
  for (int32_t k = 0; k < kFigureKindCount; ++k) RebuildModelNode(data, k);
  // Runs after the nodes exist, because the rows are cut to each model's bone count.
  FillPartNodeTables(data);
}

void LoadFigureSceneData(FigureSceneData* data, const PachHandle* pack) {
  if (data == nullptr) return;
  data->loaderRecord.pack = pack;
  data->loaderRecord.owner = data;
  LoadFigureSceneDataPart(&data->loaderRecord);
  // Needs no check of how far the load came: without a shared resource BuildFigureModelNodes
  // returns at once.
  BuildFigureModelNodes(data);
}

void LoadStageFigureMeshes(FigureLoaderRecord* record) {
  FigureSceneData* data = record->owner;
  if (data->figureMeshes == nullptr) return;
  for (int32_t g = 0; g < 3; ++g) {
    for (int32_t k = 0; k < kFigureKindCount; ++k) {
      int32_t index = PresentPackEntry(record->pack, uint16_t(kFigureMeshEntryBase[g] + uint32_t(k)));
      // Only the third group has a fallback: for kind 5, key 20085 gives way to 20045, so slots 25
      // and 45 then hold separate meshes parsed from the same entry.
      if (g == 2 && index == -1)
        index = PachFindEntry(record->pack, uint16_t(kFigureMeshEntryBase[1] + uint32_t(k)));
      std::vector<uint8_t> bytes = UnpackedPackEntryAt(record->pack, index);
      if (bytes.empty()) continue;
      auto* mesh = new FigureMesh();
      if (!ParseFigureMesh(mesh, std::move(bytes))) {
        // The slot stays null, which the buffer build and the skinning both skip; one bad mesh
        // does not stop the others.
        delete mesh;
        continue;
      }
      // Slots run group by group: group 2, kind 5 lands in slot 45, the one
      // GetFigureGroupSource(data, 5) reads.
      data->figureMeshes[g * kFigureKindCount + k] = mesh;
      std::string kinds;
      for (const SkinSubMeshView& sub : mesh->subMeshes)
        kinds += fmt::format(" {}x{}", sub.vertexCount, sub.influences);
      EngineLog().debug(LOGLINE_FIGURES_MESH_SLOT_HOLDS({}, {}, {}), g * kFigureKindCount + k,
                        mesh->subMeshes.size(), kinds);
    }
  }
  // The shared entry: a new data node replaces the old one.
  const std::vector<uint8_t> bytes = UnpackedPackEntry(record->pack, uint16_t(kFigureSharedEntry));
  // Without the entry, the shared resource already in place and its model nodes stay as they are.
  if (bytes.empty()) return;
  const uint32_t size = uint32_t(bytes.size());
  // The kinds' model nodes are set up from the old shared resource: they go
  // with it (the motion driver's model step builds them again).
  ReleaseFigureModelNodes(data);
  if (data->sharedResource != nullptr) RenderNodeBDelete(data->sharedResource, 1);
  data->sharedResource = AllocRenderNodeB();
  // A node data file (the figures' bones and batches); one that does not
  // load leaves no shared resource, and so no model nodes.
  if (data->sharedResource != nullptr && data->sharedResource->LoadData(bytes.data(), size) == 0) {
    RenderNodeBDelete(data->sharedResource, 1);
    data->sharedResource = nullptr;
  }
}

// Frees the three record arrays before the table that points to them. An array may be null, as it
// is for a count of zero.
void DeleteFigureLookupTable(FigureLookupTable* table) {
  if (table == nullptr) return;
  FreeSceneArray(table->recordsA);
  FreeSceneArray(table->recordsB);
  FreeSceneArray(table->recordsC);
  DeleteHeapObject(table, 1);
}

void LoadStageFigureTables(FigureLoaderRecord* record) {
  FigureSceneData* data = record->owner;
  const uint32_t ids[2] = {kFigureLookupEntryA, kFigureLookupEntryB};
  FigureLookupTable** targets[2] = {&data->lookupTableA, &data->lookupTableB};
  for (int t = 0; t < 2; ++t) {
    const std::vector<uint8_t> bytes = UnpackedPackEntry(record->pack, ids[t]);
    if (bytes.empty()) continue;
    const uint32_t size = uint32_t(bytes.size());
    const ByteView view(bytes);
    if (!view.Has(0, 16)) continue;
    // The header gives the counts in the order B, C, A, while the records behind it lie in the
    // order A, B, C.
    const int32_t countB = int32_t(*view.BE32(4));
    const int32_t countC = int32_t(*view.BE32(8));
    const int32_t countA = int32_t(*view.BE32(12));
    // The counts must fit in the unpacked entry.
    const uint64_t a = countA > 0 ? uint64_t(countA) * 24 : 0;
    // The sizes are 64-bit because a count near 2^31 times 24 would wrap in 32 bits and could pass
    // the check below. A negative count adds no bytes. Counts of A 2, B 3 and C 1 need 16 + 48 +
    // 36 + 20 = 120 bytes.
    const uint64_t b = countB > 0 ? uint64_t(countB) * 12 : 0;
    const uint64_t c = countC > 0 ? uint64_t(countC) * 20 : 0;
    if (16 + a + b + c > size) {
      EngineLog().warn("figure lookup table {} counts {} {} {} exceed its {} bytes", ids[t], countA, countB,
                       countC, size);
      continue;
    }
    auto* table = NewHeapObject<FigureLookupTable>();
    if (table == nullptr) continue;
    table->headerWord = *view.BE32(0);
    table->countB = countB;
    table->countC = countC;
    table->countA = countA;
    size_t at = 16;
    auto copy = [&](uint64_t n) -> uint8_t* {
      if (n == 0) return nullptr;
      uint8_t* out = AllocArray<uint8_t>(uint32_t(n));
      if (out != nullptr) std::memcpy(out, bytes.data() + at, size_t(n));
      // Moves on even when the allocation failed, so the next array is still read from its own
      // place.
      at += size_t(n);
      return out;
    };
    // The three calls share the running offset and must keep this order: with counts of A 2, B 3
    // and C 1 they start at bytes 16, 64 and 100.
    table->recordsA = copy(a);
    table->recordsB = copy(b);
    table->recordsC = copy(c);
    // The old table goes only now that its successor is filled; an entry that was missing or
    // rejected above leaves it in place.
    DeleteFigureLookupTable(*targets[t]);
    *targets[t] = table;
  }
  const uint32_t placementIds[2] = {kFigurePlacementEntry, kFigurePointEntry};
  const PlacementTableView** views[2] = {&data->placementTable, &data->pointTable};
  // These own the parsed tables, while the plain pointers above only refer to them. Setting an
  // owner deletes its former table, so the plain pointer has to be set again straight after.
  std::unique_ptr<PlacementTableView>* held[2] = {&data->loadedPlacementTable, &data->loadedPointTable};
  for (int t = 0; t < 2; ++t) {
    const std::vector<uint8_t> bytes = UnpackedPackEntry(record->pack, placementIds[t]);
    if (bytes.empty()) continue;
    const uint32_t size = uint32_t(bytes.size());
    std::optional<PlacementTableView> parsed = ParsePlacementTable(ByteView(bytes));
    if (!parsed) {
      EngineLog().warn("stage placement table {} of {} bytes is malformed; not loaded", placementIds[t],
                       size);
      continue;
    }
    *held[t] = std::make_unique<PlacementTableView>(std::move(*parsed));
    *views[t] = held[t]->get();
    EngineLog().debug("stage placement table {}: {} groups", placementIds[t], (*views[t])->groups.size());
  }
}

void LoadFigureSceneDataPart(FigureLoaderRecord* record) {
  if (record == nullptr || record->owner == nullptr) return;
  FigureSceneData* data = record->owner;
  ScopedThreadHeap heap(kFigureHeap);
  const int32_t entry = PachFindEntry(record->pack, kFigureResourceEntry);
  // Without the resource entry the whole load ends here: no arrays, meshes or tables are made, and
  // loadedFlag is not set.
  if (entry == -1 || PachEntryData(record->pack, entry) == nullptr) return;

  data->figureResource = NewHeapObject<GraphicsResource>();
  uint8_t* unpacked = nullptr;
  {
    // The scope restores the heap and the end it allocates from.
    ScopedThreadHeap last(LastHeapIndex());
    SetHeapAllocMode(1);
    // These bytes serve only the build below and are freed once it is over, whereas the other
    // blocks of this load stay with the data.
    unpacked = PachExtractEntry(record->pack, entry);
  }
  if (unpacked != nullptr) {
    GraphicsResourceSet set;
    GraphicsResourceSetInit(&set, unpacked, PachEntryUnpackedSize(record->pack, entry));
    Renderer* renderer = gRenderer.load(std::memory_order_acquire);
    AcquireGraphicsDevice(renderer);
    const uint32_t levels = GetImageTextureMipLevels();
    // The level setting outlasts this call, so the former value is put back after the build;
    // otherwise later users of the setting would find 0.
    SetImageTextureMipLevels(0);
    if (data->figureResource != nullptr) GraphicsResourceBuild(data->figureResource, &set, 0, 0);
    SetImageTextureMipLevels(levels);
    ReleaseGraphicsDevice(renderer);
    HeapFree(unpacked, kAllocPlain);
    GraphicsResourceSetRelease(&set);
  }

  data->figureMeshes = AllocArray<FigureMesh*>(kFigureMeshSlots);
  data->secondMeshArray = AllocArray<uint32_t>(kFigureMeshSlots);
  data->poseBlock = AllocArray<FigurePoseRecord>(kFigureMeshSlots);
  // Two palettes for each secondary figure, one per buffer set: figure 5 uses entries 10 and 11,
  // chosen by the low bit of bufferSetIndex.
  data->secondaryPalettes = AllocArray<SecondaryFigurePalette>(2 * kSecondaryFigureCount);
  // Marks every entry as "none" first, because FillPartNodeTables later writes only the rows of
  // kinds that have a model.
  ResetPartNodeTables(data);
  // Comes after the mesh array is made, since it stores into it; if that allocation failed it
  // returns at once and the shared resource is not loaded either.
  LoadStageFigureMeshes(record);
  LoadStageFigureTables(record);

  data->groupResources = AllocArray<HandleRef>(kFigureMeshSlots);
  data->figurePairTable = AllocArray<HandleRef>(kFigureKindCount);
  if (data->groupResources == nullptr || data->figurePairTable == nullptr) return;
  char name[32];
  // All three sets start with the pair of the plain name, so a kind without a variant still has
  // one. For j = 3, "fig03" goes to slots 3, 23 and 43; further down, a valid "fig03b" replaces
  // slot 23 alone.
  for (int32_t s = 0; s < 3; ++s) {
    for (int32_t j = 0; j < kFigureKindCount; ++j) {
      std::snprintf(name, sizeof name, kFigureGroupNameFormat, j);
      data->groupResources[20 * s + j] = Lookup(data->figureResource, name);
    }
  }
  for (int32_t j = 0; j < kFigureKindCount; ++j) {
    std::snprintf(name, sizeof name, kFigurePairNameFormat, j);
    data->figurePairTable[j] = Lookup(data->figureResource, name);
  }
  HandleRef array = Lookup(data->figureResource, kFigureArrayName);
  if (Validate(&array)) data->arrayHandle = Lookup(data->figureResource, kFigureArrayName);
  for (int32_t s = 0; s < 3; ++s) {
    for (int32_t j = 0; j < kFigureKindCount; ++j) {
      std::snprintf(name, sizeof name, kFigureGroupVariantFormat, j, 'a' + s);
      HandleRef variant = Lookup(data->figureResource, name);
      if (Validate(&variant)) data->groupResources[20 * s + j] = Lookup(data->figureResource, name);
    }
  }
  // Set last, so it tells of a load that got through every step, not of one that returned early.
  data->loadedFlag = 1;
}

HandleRef* CopyFigurePair(HandleRef* out, FigureSceneData* owner, int32_t i) {
  *out = HandleRef{0, nullptr};
  // A negative index names no pair.
  if (owner == nullptr || owner->figurePairTable == nullptr || i < 0) return out;
  // An index past the kinds wraps before it reaches the map, which has only 20 entries: 25 gives
  // pair 5.
  const uint8_t k = kFigurePairSlotMap[i < kFigureKindCount ? i : i % kFigureKindCount];
  *out = owner->figurePairTable[k];
  return out;
}

// Null has two meanings here: an index outside 0 to 51, or a slot that has no figure. Callers
// treat both alike.
TaskCMAD* FigureAt(FigureSceneData* data, int32_t i) {
  if (data == nullptr || i < 0 || i >= kFigureCount) return nullptr;
  return data->figures[i];
}

void ApplyFigureActionRequest(FigureSceneData* data, int32_t index, int32_t actionId, int32_t p1, int32_t p2,
                              int32_t p3, int32_t fifth) {
  // Scripts give the index: outside the table it names no figure.
  TaskCMAD* figure = FigureAt(data, index);
  if (figure == nullptr) return;
  {
    // The latch reads the block under this lock on the render side.
    MutexRecordLock lock(&data->figureLock);
    // There is one set of pending fields, not a queue: a second request made before the next latch
    // overwrites the first.
    figure->pendingActionId = actionId;
    figure->pendingSubState = p1;
    figure->pendingParam = p2;
    figure->pendingFrames = p3;
    figure->pendingRate = fifth;
  }
  // Called after the scope above has released figureLock, with the whole request already stored.
  figure->OnActionRequested();
}

void RequestFigureAction(void*, int32_t index, int32_t actionId, int32_t p1, int32_t p2, int32_t p3) {
  if (FigureSceneDataPtr == nullptr) return;
  // The closing -1 says that the request gives no play rate of its own.
  ApplyFigureActionRequest(FigureSceneDataPtr, index, actionId, p1, p2, p3, -1);
}

int32_t GetFigureCurrentAction(void*, int32_t index) {
  TaskCMAD* figure = FigureAt(FigureSceneDataPtr, index);
  // This is the action as of the last latch, so a request just made does not show until
  // LatchFigureStates has run again.
  return figure != nullptr ? figure->lastActionId : -1;
}

// Expects the caller to hold figureLock, as SwapFigureBufferSets does. Either hold word freezes
// the whole set, and requests then stay pending.
void LatchFigureStates(FigureSceneData* data) {
  if (data == nullptr || data->holdWordA != 0 || data->holdWordB != 0) return;
  for (TaskCMAD* figure : data->figures) {
    if (figure == nullptr) continue;
    // Comes first, so that the copies made below already reflect the request.
    ApplyStageFigureRequest(figure);
    // actionWordD tells which word is current, 0 for B and 1 for C. The current word is copied
    // over the other before the flip, so the other takes over with the same value: with D at 0 and
    // B at 7, C becomes 7 and D becomes 1.
    if (figure->actionWordD == 0) {
      figure->actionWordC = figure->actionWordB;
    } else {
      figure->actionWordB = figure->actionWordC;
    }
    figure->actionWordD ^= 1;
    figure->lastActionId = figure->actionId;
    figure->lastSubState = figure->actionSubState;
    figure->lastParam = figure->actionParam;
  }
}

SkeletonModel* GetEntryA(FigureSceneData* data, int32_t i) {
  return data != nullptr && i >= 0 && i < kPrimaryFigureCount ? data->primaryEntries[i] : nullptr;
}

SkeletonModel* GetSecondaryFigureEntry(FigureSceneData* data, int32_t i) {
  return data != nullptr && i >= 0 && i < kSecondaryFigureCount ? data->secondaryEntries[i] : nullptr;
}

FigureMesh* GetFigureGroupSource(FigureSceneData* data, int32_t i) {
  if (data == nullptr || data->figureMeshes == nullptr || i < 0 || i >= kFigureKindCount) return nullptr;
  // 40 is the first slot of the third mesh group.
  return data->figureMeshes[40 + i];
}

void SetPairArrays(TaskC3DD* object, int32_t index, float a, float b) {
  if (object == nullptr || index < 0 || index >= kStagePrimarySlots) return;
  object->scaleMin[index] = a;
  object->scaleMax[index] = b;
}

// The bounds themselves are outside, so x = 1000 answers 0. A NaN in x or z fails its comparison
// and also answers 0; y is not looked at.
int32_t IsInsideSquareArea(const Vector4* point) {
  return kSquareBoundMin < point->x && point->x < kSquareBoundMax && kSquareBoundMin < point->z &&
                 point->z < kSquareBoundMax
             ? 1
             : 0;
}

// Must not be called from inside a frame job: the job's own guard keeps pendingJobs above zero,
// and the wait would never end. The pointers are cleared as their blocks go, so a second call
// finds nothing left to free.
void DestroyFigureMeshes(FigureSceneData* data) {
  if (data == nullptr) return;
  // No new job starts, the jobs under way finish, and a job that still
  // takes the lock after this finds the data not ready.
  data->closing = 1;
  while (data->pendingJobs.load() != 0) std::this_thread::yield();
  {
    MutexRecordLock lock(&data->figureLock);
    data->readyFlag = 0;
  }
  ReleaseFigureMeshBuffers(data);
  // The meshes go before the array, which holds the only list of them; deleting an empty slot does
  // nothing.
  if (data->figureMeshes != nullptr)
    for (int32_t i = 0; i < kFigureMeshSlots; ++i) delete data->figureMeshes[i];
  ClearSceneArray(data->figureMeshes);
  ClearSceneArray(data->secondMeshArray);
  ClearSceneArray(data->poseBlock);
  ClearSceneArray(data->secondaryPalettes);
  ClearSceneArray(data->groupResources);
  ClearSceneArray(data->figurePairTable);
  DeleteFigureLookupTable(data->lookupTableA);
  data->lookupTableA = nullptr;
  DeleteFigureLookupTable(data->lookupTableB);
  data->lookupTableB = nullptr;
  if (data->figureResource != nullptr) GraphicsResourceDelete(data->figureResource, 1);
  data->figureResource = nullptr;
  // The model nodes hold the shared resource as their owner: they go first.
  ReleaseFigureModelNodes(data);
  if (data->sharedResource != nullptr) RenderNodeBDelete(data->sharedResource, 1);
  data->sharedResource = nullptr;
}

void StageFigureSetDtor(FigureSceneData* data) {
  if (data == nullptr) return;
  // The jobs are stopped and a step inside the lock has left before any
  // part goes; the lock itself goes last, with the object.
  DestroyFigureMeshes(data);
  ReleaseFigureModelNodes(data);
  // Cleared only when it names this set, so ending one set does not unhook another that has taken
  // its place.
  if (FigureSceneDataPtr == data) FigureSceneDataPtr = nullptr;
  // Also frees the two placement tables, which the object's own members hold. The storage stays
  // with the caller.
  data->~FigureSceneData();
}
