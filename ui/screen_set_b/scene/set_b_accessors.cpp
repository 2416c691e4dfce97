/*
 * Shows or hides fixed groups of records in the set's 2D scene. The scene is looked up in the
 * display slot hub on every call, and without one the records are left alone.
 */
#include "ui/screen_set_b/scene/set_b_accessors.h"

#include "flow/manager/display_slot_hub.h"
#include "ui/screen_set_b/scene/screen_set_b_overlay_root.h"
#include "ui/screen_set_b/set_b_data.h"
#include "ui/screen_set_common/panel_elements.h"

namespace sbd = set_b_data;

void SetSceneOverlayShown(int32_t show) {
  ScreenSetBOverlayRoot* root = gScreenSetBOverlayRoot;
  if (root == nullptr) return;
  // Written before the scene is looked up, so the holder has the new value even while the slot is
  // empty.
  if (root->paramHolder != nullptr) root->paramHolder->shown = show;
  Object2D* scene = GetIndexedEntry13(gDisplaySlotHub, sbd::kDisplaySlot);
  if (scene == nullptr) return;
  for (int32_t r = sbd::kOverlayShownFirst; r <= sbd::kOverlayShownLast; ++r)
    panel_elements::SetHidden(scene, r, show == 0 ? 1 : 0);
}

void SetSceneInfoShown(int32_t show) {
  Object2D* scene = GetIndexedEntry13(gDisplaySlotHub, sbd::kDisplaySlot);
  if (scene == nullptr) return;
  panel_elements::SetHidden(scene, sbd::kInfoRecordA, show == 0 ? 1 : 0);
  panel_elements::SetHidden(scene, sbd::kInfoRecordB, show == 0 ? 1 : 0);
}
