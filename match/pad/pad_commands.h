// Pad commands: whether the command of an id (0..53) is given, at a chosen
// timing, by the actor's pad task. The pad command table (match/pad_data.h)
// gives each id up to two condition codes; the command holds when every code
// holds. The predicates below fix an id and a timing, some with one extra
// test on the stick or on the actor first.
#pragma once

#include <array>
#include <cstdint>

class TaskgPAD;

// `PadTiming`: which snapshot of the pad a test reads.
inline constexpr int32_t kPadPressedNow = 0;
inline constexpr int32_t kPadPressedBefore = 1;
inline constexpr int32_t kPadHeld = 2;
inline constexpr int32_t kPadHeldBefore = 3;
inline constexpr int32_t kPadPressedTwoBefore = 4;

// Commands 0, 3 and 7: the D-pad's up and left, the last face button;
// command 12 any D-pad bit.
inline constexpr uint32_t kPadCommandUp = 0;
inline constexpr uint32_t kPadCommandLeft = 3;
inline constexpr uint32_t kPadCommandLastFace = 7;
inline constexpr uint32_t kPadCommandAnyDpad = 12;
// What the command predicate asks of the commands 14..41 beside the press
// (PadCommandPredicate): a stick forward or up, the action family, the
// modifier held.
enum class PadCommandKind : uint8_t {
  kNone,
  kPressed,
  kStickForward,
  kStickUp,
  kAction,
  kActionStickForward,
  kActionStickUp,
  kModifier,
};
inline constexpr std::array<PadCommandKind, 42> MakePadCommandKinds() {
  using K = PadCommandKind;
  std::array<PadCommandKind, 42> kinds{};
  // Two blocks of twelve, each two runs of six: buttons 0 and 1 (then 2 and
  // 3) pressed, with the stick forward, with the stick up, two ids each;
  // the second block needs the action family.
  constexpr K kBlocks[2][3] = {{K::kPressed, K::kStickForward, K::kStickUp},
                               {K::kAction, K::kActionStickForward, K::kActionStickUp}};
  for (uint32_t id = 14; id <= 37; ++id) {
    const uint32_t n = id - 14;
    kinds[id] = kBlocks[n / 12][(n % 6) / 2];
  }
  for (uint32_t id = 38; id <= 41; ++id) kinds[id] = K::kModifier;
  return kinds;
}
inline constexpr std::array<PadCommandKind, 42> kPadCommandKinds = MakePadCommandKinds();
// The four-way code, as the D-pad's (1 up, 2 down, 3 left, 4 right), of
// each of the stick's eight sectors (the decoded direction less 1).
inline constexpr std::array<int32_t, 8> kFourWayOfEightWay = {2, 2, 3, 3, 1, 1, 4, 4};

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
int32_t PadUpHeldBefore(const TaskgPAD* pad);
int32_t PadLeftPressedBefore(const TaskgPAD* pad);
int32_t PadLastFaceButtonHeld(const TaskgPAD* pad);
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
