// A renderer world whose device's frames the "xenos" GPU plug-in draws, for
// the golden-image tests and the plug-in benchmark: the test renderer world
// (render/tests/render_test_support.h) on a window of the back buffer's
// size, the sample effect archive in the shader library, the font texture
// pool; and the sample front-end screen in it (the front-end pack's scene
// with its images as the image list and its title in the sample font).
// Header only: the test and the benchmark build it into their programs.
#pragma once

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/files/pach.h"
#include "engine/files/resource_handle.h"
#include "render/commands/command_layouts.h"
#include "render/commands/render_command.h"
#include "render/display_timing.h"
#include "render/resources/effect_technique.h"
#include "render/resources/graphics_object.h"
#include "render/resources/graphics_resource.h"
#include "render/resources/handle_table.h"
#include "render/resources/shader_library.h"
#include "render/services/shader_resource_service.h"
#include "render/tests/render_test_support.h"
#include "render/views/display_mode_object.h"
#include "render/views/sprite_view.h"
#include "runtime/guest_frame.h"
#include "runtime/host/gpu/graphics_system.h"
#include "runtime/host/ui/presenter.h"
#include "runtime/host/ui/window.h"
#include "runtime/host/ui/windowed_app_context.h"
#include "runtime/status.h"
#include "tools/sample_data/sample_data.h"
#include "ui/ag2d/ag2d_asset.h"
#include "ui/draw2d/draw2d.h"
#include "ui/draw2d/empty_boot_object.h"
#include "ui/draw2d/object2d.h"
#include "ui/scene2d/scene2d_resource.h"
#include "ui/text/asset_2d_bank.h"
#include "ui/text/font_data.h"
#include "ui/text/font_set.h"
#include "ui/text/font_texture.h"
#include "ui/text/text_drawer.h"

namespace plugin_world {

inline constexpr uint32_t kFontHeap = 2;
// The back buffer of the test display mode (a high-definition boot).
inline constexpr uint32_t kWindowWidth = 1280, kWindowHeight = 720;
// The sample front-end scene's own area (its shade covers it): the frame.
inline constexpr uint32_t kSceneWidth = kWindowWidth, kSceneHeight = kWindowHeight;
// Tries at starting SDL on the X server, and the pause between two.
inline constexpr int kStartAttempts = 5;
inline constexpr uint32_t kStartRetryMilliseconds = 200;
// What the sample front-end screen's title says.
inline constexpr char kSampleTitleText[] = "GORVANE";

class PluginRenderWorld : public RenderWorld {
 public:
  void TestBody() override {}

