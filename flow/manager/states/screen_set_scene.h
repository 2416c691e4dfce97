// Least form of the scene object of the two screen sets as the record
// chooser uses it: the three queries its idle handler asks before it opens,
// the notice it gives when it stays idle, the hand-over of the chooser's
// choice (take, accept, finish) and the last call before the chooser closes.
// The screen sets themselves are not built: the answers are words a test or
// the screen set's owner sets, and every call is counted.
#pragma once

#include <cstdint>

class ScreenSetScene {
 public:
  explicit ScreenSetScene(char set) : set(set) {}
  virtual ~ScreenSetScene() = default;

  // Slots 2, 9 and 14: the idle handler's queries.
  virtual uint32_t Query2() { return answer2; }
  virtual uint32_t Query9() { return answer9; }
  virtual uint32_t Query14() { return answer14; }
  // Slot 13 (0): the chooser stays idle.
  virtual void StayIdle(int32_t) { ++stayIdleCalls; }
  // Slot 26: take the chooser's current choice.
  virtual void TakeChoice() { ++takeChoiceCalls; }
  // Slot 27: non-zero once the scene accepts the hand-over; slot 28 (record).
  virtual uint32_t AcceptsHandOver() { return acceptsHandOver; }
  virtual void HandOver(int32_t record) { handedRecord = record; }
  // Slot 29: non-zero once the scene has finished.
  virtual uint32_t HandOverFinished() { return handOverFinished; }
  // Slot 3 (record): right before the chooser closes confirmed.
  virtual void BeforeClose(int32_t record) { closedRecord = record; }

  char set;  // 'A' or 'B'
  uint32_t answer2 = 0;
  uint32_t answer9 = 0;
  uint32_t answer14 = 0;
  uint32_t acceptsHandOver = 0;
  uint32_t handOverFinished = 0;
  int32_t stayIdleCalls = 0;
  int32_t takeChoiceCalls = 0;
  int32_t handedRecord = -1;
  int32_t closedRecord = -1;
};

// The bytes a scene object of either set takes.
inline constexpr uint32_t kScreenSetSceneBytes = uint32_t(sizeof(ScreenSetScene));
// Construct the scene object of screen set A / B in the memory given.
ScreenSetScene* ScreenSetAEnter2(void* memory);
ScreenSetScene* ScreenSetBEnter2(void* memory);
