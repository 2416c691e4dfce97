// The online match alone, against a scripted link: the session's tables
// (participants, departures, messages, clock, status), the set-up and run
// machines event by event, the per-frame exchange of session values and
// the fighter-side query. What reaches the peer (messages, published
// values, requests) is asserted from the link's trace.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "base/blob.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/game_root.h"
#include "engine/records/slot_record_holder.h"
#include "engine/records/tests/mode_table_scope.h"
#include "online/front_end_state.h"
#include "online/front_end_wrappers.h"
#include "online/frontend/frontend_data.h"
#include "online/frontend/layer_event_listener.h"
#include "online/frontend/lobby_wire.h"
#include "online/frontend/online_lobby.h"
#include "online/frontend/online_match_frame.h"
#include "online/frontend/online_match_link.h"
#include "online/frontend/online_match_machines.h"
#include "online/frontend/online_match_query.h"
#include "online/frontend/online_match_session.h"
#include "online/frontend/user_record_table.h"
#include "online/online_session.h"

namespace {

namespace mt = match_data;
using G = GameStaticsLayout;

std::vector<uint8_t> BE(uint32_t v) {
  return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
}

struct Trace {
  std::string
      what;  // "msg", "write", "session", "leaveA", "leaveB", "end", "timing", "flag", "apply", "gate"
  uint32_t id = 0;
  std::vector<uint8_t> bytes;
};

class ScriptedMatchLink : public OnlineMatchLink {
 public:
  uint32_t GetOnlineUserStateA() override { return userStateA; }
  uint32_t IsOnlineUserStateB() override { return userStateB; }
  uint32_t IsOnlineServiceStateF() override { return serviceStateF; }
  uint32_t GetNetworkClock() override { return networkClock; }
  uint32_t GetNetworkCoreB() override { return coreB; }
  uint32_t IsLibraryIndexA(uint32_t index) override { return index == hostIndex ? 1 : 0; }
  uint32_t GetLibraryIndexB() override { return localIndex; }
  uint32_t IsNetworkCoreF() override { return coreF; }
  uint32_t IsParticipantReachable(uint32_t key) override { return key < 2 ? reachable[key] : 0; }
  uint32_t ReportFrameTiming(uint32_t slowFrame, uint32_t value) override {
    trace.push_back({"timing", slowFrame, BE(value)});
    return 1;
  }
  uint32_t SetPeerRecordFlag(uint32_t flag, uint32_t key) override {
    trace.push_back({"flag", key, BE(flag)});
    peerFlags[key] = flag;
    return 1;
  }
  uint32_t GetPeerRecordFlag(uint32_t key) override { return peerFlags[key]; }
  uint32_t SendSessionMessage(uint32_t id, const uint8_t* data, uint32_t size, uint32_t flag) override {
    if (acceptSends == 0) return 0;
    trace.push_back({"msg", id, std::vector<uint8_t>(data, data + size)});
    sendFlags.push_back(flag);
    return 1;
  }
  uint32_t WriteSessionValue(uint32_t id, const uint8_t* data, uint32_t size) override {
    if (acceptWrites == 0) return 0;
    trace.push_back({"write", id, std::vector<uint8_t>(data, data + size)});
    return 1;
  }
  uint32_t ReadSessionValue(uint32_t id, uint32_t key, uint8_t* data, uint32_t size) override {
    std::memset(data, 0, size);
    auto it = values.find({id, key});
    if (it == values.end() || size != 4) return 0;
    const std::vector<uint8_t> b = BE(it->second);
    std::memcpy(data, b.data(), 4);
    return 1;
  }
  uint32_t BeginSessionRequest() override { return Begin("session"); }
  uint32_t BeginLeaveRequestA() override { return Begin("leaveA"); }
  uint32_t BeginLeaveRequestB() override { return Begin("leaveB"); }
  uint32_t BeginEndRequest() override { return Begin("end"); }
  int32_t CallRootEntryForUser0() override {
    if (results.empty()) return 0;
    const int32_t r = results.front();
    results.pop_front();
    return r;
  }
  uint32_t IsLayerErrorSet() override { return layerError; }

