// The library's entry layer: start-up and shutdown with their undo paths,
// the per-frame pump, the entry methods' guards, and the first managers
// (network core facade, user manager, event dispatcher).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "online/lockstep/lockstep_manager.h"
#include "online/managers/event_dispatcher.h"
#include "online/managers/network_core.h"
#include "online/managers/user_manager.h"
#include "online/net/net_session_manager.h"
#include "online/net/network_listeners.h"
#include "online/net/network_platform.h"
#include "online/online_data.h"
#include "online/root/online_root.h"
#include "online/service/notification_manager.h"
#include "online/service/operation_registry.h"
#include "online/services/member_registry.h"
#include "online/session_services.h"
#include "online/tests/online_session_support.h"
#include "online/tests/scripted_tasks.h"
#include "runtime/xapi/xnet.h"

namespace {

// Fails the allocation whose number (from 1) is `failAt`, counting every
// allocation through the hook.
uint32_t gAllocCount = 0;
// Allocation numbers start at 1 because the hook increments before it compares, so 0 here means
// that no allocation is made to fail.
uint32_t gFailAt = 0;
// Allocations that are let through go to the normal hook, so the fixture heap's `usedBytes` still
// accounts for them while this hook is installed.
void* CountingAllocHook(uint32_t tag, uint32_t size, uint32_t alignment) {
  // Exactly one allocation fails per run: with `gFailAt` 3, calls 1 and 2 pass, call 3 answers
  // null and call 4 passes again. The failed one is counted too, so the numbering stays the same
  // as in the counting run.
  if (++gAllocCount == gFailAt) return nullptr;
  return OnlineHeapAllocHook(tag, size, alignment);
}

// Counts exact matches in the console call log since it was last cleared, so a test that starts
// the library twice has to clear the log in between to tell the runs apart.
size_t Calls(const std::string& name) {
  const auto log = zorn::xapi::NetworkCallLog();
  return size_t(std::count(log.begin(), log.end(), name));
}

// True only when each of these globals is null. It says nothing about leaked memory, which is why
// the tests check `usedBytes` beside it.
bool NothingStarted() {
  return RootServiceGet() == nullptr && GetNetworkCoreManager() == nullptr && GetUserManager() == nullptr &&
         GetOnlineEventDispatcher() == nullptr && GetOperationRegistry() == nullptr &&
         GetNotificationManager() == nullptr && GetSessionServices() == nullptr &&
         GetNetworkPlatform() == nullptr && GetNetworkListeners() == nullptr &&
         GetNetworkThread() == nullptr && GetNetSessionManager() == nullptr &&
         GetLockstepManager() == nullptr;
}

// Shared by all the tests here. The destructor also runs after an ASSERT has left a test early, so
// a library left started does not reach the next test.
class OnlineRootTest : public ::testing::Test {
 protected:
  ~OnlineRootTest() override {
    // Needed for tests that leave the library running; for those that already stopped it, this
    // only repeats the console cleanup calls.
    FrameworkShutdown();
    // The hook and the failure number are globals that outlive the fixture, so both are put back
    // for the next test.
    SetOnlineAllocHook(OnlineHeapAllocHook);
    gFailAt = 0;
  }
  // A heap of 4 MiB (4 << 20 bytes). As a member it is destroyed after the destructor's body, so
  // it still exists while the shutdown gives its memory back.
  online_test::OnlineHeapFixture fixture_{4u << 20};
};

TEST_F(OnlineRootTest, StartupRecordAndOrder) {
  OnlineRoot* root = FrameworkStartup();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(RootServiceGet(), root);
  const XNetStartupParams p = zorn::xapi::LastXNetStartupParams();
  EXPECT_EQ(p.cfgSizeOfStruct, 13);
  EXPECT_EQ(p.cfgFlags, 0);
  // The field holds the limit divided by four: 144 stands for 576 bytes.
  EXPECT_EQ(p.cfgQosDataLimitDiv4, 144);
  EXPECT_EQ(p.cfgSockMaxDgramSockets, 0);
  EXPECT_EQ(zorn::xapi::NetworkCallLog(), (std::vector<std::string>{"XNetStartup", "XOnlineStartup"}));
  // A started library answers with its root and creates nothing more.
  const uint32_t used = fixture_.heap.usedBytes;
  // Calling start-up again must be harmless: the same root comes back and the heap use does not
  // move.
  EXPECT_EQ(FrameworkStartup(), root);
  EXPECT_EQ(fixture_.heap.usedBytes, used);
  EXPECT_EQ(GetUserManager()->sessionServices, GetSessionServices());
  EXPECT_EQ(GetOnlineLibraryVersion(), 0x0110004Eu);
  FrameworkShutdown();
  EXPECT_TRUE(NothingStarted());
  EXPECT_EQ(fixture_.heap.usedBytes, 0u);
  // Cleanup runs in the reverse order of start-up: XOnline, which was started on top of XNet, goes
  // first.
  EXPECT_EQ(zorn::xapi::NetworkCallLog(),
            (std::vector<std::string>{"XNetStartup", "XOnlineStartup", "XOnlineCleanup", "XNetCleanup"}));
}

// Each console start-up is made to fail in turn, and only the layers that had come up before it
// may be cleaned up.
TEST_F(OnlineRootTest, FailedConsoleStartupsUndoOnlyWhatStarted) {
  zorn::xapi::InjectError("XNetStartup", 5);
  EXPECT_EQ(FrameworkStartup(), nullptr);
  // XNetStartup itself failed, so there is nothing to pair a cleanup with.
  EXPECT_EQ(Calls("XNetCleanup"), 0u);
  // Clears the first attempt's calls, so the counts below belong to the second attempt alone. That
  // attempt has to get past XNetStartup to reach the injected XOnlineStartup error.
  zorn::xapi::ClearNetworkCallLog();
  zorn::xapi::InjectError("XOnlineStartup", 5);
  EXPECT_EQ(FrameworkStartup(), nullptr);
  EXPECT_EQ(Calls("XNetCleanup"), 1u);
  EXPECT_EQ(Calls("XOnlineCleanup"), 0u);
  EXPECT_TRUE(NothingStarted());
  EXPECT_EQ(fixture_.heap.usedBytes, 0u);
}

// Runs start-up once to learn how many allocations it makes, then once more for each of them with
// that one failing, and checks every time that the heap ends empty.
TEST_F(OnlineRootTest, AFailureAtEveryAllocationOfStartupLeavesNothingAndARestartWorks) {
  // Count the start-up's allocations first.
  SetOnlineAllocHook(CountingAllocHook);
  // Reset just before start-up so that allocation 1 is start-up's own first one; the loop below
  // relies on the same numbering.
  gAllocCount = 0;
  gFailAt = 0;
  ASSERT_NE(FrameworkStartup(), nullptr);
  const uint32_t allocations = gAllocCount;
  FrameworkShutdown();
  // Guards the loop: if start-up stopped allocating through the hook, the count would be 0 and the
  // loop would pass without testing anything.
  ASSERT_GE(allocations, 11u);  // the root, the managers and the network layer
  uint32_t failedStartups = 0;
  for (uint32_t failAt = 1; failAt <= allocations; ++failAt) {
    zorn::xapi::ClearNetworkCallLog();
    gAllocCount = 0;
    gFailAt = failAt;
    // A non-null root means the failed allocation was tolerated. Such a round is not counted as a
    // failed start-up, but its shutdown must still empty the heap.
    if (FrameworkStartup() != nullptr) {
      // A registration the constructors do not check (a listener node) may
      // be the one that failed: the library runs without it.
      FrameworkShutdown();
      EXPECT_EQ(fixture_.heap.usedBytes, 0u) << failAt;
      continue;
    }
    ++failedStartups;
    EXPECT_TRUE(NothingStarted()) << failAt;
    EXPECT_EQ(fixture_.heap.usedBytes, 0u) << failAt;
    // Expected even when allocation 1 is the one that fails. The log is cleared in every round, so
    // 1 means once per failed start-up.
    EXPECT_EQ(Calls("XNetCleanup"), 1u) << failAt;
    EXPECT_EQ(Calls("XOnlineCleanup"), 1u) << failAt;
  }
  // Limits how many failures may be tolerated: with 14 allocations, for example, at most 3 rounds
  // could end with a running library.
  EXPECT_GE(failedStartups, 11u);
  // The counting hook stays installed, but 0 matches no allocation, so this last start-up runs
  // without a failure.
  gFailAt = 0;
  ASSERT_NE(FrameworkStartup(), nullptr);
  EXPECT_NE(GetNotificationManager(), nullptr);
}

// The shutdown does not check whether the library was started: both console cleanups are called
// even though no start-up came before them.
TEST_F(OnlineRootTest, ShutdownOfAStoppedLibraryOnlyCleansUpTheConsole) {
  FrameworkShutdown();
  EXPECT_EQ(zorn::xapi::NetworkCallLog(), (std::vector<std::string>{"XOnlineCleanup", "XNetCleanup"}));
}

TEST_F(OnlineRootTest, UpdateRunsWithoutASessionPeerManager) {
  OnlineRoot* root = FrameworkStartup();
  ASSERT_NE(root, nullptr);
  online_test::ScriptedTasks scriptedTasks;  // the voice reset task ends at its first update
  SessionServices* sessionServices = GetSessionServices();
  // A task that ends at its first update: the library's update steps the
  // task table through the facade.
  constexpr uint32_t kProbeKind = 77;
  const EmptyTaskReply probeParams(kProbeKind);
  // The probe is started before the first update so that it is listed and running. Finding it
  // ended afterwards shows that the update reached the task table.
  TaskHandle probe = sessionServices->StartTask(kProbeKind, &probeParams, 30.0f);
  EXPECT_EQ(sessionServices->IsTaskRunning(&probe), 1u);
  GetUserManager()->gateWord = 1;  // signed on: sign-off may run
  OperationRecord record = root->ApiBeginSessionReset();
  EXPECT_EQ(record.kind, 2u);
  OnlineServicesUpdate(root);
  EXPECT_EQ(sessionServices->IsTaskRunning(&probe), 0u);
  // The handle is released only after the task has ended; the session reset is still in progress
  // and needs further updates.
  sessionServices->ReleaseTask(&probe);
  EXPECT_EQ(root->ApiOperationRegistryCheck(&record), 1u);  // running
  // The sign-off's voice reset ends at once; the network was never up.
  for (int i = 0; i < 8 && root->ApiOperationRegistryCheck(&record) == 1u; ++i) OnlineServicesUpdate(root);
  EXPECT_EQ(root->ApiOperationRegistryCheck(&record), 0u);  // the request ended
  // The outcome can still be read from the record after the check has answered 0 for "no longer
  // running".
  EXPECT_EQ(root->ApiOperationSucceeded(&record), 1u);
  EXPECT_EQ(record.id, 0u);
}

// Start-up alone creates no session peer manager, so these entries answer fixed values that differ
// by entry: 0 for most, 1 for `ApiSessionPeersF` and all ones for the two peer keys.
TEST_F(OnlineRootTest, EntriesGuardedByTheSessionPeerManagerAnswerTheirFallbacks) {
  OnlineRoot* root = FrameworkStartup();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->ApiSessionPeersQueryNetSession(1), 0u);
  EXPECT_EQ(root->ApiSessionPeersF(), 1u);
  EXPECT_EQ(root->ApiGetAnnouncedPeerKey(), 0xFFFFFFFFu);
  EXPECT_EQ(root->ApiGetLocalPeerKey(), 0xFFFFFFFFu);
  EXPECT_EQ(root->ApiIsLocalHost(), 0u);
  EXPECT_EQ(root->ApiSessionPeersA(1, nullptr, 0, 1), 0u);
  EXPECT_EQ(root->ApiSessionPeersD(1, "x", 1), 0u);
  // Filled with 9 so that a write to the output would show; the refused call must leave the buffer
  // alone.
  uint8_t value[4] = {9, 9, 9, 9};
  EXPECT_EQ(root->ApiSessionPeersE(16, 1, value, 4), 0u);
  EXPECT_EQ(value[0], 9u);
  // Kind 53 without the manager: a refused record of kind 14.
  OperationRecord record = root->ApiBeginPendingDrain();
  EXPECT_EQ(record.kind, 14u);
  // A refused operation is never pending: the first check already answers 0, and the reason is
  // read from the record as its result code.
  EXPECT_EQ(root->ApiOperationRegistryCheck(&record), 0u);
  EXPECT_EQ(root->ApiOperationResultCode(&record), 0x10000003u);
  EXPECT_EQ(root->ApiRequestKind(&record), 14u);
}

