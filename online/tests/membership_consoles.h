// Consoles for the membership suites: each is a library instance of its own
// (its MembershipManager, PeerKeyTable and PeerSlotBroadcaster) on its own loopback address, whose links talk
// over real UDP sockets on a port base of this process. A recording listener keeps, in order, what each
// console's listeners heard. The frame loop steps every console's membership update until a condition holds
// or a wall-clock limit passes; the fake millisecond tick moves on each pass.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "online/root/online_instance.h"
#include "online/session/membership_manager.h"
#include "online/session/membership_update.h"
#include "online/tests/online_test_support.h"
#include "online/transport_bridge.h"
#include "runtime/cvar.h"
#include "runtime/xapi/xnet.h"
#include "runtime/xapi/xsocket.h"
#include "tools/fixtures/peer_process.h"

namespace membership_test {

// The console port every member uses (below the console port span, so it
// lands on the process's port base).
inline constexpr uint16_t kMemberPort = 1000;

// One listener call, as text: "joined 1", "left 2", "refused 3", ...
class MembershipRecorder : public PeerSlotSink {
 public:
  uint32_t OnJoinRequest(uint32_t peer, uint32_t* refuse, uint32_t* reason, const uint8_t* payload,
                         uint32_t* count) override {
    events.push_back("request " + std::to_string(peer));
    requests.emplace_back(payload, payload + *count);
    if (refuseWith != 0) {
      *refuse = 1;
      *reason = refuseWith;
    }
    return 1;
  }
  uint32_t ProvideLocalUserBlock(uint8_t* destination, uint32_t* count, uint32_t capacity) override {
    events.push_back("blob requested");
    const uint32_t n = uint32_t(hostBlob.size()) <= capacity ? uint32_t(hostBlob.size()) : 0;
    for (uint32_t i = 0; i < n; ++i) destination[i] = hostBlob[i];
    *count = n;
    return 1;
  }
  uint32_t StoreHostUserBlock(const uint8_t* data, uint32_t* count) override {
    events.push_back("blob " + std::to_string(*count));
    receivedBlob.assign(data, data + *count);
    return 1;
  }
  uint32_t OnPeerSlotReady(uint32_t peer) override { return Note("joined", peer); }
  uint32_t OnPeerLeft(uint32_t peer) override { return Note("left", peer); }
  uint32_t OnJoinConnected() override {
    events.push_back("join completed");
    return 1;
  }
  uint32_t OnJoinFailed(uint32_t reason) override { return Note("refused", reason); }
  uint32_t OnSessionClosed() override {
    events.push_back("leave completed");
    return 1;
  }
  uint32_t OnHostSlot(uint32_t peer) override { return Note("host", peer); }
  uint32_t OnPeerMessage(uint32_t sender, MessageBuffer* buffer) override {
    messages.push_back({sender, std::vector<uint8_t>(buffer->first, buffer->first + buffer->firstLength)});
    return 1;
  }
  uint32_t MemberJoinFailed(uint32_t key, uint32_t reason) override {
    events.push_back("join failed " + std::to_string(key) + " (" + std::to_string(reason) + ")");
    return 1;
  }

  uint32_t Count(const std::string& event) const {
    uint32_t n = 0;
    for (const std::string& e : events) n += e == event ? 1 : 0;
    return n;
  }

  std::vector<std::string> events;
  std::vector<std::vector<uint8_t>> requests;
  std::vector<std::pair<uint32_t, std::vector<uint8_t>>> messages;
  std::vector<uint8_t> hostBlob;
  std::vector<uint8_t> receivedBlob;
  uint32_t refuseWith = 0;

 private:
  uint32_t Note(const char* what, uint32_t value) {
    events.push_back(std::string(what) + " " + std::to_string(value));
    return 1;
  }
};

inline PeerAddress MemberAddress(const char* ip) {
  IN_ADDR in{};
  EXPECT_TRUE(ParseInAddr(ip, &in));
  XNADDR block;
  EXPECT_EQ(XNetInAddrToXnAddr(in, &block, nullptr), 0);
  PeerAddress a(block.bytes);
  a.port = kMemberPort;
  return a;
}

class Console {
 public:
  explicit Console(const char* ip) : ip_(ip), address(MemberAddress(ip)) {}
  ~Console() { Destroy(); }

