#include "runtime/xapi/xnet.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "base/blob.h"
#include "runtime/runtime_flags.h"
#include "runtime/xapi/console_identity.h"
#include "runtime/xapi/qos_probe.h"
#include "runtime/xapi/xmisc.h"
#include "runtime/xapi/xsecure.h"
#include "runtime/xapi/xsession_broker.h"
#include "runtime/xapi/xsocket.h"

namespace {

struct NetState {
  std::vector<std::string> log;
  XNetStartupParams lastParams;
  WORD wsaVersion = 0;
  int netDepth = 0;
  int onlineDepth = 0;
  std::vector<XNQOS*> qosBlocks;                   // handed out, not released
  BYTE qosServiceFlags = XNET_XNQOSINFO_COMPLETE;  // no service reached
};

// A listener of this process: the reply data probes of its key id receive.
struct QosListener {
  XNKID keyId;
  bool enabled = false;
  std::vector<BYTE> data;
  DWORD bitsPerSecond = 0;
};

// A host probe's block with what its entries point at.
struct QosHostProbe {
  XNQOS* block = nullptr;
  std::vector<XNKID> keyIds;
  std::vector<std::vector<BYTE>> replies;  // one per entry, kept until the release
  bool settled = false;
};

struct QosState {
  std::vector<QosListener> listeners;
  std::vector<QosHostProbe> probes;
  std::vector<XNQOS*> serviceLookups;  // service lookups waiting for the broker
  bool pending = false;
};
QosState gQos;  // under gNetMutex

// The stand-in's measured round trip on loopback (ms) and its rates.
constexpr WORD kQosLoopbackRttMs = 1;
constexpr DWORD kQosLoopbackBitsPerSec = 10000000;

bool SameKeyId(const XNKID& a, const XNKID& b) { return std::memcmp(a.ab, b.ab, sizeof(a.ab)) == 0; }

QosListener* FindQosListener(const XNKID& keyId) {
  for (QosListener& l : gQos.listeners)
    if (SameKeyId(l.keyId, keyId)) return &l;
  return nullptr;
}

// A block of n entries (n >= 1), zeroed.
XNQOS* NewQosBlock(DWORD n) {
  const size_t bytes = sizeof(XNQOS) + (n > 1 ? (n - 1) * sizeof(XNQOSINFO) : 0);
  void* raw = ::operator new(bytes);
  std::memset(raw, 0, bytes);
  return static_cast<XNQOS*>(raw);
}

void FreeQosBlock(XNQOS* block) { ::operator delete(block); }

// Answers every entry of a host probe from the listeners as they are now.
void SettleHostProbe(QosHostProbe* probe) {
  XNQOS* block = probe->block;
  probe->replies.assign(block->cxnqos, {});
  for (DWORD i = 0; i < block->cxnqos; ++i) {
    XNQOSINFO& info = block->axnqosinfo[i];
    const QosListener* host = FindQosListener(probe->keyIds[i]);
    if (host == nullptr || !host->enabled) {
      info.bFlags = XNET_XNQOSINFO_COMPLETE;
      continue;
    }
    probe->replies[i] = host->data;
    info.bFlags = XNET_XNQOSINFO_COMPLETE | XNET_XNQOSINFO_TARGET_CONTACTED | XNET_XNQOSINFO_DATA_RECEIVED;
    info.cbData = WORD(probe->replies[i].size());
    info.pbData = probe->replies[i].empty() ? nullptr : probe->replies[i].data();
    info.cProbesXmit = info.cProbesRecv = 1;
    info.wRttMinInMsecs = info.wRttMedInMsecs = kQosLoopbackRttMs;
    info.dwUpBitsPerSec = info.dwDnBitsPerSec = kQosLoopbackBitsPerSec;
  }
  block->cxnqosPending = 0;
  probe->settled = true;
}

std::mutex gNetMutex;
NetState gNet;

// Records the call and answers the injected error (0 when none).
DWORD Call(const char* name) {
  DWORD error = zorn::xapi::TakeInjectedError(name);
  std::lock_guard lock(gNetMutex);
  gNet.log.emplace_back(name);
  return error;
}

// The broker's QoS lookup (its wire format's number): the service lookup's.
constexpr uint16_t kBrokerOpQosLookup = 11;

// Fills a lookup's entries from the probes' outcomes, one per entry; a block
// released meanwhile is left alone.
void SettleFromProbes(XNQOS* block, const std::vector<zorn::xapi::QosProbeOutcome>& outcomes) {
  std::lock_guard lock(gNetMutex);
  auto it = std::find_if(gQos.probes.begin(), gQos.probes.end(),
                         [block](const QosHostProbe& p) { return p.block == block; });
  if (it == gQos.probes.end()) return;
  QosHostProbe& probe = *it;
  probe.replies.assign(block->cxnqos, {});
  // Each entry's fields first, then its flags (release): the game thread
  // reads an entry once its flags say it is complete.
  for (DWORD i = 0; i < block->cxnqos; ++i) {
    XNQOSINFO& info = block->axnqosinfo[i];
    BYTE flags = XNET_XNQOSINFO_COMPLETE;
    if (i < outcomes.size() && outcomes[i].answered) {
      const zorn::xapi::QosProbeOutcome& o = outcomes[i];
      flags |= XNET_XNQOSINFO_TARGET_CONTACTED;
      info.cProbesXmit = info.cProbesRecv = 1;
      info.wRttMinInMsecs = info.wRttMedInMsecs = WORD(std::min<uint32_t>(o.roundTripMs, 0xFFFF));
      info.dwUpBitsPerSec = info.dwDnBitsPerSec = kQosLoopbackBitsPerSec;
      if (!o.data.empty()) {
        probe.replies[i] = o.data;
        flags |= XNET_XNQOSINFO_DATA_RECEIVED;
        info.cbData = WORD(probe.replies[i].size());
        info.pbData = probe.replies[i].data();
      }
    }
    __atomic_store_n(&info.bFlags, flags, __ATOMIC_RELEASE);
  }
  __atomic_store_n(&block->cxnqosPending, DWORD(0), __ATOMIC_RELEASE);
  probe.settled = true;
}

// Ends a service lookup from the broker's answer: any answer means the
// service was reached; a block released meanwhile is left alone.
void SettleServiceLookup(XNQOS* block, bool reached, std::chrono::steady_clock::time_point sent) {
  std::lock_guard lock(gNetMutex);
  const auto it = std::find(gQos.serviceLookups.begin(), gQos.serviceLookups.end(), block);
  if (it == gQos.serviceLookups.end()) return;
  gQos.serviceLookups.erase(it);
  XNQOSINFO& info = block->axnqosinfo[0];
  BYTE flags = XNET_XNQOSINFO_COMPLETE;
  if (reached) {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent);
    info.cProbesXmit = info.cProbesRecv = 1;
    info.wRttMinInMsecs = info.wRttMedInMsecs = WORD(std::clamp<int64_t>(ms.count(), 1, 0xFFFF));
    info.dwUpBitsPerSec = info.dwDnBitsPerSec = kQosLoopbackBitsPerSec;
    flags |= XNET_XNQOSINFO_TARGET_CONTACTED;
  }
  __atomic_store_n(&info.bFlags, flags, __ATOMIC_RELEASE);
  __atomic_store_n(&block->cxnqosPending, DWORD(0), __ATOMIC_RELEASE);
}

}  // namespace

