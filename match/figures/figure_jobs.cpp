// The figure meshes' graphics buffers and the per-frame jobs of the figure
// set: the buffer-set swap, the write-buffer preparation and the skinning.
#include <cstring>
#include <string>

#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/math/matrix.h"
#include "match/figures/detail/figure_arrays.h"
#include "match/figures/figure_scene_data.h"
#include "match/figures/skin_sub_mesh.h"
#include "match/figures/skinning_kernels.h"
#include "match/figures/task_cmad.h"
#include "match/motion/stage/point_groups.h"
#include "render/commands/render_commands.h"
#include "render/models/skeleton_model.h"
#include "render/render_service.h"
#include "render/renderer.h"
#include "sdk/d3d/d3d_device.h"

namespace {

using figure_arrays::AllocArray;

template <typename T>
void FreeArray(T*& block) {
  if (block != nullptr) HeapFree(block, kAllocArray);
  block = nullptr;
}

void ServiceFrameWords(int32_t* writeSet, int32_t* frameSet) {
  RenderService* service = gRenderService.load(std::memory_order_acquire);
  if (service == nullptr) return;
  *writeSet = int32_t(service->fillSide.load());
  *frameSet = int32_t(service->runSide.load());
}

// A job counts itself in while it runs, and does nothing once the teardown
// began.
class JobGuard {
 public:
  explicit JobGuard(FigureSceneData* data) : data_(data) {
    if (data_ != nullptr) data_->pendingJobs.fetch_add(1);
  }
  ~JobGuard() {
    if (data_ != nullptr) data_->pendingJobs.fetch_sub(1);
  }
  bool Open() const { return data_ != nullptr && data_->closing.load() == 0; }

 private:
  FigureSceneData* data_;
};

FigureSceneData* DataOf(FigureSceneData** holder) { return holder != nullptr ? *holder : nullptr; }

// One skinning pass's sub-meshes and vertices by influence count, and the
// sums of the positions it wrote.
struct SkinPassTally {
  uint32_t subMeshes[4] = {};
  uint32_t vertices[4] = {};
  float sums[4][3] = {};
  uint32_t Total() const { return subMeshes[0] + subMeshes[1] + subMeshes[2] + subMeshes[3]; }
  void Add(const SkinSubMeshView& s, const uint8_t* out) {
    const int32_t kind = s.influences - 1;
    ++subMeshes[kind];
    vertices[kind] += uint32_t(s.vertexCount > 0 ? s.vertexCount : 0);
    for (int32_t v = 0; v < s.vertexCount; ++v)
      for (int32_t c = 0; c < 3; ++c) {
        float p;
        std::memcpy(&p, out + size_t(v) * kSkinVertexBytes + 4 * size_t(c), 4);
        sums[kind][c] += p;
      }
  }
};

// The log names the first pass that wrote vertices, then, once per
// influence count, the first pass whose vertices lie elsewhere.
void LogSkinPass(FigureSceneData* data, const SkinPassTally& tally) {
  uint32_t total = 0;
  for (uint32_t n : tally.subMeshes) total += n;
  if (total == 0) return;
  if (data->skinLogged == 0) {
    data->skinLogged = 1;
    std::memcpy(data->firstSkinSums, tally.sums, sizeof tally.sums);
    std::string kinds;
    for (int32_t k = 0; k < 4; ++k)
      kinds += fmt::format("{}{} of {} ({} vertices)", k == 0 ? "" : ", ", tally.subMeshes[k], k + 1,
                           tally.vertices[k]);
    EngineLog().debug(LOGLINE_FIGURES_SKINNED({}) "{}", total, kinds);
    return;
  }
  for (int32_t k = 0; k < 4; ++k) {
    if (data->skinMovedLogged[k] != 0 || tally.subMeshes[k] == 0) continue;
    if (std::memcmp(tally.sums[k], data->firstSkinSums[k], sizeof tally.sums[k]) == 0) continue;
    data->skinMovedLogged[k] = 1;
    EngineLog().debug(LOGLINE_FIGURES_SKINNED_TO_MOVED({}), k + 1);
  }
}

// The console's GPU reads a locked buffer's memory as the skinning writes
// it; here the GPU takes a buffer's contents when it is unlocked. Each
// written buffer is unlocked, which hands the skinned vertices over, and
// locked again at once, so the write pointer stays valid as the buffer
// preparation left it.
void PublishSkinnedVertices(d3d::Device* device, d3d::VertexBuffer** buffers, uint32_t k, uint8_t** pointer) {
  if (device == nullptr || buffers == nullptr || buffers[k] == nullptr) return;
  device->UnlockVertexBuffer(buffers[k]);
  *pointer = static_cast<uint8_t*>(device->LockVertexBuffer(buffers[k], 0, 0, 0));
}

}  // namespace

