#include "engine/records/match_setup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "engine/records/actor_records.h"
#include "engine/records/match_result.h"
#include "engine/records/match_settings.h"
#include "engine/records/mode_table.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_store_ports.h"
#include "engine/records/records_data.h"
#include "engine/records/slot_data.h"
#include "engine/records/tests/match_records_world.h"
#include "engine/records/tests/records_test_heaps.h"
#include "tools/fixtures/records_writer.h"

namespace {

using S = SlotDataLayout;
using R = SlotRecordLayout;
using G = GameStaticsLayout;
using B = MatchResultBlockLayout;
using E = ResultEntryLayout;

class MatchSetupTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { records_test::EnsureHeaps(); }
  void SetUp() override {
    world_.Start();

    std::vector<fixtures::ModeSpec> modes(6);
    modes[5].sides = {0, 1, 0, 1, 2, 3};
    modes[5].slotWords = {10, 11, 12, 13, 14, 15};
    modes[5].fixedStage = 9;
    modes[5].rules[2] = 0x83;
    ASSERT_TRUE(LoadModeEntries(ByteView(fixtures::WriteModeEntries(modes))));
    ASSERT_TRUE(LoadModeRules(ByteView(fixtures::WriteModeRules(modes))));

    setup_ = std::make_unique<MatchSetup>();
    ConstructMatchSetup(setup_.get());
  }
  void TearDown() override {
    world_.Stop();
    SetActorResultHook(nullptr);
  }
  uint8_t* Slot(int i) { return GetSlotRecord(setup_.get(), i); }
  uint8_t* SlotData(int i) { return Slot(i) + R::kSlotData; }
  uint8_t* Statics() { return GetGameStatics()->data(); }
  uint8_t* Block() { return GetResultBlock(setup_.get()); }
  uint8_t* Entry(int k) { return Block() + B::kEntries + size_t(k) * E::kSize; }

  records_test::MatchRecordsWorld world_;
  std::unique_ptr<MatchSetup> setup_;
};

TEST_F(MatchSetupTest, RebuildTakesModeLayoutAndResetsFlags) {
  RebuildSlot(setup_.get(), 5, nullptr);
  EXPECT_EQ(setup_->U32(MatchSetupLayout::kState), 1u);
  EXPECT_EQ(setup_->U32(MatchSetupLayout::kStageCode), 9u);
  EXPECT_EQ(setup_->U8(MatchSetupLayout::kRules + 2), 3);  // fixed by the mode, top bit cleared
  EXPECT_EQ(SlotData(3)[S::kSide], 1);
  EXPECT_EQ(LoadBE32(SlotData(5) + S::kSlotWord), 15u);
  EXPECT_EQ(LoadBE32(Slot(7) + R::kAssignedId), records_data::kNoRecordIndex);
  EXPECT_EQ(GetSetupValue(setup_.get(), 1), 88);
  EXPECT_EQ(setup_->U8(MatchSetupLayout::kPairValueA), 255);
  EXPECT_EQ(LoadBE32(Block() + B::kModeIndex), uint32_t(records_data::kNoModeIndex));
}

