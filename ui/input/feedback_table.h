// Pad feedback: the short cue a menu gives for what happened (confirm,
// cancel, a cursor move, a refused action, a shoulder or trigger button).
// Kinds are looked up in the feedback id table and handed to the feedback
// sink, both set up once at boot (SetUpFeedback); before that every
// feedback is dropped. `FeedbackMixin` is the small base through which list
// controllers give feedback and receive the list events of a list cursor.
//
// The pad holder table (the controller objects the in-game flow asks) lives
// with the controller input (ui/input/pad_input_boot.h).
#pragma once

#include <cstdint>

#include "ui/input/pad_input_boot.h"

class NamedParamBlock;
class ListCursorInput;

// Nine feedback ids by kind: 0 confirm, 1 cancel, 2 cursor move, 3 refused,
// 4 shoulder and trigger buttons, 5 and 6 the state objects' openings and
// closings, 7 and 8 further cues.
inline constexpr int32_t kFeedbackKinds = 9;
extern int32_t FeedbackIdTable[kFeedbackKinds];
// Takes (id, extra); null until installed.
using FeedbackSinkFn = void (*)(int32_t id, int32_t extra);
extern FeedbackSinkFn FeedbackSink;
inline constexpr FeedbackSinkFn& FeedbackCueCallback = FeedbackSink;

// The boot-created feedback set-up: fills the id table and installs the sink
// (the boot's plays the id as a front-end cue). RemoveFeedback clears both.
void SetUpFeedback(FeedbackSinkFn sink);
void RemoveFeedback();

// Hands FeedbackIdTable[kind] to the sink; a kind outside 0..8 or no sink:
// nothing.
void EmitFeedbackId(int32_t kind, int32_t extra);
// The feedback of a listener button code: nothing unless the block's
// buttonMask shares a bit with the code; kind 3 when refused, else by the
// code's exact value.
void EmitPadButtonFeedback(const NamedParamBlock* block, uint32_t code, int32_t refused);
// The kind EmitPadButtonFeedback gives an accepted code.
int32_t PadButtonFeedbackKind(uint32_t code);

class FeedbackMixin {
 public:
  // FeedbackMixinInit: enabled.
  FeedbackMixin() = default;
  // FeedbackMixinDtor.
  virtual ~FeedbackMixin() = default;
  // The list events of a list cursor (raised by ListCursorInput; derived
  // classes implement them). The four further slots are not called here.
  virtual void OnListCursorMoved(ListCursorInput* /*view*/) {}
  virtual void OnListConfirmRefused(ListCursorInput* /*view*/) {}
  virtual void OnListConfirmed(ListCursorInput* /*view*/) {}
  virtual void OnListCancelled(ListCursorInput* /*view*/) {}
  virtual void OnListExtraActionA(ListCursorInput* /*view*/) {}
  virtual void OnListExtraActionB(ListCursorInput* /*view*/) {}
  virtual void OnListSpareA(ListCursorInput* /*view*/) {}
  virtual void OnListSpareB(ListCursorInput* /*view*/) {}
  virtual void OnListSpareC(ListCursorInput* /*view*/) {}
  virtual void OnListSpareD(ListCursorInput* /*view*/) {}
  virtual void OnListStart(ListCursorInput* /*view*/) {}
  virtual void OnListBack(ListCursorInput* /*view*/) {}
  // Emits the kind, whatever `enabled` says.
  virtual void EmitMixinFeedback(int32_t kind) { EmitFeedbackId(kind, 0); }

  int32_t enabled = 1;
};

// The kind wrappers: only while the mix-in is enabled.
void MixinFeedbackConfirm(FeedbackMixin* mixin);
void MixinFeedbackCancel(FeedbackMixin* mixin);
void MixinFeedbackMove(FeedbackMixin* mixin);
void MixinFeedbackRefused(FeedbackMixin* mixin);
