// The pending-operation registry's rules and the refusals of the operation
// bodies that register with it.
#include <gtest/gtest.h>

#include <vector>

#include "online/managers/user_manager.h"
#include "online/requests/online_request.h"
#include "online/root/online_alloc.h"
#include "online/root/online_root.h"
#include "online/service/operation_bodies.h"
#include "online/service/operation_registry.h"
#include "online/session/session_peer_manager.h"
#include "online/tests/online_session_support.h"

namespace {

// An operation that counts its steps and its destruction.
class CountingOperation : public OnlineOperation {
 public:
  // The log is optional: tests that look only at the object's fields leave it out.
  explicit CountingOperation(std::vector<int>* log = nullptr, int name = 0) : log_(log), name_(name) {}
  // Writes the negated name, so that a log of {1, -1} reads as object 1 stepped, then destroyed.
  // Logged objects need a name other than 0, or the two entries would look alike.
  ~CountingOperation() override {
    if (log_ != nullptr) log_->push_back(-name_);
  }
  void Step() override {
    if (log_ != nullptr) log_->push_back(name_);
  }
  uint32_t Dispatch(uint32_t code) override {
    lastCode = code;
    // An answer different from 0, so a test can tell the object's own reply from the 0 the
    // registry gives when no object takes the code.
    return 77;
  }
  uint32_t lastCode = 0;

 private:
  // Belongs to the test and has to outlive the object, since the destructor still writes to it.
  std::vector<int>* log_;
  int name_;
};

// Creates a bare registry without the rest of the library. The destructor also puts the normal
// allocation hook back, so a test that swapped it cannot affect the next one.
class RegistryTest : public ::testing::Test {
 protected:
  RegistryTest() { registry_ = CreateOperationRegistry(); }
  ~RegistryTest() override {
    DestroyOperationRegistry();
    SetOnlineAllocHook(OnlineHeapAllocHook);
  }

