#include "runtime/host/ui/message_box.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "runtime/logging.h"

namespace zorn::ui {
namespace {

bool HaveDisplay() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy"))
    return false;
#if defined(_WIN32)
  return true;
#else
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
#endif
}

}  // namespace

bool ShowSdlMessageBox(int type, std::string_view text) {
  if (!HaveDisplay()) return false;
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
