/*
 * Posts one message to the request hub on construction and reports itself finished once that
 * request is done. The hub pointer stored then serves the frame step, the finish test and the
 * teardown; a null hub counts as finished and leaves nothing to close. The row accessors work on
 * the base menu's row copy.
 */
#include "screens/ingame_screens/menus/flow_message_menu.h"

#include <cstdio>
#include <new>

#include "engine/core/heap_object.h"
#include "screens/ingame_screens/elements/screen_support.h"
#include "screens/manager/request_hub.h"

namespace sd = screens_data;

FlowMessageMenu::FlowMessageMenu(int32_t kind, int32_t textId, int32_t ownerIndex, int32_t wordA,
                                 int32_t wordB, const uint32_t* value)
    : InGameMenu(kind, 0, sd::kOneRowTable, 1, ownerIndex, 1, 0), textId(textId), wordA(wordA), wordB(wordB) {
  // The hub reads the request's argument as texts: the value goes as its
  // number in text.
  if (value != nullptr) std::snprintf(valueText, sizeof valueText, "%u", *value);
  hub = gRequestHub;
  // A value of 250 goes out as "250". The array points into this object's own valueText, whose 16
  // bytes hold the ten digits of the largest 32-bit value and the terminator.
  SubmitPlainHubRequest(0, textId, ownerIndex, value != nullptr ? valueTexts : nullptr);
}

FlowMessageMenu::~FlowMessageMenu() {
  if (hub == nullptr) return;
  // With the restriction word set, the sub-object is released before the request is closed;
  // otherwise the hub is only pumped.
  if (RootRestrictionWord() != 0) {
    ReleaseHubSubObject(hub);
    CloseHubRequest(hub);
  } else {
    PumpServiceWait(hub, 0);
  }
}

FlowMessageMenu* ConstructFlowMessageMenu(void* memory, int32_t kind, int32_t textId, int32_t ownerIndex,
                                          int32_t wordA, int32_t wordB, const uint32_t* value) {
  return memory != nullptr ? new (memory) FlowMessageMenu(kind, textId, ownerIndex, wordA, wordB, value)
                           : nullptr;
}

FlowMessageMenu* DeleteFlowMessageMenu(FlowMessageMenu* menu, uint32_t flags) {
  return DeleteHeapObject(menu, flags);
}

// Replaces the base test, so list state 5 alone does not finish this menu.
uint32_t FlowMessageMenu::IsFinished() { return hub == nullptr || hub->Done() != 0 ? 1u : 0u; }

void FlowMessageMenu::OnListConfirmed(ListCursorInput* v) {
  if (inputLock == 0) InGameMenu::OnListConfirmed(v);
}

void FlowMessageMenu::OnListCancelled(ListCursorInput* v) {
  if (inputLock == 0) InGameMenu::OnListCancelled(v);
}

void FlowMessageStep(FlowMessageMenu* menu) {
  ResetMenuParams(menu);
  RequestHubStep(menu->hub);
}

int32_t GetRowTextId(const FlowMessageMenu* menu, int32_t i) {
  return menu->rowCopy != nullptr && i >= 0 && i < menu->itemCount ? RowTextId(menu->rowCopy[i]) : 0;
}

void SetRowPlacement(FlowMessageMenu* menu, int32_t i, int32_t value) {
  if (menu->rowCopy != nullptr && i >= 0 && i < menu->itemCount) RowColourWord(menu->rowCopy[i]) = value;
}

// Reads the word SetRowPlacement writes through RowColourWord; 0 also stands for a missing row.
int32_t GetRowPlacement(const FlowMessageMenu* menu, int32_t i) {
  return menu->rowCopy != nullptr && i >= 0 && i < menu->itemCount ? menu->rowCopy[i].selectable : 0;
}