  online_test::OnlineHeapFixture fixture_{2u << 20};
  OperationRegistry* registry_ = nullptr;
};

TEST_F(RegistryTest, TheHundredAndTwentyNinthRegistrationCarriesTooManyUntilPolled) {
  ASSERT_NE(registry_, nullptr);
  std::vector<OperationRecord> records;
  for (uint32_t i = 0; i < 127; ++i) records.push_back(OperationRegistryRegister(registry_, 1));
  // The 128th registration is the last one without a code: 127 from the loop and this one.
  OperationRecord last = OperationRegistryRegister(registry_, 1);
  EXPECT_EQ(last.resultCode, 0u);
  EXPECT_EQ(registry_->entries.count, 128u);
  // The refusal is still entered, so the count goes to 129 and the record keeps a state of 0. The
  // owner learns the code by polling, as with an operation that ran.
  OperationRecord over = OperationRegistryRegister(registry_, 2);
  EXPECT_EQ(over.resultCode, kOpTooMany);
  EXPECT_EQ(over.state, 0u);
  EXPECT_EQ(registry_->entries.count, 129u);
  // The first poll finishes and drops it.
  EXPECT_EQ(OperationRegistryIsPending(registry_, &over), 0u);
  EXPECT_EQ(over.state, kOperationFinished);
  EXPECT_EQ(over.resultCode, kOpTooMany);
  EXPECT_EQ(over.id, 0u);
  EXPECT_EQ(registry_->entries.count, 128u);
}

TEST_F(RegistryTest, IdsWrapPastZero) {
  // The counter is advanced before it is used, so the first id is 0xFFFFFFFF. The next step would
  // give 0, which marks a record without an entry, so it is passed over and 1 follows.
  registry_->idCounter = 0xFFFFFFFEu;
  EXPECT_EQ(OperationRegistryRegister(registry_, 1).id, 0xFFFFFFFFu);
  EXPECT_EQ(OperationRegistryRegister(registry_, 1).id, 1u);
  EXPECT_EQ(OperationRegistryRegister(registry_, 1).id, 2u);
}

uint32_t gAllocs = 0;
uint32_t gFailFrom = 0;
void* FailingHook(uint32_t tag, uint32_t size, uint32_t alignment) {
  // Fails every allocation from number gFailFrom on. With gFailFrom at 1 and the count reset to 0,
  // the first call already gets null.
  if (++gAllocs >= gFailFrom) return nullptr;
  return OnlineHeapAllocHook(tag, size, alignment);
}

TEST_F(RegistryTest, StorageThatCannotGrowRegistersNothing) {
  // The capacity runs 16, 32, ...: the 16th entry needs the first step.
  for (uint32_t i = 0; i < 15; ++i) OperationRegistryRegister(registry_, 1);
  EXPECT_EQ(registry_->entries.count, 15u);
  gAllocs = 0;
  gFailFrom = 1;
  SetOnlineAllocHook(FailingHook);
  // Unlike a registration over the limit, this one has no entry that a poll could finish. The
  // record therefore comes back finished at once, with its code in it.
  const OperationRecord r = OperationRegistryRegister(registry_, 1);
  // Put back before the checks, so that nothing after the tested call meets the failing hook.
  SetOnlineAllocHook(OnlineHeapAllocHook);
  EXPECT_EQ(r.state, kOperationFinished);
  EXPECT_EQ(r.resultCode, kOpNoStorage);
  EXPECT_EQ(registry_->entries.count, 15u);
}

TEST_F(RegistryTest, AttachedObjectReportsItsStateAndIsDestroyedWhenFinished) {
  std::vector<int> log;
  OperationRecord r = OperationRegistryRegister(registry_, 9);
  auto* op = OnlineNew<CountingOperation>(1, &log, 1);
  // From here the registry owns the object and destroys it at the poll that finds it finished. The
  // attach also sets its state to 1 and copies the kind of the entry into it.
  OperationRegistryAttach(registry_, &r, op);
  EXPECT_EQ(op->state, 1u);
  EXPECT_EQ(op->operationKind, 9u);
  EXPECT_EQ(r.state, 0u);  // the caller's record learns at the next refresh
  EXPECT_EQ(OperationRegistryIsPending(registry_, &r), 1u);
  EXPECT_EQ(r.state, 1u);
  OperationRegistryUpdate(registry_);
  EXPECT_EQ(log, std::vector<int>{1});
  EXPECT_EQ(OperationRegistryDispatch(registry_, &r, kOpEndedByGame), 77u);
  EXPECT_EQ(op->lastCode, kOpEndedByGame);
  // Sets by hand what a running operation would set in its own step, so the next poll finds it
  // finished.
  op->state = kOperationFinished;
  op->status = 0x20000001;
  op->value = 5;
  // This poll copies the status and value into the caller's record, destroys the object and
  // removes the entry. After it, op must not be touched.
  EXPECT_EQ(OperationRegistryIsPending(registry_, &r), 0u);
  EXPECT_EQ(r.resultCode, 0x20000001u);
  EXPECT_EQ(OperationResultValue(&r), 5u);
  EXPECT_EQ(r.id, 0u);
  EXPECT_EQ(log, (std::vector<int>{1, -1}));
  EXPECT_EQ(registry_->entries.count, 0u);
  // A finished record stays as it is; dispatching to it answers 0.
  EXPECT_EQ(OperationRegistryIsPending(registry_, &r), 0u);
  EXPECT_EQ(OperationRegistryDispatch(registry_, &r, kOpEndedByGame), 0u);
  // The record is finished, but its code is not 0, so it does not count as a success.
  EXPECT_EQ(OperationSucceeded(&r), 0u);
}

TEST_F(RegistryTest, HasEntryStopsAtAPositiveStopMark) {
  OperationRecord a = OperationRegistryRegister(registry_, 5);
  OperationRecord b = OperationRegistryRegister(registry_, 7);
  auto* opA = OnlineNew<CountingOperation>(1);
  OperationRegistryAttach(registry_, &a, opA);
  // A positive countdown on the first entry ends the whole scan there, so kind 7 behind it is not
  // seen although it is registered.
  opA->delayCountdown = 2;
  EXPECT_EQ(OperationRegistryHasEntry(registry_, 7), 0u);
  // The stop test comes before the kind test of the same entry.
  EXPECT_EQ(OperationRegistryHasEntry(registry_, 5), 0u);
  opA->delayCountdown = 0;
  EXPECT_EQ(OperationRegistryHasEntry(registry_, 7), 1u);
  EXPECT_EQ(OperationRegistryHasEntry(registry_, 5), 1u);
  EXPECT_EQ(OperationRegistryHasEntry(registry_, 6), 0u);
  // The matching entry first answers 1 whatever follows it.
  OperationRegistryRemoveAt(registry_, 0);
  OnlineDelete(opA, 1);
  OperationRecord c = OperationRegistryRegister(registry_, 8);
  auto* opC = OnlineNew<CountingOperation>(1);
  OperationRegistryAttach(registry_, &c, opC);
  // The entries are now kind 7 and, after it, kind 8 with the stop mark. The scan meets 7 first
  // and answers before it gets to the mark.
  opC->delayCountdown = 1;
  EXPECT_EQ(OperationRegistryHasEntry(registry_, 7), 1u);
  (void)b;
}

TEST_F(RegistryTest, HasOtherKind) {
  EXPECT_EQ(OperationRegistryHasOtherKind(registry_, 3), 0u);
  OperationRegistryRegister(registry_, 3);
  OperationRegistryRegister(registry_, 3);
  // Two entries of the asked kind do not count as another kind, and neither did the empty registry
  // above. Only the kind 4 added next turns the answer to 1.
  EXPECT_EQ(OperationRegistryHasOtherKind(registry_, 3), 0u);
  OperationRegistryRegister(registry_, 4);
  EXPECT_EQ(OperationRegistryHasOtherKind(registry_, 3), 1u);
}

TEST_F(RegistryTest, ARefusedRecordFinishesAtItsFirstPoll) {
  OperationRecord r = OperationRegistryRegister(registry_, 13);
  // Finishing a record that has no object stores the code but leaves state and id alone. The entry
  // stays, and still counts as registered, until the owner polls it.
  OperationRegistryFinish(registry_, &r, kOpNotNow, 0);
  EXPECT_EQ(r.state, 0u);
  EXPECT_EQ(r.resultCode, kOpNotNow);
  EXPECT_NE(r.id, 0u);
  EXPECT_EQ(OperationRegistryIsPending(registry_, &r), 0u);
  EXPECT_EQ(r.state, kOperationFinished);
  EXPECT_EQ(r.resultCode, kOpNotNow);
  EXPECT_EQ(r.id, 0u);
  EXPECT_EQ(registry_->entries.count, 0u);
}

TEST_F(RegistryTest, UnknownRecordsChangeNothing) {
  OperationRecord cleared;
  ClearOperationRecord(&cleared);
  // A record that is neither registered nor finished is reported as pending and left unchanged, so
  // a loop that waits on one needs its own limit.
  EXPECT_EQ(OperationRegistryIsPending(registry_, &cleared), 1u);
  EXPECT_EQ(cleared.state, 0u);
  EXPECT_EQ(cleared.id, 0u);
  EXPECT_EQ(OperationRegistryDispatch(registry_, &cleared, 1), 0u);
  OperationRecord stranger{4242, 1, 3, 0, 0};
  OperationRegistryFinish(registry_, &stranger, 1, 2);
  EXPECT_EQ(stranger.resultCode, 0u);
  auto* op = OnlineNew<CountingOperation>(1);
  OperationRegistryAttach(registry_, &stranger, op);
  // The object was not taken over: its state is untouched and the caller still owns it, hence the
  // delete below.
  EXPECT_EQ(op->state, 0u);
  OnlineDelete(op, 1);
}

TEST_F(RegistryTest, RemoveAtKeepsTheOrderAndIgnoresIndexesPastTheEnd) {
  const OperationRecord a = OperationRegistryRegister(registry_, 1);
  OperationRegistryRegister(registry_, 2);
  const OperationRecord c = OperationRegistryRegister(registry_, 3);
  // With three entries, index 3 is the first one past the end.
  OperationRegistryRemoveAt(registry_, 3);
  OperationRegistryRemoveAt(registry_, 99);
  EXPECT_EQ(registry_->entries.count, 3u);
  OperationRegistryRemoveAt(registry_, 1);
  ASSERT_EQ(registry_->entries.count, 2u);
  EXPECT_EQ(registry_->entries.data[0].record.id, a.id);
  EXPECT_EQ(registry_->entries.data[1].record.id, c.id);
}

TEST_F(RegistryTest, UpdateStepsEveryObjectOnceAndTheRegistryFreesTheRest) {
  std::vector<int> log;
  for (int i = 1; i <= 3; ++i) {
    OperationRecord r = OperationRegistryRegister(registry_, uint32_t(i));
    // The registry works on its own copy of the record. The local one goes out of scope here
    // without harm to the entry.
    OperationRegistryAttach(registry_, &r, OnlineNew<CountingOperation>(1, &log, i));
  }
  OperationRegistryRegister(registry_, 4);  // no object
  OperationRegistryUpdate(registry_);
  EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
  log.clear();
  DestroyOperationRegistry();
  registry_ = nullptr;
  // The registry destroys the objects it still owns in the order they were registered, without any
  // poll. The heap check below covers the entry storage and the registry itself as well.
  EXPECT_EQ(log, (std::vector<int>{-1, -2, -3}));
  EXPECT_EQ(fixture_.heap.usedBytes, 0u);
}

// Success needs both a finished state and a code of 0, so each of the two is spoiled in turn.
TEST_F(RegistryTest, RecordAccessors) {
  OperationRecord r{1, 3, 2, 0, 9};
  EXPECT_EQ(OperationSucceeded(&r), 1u);
  r.resultCode = 4;
  EXPECT_EQ(OperationSucceeded(&r), 0u);
  EXPECT_EQ(OperationResultCode(&r), 4u);
  r.resultCode = 0;
  r.state = 1;
  EXPECT_EQ(OperationSucceeded(&r), 0u);
  ClearOperationRecord(&r);
  EXPECT_EQ(r.id, 0u);
  EXPECT_EQ(r.state, 0u);
  EXPECT_EQ(r.kind, 0u);
  EXPECT_EQ(r.resultCode, 0u);
  EXPECT_EQ(r.resultValue, 9u);  // left unchanged
}

// ---------------------------------------------------------------------------
// The operation bodies.

class CountObject : public RequestCountObject {
 public:
  // Notes the count before it answers, so refused counts show up in the list too.
  uint32_t TakeCount(uint32_t count) override {
    taken.push_back(count);
    return accept ? 1 : 0;
  }
  uint32_t CountValue() override { return 6; }
  std::vector<uint32_t> taken;
  bool accept = true;
};

// Runs the operation bodies against a started library, with the session requests scripted to
// succeed. The manager and registry pointers are fetched after the start and are dead once the
// library is stopped. Tests that need another outcome script it again over the one set here.
class BodiesTest : public ::testing::Test {
 protected:
  BodiesTest() : lib_("Alice", 0x0009000000000A11ull, 2) {
    root_ = lib_.Start();
    users_ = GetUserManager();
    registry_ = GetOperationRegistry();
    online_test::DescribeHostSession(&session_, lib_.address, 4);
    // The bodies' chains are tested here, not the session requests they
    // chain (create, address, member update, hand-over, reset, delete):
    // those end at once, successfully.
    for (uint32_t kind : {3u, 6u, 7u, 8u, 10u, 13u}) SetScriptedRequestOutcome(kind, {});
  }
  ~BodiesTest() override {
    // The scripted outcomes are not part of the library instance, so stopping it would not remove
    // them for the next test.
    ClearScriptedRequestOutcomes();
    lib_.Stop();
    OnlineInstance::Default().Enter();
  }

