// What peers send the online library: a run of records, each delivered to a
// library that hosts a session of four peer indexes (the session peer
// manager's MessageBuffers of every kind, the notification manager's peer
// message types, the session peer manager's own message types) or one frame
// of the library. The library is started and stopped for every input, and
// its heap must be empty afterwards.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/blob.h"
#include "fuzz/fuzz_online_heap.h"
#include "online/managers/user_manager.h"
#include "online/message_buffer.h"
#include "online/root/framework_heap.h"
#include "online/root/online_alloc.h"
#include "online/root/online_root.h"
#include "online/service/notification_manager.h"
#include "online/session/membership_manager.h"
#include "online/session/session_peer_manager.h"
#include "online/values/session_descriptor.h"
#include "runtime/xapi/xconfig.h"

namespace {

FrameworkHeap* Heap() {
  static FrameworkHeap heap;
  static std::vector<uint8_t> region(16u << 20);
  static const bool ready = [] {
    FuzzEnsureHeaps();
    HeapCreate(&heap, region.data(), uint32_t(region.size()));
    zorn::xapi::SetUserName(0, "Fuzz");
    zorn::xapi::SetUserXuid(0, 0x0009000000000F22ull);
    return RegisterOnlineHeap(0, &heap) != 0;
  }();
  if (!ready) __builtin_trap();
  return &heap;
}

// Starts the library and hosts a session; null when it did not become
// active.
SessionPeerManager* Host(OnlineRoot** root) {
  *root = FrameworkStartup();
  if (*root == nullptr) return nullptr;
  (*root)->ApiSetActiveUserIndex(0);
  UserManager* users = GetUserManager();
  users->gateWord = 1;
  SessionPeerManager* sessionPeers = CreateSessionPeerManager(4, 4096, 30.0f);
  if (sessionPeers == nullptr) return nullptr;
  PeerAddress address;
  StoreBE32(address.block + 4, 0x7F000009u);
  StoreBE16(address.block + 8, 1000);
  address.port = 40000;
  MembershipSetLocalAddress(GetMembershipManager(), &address);
  SessionDescriptor session;
  PeerAddressCopy(&session.address.address, &address);
  session.poolASlots = 4;
  session.allowedStateBits = 7;
  if (!SessionInfoReplace(users, &session)) return nullptr;
  PeerAddressValue target;
  PeerAddressCopy(&target.address, &address);
  SessionJoinParams params;
  params.targetAddress = &target;
  params.session = &session;
  if (!SessionPeersBeginJoin(sessionPeers, &params, nullptr, 0)) return nullptr;
  for (int i = 0; i < 10 && sessionPeers->state != kSessionActive; ++i) OnlineServicesUpdate(*root);
  users->sessionState = 1;
  users->sessionValid = 1;
  return sessionPeers->state == kSessionActive ? sessionPeers : nullptr;
}

struct Reader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  bool Take(size_t n, const uint8_t** out) {
    if (size - at < n) return false;
    *out = data + at;
    at += n;
    return true;
  }
  bool Block(std::vector<uint8_t>* out) {
    const uint8_t* p = nullptr;
    if (!Take(2, &p)) return false;
    const uint16_t n = LoadBE16(p);
    if (!Take(n, &p)) return false;
    out->assign(p, p + n);
    return true;
  }
};

void Run(const uint8_t* data, size_t size) {
  OnlineRoot* root = nullptr;
  SessionPeerManager* sessionPeers = Host(&root);
  Reader in{data, size};
  for (int records = 0; sessionPeers != nullptr && records < 64; ++records) {
    const uint8_t* head = nullptr;
    std::vector<uint8_t> first, second;
    if (!in.Take(3, &head) || !in.Block(&first) || !in.Block(&second)) break;
    const uint8_t route = head[0] % 4;
    const uint32_t sender = head[1] == 0xFF ? 0xFFFFFFFFu : head[1];
    // Exactly the bytes given: a read past either block shows.
    const uint8_t* firstData = first.empty() ? nullptr : first.data();
    switch (route) {
      case 0: {
        MessageBuffer message;
        message.classByte = head[2];
        MessageBufferSetFirst(&message, first.data(), uint32_t(first.size()));
        MessageBufferSetSecond(&message, second.data(), uint32_t(second.size()));
        sessionPeers->OnPeerMessage(sender, &message);
        break;
      }
      case 1:
        DispatchPeerMessage(GetNotificationManager(), sender, head[2], firstData, uint32_t(first.size()));
        break;
      case 2:
        OnSessionListenerMessage(sessionPeers, sender, head[2] % 4, firstData, uint32_t(first.size()));
        break;
      default:
        OnlineServicesUpdate(root);
        break;
    }
    // A message may end the session; the manager lives until shutdown.
    sessionPeers = GetSessionPeerManager();
  }
  if (root != nullptr) {
    for (int i = 0; i < 3; ++i) OnlineServicesUpdate(root);
  }
  DestroySessionPeerManager();
  FrameworkShutdown();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return RunLeavingHeapEmpty(Heap(), data, size, 20000, Run);
}
