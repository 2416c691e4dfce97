/*
 * Gives every button condition a plain function taking a ButtonState pointer, so that callers can
 * test one by name or pick it by index from a table. The bit predicates come from one template
 * over a condition group and a bit, and the assignment predicates forward to the state's own
 * queries; both go through its virtual getters. The accessors further down read and write the
 * stored fields directly, so a derived class's overrides do not affect them. A null state is
 * accepted throughout: reads give 0 and writes do nothing.
 */
#include "engine/foundation/flag_predicates.h"

namespace {

// Picks the condition word by group number, in the order 0 held, 1 held before, 2 pressed, 3
// released, 4 repeat, 5 held past the delay. The getters are virtual, so a controller class that
// redefines what counts as held or pressed changes the matching predicates too. A null state gives
// an empty word, which makes every bit predicate built on it answer 0.
uint32_t FlagWordOf(const ButtonState* s, uint32_t group) {
  if (s == nullptr) return 0;
  switch (group) {
    case 0:
      return s->HeldCodes();
    case 1:
      return s->HeldBeforeCodes();
    case 2:
      return s->PressedCodes();
    case 3:
      return s->ReleasedCodes();
    case 4:
      return s->RepeatCodes();
    // This stands for group 5: FlagBit, the caller here, refuses larger groups at compile time.
    default:
      return s->HeldPastDelayCodes();
  }
}

// Each getter is called once per predicate; bits 24..31 are never tested.
template <uint32_t G, uint32_t B>
uint32_t FlagBit(const ButtonState* s) {
  // A wrong group or bit in the predicate list below fails to compile instead of testing an
  // unrelated bit or falling into the default case above.
  static_assert(G < 6 && B < 24);
  // Shifting before masking gives exactly 0 or 1, whatever the bit's position. With a word of
  // 0x140, bit 8 gives 1 and bit 7 gives 0, since 0x140 >> 7 is 2 and its lowest bit is clear.
  return (FlagWordOf(s, G) >> B) & 1u;
}

// The limit is the length of the float and short value arrays, 32, and not the 24 codes that have
// predicates, so slots 24 to 31 can be read and written as well. The index is signed, so negative
// values have to be turned away explicitly.
bool FlagIndexInside(int32_t i) { return i >= 0 && i < 32; }

}  // namespace

// Each use defines an ordinary named function, which lets the predicate be called directly and
// also have its address placed in the table at the end.
#define GORVANE_FLAG_BIT(name, g, b) \
  uint32_t name(const ButtonState* s) { return FlagBit<g, b>(s); }
