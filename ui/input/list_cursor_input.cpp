/*
 * Polls the chosen pads on each Run, collects their input in the cursor object's event, held and
 * stick words, and turns the events into at most one call on the owner. PadInputUpdate gathers,
 * then DispatchListInput decides. The cursor step it asks for is virtual: the A variant tests the
 * up and down masks, the B variant left and right. The words are rebuilt on each poll, so they
 * describe the current frame alone.
 */
#include "ui/input/list_cursor_input.h"

#include "engine/foundation/button_state.h"
#include "engine/foundation/flag_predicates.h"
#include "engine/indexed_registry.h"
#include "ui/input/feedback_table.h"
#include "ui/input/input_data.h"
#include "ui/input/input_focus.h"
#include "ui/input/pad_words.h"

namespace inp = input_data;

ListCursorInput::ListCursorInput(HandlerGroup group, int32_t controller, FeedbackMixin* owner,
                                 ListItemRecord* items, int32_t itemCount)
    : FrameHandler(group, 1),
      controller(controller),
      owner(owner),
      items(items),
      itemCount(itemCount),
      leftStickX(inp::kStickRestValue),
      leftStickY(inp::kStickRestValue),
      rightStickX(inp::kStickRestValue),
      rightStickY(inp::kStickRestValue) {}

ListCursorInput::~ListCursorInput() = default;

void ListCursorInput::Run() { PadInputUpdate(this); }

void ListCursorInput::DispatchListInput() { ::DispatchListInput(this); }

void ListCursorInput::ApplyDirectionMasks() { ::ApplyDirectionMasks(this); }

ListCursorInputA::ListCursorInputA(HandlerGroup group, int32_t controller, FeedbackMixin* owner,
                                   ListItemRecord* items, int32_t itemCount, int32_t wrap)
    : ListCursorInput(group, controller, owner, items, itemCount), wrap(wrap) {}

int32_t ListCursorInputA::StepListCursor() { return StepListCursorVertical(this, wrap); }

ListCursorInputB::ListCursorInputB(HandlerGroup group, int32_t controller, FeedbackMixin* owner,
                                   ListItemRecord* items, int32_t itemCount, int32_t wrap)
    : ListCursorInput(group, controller, owner, items, itemCount), wrap(wrap) {}

int32_t ListCursorInputB::StepListCursor() { return StepListCursorHorizontal(this, wrap); }

void PadInputUpdate(ListCursorInput* input) {
  if (input == nullptr) return;
  // The words are cleared ahead of the early returns, so a frame that reads no pad leaves no old
  // press behind.
  input->events = 0;
  input->held = 0;
  input->leftStickX = input->leftStickY = input->rightStickX = input->rightStickY = inp::kStickRestValue;
  if (IsSystemUiShowing() != 0) return;
  if (input->inputState == 0) return;
  // The quiet frame is spent even while the input level is above 0, but not while the system UI
  // shows, as that test comes first.
  if (input->inputState == 1) {
    // The quiet frame: the press that opened the list is not delivered to it.
    input->inputState = 2;
    return;
  }
  if (InputFocusLevel.load() > 0) return;
  const bool all = input->controller == -1;
  const int32_t first = all ? 0 : input->controller;
  const int32_t last = all ? 3 : input->controller;
  const float z = inp::kStickDeadZone;
  for (int32_t i = first; i <= last; ++i) {
    int32_t d = i;
    // With a list, i is a place in it rather than a device: {2, -1, 5} with count 3 reads devices
    // 2 and 5 and skips i = 1 and i = 3. A fixed controller ignores the list.
    if (all && input->controllerList != nullptr) {
      if (i >= input->controllerListCount) continue;
      d = input->controllerList[i];
      if (d < 0) continue;
    }
    const ButtonState* entry = GetRegistryEntry(uint32_t(d));
    // A device index outside the registry has no entry: nothing to read.
    if (entry == nullptr) continue;
    MapListPadControls(input, entry);
    // The first device to confirm is kept across frames, since the clearing above leaves this
    // field alone; it must be made negative again before another can be recorded.
    if (EntryPressedAssignment(entry, 0) != 0 && input->confirmController < 0) input->confirmController = d;
    if (EntryPressed(entry, 8) != 0 && input->startController < 0) input->startController = d;
    // Codes 17 and 19 are the stick's right and left, 16 and 18 its up and down, so X and Y each
    // merge a pair of opposite codes.
    MergeStickValue(&input->leftStickX, GetValueFloat(entry, 17), GetValueFloat(entry, 19), z);
    MergeStickValue(&input->leftStickY, GetValueFloat(entry, 16), GetValueFloat(entry, 18), z);
    MergeStickValue(&input->rightStickX, GetValueFloat(entry, 21), GetValueFloat(entry, 23), z);
    MergeStickValue(&input->rightStickY, GetValueFloat(entry, 20), GetValueFloat(entry, 22), z);
  }
  input->DispatchListInput();
}

