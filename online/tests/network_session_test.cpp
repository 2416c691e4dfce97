// The network session manager: the error, block-size and delay tables, link
// parameters, the game-data queue, and a one-console session driven through
// its phases by the per-frame update on the real lockstep transport.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "online/lockstep/lockstep_manager.h"
#include "online/managers/network_core.h"
#include "online/net/net_session_manager.h"
#include "online/net/network_listeners.h"
#include "online/net/network_platform.h"
#include "online/online_data.h"
#include "online/tests/online_test_support.h"

namespace {

// Keeps each peer event as a key and code pair, in arrival order, and counts session-started
// notices. The listener list is given its address, so it must outlive the registration.
class Recorder : public NetworkListener {
 public:
  uint32_t NotifyPeerEvent(int32_t key, uint32_t code) override {
    events.push_back({key, code});
    return 0;
  }
  uint32_t NotifySessionStarted() override {
    ++started;
    return 0;
  }
  std::vector<std::pair<int32_t, uint32_t>> events;
  int started = 0;
};

// Sets the platform state to running by hand, so sessions can begin without starting the console
// network stack. The managers are destroyed in the reverse of creation order. The heap is declared
// first, so it exists before the constructor body and outlives the destructor body; the recorder
// likewise is still alive when the listener list goes.
class NetworkSessionTest : public ::testing::Test {
 protected:
  NetworkSessionTest() {
    platform = CreateNetworkPlatform();
    networkListeners = CreateNetworkListeners();
    thread = CreateNetworkThread();
    netSession = CreateNetSessionManager();
    lockstep = CreateLockstepManager();
    NetworkListenersAddEntry(networkListeners, &recorder);
    platform->status.platformState = kPlatformRunning;
  }
  ~NetworkSessionTest() override {
    DestroyLockstepManager();
    DestroyNetSessionManager();
    DestroyNetworkThread();
    DestroyNetworkListeners();
    DestroyNetworkPlatform();
  }
  void Entry(uint32_t participants, uint32_t observers, uint32_t local) {
    platform->entryList.settings[kEntryParticipants] = participants;
    platform->entryList.settings[kEntryObservers] = observers;
    platform->entryList.settings[kEntryLocalId] = local;
    EntryPair pair{{77, local}};
    EntryPairVectorPushBack(&platform->entryList.entries, &pair);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      fixture.Advance(16);
      NetSessionManagerUpdate(netSession);
    }
  }
  uint32_t Session() const { return platform->status.sessionState; }

  online_test::OnlineHeapFixture fixture{16u << 20};
  NetworkPlatform* platform;
  NetworkListeners* networkListeners;
  NetworkThread* thread;
  NetSessionManager* netSession;
  LockstepManager* lockstep;
  Recorder recorder;
};

TEST(NetworkSessionTables, ErrorsBlockSizesAndLimits) {
  const std::pair<int32_t, uint32_t> errors[] = {
      {-30010, 1}, {-30009, 5}, {-30008, 5}, {-30007, 1}, {-30006, 5},  {-30005, 1}, {-30004, 5},
      {-30003, 5}, {-30002, 5}, {-30001, 2}, {-30000, 4}, {-10008, 12}, {-10007, 0}, {-10005, 11},
      {-10003, 4}, {-10002, 1}, {-10001, 2}, {-10000, 3}, {-29999, 0},  {0, 0}};
  for (const auto& [code, reason] : errors) EXPECT_EQ(TransportErrorReason(code), reason) << code;
  EXPECT_EQ(TransportBlockBytes(2, 0), 52136u);
  EXPECT_GE(TransportBlockBytes(2, 0), LockstepBufferBytes(2, 0));
  // Covers each mix of at least one participant and at most 16 ids in all, 136 pairs. The block
  // must not be smaller than the lockstep buffers it has to hold.
  for (uint32_t p = 1; p <= 16; ++p)
    for (uint32_t o = 0; p + o <= 16; ++o) EXPECT_GE(TransportBlockBytes(p, o), LockstepBufferBytes(p, o));
}

