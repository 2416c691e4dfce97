// The pad cursor panel: a singleton the sound manager creates and releases.
// Each frame it reads the first input device and keeps a shown flag that a
// button combination toggles, a row and a column that the directions move
// while it is shown, and a data block a second combination clears. Nothing
// draws it; the class only keeps its state.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"

class ButtonState;

inline constexpr uint32_t kPadCursorDataBytes = 560;

class PadCursorPanel final : public FrameHandler, public FramePhaseHandler {
 public:
  // PadCursorPanelInit; the heap argument is not used.
  PadCursorPanel(HandlerGroup group, uint32_t heap);
  ~PadCursorPanel() override;
  void Run() override;

  int32_t shown = 0;
  int32_t column = 0;
  int32_t row = 0;
  uint8_t data[kPadCursorDataBytes] = {};
};

// The ten yes/no questions the panel asks of the input device, in the
// device's order (which buttons they stand for: pad_cursor_panel.cpp).
enum class PadQuery : uint32_t {
  ToggleA,
  Ready,
  Hold,
  ClearA,
  ClearB,
  ToggleB,
  Up,
  Right,
  Down,
  Left,
};
// The device's answer (0 without a device).
uint32_t AskPadQuery(const ButtonState* device, PadQuery query);

extern PadCursorPanel* gPadCursorPanel;
// Answers the existing panel, else creates it on heap `heap` (null when the
// heap has no room).
PadCursorPanel* CreatePadCursorPanel(HandlerGroup group, uint32_t heap);
void DestroyPadCursorPanel();
PadCursorPanel* PadCursorPanelDelete(PadCursorPanel* panel, uint32_t flags);
