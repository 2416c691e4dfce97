#include "runtime/xapi/xnet.h"

#include <atomic>

namespace {

std::atomic<bool> gLinkUp{true};
std::atomic<int> gLinkQueries{0};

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
}

}  // namespace zorn::xapi