TEST_F(NetworkSessionTest, LinkParametersAreKeptInRangeAndApplied) {
  // The third argument is held between 20 and 34: 50 becomes 34 here and 3 becomes 20 below.
  EXPECT_EQ(SetLinkParameters(netSession, 1, 50, 2, 1000, 5, 4), 0u);  // transport idle: stored only
  EXPECT_EQ(netSession->maxDelayAt60Hz, 34);
  SetLinkParameters(netSession, 1, 3, 2, 1000, 5, 4);
  EXPECT_EQ(netSession->maxDelayAt60Hz, 20);
  // With the transport running the limit is passed on, scaled from 60 frames a second to the
  // game's rate: 34 * 30 / 60 = 17. A rate of 0 cannot be used for scaling, and the limit then
  // goes through as 34.
  lockstep->lockstepState = kLockstepRunning;
  netSession->maxDelayAt60Hz = 34;
  netSession->frameRate = 30;
  EXPECT_EQ(ApplyLinkParameters(netSession), 1u);
  EXPECT_EQ(lockstep->maxDelay, 17);
  netSession->frameRate = 0;
  ApplyLinkParameters(netSession);
  EXPECT_EQ(lockstep->maxDelay, 34);
  lockstep->lockstepState = 0;
  NetSessionSetShortA(netSession, 0);
  EXPECT_EQ(netSession->sendPeriod, 1);
  EXPECT_EQ(lockstep->sendPeriod, 1);
  lockstep->errorCode = -30003;
  EXPECT_EQ(MapTransportErrorToReason(netSession), 5u);
  EXPECT_EQ(platform->status.failureReason, 5u);
  // An unmapped code returns 0 but must not wipe the reason already stored, so 5 from the previous
  // error stays.
  lockstep->errorCode = -29999;
  EXPECT_EQ(MapTransportErrorToReason(netSession), 0u);
  EXPECT_EQ(platform->status.failureReason, 5u);
}

TEST_F(NetworkSessionTest, OneConsoleSessionRunsThroughItsPhases) {
  Entry(1, 0, 0);
  ASSERT_EQ(NetSessionPhaseA(netSession), 0u);
  EXPECT_EQ(Session(), 1u);
  Frames(1);
  EXPECT_EQ(Session(), 2u);
  ASSERT_NE(netSession->transportBlock, nullptr);
  for (int i = 0; i < 20 && Session() == 2; ++i) Frames(1);
  ASSERT_EQ(Session(), 3u);
  EXPECT_GE(lockstep->inputDelay, 6);
  EXPECT_LE(lockstep->inputDelay, 34);
  EXPECT_EQ(netSession->sendPeriod, lockstep->inputDelay / 3 == 0 ? 1 : lockstep->inputDelay / 3);
  ASSERT_EQ(NetSessionPhaseB(netSession), 0u);
  for (int i = 0; i < 10 && Session() != 7; ++i) Frames(1);
  ASSERT_EQ(Session(), 7u);
  EXPECT_EQ(lockstep->lockstepState, kLockstepRunning);
  Frames(3 * lockstep->inputDelay);
  EXPECT_GT(LockstepFrameCount(lockstep), 2u);
  // Game data: queued, flushed through the frame, delivered back to this
  // console after the warm-up.
  Frames(12);
  const uint8_t bytes[3] = {4, 5, 6};
  // The length given is 128 although the array holds 3 bytes, so the refusal has to come before
  // any byte is copied. A refusal returns 0; an accepted call returns the length.
  EXPECT_EQ(QueueGameData(netSession, 200, bytes, 128), 0u);  // too long above channel 100
  ASSERT_EQ(QueueGameData(netSession, 50, bytes, 3), 3u);
  std::vector<uint8_t> got;
  for (int i = 0; i < 40 && got.empty(); ++i) {
    Frames(1);
    uint8_t out[8];
    if (uint32_t n = ReadPeerGameData(netSession, 50, 77, out, sizeof out)) got.assign(out, out + n);
  }
  EXPECT_EQ(got, std::vector<uint8_t>(bytes, bytes + 3));
  // Finish: 9 -> 10 -> 11 with the session-started notice.
  ASSERT_EQ(NetSessionPhaseC(netSession), 0u);
  for (int i = 0; i < 10 && Session() != 11; ++i) Frames(1);
  EXPECT_EQ(Session(), 11u);
  EXPECT_EQ(recorder.started, 1);
  // End: 13 -> 14 -> 15, the block freed.
  ASSERT_EQ(EndSession(netSession), 0u);
  for (int i = 0; i < 10 && Session() != 15; ++i) Frames(1);
  EXPECT_EQ(Session(), 15u);
  EXPECT_EQ(netSession->transportBlock, nullptr);
  // Ending a session that has already ended is accepted and leaves the state at 15, so a repeated
  // request does no harm even though the block is already gone.
  EXPECT_EQ(EndSession(netSession), 0u);
  EXPECT_EQ(Session(), 15u);
}