  // Everything made; false with the reason when something could not be
  // had (no X server, no plug-in, no window). Needs an X server on DISPLAY.
  bool Start(std::string* failure) {
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // A private X server that has just reported its display may not take
    // connections yet on a busy machine: a few tries, a moment apart.
    for (int attempt = 0; attempt < kStartAttempts; ++attempt) {
      ctx_ = std::make_unique<zorn::ui::SDLWindowedAppContext>();
      if (ctx_->Initialize()) break;
      ctx_.reset();
      SDL_Delay(kStartRetryMilliseconds);
    }
    if (!ctx_) return Fail(failure, std::string("SDL did not start: ") + SDL_GetError());
    graphics_ = zorn::LoadGpuPlugin("xenos", "any");
    if (!graphics_ || graphics_->Setup(*ctx_) != zorn::kStatusSuccess)
      return Fail(failure, "the xenos plug-in did not load");
    // The plug-in takes frames before the renderer makes its device, so the
    // device describes every frame and every creation reaches the plug-in.
    window_ = zorn::ui::Window::Create(*ctx_, "gorvane", int(kWindowWidth), int(kWindowHeight));
    if (!window_ || !window_->Open()) return Fail(failure, "no window");
    window_->SetPresenter(graphics_->presenter());
    if (!zorn::GuestFrameConsumerActive()) return Fail(failure, "the plug-in takes no frames");
    zorn::ResetGuestFrames();
    RenderWorld::SetUp();
    if (!renderer) return Fail(failure, "no renderer");
    started_ = true;
    width_ = renderer->targetWidth;
    height_ = renderer->targetHeight;
    if (width_ != kWindowWidth || height_ != kWindowHeight) return Fail(failure, "another back buffer size");
    ResetCommandBuffers(rt);
    CreateShaderResourceService();
    if (!gShaderLibrary.load()) return Fail(failure, "no shader library");
    std::vector<uint8_t> blob = sample_data::SampleEffectArchive();
    auto* archive = static_cast<EffectArchive*>(AllocHeapBlock(sizeof(EffectArchive), kAllocObject));
    EffectArchiveInit(archive, blob.data(), uint32_t(blob.size()), 0);
    LoadShaderLibrary(archive);
    InstallFontTexturePool(&fontPool_, 0, font_data::kFontTexturePoolCapacity, 0);
    gDisplayModeObject = nullptr;
    return true;
  }
  // The view the front end's screens draw their 2D with (a view block of
  // the frame, unscaled and unshifted, installed with its switches on:
  // texts and pictures at half their size); none after Stop.
  void UseFrontEndView() {
    DisplayModeInit(&frontEndView_);
    EnableDisplayMode(&frontEndView_);
  }
  void Stop() {
    if (gDisplayModeObject == &frontEndView_) DisplayModeDestroy(&frontEndView_);
    if (file_) FontPackFileOnHeapDelete(file_, 1);
    file_ = nullptr;
    if (fontPool_.begin) RemoveFontTexturePool(&fontPool_);
    if (gShaderLibrary.load()) DestroyShaderResourceServiceSingleton();
    if (started_) RenderWorld::TearDown();
    started_ = false;
    if (window_) window_->SetPresenter(nullptr);
    window_.reset();
    graphics_.reset();
    ctx_.reset();
    zorn::ResetGuestFrames();
  }

  // The sample font pack delivered to a font pack file, as the file layer
  // delivers it; null when it did not load.
  FontAsset* DeliverSampleFont() {
    const std::vector<uint8_t> bytes = sample_data::SampleFontPack();
    {
      ScopedThreadHeap heap(kFontHeap);
      file_ = NewHeapObject<FontPackFileOnHeap>(kFontHeap, nullptr, 8, nullptr, 0);
    }
    FontPackFileRequest(file_, 0, kFontHeap, 1);
    auto* data = static_cast<uint8_t*>(HeapAlloc(uint32_t(bytes.size()), kAllocPlain));
    std::memcpy(data, bytes.data(), bytes.size());
    ResourceHandleOnLoaded(data, uint32_t(bytes.size()), static_cast<ResourceHandle*>(file_));
    return file_->ready.load() == 1 ? &file_->assets[0] : nullptr;
  }

  // What the calling thread recorded replayed on the device and presented.
  void ReplayAndPresent() {
    ReplayRecorded();
    Device()->Present();
  }
  // That frame read back from the window (RGBA, top row first).
  std::vector<uint8_t> PresentAndRead() {
    ReplayAndPresent();
    uint32_t w = 0, h = 0;
    return graphics_->presenter()->ReadBackFrame(&w, &h);
  }
  // The effect begins the calling thread has recorded (not yet replayed)
  // that would miss: an effect handle that resolves to no compiled effect,
  // a technique name the effect lacks, a technique index past its count.
  // One text each; empty when every begin finds what it names. `begins`
  // takes how many begins there were.
  std::vector<std::string> MissingEffectBegins(uint32_t* begins) {
    std::vector<std::string> misses;
    *begins = 0;
    const CommandBuffer& b = rt->buffers[0];
    if (b.base == nullptr) return misses;
    for (uint32_t at = b.start; at < b.position;) {
      const uint8_t* r = b.base + size_t(at) * kRenderUnitBytes;
      const auto type = RenderCommandType(RecordU32(r, 0));
      HandleRef effect{0, nullptr};
      std::string technique;
      uint32_t index = 0;
      bool byIndex = false;
      if (type == RenderCommandType::CmdBeginPassByName) {
        effect = LoadField(r, CmdBeginPassByNameLayout::effect);
        const char* name = LoadField(r, CmdBeginPassByNameLayout::technique);
        technique = name ? name : "";
      } else if (type == RenderCommandType::CmdBeginPassByInlineName) {
        effect = LoadField(r, CmdBeginPassByInlineNameLayout::effect);
        technique = LoadField(r, CmdBeginPassByInlineNameLayout::technique).text;
      } else if (type == RenderCommandType::CmdBeginPassByIndex) {
        effect = LoadField(r, CmdBeginPassByIndexLayout::effect);
        index = LoadField(r, CmdBeginPassByIndexLayout::technique);
        byIndex = true;
      }
      if (type == RenderCommandType::CmdBeginPassByName ||
          type == RenderCommandType::CmdBeginPassByInlineName || byIndex) {
        ++*begins;
        const auto* game = static_cast<const GameEffect*>(GetGraphicsArrayEntry(&effect));
        if (!game || !game->effect)
          misses.push_back("no effect for handle " + std::to_string(effect.handle));
        else if (byIndex ? index >= game->effect->techniqueCount
                         : FindEffectTechnique(game->effect, technique.c_str()) == 0)
          misses.push_back(std::string(game->name, strnlen(game->name, 16)) + ": no technique " +
                           (byIndex ? std::to_string(index) : technique));
      }
      at += RecordU32(r, 8) + 1;
    }
    return misses;
  }

