// A loopback port base held by a test and named by net_port_base while it
// lives, so that console ports land in ports no other test binds; the flag
// has its default again when it goes.
#pragma once

#include <string>

#include "runtime/cvar.h"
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

}  // namespace zorn::testing