TEST_F(MatchSetupTest, AssignSlotIdClearsPositionsAndTakesSettings) {
  RebuildSlot(setup_.get(), 5, nullptr);
  AssignSlotId(setup_.get(), 0, records_data::kNoId, 2, 0, 0, 0);
  EXPECT_EQ(LoadBE32(Slot(0) + R::kAssignedId), records_data::kNoRecordIndex);
  EXPECT_EQ(LoadBE32(Slot(0) + R::kCleared), 1u);
  AssignSlotId(setup_.get(), 1, 300, 2, 0, 0, 0);
  EXPECT_EQ(LoadBE32(Slot(1) + R::kAssignedId), 300u);
  EXPECT_EQ(LoadBE32(SlotData(1) + S::kVariantCode), records_data::kNoVariantCode);  // reset
  // Position 2 takes the settings bytes 56, 62, 37 and 40.
  uint8_t* settings = setup_->data() + MatchSetupLayout::kSettings;
  settings[56] = 11;
  settings[62] = 12;
  settings[37] = 13;
  settings[40] = 14;
  GetRecordById(150)[IdRecordLayout::kOwnSlotValue] = 77;
  AssignSlotId(setup_.get(), 2, 150, 2, 0, 2, 0);
  const uint8_t* d = SlotData(2);
  EXPECT_EQ(d[0], 11);
  EXPECT_EQ(d[1], 12);
  EXPECT_EQ(d[2], 13);
  EXPECT_EQ(d[3], 14);
  EXPECT_EQ(d[S::kPosition], 2);
  EXPECT_EQ(d[S::kRecordValue], 77);  // 2 asks for the record's own value
  EXPECT_EQ(LoadBE32(d + S::kVariantCode), 15000u);
  AssignSlotId(setup_.get(), 3, 150, -1, 0, 0, 0);
  EXPECT_EQ(SlotData(3)[S::kNoPosition], 1);
  EXPECT_EQ(SlotData(3)[2], 2);
  EXPECT_EQ(SlotData(3)[S::kRecordValue], 0);  // any value but 2 is stored as given
}

TEST_F(MatchSetupTest, UpdateSlotFromEntryUsesTheFixedStageForNoStage) {
  RebuildSlot(setup_.get(), 5, nullptr);
  UpdateSlotFromEntry(setup_.get(), records_data::kNoStageCode);
  EXPECT_EQ(setup_->U32(MatchSetupLayout::kStageCode), 9u);
  UpdateSlotFromEntry(setup_.get(), 7);
  EXPECT_EQ(setup_->U32(MatchSetupLayout::kStageCode), 7u);
}

TEST_F(MatchSetupTest, CommitPublishesStaticsRootSlotsAndActorEntries) {
  RebuildSlot(setup_.get(), 5, nullptr);
  setup_->SetU32(MatchSetupLayout::kModeNumber, 12);
  AssignSlotId(setup_.get(), 0, 150, 0, 0, 0, 0);
  AssignSlotId(setup_.get(), 1, 2, 1, 0, 0, 0);
  PlayerRecord image;
  image.SetU8(0, 99);
  SetSlotRecordImage(setup_.get(), 1, image.data());
  SetWordA(setup_.get(), 0xAABBCCDD);
  SetExtraSlotA(setup_.get(), 150);  // the commit publishes extra slot 0 reset all the same
  CommitSlotChanges(setup_.get());

  const uint8_t* g = Statics();
  EXPECT_EQ(LoadBE32(g + G::kModeNumber), 12u);
  EXPECT_EQ(g[G::kRules + 2], 3);
  EXPECT_EQ(LoadBE32(g + G::kStageCode), 9u);
  EXPECT_EQ(g[G::kMatchRecord + 8], 0xFF);
  EXPECT_EQ(g[G::kMatchRecord + 11], 0);
  EXPECT_EQ(LoadBE32(g + G::kWordA), 0xAABBCCDDu);
  EXPECT_EQ(g[G::kSettings + 22], 88);
  EXPECT_EQ(g[G::kSetupText], '2');
  // Mode 12 with the root part's first word 0 publishes the value pair.
  EXPECT_EQ(g[G::kPairFlag], 1);
  EXPECT_EQ(g[G::kSwitchBytes], 1);
  EXPECT_EQ(setup_->U32(MatchSetupLayout::kState), 2u);

  const uint8_t* root0 = GetRootSlot(0)->data();
  EXPECT_EQ(LoadBE32(root0 + S::kVariantCode), 15000u);
  EXPECT_EQ(root0[S::kSlotNumber], 0);
  const uint8_t* root30 = GetRootSlot(30)->data();
  EXPECT_EQ(root30[S::kSlotNumber], 30);
  EXPECT_EQ(LoadBE32(root30 + S::kVariantCode), records_data::kNoVariantCode);
  EXPECT_EQ(0, std::memcmp(GetEntryB(GetRootTable(), 0)->data(), root0, S::kSize));

  // Actor 1 took the slot's image (stat 99 -> level 19); actor 0 its record.
  EXPECT_EQ(GetEntryC(&world_.holder, 1)[0], 19);
  EXPECT_EQ(GetEntryC(&world_.holder, 0)[0], 0);
}

