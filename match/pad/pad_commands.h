// Pad commands: whether the command of an id (0..53) is given, at a chosen
// timing, by the actor's pad task. The pad command table (match/pad_data.h)
// gives each id up to two condition codes; the command holds when every code
// holds. The predicates below fix an id and a timing, some with one extra
// test on the stick or on the actor first.
#pragma once

#include <cstdint>

class TaskgPAD;

// `PadTiming`: which snapshot of the pad a test reads.
inline constexpr int32_t kPadPressedNow = 0;
inline constexpr int32_t kPadPressedBefore = 1;
inline constexpr int32_t kPadHeld = 2;
inline constexpr int32_t kPadHeldBefore = 3;
inline constexpr int32_t kPadPressedTwoBefore = 4;

// The pad command table in use: the pad data's (tests may point it at
// their own table of `PadCommandTableBytes` bytes).
extern const uint8_t* PadCommandTable;
extern int32_t PadCommandTableBytes;

// `TestPadCommand` (the byte-code interpreter): 1 when command `id` holds at
// `timing`, else 0. The entry is read at the position shifted by the pad's
// `controlConfig`; a position outside the table (or an alias outside it)
// makes the command false.
int32_t TestPadCommand(const TaskgPAD* pad, uint32_t id, int32_t timing);
int32_t TestPadCommandHeld(const TaskgPAD* pad, uint32_t id);
int32_t TestPadCommandHeldBefore(const TaskgPAD* pad, uint32_t id);
int32_t TestPadCommandPressedBefore(const TaskgPAD* pad, uint32_t id);
int32_t TestPadCommandPressedNow(const TaskgPAD* pad, uint32_t id);

// Command `kCommand` pressed now, as a routine of the kind the routine
// tables point to (the navigator's reaction rows).
template <uint32_t kCommand>
int32_t PadCommandPressed(const TaskgPAD* pad) {
  return TestPadCommandPressedNow(pad, kCommand);
}

// `PadCommandPredicate` members: plain ones. A member that only tests its
// command pressed now is `PadCommandPressed<id>` (above).
int32_t PadCommand0HeldBefore(const TaskgPAD* pad);
int32_t PadCommand3PressedBefore(const TaskgPAD* pad);
int32_t PadCommand7Held(const TaskgPAD* pad);
// The families: the extra test first (0 without testing the command when it
// fails), then the command at timing 0. `id` must be one of the family's.
int32_t PadStickUpCommand(const TaskgPAD* pad, uint32_t id);             // 18, 19, 24, 25
int32_t PadStickForwardCommand(const TaskgPAD* pad, uint32_t id);        // 16, 17, 22, 23
int32_t PadActionCommand(const TaskgPAD* pad, uint32_t id);              // 26, 27, 32, 33
int32_t PadActionStickForwardCommand(const TaskgPAD* pad, uint32_t id);  // 28, 29, 34, 35
int32_t PadActionStickUpCommand(const TaskgPAD* pad, uint32_t id);       // 30, 31, 36, 37
int32_t PadModifierCommand(const TaskgPAD* pad, uint32_t id);            // 38, 39, 40, 41
// The predicate of command `id` 14..41 as the table of pad conditions names
// it (PadCondition<14> .. PadCondition<41> forward to it).
int32_t PadCommandPredicate(const TaskgPAD* pad, uint32_t id);

// The combined queries.
int32_t IsStanceHeld(const TaskgPAD* pad);
int32_t IsCommand51Or52Held(const TaskgPAD* pad);
int32_t IsStancePressedWhileHeld(const TaskgPAD* pad);
int32_t IsHoldPressedNowOrBefore(const TaskgPAD* pad);
// The hold command (43) pressed now, or else held.
int32_t IsHoldCommandActive(const TaskgPAD* pad);
int32_t IsStickActiveOutOfStance(const TaskgPAD* pad);
int32_t MarkCommand52WithStick(TaskgPAD* pad);
int32_t PadFourWayDirection(const TaskgPAD* pad);  // 0..4
// 1 unless the pad word equals the last frame's and the buttons pressed now
// equal those of the frame before; then 0. 0 for no pad.
int32_t PadWordsDiffer(const TaskgPAD* pad);
