#include "screens/frontend/screens/front_end_screen_factory.h"

#include <new>

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/foundation/heap_new.h"
#include "screens/frontend/frontend_data.h"
#include "screens/frontend/list_state_panel.h"
#include "screens/frontend/mode_setup_context.h"
#include "screens/frontend/screens/choice_menu_screen.h"
#include "screens/frontend/screens/entry_search_screen.h"
#include "screens/frontend/screens/online_session_screen.h"
#include "screens/frontend/screens/record_select_screen.h"
#include "screens/frontend/screens/session_exchange_screen.h"
#include "screens/frontend/screens/session_join_screen.h"
#include "screens/manager/display_slot_hub.h"

namespace fd = frontend_data;

namespace {

// The status panel's frame group, the one the mode set-up's service task
// runs in.
constexpr HandlerGroup kFactoryPanelGroup = 3;

ListStatePanel* gFactoryPanel = nullptr;

// The factory's panel, which leaves its global when it is deleted (as a
// registrant at the end, before the factory is removed).
class FactoryPanel final : public ListStatePanel {
 public:
  using ListStatePanel::ListStatePanel;
  ~FactoryPanel() override {
    if (gFactoryPanel == this) gFactoryPanel = nullptr;
  }
};

ModeSetupContext* gFactoryContext = nullptr;

}  // namespace

ListStatePanel* FrontEndStatusPanel() {
  if (gFactoryPanel == nullptr) {
    // Lives across the mode set-up's sequences, so not on the last heap.
    ScopedThreadHeap onHeapZero(0);
    gFactoryPanel = NewHeapObject<FactoryPanel>(kFactoryPanelGroup);
  }
  RebindListStatePanel(gFactoryPanel);
  return gFactoryPanel;
}

ModeSetupContext* FrontEndSetupContext() {
  if (gFactoryContext != nullptr) return gFactoryContext;
  gFactoryContext = new (std::nothrow) ModeSetupContext();
  // The context lives across the mode set-up's sequences and the matches
  // between them, which re-carve the last heap its selection was made on:
  // the selection lives on heap 0, as the status panel does.
  if (gFactoryContext != nullptr && gFactoryContext->selection != nullptr) {
    HeapDelete(gFactoryContext->selection);
    ScopedThreadHeap onHeapZero(0);
    void* block = NewObjectBlock(sizeof(SelectionBlock));
    gFactoryContext->selection = block != nullptr ? InitSelectionBlock(new (block) SelectionBlock) : nullptr;
    ResetContextRecord(gFactoryContext);
  }
  return gFactoryContext;
}

OnlineScreenBase* BuildFrontEndScreen(int32_t kind, const OnlineScreenArgs& args) {
  switch (kind) {
    case kChoiceMenuScreenKind:
      return NewHeapObject<ChoiceMenuScreen>(FrontEndStatusPanel(), args.startValue);
    case kEntrySearchScreenKind:
      return NewHeapObject<EntrySearchScreen>(
          GetDisplaySlotObject(gDisplaySlotHub, fd::kEntrySearchDisplaySlot), FrontEndStatusPanel(),
          FrontEndSetupContext(), args.sessionKind, args.startValue);
    case kRecordSelectScreenKind:
      return NewHeapObject<RecordSelectScreen>(FrontEndStatusPanel(), FrontEndSetupContext(),
                                               args.sessionKind);
    case kOnlineSessionScreenKind:
      return NewHeapObject<OnlineSessionScreen>(FrontEndStatusPanel(), FrontEndSetupContext(),
                                                args.sessionKind);
    case kSessionJoinScreenKind:
      return NewHeapObject<SessionJoinScreen>(FrontEndStatusPanel(), FrontEndSetupContext());
    case kOnlineSceneScreenKind:
      return NewHeapObject<SessionExchangeScreen>(FrontEndStatusPanel(), args.sessionKind);
    default:
      return nullptr;
  }
}

void InstallFrontEndScreenFactory() { InstallOnlineScreenFactory(&BuildFrontEndScreen); }

void RemoveFrontEndScreenFactory() {
  if (InstalledOnlineScreenFactory() == &BuildFrontEndScreen) InstallOnlineScreenFactory(nullptr);
  if (gFactoryPanel != nullptr) DeleteHeapObject(gFactoryPanel, 1);
  gFactoryPanel = nullptr;
  DestroyModeSetupContext(gFactoryContext, 1);
  gFactoryContext = nullptr;
}
