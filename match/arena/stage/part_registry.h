// The offscreen target set (the stage's part registry): a job handler of
// the frame's first job group that renders a few scene views into
// textures. Each entry pairs a source object of the motion and stage code
// (its view matrix, render-state block, drawables, renderer handle and
// picture size) with a texture, a colour render target and a depth-stencil
// surface of its own, made on the game thread under the device lock. Once
// a frame, on a job worker, RenderTargets records for every entry the
// commands that draw its drawables into its colour target and resolve it
// into its texture; nothing is drawn directly. The stage root creates the
// set with itself (made switched off), sizes it and deletes it; the
// stage's draw switch writes its enabled word.
//
// No lock: the game thread's calls run in the frame-handler phase, the job
// in the job phase after it. The saved-target words are written by the
// render thread when it replays the commands. Resources are released
// through the command stream (record 51), never directly.
//
// Mended: arrays that cannot be had leave the set without arrays and with
// no entries; an entry whose resources could not all be made is skipped by
// the job (no null target is bound), logged.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/math/math_types.h"
#include "render/resources/handle_table.h"
#include "render/scene/light_param_block.h"

namespace d3d {
class Texture;
class Surface;
}  // namespace d3d

// What the set draws for an entry (the motion code's drawables): two
// operations, the first when no renderer object was drawn before it.
class OffscreenDrawable {
 public:
  virtual ~OffscreenDrawable() = default;
  virtual void DrawOffscreen() = 0;
  virtual void DrawOffscreenAfterRenderer() = 0;
};

// The source object of an entry, as the set reads it (the class belongs to
// the motion code, which fills it).
struct OffscreenSource {
  Matrix4 view;                // made the thread's camera matrix
  LightParamBlock stateBlock;  // applied as the thread's render state
  int32_t drawableCount = 0;
  OffscreenDrawable** drawables = nullptr;
  HandleRef rendererHandle{};  // a renderer array entry drawn first when it holds an object
  uint32_t width = 0;
  uint32_t height = 0;
};

class OffscreenTargetSet : public JobHandler {
 public:
  // ConstructOffscreenTargetSet: no entries, no arrays, switched off.
  OffscreenTargetSet();
  // Every entry released, the arrays freed, then the job handler.
  ~OffscreenTargetSet() override;
  void Run() override;  // RenderTargets

  int32_t entryCount = 0;
  OffscreenSource** source = nullptr;
  d3d::Texture** texture = nullptr;
  d3d::Surface** colourTarget = nullptr;
  d3d::Surface** depthTarget = nullptr;
  d3d::Surface* savedColourTarget = nullptr;  // written by the render thread's replay
  d3d::Surface* savedDepthTarget = nullptr;
};

// Null while there is none.
extern OffscreenTargetSet* gPartRegistry;

// CreateStagePartRegistry: a new set in its global (null when it cannot be
// had; a set already there is replaced, not freed).
void CreateStagePartRegistry();
// ReserveTargets: the four arrays for `count` entries, zeroed (the earlier
// entries released and their arrays freed first). A count past
// kPartRegistrySizeLimit, or an array that cannot be had, leaves the set
// with no arrays and no entries (logged). A count of 0 gives four empty
// arrays.
void ReserveTargets(OffscreenTargetSet* set, uint32_t count);
// Entry k's source, then its resources made (an index outside the entries
// or a missing array changes nothing).
void SetTargetSource(OffscreenTargetSet* set, int32_t k, OffscreenSource* source);
// The texture, colour target and depth-stencil surface of entry k from its
// source's size, through the current graphics device under its lock: the
// depth surface lies in embedded memory right behind the colour target.
void CreateTargets(OffscreenTargetSet* set, int32_t k);
// With a source: record 51 hands the three resources to the render thread
// for release; the entry's source and resources are cleared.
void ReleaseTargets(OffscreenTargetSet* set, int32_t k);
// Every entry released, then the arrays freed.
void ReleaseAllTargets(OffscreenTargetSet* set);
// Copies the parameters into the render-state block of entry k's source.
void BuildSourceStateBlock(OffscreenTargetSet* set, int32_t k, const LightParamBlock* parameters);
// The embedded-memory tile the depth surface of a w x h entry starts at.
uint32_t OffscreenDepthBaseTile(uint32_t width, uint32_t height);
// Deletes the set in its global and clears the global.
void DestroyStagePartRegistry();
