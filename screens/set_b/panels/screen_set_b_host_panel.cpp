/*
 * Runs the chain of panels behind one host: a table maps panel kinds to maker functions,
 * BuildPanel turns a descriptor into the host's child or interlude, and HostPanelStep moves on
 * when the current one has finished. The host owns at most one of the two in normal running; a
 * finished object is read, deleted and cleared before its successor is built. A child picks its
 * successor through its hand-over descriptor, an interlude through its outcome code. When nothing
 * could be built, both pointers stay null, and that is how the host recognises the end of the
 * chain.
 */
#include "screens/set_b/panels/screen_set_b_host_panel.h"

#include "engine/core/frame_note.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "match/state/game_state_singleton.h"
#include "match/state/state_director.h"
#include "screens/manager/states/player_record_chooser.h"
#include "screens/set_b/catalogue/screen_set_b_catalogue.h"
#include "screens/set_b/panels/catalogue_gallery_panel.h"
#include "screens/set_b/panels/catalogue_list_panel.h"
#include "screens/set_b/panels/catalogue_shop_panel.h"
#include "screens/set_b/panels/entry_menu_panel.h"
#include "screens/set_b/panels/item_set_shop_panel.h"
#include "screens/set_b/panels/menu_hub_panel.h"
#include "screens/set_b/panels/motion_preview_panel.h"
#include "screens/set_b/panels/owned_item_list_panel.h"
#include "screens/set_b/panels/paged_menu_panel.h"
#include "screens/set_b/panels/registry_list_panel.h"
#include "screens/set_b/panels/shop_list_panel.h"
#include "screens/set_b/scene/screen_set_b_controller.h"
#include "screens/set_b/scene/screen_set_b_overlay_root.h"

namespace sbd = set_b_data;

// A kind that the table object below does not fill keeps its null maker, and MakeKind then builds
// nothing for it.
SetBPanelMaker gSetBPanelMakers[sbd::kPanelKinds] = {};

namespace {

// The panel classes there are so far, by kind (written once before main:
// the table above is zero first, this object follows it in this file).
struct SetBPanelMakerTable {
  SetBPanelMakerTable() {
    gSetBPanelMakers[sbd::kEntryPanelKind] = &MakeEntryMenu;
    gSetBPanelMakers[sbd::kShopMenuKind] = &MakeShopCategoryMenu;
    gSetBPanelMakers[sbd::kOwnedMenuKind] = &MakeOwnedCategoryMenu;
    gSetBPanelMakers[sbd::kRegistryListKind] = &MakeRegistryList;
    gSetBPanelMakers[sbd::kMenuHubKind] = &MakeMenuHub;
    for (int32_t k = sbd::kPairedShopFirstKind; k <= sbd::kPairedShopLastKind; ++k)
      gSetBPanelMakers[k] = &MakePairedItemShopPanel;
    for (int32_t k = sbd::kItemShopFirstKind; k <= sbd::kItemShopLastKind; ++k)
      gSetBPanelMakers[k] = &MakeItemShopPanel;
    for (int32_t k = sbd::kCatalogueShopFirstKind; k <= sbd::kCatalogueShopLastKind; ++k)
      gSetBPanelMakers[k] = &MakeCatalogueShopPanel;
    gSetBPanelMakers[sbd::kItemSetShopKind] = &MakeItemSetShopPanel;
    gSetBPanelMakers[sbd::kGalleryKind] = &MakeCatalogueGallery;
    gSetBPanelMakers[sbd::kMotionPreviewKind] = &MakeMotionPreview;
    for (int32_t k = sbd::kCatalogueListLow.firstKind; k <= sbd::kCatalogueListLow.lastKind; ++k)
      gSetBPanelMakers[k] = &MakeCatalogueListPanelLow;
    for (int32_t k = sbd::kCatalogueListHigh.firstKind; k <= sbd::kCatalogueListHigh.lastKind; ++k)
      gSetBPanelMakers[k] = &MakeCatalogueListPanelHigh;
    for (int32_t k = sbd::kItemSellFirstKind; k <= sbd::kItemSellLastKind; ++k)
      gSetBPanelMakers[k] = &MakeItemSellPanel;
    for (int32_t k = sbd::kItemPickFirstKind; k <= sbd::kItemPickLastKind; ++k)
      gSetBPanelMakers[k] = &MakeItemPickPanel;
  }
};
const SetBPanelMakerTable kSetBPanelMakerTable;

}  // namespace

namespace {

// With no game root the word is -1; it goes into paramArgB of the descriptors the host makes
// itself.
int32_t GameRootWord() { return gGameRoot != nullptr ? int32_t(gGameRoot->head.words[0]) : -1; }

// The range test has to come before the table access, because a descriptor may carry kind -1 for
// "no panel".
ScreenSetBPanel* MakeKind(int32_t kind, const PanelDesc* desc) {
  if (kind < 0 || kind >= sbd::kPanelKinds) return nullptr;
  const SetBPanelMaker make = gSetBPanelMakers[kind];
  return make != nullptr ? make(desc) : nullptr;
}

}  // namespace

// The codes must stay within 4..7, because HostPanelStep subtracts 4 and indexes
// kInterludeReturnKinds with the rest: kind 16 gives 6, so entry 2 is read on the way back.
int32_t InterludeReturnCode(int32_t askingKind) {
  switch (askingKind) {
    case 16:
      return 6;
    case 27:
      return 7;
    case 2:
      return 5;
    default:
      return 4;
  }
}

