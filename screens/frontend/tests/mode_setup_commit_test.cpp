// The commit of a mode set-up into the match set-up: what reaches the
// slot records (ids, sides, names, statistics texts, player records), the
// set-up's words, and the online list's slot blocks of a session's players.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "base/blob.h"
#include "engine/core/engine_heap.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "engine/records/match_settings.h"
#include "engine/records/match_setup.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/records/records_data.h"
#include "engine/records/state_records.h"
#include "online/frontend/tests/lobby_table_stub.h"
#include "online/per_user_online_table.h"
#include "online/selection_state.h"
#include "screens/frontend/frontend_data.h"
#include "screens/frontend/mode_setup_context.h"

namespace fd = frontend_data;

namespace {

class ModeSetupCommitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Three listed heaps; the rest of the arena is the last heap.
    heaps_.emplace(size_t(8) << 20, 3, 1024);
    root_ = std::make_unique<GameRoot>();
    gGameRoot = root_.get();
    gMatchSetup = new MatchSetup();
    ConstructMatchSetup(gMatchSetup);
    context_ = std::make_unique<ModeSetupContext>();
    context_->record.recordId = 0;
    context_->record.categoryId = 3;
    FillDefaultRecord(context_->record.rules, 1);
    context_->record.rules[MatchSettingsLayout::kRulesByte] = 0x5A;
    table_.lobby.localUserSlot = 0;
    for (uint32_t u = 0; u < uint32_t(kUserSlotRecordCount); ++u) {
      const int32_t base = 10 * int32_t(u + 1);
      table_.SetStatBlock(u, 0, {base, base + 1, base + 2, base + 3, base + 4});
      table_.Join(u, u == 0 ? "FIRSTPLAYERNAME" : "second", u);
      table_.SetState(u, 7);
      table_.SetRecordWords(u, 512, 2);  // offline: no player record category
      std::memset(table_.PlayerImage(u), int(0x30 + u), kTablePlayerRecordBytes);
    }
  }
  void TearDown() override {
    SetGlobalContextEntry(nullptr);
    gSelectionStateObject = nullptr;
    context_.reset();
    DestroyMatchSetup(gMatchSetup);
    delete gMatchSetup;
    gMatchSetup = nullptr;
    DestroyPlayerRecordStore();
    gGameRoot = nullptr;
  }
  const uint8_t* Slot(int32_t i) const { return GetSlotRecord(gMatchSetup, i); }
  std::string SlotText(int32_t i, size_t offset, size_t size) const {
    const char* text = reinterpret_cast<const char*>(Slot(i) + offset);
    return std::string(text, strnlen(text, size));
  }
  std::string ShortText(int32_t i, int32_t k) const {
    return SlotText(i, SlotDataLayout::kShortTexts + size_t(k) * SlotDataLayout::kShortTextSize,
                    SlotDataLayout::kShortTextSize);
  }
  void TwoPlayers() {
    context_->record.playerCount = 2;
    context_->record.players[0] = {0, 0};
    context_->record.players[1] = {1, 2};
  }

  std::optional<engine_test::ArenaHeaps> heaps_;
  std::unique_ptr<GameRoot> root_;
  std::unique_ptr<ModeSetupContext> context_;
  online_test::InstalledLobby table_;
};

TEST_F(ModeSetupCommitTest, WithoutPlayersOnlyTheSetUpIsWritten) {
  gMatchSetup->SetU32(MatchSetupLayout::kModeNumber, 7);
  gMatchSetup->SetU32(MatchSetupLayout::kWordA, 9);
  gGameRoot->head.words[RootHeadWord::kSetupWord] = 1;
  context_->record.playerCount = 0;
  CommitContextToSlots(context_.get());
  EXPECT_EQ(gMatchSetup->U32(MatchSetupLayout::kModeNumber), 0u);
  EXPECT_EQ(gMatchSetup->U8(MatchSetupLayout::kSettings + MatchSettingsLayout::kRulesByte), 0x5A);
  uint8_t digits[kSetupTextSize];
  FillDefaultNameDigits(digits);
  EXPECT_EQ(std::memcmp(gMatchSetup->data() + MatchSetupLayout::kSetupText, digits, kSetupTextSize), 0);
  // Both values 0: the rating's combination is 0.
  EXPECT_EQ(gMatchSetup->U32(MatchSetupLayout::kWordA), 0u);
  EXPECT_EQ(gMatchSetup->U32(MatchSetupLayout::kWordB), 0u);
  EXPECT_EQ(gGameRoot->head.words[RootHeadWord::kSetupWord], 0u);
  // No slot received a player record.
  EXPECT_EQ(LoadBE32(Slot(0) + SlotRecordLayout::kImageFlag), 0u);
  EXPECT_EQ(LoadBE32(Slot(1) + SlotRecordLayout::kImageFlag), 0u);
}