  // Forgets the calls the trace kept (a long run keeps none).
  void ClearTrace() { sink->Clear(); }
  zorn::ui::Presenter& presenter() { return *graphics_->presenter(); }
  uint32_t width() const { return width_; }
  uint32_t height() const { return height_; }
  d3d::RecordingDevice* device() { return Device(); }
  RenderThread* renderThread() { return rt; }

 protected:
  static bool Fail(std::string* failure, std::string why) {
    if (failure) *failure = std::move(why);
    return false;
  }

  std::unique_ptr<zorn::ui::SDLWindowedAppContext> ctx_;
  std::unique_ptr<zorn::GraphicsSystem> graphics_;
  std::unique_ptr<zorn::ui::Window> window_;
  RendererArray fontPool_{};
  FontPackFileOnHeap* file_ = nullptr;
  uint32_t width_ = 0, height_ = 0;
  bool started_ = false;
  DisplayMode frontEndView_{};
};

// The sample front-end screen: the scene's pictures drawn from the bank's
// page textures, the spinner from its animation, the title in the sample
// font; the clip elements act as they do once the boot has run (its
// marker present). Made in a started world, destroyed before it stops.
class SampleFrontEndScreen {
 public:
  SampleFrontEndScreen() = default;
  SampleFrontEndScreen(const SampleFrontEndScreen&) = delete;
  SampleFrontEndScreen& operator=(const SampleFrontEndScreen&) = delete;
  ~SampleFrontEndScreen() {
    gEmptyBootObject = nullptr;
    pool_.assets[0].textDrawer = nullptr;
    object_.imageList = nullptr;
    // The pages are the bank's: the scene gives them back unreleased.
    list_.resource = nullptr;
    pictureSet_.refs = nullptr;
    pictureSet_.refCount = 0;
    Ag2dAssetRelease(&holder_);
    if (spin_) PachDeleteHandle(spin_);
    PachRelease(&animations_);
    if (bank_) Asset2DBankDelete(bank_, 1);
    PachRelease(&pack_);
  }