  void Enter() {
    instance.Enter();
    zorn::cvar::SetFlagByName("net_ip", ip_.c_str());
  }
  // The membership managers of this console, the recorder listening.
  void Create() {
    Enter();
    ASSERT_NE(CreateTransportBridge(0), nullptr);
    TransportBridgeAddPeerSlotSink(GetTransportBridge(), &heard);
    created_ = true;
  }
  void Destroy() {
    if (!created_) return;
    Enter();
    DestroyTransportBridge();
    created_ = false;
  }
  void Frame() {
    Enter();
    if (MembershipManager* membership = GetMembershipManager()) {
      Note(membership->state);
      if (throughBridge)
        TransportBridgeUpdate(GetTransportBridge());
      else
        UpdateSession(membership);
      Note(membership->state);
    }
  }
  MembershipManager* Membership() {
    Enter();
    return GetMembershipManager();
  }
  PeerKeyTable* PeerKeys() {
    Enter();
    return GetPeerKeyTable();
  }
  // The parameters of this console's session as host (isHost) or joiner.
  SessionParams Params(bool isHost, const PeerAddress& host, uint32_t slots = 4) const {
    SessionParams p;
    PeerAddressCopy(&p.hostAddress, &host);
    PeerAddressCopy(&p.localAddress, &address);
    p.isHost = isHost ? 1 : 0;
    p.slotCount = slots;
    for (uint32_t i = 0; i < sizeof p.sessionId; ++i) p.sessionId[i] = uint8_t(0x30 + i);
    for (uint32_t i = 0; i < sizeof p.sessionKey; ++i) p.sessionKey[i] = uint8_t(0x60 + i);
    p.memberBlobLength = uint32_t(ip_.size());
    for (uint32_t i = 0; i < p.memberBlobLength; ++i) p.memberBlob[i] = uint8_t(ip_[i]);
    const std::string request = "join from " + ip_;
    p.requestBlobLength = uint32_t(request.size());
    for (uint32_t i = 0; i < p.requestBlobLength; ++i) p.requestBlob[i] = uint8_t(request[i]);
    return p;
  }
  // {key, confirmed, address byte 7} of every record, in table order.
  std::vector<std::vector<uint32_t>> Table() {
    std::vector<std::vector<uint32_t>> rows;
    const PeerKeyTable* peerKeys = PeerKeys();
    for (uint32_t i = 0; peerKeys != nullptr && i < peerKeys->table.count; ++i) {
      const PeerKeyRecord& r = peerKeys->table.data[i];
      rows.push_back({r.key, r.associatedWord, r.address.block[7]});
    }
    std::sort(rows.begin(), rows.end());
    return rows;
  }

  OnlineInstance instance;
  MembershipRecorder heard;
  std::vector<uint32_t> states;  // every exchange state between two updates
  bool throughBridge = false;    // the frame is the bridge's update, as in the game

 private:
  void Note(uint32_t state) {
    if (states.empty() || states.back() != state) states.push_back(state);
  }
  std::string ip_;

 public:
  PeerAddress address;

 private:
  bool created_ = false;
};

// Sets a port base held by this test (suites run side by side, and other
// suites and build trees bind loopback ports too; should none be free, one
// of this process) and puts the process's own instance back at the end.
class ConsoleNetwork {
 public:
  ConsoleNetwork() {
    const int base = held_.held() ? held_.base() : 53000 + (getpid() % 1000) * 8;
    zorn::cvar::SetFlagByName("net_port_base", std::to_string(base).c_str());
  }
  ~ConsoleNetwork() {
    OnlineInstance::Default().Enter();
    zorn::cvar::SetFlagByName("net_ip", "127.0.0.1");
    zorn::cvar::SetFlagByName("net_port_base", "40000");
  }

 private:
  peer_process::HeldPortBase held_ = peer_process::TakeSuitePortBase();
};

// Every console's update, with the fake tick moving by `stepMs` (a frame),
// until `done` holds; false when the wall-clock limit passed first.
template <typename Done>
bool RunUntil(online_test::OnlineHeapFixture& fixture, const std::vector<Console*>& consoles, Done done,
              std::chrono::milliseconds limit = std::chrono::seconds(10), uint32_t stepMs = 16) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    for (Console* c : consoles) c->Frame();
    fixture.Advance(stepMs);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

}  // namespace membership_test