TEST_F(MatchSetupTest, ModeOutsideThePairModesPublishesNoPair) {
  RebuildSlot(setup_.get(), 5, nullptr);
  setup_->SetU32(MatchSetupLayout::kModeNumber, 5);
  CommitSlotChanges(setup_.get());
  EXPECT_EQ(Statics()[G::kPairFlag], 0);
  EXPECT_EQ(Statics()[G::kPairValueA], 255);
}

TEST_F(MatchSetupTest, EmptyRootSlotKeepsThePreviousActorEntry) {
  GetEntryC(&world_.holder, 6)[0] = 42;
  RebuildSlot(setup_.get(), 5, nullptr);
  CommitSlotChanges(setup_.get());
  EXPECT_EQ(GetEntryC(&world_.holder, 6)[0], 42);
}

// Result block: slots 0..3 on sides 0, 1, 0, 1; slot 4 cleared.
class MatchResultTest : public MatchSetupTest {
 protected:
  void Commit(uint32_t outcome, int8_t deciding, int8_t second) {
    RebuildSlot(setup_.get(), 5, nullptr);
    for (int i = 0; i < 4; ++i) AssignSlotId(setup_.get(), i, 150 + i, i, 0, 0, 0);
    AssignSlotId(setup_.get(), 5, 160, -1, 0, 0, 0);
    CommitSlotChanges(setup_.get());
    uint8_t* match = Statics() + G::kMatchRecord;
    StoreBE32(match, outcome);
    match[8] = uint8_t(deciding);
    match[9] = uint8_t(second);
  }
  uint32_t Code(int k) { return LoadBE32(Entry(k) + E::kResultCode); }
  uint32_t Named(int k) { return LoadBE32(Entry(k) + E::kNamed); }
};

TEST_F(MatchResultTest, DecidingSideMarksWinnersAndLosers) {
  Commit(1, 0, 3);
  // The match's actor table holds one actor, in slot 2.
  SetActorResultHook([](int32_t slot, uint8_t* resultByte) {
    if (slot != 2) return false;
    *resultByte = 7;
    return true;
  });
  RecordMatchResult(setup_.get());
  EXPECT_EQ(LoadBE32(Block() + B::kState), 1u);
  EXPECT_EQ(Code(0), 1u);
  EXPECT_EQ(Code(1), 2u);
  EXPECT_EQ(Code(2), 1u);
  EXPECT_EQ(Code(4), 0u);  // cleared slot: never marked
  EXPECT_EQ(Named(0), 1u);
  EXPECT_EQ(Named(3), 1u);
  EXPECT_EQ(Named(1), 0u);
  EXPECT_EQ(LoadBE32(Entry(2) + E::kActorResult), 7u);
  EXPECT_EQ(LoadBE32(Block() + B::kSideTable + 8 * 1), 2u);
  EXPECT_EQ(int32_t(LoadBE32(Entry(5) + E::kPosition)), -1);
}

TEST_F(MatchResultTest, WithoutTheActorTableNoSlotHasAnActorResult) {
  Commit(1, 0, 3);
  for (int k = 0; k < 6; ++k) StoreBE32(Entry(k) + E::kActorResult, 0xEEu);
  RecordMatchResult(setup_.get());
  for (int k = 0; k < 6; ++k) EXPECT_EQ(LoadBE32(Entry(k) + E::kActorResult), 0xEEu) << k;
  EXPECT_EQ(Code(0), 1u);
}

TEST_F(MatchResultTest, OutcomesWithoutMarking) {
  Commit(5, 0, 1);
  RecordMatchResult(setup_.get());
  for (int k = 0; k < 6; ++k) EXPECT_EQ(Code(k), 0u) << k;
  EXPECT_EQ(LoadBE32(Block() + B::kState), 1u);
}

