/*
 * Checks how a front end choice becomes the set-up of a match. A selection block holds the raw
 * choice and answers defaults until it is marked valid; a context owns such a block and derives
 * its record from it. The record's rules and players are then filled from the game root, the
 * player record store and the online lobby table, which the tests install as globals and take away
 * again. Submitting a selection is covered only for a missing command object or library.
 */
#include "screens/frontend/mode_setup_context.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "engine/records/match_settings.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "online/front_end_state.h"
#include "online/frontend/tests/lobby_table_stub.h"
#include "online/per_user_online_table.h"
#include "screens/frontend/frontend_command_object.h"

namespace fd = frontend_data;

namespace {

// Gives each test its own heaps and game root. The record store is left out, so that a test can
// check the rules both with and without it.
class ModeSetupContextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Three listed heaps; the rest of the arena is the last heap.
    heaps_.emplace(size_t(8) << 20, 3, 1024);
    root_ = std::make_unique<GameRoot>();
    gGameRoot = root_.get();
  }
  void TearDown() override {
    // Runs while the heaps and the root still stand, since the members are destroyed after
    // TearDown. The global is then cleared so that it does not point at a freed root.
    DestroyPlayerRecordStore();
    gGameRoot = nullptr;
  }
  std::optional<engine_test::ArenaHeaps> heaps_;
  std::unique_ptr<GameRoot> root_;
};

// The expected rules come from the same default fill the context is checked against, so these
// tests hold the differences from the defaults and not the default values themselves.
std::vector<uint8_t> DefaultRules() {
  std::vector<uint8_t> rules(fd::kRulesBytes);
  FillDefaultRecord(rules.data(), 1);
  return rules;
}

TEST_F(ModeSetupContextTest, FreshBlockAnswersDefaultsUntilValid) {
  SelectionBlock block;
  InitSelectionBlock(&block);
  EXPECT_EQ(block.mode, 2);
  EXPECT_EQ(block.recordId, 15);
  EXPECT_EQ(block.category, 1);
  EXPECT_EQ(block.optionB, 9);
  // The mode is 2 both before and after the block becomes valid. The other getters differ: the
  // record id field already holds 15, but its getter answers the no-record value until then.
  EXPECT_EQ(GetSelectionMode(&block), 2);
  EXPECT_EQ(GetSelectionRecordId(&block), fd::kNoRecordId);
  EXPECT_EQ(GetSelectionCategory(&block), fd::kDefaultCategory);
  EXPECT_EQ(GetSelectionOptionB(&block), 0);

  root_->lastPart.words[GameRootPart::kSessionKind] = 3;
  // Two different nonzero values show what the reset does to each: option C goes back to 0, while
  // option D keeps its 7. Option A takes the session kind 3 from the root.
  block.optionC = 5;
  block.optionD = 7;
  ResetSelectionFromRoot(&block);
  EXPECT_EQ(GetSelectionMode(&block), 2);
  EXPECT_EQ(GetSelectionRecordId(&block), 15);
  EXPECT_EQ(GetSelectionCategory(&block), 1);
  EXPECT_EQ(GetSelectionOptionB(&block), 9);
  EXPECT_EQ(GetSelectionOptionA(&block), 3);
  EXPECT_EQ(GetSelectionOptionC(&block), 0);
  EXPECT_EQ(GetSelectionOptionD(&block), 7);
}

TEST_F(ModeSetupContextTest, SetWordsWriteTheirFieldsAndModeText) {
  SelectionBlock block;
  InitSelectionBlock(&block);
  // The field is four bytes and a four-digit mode fills it without a terminator, so it is compared
  // as bytes and not as a string.
  EXPECT_EQ(0, std::memcmp(block.modeText, "2\0\0\0", 4));
  SetSelectionMode(&block, 1234);
  EXPECT_EQ(0, std::memcmp(block.modeText, "1234", 4));
  SetSelectionMode(&block, 123456);  // cut at the field's four bytes
  EXPECT_EQ(0, std::memcmp(block.modeText, "1234", 4));
  ResetSelectionMode(&block);
  EXPECT_EQ(block.mode, 2);
  EXPECT_EQ(0, std::memcmp(block.modeText, "2\0\0\0", 4));
  SetSelectionOptionA(&block, 11);
  // The setter and the field have different names: the entry value lands in onlineValueB.
  SetSelectionEntryValue(&block, 12);
  SetSelectionOptionC(&block, 13);
  SetSelectionCategory(&block, 14);
  EXPECT_EQ(block.optionA, 11);
  EXPECT_EQ(block.onlineValueB, 12);
  EXPECT_EQ(block.optionC, 13);
  EXPECT_EQ(block.category, 14);
  EXPECT_EQ(ConstantTwo(), 2);
}