FigureFrameWordsFn gFigureFrameWords = &ServiceFrameWords;

void BuildFigureMeshBuffers(FigureSceneData* data, d3d::Device* device) {
  if (data == nullptr || data->figureMeshes == nullptr || device == nullptr) return;
  ScopedThreadHeap heap(kFigureHeap);
  for (int32_t i = 0; i < kFigureMeshSlots; ++i) {
    const FigureMesh* mesh = data->figureMeshes[i];
    if (mesh == nullptr) continue;
    MeshSlotRecord& slot = data->meshSlots[i];
    const uint32_t n = uint32_t(mesh->subMeshes.size());
    slot.subMeshCount = n;
    slot.buffersA = AllocArray<d3d::VertexBuffer*>(n);
    slot.buffersB = AllocArray<d3d::VertexBuffer*>(n);
    slot.indexBuffers = AllocArray<d3d::IndexBuffer*>(n);
    slot.indexCounts = AllocArray<uint32_t>(n);
    slot.writePointersA = AllocArray<uint8_t*>(n);
    slot.writePointersB = AllocArray<uint8_t*>(n);
    // A slot without its arrays takes part in nothing.
    if (n == 0 || slot.buffersA == nullptr || slot.buffersB == nullptr || slot.indexBuffers == nullptr ||
        slot.indexCounts == nullptr || slot.writePointersA == nullptr || slot.writePointersB == nullptr) {
      slot.subMeshCount = 0;
      continue;
    }
    for (uint32_t k = 0; k < n; ++k) {
      const SkinSubMeshView& s = mesh->subMeshes[k];
      const uint32_t bytes = uint32_t(s.vertexCount) * kSkinVertexBytes;
      for (d3d::VertexBuffer** buffers : {slot.buffersA, slot.buffersB}) {
        buffers[k] = device->CreateVertexBuffer(bytes, kFigureBufferUsage, 0);
        if (buffers[k] != nullptr && device->LockVertexBuffer(buffers[k], 0, bytes, 0) != nullptr)
          device->UnlockVertexBuffer(buffers[k]);
      }
      // Strips follow one another with one restart index between them; a
      // sub-mesh without strips gets an empty buffer.
      uint32_t total = 0;
      for (size_t j = 0; j < s.strips.size(); ++j) total += s.strips[j].indexCount + (j > 0 ? 1 : 0);
      d3d::IndexBuffer* ib =
          device->CreateIndexBuffer(total * 2, kFigureBufferUsage, kFigureIndexFormat16, 0);
      slot.indexBuffers[k] = ib;
      if (ib == nullptr) continue;
      auto* out = static_cast<uint16_t*>(device->LockIndexBuffer(ib, 0, total * 2, 0));
      if (out == nullptr) continue;
      uint32_t at = 0;
      for (size_t j = 0; j < s.strips.size(); ++j) {
        if (j > 0) out[at++] = kStripRestartIndex;
        for (uint32_t e = 0; e < s.strips[j].indexCount; ++e)
          out[at++] = LoadBE16(s.strips[j].indices + 2 * e);
      }
      device->UnlockIndexBuffer(ib);
      slot.indexCounts[k] = total;
    }
  }
}