  // Polls the record until it finishes (at most `frames` frames).
  OperationRecord Settle(OperationRecord r, int frames = 10) {
    // Polls first and runs a frame only while the record is pending, so a refused record settles
    // without a frame. The record is passed by value: the caller's own is not refreshed unless it
    // takes the returned one. After the limit the record may still be unfinished, so tests that
    // need the end check its state.
    for (int i = 0; i < frames && OperationRegistryIsPending(registry_, &r); ++i) lib_.Frame();
    return r;
  }

  // The session create's chain (create, register, member update) reaches
  // the joined state: the member update finds every peer in the session.
  void PeersJoinOnMemberUpdate() {
    SetScriptedRequestOutcome(10, {1, 0, 0, [](OnlineRequest*) {
                                     if (SessionPeerManager* sessionPeers = GetSessionPeerManager())
                                       sessionPeers->state = kSessionActive;
                                   }});
  }

  // The record's code, after polling it to its end.
  uint32_t Try(OperationRecord r) {
    // The code is read before polling, because the poll replaces it with the final one. The result
    // says whether the body accepted the call, not how the operation ended.
    const uint32_t code = r.resultCode;
    Settle(r);
    return code;
  }

  // A pending entry of `kind` holding a running object.
  OperationRecord Pending(uint32_t kind) {
    OperationRecord r = OperationRegistryRegister(registry_, kind);
    auto* op = OnlineNew<CountingOperation>(1);
    // Attaching sets the state to 1 and the step of this object never changes it, so the entry
    // stays pending until DropPending ends it.
    OperationRegistryAttach(registry_, &r, op);
    pending_.push_back({r, op});
    return r;
  }

