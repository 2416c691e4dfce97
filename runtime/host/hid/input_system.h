// Controller input: SDL game controllers, and the keyboard as controller 0.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "runtime/host/ui/window.h"
#include "runtime/xapi/xinput.h"

namespace zorn {

// One controller's state in the console's pad layout.
struct PadState {
  uint16_t buttons = 0;  // kPad* bits
  uint8_t leftTrigger = 0, rightTrigger = 0;
  int16_t thumbLX = 0, thumbLY = 0, thumbRX = 0, thumbRY = 0;  // up and right are positive
};

inline constexpr uint16_t kPadDpadUp = 0x0001;
inline constexpr uint16_t kPadDpadDown = 0x0002;
inline constexpr uint16_t kPadDpadLeft = 0x0004;
inline constexpr uint16_t kPadDpadRight = 0x0008;
inline constexpr uint16_t kPadStart = 0x0010;
inline constexpr uint16_t kPadBack = 0x0020;
inline constexpr uint16_t kPadLeftThumb = 0x0040;
inline constexpr uint16_t kPadRightThumb = 0x0080;
inline constexpr uint16_t kPadLeftShoulder = 0x0100;
inline constexpr uint16_t kPadRightShoulder = 0x0200;
inline constexpr uint16_t kPadA = 0x1000;
inline constexpr uint16_t kPadB = 0x2000;
inline constexpr uint16_t kPadX = 0x4000;
inline constexpr uint16_t kPadY = 0x8000;

// Also the console input's source (runtime/xapi/xinput.h), installed by the
// runtime: pads from the game controllers and the keyboard, the keyboard's
// keystrokes (user 0) queued while the guest has the input, and vibration
// handed to the controllers on the UI thread's next poll. While the title
// reads keystrokes the keyboard feeds only their queue, not pad 0.
class InputSystem : public ui::WindowInputListener, public xapi::InputSource {
 public:
  static constexpr uint32_t kMaxControllers = 4;
  // The place among the window's input listeners: after the overlays.
  static constexpr size_t kInputListenerZOrder = 1000;

  ~InputSystem() override;

  // Keyboard keys of the window drive controller 0. Null detaches.
  void AttachWindow(ui::Window* window);
  // The guest gets input only while the callback answers true (none: always).
  void SetActiveCallback(std::function<bool()> callback);
  bool IsActive() const;

  // Any thread. The state of controller `userIndex` with its packet number
  // (grows when the state changes); false when it is not connected, or all
  // zero while input is inactive.
  bool GetState(uint32_t userIndex, PadState* state, uint32_t* packetNumber = nullptr);
  bool IsConnected(uint32_t userIndex);

  // Tests: a fixed state for a controller, which then counts as connected;
  // nothing gives the slot back to the real devices.
  void InjectState(uint32_t userIndex, std::optional<PadState> state);

  // UI thread: reads the SDL game controllers. The attached window's message
  // loop calls it on every frame.
  void Poll();

  // WindowInputListener: the keyboard map of controller 0, and its
  // keystrokes (special keys on key down, characters as typed).
  void OnKeyDown(ui::KeyEvent& e) override;
  void OnKeyUp(ui::KeyEvent& e) override;
  void OnKeyChar(ui::KeyEvent& e) override;

  // xapi::InputSource (called under the console input's lock).
  std::optional<XINPUT_STATE> ReadPad(uint32_t userIndex) override;
  int32_t KeyboardUser() override;
  void Vibrate(uint32_t userIndex, const XINPUT_VIBRATION& vibration) override;
  // The first key or controller event that changed the user's pad since
  // the last call: its time (a key's own stamp, a controller's at the poll
  // that read the change).
  std::optional<uint64_t> TakeEventTime(uint32_t userIndex) override;
  // The motor speeds last asked for a controller (tests).
  XINPUT_VIBRATION RequestedVibration(uint32_t userIndex);

 protected:
  explicit InputSystem(bool useGameControllers);

 private:
  friend std::unique_ptr<InputSystem> CreateDefaultInputSystem(bool);
  struct Slot {
    std::optional<PadState> injected;
    PadState controller;
    bool controllerConnected = false;
    uint32_t packetNumber = 0;
    PadState lastReported;
    XINPUT_VIBRATION rumble;  // asked by the guest, applied by Poll
    bool rumbleChanged = false;
    std::optional<uint64_t> eventNs;  // the first event since TakeEventTime
  };
  // Notes an event of the slot at `timeNs` (0: now). Called with mutex_ held.
  void NoteEvent(Slot& slot, uint64_t timeNs);
  void OpenControllers();
  PadState KeyboardState() const;

  bool useGameControllers_;
  bool sdlReady_ = false;
  ui::Window* window_ = nullptr;
  size_t frameHandlerId_ = 0;
  mutable std::mutex mutex_;
  std::function<bool()> activeCallback_;              // guarded by mutex_
  std::array<Slot, kMaxControllers> slots_{};         // guarded by mutex_
  std::array<void*, kMaxControllers> controllers_{};  // SDL_GameController*, UI thread
  std::array<bool, 512> keysDown_{};                  // by scancode; guarded by mutex_
  bool keyboardAttached_ = false;                     // guarded by mutex_
};

// useGameControllers false: keyboard (and injected states) only, for
// headless runs.
std::unique_ptr<InputSystem> CreateDefaultInputSystem(bool useGameControllers);

}  // namespace zorn
