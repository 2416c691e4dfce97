// The member synchronisation of kind 40, its start and announcement steps,
// between two consoles (A hosts, B has joined): A's sequence announcement
// reaches B, B acknowledges it to A and A counts B; the leader election by
// the lowest acknowledging key, the key masks and the go message as the
// session's members deliver them; the message handler's refusals; the start,
// cancel and status rules.
#include "online/requests/member_sync_request.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "online/managers/user_manager.h"
#include "online/online_operation.h"
#include "online/request_factory.h"
#include "online/session/membership_manager.h"
#include "online/session/session_peer_manager.h"
#include "online/session_info.h"
#include "online/session_payloads.h"
#include "online/tagged_buffer.h"
#include "online/tests/online_session_support.h"
#include "online/tests/request_steps.h"
#include "online/transport_bridge.h"

namespace {

std::vector<uint8_t> Tagged(std::optional<uint8_t> sequence, std::optional<uint32_t> mask = std::nullopt) {
  TaggedBuffer b(1);
  if (sequence) TaggedBufferWriteByte(&b, *sequence);
  if (mask) TaggedBufferWriteUInt(&b, *mask);
  return std::vector<uint8_t>(b.data, b.data + b.size);
}

class MemberSyncTest : public online_test::TwoConsoleSuite {
 protected:
  ~MemberSyncTest() override {
    b_.Enter();
    requestB_.reset();
    a_.Enter();
    requestA_.reset();
  }

  void HostAndJoin() {
    ASSERT_NO_FATAL_FAILURE(HostFourAndJoinB());
    bufferA_.wordsGJ[2] = 1;  // one member besides the own console
    bufferB_.wordsGJ[2] = 1;
  }

  MemberSyncRequest& MakeA() {
    a_.Enter();
    requestA_.emplace(&bufferA_);
    requestA_->taskService = GetUserManager()->sessionServices;
    return *requestA_;
  }
  MemberSyncRequest& MakeB() {
    b_.Enter();
    requestB_.emplace(&bufferB_);
    requestB_->taskService = GetUserManager()->sessionServices;
    return *requestB_;
  }

  void StepBoth(int n) {
    for (int i = 0; i < n; ++i) {
      a_.Enter();
      requestA_->RequestStep();
      b_.Enter();
      requestB_->RequestStep();
      Frames(1);
    }
    a_.Enter();
  }

