// Library instances for the session suites: each has its own singletons (an
// OnlineInstance), its own console user and its own loopback address; a
// test enters one before it calls into the library. Recording listeners
// watch what reaches the game.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/blob.h"
#include "online/managers/event_dispatcher.h"
#include "online/managers/user_manager.h"
#include "online/root/online_instance.h"
#include "online/root/online_root.h"
#include "online/service/notification_manager.h"
#include "online/session/membership_manager.h"
#include "online/session/session_peer_manager.h"
#include "online/tests/online_test_support.h"
#include "online/values/session_descriptor.h"
#include "runtime/xapi/xconfig.h"

namespace online_test {

struct GameMessage {
  uint32_t sender;
  uint32_t type;
  std::vector<uint8_t> data;
};

// A game listener (list C) that records what reaches the game.
class RecordingListener : public OnlineEventListener {
 public:
  uint32_t OnPeerReady(uint32_t peer) override {
    ready.push_back(peer);
    return 0;
  }
  uint32_t OnJoinRequestEvent(const uint8_t* data, uint32_t count, uint32_t* verdict, uint32_t*) override {
    joinData.emplace_back(data, data + count);
    if (refuseJoins) *verdict = 0;
    return 0;
  }
  uint32_t OnPeerLeftEvent(uint32_t peer, uint32_t code) override {
    left.push_back({peer, code});
    return 0;
  }
  uint32_t OnGameMessage(uint32_t sender, uint32_t type, const uint8_t* data, uint32_t length) override {
    messages.push_back({sender, type, std::vector<uint8_t>(data, data + length)});
    return 0;
  }
  uint32_t OnStartStop(uint32_t flag) override {
    startStop.push_back(flag);
    return 0;
  }
  uint32_t OnNoPeers() override {
    ++noPeers;
    return 0;
  }
  uint32_t OnResultEvent(uint32_t code) override {
    results.push_back(code);
    return 0;
  }
  uint32_t OnModeEvent(uint32_t code, uint32_t subCode) override {
    modes.push_back({code, subCode});
    return 0;
  }
  uint32_t OnPeerRemoved(uint32_t peer, uint32_t code) override {
    removed.push_back({peer, code});
    return 0;
  }

  std::vector<uint32_t> ready;
  std::vector<std::vector<uint8_t>> joinData;
  std::vector<std::pair<uint32_t, uint32_t>> left;
  std::vector<GameMessage> messages;
  std::vector<uint32_t> startStop;
  std::vector<uint32_t> results;
  std::vector<std::pair<uint32_t, uint32_t>> modes;
  std::vector<std::pair<uint32_t, uint32_t>> removed;
  uint32_t noPeers = 0;
  bool refuseJoins = false;
};

// A message listener (list A) that records peer errors.
class ErrorListener : public PeerMessageListener {
 public:
  uint32_t OnPeerError(uint32_t peer, uint32_t code) override {
    errors.push_back({peer, code});
    return 0;
  }
  std::vector<std::pair<uint32_t, uint32_t>> errors;
};

// A data listener of the game.
class RecordingDataListener : public DataListener {
 public:
  uint32_t OnPeerData(uint32_t a, const Id64* senderId, uint32_t b, const uint8_t* block,
                      uint32_t length) override {
    calls.push_back({a, senderId->value, b, std::vector<uint8_t>(block, block + length), block == nullptr});
    return 1;
  }
  struct Call {
    uint32_t a;
    uint64_t senderId;
    uint32_t b;
    std::vector<uint8_t> block;
    bool nullBlock;
  };
  std::vector<Call> calls;
};

class LibraryInstance {
 public:
  LibraryInstance(const char* name, uint64_t xuid, uint8_t lastIpByte) : name_(name), xuid_(xuid) {
    StoreBE32(address.block + 4, 0x7F000000u | lastIpByte);
    StoreBE16(address.block + 8, 1000);
    address.port = 40000;
  }

  void Enter() {
    instance.Enter();
    zorn::xapi::SetUserName(0, name_.c_str());
    zorn::xapi::SetUserXuid(0, xuid_);
  }

  // Starts the library: the user's index 0, the gate open, the game's and
  // the error listeners registered.
  OnlineRoot* Start() {
    Enter();
    root = FrameworkStartup();
    if (root == nullptr) return nullptr;
    root->ApiSetActiveUserIndex(0);
    GetUserManager()->gateWord = 1;
    root->ApiAddEventListener(&game);
    AddEventListenerA(GetOnlineEventDispatcher(), &errors);
    AddDataListener(GetNotificationManager(), &data);
    return root;
  }

  // The session peer manager for `peers` indexes, found at this instance's
  // loopback address.
  SessionPeerManager* CreateSession(uint32_t peers = 4, uint32_t slotBytes = 4096) {
    Enter();
    SessionPeerManager* sessionPeers = CreateSessionPeerManager(peers, slotBytes, 30.0f);
    if (sessionPeers != nullptr) MembershipSetLocalAddress(GetMembershipManager(), &address);
    return sessionPeers;
  }

