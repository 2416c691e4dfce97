// The console's datagram sockets, as far as the peer transport uses them:
// real, non-blocking UDP sockets on IPv4. The NetDll_ prefix keeps the BSD
// names clear of the host's own.
#pragma once

#include <cstdint>
#include <optional>

#include "runtime/xapi/xnet.h"

using SOCKET = intptr_t;
inline constexpr SOCKET INVALID_SOCKET = -1;
inline constexpr int SOCKET_ERROR = -1;
inline constexpr int AF_INET_CONSOLE = 2;
inline constexpr int SOCK_DGRAM_CONSOLE = 2;
inline constexpr int IPPROTO_UDP_CONSOLE = 17;
// The console's secure game-data datagram protocol: a UDP socket whose
// ports below kConsolePortSpan are moved to net_port_base + port (on bind
// and on sendto), whose "any" address binds the console's own
// (ConsoleBindAddress), and whose sources from
// [net_port_base, net_port_base + kConsolePortSpan) read as port - base, so
// two instances on one machine both see the console's own port numbers.
// With a session broker a console it lists is sent to and heard from under
// its handle (XNetXnAddrToInAddr), from the console port the datagram was
// sent to, wherever it is on the wire.
// Its datagrams are sealed with the session's key once the console holds
// one, and only those that open reach the caller (runtime/xapi/xsecure.h):
// another program's datagram with a console's address, or a copy of a
// console's own, is dropped there.
inline constexpr int IPPROTO_VDP_CONSOLE = 254;
inline constexpr uint16_t kConsolePortSpan = 1024;
// ioctlsocket's non-blocking command; setsockopt's socket level and its
// address reuse option.
inline constexpr uint32_t FIONBIO_CONSOLE = 0x8004667Eu;
inline constexpr int SOL_SOCKET_CONSOLE = 0xFFFF;
inline constexpr int SO_REUSEADDR_CONSOLE = 4;

// An IPv4 endpoint (port in host order).
struct XSOCKADDR_IN {
  uint16_t family = AF_INET_CONSOLE;
  uint16_t port = 0;
  IN_ADDR address;
};

// A UDP socket (protocol 0, 17 or 254), non-blocking from the start;
// INVALID_SOCKET on failure or for any other kind of socket.
SOCKET NetDll_socket(int family, int type, int protocol);
// FIONBIO with a non-zero argument (the socket is non-blocking already) or
// 0 (blocking); 0, or SOCKET_ERROR for another command or socket.
int NetDll_ioctlsocket(SOCKET s, uint32_t command, uint32_t* argument);
// SO_REUSEADDR at the socket level with a 4-byte value; 0 or SOCKET_ERROR.
// The option is taken but not given to the host's socket: a console's
// ports are its title's alone, while on a shared host address reuse would
// let another program bind the same address and port and take this
// console's datagrams. Every socket binds its address and port exclusively.
int NetDll_setsockopt(SOCKET s, int level, int option, const void* value, int length);

// A set of sockets for select (at most 64).
struct XFD_SET {
  uint32_t count = 0;
  SOCKET sockets[64] = {};
};
struct XTIMEVAL {
  int32_t seconds = 0;
  int32_t microseconds = 0;
};
// The number of sockets of the read set that have a datagram waiting (the
// set is cut to them); waits at most the time-out (none: for ever). The
// write and error sets are not supported and must be null. 0 when none is
// ready, SOCKET_ERROR on failure.
int NetDll_select(int count, XFD_SET* readSet, XFD_SET* writeSet, XFD_SET* errorSet, const XTIMEVAL* timeout);
// SOCKET_ERROR when the socket layer refuses; an address and port that a
// socket of this or another program holds already are refused, and named in
// the log once (with the host port a console port lives at and what to do)
// until a bind of them succeeds.
int NetDll_bind(SOCKET s, const XSOCKADDR_IN* address);
// Bytes sent, or SOCKET_ERROR.
int NetDll_sendto(SOCKET s, const uint8_t* bytes, int length, const XSOCKADDR_IN* to);
// The next datagram (cut to `capacity`): its length, 0 when none waits,
// SOCKET_ERROR on failure. `from` receives the sender.
int NetDll_recvfrom(SOCKET s, uint8_t* buffer, int capacity, XSOCKADDR_IN* from);
int NetDll_closesocket(SOCKET s);