int XNetStartup(const XNetStartupParams* params) {
  DWORD error = Call("XNetStartup");
  if (error != 0) return int(error);
  std::lock_guard lock(gNetMutex);
  gNet.lastParams = params != nullptr ? *params : XNetStartupParams{};
  ++gNet.netDepth;
  return 0;
}

int XNetCleanup() {
  DWORD error = Call("XNetCleanup");
  if (error != 0) return int(error);
  std::lock_guard lock(gNetMutex);
  if (gNet.netDepth > 0) --gNet.netDepth;
  return 0;
}

int WSAStartup(WORD version, WSADATA* data) {
  DWORD error = Call("WSAStartup");
  if (error != 0) return int(error);
  std::lock_guard lock(gNetMutex);
  gNet.wsaVersion = version;
  if (data != nullptr) {
    data->wVersion = version;
    data->wHighVersion = 0x0202;
  }
  return 0;
}

int WSACleanup() { return int(Call("WSACleanup")); }

DWORD XOnlineStartup() {
  DWORD error = Call("XOnlineStartup");
  if (error != 0) return error;
  std::lock_guard lock(gNetMutex);
  ++gNet.onlineDepth;
  return 0;
}

DWORD XOnlineCleanup() {
  DWORD error = Call("XOnlineCleanup");
  if (error != 0) return error;
  std::lock_guard lock(gNetMutex);
  if (gNet.onlineDepth > 0) --gNet.onlineDepth;
  return 0;
}