void ReleaseFigureMeshBuffers(FigureSceneData* data) {
  if (data == nullptr) return;
  uint8_t scratch[64];
  for (MeshSlotRecord& slot : data->meshSlots) {
    if (slot.indexBuffers != nullptr) {
      for (uint32_t k = 0; k < slot.subMeshCount; ++k)
        if (slot.indexBuffers[k] != nullptr) EmitReleaseResourceA(scratch, slot.indexBuffers[k]);
      FreeArray(slot.indexBuffers);
    }
    for (d3d::VertexBuffer**& buffers : {std::ref(slot.buffersA), std::ref(slot.buffersB)}) {
      if (buffers == nullptr) continue;
      for (uint32_t k = 0; k < slot.subMeshCount; ++k)
        if (buffers[k] != nullptr) EmitReleaseResourceB(scratch, buffers[k]);
      FreeArray(buffers);
    }
    FreeArray(slot.writePointersA);
    FreeArray(slot.writePointersB);
    FreeArray(slot.indexCounts);
    slot.subMeshCount = 0;
  }
  if (data->quadIndices != nullptr) EmitReleaseResourceA(scratch, data->quadIndices);
  data->quadIndices = nullptr;
  if (data->quadVertices != nullptr) EmitReleaseResourceB(scratch, data->quadVertices);
  data->quadVertices = nullptr;
}

Matrix4 stageFigureQuadMatrix;
uint32_t stageFigureQuadBuilt = 0;

void BuildStageFigureQuad(FigureSceneData* data, d3d::Device* device) {
  if ((stageFigureQuadBuilt & 1) == 0) {
    stageFigureQuadBuilt |= 1;
    MatrixIdentity(&stageFigureQuadMatrix);
    for (int i = 0; i < 3; ++i) stageFigureQuadMatrix.at(i, i) = kStageFigureQuadHalfSize;
  }
  if (data == nullptr || device == nullptr) return;
  data->quadVertices = device->CreateVertexBuffer(64, kFigureBufferUsage, 0);
  if (data->quadVertices != nullptr) {
    if (auto* out = static_cast<uint8_t*>(device->LockVertexBuffer(data->quadVertices, 0, 64, 0))) {
      const float corners[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}};
      for (int v = 0; v < 4; ++v) {
        Vector4 p{corners[v][0], corners[v][1], 0.0f, 1.0f};
        TransformVectorByTranspose(&p, stageFigureQuadMatrix);
        std::memcpy(out + 16 * v, &p, 16);
      }
      device->UnlockVertexBuffer(data->quadVertices);
    }
  }
  data->quadIndices = device->CreateIndexBuffer(8, kFigureBufferUsage, kFigureIndexFormat16, 0);
  if (data->quadIndices != nullptr) {
    if (auto* out = static_cast<uint16_t*>(device->LockIndexBuffer(data->quadIndices, 0, 8, 0))) {
      for (uint16_t i = 0; i < 4; ++i) out[i] = i;
      device->UnlockIndexBuffer(data->quadIndices);
    }
  }
}

void PrepareFigureSceneData(FigureSceneData* data) {
  if (data == nullptr) return;
  d3d::Device* device = GetGraphicsDevice(gRenderer.load(std::memory_order_acquire));
  // A second preparation (a stage display made again over the same data)
  // builds anew: the buffers of the first go back first, not lost.
  ReleaseFigureMeshBuffers(data);
  BuildFigureMeshBuffers(data, device);
  BuildStageFigureQuad(data, device);
  data->readyFlag = 1;
}

void SwapFigureBufferSets(FigureSceneData** holder) {
  FigureSceneData* data = DataOf(holder);
  JobGuard guard(data);
  if (!guard.Open()) return;
  MutexRecordLock lock(&data->figureLock);
  data->busyFlag = 1;
  if (gFigureFrameWords != nullptr) gFigureFrameWords(&data->writeSetSelector, &data->frameSelector);
  data->bufferSetIndex ^= 1;
  LatchFigureStates(data);
  data->busyFlag = 0;
}

