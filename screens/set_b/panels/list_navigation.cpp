/*
 * Forwards list moves to the shared list code, handing it the panel's own list state and input
 * part; a null panel makes each call do nothing.
 */
#include "screens/set_b/panels/list_navigation.h"

#include "screens/set_b/panels/screen_set_b_panel.h"

// The inner call takes a ListState pointer and so reaches the shared overload, not this function
// again.
void SetListState(ScreenSetBPanel* p, const ListState& words) {
  if (p != nullptr) SetListState(&p->listState, words);
}

void MoveListCursor(ScreenSetBPanel* p, int32_t up, int32_t down, int32_t pageUp, int32_t pageDown,
                    int32_t notify) {
  if (p == nullptr) return;
  ListCursorStep(&p->listState, &p->namedParams, uint32_t(up != 0), uint32_t(down != 0),
                 uint32_t(pageUp != 0), uint32_t(pageDown != 0), uint32_t(notify != 0));
}

void PageListDown(ScreenSetBPanel* p) {
  if (p != nullptr) ListPageDown(&p->listState, &p->namedParams, 1);
}

void PageListUp(ScreenSetBPanel* p) {
  if (p != nullptr) ListPageUp(&p->listState, &p->namedParams, 1);
}

void ListInputStep(ScreenSetBPanel* p) {
  if (p != nullptr) ListInputStep(&p->listState, &p->namedParams);
}

void PulseScrollIndicators(ScreenSetBPanel* p) {
  if (p != nullptr && (p->namedParams.moved & 3u) != 0) EvalFloatParamKey(&p->paramKeys, 0);
}

// Masks out the other bits: a moved word of 6 gives 2, down only.
uint32_t ScrollIndicatorBits(const ScreenSetBPanel* p) {
  return p != nullptr ? p->namedParams.moved & 3u : 0;
}
