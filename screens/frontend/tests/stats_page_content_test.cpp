// The statistics page's content on a page object with the page's element
// numbers: the label, the name, the counts and their ratio from the local
// inventory and from user 0's online statistics, the balance, the counted
// entry and the meter rows, and the group's hidden flags.
#include "screens/frontend/stats_page_content.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "base/blob.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/game_root.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_store_init.h"
#include "engine/text/integer_text.h"
#include "online/front_end_state.h"
#include "online/frontend/tests/listed_sessions_stub.h"
#include "runtime/xapi/xconfig.h"
#include "screens/frontend/front_end_controller.h"
#include "screens/frontend/frontend_data.h"
#include "screens/frontend/stats_ratio_text.h"
#include "screens/profile/profile_handler.h"
#include "screens/profile/profile_manager.h"
#include "ui/draw2d/object2d.h"
#include "ui/draw2d/scene2d_records.h"
#include "ui/scene2d/scene2d_resource.h"

namespace {

namespace fd = frontend_data;
using L = RecordStoreInitLayout;

// Indexes run from 0 to 1261, which covers the highest element checked below: 1260, the value of
// the fifth meter row (1232 + 7 * 4).
constexpr int kPageElements = 1262;

// Answers the Live question for one chosen user. The starting -1 matches no user index, so nobody
// is on Live until a test sets liveUser.
class QuietStatsHandler final : public ProfileHandler {
 public:
  uint32_t IsUserSignedInToLive(int32_t user) override { return user == liveUser ? 1u : 0u; }
  int32_t liveUser = -1;
};

class StatsPageContentTest : public ::testing::Test {
 protected:
  // Carved for each test: another suite's heaps, set up and withdrawn
  // before this test, leave none behind.
  engine_test::ArenaHeaps heaps_{12u << 20, 8, 1024};  // heap 7: the online table's
  void SetUp() override {
    handler_ = std::make_unique<QuietStatsHandler>();
    zorn::xapi::ResetConfigForTests();
    zorn::xapi::SetSigninStateSilently(1, eXUserSigninState_SignedInLocally);
    zorn::xapi::SetUserName(1, "Kestrel");
    savedRoot_ = gGameRoot;
    gGameRoot = &root_;
    // User 1 is active, so the name and the Live check are user 1's, while the online counts are
    // taken from user 0's entry. The two indexes differ on purpose in these tests.
    root_.head.words[RootHeadWord::kActiveUser] = 1;
    manager_.handler = handler_.get();
    savedManager_ = gProfileManager;
    gProfileManager = &manager_;
    CreatePlayerRecordStore();
    elements_ = std::make_unique<Scene2DElement[]>(kPageElements);
    page_.elementTable = elements_.get();
    page_.elementCount = kPageElements;
    controller_.pageObject = &page_;
    uint8_t* inv = GetRecordStoreBase();
    // Three different counts, so an element filled from the wrong offset shows up: 72, 76 and 80
    // go to elements 1211, 1212 and 1213. The inventory holds big-endian words.
    StoreBE32(inv + 72, 3);
    StoreBE32(inv + 76, 1);
    StoreBE32(inv + 80, 7);
    StoreBE32(inv + L::kBalance, 1234567);
    // An entry is four bytes, a 16-bit key and then a 16-bit count. Key 0xFFFF marks it free, so
    // the store starts with no counted entry in use.
    for (int k = 0; k < L::kCountedEntryCount; ++k) {
      StoreBE16(inv + L::kCountedEntries + 4 * k, 0xFFFF);
      StoreBE16(inv + L::kCountedEntries + 4 * k + 2, 0);
    }
    // Byte 8 is the third entry (8 / 4 = 2), so the count of 42 is found only by looking for the
    // key, not by taking the first entry.
    StoreBE16(inv + L::kCountedEntries + 8, fd::kStatsCountedKey);
    StoreBE16(inv + L::kCountedEntries + 10, 42);
    // A meter row is eight bytes, the value and then the level: 50 and 1 for the first row, 450
    // and 5 for the last.
    for (int k = 0; k < 5; ++k) {
      StoreBE32(inv + L::kLevelRows + 8 * k, uint32_t(100 * k + 50));
      StoreBE32(inv + L::kLevelRows + 8 * k + 4, uint32_t(k + 1));
    }
  }
  // The online test points gFrontEndState at its own local, which is gone by now, so the global is
  // cleared first. The borrowed pointers to the elements and the handler are dropped before their
  // owners free them.
  void TearDown() override {
    gFrontEndState = nullptr;
    DestroyPlayerRecordStore();
    gProfileManager = savedManager_;
    gGameRoot = savedRoot_;
    page_.elementTable = nullptr;
    zorn::xapi::ResetConfigForTests();
    manager_.handler = nullptr;
    handler_.reset();
  }
  Scene2DElement& E(int32_t n) { return elements_[n]; }
  // Expected text comes from the same formatter the page uses, so the tests check which two counts
  // reach it, not how the text looks.
  std::string Ratio(int32_t a, int32_t b) {
    char text[fd::kStatsRatioTextBytes];
    FormatRatioText(text, a, b);
    return text;
  }