int XNetInAddrToString(IN_ADDR address, char* text, int size) {
  if (text == nullptr || size <= 0) return 1;
  const uint32_t a = address.s_addr;
  char local[16];
  const int n = std::snprintf(local, sizeof local, "%u.%u.%u.%u", (a >> 24) & 0xFF, (a >> 16) & 0xFF,
                              (a >> 8) & 0xFF, a & 0xFF);
  if (n < 0 || n >= size) {
    text[0] = 0;
    return 1;
  }
  for (int i = 0; i <= n; ++i) text[i] = local[i];
  return 0;
}

namespace zorn::xapi {

// A copy of one field of the network state, read under its lock.
template <typename T>
T ReadNetState(const T& field) {
  std::lock_guard lock(gNetMutex);
  return field;
}

std::vector<std::string> NetworkCallLog() { return ReadNetState(gNet.log); }

void ClearNetworkCallLog() {
  std::lock_guard lock(gNetMutex);
  gNet.log.clear();
}

XNetStartupParams LastXNetStartupParams() { return ReadNetState(gNet.lastParams); }

WORD LastWsaStartupVersion() { return ReadNetState(gNet.wsaVersion); }

int NetStartupDepth() { return ReadNetState(gNet.netDepth); }

int OnlineStartupDepth() { return ReadNetState(gNet.onlineDepth); }

}  // namespace zorn::xapi

namespace {

std::atomic<bool> gLinkUp{true};
std::atomic<int> gLinkQueries{0};
std::atomic<DWORD> gTitleAddressFlags{kXnAddrKnown};

}  // namespace

DWORD XNetGetEthernetLinkStatus() {
  gLinkQueries.fetch_add(1);
  if (!gLinkUp.load()) return 0;
  return XNET_ETHERNET_LINK_ACTIVE | XNET_ETHERNET_LINK_10MBPS | XNET_ETHERNET_LINK_FULL_DUPLEX;
}

namespace zorn::xapi {

void SetEthernetLinkUp(bool up) { gLinkUp.store(up); }
int EthernetLinkQueries() { return gLinkQueries.load(); }
void ResetNetForTests() {
  gLinkUp.store(true);
  gLinkQueries.store(0);
  gTitleAddressFlags.store(kXnAddrKnown);
  std::lock_guard lock(gNetMutex);
  for (XNQOS* block : gNet.qosBlocks) delete block;
  gNet.qosBlocks.clear();
  gQos.serviceLookups.clear();
  gNet.qosServiceFlags = XNET_XNQOSINFO_COMPLETE;
  // No stack is started: a test that left one running does not hand it on.
  gNet.netDepth = 0;
  gNet.onlineDepth = 0;
}

void SetTitleAddressFlagsForTests(DWORD flags) { gTitleAddressFlags.store(flags); }

}  // namespace zorn::xapi

