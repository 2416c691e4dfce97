/*
 * Owns the lifetime, page choice, fading and closing of the companion's layers. Creation publishes
 * the companion through the global, and the free functions reach the layers from there. The
 * information host works in two paths: its frame handler updates the notice and figures, and its
 * job handler draws the finished display object. Closing is gradual: CloseScreenSetACompanion
 * starts it, later frame updates advance a counter, and IsCompanionClosed tells when deletion may
 * follow.
 */
#include "screens/set_a/companion.h"

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "match/state/game_state_singleton.h"
#include "render/context/render_interface.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/set_a/set_a_data.h"
#include "screens/set_common/panel_elements.h"
#include "screens/set_common/screen_set_common_data.h"
#include "ui/draw2d/draw2d_object.h"
#include "ui/draw2d/object2d.h"

namespace sad = set_a_data;
namespace scd = screen_set_common_data;

ScreenSetACompanion* gScreenSetACompanion = nullptr;

ScreenSetAInfoHost::ScreenSetAInfoHost(int32_t heapCategory)
    : ManagerJobPart(HandlerGroup(sad::kInfoHostJobGroup)),
      ManagerFramePart(HandlerGroup(sad::kInfoHostFrameGroup)),
      heapCategory(heapCategory),
      fade(kLayerFadeCount, kLayerFadeGroup) {
  display = GetDisplaySlotObject(gDisplaySlotHub, sad::kDisplaySlot);
  displayAux = gDisplaySlotHub != nullptr ? gDisplaySlotHub->slotTable[sad::kDisplaySlot] : nullptr;
  // The fade starts on the same curve that StartInfoHostShow uses.
  FloatParamInitA(&fade.elements[0]);
  // The pages are allocated from the heap category given to the host, for as long as this scope
  // lasts. Their order fixes the page indices callers pass: 0 is the current state, which
  // HideInfoPage returns to.
  ScopedThreadHeap heap{uint32_t(heapCategory)};
  pages[0] = NewHeapObject<InfoPageCurrent>();
  pages[1] = NewHeapObject<InfoPageIdPair>();
  pages[2] = NewHeapObject<InfoPageItemPair>();
  pages[3] = NewHeapObject<InfoPageItemPairWithValue>();
}

ScreenSetAInfoHost::~ScreenSetAInfoHost() {
  for (InfoPage*& page : pages) {
    DeleteHeapObject(page, 1);
    page = nullptr;
  }
  // Deleted as a registrant at the end, before the companion that holds it:
  // the companion must not keep it (a panel deleted later selects a page).
  if (gScreenSetACompanion != nullptr && gScreenSetACompanion->infoHost == this)
    gScreenSetACompanion->infoHost = nullptr;
}

void ScreenSetAInfoHost::FrameRun() { UpdateInfoHost(this); }
void ScreenSetAInfoHost::JobRun() { DrawScreenSetAInfoHost(this); }

ScreenSetACompanion::ScreenSetACompanion(int32_t heapCategory) : heapCategory(heapCategory) {
  // Set before the layers are made, and the only place that stores the new companion:
  // CreateScreenSetACompanion drops the result of its allocation.
  gScreenSetACompanion = this;
  ScopedThreadHeap heap{uint32_t(heapCategory)};
  fadeLayer = NewHeapObject<ScreenSetAFadeLayer>(heapCategory,
                                                 FadeLayerConfig{sad::kDisplaySlot, sad::kFadeLayerEntry});
  infoHost = NewHeapObject<ScreenSetAInfoHost>(heapCategory);
}

ScreenSetACompanion::~ScreenSetACompanion() {
  DeleteHeapObject(fadeLayer, 1);
  fadeLayer = nullptr;
  // The global still points here, so the host's destructor finds its companion and clears infoHost
  // itself. A host deleted earlier has done the same, so it isn't deleted twice.
  DeleteHeapObject(infoHost, 1);
  infoHost = nullptr;
  if (gScreenSetACompanion == this) gScreenSetACompanion = nullptr;
}

void CreateScreenSetACompanion(int32_t heapCategory) {
  // A second call keeps the existing companion together with its original heap category.
  if (gScreenSetACompanion != nullptr) return;
  ScopedThreadHeap heap{uint32_t(heapCategory)};
  NewHeapObject<ScreenSetACompanion>(heapCategory);
}

void DeleteScreenSetACompanion() {
  if (gScreenSetACompanion != nullptr) DeleteHeapObject(gScreenSetACompanion, 1);
  gScreenSetACompanion = nullptr;
}

ScreenSetAInfoHost* CompanionInfoHost() {
  return gScreenSetACompanion != nullptr ? gScreenSetACompanion->infoHost : nullptr;
}