// The six blocks follow the group order, and within a block the bits run directional pad 0 to 3,
// face buttons 4 to 7, start and back 8 and 9, shoulders 10 and 11, triggers 12 and 13, stick
// clicks 14 and 15, left stick 16 to 19 and right stick 20 to 23. Directions and face buttons go
// clockwise from the top. The table below repeats this order, so a predicate's index is group * 24
// + bit.
GORVANE_FLAG_BIT(IsDpadUpHeld, 0, 0)
GORVANE_FLAG_BIT(IsDpadRightHeld, 0, 1)
GORVANE_FLAG_BIT(IsDpadDownHeld, 0, 2)
GORVANE_FLAG_BIT(IsDpadLeftHeld, 0, 3)
GORVANE_FLAG_BIT(IsFaceTopHeld, 0, 4)
GORVANE_FLAG_BIT(IsFaceRightHeld, 0, 5)
GORVANE_FLAG_BIT(IsFaceBottomHeld, 0, 6)
GORVANE_FLAG_BIT(IsFaceLeftHeld, 0, 7)
GORVANE_FLAG_BIT(IsStartHeld, 0, 8)
GORVANE_FLAG_BIT(IsBackHeld, 0, 9)
GORVANE_FLAG_BIT(IsLeftShoulderHeld, 0, 10)
GORVANE_FLAG_BIT(IsRightShoulderHeld, 0, 11)
GORVANE_FLAG_BIT(IsLeftTriggerHeld, 0, 12)
GORVANE_FLAG_BIT(IsRightTriggerHeld, 0, 13)
GORVANE_FLAG_BIT(IsLeftStickClickHeld, 0, 14)
GORVANE_FLAG_BIT(IsRightStickClickHeld, 0, 15)
GORVANE_FLAG_BIT(IsLeftStickUpHeld, 0, 16)
GORVANE_FLAG_BIT(IsLeftStickRightHeld, 0, 17)
GORVANE_FLAG_BIT(IsLeftStickDownHeld, 0, 18)
GORVANE_FLAG_BIT(IsLeftStickLeftHeld, 0, 19)
GORVANE_FLAG_BIT(IsRightStickUpHeld, 0, 20)
GORVANE_FLAG_BIT(IsRightStickRightHeld, 0, 21)
GORVANE_FLAG_BIT(IsRightStickDownHeld, 0, 22)
GORVANE_FLAG_BIT(IsRightStickLeftHeld, 0, 23)
GORVANE_FLAG_BIT(WasDpadUpHeld, 1, 0)
GORVANE_FLAG_BIT(WasDpadRightHeld, 1, 1)
GORVANE_FLAG_BIT(WasDpadDownHeld, 1, 2)
GORVANE_FLAG_BIT(WasDpadLeftHeld, 1, 3)
GORVANE_FLAG_BIT(WasFaceTopHeld, 1, 4)
GORVANE_FLAG_BIT(WasFaceRightHeld, 1, 5)
GORVANE_FLAG_BIT(WasFaceBottomHeld, 1, 6)
GORVANE_FLAG_BIT(WasFaceLeftHeld, 1, 7)
GORVANE_FLAG_BIT(WasStartHeld, 1, 8)
GORVANE_FLAG_BIT(WasBackHeld, 1, 9)
GORVANE_FLAG_BIT(WasLeftShoulderHeld, 1, 10)
GORVANE_FLAG_BIT(WasRightShoulderHeld, 1, 11)
GORVANE_FLAG_BIT(WasLeftTriggerHeld, 1, 12)
GORVANE_FLAG_BIT(WasRightTriggerHeld, 1, 13)
GORVANE_FLAG_BIT(WasLeftStickClickHeld, 1, 14)
GORVANE_FLAG_BIT(WasRightStickClickHeld, 1, 15)
GORVANE_FLAG_BIT(WasLeftStickUpHeld, 1, 16)
GORVANE_FLAG_BIT(WasLeftStickRightHeld, 1, 17)
GORVANE_FLAG_BIT(WasLeftStickDownHeld, 1, 18)
GORVANE_FLAG_BIT(WasLeftStickLeftHeld, 1, 19)
GORVANE_FLAG_BIT(WasRightStickUpHeld, 1, 20)
GORVANE_FLAG_BIT(WasRightStickRightHeld, 1, 21)
GORVANE_FLAG_BIT(WasRightStickDownHeld, 1, 22)
GORVANE_FLAG_BIT(WasRightStickLeftHeld, 1, 23)
GORVANE_FLAG_BIT(IsDpadUpPressed, 2, 0)
GORVANE_FLAG_BIT(IsDpadRightPressed, 2, 1)
GORVANE_FLAG_BIT(IsDpadDownPressed, 2, 2)
GORVANE_FLAG_BIT(IsDpadLeftPressed, 2, 3)
GORVANE_FLAG_BIT(IsFaceTopPressed, 2, 4)
GORVANE_FLAG_BIT(IsFaceRightPressed, 2, 5)
GORVANE_FLAG_BIT(IsFaceBottomPressed, 2, 6)
GORVANE_FLAG_BIT(IsFaceLeftPressed, 2, 7)
GORVANE_FLAG_BIT(IsStartPressed, 2, 8)
GORVANE_FLAG_BIT(IsBackPressed, 2, 9)
GORVANE_FLAG_BIT(IsLeftShoulderPressed, 2, 10)
GORVANE_FLAG_BIT(IsRightShoulderPressed, 2, 11)
GORVANE_FLAG_BIT(IsLeftTriggerPressed, 2, 12)
GORVANE_FLAG_BIT(IsRightTriggerPressed, 2, 13)
GORVANE_FLAG_BIT(IsLeftStickClickPressed, 2, 14)
GORVANE_FLAG_BIT(IsRightStickClickPressed, 2, 15)
GORVANE_FLAG_BIT(IsLeftStickUpPressed, 2, 16)
GORVANE_FLAG_BIT(IsLeftStickRightPressed, 2, 17)
GORVANE_FLAG_BIT(IsLeftStickDownPressed, 2, 18)
GORVANE_FLAG_BIT(IsLeftStickLeftPressed, 2, 19)
GORVANE_FLAG_BIT(IsRightStickUpPressed, 2, 20)
GORVANE_FLAG_BIT(IsRightStickRightPressed, 2, 21)
GORVANE_FLAG_BIT(IsRightStickDownPressed, 2, 22)
GORVANE_FLAG_BIT(IsRightStickLeftPressed, 2, 23)
GORVANE_FLAG_BIT(IsDpadUpReleased, 3, 0)
GORVANE_FLAG_BIT(IsDpadRightReleased, 3, 1)
GORVANE_FLAG_BIT(IsDpadDownReleased, 3, 2)
GORVANE_FLAG_BIT(IsDpadLeftReleased, 3, 3)
GORVANE_FLAG_BIT(IsFaceTopReleased, 3, 4)
GORVANE_FLAG_BIT(IsFaceRightReleased, 3, 5)
GORVANE_FLAG_BIT(IsFaceBottomReleased, 3, 6)
GORVANE_FLAG_BIT(IsFaceLeftReleased, 3, 7)
GORVANE_FLAG_BIT(IsStartReleased, 3, 8)
GORVANE_FLAG_BIT(IsBackReleased, 3, 9)
GORVANE_FLAG_BIT(IsLeftShoulderReleased, 3, 10)
GORVANE_FLAG_BIT(IsRightShoulderReleased, 3, 11)
GORVANE_FLAG_BIT(IsLeftTriggerReleased, 3, 12)
GORVANE_FLAG_BIT(IsRightTriggerReleased, 3, 13)
GORVANE_FLAG_BIT(IsLeftStickClickReleased, 3, 14)
GORVANE_FLAG_BIT(IsRightStickClickReleased, 3, 15)
GORVANE_FLAG_BIT(IsLeftStickUpReleased, 3, 16)
GORVANE_FLAG_BIT(IsLeftStickRightReleased, 3, 17)
GORVANE_FLAG_BIT(IsLeftStickDownReleased, 3, 18)
GORVANE_FLAG_BIT(IsLeftStickLeftReleased, 3, 19)
GORVANE_FLAG_BIT(IsRightStickUpReleased, 3, 20)
GORVANE_FLAG_BIT(IsRightStickRightReleased, 3, 21)
GORVANE_FLAG_BIT(IsRightStickDownReleased, 3, 22)
GORVANE_FLAG_BIT(IsRightStickLeftReleased, 3, 23)
GORVANE_FLAG_BIT(IsDpadUpRepeated, 4, 0)
GORVANE_FLAG_BIT(IsDpadRightRepeated, 4, 1)
GORVANE_FLAG_BIT(IsDpadDownRepeated, 4, 2)
GORVANE_FLAG_BIT(IsDpadLeftRepeated, 4, 3)
GORVANE_FLAG_BIT(IsFaceTopRepeated, 4, 4)
GORVANE_FLAG_BIT(IsFaceRightRepeated, 4, 5)
GORVANE_FLAG_BIT(IsFaceBottomRepeated, 4, 6)
GORVANE_FLAG_BIT(IsFaceLeftRepeated, 4, 7)
GORVANE_FLAG_BIT(IsStartRepeated, 4, 8)
GORVANE_FLAG_BIT(IsBackRepeated, 4, 9)
GORVANE_FLAG_BIT(IsLeftShoulderRepeated, 4, 10)
GORVANE_FLAG_BIT(IsRightShoulderRepeated, 4, 11)
GORVANE_FLAG_BIT(IsLeftTriggerRepeated, 4, 12)
GORVANE_FLAG_BIT(IsRightTriggerRepeated, 4, 13)
GORVANE_FLAG_BIT(IsLeftStickClickRepeated, 4, 14)
GORVANE_FLAG_BIT(IsRightStickClickRepeated, 4, 15)
GORVANE_FLAG_BIT(IsLeftStickUpRepeated, 4, 16)
GORVANE_FLAG_BIT(IsLeftStickRightRepeated, 4, 17)
GORVANE_FLAG_BIT(IsLeftStickDownRepeated, 4, 18)
GORVANE_FLAG_BIT(IsLeftStickLeftRepeated, 4, 19)
GORVANE_FLAG_BIT(IsRightStickUpRepeated, 4, 20)
GORVANE_FLAG_BIT(IsRightStickRightRepeated, 4, 21)
GORVANE_FLAG_BIT(IsRightStickDownRepeated, 4, 22)
GORVANE_FLAG_BIT(IsRightStickLeftRepeated, 4, 23)
GORVANE_FLAG_BIT(IsDpadUpHeldPastDelay, 5, 0)
GORVANE_FLAG_BIT(IsDpadRightHeldPastDelay, 5, 1)
GORVANE_FLAG_BIT(IsDpadDownHeldPastDelay, 5, 2)
GORVANE_FLAG_BIT(IsDpadLeftHeldPastDelay, 5, 3)
GORVANE_FLAG_BIT(IsFaceTopHeldPastDelay, 5, 4)
GORVANE_FLAG_BIT(IsFaceRightHeldPastDelay, 5, 5)
GORVANE_FLAG_BIT(IsFaceBottomHeldPastDelay, 5, 6)
GORVANE_FLAG_BIT(IsFaceLeftHeldPastDelay, 5, 7)
GORVANE_FLAG_BIT(IsStartHeldPastDelay, 5, 8)
GORVANE_FLAG_BIT(IsBackHeldPastDelay, 5, 9)
GORVANE_FLAG_BIT(IsLeftShoulderHeldPastDelay, 5, 10)
GORVANE_FLAG_BIT(IsRightShoulderHeldPastDelay, 5, 11)
GORVANE_FLAG_BIT(IsLeftTriggerHeldPastDelay, 5, 12)
GORVANE_FLAG_BIT(IsRightTriggerHeldPastDelay, 5, 13)
GORVANE_FLAG_BIT(IsLeftStickClickHeldPastDelay, 5, 14)
GORVANE_FLAG_BIT(IsRightStickClickHeldPastDelay, 5, 15)
GORVANE_FLAG_BIT(IsLeftStickUpHeldPastDelay, 5, 16)
GORVANE_FLAG_BIT(IsLeftStickRightHeldPastDelay, 5, 17)
GORVANE_FLAG_BIT(IsLeftStickDownHeldPastDelay, 5, 18)
GORVANE_FLAG_BIT(IsLeftStickLeftHeldPastDelay, 5, 19)
GORVANE_FLAG_BIT(IsRightStickUpHeldPastDelay, 5, 20)
GORVANE_FLAG_BIT(IsRightStickRightHeldPastDelay, 5, 21)
GORVANE_FLAG_BIT(IsRightStickDownHeldPastDelay, 5, 22)
GORVANE_FLAG_BIT(IsRightStickLeftHeldPastDelay, 5, 23)
#undef GORVANE_FLAG_BIT