  // Ends every entry made by Pending.
  void DropPending() {
    for (auto& p : pending_) {
      p.second->state = kOperationFinished;
      // The poll is what destroys the object and removes the entry. The stored pointers are dead
      // afterwards, so the list is cleared.
      OperationRegistryIsPending(registry_, &p.first);
    }
    pending_.clear();
  }

  // Hosts a one-member session: the session peer manager exists with the
  // local peer 0, the session state 1.
  void Hosting() {
    ASSERT_NE(lib_.CreateSession(), nullptr);
    ASSERT_NO_FATAL_FAILURE(online_test::JoinOwnSession(lib_, users_, &session_));
    // Set by hand, because joining through the test support does not run the create operation
    // whose success would set the state.
    users_->sessionState = 1;
    users_->sessionValid = 1;
  }

  // Declared before the library, so the heap is built first and is still there when the library
  // object is destroyed.
  online_test::OnlineHeapFixture fixture_{8u << 20};
  online_test::LibraryInstance lib_;
  OnlineRoot* root_ = nullptr;
  UserManager* users_ = nullptr;
  OperationRegistry* registry_ = nullptr;
  SessionDescriptor session_;
  // Not an owner: the objects belong to the registry, which also frees those a test leaves
  // pending.
  std::vector<std::pair<OperationRecord, CountingOperation*>> pending_;
};

TEST_F(BodiesTest, NoRegistryMeansNotNow) {
  lib_.Stop();
  OperationRecord r;
  BeginNewSession(&r, &session_, nullptr, 0);
  // There is no registry to hold an entry, so the record comes back finished at once instead of
  // waiting for a poll.
  EXPECT_EQ(r.state, kOperationFinished);
  EXPECT_EQ(r.resultCode, kOpNotNow);
}

TEST_F(BodiesTest, NewSessionDataLengths) {
  ASSERT_NE(root_, nullptr);
  // 513 real bytes, so that the accepted length of 512 and the refused one of 513 both describe
  // existing memory.
  const std::vector<uint8_t> data(513, 0x5A);
  // Pointer and length have to agree: null goes with 0, and data goes with 1 to 512. The other
  // combinations are bad arguments.
  struct Case {
    const void* data;
    uint32_t length;
    uint32_t code;
  } cases[] = {
      {nullptr, 0, 0},
      {data.data(), 512, 0},
      {data.data(), 1, 0},
      {data.data(), 513, kOpBadArguments},
      {data.data(), 0, kOpBadArguments},
      {nullptr, 4, kOpBadArguments},
  };
  PeersJoinOnMemberUpdate();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    OperationRecord r;
    // An accepted case leaves the state at 1, which would make the next one end with kOpNotNow
    // instead of its own code.
    users_->sessionState = 0;
    BeginNewSession(&r, &session_, c.data, c.length);
    EXPECT_EQ(r.resultCode, c.code);
    // Accepted and refused starts look the same here. Only the code differs until the first poll.
    EXPECT_EQ(r.state, 0u);
    r = Settle(r);
    EXPECT_EQ(r.state, kOperationFinished);
    EXPECT_EQ(r.resultCode, c.code);
    EXPECT_EQ(r.id, 0u);
  }
  EXPECT_EQ(registry_->entries.count, 0u);
}

