// The render-context layer's objects that the renderer core creates and
// drives: render contexts, the display object, the display effect, the
// render call lists, the frame store, the render-state interface and the
// frame step object. Here they have the behaviour the core relies on; the
// render-context layer builds its drawing on them.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "sdk/d3d/d3d_device.h"

struct Renderer;

struct SharedRenderStateBlock {
  uint32_t words[16];
};
extern SharedRenderStateBlock gSharedRenderStateBlock;

class RenderContext {
 public:
  RenderContext(SharedRenderStateBlock* shared, uint32_t width, uint32_t height);
  virtual ~RenderContext() = default;

  SharedRenderStateBlock* shared;
  d3d::Viewport viewport;
  uint32_t word8 = 0, word12 = 0, word16 = 0, word20 = 1, word24 = 0, wordA = 0;
  uint32_t word72 = 1, word76 = 1, word80 = 6;
  uint32_t tableWordA[16];
};

class DisplayObject {
 public:
  explicit DisplayObject(uint32_t heap);
  virtual ~DisplayObject();

  uint32_t heap;
  uint32_t configuration[2] = {0, 0};
  uint32_t active = 0;
  uint32_t targetWord = 0;
  d3d::Texture* frontTexture = nullptr;
  d3d::Texture* colourTexture = nullptr;  // set by the render-target set
  d3d::Texture* depthTexture = nullptr;
  d3d::Surface* savedTarget = nullptr;
  d3d::Surface* savedDepth = nullptr;
};

void AttachDisplayObject(DisplayObject* display, Renderer* renderer);
void ConfigureDisplayObject(DisplayObject* display, uint32_t a, uint32_t b, Renderer* renderer);
void ReleaseDisplayObjectResources(DisplayObject* display);
void PresentThroughDisplayObject(DisplayObject* display);
void BeginDisplayTargets(DisplayObject* display);
void EndDisplayTargets(DisplayObject* display);

// The display effect's current item; its third word is cleared while a mode
// change waits.
struct DisplayEffectItem {
  uint32_t words[4] = {};
};
class DisplayEffect {
 public:
  DisplayEffect();
  virtual ~DisplayEffect() = default;
  DisplayEffectItem* currentItem;
  uint32_t active = 0;
  uint32_t runs = 0, finishes = 0;
  DisplayEffectItem item;
};
extern DisplayEffect* gDisplayEffect;
void RunDisplayEffect(DisplayEffect* effect);
void FinishDisplayEffect(DisplayEffect* effect);

using RenderCall = void (*)(uintptr_t argument);

// Calls queued for the render thread: a double-sided list (one side fills
// while the other runs) and a one-shot list, each under its own lock.
class RenderCallLists {
 public:
  void Append(RenderCall function, uintptr_t argument);
  void AppendOneShot(RenderCall function, uintptr_t argument);
  void RunQueued();
  void Swap();
  void RunOneShots();

 private:
  struct Call {
    RenderCall function;
    uintptr_t argument;
  };
  std::mutex sideLock_;
  std::vector<Call> sides_[2];
  uint32_t fill_ = 0;
  std::mutex oneShotLock_;
  std::vector<Call> oneShots_;
};
extern RenderCallLists* gRenderCallLists;

class RenderFrameStore {
 public:
  void DrainReleaseLists() { ++releaseDrains; }
  void DrainCompositeReleaseLists() { ++compositeReleaseDrains; }
  uint32_t releaseDrains = 0, compositeReleaseDrains = 0;
};
extern RenderFrameStore* gRenderFrameStore;

class RenderStateInterface {
 public:
  explicit RenderStateInterface(Renderer* renderer);
  Renderer* renderer;
  uint32_t endFrames = 0;
};
extern RenderStateInterface* gRenderStateInterface;
void RenderStateInterfaceEndFrame(RenderStateInterface* object);

class FrameStepObject {
 public:
  FrameStepObject();
  uint32_t steps = 0;
};
extern FrameStepObject* gFrameStepObject;
void FrameStepObjectStep(FrameStepObject* object);

// The global render mode word; a render item made into a render target reads it.
uint32_t GetGlobalRenderMode();
void SetGlobalRenderMode(uint32_t mode);