void PrepareFigureWriteBuffers(FigureSceneData** holder) {
  FigureSceneData* data = DataOf(holder);
  JobGuard guard(data);
  if (!guard.Open()) return;
  MutexRecordLock lock(&data->figureLock);
  data->busyFlag = 1;
  d3d::Device* device = GetGraphicsDevice(gRenderer.load(std::memory_order_acquire));
  if (data->readyFlag != 0 && device != nullptr && data->writeSetSelector != data->preparedSet) {
    // The set that is not drawn: B while set 0 is drawn, A while set 1 is.
    const bool setB = data->frameSelector == 0;
    for (MeshSlotRecord& slot : data->meshSlots) {
      d3d::VertexBuffer** buffers = setB ? slot.buffersB : slot.buffersA;
      uint8_t** pointers = setB ? slot.writePointersB : slot.writePointersA;
      if (buffers == nullptr || pointers == nullptr) continue;
      for (uint32_t k = 0; k < slot.subMeshCount; ++k)
        pointers[k] = buffers[k] != nullptr
                          ? static_cast<uint8_t*>(device->LockVertexBuffer(buffers[k], 0, 0, 0))
                          : nullptr;
    }
    data->preparedSet = data->writeSetSelector;
    ++data->refreshCount;
    data->refreshDone = 1;
    // The refresh is what asks for a build; a finished build is marked seen.
    if (data->skinState == 4) {
      if (data->refreshBuildDone == 0) data->refreshBuildDone = 1;
    } else if (data->skinState == 0) {
      data->skinState = 1;
    }
  }
  data->busyFlag = 0;
}

void BuildFirstClassPalettes(FigureSceneData* data) {
  if (data->poseBlock == nullptr || data->figureMeshes == nullptr || data->holdWordB != 0) return;
  for (int32_t k = 0; k < kPrimaryFigureCount; ++k) {
    SkeletonModel* model = data->primaryEntries[k];
    if (model == nullptr || model->skinMatrices == nullptr) continue;
    // The first table names the bones of the kind's first group, the second
    // those of the two others (the third group's meshes are the second's
    // when it has none of its own).
    const int32_t slots[3] = {k, kFigureKindCount + k, 2 * kFigureKindCount + k};
    // The figure's tasks, visited just before, pose the model's local
    // matrices; the skin matrices a kind's meshes take follow them once the
    // pose is carried down the skeleton (a kind without meshes skins nothing).
    if (data->figureMeshes[slots[0]] == nullptr && data->figureMeshes[slots[1]] == nullptr &&
        data->figureMeshes[slots[2]] == nullptr)
      continue;
    model->PostPoseUpdate();
    const int32_t bones = model->BoneCount();
    for (int32_t g = 0; g < 3; ++g) {
      const int32_t* entries = data->indexTables[g == 0 ? 0 : 1][k];
      FigurePoseRecord& pose = data->poseBlock[slots[g]];
      for (int32_t j = 0; j < kFigurePartTableEntries && j < kFigurePoseMatrices; ++j) {
        // An entry past the model's bones names no matrix.
        if (entries[j] < 0 || entries[j] >= bones) continue;
        pose.matrices[j] = model->skinMatrices[entries[j]];
      }
    }
  }
}

void BuildSecondClassPalettes(FigureSceneData* data) {
  if (data->secondaryPalettes == nullptr || data->holdWordB != 0) return;
  for (int32_t i = 0; i < kSecondaryFigureCount; ++i) {
    SkeletonModel* model = data->secondaryEntries[i];
    if (model == nullptr || model->localMatrices == nullptr) continue;
    SecondaryFigurePalette& block = data->secondaryPalettes[2 * i + int32_t(data->bufferSetIndex & 1)];
    int32_t count = model->BoneCount();
    if (count > kFigurePoseMatrices) count = kFigurePoseMatrices;
    for (int32_t b = 0; b < count; ++b) block.local[b] = model->localMatrices[b];
    block.root = model->rootMatrix;
    const int32_t bone = model->FindBoneByName(kSecondaryFigureBone);
    if (bone >= 0 && bone < model->BoneCount() && model->worldMatrices != nullptr)
      block.namedBone = model->worldMatrices[bone];
  }
}

