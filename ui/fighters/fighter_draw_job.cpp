/*
 * Draws the scene object held by gSceneJobHolder, then puts back six render context settings and
 * the 32-byte view block. Run hands over to RunFighterDrawJob, which works from globals alone, so
 * the job object carries no data into it. No setting is saved or changed until the holder is armed
 * and a scene is present.
 */
#include "ui/fighters/fighter_draw_job.h"

#include "engine/core/heap_object.h"
#include "render/context/render_interface.h"
#include "render/services/view_block.h"
#include "render/views/display_mode_object.h"
#include "render/views/scene_job_holder.h"

FighterDrawJob::FighterDrawJob() : JobHandler(kFighterDrawJobGroup, 1, 0) {}

FighterDrawJob::~FighterDrawJob() = default;

void FighterDrawJob::Run() { RunFighterDrawJob(this); }

FighterDrawJob* CreateFighterDrawJob() { return NewHeapObject<FighterDrawJob>(); }

FighterDrawJob* DeleteFighterDrawJob(FighterDrawJob* job, uint32_t flags) {
  return DeleteHeapObject(job, flags);
}

void RunFighterDrawJob(FighterDrawJob*) {
  SceneJobHolder* holder = gSceneJobHolder;
  if (gSceneStateObject == nullptr || holder == nullptr) return;
  // The acquire load keeps the read of sceneObject from moving ahead of the armed test.
  if (holder->armed.load(std::memory_order_acquire) == 0) return;
  PendingSceneObject* scene = holder->sceneObject.load(std::memory_order_acquire);
  if (scene == nullptr) return;
  uint32_t saved[8] = {};
  CopyViewBlock(saved);
  RenderInterface* ri = gRenderInterface;
  const uint32_t a = RenderContextWordA(ri);
  const uint32_t b = RenderContextWord72(ri);
  const uint32_t c = RenderContextWord28(ri);
  const uint32_t d = RenderContextWord76(ri);
  const uint32_t e = RenderContextWord24(ri);
  const uint32_t f = RenderContextWord20(ri);
  RenderContextOp15(ri, 0);
  RenderContextOp16(ri, 0);
  RenderContextOp5(ri, 0);
  RenderContextOp20(ri, 0);
  RenderContextOp19(ri, 5);
  RenderContextOp18(ri, 0);
  SceneDrawable* drawable = scene->drawableCell != nullptr ? *scene->drawableCell : nullptr;
  if (drawable != nullptr) {
    drawable->BracketDraw(1);
    drawable->Draw();
    drawable->BracketDraw(0);
  }
  // Each saved word goes back through the operation that overrode it, not in the order of reading:
  // c returns through operation 5 and d through operation 15.
  RenderContextOp20(ri, a);
  RenderContextOp16(ri, b);
  RenderContextOp15(ri, d);
  RenderContextOp5(ri, c);
  RenderContextOp18(ri, e);
  RenderContextOp19(ri, f);
  if (gDisplayModeObject != nullptr) Copy32Bytes(gDisplayModeObject, saved);
}