// The request itself is accepted, and the failure only appears on the following frame: session
// state 4 with reason 2, the reason the error table gives for -30001 and -10001. No block may
// remain, since the set-up did not go through.
TEST_F(NetworkSessionTest, SetUpFailsForMoreIdsThanTheTransportTakes) {
  Entry(17, 0, 0);
  ASSERT_EQ(NetSessionPhaseA(netSession), 0u);
  Frames(1);
  EXPECT_EQ(Session(), 4u);
  EXPECT_EQ(platform->status.failureReason, 2u);
  EXPECT_EQ(netSession->transportBlock, nullptr);
}

TEST_F(NetworkSessionTest, RequestsOutsideTheirStatesAreRefused) {
  EXPECT_EQ(NetSessionPhaseB(netSession), kNetworkBusy);
  EXPECT_EQ(NetSessionPhaseC(netSession), kNetworkBusy);
  EXPECT_EQ(EndSession(netSession), kNetworkBusy);
  platform->status.sessionState = 14;
  EXPECT_EQ(EndSession(netSession), kNetworkBusy);
  platform->status.sessionState = 11;
  EXPECT_EQ(NetSessionPhaseC(netSession), 0u);
  EXPECT_EQ(Session(), 11u);
  // Beginning a session also depends on the platform: in state 3, part way through its start, the
  // request is refused, and warmup still reads 1.
  platform->status.platformState = 3;
  EXPECT_EQ(NetSessionPhaseA(netSession), kNetworkBusy);
  EXPECT_EQ(netSession->warmup, 1u);
}

}  // namespace

// ---------------------------------------------------------------------------
// Two library instances, each with its network managers, playing over real
// UDP on 127.0.0.2 and 127.0.0.3; then one of them is killed.

#include <unistd.h>

#include <memory>

#include "online/lockstep/udp_peer_connection.h"
#include "online/root/online_instance.h"
#include "tools/fixtures/peer_process.h"

namespace {

// One console of a pair inside this process. The managers belong to the current OnlineInstance, so
// each method enters its own instance before touching them. The entry list is handed the address
// of list, so the object must stay where it was built. Members are destroyed in reverse order,
// which frees the connection before the socket it was given.
struct NetConsole {
  // Each id listens on portBase + id and sends to portBase + (id ^ 1), so console 0 uses the base
  // and reaches base + 1, and console 1 the other way round. Both consoles get the same entries:
  // keys 100 and 101 for ids 0 and 1. A failed bind only leaves bound false; the caller has to
  // check it.
  NetConsole(uint8_t id, const char* ip, const char* remoteIp, uint16_t portBase) : id(id) {
    instance.Enter();
    IN_ADDR local, remote;
    ParseInAddr(ip, &local);
    ParseInAddr(remoteIp, &remote);
    bound = socket.Open(local, uint16_t(portBase + id));
    connection = std::make_unique<UdpPeerConnection>(&socket, remote, uint16_t(portBase + (id ^ 1)));
    list[0] = connection.get();
    platform = CreateNetworkPlatform();
    CreateNetworkListeners();
    CreateNetworkThread();
    netSession = CreateNetSessionManager();
    lockstep = CreateLockstepManager();
    NetworkListenersAddEntry(GetNetworkListeners(), &recorder);
    platform->status.platformState = kPlatformRunning;
    NetworkEntryListConfig& e = platform->entryList;
    e.settings[kEntryParticipants] = 2;
    e.settings[kEntryLocalId] = id;
    e.connections = list;
    for (uint32_t i = 0; i < 2; ++i) {
      EntryPair pair{{100 + i, i}};
      EntryPairVectorPushBack(&e.entries, &pair);
    }
  }
  // The destroy calls act on the current instance, so this console's is entered first. The default
  // instance is entered last, because the one about to be destroyed must not stay current.
  ~NetConsole() {
    instance.Enter();
    DestroyLockstepManager();
    DestroyNetSessionManager();
    DestroyNetworkThread();
    DestroyNetworkListeners();
    DestroyNetworkPlatform();
    OnlineInstance::Default().Enter();
  }
  void Frame() {
    instance.Enter();
    NetSessionManagerUpdate(netSession);
  }
  // Reading the state also makes this console's instance current, so code that next calls into the
  // other console has to enter that one first.
  uint32_t Session() {
    instance.Enter();
    return platform->status.sessionState;
  }

