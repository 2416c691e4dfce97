#include "engine/foundation/button_state.h"

#include <gtest/gtest.h>

#include "engine/core/engine_heap.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/foundation/flag_predicates.h"

TEST(ButtonState, PressRepeatAndRelease) {
  ButtonRepeatParams params{3, 2, 1, 100};
  ButtonState s;
  s.parameters = &params;
  s.Update(1);
  EXPECT_EQ(s.pressed, 1u);
  EXPECT_EQ(s.repeatFire, 1u);
  // Quiet until elapsed passes the initial delay.
  s.Update(1);
  EXPECT_EQ(s.repeatFire, 0u);
  s.Update(1);
  EXPECT_EQ(s.repeatFire, 0u);
  s.Update(1);  // elapsed 4 > 3: first repeat
  EXPECT_EQ(s.repeatFire, 1u);
  EXPECT_EQ(s.heldPastDelay, 1u);
  s.Update(1);
  s.Update(1);
  EXPECT_EQ(s.repeatFire, 0u);
  s.Update(1);  // after the repeat interval
  EXPECT_EQ(s.repeatFire, 1u);
  s.Update(0);
  EXPECT_EQ(s.released, 1u);
  EXPECT_EQ(s.counters[0][0], 0);
  EXPECT_EQ(s.counters[0][1], 0);
  EXPECT_EQ(s.counters[0][2], 0);
}

TEST(ButtonState, ZeroThresholdSwitchesToFastAtOnce) {
  ButtonRepeatParams params{1, 5, 1, 0};
  ButtonState s;
  s.parameters = &params;
  s.Update(0x80000000u);
  s.Update(0x80000000u);  // elapsed 2 > 1: repeat with the fast interval
  EXPECT_EQ(s.repeatFire, 0x80000000u);
  EXPECT_EQ(s.counters[31][0], 1);
  EXPECT_EQ(s.counters[31][2], 0);
  uint16_t frozen = s.counters[31][1];
  s.Update(0x80000000u);
  EXPECT_EQ(s.counters[31][1], frozen);
}

TEST(ButtonState, ClearCreateAndDelete) {
  engine_test::ArenaHeaps heaps(1u << 20);
  HeapInfo before{};
  GetHeapInfo(0, &before);
  ButtonState* s = CreateButtonState();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(HeapIndexOfBlock(s), 0u);
  EXPECT_EQ(s->word, 0u);
  EXPECT_EQ(s->parameters, nullptr);
  s->floatValues[5] = 9.0f;
  s->shortValues[31] = 9;
  ButtonStateClear(s);
  EXPECT_EQ(s->floatValues[5], 0.0f);
  EXPECT_EQ(s->shortValues[31], 0);
  ButtonStateDelete(s, 1);
  HeapInfo after{};
  GetHeapInfo(0, &after);
  EXPECT_EQ(after.freeBytes, before.freeBytes);
  ButtonStateDelete(nullptr, 1);
}

// The entry's construction clears what a used entry carries (buttons,
// values, counters, the parameter record) and keeps this port's status word.
TEST(ButtonState, TheEntryInitClearsEveryDocumentedField) {
  ButtonState s;
  const ButtonRepeatParams params{4, 2, 1, 3};
  s.parameters = &params;
  s.word = 7;
  s.Update(0x3u);
  s.Update(0x1u);
  SetValueFloat(&s, 3, 0.5f);
  SetValueShort(&s, 31, 9);
  s.SetConnected(0);
  ASSERT_NE(s.released, 0u);
  EXPECT_EQ(IndexedRegistryEntryInit(&s), &s);
  EXPECT_EQ(s.word, 0u);
  EXPECT_EQ(s.buttons, 0u);
  EXPECT_EQ(s.previousButtons, 0u);
  EXPECT_EQ(s.pressed, 0u);
  EXPECT_EQ(s.released, 0u);
  EXPECT_EQ(GetValueFloat(&s, 3), 0.0f);
  EXPECT_EQ(GetValueShort(&s, 31), 0);
  EXPECT_EQ(s.repeatFire, 0u);
  EXPECT_EQ(s.heldPastDelay, 0u);
  for (const auto& counter : s.counters)
    for (uint16_t c : counter) EXPECT_EQ(c, 0);
  EXPECT_EQ(s.parameters, nullptr);
  EXPECT_EQ(s.ControllerStatus(), 0u);  // the port's own word is left alone
}

// The default mapping words as the input set-up's table gives them.
TEST(ButtonState, DefaultMappingAndRecords) {
  const uint32_t golden[kMappingWords] = {
      0x00000040, 0x00000010, 0x00000020, 0x00000080, 0x00000100, 0x00000200, 0x00000001, 0x00000002,
      0x00000004, 0x00000008, 0x00000400, 0x00000800, 0x00001000, 0x00002000, 0x00004000, 0x00008000,
      0x80000000, 0x80000000, 0x80000000, 0x80000000, 0x00000010, 0x00000020, 0x00000040, 0x00000080,
  };
  uint32_t record[kMappingWords + 1];
  record[kMappingWords] = 0xDEADBEEF;
  FillDefaultPadMapping(record);
  for (uint32_t i = 0; i < kMappingWords; ++i) EXPECT_EQ(record[i], golden[i]) << i;
  EXPECT_EQ(record[kMappingWords], 0xDEADBEEFu);  // nothing beyond the record
  FillDefaultPadMapping(nullptr);
  // Words 0-3 of a controller's record are its four masks, the rest the defaults.
  SetMappingRecord(1, 5, 6, 7, 8);
  CopyMappingRecord(1, record);
  EXPECT_EQ(record[0], 5u);
  EXPECT_EQ(record[3], 8u);
  for (uint32_t i = 4; i < kMappingWords; ++i) EXPECT_EQ(record[i], golden[i]) << i;
  SetMappingRecord(9, 1, 1, 1, 1);  // no such controller: ignored
  EXPECT_EQ(GetMappingWord(), 0u);
}

namespace {
// An entry whose six condition words are fixed, one distinct word each.
class FixedWordsEntry : public ButtonState {
 public:
  uint32_t HeldCodes() const override { return 0x000001u; }
  uint32_t HeldBeforeCodes() const override { return 0x800000u; }
  uint32_t PressedCodes() const override { return 0x000003u; }
  uint32_t ReleasedCodes() const override { return 0x020000u; }
  uint32_t RepeatCodes() const override { return 0x0000F0u; }
  uint32_t HeldPastDelayCodes() const override { return 0xFF000000u; }
};
}  // namespace

TEST(ButtonState, PerCodeQueriesReadEachConditionWordThroughItsGroup) {
  const FixedWordsEntry e;
  struct Case {
    uint32_t group, code, expected;
  };
  const Case cases[] = {
      {0, 0, 1},  {0, 1, 0},  {1, 23, 1}, {1, 0, 0}, {2, 1, 1},  {2, 2, 0},
      {3, 17, 1}, {3, 16, 0}, {4, 4, 1},  {4, 3, 0}, {5, 23, 0},  // bits 24..31 are never tested
      {6, 0, 0},  {0, 24, 0},                                     // outside the six groups of 24
  };
  for (const Case& c : cases)
    EXPECT_EQ(e.TestFlagWordBit(c.group, c.code), c.expected) << c.group << "/" << c.code;
}