TEST_F(OnlineRootTest, SessionStateQueriesAndSettings) {
  OnlineRoot* root = FrameworkStartup();
  ASSERT_NE(root, nullptr);
  UserManager* users = GetUserManager();
  // Indexed by session state: query A answers 1 for states 1 to 3, while query B answers 1 only
  // for state 3.
  const uint32_t expectedA[] = {0, 1, 1, 1};
  for (uint32_t state = 0; state <= 3; ++state) {
    users->sessionState = state;
    EXPECT_EQ(root->ApiGetUserStateA(), expectedA[state]) << state;
    EXPECT_EQ(root->ApiGetUserStateB(), state == 3 ? 1u : 0u) << state;
  }
  users->sessionState = 0;
  // The buffer size can be set only in state 0. In state 1 the call answers 0 and the 15360 stored
  // earlier stays.
  EXPECT_EQ(root->ApiUserAndOperationRegistryQuery(15360), 1u);
  EXPECT_EQ(users->slotBufferSize, 15360u);
  users->sessionState = 1;
  EXPECT_EQ(root->ApiUserAndOperationRegistryQuery(1), 0u);
  EXPECT_EQ(users->slotBufferSize, 15360u);
  users->sessionState = 2;
  root->ApiSetUserFloatB(2.5f);
  EXPECT_EQ(users->floatB, 2.5f);
  // In state 2 the value is passed on to the net session manager, scaled and cut to whole
  // milliseconds. The 9.0 set in state 1 below does not reach it.
  EXPECT_EQ(GetNetSessionManager()->setupTimeLimitMs, uint32_t(2.5f * kSessionTransportTimeFactor));
  users->sessionState = 1;
  root->ApiSetUserFloatB(9.0f);
  EXPECT_EQ(GetNetSessionManager()->setupTimeLimitMs, uint32_t(2.5f * kSessionTransportTimeFactor));
  // The timing value: state 3 gives the session service object the
  // constructor's value.
  MemberRegistry* registry = GetMemberRegistry();
  ASSERT_NE(registry, nullptr);
  SetUserSessionState(users, 3);
  EXPECT_EQ(registry->GetLevel(), kUserFloatD);
  // In state 3 a new value is stored in the user manager but held back from the registry, which
  // gets it only when the state changes to 2.
  root->ApiSetUserManagerFloat(7.0f);
  EXPECT_EQ(registry->GetLevel(), kUserFloatD);
  EXPECT_EQ(users->floatD, 7.0f);
  SetUserSessionState(users, 2);
  EXPECT_EQ(registry->GetLevel(), 7.0f);
}

