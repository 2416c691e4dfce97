// The console's secure network, socket and online-service layers as far as
// the online library starts and stops them, and the address helpers it
// shows addresses with. Every call answers 0 on success; a test makes one
// fail with zorn::xapi::InjectError(name, code), which is then answered.
// The calls are recorded in order (NetworkCallLog) and the last XNetStartup
// parameter record is kept.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/xapi/xapi_types.h"

// The 13-byte start-up parameter record of XNetStartup.
struct XNetStartupParams {
  BYTE cfgSizeOfStruct = 0;
  BYTE cfgFlags = 0;
  BYTE cfgSockMaxDgramSockets = 0;
  BYTE cfgSockMaxStreamSockets = 0;
  BYTE cfgSockDefaultRecvBufsizeInK = 0;
  BYTE cfgSockDefaultSendBufsizeInK = 0;
  BYTE cfgKeyRegMax = 0;
  BYTE cfgSecRegMax = 0;
  BYTE cfgQosDataLimitDiv4 = 0;
  BYTE cfgQosProbeTimeoutInSeconds = 0;
  BYTE cfgQosProbeRetries = 0;
  BYTE cfgQosSrvMaxSimultaneousResponses = 0;
  BYTE cfgQosPairWaitTimeInSeconds = 0;
};
static_assert(sizeof(XNetStartupParams) == 13, "the record is 13 bytes");

struct WSADATA {
  WORD wVersion = 0;
  WORD wHighVersion = 0;
};

// An IPv4 address; s_addr holds a.b.c.d as the number a << 24 | b << 16 |
// c << 8 | d (its bytes big-endian on the wire).
struct IN_ADDR {
  uint32_t s_addr = 0;
};

// Keeps a copy of the record; 0, or the injected error.
int XNetStartup(const XNetStartupParams* params);
int XNetCleanup();
// The version asked for is recorded (the library asks for 2.2, 0x0202).
int WSAStartup(WORD version, WSADATA* data);
int WSACleanup();
// The online service layer (= OnlineLayerStartup / OnlineLayerCleanup).
DWORD XOnlineStartup();
DWORD XOnlineCleanup();
// Dotted text of the address into `text` (always terminated within `size`);
// 0, or non-zero when it does not fit.
int XNetInAddrToString(IN_ADDR address, char* text, int size);

namespace zorn::xapi {

// The calls above in order, by name ("XNetStartup", "XOnlineCleanup", ...),
// failed ones included.
std::vector<std::string> NetworkCallLog();
void ClearNetworkCallLog();
// The record of the last XNetStartup call (zero before any).
XNetStartupParams LastXNetStartupParams();
// The version of the last WSAStartup call (0 before any).
WORD LastWsaStartupVersion();
// Start-ups that have not been cleaned up yet (each layer counted alone).
int NetStartupDepth();
int OnlineStartupDepth();

}  // namespace zorn::xapi

// The console network's link query. The stand-in has no cable: the link is
// reported up (10 Mbit/s, full duplex) unless a test scripts it down.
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
// Link up again, count cleared, the title address known, no stack started.
void ResetNetForTests();
// What XNetGetTitleXnAddr answers from now on (tests).
void SetTitleAddressFlagsForTests(DWORD flags);

}  // namespace zorn::xapi

// The console's own network address block: without a session broker the
// IPv4 of its address at bytes 4..7, 1000 at bytes 8..9 (big-endian), the
// rest 0 (instances on one IP have equal blocks); with one, the block the
// broker lists it by (runtime/xapi/xsecure.h MakeServiceBlock: its own
// machine's address, where the broker reaches it, its port base and its
// identity's fingerprint). Its address is net_ip when that is given; otherwise,
// with a session broker, the address the broker reaches it at (so its peers
// on other machines reach it there too); otherwise 127.0.0.1.
struct XNADDR {
  BYTE bytes[36] = {};
};
struct XNKID {
  BYTE ab[8] = {};
};
// The state of the title's address: 0 while it is being acquired,
// otherwise flags (kXnAddrKnown here; bit kXnAddrTroubleshoot marks a stack
// that needs help). The block is filled whenever the flags are not 0.
inline constexpr DWORD kXnAddrPending = 0;
inline constexpr DWORD kXnAddrKnown = 0x0004;
inline constexpr DWORD kXnAddrTroubleshoot = 0x8000;
// With a broker and no net_ip, the first call connects to the broker and
// waits (a little) for its answer; pending while it has not answered.
DWORD XNetGetTitleXnAddr(XNADDR* address);