  uint32_t GameModeWord() override { return gameMode; }
  uint32_t SecondModeFlag() override { return secondMode; }
  uint32_t RefreshRate() override { return rate; }
  uint32_t IsSlowFrame() override { return slowFrame; }
  uint32_t IsPairedHostReady() override { return pairedHostReady; }
  int32_t PlayerSlotRecordIndex(uint32_t k) override { return k < 2 ? slotRecord[k] : -1; }
  const char* LookupText(uint32_t id) override {
    auto it = texts.find(id);
    return it != texts.end() ? it->second.c_str() : nullptr;
  }
  void RunDepartureAward(uint32_t winnerSlot) override { awards.push_back(winnerSlot); }
  uint32_t HasActor(int32_t c) override { return c >= 0 && c < 2 ? actors[c] : 0; }
  uint32_t IsActorExcluded(int32_t) override { return 0; }
  uint32_t HasCopeObject(int32_t c) override { return HasActor(c); }
  int32_t ActorControllerIndex(int32_t c) override { return c; }
  uint32_t SampleActorInput(int32_t c) override { return 0x100u + uint32_t(c); }
  uint32_t CurrentInterpreterValue(int32_t c) override { return 0x200u + uint32_t(c); }
  void ApplyInterpreterValue(int32_t c, uint32_t word) override {
    trace.push_back({"apply", uint32_t(c), BE(word)});
  }
  uint32_t LocalPadQueryA() override { return 0; }
  uint32_t LocalPadQueryB() override { return 0; }
  void SetGateWords(uint32_t value) override { trace.push_back({"gate", value, {}}); }

  uint32_t Begin(const char* what) {
    if (acceptRequests == 0) return 0;
    trace.push_back({what, 0, {}});
    return 1;
  }
  size_t Count(const std::string& what, uint32_t id = 0xFFFFFFFFu) const {
    size_t n = 0;
    for (const Trace& t : trace)
      if (t.what == what && (id == 0xFFFFFFFFu || t.id == id)) ++n;
    return n;
  }

  uint32_t userStateA = 1, userStateB = 0, serviceStateF = 0, networkClock = 0, coreB = 0;
  uint32_t hostIndex = 0, localIndex = 0, coreF = 1, reachable[2] = {1, 1};
  uint32_t acceptSends = 1, acceptWrites = 1, acceptRequests = 1, layerError = 0;
  uint32_t gameMode = 1, secondMode = 0, rate = 50, slowFrame = 0, pairedHostReady = 1;
  int32_t slotRecord[2] = {0, 1};
  uint32_t actors[2] = {1, 1};
  std::map<uint32_t, uint32_t> peerFlags;
  std::map<std::pair<uint32_t, uint32_t>, uint32_t> values;
  std::map<uint32_t, std::string> texts;
  std::deque<int32_t> results;
  std::vector<uint32_t> awards;
  std::vector<uint32_t> sendFlags;
  std::vector<Trace> trace;
};

class OnlineMatchTest : public ::testing::Test {
 protected:
  OnlineMatchTest() : heaps_(size_t(4) << 20, frontend_data::kOnlineHeapCategory, 64) {
    root_ = std::make_unique<GameRoot>();
    gGameRoot = root_.get();
    *GetGameStatics() = GameStatics{};
    GetGameRootPart()->onlineSessionWord = 1;
    SetOnlineMatchLink(&link_);
    EXPECT_EQ(EnsureOnlineMatchSession(), 1u);
    s_ = gOnlineMatchSession;
  }
  ~OnlineMatchTest() override {
    DestroyOnlineMatchSession();
    SetOnlineMatchLink(nullptr);
    gGameRoot = nullptr;
  }

  // Two participants: participant i holds record i; this machine holds
  // record `local`.
  void TwoPlayers(int32_t local = 0) {
    s_->participantCount = 2;
    s_->participantCountCopy = 2;
    s_->localRecord = local;
    for (uint32_t i = 0; i < 2; ++i) {
      ParticipantImage image;
      InitParticipantRecord(&image);
      image.slot = int32_t(i);
      image.recordIndex = int32_t(i);
      image.recordIndexCopy = int32_t(i);
      std::strcpy(image.name, i == 0 ? "Ilse" : "Bartholomew");
      ASSERT_EQ(StoreParticipantRecord(s_, i, &image), 1u);
    }
  }
  uint32_t Receive(uint32_t sender, uint32_t id, uint32_t value) {
    const std::vector<uint8_t> b = BE(value);
    return RouteMatchMessage(sender, id, b.data(), 4);
  }

