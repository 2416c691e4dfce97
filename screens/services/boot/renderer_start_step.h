// The start-up step that brings up the renderer (`RendererStartStep`): it
// waits for the boot loader to have read the boot file, then in one update
// hands the boot file to the renderer, marks the renderer as started, makes
// the paired handler host, writes the start-up shader constant and lets the
// update dispatcher's job groups run; on the third update after that it
// ends with the first outcome. A step of the boot's table.
#pragma once

#include <atomic>
#include <cstdint>

#include "screens/float_param.h"

inline constexpr HandlerGroup kRendererStartStepGroup = 0;

class RendererStartStep final : public StateObject {
 public:
  // Stage 1: waiting for the boot file.
  RendererStartStep();
  ~RendererStartStep() override = default;
  void OnIdleState() override;  // RendererStartUpdate

  // Waiting for the boot file, the two frames after the start-up work, then
  // finished (the step closes).
  enum : int32_t { kFinished = 0, kAwaitBootFile = 1, kFirstFrameAfter = 2, kSecondFrameAfter = 3 };
  int32_t stage = kAwaitBootFile;
};

// 1 once a renderer start step has done its start-up work (the renderer's
// start-up ready word); the service start step waits for it.
extern std::atomic<uint32_t> RendererStartupReady;

// The step-table creator: the step on the last heap, the caller's heap
// restored; null when the allocation fails.
RendererStartStep* CreateRendererStartStep();
void RendererStartUpdate(RendererStartStep* step);
