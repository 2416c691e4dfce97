#include "screens/ingame_screens/menus/service_menus.h"

#include <new>

#include "engine/core/heap_indices.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "screens/ingame_screens/elements/screen_support.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/request_hub.h"
#include "screens/manager/sub_panel_menu.h"
#include "screens/profile/profile_manager.h"
#include "screens/service_request.h"

namespace sd = screens_data;

namespace {

// The hub's answers: finished once it rests, confirmed by an accepting
// answer.
uint32_t HubFinished(RequestHub* hub) { return hub == nullptr || hub->Done() != 0 ? 1u : 0u; }
uint32_t HubConfirmed(const RequestHub* hub) { return hub != nullptr ? uint32_t(hub->stateFlag) : 0u; }

// The box's rows are its buttons as lit, 0 the first (yes) and 1 the second
// (no); the hub's answer word reads 1 as the first. Mended: the row is
// turned into the word and back, so that the button lit is the row A takes
// (passed through as the word, YES was lit while A answered no).
int32_t HubWordOfRow(int32_t row) { return row ^ 1; }
int32_t RowOfHubWord(int32_t word) { return word ^ 1; }

}  // namespace

MessageBoxMenu::MessageBoxMenu(int32_t kind, int32_t textId, int32_t initialSelection, int32_t ownerIndex)
    : InGameMenu(kind, initialSelection, sd::kMessageBoxRows, 2, ownerIndex, 1, 0), hub(gRequestHub) {
  if (hub == nullptr) return;
  ServiceRequest request;
  InitServiceRequest(&request);
  request.kind = 2;
  request.textId = textId;
  request.choice = 1;
  request.userIndex = ownerIndex;
  request.argTexts = nullptr;
  AcceptServiceRequest(hub, &request);
  SetServiceResultWord(hub, HubWordOfRow(initialSelection));
}

MessageBoxMenu::~MessageBoxMenu() = default;

uint32_t MessageBoxMenu::IsFinished() { return HubFinished(hub); }
int32_t MessageBoxMenu::GetSelection() {
  return hub != nullptr ? RowOfHubWord(GetServiceResultWord(hub)) : InGameMenu::GetSelection();
}
uint32_t MessageBoxMenu::IsConfirmed() { return HubConfirmed(hub); }
uint32_t MessageBoxMenu::IsCancelled() { return HubConfirmed(hub) == 0 ? 1u : 0u; }
bool MessageBoxMenu::IsClosingOnYes() const {
  // State 3: closing on a confirm (the flag word the hub keeps from its
  // last answer alone does not say the box was answered).
  return hub != nullptr && (hub->state == 3 || hub->Done() != 0) && HubConfirmed(hub) != 0 &&
         RowOfHubWord(GetServiceResultWord(hub)) == 0;
}

ServicePanelMenu::ServicePanelMenu(int32_t ownerIndex)
    : InGameMenu(2, 0, sd::kOneRowTable, 1, ownerIndex, 1, 0) {
  const ScopedThreadHeap screenHeap{uint32_t(ScreenHeapIndex())};
  panel = NewHeapObject<HmclSubPanelMenu>(int32_t(ScreenHeapIndex()), HandlerGroup(sd::kServicePanelGroup),
                                          ownerIndex, 0, 0);
  FeedbackMixin::enabled = 0;
}

ServicePanelMenu::~ServicePanelMenu() {
  DeleteHeapObject(panel, 1);
  panel = nullptr;
}

void ServicePanelMenu::Draw() {
  if (panel != nullptr) DrawSubPanelMenu(panel);
}
// A page whose panel could not be made has nothing to wait for.
uint32_t ServicePanelMenu::IsFinished() { return panel == nullptr || panel->state == 5 ? 1u : 0u; }
uint32_t ServicePanelMenu::IsConfirmed() { return panel != nullptr ? uint32_t(panel->stateFlag) : 0u; }
uint32_t ServicePanelMenu::IsCancelled() { return panel == nullptr || panel->stateFlag == 0 ? 1u : 0u; }

RecordListMenu::RecordListMenu(int32_t ownerIndex) : InGameMenu(3, 0, sd::kOneRowTable, 1, ownerIndex, 1, 0) {
  RequestHmclState(sd::kPauseHmclState);
  FeedbackMixin::enabled = 0;
  const ScopedThreadHeap screenHeap{uint32_t(ScreenHeapIndex())};
  screen = NewHeapObject<LeaderboardScreen>(int32_t(ScreenHeapIndex()), sd::kRecordListMode);
}

RecordListMenu::~RecordListMenu() {
  if (RootRestrictionWord() != 0 && gRequestHub != nullptr) {
    ReleaseHubSubObject(gRequestHub);
    CloseHubRequest(gRequestHub);
  }
  DeleteHeapObject(screen, 1);
  screen = nullptr;
}

void RecordListMenu::Draw() { DrawRecordListScreen(screen); }
// A page whose screen could not be made is finished at once (and, never
// decided, cancelled); else once its screen, ready, has closed again: a
// screen that is only ready is still in the player's hands.
uint32_t RecordListMenu::IsFinished() {
  return screen == nullptr || (MatchControlCheck(screen) != 0 && screen->Done() != 0) ? 1u : 0u;
}

ProfileRequestMenu::ProfileRequestMenu(int32_t ownerIndex)
    : InGameMenu(4, 0, sd::kOneRowTable, 1, ownerIndex, 1, 0) {
  ProfileUserRequestA(gProfileManager, uint32_t(ownerIndex));
}

ProfileRequestMenu::~ProfileRequestMenu() = default;

uint32_t ProfileRequestMenu::IsFinished() { return IsProfileSystemUIShowing(gProfileManager) == 0 ? 1u : 0u; }

MessageBoxMenu* ConstructMessageBoxMenu(void* memory, int32_t kind, int32_t textId, int32_t initialSelection,
                                        int32_t ownerIndex) {
  return memory != nullptr ? new (memory) MessageBoxMenu(kind, textId, initialSelection, ownerIndex)
                           : nullptr;
}
ServicePanelMenu* ConstructServicePanelMenu(void* memory, int32_t ownerIndex) {
  return memory != nullptr ? new (memory) ServicePanelMenu(ownerIndex) : nullptr;
}
RecordListMenu* ConstructRecordListMenu(void* memory, int32_t ownerIndex) {
  return memory != nullptr ? new (memory) RecordListMenu(ownerIndex) : nullptr;
}
ProfileRequestMenu* ConstructProfileRequestMenu(void* memory, int32_t ownerIndex) {
  return memory != nullptr ? new (memory) ProfileRequestMenu(ownerIndex) : nullptr;
}
