/*
 * Switches the record screen's 2D object between banner elements and draws two of its nodes from a
 * frame job. Setting a mode hides the elements, rewinds and shows the mode's own, and may restart
 * the fade. The job's draw then turns the fade's current value into the first node's alpha, while
 * the done query combines the same fade with the element's animation.
 */
#include "screens/record_screen/record_banner.h"

#include <new>

#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/records/player_record_data.h"
#include "render/context/render_interface.h"
#include "render/views/draw_manager.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/object_element_writes.h"
#include "ui/ag2d/ag2d_instance.h"
#include "ui/draw2d/draw2d_object.h"
#include "ui/object2d/object2d_services.h"

const int32_t BannerElementTable[3] = {record_data::kBannerElements[0], record_data::kBannerElements[1],
                                       record_data::kBannerElements[2]};

// Registered and enabled: the banner draws on every frame its job group
// runs, whatever its mode (nothing else turns it on).
RecordBanner::RecordBanner(Object2D* layer) : JobHandler(kRecordBannerJobGroup, 1, 1), layer(layer) {}

void RecordBanner::Run() { DrawRecordBanner(this); }

RecordBanner* ConstructRecordBanner(void* memory, Object2D* layer) {
  return memory != nullptr ? new (memory) RecordBanner(layer) : nullptr;
}

// Without bit 0 just the destructor runs: the memory stays with the caller, who gets its address
// back.
RecordBanner* DeleteRecordBanner(RecordBanner* banner, uint32_t flags) {
  if (banner == nullptr) return nullptr;
  if ((flags & 1) != 0) return DeleteHeapObject(banner, 1);
  banner->~RecordBanner();
  return banner;
}

void SetRecordBannerMode(RecordBanner* banner, int32_t mode) {
  if (banner == nullptr) return;
  if (mode < 0 || mode >= kRecordBannerNoMode) {
    EngineLog().warn("record banner: mode {} ignored", mode);
    return;
  }
  // Hiding comes first: in the other order, an element that is both listed here and chosen by the
  // mode would end up hidden.
  for (int32_t element : kBannerHiddenElements) SetObjectElementHidden(banner->layer, element, 1);
  const int32_t element = BannerElementTable[mode];
  if (element >= 0) {
    if (Ag2dInstance* instance = LookupKeyedRecord(banner->layer, element)) Ag2dResetInstance(instance);
    SetObjectElementHidden(banner->layer, element, 0);
  }
  // Mode 2 matches neither line, so the fade keeps its value and its finished flag, and a fade
  // that had already ended is not waited for again.
  if (mode == 0) FloatParamInitA(&banner->fade);
  if (mode == 1) FloatParamInitB(&banner->fade);
  banner->mode = mode;
}

int32_t IsRecordBannerDone(RecordBanner* banner) {
  if (banner == nullptr || banner->mode < 0 || banner->mode >= kRecordBannerNoMode) return 0;
  const int32_t element = BannerElementTable[banner->mode];
  if (element < 0) return 0;
  Ag2dInstance* instance = LookupKeyedRecord(banner->layer, element);
  // An element whose animation the layer does not hold has nothing to play:
  // only the fade is waited for (the missing animation named once).
  if (instance == nullptr) {
    if (banner->missingNamed == 0)
      EngineLog().info(LOGLINE_RECORD_SCREEN_BANNER_ELEMENT " {} has no animation; not waited for", element);
    // A mode change does not clear this, so a banner logs one message even if a second mode's
    // animation is missing too.
    banner->missingNamed = 1;
    return banner->fade.finished != 0 ? 1 : 0;
  }
  return instance->finished != 0 && banner->fade.finished != 0 ? 1 : 0;
}

void DrawRecordBanner(RecordBanner* banner) {
  if (banner == nullptr) return;
  // Display slot 1 holds the screens' 2D object: no banner without it.
  DisplaySlotHub* hub = gDisplaySlotHub;
  if (hub == nullptr || hub->slotObject[1] == nullptr || banner->layer == nullptr ||
      gDrawManager == nullptr) {
    return;
  }
  ScopedDepthOff depthOff;
  const float a = record_data::kRecordColourScale * banner->fade.Current();
  Object2D* layer = banner->layer;
  // At or below the threshold the faded node is skipped and keeps its last alpha; the node after
  // it is drawn whatever the fade.
  if (a > record_data::kRecordDrawThreshold) {
    if (layer->nodeTable != nullptr && kBannerFadeNode < layer->nodeCount) {
      layer->nodeTable[kBannerFadeNode].colourFactors[3] = a;
    }
    Draw2DObject(layer, kBannerFadeNode, 1, 0);
  }
  Draw2DObject(layer, kBannerNode, 1, 0);
}
