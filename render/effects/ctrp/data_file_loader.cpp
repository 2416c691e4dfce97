/*
 * Drives one loaded effect file from the game's commands to its draw calls. Setters write into the
 * game frame block and the groups' write sets; SwapEffectFrame flips the block, set and renderer
 * buffer indices; RunEffectPass then carries out the pass block's command, updates groups and
 * renderers, and stores the active and visible words that DrawEffect tests. Loading, releasing and
 * the pass share the loader's lock. Much of the work goes through ForEachRenderedGroup, which does
 * nothing until both a root and renderers exist.
 */
#include "render/effects/ctrp/data_file_loader.h"

#include <cmath>
#include <cstring>
#include <new>
#include <optional>

#include "engine/core/engine_heap.h"
#include "engine/foundation/heap_new.h"
#include "engine/text/string_utils.h"
#include "render/context/render_interface.h"
#include "render/effects/ctrp/ctrp_parser.h"
#include "render/effects/ctrp/ctrp_records.h"
#include "render/effects/ctrp/effect_group_update.h"
#include "render/effects/ctrp/effect_renderer.h"
#include "render/effects/effect_slot_manager.h"
#include "render/renderer.h"
#include "render/resources/graphics_resource.h"
#include "render/resources/resource_loader.h"
#include "render/resources/shader_library.h"
#include "render/views/view_camera.h"

namespace {

// Resource names lose their last four characters (the file extension)
// before they are looked up.
constexpr size_t kNameExtensionBytes = 4;
// The long key frame of command 8: an emission whose end frame is at least this.
constexpr uint32_t kLongKeyFrameEnd = 0xFFFF;

// Calls f(group index, renderer) for every group with a renderer that has
// a group, in order.
template <typename F>
void ForEachRenderedGroup(const DataFileLoader* loader, F f) {
  if (loader->root == nullptr || loader->renderers == nullptr) return;
  const uint32_t n = RootGroupCount(loader->root);
  for (uint32_t i = 0; i < n && i < kCtrpMaxGroups; ++i) {
    EffectRenderer* r = loader->renderers[i];
    if (r != nullptr && r->group != nullptr) f(i, r);
  }
}

void LoaderBeginFrameStep(uintptr_t key) { SwapEffectFrame(reinterpret_cast<DataFileLoader*>(key)); }
void LoaderUpdateStep(uintptr_t key) { RunEffectPass(reinterpret_cast<DataFileLoader*>(key)); }
std::atomic<bool> gLoaderStepsInstalled{false};

}  // namespace

DataFileLoader::DataFileLoader() {
  lock.held = 0;
  lock.initialised = 0;
  MutexInit(&lock);
  for (EffectFrameBlock& b : blocks) {
    std::memset(&b.worldMatrix, 0, sizeof b.worldMatrix);
    std::memset(&b.cameraMatrix, 0, sizeof b.cameraMatrix);
  }
}

// The file is released first because ReleaseDataFile locks the mutex that the next line gives up.
DataFileLoader::~DataFileLoader() {
  ReleaseDataFile();
  MutexRelease(&lock);
}

// The object is built in the caller's memory, and DestroyDataFileLoader runs only the destructor,
// so that memory stays the caller's to free.
DataFileLoader* ConstructDataFileLoader(void* memory) { return new (memory) DataFileLoader(); }
void DestroyDataFileLoader(DataFileLoader* loader) {
  if (loader != nullptr) loader->~DataFileLoader();
}

uint32_t DataFileLoader::GroupCount() const { return RootGroupCount(root); }

EffectRenderer* DataFileLoader::Renderer(uint32_t i) const {
  return renderers != nullptr && i < GroupCount() && i < kCtrpMaxGroups ? renderers[i] : nullptr;
}