int32_t IsCompanionClosed() {
  const ScreenSetACompanion* c = gScreenSetACompanion;
  if (c == nullptr) return 1;
  // A layer that could not be made has nothing left to close.
  const bool fadeClosed = c->fadeLayer == nullptr || c->fadeLayer->closeCount >= 4;
  // Closing sets the count to 1 and UpdateInfoHost adds 1 per call once the fade has finished, so
  // the third such call reaches 4 and closes the host.
  const bool hostClosed = c->infoHost == nullptr || c->infoHost->closeCount > 3;
  return fadeClosed && hostClosed ? 1 : 0;
}

void CloseScreenSetACompanion() {
  ScreenSetACompanion* c = gScreenSetACompanion;
  if (c == nullptr) return;
  CloseFadeLayer(c->fadeLayer);
  // The count check keeps a repeated close from restarting the fade and setting the count back to
  // 1.
  if (ScreenSetAInfoHost* h = c->infoHost; h != nullptr && h->closeCount == 0) {
    h->closeCount = 1;
    FloatParamInitB(&h->fade.elements[0]);
    h->open = 0;
  }
}

void StartInfoHostShow(ScreenSetAInfoHost* host) {
  if (host == nullptr) return;
  FloatParamInitA(&host->fade.elements[0]);
  // The cast selects the job handler's switch, which governs JobRun and so the drawing.
  static_cast<JobHandler*>(host)->enabled = 1;
}

void StartInfoHostHide(ScreenSetAInfoHost* host) {
  // The drawing switch stays on so that the fade can be seen to its end. After that the draw
  // function returns early at level 0.
  if (host != nullptr) FloatParamInitB(&host->fade.elements[0]);
}

void ShowInfoPage(ScreenSetAInfoHost* host, int32_t page, const PanelIdRecord* record) {
  // An invalid index leaves the previous page and its record in place.
  if (host == nullptr || page < 0 || page >= sad::kInfoPages) return;
  host->currentPage = page;
  if (InfoPage* p = host->pages[page]) {
    p->TakeRecord(record);
    ResetKeyframeChannel(&p->channels, 0);
  }
  // Clearing this makes DrawInfoStatRows restart the up and down marks the next time the after
  // state shows.
  host->afterShown = 0;
}

// Unlike ShowInfoPage, the page keeps the record it already holds.
void SelectInfoPage(ScreenSetAInfoHost* host, int32_t page) {
  if (host == nullptr || page < 0 || page >= sad::kInfoPages) return;
  host->currentPage = page;
  if (InfoPage* p = host->pages[page]) ResetKeyframeChannel(&p->channels, 0);
  host->afterShown = 0;
}

void RefreshInfoPage(ScreenSetAInfoHost* host) {
  if (host == nullptr) return;
  if (host->currentPage >= 0 && host->currentPage < sad::kInfoPages) {
    if (InfoPage* p = host->pages[host->currentPage]) ResetKeyframeChannel(&p->channels, 0);
  }
  host->afterShown = 0;
}

void HideInfoPage(ScreenSetAInfoHost* host, int32_t) { SelectInfoPage(host, 0); }

void UpdateInfoHost(ScreenSetAInfoHost* h) {
  if (h == nullptr) return;
  if (h->closeCount > 0) {
    if (AreFloatParamsFinished(&h->fade) != 0) {
      h->closeCount += 1;
      // Only drawing is switched off: the frame update has to go on, because it raises the count
      // that IsCompanionClosed waits for.
      static_cast<JobHandler*>(h)->enabled = 0;
    }
    // While closing, notice and figures are not updated, so the last ones shown fade out
    // unchanged.
    return;
  }
  const int32_t notice = GetCurrentStateModule() == nullptr && h->open != 0 ? 1 : 0;
  panel_elements::SetHidden(h->display, sad::kNoticeElement, notice == 0 ? 1 : 0);
  // The animation restarts only when the notice goes from hidden to shown. Restarting it each
  // frame would hold it at its start.
  if (h->noticeShown == 0 && notice == 1) panel_elements::RestartAnimation(h->display, sad::kNoticeElement);
  h->noticeShown = notice;
  DrawInfoSummary(h);
  DrawInfoStatRows(h);
}

void DrawScreenSetAInfoHost(ScreenSetAInfoHost* h) {
  if (h == nullptr) return;
  const int32_t level = FadeLayerLevel(h->fade.elements[0]);
  if (level == 0) return;
  ScopedDepthOff depthOff;
  if (h->display != nullptr && h->display->builtFlag != 0) {
    float c[3];
    panel_elements::RecordColour(h->modal != 0 ? sad::kColourDim : sad::kColourNormal, scd::kTintScale, c);
    // The colour of the record in tint units; the level (0 or 1) is the alpha.
    const float colour[4] = {c[0], c[1], c[2], float(level)};
    panel_elements::SetEntryColour(h->display, sad::kInfoHostEntry, colour);
    Draw2DObject(h->display, sad::kInfoHostEntry, 1, 0);
  }
}
