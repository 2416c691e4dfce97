/*
 * Runs a chain of panels, one at a time: each update looks whether the shown panel has finished,
 * takes over its next request, deletes it and builds the successor. The record chooser stands in
 * for a panel and is polled first; until it finishes, nothing else is done. When neither a panel
 * nor a chooser results, the host itself moves on in the direction the last panel took.
 */
#include "screens/set_a/panel_host.h"

#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "match/state/game_state_singleton.h"
#include "match/state/state_director.h"
#include "screens/manager/states/player_record_chooser.h"
#include "screens/set_a/companion.h"
#include "screens/set_a/screen_set_a_controller.h"
#include "screens/set_a/set_a_data.h"

namespace sad = set_a_data;

namespace {

int32_t RootFirstWord() { return gGameRoot != nullptr ? int32_t(gGameRoot->head.words[0]) : 0; }

// The chooser's mode in screen set A.
constexpr int32_t kChooserMode = 3;

}  // namespace

ScreenSetAPanelHost::ScreenSetAPanelHost(const PanelRequest* request) : ScreenSetAPanel(request) {
  // The thread's heap is switched for the rest of the constructor, so that the first panel comes
  // from the heap named in the request.
  ScopedThreadHeap heap{uint32_t(ownRequest.heapId)};
  PanelRequest first;
  InitPanelRequest(&first);
  CopyPanelRequest(&first, &ownRequest);
  first.kind = 0;
  first.ownerWord = RootFirstWord();
  currentPanel = NewScreenSetAPanel(0, &first);
  PanelEnterLive(this);
  input.holdState = 0;
}

ScreenSetAPanelHost::~ScreenSetAPanelHost() {
  // A host deleted while it still holds a panel or the chooser (the scene's
  // leftover host) takes them with it: they are handlers of the frame.
  DeleteHeapObject(currentPanel, 1);
  currentPanel = nullptr;
  DeleteHeapObject(transitionObject, 1);
  transitionObject = nullptr;
}

ScreenSetAPanelHost* ConstructScreenSetAPanelHost(void* memory, const PanelRequest* request) {
  return memory != nullptr ? new (memory) ScreenSetAPanelHost(request) : nullptr;
}

ScreenSetAPanelHost* DestroyScreenSetAPanelHost(ScreenSetAPanelHost* host, uint32_t flags) {
  return DeleteHeapObject(host, flags);
}

void ScreenSetAPanelHost::CreateScreenSetAPanel(ScreenSetAPanelHost* h) {
  if (h == nullptr) return;
  if (h->transitionObject != nullptr) {
    if (h->transitionObject->IsFinished() == 0) return;
    // The heap index is read before the delete, because the main menu is built in the heap the
    // chooser lived in.
    const int32_t heap = h->transitionObject->heapIndex;
    DeleteHeapObject(h->transitionObject, 1);
    h->transitionObject = nullptr;
    PanelRequest request;
    InitPanelRequest(&request);
    request.childKind = -1;
    request.kind = 1;
    request.ownerWord = RootFirstWord();
    ScopedThreadHeap onHeap{uint32_t(heap)};
    h->currentPanel = NewScreenSetAPanel(1, &request);
    StartInfoHostShow(CompanionInfoHost());
  }
  if (h->currentPanel == nullptr || h->currentPanel->IsFinished() == 0) return;
  const uint32_t movedForward = h->currentPanel->MovedForward();
  ScopedThreadHeap onHeap{uint32_t(h->ownRequest.heapId)};
  // Both requests are copied out before the delete, since they are members of the panel; the
  // direction is read above for the same reason.
  const PanelRequest own = h->currentPanel->ownRequest;
  PanelRequest next = h->currentPanel->nextRequest;
  DeleteHeapObject(h->currentPanel, 1);
  h->currentPanel = nullptr;
  next.childKind = -1;
  next.previousKind = own.kind;
  // The unsigned compare also sends negative kinds to the end of the chain: -1 becomes 4294967295,
  // which is not below 27.
  if (uint32_t(next.kind) < 27) {
    if (next.kind == 26) {
      h->transitionObject =
          NewHeapObject<PlayerRecordChooser>(next.heapId, kChooserMode, GetControllerPlayer());
      if (h->transitionObject == nullptr)
        EngineLog().warn("Screen set A: the record chooser could not be made");
      StartInfoHostHide(CompanionInfoHost());
      SetActorWordAAndNotifyDirector(GetCurrentStateDirector(), 0);
      ResetPanelKindMemory(gScreenSetAController);
      if (h->transitionObject != nullptr) return;
    } else {
      h->currentPanel = NewScreenSetAPanel(next.kind, &next);
      if (h->currentPanel == nullptr)
        EngineLog().warn("Screen set A: panel kind {} could not be made", next.kind);
    }
  }
  // Both are empty here for a kind outside the range and for a panel or chooser that could not be
  // made.
  if (h->currentPanel == nullptr && h->transitionObject == nullptr) {
    if (movedForward != 0) {
      h->MoveForward();
    } else {
      h->MoveBackward();
    }
  }
}