// Returns 1 only when a file was parsed. Null data leaves the present file loaded, while data that
// does not parse leaves the loader empty, because the old file has been released by then.
uint32_t DataFileLoader::LoadDataFile(const uint8_t* data, uint32_t size, uint32_t heap) {
  MutexLock(&lock);
  uint32_t result = 0;
  if (data != nullptr) {
    // ReleaseDataFile takes the same lock again, so the lock has to allow nesting on one thread.
    ReleaseDataFile();
    root = ParseCtrpFile(data, size);
    if (root != nullptr) {
      BuildEffectRenderers(this, heap);
      // The ready word goes up last, so a pass that sees it finds the root and its renderers in
      // place.
      ready.store(1);
      result = 1;
    }
  }
  MutexUnlock(&lock);
  return result;
}

// Renderers go before the root: GroupCount reads the root's table, and a renderer may still point
// at a group that ReleaseEffectData frees. The cleared pointers let a repeated call pass through
// without freeing anything twice.
void DataFileLoader::ReleaseDataFile() {
  MutexLock(&lock);
  if (renderers != nullptr) {
    const uint32_t n = GroupCount();
    for (uint32_t i = 0; i < n && i < kCtrpMaxGroups; ++i) {
      if (renderers[i] != nullptr) DestroyEffectRenderer(renderers[i], 1);
      renderers[i] = nullptr;
    }
  }
  if (bindings != nullptr) HeapFree(bindings, kAllocArray);
  bindings = nullptr;
  if (renderers != nullptr) HeapFree(renderers, kAllocArray);
  renderers = nullptr;
  ReleaseEffectData(root);
  root = nullptr;
  ready.store(0);
  MutexUnlock(&lock);
}

uint32_t GetResourceNameCount(const EffectDataRoot* root) {
  if (root == nullptr || root->fileTable == nullptr || root->fileTable->trailer == nullptr) return 0;
  return root->fileTable->trailer->entryCount;
}

// The tables are written without a range check, so the caller must make sure that k is below the
// renderer's resourceCount.
void StoreResourceBinding(EffectDrawResources* part, uint32_t k, HandleRef record) {
  for (HandleRef* table : part->resourceTables)
    if (table != nullptr) table[k] = record;
}

// The first table can answer for the others because StoreResourceBinding writes the same record to
// each; without that table the result is an empty handle.
void GetResourceBinding(HandleRef* out, const EffectDrawResources* part, uint32_t k) {
  *out = part->resourceTables[0] != nullptr ? part->resourceTables[0][k] : HandleRef{0, nullptr};
}

void DataFileLoader::ApplyResourceBinding(uint32_t k, HandleRef record) {
  if (renderers == nullptr) return;
  const uint32_t n = GroupCount();
  for (uint32_t i = 0; i < n && i < kCtrpMaxGroups; ++i) {
    EffectRenderer* r = renderers[i];
    // The tables hold the renderer's resource count of records.
    if (r != nullptr && k < r->resourceCount) StoreResourceBinding(r->DrawResources(), k, record);
  }
}

void DataFileLoader::BindEffectResources(GraphicsResource* set) {
  if (root == nullptr) return;
  const uint32_t n = GetResourceNameCount(root);
  if (bindings != nullptr) HeapFree(bindings, kAllocArray);
  bindings = nullptr;
  // The product is formed in 64 bits so that a huge entry count is refused here instead of
  // wrapping to a small allocation.
  const uint64_t bytes = uint64_t(n) * sizeof(HandleRef);
  if (bytes > 0xFFFFFFFFu) return;
  bindings = static_cast<HandleRef*>(NewArrayBlock(uint32_t(bytes)));
  if (bindings == nullptr) return;
  for (uint32_t k = 0; k < n; ++k) bindings[k] = HandleRef{0, nullptr};
  const char(*names)[kCtrpNameBytes] = root->fileTable->trailer->resourceNames;
  for (uint32_t k = 0; k < n; ++k) {
    // A name is at most 16 bytes; it keeps all but its last four characters
    // (none of a name of four or fewer).
    char local[kCtrpNameBytes + 1] = {};
    size_t length = 0;
    while (length < kCtrpNameBytes && names[k][length] != 0) ++length;
    // "spark01.tga" has 11 characters and keeps 7, "spark01". Without the test a name of 3 would
    // wrap to a huge length, as size_t is unsigned.
    const size_t keep = length > kNameExtensionBytes ? length - kNameExtensionBytes : 0;
    std::memcpy(local, names[k], keep);
    Name16 name;
    CopyName16(&name, local);
    HandleRef record{0, nullptr};
    FindGraphicsResource(&record, set, name.text);
    bindings[k] = record;
    ApplyResourceBinding(k, record);
  }
}