TEST_F(ModeSetupCommitTest, PlayersGetTheirIdsNamesAndRecords) {
  TwoPlayers();
  CommitContextToSlots(context_.get());
  EXPECT_EQ(LoadBE32(Slot(0) + SlotRecordLayout::kAssignedId), 0u);
  EXPECT_EQ(LoadBE32(Slot(1) + SlotRecordLayout::kAssignedId), 1u);
  EXPECT_EQ(Slot(0)[SlotDataLayout::kSlotByte], 1);
  EXPECT_EQ(Slot(1)[SlotDataLayout::kSlotByte], 1);
  // A name of 15 characters (the most a lobby record keeps) is taken whole.
  EXPECT_EQ(SlotText(0, SlotDataLayout::kName, SlotDataLayout::kTextSize), "FIRSTPLAYERNAME");
  EXPECT_EQ(SlotText(1, SlotDataLayout::kName, SlotDataLayout::kTextSize), "second");
  // Each slot holds its player's record, flagged.
  for (int32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(LoadBE32(Slot(i) + SlotRecordLayout::kImageFlag), 1u);
    EXPECT_EQ(Slot(i)[SlotRecordLayout::kImage + 100], 0x30 + i);
  }
  // Slot 2 is not a player of the set-up.
  EXPECT_EQ(LoadBE32(Slot(2) + SlotRecordLayout::kImageFlag), 0u);
}

TEST_F(ModeSetupCommitTest, StatisticsOnlyForTheOnlineOption) {
  TwoPlayers();
  ASSERT_NE(context_->selection, nullptr);
  // Option A other than 1: every player's texts are the placeholders.
  CommitContextToSlots(context_.get());
  for (int32_t i = 0; i < 2; ++i)
    for (int32_t k = 0; k < 3; ++k) EXPECT_EQ(ShortText(i, k), records_data::kSlotTextPlaceholder);
  EXPECT_EQ(LoadBE32(Slot(0) + SlotDataLayout::kSlotValue), 0u);
  // Option A 1: entries 2, 3 and 4 of the player's online record.
  context_->selection->valid = 1;
  context_->selection->optionA = 1;
  CommitContextToSlots(context_.get());
  EXPECT_EQ(ShortText(0, 0), "12");
  EXPECT_EQ(ShortText(0, 2), "14");
  EXPECT_EQ(ShortText(1, 1), "23");
}

TEST_F(ModeSetupCommitTest, APlayerCountPastTheRecordWritesTwoPlayers) {
  TwoPlayers();
  context_->record.playerCount = 40;
  CommitContextToSlots(context_.get());
  EXPECT_EQ(Slot(1)[SlotDataLayout::kSlotByte], 1);
  EXPECT_EQ(Slot(2)[SlotDataLayout::kSlotByte], 0);
  EXPECT_EQ(LoadBE32(Slot(2) + SlotRecordLayout::kImageFlag), 0u);
}

TEST_F(ModeSetupCommitTest, NothingWithoutTheMatchSetUp) {
  MatchSetup* setup = gMatchSetup;
  gMatchSetup = nullptr;
  TwoPlayers();
  CommitContextToSlots(context_.get());
  FillSlotPlayerRecord(context_.get(), 0, 0);
  gMatchSetup = setup;
  EXPECT_EQ(Slot(0)[SlotDataLayout::kSlotByte], 0);
}

