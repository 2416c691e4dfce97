#include "engine/records/settled_result.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <initializer_list>

#include "engine/game_root.h"

namespace {

// The statics bytes the result is kept in (big-endian, as the screens copy
// them and the match result record keeps them): the round-end code word at
// 100, the winner's byte at 108, the loser's at 109, the round byte at 73.
constexpr size_t kCodeAt = 100;
constexpr size_t kWinnerAt = 108;
constexpr size_t kLoserAt = 109;
constexpr size_t kRoundAt = 73;

class SettledResultTest : public testing::Test {
 protected:
  SettledResultTest() {
    *GetGameStatics() = GameStatics{};
    // Every byte set, so a write that strays shows.
    GetGameStatics()->Fill(0, kGameStaticsBytes, 0x5A);
  }
  ~SettledResultTest() override { *GetGameStatics() = GameStatics{}; }

  // The offsets whose bytes differ from the filled image.
  static std::array<bool, kGameStaticsBytes> Changed() {
    std::array<bool, kGameStaticsBytes> changed{};
    for (size_t i = 0; i < kGameStaticsBytes; ++i) changed[i] = GetGameStatics()->U8(i) != 0x5A;
    return changed;
  }
  static void ExpectOnlyChanged(std::initializer_list<size_t> offsets, const char* writer) {
    const std::array<bool, kGameStaticsBytes> changed = Changed();
    for (size_t i = 0; i < kGameStaticsBytes; ++i) {
      bool expected = false;
      for (size_t at : offsets) expected = expected || i == at;
      EXPECT_EQ(changed[i], expected) << writer << " at byte " << i;
    }
  }
};

TEST_F(SettledResultTest, TheRecordLayoutIsTheStaticsMatchRecord) {
  EXPECT_EQ(GameStaticsLayout::kRoundEndCode, kCodeAt);
  EXPECT_EQ(GameStaticsLayout::kWinnerSlot, kWinnerAt);
  EXPECT_EQ(GameStaticsLayout::kLoserSlot, kLoserAt);
  EXPECT_EQ(GameStaticsLayout::kRoundByte, kRoundAt);
}

// Each writer writes its own value's bytes and no other byte of the statics.
TEST_F(SettledResultTest, EachWriterTouchesOnlyItsValue) {
  SettledResult::SetHow(RoundEnd::kDeparture);
  EXPECT_EQ(GetGameStatics()->S32(kCodeAt), 8);
  // The word's low byte changes; its upper bytes go from 0x5A to 0.
  ExpectOnlyChanged({kCodeAt, kCodeAt + 1, kCodeAt + 2, kCodeAt + 3}, "SetHow");
  GetGameStatics()->Fill(0, kGameStaticsBytes, 0x5A);

  SettledResult::SetWinner(1);
  EXPECT_EQ(GetGameStatics()->U8(kWinnerAt), 1);
  ExpectOnlyChanged({kWinnerAt}, "SetWinner");
  SettledResult::ClearWinner();
  EXPECT_EQ(GetGameStatics()->U8(kWinnerAt), 0xFF);
  ExpectOnlyChanged({kWinnerAt}, "ClearWinner");
  GetGameStatics()->Fill(0, kGameStaticsBytes, 0x5A);

  SettledResult::SetLoser(0);
  EXPECT_EQ(GetGameStatics()->U8(kLoserAt), 0);
  ExpectOnlyChanged({kLoserAt}, "SetLoser");
  GetGameStatics()->Fill(0, kGameStaticsBytes, 0x5A);

  SettledResult::SetSlots(0, 1);
  ExpectOnlyChanged({kWinnerAt, kLoserAt}, "SetSlots");
  GetGameStatics()->Fill(0, kGameStaticsBytes, 0x5A);

  SettledResult::SetRound(3);
  EXPECT_EQ(GetGameStatics()->U8(kRoundAt), 3);
  ExpectOnlyChanged({kRoundAt}, "SetRound");
}

TEST_F(SettledResultTest, TheRoundIsClampedToAByte) {
  const struct {
    int32_t index;
    uint8_t stored;
  } cases[] = {{-1, 0}, {0, 0}, {31, 31}, {255, 255}, {256, 255}, {100000, 255}};
  for (const auto& c : cases) {
    SettledResult::SetRound(c.index);
    EXPECT_EQ(SettledResult::Round(), c.stored) << c.index;
  }
}

// The slots read as fighters only for the bytes 0 and 1; the bytes stay
// readable as stored.
TEST_F(SettledResultTest, OnlyZeroAndOneNameAFighter) {
  const struct {
    uint8_t byte;
    int32_t slot;
  } cases[] = {{0, 0}, {1, 1}, {2, -1}, {0x7F, -1}, {0xFE, -1}, {0xFF, -1}};
  for (const auto& c : cases) {
    SettledResult::SetSlots(c.byte, c.byte);
    EXPECT_EQ(SettledResult::Winner(), c.slot) << int(c.byte);
    EXPECT_EQ(SettledResult::Loser(), c.slot) << int(c.byte);
    EXPECT_EQ(SettledResult::WinnerByte(), c.byte);
    EXPECT_EQ(SettledResult::LoserByte(), c.byte);
  }
  SettledResult::SetSlots(1, 0);
  EXPECT_EQ(SettledResult::Winner(), 1);
  EXPECT_EQ(SettledResult::Loser(), 0);
  SettledResult::ClearWinner();
  EXPECT_EQ(SettledResult::Winner(), SettledResult::kNoSlot);
  EXPECT_EQ(SettledResult::Loser(), 0);  // the loser's byte is left
}

// The round-end codes as the match record stores them, both ways, and which
// of them end with the bout's cue.
TEST_F(SettledResultTest, TheRoundEndCodes) {
  const struct {
    RoundEnd how;
    int32_t code;
    bool finishing;
  } cases[] = {
      {RoundEnd::kNone, 0, false},        {RoundEnd::kCounted, 1, true},
      {RoundEnd::kEarlyFinish, 2, true},  {RoundEnd::kDecision, 4, true},
      {RoundEnd::kRoundTimeUp, 5, false}, {RoundEnd::kEndedLocally, 7, false},
      {RoundEnd::kDeparture, 8, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RoundEndCode(c.how), c.code);
    EXPECT_EQ(RoundEndOf(c.code), c.how) << c.code;
    EXPECT_EQ(IsFinishingEnd(c.how), c.finishing) << c.code;
    SettledResult::SetHow(c.how);
    EXPECT_EQ(GetGameStatics()->S32(kCodeAt), c.code);
    EXPECT_EQ(SettledResult::How(), c.how) << c.code;
    EXPECT_EQ(SettledResult::Ended(), c.how != RoundEnd::kNone) << c.code;
  }
  // A code no end names is kept as it is (the in-game flow's notices read
  // two of them).
  GetGameStatics()->SetS32(kCodeAt, 3);
  EXPECT_EQ(RoundEndCode(SettledResult::How()), 3);
  EXPECT_TRUE(IsFinishingEnd(SettledResult::How()));
  GetGameStatics()->SetS32(kCodeAt, 6);
  EXPECT_EQ(RoundEndCode(SettledResult::How()), 6);
  EXPECT_FALSE(IsFinishingEnd(SettledResult::How()));
}

}  // namespace