// Pairs groups by index, up to the smaller group count, and copies the source's records for this
// file's resource indices. Only the renderers' tables change; the loader's own bindings array is
// not touched.
void DataFileLoader::ShareEffectResources(const DataFileLoader& source) {
  if (root == nullptr || source.root == nullptr || renderers == nullptr || source.renderers == nullptr)
    return;
  const uint32_t n = GetResourceNameCount(root);
  const uint32_t groups = GroupCount() < source.GroupCount() ? GroupCount() : source.GroupCount();
  for (uint32_t k = 0; k < n; ++k) {
    for (uint32_t i = 0; i < groups && i < kCtrpMaxGroups; ++i) {
      EffectRenderer* target = renderers[i];
      const EffectRenderer* from = source.renderers[i];
      if (target == nullptr || from == nullptr) continue;
      // Only indices both tables hold.
      if (k >= target->resourceCount || k >= from->resourceCount) continue;
      HandleRef record;
      GetResourceBinding(&record, const_cast<EffectRenderer*>(from)->DrawResources(), k);
      StoreResourceBinding(target->DrawResources(), k, record);
    }
  }
}

void CreateEffectSharedResources() {
  ShaderLibrary* set = gShaderLibrary.load();
  AddVertexDeclaration(set, kCtrpQuadShader);
  AddVertexDeclaration(set, kCtrpPointShader);
}

// The request sits in the write set until the next swap puts that set on the read side. A second
// request before then replaces the first, so a start followed by a reset leaves 2.
void RequestGroupStart(EffectGroup* group, uint32_t reset) {
  WriteSet(group).requestByte->store(reset != 0 ? kGroupRequestReset : kGroupRequestStart);
}

void SetGroupPlacement(EffectGroup* group, const Matrix4& m) {
  Matrix4* destination = WriteSet(group).transform;
  if (group->record->header.translationOnly != 0) {
    // Only row 3, the translation, is taken over; rows 0 to 2 keep the rotation and scale the set
    // already had.
    for (int c = 0; c < 4; ++c) destination->at(3, c) = m.at(3, c);
  } else {
    *destination = m;
  }
}

void SetRootCameraMatrix(EffectDataRoot* root, const Matrix4& m) {
  if (Matrix4* slot = root->viewMatrixSlots[root->writeIndex.load() & 1]) *slot = m;
}

uint32_t IsGroupDone(const EffectGroup* group) {
  const EffectStateSet& r = ReadSet(group);
  return r.idleByte->load() != 0 || (r.stateWord->load() & kGroupFinished) != 0 ? 1 : 0;
}

// The command is cleared first so that a call without a file leaves none pending. A frame block
// holds one command, so of several command calls in a frame the last one's command stays.
void DataFileLoader::StartEffect(uint32_t keepState, uint32_t warmUpSteps) {
  EffectFrameBlock& g = GameBlock();
  g.command = kEffectCommandNone;
  if (root == nullptr) return;
  g.keepStateWord = keepState;
  g.warmUpSteps = warmUpSteps;
  g.command = kEffectCommandStart;
  ForEachRenderedGroup(this, [](uint32_t, EffectRenderer* r) { RequestGroupStart(r->group, 0); });
  if (GroupCount() >= 1) g.activeWord.store(1);
}