  // false with the reason when a part of the sample is missing.
  bool Load(PluginRenderWorld& world, std::string* failure) {
    bytes_ = sample_data::SampleFrontEndPack();
    PachOpen(&pack_, bytes_.data(), uint32_t(bytes_.size()), 0);
    const int32_t imagesEntry = PachFindEntry(&pack_, sample_data::kSampleFrontEndImagesKey);
    PachHandle* images = imagesEntry >= 0 ? PachExtractNestedPack(&pack_, imagesEntry) : nullptr;
    if (!images) return Fail(failure, "no images in the front-end pack");
    bank_ = NewHeapObject<Asset2DBank>(&kTag, 0, -1);
    Asset2DBankLoad(bank_, images);
    PachDeleteHandle(images);
    uint32_t pageCount = 0;
    HandleRef* pages = Asset2DBankFindTextures(bank_, sample_data::kSampleFrontEndPictureSet, &pageCount);
    if (pageCount != std::size(sample_data::kSampleFrontEndPictures))
      return Fail(failure, "pictures missing");
    PachHandle* table = Asset2DBankFindData(bank_, sample_data::kSampleFrontEndAnimationTable);
    if (!table) return Fail(failure, "no animation table");
    PachOpen(&animations_, table->blob, table->blobSize, 0);
    const int32_t spinEntry = PachFindEntry(&animations_, 0);
    spin_ = spinEntry >= 0 ? PachExtractNestedPack(&animations_, spinEntry) : nullptr;
    if (!spin_) return Fail(failure, "no spinner animation");
    Ag2dHolderLoad(&holder_, spin_->blob, spin_->blobSize, nullptr);

    for (size_t k = 0; k < std::size(sample_data::kSampleFrontEndAnimations); ++k)
      std::strncpy(animationNames_[k], sample_data::kSampleFrontEndAnimations[k],
                   kScene2DResourceNameBytes - 1);
    list_.built = 1;
    // The scene's pictures: the bank's pages of the picture set, named as
    // the scene's elements name them.
    for (uint32_t k = 0; k < pageCount; ++k)
      if (auto* picture = static_cast<GraphicsObject*>(GetRendererArrayEntry(&pages[k])))
        std::strncpy(picture->name, sample_data::kSampleFrontEndPictures[k], kScene2DResourceNameBytes - 1);
    pictureSet_.refs = pages;
    pictureSet_.refCount = int32_t(pageCount);
    list_.resource = &pictureSet_;
    list_.pageMaterial = &view_;
    list_.assets = &holder_;
    list_.assetNames = animationNames_;
    list_.assetCount = int32_t(std::size(sample_data::kSampleFrontEndAnimations));

    FontAsset* font = world.DeliverSampleFont();
    if (!font) return Fail(failure, "the sample font did not load");
    pool_.assets[0].textDrawer = font->textDrawer;
    gEmptyBootObject = &marker_;
    gDisplayTiming.frameStep = 1.0f;

    object_.imageList = &list_;
    Set2DTextSlot(&object_, &pool_, 0, 0, 0);
    object_.entryKey = sample_data::kSampleFrontEndSceneKey;
    std::vector<uint8_t> delivered = bytes_;
    object_.OnData(delivered.data(), uint32_t(delivered.size()));
    if (object_.loadedFlag != 1) return Fail(failure, "the scene did not load");
    Build2DObjectFromResource(&object_, 0, 0);
    if (object_.builtFlag != 1) return Fail(failure, "the scene was not built");
    // The title's text as the object locator gives it.
    for (int32_t j = 0; j < object_.elementCount; ++j)
      if (std::strncmp(object_.elementTable[j].shortName, "title", 16) == 0)
        object_.elementTable[j].content = kSampleTitleText;
    return true;
  }

  // One frame of the screen into the calling thread's command buffer: the
  // clear, then the scene (its animation one frame on).
  void Draw(PluginRenderWorld& world) {
    world.device()->Clear(0, nullptr, d3d::kClearAllTargets | d3d::kClearDepth | d3d::kClearStencil,
                          0xFF000000u, 1.0f, 0, 0);
    ResetCommandBuffers(world.renderThread());
    Draw2DObject(&object_, -1, 1, 0);
  }

 private:
  static bool Fail(std::string* failure, const char* why) {
    if (failure) *failure = why;
    return false;
  }
  static constexpr uint32_t kTag = 0;

  std::vector<uint8_t> bytes_;
  PachHandle pack_{};
  Asset2DBank* bank_ = nullptr;
  PachHandle animations_{};
  PachHandle* spin_ = nullptr;
  Ag2dAssetHolder holder_;
  GraphicsResource pictureSet_;
  char animationNames_[std::size(sample_data::kSampleFrontEndAnimations)][kScene2DResourceNameBytes] = {};
  SpriteView view_;
  Scene2DResource list_;
  FontSet pool_{0, nullptr, 1, 0};
  EmptyBootObject marker_{};
  Object2D object_{0};
};

}  // namespace plugin_world