TEST_F(OnlineRootTest, UserRecordLookupPrefersTheUserManager) {
  OnlineRoot* root = FrameworkStartup();
  ASSERT_NE(root, nullptr);
  NameAndId record;
  NameAndIdSetName(&record, "Own");
  record.id.value = 5;
  ASSERT_EQ(AddUserRecord(GetUserManager(), 3, &record), 1u);
  NameAndId found;
  // Key 3 finds the record added above and copies its name out; key 4 was never added and answers
  // 0.
  EXPECT_EQ(root->ApiUserRecordLookup(3, &found), 1u);
  EXPECT_STREQ(found.name.data, "Own");
  EXPECT_EQ(root->ApiUserRecordLookup(4, &found), 0u);
}

TEST_F(OnlineRootTest, GameListenersComeAndGoAndNullChangesNothing) {
  OnlineRoot* root = FrameworkStartup();
  ASSERT_NE(root, nullptr);
  online_test::RecordingListener listener;
  root->ApiAddEventListener(nullptr);
  EXPECT_EQ(root->ApiRemoveEventListener(nullptr), 0u);
  root->ApiAddEventListener(&listener);
  // Adding the same listener twice lists it once, so a single removal takes it out and the next
  // one answers 0.
  root->ApiAddEventListener(&listener);
  EXPECT_EQ(GetOnlineEventDispatcher()->listC.count, 1u);
  EXPECT_EQ(root->ApiRemoveEventListener(&listener), 1u);
  EXPECT_EQ(root->ApiRemoveEventListener(&listener), 0u);
}