  // Joins the session of `host` (its address and descriptor).
  uint32_t Join(const PeerAddress& host, const SessionDescriptor* session,
                const std::vector<uint8_t>& joinData) {
    Enter();
    PeerAddressValue target;
    PeerAddressCopy(&target.address, &host);
    SessionJoinParams params;
    params.targetAddress = &target;
    params.session = session;
    params.joinWord = 0;
    return SessionPeersBeginJoin(GetSessionPeerManager(), &params,
                                 joinData.empty() ? nullptr : joinData.data(), uint32_t(joinData.size()));
  }

  void Frame() {
    Enter();
    if (root != nullptr) OnlineServicesUpdate(root);
  }

  void Stop() {
    Enter();
    if (root != nullptr) {
      DestroySessionPeerManager();
      FrameworkShutdown();
      root = nullptr;
    }
  }

  uint32_t State() {
    Enter();
    SessionPeerManager* sessionPeers = GetSessionPeerManager();
    return sessionPeers != nullptr ? sessionPeers->state : 0xFFFFFFFFu;
  }

  OnlineInstance instance;
  PeerAddress address;
  OnlineRoot* root = nullptr;
  RecordingListener game;
  ErrorListener errors;
  RecordingDataListener data;

 private:
  std::string name_;
  uint64_t xuid_;
};

// A session descriptor of a host: its address, an id and key, pools.
inline void DescribeHostSession(SessionDescriptor* d, const PeerAddress& host, uint32_t poolA) {
  PeerAddressCopy(&d->address.address, &host);
  for (uint32_t i = 0; i < kSessionIdBytes; ++i) d->sessionId.bytes[i] = uint8_t(0x10 + i);
  for (uint32_t i = 0; i < kSessionKeyBytes; ++i) d->sessionKey.bytes[i] = uint8_t(0xA0 + i);
  d->poolASlots = poolA;
  d->poolBSlots = 0;
  d->allowedStateBits = 7;
}

// The two consoles' users of the two-console suites.
inline constexpr uint64_t kAliceXuid = 0x0009000000000A11ull;
inline constexpr uint64_t kBobXuid = 0x0009000000000B0Bull;

// Both consoles stepped a frame, `frames` times.
inline void StepBoth(LibraryInstance& a, LibraryInstance& b, int frames) {
  for (int i = 0; i < frames; ++i) {
    a.Frame();
    b.Frame();
  }
}

// The host takes the session as its user's (`users`) and joins it itself,
// stepping its frames until the session is active.
inline void JoinOwnSession(LibraryInstance& host, UserManager* users, SessionDescriptor* session) {
  ASSERT_EQ(SessionInfoReplace(users, session), 1u);
  ASSERT_EQ(host.Join(host.address, session, {}), 1u);
  for (int i = 0; i < 10 && host.State() != kSessionActive; ++i) host.Frame();
  ASSERT_EQ(host.State(), kSessionActive);
}

// The host starts, makes its session peer manager, takes the described
// session (`poolA` public and `poolB` private slots) as its user's and
// joins it itself until it is active.
inline void HostSession(LibraryInstance& host, SessionDescriptor* session, uint32_t poolA,
                        uint32_t poolB = 0) {
  ASSERT_NE(host.Start(), nullptr);
  ASSERT_NE(host.CreateSession(), nullptr);
  DescribeHostSession(session, host.address, poolA);
  session->poolBSlots = poolB;
  ASSERT_NO_FATAL_FAILURE(JoinOwnSession(host, GetUserManager(), session));
}

// The guest starts and joins the host's session with a copy of the host
// user's session (asking for a private slot when `preferPoolB`) and the
// join data; both consoles are stepped until the guest is active, then two
// frames more. The host is entered after.
inline void JoinHostedSession(LibraryInstance& host, LibraryInstance& guest,
                              const std::vector<uint8_t>& joinData, bool preferPoolB = false) {
  ASSERT_NE(guest.Start(), nullptr);
  ASSERT_NE(guest.CreateSession(), nullptr);
  host.Enter();
  SessionDescriptor copy;
  SessionDescriptorAssign(&copy, &GetUserManager()->sessionInfo);
  if (preferPoolB) copy.preferPoolB = 1;
  ASSERT_EQ(guest.Join(host.address, &copy, joinData), 1u);
  for (int i = 0; i < 12 && guest.State() != kSessionActive; ++i) StepBoth(host, guest, 1);
  ASSERT_EQ(guest.State(), kSessionActive);
  StepBoth(host, guest, 2);
  host.Enter();
}

// Two consoles, Alice's (A) and Bob's (B), each a library instance of its
// own, and the session A hosts; both are stopped when the test ends (a
// suite ends what it runs on them first).
class TwoConsoleSuite : public ::testing::Test {
 protected:
  TwoConsoleSuite() : a_("Alice", kAliceXuid, 2), b_("Bob", kBobXuid, 3) {}
  ~TwoConsoleSuite() override {
    b_.Stop();
    a_.Stop();
    OnlineInstance::Default().Enter();
  }

  void Frames(int n) { StepBoth(a_, b_, n); }

  // A hosts a session of four slots, B joins it; A is entered after.
  void HostFourAndJoinB() {
    ASSERT_NO_FATAL_FAILURE(HostSession(a_, &hostSession_, 4));
    ASSERT_NO_FATAL_FAILURE(JoinHostedSession(a_, b_, {0xB0}));
  }

  OnlineHeapFixture fixture_{8u << 20};
  LibraryInstance a_;
  LibraryInstance b_;
  SessionDescriptor hostSession_;
};

}  // namespace online_test
