/*
 * Fades one 2D scene entry in and out, with the work split between a frame handler and a draw job.
 * `closeCount` links the two: 0 while the layer is shown, 1 once CloseFadeLayer has started the
 * hide curve, and 2 or more after that curve has ended and the draw job has been switched off.
 */
#include "screens/set_common/fade_layer.h"

#include "engine/core/heap_object.h"
#include "engine/math/saturating_truncate.h"
#include "render/context/render_interface.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/set_common/panel_elements.h"
#include "screens/set_common/screen_set_common_data.h"
#include "ui/draw2d/draw2d_object.h"

namespace scd = screen_set_common_data;

int32_t FadeLayerLevel(const FloatParam& fade) { return TruncateSaturating(fade.Current()); }

ScreenSetAFadeLayer::ScreenSetAFadeLayer(int32_t heapCategory, FadeLayerConfig config)
    : ManagerJobPart(HandlerGroup(scd::kFadeLayerJobGroup)),
      ManagerFramePart(HandlerGroup(scd::kFadeLayerFrameGroup)),
      heapCategory(heapCategory),
      fade(kLayerFadeCount, kLayerFadeGroup),
      config(config) {
  display = GetDisplaySlotObject(gDisplaySlotHub, config.displaySlot);
  // The slot number comes from the caller's config, so it is checked against the table before it
  // is used as an index.
  displayAux = gDisplaySlotHub != nullptr && config.displaySlot >= 0 && config.displaySlot < kDisplaySlotCount
                   ? gDisplaySlotHub->slotTable[config.displaySlot]
                   : nullptr;
  FloatParamInitA(&fade.elements[0]);
}

ScreenSetAFadeLayer::~ScreenSetAFadeLayer() = default;

void ScreenSetAFadeLayer::FrameRun() { UpdateScreenSetAFadeLayer(this); }
void ScreenSetAFadeLayer::JobRun() { DrawScreenSetAFadeLayer(this); }

ScreenSetAFadeLayer* ConstructScreenSetAFadeLayer(void* memory, int32_t heapCategory,
                                                  FadeLayerConfig config) {
  return memory != nullptr ? new (memory) ScreenSetAFadeLayer(heapCategory, config) : nullptr;
}

ScreenSetAFadeLayer* DeleteScreenSetAFadeLayer(ScreenSetAFadeLayer* layer, uint32_t flags) {
  return DeleteHeapObject(layer, flags);
}

void UpdateScreenSetAFadeLayer(ScreenSetAFadeLayer* layer) {
  if (layer == nullptr) return;
  // The count is tested first because the show curve finishes too, and that must not stop the
  // drawing.
  if (layer->closeCount > 0 && AreFloatParamsFinished(&layer->fade) != 0) {
    // The class has two handler bases, and the cast picks the draw job's switch. The frame part
    // stays enabled and goes on counting: 2, 3, 4.
    static_cast<JobHandler*>(layer)->enabled = 0;
    layer->closeCount += 1;
  }
}

void CloseFadeLayer(ScreenSetAFadeLayer* layer) {
  // A second call would start the hide curve again in the middle of the fade.
  if (layer == nullptr || layer->closeCount != 0) return;
  layer->closeCount = 1;
  FloatParamInitB(&layer->fade.elements[0]);
}

void DrawScreenSetAFadeLayer(ScreenSetAFadeLayer* layer) {
  if (layer == nullptr) return;
  const int32_t level = FadeLayerLevel(layer->fade.elements[0]);
  // The level is truncated, so a fade value of 0.9 already draws nothing.
  if (level == 0) return;
  ScopedDepthOff depthOff;
  if (layer->display != nullptr && layer->display->builtFlag != 0) {
    panel_elements::SetEntryLevel(layer->display, layer->config.drawEntry,
                                  float(level) * scd::kFadeLayerAlphaScale);
    Draw2DObject(layer->display, layer->config.drawEntry, 1, 0);
  }
}
