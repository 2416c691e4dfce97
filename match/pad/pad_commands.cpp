/*
 * Decides pad commands by interpreting a byte table: a command id picks an entry of two condition
 * codes, and each code is checked against one snapshot of the pad task chosen by the timing.
 * TestPadCommand is the core; nearly every query here fixes an id and a timing for it, often after
 * a cheaper test on the stick, the owner's action or a second command. The queries return 0 when
 * the pad is null. They read the pad without changing it, except MarkCommand52WithStick, which
 * leaves a mark on the task.
 */
#include "match/pad/pad_commands.h"

#include "match/actors/actor.h"
#include "match/fighter/fighter_data.h"
#include "match/pad/direction_bytes.h"
#include "match/pad/stick_geometry.h"
#include "match/pad/task_gpad.h"
#include "match/pad_data.h"

// The bounds checks rely on the byte count alone, so whoever points this at another table must set
// PadCommandTableBytes with it.
const uint8_t* PadCommandTable = pad_data::kPadCommandTable.data();
int32_t PadCommandTableBytes = int32_t(pad_data::kPadCommandTable.size());

namespace {

// A byte of the table; false for a position outside it.
bool PadTableByte(int32_t position, uint8_t* out) {
  if (PadCommandTable == nullptr || position < 0 || position >= PadCommandTableBytes) return false;
  *out = PadCommandTable[position];
  return true;
}

// The decoder wants level 4 or more, so a direction byte of 0x3F counts as at rest and 0x40 as
// tilted.
bool QuarterByteTilted(uint32_t word) { return DecodeQuarterByteDirection(&word) != 0; }
bool EightWayByteTilted(uint32_t word) { return DecodeEightWayByteDirection(&word) != 0; }

// The button word of a timing; false for a timing that has none.
bool TimingButtons(const TaskgPAD* pad, int32_t timing, uint32_t* out) {
  // The pressed timings have button words of their own, while the held ones take the low 16 bits
  // of a pad word, dropping the direction bytes. An unknown timing leaves `out` untouched, so
  // callers check the result first.
  switch (timing) {
    case kPadPressedNow:
      *out = pad->pressedNow;
      return true;
    case kPadPressedBefore:
      *out = pad->pressedBefore;
      return true;
    case kPadHeld:
      *out = PadButtons(pad->padWord);
      return true;
    case kPadHeldBefore:
      *out = PadButtons(pad->previousPadWord);
      return true;
    case kPadPressedTwoBefore:
      *out = pad->pressedTwoBefore;
      return true;
    default:
      return false;
  }
}

// Codes 40 and 41; `standing` is what the codes before gave (the result of
// an unknown timing).
int32_t DirectionCode(const TaskgPAD* pad, int32_t timing, bool eightWayByte, int32_t standing) {
  auto tilted = eightWayByte ? EightWayByteTilted : QuarterByteTilted;
  switch (timing) {
    case kPadPressedNow:
      // There is no stored press for a direction, so it is derived: tilted in the current word and
      // not in the previous one.
      return !tilted(pad->previousPadWord) && tilted(pad->padWord) ? 1 : 0;
    case kPadHeld:
      return tilted(pad->padWord) ? 1 : 0;
    case kPadHeldBefore:
      return tilted(pad->previousPadWord) ? 1 : 0;
    case kPadPressedBefore:
    case kPadPressedTwoBefore:
      return 0;
    default:
      return standing;
  }
}

// The quarter test of the stick-up family: direction byte 1 in quarter 1.
bool IsStickInFirstSector(const TaskgPAD* pad) { return PadDirectionInFirstSector(pad) != 0; }

// A pad without an owner fails here, so the action families can go on to their stick tests knowing
// the owner exists.
bool ActionFamilyTest(const TaskgPAD* pad) {
  const Actor* a = pad->owner;
  if (a == nullptr) return false;
  const int32_t id = a->actionId;
  return id == kActionCombo || (id >= kActionListedMoveFirst && id <= kActionListedMoveLast);
}

}  // namespace

