// Post effects and the character skin: the post-effect stage's job with
// every effect switched on (the records of one frame: the stage's updates
// on this thread, then every effect's draw), and a kind-1 character skin's
// composition (seven components, two of them with overlay layers) and its
// upload (eight textures, DXT-compressed). Targets: the stage's frame under
// 50 microseconds; painting 100 million texels a second or more; compose
// and upload each under 50 milliseconds.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <span>
#include <vector>

#include "bench/bench_render_world.h"
#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/text/string_utils.h"
#include "render/appearance/character_skin.h"
#include "render/display_timing.h"
#include "render/effects/post/post_effect_data.h"
#include "render/effects/post/post_effect_settings.h"
#include "render/effects/post/stage_effects.h"
#include "render/effects/post/tests/post_effect_shader_names.h"
#include "render/render_support.h"
#include "render/render_thread.h"
#include "render/renderer.h"
#include "render/resources/handle_table.h"
#include "render/resources/render_target_set.h"
#include "render/resources/shader_library.h"
#include "render/scene/scene_effect_settings.h"
#include "render/services/aux_texture_service.h"
#include "render/services/post_effect_stage.h"
#include "render/services/services_data.h"
#include "render/tests/named_game_effect.h"
#include "render/views/material.h"
#include "render/views/view_camera.h"
#include "render/views/views_data.h"
#include "runtime/xapi/xthread.h"
#include "sdk/d3d/recording_device.h"
#include "sdk/d3d/trace.h"
#include "tools/fixtures/pack_writer.h"
#include "tools/fixtures/palette_image_writer.h"
#include "tools/fixtures/texture_writer.h"