  GameRoot root_{};
  GameRoot* savedRoot_ = nullptr;
  std::unique_ptr<QuietStatsHandler> handler_;
  ProfileManager manager_{0};
  ProfileManager* savedManager_ = nullptr;
  std::unique_ptr<Scene2DElement[]> elements_;
  Object2D page_{0};
  FrontEndController controller_;
};

TEST_F(StatsPageContentTest, LocalSourceFillsEveryElementAndShowsTheGroup) {
  // Hidden beforehand, so the check after the fill proves that FillStatsPage itself clears the
  // flags.
  SetStatsRecordsHidden(&controller_, 1);
  for (int32_t n : fd::kStatsGroupElements) EXPECT_EQ(E(n).hidden, 1u) << n;
  controller_.source = 0;
  FillStatsPage(&controller_);
  EXPECT_EQ(E(1211).numberValue, 3);
  EXPECT_EQ(E(1212).numberValue, 1);
  EXPECT_EQ(E(1213).numberValue, 7);
  for (int32_t n : {1211, 1212, 1213, 1220}) EXPECT_EQ(E(n).numberShown, 1u) << n;
  // Compares addresses: the element points into the controller's buffer, so that buffer has to
  // live as long as the element shows it.
  EXPECT_EQ(E(1214).content, controller_.ratioText);
  EXPECT_EQ(E(1214).numberShown, 0u);
  EXPECT_EQ(std::string(controller_.ratioText), Ratio(3, 1));
  char balance[32];
  FormatInteger(balance, sizeof balance, 1234567, 1, 0);
  EXPECT_EQ(E(1217).content, controller_.numberText);
  EXPECT_STREQ(controller_.numberText, balance);
  EXPECT_EQ(E(1220).numberValue, 42);
  // Rows lie seven elements apart; for k = 4 the level is in 1257, the bar in 1258 and the value
  // 450 in 1260.
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(E(1229 + 7 * k).numberValue, k + 1);
    EXPECT_EQ(E(1232 + 7 * k).numberValue, 100 * k + 50);
    // The first product is narrowed to float before the second factor is applied.
    const float bar = float(float(100 * k + 50) * fd::kStatsMeterScaleA) * fd::kStatsMeterScaleB;
    EXPECT_FLOAT_EQ(E(1230 + 7 * k).scaleX, bar);
  }
  for (int32_t n : fd::kStatsGroupElements) EXPECT_EQ(E(n).hidden, 0u) << n;
  // A second fill leaves the same content.
  FillStatsPage(&controller_);
  EXPECT_EQ(E(1211).numberValue, 3);
  EXPECT_EQ(std::string(controller_.ratioText), Ratio(3, 1));
}

TEST_F(StatsPageContentTest, OnlineSourceTakesTheCountsOnly) {
  FrontEndState state{};
  online_test::ListedSessions table;
  ASSERT_TRUE(table.Ready());
  OnlineRecord mine;
  OnlineRecordCtor(&mine);
  ResetOnlineRecord(&mine);
  // All three differ from the local 3, 1 and 7, so a count left over from the inventory would
  // fail. The 0 also puts a zero in the ratio's second place.
  mine.stats[2] = 9;
  mine.stats[3] = 0;
  mine.stats[4] = 5;
  table.SetPlayerEntry(0, mine);
  gFrontEndState = &state;
  controller_.source = 1;
  FillStatsPage(&controller_);
  EXPECT_EQ(E(1211).numberValue, 9);
  EXPECT_EQ(E(1212).numberValue, 0);
  EXPECT_EQ(E(1213).numberValue, 5);
  EXPECT_EQ(std::string(controller_.ratioText), Ratio(9, 0));
  // Balance, counted entry and meters stay local.
  EXPECT_EQ(E(1220).numberValue, 42);
  EXPECT_EQ(E(1229).numberValue, 1);
}

// Relies on gFrontEndState being null, as TearDown leaves it. The counts must then be 0, not the
// local ones.
TEST_F(StatsPageContentTest, OnlineSourceWithoutStateReadsResetCounts) {
  controller_.source = 1;
  FillStatsPage(&controller_);
  EXPECT_EQ(E(1211).numberValue, 0);
  EXPECT_EQ(E(1212).numberValue, 0);
  EXPECT_EQ(E(1213).numberValue, 0);
  EXPECT_EQ(std::string(controller_.ratioText), Ratio(0, 0));
}

TEST_F(StatsPageContentTest, MissingCountedKeyShowsTheFreeEntry) {
  // Only the key is freed; the count of 42 stays behind it. The expected 0 therefore has to come
  // from an earlier free entry.
  StoreBE16(GetRecordStoreBase() + L::kCountedEntries + 8, 0xFFFF);
  FillStatsPage(&controller_);
  EXPECT_EQ(E(1220).numberValue, 0);
}

TEST_F(StatsPageContentTest, LabelNameAndSignInRecords) {
  SetSourceLabel(&controller_, 0);
  EXPECT_EQ(E(fd::kStatsSourceLabelElement).contentId, fd::kStatsSourceTexts[0]);
  SetSourceLabel(&controller_, 1);
  EXPECT_EQ(E(fd::kStatsSourceLabelElement).contentId, fd::kStatsSourceTexts[1]);

  ShowPlayerName(&controller_);
  EXPECT_STREQ(controller_.nameText, "Kestrel");
  EXPECT_EQ(E(1201).content, controller_.nameText);
  EXPECT_EQ(E(1201).numberShown, 0u);

  UpdateSignInRecords(&controller_);  // not on Live
  EXPECT_EQ(E(1198).hidden, 1u);
  EXPECT_EQ(E(1199).hidden, 1u);
  // Matches the active user set in SetUp, so the same call now shows both records.
  handler_->liveUser = 1;
  UpdateSignInRecords(&controller_);
  EXPECT_EQ(E(1198).hidden, 0u);
  EXPECT_EQ(E(1199).hidden, 0u);
}

}  // namespace
