// The stage figures' scene data (`FigureSceneData`, also the stage figure
// set): the 52 figures (20 primary, 32 secondary), their 60 skinned meshes
// (three groups of twenty kinds) with their graphics buffers, the resource
// pairs found by name, the lookup tables of the figure pack, the pose
// records the skinning reads, and the lock and selectors that the skinning
// job and the render side share. The stage creates it and keeps it in
// FigureSceneDataPtr.
//
// Threads: the game thread loads it and drives figure requests; the render
// thread swaps the buffer sets and prepares the write buffers between
// frames, and the render service's pass runs the skinning job
// (SkinFigureMeshes) at the start of the next frame, ended before the game
// thread's update (on the service thread or the game thread); they take
// `figureLock` and set `busyFlag` while they work.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/core/mutex_record.h"
#include "engine/math/math_types.h"
#include "match/figures/figure_data.h"
#include "render/resources/handle_table.h"

struct PlacementTableView;
struct PachHandle;
struct FigureSceneData;
struct FigureMesh;
class GraphicsResource;
class RenderNodeB;
class SkeletonModel;
class TaskC3DD;
class TaskCMAD;
namespace d3d {
class VertexBuffer;
class IndexBuffer;
class Device;
}  // namespace d3d

// The buffers of one mesh slot, one entry per sub-mesh.
struct MeshSlotRecord {
  d3d::VertexBuffer** buffersA = nullptr;
  d3d::VertexBuffer** buffersB = nullptr;
  d3d::IndexBuffer** indexBuffers = nullptr;
  uint32_t* indexCounts = nullptr;
  uint32_t subMeshCount = 0;
  uint8_t** writePointersA = nullptr;  // where the skinning job writes set A (0 = not writable)
  uint8_t** writePointersB = nullptr;
};

// The skeleton matrices a mesh slot's sub-meshes take their palettes from.
struct FigurePoseRecord {
  Matrix4 matrices[kFigurePoseMatrices];
};

// A secondary figure's palette block (double-buffered by `bufferSetIndex`):
// its local matrices, its root matrix and one named bone's world matrix.
struct SecondaryFigurePalette {
  Matrix4 local[kFigurePoseMatrices];
  Matrix4 root;
  Matrix4 namedBone;
};

// A lookup table of the figure pack: the header words as read and the
// three record arrays (null when their count is not positive).
struct FigureLookupTable {
  uint32_t headerWord = 0;
  int32_t countB = 0;
  int32_t countC = 0;
  int32_t countA = 0;
  uint8_t* recordsA = nullptr;  // 24 bytes each
  uint8_t* recordsB = nullptr;  // 12 bytes each
  uint8_t* recordsC = nullptr;  // 20 bytes each
};

struct FigureLoaderRecord {
  const PachHandle* pack = nullptr;
  FigureSceneData* owner = nullptr;
};

struct FigureSceneData {
  // ConstructFigureSceneData.
  FigureSceneData();
  ~FigureSceneData();
  FigureSceneData(const FigureSceneData&) = delete;
  FigureSceneData& operator=(const FigureSceneData&) = delete;