TEST_F(BodiesTest, NewSessionRunsItsRequestToSuccessAndKeepsTheData) {
  const uint8_t data[3] = {1, 2, 3};
  PeersJoinOnMemberUpdate();
  OperationRecord r;
  BeginNewSession(&r, &session_, data, 3);
  EXPECT_EQ(r.resultCode, 0u);
  // The request is made within the begin call itself, before any frame has run.
  EXPECT_EQ(ScriptedRequestCount(3), 1u);
  EXPECT_EQ(OperationRegistryIsPending(registry_, &r), 1u);
  EXPECT_EQ(r.state, 1u);
  r = Settle(r);
  EXPECT_EQ(OperationSucceeded(&r), 1u);
  EXPECT_EQ(users_->blockALength, 3u);
  // The state moves to 1 only because the scripted member update makes the peers active, so this
  // also shows that the whole chain ran.
  EXPECT_EQ(users_->sessionState, 1u);
}

TEST_F(BodiesTest, NewSessionSlotCountsAndState) {
  SessionDescriptor none;
  SessionDescriptorAssign(&none, &session_);
  none.poolASlots = 0;
  none.poolBSlots = 0;
  OperationRecord r;
  EXPECT_EQ(Try(BeginNewSession(&r, &none, nullptr, 0)), kOpBadArguments);
  SessionDescriptor many;
  SessionDescriptorAssign(&many, &session_);
  many.poolASlots = users_->maxUsers;
  // One slot more than the limit is refused over both pools together. With the second pool back at
  // 0 below, the sum is exactly maxUsers and is accepted.
  many.poolBSlots = 1;
  EXPECT_EQ(Try(BeginNewSession(&r, &many, nullptr, 0)), kOpBadArguments);
  many.poolBSlots = 0;
  EXPECT_EQ(Try(BeginNewSession(&r, &many, nullptr, 0)), 0u);
  Settle(r);
  users_->gateWord = 0;
  EXPECT_EQ(Try(BeginNewSession(&r, &session_, nullptr, 0)), kOpNotNow);
  // Opened again before the session state is tested, so that the last refusal can come from the
  // state alone.
  users_->gateWord = 1;
  users_->sessionState = 1;
  EXPECT_EQ(Try(BeginNewSession(&r, &session_, nullptr, 0)), kOpNotNow);
}

