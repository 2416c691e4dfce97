// The match award report: who the local player is, when a decided match
// reports, and the codes handed to the profile manager, from a table of
// match set-ups.
#include "match/steps/match_awards.h"

#include <vector>

#include "engine/core/thread_heap.h"
#include "engine/records/keyed_record_root.h"
#include "engine/records/mode_table.h"
#include "engine/records/settled_result.h"
#include "match/actors/task_jdgp.h"
#include "match/steps/screen_services_port.h"
#include "match/steps/victory_steps.h"
#include "online/frontend/tests/lobby_table_stub.h"
#include "online/per_user_online_table.h"
#include "screens/ingame/tests/flow_steps_fixture.h"
#include "screens/manager/screen_services_provider.h"
#include "screens/profile/profile_manager.h"
#include "screens/profile/profile_services.h"

namespace flow_steps_test {
namespace {

// One call to the award hand-over. The codes are copied out of the caller's array, so a test can
// still read them after the reporter that passed the pointer is gone.
struct HandOver {
  int32_t user;
  std::vector<int32_t> codes;
};
// A global because gAwardHandOver holds a plain function pointer with no room for a fixture. It
// outlives each test, so the constructor empties it.
std::vector<HandOver> gHandOvers;
void RecordHandOver(int32_t user, const int32_t* codes, int32_t count) {
  gHandOvers.push_back({user, std::vector<int32_t>(codes, codes + count)});
}

// Puts RecordHandOver in place of the real hand-over for the length of a test and seats fighter k
// in table slot k, played by user k. A test that wants another seating changes these fields
// itself.
class MatchAwardsTest : public FlowStepsTest {
 protected:
  MatchAwardsTest() {
    gHandOvers.clear();
    saved_ = gAwardHandOver;
    gAwardHandOver = &RecordHandOver;
    for (int32_t k = 0; k < 2; ++k) {
      fighters_[k].tableIndex = k;
      fighters_[k].playerWord = k;
    }
    fighters_[0].opponent = &fighters_[1];
    fighters_[1].opponent = &fighters_[0];
    // Any round but 0 keeps the first-round award out of tests that are not about it.
    CurrentRoundIndex = 1;
    SettledResult::ClearWinner();
  }
  // Tests point these globals at their own locals or at stats_, which end with the test, so none
  // may stay set for the next one.
  ~MatchAwardsTest() override {
    gAwardHandOver = saved_;
    gActorStatisticsTable = nullptr;
    gModeTable = nullptr;
    SetGlobalContextEntry(nullptr);
    CurrentRoundIndex = 0;
    for (Actor& f : fighters_) f.opponent = nullptr;
  }
  // The cast keeps the bit pattern, so a negative word such as -3 can be stored as well.
  void SetSlotWord(int32_t player, size_t offset, int32_t value) {
    GetRootSlot(player)->SetU32(offset, uint32_t(value));
  }
  // The winner is kept as a byte: -1 would become 255, the undecided value, while 0, 1 and 9 pass
  // unchanged.
  void Decide(int32_t winner) { SettledResult::SetWinner(uint8_t(int8_t(winner))); }
  // Runs a new reporter through its two steps in order: the slot has to be found before the result
  // can be weighed against it. Earlier hand-overs are not cleared here, so a test may get codes
  // from this only once; a second reporting call would fail the count of 1.
  std::vector<int32_t> Reported() {
    MatchAwardReporter reporter;
    reporter.FindLocalSlot();
    reporter.CheckMatchAwards();
    if (gHandOvers.empty()) return {};
    EXPECT_EQ(gHandOvers.size(), 1u);
    return gHandOvers.back().codes;
  }
  AwardHandOver saved_ = nullptr;
  // All counters start at 0, first index the table slot. The reporter sees them only once a test
  // sets gActorStatisticsTable.
  ActorStatisticsTable stats_{};
};

TEST_F(MatchAwardsTest, TheLocalSlotIsTheOnlineSlotOrTheLadderFighter) {
  MatchAwardReporter reporter;
  reporter.FindLocalSlot();
  EXPECT_EQ(reporter.localSlot, -1);
  EXPECT_EQ(reporter.networkMatch, 0);
  Statics()->SetU32(G::kNextSequenceCode, kAwardLadderSequence);
  // A table index unlike the array position shows that the slot comes from tableIndex: fighter 0
  // gives 4.
  fighters_[0].tableIndex = 4;
  reporter.FindLocalSlot();
  EXPECT_EQ(reporter.localSlot, 4);
  // The ladder sequence is still set from above, so the result 1 instead of 4 shows that the
  // online slot takes precedence.
  online_test::InstalledLobby table;
  table.lobby.localUserSlot = 1;
  SetGlobalContextEntry(&table.lobby);
  root_->lastPart.onlineSessionWord = 1;
  reporter.FindLocalSlot();
  EXPECT_EQ(reporter.localSlot, 1);
  EXPECT_EQ(reporter.networkMatch, 1);
}

TEST_F(MatchAwardsTest, NothingIsReportedUndecidedForALoserOrAnotherUser) {
  EXPECT_TRUE(Reported().empty());  // winner 255
  Statics()->SetU32(G::kNextSequenceCode, kAwardLadderSequence);
  Decide(1);
  EXPECT_TRUE(Reported().empty());  // the local fighter 0 lost
  Decide(0);
  fighters_[0].playerWord = 1;  // played from another user's pad
  EXPECT_TRUE(Reported().empty());
  fighters_[0].playerWord = 0;
  EXPECT_EQ(Reported(), (std::vector<int32_t>{kAwardLadderWin, kAwardUntouched}));
  EXPECT_EQ(gHandOvers.back().user, 0);
}

// The partner is fighter 1's character code without its last two digits: 11200 gives 112 and 11105
// gives 111. The stance rows use sequence 0, where partner 112 with word A 0 earns nothing, so the
// partner codes belong to the ladder.
TEST_F(MatchAwardsTest, TheCodesFollowTheMatch) {
  struct Case {
    const char* name;
    int32_t sequence;
    int32_t slotWordA;  // player 0's root slot word A
    int32_t partnerCharacter;
    uint16_t counter1;  // 0: no statistics table
    int32_t stance;     // both of the opponent's stance words
    std::vector<int32_t> codes;
  };
  const Case cases[] = {
      {"ladder, partner 112, word A 2",
       kAwardLadderSequence,
       2,
       11200,
       0,
       0,
       {kAwardLadderWin, kAwardUntouched}},
      {"ladder, partner 112, word A 0",
       kAwardLadderSequence,
       0,
       11200,
       5,
       0,
       {kAwardLadderWin, kAwardSpecialPartnerA}},
      {"ladder, partner 111, word A 1",
       kAwardLadderSequence,
       1,
       11105,
       5,
       0,
       {kAwardLadderWin, kAwardSpecialPartnerB}},
      {"ladder, another partner", kAwardLadderSequence, 1, 10100, 5, 0, {kAwardLadderWin}},
      {"opponent's stances", 0, 0, 11200, 5, kAwardStanceValue, {kAwardStanceBreak}},
      {"one stance word only", 0, 0, 11200, 5, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gHandOvers.clear();
    Statics()->SetU32(G::kNextSequenceCode, uint32_t(c.sequence));
    SetSlotWord(0, kAwardSlotWordA, c.slotWordA);
    fighters_[1].characterCode = c.partnerCharacter;
    stats_.counters[0][kAwardCounter] = c.counter1;
    gActorStatisticsTable = c.counter1 != 0 ? &stats_ : nullptr;
    fighters_[1].stanceWordA = c.stance;
    // A stance of 1 marks the uneven row: word A becomes 1 and word B 0. Other values go into both
    // words.
    fighters_[1].stanceWordB = c.stance == 1 ? 0 : c.stance;
    MatchAwardReporter reporter;
    // Set by hand, since FindLocalSlot would give -1 for the rows that are neither ladder nor
    // online.
    reporter.localSlot = 0;
    Decide(0);
    reporter.CheckMatchAwards();
    if (c.codes.empty()) {
      EXPECT_TRUE(gHandOvers.empty());  // an empty list is not handed over
    } else {
      ASSERT_EQ(gHandOvers.size(), 1u);
      EXPECT_EQ(gHandOvers[0].codes, c.codes);
    }
  }
}

TEST_F(MatchAwardsTest, AFirstRoundFinishOfAMarkedModeEarnsItsAward) {
  std::vector<uint8_t> modes(ModeTableLayout::kRules, 0);
  gModeTable = modes.data();
  const uint8_t mode = 3;
  // Byte 0 of the statics selects the mode, so it must name the same entry that is marked below.
  Statics()->SetU8(0, mode);
  uint8_t* entry = GetModeEntry(mode);
  StoreBE32(entry + kAwardEntryWordOffset, kAwardEntryMark);
  stats_.counters[0][kAwardCounter] = 2;
  gActorStatisticsTable = &stats_;
  MatchAwardReporter reporter;
  reporter.localSlot = 0;
  Decide(0);
  // Everything but the round already fits the award, so the round index alone decides between the
  // two checks.
  CurrentRoundIndex = 1;
  reporter.CheckMatchAwards();
  EXPECT_TRUE(gHandOvers.empty());
  CurrentRoundIndex = 0;
  reporter.CheckMatchAwards();
  ASSERT_EQ(gHandOvers.size(), 1u);
  EXPECT_EQ(gHandOvers[0].codes, (std::vector<int32_t>{kAwardFirstRoundFinish}));
}

// The award needs the opponent's word B to be at least twice the player's own. With 5 the bar is
// 10, so 10 earns it and 9 does not; 0 against 0 just meets it; -3 doubles to -6, which -7 falls
// short of.
TEST_F(MatchAwardsTest, ANetworkWinOverADoubleRecordEarnsItsAward) {
  stats_.counters[1][kAwardCounter] = 2;
  gActorStatisticsTable = &stats_;
  online_test::InstalledLobby table;
  table.lobby.localUserSlot = 1;
  table.lobby.identityGate = kAwardNetworkState;
  SetGlobalContextEntry(&table.lobby);
  root_->lastPart.onlineSessionWord = 1;
  fighters_[1].playerWord = 0;  // the local user plays fighter 1
  struct Case {
    int32_t own, other;
    bool earned;
  };
  for (const Case c : {Case{5, 10, true}, Case{5, 9, false}, Case{0, 0, true}, Case{-3, -7, false}}) {
    SCOPED_TRACE(testing::Message() << c.own << " against " << c.other);
    gHandOvers.clear();
    SetSlotWord(1, kAwardSlotWordB, c.own);
    SetSlotWord(0, kAwardSlotWordB, c.other);
    MatchAwardReporter reporter;
    reporter.FindLocalSlot();
    Decide(1);
    reporter.CheckMatchAwards();
    if (c.earned) {
      ASSERT_EQ(gHandOvers.size(), 1u);
      EXPECT_EQ(gHandOvers[0].codes, (std::vector<int32_t>{kAwardNetworkUnderdog}));
    } else {
      EXPECT_TRUE(gHandOvers.empty());
    }
  }
  // Outside the lobby's award state nothing is weighed.
  table.lobby.identityGate = 0;
  gHandOvers.clear();
  MatchAwardReporter reporter;
  reporter.FindLocalSlot();
  reporter.CheckMatchAwards();
  EXPECT_TRUE(gHandOvers.empty());
}

TEST_F(MatchAwardsTest, ALocalSlotOutsideTheActorTableReportsNothing) {
  // Slot 9 matches this winner, so it is not turned away as a loser but for having no actor in the
  // table.
  Decide(9);
  for (int32_t slot : {9, 40, -2}) {
    MatchAwardReporter reporter;
    reporter.localSlot = slot;
    reporter.CheckMatchAwards();
  }
  EXPECT_TRUE(gHandOvers.empty());
}

// The owner: the victory step, entered once the match is decided, finds the
// local player's slot and checks the result, and the win's codes reach the
// profile manager, whose achievement writer takes them as achievements of
// the user (code k is the system's achievement k + 1); a loss hands it
// nothing. Through the services the game installs, as in the game.
TEST_F(MatchAwardsTest, TheVictoryStepHandsALadderWinsCodesToTheProfileManager) {
  // Replaces the recorder set by the constructor; the destructor still restores the saved pointer.
  gAwardHandOver = &HandAwardsToProfileManager;
  SetScreenServicesPort(ScreenServicesProvider());
  CreateKeyedRecordRoot();
  SetKeyedRecordStoreFlag(1);  // a profile in use: achievements are written
  Statics()->SetU32(G::kNextSequenceCode, kAwardLadderSequence);
  struct Case {
    const char* name;
    int32_t winner;
    std::vector<uint32_t> achievements;
  };
  const Case cases[] = {
      {"the player's win", 0, {kAwardLadderWin + 1, kAwardUntouched + 1}},
      {"the player's loss", 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new manager for each case starts with an empty writer, so the win's achievements cannot
    // show up in the loss.
    CreateProfileManager(0, 12, 0, GetThreadHeap());
    ASSERT_NE(gProfileManager, nullptr);
    ASSERT_NE(gProfileManager->handler, nullptr);
    const AchievementWriter* writer = gProfileManager->handler->achievements;
    ASSERT_NE(writer, nullptr);
    // Winner and loser must both be set before the state change, because entering the victory step
    // is what runs the check.
    Decide(c.winner);
    SettledResult::SetLoser(uint8_t(int8_t(1 - c.winner)));
    runner_.SetFlowState(19);
    ASSERT_NE(Step<VictoryStep>(), nullptr);
    // Holds for the loss too, so its empty list comes from the result and not from a slot that was
    // not found.
    EXPECT_EQ(Step<VictoryStep>()->awards.localSlot, 0);
    std::vector<uint32_t> written;
    for (uint32_t i = 0; i < writer->active.Count(); ++i) {
      EXPECT_EQ(writer->active.UserAt(i), 0u);
      written.push_back(writer->active.IdAt(i));
    }
    EXPECT_EQ(written, c.achievements);
    EXPECT_EQ(writer->state, c.achievements.empty() ? AchievementWriter::kIdle : AchievementWriter::kReady);
    // Leaves the victory step while the manager still exists, and lets the next case enter state
    // 19 afresh.
    runner_.SetFlowState(14);
    DestroyProfileManager();
  }
  DestroyKeyedRecordRootSingleton();
  SetScreenServicesPort(nullptr);
}

}  // namespace
}  // namespace flow_steps_test