TEST_F(MatchResultTest, NoDecidingSideGivesCodeThree) {
  Commit(4, -1, -1);
  RecordMatchResult(setup_.get());
  EXPECT_EQ(Code(0), 3u);
  EXPECT_EQ(Code(4), 0u);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(Named(k), 0u) << k;
}

TEST_F(MatchResultTest, DecidingByteOutsideTheSlotsLeavesTheResultUnmarked) {
  Commit(2, 40, 1);
  RecordMatchResult(setup_.get());
  EXPECT_EQ(Code(0), 0u);
  EXPECT_EQ(LoadBE32(Block() + B::kState), 1u);
}

TEST_F(MatchResultTest, RecordsOnlyOncePerCommit) {
  RecordMatchResult(setup_.get());  // before any commit: nothing
  EXPECT_EQ(LoadBE32(Block() + B::kState), 0u);
  Commit(8, 1, -1);
  RecordMatchResult(setup_.get());
  EXPECT_EQ(Code(1), 1u);
  StoreBE32(Statics() + G::kMatchRecord, 5);
  RecordMatchResult(setup_.get());  // already recorded: unchanged
  EXPECT_EQ(Code(1), 1u);
  ResetMatchResult(setup_.get());
  EXPECT_EQ(LoadBE32(Block() + B::kState), 0u);
}

TEST(ResultBlockLayout, ResetGoldenImage) {
  MatchResultBlock block;
  block.Fill(0, B::kSize, 0xAA);
  ResetResultBlock(block.data());
  EXPECT_EQ(block.U32(0), 0u);
  EXPECT_EQ(block.U32(4), 135u);
  EXPECT_EQ(block.S32(12), -1);
  const size_t e0 = B::kEntries;
  EXPECT_EQ(block.U32(e0 + E::kAssignedId), 512u);
  EXPECT_EQ(block.U32(e0 + E::kVariantIndex), 0xAAAAAAAAu);  // left as it was
  EXPECT_EQ(block.S32(e0 + E::kSide), -1);
  EXPECT_EQ(block.S32(e0 + E::kPosition), -1);
  EXPECT_EQ(block.U8(e0 + E::kSubRecord + 51), 0);
  EXPECT_EQ(block.U32(B::kSideTable + 60), 0u);
}

// ---------------------------------------------------------------------------
// Golden byte images, written out byte by byte from the record formats (not
// through the layout constants), so that a moved field fails here.

namespace golden {

void Put32(uint8_t* at, uint32_t v) {
  at[0] = uint8_t(v >> 24);
  at[1] = uint8_t(v >> 16);
  at[2] = uint8_t(v >> 8);
  at[3] = uint8_t(v);
}

}  // namespace golden

// A slot given id 150 at position 2 with the record's own value: the
// position bytes from settings 56, 62, 37 and 40, the variant code, the
// record value; the setters' words and bytes; everything else as it was.
TEST_F(MatchSetupTest, SlotDataGoldenImage) {
  RebuildSlot(setup_.get(), 5, nullptr);
  uint8_t* settings = setup_->data() + 76;
  settings[56] = 11;
  settings[62] = 12;
  settings[37] = 13;
  settings[40] = 14;
  GetRecordById(150)[IdRecordLayout::kOwnSlotValue] = 77;
  uint8_t* data = Slot(2);
  std::memset(data, 0xEE, 276);
  AssignSlotId(setup_.get(), 2, 150, 2, 0, 2, 0);
  SetSlotWord8(setup_.get(), 2, 0x0A0B0C0Du);
  SetSlotSide(setup_.get(), 2, 0xFE);
  SetSlotByte(setup_.get(), 2, 9);
  SetSlotUnlockThreshold(setup_.get(), 2, 0x01020304u);
  SetSlotValueWord(setup_.get(), 2, 0xA1A2A3A4u);
  SetSlotByteA(setup_.get(), 2, 5);

  uint8_t expected[276];
  std::memset(expected, 0xEE, sizeof expected);
  expected[0] = 11;
  expected[1] = 12;
  expected[2] = 13;
  expected[3] = 14;
  expected[4] = 2;                             // position
  golden::Put32(expected + 8, 0x0A0B0C0Du);    // slot word
  expected[12] = 0;                            // has a position
  expected[13] = 0xFE;                         // side
  golden::Put32(expected + 16, 15000);         // variant code: id x 100
  expected[20] = 77;                           // the record's own slot value
  expected[21] = 9;                            // slot byte
  golden::Put32(expected + 240, 0x01020304u);  // word 240
  golden::Put32(expected + 244, 0xA1A2A3A4u);  // word 244
  expected[248] = 5;                           // byte 248
  EXPECT_EQ(0, std::memcmp(data, expected, sizeof expected));
  // The record around the slot data: the assigned id follows it.
  const uint8_t assigned[4] = {0, 0, 0, 150};
  EXPECT_EQ(0, std::memcmp(data + 276, assigned, 4));
}