  engine_test::ArenaHeaps heaps_;
  std::unique_ptr<GameRoot> root_;
  ScriptedMatchLink link_;
  OnlineMatchSession* s_ = nullptr;
};

// --- The session ---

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
  EXPECT_EQ(s_->summary.indexKind1, -1);
  EXPECT_EQ(s_->summary.indexKind2, -1);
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
  holder.summary.entries[0] = SlotSummaryEntry{11, 1, 1, 21};
  holder.summary.entries[1] = SlotSummaryEntry{12, 1, 1, 22};
  EXPECT_EQ(s_->summary.tableCode, 135u);  // reset with the session
  RefreshSessionSummary(s_);
  EXPECT_EQ(s_->summary.filled, 1u);
  EXPECT_EQ(s_->summary.tableCode, 42u);
  EXPECT_EQ(s_->summary.entries[1].entryStatus, 1u);
  EXPECT_EQ(s_->summary.entries[1].entryValue2, 22u);
  PostDepartureNotice(s_, 1);
  RefreshSessionSummary(s_);
  EXPECT_EQ(s_->summary.entries[0].entryStatus, 1u);
  EXPECT_EQ(s_->summary.entries[0].entryValue2, 21u);
  EXPECT_EQ(s_->summary.entries[1].entryStatus, 2u);
  EXPECT_EQ(s_->summary.entries[1].entryValue2, 0u);
  // Resetting the session's own fields keeps what its summary was filled with.
  ResetOnlineMatchSession(s_);
  EXPECT_EQ(s_->summary.filled, 1u);
  EXPECT_EQ(s_->summary.tableCode, 42u);
  EXPECT_EQ(s_->summary.entries[1].entryStatus, 2u);
  gSlotRecordHolder = saved;
}