void DispatchListInput(ListCursorInput* input) {
  if (input == nullptr) return;
  FeedbackMixin* owner = input->owner;
  // The tests run in order of priority and a match ends the frame, even without an owner: confirm
  // together with down leaves the cursor where it is. A button whose enable word is 0 falls
  // through.
  if (input->confirmEnabled != 0 && (input->events & 0x10) != 0) {
    // Only an item inside the table is read; a cursor outside it (a wrap
    // over no items) makes the confirm a refused one.
    const bool selectable = input->items != nullptr && input->cursor >= 0 &&
                            input->cursor < input->itemCount && input->items[input->cursor].selectable != 0;
    if (owner != nullptr) {
      if (selectable) {
        owner->OnListConfirmed(input);
      } else {
        owner->OnListConfirmRefused(input);
      }
    }
    return;
  }
  if (input->cancelEnabled != 0 && (input->events & 0x20) != 0) {
    if (owner != nullptr) owner->OnListCancelled(input);
    return;
  }
  if (input->button2Enabled != 0 && (input->events & 0x40) != 0) {
    if (owner != nullptr) owner->OnListExtraActionA(input);
    return;
  }
  if (input->button3Enabled != 0 && (input->events & 0x80) != 0) {
    if (owner != nullptr) owner->OnListExtraActionB(input);
    return;
  }
  if (input->StepListCursor() != 0) {
    if (owner != nullptr) owner->OnListCursorMoved(input);
    return;
  }
  if (input->startBackEnabled != 0 && owner != nullptr) {
    if ((input->events & 0x1000) != 0) {
      owner->OnListStart(input);
    } else if ((input->events & 0x2000) != 0) {
      owner->OnListBack(input);
    }
  }
}

namespace {

int32_t StepCursor(ListCursorInput* input, uint32_t backMask, uint32_t forwardMask, int32_t backDirection,
                   int32_t forwardDirection, int32_t wrap) {
  if ((input->events & backMask) != 0) {
    // The direction is stored before the limits are tested, so it changes even when the cursor
    // stays.
    input->lastDirection = backDirection;
    // Wrapping reports a move even when the index ends up the same: with one item, 0 goes to -1
    // and back to 0, and 1 is returned.
    if (wrap != 0) {
      input->cursor -= 1;
      if (input->cursor < 0) input->cursor = input->itemCount - 1;
      return 1;
    }
    if (input->cursor <= 0) return 0;
    input->cursor -= 1;
    return 1;
  }
  if ((input->events & forwardMask) != 0) {
    input->lastDirection = forwardDirection;
    if (wrap != 0) {
      input->cursor += 1;
      if (input->cursor >= input->itemCount) input->cursor = 0;
      return 1;
    }
    if (input->cursor >= input->itemCount - 1) return 0;
    input->cursor += 1;
    return 1;
  }
  return 0;
}

}  // namespace

int32_t StepListCursorVertical(ListCursorInput* input, int32_t wrap) {
  return input != nullptr ? StepCursor(input, input->upMask, input->downMask, 1, 2, wrap) : 0;
}

int32_t StepListCursorHorizontal(ListCursorInput* input, int32_t wrap) {
  return input != nullptr ? StepCursor(input, input->leftMask, input->rightMask, 4, 8, wrap) : 0;
}

void ApplyDirectionMasks(ListCursorInput* input) {
  if (input == nullptr) return;
  if (input->stickNavigation != 0) {
    // Each mask joins a D-pad bit with the matching left stick bit: 0x4001 is 0x1 for up plus
    // 0x4000 for stick up. The right stick is in none of them. A change of stickNavigation takes
    // effect when this runs again.
    input->upMask = 0x4001;
    input->downMask = 0x8002;
    input->leftMask = 0x10004;
    input->rightMask = 0x20008;
  } else {
    input->upMask = 1;
    input->downMask = 2;
    input->leftMask = 4;
    input->rightMask = 8;
  }
}
