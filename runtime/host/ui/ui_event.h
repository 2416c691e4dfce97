// Events the window hands to its listeners.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace zorn::ui {

class Window;

struct UIEvent {
  Window* window = nullptr;
};

struct UISetupEvent : UIEvent {
  bool isInitialResize = false;
};

struct MonitorUpdateEvent : UIEvent {
  bool objectsMayBeLost = false;
};

struct FileDropEvent : UIEvent {
  std::filesystem::path path;
};

struct KeyEvent : UIEvent {
  std::string keyName;  // bind key name ("F3", "Backtick", "A" ...), empty when the key has none
  int keyCode = 0;      // SDL scancode: the key's position, independent of the layout
  bool down = false;
  bool repeat = false;
  bool shift = false, ctrl = false, alt = false;
  bool handled = false;
  std::string text;                   // OnKeyChar only: the typed text, UTF-8
  const void* nativeEvent = nullptr;  // the SDL_Event it came from; null when synthetic
  // When the key went down or up: the host's steady clock, nanoseconds (SDL
  // stamps its events in milliseconds); 0 when unknown (synthetic).
  uint64_t timeNs = 0;
};

struct MouseEvent : UIEvent {
  int x = 0, y = 0, dx = 0, dy = 0;
  int button = 0;                     // 1 left, 2 middle, 3 right; 0 for moves
  const void* nativeEvent = nullptr;  // the SDL_Event it came from; null when synthetic
};

}  // namespace zorn::ui