TEST_F(OnlineMatchTest, TheSessionArgumentIsTheUserRecordTablesWord) {
  EXPECT_EQ(GetSessionArgument(), 0u);  // no table
  ASSERT_EQ(CreateUserRecordTable(), 1u);
  LayerEventListener listener;
  listener.OnNotice19(37);
  EXPECT_EQ(GetSessionArgument(), 37u);
  listener.OnNotice10();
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
    uint32_t HostPeerIndex() override { return 0; }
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
  EXPECT_EQ(GetGameStatics()->S32(G::kResultKind), mt::kResultCodeWonByDeparture);
  EXPECT_EQ(GetGameStatics()->S8(G::kWinnerSlot), 1);
  EXPECT_EQ(GetGameStatics()->S8(G::kLoserSlot), 0);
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
  EXPECT_EQ(GetGameStatics()->S32(G::kResultKind), mt::kResultCodeOnlineEnd);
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

TEST_F(OnlineMatchTest, RunMachineEndsAndRecoveries) {
  struct Case {
    const char* name;
    uint32_t userA, userB;
    bool localGone;
    uint32_t matchEnded, resultFlagSent, resultAcknowledged;
    uint32_t state;  // after one step
    int32_t resultCode;
  } cases[] = {
      {"lost user with the match ended", 0, 1, false, 1, 0, 0, 13, mt::kResultCodeOnlineEnd},
      {"user B gone with the match ended", 1, 0, false, 1, 0, 0, 13, mt::kResultCodeOnlineEnd},
      {"result handshake done", 1, 1, false, 0, 1, 1, 7, 0},
      {"result flag not acknowledged", 1, 1, false, 0, 1, 0, 6, 0},
      {"local drop-out back online with the match ended", 1, 1, true, 1, 0, 0, 7, 0},
      {"plain running", 1, 1, false, 0, 0, 0, 6, 0},
  };
  for (const Case& c : cases) {
    ResetOnlineMatchSession(s_);
    *GetGameStatics() = GameStatics{};
    TwoPlayers(0);
    s_->state = 6;
    link_.userStateA = c.userA;
    link_.userStateB = c.userB;
    if (c.localGone) s_->participants[0].departureOrder = 1;
    s_->matchEnded = c.matchEnded;
    s_->resultFlagSent = c.resultFlagSent;
    s_->resultAcknowledged = c.resultAcknowledged;
    OnlineMatchRunStep(s_);
    EXPECT_EQ(s_->state, c.state) << c.name;
    EXPECT_EQ(GetGameStatics()->S32(G::kResultKind), c.resultCode) << c.name;
  }
  // A local drop-out: three seconds without an online user end the match;
  // once the user is back the leave path recovers it (7, 8, 9, 6).
  ResetOnlineMatchSession(s_);
  TwoPlayers(0);
  s_->state = 6;
  link_.userStateA = 0;
  link_.userStateB = 1;
  for (uint32_t i = 0; i <= mt::kDepartureTimeoutSeconds * link_.rate; ++i) OnlineMatchRunStep(s_);
  EXPECT_EQ(s_->matchEnded, 1u);
  EXPECT_EQ(s_->state, 13u);  // the user state is still 0: ends with code 7
  ResetOnlineMatchSession(s_);
  TwoPlayers(0);
  s_->state = 6;
  link_.userStateA = 1;
  s_->participants[0].departureOrder = 1;
  s_->departedCount = 1;
  for (uint32_t i = 0; i <= mt::kDepartureTimeoutSeconds * link_.rate; ++i) OnlineMatchRunStep(s_);
  EXPECT_EQ(s_->state, 7u);
  EXPECT_EQ(s_->matchEnded, 0u);
  link_.results = {1};
  OnlineMatchRunStep(s_);
  OnlineMatchRunStep(s_);
  EXPECT_EQ(s_->state, 9u);
  OnlineMatchRunStep(s_);
  EXPECT_EQ(s_->state, 6u);
}

TEST_F(OnlineMatchTest, TheEndIsReportedOnce) {
  TwoPlayers(0);
  s_->state = 5;
  EXPECT_EQ(ReportMatchEndOnline(s_), 0u);  // wrong state
  s_->state = 6;
  link_.userStateA = 0;
  EXPECT_EQ(ReportMatchEndOnline(s_), 0u);  // no online user
  link_.userStateA = 1;
  // Both present, no end request: the leave.
  EXPECT_EQ(ReportMatchEndOnline(s_), 1u);
  EXPECT_EQ(s_->state, 7u);
  EXPECT_EQ(s_->endPhase, 0u);
  s_->state = 6;
  EXPECT_EQ(ReportMatchEndOnline(s_), 0u);
  EXPECT_EQ(s_->state, 6u);
  // Alone and present: the end handshake over value 136.
  ResetOnlineMatchSession(s_);
  TwoPlayers(0);
  s_->state = 6;
  PostDepartureNotice(s_, 1);
  EXPECT_EQ(ClassifyMatchEnd(s_), 2u);
  EXPECT_EQ(ReportMatchEndOnline(s_), 1u);
  EXPECT_EQ(s_->matchEnded, 1u);
  EXPECT_EQ(s_->endPhase, 3u);
  EXPECT_EQ(ClassifyMatchEnd(s_), 0u);  // the match has ended
}

// --- The per-frame exchange ---

TEST_F(OnlineMatchTest, TheExchangeStartsOnTheSecondFrameAfterTheSceneStart) {
  TwoPlayers(0);
  s_->state = 6;
  link_.coreF = 0;  // the fallback publishes the input word
  link_.localIndex = 0;
  link_.values[{mt::kInputValueId, 1}] = 0xABCD;
  s_->useSampledInput = 1;
  s_->participants[0].sampledInput = 0x55;
  OnlineFrontEndFrame(s_);  // no scene start yet
  EXPECT_EQ(s_->paused, 1u);
  EXPECT_EQ(link_.Count("write"), 0u);
  s_->sceneStarted = 1;
  OnlineFrontEndFrame(s_);  // the first frame after it
  EXPECT_EQ(s_->startFrames, 1u);
  EXPECT_EQ(s_->paused, 1u);
  EXPECT_EQ(link_.Count("write"), 0u);
  OnlineFrontEndFrame(s_);
  EXPECT_EQ(s_->paused, 0u);
  ASSERT_EQ(link_.Count("write", mt::kInputValueId), 1u);
  EXPECT_EQ(link_.trace.back().bytes, (std::vector<uint8_t>{0, 0, 0, 0x55}));
  EXPECT_EQ(s_->participants[1].inputState, 1u);
  EXPECT_EQ(s_->participants[1].receivedInput, 0xABCDu);
  EXPECT_EQ(s_->participants[0].inputState, 0u);  // nothing from this side's own value
  // Suppressed input publishes 0.
  s_->inputSuppressed = 1;
  OnlineFrontEndFrame(s_);
  EXPECT_EQ(link_.trace.back().bytes, (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST_F(OnlineMatchTest, PausedAndSkippedFramesTable) {
  struct Case {
    const char* name;
    uint32_t state, onlineWord, gameMode, serviceF;
    bool localGone;
    uint32_t paused;
  } cases[] = {
      {"set-up", 3, 1, 1, 0, false, 1},
      {"set-up, local gone", 3, 1, 1, 0, true, 0},
      {"after the run", 8, 1, 1, 0, false, 0},
      {"service state F", 6, 1, 1, 1, false, 1},
      {"running, local gone", 6, 1, 1, 0, true, 0},
      {"not online", 3, 0, 1, 0, false, 7},
      {"not mode 1", 3, 1, 2, 0, false, 7},
  };
  for (const Case& c : cases) {
    ResetOnlineMatchSession(s_);
    TwoPlayers(0);
    link_.trace.clear();
    s_->state = c.state;
    s_->paused = 7;
    s_->sceneStarted = 1;
    s_->startFrames = 5;
    GetGameRootPart()->onlineSessionWord = c.onlineWord;
    link_.gameMode = c.gameMode;
    link_.serviceStateF = c.serviceF;
    if (c.localGone) s_->participants[0].departureOrder = 1;
    OnlineFrontEndFrame(s_);
    EXPECT_EQ(s_->paused, c.paused) << c.name;
    EXPECT_EQ(s_->clock.load(), 0u) << c.name;
    EXPECT_TRUE(link_.trace.empty()) << c.name;
  }
}

TEST_F(OnlineMatchTest, AParticipantWithoutARecordHasNoUser) {
  TwoPlayers(0);
  s_->participants[1].image.recordIndex = -1;
  s_->state = 6;
  s_->startFrames = 2;
  ReceiveInputWords(s_);
  EXPECT_EQ(s_->participants[1].inputState, 2u);
}

TEST_F(OnlineMatchTest, AloneTheEndFlagIsSetAtTheFirstExchangeFrame) {
  TwoPlayers(0);
  s_->state = 6;
  s_->sceneStarted = 1;
  s_->startFrames = 2;
  PostDepartureNotice(s_, 1);
  s_->matchEnded = 1;
  OnlineFrontEndFrame(s_);
  EXPECT_EQ(s_->endValueSent, 1u);
  EXPECT_EQ(s_->allEnded, 1u);
  EXPECT_EQ(link_.Count("write", mt::kEndFlagValueId), 0u);
}

TEST_F(OnlineMatchTest, TheEndValueIsPublishedUntilTakenAndCollectedFromEveryone) {
  TwoPlayers(0);
  s_->state = 6;
  s_->startFrames = 2;
  s_->matchEnded = 1;
  link_.acceptWrites = 0;
  PublishEndFlag(s_);
  EXPECT_EQ(s_->endValueSent, 0u);
  link_.acceptWrites = 1;
  PublishEndFlag(s_);
  PublishEndFlag(s_);
  EXPECT_EQ(s_->endValueSent, 1u);
  EXPECT_EQ(link_.Count("write", mt::kEndFlagValueId), 1u);
  // Participant 0 published it, participant 1 has not: wait; an
  // unreachable participant counts as ended.
  link_.values[{mt::kEndFlagValueId, 0}] = 1;
  CollectEndValues(s_);
  EXPECT_EQ(s_->allEnded, 0u);
  link_.reachable[1] = 0;
  CollectEndValues(s_);
  EXPECT_EQ(s_->allEnded, 1u);
}

TEST_F(OnlineMatchTest, TheResultHandshakeOverValues128And129) {
  TwoPlayers(0);
  s_->state = 6;
  s_->endReported = 1;
  s_->endPhase = 2;
  PublishResultFlag(s_);
  EXPECT_EQ(s_->resultFlagSent, 1u);
  ASSERT_EQ(link_.Count("write", mt::kResultFlagValueId), 1u);
  link_.values[{mt::kResultFlagValueId, 1}] = 1;
  CollectResultFlags(s_);
  EXPECT_EQ(s_->resultReadMask, 2u);
  EXPECT_EQ(s_->participants[1].resultRead, 1u);
  EXPECT_EQ(s_->resultMaskDirty, 0u);
  EXPECT_EQ(link_.trace.back().id, mt::kResultMaskValueId);
  EXPECT_EQ(link_.trace.back().bytes, (std::vector<uint8_t>{0, 0, 0, 2}));
  // The peer has read this side's value 128 (bit 0); this side counts itself
  // through its own mask; an unreachable peer counts as acknowledging.
  link_.values[{mt::kResultMaskValueId, 1}] = 1;
  link_.values[{mt::kResultMaskValueId, 0}] = 0;
  CollectResultAcks(s_);
  EXPECT_EQ(s_->resultAckBits, 2u);
  EXPECT_EQ(s_->resultAcknowledged, 0u);
  link_.reachable[0] = 0;
  CollectResultAcks(s_);
  EXPECT_EQ(s_->resultAckBits, 3u);
  EXPECT_EQ(s_->resultAckCount, 2u);
  EXPECT_EQ(s_->resultAcknowledged, 1u);
}

// --- The fighter-side query ---

TEST_F(OnlineMatchTest, FixedCodesAndTheFrameWork) {
  TwoPlayers(0);
  for (uint32_t state : {0u, 6u, 13u}) {
    s_->state = state;
    uint32_t handled = 0;
    EXPECT_EQ(OnlineMatchQuery(s_, mt::kQueryAlwaysOne, 77, &handled), 1u);
    EXPECT_EQ(handled, 1u);
    EXPECT_EQ(OnlineMatchQuery(s_, mt::kQueryAlwaysZero, 77, &handled), 0u);
    EXPECT_EQ(handled, 1u);
  }
  // Code 0 without a FrontEndState reports nothing.
  FrontEndState* saved = gFrontEndState;
  gFrontEndState = nullptr;
  uint32_t handled = 0;
  EXPECT_EQ(OnlineMatchQuery(s_, mt::kQueryFrameWork, 41, &handled), 41u);
  EXPECT_EQ(handled, 1u);
  EXPECT_EQ(link_.Count("timing"), 0u);
  // With one: the timing report (half of value B) and, while the core's
  // queue is on, the local input word as value 16.
  alignas(FrontEndState) unsigned char storage[sizeof(FrontEndState)];
  gFrontEndState = reinterpret_cast<FrontEndState*>(storage);
  link_.coreB = 0x30002;
  link_.slowFrame = 1;
  s_->state = 6;
  s_->useSampledInput = 1;
  EXPECT_EQ(OnlineMatchQuery(s_, mt::kQueryFrameWork, 41, &handled), 41u);
  gFrontEndState = saved;
  ASSERT_EQ(link_.Count("timing"), 1u);
  EXPECT_EQ(link_.trace[0].id, 1u);
  EXPECT_EQ(link_.trace[0].bytes, BE(0x8001));
  ASSERT_EQ(link_.Count("write", mt::kInputValueId), 1u);
  EXPECT_EQ(link_.trace.back().bytes, BE(0x100));  // actor 0's translated command word
  EXPECT_EQ(s_->participants[0].sampledInput, 0x100u);
}

TEST_F(OnlineMatchTest, QueriesBeforeTheExchangeStarts) {
  TwoPlayers(0);
  s_->state = 5;
  uint32_t handled = 0;
  EXPECT_EQ(OnlineMatchQuery(s_, 7, 99, &handled), 0u);
  EXPECT_EQ(handled, 1u);
  EXPECT_EQ(OnlineMatchQuery(s_, 2, 99, &handled), 0u);  // clears the gate words
  EXPECT_EQ(handled, 1u);
  EXPECT_EQ(s_->gateFlagsSet, 0u);
  EXPECT_EQ(link_.trace.back().what, "gate");
  EXPECT_EQ(link_.trace.back().id, 0u);
  EXPECT_EQ(OnlineMatchQuery(s_, 40, 99, &handled), 0u);
  EXPECT_EQ(handled, 0u);
  // Once the opponent has left, the same code answers its argument.
  PostDepartureNotice(s_, 1);
  EXPECT_EQ(OnlineMatchQuery(s_, 7, 99, &handled), 99u);
  EXPECT_EQ(handled, 1u);
}

TEST_F(OnlineMatchTest, QueriesWhileTheExchangeRuns) {
  TwoPlayers(0);
  s_->state = 6;
  s_->startFrames = 2;
  s_->gateFlagsSet = 0;
  s_->paused = 1;
  uint32_t handled = 0;
  EXPECT_EQ(OnlineMatchQuery(s_, mt::kQueryPausedArgument, 99, &handled), 99u);
  EXPECT_EQ(OnlineMatchQuery(s_, 7, 99, &handled), 0u);
  EXPECT_EQ(handled, 1u);
  EXPECT_EQ(OnlineMatchQuery(s_, mt::kQueryAlwaysOne, 99, &handled), 1u);
  EXPECT_EQ(s_->gateFlagsSet, 1u);
  EXPECT_EQ(link_.Count("gate", 1), 1u);
  // Unpaused, code 8 feeds each fighter the received word.
  s_->paused = 0;
  s_->participants[0].receivedInput = 0x11;
  s_->participants[1].receivedInput = 0x22;
  link_.coreF = 0;
  EXPECT_EQ(OnlineMatchQuery(s_, mt::kQueryApplyInput, 99, &handled), 0u);
  EXPECT_EQ(handled, 0u);
  ASSERT_EQ(link_.Count("apply"), 2u);
  EXPECT_EQ(link_.trace[link_.trace.size() - 2].bytes, BE(0x11));
  EXPECT_EQ(link_.trace.back().bytes, BE(0x22));
  EXPECT_EQ(s_->participants[1].sampledInput, 0x201u);
  link_.secondMode = 1;
  EXPECT_EQ(OnlineMatchQuery(s_, 5, 99, &handled), 99u);
  EXPECT_EQ(handled, 1u);
  // Through the fighter code's old entry.
  uint32_t use = 0;
  EXPECT_EQ(OnlineStateStep(5, 99, &use), 99u);
  EXPECT_EQ(use, 1u);
}

// --- Two machines over one scripted library ---

// The library as both machines share it: a session message reaches every
// member (the sender too), a published value is readable under the
// publisher's member index, and the session request starts the session
// until the end request closes it.
struct SharedLibrary {
  OnlineMatchSession* sessions[2] = {};
  std::map<std::pair<uint32_t, uint32_t>, uint32_t> values;
  std::vector<std::string> log;
};

class MachineLink : public ScriptedMatchLink {
 public:
  MachineLink(SharedLibrary* library, uint32_t member) : library_(library), member_(member) {
    localIndex = member;
    hostIndex = 0;
    coreF = 0;
  }
  uint32_t SendSessionMessage(uint32_t id, const uint8_t* data, uint32_t size, uint32_t flag) override {
    ScriptedMatchLink::SendSessionMessage(id, data, size, flag);
    for (OnlineMatchSession* session : library_->sessions)
      HandleSessionMessage(session, member_, id, data, size);
    return 1;
  }
  uint32_t WriteSessionValue(uint32_t id, const uint8_t* data, uint32_t size) override {
    ScriptedMatchLink::WriteSessionValue(id, data, size);
    library_->values[{id, member_}] = LoadBE32(data);
    if (id == mt::kInputValueId)
      library_->log.push_back(std::to_string(member_) + " publishes " + std::to_string(LoadBE32(data)));
    return 1;
  }
  uint32_t ReadSessionValue(uint32_t id, uint32_t key, uint8_t* data, uint32_t size) override {
    std::memset(data, 0, size);
    auto it = library_->values.find({id, key});
    if (it == library_->values.end() || size != 4) return 0;
    StoreBE32(data, it->second);
    return 1;
  }
  uint32_t BeginSessionRequest() override {
    results = {0, 1};
    userStateB = 1;
    return Begin("session");
  }
  uint32_t BeginEndRequest() override {
    results = {0, 1};
    userStateB = 0;
    return Begin("end");
  }

 private:
  SharedLibrary* library_;
  uint32_t member_;
};

TEST_F(OnlineMatchTest, TwoMachinesSetUpExchangeEveryFrameAndEndTogether) {
  DestroyOnlineMatchSession();
  SharedLibrary library;
  OnlineMatchSession sessions[2];
  MachineLink links[2] = {MachineLink(&library, 0), MachineLink(&library, 1)};
  for (uint32_t m = 0; m < 2; ++m) {
    OnlineMatchSession& s = sessions[m];
    s.participantCount = s.participantCountCopy = 2;
    s.localRecord = int32_t(m);
    s.useSampledInput = 1;
    for (uint32_t i = 0; i < 2; ++i) {
      s.participants[i].image.slot = int32_t(i);
      s.participants[i].image.recordIndex = s.participants[i].image.recordIndexCopy = int32_t(i);
    }
    library.sessions[m] = &s;
  }
  auto onMachine = [&](uint32_t m, auto step) {
    SetOnlineMatchLink(&links[m]);
    step(&sessions[m]);
    SetOnlineMatchLink(&link_);
  };
  // The set-up: both machines step once per frame until both answer 1.
  uint32_t ready[2] = {};
  for (int frame = 0; frame < 40 && (ready[0] == 0 || ready[1] == 0); ++frame)
    for (uint32_t m = 0; m < 2; ++m)
      onMachine(m, [&](OnlineMatchSession* s) { ready[m] = OnlineMatchSetupStep(s); });
  for (uint32_t m = 0; m < 2; ++m) {
    EXPECT_EQ(ready[m], 1u) << m;
    EXPECT_EQ(sessions[m].state, 6u) << m;
    EXPECT_EQ(links[m].Count("msg", mt::kReadyAId), 1u);
    EXPECT_EQ(links[m].Count("msg", mt::kReadyBId), 1u);
    EXPECT_EQ(links[m].Count("session"), 1u);
    for (uint32_t i = 0; i < 2; ++i) {
      EXPECT_EQ(sessions[m].participants[i].readyA, 1u);
      EXPECT_EQ(sessions[m].participants[i].readyB, 1u);
    }
  }
  // The match: from the second frame after the scene start each machine
  // publishes its fighter's word as value 16 and reads the other's.
  for (OnlineMatchSession& s : sessions) s.sceneStarted = 1;
  auto word = [](uint32_t m, int frame) { return uint32_t(1000 * (m + 1) + frame); };
  for (int frame = 0; frame < 8; ++frame) {
    for (uint32_t m = 0; m < 2; ++m) {
      sessions[m].participants[m].sampledInput = word(m, frame);
      onMachine(m, [](OnlineMatchSession* s) { OnlineFrontEndFrame(s); });
    }
    if (frame < 1) {
      EXPECT_TRUE(library.values.empty()) << frame;  // the first frame after the scene start waits
      continue;
    }
    // Machine 0 ran first this frame: it holds machine 1's word of the frame
    // before; machine 1 holds machine 0's word of this frame.
    EXPECT_EQ(sessions[1].participants[0].receivedInput, word(0, frame)) << frame;
    EXPECT_EQ(sessions[1].participants[0].inputState, 1u);
    if (frame >= 2) {
      EXPECT_EQ(sessions[0].participants[1].receivedInput, word(1, frame - 1)) << frame;
    }
    for (uint32_t m = 0; m < 2; ++m) {
      SetOnlineMatchLink(&links[m]);
      EXPECT_EQ(OnlineMatchRunStep(&sessions[m]), 0u);
      SetOnlineMatchLink(&link_);
    }
  }
  ASSERT_EQ(library.log.size(), 14u);  // seven exchange frames, two words each
  EXPECT_EQ(library.log[0], "0 publishes 1001");
  EXPECT_EQ(library.log[1], "1 publishes 2001");
  // The end: the match is decided on both; value 136 goes round, then the
  // end request, and both finish in state 13.
  for (OnlineMatchSession& s : sessions) s.matchEnded = 1;
  uint32_t done[2] = {};
  for (int frame = 0; frame < 20 && (done[0] == 0 || done[1] == 0); ++frame) {
    for (uint32_t m = 0; m < 2; ++m) {
      onMachine(m, [](OnlineMatchSession* s) { OnlineFrontEndFrame(s); });
      onMachine(m, [&](OnlineMatchSession* s) { done[m] = OnlineMatchRunStep(s); });
    }
  }
  for (uint32_t m = 0; m < 2; ++m) {
    EXPECT_EQ(done[m], 1u) << m;
    EXPECT_EQ(sessions[m].state, 13u);
    EXPECT_EQ(sessions[m].allEnded, 1u);
    EXPECT_EQ(links[m].Count("write", mt::kEndFlagValueId), 1u);
    EXPECT_EQ(links[m].Count("end"), 1u);
    EXPECT_EQ(sessions[m].wonByDeparture, 0u);
  }
  EnsureOnlineMatchSession();
  s_ = gOnlineMatchSession;
}

}  // namespace