TEST_F(BodiesTest, NewSessionConflictComesAfterTheArgumentChecks) {
  Pending(6);
  OperationRecord r;
  EXPECT_EQ(Try(BeginNewSession(&r, &session_, nullptr, 0)), kOpNotNow);
  const uint8_t byte = 0;
  // The conflict is still there, yet the argument code wins, so the arguments are checked first.
  // The length is refused before the data is copied, as there is only one byte behind the pointer.
  EXPECT_EQ(Try(BeginNewSession(&r, &session_, &byte, 513)), kOpBadArguments);
}

TEST_F(BodiesTest, AnUnpolledRefusalStillConflicts) {
  OperationRecord refused;
  // Deliberately not polled: a refused start keeps its entry, and that entry alone makes the next
  // start conflict. Once both records are polled, the same call goes through.
  EXPECT_EQ(BeginNewSession(&refused, nullptr, nullptr, 0).resultCode, kOpBadArguments);
  OperationRecord r;
  EXPECT_EQ(BeginNewSession(&r, &session_, nullptr, 0).resultCode, kOpNotNow);
  Settle(r);
  Settle(refused);
  EXPECT_EQ(Try(BeginNewSession(&r, &session_, nullptr, 0)), 0u);
}

TEST_F(BodiesTest, NewSessionConflictSet) {
  for (uint32_t kind : {13u, 14u, 15u, 18u, 19u, 21u, 35u, 1u, 2u, 6u}) {
    SCOPED_TRACE(kind);
    // One kind at a time, with the registry emptied after each round, so each refusal is due to
    // that kind alone.
    Pending(kind);
    OperationRecord r;
    EXPECT_EQ(Try(BeginNewSession(&r, &session_, nullptr, 0)), kOpNotNow);
    Settle(r);
    DropPending();
    EXPECT_EQ(registry_->entries.count, 0u);
  }
  // Kinds outside the set do not conflict.
  Pending(25);
  OperationRecord r;
  EXPECT_EQ(Try(BeginNewSession(&r, &session_, nullptr, 0)), 0u);
}