void BuildPanel(ScreenSetBHostPanel* owner, const PanelDesc* ownerDesc, const PanelDesc* childDesc) {
  if (owner == nullptr || ownerDesc == nullptr || childDesc == nullptr) return;
  // The makers take no heap argument, so the heap made current here decides where the child is
  // placed. It stays current until the function returns.
  ScopedThreadHeap heap{uint32_t(ownerDesc->heapIndex)};
  const int32_t kind = childDesc->kind;
  // The unsigned compare rejects both ends at once: kind -1 turns into 4294967295 and fails like
  // any kind past the table.
  if (uint32_t(kind) > uint32_t(sbd::kPanelKinds - 1)) return;
  // These two kinds get the catalogue before their maker runs; the host's destructor deletes it.
  if (kind == sbd::kMenuHubKind || kind == sbd::kGalleryKind) EnsureCatalogue();
  if (kind == sbd::kInterludeKind) {
    owner->interlude =
        NewHeapObject<PlayerRecordChooser>(childDesc->heapIndex, InterludeReturnCode(ownerDesc->kind),
                                           ScreenSetBController::ControllerPlayerIndex());
    // HostPanelStep runs FloatParamInitA on this same element once the interlude has ended, so the
    // two calls belong together.
    if (ScreenSetBParamHolder* h = GetScreenSetBParamHolder()) FloatParamInitB(&h->floatParams.elements[0]);
    SetActorWordAAndNotifyDirector(GetCurrentStateDirector(), 0);
    ResetControllerKindTable(gScreenSetBController);
    return;
  }
  // The old pointer is overwritten without a delete, so the caller must have released the previous
  // child first, as HostPanelStep does.
  owner->child = MakeKind(kind, childDesc);
  EngineLog().debug(LOGLINE_SET_B_PANEL({}) "{}{}", kind, owner->child != nullptr ? "" : " (none made)",
                    ScriptFrameNote());
}

ScreenSetBHostPanel::ScreenSetBHostPanel(const PanelDesc* desc) : ScreenSetBPanel(desc) {
  ScopedThreadHeap heap{uint32_t(ownDesc.heapIndex)};
  PanelDesc local;
  PanelDescInit(&local);
  CopyPanelDesc(&local, &ownDesc);
  // The first child is described by a copy of the host's own descriptor in which the host's
  // childKind takes the place of the kind.
  local.kind = ownDesc.childKind;
  local.paramArgB = GameRootWord();
  BuildPanel(this, &ownDesc, &local);
  PanelEnterLive(this);
  namedParams.holdState = 0;
}

ScreenSetBHostPanel::~ScreenSetBHostPanel() {
  DeleteCatalogue();
  // A child or interlude still held goes with the host.
  DeleteHeapObject(child, 1);
  child = nullptr;
  DeleteHeapObject(interlude, 1);
  interlude = nullptr;
}

void ScreenSetBHostPanel::LiveStep() { HostPanelStep(this); }

// An ended interlude is handled before the child, so a panel it returns to is already held when
// the child test below runs.
void HostPanelStep(ScreenSetBHostPanel* h) {
  if (h == nullptr) return;
  // A host left with neither a child nor an interlude (its first kind could
  // not be built) has ended its chain too, rather than wait for ever.
  if (h->child == nullptr && h->interlude == nullptr) {
    h->FinishWithoutResult();
    return;
  }
  if (h->interlude != nullptr) {
    if (h->interlude->IsFinished() == 0) return;
    // Both words are read before the delete, since the interlude's memory is gone after it. The
    // heap index is used again for the panel built next.
    const int32_t heapIndex = h->interlude->heapIndex;
    const int32_t code = h->interlude->outcome;
    DeleteHeapObject(h->interlude, 1);
    h->interlude = nullptr;
    PanelDesc local;
    PanelDescInit(&local);
    local.kind = -1;
    local.childKind = -1;
    local.paramArgB = GameRootWord();
    ScopedThreadHeap heap{uint32_t(heapIndex)};
    // Code 5 reads entry 1 of the return kinds. An outcome outside 4..7 builds nothing, and the
    // next step then ends the host through the test at the top.
    if (code >= 4 && code <= 7) {
      local.kind = sbd::kInterludeReturnKinds[code - 4];
      h->child = MakeKind(local.kind, &local);
    }
    if (ScreenSetBParamHolder* holder = GetScreenSetBParamHolder()) {
      FloatParamInitA(&holder->floatParams.elements[0]);
      static_cast<JobHandler*>(holder)->enabled = 1;
    }
  }
  if (h->child != nullptr && h->child->IsFinished() != 0) {
    // The result and both descriptors are copied by value, because BuildPanel needs them after the
    // child that holds them has been deleted.
    const int32_t r = h->child->Result();
    PanelDesc a = h->child->ownDesc;
    PanelDesc b = h->child->handoverDesc;
    ScreenSetBPanelDelete(h->child, 1);
    h->child = nullptr;
    b.childKind = -1;
    // The new panel can tell from previousKind which kind it follows.
    b.previousKind = a.kind;
    BuildPanel(h, &a, &b);
    // Both pointers are tested because building the interlude kind leaves child null while the
    // chain goes on. The last child's result matters just here, to choose how the host leaves.
    if (h->child == nullptr && h->interlude == nullptr) {
      if (r != 0)
        h->FinishWithResult();
      else
        h->FinishWithoutResult();
    }
  }
}

void HostClearPendingRequest(ScreenSetBHostPanel* h) {
  if (h != nullptr) h->pendingRequest = sbd::kNoPendingRequest;
}

// A null host reads as 0, the same value as a fade still running.
uint32_t HostFadeWord(const ScreenSetBHostPanel* h) { return h != nullptr ? h->fade.finished : 0; }
