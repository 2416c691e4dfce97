// The console's datagram sockets, as far as the peer transport uses them:
// real, non-blocking UDP sockets on IPv4. The NetDll_ prefix keeps the BSD
// names clear of the host's own.
#pragma once

#include <cstdint>

#include "runtime/xapi/xnet.h"

using SOCKET = intptr_t;
inline constexpr SOCKET INVALID_SOCKET = -1;
inline constexpr int SOCKET_ERROR = -1;
inline constexpr int AF_INET_CONSOLE = 2;
inline constexpr int SOCK_DGRAM_CONSOLE = 2;
inline constexpr int IPPROTO_UDP_CONSOLE = 17;

// An IPv4 endpoint (port in host order).
struct XSOCKADDR_IN {
  uint16_t family = AF_INET_CONSOLE;
  uint16_t port = 0;
  IN_ADDR address;
};

// A UDP socket, non-blocking from the start; INVALID_SOCKET on failure or for
// any other kind of socket.
SOCKET NetDll_socket(int family, int type, int protocol);
int NetDll_bind(SOCKET s, const XSOCKADDR_IN* address);
// Bytes sent, or SOCKET_ERROR.
int NetDll_sendto(SOCKET s, const uint8_t* bytes, int length, const XSOCKADDR_IN* to);
// The next datagram (cut to `capacity`): its length, 0 when none waits,
// SOCKET_ERROR on failure. `from` receives the sender.
int NetDll_recvfrom(SOCKET s, uint8_t* buffer, int capacity, XSOCKADDR_IN* from);
int NetDll_closesocket(SOCKET s);

// a.b.c.d as an IN_ADDR; false for text that is not a dotted IPv4 address.
bool ParseInAddr(const char* text, IN_ADDR* address);