namespace {

void FillXnAddr(uint32_t ip, XNADDR* out) {
  *out = XNADDR{};
  out->bytes[4] = BYTE(ip >> 24);
  out->bytes[5] = BYTE(ip >> 16);
  out->bytes[6] = BYTE(ip >> 8);
  out->bytes[7] = BYTE(ip);
  out->bytes[8] = BYTE(1000 >> 8);
  out->bytes[9] = BYTE(1000 & 0xFF);
}

}  // namespace

namespace zorn::xapi {

void MakeConsoleXnAddr(uint32_t ip, XNADDR* out) { FillXnAddr(ip, out); }

bool ConsoleAddress(IN_ADDR* address, bool connect) {
  if (GivenNetIp(address)) return true;
  if (BrokerConfigured()) return BrokerSeenAddress(&address->s_addr, connect);
  address->s_addr = 0x7F000001u;
  return true;
}

}  // namespace zorn::xapi

DWORD XNetGetTitleXnAddr(XNADDR* address) {
  const DWORD flags = gTitleAddressFlags.load();
  if (address == nullptr || flags == kXnAddrPending) return flags;
  // Without an address of its own the console is known by where the broker
  // reaches it: still being acquired until the broker says.
  IN_ADDR ip;
  if (!zorn::xapi::ConsoleAddress(&ip, true)) return kXnAddrPending;
  if (zorn::xapi::BrokerConfigured()) {
    // The block the broker lists this console by (its hello's).
    zorn::xapi::MakeServiceBlock(zorn::xapi::ConsoleBindAddress(), ip.s_addr,
                                 uint16_t(FLAGS_net_port_base_storage_()),
                                 zorn::xapi::ConsoleIdentity().publicKey.data(), address->bytes);
    return flags;
  }
  FillXnAddr(ip.s_addr, address);
  return flags;
}

int XNetXnAddrToInAddr(const XNADDR* address, const XNKID*, IN_ADDR* out) {
  if (address == nullptr || out == nullptr) return 1;
  if (zorn::xapi::BrokerConfigured()) {
    // A console the broker lists: the handle its datagrams show (consoles
    // that share an address are told apart by their identities); this
    // console's own block: where it is reached.
    const BYTE* b = address->bytes;
    if (!zorn::xapi::IsServiceBlock(b) || LoadBE32(b + zorn::xapi::kBlockOnlineAt) == 0) return 1;
    const auto own = zorn::xapi::SealFingerprint(zorn::xapi::ConsoleIdentity().publicKey.data());
    if (std::memcmp(b + zorn::xapi::kBlockFingerprintAt, own.data(), own.size()) == 0) {
      out->s_addr = LoadBE32(b + zorn::xapi::kBlockOnlineAt);
      return 0;
    }
    return zorn::xapi::BrokerBlockAddress(b, &out->s_addr) ? 0 : 1;
  }
  // Only a block this platform makes translates: the IPv4 address at 4..7,
  // the console port at 8..9, every other byte zero.
  const BYTE* b = address->bytes;
  const bool made = std::all_of(b, b + 4, [](BYTE x) { return x == 0; }) && b[8] == BYTE(1000 >> 8) &&
                    b[9] == BYTE(1000 & 0xFF) && std::all_of(b + 10, b + 36, [](BYTE x) { return x == 0; });
  if (!made) return 1;
  out->s_addr = (uint32_t(address->bytes[4]) << 24) | (uint32_t(address->bytes[5]) << 16) |
                (uint32_t(address->bytes[6]) << 8) | address->bytes[7];
  return 0;
}

int XNetInAddrToXnAddr(IN_ADDR address, XNADDR* out, XNKID* key) {
  if (out == nullptr) return 1;
  if (zorn::xapi::BrokerConfigured()) {
    // Only consoles the broker lists translate, by their handles; the key
    // id is the current session's.
    XNKID current;
    if (!zorn::xapi::BrokerInstanceAddress(address.s_addr, out->bytes, current.ab)) return 1;
    if (key != nullptr) *key = current;
    return 0;
  }
  FillXnAddr(address.s_addr, out);
  if (key != nullptr) *key = XNKID{};
  return 0;
}