  uint8_t id;
  OnlineInstance instance;
  UdpPeerSocket socket;
  std::unique_ptr<UdpPeerConnection> connection;
  PeerConnection* list[1] = {nullptr};
  bool bound = false;
  NetworkPlatform* platform;
  NetSessionManager* netSession;
  LockstepManager* lockstep;
  Recorder recorder;
};

// Consoles 0 (127.0.0.2) and 1 (127.0.0.3) on ports of a base this test
// holds, since other tests bind loopback ports beside it; `skip` says why
// they cannot be had here.
struct LoopbackConsoles {
  // On failure both consoles are null and skip is set; a test must look at skip before using a or
  // b.
  LoopbackConsoles() : held(peer_process::TakeSuitePortBase()) {
    if (!held.held()) {
      skip = "no loopback port base is free here";
      return;
    }
    const uint16_t portBase = uint16_t(held.base() + peer_process::kSuiteConsolePort);
    a = std::make_unique<NetConsole>(0, "127.0.0.2", "127.0.0.3", portBase);
    b = std::make_unique<NetConsole>(1, "127.0.0.3", "127.0.0.2", portBase);
    if (!a->bound || !b->bound) {
      b.reset();
      a.reset();
      skip = "127.0.0.2/.3 cannot be bound here";
    }
  }

  // Each console takes the step, A first; then `frames` (one at a time)
  // until both are in the state, `most` at the most.
  template <typename Frames>
  void StepBothUntil(uint32_t (*step)(NetSessionManager*), uint32_t state, int most, Frames& frames) {
    // The step must be accepted on both sides before frames run. Reaching the state is not
    // asserted: when the frames run out the method simply returns. A failed ASSERT returns only
    // from this method, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
    a->instance.Enter();
    ASSERT_EQ(step(a->netSession), 0u);
    b->instance.Enter();
    ASSERT_EQ(step(b->netSession), 0u);
    for (int i = 0; i < most && !(a->Session() == state && b->Session() == state); ++i) frames(1);
  }

  // Each console begins its session until both are in it (state 3).
  template <typename Frames>
  void BeginSessions(Frames& frames) {
    StepBothUntil(NetSessionPhaseA, 3, 800, frames);
  }

  // Each console joins the session until both have joined (state 7).
  template <typename Frames>
  void JoinSessions(Frames& frames) {
    ASSERT_NO_FATAL_FAILURE(StepBothUntil(NetSessionPhaseB, 7, 200, frames));
    ASSERT_EQ(a->Session(), 7u);
    ASSERT_EQ(b->Session(), 7u);
  }