void SkinFigureMeshes(FigureSceneData** holder) {
  FigureSceneData* data = DataOf(holder);
  JobGuard guard(data);
  if (!guard.Open() || data->readyFlag == 0) return;
  MutexRecordLock lock(&data->figureLock);
  if (data->readyFlag == 0) return;
  data->busyFlag = 1;
  if (data->holdWordA == 0 && data->holdWordB == 0) {
    for (TaskCMAD* figure : data->figures)
      if (figure != nullptr) VisitActiveTasks(figure);
  }
  if (data->skinState == 1) {
    data->skinState = 2;
  } else if (data->skinState == 2) {
    data->skinState = 3;
  }
  if (data->writeSetSelector != -1 && data->figureMeshes != nullptr && data->poseBlock != nullptr) {
    BuildFirstClassPalettes(data);
    BuildSecondClassPalettes(data);
    FigureBonePalette palette;
    SkinPassTally tally;
    d3d::Device* device = GetGraphicsDevice(gRenderer.load(std::memory_order_acquire));
    for (int32_t i = 0; i < kFigureMeshSlots; ++i) {
      const FigureMesh* mesh = data->figureMeshes[i];
      MeshSlotRecord& slot = data->meshSlots[i];
      uint8_t** pointers = data->writeSetSelector == 0 ? slot.writePointersA : slot.writePointersB;
      if (mesh == nullptr || pointers == nullptr) continue;
      for (uint32_t k = 0; k < slot.subMeshCount && k < mesh->subMeshes.size(); ++k) {
        const SkinSubMeshView& s = mesh->subMeshes[k];
        const SkinKernel kernel = SkinKernelFor(s.influences);
        if (kernel == nullptr || pointers[k] == nullptr) continue;
        for (uint32_t b = 0; b < s.boneCount; ++b) {
          const uint8_t index = s.boneList[b];
          // A bone past the pose record has no matrix: the identity.
          if (index < kFigurePoseMatrices) {
            palette.matrices[b] = data->poseBlock[i].matrices[index];
          } else {
            MatrixIdentity(&palette.matrices[b]);
          }
        }
        kernel(data, &s, palette.matrices, pointers[k]);
        tally.Add(s, pointers[k]);
        PublishSkinnedVertices(device, data->writeSetSelector == 0 ? slot.buffersA : slot.buffersB, k,
                               &pointers[k]);
      }
    }
    LogSkinPass(data, tally);
    if (data->skinState == 3) {
      data->skinState = 4;
      // The stage display draws from here on: the figure data is loaded
      // and this pass skinned the second set, so whichever set the display
      // reads holds posed vertices. The skinning job owns the switch
      // because only it knows when that is; figure data without meshes
      // skins nothing and leaves its stage drawn as it was.
      if (tally.Total() != 0 && data->drawEnabled.exchange(1) == 0)
        EngineLog().debug(LOGLINE_FIGURES_DRAWN_SKINNED);
    }
  }
  // The point groups' cull ends the job, under the same lock: it fills the
  // half of the point buffers the drawing does not read this frame.
  CullPointGroups();
  data->busyFlag = 0;
}

namespace {

void SwapThenPrepare(uintptr_t argument) {
  auto** holder = reinterpret_cast<FigureSceneData**>(argument);
  SwapFigureBufferSets(holder);
  PrepareFigureWriteBuffers(holder);
}

void SkinJob(uintptr_t argument) { SkinFigureMeshes(reinterpret_cast<FigureSceneData**>(argument)); }

// The figure set's place among the frame's render-side service calls.
constexpr int32_t kFigureJobsOrderKey = 3;

}  // namespace

void ScheduleFigureSceneJobs(FigureSceneData* data) {
  RenderService* service = gRenderService.load(std::memory_order_acquire);
  if (data == nullptr || service == nullptr || data->closing.load() != 0) return;
  PostServiceCall(service, &SwapThenPrepare, &SkinJob, reinterpret_cast<uintptr_t>(&data->selfPointer),
                  kFigureJobsOrderKey);
}