namespace zorn::xapi {
// The block of a console at `ip`, as XNetGetTitleXnAddr makes it.
void MakeConsoleXnAddr(uint32_t ip, XNADDR* out);
// The console's own address as XNetGetTitleXnAddr gives it (`connect`: as
// it waits for the broker; without: only what is known now); false while
// the broker has not said.
bool ConsoleAddress(IN_ADDR* address, bool connect);
}  // namespace zorn::xapi
// The IPv4 of a block (its bytes 4..7); 0, or non-zero for a null argument
// or a block this platform does not make (XNetInAddrToXnAddr's form). With
// a session broker: the handle of the console the broker lists with that
// block (the address its datagrams show; this console's own block gives
// its own address), non-zero for a block it does not list.
int XNetXnAddrToInAddr(const XNADDR* address, const XNKID* key, IN_ADDR* out);
// The block of an IPv4 address; 0. With a session broker configured only
// the handles of consoles it lists translate (non-zero meanwhile, and for
// any address on the wire) and the key id is the current session's.
int XNetInAddrToXnAddr(IN_ADDR address, XNADDR* out, XNKID* key);

// The quality-of-service probes' result block: the target count, the
// targets still being probed, then one entry per target. The network stack
// owns it until XNetQosRelease.
inline constexpr BYTE XNET_XNQOSINFO_COMPLETE = 0x01;  // the probe has ended
inline constexpr BYTE XNET_XNQOSINFO_TARGET_CONTACTED = 0x02;
inline constexpr BYTE XNET_XNQOSINFO_TARGET_DISABLED = 0x04;
inline constexpr BYTE XNET_XNQOSINFO_DATA_RECEIVED = 0x08;
struct XNQOSINFO {
  BYTE bFlags = 0;
  BYTE bReserved = 0;
  WORD cProbesXmit = 0;
  WORD cProbesRecv = 0;
  WORD cbData = 0;
  BYTE* pbData = nullptr;
  WORD wRttMinInMsecs = 0;
  WORD wRttMedInMsecs = 0;
  DWORD dwUpBitsPerSec = 0;
  DWORD dwDnBitsPerSec = 0;
};
struct XNQOS {
  DWORD cxnqos = 0;
  DWORD cxnqosPending = 0;
  XNQOSINFO axnqosinfo[1];
};
// Probes the platform's quality-of-service service: a block of one entry
// into `*out`; 0, or the injected error (nothing allocated). Without a
// session broker the service is never reached: the probe ends at once
// without contact (tests script the flags).
int XNetQosServiceLookup(DWORD flags, HANDLE event, XNQOS** out);
// Frees a block the stack handed out; 0 (a null or unknown block changes
// nothing).
int XNetQosRelease(XNQOS* qos);

// The session key of a probed host (16 opaque bytes).
struct XNKEY {
  BYTE ab[16] = {};
};
// The listener's flags: enable, disable, set the reply data, set the bit
// rate, release (everything of the key id forgotten).
inline constexpr DWORD XNET_QOS_LISTEN_ENABLE = 0x01;
inline constexpr DWORD XNET_QOS_LISTEN_DISABLE = 0x02;
inline constexpr DWORD XNET_QOS_LISTEN_SET_DATA = 0x04;
inline constexpr DWORD XNET_QOS_LISTEN_SET_BITSPERSEC = 0x08;
inline constexpr DWORD XNET_QOS_LISTEN_RELEASE = 0x10;
// Publishes (or withdraws) the reply data that probes of this key id
// receive; 0, or the injected error. With a session broker the console's
// stack answers the probes other consoles send it (runtime/xapi/qos_probe.h);
// without one, a probe reaches a listener of the same process.
int XNetQosListen(const XNKID* keyId, const BYTE* data, DWORD size, DWORD bitsPerSecond, DWORD flags);
// Probes `targets` hosts (address, key id and key of each) into a block of
// that many entries; 0, or the injected error / 87 for missing arrays
// (nothing allocated). With a session broker each host is probed directly
// at the address its block names, and its entry carries the round trip
// measured in console time; without one, a host listening in this process
// answers at once. A host that answers gives its reply data (flags 0x0B),
// any other ends without contact (0x01). The service arguments are not
// used.
int XNetQosLookup(DWORD targets, const XNADDR* const* addresses, const XNKID* const* keyIds,
                  const XNKEY* const* keys, DWORD services, const IN_ADDR* serviceAddresses,
                  const DWORD* serviceIds, DWORD probes, DWORD bitsPerSecond, DWORD flags, HANDLE event,
                  XNQOS** out);

namespace zorn::xapi {

// The flags the next service probes report (each new block gets them).
void SetQosServiceLookupFlags(BYTE flags);
// While set, new host probes come back unfinished (every entry's flags 0)
// until SettleQosLookups answers them as XNetQosLookup would have.
void SetQosLookupsPending(bool pending);
void SettleQosLookups();
// The reply data published for a key id; false when nothing listens there.
bool QosListenData(const XNKID& keyId, std::vector<BYTE>* data, DWORD* bitsPerSecond);
// Every listener forgotten (tests).
void ResetQosListeners();
// Sets the flags of every block still out (a probe ending later).
void SetOutstandingQosFlags(BYTE flags);
// Blocks handed out and not released yet.
size_t OutstandingQosBlocks();

}  // namespace zorn::xapi
