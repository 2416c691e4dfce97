// A private X server for window tests: starts Xvfb on a free display and
// points DISPLAY at it for the life of the object.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace zorn::testing {

class XvfbSession {
 public:
  XvfbSession();
  ~XvfbSession();
  XvfbSession(const XvfbSession&) = delete;
  XvfbSession& operator=(const XvfbSession&) = delete;

  // False when Xvfb is not installed or did not start; tests then skip.
  bool ok() const { return pid_ > 0 && !display_.empty(); }
  const std::string& display() const { return display_; }
  const std::string& failure() const { return failure_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
  std::string failure_;
  std::optional<std::string> previousDisplay_;
};

// True when a program of that name is on PATH.
bool ProgramOnPath(const std::string& name);

}  // namespace zorn::testing
