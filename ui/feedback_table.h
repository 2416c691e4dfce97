// The controller objects of the front end's input layer: word n of the
// table is the object of controller n, and the mapping of a controller
// index to its group and local index. The objects answer what the in-game
// flow asks of them; the rest of the input layer comes with the controller
// input mapping.
#pragma once

#include <cstdint>

inline constexpr uint32_t kFeedbackTableWords = 8;

class FeedbackController {
 public:
  virtual ~FeedbackController() = default;
  // Non-zero when pause was pressed on the controller.
  virtual uint32_t PauseQuery() { return pausePressed; }

  uint32_t pausePressed = 0;
};

// Word n of the table; null for an index outside it or an empty word.
FeedbackController* GetFeedbackTableWord(uint32_t n);
void SetFeedbackTableWord(uint32_t n, FeedbackController* controller);

// With group word 0 zero, c of 1 or more is (1, c - 1), else (0, c); with it
// non-zero, c of 4 or more is (1, c - 4), else (0, c).
void MapControllerToGroup(int32_t c, const uint32_t* groupWords, int32_t* groupFlag, int32_t* localIndex);

class ListCursorInput;

// The owner side of a list view: its list events and its feedback.
class FeedbackMixin {
 public:
  FeedbackMixin() = default;
  virtual ~FeedbackMixin();
  virtual void OnListCursorMoved(ListCursorInput* view);
  virtual void OnListConfirmRefused(ListCursorInput* view);
  virtual void OnListConfirmed(ListCursorInput* view);
  virtual void OnListCancelled(ListCursorInput* view);
  // The feedback of a kind (0 confirm, 1 cancel, 2 move, 3 refused); the
  // least form has no feedback sink to give it to.
  virtual void EmitMixinFeedback(int32_t kind);

  int32_t enabled = 1;
};
// Feedback of kind 0, 1, 2 through the mix-in while it is enabled.
void MixinFeedbackConfirm(FeedbackMixin* mixin);
void MixinFeedbackCancel(FeedbackMixin* mixin);
void MixinFeedbackMove(FeedbackMixin* mixin);
