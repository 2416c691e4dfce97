/*
 * Keeps a table of controller pointers that ignores indices out of range, splits a controller
 * number into a group flag and a local index, and lets a mixin emit cue 0, 1 or 2 only while it is
 * enabled.
 */
#include "ui/feedback_table.h"

namespace {
FeedbackController* gFeedbackTable[kFeedbackTableWords] = {};
}

FeedbackController* GetFeedbackTableWord(uint32_t n) {
  return n < kFeedbackTableWords ? gFeedbackTable[n] : nullptr;
}

void SetFeedbackTableWord(uint32_t n, FeedbackController* controller) {
  if (n < kFeedbackTableWords) gFeedbackTable[n] = controller;
}

void MapControllerToGroup(int32_t c, const uint32_t* groupWords, int32_t* groupFlag, int32_t* localIndex) {
  // A first word of 0 puts the split at 1, any other at 4: c = 5 gives flag 1 with index 4 or
  // index 1.
  const int32_t split = groupWords[0] == 0 ? 1 : 4;
  if (c >= split) {
    *groupFlag = 1;
    *localIndex = groupWords[0] == 0 ? c - 1 : c - 4;
  } else {
    *groupFlag = 0;
    *localIndex = c;
  }
}

FeedbackMixin::~FeedbackMixin() = default;
void FeedbackMixin::OnListCursorMoved(ListCursorInput*) {}
void FeedbackMixin::OnListConfirmRefused(ListCursorInput*) {}
void FeedbackMixin::OnListConfirmed(ListCursorInput*) {}
void FeedbackMixin::OnListCancelled(ListCursorInput*) {}
void FeedbackMixin::EmitMixinFeedback(int32_t) {}

void MixinFeedbackConfirm(FeedbackMixin* mixin) {
  if (mixin->enabled != 0) mixin->EmitMixinFeedback(0);
}
void MixinFeedbackCancel(FeedbackMixin* mixin) {
  if (mixin->enabled != 0) mixin->EmitMixinFeedback(1);
}
void MixinFeedbackMove(FeedbackMixin* mixin) {
  if (mixin->enabled != 0) mixin->EmitMixinFeedback(2);
}