TEST_F(OnlineRootTest, UserServiceDataIsLimitedTo512Bytes) {
  OnlineRoot* root = FrameworkStartup();
  ASSERT_NE(root, nullptr);
  // One byte longer than the limit, so that both lengths passed below stay inside the buffer.
  std::vector<uint8_t> data(513);
  // No session: nothing can be sent, whatever the length.
  EXPECT_EQ(root->ApiUserServiceOpA(data.data(), 512), 0u);
  EXPECT_EQ(root->ApiUserServiceOpA(data.data(), 513), 0u);
}

// ---------------------------------------------------------------------------
// Network core facade

TEST_F(OnlineRootTest, NetworkCoreRecordsGrowOneSlotEarly) {
  ASSERT_NE(FrameworkStartup(), nullptr);
  NetworkCoreManager* core = GetNetworkCoreManager();
  // Creating the core again while it exists answers the existing one.
  EXPECT_EQ(CreateNetworkCore(), core);
  const uint8_t bytes[16] = {1};
  // Fifteen records fit in the first 16 slots. The sixteenth would take the last free slot, so the
  // array doubles to 32 at that point instead of one record later.
  for (uint32_t i = 0; i < 15; ++i) ASSERT_EQ(AddNetworkCoreRecord(core, i, 2, bytes, 3), 1u);
  EXPECT_EQ(core->records.capacity, 16u);
  ASSERT_EQ(AddNetworkCoreRecord(core, 15, 2, bytes, 3), 1u);
  EXPECT_EQ(core->records.capacity, 32u);
  ClearNetworkCoreRecords(core);
  ASSERT_EQ(AddNetworkCoreRecord(core, 99, 2, bytes, 3), 1u);
  // After a clear, the next record goes to index 0 again.
  EXPECT_EQ(core->records.data[0].valueA, 99u);
  // A period of 0 is raised to 1, and both the net session manager and the lockstep manager
  // receive it.
  NetworkCoreSetNetSessionShortA(core, 0);
  EXPECT_EQ(GetNetSessionManager()->sendPeriod, 1);
  EXPECT_EQ(GetLockstepManager()->sendPeriod, 1);
  EXPECT_EQ(NetworkCoreForwardNetSessionW(core), 0u);
  EXPECT_EQ(NetworkCoreForwardNetSessionA(core, 5, nullptr, 4), 0u);
  EXPECT_EQ(NetworkCoreForwardNetSessionG(core, 1, 2, nullptr, 4), 0u);
  uint8_t buffer[4] = {};
  EXPECT_EQ(NetworkCoreForwardNetSessionG(core, 1, 2, buffer, 0), 0u);
  EXPECT_EQ(NetworkCoreForwardNetSessionG(core, 1, 2, 0x1000u, 4u), 0u);  // a buffer word names nothing
}