// The header of a rebuilt set-up (mode entry 5, the default settings and
// set-up text of the record store).
TEST_F(MatchSetupTest, MatchSetupHeaderGoldenImage) {
  std::memset(setup_->data(), 0xEE, 260);
  golden::Put32(setup_->data() + 4, 12);  // the mode number the constructor gives
  RebuildSlot(setup_.get(), 5, nullptr);
  const uint8_t* s = setup_->data();
  const uint8_t head[12] = {0, 0, 0, 1, 0, 0, 0, 12, 0, 0, 0, 5};  // state, mode number, entry index
  EXPECT_EQ(0, std::memcmp(s, head, sizeof head));
  // The record store's default match settings at +76.
  const uint8_t settings[76] = {0, 1, 0, 1,  0,   0,  0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 10, 0,
                                0, 0, 4, 88, 102, 90, 1, 1, 1, 1, 0, 1, 2, 2, 2, 2, 2, 2,  2,
                                0, 0, 0, 0,  0,   0,  1, 1, 0, 7, 7, 7, 7, 7, 7, 7, 1, 1,  1,
                                1, 1, 1, 0,  0,   0,  0, 0, 0, 0, 1, 1, 0, 0, 1, 5, 0, 1,  1};
  EXPECT_EQ(0, std::memcmp(s + 76, settings, sizeof settings));
  uint8_t text[22];
  std::memset(text, '2', sizeof text);
  EXPECT_EQ(0, std::memcmp(s + 152, text, sizeof text));
  const uint8_t tail[86] = {
      0, 0xEE, 0, 0,   0,    1,    0xFF, 0xFF, 0xFF, 0xFF,  // +174 byte, +175 kept, +176 pair flag, +180..183
      0, 0,    0, 0,   0xFF, 0xEE, 0xEE, 0xEE,              // +184 word, +188 byte, +189..191 kept
      0, 0,    0, 1,   0,    0,    0,    1,                 // +192, +196
      0, 0,    0, 4,   0,    0,    0,    88,   0,    0,    0, 102, 0, 0, 0, 90,  // +200 set-up values
      0, 0,    0, 1,   0,    0,    0,    1,    0,    0,    0, 1,   0, 0, 0, 1,   // +216 switches
      0, 0,    0, 0,   0,    0,    0,    0,                                      // +232 word A, +236 word B
      0, 0,    0, 9,                                                // +240 the entry's fixed stage
      0, 0,    0, 0,                                                // +244 extra-change word
      0, 0,    0, 225, 0,    0,    0,    225,  0,    0,    0, 225,  // +248..+259 extra slot ids
  };
  EXPECT_EQ(0, std::memcmp(s + 174, tail, sizeof tail));
}

