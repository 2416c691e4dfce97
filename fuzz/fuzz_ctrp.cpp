// 'CTRP' effect data files through the effect data loader: the parse, the
// load with its renderers, eight frames of swap and pass (the element
// operations of every kind on whatever values the file holds), the fills
// and the draws into a command buffer, then the release. Run with a short
// timeout: no file may keep a frame busy for long.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/math/matrix.h"
#include "engine/text/string_utils.h"
#include "fuzz/fuzz_heaps.h"
#include "render/effects/ctrp/ctrp_data.h"
#include "render/effects/ctrp/ctrp_records.h"
#include "render/effects/ctrp/data_file_loader.h"
#include "render/effects/ctrp/effect_renderer.h"
#include "render/render_thread.h"
#include "render/renderer.h"
#include "render/resources/handle_table.h"
#include "render/resources/shader_library.h"
#include "render/views/view_camera.h"
#include "runtime/xapi/xthread.h"
#include "sdk/crt/crt.h"
#include "sdk/d3d/recording_device.h"

namespace {

constexpr uint32_t kFuzzFrames = 8;
// The quads a draw may look at (items times trail copies, every group): a
// file's counts reach four billion a draw, which would keep one input busy
// for minutes; beyond this the frames run without their draws.
constexpr uint64_t kFuzzDrawnCopies = uint64_t(1) << 14;

uint64_t DrawnCopies(const DataFileLoader& loader) {
  uint64_t copies = 0;
  for (uint32_t i = 0; i < loader.GroupCount(); ++i) {
    const EffectRenderer* r = loader.Renderer(i);
    if (r == nullptr) continue;
    const EffectDrawResources* res = const_cast<EffectRenderer*>(r)->DrawResources();
    uint64_t trail = 0;
    for (const SharedVectorBlock* block : res->sharedBlocks)
      if (block != nullptr && block->trailCopyCount > trail) trail = block->trailCopyCount;
    copies += uint64_t(r->itemCapacity) * (trail + 1);
  }
  return copies;
}
constexpr uint32_t kFuzzFrameBlockUnits = 4096;

// A renderer of one recording device, the handle tables, a command buffer
// to draw into, the renderers' texture parameter effect and shared shaders,
// and a camera as this thread's render object.
struct World {
  World() : device(nullptr) {
    FuzzEnsureHeaps();
    SetThreadHeap(LastHeapIndex());
    InstallRenderItemTable(&items, 0, 64, 0);
    InstallEffectHandleTable(&effects, 0, 8, 0);
    InstallRegistryHandleTable(&declarationTable, 0, 8, 0);
    renderer.device = &device;
    gRenderer.store(&renderer);
    rt = CreateRenderThread(0, LastHeapIndex(), 2, 2, kFuzzFrameBlockUnits, nullptr, GetCurrentThreadId(),
                            nullptr);
    InitShaderLibrary(&library, 4);
    ResetShaderLibraryEffects(&library, 1);
    std::memset(&effect, 0, sizeof effect);
    Name16 name;
    CopyName16(&name, kCtrpTextureParameterName);
    LowerName16(&name);
    std::memcpy(effect.name, name.text, 16);
    RegisterGameEffect(&library.effectRefs[0], &effect);
    CreateEffectSharedResources();
    // The declarations live as long as the library, whose entries lie in the
    // engine heaps' arena: the world holds them too, so that they stay
    // reachable once that arena goes at exit.
    for (const d3d::VertexElement* shader : {kCtrpQuadShader, kCtrpPointShader}) {
      HandleRef ref{0, nullptr};
      FindVertexDeclaration(&ref, &library, shader);
      if (ref.object != nullptr)
        declarations.push_back(static_cast<VertexDeclarationEntry*>(ref.object)->declaration);
    }
    MatrixIdentity(&camera.view);
    MatrixIdentity(&camera.projection);
    MultiplyThreadMatrix(&renderer, &camera);
  }
  d3d::RecordingDevice device;
  Renderer renderer{};
  RendererArray items{};
  RendererArray effects{};
  RendererArray declarationTable{};
  RenderThread* rt = nullptr;
  ShaderLibrary library{};
  GameEffect effect{};
  ViewCamera camera;
  std::vector<d3d::VertexDeclaration*> declarations;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0xFFFFFFFFu) return 0;
  static World* world = new World();
  SetThreadHeap(LastHeapIndex());
  ResetEffectGlobalRandom();
  crt::SeedThreadRandom(1);
  std::vector<uint8_t> file(data, data + size);
  DataFileLoader loader;
  if (loader.LoadDataFile(file.empty() ? nullptr : file.data(), uint32_t(size), LastHeapIndex()) == 0)
    return 0;
  // The file's bytes are not kept: the loader works from its own copy.
  std::memset(file.data(), 0xA5, file.size());
  loader.StartEffect(0, uint32_t(size % 3));
  const bool draws = DrawnCopies(loader) <= kFuzzDrawnCopies;
  for (uint32_t f = 0; f < kFuzzFrames; ++f) {
    SwapEffectFrame(&loader);
    RunEffectPass(&loader);
    if (world->rt != nullptr) ResetCommandBuffers(world->rt);
    if (draws) loader.DrawEffect();
    if (f == kFuzzFrames / 2) loader.EndEmission();
    (void)loader.QueryEffectState();
  }
  loader.ReleaseDataFile();
  crt::ClearThreadRandom();
  return 0;
}
