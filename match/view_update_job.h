// The view update job: a job handler of the first job group that, once a
// frame on a job worker, updates the shared view parameter block
// (render/views/view_param_block.h) from the actors of the actor table. It
// measures how far apart the visible actors lie across the scene's
// transform, blends the block's eight current values (fields 21..28)
// between their near set (5..12) and their far set (13..20) by that spread
// within the range of fields 3 and 4 (field 2: 0 = clamped linear, 1 =
// smooth, other values leave them), and turns the placed actors' nearest
// and farthest distances from the camera, widened by a pair of margins
// (MarginSelector), into five projected depth values (fields 29..33).
// Field 45 = the sum of the view's two extra floats (ViewCamera::pairA).
//
// The view is the calling thread's render view (GetThreadRenderWordA);
// nothing happens without one. The block is written without a lock: the
// game thread's writers run in the frame-handler phase, before the job
// workers. Mended: a clip range with far = near, or a clamped distance of
// 0, keeps the last depth values (logged once). The boot makes the one
// job beside the match's motion services and deletes it at shutdown.
#pragma once

#include "engine/core/handlers.h"

class ViewCamera;

class ViewUpdateJob : public JobHandler {
 public:
  ViewUpdateJob();  // ConstructViewUpdateJob: group 0, enabled
  ~ViewUpdateJob() override;
  void Run() override;  // RunViewUpdate
};

// The deleting destructor (bit 0 of flags frees the object's block).
ViewUpdateJob* DeleteViewUpdateJob(ViewUpdateJob* job, uint32_t flags);
// The one job, null while absent: made at boot (null when the allocation
// fails); the dispatcher's teardown deletes it with the other handlers, and
// DestroyViewUpdateJob deletes one still left with DeleteViewUpdateJob.
extern ViewUpdateJob* gViewUpdateJob;
ViewUpdateJob* CreateViewUpdateJob();
void DestroyViewUpdateJob();
// The visible placed actors' spread along the scene transform's first
// axis, |hi - lo| (kUnitLow without a match scene object).
float MeasureActorSpread();
// The blend and the depth values for the view (the job's second step).
void UpdateViewParameters(ViewUpdateJob* job, ViewCamera* view);