#define GORVANE_FLAG_MASK(name, query, j) \
  uint32_t name(const ButtonState* s) { return s != nullptr ? s->query(j) : 0; }
GORVANE_FLAG_MASK(IsConfirmPressed, PressedAssignment, 0)
GORVANE_FLAG_MASK(IsCancelPressed, PressedAssignment, 1)
GORVANE_FLAG_MASK(IsThirdActionPressed, PressedAssignment, 2)
GORVANE_FLAG_MASK(IsFourthActionPressed, PressedAssignment, 3)
uint32_t IsAnyButtonPressed(const ButtonState* s) { return s != nullptr ? s->IsAnyButtonPressed() : 0; }
// The repeat forms are also true in the update of the press itself, because Update sets the repeat
// bit there too; a caller that tests both the pressed and the repeated form would see that press
// twice. The last argument picks the word of the active mapping row. That word is a mask, so with
// 0x50 in word 0 either bit 4 or bit 6 satisfies the confirm predicates.
GORVANE_FLAG_MASK(IsConfirmRepeated, RepeatAssignment, 0)
GORVANE_FLAG_MASK(IsCancelRepeated, RepeatAssignment, 1)
GORVANE_FLAG_MASK(IsThirdActionRepeated, RepeatAssignment, 2)
GORVANE_FLAG_MASK(IsFourthActionRepeated, RepeatAssignment, 3)
GORVANE_FLAG_MASK(IsConfirmHeld, HeldAssignment, 0)
GORVANE_FLAG_MASK(IsCancelHeld, HeldAssignment, 1)
GORVANE_FLAG_MASK(IsThirdActionHeld, HeldAssignment, 2)
GORVANE_FLAG_MASK(IsFourthActionHeld, HeldAssignment, 3)
GORVANE_FLAG_MASK(WasConfirmHeld, HeldBeforeAssignment, 0)
GORVANE_FLAG_MASK(WasCancelHeld, HeldBeforeAssignment, 1)
GORVANE_FLAG_MASK(WasThirdActionHeld, HeldBeforeAssignment, 2)
GORVANE_FLAG_MASK(WasFourthActionHeld, HeldBeforeAssignment, 3)
#undef GORVANE_FLAG_MASK

