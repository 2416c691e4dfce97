// The session-record bodies and their operation: refusals, the request
// chains by body, the retry of a failed start, the wind-up after a kept
// failure, the wait for other operations and the member update.
#include "online/session_record_operation.h"

#include <gtest/gtest.h>

#include <vector>

#include "online/managers/event_dispatcher.h"
#include "online/managers/user_manager.h"
#include "online/request_bodies.h"
#include "online/request_factory.h"
#include "online/requests/online_request.h"
#include "online/root/online_alloc.h"
#include "online/root/online_object.h"
#include "online/root/online_root.h"
#include "online/service/operation_registry.h"
#include "online/session/session_peer_manager.h"
#include "online/tests/online_session_support.h"
#include "online/tests/request_steps.h"
#include "online/tests/session_request_suite.h"

namespace {

// Runs session-record operations on a live library instance whose requests are scripted, and
// checks which requests end and in what order. A Begin call registers an operation and fills in an
// OperationRecord. RunToEnd then steps the registry, and each scripted request that ends appends
// its kind to seen_. The session state in the user manager decides whether a Begin call is
// accepted, so the tests set it first. This function is an allocation hook that hands out no
// block; the last test installs it to cut off storage in the middle of an operation.
void* RefuseAllBlocks(uint32_t, uint32_t, uint32_t) { return nullptr; }

// Hears the session-record events.
class RecordNoticeListener : public OnlineEventListener {
 public:
  uint32_t OnGameStarted(uint32_t word, const uint8_t* data, uint32_t length) override {
    started.push_back({word, data, length});
    return 0;
  }
  uint32_t OnJoinInterrupt() override {
    ++ended;
    return 0;
  }
  // Keeps the event's data pointer as it was passed, without copying the bytes, so a test can
  // compare it with the address of the library's own block.
  struct Start {
    uint32_t word;
    const uint8_t* data;
    uint32_t length;
  };
  std::vector<Start> started;
  uint32_t ended = 0;
};

class SessionRecordTest : public online_test::SessionOperationSuite {
 protected:
  SessionRecordTest() : SessionOperationSuite("Runa", 0x0009000000000D51ull, 2) {
    // The base constructor has already started the library and fetched the user manager, so users_
    // can be used here.
    users_->gateWord = 1;
    session_.poolASlots = 2;
    EXPECT_NE(CreateSessionPeerManager(2, 4096, 1.0f), nullptr);
    EXPECT_EQ(SessionInfoReplace(users_, &session_), 1u);
    // These are request kinds, the numbers that land in seen_. Operation kinds in
    // OperationRecord::kind are a separate series that overlaps them: 42 in seen_ is a request,
    // while 42 in r.kind is a member update operation.
    for (uint32_t kind : {10u, 40u, 41u, 42u, 43u}) ScriptNoting(kind);
  }
  // Runs before the base destructor stops the library, so teardown has the heap again even if a
  // test returned early with the refusing hook installed.
  ~SessionRecordTest() override { SetOnlineAllocHook(OnlineHeapAllocHook); }

  // Replaces one kind's script, still recording the kind.
  void Outcome(uint32_t kind, uint32_t status, std::function<void(OnlineRequest*)> onEnd = {}) {
    // ScriptNoting wraps onEnd, so the kind is already in seen_ when the callback runs.
    ScriptNoting(kind, {1, status, 0, std::move(onEnd)});
  }

  // Returns false when the operation is still pending after the given number of frames, which the
  // waiting test relies on.
  bool RunToEnd(OperationRecord* record, int frames = 80) {
    return online_test::RunRegistryUntilDone(registry_, record, frames);
  }

