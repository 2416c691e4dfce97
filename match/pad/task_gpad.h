// The 'gPAD' task: an actor's pad task. It keeps the state of the
// controller that drives the actor as two packed pad words (this frame's and
// the last frame's) and what is derived from them: the buttons newly pressed
// in the last three frames, the stick's 8-way index and that index turned
// into the view's frame. Its frame handler (group 7) brings them up to date
// every frame (GpadUpdate): it samples the actor's input device
// (pad_sampling.h), or, for an actor under automatic control, clears the
// word and lets the computer controller write one (SetPadWord).
//
// Pad word: byte 0 (most significant) is direction byte 0 (stick B), byte 1
// direction byte 1 (stick A, the movement stick), the low 16 bits the
// buttons (direction_bytes.h).
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/core/task_list.h"

class Actor;

inline constexpr HandlerGroup kPadTaskFrameGroup = 7;

class TaskgPAD : public TaskBase, public FrameHandler {
 public:
  // ConstructTaskgPAD: tag 'gPAD' (payload the task), frame handler of
  // group 7, every pad field at its constructed value.
  explicit TaskgPAD(Actor* owner);
  // GpadUpdate.
  void Run() override;
  // ResetTaskgPAD: every pad field but the owner back to its constructed value.
  void Reset() override;
  // The two queries the latch asks (its virtual operations 9 and 11):
  // whether the any-button bit is held (PadAnyButtonHeld) and the quarter of the
  // last frame's direction byte 0 (PadPreviousQuarter).
  virtual int32_t LatchRepeatQuery();
  virtual int32_t LatchAnswerQuery();

  uint32_t previousPadWord = 0;
  uint32_t padWord = 0;  // the current pad word
  int32_t stickIndex = -1;
  int32_t viewStickIndex = -1;
  int32_t previousStickIndex = -1;
  uint16_t pressedBefore = 0;
  uint16_t pressedTwoBefore = 0;
  uint16_t pressedNow = 0;
  uint16_t heldCopy = 0;
  uint16_t latchedButtons = 0;
  int32_t latchedDirection = 0;
  int32_t latchedAnswer = 0;
  uint8_t holdCountdown = 0;
  // The wide field: two words no pad operation writes; the 'COPE' task
  // copies them into the actor as its linked values.
  int32_t resultA = 0;
  int32_t resultB = 0;
  uint32_t furtherWord = 0;
  Actor* owner;
  uint32_t latchFlag = 0;
  int32_t repeatCount = 0;
  int32_t controlConfig = 0;
  uint32_t minimumDirectionLevel;
  uint32_t commandMark = 0;
  uint32_t samplingFlags = 0;

 private:
  void ResetPadFields();
};

// The task's `enabled` word: its frame handler's.
inline std::atomic<uint32_t>& PadEnabled(TaskgPAD* pad) { return pad->FrameHandler::enabled; }

// `CreateTaskgPAD`: allocates (kind 1, current heap) and constructs the
// actor's pad task; null when the allocation fails.
TaskgPAD* CreateTaskgPAD(Actor* actor);
// The actor's pad task (its cached 'gPAD' link, else the tag search).
TaskgPAD* ActorPadTask(Actor* actor);

// `GpadUpdate`: the frame handler's run (see the file comment).
void GpadUpdate(TaskgPAD* pad);
// `SetPadWord`: stores the word as the current pad word (0 for an owner of
// role 4, 5, 6 or 10) and derives the held copy, the newly pressed buttons,
// the stick index and the view stick index from it, as the update does.
void SetPadWord(TaskgPAD* pad, uint32_t value);
// The pad task is the actor's input block of the front-end screens: their
// names of the setter and of the newly-pressed queries below.
void ApplyInterpreterValue(TaskgPAD* pad, uint32_t value);
// `UpdatePadLatch`: keeps a latched copy of the last input for 16 frames.
void UpdatePadLatch(TaskgPAD* pad);

// `ActorControlWord`: the actor's control index (its input slot), with 8
// ORed in when the actor is under automatic control (asked first).
uint32_t ActorControlWord(Actor* actor);

// The queries of the pad task (each 0 or 1 unless said otherwise).
int32_t PadConfirmNewlyPressed(const TaskgPAD* pad);
int32_t PadAltNewlyPressed(const TaskgPAD* pad);
int32_t PadAnyButtonHeld(const TaskgPAD* pad);
int32_t PadUpPressedOrTurned(const TaskgPAD* pad);
int32_t PadDownPressedOrTurned(const TaskgPAD* pad);
int32_t PadStateChanged(const TaskgPAD* pad);
int32_t PadDirectionLevel(const TaskgPAD* pad);  // 0..5
int32_t PadDirectionInFirstSector(const TaskgPAD* pad);
// The navigation's name of the same test: the movement stick in its first
// sector (an idle or low stick is in none).
int32_t PadPreviousQuarter(const TaskgPAD* pad);  // 0..4
inline uint32_t InputConfirmPressed(const TaskgPAD* pad) { return uint32_t(PadConfirmNewlyPressed(pad)); }
inline uint32_t InputBit32Pressed(const TaskgPAD* pad) { return uint32_t(PadAltNewlyPressed(pad)); }
inline uint32_t InputUpPressed(const TaskgPAD* pad) { return uint32_t(PadUpPressedOrTurned(pad)); }
inline uint32_t InputDownPressed(const TaskgPAD* pad) { return uint32_t(PadDownPressedOrTurned(pad)); }