TEST_F(OnlineRootTest, NetworkCoreRefusesALeftOverManagerAndTheBusyLayer) {
  ASSERT_NE(FrameworkStartup(), nullptr);
  FrameworkShutdown();
  // A platform that exists without a core makes the creation fail, so it has to be destroyed
  // before the next attempt.
  CreateNetworkPlatform();
  EXPECT_EQ(CreateNetworkCore(), nullptr);
  DestroyNetworkPlatform();
  // Only the lockstep manager left over: it is found and kept.
  LockstepManager* leftOver = CreateLockstepManager();
  NetworkCoreManager* core = CreateNetworkCore();
  ASSERT_NE(core, nullptr);
  EXPECT_EQ(GetLockstepManager(), leftOver);
  const uint32_t settings[12] = {};
  // Starting answers 0 although the work has only begun: the layer stays busy until later updates
  // bring the platform to its running state.
  EXPECT_EQ(NetworkCoreStartNetwork(core, settings), 0u);
  EXPECT_EQ(IsNetworkBusy(core), 1u);
  EXPECT_EQ(NetworkCoreForwardNetSessionD(core), kNetworkBusy);  // busy: the target is not asked
  // Limited to 12 updates, so a platform that never comes up fails the check below instead of
  // hanging the test.
  for (int i = 0; i < 12 && IsNetworkBusy(core); ++i) NetworkCoreUpdate(core);
  EXPECT_EQ(GetNetworkPlatform()->status.platformState, kPlatformRunning);
  EXPECT_EQ(NetworkCoreForwardNetSessionD(core), 0u);
  DestroyNetworkCore();
  EXPECT_EQ(GetNetworkCoreManager(), nullptr);
  // Destroying again with no core left must be accepted.
  DestroyNetworkCore();
}