TEST_F(ModeSetupContextTest, ContextStartsAtDefaultsWithItsBlockOnTheLastHeap) {
  // A heap is chosen on purpose before the construction; the constructor may switch heaps for its
  // block but must leave the thread on heap 1.
  SetThreadHeap(1);
  auto* context = new ModeSetupContext;
  EXPECT_EQ(GetThreadHeap(), 1u);
  ASSERT_NE(context->selection, nullptr);
  EXPECT_EQ(context->record.recordId, fd::kNoRecordId);
  EXPECT_EQ(context->record.categoryId, fd::kDefaultCategory);
  EXPECT_EQ(context->record.presetWord, 2);
  EXPECT_EQ(context->record.playerCount, 0u);
  EXPECT_EQ(0, std::memcmp(context->record.rules, DefaultRules().data(), fd::kRulesBytes));
  for (const ModeSetupPlayer& p : context->record.players) {
    EXPECT_EQ(p.userWord, fd::kNoUserWord);
    EXPECT_EQ(p.sideWord, fd::kNoSide);
  }
  EXPECT_EQ(GetSelectionRecordId(context->selection), fd::kNoRecordId);
  DestroyModeSetupContext(context, 1);
}

TEST_F(ModeSetupContextTest, CopySelectionTakesTheChoiceAndResetsTheRest) {
  ModeSetupContext context;
  // Kept to show later that copying writes into the context's own block and does not swap the
  // pointer for the caller's.
  SelectionBlock* own = context.selection;
  ASSERT_NE(own, nullptr);
  // Stale values in a player entry and in the rules, which the copy must replace with defaults.
  context.record.players[0] = {3, 1};
  context.record.rules[10] = 0xEE;

  // This block is not valid, so its getters answer the defaults, and those reach the record in
  // place of the raw id 15. The player count becomes 2, although a fresh context starts at 0.
  SelectionBlock invalid;
  InitSelectionBlock(&invalid);
  CopySelectionToContext(&context, &invalid);
  EXPECT_EQ(context.record.recordId, fd::kNoRecordId);
  EXPECT_EQ(context.record.categoryId, fd::kDefaultCategory);
  EXPECT_EQ(context.record.presetWord, 2);
  EXPECT_EQ(context.record.playerCount, 2u);
  EXPECT_EQ(context.record.players[0].userWord, fd::kNoUserWord);
  EXPECT_EQ(0, std::memcmp(context.record.rules, DefaultRules().data(), fd::kRulesBytes));

  SelectionBlock chosen;
  InitSelectionBlock(&chosen);
  chosen.valid = 1;
  chosen.recordId = 42;
  chosen.category = 4;
  CopySelectionToContext(&context, &chosen);
  EXPECT_EQ(context.selection, own);
  // The whole block is taken over byte for byte, while the record receives the id and the
  // category.
  EXPECT_EQ(0, std::memcmp(own, &chosen, sizeof chosen));
  EXPECT_EQ(context.record.recordId, 42);
  EXPECT_EQ(context.record.categoryId, 4);

  // The context's own block, and null (read as the own block), change nothing.
  CopySelectionToContext(&context, own);
  EXPECT_EQ(context.record.recordId, 42);
  CopySelectionToContext(&context, nullptr);
  EXPECT_EQ(context.record.recordId, 42);
  EXPECT_EQ(context.record.categoryId, 4);
}

TEST_F(ModeSetupContextTest, RulesKeepOnlyTheActiveUsersStoredByte) {
  CreatePlayerRecordStore();
  uint8_t* stored = GetRecordStoreStatics();
  ASSERT_NE(stored, nullptr);
  stored += RecordStaticsLayout::kDefaultSettings;
  // Each byte tells its index, so a value copied from the wrong place shows up: byte 57 holds 0x80
  // + 57 = 185.
  for (size_t i = 0; i < fd::kRulesBytes; ++i) stored[i] = uint8_t(0x80 + i);

  struct Case {
    uint32_t activeUser;
    int32_t keptByte;  // -1: none of 54..59
  };
  // Bytes 54 to 59 hold one byte per user, and the one at 54 plus the active user is kept. User 3
  // keeps byte 57 and user 0 byte 54; user 7 would fall on 61, outside the range, so all six
  // become 0, as they do for 0xFFFFFFFF.
  for (const Case& c : {Case{3, 57}, Case{0, 54}, Case{7, -1}, Case{0xFFFFFFFFu, -1}}) {
    SCOPED_TRACE(c.activeUser);
    root_->head.words[RootHeadWord::kActiveUser] = c.activeUser;
    // Filled with a value other than 0, so a byte that should be cleared but is left alone does
    // not pass.
    std::vector<uint8_t> rules(fd::kRulesBytes, 0x55);
    FillContextRules(nullptr, rules.data());
    const std::vector<uint8_t> defaults = DefaultRules();
    for (size_t i = 0; i < fd::kRulesBytes; ++i) {
      SCOPED_TRACE(i);
      // The default holds for each index that no branch below names; the branches then pick a
      // fixed value or the stored byte.
      uint8_t expected = defaults[i];
      if (i == 1 || i == 8 || i == 25 || i == 16 || i == 15 || i == 17 || i == 26 || i == 27 || i == 30 ||
          i == 4 || i == 7)
        expected = 0;
      else if (i >= 31 && i <= 36)
        expected = 2;
      else if (i == 37 || (i >= 45 && i <= 50) || i == 53 || i == 67 || i >= 72)
        expected = stored[i];
      else if (i >= 54 && i <= 59)
        expected = int32_t(i) == c.keptByte ? stored[i] : 0;
      else if (i == 66)
        expected = 1;
      EXPECT_EQ(rules[i], expected);
    }
  }
}

