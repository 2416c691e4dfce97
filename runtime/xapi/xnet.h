// The console network's link query. The stand-in has no cable: the link is
// reported up (10 Mbit/s, full duplex) unless a test scripts it down.
#pragma once

#include <cstdint>

#include "runtime/xapi/xapi_types.h"

// Link status bits of XNetGetEthernetLinkStatus.
inline constexpr DWORD XNET_ETHERNET_LINK_ACTIVE = 0x01;
inline constexpr DWORD XNET_ETHERNET_LINK_100MBPS = 0x02;
inline constexpr DWORD XNET_ETHERNET_LINK_10MBPS = 0x04;
inline constexpr DWORD XNET_ETHERNET_LINK_FULL_DUPLEX = 0x08;
inline constexpr DWORD XNET_ETHERNET_LINK_HALF_DUPLEX = 0x10;

// 0 when there is no link, else the link status bits.
DWORD XNetGetEthernetLinkStatus();

namespace zorn::xapi {

// Scripts the answer of XNetGetEthernetLinkStatus: false reports no link.
void SetEthernetLinkUp(bool up);
// How often the link was asked since the last reset.
int EthernetLinkQueries();
// Link up again, count cleared.
void ResetNetForTests();

}  // namespace zorn::xapi