namespace {

constexpr size_t kHeapBytes = size_t(512) << 20;
// Eight MiB counted in units of 16 bytes, which makes 524,288 units.
constexpr uint32_t kFrameBlockUnits = (8u << 20) / 16;

// The heaps' sizes.
constexpr uint32_t kHeapSizes[] = {16384, 1024, 65536, 65536, 65536, kHeapSizeListEnd};

struct World : bench_support::RenderWorld {
  World() : RenderWorld({kHeapBytes, kHeapSizes, 48}, 400, kFrameBlockUnits) { ResetCommandBuffers(rt); }
  void NewFrame() {
    ResetCommandBuffers(rt);
    ResetCommandBuffers(rt);
  }
};

// Built on the first call and shared by both fixtures below. Each fixture calls this at the start
// of its constructor, so the world is complete before they allocate and, as function statics are
// destroyed in reverse order, outlives them.
World& TheWorld() {
  static World world;
  return world;
}

// The stage with every effect's shader loaded and every switch on.
struct StageWorld {
  // The steps depend on their order: the library gets one slot per shader name and is filled
  // before the material shaders and the stage are built, and both are built while this thread
  // holds the graphics device. The settings and the auxiliary textures come last, once the stage
  // exists.
  StageWorld() {
    World& w = TheWorld();
    library = static_cast<ShaderLibrary*>(AllocHeapBlock(sizeof(ShaderLibrary), kAllocObject));
    InitShaderLibrary(library, 16);
    const std::vector<const char*>& names = PostEffectShaderNames();
    ResetShaderLibraryEffects(library, uint32_t(names.size()));
    for (uint32_t i = 0; i < names.size(); ++i) RegisterNamedGameEffect(library, i, names[i]);
    AcquireGraphicsDevice(w.renderer);
    CreateMaterialShaders();
    stage = NewHeapObject<PostEffectStage>(HandlerGroup(30), HandlerGroup(31));
    BuildPostEffectList(stage);
    ReleaseGraphicsDevice(w.renderer);
    using namespace post_settings;
    // The global is dereferenced unchecked, so the settings block must exist by now. The switches
    // are written into that shared block, not into the stage.
    SceneEffectSettings& s = *gSceneEffectSettings.load();
    BlurSwitchMain(s) = 1;
    BlurSwitchMeasure(s) = 1;  // the brightness measure
    FilterEnable(s) = 1;
    CopyFilterEnable(s) = 1;
    View(s).enable = 1;
    View(s).firstValue = 1.0f;
    FillColour(s)[3] = 0.5f;
    ColourMatrixEnable(s) = 1;
    s.offsetEnable = 1;
    s.compositeEnable = 1;
    RangeEnable(s) = 1;
    BloomEnable(s) = 1;
    AdaptationA(s) = 1;
    AdaptationB(s) = 1;
    ColourBlockEnable(s) = 1;
    aux.enable = 1;
    // Taken by reference, so that each new texture is stored in the service's own slot.
    for (d3d::Texture*& t : aux.textures)
      t = w.renderer->device->CreateTexture(4, 4, 1, 0, 0x18280186, 0, 0, 0);
    // Publishes the address of a member, so this object has to stay where it is; as a function
    // static it does.
    gAuxTextureService.store(&aux);
    MultiplyThreadMatrix(w.renderer, &camera);
  }
  ShaderLibrary* library = nullptr;
  PostEffectStage* stage = nullptr;
  AuxTextureService aux;
  ViewCamera camera;
};

void BM_PostEffectStageFrame(benchmark::State& state) {
  World& w = TheWorld();
  // The library may run this function several times with growing iteration counts; the static
  // keeps the costly set-up to the first run.
  static StageWorld world;
  uint64_t records = 0;
  for (auto _ : state) {
    state.PauseTiming();
    w.NewFrame();
    // Clears both skip flags ahead of each frame, so that every iteration starts from the same
    // values whatever the last one left there. Without a target set there is nothing to clear.
    if (RenderTargetSet* set = gRenderTargetSet.load()) set->skipColourResolve = set->skipDepthResolve = 0;
    state.ResumeTiming();
    UpdatePostEffectStage(world.stage);
    RunPostEffectStage(world.stage);
    state.PauseTiming();
    // Measures how far the first buffer was filled. The value is overwritten each frame, so the
    // counter reports the last frame, not a sum.
    records = w.rt->buffers[0].position - w.rt->buffers[0].start;
    state.ResumeTiming();
  }
  state.counters["units"] = double(records);
  // A frame that lost records did less work than it should, so its time is reported as an error
  // instead of a figure.
  if (w.rt->droppedTotal.load() != 0) state.SkipWithError("records were dropped");
}
BENCHMARK(BM_PostEffectStageFrame)->Unit(benchmark::kMicrosecond);

// A kind-1 skin with seven components: 256 x 256 palette images (two with
// three overlay layers), detail, third and fourth images.
struct SkinWorld {
  SkinWorld() {
    // Called only for its effect: the world has to be built before the skin is allocated.
    TheWorld();
    owner.heapA = 2;
    owner.heapB = 0;
    skin = NewHeapObject<CharacterSkin>(&owner, 1u, 0u, 1u);
    const std::vector<uint8_t> pack =
        fixtures::WritePack({{kSkinItemEntryKey, fixtures::PackEntryKind::Plain,
                              fixtures::WritePng(4, 4, std::vector<uint32_t>(16))}});
    // The pack vector dies with this constructor, so the skin is handed a heap copy. The ownership
    // flag is set before the data goes in.
    auto* blob = static_cast<uint8_t*>(AllocHeapBlock(uint32_t(pack.size()), kAllocPlain));
    std::memcpy(blob, pack.data(), pack.size());
    skin->ownsLoadedBuffer = 1;
    skin->OnData(blob, uint32_t(pack.size()));
    std::vector<uint32_t> palette(256);
    // Gives each index its own opaque colour: entry 40 has 40 (0x28), 215 (0xD7) and 280 & 0xFF =
    // 24 (0x18) below the alpha, so 0xFF28D718.
    for (uint32_t i = 0; i < 256; ++i) palette[i] = 0xFF000000u | i << 16 | (255 - i) << 8 | (i * 7 & 0xFF);
    std::vector<uint8_t> indices(256 * 256);
    // Spreads the indices over the whole palette: texel 200 gives 2600 / 7 = 371, which the cast
    // wraps to 115.
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = uint8_t(i * 13 / 7);
    // Wraps a file image in a holder and returns the holder's address. The holders sit in a deque
    // because growing it at the end leaves earlier elements in place; a vector would move them and
    // leave the component entries with dangling pointers. The bytes are copied to a heap block
    // first, since the image is attached to that copy and `file` is a temporary.
    const auto held = [&](const std::vector<uint8_t>& file) {
      TgaFileHolder& holder = holders.emplace_back();
      holder.fileSize = uint32_t(file.size());
      holder.fileBuffer = static_cast<uint8_t*>(AllocHeapBlock(holder.fileSize, kAllocPlain));
      std::memcpy(holder.fileBuffer, file.data(), file.size());
      holder.image = NewHeapObject<TgaImage>(1u, 1u);
      holder.image->AttachTgaFile(0, std::span<uint8_t>(holder.fileBuffer, holder.fileSize), 0);
      return &holder;
    };
    const auto indexed = [&](uint32_t w, uint32_t h) {
      // One set of 65,536 indices serves every size asked for; a 64 x 64 image needs only 4,096 of
      // them.
      return held(fixtures::WriteColourMappedImage(w, h, indices, palette));
    };
    const auto trueColour = [&](uint32_t w, uint32_t h) {
      return held(fixtures::WriteTrueColourImage(w, h, std::vector<uint32_t>(w * h, 0x80402010u)));
    };
    // Must come before the writes below: every byte they don't touch stays zero.
    std::memset(&descriptor, 0, sizeof descriptor);
    descriptor.bytes[2] = 1;
    descriptor.bytes[5] = 255;
    descriptor.bytes[60] = 100;
    descriptor.bytes[61] = 255;
    for (int i = 24; i < 32; ++i) descriptor.bytes[i] = 200;
    descriptor.bytes[64] = 255;
    descriptor.bytes[94] = 0x01;
    descriptor.bytes[95] = 0x01;
    descriptor.bytes[81] = 1;
    descriptor.bytes[83] = 2;
    descriptor.bytes[85] = 1;
    // Points into this same object, so a copied or moved SkinWorld would still refer to the old
    // descriptor.
    record.descriptor = &descriptor;
    for (uint16_t i = 0; i < kSkinComponentCount; ++i) {
      SkinComponentEntry& e = record.components[i];
      // The third and fourth values run through (0, 0), (256, 0), (0, 256) and (256, 256), then
      // start again, so component 4 has the same pair as component 0. The assignment replaces the
      // whole entry, layer images included, so the layers can only be filled in afterwards.
      e = SkinComponentEntry{256,
                             256,
                             uint16_t((i % 2) * 256),
                             uint16_t((i / 2 % 2) * 256),
                             uint16_t(i % 2),
                             {},
                             indexed(256, 256),
                             trueColour(128, 128),
                             indexed(64, 64),
                             trueColour(128, 128),
                             {}};
      if (i < 2)
        for (int k = 0; k < 3; ++k) e.layerImages[k] = indexed(256, 256);
      // Counts one full-size image per component: seven make 458,752 texels. Overlay layers and
      // the smaller images are left out, so the reported rate understates the texels read.
      texels += 256 * 256;
    }
  }
  CharacterStateObject owner;
  CharacterSkin* skin = nullptr;
  AppearanceDescriptor descriptor;
  AppearanceRecord record;
  std::deque<TgaFileHolder> holders;
  int64_t texels = 0;
};

SkinWorld& TheSkin() {
  static SkinWorld world;
  return world;
}

void BM_ComposeKind1Skin(benchmark::State& state) {
  SkinWorld& s = TheSkin();
  for (auto _ : state) ComposeSkin(s.skin, &s.record, 2);
  // At the target of 100 million texels a second, one composition of 458,752 texels takes about
  // 4.6 milliseconds.
  state.SetItemsProcessed(state.iterations() * s.texels);  // full-size component texels painted
}
BENCHMARK(BM_ComposeKind1Skin)->Unit(benchmark::kMillisecond);

void BM_UploadKind1Skin(benchmark::State& state) {
  SkinWorld& s = TheSkin();
  // Composed once outside the timed loop, so the upload has a finished skin to work on even when a
  // filter runs this benchmark alone.
  ComposeSkin(s.skin, &s.record, 2);
  for (auto _ : state) UploadSkinTextures(s.skin);
}
BENCHMARK(BM_UploadKind1Skin)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
