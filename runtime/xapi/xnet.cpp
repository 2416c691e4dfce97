#include "runtime/xapi/xnet.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

#include "runtime/runtime_flags.h"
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

std::mutex gNetMutex;
NetState gNet;

// Records the call and answers the injected error (0 when none).
DWORD Call(const char* name) {
  DWORD error = zorn::xapi::TakeInjectedError(name);
  std::lock_guard lock(gNetMutex);
  gNet.log.emplace_back(name);
  return error;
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

std::vector<std::string> NetworkCallLog() {
  std::lock_guard lock(gNetMutex);
  return gNet.log;
}

void ClearNetworkCallLog() {
  std::lock_guard lock(gNetMutex);
  gNet.log.clear();
}

XNetStartupParams LastXNetStartupParams() {
  std::lock_guard lock(gNetMutex);
  return gNet.lastParams;
}

WORD LastWsaStartupVersion() {
  std::lock_guard lock(gNetMutex);
  return gNet.wsaVersion;
}

int NetStartupDepth() {
  std::lock_guard lock(gNetMutex);
  return gNet.netDepth;
}

int OnlineStartupDepth() {
  std::lock_guard lock(gNetMutex);
  return gNet.onlineDepth;
}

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
  gNet.qosServiceFlags = XNET_XNQOSINFO_COMPLETE;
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

DWORD XNetGetTitleXnAddr(XNADDR* address) {
  const DWORD flags = gTitleAddressFlags.load();
  if (address == nullptr || flags == kXnAddrPending) return flags;
  IN_ADDR ip;
  if (!ParseInAddr(FLAGS_net_ip_storage_().c_str(), &ip)) ip.s_addr = 0x7F000001u;
  FillXnAddr(ip.s_addr, address);
  return flags;
}

int XNetXnAddrToInAddr(const XNADDR* address, const XNKID*, IN_ADDR* out) {
  if (address == nullptr || out == nullptr) return 1;
  out->s_addr = (uint32_t(address->bytes[4]) << 24) | (uint32_t(address->bytes[5]) << 16) |
                (uint32_t(address->bytes[6]) << 8) | address->bytes[7];
  return 0;
}

int XNetInAddrToXnAddr(IN_ADDR address, XNADDR* out, XNKID* key) {
  if (out == nullptr) return 1;
  FillXnAddr(address.s_addr, out);
  if (key != nullptr) *key = XNKID{};
  return 0;
}

int XNetQosServiceLookup(DWORD, HANDLE, XNQOS** out) {
  if (out == nullptr) return int(ERROR_INVALID_PARAMETER);
  *out = nullptr;
  if (DWORD error = Call("XNetQosServiceLookup")) return int(error);
  auto* block = new XNQOS;
  block->cxnqos = 1;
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
  delete *it;
  gNet.qosBlocks.erase(it);
  return 0;
}

namespace zorn::xapi {

void SetQosServiceLookupFlags(BYTE flags) {
  std::lock_guard lock(gNetMutex);
  gNet.qosServiceFlags = flags;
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
