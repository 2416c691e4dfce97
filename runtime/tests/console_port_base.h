// A loopback port base held by a test and named by net_port_base while it
// lives, so that console ports land in ports no other test binds; the flag
// has its default again when it goes.
#pragma once

#include <string>

#include "runtime/cvar.h"
#include "runtime/xapi/xsocket.h"
#include "tools/fixtures/peer_process.h"

namespace zorn::testing {

class ConsolePortBase {
 public:
  ConsolePortBase() {
    if (held_.held()) zorn::cvar::SetFlagByName("net_port_base", std::to_string(held_.base()).c_str());
  }
  ~ConsolePortBase() {
    if (held_.held()) zorn::cvar::SetFlagByName("net_port_base", "40000");
  }
  ConsolePortBase(const ConsolePortBase&) = delete;
  ConsolePortBase& operator=(const ConsolePortBase&) = delete;
  bool held() const { return held_.held(); }
  int base() const { return held_.base(); }

 private:
  peer_process::HeldPortBase held_ = peer_process::TakeSuitePortBase();
};

// Console-protocol sockets of two consoles on loopback: `a` bound at
// 127.0.0.2 (`first`), `b` at 127.0.0.3 (`second`), both at console port
// 1000.
struct LoopbackConsoles {
  IN_ADDR first{}, second{};
  SOCKET a = INVALID_SOCKET, b = INVALID_SOCKET;
  XSOCKADDR_IN atA{}, atB{};
};
// False, both sockets closed, when those addresses cannot be bound here
// (a ConsolePortBase is held around it).
inline bool OpenLoopbackConsoles(LoopbackConsoles* c) {
  if (!ParseInAddr("127.0.0.2", &c->first) || !ParseInAddr("127.0.0.3", &c->second)) return false;
  c->a = NetDll_socket(AF_INET_CONSOLE, SOCK_DGRAM_CONSOLE, IPPROTO_VDP_CONSOLE);
  c->b = NetDll_socket(AF_INET_CONSOLE, SOCK_DGRAM_CONSOLE, IPPROTO_VDP_CONSOLE);
  c->atA = XSOCKADDR_IN{AF_INET_CONSOLE, 1000, c->first};
  c->atB = XSOCKADDR_IN{AF_INET_CONSOLE, 1000, c->second};
  if (NetDll_bind(c->a, &c->atA) == 0 && NetDll_bind(c->b, &c->atB) == 0) return true;
  NetDll_closesocket(c->a);
  NetDll_closesocket(c->b);
  return false;
}

}  // namespace zorn::testing