// ---------------------------------------------------------------------------
// Event dispatcher

class StopListener : public OnlineEventListener {
 public:
  // The answer is given by every handler: nonzero marks the event as handled and ends the walk, 0
  // lets the next listener see it.
  explicit StopListener(uint32_t answer) : answer_(answer) {}
  uint32_t OnGameStarted(uint32_t, const uint8_t*, uint32_t) override { return Note(7); }
  uint32_t OnGameStartedWithResult(uint32_t, const uint8_t*, uint32_t) override { return Note(8); }
  uint32_t OnGameStartedWithRecord(uint32_t, const uint8_t*, uint32_t) override { return Note(9); }
  uint32_t OnJoinInterrupt() override { return Note(10); }
  uint32_t OnGameEndCode(uint32_t v) override {
    value = v;
    return Note(11);
  }
  uint32_t OnJoinRequestEvent(const uint8_t*, uint32_t, uint32_t* verdict, uint32_t*) override {
    // The verdict is written only to refuse; otherwise the dispatcher's starting value of 1
    // stands.
    if (refuse) *verdict = 0;
    return Note(3);
  }
  // Records which handler ran by its number, in call order, so a test can compare the whole
  // sequence at once.
  uint32_t Note(uint32_t slot) {
    slots.push_back(slot);
    return answer_;
  }
  std::vector<uint32_t> slots;
  uint32_t value = 0;
  bool refuse = false;

 private:
  uint32_t answer_;
};