int XNetQosServiceLookup(DWORD, HANDLE, XNQOS** out) {
  if (out == nullptr) return int(ERROR_INVALID_PARAMETER);
  *out = nullptr;
  if (DWORD error = Call("XNetQosServiceLookup")) return int(error);
  XNQOS* block = NewQosBlock(1);
  block->cxnqos = 1;
  if (zorn::xapi::BrokerConfigured()) {
    // The broker stands in for the service: the service is reached when the
    // broker answers (an empty QoS lookup), and not when it cannot be.
    block->cxnqosPending = 1;
    {
      std::lock_guard lock(gNetMutex);
      gNet.qosBlocks.push_back(block);
      gQos.serviceLookups.push_back(block);
    }
    *out = block;
    const auto sent = std::chrono::steady_clock::now();
    auto onReply = [block, sent](DWORD status, const std::vector<uint8_t>&) {
      SettleServiceLookup(block, status == 0, sent);
    };
    if (!zorn::xapi::BrokerPost(kBrokerOpQosLookup, std::vector<uint8_t>(4, 0), onReply))
      SettleServiceLookup(block, false, sent);
    return 0;
  }
  std::lock_guard lock(gNetMutex);
  block->axnqosinfo[0].bFlags = gNet.qosServiceFlags;
  block->cxnqosPending = (block->axnqosinfo[0].bFlags & XNET_XNQOSINFO_COMPLETE) != 0 ? 0 : 1;
  gNet.qosBlocks.push_back(block);
  *out = block;
  return 0;
}

int XNetQosRelease(XNQOS* qos) {
  std::lock_guard lock(gNetMutex);
  const auto it = std::find(gNet.qosBlocks.begin(), gNet.qosBlocks.end(), qos);
  if (it == gNet.qosBlocks.end()) return 0;
  FreeQosBlock(*it);
  gNet.qosBlocks.erase(it);
  gQos.serviceLookups.erase(std::remove(gQos.serviceLookups.begin(), gQos.serviceLookups.end(), qos),
                            gQos.serviceLookups.end());
  gQos.probes.erase(std::remove_if(gQos.probes.begin(), gQos.probes.end(),
                                   [qos](const QosHostProbe& p) { return p.block == qos; }),
                    gQos.probes.end());
  return 0;
}

int XNetQosListen(const XNKID* keyId, const BYTE* data, DWORD size, DWORD bitsPerSecond, DWORD flags) {
  if (keyId == nullptr || (data == nullptr && size != 0)) return int(ERROR_INVALID_PARAMETER);
  if (DWORD error = Call("XNetQosListen")) return int(error);
  std::unique_lock lock(gNetMutex);
  QosListener* listener = FindQosListener(*keyId);
  if ((flags & XNET_QOS_LISTEN_RELEASE) != 0) {
    if (listener != nullptr)
      gQos.listeners.erase(gQos.listeners.begin() + (listener - gQos.listeners.data()));
    return 0;
  }
  if (listener == nullptr) {
    gQos.listeners.push_back(QosListener{*keyId, false, {}, 0});
    listener = &gQos.listeners.back();
  }
  if ((flags & XNET_QOS_LISTEN_SET_DATA) != 0) listener->data.assign(data, data + size);
  if ((flags & XNET_QOS_LISTEN_SET_BITSPERSEC) != 0) listener->bitsPerSecond = bitsPerSecond;
  if ((flags & XNET_QOS_LISTEN_ENABLE) != 0) listener->enabled = true;
  if ((flags & XNET_QOS_LISTEN_DISABLE) != 0) listener->enabled = false;
  const bool listening = listener->enabled;
  lock.unlock();
  // Other consoles probe this one directly: its stack answers them.
  if (listening && zorn::xapi::BrokerConfigured()) zorn::xapi::StartQosResponder();
  return 0;
}