  // Declared first so that it is destroyed last: the port base stays held until both consoles are
  // gone.
  const peer_process::HeldPortBase held;
  std::unique_ptr<NetConsole> a;
  std::unique_ptr<NetConsole> b;
  std::string skip;
};

TEST(NetworkSessionUdp, TwoConsolesPlayAndAKilledOneIsReported) {
  online_test::OnlineHeapFixture fixture{32u << 20};
  LoopbackConsoles consoles;
  if (!consoles.skip.empty()) GTEST_SKIP() << consoles.skip;
  std::unique_ptr<NetConsole>& a = consoles.a;
  std::unique_ptr<NetConsole>& b = consoles.b;
  auto frames = [&](int n, bool both = true) {
    for (int i = 0; i < n; ++i) {
      fixture.Advance(16);
      a->Frame();
      if (both) b->Frame();
      usleep(100);
    }
  };
  ASSERT_NO_FATAL_FAILURE(consoles.BeginSessions(frames));
  ASSERT_EQ(a->Session(), 3u);
  ASSERT_EQ(b->Session(), 3u);
  EXPECT_EQ(a->lockstep->inputDelay, b->lockstep->inputDelay);
  ASSERT_NO_FATAL_FAILURE(consoles.JoinSessions(frames));
  frames(60);
  a->instance.Enter();
  EXPECT_GT(LockstepFrameCount(a->lockstep), 20u);
  // Console 1 is killed: console 0 times out, reports the lost console and
  // stops the transport in order, back to the running state without it.
  bool stopped = false;
  // The kill consists of no longer running console 1's frames: the object and its socket remain,
  // but nothing answers. Steps of 50 instead of 16 reach the time-out in fewer passes.
  for (int i = 0; i < 3000 && !stopped; ++i) {
    fixture.Advance(50);
    a->Frame();
    stopped = a->netSession->stopBegun != 0;
  }
  a->instance.Enter();
  ASSERT_TRUE(stopped);
  EXPECT_EQ(a->lockstep->errorCode, kLockstepTimeoutError);
  EXPECT_EQ(a->platform->status.failureReason, 4u);
  bool reported = false;
  // Key 101 is console 1 in the entry list; code 5 is what the listener gets for it, separate from
  // the failure reason 4 in the platform status.
  for (const auto& [key, code] : a->recorder.events) reported = reported || (key == 101 && code == 5);
  EXPECT_TRUE(reported);
  for (int i = 0; i < 20 && !(a->lockstep->lockstepState == kLockstepRunning && a->lockstep->subState == 0);
       ++i) {
    fixture.Advance(16);
    a->Frame();
  }
  a->instance.Enter();
  EXPECT_EQ(a->lockstep->lockstepState, kLockstepRunning);
  EXPECT_EQ(a->lockstep->subState, 0);
  EXPECT_TRUE(SessionPeerIsDeparted(LockstepFindPeer(a->lockstep, 1)));
  b.reset();
  a.reset();
}

// A session value one console publishes is read by the other through the
// peer call into the caller's buffer: once, whole, never past the buffer; a
// buffer too small leaves it unread for a later read.
TEST(NetworkSessionUdp, APeersSessionValueIsReadIntoTheCallersBuffer) {
  online_test::OnlineHeapFixture fixture{32u << 20};
  LoopbackConsoles consoles;
  if (!consoles.skip.empty()) GTEST_SKIP() << consoles.skip;
  std::unique_ptr<NetConsole>& a = consoles.a;
  std::unique_ptr<NetConsole>& b = consoles.b;
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      fixture.Advance(16);
      a->Frame();
      b->Frame();
      usleep(100);
    }
  };
  ASSERT_NO_FATAL_FAILURE(consoles.BeginSessions(frames));
  ASSERT_NO_FATAL_FAILURE(consoles.JoinSessions(frames));
  frames(30);
  b->instance.Enter();
  ASSERT_EQ(b->netSession->warmup, 0u);

  constexpr uint8_t kChannel = 16;
  constexpr uint32_t kKeyA = 100;  // console 0's key in the entry list
  const uint8_t value[4] = {0xDE, 0xAD, 0xBE, 0xEF};
  a->instance.Enter();
  ASSERT_EQ(QueueGameData(a->netSession, kChannel, value, 4), 4u);
  b->instance.Enter();
  uint8_t buffer[8];
  std::memset(buffer, 0x5A, sizeof buffer);
  // Looks into console 1's store without reading the value, so the wait does not consume what the
  // following calls test. Id 0 is the sender, console 0.
  auto arrive = [&] {
    for (int i = 0; i < 100; ++i) {
      frames(1);
      b->instance.Enter();
      const uint32_t r = b->lockstep->deliveredStore.Find(kChannel, 0);
      if (r != b->lockstep->deliveredStore.End() && b->lockstep->deliveredStore.State(r) == kGameRecordUnread)
        return true;
    }
    return false;
  };
  ASSERT_TRUE(arrive());
  // Too small: what fits is copied and the value has been read.
  EXPECT_EQ(NetSessionPeerCall(b->netSession, kChannel, kKeyA, buffer, 3), 3u);
  EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 4), (std::vector<uint8_t>{0xDE, 0xAD, 0xBE, 0x5A}));
  EXPECT_EQ(NetSessionPeerCall(b->netSession, kChannel, kKeyA, buffer, 4), 0u);
  std::memset(buffer, 0x5A, sizeof buffer);
  a->instance.Enter();
  ASSERT_EQ(QueueGameData(a->netSession, kChannel, value, 4), 4u);
  b->instance.Enter();
  ASSERT_TRUE(arrive());
  // None of these three refused calls may use up the value, since the full read after them still
  // returns 4 bytes. kChannel + 256 is 272, whose low byte is 16 again, so a channel cut to eight
  // bits would wrongly match.
  EXPECT_EQ(NetSessionPeerCall(b->netSession, kChannel, kKeyA, nullptr, 4), 0u);
  EXPECT_EQ(NetSessionPeerCall(b->netSession, kChannel + 256u, kKeyA, buffer, 4), 0u);
  EXPECT_EQ(NetSessionPeerCall(b->netSession, kChannel, 7, buffer, 4), 0u);  // no peer has the key
  EXPECT_EQ(NetSessionPeerCall(b->netSession, kChannel, kKeyA, buffer, 4), 4u);
  EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 5), (std::vector<uint8_t>{0xDE, 0xAD, 0xBE, 0xEF, 0x5A}));
  // Read once.
  EXPECT_EQ(NetSessionPeerCall(b->netSession, kChannel, kKeyA, buffer, 4), 0u);

  // A buffer larger than any record, through the network core's read: the
  // bytes of the record, nothing past.
  const uint8_t next[2] = {0x01, 0x02};
  a->instance.Enter();
  ASSERT_EQ(QueueGameData(a->netSession, kChannel, next, 2), 2u);
  // The buffer is filled with 0x77 so that index 2, just past the two bytes, and index 299, the
  // very end, show whether anything beyond the record was written.
  std::vector<uint8_t> large(300, 0x77);
  uint32_t read = 0;
  for (int i = 0; i < 100 && read == 0; ++i) {
    frames(1);
    b->instance.Enter();
    read = NetworkCoreForwardNetSessionG(GetNetworkCoreManager(), kChannel, kKeyA, large.data(),
                                         uint32_t(large.size()));
  }
  EXPECT_EQ(read, 2u);
  EXPECT_EQ(large[0], 0x01);
  EXPECT_EQ(large[1], 0x02);
  EXPECT_EQ(large[2], 0x77);
  EXPECT_EQ(large[299], 0x77);
  b.reset();
  a.reset();
}

}  // namespace