// RunEffectPass has no branch for this command or for the reset command; they act through the bit
// or request byte in each group's write set. The active word is left alone here, so the effect can
// still be drawn.
void DataFileLoader::EndEmission() {
  EffectFrameBlock& g = GameBlock();
  g.command = kEffectCommandNone;
  if (root == nullptr) return;
  g.command = kEffectCommandEndEmission;
  ForEachRenderedGroup(this, [](uint32_t, EffectRenderer* r) {
    WriteSet(r->group).stateWord->fetch_or(kGroupEmissionStopped);
  });
}

void DataFileLoader::ResetEffect() {
  EffectFrameBlock& g = GameBlock();
  g.command = kEffectCommandNone;
  if (root == nullptr) return;
  g.command = kEffectCommandReset;
  ForEachRenderedGroup(this, [](uint32_t, EffectRenderer* r) { RequestGroupStart(r->group, 1); });
}

// Unlike EndEmission this also clears the active word, and the pass answers the command by zeroing
// the renderers' active words in RunStopCommand.
void DataFileLoader::StopEffect() {
  EffectFrameBlock& g = GameBlock();
  g.command = kEffectCommandNone;
  if (root == nullptr) return;
  g.command = kEffectCommandStop;
  ForEachRenderedGroup(this, [](uint32_t, EffectRenderer* r) {
    WriteSet(r->group).stateWord->fetch_or(kGroupEmissionStopped);
  });
  g.activeWord.store(0);
}

// Moves the file's groups whether or not they have a renderer, and records the camera's view
// beside the world matrix for the distance test in RunEffectPass. Without a current camera the
// earlier camera matrix stays in use.
void DataFileLoader::SetEffectWorldMatrix(const Matrix4& m) {
  if (root == nullptr) return;
  EffectFrameBlock& g = GameBlock();
  g.worldMatrix = m;
  const uint32_t n = GroupCount();
  for (uint32_t i = 0; i < n; ++i)
    if (EffectGroup* group = RootGroup(root, i)) SetGroupPlacement(group, m);
  if (const ViewCamera* camera = GetThreadRenderWordA(gRenderer.load())) {
    g.cameraMatrix = camera->view;
    SetRootCameraMatrix(root, camera->view);
  }
}

void DataFileLoader::SetEffectBaseMatrix(const Matrix4& m) { GameBlock().worldMatrix = m; }

void DataFileLoader::SetEffectUserWord(uint32_t value) {
  if (root == nullptr) return;
  ForEachRenderedGroup(this,
                       [value](uint32_t, EffectRenderer* r) { WriteSet(r->group).userWord->store(value); });
}

void DataFileLoader::SetKeepStateWord(uint32_t value) { GameBlock().keepStateWord = value; }

// Answers 0 when there is nothing to ask or each rendered group is done; otherwise the first group
// that is not done decides, with 1 at frame 0 and 2 when running. With group 0 done at frame 40
// and group 1 at frame 0 the answer is 1; with group 0 still running it is 2 whatever group 1
// does. Frames 1 and 2 count as running even if the group reports itself done.
uint32_t DataFileLoader::QueryEffectState() const {
  if (root == nullptr || GroupCount() == 0 || renderers == nullptr) return 0;
  uint32_t answer = 0;
  bool decided = false;
  ForEachRenderedGroup(this, [&](uint32_t, EffectRenderer* r) {
    if (decided) return;
    const uint32_t frame = ReadSet(r->group).frameCounter->load();
    if (frame == 0) {
      answer = 1;
      decided = true;
    } else if (frame == 1 || frame == 2 || IsGroupDone(r->group) == 0) {
      answer = 2;
      decided = true;
    }
  });
  return answer;
}

bool DataFileLoader::HasLongKeyFrame() const {
  const uint32_t n = GroupCount();
  for (uint32_t i = 0; i < n; ++i) {
    const EffectGroup* g = RootGroup(root, i);
    if (g == nullptr || g->record == nullptr || g->record->elements == nullptr) continue;
    const EffectGroupRecord* d = g->record;
    for (uint32_t j = 0; j < d->header.elementCount; ++j)
      if (d->elements[j].kindId == 0 && d->elements[j].wordB >= kLongKeyFrameEnd) return true;
  }
  return false;
}