int XNetQosLookup(DWORD targets, const XNADDR* const* addresses, const XNKID* const* keyIds,
                  const XNKEY* const* keys, DWORD, const IN_ADDR*, const DWORD*, DWORD, DWORD, DWORD, HANDLE,
                  XNQOS** out) {
  if (out == nullptr) return int(ERROR_INVALID_PARAMETER);
  *out = nullptr;
  if (targets == 0 || addresses == nullptr || keyIds == nullptr || keys == nullptr)
    return int(ERROR_INVALID_PARAMETER);
  if (DWORD error = Call("XNetQosLookup")) return int(error);
  QosHostProbe probe;
  for (DWORD i = 0; i < targets; ++i) {
    if (addresses[i] == nullptr || keyIds[i] == nullptr || keys[i] == nullptr)
      return int(ERROR_INVALID_PARAMETER);
    probe.keyIds.push_back(*keyIds[i]);
  }
  probe.block = NewQosBlock(targets);
  probe.block->cxnqos = targets;
  probe.block->cxnqosPending = targets;
  // With a session broker the hosts are other consoles: each is probed
  // where its address block says it is, and the entries stay unfinished
  // until every one has answered or timed out.
  const bool direct = zorn::xapi::BrokerConfigured();
  std::vector<zorn::xapi::QosProbeTarget> hosts;
  if (direct) {
    for (DWORD i = 0; i < targets; ++i) {
      zorn::xapi::QosProbeTarget t;
      // Probed where the block says the host is reached, at its own port.
      const BYTE* b = addresses[i]->bytes;
      if (zorn::xapi::IsServiceBlock(b)) {
        const zorn::xapi::SealEndpoint reach = zorn::xapi::BlockReach(b);
        t.address = reach.address;
        t.port = uint16_t(reach.port + zorn::xapi::kQosConsolePort);
      }
      std::memcpy(t.keyId, keyIds[i]->ab, sizeof t.keyId);
      hosts.push_back(t);
    }
  }
  XNQOS* block = probe.block;
  {
    std::lock_guard lock(gNetMutex);
    if (!gQos.pending && !direct) SettleHostProbe(&probe);
    gNet.qosBlocks.push_back(probe.block);
    *out = probe.block;
    gQos.probes.push_back(std::move(probe));
  }
  if (direct)
    zorn::xapi::ProbeQosHosts(std::move(hosts), [block](std::vector<zorn::xapi::QosProbeOutcome> outcomes) {
      SettleFromProbes(block, outcomes);
    });
  return 0;
}

namespace zorn::xapi {

void SetQosServiceLookupFlags(BYTE flags) {
  std::lock_guard lock(gNetMutex);
  gNet.qosServiceFlags = flags;
}

void SetQosLookupsPending(bool pending) {
  std::lock_guard lock(gNetMutex);
  gQos.pending = pending;
}

void SettleQosLookups() {
  std::lock_guard lock(gNetMutex);
  for (QosHostProbe& probe : gQos.probes)
    if (!probe.settled) SettleHostProbe(&probe);
}

bool QosListenData(const XNKID& keyId, std::vector<BYTE>* data, DWORD* bitsPerSecond) {
  std::lock_guard lock(gNetMutex);
  const QosListener* listener = FindQosListener(keyId);
  if (listener == nullptr || !listener->enabled) return false;
  if (data != nullptr) *data = listener->data;
  if (bitsPerSecond != nullptr) *bitsPerSecond = listener->bitsPerSecond;
  return true;
}

void ResetQosListeners() {
  ResetQosProbesForTests();
  std::lock_guard lock(gNetMutex);
  gQos.listeners.clear();
  gQos.pending = false;
}

void SetOutstandingQosFlags(BYTE flags) {
  std::lock_guard lock(gNetMutex);
  for (XNQOS* block : gNet.qosBlocks) {
    block->axnqosinfo[0].bFlags = flags;
    block->cxnqosPending = (flags & XNET_XNQOSINFO_COMPLETE) != 0 ? 0 : 1;
  }
}

size_t OutstandingQosBlocks() {
  std::lock_guard lock(gNetMutex);
  return gNet.qosBlocks.size();
}

}  // namespace zorn::xapi