  SessionInfoBuffer bufferA_;
  SessionInfoBuffer bufferB_;
  std::optional<MemberSyncRequest> requestA_;
  std::optional<MemberSyncRequest> requestB_;
};

TEST_F(MemberSyncTest, EachMemberHearsTheOthersSequenceAndAcknowledgesIt) {
  HostAndJoin();
  MemberSyncRequest& a = MakeA();
  MemberSyncRequest& b = MakeB();
  for (int i = 0;
       i < 10 && (a.syncStep != MemberSyncStep::kGoAndMode || b.syncStep != MemberSyncStep::kGoAndMode); ++i)
    StepBoth(1);
  // Both announced a fresh sequence value (1) and moved on to wait for the
  // go message.
  EXPECT_EQ(a.localSequence, 1u);
  EXPECT_EQ(b.localSequence, 1u);
  EXPECT_EQ(a.syncStep, MemberSyncStep::kGoAndMode);
  EXPECT_EQ(b.syncStep, MemberSyncStep::kGoAndMode);
  // B heard A's announcement and answered it; A counts B, and B counts A.
  ASSERT_EQ(a.ackedKeys.count, 1u);
  EXPECT_EQ(a.ackedKeys.data[0], 1u);
  b_.Enter();
  ASSERT_EQ(b.ackedKeys.count, 1u);
  EXPECT_EQ(b.ackedKeys.data[0], 0u);
  EXPECT_EQ(TestUserByteFlag(GetUserManager(), 0), 0u);  // the acknowledgement went out
  // Each one's lowest acknowledged key is the other's: neither leads.
  EXPECT_EQ(b.isLeader, 0u);
  a_.Enter();
  EXPECT_EQ(a.isLeader, 0u);
}

TEST_F(MemberSyncTest, TheLowestAcknowledgingKeyLeadsAndSendsTheGoAfterTheMasks) {
  HostAndJoin();
  bufferA_.wordsGJ[2] = 2;
  MemberSyncRequest& a = MakeA();
  a.RequestStep();
  a.RequestStep();
  a.RequestStep();  // step 1: the announcement
  ASSERT_EQ(a.syncStep, MemberSyncStep::kElectLeader);
  OnlineEventDispatcher* dispatcher = GetOnlineEventDispatcher();
  // Acknowledgements as the session delivers them: A's own (key 0) and B's;
  // one with another sequence value is consumed and not counted.
  const std::vector<uint8_t> ack = Tagged(uint8_t(a.localSequence));
  const std::vector<uint8_t> stale = Tagged(uint8_t(a.localSequence + 1));
  EXPECT_EQ(dispatcher->DispatchServiceMessage(1, kSyncAckMessage, stale.data(), uint32_t(stale.size())), 1u);
  EXPECT_EQ(a.ackedKeys.count, 0u);
  dispatcher->DispatchServiceMessage(1, kSyncAckMessage, ack.data(), uint32_t(ack.size()));
  dispatcher->DispatchServiceMessage(0, kSyncAckMessage, ack.data(), uint32_t(ack.size()));
  a.RequestStep();
  EXPECT_EQ(a.syncStep, MemberSyncStep::kCollectMasks);
  EXPECT_EQ(a.isLeader, 1u);
  // The masks: until two members reported one, the leader waits.
  const std::vector<uint8_t> mask = Tagged(uint8_t(a.localSequence), 3u);
  EXPECT_EQ(dispatcher->DispatchServiceMessage(1, kSyncMaskMessage, mask.data(), uint32_t(mask.size())), 0u);
  a.RequestStep();
  EXPECT_EQ(a.syncStep, MemberSyncStep::kCollectMasks);
  dispatcher->DispatchServiceMessage(0, kSyncMaskMessage, mask.data(), uint32_t(mask.size()));
  a.RequestStep();
  EXPECT_EQ(a.syncStep, MemberSyncStep::kGoAndMode);
  // A's own go: then the mode message and step 5.
  const uint8_t go = 0;
  dispatcher->DispatchServiceMessage(0, kSyncGoMessage, &go, 1);
  a.RequestStep();
  EXPECT_EQ(a.syncStep, MemberSyncStep::kStartSessionTask);
}

TEST_F(MemberSyncTest, ADifferentMaskFailsTheLeaderAndTheWaitingMembers) {
  HostAndJoin();
  MemberSyncRequest& a = MakeA();
  for (int i = 0; i < 3; ++i) a.RequestStep();
  a.localSequence = 5;
  EXPECT_EQ(MemberSyncOnKeyMask(&a, 1, Tagged(5, 3u).data(), uint32_t(Tagged(5, 3u).size())), 0u);
  EXPECT_EQ(MemberSyncOnKeyMask(&a, 2, Tagged(5, 7u).data(), uint32_t(Tagged(5, 7u).size())), 0u);
  EXPECT_EQ(a.maskMismatch, 1u);
  ASSERT_EQ(a.reportedMasks.count, 1u);
  a.syncStep = MemberSyncStep::kGoAndMode;
  a.RequestStep();
  EXPECT_EQ(a.status, kRequestStatusTimedOut);
  EXPECT_EQ(a.syncStep, MemberSyncStep::kClosing);
}

TEST_F(MemberSyncTest, TheHandlerTakesOnlyWellFormedMessagesOfItsKinds) {
  HostAndJoin();
  MemberSyncRequest& a = MakeA();
  a.localSequence = 9;
  const uint8_t ready[4] = {0, 0, 0, 7};
  EXPECT_EQ(a.OnServiceMessage(3, kSyncReadyMessage, ready, 4), 1u);
  EXPECT_EQ(a.memberReplies[3].received, 1u);
  EXPECT_EQ(a.memberReplies[3].value, 7u);
  // A key beyond the members' or a short body is not stored.
  EXPECT_EQ(a.OnServiceMessage(30, kSyncReadyMessage, ready, 4), 0u);
  EXPECT_EQ(a.OnServiceMessage(4, kSyncReadyMessage, ready, 3), 0u);
  EXPECT_EQ(a.memberReplies[4].received, 0u);
  // Bodies that do not read.
  const uint8_t junk[3] = {0xFF, 0x01, 0x02};
  EXPECT_EQ(a.OnServiceMessage(1, kSyncAckMessage, junk, 3), 0u);
  EXPECT_EQ(a.OnServiceMessage(1, kSyncAckMessage, nullptr, 0), 0u);
  EXPECT_EQ(a.OnServiceMessage(1, kSyncMaskMessage, Tagged(9).data(), uint32_t(Tagged(9).size())), 0u);
  EXPECT_EQ(a.ackedKeys.count, 0u);
  EXPECT_EQ(a.reportedMasks.count, 0u);
  // Kinds it does not handle go on to the other listeners.
  for (uint32_t kind : {5u, 6u, 10u, 14u, 0u}) EXPECT_EQ(a.OnServiceMessage(1, kind, ready, 4), 0u) << kind;
  EXPECT_EQ(a.OnServiceMessage(1, kSyncGoMessage, nullptr, 0), 1u);
  EXPECT_EQ(a.goReceived, 1u);
}

TEST_F(MemberSyncTest, TheStartNeedsTheRecordAServiceAndConfirmedMembers) {
  HostAndJoin();
  IdSessionRecord wrongType;
  for (void* argument : {static_cast<void*>(nullptr), static_cast<void*>(&wrongType)}) {
    MemberSyncRequest request(argument);
    request.taskService = GetUserManager()->sessionServices;
    EXPECT_EQ(request.RequestStart(), 0u);
    EXPECT_EQ(request.status, kRequestStatusUnusable);
    EXPECT_EQ(request.syncStep, MemberSyncStep::kIdle);
  }
  MemberSyncRequest noService(&bufferA_);
  EXPECT_EQ(noService.RequestStart(), 0u);
  EXPECT_EQ(noService.status, kRequestStatusUnusable);
  MemberSyncRequest request(&bufferA_);
  request.taskService = GetUserManager()->sessionServices;
  EXPECT_EQ(request.RequestStart(), 1u);
  EXPECT_EQ(request.syncStep, MemberSyncStep::kAnnounce);
  EXPECT_EQ(request.expectedMemberCount, 2u);
  DestroySessionPeerManager();
  MemberSyncRequest noSession(&bufferA_);
  noSession.taskService = GetUserManager()->sessionServices;
  EXPECT_EQ(noSession.RequestStart(), 0u);
  EXPECT_EQ(noSession.status, kMemberSyncNoSession);
}

TEST_F(MemberSyncTest, TheAnnouncementFailsWithoutEnoughActiveMembersOrAKey) {
  HostAndJoin();
  bufferA_.wordD = 1;  // exchange flag A: the active member entries count
  MemberSyncRequest& a = MakeA();
  for (int i = 0; i < 3; ++i) a.RequestStep();
  EXPECT_EQ(a.status, kRequestManagerGone);
  EXPECT_EQ(a.syncStep, MemberSyncStep::kClosing);
  EXPECT_EQ(a.retriesLeft.hasValue, 1u);
  EXPECT_EQ(a.retriesLeft.value, 0u);
}

// The record as the member update's body writes it (the lobby's service
// request): the modes in words B and C, the peer count in word I, the first
// value in K and the interval word, which travels with the data block, in M.
TEST(MemberSyncRecordTest, TheWordsAreReadWhereTheMemberUpdateWritesThem) {
  struct Case {
    uint32_t b, c, mode;
  };
  for (const Case k : {Case{1, 0, 1}, Case{0, 1, 2}, Case{0, 0, 0}, Case{1, 1, 1}}) {
    SessionInfoBuffer record;
    record.wordA = 7;  // the session peer manager's word: no mode
    record.wordB = k.b;
    record.wordC = k.c;
    record.wordsGJ[0] = 0;  // G: no required count of its own
    record.wordsGJ[2] = 2;  // I: the peer count
    record.wordsGJ[3] = 0;  // J: the retry flag
    record.wordK = 60;
    record.wordM = 1000;
    const uint32_t mode = MemberSyncModeA(&record) != 0 ? 1 : MemberSyncModeB(&record) != 0 ? 2 : 0;
    EXPECT_EQ(mode, k.mode) << k.b << k.c;
    EXPECT_EQ(MemberSyncRequiredCount(&record), 2u);
    EXPECT_EQ(MemberSyncNetworkParam(&record), 60u);
    EXPECT_EQ(MemberSyncBlobId(&record), 1000u);
  }
}

// The member table a mode change hands the membership layer: every member
// entry's {key, kind} in key order (kinds 1 and 2 only), then the session
// network starts with them; refused while the session does not run.
TEST_F(MemberSyncTest, TheMemberTableIsTheUserManagersEntriesInKeyOrder) {
  HostAndJoin();
  UserManager* users = GetUserManager();
  for (uint32_t key = 0; key < kUserPeerCount; ++key) users->entries[key].state = 0;
  JoinUserEntry(users, 1, 1, 0);
  JoinUserEntry(users, 0, 1, 0);
  JoinUserEntry(users, 3, 2, 0);
  users->entries[4].state = 3;  // neither in play nor beside it
  SessionPeerManager* peers = GetSessionPeerManager();
  ASSERT_NE(peers, nullptr);
  ASSERT_EQ(SessionPeersPrepareMemberTable(peers), 1u);
  const MembershipManager* membership = GetMembershipManager();
  ASSERT_NE(membership, nullptr);
  std::vector<std::pair<uint32_t, uint32_t>> pairs;
  for (uint32_t i = 0; i < membership->pairs.count; ++i)
    pairs.push_back({membership->pairs.data[i].key, membership->pairs.data[i].value});
  EXPECT_EQ(pairs, (std::vector<std::pair<uint32_t, uint32_t>>{{0, 1}, {1, 1}, {3, 2}}));
  EXPECT_EQ(membership->addressTableBuilt, 1u);
  EXPECT_EQ(SessionPeersPrepareMemberTable(nullptr), 0u);
}

TEST_F(MemberSyncTest, TheConfirmationWaitsForTheSessionAndTheEndCountsTheMembersInPlay) {
  HostAndJoin();
  UserManager* users = GetUserManager();
  MemberSyncRequest& a = MakeA();
  ASSERT_EQ(a.RequestStart(), 1u);
  // A member count that changed since the start fails the confirmation.
  a.expectedMemberCount = 3;
  MemberSyncConfirmMembers(&a);
  EXPECT_EQ(a.status, 0x20000001u);
  EXPECT_EQ(a.syncStep, MemberSyncStep::kStartUndoTask);
  // With the count as it was, the step waits until the session has
  // confirmed the required members.
  CompleteRequest(&a, 0, 0);
  a.expectedMemberCount = 2;
  a.requiredMemberCount = 2;
  a.syncStep = MemberSyncStep::kConfirmMembers;
  MemberSyncConfirmMembers(&a);
  EXPECT_EQ(a.syncStep, MemberSyncStep::kConfirmMembers);
  EXPECT_EQ(a.status, 0u);
  a.cancelRequested = 1;
  MemberSyncConfirmMembers(&a);
  EXPECT_EQ(a.status, kRequestStatusCancelled);
  EXPECT_EQ(a.syncStep, MemberSyncStep::kStartUndoTask);
  // Step 16: the members in play (kind 1) are counted; flag bit 6 set.
  JoinUserEntry(users, 0, 1, 0);
  JoinUserEntry(users, 1, 1, 0);
  JoinUserEntry(users, 2, 2, 0);
  MemberSyncRecordMembers(&a);
  EXPECT_EQ(users->memberCountWord, 2u);
  EXPECT_EQ(TestUserFlagBit(users, 6), 1u);
  EXPECT_EQ(a.syncStep, MemberSyncStep::kFinish);
}

// A as the leader of a two-member exchange, with B's side of it delivered
// as the session delivers it: its acknowledgement, mask, mode pair,
// confirmation code and readiness reply.
class MemberSyncWalk : public MemberSyncTest {
 protected:
  void ToTheMasks(MemberSyncRequest& a) {
    bufferA_.wordsGJ[2] = 2;
    bufferA_.wordB = 0;  // no mode: the readiness exchange, no network operation
    bufferA_.userIndex = 0;
    bufferA_.session.auxValue64 = 0x1234;
    for (int i = 0; i < 3; ++i) a.RequestStep();
    OnlineEventDispatcher* d = GetOnlineEventDispatcher();
    const std::vector<uint8_t> ack = Tagged(uint8_t(a.localSequence));
    const std::vector<uint8_t> mask = Tagged(uint8_t(a.localSequence), 3u);
    const uint8_t go = 0;
    for (uint32_t key : {0u, 1u}) {
      d->DispatchServiceMessage(key, kSyncAckMessage, ack.data(), uint32_t(ack.size()));
      d->DispatchServiceMessage(key, kSyncMaskMessage, mask.data(), uint32_t(mask.size()));
    }
    a.RequestStep();  // 2: A leads
    a.RequestStep();  // 3: the go message
    d->DispatchServiceMessage(0, kSyncGoMessage, &go, 1);
    a.RequestStep();  // 4: the mode message
    ASSERT_EQ(a.syncStep, MemberSyncStep::kStartSessionTask);
    // The members' mode pairs (kind 6 as the notification manager keeps them).
    SetUserPeerValue(GetUserManager(), 0, 1);
    SetUserPeerValue(GetUserManager(), 1, 1);
  }
  // B's side of the confirmation and the readiness exchange.
  void MembersConfirm() {
    SessionPeerManager* peers = GetSessionPeerManager();
    peers->readyFlags[0] = 2;
    peers->readyFlags[1] = 2;
    UserManager* users = GetUserManager();
    JoinUserEntry(users, 0, 1, 2);
    JoinUserEntry(users, 1, 1, 2);
  }
  void Replies() {
    const uint8_t ready[4] = {0, 0, 0, 1};
    for (uint32_t key : {0u, 1u})
      GetOnlineEventDispatcher()->DispatchServiceMessage(key, kSyncReadyMessage, ready, 4);
  }
  online_test::ScriptedTasks* Tasks() {
    if (!tasks_) tasks_.emplace();
    return &*tasks_;
  }
  std::optional<online_test::ScriptedTasks> tasks_;
};

TEST_F(MemberSyncWalk, TheLeaderRunsTheStartTaskConfirmsAndEndsOnceEveryMemberIsReady) {
  HostAndJoin();
  Tasks();
  SetScriptedBareReply(kMemberSyncStartTask, kMemberSyncStartTask);
  GetUserManager()->sessionState = 1;
  MemberSyncRequest& a = MakeA();
  ToTheMasks(a);
  TaskMessage* sent = nullptr;
  for (int i = 0; i < 4 && a.syncStep < MemberSyncStep::kSendConfirmCode; ++i) {
    online_test::StepWithTasks(&a);
    if (online_test::ScriptedTask* t = online_test::ScriptedTaskOf(a.taskHandle);
        t != nullptr && sent == nullptr)
      sent = t->GetParams()->Clone();
  }
  ASSERT_NE(sent, nullptr);
  const auto* record = static_cast<const SessionStartParams*>(sent);
  EXPECT_EQ(record->typeCode, kMemberSyncStartTask);
  EXPECT_EQ(record->preStartValue, 0x1234u);
  EXPECT_EQ(record->expectedMembers, 2u);
  EXPECT_EQ(record->ownKey, 0u);
  EXPECT_EQ(record->userIndex, 0u);
  TaskMessageDelete(sent, 1);
  EXPECT_EQ(TestUserFlagBit(GetUserManager(), kSyncFlagStartTask), 1u);
  // The confirmation code, the leader's data block and the member message
  // go out; B hears A's mode and member count.
  for (int i = 0; i < 4 && a.syncStep < MemberSyncStep::kConfirmMembers; ++i) a.RequestStep();
  ASSERT_EQ(a.syncStep, MemberSyncStep::kConfirmMembers);
  Frames(2);
  b_.Enter();
  EXPECT_EQ(GetUserManager()->entries[0].state, 0u);  // mode 0
  EXPECT_EQ(GetUserManager()->entries[0].value, 2u);  // the required members
  EXPECT_EQ(GetSessionPeerManager()->readyFlags[0], kSyncConfirmCode);
  a_.Enter();
  // The session confirms both; the readiness exchange; the end.
  MembersConfirm();
  for (int i = 0; i < 4 && a.syncStep < MemberSyncStep::kWaitReadyReplies; ++i) a.RequestStep();
  ASSERT_EQ(a.syncStep, MemberSyncStep::kWaitReadyReplies);
  a.RequestStep();
  EXPECT_EQ(a.syncStep, MemberSyncStep::kWaitReadyReplies);  // no replies yet
  Replies();
  uint32_t state = 0;
  for (int i = 0; i < 4 && state < kRequestStateSucceeded; ++i) state = a.RequestStep();
  EXPECT_EQ(state, kRequestStateSucceeded);
  EXPECT_EQ(a.status, 0u);
  EXPECT_EQ(GetUserManager()->memberCountWord, 2u);
  EXPECT_EQ(TestUserFlagBit(GetUserManager(), kSyncFlagRecorded), 1u);
}

TEST_F(MemberSyncWalk, AFailedStartTaskClosesTheExchangeWithItsStatus) {
  HostAndJoin();
  Tasks();
  SetScriptedResult(kMemberSyncStartTask, 0x00100001, 6);  // the time-out
  MemberSyncRequest& a = MakeA();
  ToTheMasks(a);
  uint32_t state = 0;
  for (int i = 0; i < 12 && state < kRequestStateSucceeded; ++i) state = online_test::StepWithTasks(&a);
  EXPECT_EQ(state, kRequestStateEnded);
  EXPECT_EQ(a.status, kRequestStatusTimedOut);
  EXPECT_EQ(a.value, 6u);
  EXPECT_EQ(TestUserFlagBit(GetUserManager(), kSyncFlagStartTask), 0u);
  // The closing code reached B.
  Frames(2);
  b_.Enter();
  EXPECT_EQ(GetSessionPeerManager()->readyFlags[0], kSyncClosingCode);
}

TEST_F(MemberSyncWalk, TooManyPlayersEndTheExchangeWithoutRetries) {
  HostAndJoin();
  MemberSyncRequest& a = MakeA();
  ToTheMasks(a);
  for (uint32_t key = 2; key < 9; ++key) SetUserPeerValue(GetUserManager(), key, 1);
  a.RequestStep();
  EXPECT_EQ(a.status, kRequestManagerGone);
  EXPECT_EQ(a.syncStep, MemberSyncStep::kClosing);
  EXPECT_EQ(a.retriesLeft.hasValue, 1u);
}

TEST_F(MemberSyncTest, TheFactoryBuildsTheClass) {
  HostAndJoin();
  OnlineOperation operation;
  EXPECT_NE(dynamic_cast<MemberSyncRequest*>(CreateOnlineRequest(&operation, 40, &bufferA_)), nullptr);
}

TEST_F(MemberSyncTest, AMembersFailureAndTheCancelEntry) {
  HostAndJoin();
  MemberSyncRequest& a = MakeA();
  EXPECT_EQ(a.OnPeerError(GetPeerKeysLocalKey() + 1, kRequestStatusServiceDown), 0u);
  EXPECT_EQ(a.cancelRequested, 1u);
  EXPECT_EQ(a.cancelReason, 2u);  // another member's failure: the time-out
  EXPECT_EQ(MemberSyncMapStatus(&a, kRequestStatusCancelled), kRequestStatusTimedOut);
  MemberSyncRequest aborted(&bufferA_);
  aborted.taskService = GetUserManager()->sessionServices;
  EXPECT_EQ(aborted.RequestFire(0x20000002), 0u);
  EXPECT_EQ(aborted.aborted, 1u);
  EXPECT_EQ(aborted.cancelReason, 3u);
  EXPECT_EQ(MemberSyncMapStatus(&aborted, kRequestStatusCancelled), kRequestStatusServiceDown);
}

TEST(MemberSyncFilterTest, TheStatusTable) {
  online_test::OnlineHeapFixture fixture;
  MemberSyncRequest request(nullptr);
  struct Row {
    uint32_t in, out;
  };
  const uint32_t g = kRequestGenericFailure;
  const Row rows[] = {{0x10000001, 0x10000001}, {0x1000000A, 0x1000000A}, {0x10000006, 0x10000006},
                      {0x10000009, 0x10000009}, {0x100003, 0x10000006},   {0x20000001, 0x20000001},
                      {0x2000000C, 0x2000000C}, {0x2000000B, g},          {0x40000008, 0x40000008},
                      {0x40000003, g},          {0x10000000, g},          {0, g},
                      {0x40000009, g}};
  for (const Row& row : rows) EXPECT_EQ(MemberSyncMapStatus(&request, row.in), row.out) << std::hex << row.in;
  request.aborted = 1;
  EXPECT_EQ(MemberSyncMapStatus(&request, 0x10000009), 0x10000006u);
}

}  // namespace
