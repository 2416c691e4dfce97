#include "engine/boot/sound/pad_cursor_panel.h"

#include <cstring>

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/foundation/button_state.h"
#include "engine/foundation/logical_input.h"
#include "engine/indexed_registry.h"

PadCursorPanel* gPadCursorPanel = nullptr;

namespace {

struct PadQueryButton {
  uint32_t mask;
  bool pressed;  // asked of the newly pressed buttons, else of the held ones
};

// The device's questions: the two shoulder buttons held with Back and a new
// Start toggle the panel; Back pressed anew clears it with the left stick
// click held; the pad's directions move it.
constexpr PadQueryButton kPadQueryButtons[] = {
    {InputMask(kInputStart), true},            // ToggleA
    {InputMask(kInputLeftShoulder), false},    // Ready
    {InputMask(kInputRightShoulder), false},   // Hold
    {InputMask(kInputLeftStickClick), false},  // ClearA
    {InputMask(kInputBack), true},             // ClearB
    {InputMask(kInputBack), false},            // ToggleB
    {InputMask(kInputDpadUp), true},           // Up
    {InputMask(kInputDpadRight), true},        // Right
    {InputMask(kInputDpadDown), true},         // Down
    {InputMask(kInputDpadLeft), true},         // Left
};

bool Ask(const ButtonState* device, PadQuery query) { return AskPadQuery(device, query) != 0; }

}  // namespace

uint32_t AskPadQuery(const ButtonState* device, PadQuery query) {
  if (device == nullptr) return 0;
  const PadQueryButton& b = kPadQueryButtons[uint32_t(query)];
  return ((b.pressed ? device->PressedMask() : device->HeldMask()) & b.mask) != 0 ? 1 : 0;
}

PadCursorPanel::PadCursorPanel(HandlerGroup group, uint32_t) : FrameHandler(group, 1) {}

PadCursorPanel::~PadCursorPanel() {
  if (gPadCursorPanel == this) gPadCursorPanel = nullptr;
}

void PadCursorPanel::Run() {
  const ButtonState* device = GetRegistryEntry(0);
  if (Ask(device, PadQuery::Ready) && Ask(device, PadQuery::Hold) && Ask(device, PadQuery::ToggleA) &&
      Ask(device, PadQuery::ToggleB)) {
    shown ^= 1;
  }
  if (shown == 0) return;
  if (Ask(device, PadQuery::ClearA) && Ask(device, PadQuery::ClearB)) std::memset(data, 0, sizeof data);
  if (Ask(device, PadQuery::Hold)) {
    if (Ask(device, PadQuery::Up)) --row;
    if (Ask(device, PadQuery::Down)) ++row;
    if (Ask(device, PadQuery::Left)) --column;
    if (Ask(device, PadQuery::Right)) ++column;
  }
}

PadCursorPanel* CreatePadCursorPanel(HandlerGroup group, uint32_t heap) {
  if (gPadCursorPanel != nullptr) return gPadCursorPanel;
  ScopedThreadHeap scope(heap);
  gPadCursorPanel = NewHeapObject<PadCursorPanel>(group, heap);
  return gPadCursorPanel;
}

void DestroyPadCursorPanel() {
  if (gPadCursorPanel != nullptr) PadCursorPanelDelete(gPadCursorPanel, 1);
  gPadCursorPanel = nullptr;
}

PadCursorPanel* PadCursorPanelDelete(PadCursorPanel* panel, uint32_t flags) {
  return DeleteHeapObject(panel, flags);
}
