// The bout set-up block: beginning a bout from its definition, the option
// pick, participants and their checks, control masks, the choice lists and
// the hand-over to the match set-up's slot records.
#include "screens/records/persistent_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/blob.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/game_root.h"
#include "engine/random.h"
#include "engine/records/id_records.h"
#include "engine/records/match_setup.h"
#include "engine/records/mode_table.h"
#include "engine/records/player_record_data.h"
#include "engine/records/player_record_operations.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/records/records_data.h"
#include "engine/records/stage_table.h"
#include "screens/records/tests/record_block_world.h"

namespace {

using records_test::kDefCarry;
using records_test::kDefDefaultOption;
using records_test::kDefItems;
using records_test::kDefOptionMode;
using records_test::kDefPositions;
// Entry of the mode table that the tests fill through Define and then begin. The label test also
// uses it as a row number, so its seven-byte code sits 7 * 7 = 49 bytes into the compact settings.
constexpr int32_t kDef = 7;

class PersistentRecordsTest : public ::testing::Test {
 protected:
  // Carved for each test: another suite's heaps, set up and withdrawn
  // before this test, leave none behind.
  engine_test::ArenaHeaps heaps_{4u << 20, 3, 1024};
  void SetUp() override {
    CreatePlayerRecordStore();
    InitPlayerRecordStore();
    CreateModeTable();
    block_ = std::make_unique<PersistentRecordBlock>();
    InitPersistentRecordBlock(block_.get());
    gStageTable = StageTable{};
    // The fixed seed makes every run draw the same numbers. The option test relies on MainRandom
    // being the generator the pick draws from.
    SeedGenerator(&MainRandom, 1234);
  }
  // Runs even when an ASSERT ends a test early, so the globals set up for one test do not reach
  // the next.
  void TearDown() override {
    gStageTable = StageTable{};
    DestroyModeTable();
    // Only the hand-over test creates a match set-up. Freeing it here mirrors its two-step
    // creation, destroy before delete, and the null pointer tells the next test that there is
    // none.
    if (gMatchSetup != nullptr) {
      DestroyMatchSetup(gMatchSetup);
      delete gMatchSetup;
      gMatchSetup = nullptr;
    }
    DestroyPlayerRecordStore();
  }

  static uint8_t* Def(int32_t index) { return GetModeEntry(index); }
  // A definition of `n` positions, the ones in `sideOne` on side 1.
  static void Define(int32_t index, int16_t n, std::vector<int32_t> sideOne = {}, uint32_t mode = 0,
                     uint32_t defaultOption = 9, uint32_t carry = 0x1234) {
    uint8_t* e = Def(index);
    // A failed ASSERT in a helper returns from the helper alone; the calling test carries on with
    // an unwritten definition.
    ASSERT_NE(e, nullptr);
    StoreBE16(e + kDefPositions, uint16_t(n));
    // An item takes three bytes, with the code first and the side byte second; the third is left
    // alone. All six positions start on side 0 with their own number as code, whatever n is.
    for (int32_t p = 0; p < 6; ++p) {
      e[kDefItems + 3 * p] = uint8_t(p);
      e[kDefItems + 3 * p + 1] = 0;
    }
    // Side 1 positions get codes counted afresh from 0 in list order. With {2, 3}, position 2 gets
    // code 0 and position 3 code 1, the same codes as positions 0 and 1 on side 0, which is how
    // the two sides are matched in the mask test.
    int32_t q = 0;
    for (int32_t p : sideOne) {
      e[kDefItems + 3 * p] = uint8_t(q++);
      e[kDefItems + 3 * p + 1] = 2;
    }
    StoreBE32(e + kDefOptionMode, mode);
    StoreBE32(e + kDefDefaultOption, defaultOption);
    StoreBE32(e + kDefCarry, carry);
  }
  // Stages (options) with their codes and selectable bytes.
  static void Options(std::vector<std::pair<uint8_t, uint8_t>> codes) {
    // Starting from an empty table lets a test call this twice without stages of the first call
    // staying behind.
    gStageTable = StageTable{};
    uint8_t position = 0;
    for (auto [code, selectable] : codes) {
      StageEntry e;
      e.SetU8(StageEntryLayout::kCode, code);
      e.SetU8(StageEntryLayout::kPosition, position++);
      e.SetU8(StageEntryLayout::kSelectable, selectable);
      gStageTable.entries.push_back(e);
    }
    // The count is kept apart from the vector, so it has to follow the pushes.
    gStageTable.count = int32_t(gStageTable.entries.size());
  }
  // Writes straight into the big-endian record bytes. The sort key is signed and passes through
  // uint16_t, so -5 is stored as 0xFFFB. State 1 offers the record to the choice lists and 0
  // withholds it.
  static void TableRecord(int32_t id, int16_t sortKey, uint16_t group, uint8_t state = 1) {
    uint8_t* r = LookupIdRecord(id);
    ASSERT_NE(r, nullptr) << id;
    StoreBE16(r + 398, uint16_t(sortKey));
    StoreBE16(r + 400, group);
    r[392] = state;
    r[20] = uint8_t(id % 7);
    r[21] = uint8_t(id % 5);
  }
  PersistentRecord* Rec() { return GetCurrentPersistentRecord(block_.get()); }
  // Looks the participant up in the current record at each call, so a check after a new begin does
  // not read through an old pointer.
  PersistentSubRecord* P(int32_t j) { return GetCurrentSubRecord(block_.get(), j); }

