/*
 * Holds the state that set B's panels share and ties it to the 2D scene. The constructor publishes
 * the controller in its global, points the shared flow words at its own members, clears its tables
 * and binds each picture by a generated name. The destructor withdraws those pointers and the glow
 * binding. The static accessors go through the global, so they can be called without a controller.
 */
#include "screens/set_b/scene/screen_set_b_controller.h"

#include <cstdio>
#include <cstring>

#include "engine/core/heap_object.h"
#include "render/views/screen_view.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/set_common/kind_word_table.h"
#include "screens/set_common/player_data_flow.h"
#include "screens/set_common/scene_glow_binding.h"
#include "screens/set_common/screen_set_common_data.h"
#include "ui/scene2d/scene2d_resource.h"

namespace sbd = set_b_data;
namespace scd = screen_set_common_data;

ScreenSetBController* gScreenSetBController = nullptr;

namespace {

// The picture names: "SSB_CTX<n>" for the contexts, "SSB_ITEM<slot>_<v>",
// "SSB_ITEM8", "SSB_ITEM9", "SSB_ITEM10A", "SSB_ITEM10B", "SSB_EXTRA<n>".
struct PictureNames {
  char names[sbd::kPictureCount][sbd::kPictureNameBytes] = {};
  PictureNames() {
    const int32_t b = sbd::kPictureNameBytes;
    // Indices 0 to 7 are the contexts and 8 to 42 the items, five per slot: s = 2 and v = 3 gives
    // 8 + 10 + 3 = 21, named "SSB_ITEM3_3".
    for (int32_t s = 0; s < 8; ++s) std::snprintf(names[s], b, "SSB_CTX%c", char('1' + s));
    for (int32_t s = 0; s < 7; ++s)
      for (int32_t v = 0; v < 5; ++v)
        std::snprintf(names[8 + 5 * s + v], b, "SSB_ITEM%c_%c", char('1' + s), char('0' + v));
    std::snprintf(names[43], b, "SSB_ITEM8");
    std::snprintf(names[44], b, "SSB_ITEM9");
    std::snprintf(names[45], b, "SSB_ITEM10A");
    std::snprintf(names[46], b, "SSB_ITEM10B");
    // Fills indices 47 to 51, so kPictureCount has to be at least 52.
    for (int32_t n = 0; n < 5; ++n) std::snprintf(names[47 + n], b, "SSB_EXTRA%c", char('0' + n));
  }
};
// Built once on the first call; the name pointers handed out stay valid when a controller is
// deleted.
const PictureNames& SetBPictureNames() {
  static const PictureNames names;
  return names;
}

Scene2DResource* SetBScene() {
  return gDisplaySlotHub != nullptr ? gDisplaySlotHub->slotTable[sbd::kDisplaySlot] : nullptr;
}

// The block of handles the scene's glow binding resolves, the
// controller's while it exists (one exists at a time). Kept outside the
// controller, whose pictures end it.
HandleRef gGlowHandles[kSceneGlowHandles] = {};

}  // namespace

const char* ControllerPictureName(int32_t n) {
  return n >= 0 && n < sbd::kPictureCount ? SetBPictureNames().names[n] : "";
}

ScreenSetBController::ScreenSetBController() {
  gScreenSetBController = this;
  // The player-data flows of the set's panels read and write the player
  // words here (the same places as set A's controller's first three).
  gScreenSetFlowWords = ScreenSetFlowWords{};
  // These are addresses of members, so the controller must not move while they are published, and
  // the destructor has to withdraw them.
  gScreenSetFlowWords.auxPlayerWord = &wordA;
  gScreenSetFlowWords.playerIndex = &playerIndex;
  gScreenSetFlowWords.nameIndex = &wordC;
  gScreenSetFlowWords.profileChanged = &profileChanged;
  std::memset(recordArea.data(), 0, PlayerRecordLayout::kSize);
  ResetControllerKindTable(this);
  Scene2DResource* resource = SetBScene();
  for (int32_t k = 0; k < sbd::kPictureCount; ++k) {
    // A new empty pair each round keeps the previous picture's handle from carrying over.
    HandleRef pair{0, nullptr};
    FindScene2DResource(&pair, resource, ControllerPictureName(k));
    ScreenViewSetup(&pictures[k], pair);
  }
  GiveSceneGlowBinding(resource, gGlowHandles, scd::kGlowEntryName, scd::kGlowPictureNames);
}

ScreenSetBController::~ScreenSetBController() {
  // Cleared just when it still names this controller, so deleting an older one leaves its
  // successor's global alone.
  if (gScreenSetBController == this) gScreenSetBController = nullptr;
  TakeSceneGlowBinding(SetBScene(), gGlowHandles);
  // The same test for the flow words: they are reset while they point into this object, which
  // would otherwise leave them dangling.
  if (gScreenSetFlowWords.playerIndex == &playerIndex) gScreenSetFlowWords = ScreenSetFlowWords{};
}

// The constructor already sets the global; the assignment also makes it null when the allocation
// fails.
void CreateScreenSetBController() { gScreenSetBController = NewHeapObject<ScreenSetBController>(); }

ScreenSetBController* ScreenSetBControllerDelete(ScreenSetBController* c, uint32_t flags) {
  return DeleteHeapObject(c, flags);
}

// The constructor depends on this call, since kindTable has no initial values of its own.
void ResetControllerKindTable(ScreenSetBController* c) {
  if (c != nullptr) ResetKindWordTable(c->kindTable, sbd::kKindResetColumnA, sbd::kKindResetColumnB);
}

// A result of 0 can mean a stored 0 or no controller; the setters drop their value without one.
int32_t ScreenSetBController::ControllerWordA() {
  return gScreenSetBController != nullptr ? gScreenSetBController->wordA : 0;
}
void ScreenSetBController::SetControllerWordA(int32_t v) {
  if (gScreenSetBController != nullptr) gScreenSetBController->wordA = v;
}
int32_t ScreenSetBController::ControllerPlayerIndex() {
  return gScreenSetBController != nullptr ? gScreenSetBController->playerIndex : 0;
}
// Writes the same word that the flow words' playerIndex points at, so the player-data flows see
// the change at once.
void ScreenSetBController::SetControllerPlayerIndex(int32_t v) {
  if (gScreenSetBController != nullptr) gScreenSetBController->playerIndex = v;
}
int32_t ScreenSetBController::ControllerWordC() {
  return gScreenSetBController != nullptr ? gScreenSetBController->wordC : 0;
}
void ScreenSetBController::SetControllerWordC(int32_t v) {
  if (gScreenSetBController != nullptr) gScreenSetBController->wordC = v;
}
// This is changedFlag, separate from the profileChanged word that the flows reach by pointer.
int32_t ScreenSetBController::ControllerChanged() {
  return gScreenSetBController != nullptr ? gScreenSetBController->changedFlag : 0;
}
void ScreenSetBController::SetControllerChanged(int32_t v) {
  if (gScreenSetBController != nullptr) gScreenSetBController->changedFlag = v;
}