TEST_F(OnlineRootTest, DispatcherListsAndTheirOrder) {
  ASSERT_NE(FrameworkStartup(), nullptr);
  OnlineEventDispatcher* d = GetOnlineEventDispatcher();
  // The library's own listeners (the notification manager) are in A and B.
  EXPECT_EQ(d->listA.count, 1u);
  EXPECT_EQ(d->listB.count, 1u);
  StopListener library(1), game(0);
  AddEventListenerB(d, &library);
  AddEventListenerC(d, &game);
  // The second argument picks the handler: 0 leads to `OnJoinInterrupt` (10), while 1 below leads
  // to `OnGameEndCode` (11) with the value 5.
  d->RaiseValueNoticeEvent(5, 0);
  EXPECT_EQ(library.slots, std::vector<uint32_t>{10});
  EXPECT_TRUE(game.slots.empty());  // handled in list B
  RemoveEventListenerB(d, &library);
  d->RaiseValueNoticeEvent(5, 1);
  // The last two arguments choose among three handlers: 0 and 9 give the plain one (7), 4 and 0
  // the one with a result (8), 4 and 5 the one with a record (9). A zero fourth argument wins over
  // a set fifth.
  d->RaiseNoticeEvent(1, nullptr, 3, 0, 9);
  d->RaiseNoticeEvent(1, nullptr, 3, 4, 0);
  d->RaiseNoticeEvent(1, nullptr, 3, 4, 5);
  EXPECT_EQ(game.slots, (std::vector<uint32_t>{11, 7, 8, 9}));
  EXPECT_EQ(game.value, 5u);
  // The verdict: 1 unless a listener wrote to it; a refusing listener that
  // answers 0 lets the walk go on.
  game.refuse = true;
  // The result comes from the verdict and not from the listener's answer: `game` answers 0, which
  // only means "go on", yet its refusal holds.
  EXPECT_EQ(d->RaiseJoinRequestEvent(nullptr, 0, nullptr), 0u);
  RemoveEventListenerC(d, &game);
  EXPECT_EQ(d->RaiseJoinRequestEvent(nullptr, 0, nullptr), 1u);
}

TEST_F(OnlineRootTest, RemovingHeadMiddleAndTailKeepsTheLinks) {
  ASSERT_NE(FrameworkStartup(), nullptr);
  OnlineEventDispatcher* d = GetOnlineEventDispatcher();
  StopListener x(0), y(0), z(0);
  AddEventListenerC(d, &x);
  AddEventListenerC(d, &y);
  AddEventListenerC(d, &z);
  EXPECT_EQ(RemoveEventListenerC(d, &y), 1u);
  // With the middle entry gone, x must link straight to z. Removing x then leaves z as both head
  // and tail, so the last removal has to clear both.
  EXPECT_EQ(d->listC.head->next, d->listC.tail);
  EXPECT_EQ(RemoveEventListenerC(d, &x), 1u);
  EXPECT_EQ(RemoveEventListenerC(d, &z), 1u);
  EXPECT_EQ(d->listC.head, nullptr);
  EXPECT_EQ(d->listC.tail, nullptr);
  EXPECT_EQ(d->listC.count, 0u);
}

// ---------------------------------------------------------------------------
// User manager

TEST_F(OnlineRootTest, UserManagerLocalUser) {
  ASSERT_NE(FrameworkStartup(), nullptr);
  UserManager* users = GetUserManager();
  SetUserIndexByte(users, 255);  // no user: the console is asked for -1
  EXPECT_STREQ(GetActiveUserName()->data, kUserFallbackName);
  // With no user selected, asking for the id must leave the stored one as it was.
  const uint64_t before = users->userId.value;
  EXPECT_EQ(GetActiveUserId().value, before);
  SetUserIndexByte(users, 0);
  zorn::xapi::SetUserName(0, "ThisNameIsTooLongForTheConsole");
  // The 30 characters set above come back cut to 15, "ThisNameIsTooLo".
  EXPECT_EQ(std::string(GetActiveUserName()->data).size(), 15u);
  zorn::xapi::SetUserXuid(0, 0x0009000000000123ull);
  EXPECT_EQ(GetActiveUserId().value, 0x0009000000000123ull);
  EXPECT_EQ(GetMemberRegistry()->ownId.value, 0x0009000000000123ull);
  SetUserIntervalWord(users, 0);
  // An interval of 0 is replaced by 1000.
  EXPECT_EQ(users->intervalWord, 1000u);
  std::vector<uint8_t> block(1025, 1);
  EXPECT_EQ(StoreUserBlockA(users, block.data(), 1024), 1u);
  EXPECT_EQ(users->blockALength, 1024u);
  // 1024 bytes is the largest block taken. A longer one is refused and also drops the block stored
  // before, so the length falls to 0.
  EXPECT_EQ(StoreUserBlockA(users, block.data(), 1025), 0u);
  EXPECT_EQ(users->blockALength, 0u);
  EXPECT_EQ(StoreUserBlockA(users, nullptr, 5), 1u);
}

