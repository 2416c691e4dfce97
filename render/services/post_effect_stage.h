// The post-effect stage: the object that runs the screen-space effects of a
// scene once per frame. It is both a job handler (its run draws the effects
// on a job worker, recording their command records) and a frame handler
// (its run updates them on the game thread), each registered in its own
// group. It owns a fixed list of nine effects: eight effect classes of the
// post effects (render/effects/post/stage_effects.h) and the animated-phase
// effect built here. It binds two graphics resources (vertex declarations)
// and one shader parameter at construction, and keeps the screen's
// display-mode block unchanged across the effects it runs.
//
// A stage lives in a holder (render_service_hub.h) that builds it on the
// render thread. The stage takes no lock: it is built, run and released by
// the threads the holder's operations name.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/handlers.h"
#include "render/effects/post/effect_base.h"
#include "render/resources/handle_table.h"

class PostEffectStage;

// The job part and the frame part, each with its own run.
class PostEffectStageJobPart : public JobHandler {
 public:
  explicit PostEffectStageJobPart(HandlerGroup group) : JobHandler(group, 1) {}
  void Run() override;
};
class PostEffectStageFramePart : public FrameHandler {
 public:
  explicit PostEffectStageFramePart(HandlerGroup group) : FrameHandler(group, 1) {}
  void Run() override;
};

inline constexpr uint32_t kPostEffectCount = 9;

class PostEffectStage : public PostEffectStageJobPart, public PostEffectStageFramePart {
 public:
  // ConstructPostEffectStage: the job part with jobGroup, the frame part
  // with frameGroup (both enabled), no effects, quadDepth from the services
  // data, the three handles cleared, then BindPostEffectStageResources.
  PostEffectStage(HandlerGroup frameGroup, HandlerGroup jobGroup);
  // The body of DeletePostEffectStage: ReleasePostEffectList, then the
  // frame part and the job part are unregistered.
  ~PostEffectStage() override;

  EffectBase** effects = nullptr;  // kPostEffectCount entries once built
  uint32_t effectCount = 0;
  uint32_t built = 0;
  float quadDepth;            // the depth of the scaled screen quads drawn with the stage
  HandleRef parameterHandle;  // the copy pass's effect
  HandleRef resourceA;        // the quad's vertex declaration
  HandleRef resourceB;
};
// Constructs a stage in memory of sizeof(PostEffectStage) bytes.
PostEffectStage* ConstructPostEffectStage(void* memory, HandlerGroup frameGroup, HandlerGroup jobGroup);
// For resourceA and then resourceB: the vertex declaration of its element
// array (services_data.h) found in the shader library, refreshed with
// ResolveHandle, and made on the spot when it does not resolve; then the
// parameter found by name in the shader library.
void BindPostEffectStageResources(PostEffectStage* stage);
// Allocates the nine-entry array (kind 2, zero-filled), sets effectCount to
// 9, then constructs the effects in the order 0, 1, 2, 4, 3, 5, 6, 7, 8
// (each allocated with kind 1; a failed allocation leaves its entry null)
// and sets built. Mended: without the array nothing is built (logged).
void BuildPostEffectList(PostEffectStage* stage);
// Deletes every effect (deleting destructor with 1), frees the array and
// clears effects, effectCount and built.
void ReleasePostEffectList(PostEffectStage* stage);
// The job part's run, on a job worker with its render context: nothing
// while the scene effect settings are absent or their stage switch is 0,
// or while the list is not built. Otherwise the capture's one-shot skip
// words are cleared (each run resolves its own frame), the display-mode
// block is kept aside (CopyViewBlock), depth test, stencil and culling are switched off,
// the alpha function set to 5 and its reference to 0; every effect runs in
// list order; when none handled the frame and the device service holds a
// frame source, the two-texture copy pass draws; culling is restored, the
// depth test switched on and the display-mode block put back.
void RunPostEffectStage(PostEffectStage* stage);
// The frame part's run, on the game thread: under the same conditions,
// every effect's update in list order.
void UpdatePostEffectStage(PostEffectStage* stage);
// The deleting destructor: bit 0 of flags frees the stage.
PostEffectStage* DeletePostEffectStage(PostEffectStage* stage, uint32_t flags);

// The animated-phase effect, index 8 of the list: the screen composite
// (ScreenCompositeEffect), whose four phases advance with the frame
// (StepAnimatedPhases, its update) and tint its draw. While one exists the
// engine-wide gAnimatedPhaseEffect names it.
class AnimatedPhaseEffect : public EffectBase {
 public:
  // AnimatedPhaseEffectInit: the effect base, the handle cleared and looked
  // up by name (the services data's parameter name), reserved 0, the four
  // phases at their initial constant, published. The six words the
  // original leaves as the allocation gave them start at 0 here.
  explicit AnimatedPhaseEffect(PostEffectStage* stage);
  // DeleteAnimatedPhaseEffect: clears the engine-wide pointer.
  ~AnimatedPhaseEffect() override;
  // Slot 1, the per-frame update: StepAnimatedPhases.
  void Update() override;
  // Slot 2: the screen composite's draw (DrawScreenCompositeEffect,
  // render/effects/post/screen_rect_effects.h).
  uint32_t Run() override;

  // One step: with r the display timing's rate constant C (frames per
  // second relative to 60), A, B, P and the threshold Q:
  // phase 0 = fmod(phase 0 + A / r, P); phase 3 += A / r; when phase 3 is
  // not below Q: phase 3 -= Q, phase 1 = fmod(phase 1 + A / r, P),
  // phase 2 = fmod(phase 2 + B / r, P).
  virtual void StepAnimatedPhases();

  HandleRef parameterHandle;
  uint32_t unsetWords[6];
  uint32_t reserved;
  float phases[4];
};

extern std::atomic<AnimatedPhaseEffect*> gAnimatedPhaseEffect;
// The threshold Q of the phase steps (engine-wide, starts at the services
// data's initial value).
extern float gAnimatedPhaseThreshold;

// Constructs the effect in memory of sizeof(AnimatedPhaseEffect) bytes.
EffectBase* AnimatedPhaseEffectInit(void* effect, PostEffectStage* stage);
// The deleting destructor: bit 0 of flags frees the effect.
AnimatedPhaseEffect* DeleteAnimatedPhaseEffect(AnimatedPhaseEffect* effect, uint32_t flags);
