/*
 * Sets a list block's selection bits and input word, and turns the event bits gathered before an
 * Update into one EventNotify call.
 */
#include "ui/named_param_block.h"

NamedParamBlock::NamedParamBlock(int32_t group, int32_t selector) : group(group) {
  SetButtonBit(this, selector);
}

NamedParamBlock::~NamedParamBlock() = default;

void NamedParamBlock::InputOff() { inputEnable = 0; }
void NamedParamBlock::InputOn() { inputEnable = 1; }
void NamedParamBlock::CursorMoved(int32_t) {}
void NamedParamBlock::EventNotify() {}
void NamedParamBlock::Leave() { InputOff(); }

void NamedParamBlock::Update() {
  if (eventBits != 0) EventNotify();
  // Cleared after the notice, so EventNotify can still read the bits; bits it raises itself are
  // dropped.
  eventBits = 0;
}

void SetButtonBit(NamedParamBlock* block, int32_t n) {
  if (block == nullptr) return;
  if (n == -1) {
    block->selectionBits = 0xFFFFFFFFu;
  } else if (n >= 0 && n < 32) {
    block->selectionBits = 1u << n;
  } else {
    block->selectionBits = 0;
  }
}
