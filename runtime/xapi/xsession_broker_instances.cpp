// The consoles the session broker vouches for: its list of consoles asked
// for over the broker's line and taken into the seal, each console by its
// identity and address block (never by its IPv4 address, which consoles
// behind one router share).
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "runtime/broker/broker_protocol.h"
#include "runtime/xapi/detail/broker_instances.h"
#include "runtime/xapi/xsecure.h"
#include "runtime/xapi/xsession_broker.h"

namespace zorn::xapi {
namespace {

using broker::Bytes;

// When the broker's list of consoles was asked for (the list itself is the
// seal's: runtime/xapi/xsecure.h).
struct InstanceCache {
  std::mutex mutex;
  std::condition_variable answered;  // a list arrived (or the ask failed)
  bool asking = false;
  std::chrono::steady_clock::time_point lastAsked{};
};

InstanceCache& Instances() {
  static InstanceCache cache;
  return cache;
}

// The broker's list of consoles {u32 n, n of {ip, address block, player,
// identity, u32 m, m shared session ids}} into the seal: each console by
// its identity and block (never by its IPv4 address, which consoles behind
// one router share), with the sessions the broker vouches for it in.
void TakeInstances(DWORD status, const Bytes& reply) {
  InstanceCache& c = Instances();
  std::lock_guard lock(c.mutex);
  c.asking = false;
  c.answered.notify_all();
  broker::BrokerReader r(reply);
  uint32_t n = 0;
  constexpr size_t kLeastEntry = 4 + 36 + 8 + 32 + 4;
  if (status != 0 || !r.U32(&n) || n > r.Left() / kLeastEntry) return;
  zorn::xapi::BeginVouching();
  for (uint32_t i = 0; i < n; ++i) {
    uint32_t at = 0, shared = 0;
    uint64_t player = 0;
    std::array<uint8_t, 36> address{};
    uint8_t identity[zorn::xapi::kSealIdentityBytes];
    if (!r.U32(&at) || !r.Raw(address.data(), address.size()) || !r.U64(&player) ||
        !r.Raw(identity, sizeof identity) || !r.U32(&shared) || shared > r.Left() / 9)
      return;
    std::vector<zorn::xapi::VouchedSession> sessions(shared);
    for (zorn::xapi::VouchedSession& v : sessions) {
      uint8_t member = 0;
      r.Raw(v.id.data(), v.id.size());
      r.U8(&member);
      v.member = member != 0;
    }
    zorn::xapi::VouchPeer(identity, address.data(), sessions);
  }
}

// Asks the broker for its list of consoles unless an ask is out or was sent
// within `every`; with `wait`, waits up to kBrokerInstancesWaitMs for the
// answer of the ask it sent. Under the cache's lock.
void AskInstances(std::unique_lock<std::mutex>* lock, std::chrono::milliseconds every, bool wait) {
  InstanceCache& cache = Instances();
  const auto now = std::chrono::steady_clock::now();
  if (cache.asking || now - cache.lastAsked < every) return;
  cache.asking = true;
  cache.lastAsked = now;
  lock->unlock();
  const bool sent = zorn::xapi::BrokerPost(broker::kOpInstances, {}, TakeInstances);
  lock->lock();
  if (!sent) {
    cache.asking = false;
    return;
  }
  if (wait)
    cache.answered.wait_for(*lock, std::chrono::milliseconds(kBrokerInstancesWaitMs),
                            [&] { return !cache.asking; });
}

}  // namespace

void RefreshVouchedPeers() {
  std::unique_lock lock(Instances().mutex);
  AskInstances(&lock, std::chrono::milliseconds(kBrokerInstancesRefreshMs), true);
}

bool LookUpListedConsole(const std::function<bool()>& find) {
  InstanceCache& cache = Instances();
  std::unique_lock lock(cache.mutex);
  const bool known = find();
  AskInstances(&lock, std::chrono::milliseconds(known ? kBrokerInstancesRenewMs : kBrokerInstancesRefreshMs),
               !known);
  return find();
}

void ResetVouchedPeersAsk() {
  std::lock_guard lock(Instances().mutex);
  Instances().asking = false;
  Instances().lastAsked = {};
}

bool BrokerBlockAddress(const uint8_t block[36], uint32_t* handle) {
  return LookUpListedConsole([&] { return zorn::xapi::PeerHandleOf(block, handle); });
}

}  // namespace zorn::xapi
