// Key binds: a named action on a key, run when the window reports that key.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/host/ui/ui_event.h"

namespace zorn::ui {

// Registers the action of bind `name` on `defaultKey` (a key name, any case).
// False, and nothing registered, when the name is empty or already bound or
// the key name is unknown.
bool RegisterBind(std::string name, std::string defaultKey, std::string description,
                  std::function<void()> action);
// Removes the bind; an unknown name is ignored.
void UnregisterBind(std::string_view name);
// Runs the actions bound to a key press (not its repeats or release); true
// when one ran. Actions may register or unregister binds.
bool ProcessKeyEvent(const KeyEvent& event);

struct BindInfo {
  std::string name;
  std::string key;  // canonical key name
  std::string description;
};
// Registered binds in registration order.
std::vector<BindInfo> ListBinds();

// Key names: "F1".."F12", "Backtick", "A".."Z", "0".."9", "Escape", "Tab",
// "Space", "Enter", "Backspace", "Insert", "Delete", "Home", "End",
// "PageUp", "PageDown", "Up", "Down", "Left", "Right", "Pause",
// "Minus", "Equals", "LeftBracket", "RightBracket", "Backslash",
// "Semicolon", "Apostrophe", "Comma", "Period", "Slash",
// "Numpad0".."Numpad9". Matching ignores case.
// The canonical spelling of a key name; nothing when unknown.
std::optional<std::string> CanonicalKeyName(std::string_view keyName);
// The key name of an SDL scancode; empty when it has none.
std::string KeyNameFromScancode(int scancode);
// The SDL scancode of a key name; 0 when unknown.
int ScancodeFromKeyName(std::string_view keyName);

}  // namespace zorn::ui
