#include "runtime/xapi/xsocket.h"

#include <cstdio>

#ifndef _WIN32
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace {

#ifndef _WIN32
sockaddr_in HostAddress(const XSOCKADDR_IN* a) {
  sockaddr_in out{};
  out.sin_family = AF_INET;
  out.sin_port = htons(a->port);
  out.sin_addr.s_addr = htonl(a->address.s_addr);
  return out;
}
#endif

}  // namespace

SOCKET NetDll_socket(int family, int type, int protocol) {
  if (family != AF_INET_CONSOLE || type != SOCK_DGRAM_CONSOLE ||
      (protocol != 0 && protocol != IPPROTO_UDP_CONSOLE))
    return INVALID_SOCKET;
#ifndef _WIN32
  const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (s < 0) return INVALID_SOCKET;
  ::fcntl(s, F_SETFL, ::fcntl(s, F_GETFL, 0) | O_NONBLOCK);
  return SOCKET(s);
#else
  return INVALID_SOCKET;
#endif
}

int NetDll_bind(SOCKET s, const XSOCKADDR_IN* address) {
#ifndef _WIN32
  if (s == INVALID_SOCKET || address == nullptr) return SOCKET_ERROR;
  const sockaddr_in a = HostAddress(address);
  return ::bind(int(s), reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0 ? 0 : SOCKET_ERROR;
#else
  return SOCKET_ERROR;
#endif
}

int NetDll_sendto(SOCKET s, const uint8_t* bytes, int length, const XSOCKADDR_IN* to) {
#ifndef _WIN32
  if (s == INVALID_SOCKET || bytes == nullptr || length < 0 || to == nullptr) return SOCKET_ERROR;
  const sockaddr_in a = HostAddress(to);
  const ssize_t n =
      ::sendto(int(s), bytes, size_t(length), 0, reinterpret_cast<const sockaddr*>(&a), sizeof a);
  return n < 0 ? SOCKET_ERROR : int(n);
#else
  return SOCKET_ERROR;
#endif
}

int NetDll_recvfrom(SOCKET s, uint8_t* buffer, int capacity, XSOCKADDR_IN* from) {
#ifndef _WIN32
  if (s == INVALID_SOCKET || buffer == nullptr || capacity <= 0) return SOCKET_ERROR;
  sockaddr_in a{};
  socklen_t len = sizeof a;
  const ssize_t n = ::recvfrom(int(s), buffer, size_t(capacity), 0, reinterpret_cast<sockaddr*>(&a), &len);
  if (n < 0) return (errno == EAGAIN || errno == EWOULDBLOCK) ? 0 : SOCKET_ERROR;
  if (from != nullptr) {
    from->family = AF_INET_CONSOLE;
    from->port = ntohs(a.sin_port);
    from->address.s_addr = ntohl(a.sin_addr.s_addr);
  }
  return int(n);
#else
  return SOCKET_ERROR;
#endif
}

int NetDll_closesocket(SOCKET s) {
#ifndef _WIN32
  if (s == INVALID_SOCKET) return SOCKET_ERROR;
  return ::close(int(s)) == 0 ? 0 : SOCKET_ERROR;
#else
  return SOCKET_ERROR;
#endif
}

bool ParseInAddr(const char* text, IN_ADDR* address) {
  unsigned a = 0, b = 0, c = 0, d = 0;
  char tail = 0;
  if (text == nullptr || std::sscanf(text, "%u.%u.%u.%u%c", &a, &b, &c, &d, &tail) != 4) return false;
  if (a > 255 || b > 255 || c > 255 || d > 255) return false;
  address->s_addr = (a << 24) | (b << 16) | (c << 8) | d;
  return true;
}