float GetValueFloat(const ButtonState* s, int32_t i) {
  // A null state, an index outside 0 to 31 and an input at rest all read as 0, so the caller
  // cannot tell them apart.
  return s != nullptr && FlagIndexInside(i) ? s->floatValues[i] : 0.0f;
}
// Same rules as GetValueFloat, for the 16-bit level, which is widened without sign.
uint32_t GetValueShort(const ButtonState* s, int32_t i) {
  return s != nullptr && FlagIndexInside(i) ? uint32_t(s->shortValues[i]) : 0;
}
// The buttons that are up. With nothing held the result is 0xffffffff, including bits 24 to 31
// that belong to no input code, whereas a null state gives 0 and so reports no button as up.
uint32_t GetInvertedFlagsA(const ButtonState* s) { return s != nullptr ? ~s->buttons : 0; }
// The repeat word of the last Update: fresh presses together with the auto-repeat events.
uint32_t GetFlagsC(const ButtonState* s) { return s != nullptr ? s->repeatFire : 0; }
// Buttons that were held past the repeat delay at the previous update and no longer are, which is
// how the release of a long hold shows up; a short tap never gets there. With 0x30 before and 0x10
// now the result is 0x20. It lasts for one update, because the next Update copies the current word
// over the earlier one.
uint32_t GetFlagsDUnmasked(const ButtonState* s) {
  return s != nullptr ? s->heldPastDelayBefore & ~s->heldPastDelay : 0;
}
// One shared bit is enough: pressed 0x40 against mask 0x50 gives 1. A mask of 0 gives 0, and this
// holds for the other mask tests here as well.
uint32_t TestFlagsB(const ButtonState* s, uint32_t mask) { return s != nullptr && (s->pressed & mask) != 0; }
// Unlike TestFlagsB this also answers 1 on the auto-repeat events of a button that stays down.
uint32_t TestFlagsC(const ButtonState* s, uint32_t mask) {
  return s != nullptr && (s->repeatFire & mask) != 0;
}
// Tests the stored button word, so it stays 1 for as long as one of the masked buttons is down.
uint32_t TestFlagsA(const ButtonState* s, uint32_t mask) { return s != nullptr && (s->buttons & mask) != 0; }
// Answers 1 when at least one masked button is up, which is not the opposite of TestFlagsA. With
// buttons 0x10 and mask 0x30 both give 1, since one of the two is down and the other is up; to
// learn that none is down, test TestFlagsA for 0. For a null state both give 0.
uint32_t TestInvertedFlagsA(const ButtonState* s, uint32_t mask) {
  return s != nullptr && (~s->buttons & mask) != 0;
}
// Tests for the end of a long hold among the masked buttons, so it is meant to be asked once per
// update.
uint32_t TestFlagsDUnmasked(const ButtonState* s, uint32_t mask) {
  return s != nullptr && (GetFlagsDUnmasked(s) & mask) != 0;
}
// A write with a null state or an index outside 0 to 31 is dropped silently. The value is stored
// without clamping and stays until it is overwritten or Clear zeroes both value arrays.
void SetValueFloat(ButtonState* s, int32_t i, float value) {
  if (s != nullptr && FlagIndexInside(i)) s->floatValues[i] = value;
}
// Only the low 16 bits are kept, so 0x10001 is stored as 1.
void SetValueShort(ButtonState* s, int32_t i, uint32_t value) {
  if (s != nullptr && FlagIndexInside(i)) s->shortValues[i] = uint16_t(value);
}
// Reads the status field itself and not the virtual ControllerStatus, so an override there is not
// consulted. A null state looks the same as a disconnected controller.
uint32_t GetValueWord(const ButtonState* s) { return s != nullptr ? s->status : 0; }
// Stores the value as given, whereas SetConnected reduces its argument to 0 or 1.
void SetValueWord(ButtonState* s, uint32_t value) {
  if (s != nullptr) s->status = value;
}