  // The cast is unchecked, so pass only records whose entry holds a SessionRecordOperation. The
  // result is null once the record has no entry in the registry, so look at the object before
  // running the operation to its end.
  SessionRecordOperation* ObjectOf(const OperationRecord& r) {
    const OperationEntry* e = EntryOf(r);
    return e != nullptr ? static_cast<SessionRecordOperation*>(e->object) : nullptr;
  }
};

TEST_F(SessionRecordTest, EachBodyRefusesOutsideItsStateAndWhileAnotherRecordOperationIsPending) {
  struct Case {
    const char* body;
    uint32_t allowedState;
    uint32_t kind;
    OperationRecord (*begin)(OperationRecord*);
  } cases[] = {
      {"10B", 1, 42, [](OperationRecord* r) { return BeginMemberChangeB(r, 1, 2, 0, 0, 0, 0, nullptr, 0); }},
      {"41", 2, 44, [](OperationRecord* r) { return BeginRequestVarKindA(r, 0); }},
      {"42", 2, 45, [](OperationRecord* r) { return BeginGameStart(r, 0, 0); }},
      {"43", 3, 47, [](OperationRecord* r) { return BeginRequestVarKindB(r); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    for (uint32_t state = 0; state <= 3; ++state) {
      SetUserSessionState(users_, state);
      OperationRecord r;
      c.begin(&r);
      // Kind 44 is accepted in two states, 2 and 3; the table holds just one state per body, hence
      // the extra clause.
      const bool allowed = state == c.allowedState || (c.kind == 44 && state == 3);
      EXPECT_EQ(r.resultCode, allowed ? 0u : kOpNotNow) << state;
      // The kind is filled in on a refusal too, so it is checked in all four states.
      EXPECT_EQ(r.kind, c.kind);
      if (allowed) OperationRegistryDispatch(registry_, &r, 0);
      // An accepted operation has to be gone before the next round. Otherwise the next Begin would
      // be refused because of the pending operation and not because of its state.
      for (int i = 0; i < 6 && OperationRegistryIsPending(registry_, &r); ++i)
        OperationRegistryUpdate(registry_);
      // Each round starts with a new peer manager, so what an accepted operation did to the old
      // one does not carry over.
      DestroySessionPeerManager();
      ASSERT_NE(CreateSessionPeerManager(2, 4096, 1.0f), nullptr);
    }
    // A pending operation of kind 48 refuses every body.
    SetUserSessionState(users_, c.allowedState);
    OperationRecord other = OperationRegistryRegister(registry_, 48);
    OperationRecord r;
    c.begin(&r);
    EXPECT_EQ(r.resultCode, kOpNotNow);
    OperationRegistryFinish(registry_, &other, 0, 0);
    OperationRegistryIsPending(registry_, &other);
    OperationRegistryIsPending(registry_, &r);
  }
}

TEST_F(SessionRecordTest, TheMemberUpdateIsKind43OnlyWithAnEventContextAndRefusesLongData) {
  SetUserSessionState(users_, 1);
  // One byte more than the 1024 that the second call below gets accepted.
  std::vector<uint8_t> data(1025, 7);
  OperationRecord r;
  users_->statusWordB = 5;
  users_->rawBlockWord = 6;
  BeginMemberChangeB(&r, 1, 2, 0, 0, 0, 0, data.data(), 1025);
  EXPECT_EQ(r.kind, 42u);
  EXPECT_EQ(r.resultCode, kOpNoStorage);
  // Both words are cleared although the call is refused, so a refusal for length is not free of
  // side effects.
  EXPECT_EQ(users_->statusWordB, 0u);
  EXPECT_EQ(users_->rawBlockWord, 0u);
  OperationRegistryIsPending(registry_, &r);
  users_->resultWord = 9;
  BeginMemberChangeB(&r, 1, 2, 0, 0, 0, 0, data.data(), 1024);
  EXPECT_EQ(r.kind, 43u);
  EXPECT_EQ(r.resultCode, 0u);
}

TEST_F(SessionRecordTest, TheStartBodyArmsRetriesOnlyWhenAsked) {
  SetUserSessionState(users_, 2);
  OperationRecord plain, armed;
  BeginGameStart(&plain, 0, 0);
  SessionRecordOperation* a = ObjectOf(plain);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->retries.hasValue, 0u);
  EXPECT_EQ(a->stepFlags, 0u);
  EXPECT_EQ(a->recordBuffer.wordsGJ[1], 1u);  // H
  ASSERT_TRUE(RunToEnd(&plain));
  // The first start ran to its end and left the playing state behind, while a start is accepted in
  // state 2, so the state is set back.
  SetUserSessionState(users_, 2);
  BeginGameStart(&armed, 1, 1);
  EXPECT_EQ(armed.kind, 46u);
  SessionRecordOperation* b = ObjectOf(armed);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->retries.hasValue, 1u);
  EXPECT_EQ(b->retries.value, kSessionRecordRetries);
  EXPECT_EQ(b->stepFlags, kStepRetryArmed);
}

TEST_F(SessionRecordTest, AStartThatSucceedsEntersThePlayingState) {
  SetUserSessionState(users_, 2);
  // Set to a nonzero value so that the 0 expected at the end must come from the start itself.
  users_->rawBlockWord = 3;
  OperationRecord r;
  BeginGameStart(&r, 0, 0);
  ASSERT_TRUE(RunToEnd(&r));
  EXPECT_EQ(r.resultCode, 0u);
  EXPECT_EQ(seen_, (std::vector<uint32_t>{42}));
  EXPECT_EQ(users_->sessionState, 3u);
  EXPECT_EQ(users_->rawBlockWord, 0u);
}

TEST_F(SessionRecordTest, AMemberUpdateStartsAndPlaysWhenTheServiceAsks) {
  RecordNoticeListener notices;
  lib_.root->ApiAddEventListener(&notices);
  SetUserSessionState(users_, 1);
  users_->intervalWord = 77;
  // The start's request marks the session to be played at once.
  Outcome(40, 0, [](OnlineRequest* q) { static_cast<SessionInfoBuffer*>(q->payload)->wordsGJ[0] = 1; });
  OperationRecord r;
  BeginMemberChangeB(&r, 1, 2, 0, 11, 12, 13, "xy", 2);
  // Taken while the operation is still listed; its buffer shows how the arguments were laid out
  // before any request ran.
  SessionRecordOperation* op = ObjectOf(r);
  ASSERT_NE(op, nullptr);
  EXPECT_EQ(op->recordBuffer.wordB, 1u);
  EXPECT_EQ(op->recordBuffer.wordC, 0u);
  EXPECT_EQ(op->recordBuffer.wordsGJ[2], 2u);  // I: the peer count
  EXPECT_EQ(op->recordBuffer.wordM, 13u);
  EXPECT_EQ(op->recordBuffer.dataLength, 2u);
  ASSERT_TRUE(RunToEnd(&r));
  EXPECT_EQ(r.resultCode, 0u);
  // Request 10 is the member update, 40 the start and 42 the play that the mark set in the script
  // brings on. The session goes from state 1 to 3 in one operation.
  EXPECT_EQ(seen_, (std::vector<uint32_t>{10, 40, 42}));
  EXPECT_EQ(users_->sessionState, 3u);
  ASSERT_EQ(notices.started.size(), 1u);
  EXPECT_EQ(notices.started[0].word, 77u);
  // Compares addresses: the listener is handed the user manager's own block and not a copy of it.
  EXPECT_EQ(notices.started[0].data, users_->blockB);
  // The start's buffer is kept for a later retry.
  EXPECT_EQ(users_->sessionInfoBuffer.wordsGJ[0], 1u);
  // The listener is a local and the library runs on until the fixture is torn down, so it is taken
  // off here.
  lib_.root->ApiRemoveEventListener(&notices);
}

TEST_F(SessionRecordTest, AFailedStartIsRetriedAsAnEndOfGameTwiceThenItsCodeIsKept) {
  SetUserSessionState(users_, 2);
  // With 0 here, the H of 1 recorded from each retry cannot be a leftover of this buffer.
  users_->sessionInfoBuffer.wordsGJ[1] = 0;               // the kept buffer's H
  std::vector<std::pair<uint32_t, uint32_t>> retryWords;  // G, H of each retry
  Outcome(42, 0x80150042u);
  Outcome(41, 0, [&](OnlineRequest* q) {
    auto* b = static_cast<SessionInfoBuffer*>(q->payload);
    retryWords.push_back({b->wordsGJ[0], b->wordsGJ[1]});
  });
  OperationRecord r;
  BeginGameStart(&r, 1, 0);
  ASSERT_TRUE(RunToEnd(&r));
  // The first 42 fails, then two retries each run 41, 40 and 42. When the last 42 fails no retry
  // is left, and its code becomes the result.
  EXPECT_EQ(seen_, (std::vector<uint32_t>{42, 41, 40, 42, 41, 40, 42}));
  EXPECT_EQ(r.resultCode, 0x80150042u);
  EXPECT_EQ(retryWords, (std::vector<std::pair<uint32_t, uint32_t>>{{1, 1}, {1, 1}}));
}

// A failure kept after the retries, then the wind-up by the user flags.
struct WindUpCase {
  const char* what;
  uint32_t flags;  // user flag bits set
  std::vector<uint32_t> requests;
  uint32_t code;
};

TEST_F(SessionRecordTest, AKeptFailureWindsUpByTheUserFlags) {
  const uint32_t x = 0x80150041u;
  const std::vector<WindUpCase> cases = {
      {"no flags", 0, {42, 41}, x},
      {"bit 3: back to the lobby, then refused", 1u << 3, {42, 41, 43}, kOpStepFailed},
  };
  for (const WindUpCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one fixture, so the noted kinds, the session state and the user flags are
    // all reset for each.
    seen_.clear();
    SetUserSessionState(users_, 2);
    ClearUserFlagBits(users_);
    for (uint32_t bit = 0; bit < 32; ++bit) {
      if (c.flags & (1u << bit)) SetUserFlagBit(users_, bit, 1);
    }
    Outcome(42, 0x80150042u);
    // The retry's first request fails as well. That ends the retrying at once: no second 42
    // follows, and this code takes the place of the one from 42.
    Outcome(41, x);
    OperationRecord r;
    BeginGameStart(&r, 1, 0);
    ASSERT_TRUE(RunToEnd(&r));
    EXPECT_EQ(seen_, c.requests);
    EXPECT_EQ(r.resultCode, c.code);
    if (c.flags & (1u << 3)) {
      // The extra request 43 leaves the session in state 2, although the operation itself ends
      // with kOpStepFailed.
      EXPECT_EQ(users_->sessionState, 2u);
    }
  }
}

TEST_F(SessionRecordTest, WithoutRetriesAFailureEndsWithItsOwnCode) {
  SetUserSessionState(users_, 3);
  Outcome(43, 0x80150043u);
  OperationRecord r;
  BeginRequestVarKindB(&r);
  ASSERT_TRUE(RunToEnd(&r));
  EXPECT_EQ(r.resultCode, 0x80150043u);
  EXPECT_EQ(seen_, (std::vector<uint32_t>{43}));
}

TEST_F(SessionRecordTest, AStartWaitsForAPendingMemberUpdateButKind48DoesNot) {
  SetUserSessionState(users_, 2);
  // Stands in the registry as a pending update with no object attached, so it stays pending until
  // the test finishes it.
  OperationRecord update = OperationRegistryRegister(registry_, 20);
  OperationRecord r;
  BeginGameStart(&r, 0, 0);
  EXPECT_FALSE(RunToEnd(&r, 10));
  EXPECT_TRUE(seen_.empty());
  // An operation of kind 48 (back to the lobby, then an end of game) goes on.
  auto* op = OnlineNew<SessionRecordOperation>(1);
  ASSERT_NE(op, nullptr);
  // The operation is put together by hand here: its first request is created on its own buffer,
  // and the object is then attached to a registered record. The test does not free it afterwards.
  ASSERT_NE(CreateOnlineRequest(op, 43, &op->recordBuffer), nullptr);
  OperationRecord lobby = OperationRegistryRegister(registry_, 48);
  OperationRegistryAttach(registry_, &lobby, op);
  ASSERT_TRUE(RunToEnd(&lobby, 10));
  // No 42 appears, so the start is still held back while the kind 48 operation has passed it.
  EXPECT_EQ(seen_, (std::vector<uint32_t>{43, 41}));
  OperationRegistryFinish(registry_, &update, 0, 0);
  OperationRegistryIsPending(registry_, &update);
  OperationRegistryIsPending(registry_, &update);
  OperationRegistryIsPending(registry_, &r);
}

TEST_F(SessionRecordTest, AJoiningMemberThatCannotBeStoredEndsTheUpdateAndKeepsTheSession) {
  SetUserSessionState(users_, 1);
  Outcome(10, 0, [](OnlineRequest* q) {
    auto* update = static_cast<IdSessionRecordB*>(q->payload);
    NameAndId who;
    NameAndIdSetName(&who, "Late");
    PeerAddressValue where;
    IdSessionRecordBAddSecondMember(update, 4, &who, &where);
    // Differs from the 2 set in the constructor, so the check below can tell whether the update's
    // session was taken over.
    update->session.poolASlots = 9;
    // No storage from here on.
    SetOnlineAllocHook(RefuseAllBlocks);
  });
  OperationRecord r;
  BeginMemberChangeB(&r, 0, 2, 0, 0, 0, 0, nullptr, 0);
  ASSERT_TRUE(RunToEnd(&r));
  // The normal allocator comes back before the checks; the fixture's destructor covers the early
  // return of the ASSERT above.
  SetOnlineAllocHook(OnlineHeapAllocHook);
  EXPECT_EQ(r.resultCode, kOpNoStorage);
  EXPECT_EQ(seen_, (std::vector<uint32_t>{10}));
  // Still the constructor's 2 and not the update's 9, and no member was added: the operation
  // failed without a partial change to either.
  EXPECT_EQ(users_->sessionInfo.poolASlots, 2u);
  EXPECT_EQ(users_->userRecords.count, 0u);
}

}  // namespace
