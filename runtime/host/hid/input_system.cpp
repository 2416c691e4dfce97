/*
 * Turns keyboard, game controller and injected input into the pad states, packet numbers and
 * keystrokes that the guest reads. Key events from the attached window fill keysDown_, while Poll,
 * run as a frame handler, copies the SDL controllers into slots_; GetState merges both when asked.
 * Typed keys also go a second way, straight into the keystroke queue. mutex_ guards the slots, the
 * held keys and the active callback, and is not held while that callback runs or SDL is called.
 * Without an attached window neither key events nor polling reach this code, though an injected
 * state still does.
 */
#include "runtime/host/hid/input_system.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <utility>

#include "base/utf8.h"
#include "runtime/host/ui/windowed_app_context.h"

namespace zorn {
namespace {

// Ties a key's position to a pad button bit; KeyboardState ORs together the bits of the keys that
// are held.
struct KeyButton {
  SDL_Scancode scancode;
  uint16_t button;
};

// Keyboard map of controller 0, by key position.
constexpr KeyButton kKeyButtons[] = {
    {SDL_SCANCODE_UP, kPadDpadUp},
    {SDL_SCANCODE_DOWN, kPadDpadDown},
    {SDL_SCANCODE_LEFT, kPadDpadLeft},
    {SDL_SCANCODE_RIGHT, kPadDpadRight},
    {SDL_SCANCODE_RETURN, kPadStart},
    {SDL_SCANCODE_BACKSPACE, kPadBack},
    {SDL_SCANCODE_F, kPadLeftThumb},
    {SDL_SCANCODE_H, kPadRightThumb},
    {SDL_SCANCODE_Q, kPadLeftShoulder},
    {SDL_SCANCODE_E, kPadRightShoulder},
    {SDL_SCANCODE_K, kPadA},
    {SDL_SCANCODE_L, kPadB},
    {SDL_SCANCODE_J, kPadX},
    {SDL_SCANCODE_I, kPadY},
};
constexpr SDL_Scancode kLeftTriggerKey = SDL_SCANCODE_Z;
constexpr SDL_Scancode kRightTriggerKey = SDL_SCANCODE_C;
// Left stick on W/A/S/D, right stick on the numeric keypad's 8/4/2/6.
constexpr SDL_Scancode kLeftStickUp = SDL_SCANCODE_W, kLeftStickDown = SDL_SCANCODE_S;
constexpr SDL_Scancode kLeftStickLeft = SDL_SCANCODE_A, kLeftStickRight = SDL_SCANCODE_D;
constexpr SDL_Scancode kRightStickUp = SDL_SCANCODE_KP_8, kRightStickDown = SDL_SCANCODE_KP_2;
constexpr SDL_Scancode kRightStickLeft = SDL_SCANCODE_KP_4, kRightStickRight = SDL_SCANCODE_KP_6;

struct ControllerButton {
  SDL_GameControllerButton sdl;
  uint16_t button;
};

// Poll walks this table for each open controller and ORs in the bit of each button that is
// pressed.
constexpr ControllerButton kControllerButtons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, kPadDpadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, kPadDpadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, kPadDpadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kPadDpadRight},
    {SDL_CONTROLLER_BUTTON_START, kPadStart},
    {SDL_CONTROLLER_BUTTON_BACK, kPadBack},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, kPadLeftThumb},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, kPadRightThumb},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, kPadLeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, kPadRightShoulder},
    {SDL_CONTROLLER_BUTTON_A, kPadA},
    {SDL_CONTROLLER_BUTTON_B, kPadB},
    {SDL_CONTROLLER_BUTTON_X, kPadX},
    {SDL_CONTROLLER_BUTTON_Y, kPadY},
};

// The positive limit of int16_t. A key gives either this much or nothing, as it has no travel to
// measure.
constexpr int16_t kFullDeflection = 32767;
// A rumble lasts until the guest sends the next speeds, at most this long.
constexpr uint32_t kRumbleMilliseconds = 250;