class SessionPlayerBlockTest : public ModeSetupCommitTest {
 protected:
  void SetUp() override {
    ModeSetupCommitTest::SetUp();
    entries_[0] = {0, 0};
    entries_[1] = {1, 0};
    list_.list = {2, entries_};
    list_.entryBlocks[1] = listBlock_;
    gSelectionStateObject = &list_;
    std::memset(listBlock_, 0x11, sizeof(listBlock_));
    // Player 1's block at the table: ten slot records, then its state.
    uint8_t* block = table_.ExtraBlock(1);
    std::memset(block, 0x44, kPlayerSlotBlockState);
    std::memset(block + kPlayerSlotBlockState, 0x66, kPlayerSlotBlockBytes - kPlayerSlotBlockState);
    table_.SetRecordWords(1, 4, 2);  // a player record category
    context_->record.presetWord = 2;
    std::memset(context_->playerBlock, 0x77, sizeof(context_->playerBlock));
  }

  SelectionStateObject list_;
  PairListEntry entries_[2];
  uint8_t listBlock_[kPairListBlockBytes];
};

TEST_F(SessionPlayerBlockTest, ASessionPlayersBlockIsRebuiltAndStoredBack) {
  FillSlotPlayerRecord(context_.get(), 1, 1);
  EXPECT_EQ(context_->playerBlock[5], 0x44);
  EXPECT_EQ(context_->playerBlock[kPlayerSlotBlockState + 5], 0x66);
  EXPECT_EQ(std::memcmp(listBlock_, context_->playerBlock, sizeof(listBlock_)), 0);
  EXPECT_EQ(LoadBE32(Slot(1) + SlotRecordLayout::kImageFlag), 1u);
}

TEST_F(SessionPlayerBlockTest, OfflineOrUnlistedPlayersLeaveTheBlocks) {
  struct Case {
    int32_t slot, recordWord, listState, preset;
    bool withBlock;
  } const cases[] = {
      {1, 512, 0, 2, true},  // offline record word
      {1, 7, 0, 2, true},    // past the player records
      {1, 4, 3, 2, true},    // the list object not active
      {2, 4, 0, 2, true},    // slot at the preset count
      {1, 4, 0, 2, false},   // the entry has no block
  };
  for (const Case& c : cases) {
    table_.SetRecordWords(1, uint32_t(c.recordWord), 2);
    list_.state = c.listState;
    context_->record.presetWord = c.preset;
    list_.entryBlocks[1] = c.withBlock ? listBlock_ : nullptr;
    std::memset(context_->playerBlock, 0x77, sizeof(context_->playerBlock));
    std::memset(listBlock_, 0x11, sizeof(listBlock_));
    FillSlotPlayerRecord(context_.get(), c.slot, 1);
    EXPECT_EQ(context_->playerBlock[5], 0x77) << c.slot << " " << c.recordWord;
    EXPECT_EQ(listBlock_[5], 0x11);
    // The slot still gets its player record.
    EXPECT_EQ(LoadBE32(Slot(c.slot) + SlotRecordLayout::kImageFlag), 1u);
  }
}

TEST_F(ModeSetupCommitTest, PreparingTheMatchResetsTheStaticsSetUpRecord) {
  GameStatics* statics = GetGameStatics();
  ASSERT_NE(statics, nullptr);
  uint8_t* record = statics->data() + GameStaticsLayout::kMatchRecord;
  std::memset(record, 0x5A, GameStaticsLayout::kMatchRecordSize);
  TwoPlayers();
  gGameRoot->head.words[RootHeadWord::kActiveUser] = 0;
  PrepareMatchFromContext(context_.get());
  // The record's first two words cleared, then three bytes of 255.
  EXPECT_EQ(LoadBE32(record), 0u);
  EXPECT_EQ(record[8], 255);
  EXPECT_EQ(record[20], 0);
  // The players were filled from the table before the commit.
  EXPECT_EQ(LoadBE32(Slot(0) + SlotRecordLayout::kAssignedId), 512u);
}

}  // namespace
