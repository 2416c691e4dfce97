/*
 * Emits render records for stage boundaries and draws the screen surface, as jobs of a handler
 * group. The two jobs work together through the post-effect target's two flags: a pass job raises
 * them when the surface pair carries a request, and a quad job lowers them after drawing. The
 * shared pointers are loaded afresh in each run and may be null.
 */
#include "screens/services/boot/render_mode_jobs.h"

#include "render/commands/render_commands.h"
#include "render/render_thread.h"
#include "render/renderer.h"
#include "render/services/render_mode_ports.h"
#include "screens/services/boot_services_data.h"
#include "screens/services/device_service.h"

namespace {

void ClearPostEffectRequest(PostEffectTarget* target) {
  target->flags[0].store(0, std::memory_order_relaxed);
  target->flags[1].store(0, std::memory_order_relaxed);
}

void* ScreenSurface() {
  ScreenSurfacePair* pair = gScreenSurfacePair.load(std::memory_order_acquire);
  return pair != nullptr ? pair->surface : nullptr;
}

}  // namespace

ServicePassJob::ServicePassJob(HandlerGroup group, uint32_t passSelect, uint32_t ownView,
                               uint32_t drawSurface)
    : JobHandler(group, 1), passSelect(passSelect), ownView(ownView), drawSurface(drawSurface) {}

// Drops the service's reference to this job, so that no pointer to a deleted job stays behind.
ServicePassJob::~ServicePassJob() { ForgetRenderJob(this); }

void ServicePassJob::Run() {
  // While a mode change is pending the pass emits nothing at all.
  if (GetModeChangePending(gRenderer.load()) != 0) return;
  PostEffectTarget* target = gPostEffectTarget.load(std::memory_order_acquire);
  if (target == nullptr) return;
  if (ownView == 0) {
    // Select 0 emits the end record and any other value the begin record, on both roads.
    if (passSelect == 0) {
      EmitEndDisplayTargets(nullptr);
      const ScreenSurfacePair* pair = gScreenSurfacePair.load(std::memory_order_acquire);
      // The request is passed on only here, at the end record without an own view; the own-view
      // road never sets the flags.
      if (pair != nullptr && pair->request.load(std::memory_order_relaxed) != 0) {
        target->flags[0].store(1, std::memory_order_relaxed);
        target->flags[1].store(1, std::memory_order_relaxed);
      }
    } else {
      EmitBeginDisplayTargets(nullptr);
    }
    return;
  }
  // The own-view road: the stage records around the full render pass into
  // a view of the device's frame. The pass itself (the view built on the
  // post-effect target's surface and run through the render passes) comes
  // with the post-effect target's surface objects; the records are emitted.
  if (passSelect == 0) {
    // The end record comes first, then either the surface or a clear.
    EmitEndDisplayTargets(nullptr);
    if (drawSurface != 0) {
      DrawScreenSurface(ScreenSurface());
    } else {
      EmitClear(nullptr, 0, nullptr, kRenderClearFlags, 0, kRenderViewRecordDepth, 0);
    }
  } else if (drawSurface != 0) {
    EmitBeginDisplayTargets(nullptr);
    DrawScreenSurface(ScreenSurface());
  } else {
    // The resolve into the destination surface is emitted before the begin record, while the
    // surface drawing in the branch above follows it.
    EmitResolve(nullptr, 0, nullptr, static_cast<d3d::Texture*>(target->destinationSurface), nullptr, 0, 0,
                nullptr, kRenderViewRecordDepth, 0, nullptr);
    EmitBeginDisplayTargets(nullptr);
  }
}

ServiceQuadJob::ServiceQuadJob(HandlerGroup group) : JobHandler(group, 1) {}

ServiceQuadJob::~ServiceQuadJob() { ForgetRenderJob(this); }

void ServiceQuadJob::Run() {
  // The surface may be null here. The request is cleared afterwards whether or not there was one,
  // so it does not stay raised.
  DrawScreenSurface(ScreenSurface());
  if (PostEffectTarget* target = gPostEffectTarget.load(std::memory_order_acquire))
    ClearPostEffectRequest(target);
}