// Works in int and gives -32767, 0 or 32767: both keys held cancel to 0, and -32768 is never
// produced, so the cast loses nothing.
int16_t KeyAxis(const std::array<bool, 512>& keys, SDL_Scancode negative, SDL_Scancode positive) {
  int value = (keys[positive] ? kFullDeflection : 0) - (keys[negative] ? kFullDeflection : 0);
  return static_cast<int16_t>(value);
}

// SDL's axes run -32768..32767 with down positive; the pad's up is positive.
int16_t FlipAxis(int16_t sdlValue) {
  // Negating -32768 gives 32768, which does not fit in int16_t, so that one value is clamped to
  // 32767; 100 simply becomes -100.
  return sdlValue == -32768 ? kFullDeflection : static_cast<int16_t>(-sdlValue);
}

// SDL triggers run 0..32767; the pad's are a byte.
uint8_t TriggerByte(int16_t sdlValue) { return sdlValue <= 0 ? 0 : static_cast<uint8_t>(sdlValue >> 7); }

// Decides what counts as a change, both for the packet number in GetState and for the event time
// in Poll. A field added to PadState has to be compared here too, or its changes go unnoticed.
bool SameState(const PadState& a, const PadState& b) {
  return a.buttons == b.buttons && a.leftTrigger == b.leftTrigger && a.rightTrigger == b.rightTrigger &&
         a.thumbLX == b.thumbLX && a.thumbLY == b.thumbLY && a.thumbRX == b.thumbRX && a.thumbRY == b.thumbRY;
}

// The stronger of two deflections.
int16_t Stronger(int16_t a, int16_t b) { return (a < 0 ? -a : a) >= (b < 0 ? -b : b) ? a : b; }

}  // namespace

// A failed SDL start is not fatal: sdlReady_ becomes false, Poll then returns at once, and
// keyboard and injected input go on working.
InputSystem::InputSystem(bool useGameControllers) : useGameControllers_(useGameControllers) {
  if (useGameControllers_) {
    sdlReady_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  }
}

