#include "screens/set_common/panel_input.h"

#include "ui/input/input_data.h"
#include "ui/input/listener_input.h"

namespace inp = input_data;

ScreenSetPanelInput::ScreenSetPanelInput(int32_t group, int32_t key) : NamedParamBlock(group, key) {}

ScreenSetPanelInput::~ScreenSetPanelInput() = default;

void ScreenSetPanelInput::ListenerFrame() {
  // The pads of the frame (the words are cleared first, so a part that is
  // not listening moves nothing), the buttons through their handlers.
  UpdateListenerInput(this);
  InputUpdate();
}

void ScreenSetPanelInput::StartListening() {
  if (listenState == 0) NamedParamBlock::StartListening();
}

void ScreenSetPanelInput::InputUpdate() { NamedParamBlockUpdate(this); }

uint32_t PanelNavMask(const NamedParamBlock* input, int32_t k) {
  if (input == nullptr || input->cursorSet < 0 || input->cursorSet >= inp::kCursorButtonSetCount || k < 0 ||
      k > 3)
    return 0;
  return inp::kCursorButtonSets[input->cursorSet][k];
}
