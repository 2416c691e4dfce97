// The flag predicates: a generated family of 175 members that function
// tables of the game data list, each one separately addressable and taking
// the button state (the input device entry) first. 144 bit predicates
// (Is{code}{condition}: the bit of an input code, engine/foundation/
// logical_input.h, in a condition word: Held, Was...Held the frame before,
// Pressed, Released, Repeated, HeldPastDelay), 17 mask predicates
// against the current row of the button assignment table, and 14 accessors
// of the value block: `flagsA` = `buttons`, `flagsB` = `pressed`,
// `floatValues`, `shortValues`, `flagsC` = `repeatFire`, `flagsDMask` =
// `heldPastDelay`, `flagsD` = `heldPastDelayBefore`, `valueWord` =
// `status`. A null state answers 0; an index outside 0..31 reads 0 and
// writes nothing.
#pragma once

#include <cstdint>

#include "engine/foundation/button_state.h"

// The bit predicates, in the family's order.
uint32_t IsDpadUpHeld(const ButtonState* s);
// Each row runs in LogicalInputCode order, so a predicate's place in its row is its code and the
// bit it asks about is 1 << code. Here up is 0x1, right 0x2, down 0x4 and left 0x8. The five rows
// below keep the same order, so a new or moved name has to change place in all six.
uint32_t IsDpadRightHeld(const ButtonState* s);
uint32_t IsDpadDownHeld(const ButtonState* s);
uint32_t IsDpadLeftHeld(const ButtonState* s);
// The face buttons are codes 4 to 7, going clockwise from the top, which gives bits 0x10, 0x20,
// 0x40 and 0x80.
uint32_t IsFaceTopHeld(const ButtonState* s);
uint32_t IsFaceRightHeld(const ButtonState* s);
uint32_t IsFaceBottomHeld(const ButtonState* s);
uint32_t IsFaceLeftHeld(const ButtonState* s);
uint32_t IsStartHeld(const ButtonState* s);
uint32_t IsBackHeld(const ButtonState* s);
uint32_t IsLeftShoulderHeld(const ButtonState* s);
uint32_t IsRightShoulderHeld(const ButtonState* s);
// The triggers have button codes of their own, 12 and 13, so they are asked about as bits 0x1000
// and 0x2000 like any other button.
uint32_t IsLeftTriggerHeld(const ButtonState* s);
uint32_t IsRightTriggerHeld(const ButtonState* s);
uint32_t IsLeftStickClickHeld(const ButtonState* s);
uint32_t IsRightStickClickHeld(const ButtonState* s);
// Stick directions are codes as well: 16 to 19 for the left stick and 20 to 23 for the right, bits
// 0x10000 to 0x800000. They lie above the low 16 bits, so a mask stored in a uint16_t loses them.
uint32_t IsLeftStickUpHeld(const ButtonState* s);
uint32_t IsLeftStickRightHeld(const ButtonState* s);
uint32_t IsLeftStickDownHeld(const ButtonState* s);
uint32_t IsLeftStickLeftHeld(const ButtonState* s);
uint32_t IsRightStickUpHeld(const ButtonState* s);
uint32_t IsRightStickRightHeld(const ButtonState* s);
uint32_t IsRightStickDownHeld(const ButtonState* s);
uint32_t IsRightStickLeftHeld(const ButtonState* s);
// Second row, family indices 24 to 47. It asks about the same bits as the first row, so the two
// answers for one button sit 24 entries apart: IsDpadUpHeld at 0, WasDpadUpHeld at 24.
uint32_t WasDpadUpHeld(const ButtonState* s);
uint32_t WasDpadRightHeld(const ButtonState* s);
uint32_t WasDpadDownHeld(const ButtonState* s);
uint32_t WasDpadLeftHeld(const ButtonState* s);
uint32_t WasFaceTopHeld(const ButtonState* s);
uint32_t WasFaceRightHeld(const ButtonState* s);
uint32_t WasFaceBottomHeld(const ButtonState* s);
uint32_t WasFaceLeftHeld(const ButtonState* s);
uint32_t WasStartHeld(const ButtonState* s);
uint32_t WasBackHeld(const ButtonState* s);
uint32_t WasLeftShoulderHeld(const ButtonState* s);
uint32_t WasRightShoulderHeld(const ButtonState* s);
uint32_t WasLeftTriggerHeld(const ButtonState* s);
uint32_t WasRightTriggerHeld(const ButtonState* s);
uint32_t WasLeftStickClickHeld(const ButtonState* s);
uint32_t WasRightStickClickHeld(const ButtonState* s);
uint32_t WasLeftStickUpHeld(const ButtonState* s);
uint32_t WasLeftStickRightHeld(const ButtonState* s);
uint32_t WasLeftStickDownHeld(const ButtonState* s);
uint32_t WasLeftStickLeftHeld(const ButtonState* s);
uint32_t WasRightStickUpHeld(const ButtonState* s);
uint32_t WasRightStickRightHeld(const ButtonState* s);
uint32_t WasRightStickDownHeld(const ButtonState* s);
uint32_t WasRightStickLeftHeld(const ButtonState* s);
// Third row, family indices 48 to 71. An index is row * 24 + code with rows counted from 0, so
// IsStartPressed (row 2, code 8) is 2 * 24 + 8 = 56.
uint32_t IsDpadUpPressed(const ButtonState* s);
uint32_t IsDpadRightPressed(const ButtonState* s);
uint32_t IsDpadDownPressed(const ButtonState* s);
uint32_t IsDpadLeftPressed(const ButtonState* s);
uint32_t IsFaceTopPressed(const ButtonState* s);
uint32_t IsFaceRightPressed(const ButtonState* s);
uint32_t IsFaceBottomPressed(const ButtonState* s);
uint32_t IsFaceLeftPressed(const ButtonState* s);
uint32_t IsStartPressed(const ButtonState* s);
uint32_t IsBackPressed(const ButtonState* s);
uint32_t IsLeftShoulderPressed(const ButtonState* s);
uint32_t IsRightShoulderPressed(const ButtonState* s);
uint32_t IsLeftTriggerPressed(const ButtonState* s);
uint32_t IsRightTriggerPressed(const ButtonState* s);
uint32_t IsLeftStickClickPressed(const ButtonState* s);
uint32_t IsRightStickClickPressed(const ButtonState* s);
uint32_t IsLeftStickUpPressed(const ButtonState* s);
uint32_t IsLeftStickRightPressed(const ButtonState* s);
uint32_t IsLeftStickDownPressed(const ButtonState* s);
uint32_t IsLeftStickLeftPressed(const ButtonState* s);
uint32_t IsRightStickUpPressed(const ButtonState* s);
uint32_t IsRightStickRightPressed(const ButtonState* s);
uint32_t IsRightStickDownPressed(const ButtonState* s);
uint32_t IsRightStickLeftPressed(const ButtonState* s);
// Fourth row, family indices 72 to 95. IsFaceBottomReleased, code 6, is 72 + 6 = 78.
uint32_t IsDpadUpReleased(const ButtonState* s);
uint32_t IsDpadRightReleased(const ButtonState* s);
uint32_t IsDpadDownReleased(const ButtonState* s);
uint32_t IsDpadLeftReleased(const ButtonState* s);
uint32_t IsFaceTopReleased(const ButtonState* s);
uint32_t IsFaceRightReleased(const ButtonState* s);
uint32_t IsFaceBottomReleased(const ButtonState* s);
uint32_t IsFaceLeftReleased(const ButtonState* s);
uint32_t IsStartReleased(const ButtonState* s);
uint32_t IsBackReleased(const ButtonState* s);
uint32_t IsLeftShoulderReleased(const ButtonState* s);
uint32_t IsRightShoulderReleased(const ButtonState* s);
uint32_t IsLeftTriggerReleased(const ButtonState* s);
uint32_t IsRightTriggerReleased(const ButtonState* s);
uint32_t IsLeftStickClickReleased(const ButtonState* s);
uint32_t IsRightStickClickReleased(const ButtonState* s);
uint32_t IsLeftStickUpReleased(const ButtonState* s);
uint32_t IsLeftStickRightReleased(const ButtonState* s);
uint32_t IsLeftStickDownReleased(const ButtonState* s);
uint32_t IsLeftStickLeftReleased(const ButtonState* s);
uint32_t IsRightStickUpReleased(const ButtonState* s);
uint32_t IsRightStickRightReleased(const ButtonState* s);
uint32_t IsRightStickDownReleased(const ButtonState* s);
uint32_t IsRightStickLeftReleased(const ButtonState* s);
// Fifth row, family indices 96 to 119. Its condition word is the one the accessors below call
// flagsC.
uint32_t IsDpadUpRepeated(const ButtonState* s);
uint32_t IsDpadRightRepeated(const ButtonState* s);
uint32_t IsDpadDownRepeated(const ButtonState* s);
uint32_t IsDpadLeftRepeated(const ButtonState* s);
uint32_t IsFaceTopRepeated(const ButtonState* s);
uint32_t IsFaceRightRepeated(const ButtonState* s);
uint32_t IsFaceBottomRepeated(const ButtonState* s);
uint32_t IsFaceLeftRepeated(const ButtonState* s);
uint32_t IsStartRepeated(const ButtonState* s);
uint32_t IsBackRepeated(const ButtonState* s);
uint32_t IsLeftShoulderRepeated(const ButtonState* s);
uint32_t IsRightShoulderRepeated(const ButtonState* s);
uint32_t IsLeftTriggerRepeated(const ButtonState* s);
uint32_t IsRightTriggerRepeated(const ButtonState* s);
uint32_t IsLeftStickClickRepeated(const ButtonState* s);
uint32_t IsRightStickClickRepeated(const ButtonState* s);
uint32_t IsLeftStickUpRepeated(const ButtonState* s);
uint32_t IsLeftStickRightRepeated(const ButtonState* s);
uint32_t IsLeftStickDownRepeated(const ButtonState* s);
uint32_t IsLeftStickLeftRepeated(const ButtonState* s);
uint32_t IsRightStickUpRepeated(const ButtonState* s);
uint32_t IsRightStickRightRepeated(const ButtonState* s);
uint32_t IsRightStickDownRepeated(const ButtonState* s);
uint32_t IsRightStickLeftRepeated(const ButtonState* s);
// Sixth and last row, family indices 120 to 143. It ends with IsRightStickLeftHeldPastDelay at 5 *
// 24 + 23 = 143, directly before the first mask predicate.
uint32_t IsDpadUpHeldPastDelay(const ButtonState* s);
uint32_t IsDpadRightHeldPastDelay(const ButtonState* s);
uint32_t IsDpadDownHeldPastDelay(const ButtonState* s);
uint32_t IsDpadLeftHeldPastDelay(const ButtonState* s);
uint32_t IsFaceTopHeldPastDelay(const ButtonState* s);
uint32_t IsFaceRightHeldPastDelay(const ButtonState* s);
uint32_t IsFaceBottomHeldPastDelay(const ButtonState* s);
uint32_t IsFaceLeftHeldPastDelay(const ButtonState* s);
uint32_t IsStartHeldPastDelay(const ButtonState* s);
uint32_t IsBackHeldPastDelay(const ButtonState* s);
uint32_t IsLeftShoulderHeldPastDelay(const ButtonState* s);
uint32_t IsRightShoulderHeldPastDelay(const ButtonState* s);
uint32_t IsLeftTriggerHeldPastDelay(const ButtonState* s);
uint32_t IsRightTriggerHeldPastDelay(const ButtonState* s);
uint32_t IsLeftStickClickHeldPastDelay(const ButtonState* s);
uint32_t IsRightStickClickHeldPastDelay(const ButtonState* s);
uint32_t IsLeftStickUpHeldPastDelay(const ButtonState* s);
uint32_t IsLeftStickRightHeldPastDelay(const ButtonState* s);
uint32_t IsLeftStickDownHeldPastDelay(const ButtonState* s);
uint32_t IsLeftStickLeftHeldPastDelay(const ButtonState* s);
uint32_t IsRightStickUpHeldPastDelay(const ButtonState* s);
uint32_t IsRightStickRightHeldPastDelay(const ButtonState* s);
uint32_t IsRightStickDownHeldPastDelay(const ButtonState* s);
uint32_t IsRightStickLeftHeldPastDelay(const ButtonState* s);