int32_t TestPadCommand(const TaskgPAD* pad, uint32_t id, int32_t timing) {
  if (pad == nullptr || id >= pad_data::kPadCommandCount) return 0;
  int32_t p = int32_t(2 * id);
  uint8_t first = 0;
  if (!PadTableByte(p, &first)) return 0;
  // An entry that opens with the end code holds another command's id in its second byte. The alias
  // is followed once only: the codes read afterwards are not resolved again.
  if (first == pad_data::kEnd) {
    uint8_t alias = 0;
    // An alias naming no entry of the table: the command is false.
    if (!PadTableByte(p + 1, &alias) || alias >= pad_data::kPadCommandCount) return 0;
    p = 2 * int32_t(alias);
  }
  // The shifted position: a configuration that reads outside the table
  // makes the command false.
  const int64_t shifted = int64_t(p) + pad->controlConfig;
  uint8_t codes[2];
  // The configuration shifts by bytes, not entries: id 12 with configuration 2 reads bytes 26 and
  // 27, where id 13's entry lies. The sum is kept in 64 bits and checked before it is narrowed,
  // and both bytes must lie inside the table.
  if (shifted < 0 || shifted + 1 >= PadCommandTableBytes || !PadTableByte(int32_t(shifted), &codes[0]) ||
      !PadTableByte(int32_t(shifted + 1), &codes[1]))
    return 0;
  int32_t result = 0;
  for (uint8_t c : codes) {
    // An end code in first place gives 0, as nothing has held yet; in second place it gives the
    // first code's 1.
    if (c == pad_data::kEnd) return result;
    uint32_t buttons = 0;
    if (c <= 15) {
      // Codes 0 to 15 are bit numbers in the button word, so code 12 tests 0x1000.
      result = TimingButtons(pad, timing, &buttons) && (buttons & (1u << c)) != 0 ? 1 : 0;
    } else if (c == 40) {
      // The running result goes in because an unknown timing hands it back: 0 for a first code, 1
      // for a second.
      result = DirectionCode(pad, timing, false, result);
    } else if (c == 41) {
      result = DirectionCode(pad, timing, true, result);
    } else if (c == 42) {
      result = TimingButtons(pad, timing, &buttons) && (buttons & 0x000F) != 0 ? 1 : 0;
    } else if (c == 25) {
      // This code ignores the timing and looks only at the stick index.
      result = pad->stickIndex == -1 ? 1 : 0;
    } else {
      result = 0;
    }
    // Both codes must hold, so the first failure settles the command.
    if (result == 0) return 0;
  }
  return result;
}

int32_t TestPadCommandHeld(const TaskgPAD* pad, uint32_t id) { return TestPadCommand(pad, id, kPadHeld); }
int32_t TestPadCommandHeldBefore(const TaskgPAD* pad, uint32_t id) {
  return TestPadCommand(pad, id, kPadHeldBefore);
}
int32_t TestPadCommandPressedBefore(const TaskgPAD* pad, uint32_t id) {
  return TestPadCommand(pad, id, kPadPressedBefore);
}
int32_t TestPadCommandPressedNow(const TaskgPAD* pad, uint32_t id) {
  return TestPadCommand(pad, id, kPadPressedNow);
}

int32_t PadUpHeldBefore(const TaskgPAD* pad) { return TestPadCommand(pad, kPadCommandUp, kPadHeldBefore); }
int32_t PadLeftPressedBefore(const TaskgPAD* pad) {
  return TestPadCommand(pad, kPadCommandLeft, kPadPressedBefore);
}
int32_t PadLastFaceButtonHeld(const TaskgPAD* pad) {
  return TestPadCommand(pad, kPadCommandLastFace, kPadHeld);
}

int32_t PadStickUpCommand(const TaskgPAD* pad, uint32_t id) {
  if (pad == nullptr || !IsStickInFirstSector(pad)) return 0;
  return TestPadCommand(pad, id, kPadPressedNow);
}

int32_t PadStickForwardCommand(const TaskgPAD* pad, uint32_t id) {
  if (pad == nullptr || IsStickTowardFacing(pad) == 0) return 0;
  return TestPadCommand(pad, id, kPadPressedNow);
}

int32_t PadActionCommand(const TaskgPAD* pad, uint32_t id) {
  if (pad == nullptr || !ActionFamilyTest(pad)) return 0;
  return TestPadCommand(pad, id, kPadPressedNow);
}

int32_t PadActionStickForwardCommand(const TaskgPAD* pad, uint32_t id) {
  if (pad == nullptr || !ActionFamilyTest(pad) || IsStickTowardFacing(pad) == 0) return 0;
  return TestPadCommand(pad, id, kPadPressedNow);
}

int32_t PadActionStickUpCommand(const TaskgPAD* pad, uint32_t id) {
  if (pad == nullptr || !ActionFamilyTest(pad) || !IsStickInFirstSector(pad)) return 0;
  return TestPadCommand(pad, id, kPadPressedNow);
}

int32_t PadModifierCommand(const TaskgPAD* pad, uint32_t id) {
  if (pad == nullptr || pad->owner == nullptr) return 0;
  const Actor* a = pad->owner;
  // Either side state word at 3 blocks these commands before any button is looked at.
  if (a->sideStateWordA == 3 || a->sideStateWordB == 3) return 0;
  if (TestPadCommand(pad, pad_data::kPadCommandModifier, kPadHeld) == 0) return 0;
  return TestPadCommand(pad, id, kPadPressedNow);
}

