/*
 * Draws one pending scene object between a save and a restore of the render states, with a
 * BracketDraw call on either side of the draw. The scene job holder supplies the object, and a run
 * returns before touching any state unless the holder is armed and has one.
 */
#include "screens/fighters/fighter_draw_job.h"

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
  if (holder->armed.load(std::memory_order_acquire) == 0) return;
  PendingSceneObject* scene = holder->sceneObject.load(std::memory_order_acquire);
  if (scene == nullptr) return;
  uint32_t saved[8] = {};
  // The view block is not among the words ScopedRenderState names, so it is copied by hand here
  // and written back at the end.
  CopyViewBlock(saved);
  RenderInterface* ri = gRenderInterface;
  // These are the words the setters below change; a further setter needs its word added here to be
  // restored.
  ScopedRenderState state(RenderWord::kCullEnable, RenderWord::kDepthEnable, RenderWord::kDepthWrite,
                          RenderWord::kStencilEnable, RenderWord::kAlphaRef, RenderWord::kAlphaFunc);
  SetDepthWrite(ri, 0);
  SetDepthEnable(ri, 0);
  SetStencilEnable(ri, 0);
  SetCullEnable(ri, 0);
  SetAlphaFunc(ri, 5);
  SetAlphaRef(ri, 0);
  SceneDrawable* drawable = scene->drawableCell != nullptr ? *scene->drawableCell : nullptr;
  if (drawable != nullptr) {
    drawable->BracketDraw(1);
    drawable->Draw();
    drawable->BracketDraw(0);
  }
  state.Restore();
  if (gDisplayModeObject != nullptr) Copy32Bytes(gDisplayModeObject, saved);
}