TEST_F(ModeSetupContextTest, RulesWithoutARecordStoreUseTheDefaults) {
  std::vector<uint8_t> rules(fd::kRulesBytes, 0x55);
  FillContextRules(nullptr, rules.data());
  // Byte 37 is taken from the store when there is one, so here it shows the fall back to the
  // defaults. Byte 66 is set to 1 either way.
  EXPECT_EQ(rules[37], DefaultRules()[37]);
  EXPECT_EQ(rules[66], 1);
}

TEST_F(ModeSetupContextTest, PlayersTakeTheTablesRecordWordsAndSides) {
  ModeSetupContext context;
  online_test::InstalledLobby table;
  table.lobby.localUserSlot = 0;
  for (uint32_t u = 0; u < 2; ++u) {
    table.Join(u, "", u);
    // State 7 makes a user's record count as complete; with state 6, further down, the same user
    // answers no record word.
    table.SetState(u, 7);
  }
  table.SetRecordWords(0, 3, 2);
  table.SetRecordWords(1, 5, 2);
  gGameRoot->head.words[RootHeadWord::kActiveUser] = 0;
  // No players: only the own user's entry.
  context.record.playerCount = 0;
  // A count of 0 still fills the own user's entry, with record word 3 and side 0, and leaves the
  // second entry empty.
  FillContextPlayers(&context);
  EXPECT_EQ(context.record.players[0].userWord, 3);
  EXPECT_EQ(context.record.players[0].sideWord, 0);
  EXPECT_EQ(context.record.players[1].userWord, fd::kNoUserWord);
  EXPECT_EQ(context.record.players[1].sideWord, fd::kNoSide);
  // Two players: the other entry becomes side 2 with its record word.
  context.record.playerCount = 2;
  FillContextPlayers(&context);
  EXPECT_EQ(context.record.players[1].userWord, 5);
  EXPECT_EQ(context.record.players[1].sideWord, fd::kOtherPlayerSide);
  // A user whose record is not complete answers no record word.
  table.SetState(1, 6);
  FillContextPlayers(&context);
  EXPECT_EQ(context.record.players[1].userWord, fd::kNoUserWord);
  // An own-user index outside the two entries and a player count above
  // them write only what the record holds.
  table.lobby.localUserSlot = 5;
  context.record.playerCount = 40;
  FillContextPlayers(&context);
  EXPECT_EQ(context.record.players[0].sideWord, fd::kOtherPlayerSide);
  EXPECT_EQ(context.record.players[0].userWord, 3);
  SetGlobalContextEntry(nullptr);
}

TEST_F(ModeSetupContextTest, SelectionSubmissionsNeedTheCommandObject) {
  SelectionBlock block;
  InitSelectionBlock(&block);
  // The two submissions below expect 0 because this global is null, so a leftover object from
  // another test has to stop the test here.
  ASSERT_EQ(gFrontEndCommandObject, nullptr);
  EXPECT_EQ(SubmitSelectionRecord(&block), 0);
  EXPECT_EQ(SubmitSelectionEntries(&block), 0);
  FrontEndCommandObject object;
  gFrontEndCommandObject = &object;
  FrontEndState state{0};
  gFrontEndState = &state;
  // The entries are the library's search: without the library it is not
  // begun and the command does not wait (the begun search is the user
  // commands' test).
  EXPECT_EQ(SubmitSelectionEntries(&block), 0);
  EXPECT_EQ(object.command, 0);
  // Both globals point at locals of this test and are cleared before those go out of scope.
  gFrontEndState = nullptr;
  gFrontEndCommandObject = nullptr;
  ReleaseOnlineTable(&gOnlineContextHolder);
}

}  // namespace