// The mask predicates (free forms of ButtonState's members).
uint32_t IsConfirmPressed(const ButtonState* s);
// The four actions have no fixed bit: the assignment row in force decides which buttons stand for
// them, so the same state can answer differently after the row changes. A caller that means one
// physical button needs a bit predicate instead.
uint32_t IsCancelPressed(const ButtonState* s);
uint32_t IsThirdActionPressed(const ButtonState* s);
uint32_t IsFourthActionPressed(const ButtonState* s);
// This one has no Repeated, Held or Was form. It takes family index 148, so the Repeated group
// starts at 149 and not at a multiple of four past 144.
uint32_t IsAnyButtonPressed(const ButtonState* s);
// Family indices 149 to 152, in the same action order as the Pressed group: confirm, cancel,
// third, fourth.
uint32_t IsConfirmRepeated(const ButtonState* s);
uint32_t IsCancelRepeated(const ButtonState* s);
uint32_t IsThirdActionRepeated(const ButtonState* s);
uint32_t IsFourthActionRepeated(const ButtonState* s);
// Family indices 153 to 156.
uint32_t IsConfirmHeld(const ButtonState* s);
uint32_t IsCancelHeld(const ButtonState* s);
uint32_t IsThirdActionHeld(const ButtonState* s);
uint32_t IsFourthActionHeld(const ButtonState* s);
// Family indices 157 to 160, the end of the table.
uint32_t WasConfirmHeld(const ButtonState* s);
uint32_t WasCancelHeld(const ButtonState* s);
uint32_t WasThirdActionHeld(const ButtonState* s);
uint32_t WasFourthActionHeld(const ButtonState* s);