// Detaching comes first, as it removes the listener and the frame handler that hold this object;
// after that no frame can start a Poll on controllers being closed.
InputSystem::~InputSystem() {
  AttachWindow(nullptr);
  // A source going away is no longer asked.
  xapi::SetInputSource(nullptr);
  for (void*& controller : controllers_) {
    if (controller) {
      SDL_GameControllerClose(static_cast<SDL_GameController*>(controller));
      controller = nullptr;
    }
  }
  // Balances only a start that succeeded, and comes after the controllers are closed because they
  // belong to that subsystem.
  if (sdlReady_) {
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
}

// Moves the listener and the frame handler from the old window to the new one; null only detaches.
// The same window again changes nothing, so held keys are kept and nothing is registered twice.
void InputSystem::AttachWindow(ui::Window* window) {
  if (window == window_) {
    return;
  }
  if (window_) {
    window_->RemoveInputListener(this);
    if (frameHandlerId_) {
      window_->app_context().RemoveFrameHandler(frameHandlerId_);
      frameHandlerId_ = 0;
    }
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The release of a key held now would go to the old window, so without this the key would stay
    // down for good.
    keysDown_.fill(false);
    keyboardAttached_ = window != nullptr;
  }
  // window_ itself is not under mutex_; the methods that answer the guest look at
  // keyboardAttached_, which is.
  window_ = window;
  if (window_) {
    window_->AddInputListener(this, kInputListenerZOrder);
    frameHandlerId_ = window_->app_context().AddFrameHandler([this] { Poll(); });
  }
}

void InputSystem::SetActiveCallback(std::function<bool()> callback) {
  std::lock_guard<std::mutex> lock(mutex_);
  activeCallback_ = std::move(callback);
}

bool InputSystem::IsActive() const {
  std::function<bool()> callback;
  {
    // Copies the callback under the lock, so SetActiveCallback may replace it while the copy runs.
    // With no callback set, input counts as active.
    std::lock_guard<std::mutex> lock(mutex_);
    callback = activeCallback_;
  }
  // Called outside the lock: the callback reads the UI's state.
  return !callback || callback();
}

bool InputSystem::IsConnected(uint32_t userIndex) {
  if (userIndex >= kMaxControllers) {
    return false;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  const Slot& slot = slots_[userIndex];
  // User 0 is connected by the keyboard alone, even with no controller; the other users need a
  // controller or an injected state.
  return slot.injected.has_value() || slot.controllerConnected || (userIndex == 0 && keyboardAttached_);
}

// Builds what the guest sees at this moment. False means no such user or nothing connected, and
// leaves both outputs untouched; either output may be null.
bool InputSystem::GetState(uint32_t userIndex, PadState* state, uint32_t* packetNumber) {
  if (userIndex >= kMaxControllers) {
    return false;
  }
  // Asked before the lock is taken: IsActive locks mutex_ itself, and a std::mutex locked twice by
  // one thread may hang.
  bool active = IsActive();
  std::lock_guard<std::mutex> lock(mutex_);
  Slot& slot = slots_[userIndex];
  bool keyboardPresent = userIndex == 0 && keyboardAttached_;
  if (!slot.injected && !slot.controllerConnected && !keyboardPresent) {
    return false;
  }
  // While the title reads keystrokes, the keys are typing, not playing.
  bool keyboard = keyboardPresent && !xapi::KeystrokesWanted();
  PadState current{};
  if (!active) {
    // Connected, but the guest sees an idle pad while the overlays have the input.
  } else if (slot.injected) {
    // An injected state stands alone: neither the controller nor the keys are mixed into it.
    current = *slot.injected;
  } else {
    if (slot.controllerConnected) {
      current = slot.controller;
    }
    if (keyboard) {
      PadState keys = KeyboardState();
      // Controller and keyboard add up: buttons are ORed, triggers take the larger value and each
      // stick axis the stronger push. With the stick at -12000 and the opposite key held, the axis
      // reads 32767.
      current.buttons |= keys.buttons;
      current.leftTrigger = std::max(current.leftTrigger, keys.leftTrigger);
      current.rightTrigger = std::max(current.rightTrigger, keys.rightTrigger);
      current.thumbLX = Stronger(current.thumbLX, keys.thumbLX);
      current.thumbLY = Stronger(current.thumbLY, keys.thumbLY);
      current.thumbRX = Stronger(current.thumbRX, keys.thumbRX);
      current.thumbRY = Stronger(current.thumbRY, keys.thumbRY);
    }
  }
  // The packet number moves only when the reported state differs from the last one reported. Two
  // reads with A held give the same number, and the release raises it by one. An overlay taking
  // the input counts as a change too, if something was held.
  if (!SameState(current, slot.lastReported)) {
    slot.lastReported = current;
    ++slot.packetNumber;
  }
  if (state) {
    *state = current;
  }
  if (packetNumber) {
    *packetNumber = slot.packetNumber;
  }
  return true;
}

// An empty state takes the injection away, and the slot goes back to its controller and keys.
void InputSystem::InjectState(uint32_t userIndex, std::optional<PadState> state) {
  if (userIndex >= kMaxControllers) {
    return;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  slots_[userIndex].injected = state;
}

// Reads keysDown_ without locking, so the caller must already hold mutex_, as GetState does.
PadState InputSystem::KeyboardState() const {
  PadState pad;
  for (const auto& key : kKeyButtons) {
    if (keysDown_[key.scancode]) {
      pad.buttons |= key.button;
    }
  }
  pad.leftTrigger = keysDown_[kLeftTriggerKey] ? 255 : 0;
  pad.rightTrigger = keysDown_[kRightTriggerKey] ? 255 : 0;
  pad.thumbLX = KeyAxis(keysDown_, kLeftStickLeft, kLeftStickRight);
  pad.thumbLY = KeyAxis(keysDown_, kLeftStickDown, kLeftStickUp);
  pad.thumbRX = KeyAxis(keysDown_, kRightStickLeft, kRightStickRight);
  pad.thumbRY = KeyAxis(keysDown_, kRightStickDown, kRightStickUp);
  return pad;
}

namespace {

struct SpecialKey {
  SDL_Scancode scancode;
  WORD virtualKey;
};

// The keys that give their keystroke on key down (the others give theirs
// as typed characters).
constexpr SpecialKey kSpecialKeys[] = {
    {SDL_SCANCODE_SPACE, 0x20},  {SDL_SCANCODE_RETURN, 0x0D},    {SDL_SCANCODE_KP_ENTER, 0x0D},
    {SDL_SCANCODE_ESCAPE, 0x1B}, {SDL_SCANCODE_BACKSPACE, 0x08}, {SDL_SCANCODE_LEFT, 0x25},
    {SDL_SCANCODE_UP, 0x26},     {SDL_SCANCODE_RIGHT, 0x27},     {SDL_SCANCODE_DOWN, 0x28},
};

WORD SpecialVirtualKey(int scancode) {
  for (const SpecialKey& k : kSpecialKeys)
    if (k.scancode == scancode) return k.virtualKey;
  return 0;
}

// The virtual key of a key by its position: letters and digits, else 0.
WORD PositionVirtualKey(int scancode) {
  // SDL numbers A to Z in one run, so the distance from A gives the letter: C lies 2 after A, and
  // 'A' + 2 is 'C'.
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
    return WORD('A' + (scancode - SDL_SCANCODE_A));
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
    return WORD('1' + (scancode - SDL_SCANCODE_1));
  // Zero has its own test because SDL places it after 9, not before 1.
  if (scancode == SDL_SCANCODE_0) return WORD('0');
  return SpecialVirtualKey(scancode);
}

// The first UTF-16 unit of a UTF-8 text (basic plane), 0 for none.
char16_t FirstUnit(const std::string& text) {
  if (text.empty()) return 0;
  size_t at = 0;
  uint32_t c = 0;
  // A character from 0x10000 up needs two UTF-16 units and cannot fit in one keystroke, so it
  // counts as none, as does text that fails to decode.
  if (!DecodeUtf8(reinterpret_cast<const unsigned char*>(text.data()), text.size(), &at, &c) || c >= 0x10000)
    return 0;
  return char16_t(c);
}

void QueueKeystroke(WORD virtualKey, char16_t unicode, WORD flags, int scancode) {
  XINPUT_KEYSTROKE k;
  k.VirtualKey = virtualKey;
  k.Unicode = unicode;
  k.Flags = flags;
  k.UserIndex = 0;
  k.HidCode = static_cast<BYTE>(scancode & 0xFF);  // SDL scancodes are the keys' HID usages
  xapi::PushKeystroke(k);
}

}  // namespace

// Keeps the earliest input time since TakeEventTime last emptied the slot: after 500, a 300
// replaces it and a 700 does not. A time of 0 means unknown and becomes the steady clock's present
// time. The caller must hold mutex_.
void InputSystem::NoteEvent(Slot& slot, uint64_t timeNs) {
  if (timeNs == 0) {
    timeNs = uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                          std::chrono::steady_clock::now().time_since_epoch())
                          .count());
  }
  if (!slot.eventNs || timeNs < *slot.eventNs) slot.eventNs = timeNs;
}

std::optional<uint64_t> InputSystem::TakeEventTime(uint32_t userIndex) {
  if (userIndex >= kMaxControllers) return std::nullopt;
  std::lock_guard<std::mutex> lock(mutex_);
  // Reading also clears the time, so each one is handed out once and the next event starts afresh.
  return std::exchange(slots_[userIndex].eventNs, std::nullopt);
}

void InputSystem::OnKeyDown(ui::KeyEvent& e) {
  // keyCode is used as the index into keysDown_, so values outside the array are dropped first.
  if (e.keyCode < 0 || e.keyCode >= static_cast<int>(keysDown_.size())) {
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    bool& down = keysDown_[static_cast<size_t>(e.keyCode)];
    // Only the change from up to down is an event; a repeat of a held key leaves the time alone.
    if (!down) NoteEvent(slots_[0], e.timeNs);
    down = true;
  }
  // Outside the lock: the keystroke queue has its own.
  if (WORD vk = SpecialVirtualKey(e.keyCode); vk != 0 && IsActive()) {
    QueueKeystroke(vk, char16_t(vk), e.repeat ? XINPUT_KEYSTROKE_REPEAT : XINPUT_KEYSTROKE_KEYDOWN,
                   e.keyCode);
  }
}

// Letters and digits go down through OnKeyChar, but a release carries no text, so their virtual
// key is found here by position.
void InputSystem::OnKeyUp(ui::KeyEvent& e) {
  if (e.keyCode < 0 || e.keyCode >= static_cast<int>(keysDown_.size())) {
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    bool& down = keysDown_[static_cast<size_t>(e.keyCode)];
    // A release with no known press, such as a key held since before the window was attached,
    // notes no event.
    if (down) NoteEvent(slots_[0], e.timeNs);
    down = false;
  }
  if (WORD vk = PositionVirtualKey(e.keyCode); vk != 0 && IsActive()) QueueKeystroke(vk, 0, 0, e.keyCode);
}

void InputSystem::OnKeyChar(ui::KeyEvent& e) {
  const char16_t unit = FirstUnit(e.text);
  // Space comes as its key; control characters are no text.
  if (unit <= 0x20 || !IsActive()) return;
  // Small letters give the virtual key of their capital: 'a' is 0x61, less 32 is 0x41. Other ASCII
  // characters give their own code, and beyond 0x7F the virtual key is 0 and only the Unicode
  // value tells the character.
  const WORD vk = (unit >= 'a' && unit <= 'z') ? WORD(unit - 32) : (unit < 0x80 ? WORD(unit) : 0);
  QueueKeystroke(vk, unit, XINPUT_KEYSTROKE_KEYDOWN, e.keyCode);
}

// GetState in XInput's layout. It goes through the same packet count, so reads by either method
// share one sequence.
std::optional<XINPUT_STATE> InputSystem::ReadPad(uint32_t userIndex) {
  zorn::PadState pad;
  uint32_t packet = 0;
  if (!GetState(userIndex, &pad, &packet)) return std::nullopt;
  XINPUT_STATE state;
  state.dwPacketNumber = packet;
  state.Gamepad.wButtons = pad.buttons;
  state.Gamepad.bLeftTrigger = pad.leftTrigger;
  state.Gamepad.bRightTrigger = pad.rightTrigger;
  state.Gamepad.sThumbLX = pad.thumbLX;
  state.Gamepad.sThumbLY = pad.thumbLY;
  state.Gamepad.sThumbRX = pad.thumbRX;
  state.Gamepad.sThumbRY = pad.thumbRY;
  return state;
}

int32_t InputSystem::KeyboardUser() {
  std::lock_guard<std::mutex> lock(mutex_);
  return keyboardAttached_ ? 0 : -1;
}

// Only notes the wanted speeds under the lock; the next Poll passes them to SDL, so this may be
// called off the UI thread.
void InputSystem::Vibrate(uint32_t userIndex, const XINPUT_VIBRATION& vibration) {
  if (userIndex >= kMaxControllers) return;
  std::lock_guard<std::mutex> lock(mutex_);
  Slot& slot = slots_[userIndex];
  if (slot.rumble.wLeftMotorSpeed == vibration.wLeftMotorSpeed &&
      slot.rumble.wRightMotorSpeed == vibration.wRightMotorSpeed)
    return;
  slot.rumble = vibration;
  slot.rumbleChanged = true;
}

XINPUT_VIBRATION InputSystem::RequestedVibration(uint32_t userIndex) {
  if (userIndex >= kMaxControllers) return {};
  std::lock_guard<std::mutex> lock(mutex_);
  return slots_[userIndex].rumble;
}

void InputSystem::OpenControllers() {
  // Drop the ones unplugged, then fill free slots with new game controllers.
  for (void*& controller : controllers_) {
    if (controller && !SDL_GameControllerGetAttached(static_cast<SDL_GameController*>(controller))) {
      SDL_GameControllerClose(static_cast<SDL_GameController*>(controller));
      controller = nullptr;
    }
  }
  int count = SDL_NumJoysticks();
  for (int i = 0; i < count; ++i) {
    if (!SDL_IsGameController(i)) {
      continue;
    }
    // The index i shifts as devices come and go, while the instance id stays with one connection,
    // so the id tells whether a device is already open.
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
    bool open = false;
    for (void* controller : controllers_) {
      if (controller && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(
                            static_cast<SDL_GameController*>(controller))) == id) {
        open = true;
      }
    }
    if (open) {
      continue;
    }
    // Takes the first free slot. With none free the device stays closed, and a failed open leaves
    // the slot null; both are tried again at the next poll.
    for (void*& controller : controllers_) {
      if (!controller) {
        controller = SDL_GameControllerOpen(i);
        break;
      }
    }
  }
}