// Result entry 2 after a recorded match: slot 2 (id 152, position 2, side 0,
// slot word 12) on the deciding side, its actor's result byte 7, its
// sub-record of the match record.
TEST_F(MatchResultTest, ResultEntryGoldenImage) {
  Commit(1, 0, 3);
  uint8_t* subRecord = Statics() + G::kMatchRecord + 12 + 2 * 52;
  for (int b = 0; b < 52; ++b) subRecord[b] = uint8_t(0x40 + b);
  SetActorResultHook([](int32_t slot, uint8_t* resultByte) {
    if (slot != 2) return false;
    *resultByte = 7;
    return true;
  });
  RecordMatchResult(setup_.get());
  uint8_t expected[108] = {};
  golden::Put32(expected + 0, 152);  // assigned id
  golden::Put32(expected + 4, 12);   // slot word
  golden::Put32(expected + 8, 0);    // tens digit of 15200
  golden::Put32(expected + 12, 0);   // side
  golden::Put32(expected + 16, 1);   // on the deciding side
  golden::Put32(expected + 24, 7);   // the actor's result byte
  golden::Put32(expected + 28, 0);   // not named by the match record
  golden::Put32(expected + 32, 2);   // position
  for (int b = 0; b < 52; ++b) expected[56 + b] = uint8_t(0x40 + b);
  EXPECT_EQ(0, std::memcmp(Entry(2), expected, sizeof expected));
}

// A reset result entry: id 512, sides and position -1, the variant index as
// it was, every other byte zero.
TEST(ResultBlockLayout, ResetEntryGoldenImage) {
  MatchResultBlock block;
  block.Fill(0, B::kSize, 0xAA);
  ResetResultBlock(block.data());
  const uint8_t expected[36] = {0,    0,    2,    0,    0, 0, 0, 0, 0xAA, 0xAA, 0xAA, 0xAA,
                                0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0,    0,    0,    0,
                                0,    0,    0,    0,    0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
  const uint8_t* entry = block.data() + 16;
  EXPECT_EQ(0, std::memcmp(entry, expected, sizeof expected));
  for (int b = 36; b < 108; ++b) EXPECT_EQ(entry[b], 0) << "byte " << b;
  const uint8_t header[16] = {0, 0, 0, 0, 0, 0, 0, 135, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(0, std::memcmp(block.data(), header, sizeof header));
}

}  // namespace

namespace {

// The mode set-up's commit: the rules byte lands in the settings record, the
// default name in the set-up text, a player record in its slot with the flag.
TEST_F(MatchSetupTest, TheModeSetUpsCommitWritesRulesByteNameAndPlayerRecord) {
  MatchSetup* setup = setup_.get();
  SetStoreRulesByte(setup, 0x5A);
  EXPECT_EQ(setup->data()[MatchSetupLayout::kSettings + MatchSettingsLayout::kRulesByte], 0x5A);

  uint8_t name[kSetupTextSize];
  FillDefaultNameDigits(name);
  name[0] = 'Q';
  SetStoreDefaultName(setup, name);
  EXPECT_EQ(std::memcmp(setup->data() + MatchSetupLayout::kSetupText, name, kSetupTextSize), 0);
  SetStoreDefaultName(setup, nullptr);  // no text: unchanged
  EXPECT_EQ(setup->data()[MatchSetupLayout::kSetupText], 'Q');

  std::vector<uint8_t> record(PlayerRecordLayout::kSize);
  for (size_t k = 0; k < record.size(); ++k) record[k] = uint8_t(k * 7 + 1);
  SetSlotPlayerRecord(setup, 3, record.data());
  EXPECT_EQ(std::memcmp(Slot(3) + R::kImage, record.data(), record.size()), 0);
  EXPECT_EQ(LoadBE32(Slot(3) + R::kImageFlag), 1u);
  EXPECT_EQ(LoadBE32(Slot(4) + R::kImageFlag), 0u);
  SetSlotPlayerRecord(setup, 30, record.data());  // past the slots: nothing
  SetSlotPlayerRecord(nullptr, 0, record.data());
  SetStoreRulesByte(nullptr, 1);
  SetStoreDefaultName(nullptr, name);
}

}  // namespace
