// The online match's run: the run machine's ends, the end reported once,
// the exchange, paused and skipped frames, the end value and the result
// handshake, the queries, and two machines over one shared library.
#include "engine/records/settled_result.h"
#include "online/frontend/tests/online_match_fixture.h"

namespace {

TEST_F(OnlineMatchTest, RunMachineEndsAndRecoveries) {
  struct Case {
    const char* name;
    uint32_t userA, userB;
    bool localGone;
    uint32_t matchEnded, resultFlagSent, resultAcknowledged;
    uint32_t state;  // after one step
    RoundEnd how;
  } cases[] = {
      {"lost user with the match ended", 0, 1, false, 1, 0, 0, 13, RoundEnd::kEndedLocally},
      {"user B gone with the match ended", 1, 0, false, 1, 0, 0, 13, RoundEnd::kEndedLocally},
      {"result handshake done", 1, 1, false, 0, 1, 1, 7, RoundEnd::kNone},
      {"result flag not acknowledged", 1, 1, false, 0, 1, 0, 6, RoundEnd::kNone},
      {"local drop-out back online with the match ended", 1, 1, true, 1, 0, 0, 7, RoundEnd::kNone},
      {"plain running", 1, 1, false, 0, 0, 0, 6, RoundEnd::kNone},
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
    EXPECT_EQ(SettledResult::How(), c.how) << c.name;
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