namespace zorn::xapi {
// Test hooks for the console protocol's sends: every datagram a
// protocol-254 socket sends is shown to the capture (as it goes on the
// wire, with its destination); a seeded share of them (percent, 0..100) is
// dropped instead of sent (reported as sent). Null / 0 turn them off.
using DatagramCapture = void (*)(const uint8_t* bytes, int length, const XSOCKADDR_IN* to, void* context);
void SetDatagramCapture(DatagramCapture capture, void* context);
void SetDatagramLoss(uint32_t seed, uint32_t percent);
// The datagrams dropped by the loss hook since it was set.
uint32_t DroppedDatagramCount();
// Test hook of a pulled network cable: while it is set, every datagram any
// of the console's sockets sends is dropped (reported as sent) and every
// datagram that reaches one is read and dropped (none waits; a select
// waits out its time-out and reports none ready, and one without a
// time-out, which could never end, answers SOCKET_ERROR), so the console
// falls silent to its peers and they to it. The session service's own link (the broker) is not a datagram and
// is left alone.
void SetCablePulled(bool pulled);
bool CablePulled();
// The datagrams the pulled cable dropped, both ways, since it was set.
uint32_t CableDroppedCount();
// Test hook of a console whose own network link goes down (a cable pulled
// from the console itself): the link status answers no link
// (XNetGetEthernetLinkStatus 0), every send of any socket fails
// (SOCKET_ERROR, nothing sent), nothing arrives (what reaches a socket is
// read and dropped, selects as under a pulled cable), and the live area's
// listeners are told with XN_LIVE_LINK_STATE_CHANGED (parameter 0; 1 when
// the link comes back, which undoes all of it). Setting the state it
// already has changes nothing and posts nothing. The session service's own
// link (the broker) is left alone.
void SetNetworkLinkDown(bool down);
bool NetworkLinkDown();
// The sends refused since the link last changed.
uint32_t LinkDownRefusedSends();
// Test hook of a console whose lockstep frame inputs are lost on the way
// while everything else it sends still arrives (keep-alives, stop reports):
// while it is set, the lockstep session keeps its own inputs for its own
// frames but sends none of them to its peers, so they wait on a peer that
// is still heard from.
void SetFrameInputsLost(bool lost);
bool FrameInputsLost();
// The datagrams the console sockets dropped because their seal did not
// open (runtime/xapi/xsecure.h), since the start.
uint32_t UnsealedDatagramCount();
// The console datagrams sent since the last one that arrived, in console
// time (GetTickCount): how long ago the first and the last of them went
// out. None when no send waits for an answer, or while this console's own
// cable is pulled or link down (its silence is its own doing).
struct UnansweredDatagrams {
  uint32_t sinceFirstMs = 0;
  uint32_t sinceLastMs = 0;
};
std::optional<UnansweredDatagrams> UnansweredDatagramTimes();
}  // namespace zorn::xapi

// a.b.c.d as an IN_ADDR; false for text that is not a dotted IPv4 address.
bool ParseInAddr(const char* text, IN_ADDR* address);

namespace zorn::xapi {
// The net_ip flag's address when it is given; false when it is empty.
bool GivenNetIp(IN_ADDR* address);
// The host address a console socket bound to "any" binds: net_ip when it
// is given; otherwise, with a session broker, this machine's end of the
// connection to it (the address that reaches the broker; connecting first
// when none is up); otherwise 127.0.0.1.
uint32_t ConsoleBindAddress();
}  // namespace zorn::xapi