TEST_F(BodiesTest, Kind4And5) {
  CountObject o;
  OperationRecord r;
  EXPECT_EQ(Try(BeginSessionSearch(&r, nullptr, nullptr, 2)), kOpBadArguments);
  EXPECT_EQ(Try(BeginSessionSearch(&r, nullptr, &o, 0)), kOpBadArguments);
  // When the object refuses the count, the body reports it as missing storage and not as a bad
  // argument.
  o.accept = false;
  EXPECT_EQ(Try(BeginSessionSearch(&r, nullptr, &o, 2)), kOpNoStorage);
  o.accept = true;
  EXPECT_EQ(Try(BeginSessionSearch(&r, nullptr, &o, 2)), 0u);
  EXPECT_EQ(Settle(r).resultCode, 0u);
  EXPECT_EQ(Try(BeginSessionSearchWithBlock(&r, nullptr, nullptr)), kOpBadArguments);
  EXPECT_EQ(Try(BeginSessionSearchWithBlock(&r, nullptr, &o)), 0u);
  // The refused 2, the accepted 2, and the 1 that the block search asks for. The calls with a null
  // object or a count of 0 were turned down before the object was asked.
  EXPECT_EQ(o.taken, (std::vector<uint32_t>{2, 2, 1}));
  Settle(r);
  // An existing session stops the block search but not the plain one, as the next two lines show.
  users_->sessionState = 1;
  EXPECT_EQ(Try(BeginSessionSearchWithBlock(&r, nullptr, &o)), kOpNotNow);
  EXPECT_EQ(Try(BeginSessionSearch(&r, nullptr, &o, 2)), 0u);
  Settle(r);
  Pending(15);
  EXPECT_EQ(Try(BeginSessionSearch(&r, nullptr, &o, 2)), kOpNotNow);
}

TEST_F(BodiesTest, SessionBodiesNeedTheSessionPeerManager) {
  OperationRecord r;
  // Set to 1 so that a missing session is not the cause and the refusals come from the absent peer
  // manager.
  users_->sessionState = 1;
  EXPECT_EQ(Try(BeginPendingDrain(&r, &session_)), kOpNotNow);
  EXPECT_EQ(BeginPendingDrainB(&r).resultCode, kOpNotNow);
  EXPECT_EQ(Try(BeginMemberChange(&r, &session_)), kOpNotNow);
  EXPECT_EQ(Try(BeginMemberModeChange(&r, 1, nullptr)), kOpNotNow);
  EXPECT_EQ(Try(BeginSessionHandover(&r, 0, 0)), kOpNotNow);
}

TEST_F(BodiesTest, PendingDrainBIsRefusedOnlyByKind35) {
  Hosting();
  // Includes the kinds that block a new session, so this body is shown to have a much narrower
  // conflict rule.
  for (uint32_t kind : {13u, 14u, 15u, 18u, 19u, 21u, 1u, 2u, 6u, 25u}) Pending(kind);
  OperationRecord r;
  EXPECT_EQ(BeginPendingDrainB(&r).resultCode, 0u);
  EXPECT_EQ(ScriptedRequestCount(53), 1u);
  Pending(35);
  EXPECT_EQ(BeginPendingDrainB(&r).resultCode, kOpNotNow);
  // Removes kind 35 as well, so the refusal below is due to the session state.
  DropPending();
  users_->sessionState = 0;
  EXPECT_EQ(BeginPendingDrainB(&r).resultCode, kOpNotNow);
}

TEST_F(BodiesTest, PendingDrainNeedsASession) {
  Hosting();
  OperationRecord r;
  users_->sessionState = 0;
  EXPECT_EQ(Try(BeginPendingDrain(&r, &session_)), kOpNotNow);
  users_->sessionState = 1;
  // A null descriptor is answered with the storage code here, while a new session answers it with
  // kOpBadArguments.
  EXPECT_EQ(Try(BeginPendingDrain(&r, nullptr)), kOpNoStorage);
  EXPECT_EQ(Try(BeginPendingDrain(&r, &session_)), 0u);
  EXPECT_EQ(Settle(r).resultCode, 0u);
}

TEST_F(BodiesTest, Kind12ModeWordsAndHostRule) {
  Hosting();
  OperationRecord r;
  EXPECT_EQ(Try(BeginMemberModeChange(&r, 1, nullptr)), 0u);
  EXPECT_EQ(users_->memberModeChangePending, 1u);
  Settle(r);
  int object = 0;
  // With an object given, asking for the mode that is already set is a bad argument.
  users_->memberModeState = 1;
  EXPECT_EQ(Try(BeginMemberModeChange(&r, 1, &object)), kOpBadArguments);
  // A peer that is not the host is turned away when it passes an object, even though mode 0
  // differs from the current 1.
  GetSessionPeerManager()->localIsHost = 0;
  EXPECT_EQ(Try(BeginMemberModeChange(&r, 0, &object)), kOpNotNow);
  // Without an object neither rule applies.
  EXPECT_EQ(Try(BeginMemberModeChange(&r, 1, nullptr)), 0u);
  // Set back so that the library is stopped in the role it was started with.
  GetSessionPeerManager()->localIsHost = 1;
}