namespace {

// A listener that removes itself (and, when asked, another one) while it is
// told; every call is logged by name.
class SelfRemover : public NetworkListener {
 public:
  SelfRemover(char name, std::string* log) : name_(name), log_(log) {}
  uint32_t NotifySessionStarted() override {
    *log_ += name_;
    if (removeSelf) NetworkListenersRemoveEntry(GetNetworkListeners(), this);
    if (other != nullptr) NetworkListenersRemoveEntry(GetNetworkListeners(), other);
    return 0;
  }
  bool removeSelf = false;
  NetworkListener* other = nullptr;

 private:
  char name_;
  std::string* log_;
};

TEST(NetworkListeners, ListenersThatChangeTheListAreNeitherSkippedNorCalledAfterRemoval) {
  online_test::OnlineHeapFixture fixture;
  NetworkListeners* networkListeners = CreateNetworkListeners();
  std::string log;
  SelfRemover a('a', &log), b('b', &log), c('c', &log), d('d', &log);
  a.removeSelf = true;  // removes itself
  b.other = &c;         // removes a later one: c is not called
  for (SelfRemover* l : {&a, &b, &c, &d}) ASSERT_EQ(NetworkListenersAddEntry(networkListeners, l), 1u);
  EXPECT_EQ(NetworkListenersAddEntry(networkListeners, &a), 0u);  // already present
  // The first listener leaves the list during its own call, yet the one after it is still told,
  // and c is gone before its turn. On the second round b asks again for c to be removed, and the
  // absent entry must do no harm.
  NotifySessionStarted(networkListeners);
  EXPECT_EQ(log, "abd");
  log.clear();
  NotifySessionStarted(networkListeners);
  EXPECT_EQ(log, "bd");
  DestroyNetworkListeners();
}

}  // namespace