void DataFileLoader::DrawEffect() {
  if (renderers == nullptr) return;
  const EffectFrameBlock& b = blocks[drawBlock.load() & 1];
  if (b.activeWord.load() == 0) return;
  // The visible word counts only while the test is on, because the pass does not update it
  // otherwise.
  if (b.visibleWord.load() == 0 && visibilityTest.load() == 1) return;
  RenderInterface* ri = gRenderInterface;
  // A block that keeps the state draws with the depth function as it finds it.
  std::optional<ScopedRenderState> depth;
  if (b.keepStateWord == 0) {
    depth.emplace(RenderWord::kDepthFunc);
    SetDepthFunc(ri, kCtrpForcedDepthFunc);
  }
  ForEachRenderedGroup(this, [ri](uint32_t, EffectRenderer* r) {
    const uint32_t blend = r->group->record->header.blendMode;
    // A blend code above 2 makes no call, so the mode set before this group stays in force.
    if (blend <= 2) SetBlendMode(ri, blend);
    r->Draw();
  });
}

void CopyFrameBlock(EffectFrameBlock* dst, const EffectFrameBlock& src) {
  dst->worldMatrix = src.worldMatrix;
  dst->cameraMatrix = src.cameraMatrix;
  dst->activeWord.store(src.activeWord.load());
  dst->visibleWord.store(src.visibleWord.load());
  dst->keepStateWord = src.keepStateWord;
  dst->command = src.command;
  dst->warmUpSteps = src.warmUpSteps;
}

void SwapEffectFrame(DataFileLoader* loader) {
  if (EffectSlotManager* manager = gEffectSlotManager) {
    const float range = manager->factor.load();
    if (range > 0.0f) {
      loader->visibilityTest.store(1);
      loader->visibilityRange.store(range);
    } else {
      loader->visibilityTest.store(0);
      loader->visibilityRange.store(0.0f);
    }
  } else {
    loader->visibilityTest.store(0);
  }
  loader->passBlock.store(loader->passBlock.load() ^ 1u);
  loader->drawBlock.store(loader->drawBlock.load() ^ 1u);
  loader->gameBlock.store(loader->gameBlock.load() ^ 1u);
  EffectFrameBlock& game = loader->blocks[loader->gameBlock.load() & 1];
  // The new game block starts from the pass block's values, so matrices and the keep-state word
  // carry over when no setter touches them. The command is then cleared, or the next frame would
  // run it again.
  CopyFrameBlock(&game, loader->blocks[loader->passBlock.load() & 1]);
  game.command = kEffectCommandNone;
  if (loader->root == nullptr) return;
  SwapEffectDataBuffers(loader->root);
  if (loader->renderers == nullptr) return;
  const uint32_t n = loader->GroupCount();
  for (uint32_t i = 0; i < n && i < kCtrpMaxGroups; ++i) {
    if (EffectRenderer* r = loader->renderers[i]) {
      // Clearing before the flip empties the buffer the index names now: with index 0, filled[0]
      // is cleared and the index becomes 1. After the flip it would wipe the other buffer's mark
      // instead.
      r->filled[r->bufferIndex.load() & 1].store(0);
      r->bufferIndex.store(r->bufferIndex.load() ^ 1u);
    }
  }
}

void UpdateEffectGroups(EffectDataRoot* root) {
  for (uint32_t i = 0; i < RootGroupCount(root); ++i)
    if (EffectGroup* g = RootGroup(root, i)) UpdateEffectGroup(g);
}