  uint32_t bufferSetIndex = 0;  // toggled by every swap
  uint32_t spareWord = 0;
  uint32_t holdWordA = 0;               // first figure-visit word: non-zero holds the latch and the visits
  uint32_t loadedFlag = 0;              // 1 when loading completed
  FigureMesh** figureMeshes = nullptr;  // 60; entry 40 + i is the source mesh of display group i
  uint32_t* secondMeshArray = nullptr;  // 60 words
  FigureLoaderRecord loaderRecord;
  FigureSceneData* selfPointer;  // the holder handed to the render-side jobs
  GraphicsResource* figureResource = nullptr;
  TaskCMAD* figures[kFigureCount] = {};  // 20 primary, then 32 secondary
  uint32_t holdWordB = 0;                // second figure-visit word; also stops the palette copies
  void* displayTask = nullptr;           // the stage display task using this object
  // The stage data's placement and point tables, parsed once (null: none).
  const PlacementTableView* placementTable = nullptr;
  const PlacementTableView* pointTable = nullptr;
  // The tables the loading step parsed, which the two views point at.
  std::unique_ptr<PlacementTableView> loadedPlacementTable;
  std::unique_ptr<PlacementTableView> loadedPointTable;
  // `modelNodes`: the drawable skeleton model of each kind (made by
  // RebuildModelNode from the shared resource; the set owns them).
  SkeletonModel* primaryEntries[kPrimaryFigureCount] = {};
  // `extraEntries`: the skeleton models of the secondary figures.
  SkeletonModel* secondaryEntries[kSecondaryFigureCount] = {};
  // The data render node of the shared figure entry, the source of every
  // kind's model node (null: none loaded).
  RenderNodeB* sharedResource = nullptr;
  int32_t frameSelector = -1;     // which set is drawn (copied from the render service)
  int32_t writeSetSelector = -1;  // which write pointers the skinning job fills; -1 = none
  int32_t preparedSet = -1;       // the set the write buffers were last prepared for
  // Set by the skinning job once both vertex-buffer sets hold skinned
  // vertices (a stage without figure meshes never draws), read by the
  // stage display's draw run on a job worker.
  std::atomic<uint32_t> drawEnabled{0};
  std::atomic<uint32_t> readyFlag{0};  // 1 once the mesh buffers exist
  MutexRecord figureLock;
  std::atomic<uint32_t> busyFlag{0};
  FigurePoseRecord* poseBlock = nullptr;  // 60 records
  MeshSlotRecord meshSlots[kFigureMeshSlots];
  HandleRef* groupResources = nullptr;   // 60 pairs, three sets of 20
  HandleRef* figurePairTable = nullptr;  // 20 pairs
  HandleRef arrayHandle{0, nullptr};
  int32_t indexTables[2][kFigureKindCount][kFigurePartTableEntries];  // `partTableA`, `partTableB`
  uint32_t farWordA = 0;
  uint32_t farWordB = 0;
  uint32_t skinState = 0;  // `buildState`: 0 idle, 1 requested, 2 and 3 in progress, 4 done
  FigureLookupTable* lookupTableA = nullptr;
  FigureLookupTable* lookupTableB = nullptr;
  SecondaryFigurePalette* secondaryPalettes = nullptr;  // 2 x 32 blocks
  uint32_t refreshCount = 0;
  uint32_t refreshDone = 0;
  uint32_t refreshBuildDone = 0;  // 1 once a refresh saw the build done
  // The teardown's guard: jobs count themselves in while they run and find
  // `closing` set once the teardown began (they then do nothing).
  std::atomic<uint32_t> pendingJobs{0};
  std::atomic<uint32_t> closing{0};
  // What the log tells of the skinning (the skinning job's own): whether
  // the first pass that wrote vertices was named, and per influence count
  // the sum of the positions that pass wrote and whether a later pass was
  // seen to write others (the bones moved).
  uint32_t skinLogged = 0;
  float firstSkinSums[4][3] = {};
  uint32_t skinMovedLogged[4] = {};
  // The far figures' quad: four vertices and the indices 0, 1, 2, 3.
  d3d::VertexBuffer* quadVertices = nullptr;
  d3d::IndexBuffer* quadIndices = nullptr;
  // The stage display's drawing resources: the two vertex programs (far
  // pass, near pass), the shader whose parameter table holds its shader
  // parameters (its object is the shader's 16-byte name), and its named
  // graphics resource.
  HandleRef farPassProgram{0, nullptr};
  HandleRef nearPassProgram{0, nullptr};
  HandleRef paramTableHandle{0, nullptr};
  HandleRef namedResource{0, nullptr};
  uint32_t namedResourcePresent = 0;
};

// The quad's matrix, built once from the title data (a flag marks it).
extern Matrix4 stageFigureQuadMatrix;
extern uint32_t stageFigureQuadBuilt;

// The one scene data object, null while none exists.
extern FigureSceneData* FigureSceneDataPtr;
inline FigureSceneData* StageFigureSetPtr() { return FigureSceneDataPtr; }

FigureSceneData* ConstructFigureSceneData(void* storage);
// The stage teardown of the contents: releases the buffers
// (ReleaseFigureMeshBuffers), the meshes, the kinds' model nodes, the shared
// resource and every block the object holds; waits for a step that is
// inside the lock and leaves no callback that could still reach the object.
void DestroyFigureMeshes(FigureSceneData* data);
// The destructor body of the stage teardown (`StageFigureSetDtor`): the
// contents (DestroyFigureMeshes, which stops the jobs and waits for a step
// inside the lock before anything goes, the kinds' model nodes among them),
// then the object itself (its lock last, held by no one by then). The caller frees
// the storage.
void StageFigureSetDtor(FigureSceneData* data);

// Loading from the stage pack (LoadFigureSceneData stores the pack and the
// owner in the loader record, runs LoadFigureSceneDataPart on it and then
// BuildFigureModelNodes). The shared entry is a node data file
// (render/scene/render_node_b.h) whose bone array gives the kinds' model
// nodes their bones.
void LoadFigureSceneData(FigureSceneData* data, const PachHandle* pack);
void LoadFigureSceneDataPart(FigureLoaderRecord* record);
// Both index tables to -1 (`ResetPartNodeTables`).
void ResetPartNodeTables(FigureSceneData* data);
// `FillPartNodeTables`: for each kind with a model node, the bone of the
// kind's model that each pose-record matrix of its meshes takes: the first
// table for the kind's first group, the second for the two others (whose
// meshes fall back to the second group's). Matrix j takes bone j while the
// model has it; past its bones the entry stays -1 (nothing is copied).
void FillPartNodeTables(FigureSceneData* data);
// `RebuildModelNode`: the kind's model node replaced by a new drawable node
// (AllocRenderNodeA) set up from a fresh render-node record and the shared
// resource (with the graphics device held): its bones are the shared
// resource's. Nothing without the shared resource or for a kind outside
// 0..19; the old node is deleted, and a heap without room leaves the slot
// empty.
void RebuildModelNode(FigureSceneData* data, int32_t kind);
// Deletes the kinds' model nodes and clears their slots. Mended: a new
// shared resource, and the teardown of the old one, first let go of the
// nodes set up from it, which would otherwise keep it as their owner.
void ReleaseFigureModelNodes(FigureSceneData* data);
// The motion driver's model step after loading: every kind's model node
// from the shared resource (RebuildModelNode), then the part tables
// (FillPartNodeTables). Nothing without the shared resource.
void BuildFigureModelNodes(FigureSceneData* data);
// The mesh entries of the three groups (group 2 falls back to group 1 per
// kind); entries that are absent or malformed leave their slot empty.
void LoadStageFigureMeshes(FigureLoaderRecord* record);
// Pack entries 21205 and 21206 into lookupTableA and lookupTableB; a table
// whose counts do not fit in its entry is not loaded. Then the placement
// and point tables (kFigurePlacementEntry, kFigurePointEntry), parsed into
// placementTable and pointTable (held by the scene data); a malformed
// table is not loaded.
void LoadStageFigureTables(FigureLoaderRecord* record);