  std::unique_ptr<PersistentRecordBlock> block_;
};

TEST_F(PersistentRecordsTest, ResetClearsTheStateWordsAndKeepsTheRest) {
  PersistentRecordBlock* b = block_.get();
  EXPECT_EQ(b->slotModeWord, 12);
  EXPECT_EQ(b->variantSelector, 1);
  EXPECT_EQ(b->setupUser, -1);
  EXPECT_EQ(GetTakenListEntry(b, 0), 0);
  // The values set here fall into two groups: the index, the option word and the hook must be
  // cleared by the reset, while the other fields must come through it unchanged.
  b->currentIndex = 3;
  b->keepOption = 1;
  b->sharedControl = 1;
  b->setupUser = 2;
  b->takenIds[4] = 77;
  b->records[2].tagWord = 5;
  b->hooks[3] = [] {};
  ResetPersistentRecords(b);
  EXPECT_EQ(b->currentIndex, 0u);
  EXPECT_EQ(b->keepOption, 0u);
  EXPECT_EQ(b->hooks[3], nullptr);
  EXPECT_EQ(b->sharedControl, 1u);
  EXPECT_EQ(b->setupUser, 2);
  EXPECT_EQ(GetTakenListEntry(b, 4), 77);
  EXPECT_EQ(b->records[2].tagWord, 5);
  // The first and last of the 135 entries are checked. The fill value 135 is itself one past the
  // last index and has no definition, as the bad-definition test shows.
  FillIndexTable(b);
  EXPECT_EQ(b->indexTable[0], 135);
  EXPECT_EQ(b->indexTable[134], 135);
}

TEST_F(PersistentRecordsTest, TheOptionIsASeededPickOfTheSelectableIds) {
  Define(kDef, 2);
  // Ids 0 and 20 are never options; 6 is allowed but not selectable.
  // The locked stage is allowed but not available until it is unlocked.
  const uint8_t locked = uint8_t(records_data::kLockedStageCode);
  Options({{0, 1}, {3, 1}, {20, 1}, {5, 1}, {locked, 1}, {8, 1}});
  ChoiceIdList list{};
  PersistentRecordOp(block_.get(), kDef, 0);
  CollectAllowedOptionIds(block_.get(), &list);
  ASSERT_EQ(list.count, 4);
  EXPECT_EQ(std::vector<int32_t>(list.ids, list.ids + 4), (std::vector<int32_t>{3, 5, int32_t(locked), 8}));
  EXPECT_EQ(std::vector<int32_t>(list.flags, list.flags + 4), (std::vector<int32_t>{1, 1, 0, 1}));
  for (int round = 0; round < 4; ++round) {
    block_->participantsPrepared = 0;
    // Drawing from a copy leaves MainRandom where it was, so the copy's next number is the one the
    // begin will use. This holds only while the option pick is the first draw a begin makes.
    MersenneTwister copy = MainRandom;
    const int32_t gathered[3] = {3, 5, 8};
    // The draw is reduced by the number of selectable ids, with the locked stage left out of the
    // count. A draw of 7 would give 7 % 3 = 1 and so option 5.
    const int32_t expected = gathered[DrawGenerator(&copy) % 3u];
    PersistentRecordOp(block_.get(), kDef, 0);
    EXPECT_EQ(Rec()->optionId, expected);
  }
  // One selectable id gives the definition's default, not that id.
  Options({{3, 1}, {locked, 1}});
  // The locked stage does not count, which leaves id 3 alone. The result 9 is the default option
  // that Define writes when none is given.
  PersistentRecordOp(block_.get(), kDef, 0);
  EXPECT_EQ(Rec()->optionId, 9);
}

TEST_F(PersistentRecordsTest, BeginningSplitsTheSidesAndSeatsTheDefaultParticipants) {
  Define(kDef, 4, {1, 3}, 0, 9, 0xABCD);
  // A user is set beforehand so that the -1 checked below can only come from the begin.
  block_->setupUser = 2;
  PersistentRecordOp(block_.get(), kDef, 1);
  PersistentRecord* r = Rec();
  EXPECT_EQ(r->definitionId, kDef);
  EXPECT_EQ(r->definition, Def(kDef));
  EXPECT_EQ(r->definitionWord, 0xABCD);
  // Positions 0 and 2 stay on side 0, while 1 and 3 were moved to side 1, giving two each.
  EXPECT_EQ(r->sideCount[0], 2);
  EXPECT_EQ(r->sideCount[1], 2);
  EXPECT_EQ(block_->keepOption, 1u);
  EXPECT_EQ(block_->begunA, 1u);
  EXPECT_EQ(block_->setupUser, -1);
  for (int32_t j = 0; j < 4; ++j) {
    EXPECT_EQ(P(j)->id, record_data::kDefaultParticipantIds[j]);
    EXPECT_EQ(P(j)->active, 1);
    EXPECT_EQ(P(j)->controller, -1);
  }
  // Positions past the definition's four hold 225, one above the highest table id, which stands
  // for no participant.
  EXPECT_EQ(P(4)->id, 225);
  EXPECT_EQ(P(4)->active, 0);
  // With the participants prepared a new bout keeps them.
  SetSubRecordValue(block_.get(), 0, 3);
  // Preparing the masks has to come between the change and the second begin: it marks the
  // participants as prepared. Without it the begin would seat the default participant over id 3.
  PrepareControlMasks(block_.get());
  PersistentRecordOp(block_.get(), kDef, 0);
  EXPECT_EQ(P(0)->id, 3);
}

TEST_F(PersistentRecordsTest, TheLabelIsTheDefaultSetUpWithTheDefinitionsCode) {
  uint8_t* statics = GetRecordStoreStatics();
  // Each default byte is 100 plus its own offset, so a label byte shows where it came from: 103 at
  // offset 3 is a default, while 1, 2, 3 before it come from the code.
  for (int i = 0; i < 76; ++i) statics[RecordStaticsLayout::kDefaultSettings + i] = uint8_t(100 + i);
  const uint8_t code[7] = {1, 2, 3, 4, 5, 6, 7};
  std::memcpy(statics + RecordStaticsLayout::kCompactSettings + 7 * kDef, code, 7);
  Define(kDef, 2);
  PersistentRecordOp(block_.get(), kDef, 0);
  const uint8_t* label = Rec()->label;
  EXPECT_EQ(std::vector<uint8_t>(label, label + 4), (std::vector<uint8_t>{1, 2, 3, 103}));
  // The seven code bytes are split: three go to offsets 0 to 2 and four to offsets 21 to 24. The
  // neighbours 120 and 125 show that the second part overwrites nothing around it.
  EXPECT_EQ(std::vector<uint8_t>(label + 20, label + 26), (std::vector<uint8_t>{120, 4, 5, 6, 7, 125}));
  EXPECT_EQ(label[75], 175);
  // A given label is copied as it is.
  uint8_t own[76];
  std::memset(own, 9, sizeof own);
  BeginRecord(block_.get(), kDef, own, 0);
  EXPECT_EQ(std::memcmp(Rec()->label, own, 76), 0);
}

TEST_F(PersistentRecordsTest, BadDefinitionsReadAsEmptyOrClamped) {
  // 135 (the screens' default) and -1 have no entry: no positions, no crash.
  for (int32_t id : {135, -1, 500}) {
    SCOPED_TRACE(id);
    // The calls at the end of each round prepare the participants. Clearing the mark makes the
    // next begin seat them anew rather than keep those of the previous id.
    block_->participantsPrepared = 0;
    PersistentRecordOp(block_.get(), id, 0);
    EXPECT_EQ(Rec()->definition, nullptr);
    EXPECT_EQ(Rec()->sideCount[0] + Rec()->sideCount[1], 0);
    // Without an entry there is no default option to fall back on, so the option is 0.
    EXPECT_EQ(Rec()->optionId, 0);
    PrepareControlMasks(block_.get());
    SetSubRecordChoosing(block_.get(), 0, 1);
    EXPECT_EQ(CheckSubRecordChoice(block_.get(), 0), 0);
  }
  // Nine positions are held to six; codes outside 0..5 record no lead.
  block_->participantsPrepared = 0;
  Define(kDef, 9);
  // A code of 127 would index far outside a table of six leads. The participant keeps the code,
  // but choosing must not record it as a lead.
  Def(kDef)[kDefItems] = 0x7F;
  PersistentRecordOp(block_.get(), kDef, 0);
  EXPECT_EQ(Rec()->sideCount[0], 6);
  SetSubRecordLink(block_.get(), 0, 1);
  SetSubRecordChoosing(block_.get(), 0, 1);
  PrepareControlMasks(block_.get());
  EXPECT_EQ(P(0)->slotCode, 127);
  EXPECT_EQ(P(0)->controlMask, 2u);
  // Participant 5 has no controller of its own and takes the controllers its side uses, here only
  // controller 1, so 1 << 1 = 2.
  EXPECT_EQ(P(5)->controlMask, 2u);
}

TEST_F(PersistentRecordsTest, ChoicesClashByGroupWordAndLockIn) {
  Define(kDef, 4, {2, 3});
  PersistentRecordOp(block_.get(), kDef, 0);
  TableRecord(100, 1, 40);
  TableRecord(104, 2, 40);
  TableRecord(102, 3, 41);
  PersistentRecordBlock* b = block_.get();
  SetSubRecordValue(b, 0, 100);
  SetSubRecordValue(b, 1, 104);
  // The check answers 0 when there is nothing to judge, 1 for a clash and 2 for a choice that can
  // be taken. A participant that is not choosing gets 0 even with a valid id.
  EXPECT_EQ(CheckSubRecordChoice(b, 1), 0);  // not choosing
  SetSubRecordChoosing(b, 0, 1);
  SetSubRecordChoosing(b, 1, 1);
  // Taking returns the check's own answer and sets the taken mark, which is what later checks of
  // other participants look at.
  EXPECT_EQ(TakeSubRecordChoice(b, 0), 2);
  EXPECT_EQ(P(0)->taken, 1);
  EXPECT_EQ(CheckSubRecordChoice(b, 1), 1);  // same group word as a taken one
  SetSubRecordValue(b, 1, 102);
  EXPECT_EQ(CheckSubRecordChoice(b, 1), 2);
  // 225 means no participant, so the answer drops back to 0 although participant 1 is still
  // choosing.
  SetSubRecordValue(b, 1, 225);
  EXPECT_EQ(CheckSubRecordChoice(b, 1), 0);
  // Side 1 clashes only with reserve participants that are taken.
  SetSubRecordValue(b, 2, 102);
  P(2)->taken = 1;
  SetSubRecordValue(b, 1, 102);
  // Both participants hold id 102 and the other one is taken, yet there is no clash, because
  // participant 2 is on side 1 and its reserve is not active.
  EXPECT_EQ(CheckSubRecordChoice(b, 1), 2);
  P(2)->reserveActive = 1;
  EXPECT_EQ(CheckSubRecordChoice(b, 1), 1);
  // Set by hand so that the release has something to clear besides the taken mark.
  P(0)->assignArg = 6;
  ReleaseSubRecordChoice(b, 0);
  EXPECT_EQ(P(0)->taken, 0);
  EXPECT_EQ(P(0)->assignArg, 0);
}

TEST_F(PersistentRecordsTest, ControlMasksFollowControllersLeadsAndSharing) {
  Define(kDef, 4, {2, 3});
  PersistentRecordOp(block_.get(), kDef, 0);
  PersistentRecordBlock* b = block_.get();
  // Shared: a participant with controller 2 gets 4, everyone else 15.
  SetSharedControl(b, 1);
  // A mask has one bit for each controller, 1 << controller, so controller 2 gives 4. The 15 of
  // the others is the bits of controllers 0 to 3 together.
  SetSubRecordLink(b, 0, 2);
  PrepareControlMasks(b);
  EXPECT_EQ(P(0)->controlMask, 4u);
  EXPECT_EQ(P(1)->controlMask, 15u);
  EXPECT_EQ(P(2)->controlMask, 15u);
  EXPECT_EQ(P(3)->controlMask, 15u);
  EXPECT_EQ(P(2)->slotCode, 0);
  EXPECT_EQ(P(3)->slotCode, 1);
  // Not shared: side 1 answers to the lead of its code, else to every
  // controller side 0 uses.
  SetSharedControl(b, 0);
  SetSubRecordLink(b, 1, 3);
  // Choosing records the participant as lead of its code. It must happen before the masks are
  // prepared, since that step reads the leads and ends the choosing.
  SetSubRecordChoosing(b, 1, 1);  // leads code 1
  EXPECT_EQ(P(1)->leadFlag, 1);
  PrepareControlMasks(b);
  EXPECT_EQ(P(0)->controlMask, 4u);
  EXPECT_EQ(P(1)->controlMask, 8u);
  // Participant 2 has code 0, and participant 0 never chose, so that code has no lead. It gets
  // both controllers of side 0, 4 | 8 = 12. Participant 3 has code 1 and follows its lead,
  // participant 1, to 8.
  EXPECT_EQ(P(2)->controlMask, 12u);
  EXPECT_EQ(P(3)->controlMask, 8u);
  EXPECT_EQ(P(1)->markWord, -1);
  EXPECT_EQ(P(1)->choosing, 0);
  // Single-user control: the set-up user's bit for everyone.
  Rec()->singleUserControl = 1;
  b->setupUser = 1;
  PrepareControlMasks(b);
  for (int32_t j = 0; j < 6; ++j) EXPECT_EQ(P(j)->controlMask, 2u) << j;
  // With no set-up user the masks must become 0; a shift by -1 would be undefined.
  b->setupUser = -1;
  PrepareControlMasks(b);
  EXPECT_EQ(P(0)->controlMask, 0u);
}

TEST_F(PersistentRecordsTest, SettersAreBoundedAndInitKeepsTheSpares) {
  Define(kDef, 2);
  PersistentRecordOp(block_.get(), kDef, 0);
  // A text of 96 characters fits with its terminator; a longer one is not
  // copied at all, and nothing past the 97 bytes is written.
  const std::string fits(96, 'n');
  const std::string tooLong(97, 'm');
  // The filler shows whether a name that is too long spills into the second name.
  std::memset(P(0)->secondName, 'x', sizeof P(0)->secondName);
  SetSubRecordName(block_.get(), 0, fits.c_str());
  EXPECT_EQ(std::string(P(0)->name), fits);
  SetSubRecordName(block_.get(), 0, tooLong.c_str());
  EXPECT_EQ(std::string(P(0)->name), fits);
  EXPECT_EQ(P(0)->secondName[0], 'x');
  // Only the low eight bits are kept, so 0x1FF becomes 0xFF.
  SetSubRecordFlagByte(block_.get(), 0, 0x1FF);
  EXPECT_EQ(P(0)->flagByte, 0xFF);
  SetSubRecordValue(block_.get(), 6, 3);  // no participant 6: nothing
  P(1)->spareB = 41;
  P(1)->spareG = 42;
  P(1)->taken = 1;
  InitSubRecord(P(1));
  EXPECT_EQ(P(1)->spareB, 41);
  EXPECT_EQ(P(1)->spareG, 42);
  EXPECT_EQ(P(1)->taken, 0);
  EXPECT_EQ(P(1)->slotData[2], -1);
  EXPECT_EQ(P(1)->tailWord, 1);
}

TEST_F(PersistentRecordsTest, ChoiceListsAreFilteredAndSortedBySortKey) {
  // Withdraws ids 100 to 224 first, so that the list can hold only records switched on again
  // below.
  for (int32_t id = 100; id < 225; ++id) TableRecord(id, 0, uint16_t(id), 0);  // none offered
  TableRecord(104, 30, 1);
  TableRecord(101, -5, 2);
  TableRecord(110, 10, 3);
  TableRecord(120, 1, 4);  // never offered
  ChoiceIdList list{};
  BuildParticipantChoiceList(block_.get(), &list, 0, 0);
  // The keys are -5, 10 and 30. Id order would put 104 before 110, and an unsigned reading of -5
  // would put 101 last. Id 120 is missing although its state is 1 and its key would place it
  // second.
  EXPECT_EQ(std::vector<int32_t>(list.ids, list.ids + list.count), (std::vector<int32_t>{101, 110, 104}));
  ChoiceIdList single{};
  MakeSingleChoiceList(block_.get(), &single, 17);
  EXPECT_EQ(single.count, 1);
  EXPECT_EQ(single.ids[0], 17);
  EXPECT_EQ(single.flags[0], 1);
}

// The player's list offers the player records in use (the ordered ids
// after the 175 records), so the record screen's player side can take one.
TEST_F(PersistentRecordsTest, ThePlayerChoiceListOffersThePlayerRecordsInUse) {
  // With the table records withheld, whatever appears in the list has to be a player record.
  for (int32_t id = 100; id < 225; ++id) TableRecord(id, 0, uint16_t(id), 0);
  ChoiceIdList none{};
  BuildPlayerChoiceList(block_.get(), &none);
  EXPECT_EQ(none.count, 0);
  for (int32_t n : {0, 3}) GetPlayerRecord(n)[PlayerRecordLayout::kInUseByte] = 'Q';
  ChoiceIdList list{};
  BuildPlayerChoiceList(block_.get(), &list);
  EXPECT_EQ(std::vector<int32_t>(list.ids, list.ids + list.count), (std::vector<int32_t>{0, 3}));
}

TEST_F(PersistentRecordsTest, ApplyingHandsTheBoutToTheSlotRecords) {
  gMatchSetup = new MatchSetup();
  ConstructMatchSetup(gMatchSetup);
  Define(kDef, 3, {2});
  PersistentRecordOp(block_.get(), kDef, 0);
  // No participant value is set in this test: 100 and 102 are the ids that the begin seats at
  // positions 0 and 2.
  TableRecord(100, 0, 1);
  TableRecord(102, 0, 2);
  PersistentRecordBlock* b = block_.get();
  SetSubRecordName(b, 0, "Alpha");
  SetSubRecordSecondName(b, 0, "Beta");
  SetSubRecordFlagByte(b, 0, 9);
  P(1)->active = 0;  // participant 1 is not handed over
  P(2)->active = 0;
  // An active reserve is enough for the hand-over, even when the participant itself is not active.
  P(2)->reserveActive = 1;
  SetRecordWordA(b, 31);
  SetRecordWordB(b, 32);
  b->slotModeWord = 5;
  // A hook is a plain function pointer, so the lambda cannot capture and the counter has to be
  // static. It is zeroed separately because a static keeps its value when the test is repeated in
  // one process.
  static int calls;
  calls = 0;
  b->hooks[1] = [] { ++calls; };
  if (GameRoot* root = GetGameRoot()) root->head.words[4] = 1;
  PrepareControlMasks(b);
  ApplyRecordToSlots(b);
  EXPECT_EQ(calls, 1);
  uint8_t* slot0 = GetSlotRecord(gMatchSetup, 0);
  EXPECT_EQ(LoadBE32(slot0 + SlotRecordLayout::kAssignedId), 100u);
  EXPECT_STREQ(reinterpret_cast<const char*>(slot0 + SlotDataLayout::kName), "Alpha");
  EXPECT_STREQ(reinterpret_cast<const char*>(slot0 + SlotDataLayout::kSecondName), "Beta");
  EXPECT_EQ(slot0[SlotDataLayout::kSlotByteA], 9);
  EXPECT_EQ(LoadBE32(slot0 + SlotDataLayout::kSlotWord), 0u);
  uint8_t* slot2 = GetSlotRecord(gMatchSetup, 2);
  EXPECT_EQ(LoadBE32(slot2 + SlotRecordLayout::kAssignedId), 102u);
  EXPECT_EQ(LoadBE32(slot2 + SlotDataLayout::kSlotWord), 2u);
  EXPECT_EQ(slot2[SlotDataLayout::kSide], 0);
  EXPECT_EQ(gMatchSetup->U32(MatchSetupLayout::kModeNumber), 5u);
  EXPECT_EQ(gMatchSetup->U32(MatchSetupLayout::kWordA), 31u);
  EXPECT_EQ(gMatchSetup->U32(MatchSetupLayout::kWordB), 32u);
  if (GameRoot* root = GetGameRoot()) {
    EXPECT_EQ(root->head.words[4], 0u);
  }
  // Without a set-up nothing is handed over (and nothing breaks).
  MatchSetup* setup = gMatchSetup;
  // The pointer is only set aside for the call and put back afterwards, so that TearDown still
  // finds the set-up and frees it.
  gMatchSetup = nullptr;
  ApplyRecordToSlots(b);
  gMatchSetup = setup;
}

}  // namespace