// Runs in three steps: read the controllers into local arrays, swap data with the slots under one
// short lock, then send the rumble with the lock released.
void InputSystem::Poll() {
  if (!sdlReady_) {
    return;
  }
  SDL_GameControllerUpdate();
  OpenControllers();
  // Zeroed at the start, so a slot whose controller was unplugged goes back to an idle,
  // unconnected pad.
  std::array<PadState, kMaxControllers> states{};
  std::array<bool, kMaxControllers> connected{};
  for (size_t i = 0; i < kMaxControllers; ++i) {
    auto* controller = static_cast<SDL_GameController*>(controllers_[i]);
    if (!controller) {
      continue;
    }
    connected[i] = true;
    PadState& pad = states[i];
    for (const auto& button : kControllerButtons) {
      if (SDL_GameControllerGetButton(controller, button.sdl)) {
        pad.buttons |= button.button;
      }
    }
    // TriggerByte drops the low seven bits: 16384 becomes 128 and the full 32767 becomes 255.
    pad.leftTrigger = TriggerByte(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    pad.rightTrigger = TriggerByte(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    pad.thumbLX = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX);
    pad.thumbLY = FlipAxis(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY));
    pad.thumbRX = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_RIGHTX);
    pad.thumbRY = FlipAxis(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_RIGHTY));
  }
  std::array<XINPUT_VIBRATION, kMaxControllers> rumble{};
  std::array<bool, kMaxControllers> rumbleChanged{};
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (size_t i = 0; i < kMaxControllers; ++i) {
      // Must come before the old state is overwritten. SDL is polled here with no event time at
      // hand, so 0 asks for the present time.
      if (!SameState(slots_[i].controller, states[i])) NoteEvent(slots_[i], 0);
      slots_[i].controller = states[i];
      slots_[i].controllerConnected = connected[i];
      rumble[i] = slots_[i].rumble;
      rumbleChanged[i] = slots_[i].rumbleChanged;
      // Cleared in the same lock that copied the speeds, so a Vibrate arriving just after sets it
      // again for the next poll.
      slots_[i].rumbleChanged = false;
    }
  }
  // The guest's motor speeds, on the UI thread that owns the controllers.
  for (size_t i = 0; i < kMaxControllers; ++i) {
    auto* controller = static_cast<SDL_GameController*>(controllers_[i]);
    if (controller && rumbleChanged[i]) {
      SDL_GameControllerRumble(controller, rumble[i].wLeftMotorSpeed, rumble[i].wRightMotorSpeed,
                               kRumbleMilliseconds);
    }
  }
}

// The caller owns the result and must still attach a window before keys or controllers are read.
std::unique_ptr<InputSystem> CreateDefaultInputSystem(bool useGameControllers) {
  return std::unique_ptr<InputSystem>(new InputSystem(useGameControllers));
}

}  // namespace zorn