void DeleteFigureLookupTable(FigureLookupTable* table);

// Pair k of the pair table, k from the slot map entry of (i mod 20); a
// negative i gives an empty pair. Answers out.
HandleRef* CopyFigurePair(HandleRef* out, FigureSceneData* owner, int32_t i);

// The figure at index i (0..51) or null (also outside the range).
TaskCMAD* FigureAt(FigureSceneData* data, int32_t i);
// `SetStageFigureRequest`: stores the request in the figure's block under
// the figure lock and tells the figure (OnActionRequested); nothing for a
// missing figure or an index outside 0..51.
void ApplyFigureActionRequest(FigureSceneData* data, int32_t index, int32_t actionId, int32_t p1, int32_t p2,
                              int32_t p3, int32_t fifth);
// The same through FigureSceneDataPtr, with -1 as the fifth word.
void RequestFigureAction(void* ignored, int32_t index, int32_t actionId, int32_t p1, int32_t p2, int32_t p3);
// `GetStageFigureLastActionId`: the figure's action after the last latch,
// -1 without the data or the figure.
int32_t GetFigureCurrentAction(void* ignored, int32_t index);
// `StageFigureSetFrameApply`: unless a hold word is set, every figure's
// motion latch, its event counter pair step and its last action words.
// Runs under the figure lock.
void LatchFigureStates(FigureSceneData* data);

// Accessors of the motion driver: a kind's model node, a secondary
// figure's model, the source mesh of display group i (group 2's mesh of the
// kind); null outside their ranges.
SkeletonModel* GetEntryA(FigureSceneData* data, int32_t i);
SkeletonModel* GetSecondaryFigureEntry(FigureSceneData* data, int32_t i);
FigureMesh* GetFigureGroupSource(FigureSceneData* data, int32_t i);
// 1 when lo < x < hi and lo < z < hi.
int32_t IsInsideSquareArea(const Vector4* point);
// `SetPairArrays` on the stage display: index-th entries of its two arrays
// of twenty floats (the primary slots' scale range) = a and b; an index
// outside 0..19 names no entry and changes nothing.
void SetPairArrays(TaskC3DD* object, int32_t index, float a, float b);

// Mesh buffers (built once the meshes are loaded) and the per-frame jobs.
void BuildFigureMeshBuffers(FigureSceneData* data, d3d::Device* device);
void ReleaseFigureMeshBuffers(FigureSceneData* data);
// Builds the buffers and the quad with the thread's graphics device and
// marks the data ready (`InitStageFigureSetGeometry`).
void PrepareFigureSceneData(FigureSceneData* data);
// On its first call fills stageFigureQuadMatrix; then makes the quad's
// 64-byte vertex buffer (four corners through the matrix) and its 8-byte
// index buffer (0, 1, 2, 3). A buffer that cannot be made stays null.
void BuildStageFigureQuad(FigureSceneData* data, d3d::Device* device);
// The selectors the render service gives the swap: its fill side and its
// run side. Tests install their own.
using FigureFrameWordsFn = void (*)(int32_t* writeSet, int32_t* frameSet);
extern FigureFrameWordsFn gFigureFrameWords;
void SwapFigureBufferSets(FigureSceneData** holder);
// `StageFigureSetDrawRefresh`: locks the vertex buffers of the set that is
// not drawn and keeps their addresses as the write pointers.
void PrepareFigureWriteBuffers(FigureSceneData** holder);
// `StageFigureSetFrameJob`: the figures' task visits, the palettes and the
// skinning into the write buffers.
void SkinFigureMeshes(FigureSceneData** holder);
// Posts the frame's jobs to the render-side service (none once the teardown
// began). A call posted but not yet started holds the object's address:
// the stage destroys the set (StageFigureSetDtor) only after the service
// ran the calls of the frames in which it posted.
void ScheduleFigureSceneJobs(FigureSceneData* data);
// The palettes of the frame (`BuildFirstClassPalettes`,
// `BuildSecondClassPalettes`); run by the skinning job under the lock.
void BuildFirstClassPalettes(FigureSceneData* data);
void BuildSecondClassPalettes(FigureSceneData* data);
