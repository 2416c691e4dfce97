#include "runtime/host/ui/message_box.h"

#include <SDL.h>
#include <strings.h>

#include <cstdlib>
#include <string>

#include "runtime/logging.h"
#include "runtime/xapi/xtest_frames.h"

namespace zorn::ui {
namespace {

bool IsHeadlessDriver(std::string_view name) {
  const std::string text(name);
  return ::strcasecmp(text.c_str(), "offscreen") == 0 || ::strcasecmp(text.c_str(), "dummy") == 0;
}

// The video driver SDL runs with; before its video starts, the first one
// SDL_VIDEODRIVER lists (SDL takes a comma-separated list, any case).
std::string VideoDriverName() {
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
    if (const char* current = SDL_GetCurrentVideoDriver()) return current;
  const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (hint == nullptr) return {};
  const std::string list(hint);
  return list.substr(0, list.find(','));
}

// Mended: SDL's box waits until someone closes it, and nothing else ends
// it (not even a TERM, which SDL takes as a quit request): where no one can
// close it, the text goes to stderr instead and the program goes on to its
// end. No one can without a screen (the offscreen or dummy video
// driver, no X11 or Wayland display), nor in a run under the test hooks,
// whose screen (a private X server, say) has no one in front of it.
bool SomeoneCanAnswer() {
  if (xapi::TestHooksInEnvironment()) return false;
  if (IsHeadlessDriver(VideoDriverName())) return false;
#if defined(_WIN32)
  return true;
#else
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
#endif
}

}  // namespace

bool ShowSdlMessageBox(int type, std::string_view text) {
  if (!SomeoneCanAnswer()) return false;
  Uint32 flags = type == kMessageBoxError     ? SDL_MESSAGEBOX_ERROR
                 : type == kMessageBoxWarning ? SDL_MESSAGEBOX_WARNING
                                              : SDL_MESSAGEBOX_INFORMATION;
  const char* title = type == kMessageBoxError     ? "Error"
                      : type == kMessageBoxWarning ? "Warning"
                                                   : "Information";
  std::string message(text);
  return SDL_ShowSimpleMessageBox(flags, title, message.c_str(), nullptr) == 0;
}

void InstallMessageBoxDisplay() {
  if (!HasMessageBoxDisplay()) SetMessageBoxDisplay(&ShowSdlMessageBox);
}

}  // namespace zorn::ui
