/*
 * Turns a frame's button words into cursor moves and at most one button operation. The ticker
 * calls InputFrame, which takes the pressed word, lets InputUpdate use the navigation word and
 * then picks the operation. By default InputUpdate runs PanelCursorUpdate, which tests the
 * navigation word against the layout's masks and reports through the virtual hooks.
 */
#include "ui/screen_set_common/panel_input.h"

#include "ui/screen_set_common/screen_set_common_data.h"

namespace scd = screen_set_common_data;

void ScreenSetPanelInputTicker::Run() {
  if (owner != nullptr) owner->InputFrame();
}

ScreenSetPanelInput::ScreenSetPanelInput(int32_t group, int32_t key)
    : NamedParamBlock(group, key), listOptions(scd::kFullButtonMask), ticker(HandlerGroup(group), this) {}

ScreenSetPanelInput::~ScreenSetPanelInput() = default;

void ScreenSetPanelInput::InputUpdate() { PanelCursorUpdate(this); }

void ScreenSetPanelInput::InputFrame() {
  const uint32_t pressed = pressedButtons;
  pressedButtons = 0;
  eventFlags = 0;
  // Recorded before the enable test, so the words can be read back even for a frame in which the
  // input was off.
  lastButtons = pressed | navButtons;
  if (inputEnable == 0) {
    navButtons = 0;
    eventFlags = 0;
    return;
  }
  // Has to run before navButtons is cleared, because the cursor update reads that word.
  InputUpdate();
  navButtons = 0;
  // One button operation a frame: the first of confirm, back, sort and the
  // second action that was pressed.
  if (pressed & scd::kConfirmButton) {
    // A refused confirm still uses up the frame's one operation: a back press in the same frame is
    // dropped.
    if (CanConfirm() != 0) InputConfirm();
  } else if (pressed & scd::kBackButton) {
    InputBack();
  } else if (pressed & scd::kSortButton) {
    InputSort();
  } else if (pressed & scd::kSecondaryButton) {
    InputSecondary();
  }
}

uint32_t PanelNavMask(const ScreenSetPanelInput* input, int32_t k) {
  if (input == nullptr || input->layout < 0 || input->layout >= scd::kNavLayouts || k < 0 || k > 3) return 0;
  return scd::kNavMaskTable[input->layout][k];
}

namespace {

// One cursor one step: 1 moved, 2 blocked at an end, 0 nothing to do.
int32_t StepPanelCursor(PanelCursor* c, int32_t delta) {
  if (c->enabled == 0 || c->count <= 0) return 0;
  int32_t next = c->position + delta;
  if (next < 0 || next >= c->count) {
    if (c->wrap == 0) return 2;
    // With count 5 and wrap set, +1 from position 4 gives 5 and lands on 0, while -1 from 0 lands
    // on 4.
    next = next < 0 ? c->count - 1 : 0;
  }
  c->position = next;
  return 1;
}

}  // namespace

void PanelCursorUpdate(ScreenSetPanelInput* input) {
  if (input == nullptr) return;
  const uint32_t nav = input->navButtons;
  struct Move {
    PanelCursor* cursor;
    int32_t mask;
    int32_t delta;
    uint32_t bit;
    int32_t code;
  };
  const Move moves[4] = {{&input->cursorA, 0, -1, 1u, 1},
                         {&input->cursorA, 2, 1, 2u, 2},
                         {&input->cursorB, 3, -1, 4u, 1},
                         {&input->cursorB, 1, 1, 8u, 2}};
  uint32_t flags = 0;
  for (const Move& m : moves) {
    if ((nav & PanelNavMask(input, m.mask)) == 0) continue;
    const int32_t r = StepPanelCursor(m.cursor, m.delta);
    if (r == 1) {
      flags |= m.bit;
      input->OnCursorMoved(m.code);
    } else if (r == 2) {
      input->OnCursorAtEnd(m.code);
    }
  }
  input->eventFlags |= flags;
  if (input->eventFlags != 0) input->OnSelectionChanged();
}