TEST_F(OnlineRootTest, UserManagerPeersAndBytes) {
  ASSERT_NE(FrameworkStartup(), nullptr);
  UserManager* users = GetUserManager();
  JoinUserEntry(users, 4, 1, 9);
  // Joining an entry that is already joined does not list it as an active peer a second time.
  JoinUserEntry(users, 4, 2, 9);
  EXPECT_EQ(users->activePeers.count, 1u);
  EXPECT_EQ(IsUserEntryJoined(users, 4), 1u);
  JoinUserEntry(users, 30, 1, 1);  // beyond the table: ignored
  EXPECT_EQ(users->activePeers.count, 1u);
  EXPECT_EQ(SetUserEntryState(users, 30, 1), 0u);
  users->userBytes[2] = 0xFF;
  IncrementUserByteValue(users, 2);
  // The byte wraps from 0xFF to 0x80, not to 0: the low seven bits start over while the top bit
  // stays set.
  EXPECT_EQ(users->userBytes[2], 0x80);
  EXPECT_EQ(GetUserByteValue(users, 30), 0u);
  users->sessionState = 0;
  users->sessionValid = 1;
  // 7 sets bits 0 to 2, yet state 0 is still refused; state 2, whose bit is also set, is allowed.
  users->sessionInfo.allowedStateBits = 7;
  EXPECT_EQ(IsUserStateAllowedBySession(users), 0u);
  users->sessionState = 2;
  EXPECT_EQ(IsUserStateAllowedBySession(users), 1u);
  SetUserPeerValue(users, 3, 10);
  SetUserPeerValue(users, 4, 11);
  // Setting key 3 again keeps one pair per key but moves it to the end: the order goes from 3, 4
  // to 4, 3, so index 1 now holds key 3 with 12.
  SetUserPeerValue(users, 3, 12);
  ASSERT_EQ(GetUserPairCount(users), 2u);
  EXPECT_EQ(users->peerValues.data[1].key, 3u);
  EXPECT_EQ(users->peerValues.data[1].value, 12u);
}

// ---------------------------------------------------------------------------
// ObjectArrayHolder

TEST_F(OnlineRootTest, ObjectArrayHolderBoundsAndRelease) {
  ObjectArrayHolder holder;
  // Releasing a holder that never allocated must be harmless.
  ReleaseObjectArray(&holder);
  EXPECT_EQ(holder.capacity, 0u);
  ASSERT_EQ(ObjectArrayHolderAllocate(&holder, 3), 1u);
  // Three elements give the indexes 0 to 2; index 3 answers null.
  EXPECT_NE(ObjectArrayHolderElementAt(&holder, 2), nullptr);
  EXPECT_EQ(ObjectArrayHolderElementAt(&holder, 3), nullptr);
  ObjectArrayElementSetText(ObjectArrayHolderElementAt(&holder, 0), "entry");
  ObjectArrayHolderSetFilled(&holder, 2);
  SetObjectArrayTotal(&holder, 40);
  ReleaseObjectArray(&holder);
  EXPECT_EQ(holder.elements, nullptr);
  EXPECT_EQ(holder.capacity, 0u);
  EXPECT_EQ(holder.total, 0u);
  // A release resets the elements, capacity and total but not this count, so after a release it
  // does not tell how many elements exist.
  EXPECT_EQ(holder.filled, 2u);  // kept
}

}  // namespace