// The value-block accessors, in the family's order.
float GetValueFloat(const ButtonState* s, int32_t i);
// The index is signed, so -1 counts as out of range and reads 0. A stored 0 gives the same answer,
// so a caller that must tell the two apart has to check the index first.
uint32_t GetValueShort(const ButtonState* s, int32_t i);
// This has the signature of FlagPredicate but is not in the table below, which ends with the mask
// predicates. The same goes for GetFlagsC, GetFlagsDUnmasked and GetValueWord.
uint32_t GetInvertedFlagsA(const ButtonState* s);
uint32_t GetFlagsC(const ButtonState* s);
uint32_t GetFlagsDUnmasked(const ButtonState* s);
// The mask is built by joining InputMask values: start and back together are 0x100 | 0x200 =
// 0x300. The tests come in the order B, C, A and share one signature, so swapping two of them in a
// function table still compiles.
uint32_t TestFlagsB(const ButtonState* s, uint32_t mask);
uint32_t TestFlagsC(const ButtonState* s, uint32_t mask);
uint32_t TestFlagsA(const ButtonState* s, uint32_t mask);
uint32_t TestInvertedFlagsA(const ButtonState* s, uint32_t mask);
uint32_t TestFlagsDUnmasked(const ButtonState* s, uint32_t mask);
// The setters take a state that is not const, unlike the rest of the family. They return nothing,
// so a write dropped for a bad index goes unreported to the caller.
void SetValueFloat(ButtonState* s, int32_t i, float value);
void SetValueShort(ButtonState* s, int32_t i, uint32_t value);
uint32_t GetValueWord(const ButtonState* s);
void SetValueWord(ButtonState* s, uint32_t value);

// The 161 predicates of the object alone (bit and mask predicates), in the
// family's order: the six rows of 24 bit predicates, then the 17 mask
// predicates.
using FlagPredicate = uint32_t (*)(const ButtonState*);
// Six conditions times 24 input codes. The number is also the index of the first mask predicate,
// IsConfirmPressed. It is a literal, so it does not follow a change of kLogicalInputCodeCount.
inline constexpr int32_t kFlagBitPredicates = 144;
// Four actions times four conditions make 16, and IsAnyButtonPressed is the seventeenth.
inline constexpr int32_t kFlagMaskPredicates = 17;
// Valid indices are 0 to 160. A definition with too many initializers fails to compile, but one
// with too few leaves null pointers at the end, so both counts must change together with the list.
extern const FlagPredicate kFlagPredicateFamily[kFlagBitPredicates + kFlagMaskPredicates];