TEST_F(BodiesTest, SessionHandoverRules) {
  Hosting();
  OperationRecord r;
  EXPECT_EQ(Try(BeginSessionHandover(&r, 3, 0)), kOpBadArguments);  // no record for peer 3
  EXPECT_EQ(Try(BeginSessionHandover(&r, 0, 1)), kOpBadArguments);  // the local peer with a word
  users_->sessionInfo.allowedStateBits = 0;
  EXPECT_EQ(Try(BeginSessionHandover(&r, 0, 0)), kOpNotNow);
  // Restored first, so that the conflict tested next is the only reason left for a refusal.
  users_->sessionInfo.allowedStateBits = 7;
  OperationRecord first;
  // Called without Try, which would poll it to its end. It has to stay pending for the next call
  // to conflict with it.
  EXPECT_EQ(BeginSessionHandover(&first, 0, 0).resultCode, 0u);
  EXPECT_EQ(Try(BeginSessionHandover(&r, 0, 0)), kOpNotNow);  // the first (kind 25) is pending
  Settle(r);
  EXPECT_EQ(Settle(first).resultCode, 0u);
}

TEST_F(BodiesTest, AFailedRequestFinishesWithItsCode) {
  // Replaces the success scripted by the fixture. The body still starts with code 0, and the
  // failure reaches the record only through a later poll.
  SetScriptedRequestOutcome(3, {.frames = 2, .status = 0x20000001});
  OperationRecord r;
  EXPECT_EQ(BeginNewSession(&r, &session_, nullptr, 0).resultCode, 0u);
  r = Settle(r);
  EXPECT_EQ(r.state, kOperationFinished);
  EXPECT_EQ(r.resultCode, 0x20000001u);
  EXPECT_EQ(registry_->entries.count, 0u);
}

TEST_F(BodiesTest, UserRecordQueries) {
  EXPECT_EQ(UserRecordQueryA(1, 0), 0u);
  EXPECT_EQ(UserRecordQueryB(0), 0u);
  EXPECT_EQ(UserRecordQueryC(0), 0u);
  Hosting();
  EXPECT_EQ(UserRecordQueryA(1, 0), 1u);
  // Peer 3 has no record in the one-member session, so the same query that finds peer 0 answers 0.
  EXPECT_EQ(UserRecordQueryA(1, 3), 0u);
}

}  // namespace

namespace {

uint32_t gBodyAllocs = 0;
uint32_t gBodyFailAt = 0;
void* FailNth(uint32_t tag, uint32_t size, uint32_t alignment) {
  // Fails exactly one allocation and lets the later ones through, so the cleanup after a failure
  // in the middle of the body is tested with a working heap.
  if (++gBodyAllocs == gBodyFailAt) return nullptr;
  return OnlineHeapAllocHook(tag, size, alignment);
}

TEST_F(BodiesTest, EveryAllocationFailureRefusesWithNoStorageAndLeavesNothing) {
  // Each allocation of a kind-3 body fails in turn; the body refuses with
  // 0x10000001 and the heap is back where it was once the record is polled.
  const uint8_t data[2] = {9, 8};
  OperationRecord warm;
  Try(BeginNewSession(&warm, nullptr, nullptr, 0));  // the registry's storage exists from here on
  for (uint32_t n = 1; n < 40; ++n) {
    SCOPED_TRACE(n);
    // Taken anew in each round after the entry storage exists, so a difference at the end of the
    // round is memory the body did not give back.
    const uint32_t used = fixture_.heap.usedBytes;
    gBodyAllocs = 0;
    gBodyFailAt = n;
    SetOnlineAllocHook(FailNth);
    OperationRecord r;
    BeginNewSession(&r, &session_, data, 2);
    // The failing hook covers only the begin call. Settling the record may allocate again and must
    // not use up the failure.
    SetOnlineAllocHook(OnlineHeapAllocHook);
    // Tells whether the n-th allocation was reached. If the body makes 7 allocations, rounds 1 to
    // 7 fail and round 8 counts only 7, so it runs to its end without a failure and the loop stops
    // there.
    const bool failed = gBodyAllocs >= n;
    if (failed) {
      EXPECT_EQ(r.resultCode, kOpNoStorage);
    }
    Settle(r);
    // Checked in the round that succeeds too, so a completed operation also has to give back all
    // it took.
    EXPECT_EQ(fixture_.heap.usedBytes, used);
    if (!failed) break;
  }
}

}  // namespace
