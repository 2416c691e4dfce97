// The online match alone, against a scripted link: the session's tables
// (participants, departures, messages, clock, status), the set-up and run
// machines event by event, the per-frame exchange of session values and
// the fighter-side query. What reaches the peer (messages, published
// values, requests) is asserted from the link's trace.
#include "engine/records/settled_result.h"
#include "online/frontend/tests/online_match_fixture.h"

namespace {

TEST_F(OnlineMatchTest, CreationResetsEveryFieldAndOnlyOnce) {
  ASSERT_NE(s_, nullptr);
  EXPECT_EQ(IsOnlineSessionObjectPresent(), 1u);
  EXPECT_EQ(EnsureOnlineMatchSession(), 0u);
  EXPECT_EQ(s_->localRecord, -1);
  EXPECT_EQ(s_->gateFlagsSet, 1u);
  EXPECT_EQ(s_->state, 0u);
  for (const MatchParticipant& p : s_->participants) {
    EXPECT_EQ(p.image.slot, 2);
    EXPECT_EQ(p.image.recordIndex, -1);
    EXPECT_EQ(p.image.recordIndexCopy, -1);
  }
  for (const MatchHistoryEntry& h : s_->history) {
    EXPECT_EQ(h.mark, 0x80);
    EXPECT_EQ(h.words[0] | h.words[1] | h.words[2] | h.flag, 0);
  }
  EXPECT_EQ(s_->summary.filled, 0u);
  EXPECT_EQ(s_->summary.tableCode, 135u);
  EXPECT_EQ(s_->summary.winnerIndex, -1);
  EXPECT_EQ(s_->summary.loserIndex, -1);
  EXPECT_EQ(DestroyOnlineMatchSession(), 1u);
  EXPECT_EQ(DestroyOnlineMatchSession(), 0u);
  EXPECT_EQ(IsOnlineSessionObjectPresent(), 0u);
  // The old names reach the same object.
  EXPECT_EQ(CreateOnlineSessionObject(), gOnlineMatchSession);
  EXPECT_EQ(gOnlineSessionObject, gOnlineMatchSession);
  s_ = gOnlineMatchSession;
}

TEST_F(OnlineMatchTest, StoringAParticipantIsRefusedOutsideTheCount) {
  ParticipantImage image;
  InitParticipantRecord(&image);
  image.value = 9;
  struct Case {
    uint32_t count;
    int32_t index;
    uint32_t stored;
  } cases[] = {{0, 0, 0}, {1, 0, 1}, {1, 1, 0}, {2, 1, 1}, {2, 2, 0}, {2, -1, 0}, {5, 2, 0}};
  for (const Case& c : cases) {
    s_->participantCount = c.count;
    EXPECT_EQ(StoreParticipantRecord(s_, uint32_t(c.index), &image), c.stored) << c.count << " " << c.index;
  }
}

TEST_F(OnlineMatchTest, FindParticipantIndexKeepsTheLastMatchAndRefusesOtherKeys) {
  TwoPlayers();
  s_->participants[0].image.recordIndex = 1;  // both hold record 1
  struct Case {
    int32_t key;
    uint32_t index;
  } cases[] = {{1, 1}, {0, 2}, {-1, 2}, {2, 2}, {7, 2}};
  for (const Case& c : cases) EXPECT_EQ(FindParticipantIndex(s_, c.key), c.index) << c.key;
  // With no online user the local side counts as gone; key -1 finds none.
  s_->localRecord = -1;
  EXPECT_EQ(IsLocalParticipantGone(s_), 0u);
  link_.userStateA = 0;
  EXPECT_EQ(IsLocalParticipantGone(s_), 1u);
}

TEST_F(OnlineMatchTest, MatchMessagesTable) {
  TwoPlayers();
  struct Case {
    uint32_t sender, id;
    std::vector<uint8_t> bytes;
    uint32_t result;
    const char* change;  // what changed, "" none
  } cases[] = {
      {1, mt::kReadyAId, BE(1), 1, "readyA1"},
      {0, mt::kReadyBId, BE(1), 1, "readyB0"},
      {2, mt::kReadyAId, BE(1), 1, ""},  // sender not below the count
      {1, mt::kSlotDepartedId, BE(1), 1, "departed1"},
      {1, mt::kSlotDepartedId, BE(2), 1, ""},
      {1, mt::kParticipantFlagId, BE(0), 1, "flag0of1"},
      {2, mt::kParticipantFlagId, BE(0), 1, ""},
      {1, mt::kParticipantFlagId, BE(0xFFFFFFFFu), 1, ""},
      {1, 0x2300, BE(1), 0, ""},
      {1, mt::kReadyAId, {0, 0, 1}, 0, ""},        // short
      {1, mt::kReadyAId, {0, 0, 0, 1, 0}, 0, ""},  // long
  };
  for (const Case& c : cases) {
    ResetOnlineMatchSession(s_);
    TwoPlayers();
    const OnlineMatchSession before = *s_;
    EXPECT_EQ(RouteMatchMessage(c.sender, c.id, c.bytes.data(), uint32_t(c.bytes.size())), c.result) << c.id;
    const std::string change = c.change;
    EXPECT_EQ(s_->participants[1].readyA, change == "readyA1" ? 1u : 0u) << c.id;
    EXPECT_EQ(s_->participants[0].readyB, change == "readyB0" ? 1u : 0u) << c.id;
    EXPECT_EQ(s_->slotEntries[1].departedHere, change == "departed1" ? 1u : 0u) << c.id;
    EXPECT_EQ(s_->slotEntries[0].participantFlags[1], change == "flag0of1" ? 1u : 0u) << c.id;
    EXPECT_EQ(s_->participants[0].readyA + s_->participants[1].readyB + s_->slotEntries[0].departedHere, 0u);
    EXPECT_EQ(before.state, s_->state);
  }
  // The layer's listener hands ids 0x2000..0x2999 to the session.
  ResetOnlineMatchSession(s_);
  TwoPlayers();
  LayerEventListener listener;
  const std::vector<uint8_t> one = BE(1);
  EXPECT_EQ(listener.OnGameMessage(1, mt::kReadyBId, one.data(), 4), 0u);
  EXPECT_EQ(s_->participants[1].readyB, 1u);
  // Without a session nothing is read.
  DestroyOnlineMatchSession();
  EXPECT_EQ(Receive(1, mt::kReadyAId, 1), 0u);
  EnsureOnlineMatchSession();
  s_ = gOnlineMatchSession;
}

TEST_F(OnlineMatchTest, DepartureNoticesFillBothThenStop) {
  TwoPlayers(0);
  s_->localRecord = -1;  // both participants are other consoles' players here
  link_.texts[mt::kDepartureTextId] = "%s left (100%%)";
  link_.texts[mt::kDepartureTextVariantId] = "%d %x %s gone %s";
  PostDepartureNotice(s_, 1);
  EXPECT_EQ(s_->departedCount, 1u);
  EXPECT_EQ(std::string(s_->notices[0].text), "Bartholomew left (100%)");
  EXPECT_EQ(s_->notices[0].written, 1u);
  const MatchParticipant& gone = s_->participants[1];
  EXPECT_EQ(gone.departureOrder, 1u);
  EXPECT_EQ(gone.inputState, 2u);
  EXPECT_EQ(gone.readyA, 1u);
  EXPECT_EQ(gone.readyB, 1u);
  EXPECT_EQ(s_->slotEntries[0].participantFlags[1], 1u);
  EXPECT_EQ(s_->slotEntries[1].participantFlags[1], 1u);
  EXPECT_EQ(s_->slotEntries[0].departedHere, 0u);  // slot 0 holds record 0
  EXPECT_EQ(s_->slotEntries[1].departedHere, 1u);
  EXPECT_EQ(IsParticipantGone(s_, 1), 1u);
  EXPECT_EQ(IsAloneInMatch(s_), 1u);
  // The variant text; the game data's text is never a format string.
  s_->participants[0].noticeVariant = 1;
  std::memcpy(s_->participants[0].image.name, "ABCDEFGHIJKLMNOP", 16);  // no end mark
  PostDepartureNotice(s_, 0);
  EXPECT_EQ(std::string(s_->notices[1].text), "%d %x ABCDEFGHIJKLMNOP gone %s");
  EXPECT_EQ(s_->participants[0].departureOrder, 2u);
  // A third call, an index outside 0..1, or the end states change nothing.
  const uint32_t before = s_->departedCount;
  PostDepartureNotice(s_, 0);
  PostDepartureNotice(s_, 2);
  EXPECT_EQ(s_->departedCount, before);
  ResetOnlineMatchSession(s_);
  TwoPlayers();
  for (uint32_t state : {12u, 13u}) {
    s_->state = state;
    PostDepartureNotice(s_, 1);
    EXPECT_EQ(s_->departedCount, 0u) << state;
  }
  // Without a text in the game data the notice still names the member.
  s_->state = 6;
  link_.texts.clear();
  PostDepartureNotice(s_, 1);
  EXPECT_NE(std::string(s_->notices[0].text).find("Bartholomew"), std::string::npos);
}

TEST_F(OnlineMatchTest, TheConsolesOwnDepartureIsCountedWithoutANotice) {
  TwoPlayers(1);
  link_.texts[mt::kDepartureTextId] = "%s left";
  PostDepartureNotice(s_, 1);
  // Counted and marked like any departure, so the leave path runs ...
  EXPECT_EQ(s_->departedCount, 1u);
  EXPECT_EQ(s_->participants[1].departureOrder, 1u);
  EXPECT_EQ(s_->participants[1].inputState, 2u);
  EXPECT_EQ(IsLocalParticipantGone(s_), 1u);
  EXPECT_EQ(s_->slotEntries[1].departedHere, 1u);
  // ... but no notice names this console's own player, and the other player
  // is not departed.
  EXPECT_EQ(s_->notices[0].written, 0u);
  EXPECT_EQ(std::string(s_->notices[0].text), "");
  EXPECT_EQ(IsParticipantGone(s_, 0), 0u);
  // The other's departure after it still gets its notice, in the next one.
  PostDepartureNotice(s_, 0);
  EXPECT_EQ(s_->notices[1].written, 1u);
  EXPECT_EQ(std::string(s_->notices[1].text), "Ilse left");
}

TEST_F(OnlineMatchTest, APeerTheLibraryReportsGoneGetsItsNotice) {
  TwoPlayers(0);
  link_.texts[mt::kDepartureTextId] = "%s left";
  LayerEventListener listener;
  EXPECT_EQ(listener.OnPeerLeftEvent(1, 0x20000002), 1u);
  EXPECT_EQ(s_->departedCount, 1u);
  EXPECT_EQ(std::string(s_->notices[0].text), "Bartholomew left");
  EXPECT_EQ(IsParticipantGone(s_, 1), 1u);
  // This console's own key reported gone (its link went down) posts no
  // notice naming its own player.
  ResetOnlineMatchSession(s_);
  TwoPlayers(0);
  EXPECT_EQ(listener.OnPeerLeftEvent(0, 0x20000002), 1u);
  EXPECT_EQ(s_->departedCount, 1u);
  EXPECT_EQ(IsLocalParticipantGone(s_), 1u);
  EXPECT_EQ(s_->notices[0].written, 0u);
  EXPECT_EQ(IsParticipantGone(s_, 1), 0u);
  // A key outside the participants posts nothing; without a session the
  // departure still goes through.
  EXPECT_EQ(listener.OnPeerLeftEvent(7, 0x20000002), 1u);
  EXPECT_EQ(s_->departedCount, 1u);
  DestroyOnlineMatchSession();
  EXPECT_EQ(listener.OnPeerLeftEvent(0, 0x20000002), 1u);
  EnsureOnlineMatchSession();
  s_ = gOnlineMatchSession;
}

TEST_F(OnlineMatchTest, TheSummaryMarksTheParticipantThatLeft) {
  TwoPlayers(0);
  SlotRecordHolder holder{};
  SlotRecordHolder* saved = gSlotRecordHolder;
  gSlotRecordHolder = &holder;
  GetGameStatics()->SetU8(0, 42);
  ModeTableScope modes;
  modes.SetEntryCount(42, 2);
  holder.summary.entries[0] = SlotSummaryEntry{11, SlotSummaryKind::kWinner, 1, 21};
  holder.summary.entries[1] = SlotSummaryEntry{12, SlotSummaryKind::kWinner, 1, 22};
  EXPECT_EQ(s_->summary.tableCode, 135u);  // reset with the session
  RefreshSessionSummary(s_);
  EXPECT_EQ(s_->summary.filled, 1u);
  EXPECT_EQ(s_->summary.tableCode, 42u);
  EXPECT_EQ(s_->summary.entries[1].entryStatus, SessionStanding::kWon);
  EXPECT_EQ(s_->summary.entries[1].entryPoints, 22u);
  PostDepartureNotice(s_, 1);
  RefreshSessionSummary(s_);
  EXPECT_EQ(s_->summary.entries[0].entryStatus, SessionStanding::kWon);
  EXPECT_EQ(s_->summary.entries[0].entryPoints, 21u);
  EXPECT_EQ(s_->summary.entries[1].entryStatus, SessionStanding::kLost);
  EXPECT_EQ(s_->summary.entries[1].entryPoints, 0u);
  // Resetting the session's own fields keeps what its summary was filled with.
  ResetOnlineMatchSession(s_);
  EXPECT_EQ(s_->summary.filled, 1u);
  EXPECT_EQ(s_->summary.tableCode, 42u);
  EXPECT_EQ(s_->summary.entries[1].entryStatus, SessionStanding::kLost);
  gSlotRecordHolder = saved;
}

TEST_F(OnlineMatchTest, TheSessionArgumentIsTheUserRecordTablesWord) {
  EXPECT_EQ(GetSessionArgument(), 0u);  // no table
  ASSERT_EQ(CreateUserRecordTable(), 1u);
  LayerEventListener listener;
  listener.OnSessionJoined(37);
  EXPECT_EQ(GetSessionArgument(), 37u);
  listener.OnJoinInterrupt();
  EXPECT_EQ(GetSessionArgument(), 0u);
  DeleteUserRecordTable();
}

TEST_F(OnlineMatchTest, TheClockFollowsTheNetworkAndWraps) {
  TwoPlayers();
  struct Step {
    uint32_t network, clock, high;
  } steps[] = {{0xFFFE, 0xFFFE, 0}, {0xFFFF, 0xFFFF, 0}, {0, 0x10000, 0x10000}, {3, 0x10003, 0x10000}};
  for (const Step& st : steps) {
    link_.networkClock = st.network;
    AdvanceMatchClock(s_);
    EXPECT_EQ(s_->clock.load(), st.clock) << st.network;
    EXPECT_EQ(s_->clockHigh, st.high) << st.network;
  }
  // Alone (one participant) the clock counts frames.
  ResetOnlineMatchSession(s_);
  s_->participantCount = 1;
  link_.networkClock = 500;
  AdvanceMatchClock(s_);
  AdvanceMatchClock(s_);
  EXPECT_EQ(s_->clock.load(), 2u);
  EXPECT_EQ(s_->clockPrevious, 1u);
}

TEST_F(OnlineMatchTest, StatusTable) {
  struct Case {
    uint32_t userA, layerError, state;
    bool localGone, opponentGone;
    uint32_t status;
  } cases[] = {
      {1, 0, 6, false, false, 0}, {1, 0, 6, false, true, 3}, {0, 0, 6, false, false, 1},
      {0, 1, 6, false, false, 2}, {1, 1, 6, true, false, 2}, {1, 0, 3, true, false, 0},
      {1, 0, 8, true, false, 1},  {1, 0, 6, true, false, 1}, {1, 0, 11, true, false, 1},
  };
  for (const Case& c : cases) {
    ResetOnlineMatchSession(s_);
    TwoPlayers(0);
    link_.userStateA = c.userA;
    link_.layerError = c.layerError;
    s_->state = c.state;
    if (c.localGone) s_->participants[0].departureOrder = 1;
    if (c.opponentGone) {
      s_->participants[1].departureOrder = 1;
      s_->departedCount = 1;
    }
    EXPECT_EQ(GetOnlineMatchStatus(s_), c.status) << c.userA << c.layerError << c.state << c.localGone;
    EXPECT_EQ(SessionStatus(s_), c.status);
  }
}

TEST_F(OnlineMatchTest, TheSetUpTakesTheLobbysRecords) {
  class NoLink : public LobbyLink {
   public:
    uint32_t SendSessionMessage(const SessionMessageRecord&) override { return 0; }
    uint32_t SendSessionReply(const SessionMessageRecord&) override { return 0; }
    uint32_t SendSessionRequest(const SessionMessageRecord&) override { return 0; }
    uint32_t GetPeerKeysAnnouncedKey() override { return 0; }
    uint64_t GetUserIdForKey(uint32_t) override { return 0; }
    uint32_t IsHost() override { return 0; }
    void LocalUserName(char* name) override { name[0] = 0; }
    uint32_t DepartureNoticeName(uint32_t, char*) override { return 0; }
  } noLink;
  OnlineLobby lobby(&noLink);
  lobby.SetLobbyRecordCount(0xFFFFFFFFu);
  lobby.localUserSlot = 1;
  // Record 0 belongs to member key 1, record 1 to member key 0.
  for (uint32_t n = 0; n < 2; ++n) {
    uint8_t member[lobby_wire::kMemberInfoBytes] = {};
    StoreBE32(member + lobby_wire::kUserKey, 1 - n);
    StoreBE32(member + lobby_wire::kSlotWord, n);
    std::memcpy(member + lobby_wire::kName, n == 0 ? "ZoltanTheSecond!" : "Mia", n == 0 ? 16 : 4);
    lobby.StoreMemberInfo(n, member);
    lobby.SetUserIdPair(n, 600 + n, 40 + n);
  }
  lobby.records[0].SetState(19);
  lobby.records[1].SetState(19);
  SetUpMatchParticipants(s_, &lobby);
  EXPECT_EQ(s_->participantCount, 2u);
  EXPECT_EQ(s_->participantCountCopy, 2u);
  EXPECT_EQ(s_->localRecord, 1);
  EXPECT_EQ(s_->participants[0].image.slot, 0);
  EXPECT_EQ(s_->participants[0].image.recordIndex, 1);
  EXPECT_EQ(s_->participants[0].image.recordIndexCopy, 1);
  EXPECT_EQ(s_->participants[0].image.value, 41);
  EXPECT_EQ(std::string(s_->participants[0].image.name), "Mia");
  EXPECT_EQ(s_->participants[1].image.recordIndex, 0);
  EXPECT_EQ(std::string(s_->participants[1].image.name), "ZoltanTheSecond");  // 15 characters
  EXPECT_EQ(GetParticipantValueByUser(s_, 0), 40);
}

// --- The set-up machine ---

TEST_F(OnlineMatchTest, TheSetUpRunsZeroToSixAndSendsBothReadyMessages) {
  TwoPlayers(0);
  struct Event {
    const char* what;  // "" a plain step
    uint32_t state;    // after the step
    uint32_t answer;
  } events[] = {
      {"", 1, 0},          {"", 2, 0},              // sends 0x2100
      {"", 2, 0},                                   // waits for the peer's ready A
      {"peerA", 2, 0},     {"", 3, 0}, {"", 4, 0},  // sends 0x2200
      {"", 4, 0},                                   // waits for the peer's ready B
      {"peerB", 4, 0},                              // now ready: begins the session request
      {"", 5, 0},          {"", 5, 0},              // the request runs
      {"ok", 5, 0},                                 // succeeded but the user state is not yet started
      {"okStarted", 6, 0}, {"", 6, 1},
  };
  for (const Event& e : events) {
    const std::string what = e.what;
    if (what == "peerA") {
      Receive(1, mt::kReadyAId, 1);
      s_->participants[0].readyA = 1;  // the host's own message comes back to it
      continue;
    }
    if (what == "peerB") {
      Receive(1, mt::kReadyBId, 1);
      s_->participants[0].readyB = 1;
      continue;
    }
    if (what == "ok") link_.results = {1};
    if (what == "okStarted") {
      link_.results = {1};
      link_.userStateB = 1;
    }
    EXPECT_EQ(OnlineMatchSetupStep(s_), e.answer) << what << " " << e.state;
    EXPECT_EQ(s_->state, e.state) << what;
  }
  // What reached the peer: ready A then ready B, each the big-endian word 1
  // with send flag 1, and one session request.
  ASSERT_EQ(link_.Count("msg"), 2u);
  std::vector<Trace> messages;
  for (const Trace& t : link_.trace)
    if (t.what == "msg") messages.push_back(t);
  EXPECT_EQ(messages[0].id, mt::kReadyAId);
  EXPECT_EQ(messages[1].id, mt::kReadyBId);
  EXPECT_EQ(messages[0].bytes, (std::vector<uint8_t>{0, 0, 0, 1}));
  EXPECT_EQ(messages[1].bytes, (std::vector<uint8_t>{0, 0, 0, 1}));
  EXPECT_EQ(link_.sendFlags, (std::vector<uint32_t>{1, 1}));
  EXPECT_EQ(link_.Count("session"), 1u);
  EXPECT_EQ(SessionReadyQuery(nullptr), 1u);
}

TEST_F(OnlineMatchTest, RefusedSendsAndRequestsAreRetriedEveryFrame) {
  TwoPlayers(0);
  s_->state = 1;
  link_.acceptSends = 0;
  for (int i = 0; i < 3; ++i) OnlineMatchSetupStep(s_);
  EXPECT_EQ(s_->state, 1u);
  link_.acceptSends = 1;
  OnlineMatchSetupStep(s_);
  EXPECT_EQ(s_->state, 2u);
  s_->state = 4;
  s_->participants[0].readyB = s_->participants[1].readyB = 1;
  link_.acceptRequests = 0;
  OnlineMatchSetupStep(s_);
  EXPECT_EQ(s_->state, 4u);
  link_.acceptRequests = 1;
  OnlineMatchSetupStep(s_);
  EXPECT_EQ(s_->state, 5u);
}

TEST_F(OnlineMatchTest, AloneTheReadyStatesPassAtOnceAndTheLibraryStillDecides) {
  s_->participantCount = 1;
  s_->localRecord = 0;
  s_->participants[0].image.recordIndex = 0;
  s_->state = 1;
  for (uint32_t expected : {2u, 3u, 4u, 5u, 5u}) {
    OnlineMatchSetupStep(s_);
    EXPECT_EQ(s_->state, expected);
  }
  EXPECT_EQ(link_.Count("msg"), 0u);
  EXPECT_EQ(link_.Count("session"), 1u);
}

TEST_F(OnlineMatchTest, AFailedSessionStartGoesThroughTheLeaveBackToSix) {
  TwoPlayers(1);
  link_.hostIndex = 0;  // this machine (participant 1) is not the library's index A
  s_->state = 5;
  link_.results = {-1, 0, 1};
  const uint32_t course[] = {7, 8, 8, 9, 6};
  for (uint32_t expected : course) {
    OnlineMatchSetupStep(s_);
    EXPECT_EQ(s_->state, expected);
  }
  EXPECT_EQ(link_.Count("leaveB"), 1u);
  EXPECT_EQ(link_.Count("leaveA"), 0u);
  // The local participant is marked departed: every later test treats this
  // side as gone.
  EXPECT_EQ(s_->participants[1].departureOrder, 1u);
  EXPECT_EQ(IsLocalParticipantGone(s_), 1u);
  EXPECT_EQ(OnlineMatchSetupStep(s_), 1u);
  // On the library's index A the leave is request A.
  ResetOnlineMatchSession(s_);
  TwoPlayers(0);
  s_->state = 7;
  OnlineMatchSetupStep(s_);
  EXPECT_EQ(link_.Count("leaveA"), 1u);
}

TEST_F(OnlineMatchTest, StatesTenAndAboveAreLeftAlone) {
  TwoPlayers();
  for (uint32_t state : {10u, 11u, 12u, 13u, 40u}) {
    s_->state = state;
    EXPECT_EQ(OnlineMatchSetupStep(s_), 0u);
    EXPECT_EQ(s_->state, state);
  }
  EXPECT_TRUE(link_.trace.empty());
}

// --- The run machine ---

TEST_F(OnlineMatchTest, AWinByDepartureAfterThreeSecondsOfFrames) {
  TwoPlayers(1);
  s_->state = 6;
  PostDepartureNotice(s_, 0);  // the opponent left
  const uint32_t calls = mt::kDepartureTimeoutSeconds * link_.rate + 1;
  for (uint32_t i = 1; i < calls; ++i) {
    EXPECT_EQ(OnlineMatchRunStep(s_), 0u);
    ASSERT_EQ(s_->state, 6u) << i;
  }
  EXPECT_EQ(OnlineMatchRunStep(s_), 0u);  // call 151
  EXPECT_EQ(s_->state, 13u);
  EXPECT_EQ(OnlineMatchRunStep(s_), 1u);
  EXPECT_EQ(s_->wonByDeparture, 1u);
  EXPECT_EQ(s_->timeoutFrames, 0u);
  EXPECT_EQ(SettledResult::How(), RoundEnd::kDeparture);
  EXPECT_EQ(int8_t(SettledResult::WinnerByte()), 1);
  EXPECT_EQ(int8_t(SettledResult::LoserByte()), 0);
  EXPECT_EQ(link_.awards, (std::vector<uint32_t>{1}));
}

TEST_F(OnlineMatchTest, WithoutThePairedHostTheTimeOutDoesNotRun) {
  TwoPlayers(0);
  s_->state = 6;
  PostDepartureNotice(s_, 1);
  link_.pairedHostReady = 0;
  for (int i = 0; i < 400; ++i) OnlineMatchRunStep(s_);
  EXPECT_EQ(s_->state, 6u);
  EXPECT_TRUE(link_.awards.empty());
}

TEST_F(OnlineMatchTest, TheNormalEndWaitsForEveryEndValueThenSixTimesValueB) {
  TwoPlayers(0);
  s_->state = 6;
  s_->matchEnded = 1;
  link_.coreB = 2;
  link_.userStateB = 1;  // the session stays started while the match ends
  OnlineMatchRunStep(s_);
  EXPECT_EQ(s_->state, 6u);  // allEnded not yet
  EXPECT_EQ(s_->endWaitFrames, 0u);
  s_->allEnded = 1;
  for (uint32_t i = 0; i < mt::kEndWaitFactor * link_.coreB; ++i) {
    OnlineMatchRunStep(s_);
    ASSERT_EQ(s_->state, 6u);
  }
  EXPECT_EQ(link_.Count("end"), 0u);
  OnlineMatchRunStep(s_);
  EXPECT_EQ(link_.Count("end"), 1u);
  EXPECT_EQ(s_->state, 12u);
  link_.results = {0, 1, 1};
  OnlineMatchRunStep(s_);
  EXPECT_EQ(s_->state, 12u);
  OnlineMatchRunStep(s_);  // finished, but the session is still started
  EXPECT_EQ(s_->state, 12u);
  link_.userStateB = 0;
  s_->endPhase = 3;
  OnlineMatchRunStep(s_);
  EXPECT_EQ(s_->state, 13u);
  EXPECT_EQ(SettledResult::How(), RoundEnd::kEndedLocally);
  EXPECT_EQ(StepSessionEnd(s_), 1u);
  // With value B 0 the request starts on the first such call.
  ResetOnlineMatchSession(s_);
  TwoPlayers(0);
  s_->state = 6;
  s_->matchEnded = s_->allEnded = 1;
  link_.coreB = 0;
  link_.userStateB = 1;
  OnlineMatchRunStep(s_);
  EXPECT_EQ(s_->state, 12u);
}

}  // namespace