int32_t PadCommandPredicate(const TaskgPAD* pad, uint32_t id) {
  // The kind table has 42 entries, so larger ids become kNone instead of indexing past it. Id 29
  // is the 16th from 14, in the second block's middle pair, giving kActionStickForward.
  switch (id < kPadCommandKinds.size() ? kPadCommandKinds[id] : PadCommandKind::kNone) {
    case PadCommandKind::kPressed:
      return TestPadCommand(pad, id, kPadPressedNow);
    case PadCommandKind::kStickForward:
      return PadStickForwardCommand(pad, id);
    case PadCommandKind::kStickUp:
      return PadStickUpCommand(pad, id);
    case PadCommandKind::kAction:
      return PadActionCommand(pad, id);
    case PadCommandKind::kActionStickForward:
      return PadActionStickForwardCommand(pad, id);
    case PadCommandKind::kActionStickUp:
      return PadActionStickUpCommand(pad, id);
    case PadCommandKind::kModifier:
      return PadModifierCommand(pad, id);
    case PadCommandKind::kNone:
      return 0;
  }
  return 0;
}

int32_t IsStanceHeld(const TaskgPAD* pad) {
  return TestPadCommand(pad, pad_data::kPadCommandStance, kPadHeld);
}

int32_t IsCommand51Or52Held(const TaskgPAD* pad) {
  if (TestPadCommand(pad, pad_data::kPadCommandStance, kPadHeld) != 0) return 1;
  return TestPadCommand(pad, 52, kPadHeld);
}

int32_t IsStancePressedWhileHeld(const TaskgPAD* pad) {
  if (TestPadCommand(pad, pad_data::kPadCommandStance, kPadHeld) == 0) return 0;
  return TestPadCommand(pad, pad_data::kPadCommandStance, kPadPressedNow);
}

int32_t IsHoldPressedNowOrBefore(const TaskgPAD* pad) {
  if (TestPadCommand(pad, pad_data::kPadCommandHold, kPadPressedNow) != 0) return 1;
  return TestPadCommand(pad, pad_data::kPadCommandHold, kPadPressedBefore);
}

int32_t IsHoldCommandActive(const TaskgPAD* pad) {
  if (TestPadCommand(pad, pad_data::kPadCommandHold, kPadPressedNow) != 0) return 1;
  return TestPadCommand(pad, pad_data::kPadCommandHold, kPadHeld);
}

int32_t IsStickActiveOutOfStance(const TaskgPAD* pad) {
  if (pad == nullptr || TestPadCommand(pad, pad_data::kPadCommandStance, kPadHeld) != 0) return 0;
  // From 8 up the byte has at least level 1, a much lighter tilt than the level 4 that code 41
  // needs.
  return PadEightWayByte(pad->padWord) >= 8 ? 1 : 0;
}

int32_t PadWordsDiffer(const TaskgPAD* pad) {
  if (pad == nullptr) return 0;
  return (pad->padWord == pad->previousPadWord && pad->pressedNow == pad->pressedBefore) ? 0 : 1;
}

int32_t MarkCommand52WithStick(TaskgPAD* pad) {
  if (pad == nullptr) return 0;
  const int32_t r = TestPadCommand(pad, 52, kPadHeld);
  // 64 is the start of level 4. Below it the answer is 0 even with command 52 held, and the mark
  // is not set; nothing here clears a mark set earlier.
  if (PadEightWayByte(pad->padWord) < 64) return 0;
  if (r == 1) pad->commandMark = 1;
  return r;
}

int32_t PadFourWayDirection(const TaskgPAD* pad) {
  if (pad == nullptr || TestPadCommand(pad, kPadCommandAnyDpad, kPadHeld) == 0) return 0;
  // An odd configuration takes the direction from the stick byte, though command 12 must still
  // hold first. Byte 0xC0 decodes to direction 5, whose table entry is 1, up; byte 0x80 decodes to
  // 1 and gives 2, down.
  if (pad->controlConfig & 1) {
    const uint32_t g = DecodeEightWayDirection(PadEightWayByte(pad->padWord), pad->minimumDirectionLevel);
    if (g == 0) return 0;
    return kFourWayOfEightWay[(g - 1) & 7];
  }
  const uint16_t held = PadButtons(pad->padWord);
  // With several bits held the order decides: 0x5 gives 1, and 0xA gives 3 because 0x8 is tested
  // before 0x2.
  if (held & 0x1) return 1;
  if (held & 0x4) return 2;
  if (held & 0x8) return 3;
  if (held & 0x2) return 4;
  return 0;
}
