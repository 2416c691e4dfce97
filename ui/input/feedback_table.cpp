/*
 * Looks up the id of a feedback kind and passes it to one global sink. Pad button codes are first
 * reduced to a kind, while the mix-in wrappers make a virtual call that by default ends in the
 * same lookup. Nothing reaches a sink before SetUpFeedback or after RemoveFeedback.
 */
#include "ui/input/feedback_table.h"

#include "ui/input/input_data.h"
#include "ui/input/named_param_block.h"

int32_t FeedbackIdTable[kFeedbackKinds] = {};
FeedbackSinkFn FeedbackSink = nullptr;

void SetUpFeedback(FeedbackSinkFn sink) {
  for (int32_t k = 0; k < kFeedbackKinds; ++k) FeedbackIdTable[k] = input_data::kFeedbackIds[k];
  FeedbackSink = sink;
}

void RemoveFeedback() {
  FeedbackSink = nullptr;
  for (int32_t& id : FeedbackIdTable) id = 0;
}

void EmitFeedbackId(int32_t kind, int32_t extra) {
  if (FeedbackSink == nullptr || kind < 0 || kind >= kFeedbackKinds) return;
  FeedbackSink(FeedbackIdTable[kind], extra);
}

int32_t PadButtonFeedbackKind(uint32_t code) {
  switch (code) {
    case 0x1:
    case 0x2:
    case 0x4:
    case 0x8:
      return 2;
    case 0x20:
      return 1;
    case 0x100:
    case 0x200:
    case 0x400:
    case 0x800:
      return 4;
    case 0x10000:
    case 0x20000:
    case 0x40000:
    case 0x80000:
    case 0x100000:
    case 0x200000:
    case 0x400000:
    case 0x800000:
      return 2;
    case 0x80000000u:
      return 3;
    default:
      // 0x10, 0x40, 0x80, 0x1000..0x8000 and every combination of bits.
      return 0;
  }
}

// With a buttonMask of 0x300, code 0x100 passes and gives kind 4, or kind 3 if refused; code 0x400
// gives nothing.
void EmitPadButtonFeedback(const NamedParamBlock* block, uint32_t code, int32_t refused) {
  if (block == nullptr || (block->buttonMask & code) == 0) return;
  EmitFeedbackId(refused != 0 ? 3 : PadButtonFeedbackKind(code), 0);
}

// The enabled test sits in these wrappers because EmitMixinFeedback does not make it, so overrides
// are covered too.
void MixinFeedbackConfirm(FeedbackMixin* mixin) {
  if (mixin != nullptr && mixin->enabled != 0) mixin->EmitMixinFeedback(0);
}

void MixinFeedbackCancel(FeedbackMixin* mixin) {
  if (mixin != nullptr && mixin->enabled != 0) mixin->EmitMixinFeedback(1);
}

void MixinFeedbackMove(FeedbackMixin* mixin) {
  if (mixin != nullptr && mixin->enabled != 0) mixin->EmitMixinFeedback(2);
}

void MixinFeedbackRefused(FeedbackMixin* mixin) {
  if (mixin != nullptr && mixin->enabled != 0) mixin->EmitMixinFeedback(3);
}
