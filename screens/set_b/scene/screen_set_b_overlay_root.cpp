/*
 * Owns the two layers above set B's scene and runs the parameter holder through showing and
 * finishing. While showing, the holder's frame step refreshes the current entry's figures and its
 * draw tints one element by the fade level. OverlayRootFinish starts both layers' closing, their
 * stages then count up, and OverlayRootIdle reports when both have run out, after which the root
 * can be deleted. The global root is the way in for these calls, and they accept its absence.
 */
#include "screens/set_b/scene/screen_set_b_overlay_root.h"

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/math/saturating_truncate.h"
#include "match/state/game_state_singleton.h"
#include "render/context/render_interface.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/set_b/scene/holder_display.h"
#include "screens/set_b/scene/holder_entries.h"
#include "screens/set_b/scene/set_b_accessors.h"
#include "screens/set_common/panel_elements.h"
#include "screens/set_common/screen_set_common_data.h"
#include "ui/draw2d/draw2d_object.h"
#include "ui/draw2d/object2d.h"

namespace sbd = set_b_data;
namespace scd = screen_set_common_data;

ScreenSetBOverlayRoot* gScreenSetBOverlayRoot = nullptr;

namespace {

// The stage at which a layer has run out (a missing layer has).
int32_t FadeLayerStage(const ScreenSetAFadeLayer* layer) {
  // Counting a missing layer as finished keeps a failed allocation from holding up OverlayRootIdle
  // forever.
  return layer != nullptr ? layer->closeCount : sbd::kOverlayFinished;
}
int32_t HolderStage(const ScreenSetBParamHolder* holder) {
  return holder != nullptr ? holder->stage : sbd::kOverlayFinished;
}

}  // namespace

ParamHolderEntry::ParamHolderEntry() = default;
ParamHolderEntry::~ParamHolderEntry() = default;
void ParamHolderEntry::Select(int32_t) {}
int32_t ParamHolderEntry::Check(int32_t, int32_t) { return 0; }
void ParamHolderEntry::Prepare() {}
// 1 means no comparison; the refreshes compare on 0.
int32_t ParamHolderEntry::CompareMode() { return 1; }
// None of the six entry classes overrides this, so their values are drawn at full opacity.
float ParamHolderEntry::Opacity() { return scd::kFadeFull; }
void ParamHolderEntry::FillFigures(void*, void*, int32_t) {}

ScreenSetBParamHolder::ScreenSetBParamHolder(int32_t heapIndex)
    : ManagerJobPart(HandlerGroup(sbd::kHolderJobGroup)),
      ManagerFramePart(HandlerGroup(sbd::kHolderFrameGroup)),
      heapIndex(heapIndex),
      floatParams(kLayerFadeCount, kLayerFadeGroup) {
  displayObject = GetDisplaySlotObject(gDisplaySlotHub, sbd::kDisplaySlot);
  displayObjectB = gDisplaySlotHub != nullptr ? gDisplaySlotHub->slotTable[sbd::kDisplaySlot] : nullptr;
  FloatParamInitA(&floatParams.elements[0]);
  // Makes the given heap current for the entries below, until the constructor returns.
  ScopedThreadHeap heap{uint32_t(heapIndex)};
  for (int32_t k = 0; k < sbd::kHolderEntries; ++k) entries[k] = NewHolderEntry(k);
}

// Each pointer is cleared after its delete, so the array never keeps a deleted entry once the loop
// has moved on.
ScreenSetBParamHolder::~ScreenSetBParamHolder() {
  for (ParamHolderEntry*& entry : entries) {
    DeleteHeapObject(entry, 1);
    entry = nullptr;
  }
}

void ScreenSetBParamHolder::FrameRun() { ParamHolderFrameStep(this); }
void ScreenSetBParamHolder::JobRun() { ParamHolderDraw(this); }

void ParamHolderFrameStep(ScreenSetBParamHolder* h) {
  if (h == nullptr) return;
  if (h->stage <= ScreenSetBParamHolder::kShowing) {
    // Record 16 is shown while comparing is on but there is no state module. Its animation
    // restarts only when that condition begins, which highlightState tracks from frame to frame.
    const int32_t active = GetCurrentStateModule() == nullptr && h->comparing != 0 ? 1 : 0;
    panel_elements::SetHidden(h->displayObject, 16, uint32_t(1 - active));
    if (active == 1 && h->highlightState == 0) panel_elements::RestartAnimation(h->displayObject, 16);
    h->highlightState = active;
    if (h->shown != 0) {
      ParamHolderEntry* e = h->currentEntry >= 0 && h->currentEntry < sbd::kHolderEntries
                                ? h->entries[h->currentEntry]
                                : nullptr;
      // This order is needed: the statistics refresh prepares the entry, and the comparison
      // refresh then reads the prepared answer.
      RefreshItemStatistics(h, e != nullptr ? e->Opacity() : 1.0f);
      RefreshEntryComparison(h);
    }
    return;
  }
  // Past kShowing, each frame with the fade armed adds one stage, so from kFinishing (1) it takes
  // three such frames to reach 4.
  if (AreFloatParamsArmed(&h->floatParams) != 0) {
    // The cast picks the job handler's flag: drawing stops, while the frame side has to keep
    // running to count the stage up.
    static_cast<JobHandler*>(h)->enabled = 0;
    h->stage += 1;
  }
}

