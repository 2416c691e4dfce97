// The panel factory of screen set A: the class of each PanelKind built from
// its request on the current heap (kind 26, the record chooser, is the
// host's; 27 and above name no panel).
#include "engine/core/frame_note.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "screens/set_a/panel_host.h"
#include "screens/set_a/panels_dialogs.h"
#include "screens/set_a/panels_edit.h"
#include "screens/set_a/panels_lists.h"
#include "screens/set_a/panels_menu.h"
#include "screens/set_a/panels_motion.h"
#include "screens/set_a/player_select_panel.h"

namespace {

ScreenSetAPanel* MakeScreenSetAPanel(int32_t kind, const PanelRequest* request) {
  switch (kind) {
    case 0:
      return NewHeapObject<PlayerSelectPanel>(request);
    case 1:
      return NewHeapObject<SlotMenuPanel>(request);
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
      return NewHeapObject<SlotItemListPanel>(request);
    case 9:
      return NewHeapObject<OwnedItemMenuPanel>(request);
    case 10:
      return NewHeapObject<ItemLevelPanel>(request);
    case 11:
    case 12:
    case 13:
      return NewHeapObject<ItemListPanel>(request);
    case 14:
      return NewHeapObject<ItemActionPanel>(request);
    case 15:
      return NewHeapObject<EditModePanel>(request);
    case 16:
      return NewHeapObject<EditPartPanel>(request);
    case 17:
      return NewHeapObject<ColourEditPanel>(request);
    case 18:
      return NewHeapObject<StateEntryListPanel>(request);
    case 19:
      return NewHeapObject<ProfileMenuPanel>(request);
    case 20:
    case 21:
    case 24:
    case 25:
      return NewHeapObject<MotionListPanel>(request, kind);
    case 22:
    case 23:
      return NewHeapObject<MotionSlotMenuPanel>(request);
    default:
      return nullptr;
  }
}

}  // namespace

// Each panel the set builds is named in the log, so that a player's road
// through the set shows there.
ScreenSetAPanel* NewScreenSetAPanel(int32_t kind, const PanelRequest* request) {
  ScreenSetAPanel* panel = MakeScreenSetAPanel(kind, request);
  EngineLog().debug(LOGLINE_SET_A_PANEL({}) "{}{}", kind, panel != nullptr ? "" : " " LOGLINE_SET_A_NONE_MADE,
                    ScriptFrameNote());
  return panel;
}
