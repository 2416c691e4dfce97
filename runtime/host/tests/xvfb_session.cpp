/*
 * Forks an Xvfb child, reads the display number it picks from a pipe and puts that number in
 * DISPLAY; the destructor stops the child and puts the old value back. A failed start throws
 * nothing: it leaves a text in failure_ and display_ empty. DISPLAY belongs to the whole process,
 * so sessions that overlap must end in reverse order.
 */
#include "runtime/host/tests/xvfb_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace zorn::testing {

bool ProgramOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (!path) {
    return false;
  }
  std::stringstream folders(path);
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    if (!folder.empty() && ::access((std::filesystem::path(folder) / name).c_str(), X_OK) == 0) {
      return true;
    }
  }
  return false;
}

XvfbSession::XvfbSession() {
  if (!ProgramOnPath("Xvfb")) {
    failure_ = "Xvfb is not installed";
    return;
  }
  int fds[2];
  if (::pipe(fds) != 0) {
    failure_ = "pipe failed";
    return;
  }
  // Built before the fork, since allocating in the child of a threaded process can hang on a lock
  // another thread held.
  std::string fdText = std::to_string(fds[1]);
  pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    failure_ = "fork failed";
    return;
  }
  if (pid == 0) {
    ::close(fds[0]);
    // The server must not outlive a test that crashes or is killed, nor hold
    // the test's output open.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    int devNull = ::open("/dev/null", O_WRONLY);
    if (devNull >= 0) {
      ::dup2(devNull, 1);
      ::dup2(devNull, 2);
    }
    ::execlp("Xvfb", "Xvfb", "-displayfd", fdText.c_str(), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
             "+extension", "GLX", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[1]);
  pid_ = pid;
  // Xvfb writes the display number it chose, then a newline.
  std::string number;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd pfd{fds[0], POLLIN, 0};
    // The short poll lets the loop look at the deadline again while the server is silent.
    if (::poll(&pfd, 1, 100) <= 0) {
      continue;
    }
    char c;
    ssize_t n = ::read(fds[0], &c, 1);
    // A child that dies early gives end of file here, because the parent has closed its own write
    // end, so the wait ends at once.
    if (n <= 0 || c == '\n') {
      break;
    }
    number.push_back(c);
  }
  ::close(fds[0]);
  if (number.empty()) {
    failure_ = "Xvfb did not report a display";
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
    return;
  }
  if (const char* old = std::getenv("DISPLAY")) {
    previousDisplay_ = old;
  }
  // Output of "99" and a newline gives ":99".
  display_ = ":" + number;
  ::setenv("DISPLAY", display_.c_str(), 1);
}

XvfbSession::~XvfbSession() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  if (!display_.empty()) {
    // An unset DISPLAY differs from an empty one: the first is unset again, the second set to
    // empty.
    if (previousDisplay_) {
      ::setenv("DISPLAY", previousDisplay_->c_str(), 1);
    } else {
      ::unsetenv("DISPLAY");
    }
  }
}

}  // namespace zorn::testing