namespace {

TEST_F(NetworkSessionTest, AgreedDelayBecomesFramesAtTheGameRate) {
  struct Case {
    uint16_t agreed;
    uint32_t frameRate;
    uint16_t delay;
    uint16_t period;
  };
  // At rate 60 the rows from 4 to 17 fit 1.6 times the agreed delay, rounded down: 6 gives 9.6, so
  // 9, and 17 gives 27.2, so 27. The ends are held at 6 and 34, as 0 and 40 show, while at rate 10
  // an agreed 0 gives 5. The period is a third of the delay, rounded down, so 8 gives 2.
  for (const Case& c : {Case{0, 60, 6, 2}, Case{4, 60, 6, 2}, Case{5, 60, 8, 2}, Case{6, 60, 9, 3},
                        Case{0, 10, 5, 1}, Case{10, 60, 16, 5}, Case{17, 60, 27, 9}, Case{40, 60, 34, 11}}) {
    // Each case needs the state and the agreed delay set anew, because SessionSetupWait moves the
    // session on to 3 and overwrites inputDelay with its result.
    platform->status.sessionState = 2;
    lockstep->lockstepState = kLockstepAgreed;
    lockstep->inputDelay = c.agreed;
    netSession->frameRate = c.frameRate;
    SessionSetupWait(netSession);
    EXPECT_EQ(platform->status.sessionState, 3u);
    EXPECT_EQ(lockstep->inputDelay, c.delay) << c.agreed << " at " << c.frameRate;
    EXPECT_EQ(netSession->sendPeriod, c.period);
    EXPECT_EQ(lockstep->sendPeriod, c.period);
    EXPECT_EQ(lockstep->peerTimeLimit, netSession->setupTimeLimitMs);
  }
}

TEST_F(NetworkSessionTest, LeaveWaitFinishesOnlyOnceTheTransportStopped) {
  SetOnlineAllocTag(1);
  // The block is made by hand on the online heap, because SessionLeaveWait frees it. A transport
  // that has not stopped may still use the block, so freeing it early would leave the transport
  // with dead memory.
  netSession->transportBlock = static_cast<uint8_t*>(OnlineAllocFlags(64, 4));
  SetOnlineAllocTag(0);
  platform->status.sessionState = 14;
  lockstep->lockstepState = kLockstepAnnouncing;
  SessionLeaveWait(netSession);
  EXPECT_EQ(platform->status.sessionState, 14u);
  EXPECT_NE(netSession->transportBlock, nullptr);
  lockstep->lockstepState = kLockstepStopped;
  SessionLeaveWait(netSession);
  EXPECT_EQ(platform->status.sessionState, 15u);
  EXPECT_EQ(netSession->transportBlock, nullptr);
}

TEST_F(NetworkSessionTest, ASuspensionSkipsOneTransportUpdate) {
  Entry(1, 0, 0);
  ASSERT_EQ(NetSessionPhaseA(netSession), 0u);
  Frames(1);
  ASSERT_EQ(platform->status.sessionState, 2u);
  const uint16_t counter = lockstep->frameCounter;
  // The suspension lasts one frame: the update skips the transport once and leaves suspendOnce at
  // 0, so the caller does not have to lift it.
  NetSessionSetValueB(netSession, 1);
  Frames(1);
  EXPECT_EQ(lockstep->frameCounter, counter);  // skipped
  EXPECT_EQ(netSession->suspendOnce, 0u);
  EXPECT_EQ(lockstep->suspended, 0u);
  Frames(1);
  // The cast matters because the sum is an int: a counter of 65535 plus 1 must compare as 0.
  EXPECT_EQ(lockstep->frameCounter, uint16_t(counter + 1));
}

}  // namespace
