// The fade layer of a screen set's companion (`ScreenSetAFadeLayer`): it
// draws one entry of the set's 2D scene at its fade's level across the
// panels, and counts frames once closing has run out its fade. Screen set A
// draws entry 138 of display slot 8; set B gives its own slot and entry.
// The frame part (group 3) runs the close count on the game thread, the job
// part (group 7) draws on a job worker.
#pragma once

#include <cstdint>

#include "screens/float_param.h"
#include "screens/manager/handler_parts.h"

class Object2D;

// The layers' fade is a float parameter array (`FloatParamArray`, count 1
// in group 0): element 0 is the fade level, AreFloatParamsFinished (the
// Parts' `AreFloatParamsArmed`) says when it has run out.
inline constexpr int32_t kLayerFadeCount = 1;
inline constexpr HandlerGroup kLayerFadeGroup = 0;

struct FadeLayerConfig {
  int32_t displaySlot;
  int32_t drawEntry;
};

class ScreenSetAFadeLayer : public ManagerJobPart, public ManagerFramePart {
 public:
  // ConstructScreenSetAFadeLayer (layer, heap category): both handlers, the
  // display slot's two entries, the fade started with the show curve.
  ScreenSetAFadeLayer(int32_t heapCategory, FadeLayerConfig config);
  ~ScreenSetAFadeLayer() override;
  // UpdateScreenSetAFadeLayer: while closing, once the fade ran out, the
  // drawing stops and the close count goes up by one a frame.
  void FrameRun() override;
  // DrawScreenSetAFadeLayer.
  void JobRun() override;

  int32_t heapCategory;
  int32_t closeCount = 0;
  Object2D* display = nullptr;
  void* displayAux = nullptr;
  FloatParamArray fade;
  FadeLayerConfig config;
};

ScreenSetAFadeLayer* ConstructScreenSetAFadeLayer(void* memory, int32_t heapCategory, FadeLayerConfig config);
ScreenSetAFadeLayer* DeleteScreenSetAFadeLayer(ScreenSetAFadeLayer* layer, uint32_t flags);
void UpdateScreenSetAFadeLayer(ScreenSetAFadeLayer* layer);
void DrawScreenSetAFadeLayer(ScreenSetAFadeLayer* layer);
// Closing: closeCount 1 and the hide curve, unless the layer is closing
// already.
void CloseFadeLayer(ScreenSetAFadeLayer* layer);
// The level a fade value draws at: the value as a saturated integer.
int32_t FadeLayerLevel(const FloatParam& fade);