// Positions carry meaning. Entries 0 to 143 are the bit predicates at group * 24 + code, and
// ButtonState::TestFlagWordBit computes its index that way; the assignment predicates follow from
// 144, with IsAnyButtonPressed at 148 between the pressed and the repeated forms. The assertion in
// TestFlagWordBit compares only the number of bit predicates, so swapping two entries would still
// compile and make a query answer for the wrong button. IsDpadUpReleased, for example, has to stay
// at 3 * 24 + 0 = 72.
const FlagPredicate kFlagPredicateFamily[kFlagBitPredicates + kFlagMaskPredicates] = {
    &IsDpadUpHeld,
    &IsDpadRightHeld,
    &IsDpadDownHeld,
    &IsDpadLeftHeld,
    &IsFaceTopHeld,
    &IsFaceRightHeld,
    &IsFaceBottomHeld,
    &IsFaceLeftHeld,
    &IsStartHeld,
    &IsBackHeld,
    &IsLeftShoulderHeld,
    &IsRightShoulderHeld,
    &IsLeftTriggerHeld,
    &IsRightTriggerHeld,
    &IsLeftStickClickHeld,
    &IsRightStickClickHeld,
    &IsLeftStickUpHeld,
    &IsLeftStickRightHeld,
    &IsLeftStickDownHeld,
    &IsLeftStickLeftHeld,
    &IsRightStickUpHeld,
    &IsRightStickRightHeld,
    &IsRightStickDownHeld,
    &IsRightStickLeftHeld,
    &WasDpadUpHeld,
    &WasDpadRightHeld,
    &WasDpadDownHeld,
    &WasDpadLeftHeld,
    &WasFaceTopHeld,
    &WasFaceRightHeld,
    &WasFaceBottomHeld,
    &WasFaceLeftHeld,
    &WasStartHeld,
    &WasBackHeld,
    &WasLeftShoulderHeld,
    &WasRightShoulderHeld,
    &WasLeftTriggerHeld,
    &WasRightTriggerHeld,
    &WasLeftStickClickHeld,
    &WasRightStickClickHeld,
    &WasLeftStickUpHeld,
    &WasLeftStickRightHeld,
    &WasLeftStickDownHeld,
    &WasLeftStickLeftHeld,
    &WasRightStickUpHeld,
    &WasRightStickRightHeld,
    &WasRightStickDownHeld,
    &WasRightStickLeftHeld,
    &IsDpadUpPressed,
    &IsDpadRightPressed,
    &IsDpadDownPressed,
    &IsDpadLeftPressed,
    &IsFaceTopPressed,
    &IsFaceRightPressed,
    &IsFaceBottomPressed,
    &IsFaceLeftPressed,
    &IsStartPressed,
    &IsBackPressed,
    &IsLeftShoulderPressed,
    &IsRightShoulderPressed,
    &IsLeftTriggerPressed,
    &IsRightTriggerPressed,
    &IsLeftStickClickPressed,
    &IsRightStickClickPressed,
    &IsLeftStickUpPressed,
    &IsLeftStickRightPressed,
    &IsLeftStickDownPressed,
    &IsLeftStickLeftPressed,
    &IsRightStickUpPressed,
    &IsRightStickRightPressed,
    &IsRightStickDownPressed,
    &IsRightStickLeftPressed,
    &IsDpadUpReleased,
    &IsDpadRightReleased,
    &IsDpadDownReleased,
    &IsDpadLeftReleased,
    &IsFaceTopReleased,
    &IsFaceRightReleased,
    &IsFaceBottomReleased,
    &IsFaceLeftReleased,
    &IsStartReleased,
    &IsBackReleased,
    &IsLeftShoulderReleased,
    &IsRightShoulderReleased,
    &IsLeftTriggerReleased,
    &IsRightTriggerReleased,
    &IsLeftStickClickReleased,
    &IsRightStickClickReleased,
    &IsLeftStickUpReleased,
    &IsLeftStickRightReleased,
    &IsLeftStickDownReleased,
    &IsLeftStickLeftReleased,
    &IsRightStickUpReleased,
    &IsRightStickRightReleased,
    &IsRightStickDownReleased,
    &IsRightStickLeftReleased,
    &IsDpadUpRepeated,
    &IsDpadRightRepeated,
    &IsDpadDownRepeated,
    &IsDpadLeftRepeated,
    &IsFaceTopRepeated,
    &IsFaceRightRepeated,
    &IsFaceBottomRepeated,
    &IsFaceLeftRepeated,
    &IsStartRepeated,
    &IsBackRepeated,
    &IsLeftShoulderRepeated,
    &IsRightShoulderRepeated,
    &IsLeftTriggerRepeated,
    &IsRightTriggerRepeated,
    &IsLeftStickClickRepeated,
    &IsRightStickClickRepeated,
    &IsLeftStickUpRepeated,
    &IsLeftStickRightRepeated,
    &IsLeftStickDownRepeated,
    &IsLeftStickLeftRepeated,
    &IsRightStickUpRepeated,
    &IsRightStickRightRepeated,
    &IsRightStickDownRepeated,
    &IsRightStickLeftRepeated,
    &IsDpadUpHeldPastDelay,
    &IsDpadRightHeldPastDelay,
    &IsDpadDownHeldPastDelay,
    &IsDpadLeftHeldPastDelay,
    &IsFaceTopHeldPastDelay,
    &IsFaceRightHeldPastDelay,
    &IsFaceBottomHeldPastDelay,
    &IsFaceLeftHeldPastDelay,
    &IsStartHeldPastDelay,
    &IsBackHeldPastDelay,
    &IsLeftShoulderHeldPastDelay,
    &IsRightShoulderHeldPastDelay,
    &IsLeftTriggerHeldPastDelay,
    &IsRightTriggerHeldPastDelay,
    &IsLeftStickClickHeldPastDelay,
    &IsRightStickClickHeldPastDelay,
    &IsLeftStickUpHeldPastDelay,
    &IsLeftStickRightHeldPastDelay,
    &IsLeftStickDownHeldPastDelay,
    &IsLeftStickLeftHeldPastDelay,
    &IsRightStickUpHeldPastDelay,
    &IsRightStickRightHeldPastDelay,
    &IsRightStickDownHeldPastDelay,
    &IsRightStickLeftHeldPastDelay,
    &IsConfirmPressed,
    &IsCancelPressed,
    &IsThirdActionPressed,
    &IsFourthActionPressed,
    &IsAnyButtonPressed,
    &IsConfirmRepeated,
    &IsCancelRepeated,
    &IsThirdActionRepeated,
    &IsFourthActionRepeated,
    &IsConfirmHeld,
    &IsCancelHeld,
    &IsThirdActionHeld,
    &IsFourthActionHeld,
    &WasConfirmHeld,
    &WasCancelHeld,
    &WasThirdActionHeld,
    &WasFourthActionHeld,
};