void ParamHolderDraw(ScreenSetBParamHolder* h) {
  if (h == nullptr) return;
  // A fully faded layer returns before the depth state is touched.
  const int32_t level = FadeLayerLevel(h->floatParams.elements[0]);
  if (level == 0) return;
  ScopedDepthOff depthOff;
  if (h->displayObject == nullptr || h->displayObject->builtFlag == 0) return;
  float tint[3];
  panel_elements::RecordColour(h->tint != 0 ? sbd::kHolderTintRecord : sbd::kHolderPlainRecord,
                               scd::kTintScale, tint);
  // The colour comes from one of two records, chosen by the tint word; the fade level scales just
  // the alpha.
  const float colour[4] = {tint[0], tint[1], tint[2], float(level) * scd::kFadeLayerAlphaScale};
  panel_elements::SetEntryColour(h->displayObject, sbd::kHolderElement, colour);
  Draw2DObject(h->displayObject, sbd::kHolderElement, 1, 0);
}

ScreenSetBOverlayRoot::ScreenSetBOverlayRoot(int32_t heapIndex) : heapIndex(heapIndex) {
  // Set before the layers are made, so code that runs during their construction already finds the
  // root, though its layer pointers may still be null.
  gScreenSetBOverlayRoot = this;
  ScopedThreadHeap heap{uint32_t(heapIndex)};
  // A failed allocation leaves the pointer null, which the other functions here treat as a layer
  // that has run out.
  fadeLayer = NewHeapObject<ScreenSetAFadeLayer>(heapIndex, kSetBFadeLayerConfig);
  paramHolder = NewHeapObject<ScreenSetBParamHolder>(heapIndex);
  SetSceneOverlayShown(1);
  if (Object2D* scene = GetDisplaySlotObject(gDisplaySlotHub, sbd::kDisplaySlot)) {
    // Both ends of the range are included.
    for (int32_t r = sbd::kOverlayShownFirst; r <= sbd::kOverlayShownLast; ++r)
      panel_elements::SetHidden(scene, r, 0);
    panel_elements::SetHidden(scene, sbd::kOverlayHiddenRecord, 1);
  }
}

ScreenSetBOverlayRoot::~ScreenSetBOverlayRoot() {
  DeleteHeapObject(fadeLayer, 1);
  fadeLayer = nullptr;
  DeleteHeapObject(paramHolder, 1);
  paramHolder = nullptr;
  // The global still names this root while the layers are deleted, and is left alone if it names
  // another one.
  if (gScreenSetBOverlayRoot == this) gScreenSetBOverlayRoot = nullptr;
}

void CreateScreenSetBOverlayRoot(int32_t heapIndex) {
  if (gScreenSetBOverlayRoot != nullptr) return;
  ScopedThreadHeap heap{uint32_t(heapIndex)};
  // The block is allocated by hand so that the constructor runs only when there is memory;
  // otherwise the global is null.
  void* memory = AllocHeapBlock(uint32_t(sizeof(ScreenSetBOverlayRoot)), kAllocObject);
  gScreenSetBOverlayRoot = memory != nullptr ? new (memory) ScreenSetBOverlayRoot(heapIndex) : nullptr;
}

void OverlayRootFinish() {
  ScreenSetBOverlayRoot* root = gScreenSetBOverlayRoot;
  if (root == nullptr) return;
  // The layers' stage 0 starts the finish; a missing layer is skipped.
  CloseFadeLayer(root->fadeLayer);
  if (ScreenSetBParamHolder* h = root->paramHolder) {
    // Just a showing holder starts its closing fade, so a second call neither restarts the fade
    // nor sets the stage back.
    if (h->stage == ScreenSetBParamHolder::kShowing) {
      h->stage = ScreenSetBParamHolder::kFinishing;
      FloatParamInitB(&h->floatParams.elements[0]);
    }
    h->comparing = 0;
  }
}

// Tests with >= because a holder's stage can go on counting past the finished value. Stages 4 and
// 3 give 0; 4 and 5 give 1.
int32_t OverlayRootIdle() {
  const ScreenSetBOverlayRoot* root = gScreenSetBOverlayRoot;
  if (root == nullptr) return 1;
  return FadeLayerStage(root->fadeLayer) >= sbd::kOverlayFinished &&
                 HolderStage(root->paramHolder) >= sbd::kOverlayFinished
             ? 1
             : 0;
}

void DeleteOverlayRoot() {
  DeleteHeapObject(gScreenSetBOverlayRoot, 1);
  gScreenSetBOverlayRoot = nullptr;
}

// Null also when the root exists but its holder could not be allocated, so callers have to test
// the result.
ScreenSetBParamHolder* GetScreenSetBParamHolder() {
  return gScreenSetBOverlayRoot != nullptr ? gScreenSetBOverlayRoot->paramHolder : nullptr;
}
