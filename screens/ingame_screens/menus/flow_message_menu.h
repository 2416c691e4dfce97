// The flow's message menu (`FlowMessageMenu`, also `InterruptOverlay`): the
// one-row in-game menu the in-game flow opens to show a system message
// during a match. It posts the message to the request hub at construction,
// steps the hub each frame and, once the flow has locked its input, drops
// its own cursor's decide and cancel reports: the message is answered
// through the hub, and the menu is finished when the hub's request is.
#pragma once

#include <cstdint>

#include "screens/ingame_screens/menus/in_game_menu.h"

class RequestHub;

class FlowMessageMenu final : public InGameMenu {
 public:
  // ConstructFlowMessageMenu (kind, text id, owner index, word A, word B,
  // the value's address).
  FlowMessageMenu(int32_t kind, int32_t textId, int32_t ownerIndex, int32_t wordA, int32_t wordB,
                  const uint32_t* value);
  // DestroyFlowMessageMenu.
  ~FlowMessageMenu() override;

  // While the hub's request runs the menu is busy; without a hub it is
  // finished.
  uint32_t IsFinished() override;
  void OnListConfirmed(ListCursorInput* view) override;  // FlowMessageDecided
  void OnListCancelled(ListCursorInput* view) override;  // FlowMessageCancelled

  RequestHub* hub = nullptr;
  int32_t textId;
  int32_t wordA;
  int32_t wordB;
  int32_t inputLock = 0;
  // The owner index under the older code's name.
  int32_t& controllerWord = ownerIndex;
  // The value the message shows, as the text the request refers to.
  char valueText[16] = {};
  const char* valueTexts[2] = {valueText, nullptr};
};

FlowMessageMenu* ConstructFlowMessageMenu(void* memory, int32_t kind, int32_t textId, int32_t ownerIndex,
                                          int32_t wordA, int32_t wordB, const uint32_t* value);
FlowMessageMenu* DeleteFlowMessageMenu(FlowMessageMenu* menu, uint32_t flags);
// `FlowMessageStep`: the parameters reset, then one frame of the hub.
void FlowMessageStep(FlowMessageMenu* menu);
// Row accessors (row 0 only exists).
int32_t GetRowTextId(const FlowMessageMenu* menu, int32_t i);
void SetRowPlacement(FlowMessageMenu* menu, int32_t i, int32_t value);
int32_t GetRowPlacement(const FlowMessageMenu* menu, int32_t i);