// With 3 warm-up steps the groups are updated and swapped three times here, and RunEffectPass then
// adds its own update without a swap. With zero steps the renderers are only marked active.
void RunStartCommand(DataFileLoader* loader) {
  if (loader->root == nullptr || loader->GroupCount() == 0) return;
  ForEachRenderedGroup(loader, [](uint32_t, EffectRenderer* r) { r->activeWord = 1; });
  const uint32_t steps = loader->blocks[loader->passBlock.load() & 1].warmUpSteps;
  for (uint32_t s = 0; s < steps; ++s) {
    UpdateEffectGroups(loader->root);
    ForEachRenderedGroup(loader, [](uint32_t, EffectRenderer* r) { r->Update(); });
    SwapEffectDataBuffers(loader->root);
    // The flip holds the renderer's lock: a draw of the frame may still be
    // reading the buffer it names.
    ForEachRenderedGroup(loader, [](uint32_t, EffectRenderer* r) {
      MutexRecordLock guard(&r->lock);
      r->filled[r->bufferIndex.load() & 1].store(0);
      r->bufferIndex.store(r->bufferIndex.load() ^ 1u);
    });
  }
}

void RunStopCommand(DataFileLoader* loader) {
  if (loader->renderers == nullptr || loader->root == nullptr || loader->GroupCount() == 0) return;
  ForEachRenderedGroup(loader, [](uint32_t, EffectRenderer* r) { r->activeWord = 0; });
}

void RunEffectPass(DataFileLoader* loader) {
  MutexLock(&loader->lock);
  const EffectSlotManager* manager = gEffectSlotManager;
  // Without a slot manager nothing holds the pass back; with one, a zero allReady skips command,
  // update and visibility alike.
  const bool gated = manager != nullptr && manager->allReady.load() == 0;
  if (loader->ready.load() != 0 && !gated) {
    const EffectFrameBlock& p = loader->blocks[loader->passBlock.load() & 1];
    // The command and the matrices come from the pass block, while the results go to the game
    // block and so move on with the next flip.
    EffectFrameBlock& g = loader->blocks[loader->gameBlock.load() & 1];
    if (p.command == kEffectCommandStart)
      RunStartCommand(loader);
    else if (p.command == kEffectCommandStop)
      RunStopCommand(loader);
    if (loader->root != nullptr && loader->GroupCount() != 0) {
      UpdateEffectGroups(loader->root);
      uint32_t active = 0;
      if (loader->renderers != nullptr) {
        const uint32_t n = loader->GroupCount();
        for (uint32_t i = 0; i < n && i < kCtrpMaxGroups; ++i) {
          if (EffectRenderer* r = loader->renderers[i]) {
            r->Update();
            active |= r->activeWord;
          }
        }
      }
      g.activeWord.store(active);
      if (active != 0 && loader->visibilityTest.load() != 0) {
        const float cx = p.cameraMatrix.at(3, 0) * kCtrpMirrorFactor;
        const float cy = p.cameraMatrix.at(3, 1) * kCtrpMirrorFactor;
        const float cz = p.cameraMatrix.at(3, 2) * kCtrpMirrorFactor;
        const float dx = p.worldMatrix.at(3, 0) - cx;
        const float dy = p.worldMatrix.at(3, 1) - cy;
        const float dz = p.worldMatrix.at(3, 2) - cz;
        const float d2 = std::fma(dx, dx, std::fma(dz, dz, dy * dy));
        const float range = loader->visibilityRange.load();
        // Squares are compared, which spares a root. With dx 3, dy 0 and dz 4 the sum is 25: a
        // range of 5 gives 1, since an equal distance still counts as visible, and a range of 4
        // gives 0.
        g.visibleWord.store(d2 > range * range ? 0u : 1u);
      }
    }
  }
  MutexUnlock(&loader->lock);
}

// One pair of steps serves whichever loaders are registered, told apart by the key, which must be
// the address of a living DataFileLoader.
void InstallEffectLoaderSteps() {
  SetResourceLoaderClientSteps(&LoaderBeginFrameStep, &LoaderUpdateStep);
  gLoaderStepsInstalled.store(true);
}

void RemoveEffectLoaderSteps() {
  SetResourceLoaderClientSteps(nullptr, nullptr);
  gLoaderStepsInstalled.store(false);
}

bool EffectLoaderStepsInstalled() { return gLoaderStepsInstalled.load(); }
