/*
 * Translates key names to SDL scancodes and back for the binds. Letters and digits are computed
 * from their character, while the other keys come from one table that both directions search from
 * the top. A scancode of 0 stands for no key, and an empty string for no name. The canonical
 * spelling comes from a round trip through both directions, so a name accepted by one has to be
 * producible by the other.
 */
#include <SDL_scancode.h>

#include <array>
#include <cctype>
#include <string>

#include "runtime/host/ui/binds.h"

namespace zorn::ui {
namespace {

struct KeyName {
  const char* name;
  int scancode;
};

// Names of the keys a bind may use, by position on a US keyboard.
constexpr KeyName kNamedKeys[] = {
    {"F1", SDL_SCANCODE_F1},
    {"F2", SDL_SCANCODE_F2},
    {"F3", SDL_SCANCODE_F3},
    {"F4", SDL_SCANCODE_F4},
    {"F5", SDL_SCANCODE_F5},
    {"F6", SDL_SCANCODE_F6},
    {"F7", SDL_SCANCODE_F7},
    {"F8", SDL_SCANCODE_F8},
    {"F9", SDL_SCANCODE_F9},
    {"F10", SDL_SCANCODE_F10},
    {"F11", SDL_SCANCODE_F11},
    {"F12", SDL_SCANCODE_F12},
    {"Backtick", SDL_SCANCODE_GRAVE},
    {"Escape", SDL_SCANCODE_ESCAPE},
    {"Tab", SDL_SCANCODE_TAB},
    {"Space", SDL_SCANCODE_SPACE},
    {"Enter", SDL_SCANCODE_RETURN},
    {"Backspace", SDL_SCANCODE_BACKSPACE},
    {"Insert", SDL_SCANCODE_INSERT},
    {"Delete", SDL_SCANCODE_DELETE},
    {"Home", SDL_SCANCODE_HOME},
    {"End", SDL_SCANCODE_END},
    {"PageUp", SDL_SCANCODE_PAGEUP},
    {"PageDown", SDL_SCANCODE_PAGEDOWN},
    {"Up", SDL_SCANCODE_UP},
    {"Down", SDL_SCANCODE_DOWN},
    {"Left", SDL_SCANCODE_LEFT},
    {"Right", SDL_SCANCODE_RIGHT},
    {"Pause", SDL_SCANCODE_PAUSE},
    {"Minus", SDL_SCANCODE_MINUS},
    {"Equals", SDL_SCANCODE_EQUALS},
    {"LeftBracket", SDL_SCANCODE_LEFTBRACKET},
    {"RightBracket", SDL_SCANCODE_RIGHTBRACKET},
    {"Backslash", SDL_SCANCODE_BACKSLASH},
    {"Semicolon", SDL_SCANCODE_SEMICOLON},
    {"Apostrophe", SDL_SCANCODE_APOSTROPHE},
    {"Comma", SDL_SCANCODE_COMMA},
    {"Period", SDL_SCANCODE_PERIOD},
    {"Slash", SDL_SCANCODE_SLASH},
    {"Numpad0", SDL_SCANCODE_KP_0},
    {"Numpad1", SDL_SCANCODE_KP_1},
    {"Numpad2", SDL_SCANCODE_KP_2},
    {"Numpad3", SDL_SCANCODE_KP_3},
    {"Numpad4", SDL_SCANCODE_KP_4},
    {"Numpad5", SDL_SCANCODE_KP_5},
    {"Numpad6", SDL_SCANCODE_KP_6},
    {"Numpad7", SDL_SCANCODE_KP_7},
    {"Numpad8", SDL_SCANCODE_KP_8},
    {"Numpad9", SDL_SCANCODE_KP_9},
};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (size_t i = 0; i < a.size(); ++i) {
    // The casts matter: tolower is undefined for negative values other than EOF, which a byte
    // above 127 becomes where char is signed.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// Letters and digits are named by their character.
int LetterOrDigitScancode(std::string_view name) {
  // Longer names such as "F1" are left to the table; the empty name stops here too, which keeps
  // name[0] in range.
  if (name.size() != 1) {
    return 0;
  }
  char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  if (c >= 'A' && c <= 'Z') {
    return SDL_SCANCODE_A + (c - 'A');
  }
  if (c >= '1' && c <= '9') {
    return SDL_SCANCODE_1 + (c - '1');
  }
  // SDL places 0 after 9 in the digit row, so the offset from '1' used above would give the
  // scancode before SDL_SCANCODE_1, which is Z.
  if (c == '0') {
    return SDL_SCANCODE_0;
  }
  return 0;
}

}  // namespace

std::string KeyNameFromScancode(int scancode) {
  // The letter arithmetic reversed: SDL_SCANCODE_A + 2 gives 'A' + 2, so "C".
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    return std::string(1, static_cast<char>('A' + (scancode - SDL_SCANCODE_A)));
  }
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
    return std::string(1, static_cast<char>('1' + (scancode - SDL_SCANCODE_1)));
  }
  if (scancode == SDL_SCANCODE_0) {
    return "0";
  }
  for (const auto& key : kNamedKeys) {
    if (key.scancode == scancode) {
      return key.name;
    }
  }
  return {};
}

int ScancodeFromKeyName(std::string_view keyName) {
  // A result of 0 counts as false, so a name that is neither letter nor digit goes on to the
  // table.
  if (int scancode = LetterOrDigitScancode(keyName)) {
    return scancode;
  }
  for (const auto& key : kNamedKeys) {
    if (EqualsIgnoreCase(key.name, keyName)) {
      return key.scancode;
    }
  }
  return 0;
}

// Any accepted spelling comes back in the table's form: "pageup" finds SDL_SCANCODE_PAGEUP and
// returns "PageUp", and "q" returns "Q".
std::optional<std::string> CanonicalKeyName(std::string_view keyName) {
  int scancode = ScancodeFromKeyName(keyName);
  if (scancode == 0) {
    return std::nullopt;
  }
  return KeyNameFromScancode(scancode);
}

}  // namespace zorn::ui
