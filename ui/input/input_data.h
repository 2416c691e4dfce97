// Values of the controller input that live in the title's data: the scales
// and thresholds of the controller device, the rest value and dead zone of
// the pad readers' stick values, the entries' auto-repeat and the pad
// readers' cursor button sets.
#pragma once

#include <cstdint>

namespace input_data {

// A stick magnitude (0..32767) times this is its analog value: full
// deflection reads 1.
inline constexpr float kStickScale = 1.0f / 32767.0f;
// A stick direction sets its bit above half deflection, so a diagonal push
// (about 0.7 on each axis) sets both of its directions.
inline constexpr float kDirectionThreshold = 0.5f;
// A trigger byte times this is its analog value: fully pulled reads 1.
inline constexpr float kTriggerScale = 1.0f / 255.0f;
// The pad readers' stick values at rest, and the dead zone a reading must
// exceed (about a quarter deflection, the pads' usual drift).
inline constexpr float kStickRestValue = 0.0f;
inline constexpr float kStickDeadZone = 0.24f;

// The controller device polls at most this many controllers; a trigger sets
// its bit above this byte.
inline constexpr uint32_t kMaxControllers = 4;
inline constexpr uint8_t kTriggerBitThreshold = 30;

// The entries of the input registry and their auto-repeat: a held code
// repeats after 18 frames, then every 2 frames.
inline constexpr uint32_t kPadEntryCount = 8;
inline constexpr uint16_t kRepeatInitialDelay = 18;
inline constexpr uint16_t kRepeatInterval = 2;
inline constexpr uint16_t kRepeatFastInterval = 2;
inline constexpr uint16_t kRepeatAccelerationThreshold = 0;

// Row 0 of the button assignment table: confirm, cancel and the two further
// actions are the bottom, right, top and left face buttons.
inline constexpr uint32_t kFirstAssignmentRow[4] = {0x40, 0x20, 0x10, 0x80};

// The listener's cursor button sets, by cursorSet: {first axis back, second
// axis forward, first axis forward, second axis back}, masks of the listener
// layout (D-pad 0x1 up, 0x2 down, 0x4 left, 0x8 right; left stick 0x10000
// up, 0x20000 right, 0x40000 down, 0x80000 left). Sets 0 and 1 are the D-pad
// only (vertical, horizontal), 2 and 3 the left stick only, 4 (the default)
// and 5 D-pad and stick with the first axis vertical, 6 (the text entry's
// key grid: rows on the first axis, columns on the second) the same with
// both axes, 7 both axes on the D-pad.
inline constexpr uint32_t kCursorButtonSets[8][4] = {
    {0x1, 0x0, 0x2, 0x0},
    {0x4, 0x0, 0x8, 0x0},
    {0x10000, 0x0, 0x40000, 0x0},
    {0x80000, 0x0, 0x20000, 0x0},
    {0x10001, 0x20008, 0x40002, 0x80004},
    {0x80004, 0x0, 0x20008, 0x0},
    {0x10001, 0x20008, 0x40002, 0x80004},
    {0x1, 0x8, 0x2, 0x4},
};
inline constexpr int32_t kCursorButtonSetCount = 8;

// The listener's button handler table: the first entry whose mask shares a
// bit with the frame's pressed buttons runs its handler k (0..11). Confirm
// (0x10) and cancel (0x20) first, then the shoulder, trigger and stick-click
// buttons, START and BACK.
struct ButtonHandlerEntry {
  uint32_t mask;
  int32_t handler;
};
inline constexpr ButtonHandlerEntry kButtonHandlerTable[12] = {
    {0x10, 10}, {0x20, 11}, {0x40, 0},   {0x80, 1},   {0x100, 2},  {0x200, 5},
    {0x400, 3}, {0x800, 6}, {0x1000, 4}, {0x2000, 7}, {0x4000, 8}, {0x8000, 9},
};

// The feedback id table by kind: confirm, cancel, move, refused, shoulder
// and trigger buttons, the state objects' opening and closing, and two
// further cues.
inline constexpr int32_t kFeedbackIds[9] = {10000, 10001, 10003, 10002, 10004, 10005, 10006, 10015, 10016};

// The vibration pack (its data-load handler: LoadVibrationPack), a path in
// the game data folder, read once at boot with the other data files.
inline constexpr const char* kVibrationPackFile = "data/vibration.pac";

}  // namespace input_data
